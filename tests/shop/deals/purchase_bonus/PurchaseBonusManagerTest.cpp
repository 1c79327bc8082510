// The purchase bonus's sessions: the start gate, one session per home show, the timer and the last
// chance, the restore after a restart, and purchases through the real store road.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "boot/wiring/Wiring.h"
#include "events/EventPayloadStorage.h"
#include "framework/events/CommonHook.h"
#include "framework/events/IapLogicId.h"
#include "gameplay/TempData.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/services/Services.h"
#include "platform/services/store/EmbeddedStoreService.h"
#include "platform/services/store/ProductCatalog.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeZoneInfo.h"
#include "player_data/cloud/EventIds.h"
#include "player_data/record/GameData.h"
#include "remote_config/BackendTestSupport.h"
#include "remote_config/UserSegmentUtils.h"
#include "shop/IAPManager.h"
#include "shop/IAPRewardCatalogService.h"
#include "shop/deals/purchase_bonus/PurchaseBonusConfigs.h"
#include "shop/deals/purchase_bonus/PurchaseBonusManager.h"
#include "shop/deals/purchase_bonus/PurchaseBonusPayload.h"
#include "shop/deals/purchase_bonus/PurchaseBonusService.h"
#include "shop/offers/TimedOfferFixture.h"
#include "shop/support/StoreRoad.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"

