/*
 * Checks that popups made by the FrameManager carry their show and hide animations, and follows
 * one of them, the rate-us popup, through its fade and growth. The fixture builds an engine over a
 * temporary directory, installs a new record and resets the process-wide animation settings, ad
 * flag and services around each test. A test registers a popup's template first and then asks the
 * manager for the popup. Animations move on only through engine->RunFrames, so each expectation
 * belongs to a known number of frames.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "ads/AdsBreakPopup.h"
#include "ads/MediationManager.h"
#include "home/account/DeleteSavePopup.h"
#include "home/account/SaveProgressPopup.h"
#include "home/account/SaveProgressSucceededPopup.h"
#include "home/language/LanguagePopup.h"
#include "home/profile/ProfilePopup.h"
#include "home/settings/RateUsPopup.h"
#include "home/settings/SettingHomePopup.h"
#include "home/settings/SettingInGamePopup.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "platform/services/Services.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Selectable.h"
#include "player_data/record/GameData.h"
#include "shop/NoAdsPopup.h"
#include "support/TempDir.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/frames/PopupAnimations.h"
#include "ui_kit/widgets/UIAnimation.h"

namespace {

class PopupAnimationsOnScreensTest : public ::testing::Test {
  protected:
    void SetUp() override {
        PopupAnimationConfig::ResetForTests();
        MediationManager::IsSkipResumeAds = false;
        GameData::Install(GameData::CreateGameData());
        frames = FrameManager::Instance();
        ASSERT_NE(frames, nullptr);
    }
    // The engine is destroyed before the services are reset and the record is removed, so both are
    // still in place while its objects go away.
    void TearDown() override {
        MediationManager::IsSkipResumeAds = false;
        engine.reset();
        platform::Services::Reset();
        GameData::Install(nullptr);
        PopupAnimationConfig::ResetForTests();
    }

    // Must stay above engine: members are built in declaration order and destroyed in reverse, so
    // the path exists when the engine's initializer reads it and the directory outlives the
    // engine.
    test::TempDir dir;
    // The lambda is called on the spot, while the fixture is constructed, so the engine already
    // exists when SetUp asks for the FrameManager.
    std::unique_ptr<platform::Engine> engine = [this] {
        platform::EngineOptions options;
        options.dataDir = dir.path();
        return std::make_unique<platform::Engine>(options);
    }();
    FrameManager* frames = nullptr;
};

// Expects a CanvasGroup on the popup's own object; the result is dereferenced without a check.
float Alpha(const FrameBase* popup) {
    return popup->GetComponent<platform::CanvasGroup>()->alpha();
}

// The rate-us question, as the home flow opens it: it fades and grows in, its answer closes it
// only once the hide animation has played.
TEST_F(PopupAnimationsOnScreensTest, RateUsShowsWithItsAnimationAndItsAnswerHidesItAfterward) {
    RateUsPopup::RegisterTemplate();
    RateUsPopup* popup = frames->Push<RateUsPopup>();
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->showAnimation.Get(), nullptr);
    // No frame has run yet: Push alone must put the popup at the start of its animation, alpha 0
    // and scale 0.9.
    EXPECT_FLOAT_EQ(Alpha(popup), 0.f);
    EXPECT_FLOAT_EQ(popup->transform().localScale().x, 0.9f);
    engine->RunFrames(5);
    // Strict bounds only, so the test holds for any easing curve that is still under way after 5
    // frames; the end values are checked after 20.
    EXPECT_GT(Alpha(popup), 0.f);
    EXPECT_LT(Alpha(popup), 1.f);
    engine->RunFrames(15);
    EXPECT_FLOAT_EQ(Alpha(popup), 1.f);
    EXPECT_FLOAT_EQ(popup->transform().localScale().x, 1.f);

    ASSERT_NE(popup->btnNo.Get(), nullptr);
    popup->btnNo->Press();
    engine->RunFrames(5);
    EXPECT_TRUE(popup->gameObject().activeSelf());  // still fading out
    // The answer is in the record while the popup is still fading, so it does not wait for the
    // hide to end.
    EXPECT_TRUE(GameData::Instance()->IsDoneRateUs());
    engine->RunFrames(15);
    EXPECT_FALSE(popup->gameObject().activeSelf());
}

// Every popup the manager makes from the game's templates carries the animation its entry names.
TEST_F(PopupAnimationsOnScreensTest, EachPopupHasItsAnimationAssigned) {
    struct Case {
        const char* name;
        std::function<void()> registerTemplate;
        std::function<FrameBase*(FrameManager&)> make;
        PopupAnimationKind kind;
    };
    // The argument is a null pointer used only for its type: (RateUsPopup*)nullptr gives T =
    // RateUsPopup, and it is never dereferenced. The returned lambda widens the result to
    // FrameBase*, so one loop can handle unrelated popup classes.
    auto make = [](auto* tag) {
        using T = std::remove_pointer_t<decltype(tag)>;
        return [](FrameManager& manager) -> FrameBase* { return manager.GetFrame<T>(); };
    };
    const std::vector<Case> cases{
        {"RateUsPopup", &RateUsPopup::RegisterTemplate, make((RateUsPopup*)nullptr), PopupAnimationKind::FadeScale},
        {"SettingHomePopup", &SettingHomePopup::RegisterTemplate, make((SettingHomePopup*)nullptr),
         PopupAnimationKind::FadeScale},
        {"SettingInGamePopup", &SettingInGamePopup::RegisterTemplate, make((SettingInGamePopup*)nullptr),
         PopupAnimationKind::FadeScale},
        {"LanguagePopup", &LanguagePopup::RegisterTemplate, make((LanguagePopup*)nullptr),
         PopupAnimationKind::FadeScale},
        {"DeleteSavePopup", &DeleteSavePopup::RegisterTemplate, make((DeleteSavePopup*)nullptr),
         PopupAnimationKind::FadeScale},
        {"SaveProgressPopup", &SaveProgressPopup::RegisterTemplate, make((SaveProgressPopup*)nullptr),
         PopupAnimationKind::FadeScale},
        {"SaveProgressSucceededPopup", &SaveProgressSucceededPopup::RegisterTemplate,
         make((SaveProgressSucceededPopup*)nullptr), PopupAnimationKind::FadeScale},
        {"ProfilePopup", &ProfilePopup::RegisterTemplate, make((ProfilePopup*)nullptr), PopupAnimationKind::FadeScale},
        {"AdsBreakPopup", &AdsBreakPopup::RegisterTemplate, make((AdsBreakPopup*)nullptr),
         PopupAnimationKind::FadeScale},
        {"NoAdsPopup", &NoAdsPopup::RegisterTemplate, make((NoAdsPopup*)nullptr), PopupAnimationKind::FadeScale},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Comes before make, since the manager builds the popup from its registered template.
        c.registerTemplate();
        FrameBase* popup = c.make(*frames);
        ASSERT_NE(popup, nullptr);
        ASSERT_NE(popup->showAnimation.Get(), nullptr);
        ASSERT_NE(popup->hideAnimation.Get(), nullptr);
        // Gathered over the whole list, so the order of the transitions and any extra ones do not
        // matter. With a UIScale followed by a UIFade, the first pass sets scales and the second
        // sets fades.
        bool scales = false, fades = false;
        for (const auto& transition : popup->showAnimation->transitions) {
            scales = scales || dynamic_cast<UIScale*>(transition.Get());
            fades = fades || dynamic_cast<UIFade*>(transition.Get());
        }
        EXPECT_TRUE(fades);
        // An equality rather than a plain check: a row of another kind would also fail if its
        // animation did scale.
        EXPECT_EQ(scales, c.kind == PopupAnimationKind::FadeScale);
    }
}

}  // namespace
