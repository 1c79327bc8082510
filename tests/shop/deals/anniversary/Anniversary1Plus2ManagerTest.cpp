// The anniversary deal's sessions: the pack state by the device clock, one session per home show and
// per cycle, buying and claiming the gifts, the last chance and its settling, the restore after a
// restart, and purchases through the real store road, including those no session can take.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "events/EventPayloadStorage.h"
#include "framework/events/CommonHook.h"
#include "framework/events/IAPProxy.h"
#include "framework/events/IapLogicId.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/services/store/EmbeddedStoreService.h"
#include "platform/services/store/ProductCatalog.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "player_data/record/GameData.h"
#include "shop/IAPRewardCatalogService.h"
#include "shop/deals/anniversary/Anniversary1Plus2Fixture.h"
#include "shop/support/StoreRoad.h"
#include "shop/support/WriteSnapshots.h"

namespace test {
namespace {

using platform::DateTime;
using platform::DeviceClock;
using platform::TimeSpan;
using State = Anniversary1Plus2PackState;
using StageType = Anniversary1Plus2RewardStageType;
using Trace = std::vector<std::string>;

constexpr int64_t Hour = 3600;

std::string Product(int segment) { return "anniv.paid." + std::to_string(segment); }

// Builds one stage with a single preview holding its rewards. A product id is set for the paid
// stage alone. The pack name joins segment and type, so the paid stage of segment 2 is
// "anniv_2_Paid", which a test below expects from the manager.
Anniversary1Plus2RewardStage Stage(int segment, StageType type, std::vector<Reward> rewards) {
    Anniversary1Plus2RewardStage stage;
    stage.segment = segment;
    stage.stageType = type;
    if (type == StageType::Paid) stage.productId = Product(segment);
    stage.packName = "anniv_" + std::to_string(segment) + "_" + ToString(type);
    RewardPreview preview;
    preview.rewards = std::move(rewards);
    stage.rewards = std::vector<RewardPreview>{preview};
    return stage;
}

// Drives a real manager and records its events by name in one list, so a test compares the whole
// sequence and also notices an event that should not have come.
class Anniversary1Plus2ManagerTest : public Anniversary1Plus2Fixture {
  protected:
    // The product catalogue is written before the base SetUp, which builds the engine on that
    // resources folder. The configuration and payload come before the manager, because MakeManager
    // hands over the configuration and runs the manager's first frames.
    void SetUp() override {
        WriteProductCatalog();
        Anniversary1Plus2Fixture::SetUp();
        // Segments 2 and 3: paid coins 1000 * segment, gift 0 hearts, gift 1 coins.
        std::vector<Anniversary1Plus2SegmentStrategy> strategies;
        // Segment 2 pays 2000 coins and segment 3 pays 3000, so a coin total shows which segment
        // was granted. The stage order matters too: index 0 is the paid stage, 1 and 2 are the
        // gifts.
        for (int segment = 2; segment <= 3; ++segment)
            strategies.push_back(Strategy(
                segment, {Stage(segment, StageType::Paid, {Reward(Reward::Type::Coins, 1000 * segment)}),
                          Stage(segment, StageType::Free1, {Reward(Reward::Type::Clean, 2)}),
                          Stage(segment, StageType::Free2, {Reward(Reward::Type::Coins, 50)})}));
        Configure(std::move(strategies));
        NewPayload(2);
        MakeManager();
    }
    void TearDown() override {
        // The store road was started on the engine, so it stops before the base TearDown destroys
        // that engine.
        road.Stop();
        Anniversary1Plus2Fixture::TearDown();
        IAPRewardCatalogService::ResetInstanceForTests();
        platform::ProductCatalog::ResetDefaultForTests();
    }