namespace test {
namespace {

using platform::DateTime;
using platform::DateTimeKind;
using platform::DeviceClock;
using platform::TimeSpan;
using State = PurchaseBonusPackState;
using End = PurchaseBonusEndReason;

// Tuesday 4 August 2026, 10:00 at UTC+7: the week of the even-week base.
const DateTime CycleStart(2026, 8, 3, 17, 0, 0, DateTimeKind::Utc);  // 4 Aug 00:00 local
// Ten hours after CycleStart. The pack ages, cool-downs and scheduled ends in the tests are
// counted from this moment.
const DateTime Now0(2026, 8, 4, 3, 0, 0, DateTimeKind::Utc);         // 4 Aug 10:00 local
// In seconds, the unit of the payload's Unix times.
constexpr int64_t Hour = 3600;

// The one source of product ids, for example "pb.s2.t3". Stages, the store catalogue and the
// reward entries must agree on them, or a purchase would not find its stage.
std::string Product(int set, int tier) { return "pb.s" + std::to_string(set) + ".t" + std::to_string(tier); }

// Puts all rewards into one preview without a chest type, so the stage counts as a plain list.
PurchaseBonusRewardStage Stage(int set, int tier, std::vector<Reward> rewards) {
    PurchaseBonusRewardStage stage;
    stage.set = set;
    stage.tier = tier;
    stage.productId = Product(set, tier);
    stage.packName = "pack_" + std::to_string(set) + "_" + std::to_string(tier);
    RewardPreview preview;
    preview.rewards = std::move(rewards);
    stage.rewards = std::vector<RewardPreview>{preview};
    return stage;
}

// Runs a real manager against a hand-set clock, a listed event cycle, a saved payload and, where a
// test needs it, the store road. HomeShow() starts sessions, SetNow() with RunFrames() lets the
// timer notice the new time, and MakeManager() plays a restart. The manager's actions are written
// into one list of events, so the tests can check both what happened and in which order.
class PurchaseBonusManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The managers' event switches, cycle counters and purchase grants come through the boot's wiring.
        wiring::Cores();
        // The fixed zone comes before Window(), which converts to local time: CycleStart, 17:00
        // UTC, becomes local midnight only at UTC+7.
        platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(TimeSpan::FromHours(7)));
        DeviceClock::SetUtcNow(Now0);
        // Written before the engine starts, so the catalogue is in the resource directory from the
        // beginning.
        WriteProductCatalog();
        engine = test::EngineWithTable(
            data.path(), resources.path(),
            R"({"VariableName": "purchase_bonus", "Type": 1, "DefaultValue": "true"},
               {"VariableName": "recurring_purchase_bonus_option", "Type": 0, "DefaultValue": "0"})");
        EventCycleRemoteLifecycles::ResetRemoteLifecycles();
        auto record = GameData::CreateGameData();
        record->isNewUser = false;
        // The lowest level the start gate accepts; the refusal test goes to 19.
        record->level = 20;
        record->coin = 0;
        GameData::Install(std::move(record));
        backend_test::RunUntilReady(*engine);
        cycles = platform::GameObject::Create("Cycles")->AddComponent<ListedCycles>();
        // Needs the cycles component created just above, because it writes into its snapshots.
        Window(CycleStart);
        configs = platform::ScriptableObject::CreateInstance<PurchaseBonusConfigs>();
        configs->strategies.emplace();
        for (int set = 1; set <= 3; ++set) {
            PurchaseBonusStrategy strategy;
            strategy.set = set;
            strategy.rewardStages.emplace();
            // Each stage pays 100 x set x tier coins, so the amount tells which stage was granted:
            // set 1 tier 1 gives 100, set 1 tier 2 gives 200, set 3 tier 1 gives 300.
            for (int tier = 1; tier <= 4; ++tier)
                strategy.rewardStages->push_back(Stage(set, tier, {Reward(Reward::Type::Coins, 100 * set * tier)}));
            configs->strategies->push_back(strategy);
        }
        // Set 2, tier 2 sells hearts only.
        (*(*configs->strategies)[1].rewardStages)[1] = Stage(2, 2, {Reward(Reward::Type::HeartBonus, 3)});
        // Present but empty: with the album on there is a list to read, though it holds no
        // strategies.
        configs->caStrategies.emplace();
        // The payload has to be saved before the manager is made, since the manager restores its
        // session from it during its first frames.
        NewPayload(1);
        MakeManager();
    }
    void TearDown() override {
        wiring::UnwireCores();
        road.Stop();
        // Destroys the whole game object, component included, while the engine is still there; the
        // engine is reset further down.
        if (manager) platform::Object::DestroyImmediate(&manager->gameObject());
        if (cycles) platform::Object::DestroyImmediate(&cycles->gameObject());
        TempData::IsPauseUpdateCoinBar = false;
        EventPayloadStorage::ForgetAll();
        // From here on come process-wide states: player record, remote values, product lists,
        // hooks, services, clock and time zone. Each would carry over into the next test if it
        // stayed.
        GameData::Install(nullptr);
        EventCycleRemoteLifecycles::ResetRemoteLifecycles();
        engine.reset();
        IAPManager::ResetLastProductsForTests();
        IAPRewardCatalogService::ResetInstanceForTests();
        platform::ProductCatalog::ResetDefaultForTests();
        CommonHook::IAP::ClearAll();
        platform::Services::Reset();
        DeviceClock::Reset();
        platform::TimeZoneInfo::SetLocal(nullptr);
    }

    // Lists all twelve products, three sets of four tiers, as consumables in the file the store
    // catalogue is read from. The comma goes in front of each entry but the first, so the list
    // stays valid JSON.
    void WriteProductCatalog() {
        std::string products;
        for (int set = 1; set <= 3; ++set)
            for (int tier = 1; tier <= 4; ++tier)
                products += std::string(products.empty() ? "" : ",") + R"({"id": ")" + Product(set, tier) +
                            R"(", "type": "Consumable", "googlePrice": "4.99", "applePrice": "4.99"})";
        std::filesystem::create_directories(resources.path());
        std::ofstream(resources.path() / "IAPProductCatalog.json") << R"({"products": [)" << products << "]}";
    }
    // Describes a seven-day cycle that starts at the given UTC time. Joined and active are plain
    // flags here and are not derived from the clock, so a test can contradict the dates on
    // purpose.
    void Window(DateTime startUtc, bool joined = true, bool active = true) {
        UserEventCycleSnapshot snapshot;
        snapshot.eventId = EventIds::PurchaseBonus;
        snapshot.joined = joined;
        snapshot.isActiveNow = active;
        snapshot.cycleStartLocal = startUtc.ToLocalTime();
        snapshot.cycleEndLocal = (startUtc + TimeSpan::FromDays(7)).ToLocalTime();
        cycles->snapshots[EventIds::PurchaseBonus] = snapshot;
    }
    // Replaces the saved payload with one that has no session. Segment 4 begins at step 4, the
    // others at step 1.
    void NewPayload(int segment) {
        auto payload = std::make_shared<PurchaseBonusPayload>(segment, false);
        payload->progression = segment == 4 ? 4 : 1;
        PurchaseBonusService::SavePayLoad(payload);
    }
    static std::shared_ptr<PurchaseBonusPayload> Payload() { return PurchaseBonusService::FindPayLoad(); }

    // A new manager, as after a restart: the payload and the player record stay.
    void MakeManager() {
        // The old manager goes first, so that two of them never answer the same home and purchase
        // hooks.
        if (manager) platform::Object::DestroyImmediate(&manager->gameObject());
        manager = platform::GameObject::Create("PurchaseBonus")->AddComponent<PurchaseBonusManager>();
        // Configuration, probes and handlers are all in place before EnableSystem() and the two
        // frames, because the restore may already use them.
        manager->purchaseBonusConfigs = configs;
        // The probes read the fixture's fields at the moment of the call, so a test can change
        // cardAlbum or tier without making a new manager.
        manager->cardCollectionProbe = [this] { return cardAlbum; };
        manager->tierProbe = [this] { return tier; };
        manager->OnSessionStartAction.Add(onStart);
        manager->OnTimerTickAction.Add(onTick);
        manager->OnSessionEndAction.Add(onEnd);
        manager->OnRewardGrantingAction.Add(onGranting);
        manager->OnPackageBoughtAction.Add(onBought);
        manager->EnableSystem(true);
        engine->RunFrames(2);  // Start, then the delayed restore
    }
    // One home show: awake, then the shared PrePopup / Post list runs twice.
    void HomeShow() {
        // Awake comes first because it settles the current offer, which the start phases then act
        // on.
        CommonHook::Home::InvokeOnHomeAwake();
        CommonHook::Home::InvokeOnHomeStart(HomeStartPhase::PrePopup);
        CommonHook::Home::InvokeOnHomeStart(HomeStartPhase::Post);
    }
    void SetNow(DateTime utc) { DeviceClock::SetUtcNow(utc); }
    // Gives the store road one entry per product with no rewards in it, so the coins and hearts
    // the tests see come from the purchase bonus stage.
    void StartStore() {
        std::vector<IAPRewardCatalogSO::Entry> entries;
        for (int set = 1; set <= 3; ++set)
            for (int tier = 1; tier <= 4; ++tier) {
                IAPRewardCatalogSO::Entry entry;
                entry.productId = Product(set, tier);
                // The logic id depends on the tier alone: tier 1 is PurchaseBonus1, tier 3 lies
                // two above it, and the three sets share these four ids.
                entry.logicId = static_cast<IapLogicId>(static_cast<int32_t>(IapLogicId::PurchaseBonus1) + tier - 1);
                entry.packName = "purchasebonus_" + std::to_string(set) + "_" + std::to_string(tier);
                entries.push_back(entry);
            }
        road.Start(*engine, std::move(entries));
    }
    GameData& Data() { return *GameData::Instance(); }

    // Declared before the engine, so both directories outlive it.
    test::TempDir data, resources;
    std::unique_ptr<platform::Engine> engine;
    ListedCycles* cycles = nullptr;
    PurchaseBonusConfigs* configs = nullptr;
    PurchaseBonusManager* manager = nullptr;
    bool cardAlbum = false;
    std::optional<UserSegmentTier> tier = UserSegmentTier::F;
    StoreRoad road;
    platform::ScopedLogCapture log;

    // One list for four actions, which makes their order testable. Ticks are counted apart because
    // their number depends on the frames run.
    std::vector<std::string> events;
    int ticks = 0;
    platform::Delegate<> onStart{[this] { events.push_back("start"); }};
    platform::Delegate<> onTick{[this] { ++ticks; }};
    // Adds the reason's text, so an ending reads "end Expired" or "end Bought".
    platform::Delegate<End> onEnd{[this](End reason) { events.push_back(std::string("end ") + ToString(reason)); }};
    platform::Delegate<> onGranting{[this] { events.push_back("granting"); }};
    platform::Delegate<> onBought{[this] { events.push_back("bought"); }};
};

