// The guaranteed card-pack popup and shop page on the real purchase road: an open gold window, its
// package in the store and the purchase catalogue (with no rewards of its own), and the purchase
// manager fed by the embedded store.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "analytics/Metricove.h"
#include "events/EventPayloadStorage.h"
#include "framework/events/CommonHook.h"
#include "framework/events/IapLogicId.h"
#include "gameplay/TempData.h"
#include "home/flow/HomeFlowManager.h"
#include "home/flow/HomeFlowSteps.h"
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
#include "events/cards/CardPackInforButton.h"
#include "events/cards/ToolTipIAPBonusReward.h"
#include "shop/IAPDiscountText.h"
#include "shop/IAPManager.h"
#include "shop/IAPRewardCatalogSO.h"
#include "shop/IAPRewardCatalogService.h"
#include "shop/offers/card_packs/CardGuaranteedPackConfig.h"
#include "shop/offers/card_packs/CardGuaranteedPackPopup.h"
#include "shop/offers/card_packs/CardGuaranteedPackService.h"
#include "shop/offers/card_packs/CardGuaranteedPackShopItem.h"
#include "shop/offers/card_packs/CardGuaranteedPackStepSO.h"
#include "shop/offers/rotation/RotationIAPPopUp.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "shop/support/StoreRoad.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

using platform::DateTime;
using platform::DeviceClock;
using platform::TimeSpan;

// SetUp pins the device clock to this Unix second, so the windows the tests open start here. Time
// moves on only when a test sets the clock itself, as the one that sets it to T0 + 120 does.
constexpr int64_t T0 = 1'795'000'000;
// One id ties the pieces together: SetUp writes it into the pack config, the store catalogue and
// the reward catalogue entry. If one of the three differed, a purchase could not be traced from
// the buy button to the package's 500 coins.
constexpr const char* GoldProduct = "puzzle.tanglory.mirthwind.cardguaranteed";

// ------------------------------------------------------------------------------- texts

TEST(CardGuaranteedPackTextsTest, DiscountRoundsHalvesToEvenAndPriceIsEnUsDollars) {
    // The values ending in .5 are exact in a float, so they are true ties and go to the even
    // neighbour: 49.5 and 50.5 both give 50, 48.5 gives 48, 12.5 gives 12 and 13.5 gives 14. 33.4
    // and 66.6 are no ties and simply go to the nearest whole number.
    const struct {
        float discount;
        const char* text;
    } cases[] = {{49.5f, "50%"}, {50.5f, "50%"}, {48.5f, "48%"}, {12.5f, "12%"},
                 {13.5f, "14%"}, {33.4f, "33%"}, {66.6f, "67%"}, {0, "0%"}};
    for (const auto& c : cases) EXPECT_EQ(CardGuaranteedPackScreens::DiscountText(c.discount), c.text) << c.discount;
    UserSegmentRewardCardGuaranteedPack package;
    // Trailing zeros are dropped and thousands are not grouped: 10 reads "$10", not "$10.00", and
    // 1234.5 reads "$1234.5".
    for (const auto& [value, text] : {std::pair{6.99f, "$6.99"}, std::pair{10.f, "$10"}, std::pair{1234.5f, "$1234.5"}}) {
        package.dollarValue = value;
        EXPECT_EQ(CardGuaranteedPackScreens::PriceText(package), text);
    }
}

}  // namespace

// ------------------------------------------------------------------------------- on the purchase road

