// The card-treasures manager settling what happened away from a ready home screen: a session that ran
// out during a level is kept as one marker and settled at the next home entry once trusted time
// confirms the cycle; a rollback result that arrived before the player record is applied once after
// it loads.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "events/CycleSchedule.h"
#include "boot/wiring/Wiring.h"
#include "events/EventCycleConfigSO.h"
#include "events/EventIndexStorage.h"
#include "events/EventPayloadStorage.h"
#include "events/EventService.h"
#include "events/cards/CardConfig.h"
#include "events/rollback/EventCycleRollbackContext.h"
#include "events/rollback/EventCycleRollbackEvents.h"
#include "framework/events/CommonHook.h"
#include "framework/time/TrustTimeProvider.h"
#include "platform/engine/Debug.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/time/DateTimeOffset.h"
#include "player_data/record/GameData.h"
#include "remote_config/UserSegmentUtils.h"
#include "shop/deals/card_treasures/BirthdayIap2DeferredExpiry.h"
#include "shop/deals/card_treasures/BirthdayIap2Manager.h"
#include "shop/deals/card_treasures/BirthdayIap2Payload.h"
#include "shop/deals/card_treasures/BirthdayIap2RollbackAdapter.h"
#include "shop/deals/card_treasures/BirthdayIap2Service.h"
#include "shop/offers/TimedOfferFixture.h"

