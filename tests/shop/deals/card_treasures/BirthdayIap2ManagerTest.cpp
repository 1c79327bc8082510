// The card-treasures manager: the start gate, one session per home show, the timer's expiry on a
// ready home (and not elsewhere), the start-up restore, purchases through the real store road, and
// the home-flow step's once-a-day opening.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "analytics/Metricove.h"
#include "events/EventPayloadStorage.h"
#include "ui_kit/rewards/Reward.h"
#include "events/cards/CardConfig.h"
#include "framework/events/CommonHook.h"
#include "framework/events/IAPProxy.h"
#include "framework/time/TrustTimeProvider.h"
#include "gameplay/TempData.h"
#include "platform/engine/Debug.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/services/store/EmbeddedStoreService.h"
#include "platform/time/DateTimeOffset.h"
#include "player_data/record/GameData.h"
#include "remote_config/UserSegmentUtils.h"
#include "shop/IAPManager.h"
#include "shop/IAPRewardCatalogService.h"
#include "shop/deals/card_treasures/BirthdayIap2Config.h"
#include "shop/deals/card_treasures/BirthdayIap2DeferredExpiry.h"
#include "shop/deals/card_treasures/BirthdayIap2Manager.h"
#include "shop/deals/card_treasures/BirthdayIap2Payload.h"
#include "shop/deals/card_treasures/BirthdayIap2RollbackAdapter.h"
#include "shop/deals/card_treasures/BirthdayIap2Service.h"
#include "shop/deals/card_treasures/BirthdayIap2StepSO.h"
#include "shop/offers/TimedOfferFixture.h"
#include "shop/support/StoreRoad.h"

