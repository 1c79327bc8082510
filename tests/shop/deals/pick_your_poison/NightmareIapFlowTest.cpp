// The pick-your-poison purchase: the frozen pick granted through the real store road with its
// per-purchase placement, the product id taken exactly, the fallback slots, the coin bar hold, the
// boost cell of the success popup, the home-input guard around the presentation, and the fallback
// release when a store success starts no reward flow, in either listener order.
#include "shop/deals/pick_your_poison/NightmareIapManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "analytics/Metricove.h"
#include "boot/wiring/Wiring.h"
#include "framework/events/CommonHook.h"
#include "framework/events/IAPProxy.h"
#include "framework/events/IapLogicId.h"
#include "gameplay/TempData.h"
#include "home/screen/HomeFrame.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/services/Services.h"
#include "platform/services/store/EmbeddedStoreService.h"
#include "platform/services/store/ProductCatalog.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "platform/ui/Image.h"
#include "player_data/record/GameData.h"
#include "remote_config/BackendTestSupport.h"
#include "shop/IAPManager.h"
#include "shop/IAPRewardCatalogService.h"
#include "shop/deals/pick_your_poison/NightmareIapConfig.h"
#include "shop/deals/pick_your_poison/NightmareIapFixture.h"
#include "shop/deals/pick_your_poison/NightmareIapPayload.h"
#include "shop/deals/pick_your_poison/NightmareIapService.h"
#include "shop/presentation/PurchaseCustomItem.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "shop/support/StoreRoad.h"
#include "ui_kit/frames/FrameManager.h"

namespace test {
namespace {

using platform::DateTime;
using platform::DeviceClock;
using platform::TimeSpan;
using Manager = NightmareIapManager;

// Purchases take one of two ways here. After StartStore, `road.Buy` goes through the store with a
// transaction; Report calls the purchase hook directly and needs no store. The two counters record
// what the manager announces.
class NightmareIapFlowTest : public NightmareIapFixture {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(resources.path());
        // The stream is a temporary that closes at the end of this statement, so the catalog is
        // fully written before OpenPlayer starts the engine on the same folder.
        std::ofstream(resources.path() / "IAPProductCatalog.json")
            << R"({"products": [{"id": ")" << Manager::ProductId
            << R"(", "type": "Consumable", "googlePrice": "4.99", "applePrice": "4.99"}]})";
        OpenPlayer(60);
        wiring::LevelFlow();  // the pack's double-token reward goes through its reward-type handler
        PurchaseSuccessPopup::RegisterTemplate();
        backend_test::RunUntilReady(*engine);
        // Drops what start-up recorded, so EarnPlacements sees only what a test causes.
        platform::Services::EmbeddedAnalytics().ClearRecords();
        manager = platform::GameObject::Create("NightmareIap")->AddComponent<Manager>();
        manager->EnableSystem(true);
        // Listening starts after the manager is switched on, so a change announced while enabling
        // would not be counted.
        Manager::OnStateChanged.Add(onState);
        Manager::OnRewardFlowFinished.Add(onFinished);
    }
    void TearDown() override {
        road.Stop();
        // The manager's events are static and outlive the test, while these delegates capture
        // `this`; left in place they would be called on a destroyed fixture.
        Manager::OnStateChanged.Remove(onState);
        Manager::OnRewardFlowFinished.Remove(onFinished);
        // Null when a test has already destroyed the manager itself.
        if (manager) platform::Object::DestroyImmediate(&manager->gameObject());
        if (home) platform::Object::DestroyImmediate(&home->gameObject());
        Manager::ResetForTests();
        TempData::IsPauseUpdateCoinBar = false;
        NightmareIapFixture::TearDown();
        IAPManager::ResetLastProductsForTests();
        IAPRewardCatalogService::ResetInstanceForTests();
        platform::ProductCatalog::ResetDefaultForTests();
        CommonHook::IAP::ClearAll();
        wiring::UnwireLevelFlow();
    }

    // The entry ties the product id to the pack's logic id and name, which is how the store road
    // knows the product.
    void StartStore() {
        IAPRewardCatalogSO::Entry entry;
        entry.productId = Manager::ProductId;
        entry.logicId = IapLogicId::NightmareIapPickYourPoison;
        entry.packName = Manager::PackName;
        road.Start(*engine, {entry});
    }
    // Changes only the current pick. The frozen one in `pendingSelection` is left alone, which
    // lets a test change its mind after the press.
    static void Pick(std::vector<int32_t> slots) { Payload().selected = std::move(slots); }
    // The hook as the purchase manager calls it.
    static bool Report(const std::string& productId) {
        // The result tells whether a handler took the product id.
        return CommonHook::IAP::InvokeOnIAPProcess(productId, IAPProxy());
    }
    GameData& Data() { return *GameData::Instance(); }
    // A set, so several rewards of one purchase collapse to one placement, while a reward with a
    // differing placement would show as a second entry.
    static std::set<std::string> EarnPlacements() {
        std::set<std::string> placements;
        for (const auto& event : platform::Services::EmbeddedAnalytics().Events("resource_earn"))
            for (const auto& p : event.parameters)
                if (p.name == "placement") placements.insert(std::get<std::string>(p.value));
        return placements;
    }
    // A home screen with its input-block panel (hidden).
    static HomeFrame* MakeHome() {
        auto* frame = platform::GameObject::Create("Home")->AddComponent<HomeFrame>();
        platform::GameObject* panel = platform::GameObject::Create("BlockInput");
        panel->transform().SetParent(&frame->transform(), false);
        panel->SetActive(false);
        frame->blockInputPanel = panel;
        return frame;
    }
    static PurchaseSuccessPopup* SuccessPopup() {
        // A frame can still be listed as showing while its object is inactive; that counts as no
        // popup.
        PurchaseSuccessPopup* popup = FrameManager::Instance()->CheckShowingFrame<PurchaseSuccessPopup>();
        return popup && popup->gameObject().activeSelf() ? popup : nullptr;
    }

    Manager* manager = nullptr;
    // Set only by a test that makes its home screen outside a scene, so that TearDown destroys it.
    HomeFrame* home = nullptr;
    StoreRoad road;
    platform::ScopedLogCapture log;
    int stateChanges = 0, finishes = 0;
    platform::Delegate<> onState{[this] { ++stateChanges; }};
    platform::Delegate<> onFinished{[this] { ++finishes; }};
};

