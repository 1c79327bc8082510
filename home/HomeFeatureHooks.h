#pragma once
// What home's widgets, profile and settings ask of the features above home (the card album, the
// season pass, the nightmare leaderboard event, the streak assist), as hooks the features fill at
// boot. Home knows none of them: an unset hook answers as if its feature were not in the game (no
// season runs, nothing to sync, no nightmare level next, no pre-level popup).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Routine.h"
#include "player_data/record/ProfileTypes.h"

namespace platform {
class GameObject;
}
class HomeFlowStepSO;
class NightmareIapDoubleTokenBadge;
struct HalloweenIapPayload;

struct HomeFeatureHooks {
    // ---- the card album ----
    // Its season runs now: the avatar shows a card-album badge only while it does.
    static inline std::function<bool()> cardSeasonRunning;
    // Its previous season has started: the profile lists the card-album badges only then.
    static inline std::function<bool()> oldCardSeasonStarted;
    // Readies the album's data for the cloud save the settings popup offers.
    static inline std::function<void()> cardDataCloudSave;
    // The badge information popup's turnable 3D badge, made (or replaced) under the popup's model
    // root and turnable at once; unset, the popup shows no 3D badge.
    static inline std::function<void(platform::GameObject* modelRoot, BadgeType type)> showBadgeView;
    // The tooltip of a locked badge's equip tap: its term and height; unset or false, the popup
    // shows the badge's own description.
    static inline std::function<bool(BadgeType type, std::string& term, float& height)> lockedBadgeTooltip;

    // ---- the season pass ----
    // The saved cycle has started and not ended.
    static inline std::function<bool()> passSessionRunning;
    // The running pass's skin (0: the plain pass, 1 festive, 2 summer, 3 halloween).
    static inline std::function<int32_t()> passSkin;

    // ---- the nightmare leaderboard event ----
    // Copies the player's look to the leaderboard when it changed (the profile popup's close).
    static inline std::function<void()> nightmareProfileSync;
    // The play road: the press is noted, an interrupted attempt recovered, then asked whether the
    // next level is a nightmare one.
    static inline std::function<void()> nightmarePlayPressed;
    static inline std::function<void()> recoverInterruptedNightmare;
    static inline std::function<bool()> isNextLevelNightmare;
    // Offline: the event's popup, whose OK tries the start again.
    static inline std::function<void(std::function<void()> retry)> showNightmareOffline;
    // Starts an attempt (its index), false when it cannot.
    static inline std::function<bool(int32_t& index)> tryStartNightmare;
    // The clock the nightmare offer's double-token boost and the leaderboard run on.
    static inline std::function<int64_t()> nightmareNowUnix;
    // The attempt begins (its bookkeeping and the rank before the run).
    static inline std::function<void(int32_t index)> beginNightmareAttempt;
    // The nightmare offer's double-token badge on the Play button follows the shown face.
    static inline std::function<void(NightmareIapDoubleTokenBadge* badge)> refreshDoubleTokenBadge;
    // Leaving a nightmare level: the event's confirmation popup running onQuit on quit (false when
    // it could not be shown), and the way out once the player quit.
    static inline std::function<bool(std::function<void()> onQuit)> showNightmareQuit;
    static inline std::function<void()> nightmareExitToHome;

    // ---- the menu bar ----
    // The tab changed (before the new tab opens): the purchase bonus settles an expired offer.
    static inline std::function<void()> menuTabChanged;
    // The bar came back to the home tab: each feature's pending work there, in registration order
    // (the anniversary deal settles an expired offer, then the card album shows a queued popup).
    static inline std::vector<std::function<void()>> menuReturnedHome;
    // The card tab asked to open, with the bar's card album step: it opens, stays shut while a
    // season flow runs, or stays shut while the closed season's end is presented.
    enum class CardTabGate { Open, Busy, EndSeason };
    static inline std::function<CardTabGate(HomeFlowStepSO* step)> cardTabGate;
    static inline std::function<platform::Routine(HomeFlowStepSO* step)> runCardEndSeasonFlow;

    // ---- the Halloween offer ----
    // Its cycle's start on a home entry, and its session's end.
    static inline std::function<void()> halloweenIapTryInitCycle;
    static inline std::function<void()> halloweenIapCheckEndSession;
    // Its saved payload (none when absent), the time-cheat check of a payload (true: the clock was
    // set back), and whether its purchase is unlocked.
    static inline std::function<std::shared_ptr<HalloweenIapPayload>()> halloweenIapFindPayload;
    static inline std::function<bool(HalloweenIapPayload*)> halloweenIapRefreshTimeCheatState;
    static inline std::function<bool()> halloweenIapIsUnlockIAP;

    // ---- the streak assist ----
    // Runs the pre-level popup flow in place of the direct scene change; false when it is absent.
    static inline std::function<bool()> runPreLevelFlow;

    // Unsets every hook (the unwiring, tests).
    static void Clear() {
        cardSeasonRunning = nullptr;
        oldCardSeasonStarted = nullptr;
        cardDataCloudSave = nullptr;
        showBadgeView = nullptr;
        lockedBadgeTooltip = nullptr;
        passSessionRunning = nullptr;
        passSkin = nullptr;
        nightmareProfileSync = nullptr;
        nightmarePlayPressed = nullptr;
        recoverInterruptedNightmare = nullptr;
        isNextLevelNightmare = nullptr;
        showNightmareOffline = nullptr;
        tryStartNightmare = nullptr;
        nightmareNowUnix = nullptr;
        beginNightmareAttempt = nullptr;
        refreshDoubleTokenBadge = nullptr;
        showNightmareQuit = nullptr;
        nightmareExitToHome = nullptr;
        menuTabChanged = nullptr;
        menuReturnedHome.clear();
        cardTabGate = nullptr;
        runCardEndSeasonFlow = nullptr;
        runPreLevelFlow = nullptr;
        ClearHalloweenIap();
    }
    static void ClearHalloweenIap() {
        halloweenIapTryInitCycle = nullptr;
        halloweenIapCheckEndSession = nullptr;
        halloweenIapFindPayload = nullptr;
        halloweenIapRefreshTimeCheatState = nullptr;
        halloweenIapIsUnlockIAP = nullptr;
    }
};