    void WriteProductCatalog() {
        std::string products;
        // The comma goes in front of an entry once the list is no longer empty, so the JSON gets
        // no leading or trailing comma.
        for (const std::string& id : {Product(2), Product(3), std::string("other.product")})
            products += std::string(products.empty() ? "" : ",") + R"({"id": ")" + id +
                        R"(", "type": "Consumable", "googlePrice": "9.99", "applePrice": "9.99"})";
        std::filesystem::create_directories(resources.path());
        std::ofstream(resources.path() / "IAPProductCatalog.json") << R"({"products": [)" << products << "]}";
    }
    static void NewPayload(int segment) {
        Anniversary1Plus2Service::SavePayload(std::make_shared<Anniversary1Plus2Payload>(segment));
    }
    // Loads the stored payload, changes it and saves it through the service, so the manager meets
    // the change as stored state. A payload must exist already, because the result of the lookup
    // is dereferenced unchecked.
    template <class Edit>
    static void EditPayload(Edit edit) {
        auto payload = Payload();
        edit(*payload);
        Anniversary1Plus2Service::SavePayload(payload);
    }

    // A new manager, as after a restart: the payload and the player record stay.
    void MakeManager(bool enabled = true) {
        // The old manager goes first, so that two of them never answer the same home show or
        // purchase. The listeners belong to the fixture and join the new manager, so the event
        // list runs on across a restart until a test clears it.
        if (manager) platform::Object::DestroyImmediate(&manager->gameObject());
        manager = platform::GameObject::Create("Anniversary")->AddComponent<Anniversary1Plus2Manager>();
        manager->anniversary1Plus2Configs = configs;
        manager->OnSessionStartAction.Add(onStart);
        manager->OnSessionEndAction.Add(onEnd);
        manager->OnSessionFinalizedAction.Add(onFinalized);
        manager->OnPaidBoughtAction.Add(onBought);
        manager->OnRewardGrantingAction.Add(onGranting);
        manager->OnTimerTickAction.Add(onTick);
        manager->EnableSystem(enabled);
        engine->RunFrames(2);  // Start, then the delayed restore
    }
    // One home show: awake, then the shared PrePopup / Post list runs twice.
    static void HomeShow() {
        CommonHook::Home::InvokeOnHomeAwake();
        CommonHook::Home::InvokeOnHomeStart(HomeStartPhase::PrePopup);
        CommonHook::Home::InvokeOnHomeStart(HomeStartPhase::Post);
    }
    static void SetNow(DateTime utc) { DeviceClock::SetUtcNow(utc); }
    // Lets the session timer see the clock (one step per second of game time).
    void Tick() { engine->RunFrames(70); }
    void StartStore() {
        std::vector<IAPRewardCatalogSO::Entry> entries;
        for (int segment = 2; segment <= 3; ++segment) {
            IAPRewardCatalogSO::Entry entry;
            entry.productId = Product(segment);
            // The logic ids are taken as consecutive from segment 1: segment 2 gets the first id
            // plus 1, segment 3 the first id plus 2.
            entry.logicId = static_cast<IapLogicId>(static_cast<int32_t>(IapLogicId::Anniversary1Plus2_1) + segment - 1);
            entry.packName = "anniversary_1plus2_" + std::to_string(segment);
            entries.push_back(entry);  // no rewards: the deal grants its own
        }
        road.Start(*engine, std::move(entries));
    }
    // Needs a session started at Now0, since 24 hours later is exactly the end of its lifetime.
    // The pack state follows the clock by itself, but the end of the session is noticed by its
    // timer, so frames must run after the clock moves.
    void ExpireSession() {
        SetNow(Now0 + TimeSpan::FromHours(24));
        Tick();
        ASSERT_EQ(manager->GetCurrentPackState(), State::Expired);
        ASSERT_TRUE(manager->HasPendingExpiredOffer());
    }

    StoreRoad road;
    platform::ScopedLogCapture log;

    Trace events;
    int ticks = 0;
    platform::Delegate<> onStart{[this] { events.push_back("start"); }};
    platform::Delegate<Anniversary1Plus2EndReason> onEnd{
        [this](Anniversary1Plus2EndReason reason) { events.push_back(std::string("end ") + ToString(reason)); }};
    platform::Delegate<> onFinalized{[this] { events.push_back("finalized"); }};
    platform::Delegate<> onBought{[this] { events.push_back("bought"); }};
    platform::Delegate<> onGranting{[this] { events.push_back("granting"); }};
    platform::Delegate<> onTick{[this] { ++ticks; }};
};