// ---- the start gate ----

TEST_F(PurchaseBonusManagerTest, StartGateFollowsOptionWeekCoinsAndCoolDown) {
    struct Case {
        const char* name;
        int option;
        bool cardAlbum;
        DateTime cycleStart;
        std::optional<UserSegmentTier> tier;
        int coins;
        bool startedBefore;
        int64_t endLastAgo;  // seconds before now the last pack ended
        bool expected;
    };
    // Seven days on, the week number is odd. The snapshot is still marked active although its
    // start lies after Now0, so the parity is the thing that differs.
    const DateTime oddWeek = CycleStart + TimeSpan::FromDays(7);
    using T = UserSegmentTier;
    // The first session of a cycle looks at the option, the week and, with the album on, a coin
    // limit that grows with the tier. The rows sit on both sides of the limits: 499 passes and 500
    // fails, likewise 999 and 1000, 1999 and 2000. Later sessions pass in an odd week with 5000
    // coins, and with the album on they wait for the cool-down instead.
    const Case cases[] = {
        {"option 0, first session", 0, false, oddWeek, T::F, 5000, false, 0, true},
        {"option 1, odd week", 1, false, oddWeek, T::F, 0, false, 0, false},
        {"option 1, odd week, card album", 1, true, oddWeek, T::F, 0, false, 0, false},
        {"option 1, even week", 1, false, CycleStart, T::F, 5000, false, 0, true},
        {"card album F 499", 1, true, CycleStart, T::F, 499, false, 0, true},
        {"card album C 500", 1, true, CycleStart, T::C, 500, false, 0, false},
        {"card album B 999", 1, true, CycleStart, T::B, 999, false, 0, true},
        {"card album A 1000", 1, true, CycleStart, T::A, 1000, false, 0, false},
        {"card album S 1999", 1, true, CycleStart, T::S, 1999, false, 0, true},
        {"card album SS 2000", 1, true, CycleStart, T::SS, 2000, false, 0, false},
        {"card album unknown tier", 1, true, CycleStart, static_cast<T>(9), 0, false, 0, false},
        {"later session, no card album: no cool-down", 0, false, oddWeek, T::F, 5000, true, 0, true},
        {"later session, card album, cool-down just over", 1, true, oddWeek, T::SS, 5000, true, 12 * Hour + 1, true},
        {"later session, card album, cool-down ends now", 1, true, oddWeek, T::F, 0, true, 12 * Hour, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine->Store()->SetInt(PurchaseBonusManager::OptionKey, c.option);
        cardAlbum = c.cardAlbum;
        tier = c.tier;
        Data().coin = c.coins;
        Window(c.cycleStart);
        // A fresh payload makes this a first session again; the block below turns it into a later
        // one.
        NewPayload(1);
        if (c.startedBefore) {
            auto payload = Payload();
            payload->SetHasStartedSessionInCycle(true);
            // The cool-down is strict: an end 43,201 seconds ago lets a session start, one exactly
            // 43,200 seconds ago does not.
            payload->endLastPackageTime = Now0.ToUnixTimeSeconds() - c.endLastAgo;
            PurchaseBonusService::SavePayLoad(payload);
        }
        // This is a question without side effects the cases depend on: no home show runs, so no
        // pack is started.
        EXPECT_EQ(manager->ShouldStartNewPurchaseBonusSession(), c.expected);
    }
    EXPECT_TRUE(log->Contains("package purchase bonus dang cool down den "));
}

TEST_F(PurchaseBonusManagerTest, StartGateRefusals) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"below the level", [this] { Data().level = 19; }},
        {"not joined", [this] { Window(CycleStart, false); }},
        {"cycle not active", [this] { Window(CycleStart, true, false); }},
        {"pending last chance", [] {
             auto payload = Payload();
             payload->pendingExpiredLastChance = true;
             PurchaseBonusService::SavePayLoad(payload);
         }},
        {"clock behind the last valid login", [] {
             auto payload = Payload();
             // One second ahead of the clock is enough to count as set back.
             payload->lastValidLoginUnixTime = Now0.ToUnixTimeSeconds() + 1;
             PurchaseBonusService::SavePayLoad(payload);
         }},
        {"pack running", [] {
             auto payload = Payload();
             // A start time for the popup is what makes the pack count as running; no home show is
             // needed.
             payload->SetStartShowPopupTime(DateTime::Now());
             PurchaseBonusService::SavePayLoad(payload);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Data().level = 20;
        Window(CycleStart);
        NewPayload(1);
        // Shows that the gate is open before the case changes anything, so the refusal afterwards
        // comes from that one change.
        ASSERT_TRUE(manager->ShouldStartNewPurchaseBonusSession());
        c.arrange();
        EXPECT_FALSE(manager->ShouldStartNewPurchaseBonusSession());
    }
}