TEST_F(NightmareIapFlowTest, FrozenPickIsGrantedThroughTheStoreOncePerPurchase) {
    StartStore();
    Pick({4, 0, 2});
    manager->PreparePurchase(IAPPlacement::home_icon_pack);
    EXPECT_EQ(Metricove::Data().IAPPlacement, IAPPlacement::home_icon_pack);
    // Reads the stored text rather than the payload object, which would show the pick even if it
    // had never been saved.
    EXPECT_NE(engine->Store()->GetString("event_nightmare_iap").find(R"("pendingSelection":[4,0,2])"),
              std::string::npos)
        << "the frozen pick is saved before the store answers";
    Pick({3});  // a change after the press does not change what was paid for

    const int32_t coins = Data().Coin(), hammers = Data().GetCount(BoosterType::AddSlot);
    road.Buy(*engine, Manager::ProductId);
    // In the built-in offers slot 0 pays the 1000 coins and slot 2 the 60-minute boost, which
    // leaves the 6 AddSlot boosters to slot 4. The later pick of slot 3 plays no part.
    EXPECT_EQ(Data().Coin(), coins + 1000);
    EXPECT_EQ(Data().GetCount(BoosterType::AddSlot), hammers + 6);
    EXPECT_EQ(Payload().doubleTokenEndUnix, (Day1 + TimeSpan::FromMinutes(60)).ToUnixTimeSeconds());
    EXPECT_EQ(Payload().purchasedCount, 1);
    // The grant uses up the frozen pick but keeps the current one, so {3} is still selected.
    EXPECT_TRUE(Payload().pendingSelection.empty());
    EXPECT_EQ(Payload().selected, std::vector<int32_t>{3});
    // The suffix is the number of this purchase, counted from one.
    EXPECT_EQ(EarnPlacements(), std::set<std::string>{"nightmare_1"});
    EXPECT_TRUE(TempData::IsPauseUpdateCoinBar) << "coins wait for the success popup";
    EXPECT_EQ(stateChanges, 1);
    EXPECT_EQ(Manager::RewardFlowCount(), 1);

    // The next purchase without a press in between takes the current pick.
    Pick({4, 0, 2});
    // Without this the set below would still hold nightmare_1 from the first purchase.
    platform::Services::EmbeddedAnalytics().ClearRecords();
    road.Buy(*engine, Manager::ProductId);
    EXPECT_EQ(Payload().purchasedCount, 2);
    EXPECT_EQ(Payload().selected, (std::vector<int32_t>{4, 0, 2}));
    EXPECT_EQ(EarnPlacements(), std::set<std::string>{"nightmare_2"});
    // The clock has not left Day1, so the second 60 minutes are added to the old end: 60 + 60 =
    // 120 minutes after Day1.
    EXPECT_EQ(Payload().doubleTokenEndUnix, (Day1 + TimeSpan::FromMinutes(120)).ToUnixTimeSeconds())
        << "a running boost is extended";
    EXPECT_EQ(stateChanges, 2);
}