namespace test {
namespace {

using End = BirthdayIap2EndReason;
using Mode = BirthdayIap2RollbackReconcileMode;

// 10:00 local (UTC+7) on 4 August 2026, inside a seven-day cycle that began at local midnight.
const DateTime CycleStartUtc(2026, 8, 3, 17, 0, 0, DateTimeKind::Utc);
const DateTime CycleEndUtc = CycleStartUtc + TimeSpan::FromDays(7);
const DateTime Now0(2026, 8, 4, 3, 0, 0, DateTimeKind::Utc);

class BirthdayIap2SettlementTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The managers' event switches, cycle counters and purchase grants come through the boot's wiring.
        wiring::Cores();
        platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(TimeSpan::FromHours(7)));
        DeviceClock::SetUtcNow(Now0);
        engine = test::EngineWithTable(data.path(), resources.path(),
                                       R"({"VariableName": "ca_cardtreasures", "Type": 1, "DefaultValue": "true"})");
        EventCycleRemoteLifecycles::ResetRemoteLifecycles();
        InstallRecord();
        backend_test::RunUntilReady(*engine);
        UserSegmentUtils::SetCurrentSegmentTier(UserSegmentTier::F);
        BirthdayIap2Service::cardCollectionFeatureProbe = [](const CardConfigSO*) { return true; };
        MakeCycles();
        Window(true, TimeSpan::FromDays(6));
        cardConfig = platform::ScriptableObject::CreateInstance<CardConfigSO>();
    }
    void TearDown() override {
        wiring::UnwireCores();
        BirthdayIap2RollbackAdapter::Unregister();
        if (manager) platform::Object::DestroyImmediate(&manager->gameObject());
        if (cycles) platform::Object::DestroyImmediate(&cycles->gameObject());
        if (trusted) platform::Object::DestroyImmediate(&trusted->gameObject());
        BirthdayIap2Service::cardCollectionFeatureProbe = nullptr;
        EventPayloadStorage::ForgetAll();
        EventIndexStorage::Forget();
        GameData::Install(nullptr);
        EventCycleRemoteLifecycles::ResetRemoteLifecycles();
        engine.reset();
        CommonHook::IAP::ClearAll();
        platform::Services::Reset();
        DeviceClock::Reset();
        platform::TimeZoneInfo::SetLocal(nullptr);
    }

    static void InstallRecord() {
        auto record = GameData::CreateGameData();
        record->isNewUser = false;
        record->level = 30;
        record->isShowTutDone = true;
        record->isClaimFreeStartSeason = true;
        GameData::Install(std::move(record));
    }
    // The cycle manager answers the listed snapshot; its schedule gives the same weekly window (what
    // the trusted cycle is read from).
    void MakeCycles() {
        auto schedule = std::make_shared<WeeklyAtSchedule>();
        schedule->startDay = platform::DayOfWeek::Tuesday;
        schedule->startHour = 0;
        schedule->durationHours = 168;
        auto config = std::make_shared<EventCycleConfigSO>();
        config->eventId = BirthdayIap2Service::EventId;
        config->schedule = schedule;
        database = platform::ScriptableObject::CreateInstance<EventCycleDatabaseSO>();
        database->events = {config};
        auto* object = platform::GameObject::Create("Cycles");
        object->SetActive(false);
        cycles = object->AddComponent<ListedCycles>();
        cycles->database = database;
        object->SetActive(true);
    }
    void Window(bool active, TimeSpan remaining, bool finishedByTime = false) {
        UserEventCycleSnapshot snapshot;
        snapshot.eventId = BirthdayIap2Service::EventId;
        snapshot.joined = true;
        snapshot.isActiveNow = active;
        snapshot.isFinishedByTime = finishedByTime;
        snapshot.cycleStartLocal = CycleStartUtc.ToLocalTime();
        snapshot.cycleEndLocal = CycleEndUtc.ToLocalTime();
        snapshot.remainingTime = remaining;
        cycles->snapshots[BirthdayIap2Service::EventId] = snapshot;
    }
    void Expire() { Window(false, TimeSpan::Zero(), true); }
    void MakeManager() {
        if (manager) platform::Object::DestroyImmediate(&manager->gameObject());
        manager = platform::GameObject::Create("BirthdayIap2")->AddComponent<BirthdayIap2Manager>();
        manager->cardConfig = cardConfig;
        manager->OnSessionStartAction.Add(onStart);
        manager->OnSessionEndAction.Add(onEnd);
        manager->OnRuntimeStateChangedAction.Add(onRuntime);
        manager->EnableSystem(true);
        engine->RunFrames(2);  // Start, then the delayed restore
    }
    void Trust() {
        trusted = TrustTimeProvider::Instance();
        trusted->HandleSuccess(platform::DateTimeOffset(DeviceClock::UtcNow()));
    }
    void HomeShow() {
        CommonHook::Home::InvokeOnHomeAwake();
        CommonHook::Home::InvokeOnHomeStart(HomeStartPhase::PrePopup);
        CommonHook::Home::InvokeOnHomeStart(HomeStartPhase::Post);
    }
    void EnterLevel() {
        platform::Scene level;
        level.name = "GameplayScreen";
        manager->OnActiveSceneChanged(platform::Scene{}, level);
    }
    static std::shared_ptr<BirthdayIap2Payload> Payload() { return BirthdayIap2Service::FindPayload(); }
    GameData& Data() { return *GameData::Instance(); }
    // The persisted window of the cycle starting at startUtc.
    static void PersistWindow(DateTime startUtc) {
        EventService::SetCycleWindow(BirthdayIap2Service::EventId, startUtc.ToLocalTime(),
                                     (startUtc + TimeSpan::FromDays(7)).ToLocalTime(), 1);
    }

    test::TempDir data, resources;
    std::unique_ptr<platform::Engine> engine;
    EventCycleDatabaseSO* database = nullptr;
    ListedCycles* cycles = nullptr;
    CardConfigSO* cardConfig = nullptr;
    BirthdayIap2Manager* manager = nullptr;
    TrustTimeProvider* trusted = nullptr;
    platform::ScopedLogCapture log;

    std::vector<std::string> events;
    int runtimeChanges = 0;
    platform::Delegate<> onStart{[this] { events.push_back("start"); }};
    platform::Delegate<End> onEnd{[this](End reason) { events.push_back(std::string("end ") + ToString(reason)); }};
    platform::Delegate<> onRuntime{[this] { ++runtimeChanges; }};
};