// ---- sets and sessions ----

TEST_F(PurchaseBonusManagerTest, SetRotatesOverCyclesAndOverrideWins) {
    struct Case {
        int count;
        bool active;
        int overrideSet;
        int expectedSet;
    };
    // The counter names the coming cycle between cycles (count + 1); counter 0 falls back to set 1.
    const Case cases[] = {{1, true, -1, 1}, {2, true, -1, 2}, {3, true, -1, 3}, {4, true, -1, 1},
                          {0, true, -1, 1}, {3, false, -1, 1}, {1, true, 3, 3}};
    // With three sets the count wraps around: 4 leads to set 1 again. Between cycles the coming
    // count is used, so 3 becomes 4 and also gives set 1. An override of -1 means none, and 3
    // beats the set that count 1 would give.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "count " << c.count << " active " << c.active);
        Data().SetPurchaseBonusCycleCount(c.count);
        Window(CycleStart, true, c.active);
        manager->overrideSetAndTier.x = c.overrideSet;
        // Home awake alone refreshes the current offer; the start phases are left out, so no
        // session begins during the loop.
        CommonHook::Home::InvokeOnHomeAwake();
        EXPECT_EQ(manager->CurrentOffer().Set, c.expectedSet);
    }
}

TEST_F(PurchaseBonusManagerTest, OneSessionPerHomeShowPinnedInThePayload) {
    // Count 1 selects set 1, and the new payload stands at step 1, hence Product(1, 1) below.
    Data().SetPurchaseBonusCycleCount(1);
    HomeShow();
    EXPECT_EQ(events, (std::vector<std::string>{"start"}));
    HomeShow();  // the pack is Active now
    EXPECT_EQ(events, (std::vector<std::string>{"start"}));

    // The running offer is saved with its set, tier and product, so a later change of the cycle
    // count or a restart does not swap the pack being sold.
    auto payload = Payload();
    EXPECT_EQ(payload->sessionSet, 1);
    EXPECT_EQ(payload->sessionTier, 1);
    EXPECT_EQ(payload->sessionProductId, Product(1, 1));
    EXPECT_EQ(payload->firstTimeShowPackage, Now0.ToUnixTimeSeconds());
    EXPECT_TRUE(payload->hasStartedSessionInCycle);
    EXPECT_TRUE(Data().IsPurchaseBonusSessionJustStarted());
    EXPECT_TRUE(Data().IsPurchaseBonusSessionActive());
    EXPECT_EQ(manager->GetCurrentPackState(), State::Active);
    EXPECT_EQ(manager->CurrentOffer().ProductId, Product(1, 1));
    EXPECT_EQ(manager->CurrentPackName(), "pack_1_1");
}

