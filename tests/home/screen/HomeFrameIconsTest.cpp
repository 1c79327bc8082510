// The icons built into the home screen wake after the screen's own awake moment has passed: the
// screen still gives them their set-up, once, so a tap on each one reaches its handler.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "boot/wiring/Wiring.h"
#include "events/rollback/EventCycleRollbackPlugin.h"
#include "home/screen/HomeFrame.h"
#include "home/widgets/HomeController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "player_data/record/GameData.h"
#include "shop/deals/anniversary/ui/Anniversary1Plus2HomeIcon.h"
#include "shop/deals/card_treasures/ui/BirthdayIap2HomeIcon.h"
#include "shop/deals/pick_your_poison/ui/NightmareIapHomeIcon.h"
#include "shop/deals/purchase_bonus/ui/PurchaseBonusHomeIcon.h"
#include "support/TempDir.h"
#include "ui_kit/kit/KitButton.h"

namespace {

class HomeFrameIconsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::EngineOptions options;
        options.dataDir = dir.path();
        engine = std::make_unique<platform::Engine>(options);
        GameData::Install(GameData::CreateGameData());
        HomeFrame::RegisterTemplates();
        EventCycleRollbackPlugin::ResetAndBootstrap([] { return std::vector<EventCycleRollbackConfigSO*>{}; });
        wiring::HomeScreen();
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

// The icon's kit button, found in the screen's tree (inactive icons too).
template <class Icon>
KitButton* IconButton(HomeFrame& frame) {
    Icon* icon = frame.gameObject().GetComponentInChildren<Icon>(true);
    return icon ? icon->button.Get() : nullptr;
}

TEST_F(HomeFrameIconsTest, EveryIconBuiltIntoTheScreenHooksItsTapOnce) {
    auto* controller = platform::GameObject::Create("Home")->AddComponent<HomeController>();
    engine->RunFrames(1);
    HomeFrame* frame = controller->HomeFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(engine->RunUntil([frame] { return !frame->ShowTrace().empty(); }, 120));

    struct Row {
        const char* icon;
        std::function<KitButton*(HomeFrame&)> button;
    };
    const Row rows[] = {
        {"purchase bonus", &IconButton<PurchaseBonusHomeIcon>},
        {"card treasures", &IconButton<BirthdayIap2HomeIcon>},
        {"anniversary deal", &IconButton<Anniversary1Plus2HomeIcon>},
        {"pick your poison", &IconButton<NightmareIapHomeIcon>},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.icon);
        KitButton* button = row.button(*frame);
        ASSERT_NE(button, nullptr);
        // A shown icon whose tap raises nothing opens nothing for the player.
        EXPECT_EQ(button->OnClicked.Count(), 1u);
    }
}

}  // namespace