namespace test {
namespace {

using State = BirthdayIap2SessionState;
using End = BirthdayIap2EndReason;

// 10:00 local (UTC+7) on 4 August 2026, inside a seven-day cycle that began at local midnight.
const DateTime CycleStartUtc(2026, 8, 3, 17, 0, 0, DateTimeKind::Utc);
// Ten hours into the cycle, so tests can move one or two days on and still be inside its seven
// days.
const DateTime Now0(2026, 8, 4, 3, 0, 0, DateTimeKind::Utc);

// Product("cdf", 2) gives an id ending in "cdf_2". The catalogue, the reward entries and the
// purchases all build their ids here, so they agree.
std::string Product(const std::string& tier, int n) {
    return "puzzle.tanglory.mirthwind.ca_cardtreasures_" + tier + "_" + std::to_string(n);
}
// Five offer sets with three packages each, 15 products in all. Segment tiers C, D and F share the
// last set, which is why the tests at the default tier F buy "cdf" packages.
const char* const Tiers[] = {"ss", "s", "a", "b", "cdf"};

// Runs the manager against a listed cycle, a fixed device clock and a fixed time zone. Tests
// change the window or the clock, run a home show or some frames, and then compare the recorded
// events with the payload and the player record.
class BirthdayIap2ManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Zone and clock are set before anything else, because the cycle bounds and the once-a-day
        // rule are worked out in local time.
        platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(TimeSpan::FromHours(7)));
        DeviceClock::SetUtcNow(Now0);
        // The catalogue file is written before the engine is created on that resource directory.
        WriteProductCatalog();
        engine = test::EngineWithTable(data.path(), resources.path(),
                                       R"({"VariableName": "ca_cardtreasures", "Type": 1, "DefaultValue": "true"})");
        EventCycleRemoteLifecycles::ResetRemoteLifecycles();
        auto record = GameData::CreateGameData();
        record->isNewUser = false;
        // Level 30 with the card tutorial done is what opens the offer; the closed-offer test
        // takes these away one at a time.
        record->level = 30;
        record->isShowTutDone = true;
        record->isClaimFreeStartSeason = true;
        GameData::Install(std::move(record));
        backend_test::RunUntilReady(*engine);
        UserSegmentUtils::SetCurrentSegmentTier(UserSegmentTier::F);
        BirthdayIap2Service::cardCollectionFeatureProbe = [](const CardConfigSO*) { return true; };
        cycles = platform::GameObject::Create("Cycles")->AddComponent<ListedCycles>();
        // The cycle is listed before the manager is built, since the manager's start-up restore
        // already runs inside MakeManager.
        Window(true, TimeSpan::FromDays(6));
        cardConfig = platform::ScriptableObject::CreateInstance<CardConfigSO>();
        MakeManager();
    }
    void TearDown() override {
        // The store goes first, so that no purchase reaches a manager being destroyed. Components
        // follow while the engine still runs, then the engine, and last the static state that
        // would otherwise carry over into the next test.
        road.Stop();
        if (manager) platform::Object::DestroyImmediate(&manager->gameObject());
        if (cycles) platform::Object::DestroyImmediate(&cycles->gameObject());
        if (trusted) platform::Object::DestroyImmediate(&trusted->gameObject());
        BirthdayIap2Service::cardCollectionFeatureProbe = nullptr;
        TempData::IsPauseUpdateCoinBar = false;
        EventPayloadStorage::ForgetAll();
        GameData::Install(nullptr);
        EventCycleRemoteLifecycles::ResetRemoteLifecycles();
        engine.reset();
        IAPManager::ResetLastProductsForTests();
        IAPRewardCatalogService::ResetInstanceForTests();
        platform::ProductCatalog::ResetDefaultForTests();
        // The hooks are static lists, so a handler left in one would still be called in later
        // tests.
        CommonHook::IAP::ClearAll();
        platform::Services::Reset();
        DeviceClock::Reset();
        platform::TimeZoneInfo::SetLocal(nullptr);
    }

    void WriteProductCatalog() {
        std::string products;
        for (const char* tier : Tiers)
            for (int n = 1; n <= 3; ++n)
                products += std::string(products.empty() ? "" : ",") + R"({"id": ")" + Product(tier, n) +
                            R"(", "type": "Consumable", "googlePrice": "1.99", "applePrice": "1.99"})";
        // An output stream does not create missing directories. The stream itself is a temporary,
        // closed at the end of its statement, so the file is complete when the engine starts.
        std::filesystem::create_directories(resources.path());
        std::ofstream(resources.path() / "IAPProductCatalog.json") << R"({"products": [)" << products << "]}";
    }
    // The cycle as the cycle manager answers it; remaining counted from the device clock.
    void Window(bool active, TimeSpan remaining, bool finishedByTime = false) {
        UserEventCycleSnapshot snapshot;
        snapshot.eventId = BirthdayIap2Service::EventId;
        snapshot.joined = true;
        snapshot.isActiveNow = active;
        snapshot.isFinishedByTime = finishedByTime;
        // Both bounds are fixed, so Window and Expire always describe the same cycle in different
        // states. The remaining time is not derived from the clock: a test that moves the clock a
        // day on has to pass 5 days instead of 6.
        snapshot.cycleStartLocal = CycleStartUtc.ToLocalTime();
        snapshot.cycleEndLocal = (CycleStartUtc + TimeSpan::FromDays(7)).ToLocalTime();
        snapshot.remainingTime = remaining;
        cycles->snapshots[BirthdayIap2Service::EventId] = snapshot;
    }
    // Marks the cycle as finished without moving the clock, so the expiry cannot be mistaken for a
    // clock change.
    void Expire() { Window(false, TimeSpan::Zero(), true); }
    // A new manager, as after a restart: the payload and the player record stay.
    void MakeManager() {
        // The old manager is destroyed first; two alive together would both answer the home and
        // purchase hooks.
        if (manager) platform::Object::DestroyImmediate(&manager->gameObject());
        manager = platform::GameObject::Create("BirthdayIap2")->AddComponent<BirthdayIap2Manager>();
        manager->cardConfig = cardConfig;
        // Subscribed before the system is enabled and the frames run, because the restore can
        // itself end and finalize a session, and those events have to be recorded.
        manager->OnSessionStartAction.Add(onStart);
        manager->OnSessionEndAction.Add(onEnd);
        manager->OnPackageBoughtAction.Add(onBought);
        manager->OnSessionFinalizedAction.Add(onFinalized);
        manager->EnableSystem(true);
        engine->RunFrames(2);  // Start, then the delayed restore
    }
    // Supplies a trusted time equal to the device clock. Without it the home does not become
    // ready, and the timer leaves an expired session alone.
    void Trust() {
        trusted = TrustTimeProvider::Instance();
        trusted->HandleSuccess(platform::DateTimeOffset(DeviceClock::UtcNow()));
    }
    // One home show: awake, then the shared PrePopup / Post list runs twice.
    void HomeShow() {
        CommonHook::Home::InvokeOnHomeAwake();
        CommonHook::Home::InvokeOnHomeStart(HomeStartPhase::PrePopup);
        CommonHook::Home::InvokeOnHomeStart(HomeStartPhase::Post);
    }
    // Registers the same 15 products as the catalogue, all under one pack name. The entries carry
    // no rewards; expected coins are read from the offer's own configuration by PackageCoins.
    void StartStore() {
        std::vector<IAPRewardCatalogSO::Entry> entries;
        for (const char* tier : Tiers)
            for (int n = 1; n <= 3; ++n) {
                IAPRewardCatalogSO::Entry entry;
                entry.productId = Product(tier, n);
                entry.packName = "ca2_cardtreasures";
                entries.push_back(entry);
            }
        road.Start(*engine, std::move(entries));
    }
    // Adds up the coin rewards of a package and skips the other kinds. Reading them from the
    // configuration keeps the tests valid when amounts change. An unknown product fails the
    // expectation and counts as 0.
    int PackageCoins(const std::string& productId) const {
        const BirthdayIap2OfferSetConfig* set = nullptr;
        const BirthdayIap2Package* package = nullptr;
        EXPECT_TRUE(manager->Config()->TryFindPackage(productId, set, package)) << productId;
        int coins = 0;
        if (package)
            for (const Reward& reward : package->Rewards())
                if (reward.type == Reward::Type::Coins) coins += reward.amount;
        return coins;
    }
    // Can be null when no session has been started since the payload was reset, so tests without a
    // session check it before use.
    static std::shared_ptr<BirthdayIap2Payload> Payload() { return BirthdayIap2Service::FindPayload(); }
    GameData& Data() { return *GameData::Instance(); }

    test::TempDir data, resources;
    std::unique_ptr<platform::Engine> engine;
    ListedCycles* cycles = nullptr;
    CardConfigSO* cardConfig = nullptr;
    BirthdayIap2Manager* manager = nullptr;
    TrustTimeProvider* trusted = nullptr;
    StoreRoad road;
    platform::ScopedLogCapture log;

    // One list for all four events, so that comparing it checks order and number as well as
    // presence.
    std::vector<std::string> events;
    platform::Delegate<> onStart{[this] { events.push_back("start"); }};
    platform::Delegate<End> onEnd{[this](End reason) { events.push_back(std::string("end ") + ToString(reason)); }};
    platform::Delegate<> onBought{[this] { events.push_back("bought"); }};
    platform::Delegate<> onFinalized{[this] { events.push_back("finalized"); }};
};