// ---- pack state and session starts ----

TEST_F(Anniversary1Plus2ManagerTest, PackStateFollowsTheDeviceClock) {
    HomeShow();
    const int64_t start = Now0.ToUnixTimeSeconds();
    struct Case {
        const char* name;
        int64_t seenAt;  // the last valid login time recorded (unix seconds)
        int64_t nowAt;
        State expected;
    };
    // The clock may stand up to 300 seconds behind the last recorded time. With 7200 seconds
    // recorded after the start, 6900 is still active and 6899 is a rollback. The lifetime is
    // exclusive at its end: 86399 seconds is active, 86400 expired.
    const Case cases[] = {
        {"one second before the lifetime", start, start + 24 * Hour - 1, State::Active},
        {"exactly the lifetime", start, start + 24 * Hour, State::Expired},
        {"300 s behind the last valid time", start + 2 * Hour, start + 2 * Hour - 300, State::Active},
        {"301 s behind the last valid time", start + 2 * Hour, start + 2 * Hour - 301, State::InvalidClockRollback},
        {"rolled back past the start", start + 2 * Hour, start - Hour, State::InvalidClockRollback},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Writes the recorded time directly, so a row does not depend on the times used by the
        // rows before it.
        EditPayload([&](Anniversary1Plus2Payload& p) { p.lastValidLoginUnixTime = c.seenAt; });
        SetNow(DateTime::FromUnixTimeSeconds(c.nowAt));
        EXPECT_EQ(manager->GetCurrentPackState(), c.expected);
        TimeSpan remaining;
        // Remaining time is offered for an active pack alone; an expired or rolled back one
        // returns false.
        EXPECT_EQ(manager->TryGetTimeRemainingForCurrentPack(remaining), c.expected == State::Active);
    }
    SetNow(Now0 + TimeSpan::FromHours(1));
    // The last row left the recorded time two hours after the start. Without putting it back, the
    // clock at one hour would be 3600 seconds behind and read as a rollback, not as 23 of 24 hours
    // remaining.
    EditPayload([&](Anniversary1Plus2Payload& p) { p.lastValidLoginUnixTime = start; });
    TimeSpan remaining;
    ASSERT_TRUE(manager->TryGetTimeRemainingForCurrentPack(remaining));
    EXPECT_EQ(remaining, TimeSpan::FromHours(23));

    // The clock still lies inside the lifetime here, so this shows that the finalized mark wins
    // over an active time, and that a switched-off system in turn wins over the mark.
    EditPayload([](Anniversary1Plus2Payload& p) { p.finalized = true; });
    EXPECT_EQ(manager->GetCurrentPackState(), State::Finalized);
    manager->EnableSystem(false);
    EXPECT_EQ(manager->GetCurrentPackState(), State::NotStarted);
}

// The second show finds the session of the first still running and adds no start. After
// finalizing, the payload's mark refuses a new session for the rest of the cycle.
TEST_F(Anniversary1Plus2ManagerTest, OneSessionPerHomeShowAndNoneAfterTheCycleIsFinalized) {
    HomeShow();
    HomeShow();
    EXPECT_EQ(events, (Trace{"start"}));
    EXPECT_TRUE(Data().IsAnniversary1Plus2SessionJustStarted());
    EXPECT_TRUE(Data().IsAnniversary1Plus2SessionActive());
    EXPECT_TRUE(manager->IsSessionRunning());
    EXPECT_TRUE(manager->HasActivePopup());
    EXPECT_EQ(manager->CurrentPaidPackName(), "anniv_2_Paid");

    manager->FinalizePayload();
    // Finalizing a running session reports "finalized" without an "end" before it; the end event
    // belongs to the expiry.
    EXPECT_EQ(events, (Trace{"start", "finalized"}));
    EXPECT_FALSE(manager->IsSessionRunning());
    EXPECT_FALSE(Data().IsAnniversary1Plus2SessionActive());
    // Thirty hours is past the 24-hour lifetime but well inside the window, which lasts six days
    // from Now0, so neither a running session nor a closed window explains the refusal.
    SetNow(Now0 + TimeSpan::FromHours(30));
    HomeShow();  // the window is still active
    EXPECT_EQ(events, (Trace{"start", "finalized"}));
    EXPECT_EQ(manager->GetCurrentPackState(), State::Finalized);
    EXPECT_FALSE(manager->HasActivePopup());
}

