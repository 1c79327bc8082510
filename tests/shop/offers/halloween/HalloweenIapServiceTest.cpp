// The Halloween treats offer's service and purchase route: its clock check, its live-at-creation
// record, and the packs it sells only while the candy event can take their candies.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "events/CycleSchedule.h"
#include "events/EventCycleConfigSO.h"
#include "events/EventCycleManager.h"
#include "events/EventIndexStorage.h"
#include "events/EventPayloadStorage.h"
#include "events/EventService.h"
#include "events/HalloweenPayload.h"
#include "events/streaks/season_pass/HalloweenService.h"
#include "framework/events/IapLogicId.h"
#include "platform/engine/ScriptableObject.h"
#include "player_data/record/GameData.h"
#include "player_data/record/ResourceEvents.h"
#include "shop/IAPManager.h"
#include "shop/IAPRewardCatalogService.h"
#include "shop/offers/TimedOfferFixture.h"
#include "shop/offers/halloween/HalloweenIAPStepSO.h"
#include "shop/offers/halloween/HalloweenIapPayload.h"
#include "shop/offers/halloween/HalloweenIapService.h"
#include "shop/presentation/PurchaseSuccessPopup.h"

namespace {

using namespace test;
using Service = HalloweenIapService;

constexpr const char* kPack = "puzzle.tanglory.mirthwind.wickedtreats1";

// 10:00 local (UTC+7) on 16 October, inside the offer's window (1 to 31 October), with the offer
// and the candy event switched on and their lifecycles received; a player record at level 20.
class HalloweenIapTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(TimeSpan::FromHours(7)));
        DeviceClock::SetUtcNow(DateTime(2026, 10, 16, 3, 0, 0, DateTimeKind::Utc));
        engine = test::EngineWithTable(
            data.path(), resources.path(),
            R"({"VariableName": "halloween_iap", "Type": 1, "DefaultValue": "true"},
               {"VariableName": "halloween_iap_lifecycle", "Type": 2,
                "DefaultValue": "{\"eventId\":\"halloween_iap\",\"startEventTime\":\"10-01\",\"endEventTime\":\"10-31\"}"},
               {"VariableName": "halloween_event", "Type": 1, "DefaultValue": "true"},
               {"VariableName": "halloween_lifecycle", "Type": 2,
                "DefaultValue": "{\"eventId\":\"hallo_ween\",\"startEventTime\":\"10-01\",\"endEventTime\":\"10-31\"}"})");
        EventCycleRemoteLifecycles::ResetRemoteLifecycles();
        backend_test::RunUntilReady(*engine);
        EventCycleRemoteLifecycles::UpdateEventCycleFromServer();
        platform::Services::EmbeddedAnalytics().ClearRecords();
        auto record = GameData::CreateGameData();
        record->level = 20;
        GameData::Install(std::move(record));
        cycles = platform::GameObject::Create("Cycles")->AddComponent<ListedCycles>();
        Window(Service::EventId, DateTime(2026, 10, 1, 0, 0, 0, DateTimeKind::Utc),
               DateTime(2026, 11, 1, 0, 0, 0, DateTimeKind::Utc));
    }
    void TearDown() override {
        Service::_isTimeSkipper = false;
        if (manager) platform::Object::DestroyImmediate(&manager->gameObject());
        IAPManager::Instance = nullptr;
        // The manager's Awake installed a catalogue service; the next case installs its own.
        IAPRewardCatalogService::ResetInstanceForTests();
        if (cycles) platform::Object::DestroyImmediate(&cycles->gameObject());
        GameData::Install(nullptr);
        EventPayloadStorage::ForgetAll();
        EventIndexStorage::Forget();
        EventCycleRemoteLifecycles::ResetRemoteLifecycles();
        engine.reset();
        platform::Services::Reset();
        DeviceClock::Reset();
        platform::TimeZoneInfo::SetLocal(nullptr);
    }
    void Window(const std::string& id, DateTime start, DateTime end) {
        UserEventCycleSnapshot snapshot;
        snapshot.eventId = id;
        snapshot.joined = true;
        snapshot.cycleStartLocal = start;
        snapshot.cycleEndLocal = end;
        const DateTime now = DateTime::UtcNow();
        snapshot.isActiveNow = start <= now && now < end;
        snapshot.isFinishedByTime = now >= end;
        snapshot.remainingTime = end > now ? end - now : TimeSpan();
        cycles->snapshots[id] = snapshot;
    }
    // A started candy record of the October window, holding `candies`: the candy event takes candies.
    void LiveCandyRecord(int32_t candies) {
        const DateTime end(2026, 11, 1, 0, 0, 0, DateTimeKind::Utc);
        Window(HalloweenService::EventId, DateTime(2026, 10, 1, 0, 0, 0, DateTimeKind::Utc), end);
        HalloweenPayload candy;
        candy.isInitialized = candy.joinedSession = candy.startedSession = true;
        candy.candies = candies;
        candy.lastLoginUnixTime = Now();
        candy.endEventUnixTime = end.ToUnixTimeSeconds();
        HalloweenService::SavePayload(&candy);
    }
    static int64_t Now() { return DateTime::UtcNow().ToUnixTimeSeconds(); }
    static size_t Tracked(const char* name) { return platform::Services::EmbeddedAnalytics().Events(name).size(); }

    test::TempDir data, resources;
    std::unique_ptr<platform::Engine> engine;
    ListedCycles* cycles = nullptr;
    IAPManager* manager = nullptr;
    platform::ScopedLogCapture log;
};

