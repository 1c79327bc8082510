/*
 * Answers whether timed events are switched on, and decides when a deal's clock guard must be
 * flushed to disk. An on/off question goes from the event id through the id map to a remote
 * boolean; some events also need their manager's switch or the arrival of their remote data. These
 * answers are not kept here, so two calls can differ. The guard part works on state the caller
 * owns, in a fixed order: ask whether to flush, write the payload, then record what was written.
 */
#include "events/EventService.h"

#include <algorithm>

#include "events/EventCycleManager.h"
#include "events/EventManagerSwitches.h"
#include "player_data/cloud/EventIds.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/store/DeviceStore.h"
#include "remote_config/CV_Data.h"

namespace {

// Without a current store the flag reads as off, as it does for a missing key; only the value 1
// counts as on.
bool ReadDevFlag(const char* key) {
    platform::DeviceStore* store = platform::Engine::CurrentStore();
    return store && store->GetInt(key, 0) == 1;
}

// Flushed at once, so the choice does not wait for another write to carry it to disk. Without a
// store the change is dropped.
void WriteDevFlag(const char* key, bool enabled) {
    platform::DeviceStore* store = platform::Engine::CurrentStore();
    if (!store) return;
    store->SetInt(key, enabled ? 1 : 0);
    store->Flush();
}

}  // namespace

// Must run before the write: it compares the guard's old value with the last recorded move and
// settles whether that move has reached the file since. Both values are Unix seconds.
bool EventService::GuardMoveNeedsFlush(ClockGuardFlushes& flushes, int64_t before, int64_t after) {
    const platform::DeviceStore* store = platform::Engine::CurrentStore();
    // Another store, or a guard set by anything but its own moves since the last one: nothing
    // known about what the file holds.
    if (!store || store->Serial() != flushes.store || before != flushes.lastMove) {
        // Clearing forgets the durable and attempted values too, so the decision below falls back
        // to the boundary rule. This happens, for instance, when the last move wrote 1000 but the
        // guard now starts from 400.
        flushes = {};
    } else if (flushes.moveStamp != 0 && store->FlushedThrough(flushes.moveStamp)) {
        // Any flush of the store counts, not just this guard's. If 1010 was written unflushed and
        // another feature then flushed, 1010 becomes the durable value and the next flush is due
        // at 1040.
        flushes.durable = flushes.lastMove;
        flushes.moveStamp = 0;
    }
    // A guard below 1 has not been set yet, so its first move is flushed without waiting.
    bool flush = before < 1;
    // With 1000 durable, a move to 1029 is not flushed and one to 1030 is. If that flush fails,
    // attempted is 1030 while durable stays 1000, and taking the larger puts the next try at 1060.
    // With nothing durable, the move from 59 to 60 flushes (1 against 2 in whole steps), but 60 to
    // 61 does not.
    if (!flush && flushes.durable >= 1)
        flush = after - std::max(flushes.durable, flushes.attempted) >= GuardFlushSeconds;
    else if (!flush)
        flush = before / GuardFlushSeconds != after / GuardFlushSeconds;
    if (flush) flushes.attempted = after;
    return flush;
}

// Must run after the write, so that the change stamp read here covers it.
void EventService::GuardMoveSaved(ClockGuardFlushes& flushes, int64_t after) {
    const platform::DeviceStore* store = platform::Engine::CurrentStore();
    if (!store) {
        // The decision step may have noted an attempt even without a store; nothing was kept, so
        // that is forgotten.
        flushes = {};
        return;
    }
    flushes.store = store->Serial();
    flushes.lastMove = after;
    const uint64_t stamp = store->ChangeStamp();
    if (store->FlushedThrough(stamp)) {
        flushes.durable = after;
        flushes.moveStamp = 0;
    } else {
        // Not on disk yet: the stamp lets the next move find out whether a later flush covered
        // this value. The older durable value stays in force until then.
        flushes.moveStamp = stamp;
    }
}

