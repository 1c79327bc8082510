#pragma once
// The single door through which features ask about timed events: whether each event is switched
// on (remote booleans, for some events together with their feature manager's state or the arrival
// of their remote lifecycle), and the join, cycle-window and payload operations of the event
// stores, so that features never touch those stores directly.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "events/EventIndexStorage.h"
#include "events/EventPayloadStorage.h"
#include "platform/time/DateTime.h"

class EventService {
  public:
    // Event id -> the remote boolean that switches it; ids are compared exactly. Ids without an
    // entry are always enabled.
    static const std::map<std::string, std::string, std::less<>>& RemoteConfigKeys();
    // The remote boolean keys of the three season-pass skins, in order.
    static const std::vector<std::string>& MasterPassRemoteConfigNames();
    // The remote key of the Thanksgiving event's lifecycle.
    static constexpr const char* THANKS_GIVING_EVENT_CYCLE_REMOTE = "thanksgiving_lifecycle";

    // Developer flags kept in the device store, written by developer panels. In a developer build
    // the Umbrella one switches the Umbrella and Birthday Box events on whatever the remote values
    // say (their dated windows still apply); a release build reads neither flag.
    static constexpr const char* ForceUmbrellaAnniversaryEnabledKey = "dev_force_umbrella_anniversary_enabled";
    static constexpr const char* ForceThanksGivingEnabledKey = "dev_force_thanksgiving_enabled";
    static bool ForceUmbrellaAnniversaryEnabledLocal();
    static void SetForceUmbrellaAnniversaryEnabledLocal(bool enabled);
    static bool ForceThanksGivingEnabledLocal();
    static void SetForceThanksGivingEnabledLocal(bool enabled);

    // False for a null or empty id; the mapped remote boolean when the id has a key; else true.
    static bool IsEventEnabled(const char* eventId);
    static bool IsEventEnabled(std::string_view eventId);
    static bool IsEventEnabled(const std::string& eventId) { return IsEventEnabled(std::string_view(eventId)); }

    static bool IsStampCardEnabled();
    static bool IsSuperOutOfCoinsEnabled();
    static bool IsWinStreakEnabled();
    static bool IsPurchaseBonusEnabled();
    static bool IsBirthdayIap2Enabled();
    static bool IsTokenCollectionEnabled();
    static bool IsChainOfferEnabled();
    static bool IsThanksGivingEnable();
    static bool IsThanksGivingRemoteEnable();
    static bool IsDevForceThanksGivingEnabled() { return false; }
    static bool IsUmbrellaEnable();
    static bool DeveloperForcesUmbrellaAnniversary();
    static bool IsEditorForceUmbrellaAnniversaryEnabled() { return false; }
    static bool IsAnniversaryEnabled();
    static bool IsCardRushEnabled() { return true; }
    static bool IsCardRushBirthdayEnabled() { return true; }
    static bool IsBlackFridayEnabled();
    static bool IsBlackFridayStreakDealEnabled() { return false; }
    static bool IsBlackFridayMassiveDealEnabled() { return false; }
    static bool IsHalloWeenEnabled();
    static bool IsHalloweenIAPEnabled();
    static bool IsChristmasIapEndless() { return false; }
    static bool IsChristmasIapWishList() { return false; }
    static bool IsChristmasIapBonus() { return false; }
    // The Christmas mini-game is switched off in this version of the game (not a stand-in).
    static bool IsChristmasMinigame() { return false; }
    static bool IsGoldCardPackEnabled();
    static bool IsRainbowCardPackEnabled();
    static bool IsDazzlingDropEnabled() { return false; }
    static bool IsRotationRandomBoostPackEnabled() { return true; }
    static bool IsLuckyChanceRotationEnabled();
    static bool IsLuckyChanceRotationEnabledConfig() { return IsLuckyChanceRotationEnabled(); }
    static bool IsSPBPRotationEnabled();
    static bool IsSPBPRotationEnabledConfig() { return IsSPBPRotationEnabled(); }
    static bool IsSurpriseBoostEnabled();
    static bool IsSurpriseBoostEnabledConfig() { return IsSurpriseBoostEnabled(); }
    static bool IsHappyHourEnabled();
    static bool IsHappyHourEnabledConfig() { return IsHappyHourEnabled(); }
    // Switched off in this version. The overrides are for the offers' own tests only: nothing in
    // the game writes them.
    static inline bool TestOverrideValentineIap = false;
    static inline bool TestOverrideWomenDayIap = false;
    static inline bool TestOverrideSpringDayIap = false;
    static bool IsValentineIapEnabled() { return TestOverrideValentineIap; }
    static bool IsWomenDayIapEnabled() { return TestOverrideWomenDayIap; }
    static bool IsSpringDayIapEnabled() { return TestOverrideSpringDayIap; }
    static bool IsStarterPackIapEnabled();
    static bool IsRecurring1Plus1Enabled();
    static bool IsRecurringOneOrAllEnabled();
    static bool IsPiggyBankEnabled();
    static bool IsSummerOffer1();
    static bool IsSummerOffer2();
    static bool IsLaborDayIapEnabled();
    static bool IsAnniversary1Plus2Enabled();
    static bool IsSecretDealEnabled();

