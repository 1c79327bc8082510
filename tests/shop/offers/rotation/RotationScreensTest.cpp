// The rotation popups and shop items on the real purchase road: a player at level 30 (tier F) with
// a high-value list (LuckyChance, then the three-step ladder) and a low-value list (HappyHour with
// three buys, then SurpriseBoost), their products in the store and the purchase catalogue (with no
// rewards of their own), and the purchase manager fed by the embedded store.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "analytics/Metricove.h"
#include "boot/wiring/Wiring.h"
#include "events/EventPayloadStorage.h"
#include "framework/events/CommonHook.h"
#include "framework/events/IapLogicId.h"
#include "framework/time/TimeCheatingDetector.h"
#include "gameplay/TempData.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/services/Services.h"
#include "platform/services/store/ProductButton.h"
#include "platform/services/store/ProductCatalog.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeZoneInfo.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/ScrollSnap.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "remote_config/BackendTestSupport.h"
#include "shop/HomeShop.h"
#include "shop/IAPManager.h"
#include "shop/IAPRewardCatalogSO.h"
#include "shop/IAPRewardCatalogService.h"
#include "shop/offers/rotation/RotationIAPPopUp.h"
#include "shop/offers/rotation/RotationIAPShopItem.h"
#include "shop/offers/rotation/RotationPurchaseHandover.h"
#include "shop/offers/rotation/RotationRandomBoostPackPayload.h"
#include "shop/offers/rotation/RotationRandomBoostPackService.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "shop/support/StoreRoad.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/UiTemplate.h"
#include "ui_kit/widgets/LockButtonContainer.h"