namespace {

// Builds the purchase road anew for each test and takes it down again. The screens, handlers,
// catalogues and services are reached through static accessors, so whatever one test leaves in
// them would leak into the next unless TearDown resets it.
class CardGuaranteedPackScreensTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Static screen state goes first, before anything below can open or register a screen.
        CardGuaranteedPackScreens::ResetForTests();
        // A fixed local zone of UTC+7 keeps local times, such as the season start in
        // OpenGoldWindow, independent of the machine that runs the tests.
        platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(TimeSpan::FromHours(7)));
        DeviceClock::SetUtcNow(DateTime::FromUnixTimeSeconds(T0));
        // The directory must exist before the stream below opens its file, because ofstream
        // creates no directories. Both JSON files are written before the engine is built on the
        // same resources path.
        std::filesystem::create_directories(resources.path() / "Configs");
        // One gold variant for every tier: 49.5 % off, a crossed-out true value and 500 coins.
        std::ofstream(resources.path() / "Configs" / "CardGuaranteedPackServiceConfig.json")
            << R"({"goldPackConfig":{"packType":0,"popupTemplateName":"CardGuaranteedGoldPopup","rewardsByTier":[)"
            << R"({"packageName":"gold_pack","productIapId":")" << GoldProduct
            << R"(","dollarValue":6.99,"trueValue":13.98,"discountPercent":49.5,"tiersGroup":[0,1,2,3,4,5,6],)"
            << R"("rewards":{"chestType":0,"rewards":[{"type":0,"amount":500}]}}]},)"
            << R"("rainbowPackConfig":{"packType":1,"popupTemplateName":"","rewardsByTier":[]}})";
        // The store sells the product at 6.99 on both platforms, equal to the package's
        // dollarValue, so the price on the screen and the price in the store agree.
        std::ofstream(resources.path() / "IAPProductCatalog.json")
            << R"({"products": [{"id": ")" << GoldProduct
            << R"(", "type": "Consumable", "googlePrice": "6.99", "applePrice": "6.99"}]})";
        engine = test::EngineWithTable(data.path(), resources.path(), "");
        // The record is adjusted first and then moved into GameData, so later changes have to go
        // through Data(), as SetLevel does.
        auto record = GameData::CreateGameData();
        record->isNewUser = false;
        GameData::Install(std::move(record));
        Data().SetLevel(60);
        // Popups are built from registered templates. The pack's template is looked up by the
        // popupTemplateName of the config, and a name without a template opens nothing.
        PurchaseSuccessPopup::RegisterTemplate();
        CardGuaranteedPackPopup::RegisterTemplates();
        backend_test::RunUntilReady(*engine);
        IAPRewardCatalogService::ResetInstanceForTests();
        // The entry names the product, its logic id and its pack name but lists no rewards, so the
        // 500 coins the tests count can only come from the package in the config. The pack name is
        // also the string the tests expect as the screens' placement and in the iap_show event.
        IAPRewardCatalogSO::Entry entry;
        entry.productId = GoldProduct;
        entry.logicId = IapLogicId::CardGuaranteed;
        entry.packName = "card_guaranteed_gold";
        road.Start(*engine, {entry});
        // Drops what start-up has recorded, so the tests count just the events they cause
        // themselves.
        platform::Services::EmbeddedAnalytics().ClearRecords();
    }
    // Takes things down roughly in reverse: the store road stops while the engine it was started
    // on still exists, the record is removed before the engine, and the static catalogues, hooks,
    // services, clock and zone are reset last.
    void TearDown() override {
        road.Stop();
        CardGuaranteedPackScreens::ResetForTests();
        CardGuaranteedPackService::ResetForTests();
        // A purchase raises this flag and the end of the splash lowers it again. A test that stops
        // between the two would leave it raised for the next test.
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

    // Dereferences the installed record, so it may be used only between the Install in SetUp and
    // the Install(nullptr) in TearDown.
    GameData& Data() { return *GameData::Instance(); }
    CardGuaranteedPackHandler& Gold() { return CardGuaranteedPackService::GoldHandler(); }
    // A running card season and a gold window open from now for the duration, announced as an
    // activation is.
    void OpenGoldWindow(TimeSpan duration) {
        // The season runs from one day before T0 to 29 days after it, so windows of minutes or
        // hours opened at T0 lie well inside it. The probe builds the season anew on each call and
        // captures nothing, so it does not depend on the fixture's lifetime.
        CardGuaranteedPackService::SetCardSeasonProbe([] {
            CardGuaranteedPackCardSeason season;
            season.configLoaded = season.cardCollectionFeature = season.turnOnCardEvent = true;
            season.start = DateTime::FromUnixTimeSeconds(T0).ToLocalTime().AddDays(-1);
            season.end = season.start.AddDays(30);
            return season;
        });
        auto payload = Gold().FindPayload();
        // The start is taken from the handler's own clock and conversion, so the stored seconds
        // compare directly with what the handler reads later. A window of two hours ends at now +
        // 7200.
        const int64_t now = CardGuaranteedPackHandler::ToUnix(Gold().Now());
        payload->isActive = true;
        payload->activeStartUnixTime = now;
        payload->activeEndUnixTime = now + static_cast<int64_t>(duration.TotalSeconds());
        payload->packageUserSegment = 0;
        payload->lastActivatedCycleKey = "1-2";
        // The payload is saved before the state change is announced, because listeners such as the
        // shop page manager react during Invoke and must already find the window open.
        Gold().SavePayLoad(payload);
        Gold().OnStateChanged.Invoke();
        // A failing ASSERT leaves only this helper, not the test that called it. The test runs on
        // with the failure recorded, which is why the tests still check the popup or page pointer
        // before using it.
        ASSERT_TRUE(Gold().IsEventAvailableToShow());
    }
    template <class Popup>
    static Popup* Showing() {
        // A frame that the manager still reports but whose object is inactive counts as not
        // showing, so a hidden popup gives null here.
        Popup* popup = FrameManager::Instance()->CheckShowingFrame<Popup>();
        return popup && popup->gameObject().activeSelf() ? popup : nullptr;
    }
    void FinishSplash() {
        auto* success = Showing<PurchaseSuccessPopup>();
        ASSERT_NE(success, nullptr);
        // The callback is copied out before the hide and called after it, so the purchase's
        // follow-up runs with the splash already gone from the screen. Calling this without a
        // visible success popup fails the first assertion and runs nothing.
        auto finish = success->ActionOnFinishSplash();
        success->Hide(nullptr, true);
        ASSERT_TRUE(finish);
        finish();
    }
    // Gives the pack names of the iap_show events in the order they were recorded. An event
    // without a pack_name parameter adds nothing to the list, and one sent twice appears twice,
    // which is what the paging test relies on.
    static std::vector<std::string> IapShows() {
        std::vector<std::string> names;
        for (const auto& event : platform::Services::EmbeddedAnalytics().Events("iap_show"))
            for (const auto& p : event.parameters)
                if (p.name == "pack_name") names.push_back(std::get<std::string>(p.value));
        return names;
    }
    // Finds the product button below the root and then the plain button on the same object. The
    // result is null when the root holds no product button, and the tests press it unchecked, so
    // pass the buy root of a screen that is open.
    static platform::Button* BuyButton(platform::GameObject* root) {
        auto* product = CardGuaranteedPackScreens::StoreButton(root);
        return product ? product->GetComponent<platform::Button>() : nullptr;
    }
    // Taps the buy button with the store's answer held back, as while its dialog is up; the
    // transaction id of the pending payment.
    std::string TapAndHoldTheStore(platform::GameObject* buyRoot) {
        // The order matters: the hold applies to the next purchase, so it has to be set before the
        // press starts one.
        platform::Services::EmbeddedStore().PendNext();
        BuyButton(buyRoot)->Press();
        // The press is given two frames to reach the store before the list of initiated purchases
        // is read.
        engine->RunFrames(2);
        const auto& purchases = platform::Services::EmbeddedStore().Initiated();
        // An empty id means that no purchase reached the store. Callers must check for it before
        // they settle the payment.
        return purchases.empty() ? std::string() : purchases.back().transactionId;
    }

    // Members are destroyed in reverse order, so both directories outlive the engine and the road,
    // which work on files inside them.
    test::TempDir data, resources;
    std::unique_ptr<platform::Engine> engine;
    test::StoreRoad road;
    // Capturing starts when the fixture is constructed, before SetUp, so messages logged during
    // start-up are held as well.
    platform::ScopedLogCapture log;
};