const std::map<std::string, std::string, std::less<>>& EventService::RemoteConfigKeys() {
    // Ids and remote names often differ ("token_collection" is switched by "key_collection"), so
    // callers pass the id, not the remote name. The transparent comparison lets a string view be
    // looked up without building a string.
    static const std::map<std::string, std::string, std::less<>> keys{
        {"token_collection", "key_collection"},
        {"master_pass", "masterpass_event"},
        {"thanks_giving", "thanks_giving"},
        {"party_duties", "party_duties"},
        {"birthday_box", "birthday_box"},
        {"christmas_minigame", "christmas_minigame_event"},
        {"piggy_bank", "piggy_bank"},
        {"starterpack_option", "starterpack_option"},
        {"summer_offer1", "summer_offer1"},
        {"summer_offer2", "summer_offer2"},
        {"ca2_cardtreasures", "ca_cardtreasures"},
        {"laborday_1plus1", "laborday_1plus1"},
        {"anniversary_1plus2", "anniversary_1plus2"},
        {"lucky_chance_rotation", "random_offer_high_value_1"},
        {"spbp_rotation", "random_offer_high_value_2"},
        {"surprise_boost_rotation", "random_offer_low_value_1"},
        {"happy_hour_rotation", "random_offer_low_value_2"},
        {"secret_deal", "secret_deal"},
        {"card_rush", "card_rush_event"},
        {"card_rush_bd", "card_rush_bd_event"},
        {"stamp_card", "ca_stampcard"},
        {"gold_card_pack", "gold_card_pack"},
        {"rainbow_card_pack", "rainbow_card_pack"},
        {"hallo_ween", "halloween_event"},
        {"halloween_iap", "halloween_iap"},
    };
    return keys;
}

const std::vector<std::string>& EventService::MasterPassRemoteConfigNames() {
    static const std::vector<std::string> names{"masterpass_event", "summerpass_event", "halloweenpass_event"};
    return names;
}

bool EventService::ForceUmbrellaAnniversaryEnabledLocal() { return ReadDevFlag(ForceUmbrellaAnniversaryEnabledKey); }
void EventService::SetForceUmbrellaAnniversaryEnabledLocal(bool enabled) {
    WriteDevFlag(ForceUmbrellaAnniversaryEnabledKey, enabled);
}
bool EventService::ForceThanksGivingEnabledLocal() { return ReadDevFlag(ForceThanksGivingEnabledKey); }
void EventService::SetForceThanksGivingEnabledLocal(bool enabled) {
    WriteDevFlag(ForceThanksGivingEnabledKey, enabled);
}

bool EventService::IsEventEnabled(const char* eventId) {
    // The null test must come first, because a string view cannot be built from a null pointer.
    return eventId != nullptr && IsEventEnabled(std::string_view(eventId));
}

bool EventService::IsEventEnabled(std::string_view eventId) {
    if (eventId.empty()) return false;
    const auto& keys = RemoteConfigKeys();
    auto it = keys.find(eventId);
    if (it == keys.end()) return true;
    return CV_Data::GetBoolData(it->second);
}

bool EventService::IsStampCardEnabled() { return IsEventEnabled("stamp_card"); }

// The three mode ids have no remote key of their own: the manager's state decides.
bool EventService::IsSuperOutOfCoinsEnabled() {
    return EventManagerSwitches::IsOn(EventManagerSwitches::SuperOutOfCoins) &&
           (IsEventEnabled(EventIds::SuperOutOfCoinsMode0) || IsEventEnabled(EventIds::SuperOutOfCoinsMode1) ||
            IsEventEnabled(EventIds::SuperOutOfCoinsMode2));
}

bool EventService::IsWinStreakEnabled() {
    // "win_streak" has no entry in the id map, so the manager's switch decides; adding an entry
    // would bring in a remote boolean.
    return EventManagerSwitches::IsOn(EventIds::WinStreak) && IsEventEnabled("win_streak");
}

// The purchase bonus has no remote switch of its own: its manager's state decides.
bool EventService::IsPurchaseBonusEnabled() { return EventManagerSwitches::IsOn(EventIds::PurchaseBonus); }

// The card-treasure offer runs while its manager is switched on and the event's remote switch is on.
bool EventService::IsBirthdayIap2Enabled() {
    return EventManagerSwitches::IsOn(EventIds::BirthdayIap2) && IsEventEnabled(EventIds::BirthdayIap2);
}