// The gate is first shown to be open for a fresh payload, then one condition is changed, so the
// refusal can be put down to that condition. The home show afterwards proves that the real start
// obeys the same gate.
TEST_F(Anniversary1Plus2ManagerTest, StartGateRefusals) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"window not active", [this] { Window(false); }},
        {"clock behind the last valid time",
         [] { EditPayload([](Anniversary1Plus2Payload& p) { p.lastValidLoginUnixTime = Now0.ToUnixTimeSeconds() + 301; }); }},
        {"last chance pending", [] { EditPayload([](Anniversary1Plus2Payload& p) { p.pendingExpiredLastChance = true; }); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the previous row: the window and the payload are the two things the rows change.
        Window(true);
        NewPayload(2);
        ASSERT_TRUE(manager->ShouldStartNewAnniversary1Plus2Session());
        c.arrange();
        EXPECT_FALSE(manager->ShouldStartNewAnniversary1Plus2Session());
        HomeShow();
        EXPECT_TRUE(events.empty());
    }
}

// ---- buying and the gifts ----

TEST_F(Anniversary1Plus2ManagerTest, BuyUnlocksBothGiftsClaimedInAnyOrderThenFinalized) {
    StartStore();
    HomeShow();
    // Read before the purchase, because the count a new record starts with is not set by this
    // fixture; the claim is checked as a difference of 2.
    const int32_t cleans = Data().GetCount(BoosterType::Clean);
    std::vector<Reward> rewards;
    // Starts as true so that the refused claim must be seen to write false.
    bool finalized = true;
    EXPECT_FALSE(manager->TryClaimFreeReward(0, rewards, finalized));  // before the purchase
    EXPECT_FALSE(finalized);
    EXPECT_EQ(Payload()->claimedFreeMask, 0);

    SetNow(Now0 + TimeSpan::FromHours(2));
    const auto report = road.Buy(*engine, Product(2));
    EXPECT_EQ(report.outcome, "granted");
    EXPECT_EQ(report.route, 0);  // taken by the deal
    EXPECT_EQ(Data().Coin(), 2000);
    EXPECT_TRUE(TempData::IsPauseUpdateCoinBar);
    auto payload = Payload();
    EXPECT_TRUE(payload->paidBought);
    // One bit per gift: gift 0 is 1 and gift 1 is 2, so 3 means both are unlocked.
    EXPECT_EQ(payload->unlockedFreeMask, 3);
    // Set by the purchase itself, with 22 hours of the session left, and it marks the gifts as
    // still owed if the session ends before they are claimed.
    EXPECT_TRUE(payload->pendingExpiredLastChance);
    // The stored key ties the purchase to this session, and a later callback with the same key is
    // refused.
    EXPECT_EQ(payload->processedSessionKey, Anniversary1Plus2Service::BuildCurrentSessionKey());
    EXPECT_EQ(events, (Trace{"start", "granting", "bought"}));

    // Closing the popup with gifts waiting keeps the offer.
    manager->FinalizePendingExpiredOfferOnHomeContextExit();
    EXPECT_FALSE(Payload()->finalized);

    EXPECT_TRUE(manager->TryClaimFreeReward(1, rewards, finalized));
    // Claiming the second gift first leaves gift 0 open, so the offer is not finalized until that
    // one is claimed too.
    EXPECT_FALSE(finalized);
    EXPECT_EQ(rewards, (std::vector<Reward>{Reward(Reward::Type::Coins, 50)}));
    EXPECT_FALSE(manager->TryClaimFreeReward(1, rewards, finalized));  // claimed already
    // Gift indexes are 0 and 1; 2 is out of range and is refused without a grant.
    EXPECT_FALSE(manager->TryClaimFreeReward(2, rewards, finalized));
    EXPECT_TRUE(manager->TryClaimFreeReward(0, rewards, finalized));
    EXPECT_TRUE(finalized);
    EXPECT_EQ(Data().Coin(), 2050);
    EXPECT_EQ(Data().GetCount(BoosterType::Clean), cleans + 2);
    // A "granting" comes for the paid pack and for each gift, while "finalized" follows the last
    // claim alone.
    EXPECT_EQ(events, (Trace{"start", "granting", "bought", "granting", "granting", "finalized"}));
    EXPECT_EQ(manager->GetCurrentPackState(), State::Finalized);
    EXPECT_FALSE(Data().IsAnniversary1Plus2SessionActive());
}