// No frames are run between the close and the checks, so the callback, the release of the hold and
// the hide all have to happen inside OnBtnCloseClicked itself.
TEST_F(CardGuaranteedPackScreensTest, PopupShowsThePackAndItsCloseReleasesTheHoldAtOnce) {
    OpenGoldWindow(TimeSpan::FromHours(2));
    int closed = 0;
    CardGuaranteedPackPopup* popup = CardGuaranteedPackPopup::Open(ECardGuaranteedPackType::Gold, false,
                                                                           [&] { ++closed; });
    ASSERT_NE(popup, nullptr);
    // The three labels come from three config fields: 6.99 from dollarValue, 49.5 rounded to 50%
    // from discountPercent, and the crossed-out 13.98 from trueValue.
    EXPECT_EQ(popup->priceTxt->text(), "$6.99");
    EXPECT_EQ(popup->discountPercentTxt->text(), "50%");
    EXPECT_EQ(popup->discountTxt->_txtPriceDiscount->text(), "$13.98");
    EXPECT_EQ(popup->placement, "card_guaranteed_gold");
    EXPECT_EQ(IapShows(), std::vector<std::string>{"card_guaranteed_gold"});
    EXPECT_EQ(CardGuaranteedPackScreens::StoreButton(popup->btnBuyRoot.Get())->productId, GoldProduct);
    // While the popup is open it holds the offer, and opening it counts as one show in the stored
    // payload. The hold ends with the close.
    EXPECT_TRUE(Gold().IsShowingForPurchase);
    EXPECT_EQ(Gold().FindPayload()->currentNumberShowPopUp, 1);
    EXPECT_TRUE(Gold().FindPayload()->hasShownPopUpEver);

    popup->OnBtnCloseClicked();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(Gold().IsShowingForPurchase);
    EXPECT_EQ(Showing<CardGuaranteedPackPopup>(), nullptr);
}

