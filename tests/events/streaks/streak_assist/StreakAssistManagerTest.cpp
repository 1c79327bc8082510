// The streak-assist manager's least form: the Play road through the pre-level popup, and what the
// popup reads of the strategy.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "events/streaks/streak_assist/StreakAssistManager.h"
#include "boot/RecordingEntry.h"
#include "ui_kit/frames/FrameManager.h"
#include "events/streaks/streak_assist/PreLevelPopup.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "player_data/record/GameData.h"
#include "support/TempDir.h"

namespace {

using platform::GameObject;

// Runs the manager against a recording entry, which notes the scene changes asked for instead of a
// test having to look at a loaded scene.
class StreakAssistManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::EngineOptions options;
        options.dataDir = dir.path();
        engine = std::make_unique<platform::Engine>(options);
        GameData::Install(GameData::CreateGameData());
        // With the introduction marked as seen, the cases below differ just in the switch and the
        // level.
        GameData::Instance()->SetHasSeenStreakAssistIntro(true);
        entry = GameObject::Create("Entry")->AddComponent<test::RecordingEntry>();
        engine->Tick();
    }
    void TearDown() override {
        GameData::Install(nullptr);
        engine.reset();
    }

    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    test::RecordingEntry* entry = nullptr;
};

TEST_F(StreakAssistManagerTest, PlayOpensThePreLevelPopupOnlyWhenOnAndFromItsLevel) {
    struct Case {
        bool enabled;
        int32_t level;
        bool popup;
    };
    // levelStartShowPreLevel is 10 until remote values move it.
    const std::vector<Case> cases{{false, 40, false}, {true, 9, false}, {true, 10, true}, {true, 40, true}};
    StreakAssistManager* assist = StreakAssistManager::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.enabled) + " at level " + std::to_string(c.level));
        // The recorder is shared by the cases, so the changes of the previous one are dropped
        // first.
        entry->changes.clear();
        assist->EnableSystem(c.enabled);
        GameData::Instance()->level = c.level;

        assist->RunStreakAssistFlow();

        PreLevelPopup* popup = FrameManager::Instance()->CheckShowingFrame<PreLevelPopup>();
        EXPECT_EQ(popup != nullptr, c.popup);
        // Exactly one of two things happens: the popup opens and no scene change is asked for, or
        // the flow goes straight to Gameplay with a single change.
        EXPECT_EQ(entry->changes, c.popup ? std::vector<std::string>{}
                                          : std::vector<std::string>{"Gameplay (transition)"});
        // A popup left open would still be found by CheckShowingFrame in the next case.
        if (popup) popup->Close();
    }
}

TEST_F(StreakAssistManagerTest, ProgressionSpritesAndIdFollowTheStrategyAndStreakLevel) {
    StreakAssistManager* assist = StreakAssistManager::Instance();
    // Reads the empty sprite from the manager, so the comparisons below hold whatever its path is.
    const std::string empty = assist->EmptyBoosterStreakSprite();
    GameData::Instance()->SetStreakLevel(2);
    // Without a strategy nothing applies.
    EXPECT_EQ(assist->CurrentStrategyId(), 0);
    // The streak is 2 and the threshold 0, so Progression must answer 0 without dividing by it.
    EXPECT_EQ(assist->StreakThreshold(), 0);
    EXPECT_FLOAT_EQ(assist->Progression(), 0.f);
    EXPECT_EQ(assist->BoosterStreakSprite(), empty);
    EXPECT_EQ(assist->LockedBoosterStreakSprite(), empty);

    // Threshold 5 with steps at 1, 3 and 4. No step sits at 5 itself, so a full streak falls back
    // to step 4.
    assist->SetStrategy(StreakAssistStrategySO{2, "", 5, {{"one", 1, {}}, {"", 3, {}}, {"four", 4, {}}}, ""});
    EXPECT_EQ(assist->CurrentStrategyId(), 2);
    EXPECT_EQ(assist->GetFeatureType(), FeatureType::streak_assist_2);
    EXPECT_EQ(assist->LockedBoosterStreakSprite(), "four") << "the step reached at the threshold";
    // Progression is streak over threshold: 2 of 5 gives 0.4. The sprite is that of the last step
    // at or below the streak, so 2 still shows "one", 3 lands on the step with no icon, and 5
    // shows "four".
    struct Case {
        int32_t streak;
        float progression;
        std::string sprite;
    };
    // A step without an icon shows the empty one.
    for (const Case& c : std::vector<Case>{{0, 0.f, empty}, {1, 0.2f, "one"}, {2, 0.4f, "one"}, {3, 0.6f, empty},
                                           {5, 1.f, "four"}}) {
        SCOPED_TRACE(c.streak);
        GameData::Instance()->SetStreakLevel(c.streak);
        EXPECT_FLOAT_EQ(assist->Progression(), c.progression);
        EXPECT_EQ(assist->BoosterStreakSprite(), c.sprite);
    }
}

}  // namespace