TEST_F(BirthdayIap2SettlementTest, ExpiryDuringALevelIsStoredOnceAndSettledAtTheNextHomeEntry) {
    Trust();
    MakeManager();
    HomeShow();
    ASSERT_EQ(events, std::vector<std::string>{"start"});
    BirthdayIap2DeferredExpiryCycleIdentity persisted;
    ASSERT_TRUE(BirthdayIap2CycleIdentities::TryGetCurrent(persisted)) << "the home entry keeps the window";

    EnterLevel();
    Expire();
    engine->RunFrames(200);  // several timer steps
    EXPECT_EQ(log->CountContaining("[BirthdayIap2] deferred expiry stored"), 1);
    std::optional<BirthdayIap2DeferredExpiryMarker> marker;
    ASSERT_TRUE(BirthdayIap2DeferredExpiryStore::TryLoad(marker));
    EXPECT_EQ(marker->CycleIdentity(), persisted);
    EXPECT_EQ(marker->SessionStartTicks(), Payload()->StartShowPopupTime().Ticks());
    EXPECT_FALSE(manager->IsTimerRunning());
    EXPECT_TRUE(Data().IsBirthdayIap2SessionActive()) << "still active until settled";
    EXPECT_FALSE(Payload()->pendingFinishedOnHome);
    EXPECT_TRUE(manager->DeferExpiredSessionUntilHome());
    EXPECT_EQ(log->CountContaining("[BirthdayIap2] deferred expiry stored"), 1) << "a stored marker is not rewritten";

    HomeShow();
    EXPECT_EQ(events, (std::vector<std::string>{"start", "end Expired"}));
    EXPECT_FALSE(BirthdayIap2DeferredExpiryStore::Has());
    EXPECT_TRUE(Payload()->pendingFinishedOnHome);
    EXPECT_FALSE(Data().IsBirthdayIap2SessionActive());
    EXPECT_FALSE(manager->IsDeferredExpiryResolverRunning());
}

// Until trusted time is known nothing is settled; the resolver retries each second while on the home
// screen, stops when the player leaves, and settles once the clock is trusted.
TEST_F(BirthdayIap2SettlementTest, MarkerWaitsForTrustedTimeAndTheResolverStopsOffHome) {
    MakeManager();
    HomeShow();  // no trusted time: the timer cannot expire at home either
    Expire();
    engine->RunFrames(70);
    ASSERT_TRUE(BirthdayIap2DeferredExpiryStore::Has());

    HomeShow();
    EXPECT_TRUE(manager->IsDeferredExpiryResolverRunning());
    engine->RunFrames(200);
    EXPECT_TRUE(BirthdayIap2DeferredExpiryStore::Has());
    EXPECT_EQ(events, std::vector<std::string>{"start"});

    EnterLevel();
    EXPECT_FALSE(manager->IsDeferredExpiryResolverRunning());

    HomeShow();
    ASSERT_TRUE(manager->IsDeferredExpiryResolverRunning());
    Trust();
    engine->RunFrames(70);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "end Expired"}));
    EXPECT_FALSE(BirthdayIap2DeferredExpiryStore::Has());
    EXPECT_FALSE(manager->IsDeferredExpiryResolverRunning());
}

TEST_F(BirthdayIap2SettlementTest, StaleOrUnconfirmedMarkersAtHome) {
    Trust();
    MakeManager();
    HomeShow();
    const int64_t session = Payload()->StartShowPopupTime().Ticks();
    BirthdayIap2DeferredExpiryCycleIdentity persisted;
    ASSERT_TRUE(BirthdayIap2CycleIdentities::TryGetCurrent(persisted));

    // A marker of an older session: dropped, and the running session carries on.
    ASSERT_TRUE(BirthdayIap2DeferredExpiryStore::Save(BirthdayIap2DeferredExpiryMarker(persisted, session - 1)));
    EXPECT_TRUE(manager->TryResolveDeferredExpiry());
    EXPECT_FALSE(BirthdayIap2DeferredExpiryStore::Has());
    EXPECT_TRUE(manager->IsTimerRunning());
    EXPECT_TRUE(Data().IsBirthdayIap2SessionActive());

    // The persisted window no longer agrees with the one at trusted now: nothing is settled.
    ASSERT_TRUE(BirthdayIap2DeferredExpiryStore::Save(BirthdayIap2DeferredExpiryMarker(persisted, session)));
    PersistWindow(CycleStartUtc + TimeSpan::FromDays(7));
    EXPECT_FALSE(manager->TryResolveDeferredExpiry());
    EXPECT_TRUE(BirthdayIap2DeferredExpiryStore::Has());

    // The marker's own cycle and session while the session is still active: resumed.
    PersistWindow(CycleStartUtc);
    EXPECT_TRUE(manager->TryResolveDeferredExpiry());
    EXPECT_FALSE(BirthdayIap2DeferredExpiryStore::Has());
    EXPECT_TRUE(manager->IsTimerRunning());
    EXPECT_EQ(events, std::vector<std::string>{"start"});
}