// Follows one purchase from tap to splash: the coins are granted and the popup disappears first,
// while the hide and close callbacks wait for the splash to finish.
TEST_F(CardGuaranteedPackScreensTest, ABuyHoldsTheHiddenNoticeUntilTheSplashEnds) {
    OpenGoldWindow(TimeSpan::FromHours(2));
    int closed = 0;
    int hidden = 0;
    CardGuaranteedPackPopup* popup = CardGuaranteedPackPopup::Open(ECardGuaranteedPackType::Gold, true,
                                                                           [&] { ++closed; });
    ASSERT_NE(popup, nullptr);
    popup->SetActionHide([&](FrameBase*) { ++hidden; });
    // The balance is read before the tap, so the check measures the 500 coins added and not
    // whatever amount a fresh record starts with.
    const int32_t coins = Data().Coin();
    BuyButton(popup->btnBuyRoot.Get())->Press();
    // The purchase takes several frames, so the test waits for the road's first report and then
    // gives the screens two more frames to follow.
    ASSERT_TRUE(engine->RunUntil([&] { return !road.reports.empty(); }, 10));
    engine->RunFrames(2);
    EXPECT_EQ(Data().Coin(), coins + 500);
    EXPECT_EQ(Showing<CardGuaranteedPackPopup>(), nullptr);
    EXPECT_EQ(hidden, 0) << "the hidden notice went out at the hide";
    // At this point the grant is done and the window is closed for the cycle, but the coin bar is
    // still paused. It resumes only when the splash ends.
    EXPECT_TRUE(TempData::IsPauseUpdateCoinBar);
    EXPECT_FALSE(Gold().IsEventActive());
    EXPECT_TRUE(Gold().FindPayload()->purchasedInCurrentCycle);
    FinishSplash();
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(TempData::IsPauseUpdateCoinBar);
}

// No tap held the window (a purchase the store delivers late, or left over from an earlier run):
// the screen has nothing to sell any more, but the paid package is still granted, once.
TEST_F(CardGuaranteedPackScreensTest, APurchaseCompletingAfterTheOfferClosedIsStillGrantedOnce) {
    OpenGoldWindow(TimeSpan::FromHours(2));
    CardGuaranteedPackPopup* popup = CardGuaranteedPackPopup::Open(ECardGuaranteedPackType::Gold, false, nullptr);
    ASSERT_NE(popup, nullptr);
    // Closes the window under the open popup, so the popup is still there when the purchase
    // completes but has no active package behind it.
    Gold().DeactivateKeepHistory(Gold().FindPayload());
    const int32_t coins = Data().Coin();
    // Buys through the road and not through the popup's button, so no tap marks a purchase as
    // pending on the handler.
    road.Buy(*engine, GoldProduct);
    engine->RunFrames(3);
    EXPECT_EQ(Data().Coin(), coins + 500);
    // The Vietnamese log line says that the purchase is done but the pack is no longer active. It
    // shows that the popup took its no-sale path, so the 500 coins came from the verified purchase
    // and not from the screen.
    EXPECT_TRUE(log->Contains("Gold: purchase xong nhưng gói không còn active")) << "the screen itself sells nothing";
    EXPECT_FALSE(Gold().FindPayload()->isActive) << "the closed window stays closed";
    ASSERT_FALSE(road.reports.empty());
    const std::string transaction = road.reports.back().transactionId;
    // Resolving is keyed by the transaction: handing in the id that was already reported grants
    // nothing, and the balance stays at 500 above its start.
    EXPECT_TRUE(CardGuaranteedPackService::ResolveVerifiedPurchase(GoldProduct, transaction).granted.empty())
        << "the same transaction again";
    EXPECT_EQ(Data().Coin(), coins + 500);
}