    // The season-pass skins switched on: a new list of their remote keys, in order.
    static bool IsMasterPassEnabled(std::vector<std::string>& enabledPassKeys);
    static bool IsMasterPassEnabled();

    // Pass-throughs to the event index (this join marks any id, configured or not, without the
    // cycle manager's log and configuration test).
    static bool HasJoined(const std::string& eventId) { return EventIndexStorage::HasJoined(eventId); }
    static void EnsureJoined(const std::string& eventId) { EventIndexStorage::EnsureJoined(eventId); }
    static bool TryGetCycleWindow(const std::string& eventId, platform::DateTime& startLocal,
                                  platform::DateTime& endLocal, int32_t& activeVersion) {
        return EventIndexStorage::TryGetCycleWindow(eventId, startLocal, endLocal, activeVersion);
    }
    static void SetCycleWindow(const std::string& eventId, platform::DateTime startLocal, platform::DateTime endLocal,
                               int32_t activeVersion) {
        EventIndexStorage::SetCycleWindow(eventId, startLocal, endLocal, activeVersion);
    }

    // Pass-throughs to the payload store: Find never creates, Get makes and caches a default
    // without storing it, Save caches, writes and flushes (or leaves the flush to the store's
    // next one, see EventPayloadStorage::SaveNow).
    template <class T>
    static std::shared_ptr<T> FindPayload(const std::string& eventId) {
        return EventPayloadStorage::Find<T>(eventId);
    }
    // The same, remembering the answer for a caller that asks every frame (EventPayloadStorage::FindMemo).
    template <class T>
    static std::shared_ptr<T> FindPayload(const std::string& eventId, EventPayloadStorage::FindMemo& memo) {
        return EventPayloadStorage::Find<T>(eventId, memo);
    }
    template <class T>
    static std::shared_ptr<T> GetPayload(const std::string& eventId) {
        return EventPayloadStorage::Load<T>(eventId);
    }
    template <class T>
    static void SavePayload(const std::string& eventId, std::shared_ptr<T> payload, bool flush = true) {
        EventPayloadStorage::SaveNow<T>(eventId, std::move(payload), flush);
    }

    // A deal's clock guard (its last valid login time, Unix seconds) is moved every second by the
    // deal's session timer. Each move is written at once, but a flush of the whole store every
    // second is far more than the guard needs: a killed app may lose at most GuardFlushSeconds of
    // it, well inside every deal's rollback tolerance. A move is flushed when the guard in the file
    // could otherwise fall that far behind: the guard's first move; a move GuardFlushSeconds past
    // the last value known to be in the file (this guard's own flush, or any other flush of the
    // store after one of its moves was written); and, while no such value is known (the first
    // moves after a start, or after anything else set the guard), each move across a whole
    // GuardFlushSeconds. The store's close flushes as well.
    static constexpr int64_t GuardFlushSeconds = 30;
    // What one guard's moves left in the store (one per deal, kept by its service).
    struct ClockGuardFlushes {
        uint64_t store = 0;         // DeviceStore::Serial of the store written
        int64_t lastMove = 0;       // the guard this guard's last move wrote
        uint64_t moveStamp = 0;     // that write's change stamp while not known to be durable
        int64_t durable = 0;        // a guard known to be in the file; 0 while none is known
        int64_t attempted = 0;      // the guard of this guard's last flush, whether it worked or not
    };
    template <class T>
    static void SaveGuardMove(const std::string& eventId, std::shared_ptr<T> payload, int64_t before, int64_t after,
                              ClockGuardFlushes& flushes) {
        const bool flush = GuardMoveNeedsFlush(flushes, before, after);
        SavePayload(eventId, std::move(payload), flush);
        GuardMoveSaved(flushes, after);
    }
    // A failed flush is tried again a whole GuardFlushSeconds later, not at every move.
    static bool GuardMoveNeedsFlush(ClockGuardFlushes& flushes, int64_t before, int64_t after);
    static void GuardMoveSaved(ClockGuardFlushes& flushes, int64_t after);
    static void ResetPayload(const std::string& eventId) { EventPayloadStorage::Reset(eventId); }
};