// ---- sessions ----

TEST_F(BirthdayIap2ManagerTest, OneSessionPerHomeShowWithTheTiersOfferSet) {
    // Set before the home show, because the offer set is chosen when the session starts; otherwise
    // it would follow the tier F from SetUp.
    UserSegmentUtils::SetCurrentSegmentTier(UserSegmentTier::A);
    HomeShow();
    HomeShow();
    EXPECT_EQ(events, (std::vector<std::string>{"start"}));
    auto payload = Payload();
    ASSERT_TRUE(payload);
    EXPECT_EQ(payload->OfferSet(), BirthdayIap2OfferSet::A);
    // Exact equality works because the device clock stands still during the test.
    EXPECT_EQ(payload->StartShowPopupTime(), DateTime::Now());
    EXPECT_TRUE(payload->sessionJustStarted);
    EXPECT_TRUE(Data().IsBirthdayIap2SessionActive());
    EXPECT_TRUE(Data().IsBirthdayIap2SessionJustStarted());
    EXPECT_EQ(manager->GetCurrentSessionState(), State::Active);
    EXPECT_TRUE(manager->IsTimerRunning());
}

TEST_F(BirthdayIap2ManagerTest, NoSessionWhenTheOfferIsClosedToThePlayer) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"level 29", [this] { Data().level = 29; }},
        {"card tutorial not done", [this] { Data().isShowTutDone = false; }},
        {"switch off", [this] { manager->EnableSystem(false); }},
        {"cycle not active", [this] { Window(false, TimeSpan::Zero()); }},
        {"clock set back beyond the tolerance", [] {
             BirthdayIap2Service::InitPayload();
             auto payload = Payload();
             // Stores a last-seen time 301 seconds ahead of the clock, so the clock appears to
             // have been set back by that much.
             payload->lastValidLoginUnixTime = Now0.ToUnixTimeSeconds() + 301;
             BirthdayIap2Service::SavePayload(payload);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Everything a former case may have changed is put back first, and the new manager is
        // enabled again, so the case's own change is the one thing keeping the offer closed.
        EventPayloadStorage::Reset(BirthdayIap2Service::EventId);
        Data().level = 30;
        Data().isShowTutDone = true;
        Window(true, TimeSpan::FromDays(6));
        MakeManager();
        // Drops whatever the restore in MakeManager reported; only the home show is under test.
        events.clear();
        c.arrange();
        HomeShow();
        EXPECT_EQ(events, std::vector<std::string>{});
        EXPECT_FALSE(manager->IsSessionRunning());
    }
}

