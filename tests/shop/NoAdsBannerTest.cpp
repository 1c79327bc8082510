#include <gtest/gtest.h>

#include <memory>

#include "ads/MediationManager.h"
#include "ads/RuzIRE.h"
#include "ads/support/MediationRoad.h"
#include "boot/wiring/Wiring.h"
#include "gameplay/TempData.h"
#include "framework/events/CommonHook.h"
#include "framework/events/GameConst.h"
#include "ads/FitPositionWithAds.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/ui/RectTransform.h"
#include "player_data/record/GameData.h"
#include "shop/vip/NoAdsBanner.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"
#include "ui_kit/kit/KitButton.h"

namespace {

const platform::Vector2 kWithBanner{0, 120};
const platform::Vector2 kNoBanner{0, 0};

// The banner button with its bottom bar, on a fresh device store.
class NoAdsBannerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // What the ads and the events reach above them comes through the boot's wiring.
        wiring::Cores();
        engine = test::EngineWithTable(data.path(), resources.path(),
                                       R"({"VariableName": "lv_no_ads_eligible", "Type": 0, "DefaultValue": "5"},
            {"VariableName": "show_banner_max", "Type": 1, "DefaultValue": "true"},
            {"VariableName": "lv_show_banner", "Type": 0, "DefaultValue": "0"})");
        root = platform::GameObject::Create("NoAdsBanner");
        auto* barObject = platform::GameObject::CreateWith<platform::RectTransform>("Bar", &root->transform());
        bar = barObject->AddComponent<FitPositionWithAds>();
        bar->positionYWithAds = static_cast<int>(kWithBanner.y);
        bar->positionYWithNoAds = static_cast<int>(kNoBanner.y);
        banner = root->AddComponent<NoAdsBanner>();
        banner->fitPositionWithAds = bar;
    }
    void TearDown() override {
        wiring::UnwireCores();
        if (root) platform::Object::DestroyImmediate(root);
        RuzIRE::HideBanner();
        road.reset();
        TempData::IsDoneLoading = false;
        GameData::Install(nullptr);
        engine.reset();
    }
    // The real banner: the mediation manager started on the embedded network, its banner loaded
    // and shown (for a player above "lv_show_banner"), or hidden.
    void SetBanner(bool shown) {
        if (!shown) {
            RuzIRE::HideBanner();
            return;
        }
        if (!GameData::Instance()) GameData::Install(GameData::CreateGameData());
        GameData::Instance()->level = 10;
        road = std::make_unique<test::MediationRoad>(*engine);
        ASSERT_TRUE(road->Started());
        TempData::IsDoneLoading = true;
        ASSERT_TRUE(engine->RunUntil([] { return RuzIRE::IsBannerShown(); }, 600));
    }
    std::unique_ptr<test::MediationRoad> road;
    platform::Vector2 BarPosition() const {
        return static_cast<platform::RectTransform&>(bar->transform()).anchoredPosition();
    }

    test::TempDir data;
    test::TempDir resources;
    std::unique_ptr<platform::Engine> engine;
    platform::GameObject* root = nullptr;
    FitPositionWithAds* bar = nullptr;
    NoAdsBanner* banner = nullptr;
};

TEST_F(NoAdsBannerTest, InitPlacesTheBarForTheBannerAndShowsOnlyWithoutNoAds) {
    SetBanner(true);
    banner->Init();
    EXPECT_TRUE(banner->IsShown());
    EXPECT_EQ(BarPosition(), kWithBanner);

    // The banner goes away: a reload places the bar again.
    SetBanner(false);
    GameConst::InvokeReloadBanner(ReloadBanner{});
    EXPECT_EQ(BarPosition(), kNoBanner);

    // Bought: the button goes at once, and stays gone at the next start.
    RuzIRE::SetIsNoAds(true);
    GameConst::InvokeRemoveAds(RemoveAdsArgs{});
    EXPECT_FALSE(banner->IsShown());
    banner->Init();
    EXPECT_FALSE(banner->IsShown());
}

// The banner lives for the run either way: as a root it keeps itself, under the entry scene's
// canvas it goes with the entry object, which keeps itself. Asking the engine to keep a child is
// refused with a warning, so the built banner must not ask.
TEST_F(NoAdsBannerTest, KeptForTheRunAsARootAndUnderAKeptParentWithoutAWarning) {
    EXPECT_EQ(root->scene().name, "DontDestroyOnLoad");

    auto* entry = platform::GameObject::Create("Entry");
    platform::Object::DontDestroyOnLoad(entry);
    auto* canvas = platform::GameObject::CreateWith<platform::RectTransform>("Canvas", &entry->transform());
    platform::ScopedLogCapture logs;
    NoAdsBanner* built = NoAdsBanner::Build(*canvas);
    ASSERT_NE(built, nullptr);
    EXPECT_FALSE(logs->Contains(platform::LogType::Warning, "DontDestroyOnLoad"));
    EXPECT_EQ(built->gameObject().scene().name, "DontDestroyOnLoad");
    platform::Object::DestroyImmediate(entry);
}

TEST_F(NoAdsBannerTest, WithoutABarInitStillDecidesTheButton) {
    banner->fitPositionWithAds = nullptr;
    RuzIRE::SetIsNoAds(true);
    banner->Init();
    EXPECT_FALSE(banner->IsShown());
}

// At every level start the button shows from the eligible level on, and never once no-ads is owned.
TEST_F(NoAdsBannerTest, LevelStartShowsTheButtonFromTheEligibleLevel) {
    auto* button = platform::GameObject::Create("BtnNoAds", &root->transform());
    banner->btnNoAds = button->AddComponent<KitButton>();
    GameData::Install(GameData::CreateGameData());
    struct Case {
        int32_t level;
        bool noAds;
        bool shown;
    };
    for (const Case c : {Case{4, false, false}, Case{5, false, true}, Case{30, true, false}}) {
        SCOPED_TRACE(c.level);
        GameData::Instance()->level = c.level;
        if (c.noAds) RuzIRE::SetIsNoAds(true);
        button->SetActive(!c.shown);
        CommonHook::InvokeOnStartLevel();
        EXPECT_EQ(banner->IsButtonShown(), c.shown);
    }
}

}  // namespace
