// The Halloween treats offer's service and purchase route: its clock check, its live-at-creation
// record, and the packs it sells only while the candy event can take their candies.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "events/EventIndexStorage.h"
#include "events/EventPayloadStorage.h"
#include "events/EventService.h"
#include "events/streaks/season_pass/HalloweenService.h"
#include "framework/events/IapLogicId.h"
#include "platform/engine/ScriptableObject.h"
#include "player_data/record/GameData.h"
#include "shop/IAPManager.h"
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
// switched on and its lifecycle received; a player record at level 20.
class HalloweenIapTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(TimeSpan::FromHours(7)));
        DeviceClock::SetUtcNow(DateTime(2026, 10, 16, 3, 0, 0, DateTimeKind::Utc));
        engine = test::EngineWithTable(
            data.path(), resources.path(),
            R"({"VariableName": "halloween_iap", "Type": 1, "DefaultValue": "true"},
               {"VariableName": "halloween_iap_lifecycle", "Type": 2,
                "DefaultValue": "{\"eventId\":\"halloween_iap\",\"startEventTime\":\"10-01\",\"endEventTime\":\"10-31\"}"})");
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