TEST_F(PurchaseBonusManagerTest, PackIsExpiredAtExactlyItsLifetime) {
    HomeShow();
    // One second short of 24 hours: 86,399 seconds have passed and one is left.
    SetNow(Now0 + TimeSpan::FromSeconds(24 * Hour - 1));
    EXPECT_EQ(manager->GetCurrentPackState(), State::Active);
    TimeSpan remaining;
    EXPECT_TRUE(manager->TryGetTimeRemainingForCurrentPack(remaining));
    EXPECT_EQ(remaining, TimeSpan::FromSeconds(1));
    // At exactly 86,400 seconds the pack is over, and asking for the time left fails instead of
    // giving zero.
    SetNow(Now0 + TimeSpan::FromSeconds(24 * Hour));
    EXPECT_EQ(manager->GetCurrentPackState(), State::Expired);
    EXPECT_FALSE(manager->TryGetTimeRemainingForCurrentPack(remaining));
}

// ---- timer, last chance, finalization ----

TEST_F(PurchaseBonusManagerTest, ExpiryLeavesALastChanceSettledOnce) {
    HomeShow();
    engine->RunFrames(130);  // about two seconds of game time
    EXPECT_GE(ticks, 2);

    SetNow(Now0 + TimeSpan::FromHours(24));
    // Seventy frames are a little over one second, enough for the timer to tick once and notice
    // the end.
    engine->RunFrames(70);
    EXPECT_EQ(events, (std::vector<std::string>{"start"}));  // not finalized yet
    EXPECT_TRUE(manager->HasPendingExpiredOffer());
    // The flag is in the payload as well as in the manager, which is what lets a restart bring the
    // last chance back.
    EXPECT_TRUE(Payload()->pendingExpiredLastChance);
    EXPECT_TRUE(manager->ShouldKeepOfferVisibleInCurrentHomeContext());
    EXPECT_FALSE(manager->ShouldStartNewPurchaseBonusSession());

    // Settling six hours late must not move the end: the cool-down is counted from the scheduled
    // 24 hours, not from the moment of settling.
    SetNow(Now0 + TimeSpan::FromHours(30));
    manager->FinalizePendingExpiredOfferNow();
    manager->FinalizePendingExpiredOfferNow();
    // Leaving the scene is the other way to settle. After two direct calls it finds nothing
    // pending, so the end is reported once.
    platform::SceneManager::activeSceneChanged().Invoke({}, {});
    EXPECT_EQ(events, (std::vector<std::string>{"start", "end Expired"}));
    auto payload = Payload();
    EXPECT_EQ(payload->endLastPackageTime, Now0.ToUnixTimeSeconds() + 24 * Hour);  // the scheduled end
    EXPECT_FALSE(payload->pendingExpiredLastChance);
    // Tier and product are cleared while the set stays at 1.
    EXPECT_EQ(payload->sessionTier, 0);
    EXPECT_EQ(payload->sessionProductId, "");
    EXPECT_EQ(payload->sessionSet, 1);
    EXPECT_EQ(payload->progression, 0);  // segment 1, step 1, not bought
    EXPECT_FALSE(Data().IsPurchaseBonusSessionActive());
    EXPECT_FALSE(manager->ShouldKeepOfferVisibleInCurrentHomeContext());
}

