#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/MediationManager.h"
#include "ads/RuzIRE.h"
#include "analytics/Metricove.h"
#include "framework/events/CommonHook.h"
#include "gameplay/TempData.h"
#include "gameplay/level/GameManager.h"
#include "ui_kit/frames/FrameManager.h"
#include "home/screen/HomeFrame.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/input/Input.h"
#include "platform/services/Services.h"
#include "platform/services/store/ProductButton.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "remote_config/BackendTestSupport.h"
#include "player_data/record/GameData.h"
#include "shop/IAPItemView.h"
#include "shop/IAPRewardCatalogSO.h"
#include "shop/IAPRewardCatalogService.h"
#include "shop/vip/NoAdsBanner.h"
#include "shop/NoAdsPopup.h"
#include "shop/vip/NoAdsVipPass.h"
#include "shop/vip/NoAdsVipPassConfigSO.h"
#include "shop/vip/NoAdsVipPassPopup.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"
#include "ui_kit/kit/KitButton.h"

namespace {

using platform::GameObject;

// The bundle popup and the banner button on a player at level 12, with the VIP pass on sale from
// level 5 (packs of 1 and 7 days) and no-ads not owned. Popups come from the persistent popup
// manager; an event system lets taps go through the input layer like a finger's.
class NoAdsPopupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::DeviceClock::SetUtcNow(platform::DateTime::FromUnixTimeSeconds(1'780'000'000));
        engine = test::EngineWithTable(
            data.path(), resources.path(),
            R"({"VariableName": "no_ads_limited_time_wtix_packs_eligible", "Type": 1, "DefaultValue": "true"},
               {"VariableName": "lv_no_ads_eligible", "Type": 0, "DefaultValue": "5"})");
        auto record = GameData::CreateGameData();
        record->isNewUser = false;
        record->level = 12;
        GameData::Install(std::move(record));
        vipConfig = platform::ScriptableObject::CreateInstance<NoAdsVipPassConfigSO>();
        vipConfig->packs.resize(2);
        vipConfig->packs[0].days = 1;
        vipConfig->packs[0].logicId = IapLogicId::NoAdsVipPass1D;
        vipConfig->packs[0].productId = "test.vip1";
        vipConfig->packs[1].days = 7;
        vipConfig->packs[1].logicId = IapLogicId::NoAdsVipPass7D;
        vipConfig->packs[1].productId = "test.vip7";
        NoAdsVipPass::SetConfig(vipConfig);
        NoAdsPopup::RegisterTemplate();
        NoAdsVipPassPopup::RegisterTemplate();
        frames = FrameManager::Instance();
        ASSERT_NE(frames, nullptr);
        auto* events = GameObject::Create("EventSystem");
        events->AddComponent<platform::EventSystem>();
        events->AddComponent<platform::StandaloneInputModule>();
        NoAdsBanner::OnClickedNoAds.Add(countTaps);
    }
    void TearDown() override {
        NoAdsBanner::OnClickedNoAds.Remove(countTaps);
        NoAdsVipPass::ResetState();
        IAPRewardCatalogService::ResetInstanceForTests();
        MediationManager::IsShowingAds = false;
        TempData::ShouldStartPlayLevelSequence = true;
        Metricove::Data().IAPPlacement = IAPPlacement::none;
        engine.reset();
        platform::Input::Reset();
        platform::Services::Reset();
        GameData::Install(nullptr);
        platform::DeviceClock::Reset();
    }

    void backendReady() {
        backend_test::RunUntilReady(*engine);
        platform::Services::EmbeddedAnalytics().ClearRecords();
    }
    NoAdsBanner* MakeBanner() {
        auto* root = GameObject::Create("Banner");
        root->SetActive(false);
        auto* banner = root->AddComponent<NoAdsBanner>();
        auto* button = GameObject::Create("BtnNoAds", &root->transform());
        button->AddComponent<platform::Button>();
        banner->btnNoAds = button->AddComponent<KitButton>();
        root->SetActive(true);
        engine->RunFrames(1);
        return banner;
    }
    NoAdsPopup* OpenPopup() {
        NoAdsPopup* popup = nullptr;
        frames->FindActiveFrame(popup);
        return popup;
    }
    NoAdsVipPassPopup* OpenVip() {
        NoAdsVipPassPopup* popup = nullptr;
        frames->FindActiveFrame(popup);
        return popup;
    }
    void Tap(const platform::Ref<KitButton>& button) {
        ASSERT_TRUE(button);
        button->UiButton()->Press();
    }
    // A finger down and up away from every button.
    void TapOutside() {
        platform::Input::TouchDown(3, {5, 5});
        engine->RunFrames(1);
        platform::Input::TouchUp(3);
        engine->RunFrames(1);
    }

    test::TempDir data;
    test::TempDir resources;
    std::unique_ptr<platform::Engine> engine;
    NoAdsVipPassConfigSO* vipConfig = nullptr;
    FrameManager* frames = nullptr;
    int taps = 0;
    platform::Delegate<> countTaps{[this] { ++taps; }};
};

// After the bundle popup the banner opened, the VIP offer follows only when the player closed it
// without buying, still lacks no-ads and a VIP pack can be sold.
TEST_F(NoAdsPopupTest, TheBannerChainsTheVipOfferOnlyAfterAPlainClose) {
    enum class End { Close, Purchase, CloseAfterNoAds, CloseBelowVipLevel };
    struct Case {
        const char* name;
        End end;
        bool vipShown;
    };
    const Case cases[] = {{"closed", End::Close, true},
                          {"bought", End::Purchase, false},
                          {"no-ads owned meanwhile", End::CloseAfterNoAds, false},
                          {"no VIP pack for sale", End::CloseBelowVipLevel, false}};
    NoAdsBanner* banner = MakeBanner();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (NoAdsVipPassPopup* vip = OpenVip()) vip->Hide(nullptr, true);
        Metricove::Data().IAPPlacement = IAPPlacement::none;

        banner->OnClickNoAds();
        NoAdsPopup* popup = OpenPopup();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(Metricove::Data().IAPPlacement, IAPPlacement::banner_btn_x);
        EXPECT_TRUE(popup->HasOnClose());
        switch (c.end) {
            case End::Close:
                break;
            case End::Purchase:
                popup->OnPurchaseComplete(platform::StoreProduct{});
                EXPECT_FALSE(popup->HasOnClose());
                break;
            case End::CloseAfterNoAds:
                RuzIRE::SetIsNoAds(true);
                break;
            case End::CloseBelowVipLevel:
                GameData::Instance()->level = 3;
                break;
        }
        if (popup->gameObject().activeSelf()) Tap(popup->btnClose);
        EXPECT_FALSE(popup->gameObject().activeSelf());

        NoAdsVipPassPopup* vip = OpenVip();
        EXPECT_EQ(vip != nullptr, c.vipShown);
        if (vip) { EXPECT_EQ(vip->Placement(), IAPPlacement::banner_btn_x); }
        GameData::Instance()->level = 12;
    }
}

