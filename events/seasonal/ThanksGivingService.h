#pragma once
// The Thanksgiving event's coin hook, called (deferred) by the player record for every positive
// coin grant. Only the entry point and the home screen's calls (least forms) are here: the event's payload,
// switch and tracking come with the seasonal events, and until then the event can never track progress, so
// the hook does nothing beyond telling its observers (tests) it was called.
#include <cstdint>

#include "platform/bus/Event.h"

class ThanksGivingService {
  public:
    static void OnCollectCoins(int32_t amount);

    // The home screen's calls. Least form: the event's cycle processing, card-album latch,
    // missions and payload come with the seasonal events. Nothing is processed or latched, the
    // clock is not reported as cheated (no payload to compare with), no mission is claimable, no
    // stage completed and no final reward claimed.
    static void ProcessCycleOnHomeEnter() {}
    static void CheckAndLatchCardAlbumSeason() {}
    static bool IsBlockedByTimeCheat() { return false; }
    static bool CheckAnyMissionClaimableInCurrentStage() { return false; }
    static bool IsAllStageCompleted() { return false; }
    // GetPayLoad().claimedFinalReward.
    static bool ClaimedFinalReward() { return false; }
    // Whether the event is running and may count coins; false until the event itself exists.
    static bool CanTrackProgress();
    // The missions' level counters: when the missions can track progress, add to the hard levels
    // won / the first-try wins, send "thanksgiving_event_level_" / "thanksgiving_event_first_try_"
    // with the new total, and save. Least form: the counters live in the event's payload, which
    // comes with the seasonal events; until then CanTrackProgress is false and nothing is counted.
    static void OnCompleteHardLevel(int32_t amount);
    static void OnWinLevelFirstTry(int32_t amount);
    // The missions' booster counter (a booster the player used in a level), same least form.
    static void OnUseBooster(int32_t amount);
    // The missions' token-step counter: stages the token collection just reached.
    static void OnAddToken(int32_t amount);
    // Raised on every call of OnCollectCoins, before anything else happens.
    static inline platform::Event<int32_t> OnCollectCoinsCalled;
};

// A win counts as a first-try win when no loss of the level is left after compensation.
class ThanksGivingFirstTryWinRule {
  public:
    static bool IsFirstTryWin(int32_t lossesAfterCompensation) { return lossesAfterCompensation < 1; }
};

// The Thanksgiving window's end kept in step with the remote lifecycle. Least form: the remote
// lifecycle's window comes with the seasonal events; nothing to sync yet.
class ThanksGivingCycleWindowSync {
  public:
    static bool TrySyncEndWithRemote() { return false; }
};

// The Thanksgiving clock state (trusted time versus device time). Least form: the event's
// time-cheat state comes with the event; nothing to refresh yet.
class ThanksGivingTimeProvider {
  public:
    static void RefreshTimeState() {}
};