TEST_F(PurchaseBonusManagerTest, SceneChangeSettlesTheLastChanceEvenWhileTheClockIsBack) {
    NewPayload(2);  // segment C: an unbought step 1 goes on to step 2
    HomeShow();
    // An hour past the lifetime. The tick that turns the pack into a last chance also moves the
    // last valid login to this time.
    SetNow(Now0 + TimeSpan::FromHours(25));
    engine->RunFrames(70);
    SetNow(Now0 + TimeSpan::FromHours(24));  // behind the last valid login
    ASSERT_EQ(manager->GetCurrentPackState(), State::InvalidClockRollback);
    // While the clock is behind, the direct call does nothing and the offer stays pending.
    manager->FinalizePendingExpiredOfferNow();
    EXPECT_EQ(events, (std::vector<std::string>{"start"}));
    // A scene change takes the offer off the screen, so it settles whatever the clock says.
    platform::SceneManager::activeSceneChanged().Invoke({}, {});
    EXPECT_EQ(events, (std::vector<std::string>{"start", "end Expired"}));
    EXPECT_EQ(Payload()->progression, 2);
}

TEST_F(PurchaseBonusManagerTest, TimerTicksThroughARollbackWithoutMovingTheGuard) {
    HomeShow();
    SetNow(Now0 + TimeSpan::FromHours(2));
    engine->RunFrames(70);
    // The guard is the latest time accepted as valid; here it has followed the clock to two hours.
    const int64_t guard = Payload()->lastValidLoginUnixTime;
    ASSERT_EQ(guard, (Now0 + TimeSpan::FromHours(2)).ToUnixTimeSeconds());

    SetNow(Now0 + TimeSpan::FromHours(1));
    const int before = ticks;
    // About three seconds of game time, one tick for each.
    engine->RunFrames(190);
    EXPECT_EQ(manager->GetCurrentPackState(), State::InvalidClockRollback);
    EXPECT_GE(ticks - before, 3);
    // If the guard moved back with the clock, the rollback would no longer be recognised on the
    // next check.
    EXPECT_EQ(Payload()->lastValidLoginUnixTime, guard);
    EXPECT_TRUE(manager->IsSessionRunning());

    // Clock back past the lifetime: one more tick, then the last chance.
    SetNow(Now0 + TimeSpan::FromHours(26));
    const int atRestore = ticks;
    engine->RunFrames(70);
    // The tick is raised before the session stops, so listeners get a last update for the expired
    // pack.
    EXPECT_GE(ticks, atRestore + 1);
    EXPECT_FALSE(manager->IsSessionRunning());
    EXPECT_TRUE(manager->IsExpiredPendingBySceneChange());
}

// ---- restore after a restart ----