TEST_F(NightmareIapFlowTest, OneTransactionDeliveredTwiceIsGrantedOnce) {
    StartStore();
    Pick({0, 3, 4});
    const int32_t coins = Data().Coin();
    static_cast<platform::EmbeddedStoreService&>(platform::Services::Store()).DeliverTwiceNext();
    road.Buy(*engine, Manager::ProductId);
    // Gives the second delivery time to arrive before the totals are checked.
    engine->RunFrames(5);
    EXPECT_EQ(Data().Coin(), coins + 1000);
    EXPECT_EQ(Payload().purchasedCount, 1);
    EXPECT_EQ(stateChanges, 1);
}

TEST_F(NightmareIapFlowTest, RemoteAmountsNeverWrapABalance) {
    engine->Store()->SetString(NightmareIapConfig::RemoteKey, R"([
        {"item":[{"type":"coin","amount":2147483647}]}, {"item":[{"type":"hammer","amount":2147483647}]},
        {"item":[{"type":"double_nightmare_token","amount":2147483647}]}, {"item":[{"type":"broom","amount":1}]},
        {"item":[{"type":"scissors","amount":1}]}, {"item":[{"type":"heart","amount":1}]}])");
    // 2,000,000,000 plus the remote 2,147,483,647 would be 4,147,483,647, beyond int32_t. The
    // balance has to stop at INT32_MAX instead of turning negative.
    Data().coin = 2'000'000'000;
    Pick({0, 1, 2});
    ASSERT_TRUE(Report(Manager::ProductId));
    EXPECT_EQ(Data().Coin(), INT32_MAX);
    EXPECT_EQ(Data().GetCount(BoosterType::AddSlot), INT32_MAX);
    EXPECT_GT(Payload().doubleTokenEndUnix, Day1.ToUnixTimeSeconds());
}

TEST_F(NightmareIapFlowTest, OnlyTheExactProductIdIsHandled) {
    struct Case {
        std::string productId;
        bool handled;
    };
    const std::string id = Manager::ProductId;
    std::string upper = id;
    // Differs from the real id in its last character only, so a comparison that ignores case would
    // wrongly accept it.
    upper[upper.size() - 1] = 'N';
    const Case cases[] = {{upper, false}, {"puzzle.tanglory.mirthwind.puzzle", false}, {"", false}, {id, true}};
    Pick({3, 4, 5});
    int32_t expectedCount = 0;
    // The real id comes last: the count must stay at 0 through the three refused ids and reach 1
    // only then.
    for (const Case& c : cases) {
        EXPECT_EQ(Report(c.productId), c.handled) << c.productId;
        if (c.handled) ++expectedCount;
        EXPECT_EQ(Payload().purchasedCount, expectedCount) << c.productId;
    }
    EXPECT_EQ(stateChanges, 1);
}

