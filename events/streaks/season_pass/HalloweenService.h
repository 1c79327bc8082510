#pragma once
// The Halloween candy feature. Only the grant the common reward path calls and the home screen's calls are
// here; the feature's payload (candies, session, unlock and time-cheat state) comes with the Halloween
// feature.
#include <cstdint>
#include <string>
#include <vector>

#include "ui_kit/rewards/Reward.h"

#include "events/HalloweenPayload.h"
#include "events/streaks/season_pass/HalloweenConfig.h"

class HalloweenService {
  public:
    // Adds candies while the feature is unlocked and earning is possible, tracks
    // "halloween_candy" and saves. The feature cannot be unlocked without its payload, so for now
    // a grant does nothing.
    static void AddCandies(int32_t, const std::string&) {}
    // The candy event can take candies now (a payload exists, the player has joined and earning
    // is open by the event's clock), whatever stage it is at: the treats offer sells only then.
    static bool CanTakeCandies() { return false; }

    // Least form of the feature's entry points the level-win grants call. No payload is stored
    // before the Halloween feature exists, so FindPayload answers none and the rest follows from
    // that: no earning, stage 0, nothing to track or save.
    static HalloweenPayload* FindPayload() { return nullptr; }
    // True on a clock rollback; no payload, no check (false).
    static bool RefreshTimeCheatState(HalloweenPayload* /*payload*/) { return false; }
    // Enabled, joined and inside the event window by trusted time: never without a payload.
    static bool CanEarnCandiesNow(const HalloweenPayload* /*payload*/) { return false; }
    static int32_t CurrentStage() { return 0; }
    // Every stage's reward is claimed: true when the configuration has no thresholds; without a
    // stored payload false. The payload's claims come with the feature, so with one stored (never
    // yet) the progress is not complete either.
    static bool HasCompletedProgress() {
        HalloweenConfig* config = HalloweenConfig::Instance();
        if (config && config->Thresholds().empty()) return true;
        return false;
    }

    // The home screen's calls. Least form: the feature's unlock, period, cycle start and session
    // end come with the Halloween feature; with no payload it is locked, its time is not over
    // (there is none), no cycle starts and no session ends. ConvertToStage is real.
    // Set while the event is blocked for a clock cheat (the check comes with the feature).
    static inline bool _isTimeSkipper = false;
    static bool IsUnlockFeature() { return false; }
    // The joined cycle exists and has neither begun nor finished: none joined yet, so false.
    static bool IsBeforeEventStart() { return false; }
    // The daily popup's stamp and the trusted clock come with the payload: without one, no day
    // is new and nothing is stamped.
    static bool IsNewDayForDailyPopup(const HalloweenPayload* /*payload*/) { return false; }
    static void MarkDailyPopupShown(HalloweenPayload* /*payload*/) {}
    // The trusted-time provider runs and trusts its time: the feature asks it once it exists.
    static bool IsTrustedTime() { return false; }
    // The stages reached by the candies and not claimed, and their claim: with no stored payload
    // nothing is reached and nothing is claimed.
    static std::vector<int32_t> GetUnclaimedStages() { return {}; }
    static std::vector<Reward> ClaimAllAvailableRewards() { return {}; }
    // Ends the payload's session (ended, not joined, saved, the index entry removed); nothing
    // without a payload.
    static void EndSession(HalloweenPayload* /*payload*/) {}
    static bool IsEventTimeOver() { return false; }
    static void TryInitCycleOnHomeEnter() {}
    static void CheckEndSession() {}
    // The stage the candies reach: the highest stage whose threshold they meet (0 below all).
    static int32_t ConvertToStage(int32_t candies) {
        HalloweenConfig* config = HalloweenConfig::Instance();
        if (!config) return 0;
        const std::vector<int32_t>& thresholds = config->Thresholds();
        int32_t stage = 0;
        for (size_t i = 0; i < thresholds.size(); ++i)
            if (candies >= thresholds[i]) stage = static_cast<int32_t>(i);
        return stage;
    }
    // Sends the analytics steps of the candies earned between the two counts: nothing to send
    // before the feature's analytics steps exist.
    static void TrackCandySteps(int32_t /*before*/, int32_t /*after*/) {}
    static void SavePayload(const HalloweenPayload* /*payload*/) {}
    // The candies needed to reach the stage (the configuration's running total), clamped into the
    // table; 0 without a configuration or stages.
    static int32_t ThresholdAt(int32_t stage) {
        HalloweenConfig* config = HalloweenConfig::Instance();
        if (!config) return 0;
        const std::vector<int32_t>& thresholds = config->Thresholds();
        if (thresholds.empty()) return 0;
        if (stage < 0) stage = 0;
        if (stage >= static_cast<int32_t>(thresholds.size())) stage = static_cast<int32_t>(thresholds.size()) - 1;
        return thresholds[static_cast<size_t>(stage)];
    }
};