TEST_F(PurchaseBonusManagerTest, RestoreTable) {
    enum class Expect { Running, LastChance, EndedAtHomeAwake, Nothing };
    struct Case {
        const char* name;
        // The player record keeps its own flag for a running session beside the payload. The rows
        // combine the two to show which one the restore follows: a pending last chance wins
        // whether the flag is set or not.
        bool activeMirror;
        bool pending;
        int64_t ageHours;  // pack age at the restart; -1 = clock set back behind the guard
        Expect expected;
    };
    const Case cases[] = {
        {"running, pack active", true, false, 1, Expect::Running},
        {"running, clock set back", true, false, -1, Expect::Running},
        {"running, pack over, no last chance", true, false, 25, Expect::EndedAtHomeAwake},
        {"last chance pending", false, true, 25, Expect::LastChance},
        {"last chance pending, mirror set", true, true, 25, Expect::LastChance},
        {"no session", false, false, 1, Expect::Nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The clock goes back to the start first, because the popup time below is taken from
        // DateTime::Now().
        SetNow(Now0);
        NewPayload(2);
        auto payload = Payload();
        payload->SetStartShowPopupTime(DateTime::Now());
        payload->firstTimeShowPackage = Now0.ToUnixTimeSeconds();
        payload->sessionSet = 1;
        payload->sessionTier = 1;
        payload->pendingExpiredLastChance = c.pending;
        // For the age of -1 the guard is put one hour ahead while the clock stays at Now0, which
        // the manager sees as a rollback. In the other rows guard and start are equal.
        payload->lastValidLoginUnixTime = Now0.ToUnixTimeSeconds() + (c.ageHours < 0 ? Hour : 0);
        PurchaseBonusService::SavePayLoad(payload);
        Data().SetIsPurchaseBonusSessionActive(c.activeMirror);
        SetNow(Now0 + TimeSpan::FromHours(std::max<int64_t>(c.ageHours, 0)));
        // Emptied before the new manager is made, so anything the restore itself reports would be
        // caught.
        events.clear();
        MakeManager();
        // A pack that ended while the game was closed is settled here, at home awake.
        CommonHook::Home::InvokeOnHomeAwake();
        switch (c.expected) {
            case Expect::Running:
                EXPECT_TRUE(manager->IsSessionRunning());
                EXPECT_TRUE(events.empty());
                break;
            case Expect::LastChance:
                EXPECT_FALSE(manager->IsSessionRunning());
                EXPECT_TRUE(manager->IsExpiredPendingBySceneChange());
                EXPECT_TRUE(manager->ShouldKeepOfferVisibleInCurrentHomeContext());
                // Kept until settled, so another kill restores it again.
                EXPECT_TRUE(Payload()->pendingExpiredLastChance);
                EXPECT_TRUE(events.empty());
                break;
            case Expect::EndedAtHomeAwake:
                // The saved end is 24 hours after the start although the restart comes at 25, so
                // the time away does not lengthen the cool-down.
                EXPECT_EQ(events, (std::vector<std::string>{"end Expired"}));
                EXPECT_EQ(Payload()->endLastPackageTime, Now0.ToUnixTimeSeconds() + 24 * Hour);
                EXPECT_FALSE(Data().IsPurchaseBonusSessionActive());
                break;
            case Expect::Nothing:
                EXPECT_FALSE(manager->IsSessionRunning());
                EXPECT_FALSE(manager->IsExpiredPendingBySceneChange());
                EXPECT_TRUE(events.empty());
                break;
        }
    }
}

TEST_F(PurchaseBonusManagerTest, LastChanceSurvivesASecondKillAndIsFinalizedOnce) {
    NewPayload(2);
    HomeShow();
    SetNow(Now0 + TimeSpan::FromHours(25));
    engine->RunFrames(70);
    ASSERT_TRUE(manager->IsExpiredPendingBySceneChange());

    MakeManager();  // first kill
    ASSERT_TRUE(manager->IsExpiredPendingBySceneChange());
    MakeManager();  // killed again before the last chance was settled
    ASSERT_TRUE(manager->IsExpiredPendingBySceneChange());
    // Removes the "start" from the home show, leaving the list to the settling alone.
    events.clear();

    manager->FinalizePendingExpiredOfferNow();
    EXPECT_EQ(events, (std::vector<std::string>{"end Expired"}));
    // Segment 2 moves an unbought step 1 on to step 2. Three managers have seen the same expiry,
    // and the step was taken once.
    EXPECT_EQ(Payload()->progression, 2);
    EXPECT_FALSE(Payload()->pendingExpiredLastChance);
    EXPECT_FALSE(Data().IsPurchaseBonusSessionActive());

    MakeManager();  // nothing left to restore
    EXPECT_FALSE(manager->IsExpiredPendingBySceneChange());
    CommonHook::Home::InvokeOnHomeAwake();
    // The settled state was saved, so neither the restart nor home awake reports a second end.
    EXPECT_EQ(events, (std::vector<std::string>{"end Expired"}));
}

// ---- purchases through the store ----

TEST_F(PurchaseBonusManagerTest, PurchaseOfTheRunningPackEndsTheSessionAsBought) {
    // The store is started before the session, so the purchase runs through the complete road from
    // the store to the hook.
    StartStore();
    HomeShow();
    SetNow(Now0 + TimeSpan::FromHours(3));
    const int coins = Data().Coin();
    const auto report = road.Buy(*engine, Product(1, 1));
    EXPECT_EQ(report.outcome, "granted");
    EXPECT_EQ(Data().Coin(), coins + 100);
    // The grant comes first, then the purchase is reported, and the session ends last, so
    // listeners to "bought" run before the end is announced.
    EXPECT_EQ(events, (std::vector<std::string>{"start", "granting", "bought", "end Bought"}));
    EXPECT_EQ(manager->GetCurrentPackState(), State::NotStarted);
    auto payload = Payload();
    // A bought pack ends at the time of purchase, three hours in, not at its scheduled 24 hours.
    EXPECT_EQ(payload->endLastPackageTime, (Now0 + TimeSpan::FromHours(3)).ToUnixTimeSeconds());
    EXPECT_EQ(payload->progression, 2);  // segment 1 bought inside the cycle
    EXPECT_FALSE(Data().IsPurchaseBonusSessionActive());
    EXPECT_FALSE(manager->IsSessionRunning());
}

TEST_F(PurchaseBonusManagerTest, SamePurchaseDeliveredTwiceGrantsOnce) {
    StartStore();
    HomeShow();
    const int coins = Data().Coin();
    // The double delivery is a feature of the embedded store alone, hence the cast from the
    // general store interface.
    static_cast<platform::EmbeddedStoreService&>(platform::Services::Store()).DeliverTwiceNext();
    road.Buy(*engine, Product(1, 1));
    // Gives the second delivery time to arrive before the coins are compared.
    engine->RunFrames(5);
    EXPECT_EQ(Data().Coin(), coins + 100);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "granting", "bought", "end Bought"}));
}