TEST_F(BirthdayIap2ManagerTest, ExpiryOnAReadyHomeKeepsTheOfferOnShowUntilThePopupCloses) {
    Trust();
    HomeShow();
    Expire();
    engine->RunFrames(70);  // past one timer step
    EXPECT_EQ(events, (std::vector<std::string>{"start", "end Expired"}));
    EXPECT_FALSE(manager->IsSessionRunning());
    EXPECT_FALSE(Data().IsBirthdayIap2SessionActive());
    // Expiry on a ready home has two stages. The session ends at once, but the payload is merely
    // marked as pending, so an offer on screen does not vanish in front of the player; finalizing
    // comes later.
    EXPECT_TRUE(Payload()->pendingFinishedOnHome);
    EXPECT_TRUE(manager->ShouldKeepOfferVisibleInCurrentHomeContext());

    manager->FinalizePendingExpiredOfferNow();
    // "end Expired" is reported twice, by the timer and again by the finalizing, so a listener
    // must cope with a second end for the same session.
    EXPECT_EQ(events, (std::vector<std::string>{"start", "end Expired", "end Expired", "finalized"}));
    EXPECT_TRUE(Payload()->finalized);
    EXPECT_FALSE(manager->ShouldKeepOfferVisibleInCurrentHomeContext());
    manager->FinalizePendingExpiredOfferNow();  // nothing left to settle
    EXPECT_EQ(events.size(), 4u);
}

TEST_F(BirthdayIap2ManagerTest, ExpiryAwayFromAReadyHomeIsNotAppliedByTheTimer) {
    HomeShow();  // no trusted-time service: never ready
    ASSERT_FALSE(manager->IsHomeLifecycleReady());
    Expire();
    engine->RunFrames(70);
    EXPECT_EQ(events, (std::vector<std::string>{"start"}));
    EXPECT_FALSE(Payload()->pendingFinishedOnHome);
    // Neither stage of the expiry has been applied, and the player record still holds an active
    // session for a later restore or home entry to settle.
    EXPECT_FALSE(Payload()->finalized);
    EXPECT_TRUE(Data().IsBirthdayIap2SessionActive());
}