namespace {

using platform::DateTime;
using platform::DeviceClock;
using platform::TimeSpan;

// Unix seconds that SetUp puts on the device clock, so the rotations' start and rest times don't
// depend on the day the tests run.
constexpr int64_t T0 = 1'795'000'000;

// One product: its id and the coins it grants.
std::string Product(const std::string& id, int coins, float discount = 0) {
    // The id is pasted into the JSON unescaped, so it must hold no quotes or backslashes.
    // std::to_string writes a float discount of 60 as 60.000000, which is still a valid JSON
    // number.
    return R"({"rewards":{"chestType":0,"rewards":[{"type":0,"amount":)" + std::to_string(coins) +
           R"(}]},"dollarValue":4.99,"trueValue":12.5,"discountPercent":)" + std::to_string(discount) +
           R"(,"productIapId":")" + id + R"("})";
}

// Builds one package with a single reward tier entry. Its tiersGroup covers 0 to 6, so the package
// doesn't drop out because of the player's level. The products are joined with a comma before each
// one but the first, and their order is the step order the ladder test relies on.
std::string Package(int type, int conceptType, int buys, const std::vector<std::string>& products) {
    std::string list;
    for (const std::string& p : products) list += (list.empty() ? "" : ",") + p;
    return R"({"packageType":)" + std::to_string(type) + R"(,"iapConcept":)" + std::to_string(conceptType) +
           R"(,"rewardsByTier":[{"packageName":"p","availabilitiesForBuy":)" + std::to_string(buys) +
           R"(,"eventDurationHours":2,"eventResetDurationHours":10,"tiersGroup":[0,1,2,3,4,5,6],"rewards":[)" + list +
           "]}]}";
}

// Ties a store product to the logic that handles it and to the pack name its show events carry.
// SetUp builds both the store catalogue and the reward catalogue from these rows, so the two can't
// drift apart.
struct Sold {
    const char* id;
    IapLogicId logic;
    const char* pack;
};
// The ids must match those SetUp writes into the rotation config, as a purchase is traced from the
// store back to its package by product id. The ladder's three steps are separate products under
// one logic id.
const Sold Products[] = {
    {"rot.lc.0", IapLogicId::LuckyChance, "ro1_lc_1"}, {"rot.sp.0", IapLogicId::SPBP, "ro2_spbp1_1"},
    {"rot.sp.1", IapLogicId::SPBP, "ro2_spbp1_2"},     {"rot.sp.2", IapLogicId::SPBP, "ro2_spbp1_3"},
    {"rot.hh.0", IapLogicId::HappyHour, "ro3_hh_1"},   {"rot.sb.0", IapLogicId::SurpriseBoost, "ro4_sb_1"},
};

class RotationScreensTest : public ::testing::Test {
  protected:
    // The config and catalogue files are written before the engine is created on their
    // directories. The player record follows, because Data() dereferences it, and the store road
    // starts last, once the engine is ready.
    void SetUp() override {
        // The rotations, their popup opener and the screens are this test's.
        RotationRandomBoostPackService::ResetForTests();
        RotationPurchaseHandover::ResetForTests();
        // A fixed UTC+7 zone keeps local times the same on whichever machine runs the tests.
        platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(TimeSpan::FromHours(7)));
        DeviceClock::SetUtcNow(DateTime::FromUnixTimeSeconds(T0));
        std::filesystem::create_directories(resources.path() / "Configs");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the engine can read it. The "odd" list is what High() serves and the
        // "even" list what Low() serves; a package's position here is the index that Start()
        // takes.
        std::ofstream(resources.path() / "Configs" / "RotationIAPRandomServiceConfig.json")
            << R"({"oddFailureRandomConfig":{"packages":[)"
            << Package(0, 0, 1, {Product("rot.lc.0", 100, 60)}) << ","
            << Package(1, 1, 1, {Product("rot.sp.0", 200), Product("rot.sp.1", 201), Product("rot.sp.2", 202)})
            << R"(]},"evenFailureRandomConfig":{"packages":[)"
            << Package(3, 0, 3, {Product("rot.hh.0", 300, 40)}) << ","
            << Package(2, 1, 1, {Product("rot.sb.0", 400)}) << "]}}";
        std::string products;
        // The 4.99 written here is where the "$4.99" on the popup and on the shop item comes from.
        for (const Sold& p : Products)
            products += std::string(products.empty() ? "" : ",") + R"({"id": ")" + p.id +
                        R"(", "type": "Consumable", "googlePrice": "4.99", "applePrice": "4.99"})";
        std::ofstream(resources.path() / "IAPProductCatalog.json") << R"({"products": [)" << products << "]}";
        engine = test::EngineWithTable(data.path(), resources.path(), "");
        TimeCheatingDetector::ResetForTests();
        auto record = GameData::CreateGameData();
        record->isNewUser = false;
        GameData::Install(std::move(record));
        // Level 30 is what puts the F in the popup name "LuckyChance CC1 F".
        Data().SetLevel(30);
        PurchaseSuccessPopup::RegisterTemplate();
        RotationIAPPopUp::RegisterTemplates();
        backend_test::RunUntilReady(*engine);
        // The pack names come from this catalogue, whatever an earlier test left behind.
        IAPRewardCatalogService::ResetInstanceForTests();
        std::vector<IAPRewardCatalogSO::Entry> entries;
        // These entries carry no rewards, so the coins the tests count can only come from the
        // rotation config.
        for (const Sold& p : Products) {
            IAPRewardCatalogSO::Entry entry;
            entry.productId = p.id;
            entry.logicId = p.logic;
            entry.packName = p.pack;
            entries.push_back(entry);
        }
        road.Start(*engine, std::move(entries));
        // Drops what starting up recorded, so that IapShows() reports the test's own events.
        platform::Services::EmbeddedAnalytics().ClearRecords();
    }
    // Much of this state is static and would leak into the next test. The road stops while its
    // engine still exists, and the engine goes before the clock and time zone are put back.
    void TearDown() override {
        road.Stop();
        RotationPurchaseHandover::ResetForTests();
        RotationRandomBoostPackService::ResetForTests();
        TimeCheatingDetector::ResetForTests();
        // A purchase sets this flag and the end of the splash clears it. A test that ends with the
        // success popup still up would otherwise hand it on as true.
        TempData::IsPauseUpdateCoinBar = false;
        Metricove::Data().IAPPlacement = IAPPlacement::none;
        EventPayloadStorage::ForgetAll();
        GameData::Install(nullptr);
        engine.reset();
        IAPManager::ResetLastProductsForTests();
        IAPRewardCatalogService::ResetInstanceForTests();
        platform::ProductCatalog::ResetDefaultForTests();
        CommonHook::IAP::ClearAll();
        platform::Services::Reset();
        DeviceClock::Reset();
        platform::TimeZoneInfo::SetLocal(nullptr);
    }

    // Valid between SetUp's Install and TearDown's Install(nullptr); outside that span there is no
    // record to dereference.
    GameData& Data() { return *GameData::Instance(); }
    RotationRandomBoostPackHandler& High() { return RotationRandomBoostPackService::HighValueRotationHandler(); }
    RotationRandomBoostPackHandler& Low() { return RotationRandomBoostPackService::LowValueRotationHandler(); }
    // Starts the rotation at the list position.
    static void Start(RotationRandomBoostPackHandler& handler, int index) {
        // A failed ASSERT in here returns from this helper alone: the test is marked failed but
        // its body goes on. The index is the package's position in the handler's list: for High()
        // 0 is LuckyChance and 1 the ladder, for Low() 0 is HappyHour and 1 SurpriseBoost.
        handler.InitService(true, index, 1);
        handler.ProcessingEvent();
        ASSERT_TRUE(handler.IsEventAvailableToShow());
    }
    template <class Popup>
    static Popup* Showing() {
        // Returns null both when the frame manager reports no such popup and when the popup's
        // object is inactive, so a hidden popup counts as gone.
        Popup* popup = FrameManager::Instance()->CheckShowingFrame<Popup>();
        return popup && popup->gameObject().activeSelf() ? popup : nullptr;
    }
    // Ends the success presentation on show, as its splash would.
    void FinishSplash() {
        auto* success = Showing<PurchaseSuccessPopup>();
        ASSERT_NE(success, nullptr);
        // The action is copied out before Hide, so running it afterwards doesn't depend on what
        // hiding leaves of the popup. It is this action that reopens the offer or runs its
        // onClose.
        auto finish = success->ActionOnFinishSplash();
        success->Hide(nullptr, true);
        ASSERT_TRUE(finish);
        finish();
    }
    // Lists pack names in the order the events were recorded and keeps duplicates, so comparing
    // the whole vector checks count and order together. An event without a pack_name adds nothing.
    static std::vector<std::string> IapShows() {
        std::vector<std::string> names;
        for (const auto& event : platform::Services::EmbeddedAnalytics().Events("iap_show"))
            for (const auto& p : event.parameters)
                if (p.name == "pack_name") names.push_back(std::get<std::string>(p.value));
        return names;
    }
    // The Button is taken from the object that holds the ProductButton, which may lie deeper than
    // the parent passed in. Returns null when there is no ProductButton below it.
    static platform::Button* BuyButton(platform::GameObject* parent) {
        auto* product = parent->GetComponentInChildren<platform::ProductButton>(true);
        return product ? product->GetComponent<platform::Button>() : nullptr;
    }
    // Buys by product id without pressing a button, so it also works when no screen is open.
    IAPManager::PurchaseReport Buy(const std::string& id) { return road.Buy(*engine, id); }

    // Members are destroyed in reverse order, so declaring the directories first makes them
    // outlive the engine and the road that use them.
    test::TempDir data, resources;
    std::unique_ptr<platform::Engine> engine;
    test::StoreRoad road;
    platform::ScopedLogCapture log;
};

