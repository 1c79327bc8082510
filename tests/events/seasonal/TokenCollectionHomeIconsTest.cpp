// Where the home screen shows the token collection: the wired home puts the key picture on the
// active token bar's key, the double-key icon with its countdown on that bar, and the countdown to
// the next cycle on the ended bar's text.
#include <gtest/gtest.h>

#include <memory>

#include "boot/wiring/Wiring.h"
#include "events/rollback/EventCycleRollbackPlugin.h"
#include "events/seasonal/ui/TokenCollectionKeyIcons.h"
#include "gameplay/TempData.h"
#include "home/screen/HomeFrame.h"
#include "home/widgets/HomeController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/localization/LocalizedText.h"
#include "platform/ui/Selectable.h"
#include "player_data/record/GameData.h"
#include "support/TempDir.h"

namespace {

class TokenCollectionHomeIconsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Wiring happens before the engine and the home objects exist, and TearDown undoes it
        // last, after the engine and the player record are gone.
        wiring::HomeScreen();
        platform::EngineOptions options;
        options.dataDir = dir.path();
        engine = std::make_unique<platform::Engine>(options);
        GameData::Install(GameData::CreateGameData());
        TempData::FromGamePlay = false;
        HomeFrame::RegisterTemplates();
        // The rollback plugin gets a source that yields no configurations, so it is present for
        // the home screen but has no rollback to apply.
        EventCycleRollbackPlugin::ResetAndBootstrap([] { return std::vector<EventCycleRollbackConfigSO*>{}; });
    }
    void TearDown() override {
        EventCycleRollbackPlugin::ClearActivePlugin();
        engine.reset();
        GameData::Install(nullptr);
        wiring::UnwireHomeScreen();
    }

    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
};

TEST_F(TokenCollectionHomeIconsTest, TheTokenBarsCarryTheKeyIconsAndTheTimers) {
    auto* controller = platform::GameObject::Create("Home")->AddComponent<HomeController>();
    // The controller is only asked for its frame after one engine frame has run; the null check
    // then stops the test before the widgets are used.
    engine->RunFrames(1);
    HomeFrame* frame = controller->HomeFrame();
    ASSERT_NE(frame, nullptr);

    platform::GameObject& active = frame->tokenBarActive->gameObject();
    auto* doubleKey = active.GetComponentInChildren<TokenCollectionDoubleKeyIcon>(true);
    ASSERT_NE(doubleKey, nullptr);
    ASSERT_TRUE(doubleKey->timer);
    EXPECT_TRUE(doubleKey->timer->timerText);
    auto* keyIcon = active.transform().Find("KeyIcon")->gameObject().GetComponent<TokenCollectionKeyIcon>();
    ASSERT_NE(keyIcon, nullptr);
    EXPECT_TRUE(keyIcon->icon);

    auto* countdown = frame->tokenBarEnd->gameObject().GetComponent<TokenCollectionStartNewEventTimer>();
    ASSERT_NE(countdown, nullptr);
    // This compares the pointers, not the wording: the countdown must write into the very text
    // object the home frame shows. Two separate labels with equal text would fail.
    EXPECT_EQ(countdown->textDescription.Get(), frame->txtEndTokenCollection.Get());
    ASSERT_NE(countdown->localizationParamsManager, nullptr);
    // The term has to match as well, since it selects the localized sentence into which the
    // countdown's parameters go.
    EXPECT_EQ(countdown->localizationParamsManager->Term(), TokenCollectionStartNewEventTimer::DescriptionTerm);
}

}  // namespace