// ---- start-up restore ----

TEST_F(BirthdayIap2ManagerTest, RestoreOrderRollbackModeThenMarkerThenSession) {
    HomeShow();
    ASSERT_TRUE(manager->IsSessionRunning());

    // A persisted rollback result wins: it is applied (and removed), the plain restore does not run.
    ASSERT_TRUE(BirthdayIap2RollbackAdapter::PersistPendingReconcileMode(BirthdayIap2RollbackReconcileMode::NoEvent));
    MakeManager();
    EXPECT_FALSE(manager->IsSessionRunning());
    BirthdayIap2RollbackReconcileMode mode{};
    // The mode is used up by the restore. If it stayed stored, every later start would apply the
    // same rollback again.
    EXPECT_FALSE(BirthdayIap2RollbackAdapter::TryPeekPendingReconcileMode(mode));

    // A stored deferred-expiry marker: the restore leaves the session to the home entry.
    Data().SetIsBirthdayIap2SessionActive(true);
    // The flag is set again just above, so the session that stays stopped below is held back by
    // the marker and not by the record. The marker carries this cycle's bounds and the payload's
    // own session start.
    BirthdayIap2DeferredExpiryCycleIdentity cycle{CycleStartUtc.Ticks(), (CycleStartUtc + TimeSpan::FromDays(7)).Ticks(), 1};
    ASSERT_TRUE(BirthdayIap2DeferredExpiryStore::Save(
        BirthdayIap2DeferredExpiryMarker(cycle, Payload()->StartShowPopupTime().Ticks())));
    MakeManager();
    EXPECT_FALSE(manager->IsSessionRunning());

    // Neither: an active session runs again; an expired one is finalized.
    BirthdayIap2DeferredExpiryStore::Clear();
    // The same payload and record now resume, which shows that the marker alone was holding the
    // session back.
    MakeManager();
    EXPECT_TRUE(manager->IsSessionRunning());
    EXPECT_TRUE(manager->IsTimerRunning());
    Expire();
    events.clear();
    MakeManager();
    // No frames run between the expiry and the new manager, so the restore settles it and not the
    // old timer. It does so in one go, with a single "end Expired" and no pending stage.
    EXPECT_EQ(events, (std::vector<std::string>{"end Expired", "finalized"}));
    EXPECT_TRUE(Payload()->finalized);
}

// ---- purchases through the store ----

TEST_F(BirthdayIap2ManagerTest, OwnPackageInActiveOrExpiredSessionEndsItAsBought) {
    StartStore();
    Trust();
    for (const bool expired : {false, true}) {
        SCOPED_TRACE(expired ? "expired, on show" : "active");
        // The first round leaves a bought, finalized payload behind, which would keep the second
        // from starting a session.
        EventPayloadStorage::Reset(BirthdayIap2Service::EventId);
        Window(true, TimeSpan::FromDays(6));
        MakeManager();
        HomeShow();
        if (expired) {
            Expire();
            engine->RunFrames(70);
            ASSERT_TRUE(manager->IsExpiredPendingInHome());
        }
        // In the expired round this drops the "start" and "end Expired" already recorded, so both
        // rounds can expect the same three events.
        events.clear();
        const int coins = Data().Coin();
        EXPECT_EQ(road.Buy(*engine, Product("cdf", 2)).route, 0);  // taken by the hook
        EXPECT_EQ(Data().Coin(), coins + PackageCoins(Product("cdf", 2)));
        EXPECT_EQ(events, (std::vector<std::string>{"end Bought", "bought", "finalized"}));
        auto payload = Payload();
        EXPECT_TRUE(payload->purchased);
        EXPECT_EQ(payload->purchasedProductId, Product("cdf", 2));
        // The key is built from the offer set, the product and the session's start time, which
        // ties the grant to this one session.
        EXPECT_EQ(payload->processedPurchaseKey,
                  BirthdayIap2SessionLogic::BuildPurchaseKey(BirthdayIap2OfferSet::C_D_F, Product("cdf", 2),
                                                             payload->StartShowPopupTime()));
        // Matters for the expired round: the purchase also clears the pending expiry, so the offer
        // is not settled a second time as expired.
        EXPECT_FALSE(payload->pendingFinishedOnHome);
        EXPECT_FALSE(Data().IsBirthdayIap2SessionActive());
        EXPECT_EQ(manager->GetCurrentSessionState(), State::Bought);
    }
}