// ------------------------------------------------------------------------------- popups

TEST_F(RotationScreensTest, LuckyChancePopupSellsItsProductOnceThroughThePurchaseManager) {
    Start(High(), 0);
    int closed = 0;
    ASSERT_TRUE(High().TryToShowPopUpPackage(false, [&] { ++closed; }, true, false));
    auto* popup = Showing<LuckyChanceIAPPopUp>();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(High().IsShowingForPurchase());
    EXPECT_EQ(popup->priceText->text(), "$4.99");
    // The label follows from the 60 percent discount: paying 40 percent of the price gives 1 / 0.4
    // = 2.5 times the value.
    EXPECT_EQ(popup->multipleValueTxt->text(), "2.5x");
    EXPECT_EQ(popup->namePopUpTxt->text(), "LuckyChance CC1 F");
    EXPECT_EQ(popup->placement, "ro1_lc_1");
    EXPECT_EQ(IapShows(), std::vector<std::string>{"ro1_lc_1"});
    auto* product = popup->btnBuy->GetComponentInChildren<platform::ProductButton>(true);
    ASSERT_NE(product, nullptr);
    EXPECT_EQ(product->productId, "rot.lc.0");

    // Coins are compared as a difference, so the test doesn't depend on what a new record starts
    // with.
    const int32_t coins = Data().Coin();
    // The tap holds the package before the store answers.
    BuyButton(popup->btnBuy.Get())->Press();
    EXPECT_TRUE(High().IsPurchasePending());
    ASSERT_TRUE(engine->RunUntil([&] { return !road.reports.empty(); }, 10));
    EXPECT_EQ(road.reports.back().outcome, "granted");
    EXPECT_EQ(road.reports.back().route, 15);
    // The screen grants a frame later; the report says so rather than an empty grant.
    EXPECT_EQ(road.reports.back().grantedBy, "the pack's screen");
    engine->RunFrames(2);
    EXPECT_EQ(Data().Coin(), coins + 100);
    EXPECT_EQ(Showing<LuckyChanceIAPPopUp>(), nullptr);
    EXPECT_TRUE(TempData::IsPauseUpdateCoinBar);
    // Bought out: the rest runs from now.
    EXPECT_FALSE(High().IsEventAvailableToShowWithoutCheckCheatingTime());
    EXPECT_FALSE(High().IsPurchasePending());
    FinishSplash();
    EXPECT_FALSE(TempData::IsPauseUpdateCoinBar);
    // onClose has run once in total, although the popup was hidden by the purchase and the success
    // splash came after it.
    EXPECT_EQ(closed, 1);
}