TEST_F(CardGuaranteedPackScreensTest, ALauncherWithoutATemplateShowsAndMarksNothing) {
    OpenGoldWindow(TimeSpan::FromHours(2));
    // A reference into the shared config object, so the new name is what Open reads. It is put
    // back right after the call, before the checks.
    std::string& name = CardGuaranteedPackServiceConfig::Instance()->goldPackConfig.popupTemplateName;
    const std::string kept = name;
    name = "NoSuchPopup";
    EXPECT_EQ(CardGuaranteedPackPopup::Open(ECardGuaranteedPackType::Gold, true, nullptr), nullptr);
    name = kept;
    EXPECT_TRUE(log->Contains("[CardGuaranteedPack] Gold: không push được popup 'NoSuchPopup'"));
    // A popup that could not be pushed must leave no trace. A counted show or a remaining hold
    // here would affect the offer although the player saw nothing.
    EXPECT_EQ(Gold().FindPayload()->currentNumberShowPopUp, 0);
    EXPECT_FALSE(Gold().IsShowingForPurchase);
}

// An empty behaviour whose one use is to be the object that runs the flow's coroutine.
class FlowHost : public platform::Behaviour {};

// The gold step alone in a home flow: it opens the popup and the flow waits for the popup to resume it.
class CardGuaranteedPackFlowTest : public CardGuaranteedPackScreensTest {
  protected:
    // Builds a profile with the gold step as its single step, starts it with the trigger for
    // returning from a game and waits for the popup. The result is null if the popup does not
    // appear in time, so open the window first and check the pointer.
    CardGuaranteedPackPopup* StartFlow() {
        flow = platform::GameObject::Create("Flow")->AddComponent<HomeFlowManager>();
        auto* profile = platform::ScriptableObject::CreateInstance<HomeFlowProfile>();
        flow->flowProfile = profile;
        auto* step = platform::ScriptableObject::CreateInstance<CardGuaranteedPackStepSO>();
        step->stepName = platform::TypeName<CardGuaranteedPackStepSO>();
        profile->steps.emplace_back(step);
        auto* host = platform::GameObject::Create("Host")->AddComponent<FlowHost>();
        host->StartCoroutine(flow->StartFlow(HomeFlowTrigger::GameToHome));
        engine->RunUntil([&] { return Showing<CardGuaranteedPackPopup>() != nullptr; }, 30);
        return Showing<CardGuaranteedPackPopup>();
    }
    // False means that the flow was still running when the wait ran out. The tests use it both
    // ways: EXPECT_FALSE spends the whole wait to show that the flow is held, and EXPECT_TRUE
    // returns as soon as the flow finishes.
    bool FlowEnds() {
        return engine->RunUntil([&] { return !flow->IsRunningFlow(); }, 60);
    }
    HomeFlowManager* flow = nullptr;
};

// With no purchase under way, closing the popup is enough to let the flow go on.
TEST_F(CardGuaranteedPackFlowTest, ClosingResumesTheFlowAfterTheHide) {
    OpenGoldWindow(TimeSpan::FromHours(2));
    CardGuaranteedPackPopup* popup = StartFlow();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isShowFromHomeFlow);
    EXPECT_FALSE(FlowEnds()) << "the flow went on while the popup was open";
    popup->OnBtnCloseClicked();
    EXPECT_TRUE(FlowEnds());
}

// Unlike a plain close, a purchase hides the popup without resuming the flow. The flow stays held
// while the success splash is up, and the splash's finish callback releases it.
TEST_F(CardGuaranteedPackFlowTest, ABuyResumesTheFlowOnlyWhenTheSplashEnds) {
    OpenGoldWindow(TimeSpan::FromHours(2));
    CardGuaranteedPackPopup* popup = StartFlow();
    ASSERT_NE(popup, nullptr);
    BuyButton(popup->btnBuyRoot.Get())->Press();
    ASSERT_TRUE(engine->RunUntil([&] { return Showing<PurchaseSuccessPopup>() != nullptr; }, 10));
    EXPECT_FALSE(FlowEnds()) << "the flow went on before the splash ended";
    FinishSplash();
    EXPECT_TRUE(FlowEnds());
}

// ------------------------------------------------------------------------------- shop page

