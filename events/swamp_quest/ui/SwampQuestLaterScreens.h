#pragma once
// The Swamp Quest screens that come with the event's main screen work: the main screen, the
// matchmaking popup, the reward popup and the tutorial popup. Until then they are bare classes
// with the options the launcher hands them, and the game ships no template of theirs. The
// launcher asks SwampQuestScreensToCome before it opens one: without its template the screen is
// skipped (said once in the log) and what the player must not lose is done without it, so a run
// never stalls on a screen that is not there: a presentation ends at once (a lose animation and a
// final jump count as shown) and a won prize is granted directly.
#include <functional>
#include <string>

#include "events/swamp_quest/SwampQuestState.h"
#include "events/swamp_quest/ui/SwampQuestFrame.h"
#include "events/swamp_quest/ui/SwampQuestMainScreen.h"
#include "events/swamp_quest/ui/SwampQuestMatchmakingPopup.h"
#include "events/swamp_quest/ui/SwampQuestRewardPopup.h"
#include "events/swamp_quest/ui/SwampQuestTutorialPopup.h"

class SwampQuestEvent;

class SwampQuestScreensToCome {
  public:
    // The template can be made; when not, says once (at info level) that the screen is skipped.
    static bool Built(const std::string& templateName);
    // What the main screen's presentation leaves behind when it ends: a lose animation and a final
    // jump are marked shown; then onDone runs.
    static void EndPresentation(SwampQuestEvent* swampEvent, SwampQuestPresentation presentation,
                                const std::function<void()>& onDone);
    // Claims a pending prize and grants its coins as the reward popup's claim does; 0 when nothing
    // was pending.
    static int32_t ClaimPrize(SwampQuestEvent* swampEvent);
    // Forgets which screens were reported (tests).
    static void ResetForTests();
};