TEST_F(RotationScreensTest, HandOverGrantsOneFrameLaterAndOncePerTransaction) {
    Start(High(), 0);
    ASSERT_TRUE(High().TryToShowPopUpPackage(false, nullptr, true, false));
    const int32_t coins = Data().Coin();
    // HandOver returning true means the purchase was accepted, not yet granted. The second call
    // with the same transaction id is refused even while the first still waits for its frame, and
    // the final +100 rather than +200 confirms a single grant.
    ASSERT_TRUE(RotationPurchaseHandover::HandOver("rot.lc.0", "tx-1"));
    EXPECT_EQ(Data().Coin(), coins) << "granted before the frame";
    EXPECT_FALSE(RotationPurchaseHandover::HandOver("rot.lc.0", "tx-1"));
    engine->RunFrames(2);
    EXPECT_EQ(Data().Coin(), coins + 100);
}

// The screen's package moved on while the player paid: the purchase is granted from the product
// bought, not from the live package (which is of another type now).
TEST_F(RotationScreensTest, APurchaseWhoseLivePackageChangedTypeIsStillGranted) {
    Start(High(), 0);
    ASSERT_TRUE(High().TryToShowPopUpPackage(false, nullptr, true, false));
    auto* popup = Showing<LuckyChanceIAPPopUp>();
    ASSERT_NE(popup, nullptr);
    BuyButton(popup->btnBuy.Get())->Press();
    ASSERT_TRUE(engine->RunUntil([&] { return !road.reports.empty(); }, 10));
    // Before the grant's frame the ladder goes live.
    High().ResetPack(false);
    ASSERT_TRUE(High().EnablePack(High().Config().GetPackageAtIndex(1), 1));
    // Read after the switch and before the grant's frame. A grant taken from the live ladder would
    // add 200, its first step's coins; the product that was paid for adds 100.
    const int32_t coins = Data().Coin();
    engine->RunFrames(2);
    EXPECT_EQ(Data().Coin(), coins + 100);
}

// No rotation is started here, so the answer has to come from the configured lists and not from a
// live package. The logic id is the same in both checks; the product id alone decides.
TEST_F(RotationScreensTest, AProductNoRotationSellsIsLeftUnconfirmed) {
    IAPRewardCatalogSO::Entry stray;
    stray.productId = "rot.lc.0";
    stray.logicId = IapLogicId::LuckyChance;
    EXPECT_TRUE(IAPManager::CanResolvePurchase(stray));
    // A rotation product the lists do not sell: refused before anything is granted or recorded.
    stray.productId = "rot.unknown";
    EXPECT_FALSE(IAPManager::CanResolvePurchase(stray));
}