TEST(HalloweenIapClockTest, ARollbackNeedsUntrustedTimeMoreThanSixtySecondsBehind) {
    struct Case {
        const char* name;
        int64_t trusted, device;
        bool isTrusted;
        bool rolledBack;
    };
    const int64_t last = 10'000;
    const Case cases[] = {
        {"60 s behind", last - 60, last - 60, false, false},
        {"61 s behind", last - 61, last - 61, false, true},
        {"the device alone 61 s behind", last, last - 61, false, true},
        {"the provider's clock alone 61 s behind", last - 61, last + 500, false, true},
        {"trusted time is never a rollback", last - 5000, last - 5000, true, false},
        {"ahead", last + 10, last + 10, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Service::IsLoginTimeRolledBack(last, c.trusted, c.device, c.isTrusted), c.rolledBack) << c.name;
}

TEST(HalloweenIapClockTest, AWindowIsResyncedOnlyWhenTheRemoteOneDiffersInUtc) {
    const DateTime start(2026, 10, 1, 0, 0, 0, DateTimeKind::Utc), end(2026, 11, 1, 0, 0, 0, DateTimeKind::Utc);
    // The same instants written as local times are the same window.
    EXPECT_FALSE(Service::ShouldResyncPendingWindow(start, end, start.ToLocalTime(), end.ToLocalTime()));
    EXPECT_TRUE(Service::ShouldResyncPendingWindow(start, end, start.AddDays(1), end));
    EXPECT_TRUE(Service::ShouldResyncPendingWindow(start, end, start, end.AddDays(-1)));
    EXPECT_FALSE(Service::ShouldResyncPendingWindow(start, end, end, start)) << "a remote window ending first";
}

TEST_F(HalloweenIapTest, TheClockCheckLeavesARolledBackRecordAloneAndReportsItOnce) {
    ASSERT_FALSE(Service::IsTrustedTime());
    auto payload = std::make_shared<HalloweenIapPayload>();
    payload->isInitialized = true;
    payload->lastLoginUnixTime = Now() + 61;
    Service::SavePayload(payload);

    EXPECT_TRUE(Service::RefreshTimeCheatState(payload.get()));
    EXPECT_TRUE(Service::RefreshTimeCheatState(payload.get()));
    EXPECT_TRUE(Service::IsBlockedByTimeCheat());
    EXPECT_EQ(payload->lastLoginUnixTime, Now() + 61) << "the record is not changed";
    EXPECT_TRUE(GameData::Instance()->IsDoneLogTimeSkipper());
    EXPECT_EQ(Tracked("time_manipulation_attempted"), 1u);

    // Back within the tolerance: the block lifts and the check stores now.
    payload->lastLoginUnixTime = Now() + 60;
    EXPECT_FALSE(Service::RefreshTimeCheatState(payload.get()));
    EXPECT_FALSE(Service::IsBlockedByTimeCheat());
    EventPayloadStorage::ForgetAll();
    ASSERT_NE(Service::FindPayload(), nullptr);
    EXPECT_EQ(Service::FindPayload()->lastLoginUnixTime, Now()) << "saved";

    // An uninitialised record is not checked: the present block stands.
    Service::_isTimeSkipper = true;
    HalloweenIapPayload fresh;
    fresh.lastLoginUnixTime = Now() + 1000;
    EXPECT_TRUE(Service::RefreshTimeCheatState(&fresh));
}

TEST_F(HalloweenIapTest, ANewRecordIsLiveAtOnceAndStopsSellingAtItsEnd) {
    Service::InitPayload();
    const auto payload = Service::FindPayload();
    ASSERT_NE(payload, nullptr);
    EXPECT_TRUE(payload->isInitialized && payload->joinedSession && payload->startedSession);
    EXPECT_FALSE(payload->endedSession || payload->firstOpenIAPPopup);
    EXPECT_TRUE(payload->packagePurchase.empty());
    EXPECT_EQ(payload->lastLoginUnixTime, Now());
    EXPECT_EQ(payload->endEventUnixTime, DateTime(2026, 11, 1, 0, 0, 0, DateTimeKind::Utc).ToUnixTimeSeconds());
    EXPECT_TRUE(Service::CanTakePurchase());

    // Past the end without trusted time the session waits for trusted time to close it.
    payload->lastLoginUnixTime = payload->endEventUnixTime;
    Service::SavePayload(payload);
    Service::CheckEndSession();
    EXPECT_FALSE(Service::FindPayload()->endedSession);

    Service::EndSession(Service::FindPayload());
    EXPECT_TRUE(Service::FindPayload()->endedSession);
    EXPECT_FALSE(Service::FindPayload()->joinedSession);
    EXPECT_FALSE(Service::CanTakePurchase()) << "an ended offer takes no purchase";
}

// The fault: without a joined cycle the record was saved with no end, and the offer was over at once.
TEST_F(HalloweenIapTest, NoRecordIsMadeWithoutAJoinedCycle) {
    cycles->snapshots[Service::EventId].joined = false;
    Service::InitPayload();
    EXPECT_EQ(Service::FindPayload(), nullptr);
    EXPECT_TRUE(log->Contains(platform::LogType::Warning, "halloween_iap: no joined cycle; no payload made"));
}

// The fault: the packs were sold while the candy event had no record, and delivered no candies.
TEST_F(HalloweenIapTest, ThePacksAreNotOfferedWhileTheCandyEventCannotTakeCandies) {
    ASSERT_TRUE(EventService::IsHalloweenIAPEnabled());
    ASSERT_FALSE(HalloweenService::CanTakeCandies()) << "no candy record in this test";
    Service::InitPayload();
    EXPECT_FALSE(Service::IsUnlockIAP());
    EXPECT_TRUE(log->Contains("the candy event cannot take candies now")) << "the candy gate is what closed it";
    auto* step = platform::ScriptableObject::CreateInstance<HalloweenIAPStepSO>();
    EXPECT_FALSE(step->CanExecute());
    EXPECT_EQ(Service::FindPayload()->lastDailyPopupUnixTime, 0) << "the step stamped nothing";
}

// A purchase arriving anyway (bought before the candy record went, delivered late) keeps its
// candies owed; a second pack of the cycle, or one without an offer, is refused before any grant.
TEST_F(HalloweenIapTest, APackWithoutACandyRecordKeepsItsCandiesOwedAndASecondPackIsRefused) {
    PurchaseSuccessPopup::RegisterTemplate();
    auto* host = platform::GameObject::Create("IAP");
    manager = host->AddComponent<IAPManager>();

    IAPManager::PurchaseContext c;
    c.product.definition.id = kPack;
    c.entry.productId = kPack;
    c.entry.logicId = IapLogicId::WickedTreats1;
    c.entry.rewards = {Reward(Reward::Type::Coins, 800), Reward(Reward::Type::Event, 30, "halloween"),
                       Reward(Reward::Type::Event, 20, "halloween")};
    c.coin = 800;
    c.granted = {Reward(Reward::Type::Coins, 800)};

    EXPECT_FALSE(IAPManager::CanResolvePurchase(c.entry)) << "no offer running";
    Service::InitPayload();
    ASSERT_TRUE(IAPManager::CanResolvePurchase(c.entry));
    EXPECT_EQ(manager->RunRoute(c), 3);

    auto offer = Service::FindPayload();
    EXPECT_EQ(offer->packagePurchase, kPack);
    EXPECT_EQ(offer->owedCandies, 50) << "the two token rewards, summed";
    ASSERT_EQ(c.granted.size(), 2u);
    EXPECT_EQ(c.granted[1].type, Reward::Type::Event);
    EXPECT_EQ(c.granted[1].amount, 50);
    EXPECT_FALSE(IAPManager::CanResolvePurchase(c.entry)) << "one pack per cycle";

    // While the candy event cannot take them, the home entry's credit keeps them.
    Service::CreditOwedCandies();
    EXPECT_EQ(Service::FindPayload()->owedCandies, 50);
}

// Owed candies wait in the offer's record until the candy event runs; then its home entry hands
// them over whole, once.
TEST_F(HalloweenIapTest, OwedCandiesAreCreditedOnceTheCandyRecordRuns) {
    Service::InitPayload();
    auto offer = Service::FindPayload();
    offer->owedCandies = 50;
    Service::SavePayload(offer);
    LiveCandyRecord(7);
    ASSERT_TRUE(HalloweenService::CanTakeCandies());
    std::vector<std::string> earned;
    platform::Delegate<const ResourceEvent&> onResource{[&earned](const ResourceEvent& e) {
        earned.push_back(e.name + "+" + std::to_string(e.amount) + "@" + e.placement);
    }};
    ResourceEvents::OnResource.Add(onResource);

    Service::CreditOwedCandies();
    Service::CreditOwedCandies();  // nothing left owed: nothing more
    ResourceEvents::OnResource.Remove(onResource);

    EventPayloadStorage::ForgetAll();
    ASSERT_NE(HalloweenService::FindPayload(), nullptr);
    EXPECT_EQ(HalloweenService::FindPayload()->candies, 57) << "stored";
    EXPECT_EQ(Service::FindPayload()->owedCandies, 0) << "stored";
    EXPECT_EQ(earned, std::vector<std::string>{"halloween_candy+50@halloween_iap_owed"});
}

// The fault this guards: a new offer cycle made a fresh record and dropped what the old one owed.
TEST_F(HalloweenIapTest, OwedCandiesAreCarriedIntoANewOfferCycle) {
    // The real cycle manager, so a home entry after the end joins and makes a new record.
    platform::Object::DestroyImmediate(&cycles->gameObject());
    cycles = nullptr;
    auto config = std::make_shared<EventCycleConfigSO>();
    config->eventId = Service::EventId;
    config->schedule = std::make_shared<SeasonalSchedule>();
    auto* database = platform::ScriptableObject::CreateInstance<EventCycleDatabaseSO>();
    database->events = {config};
    auto* object = platform::GameObject::Create("EventCycleManager");
    object->SetActive(false);
    object->AddComponent<EventCycleManager>()->database = database;
    object->SetActive(true);

    Service::TryInitCycleOnHomeEnter();
    const auto first = Service::FindPayload();
    ASSERT_NE(first, nullptr);
    first->owedCandies = 50;
    first->packagePurchase = kPack;
    Service::SavePayload(first);
    Service::EndSession(first);

    Service::TryInitCycleOnHomeEnter();
    EventPayloadStorage::ForgetAll();
    const auto next = Service::FindPayload();
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->joinedSession && !next->endedSession) << "a new cycle's record";
    EXPECT_TRUE(next->packagePurchase.empty());
    EXPECT_EQ(next->owedCandies, 50);
    platform::Object::DestroyImmediate(object);
}

TEST_F(HalloweenIapTest, ARecordSavedBeforeTheOwedCandiesReadsNoneOwed) {
    GameData::SetString(EventPayloadStorage::Key(Service::EventId),
                        R"({"isInitialized":true,"joinedSession":true,"startedSession":true,"endedSession":false,)"
                        R"("firstOpenIAPPopup":true,"lastLoginUnixTime":5,"endEventUnixTime":9,)"
                        R"("packagePurchase":"p","lastDailyPopupUnixTime":7})");
    const auto payload = Service::FindPayload();
    ASSERT_NE(payload, nullptr);
    EXPECT_EQ(payload->owedCandies, 0);
    EXPECT_EQ(payload->packagePurchase, "p");
    EXPECT_EQ(payload->lastDailyPopupUnixTime, 7);
}

}  // namespace