class CardGuaranteedPackShopPageTest : public CardGuaranteedPackScreensTest {
  protected:
    // The base SetUp has to run first, since the objects below are created on the engine it
    // builds. The result is a small carousel with one page already in it, and a manager that stays
    // switched off until a test activates it.
    void SetUp() override {
        CardGuaranteedPackScreensTest::SetUp();
        using platform::GameObject;
        GameObject* root = GameObject::CreateWith<platform::RectTransform>("Shop");
        GameObject* carousel = UiTemplate::Child(*root, "Carousel", {0, 0}, {500, 300});
        auto* scroll = carousel->AddComponent<platform::ScrollRect>();
        GameObject* viewport = UiTemplate::Child(*carousel, "Viewport");
        platform::RectTransform* viewRect = UiTemplate::RectOf(*viewport);
        // The viewport is stretched over the whole carousel, while the content below is fixed to
        // the left edge at full height with its pivot there, so that pages extend it to the right.
        viewRect->SetAnchors({0, 0}, {1, 1});
        viewRect->SetSizeDelta({0, 0});
        GameObject* content = UiTemplate::Child(*viewport, "Panels");
        platform::RectTransform* contentRect = UiTemplate::RectOf(*content);
        contentRect->SetAnchors({0, 0}, {0, 1});
        contentRect->SetPivot({0, 0.5f});
        contentRect->SetSizeDelta({0, 0});
        scroll->SetViewport(viewRect);
        scroll->SetContent(contentRect);
        // This page takes index 0, so the gold page the manager adds lands at index 1. The index
        // checks and the paging test depend on it.
        UiTemplate::Child(*content, "Other");
        snap = carousel->AddComponent<platform::ScrollSnap>();
        GameObject* host = UiTemplate::Child(*root, "Manager");
        // The host is switched off before the manager is added, so that the pack type, scroller,
        // parent and listener are all in place before the manager begins to follow the offer.
        host->SetActive(false);
        manager = host->AddComponent<CardGuaranteedPackShopItemManager>();
        manager->packType = ECardGuaranteedPackType::Gold;
        manager->scoller = snap;
        manager->parentTf = contentRect;
        // Counts the manager's refresh notices, so a test can tell that an offer change did not
        // reach it.
        manager->onRefreshUI.AddListener([this] { ++refreshes; });
    }

    platform::ScrollSnap* snap = nullptr;
    CardGuaranteedPackShopItemManager* manager = nullptr;
    int refreshes = 0;
};

// Takes the page through its life: none without a window, created when the window is announced,
// removed when it closes, and no reaction once the manager is disabled. No frames are run, so each
// change happens inside the notification itself.
TEST_F(CardGuaranteedPackShopPageTest, ThePageFollowsTheOfferState) {
    manager->gameObject().SetActive(true);
    EXPECT_EQ(manager->instance.Get(), nullptr);
    OpenGoldWindow(TimeSpan::FromHours(2));  // raises OnStateChanged
    CardGuaranteedPackShopItem* item = manager->instance.Get();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(manager->indexInstancePanel, 1);
    EXPECT_EQ(item->placement, "card_guaranteed_gold");
    EXPECT_EQ(item->priceTxt->text(), "$6.99");
    EXPECT_EQ(item->discountPercentTxt->text(), "50%");
    Gold().DeactivateKeepHistory(Gold().FindPayload());
    EXPECT_EQ(manager->instance.Get(), nullptr);
    // An index of -1 goes with having no page.
    EXPECT_EQ(manager->indexInstancePanel, -1);
    // A disabled manager no longer follows the offer.
    manager->gameObject().SetActive(false);
    // Opening the window again raises the same state change as before. An equal count afterwards
    // shows that the disabled manager did not handle it.
    const int before = refreshes;
    OpenGoldWindow(TimeSpan::FromHours(2));
    EXPECT_EQ(refreshes, before);
}