TEST_F(RotationScreensTest, HappyHourReopensWithTheBuysLeftAndClosesAfterTheLast) {
    Start(Low(), 0);
    int closed = 0;
    // Unlike the other popup tests this passes true as the first argument; the loop below expects
    // isShowFromHomePopUp to be set after each reopening.
    ASSERT_TRUE(Low().TryToShowPopUpPackage(true, [&] { ++closed; }, false, false));
    auto* popup = Showing<HappyHourIAPPopUp>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->discountTxt->text(), "40%");
    EXPECT_NE(popup->availableOfferTxt->text().find("3/3"), std::string::npos) << popup->availableOfferTxt->text();
    const int32_t coins = Data().Coin();
    // Two entries for three buys: after the last one there is no popup left to read, and the i < 2
    // test also keeps the index inside this array.
    const char* left[] = {"2/3", "1/3"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Buy("rot.hh.0").outcome, "granted");
        engine->RunFrames(1);
        EXPECT_EQ(Showing<HappyHourIAPPopUp>(), nullptr);
        FinishSplash();
        if (i < 2) {
            // The same popup object comes back, not a new one, so the pointer taken at the start
            // stays usable. onClose is held back until the offer is really over.
            ASSERT_EQ(Showing<HappyHourIAPPopUp>(), popup);
            EXPECT_NE(popup->availableOfferTxt->text().find(left[i]), std::string::npos);
            EXPECT_TRUE(popup->isShowFromHomePopUp);
            EXPECT_EQ(closed, 0);
        }
    }
    EXPECT_EQ(Showing<HappyHourIAPPopUp>(), nullptr);
    EXPECT_EQ(closed, 1);
    // Three buys of 300 coins each.
    EXPECT_EQ(Data().Coin(), coins + 900);
}

