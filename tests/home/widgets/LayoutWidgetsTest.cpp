// The layout widgets: the banner fit in its three modes, the safe-area switch by scene and the
// inverted mask's material.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "ads/MediationManager.h"
#include "ads/RuzIRE.h"
#include "ads/support/MediationRoad.h"
#include "boot/wiring/Wiring.h"
#include "gameplay/TempData.h"
#include "player_data/record/GameData.h"
#include "framework/events/GameConst.h"
#include "ads/FitPositionWithAds.h"
#include "home/widgets/GameplaySafeAreaPositionSwitcher.h"
#include "home/widgets/MaskUI.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/render/Material.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SafeArea.h"
#include "support/TempDir.h"

namespace {

using platform::GameObject;
using platform::RectTransform;
using platform::Vector2;

// Gives each test an engine, a rectangle to lay out and a real banner that is started on demand.
// The mediation road stays null until a test first asks for a loaded banner, so tests without one
// skip that start-up.
class LayoutWidgetsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The banner's wait for the start-up load comes through the boot's wiring.
        wiring::Cores();
        platform::EngineOptions options;
        options.dataDir = dir.path();
        engine = std::make_unique<platform::Engine>(options);
    }
    // The road was built on the engine and so goes before it. The load flag and the installed
    // record are globals, and the next test must find them as this one did.
    void TearDown() override {
        wiring::UnwireCores();
        RuzIRE::HideBanner();
        road.reset();
        TempData::IsDoneLoading = false;
        GameData::Install(nullptr);
        engine.reset();
    }
    // The real banner: the mediation manager started on the embedded network once, its banner
    // loaded and shown, or hidden.
    void SetBanner(bool loaded) {
        // The ASSERT checks in this helper leave the helper alone, not the calling test; the test
        // is marked as failed but goes on.
        if (!loaded) {
            RuzIRE::HideBanner();
            ASSERT_FALSE(RuzIRE::IsBannerShown());
            return;
        }
        // The first loaded banner builds the road; later calls in the same test find it and just
        // show the banner again.
        if (!road) {
            // The banner's level rule needs a player above "lv_show_banner".
            GameData::Install(GameData::CreateGameData());
            GameData::Instance()->level = 10;
            road = std::make_unique<test::MediationRoad>(*engine);
            ASSERT_TRUE(road->Started());
            // Ends the banner's wait for the start-up load, which would otherwise hold it back.
            TempData::IsDoneLoading = true;
        } else {
            RuzIRE::ShowBanner();
        }
        // The banner appears some time after it is asked for. The limit turns a banner that does
        // not come into a failure instead of an endless run.
        ASSERT_TRUE(engine->RunUntil([] { return RuzIRE::IsBannerShown(); }, 600));
    }
    std::unique_ptr<test::MediationRoad> road;
    // A 500 x 100 rectangle at (40, 0) inside a 1000 x 2000 parent.
    RectTransform* MakeRect() {
        // Both objects are created with a RectTransform as their transform, which is what makes
        // the static casts valid. The returned pointer belongs to the child, so destroying the
        // parent ends its life too.
        auto* parent = GameObject::CreateWith<RectTransform>("Parent");
        static_cast<RectTransform&>(parent->transform()).SetSizeDelta({1000, 2000});
        auto* child = GameObject::CreateWith<RectTransform>("Bar", &parent->transform());
        auto& rect = static_cast<RectTransform&>(child->transform());
        rect.SetAnchoredPosition({40, 0});
        rect.SetSizeDelta({500, 100});
        return &rect;
    }

    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
};