// A kill right after any write of the deal's purchase leaves its coins, the bought pack and its
// unlocked gifts with the transaction in the ledger, or none of it with the store still holding
// the purchase: the deal's marks used to be saved on their own, after the grant's save.
TEST_F(Anniversary1Plus2ManagerTest, AKillAtAnyWriteOfAPurchaseLeavesAllOfItOrNone) {
    StartStore();
    HomeShow();
    SetNow(Now0 + TimeSpan::FromHours(2));
    const int32_t coins = Data().Coin();
    test::WriteSnapshots snapshots(data.path(), *engine->Store());
    // Adds a disk state of its own for the moment when the purchase is paid but not yet delivered.
    // The hook refers to the local snapshots while the road outlives this test body, so it is
    // cleared right after the purchase.
    road.beforeDelivery = [&] { snapshots.Take("the store kept the paid purchase"); };
    const auto report = road.Buy(*engine, Product(2));
    road.beforeDelivery = nullptr;
    snapshots.Stop();
    snapshots.Take("the store confirmed the purchase");
    ASSERT_EQ(report.outcome, "granted");
    // The loop recognises a paid disk by comparing its coins with the final total, which would
    // tell nothing if the purchase had not raised that total.
    ASSERT_GT(Data().Coin(), coins);
    int whole = 0;
    for (const auto& disk : snapshots.Disks()) {
        SCOPED_TRACE(disk.label);
        const auto payload =
            test::WriteSnapshots::Disk::Json(disk.Text(EventPayloadStorage::Key(Anniversary1Plus2Service::EventId)));
        // The defaults make a disk without a stored payload, or without these fields, count as not
        // bought.
        const bool bought = payload.value("paidBought", false) && payload.value("unlockedFreeMask", 0) == 3;
        const bool paid = disk.Record().value("coin", 0) == Data().Coin();
        // The ledger decides which side a disk is on. With the transaction in it, the coins,
        // bought mark and both gift bits must be there as well; without it, none of them may be,
        // and the store must still be able to deliver the purchase again.
        if (disk.Granted(report.transactionId)) {
            EXPECT_TRUE(bought && paid) << payload.dump();
            ++whole;
        } else {
            EXPECT_FALSE(bought) << payload.dump();
            // A record with no coin field on disk counts as unchanged.
            EXPECT_EQ(disk.Record().value("coin", coins), coins);
            EXPECT_TRUE(disk.StoreRedelivers(report.transactionId));
        }
    }
    // Without this the test would also pass if no disk ever contained the grant.
    EXPECT_GT(whole, 0);
}