TEST_F(RotationScreensTest, LadderShowsTheLockStatesAndShowEventsOfTheStepsLeft) {
    Start(High(), 1);
    auto payload = High().FindPayload();
    // The step must be saved before the popup opens: index 1 means step 0 is already bought. That
    // is why the show events below start at the second pack and leave out ro2_spbp1_1.
    payload->currentStreakIndexBuy = 1;
    High().SavePayLoad(payload);
    ASSERT_TRUE(High().TryToShowPopUpPackage(false, nullptr, true, false));
    auto* popup = Showing<SamePriceBiggerPrizeRotationPopUp>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->currentConcept, EConcept::CC2);
    EXPECT_EQ(IapShows(), (std::vector<std::string>{"ro2_spbp1_2", "ro2_spbp1_3"}));
    ASSERT_EQ(popup->lockButtonContainers.size(), 3u);
    // Completed: the tick alone; Unlocked: the buy button; Locked: the locked button.
    auto shown = [&](size_t i) {
        LockButtonContainer* c = popup->lockButtonContainers[i].Get();
        return std::vector<bool>{c->tick->activeSelf(), c->unlockedButton->gameObject().activeSelf(),
                                 c->lockedButton->gameObject().activeSelf()};
    };
    EXPECT_EQ(shown(0), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(shown(1), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(shown(2), (std::vector<bool>{false, false, true}));
    // The product ids stay tied to the step's position whatever its lock state, so a bought or
    // locked step still names its own product.
    for (size_t i = 0; i < 3; ++i) {
        auto* product = popup->lockButtonContainers[i]->gameObject().GetComponentInChildren<platform::ProductButton>(true);
        EXPECT_EQ(product->productId, "rot.sp." + std::to_string(i));
    }
    // Step 1 sells product 1; its purchase reopens the popup at step 2.
    const int32_t coins = Data().Coin();
    EXPECT_EQ(Buy("rot.sp.1").outcome, "granted");
    engine->RunFrames(1);
    // The steps grant 200, 201 and 202 coins, so a grant from the wrong step would show up as a
    // wrong sum.
    EXPECT_EQ(Data().Coin(), coins + 201);
    FinishSplash();
    EXPECT_EQ(Showing<SamePriceBiggerPrizeRotationPopUp>(), popup);
    EXPECT_EQ(High().FindPayload()->currentStreakIndexBuy, 2);
}

TEST_F(RotationScreensTest, CloseRunsOnCloseAtOnceAndReleasesTheHold) {
    Start(Low(), 1);
    int closed = 0;
    ASSERT_TRUE(Low().TryToShowPopUpPackage(false, [&] { ++closed; }, true, false));
    auto* popup = Showing<SurpriseBoostIAPPopUp>();
    ASSERT_NE(popup, nullptr);
    // Closing runs onClose straight away, with no splash or frame in between, and takes the popup
    // off the handover, so later purchases aren't routed to a closed screen.
    popup->OnBtnCloseClicked();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(Low().IsShowingForPurchase());
    EXPECT_FALSE(RotationPurchaseHandover::IsRegistered(popup));
    // A purchase arriving now finds no screen: the rotation grants it from the product id.
    const int32_t coins = Data().Coin();
    EXPECT_EQ(Buy("rot.sb.0").outcome, "granted");
    // No frames are run after Buy: without a screen the coins are already there when it returns,
    // and no success popup is shown.
    EXPECT_EQ(Data().Coin(), coins + 400);
    EXPECT_EQ(Showing<PurchaseSuccessPopup>(), nullptr);
}

TEST(RotationScreenTextsTest, MultiplierLabelsAndRewardTexts) {
    const struct {
        float discount;
        const char* label;  // nullptr: unchanged
    } labels[] = {{50, "2x"}, {50.9f, "2x"}, {51, nullptr}, {60, "2.5x"}, {55, nullptr}, {65.5f, "3x"}, {66, nullptr}};
    for (const auto& c : labels) {
        SCOPED_TRACE(c.discount);
        const auto label = RotationScreenSupport::MultiplierLabel(c.discount);
        EXPECT_EQ(label.has_value(), c.label != nullptr);
        // Guards the dereference: an unexpected empty label is reported by the check above instead
        // of being read here.
        if (label && c.label) {
            EXPECT_EQ(*label, c.label);
        }
    }
    const struct {
        int32_t minutes;
        const char* text;
    } hearts[] = {{90, "1h30m"}, {120, "2h"}, {45, "45m"}, {0, ""}, {-5, ""}, {61, "1h1m"}};
    for (const auto& c : hearts) EXPECT_EQ(RewardsGroupPanel::HeartTimeText(c.minutes), c.text) << c.minutes;
}

// ------------------------------------------------------------------------------- shop items

class RotationShopItemTest : public RotationScreensTest {
  protected:
    // Builds a small shop by hand on top of the base set-up: a carousel with one unrelated panel,
    // and a manager that stays asleep until a test has started the rotation it wants.
    void SetUp() override {
        RotationScreensTest::SetUp();
        using platform::GameObject;
        GameObject* root = GameObject::CreateWith<platform::RectTransform>("Shop");
        GameObject* carousel = UiTemplate::Child(*root, "Carousel", {0, 0}, {500, 300});
        auto* scroll = carousel->AddComponent<platform::ScrollRect>();
        GameObject* viewport = UiTemplate::Child(*carousel, "Viewport");
        platform::RectTransform* viewRect = UiTemplate::RectOf(*viewport);
        // Stretched anchors with a zero size delta make the viewport fill the 500 by 300 carousel.
        viewRect->SetAnchors({0, 0}, {1, 1});
        viewRect->SetSizeDelta({0, 0});
        content = UiTemplate::Child(*viewport, "Panels");
        platform::RectTransform* contentRect = UiTemplate::RectOf(*content);
        // The content is pinned to the viewport's left edge at full height and pivots there, so it
        // starts with no width and extends to the right.
        contentRect->SetAnchors({0, 0}, {0, 1});
        contentRect->SetPivot({0, 0.5f});
        contentRect->SetSizeDelta({0, 0});
        scroll->SetViewport(viewRect);
        scroll->SetContent(contentRect);
        // Takes page 0, so the manager's item lands on page 1 and the paging test has somewhere to
        // leave to.
        UiTemplate::Child(*content, "Other");
        snap = carousel->AddComponent<platform::ScrollSnap>();
        GameObject* host = UiTemplate::Child(*root, "Manager");
        // The host is made inactive before the component is added, so the manager doesn't start
        // with its carousel and parent still unset. Tests activate it once the rotation is live.
        host->SetActive(false);
        manager = host->AddComponent<LuckyChanceShopItemManager>();
        manager->scoller = snap;
        manager->parentTf = contentRect;
        manager->onRefreshUI.AddListener([this] { ++refreshes; });
    }

    // Plain pointers into the scene; the fixture doesn't delete them, and they are of no use once
    // TearDown has reset the engine.
    platform::GameObject* content = nullptr;
    platform::ScrollSnap* snap = nullptr;
    LuckyChanceShopItemManager* manager = nullptr;
    int refreshes = 0;
};

TEST_F(RotationShopItemTest, TheItemFollowsTheLivePackageType) {
    Start(High(), 0);
    manager->gameObject().SetActive(true);
    // The cast is unchecked. It holds because Start(High(), 0) made LuckyChance the live package;
    // a null instance stays null and is caught by the next line.
    LuckyChanceIAPShopItem* item = static_cast<LuckyChanceIAPShopItem*>(manager->instance.Get());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->placement, "ro1_lc_1");
    EXPECT_EQ(item->priceTxt->text(), "$4.99");
    EXPECT_EQ(manager->indexInstancePanel, 1);
    EXPECT_EQ(refreshes, 1);
    // The ladder goes live: the next refresh removes the item and makes none.
    High().ResetPack(false);
    ASSERT_TRUE(High().EnablePack(High().Config().GetPackageAtIndex(1), 1));
    // Changing the package doesn't update the shop in this test, so the refresh is called by hand.
    // The removal raises onRefreshUI too, which takes the count from 1 to 2.
    manager->RefreshUI();
    EXPECT_EQ(manager->instance.Get(), nullptr);
    EXPECT_EQ(manager->indexInstancePanel, -1);
    EXPECT_EQ(refreshes, 2);
}