TEST_F(NightmareIapFlowTest, APurchaseWithoutAnyPickGrantsTheFirstThreeSlots) {
    const int32_t coins = Data().Coin();
    // Neither a frozen nor a current pick exists, so slots 0, 1 and 2 are granted with a warning.
    // The coins checked below come from slot 0 and the boost from slot 2.
    ASSERT_TRUE(Report(Manager::ProductId));
    EXPECT_TRUE(log->Contains(Manager::NoSelectionWarning));
    EXPECT_EQ(Data().Coin(), coins + 1000);
    EXPECT_EQ(Payload().doubleTokenEndUnix, (Day1 + TimeSpan::FromMinutes(60)).ToUnixTimeSeconds());
    EXPECT_EQ(Payload().purchasedCount, 1);
}

TEST_F(NightmareIapFlowTest, CoinBarAndBoostCellFollowTheRewards) {
    struct Case {
        const char* name;
        std::vector<int32_t> pick;
        bool sprite;
        bool coinBarHeld;
        bool boostCell;
    };
    const Case cases[] = {
        {"boosters only", {3, 4, 5}, true, false, false},
        {"boost with its sprite", {2, 3, 4}, true, false, true},
        {"boost without a sprite", {2, 3, 4}, false, false, false},
        {"coins", {0, 3, 4}, true, true, false},
    };
    const std::string sprite = "icon_token_x2";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Put back by hand, so a hold left by one case cannot be read as the result of the next.
        TempData::IsPauseUpdateCoinBar = false;
        // An empty name means the boost gets no cell in the popup, although slot 2 is still
        // granted.
        manager->doubleTokenRewardSprite = c.sprite ? sprite : "";
        Pick(c.pick);
        ASSERT_TRUE(Report(Manager::ProductId));
        EXPECT_EQ(TempData::IsPauseUpdateCoinBar, c.coinBarHeld);
        PurchaseSuccessPopup* popup = SuccessPopup();
        ASSERT_TRUE(popup);
        bool cell = false;
        // Looks at active children only, and always for the real sprite name, also in the case
        // where the manager was given none.
        for (PurchaseCustomItem* item : popup->gameObject().GetComponentsInChildren<PurchaseCustomItem>(false))
            if (item->imgIcon && item->imgIcon->sprite() == sprite) cell = true;
        EXPECT_EQ(cell, c.boostCell);
        popup->TryClose();
        // Waits until the old popup is gone, since otherwise SuccessPopup could return it in the
        // next case.
        ASSERT_TRUE(engine->RunUntil([] { return SuccessPopup() == nullptr; }, 600));
    }
}

// The presentation ends on the home screen only, so the case runs in a "Home" scene.
TEST_F(NightmareIapFlowTest, HomeInputIsBlockedFromTheHideToTheEndOfTheSplash) {
    platform::SceneManager::RegisterScene("Home", [] { MakeHome(); });
    platform::SceneManager::LoadScene("Home");
    engine->RunFrames(1);
    platform::Ref<HomeFrame> shown(platform::FindObjectOfType<HomeFrame>());
    ASSERT_TRUE(shown);
    Pick({3, 4, 5});  // no coins: nothing flies to a coin bar
    ASSERT_TRUE(Report(Manager::ProductId));
    PurchaseSuccessPopup* popup = SuccessPopup();
    ASSERT_TRUE(popup);
    EXPECT_FALSE(Manager::IsHomeInputBlocked()) << "not while the popup shows";
    // Starts as true, so the check at the end fails unless the listener ran and found the input
    // free. Reading it inside the event proves that the block is lifted before the finish is
    // announced.
    bool blockedWhenFinished = true;
    platform::Delegate<> seeFinish{[&] { blockedWhenFinished = shown && shown->IsInputBlocked(); }};
    Manager::OnRewardFlowFinished.Add(seeFinish);
    // Setting the action replaces the one already there, so the earlier one is captured and run
    // first; the block is checked right after it.
    popup->SetActionHide([&, hide = popup->GetActionHide()](FrameBase* frame) {
        if (hide) hide(frame);
        EXPECT_TRUE(Manager::IsHomeInputBlocked()) << "blocked as the popup hides";
        EXPECT_TRUE(shown && shown->IsInputBlocked());
    });
    popup->TryClose();
    EXPECT_TRUE(engine->RunUntil([&] { return finishes > 0; }, 600));
    // The delegate refers to locals of this test and must be gone from the static event before
    // they are.
    Manager::OnRewardFlowFinished.Remove(seeFinish);
    EXPECT_FALSE(blockedWhenFinished);
    EXPECT_FALSE(Manager::IsHomeInputBlocked());
    // A few more frames would bring out a finish announced twice.
    engine->RunFrames(5);
    EXPECT_EQ(finishes, 1);
}