TEST_F(PurchaseBonusManagerTest, ProcessedSessionKeyRefusesTheGrant) {
    StartStore();
    HomeShow();
    // Marks the session as already paid before the purchase comes in. The stored text has a prefix
    // in front of the session key, and the grant is still refused.
    PurchaseBonusService::MarkSessionPurchaseProcessed("older:" + PurchaseBonusService::BuildSessionKey(1, 1));
    const int coins = Data().Coin();
    road.Buy(*engine, Product(1, 1));
    EXPECT_EQ(Data().Coin(), coins);
    EXPECT_EQ(events, (std::vector<std::string>{"start"}));
    // A refused grant leaves the pack on sale: no coins, no event, and the session goes on.
    EXPECT_TRUE(manager->IsSessionRunning());
}

TEST_F(PurchaseBonusManagerTest, LastChancePurchaseEndsAsBoughtOnly) {
    StartStore();
    HomeShow();
    SetNow(Now0 + TimeSpan::FromHours(24));
    engine->RunFrames(70);
    ASSERT_TRUE(manager->IsExpiredPendingBySceneChange());
    // The timer has stopped and the offer is only pending, yet the purchase still counts for this
    // session.
    road.Buy(*engine, Product(1, 1));
    // Both ways of settling are tried after the purchase. Either would add "end Expired" if the
    // purchase had not cleared the pending state.
    platform::SceneManager::activeSceneChanged().Invoke({}, {});
    manager->FinalizePendingExpiredOfferNow();
    EXPECT_EQ(events, (std::vector<std::string>{"start", "granting", "bought", "end Bought"}));
    EXPECT_FALSE(Payload()->pendingExpiredLastChance);
}

TEST_F(PurchaseBonusManagerTest, PaidStageOutsideASessionIsStillGranted) {
    StartStore();
    struct Case {
        const char* name;
        bool startSession;
        bool rollBack;
        std::string product;
        int coins;
    };
    // The coins follow from the stage: 100 x 1 x 2 = 200, 100 x 1 x 1 = 100 and 100 x 3 x 1 = 300.
    const Case cases[] = {
        {"no pack on show", false, false, Product(1, 2), 200},
        {"clock set back during a session", true, true, Product(1, 1), 100},
        {"another set's stage, no session", false, false, Product(3, 1), 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetNow(Now0);
        NewPayload(1);
        // Together with the new payload this leaves the new manager nothing to restore from the
        // case before.
        Data().SetIsPurchaseBonusSessionActive(false);
        MakeManager();
        if (c.startSession) HomeShow();
        if (c.rollBack) {
            SetNow(Now0 + TimeSpan::FromHours(1));
            // Records a time one hour ahead as the last seen; returning to Now0 then puts the
            // clock behind it.
            PurchaseBonusService::TouchLastSeenLocalTime();
            SetNow(Now0);
        }
        events.clear();
        const int coins = Data().Coin();
        EXPECT_EQ(road.Buy(*engine, c.product).outcome, "granted");
        EXPECT_EQ(Data().Coin(), coins + c.coins);
        // The reward is paid without "bought" or an end, since the purchase does not belong to a
        // session that can be closed.
        EXPECT_EQ(events, (std::vector<std::string>{"granting"}));  // no session ended
        // In the rollback row the session keeps running after the purchase; in the other two none
        // was started.
        EXPECT_EQ(manager->IsSessionRunning(), c.startSession);
    }
}

TEST_F(PurchaseBonusManagerTest, HeartBonusOnlyStageGrantsHearts) {
    StartStore();
    // Set 2, tier 2 is the one stage without coins. The override reaches it directly, while a new
    // payload would start at tier 1.
    manager->overrideSetAndTier = {2, 2};
    Data().SetPurchaseBonusCycleCount(2);
    HomeShow();
    ASSERT_EQ(Payload()->sessionProductId, Product(2, 2));
    // Empties the hearts first, so the 3 found afterwards is exactly the stage's reward.
    ASSERT_TRUE(Data().ConsumeHeart(Data().Heart(), "", ""));
    road.Buy(*engine, Product(2, 2));
    EXPECT_EQ(Data().Heart(), 3);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "granting", "bought", "end Bought"}));
}

}  // namespace
}  // namespace test