// A notice that reaches the manager before the player record is loaded is held, applied exactly once
// after the record loads, and its device key removed; a restart afterwards does not apply it again.
TEST_F(BirthdayIap2SettlementTest, NoticeBeforeTheRecordLoadsIsAppliedOnceAfterIt) {
    BirthdayIap2RollbackAdapter::Register();
    Trust();
    MakeManager();
    HomeShow();
    ASSERT_TRUE(manager->IsSessionRunning());
    ASSERT_TRUE(BirthdayIap2DeferredExpiryStore::Save(BirthdayIap2DeferredExpiryMarker(
        BirthdayIap2CycleIdentities::Create(CycleStartUtc, CycleEndUtc, 1), Payload()->StartShowPopupTime().Ticks())));

    // A restart: the record is not loaded yet when the manager starts and the notice arrives.
    GameData::Install(nullptr);
    MakeManager();
    runtimeChanges = 0;
    EventCycleRollbackContext notice;
    notice.eventId = BirthdayIap2Service::EventId;
    notice.targetIdentity = {CycleStartUtc.Ticks(), CycleEndUtc.Ticks(), 1};
    notice.trustedNow = platform::DateTimeOffset(Now0);
    notice.result = EventCycleRollbackResult::RestoredSnapshot;
    EventCycleRollbackEvents::PublishCompleted(notice);
    EXPECT_FALSE(BirthdayIap2DeferredExpiryStore::Has()) << "a reconciliation clears the marker";
    EXPECT_FALSE(manager->IsSessionRunning());
    EXPECT_EQ(runtimeChanges, 0);
    Mode mode{};
    ASSERT_TRUE(BirthdayIap2RollbackAdapter::TryPeekPendingReconcileMode(mode));
    EXPECT_EQ(mode, Mode::RestoredSnapshot);

    InstallRecord();
    engine->RunFrames(2);
    EXPECT_EQ(runtimeChanges, 1);
    EXPECT_TRUE(manager->IsSessionRunning());
    EXPECT_TRUE(manager->IsTimerRunning());
    EXPECT_TRUE(Data().IsBirthdayIap2SessionActive());
    EXPECT_FALSE(BirthdayIap2RollbackAdapter::TryPeekPendingReconcileMode(mode));
    EXPECT_FALSE(manager->TryApplyDeferredRollbackReconciliation());

    runtimeChanges = 0;
    MakeManager();
    EXPECT_EQ(runtimeChanges, 0) << "the plain restore, not the reconciliation again";
    EXPECT_TRUE(manager->IsSessionRunning());
}

// A fresh target leaves no session running and tells the screens, even over a running one.
TEST_F(BirthdayIap2SettlementTest, FreshTargetClearsTheRunningSession) {
    Trust();
    MakeManager();
    HomeShow();
    ASSERT_TRUE(manager->IsSessionRunning());
    int ticks = 0;
    platform::Delegate<> onTick{[&ticks] { ++ticks; }};
    manager->OnTimerTickAction.Add(onTick);
    runtimeChanges = 0;
    manager->ReconcileRuntimeAfterRollback(Mode::FreshTarget);
    manager->OnTimerTickAction.Remove(onTick);
    EXPECT_FALSE(manager->IsSessionRunning());
    EXPECT_FALSE(manager->IsTimerRunning());
    EXPECT_FALSE(manager->IsExpiredPendingInHome());
    EXPECT_FALSE(Data().IsBirthdayIap2SessionActive());
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(runtimeChanges, 1);
}

}  // namespace
}  // namespace test