bool EventService::IsTokenCollectionEnabled() { return IsEventEnabled("token_collection"); }
// This id has no map entry, so the answer is true. The same goes for "black_friday",
// "recurring_1plus1" and "recurring_1_or_all" below.
bool EventService::IsChainOfferEnabled() { return IsEventEnabled("chain_offer"); }
bool EventService::IsThanksGivingEnable() { return IsThanksGivingRemoteEnable(); }
bool EventService::IsThanksGivingRemoteEnable() {
    // Both halves are needed: the switch may be on before the event's remote data has arrived, and
    // until then the event counts as off.
    return IsEventEnabled("thanks_giving") && EventCycleManager::HasGetRemoteDataThanksGiving();
}
bool EventService::IsUmbrellaEnable() {
    // The developer flag bypasses the remote switch and the data test alike, so a true answer does
    // not prove that the remote data has arrived.
    return DeveloperForcesUmbrellaAnniversary() ||
           (IsEventEnabled("party_duties") && EventCycleManager::HasGetRemoteDataUmbrella());
}
bool EventService::IsAnniversaryEnabled() {
    return DeveloperForcesUmbrellaAnniversary() ||
           (IsEventEnabled("birthday_box") && EventCycleManager::HasGetRemoteDataAnniversary());
}
bool EventService::DeveloperForcesUmbrellaAnniversary() {
    // The build is tested first, so a flag left in the store has no effect outside development
    // builds.
    return platform::Application::isDevelopmentBuild() && ForceUmbrellaAnniversaryEnabledLocal();
}
bool EventService::IsBlackFridayEnabled() { return IsEventEnabled("black_friday"); }
bool EventService::IsHalloWeenEnabled() {
    return IsEventEnabled("hallo_ween") && EventCycleManager::HasGetRemoteDataHalloween();
}
bool EventService::IsHalloweenIAPEnabled() {
    return IsEventEnabled("halloween_iap") && EventCycleManager::HasGetRemoteDataHalloweenIap();
}
bool EventService::IsGoldCardPackEnabled() { return IsEventEnabled("gold_card_pack"); }
bool EventService::IsRainbowCardPackEnabled() { return IsEventEnabled("rainbow_card_pack"); }
bool EventService::IsLuckyChanceRotationEnabled() { return IsEventEnabled("lucky_chance_rotation"); }
bool EventService::IsSPBPRotationEnabled() { return IsEventEnabled("spbp_rotation"); }
bool EventService::IsSurpriseBoostEnabled() { return IsEventEnabled("surprise_boost_rotation"); }
bool EventService::IsHappyHourEnabled() { return IsEventEnabled("happy_hour_rotation"); }
bool EventService::IsStarterPackIapEnabled() { return IsEventEnabled("starterpack_option"); }
bool EventService::IsRecurring1Plus1Enabled() { return IsEventEnabled("recurring_1plus1"); }
bool EventService::IsRecurringOneOrAllEnabled() { return IsEventEnabled("recurring_1_or_all"); }
bool EventService::IsPiggyBankEnabled() { return IsEventEnabled("piggy_bank"); }
bool EventService::IsSummerOffer1() {
    return IsEventEnabled("summer_offer1") && EventCycleManager::HasGetRemoteDataSummerOffer1();
}
bool EventService::IsSummerOffer2() {
    return IsEventEnabled("summer_offer2") && EventCycleManager::HasGetRemoteDataSummerOffer2();
}
bool EventService::IsLaborDayIapEnabled() {
    return IsEventEnabled("laborday_1plus1") && EventCycleManager::HasGetRemoteDataLaborDayIap();
}

// The anniversary one-plus-two deal, like the purchase bonus, has its manager's switch (the remote
// boolean "anniversary_1plus2" it applies) as its only switch.
bool EventService::IsAnniversary1Plus2Enabled() { return EventManagerSwitches::IsOn(EventIds::Anniversary1Plus2); }

bool EventService::IsSecretDealEnabled() { return IsEventEnabled("secret_deal"); }

bool EventService::IsMasterPassEnabled(std::vector<std::string>& enabledPassKeys) {
    enabledPassKeys = {};
    // These are remote names, not event ids, so they are read directly: IsEventEnabled would find
    // no entry for them and answer true. With only "summerpass_event" on, the list holds that one
    // key and the pass is enabled, though the id "master_pass" follows "masterpass_event" alone.
    for (const std::string& key : MasterPassRemoteConfigNames())
        if (CV_Data::GetBoolData(key)) enabledPassKeys.push_back(key);
    return !enabledPassKeys.empty();
}

bool EventService::IsMasterPassEnabled() {
    std::vector<std::string> ignored;
    return IsMasterPassEnabled(ignored);
}