// The entry scene's button as built: hidden until a level start at the eligible level shows it; then
// a finger's tap on it opens the bundle popup.
TEST_F(NoAdsPopupTest, TheBuiltBannerButtonOpensTheBundleWhenTapped) {
    auto* canvas = GameObject::CreateWith<platform::RectTransform>("Canvas");
    canvas->AddComponent<platform::Canvas>();
    NoAdsBanner* banner = NoAdsBanner::Build(*canvas);
    banner->Init();
    engine->RunFrames(2);
    EXPECT_TRUE(banner->IsShown());
    EXPECT_FALSE(banner->IsButtonShown());
    CommonHook::InvokeOnStartLevel();
    ASSERT_TRUE(banner->IsButtonShown());

    ASSERT_TRUE(platform::UIPointer::Click(&banner->btnNoAds->gameObject()));
    engine->RunFrames(3);
    EXPECT_EQ(taps, 1);
    NoAdsPopup* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->HasOnClose());
}

// Every tap raises the tap event; it opens the popup only when nothing holds it back, and the
// placement is left alone only while the home input is blocked.
TEST_F(NoAdsPopupTest, ATapOpensNothingWhileSomethingHoldsItBack) {
    NoAdsBanner* banner = MakeBanner();

    auto* home = GameObject::Create("Home")->AddComponent<HomeFrame>();
    home->blockInputPanel = GameObject::Create("Blocker", &home->transform());
    home->BlockInput();
    banner->OnClickNoAds();
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(OpenPopup(), nullptr);
    EXPECT_EQ(Metricove::Data().IAPPlacement, IAPPlacement::none) << "blocked home: no placement";
    platform::Object::DestroyImmediate(&home->gameObject());

    auto* level = GameObject::Create("GameManager")->AddComponent<GameManager>();
    level->isGameOver = true;
    banner->OnClickNoAds();
    EXPECT_EQ(taps, 2);
    EXPECT_EQ(OpenPopup(), nullptr);
    EXPECT_EQ(Metricove::Data().IAPPlacement, IAPPlacement::banner_btn_x);
    level->isGameOver = false;
    banner->OnClickNoAds();
    NoAdsPopup* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);

    // Already open: the second tap pushes nothing and keeps the close action.
    popup->Init(nullptr);
    banner->OnClickNoAds();
    EXPECT_EQ(taps, 4);
    EXPECT_FALSE(popup->HasOnClose());
    platform::Object::DestroyImmediate(&level->gameObject());
}