// One session takes one purchase, whether the repeat is the same delivery or a new call. The coins
// stay at 2000 instead of reaching 4000 or 6000, and the trace holds a single "bought".
TEST_F(Anniversary1Plus2ManagerTest, SecondStoreCallbackOfOneSessionGrantsNothing) {
    StartStore();
    HomeShow();
    // The same delivery twice, then a second transaction in the same session.
    static_cast<platform::EmbeddedStoreService&>(platform::Services::Store()).DeliverTwiceNext();
    road.Buy(*engine, Product(2));
    // Gives the repeated delivery frames in which to arrive before the result is checked.
    engine->RunFrames(5);
    EXPECT_FALSE(manager->OnIAPHandleBought(Product(2), IAPProxy()));
    EXPECT_EQ(Data().Coin(), 2000);
    EXPECT_EQ(events, (Trace{"start", "granting", "bought"}));
}

// A verified purchase of the paid product that no session can take must not leave the player
// without it: the catalogue entry grants nothing. Only a session unlocks the gifts.
TEST_F(Anniversary1Plus2ManagerTest, PaidProductOutsideASessionIsStillGranted) {
    StartStore();
    struct Case {
        const char* name;
        std::function<void()> arrange;
        State state;
    };
    // Each row leads to a state that no session can buy in. In the last one the timer's step
    // records hour 2 and the clock then returns to hour 1, which is 3600 seconds back against an
    // allowed 300.
    const Case cases[] = {
        {"no session started", [] {}, State::NotStarted},
        {"cycle's offer finalized", [this] {
             HomeShow();
             manager->FinalizePayload();
         }, State::Finalized},
        {"clock set back during a session", [] {
             HomeShow();
             SetNow(Now0 + TimeSpan::FromHours(2));
             Anniversary1Plus2Service::TouchLastSeenLocalTime();
             SetNow(Now0 + TimeSpan::FromHours(1));
         }, State::InvalidClockRollback},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetNow(Now0);
        NewPayload(2);
        // The active flag lives in the player record, not in the payload, so a new payload alone
        // would carry the previous row's session into this one.
        Data().SetIsAnniversary1Plus2SessionActive(false);
        MakeManager();
        c.arrange();
        ASSERT_EQ(manager->GetCurrentPackState(), c.state);
        events.clear();
        // Coins add up over the rows, so the grant is checked as a difference.
        const int coins = Data().Coin();
        const auto report = road.Buy(*engine, Product(2));
        EXPECT_EQ(report.route, 0);
        EXPECT_EQ(Data().Coin(), coins + 2000);
        // The coins are granted without "bought", and the payload stays untouched: no bought mark,
        // no gifts and no processed session key.
        EXPECT_EQ(events, (Trace{"granting"}));
        auto payload = Payload();
        EXPECT_FALSE(payload->paidBought);
        EXPECT_EQ(payload->unlockedFreeMask, 0);
        EXPECT_TRUE(payload->processedSessionKey.empty());
    }
}

TEST_F(Anniversary1Plus2ManagerTest, PurchasesTheDealDoesNotTake) {
    HomeShow();
    const IAPProxy proxy;
    EXPECT_TRUE(manager->OnIAPHandleBought(Product(2), proxy));
    // Bought in this session, then the clock is set back: the processed key still refuses.
    SetNow(Now0 + TimeSpan::FromHours(3));
    Anniversary1Plus2Service::TouchLastSeenLocalTime();
    SetNow(Now0 + TimeSpan::FromHours(2));
    ASSERT_EQ(manager->GetCurrentPackState(), State::InvalidClockRollback);
    // The state is the same rollback in which the test above grants the product. Here it is
    // refused, because the session's key was already stored by the first purchase.
    EXPECT_FALSE(manager->OnIAPHandleBought(Product(2), proxy));
    EXPECT_FALSE(manager->OnIAPHandleBought("other.product", proxy));
    EXPECT_FALSE(manager->OnIAPHandleBought("", proxy));
    // Another segment's paid stage is this deal's product: granted, but outside the session.
    EXPECT_TRUE(manager->OnIAPHandleBought(Product(3), proxy));
    // 2000 from segment 2 inside the session and 3000 from segment 3 outside it; the second adds
    // "granting" but no second "bought".
    EXPECT_EQ(Data().Coin(), 2000 + 3000);
    EXPECT_EQ(events, (Trace{"start", "granting", "bought", "granting"}));
}