TEST_F(NightmareIapFlowTest, UnblockLiftsOnlyABlockTheManagerMade) {
    home = MakeHome();
    home->BlockInput();  // another feature's block
    // The manager has made no block, so the screen stays blocked, but the finish is still
    // announced.
    Manager::OnRewardPopupFinished();
    EXPECT_TRUE(home->IsInputBlocked());
    EXPECT_EQ(finishes, 1);
    // Now the manager has a block of its own, and a single finish is enough to free the input.
    Manager::BlockHomeInput();
    Manager::OnRewardPopupFinished();
    EXPECT_FALSE(home->IsInputBlocked());
}

TEST_F(NightmareIapFlowTest, FallbackReleaseRunsOnlyWhenNoRewardFlowStarted) {
    struct Case {
        const char* name;
        bool popupCallbackFirst;  // else the purchase manager handles the purchase first
        bool purchaseReachesHook;
        int finishesAfterTwoFrames;
    };
    const Case cases[] = {
        {"popup callback first, then the purchase", true, true, 0},
        {"purchase first, then the popup callback", false, true, 0},
        {"no purchase reaches the hook", true, false, 1},
    };
    Pick({3, 4, 5});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        finishes = 0;
        log->Clear();
        // Taken before either side runs. The release compares it with the later count: a purchase
        // raises the count and cancels the release, in either order. With no purchase the two stay
        // equal and the release goes through.
        const int32_t atShow = Manager::RewardFlowCount();
        if (c.popupCallbackFirst) Manager::ReleaseIfNoRewardFlow(atShow);
        if (c.purchaseReachesHook) {
            ASSERT_TRUE(Report(Manager::ProductId));
        }
        if (!c.popupCallbackFirst) Manager::ReleaseIfNoRewardFlow(atShow);
        engine->RunFrames(1);
        EXPECT_EQ(finishes, 0) << "two frames pass first";
        // Three frames in all since the callback, so the wait of two is over.
        engine->RunFrames(2);
        EXPECT_EQ(finishes, c.finishesAfterTwoFrames);
        // The log line belongs to the release: it appears when the fallback fires and at no other
        // time.
        EXPECT_EQ(log->Contains("without a reward flow"), c.finishesAfterTwoFrames == 1);
        // Hides the popup left by this case's purchase, so the next case starts without one.
        if (PurchaseSuccessPopup* popup = SuccessPopup()) popup->Hide(nullptr, true);
        engine->RunFrames(1);
    }
}

TEST_F(NightmareIapFlowTest, WithoutAManagerTheFallbackReleasesAtOnce) {
    platform::Object::DestroyImmediate(&manager->gameObject());
    // Keeps TearDown from destroying the same object again.
    manager = nullptr;
    // With no manager the release does not wait: the finish is announced within this call, and
    // without the log line.
    Manager::ReleaseIfNoRewardFlow(Manager::RewardFlowCount());
    EXPECT_EQ(finishes, 1);
    EXPECT_FALSE(log->Contains("without a reward flow"));
    // One less than the current count stands for a popup shown before the latest reward flow
    // began, so nothing is released and the count of finishes stays at 1.
    Manager::ReleaseIfNoRewardFlow(Manager::RewardFlowCount() - 1);
    EXPECT_EQ(finishes, 1) << "a reward flow started since the popup showed";
}

}  // namespace
}  // namespace test