TEST_F(LayoutWidgetsTest, TheBannerFitAppliesEachSwitchedOnModeForTheBannerState) {
    enum class Mode { Position, Size, Offsets };
    // What each mode sets, read as (with banner, without): anchored y, height, or the two offsets.
    auto read = [](Mode mode, RectTransform& rect) -> std::pair<float, float> {
        switch (mode) {
            case Mode::Position: return {rect.anchoredPosition().y, rect.anchoredPosition().x};
            case Mode::Size: return {rect.sizeDelta().y, rect.sizeDelta().x};
            case Mode::Offsets: return {rect.offsetMin().y, rect.offsetMax().y};
        }
        // None of the three modes gets here; the line gives the function a value on all paths.
        return {};
    };
    // For Position and Size the second number is the axis that must not move. For Offsets both
    // numbers change, and the upper one is negated: {260, 90} is read back as a lower offset of
    // 260 and an upper one of -90.
    struct Case {
        Mode mode;
        std::pair<float, float> withBanner, withoutBanner;
    };
    // The values 150 and 300 are not set by this test but are the component's defaults, so a
    // change of those defaults has to be made here too. The values 20, 180 and the offsets are set
    // below.
    const Case cases[] = {
        {Mode::Position, {150, 40}, {20, 40}},  // x stays
        {Mode::Size, {300, 500}, {180, 500}},   // width stays
        {Mode::Offsets, {260, -90}, {10, -30}},
    };
    for (const Case& c : cases) {
        SetBanner(false);
        RectTransform* rect = MakeRect();
        // Read before the component is added, since adding it already fits the rectangle once.
        const Vector2 startSize = rect->sizeDelta();
        const Vector2 startPos = rect->anchoredPosition();
        auto* fit = rect->gameObject().AddComponent<FitPositionWithAds>();
        // One mode is on in each row and the other two are switched off, so a change outside the
        // chosen mode shows up in the checks of size and position.
        fit->changePos = c.mode == Mode::Position;
        fit->positionYWithNoAds = 20;
        fit->changeSize = c.mode == Mode::Size;
        fit->sizeYWithNoAds = 180;
        fit->changeSizeOffset = c.mode == Mode::Offsets;
        fit->sizeOffsetWithAds = {260, 90};
        fit->sizeOffsetWithNoAds = {10, 30};

        // The banner loads after the screen showed: the reload moves it to the with-banner layout.
        SetBanner(true);
        GameConst::InvokeReloadBanner(ReloadBanner{});
        EXPECT_EQ(read(c.mode, *rect), c.withBanner) << static_cast<int>(c.mode);
        if (c.mode == Mode::Position) {
            EXPECT_EQ(rect->sizeDelta(), startSize);
        }
        if (c.mode == Mode::Size) {
            EXPECT_EQ(rect->anchoredPosition(), startPos);
        }

        // Ads removed: back to the no-banner layout.
        RuzIRE::HideBanner();
        // The banner is hidden before this event goes out, so the fit finds no banner when it
        // reacts.
        GameConst::InvokeRemoveAds(RemoveAdsArgs{});
        EXPECT_EQ(read(c.mode, *rect), c.withoutBanner) << static_cast<int>(c.mode);
        // The fit goes with the rectangle, so the next row's events do not reach this one.
        platform::Object::DestroyImmediate(&rect->parent()->gameObject());
    }
}

TEST_F(LayoutWidgetsTest, TheFitListensOnlyWhileEnabledAndMovesOnRequest) {
    SetBanner(false);
    RectTransform* rect = MakeRect();
    auto* fit = rect->gameObject().AddComponent<FitPositionWithAds>();
    EXPECT_EQ(rect->anchoredPosition().y, 0.f) << "enabled: fitted at once";
    EXPECT_EQ(fit->GetPositionYWithAds(), 150);
    EXPECT_EQ(fit->GetPositionYWithNoAds(), 0);

    // Disabled before the banner loads, so the fit misses the reload and y stays 0. Enabling it
    // must then read the banner's state afresh, with no new event, and give 150.
    fit->SetEnabled(false);
    SetBanner(true);
    GameConst::InvokeReloadBanner(ReloadBanner{});
    EXPECT_EQ(rect->anchoredPosition().y, 0.f);
    fit->SetEnabled(true);
    EXPECT_EQ(rect->anchoredPosition().y, 150.f);

    // The banner is still shown here, yet y goes to 0: the two move calls pick a layout by request
    // and not by the banner's state. The x of 40 is kept.
    fit->MoveDown();
    EXPECT_EQ(rect->anchoredPosition(), (Vector2{40, 0}));
    fit->MoveUp();
    EXPECT_EQ(rect->anchoredPosition(), (Vector2{40, 150}));

    // The event outlives the component, so a subscription left behind would call into a destroyed
    // object.
    platform::Object::DestroyImmediate(&rect->gameObject());
    EXPECT_NO_THROW(GameConst::InvokeReloadBanner(ReloadBanner{})) << "a destroyed fit stopped listening";
}