// The cached popup: each showing reports itself and holds ads back; a close runs the opener's
// action once however often it is tapped, lets ads run again and lets a waiting level start; a
// bought bundle lets ads run again too and drops the action.
TEST_F(NoAdsPopupTest, ShowingHoldsAdsAndACloseRunsItsActionOnce) {
    backendReady();
    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE(showing);
        int closes = 0;
        NoAdsPopup* popup = frames->Push<NoAdsPopup>();
        ASSERT_NE(popup, nullptr);
        popup->Init([&] {
            ++closes;
            EXPECT_FALSE(MediationManager::IsShowingAds) << "lowered before the action, which may raise it again";
        });
        EXPECT_TRUE(MediationManager::IsShowingAds);
        EXPECT_EQ(Metricove::Data().IAPShowType, IAPShowType::pack);
        TempData::ShouldStartPlayLevelSequence = false;
        Tap(popup->btnClose);
        Tap(popup->btnClose);
        popup->OnClickClose();
        EXPECT_EQ(closes, 1);
        EXPECT_FALSE(popup->gameObject().activeSelf());
        EXPECT_FALSE(MediationManager::IsShowingAds);
        EXPECT_TRUE(TempData::ShouldStartPlayLevelSequence);
    }
    const auto shows = platform::Services::EmbeddedAnalytics().Events("iap_show");
    ASSERT_EQ(shows.size(), 2u);
    EXPECT_EQ(platform::Services::EmbeddedAnalytics().Events(NoAdsPopup::ShowEvent).size(), 2u);

    int closes = 0;
    NoAdsPopup* popup = frames->Push<NoAdsPopup>();
    popup->Init([&] { ++closes; });
    popup->OnPurchaseComplete(platform::StoreProduct{});
    EXPECT_FALSE(popup->gameObject().activeSelf());
    EXPECT_FALSE(MediationManager::IsShowingAds) << "a bought bundle must not keep ads held back";
    EXPECT_FALSE(popup->HasOnClose());
    // The next showing's close runs nothing left over from the bought one.
    frames->Push<NoAdsPopup>();
    Tap(popup->btnClose);
    EXPECT_EQ(closes, 0);
}

// The card and the buy button follow the catalogue's bundle entry; without one they keep the
// template's state.
TEST_F(NoAdsPopupTest, TheCardFollowsTheCatalogueEntryOrKeepsItsTemplate) {
    // Without a catalogue entry (first popup made here).
    {
        NoAdsPopup* popup = frames->Push<NoAdsPopup>();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->btnBuy->productId, "puzzle.tanglory.mirthwind.puzzle.noadsbundle");
        EXPECT_EQ(popup->noAdsIAPItemView->productId(), "");
        platform::Object::DestroyImmediate(&popup->gameObject());
    }
    IAPRewardCatalogSO catalogSO;
    IAPRewardCatalogSO::Entry entry;
    entry.productId = "test.bundle";
    entry.logicId = IapLogicId::NoAdBundle;
    entry.rewards = {Reward(Reward::Type::Coins, 1500)};
    catalogSO.entries.push_back(entry);
    IAPRewardCatalogService catalogue;
    catalogue.Init(&catalogSO);
    FrameManager* fresh = FrameManager::Instance();
    NoAdsPopup* popup = fresh->Push<NoAdsPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->btnBuy->productId, "test.bundle");
    EXPECT_EQ(popup->noAdsIAPItemView->productId(), "test.bundle");
    EXPECT_EQ(popup->noAdsIAPItemView->coinText->text(), "1500");
}

// The bubble through real taps: the info button opens it; any press while it is open closes it,
// and the press that closed it on the info button does not reopen it until the finger is lifted
// and tapped again.
TEST_F(NoAdsPopupTest, ThePressThatClosesTheBubbleDoesNotReopenIt) {
    NoAdsPopup* popup = frames->Push<NoAdsPopup>();
    ASSERT_NE(popup, nullptr);
    GameObject* bubble = popup->infoPopup.Get();
    ASSERT_NE(bubble, nullptr);
    EXPECT_FALSE(bubble->activeSelf());
    EXPECT_EQ(popup->InfoPopupShownScale(), (platform::Vector3{1, 1, 1}));
    GameObject* info = &popup->btnInfo->gameObject();
    auto settle = [&] { engine->RunFrames(30); };

    ASSERT_TRUE(platform::UIPointer::Click(info));
    engine->RunFrames(2);
    EXPECT_TRUE(popup->IsInfoPopupShown());
    settle();
    EXPECT_TRUE(bubble->activeSelf());
    EXPECT_EQ(bubble->transform().localScale(), (platform::Vector3{1, 1, 1}));

    // Tapping the info button while open: closed by the press, not reopened by the release.
    ASSERT_TRUE(platform::UIPointer::Click(info));
    engine->RunFrames(2);
    settle();
    EXPECT_FALSE(popup->IsInfoPopupShown());
    EXPECT_FALSE(popup->IsInfoClickSuppressed());
    EXPECT_FALSE(bubble->activeSelf());

    // A fresh tap opens it; a tap anywhere else closes it.
    ASSERT_TRUE(platform::UIPointer::Click(info));
    engine->RunFrames(2);
    EXPECT_TRUE(popup->IsInfoPopupShown());
    TapOutside();
    settle();
    EXPECT_FALSE(popup->IsInfoPopupShown());
    EXPECT_FALSE(bubble->activeSelf());

    // The next showing starts with the bubble closed.
    ASSERT_TRUE(platform::UIPointer::Click(info));
    engine->RunFrames(2);
    popup->Hide(nullptr, true);
    frames->Push<NoAdsPopup>();
    EXPECT_FALSE(popup->IsInfoPopupShown());
    EXPECT_FALSE(bubble->activeSelf());
    EXPECT_EQ(bubble->transform().localScale(), (platform::Vector3{0, 0, 0}));
}

}  // namespace