// ---- expiry, last chance, settling ----

TEST_F(Anniversary1Plus2ManagerTest, ExpiryWithGiftsWaitingIsGrantedByTheAutoGrant) {
    StartStore();
    HomeShow();
    Tick();
    EXPECT_GE(ticks, 1);
    road.Buy(*engine, Product(2));
    std::vector<Reward> rewards;
    bool finalized = false;
    // Takes one gift by hand, so that exactly one is left for the automatic grant.
    ASSERT_TRUE(manager->TryClaimFreeReward(0, rewards, finalized));
    ExpireSession();
    EXPECT_EQ(events, (Trace{"start", "granting", "bought", "granting", "end Expired"}));
    EXPECT_TRUE(manager->ShouldAutoGrantExpiredRewards());

    // Neither the popup's close, the Home tab nor a scene change drops the waiting gift.
    manager->FinalizePendingExpiredOfferOnHomeContextExit();
    platform::SceneManager::activeSceneChanged().Invoke({}, {});
    EXPECT_FALSE(Payload()->finalized);
    EXPECT_TRUE(Payload()->pendingExpiredLastChance);

    std::vector<Reward> summary;
    EXPECT_TRUE(manager->TryAutoGrantExpiredRewardsAndFinalize(summary));
    // The summary lists the waiting gift alone. Gift 0 was claimed before and is not granted
    // twice, so the coins end at 2000 + 50.
    EXPECT_EQ(summary, (std::vector<Reward>{Reward(Reward::Type::Coins, 50)}));
    EXPECT_EQ(Data().Coin(), 2050);
    EXPECT_EQ(manager->GetCurrentPackState(), State::Finalized);
    EXPECT_EQ(events.back(), "finalized");
    EXPECT_FALSE(manager->TryAutoGrantExpiredRewardsAndFinalize(summary));
}

// Both free stages lose their rewards while the paid stage keeps its own, so the purchase works
// and unlocks gifts that have nothing to give. The manager holds the same configuration object and
// sees the edit.
TEST_F(Anniversary1Plus2ManagerTest, AutoGrantKeepsTheOfferWhenNoGiftCanBeGranted) {
    (*(*configs->strategies)[0].rewardStages)[1].rewards.reset();
    (*(*configs->strategies)[0].rewardStages)[2].rewards.reset();
    HomeShow();
    ASSERT_TRUE(manager->OnIAPHandleBought(Product(2), IAPProxy()));
    ExpireSession();
    std::vector<Reward> summary;
    EXPECT_FALSE(manager->TryAutoGrantExpiredRewardsAndFinalize(summary));
    EXPECT_TRUE(summary.empty());
    // Finalizing here would close the offer with nothing handed over, so it stays open.
    EXPECT_FALSE(Payload()->finalized);
}

// An expired session without a purchase stays on offer as a last chance. It survives a scene
// change and a restart, blocks a new session, and is closed when the home context is left under a
// valid clock.
TEST_F(Anniversary1Plus2ManagerTest, UnboughtLastChanceIsBuyableThenSettledOutsideARollback) {
    HomeShow();
    ExpireSession();
    EXPECT_EQ(events, (Trace{"start", "end Expired"}));
    EXPECT_FALSE(manager->IsSessionRunning());
    EXPECT_TRUE(manager->HasActivePopup());
    EXPECT_FALSE(manager->ShouldStartNewAnniversary1Plus2Session());

    // Scene change, then a restart: the last chance continues.
    platform::SceneManager::activeSceneChanged().Invoke({}, {});
    MakeManager();
    CommonHook::Home::InvokeOnHomeAwake();
    EXPECT_TRUE(manager->IsExpiredPendingBySceneChange());
    EXPECT_TRUE(manager->HasActivePopup());

    // Clock set back: not settled.
    SetNow(Now0 + TimeSpan::FromHours(20));
    // The session's timer saw hour 24, so hour 20 is four hours behind it and counts as a
    // rollback; hour 25 lies ahead of it, and the same call then settles the offer.
    manager->FinalizePendingExpiredOfferOnHomeContextExit();
    EXPECT_FALSE(Payload()->finalized);
    SetNow(Now0 + TimeSpan::FromHours(25));
    manager->FinalizePendingExpiredOfferOnHomeContextExit();
    EXPECT_TRUE(Payload()->finalized);
    EXPECT_EQ(events, (Trace{"start", "end Expired", "finalized"}));
    EXPECT_FALSE(manager->HasActivePopup());
}