TEST_F(LayoutWidgetsTest, TheSafeAreaSwitchFollowsTheActiveScene) {
    // The scenes are empty because the switch depends on which one is active, not on what it
    // holds.
    platform::SceneManager::RegisterScene("Gameplay", [] {});
    platform::SceneManager::RegisterScene("Home", [] {});
    auto* root = GameObject::CreateWith<RectTransform>("Holder");
    // A scene load would otherwise destroy the holder together with the scene it was made in. For
    // the same reason the test destroys it by hand at the end.
    platform::Object::DontDestroyOnLoad(root);
    auto* target = GameObject::CreateWith<RectTransform>("Target", &root->transform());
    auto* fitter = target->AddComponent<platform::SafeAreaFitter>();
    auto* switcher = root->AddComponent<GameplaySafeAreaPositionSwitcher>();
    switcher->targetRectTransform = static_cast<RectTransform*>(&target->transform());
    switcher->kitSafeArea = fitter;
    switcher->inGamePosition = {0, -120};
    switcher->outGamePosition = {0, -40};
    // Reads the position anew at each call, so the checks after a load see the current value.
    auto position = [&] { return static_cast<RectTransform&>(target->transform()).anchoredPosition(); };

    switcher->Apply();
    EXPECT_FALSE(fitter->enabled()) << "outside a level";
    EXPECT_EQ(position(), (Vector2{0, -40}));

    platform::SceneManager::LoadScene("Gameplay");
    // The tick lets the scene change take effect before the placement is checked.
    engine->Tick();
    EXPECT_TRUE(fitter->enabled());
    EXPECT_EQ(position(), (Vector2{0, -120}));

    platform::SceneManager::LoadScene("Home");
    engine->Tick();
    EXPECT_FALSE(fitter->enabled());
    EXPECT_EQ(position(), (Vector2{0, -40}));

    // Disabled, it leaves the placement alone.
    switcher->SetEnabled(false);
    platform::SceneManager::LoadScene("Gameplay");
    engine->Tick();
    // The active scene would ask for -120; -40 is what the last enabled switch left.
    EXPECT_EQ(position(), (Vector2{0, -40}));
    platform::Object::DestroyImmediate(root);
}

TEST_F(LayoutWidgetsTest, TheInvertedMaskRendersWithANewNotEqualCopyOnEveryAsk) {
    auto* object = GameObject::CreateWith<RectTransform>("Hole");
    auto* mask = object->AddComponent<MaskUI>();
    platform::Material* first = mask->materialForRendering();
    ASSERT_NE(first, nullptr);
    // 6 is the not-equal comparison the test is named after: the graphic is drawn where the
    // stencil differs from its reference, which turns the mask inside out.
    EXPECT_EQ(first->GetInt("_StencilComp"), 6);
    EXPECT_EQ(first->shader()->name(), "UI/Default");

    // Taken while the first copy is still alive, because the raw pointer could not be checked
    // after the tick.
    platform::Ref<platform::Material> firstRef(first);
    platform::Material* second = mask->materialForRendering();
    EXPECT_NE(second, first);
    EXPECT_EQ(second->GetInt("_StencilComp"), 6);
    engine->Tick();
    EXPECT_FALSE(firstRef) << "the copy of an earlier ask is freed at the end of the frame";
    // The latest copy survives the frame in which the older one is freed, so a user of the mask
    // should hold on to the newest answer and not to an earlier one.
    EXPECT_EQ(second->GetInt("_StencilComp"), 6);
    platform::Object::DestroyImmediate(object);
}

}  // namespace