TEST_F(BirthdayIap2ManagerTest, PurchaseDeliveredTwiceGrantsOnce) {
    StartStore();
    HomeShow();
    const int coins = Data().Coin();
    // The cast relies on the embedded store being the service in use here. The request applies to
    // the next purchase, so it has to come before Buy.
    static_cast<platform::EmbeddedStoreService&>(platform::Services::Store()).DeliverTwiceNext();
    road.Buy(*engine, Product("cdf", 1));
    // Leaves time for the second delivery to arrive; without these frames the check could pass
    // before it did.
    engine->RunFrames(5);
    EXPECT_EQ(Data().Coin(), coins + PackageCoins(Product("cdf", 1)));
    EXPECT_EQ(events, (std::vector<std::string>{"start", "end Bought", "bought", "finalized"}));
}

// A paid purchase the session cannot take is still granted (it used to be claimed and dropped),
// and leaves the session as it was; only a purchase already granted for the session is refused.
TEST_F(BirthdayIap2ManagerTest, PaidPurchaseOutsideItsSessionIsGrantedWithoutEndingIt) {
    StartStore();
    struct Case {
        const char* name;
        bool startSession;
        bool rollBack;
        bool switchOff;
        std::string product;
    };
    const Case cases[] = {
        {"no session started", false, false, false, Product("cdf", 1)},
        {"clock rolled back during the session", true, true, false, Product("cdf", 1)},
        {"another offer set's package", true, false, false, Product("a", 3)},
        {"switch off", true, false, true, Product("cdf", 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceClock::SetUtcNow(Now0);
        EventPayloadStorage::Reset(BirthdayIap2Service::EventId);
        // The active flag lives in the player record, so resetting the payload does not clear it,
        // and the restore in MakeManager could act on it.
        Data().SetIsBirthdayIap2SessionActive(false);
        MakeManager();
        if (c.startSession) HomeShow();
        if (c.rollBack) {
            DeviceClock::SetUtcNow(Now0 + TimeSpan::FromHours(1));
            // Records the last-seen time one hour ahead and then returns the clock to Now0, so the
            // running session sees a clock an hour behind.
            BirthdayIap2Service::TouchLastSeenLocalTime();
            DeviceClock::SetUtcNow(Now0);
            ASSERT_EQ(manager->GetCurrentSessionState(), State::InvalidClockRollback);
        }
        events.clear();
        const int coins = Data().Coin();
        if (c.switchOff) {
            // Off, the hook is not registered; called directly it still grants a paid purchase.
            manager->EnableSystem(false);
            // True means the purchase was taken: the player has paid, so the coins are due even
            // with the offer switched off.
            EXPECT_TRUE(manager->OnIapProcess(c.product, IAPProxy{}));
        } else {
            EXPECT_EQ(road.Buy(*engine, c.product).route, 0);
        }
        EXPECT_EQ(Data().Coin(), coins + PackageCoins(c.product));
        EXPECT_EQ(events, std::vector<std::string>{});
        const auto payload = Payload();
        // In the case without a session the payload can be null, and that counts as not purchased.
        EXPECT_FALSE(payload && payload->purchased);
        // The purchase leaves a running session running. In the switched-off case it is
        // EnableSystem(false) that stopped it.
        EXPECT_EQ(manager->IsSessionRunning(), c.startSession && !c.switchOff);
    }
}

TEST_F(BirthdayIap2ManagerTest, PurchaseWhoseSessionKeyIsStoredIsRefused) {
    StartStore();
    HomeShow();
    auto payload = Payload();
    // Stores the key a finished purchase would leave, without granting anything, so the refusal
    // below can come from the key alone.
    BirthdayIap2Service::MarkPurchaseProcessed(BirthdayIap2SessionLogic::BuildPurchaseKey(
        payload->OfferSet(), Product("cdf", 1), payload->StartShowPopupTime()));
    const int coins = Data().Coin();
    events.clear();
    EXPECT_FALSE(manager->OnIapProcess(Product("cdf", 1), IAPProxy{}));
    EXPECT_EQ(Data().Coin(), coins);
    EXPECT_EQ(events, std::vector<std::string>{});
    EXPECT_TRUE(manager->IsSessionRunning());
    // False here means that the product is not this offer's; the hook answers the same way for an
    // already granted purchase and for a foreign one.
    EXPECT_FALSE(manager->OnIapProcess("puzzle.tanglory.mirthwind.other", IAPProxy{}));  // not this offer's
}

// ---- the home-flow step ----

TEST_F(BirthdayIap2ManagerTest, StepOpensOncePerLocalDayReachLevelFirst) {
    HomeShow();
    auto* step = platform::ScriptableObject::CreateInstance<BirthdayIap2StepSO>();
    ASSERT_TRUE(step->OnCanExecute());
    EXPECT_EQ(step->GetReason(), static_cast<int32_t>(BirthdayIap2StepSO::Reason::AutoPopup));
    EXPECT_TRUE(step->OnCanExecute());  // asking does not consume anything
    EXPECT_TRUE(BirthdayIap2Service::IsJustStartedSession());

    // No frame manager here: the step marks, reports and stops before the popup.
    manager->StartCoroutine(step->OnExecute());
    engine->RunFrames(1);
    // The first opening of a freshly started session is reported as reach_level. It also clears
    // the just-started mark, in the payload and in the player record, so the next day's opening is
    // reported as home_auto_popup.
    EXPECT_EQ(Metricove::Data().IAPPlacement, IAPPlacement::reach_level);
    EXPECT_FALSE(BirthdayIap2Service::IsJustStartedSession());
    EXPECT_FALSE(Data().IsBirthdayIap2SessionJustStarted());
    // Still the same local day, so the step does not open again.
    EXPECT_FALSE(step->OnCanExecute());

    // Moves to 10:00 local on the next day. The window is listed again with a day less remaining,
    // because it does not follow the clock by itself.
    DeviceClock::SetUtcNow(Now0 + TimeSpan::FromDays(1));
    Window(true, TimeSpan::FromDays(5));
    ASSERT_TRUE(step->OnCanExecute());
    manager->StartCoroutine(step->OnExecute());
    engine->RunFrames(1);
    EXPECT_EQ(Metricove::Data().IAPPlacement, IAPPlacement::home_auto_popup);

    // Clock set back: no opening even on a new day.
    DeviceClock::SetUtcNow(Now0 + TimeSpan::FromDays(2));
    Window(true, TimeSpan::FromDays(4));
    BirthdayIap2Service::TouchLastSeenLocalTime();
    // 301 seconds before 10:00:00 is 09:54:59, still on the new day, so the once-a-day rule would
    // allow an opening and the clock check is what prevents it.
    DeviceClock::SetUtcNow(Now0 + TimeSpan::FromDays(2) - TimeSpan::FromSeconds(301));
    EXPECT_FALSE(step->OnCanExecute());
    platform::Object::DestroyImmediate(step);
}

}  // namespace
}  // namespace test
