#pragma once
// Developer moves of a Swamp Quest run: force a start at a chosen stage, jump to a milestone, lose
// at once, end the run or the cooldown now, and change the scores. Pure operations on (rules,
// state, now) written with the run rules: they change only the record they are given and never
// save. The developer panel applies them through SwampQuestEvent::DebugApply, which runs them in
// development builds only and saves and notifies when one reports a change.
#include <cstdint>

#include "events/swamp_quest/SwampQuestRules.h"
#include "events/swamp_quest/SwampQuestState.h"
#include "events/swamp_quest/SwampQuestTables.h"
#include "platform/time/DateTime.h"
#include "platform/time/TimeSpan.h"

class SwampQuestDebugCheats {
  public:
    // A new run now with that seed, whatever the window: stage 2 when asked for 2, else 1.
    // Forcing stage 2 outside its window leaves stage2WindowStartUtc as it was.
    static void ForceStart(const SwampQuestRules& rules, SwampQuestState& state, platform::DateTime now,
                           int32_t stage, int32_t seed);
    // A collecting run moves to milestone `step` (0..8) cleared now; 8 wins the run at once, as
    // a real win of the last milestone would. False (nothing changed) unless the run collects.
    static bool JumpTo(const SwampQuestRules& rules, SwampQuestState& state, platform::DateTime now,
                       int32_t step);
    // A collecting run's deadline moved onto now, then eliminated by the timeout rule.
    static bool Lose(const SwampQuestRules& rules, SwampQuestState& state, platform::DateTime now);
    // Every run time moved back so the run end falls on now; false without a run or when it passed.
    static bool EndRunNow(const SwampQuestRules& rules, SwampQuestState& state, platform::DateTime now);
    // The same for the cooldown end of a finished run.
    static bool SkipCooldown(const SwampQuestRules& rules, SwampQuestState& state, platform::DateTime now);
    // Run times moved back by remain rounded up to whole seconds; false for remain <= 0.
    static bool ShiftBack(const SwampQuestRules& rules, SwampQuestState& state, platform::TimeSpan remain);
    // Coins spent (coin > 0) and rv rewarded ads, counted only while the run collects.
    static void AddScore(const SwampQuestRules& rules, SwampQuestState& state, int32_t coin, int32_t rv);
    static void ResetScore(SwampQuestState& state);
    // The tier the current scores would give at a win.
    static SwampQuestTier ProjectedTier(const SwampQuestRules& rules, const SwampQuestState& state);
};