// The shop cell's pack icon opens the page's card-pack tooltip on the gold pack.
TEST_F(CardGuaranteedPackShopPageTest, ThePackIconOpensThePackTooltip) {
    // The tooltip is handed to the manager before activation, and so before the window creates the
    // shop item whose icon opens it.
    ToolTipIAPBonusReward* tooltip = ToolTipIAPBonusReward::Build(manager->gameObject(), "CardPackTooltip");
    manager->toolTipCardInfor = tooltip;
    manager->gameObject().SetActive(true);
    OpenGoldWindow(TimeSpan::FromHours(2));
    CardGuaranteedPackShopItem* item = manager->instance.Get();
    ASSERT_NE(item, nullptr);
    ASSERT_NE(item->btnCardIcon.Get(), nullptr);
    ASSERT_NE(item->btnCardIcon->btn.Get(), nullptr);
    item->btnCardIcon->btn->OnClicked.Invoke();
    EXPECT_TRUE(tooltip->IsShowing());
    EXPECT_EQ(tooltip->ShownData().type, CardPackType::Gold);
    item->HideToolTip();
    EXPECT_FALSE(tooltip->IsShowing());
}

// Traces the paging: arriving on page 1 sends one event, the repeated notice sends none, page 0
// sends none, and coming back to page 1 sends the second. Two names in the list are therefore
// exactly right.
TEST_F(CardGuaranteedPackShopPageTest, PagingSendsTheShowEventOnEachArrival) {
    OpenGoldWindow(TimeSpan::FromHours(2));
    manager->gameObject().SetActive(true);
    ASSERT_NE(manager->instance.Get(), nullptr);
    // Creating the page and its first frame may record events of their own. They are cleared so
    // that only the paging below is counted.
    engine->RunFrames(1);
    platform::Services::EmbeddedAnalytics().ClearRecords();
    snap->GoToPage(1, true);
    manager->OnPanelChanging(1, 0);  // the same notice again sends nothing
    snap->GoToPage(0, true);
    snap->GoToPage(1, true);
    EXPECT_EQ(IapShows(), (std::vector<std::string>{"card_guaranteed_gold", "card_guaranteed_gold"}));
}

// The window ends while the store dialog of a shop purchase is up: the page's tap holds the offer
// as the popup does, so the window check leaves it open and the paid pack is granted.
TEST_F(CardGuaranteedPackShopPageTest, AShopPurchaseHoldsTheOfferThroughTheStoreDialog) {
    // The window lasts 60 seconds and the clock is later set to T0 + 120, so it has been over for
    // a minute when the check runs.
    OpenGoldWindow(TimeSpan::FromMinutes(1));
    manager->gameObject().SetActive(true);
    CardGuaranteedPackShopItem* item = manager->instance.Get();
    ASSERT_NE(item, nullptr);
    const std::string transaction = TapAndHoldTheStore(item->btnBuyRoot.Get());
    ASSERT_FALSE(transaction.empty());
    EXPECT_TRUE(Gold().IsPurchasePending());
    DeviceClock::SetUtcNow(DateTime::FromUnixTimeSeconds(T0 + 120));
    // Without a pending purchase this check would be free to close the expired window. The pending
    // mark set by the tap keeps it open until the store answers.
    Gold().ValidateActiveWindow();
    EXPECT_TRUE(Gold().IsEventActive());
    const int32_t coins = Data().Coin();
    // Completes the held payment as paid. Its grant closes the window and clears the pending mark
    // together, so the expired offer does not stay open afterwards.
    ASSERT_TRUE(platform::Services::EmbeddedStore().SettlePending(transaction, true));
    ASSERT_TRUE(engine->RunUntil([&] { return !road.reports.empty(); }, 10));
    engine->RunFrames(2);
    EXPECT_EQ(Data().Coin(), coins + 500);
    EXPECT_FALSE(Gold().IsEventActive());
    EXPECT_FALSE(Gold().IsPurchasePending());
    ASSERT_NE(Showing<PurchaseSuccessPopup>(), nullptr);
    FinishSplash();
    EXPECT_EQ(manager->instance.Get(), nullptr);
}

// A cancelled purchase ends only the hold. The two-hour window is still running, so the offer
// stays active and can be bought again.
TEST_F(CardGuaranteedPackShopPageTest, AFailedShopPurchaseReleasesTheHold) {
    OpenGoldWindow(TimeSpan::FromHours(2));
    manager->gameObject().SetActive(true);
    ASSERT_NE(manager->instance.Get(), nullptr);
    // As with the held payment, the cancel is set for the next purchase and must come before the
    // press.
    platform::Services::EmbeddedStore().CancelNext();
    BuyButton(manager->instance->btnBuyRoot.Get())->Press();
    engine->RunFrames(3);
    EXPECT_FALSE(Gold().IsPurchasePending());
    EXPECT_TRUE(Gold().IsEventActive());
}

}  // namespace