TEST_F(RotationShopItemTest, PagingSendsOneShowEventPerArrival) {
    Start(High(), 0);
    manager->gameObject().SetActive(true);
    ASSERT_NE(manager->instance.Get(), nullptr);
    engine->RunFrames(1);
    // Clears whatever placing the item recorded, so the count below covers paging alone.
    platform::Services::EmbeddedAnalytics().ClearRecords();
    snap->GoToPage(1, true);
    manager->OnPanelChanging(1, 0);  // the same notice again sends nothing
    snap->GoToPage(0, true);
    // Leaving for page 0 makes this a fresh arrival, so it sends the second event; the repeated
    // notice above was for the page already on show.
    snap->GoToPage(1, true);
    EXPECT_EQ(IapShows(), (std::vector<std::string>{"ro1_lc_1", "ro1_lc_1"}));
}

TEST_F(RotationShopItemTest, ABoughtItemGrantsAndLeavesWithItsPackage) {
    Start(High(), 0);
    manager->gameObject().SetActive(true);
    auto* item = manager->instance.Get();
    ASSERT_NE(item, nullptr);
    const int32_t coins = Data().Coin();
    BuyButton(static_cast<LuckyChanceIAPShopItem*>(item)->btnBuy.Get())->Press();
    EXPECT_TRUE(High().IsPurchasePending());
    ASSERT_TRUE(engine->RunUntil([&] { return !road.reports.empty(); }, 10));
    engine->RunFrames(2);
    EXPECT_EQ(Data().Coin(), coins + 100);
    // The package had one buy, so the purchase ends it and the manager drops the item along with
    // it.
    EXPECT_EQ(manager->instance.Get(), nullptr);
    EXPECT_NE(Showing<PurchaseSuccessPopup>(), nullptr);
}

// The shop page shows without a live package; LuckyChance goes live and its manager refreshes (as an
// item's status check makes it): the card it places is one of the carousel's panels at once, so the
// carousel can turn to it.
TEST_F(RotationScreensTest, ACardPlacedWhileTheShopPageShowsJoinsTheCarousel) {
    wiring::ShopPage();
    platform::GameObject* holder = platform::GameObject::CreateWith<platform::RectTransform>("Holder");
    // The holder is inactive while the shop is built under it, so the page comes to life in one go
    // when the holder is activated below.
    holder->SetActive(false);
    HomeShop* shop = HomeShop::Create(&holder->transform());
    ASSERT_NE(shop, nullptr);
    holder->SetActive(true);
    engine->RunFrames(2);
    platform::ScrollSnap* snap = shop->objLimitedOffer->GetComponentInChildren<platform::ScrollSnap>(true);
    auto* manager = shop->FindInLimitedOffer<LuckyChanceShopItemManager>();
    ASSERT_NE(snap, nullptr);
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->instance.Get(), nullptr);
    // Counted while no package is live, so the later +1 is the placed card and nothing else.
    const size_t before = snap->panels().size();

    Start(High(), 0);
    manager->OnRefreshUI();
    RotationIAPShopItem* card = manager->instance.Get();
    ASSERT_NE(card, nullptr);
    const std::vector<platform::RectTransform*> panels = snap->panels();
    EXPECT_EQ(panels.size(), before + 1);
    // The count alone could hide a wrong panel, so the card's own transform is looked up by
    // address. No frame runs between the refresh and this check, which is what "at once" demands.
    EXPECT_NE(std::find(panels.begin(), panels.end(), &card->transform()), panels.end());

    // The page is destroyed immediately, while its wiring and the engine still exist, and the
    // wiring is removed after it.
    platform::Object::DestroyImmediate(holder);
    wiring::UnwireShopPage();
}

}  // namespace