// A last chance still counts as its session, even for a new manager that never saw it running. The
// purchase therefore brings "bought" and both gift bits, unlike one outside a session, and the
// gifts are due at once for the automatic grant.
TEST_F(Anniversary1Plus2ManagerTest, LastChancePurchaseAfterARestartUnlocksTheGifts) {
    StartStore();
    HomeShow();
    ExpireSession();
    MakeManager();
    events.clear();
    road.Buy(*engine, Product(2));
    EXPECT_EQ(Data().Coin(), 2000);
    EXPECT_EQ(events, (Trace{"granting", "bought"}));
    EXPECT_EQ(Payload()->unlockedFreeMask, 3);
    EXPECT_TRUE(manager->ShouldAutoGrantExpiredRewards());
}

// Expiry is normally noticed by the session timer. Here it falls between two managers, so the
// first home awake must end the session from the stored start time: 26 hours against a lifetime of
// 24.
TEST_F(Anniversary1Plus2ManagerTest, SessionThatExpiredWhileClosedIsSettledAtTheFirstHomeAwake) {
    struct Case {
        const char* name;
        bool bought;
        bool finalizedAfter;
    };
    const Case cases[] = {{"not bought: finalized", false, true}, {"gifts waiting: kept for the end step", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetNow(Now0);
        NewPayload(2);
        MakeManager();
        events.clear();
        HomeShow();
        if (c.bought) {
            ASSERT_TRUE(manager->OnIAPHandleBought(Product(2), IAPProxy()));
        }
        SetNow(Now0 + TimeSpan::FromHours(26));
        MakeManager();  // the timer never saw the expiry
        // Confirms that the restart kept the start time; without it the payload would look as if
        // no session had begun, and the case would prove nothing.
        ASSERT_TRUE(Payload()->StartShowPopupTime() != DateTime::MinValue());
        CommonHook::Home::InvokeOnHomeAwake();
        EXPECT_EQ(Payload()->finalized, c.finalizedAfter);
        EXPECT_FALSE(Data().IsAnniversary1Plus2SessionActive());
        // With a gift owed, the offer stays pending and goes to the automatic grant; without a
        // purchase, neither remains.
        EXPECT_EQ(manager->ShouldAutoGrantExpiredRewards(), c.bought);
        EXPECT_EQ(manager->HasPendingExpiredOffer(), c.bought);
    }
}

// A launch with the deal off must not settle or drop the stored session. Switching it on picks up
// the same session, one hour into its 24, and the trace still holds the single "start" from before
// the restart.
TEST_F(Anniversary1Plus2ManagerTest, DealSwitchedOffAtLaunchKeepsItsSessionForTheSwitchOn) {
    HomeShow();
    SetNow(Now0 + TimeSpan::FromHours(1));
    MakeManager(false);  // restarted with the remote switch off
    EXPECT_FALSE(manager->IsSessionRunning());
    manager->EnableSystem(true);
    EXPECT_TRUE(manager->IsSessionRunning());
    CommonHook::Home::InvokeOnHomeAwake();
    EXPECT_FALSE(Payload()->finalized);
    EXPECT_EQ(manager->GetCurrentPackState(), State::Active);
    EXPECT_EQ(events, (Trace{"start"}));
}

}  // namespace
}  // namespace test
