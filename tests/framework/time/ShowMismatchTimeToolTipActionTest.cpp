/*
 * Runs the action that shows the clock mismatch tooltip, checking its text and how long it stays.
 * The text comes from a localization manager filled from two small language files in a temporary
 * folder. A separate test checks that each language loaded by default has the term.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "ui_kit/kit/ShowMismatchTimeToolTipAction.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/localization/LocalizationManager.h"
#include "ui_kit/kit/KitTooltipManager.h"

namespace {

class ShowMismatchTimeToolTipActionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        KitTooltipManager::ResetForTests();
        std::random_device random;
        // The random suffix keeps runs at the same time out of each other's folder.
        folder = std::filesystem::temp_directory_path() / ("tanglory-mismatch-" + std::to_string(random()));
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "English.json") << R"({"order":0,"terms":{"EVENT_MISMATCH_DATE_TIME":"Clock wrong"}})";
        std::ofstream(folder / "French.json") << R"({"order":1,"terms":{"EVENT_MISMATCH_DATE_TIME":"Horloge fausse"}})";
        ASSERT_EQ(manager.LoadFrom(folder), 2u);
        platform::LocalizationManager::SetInstance(&manager);
        engine.Tick();
    }
    void TearDown() override {
        // The static instance points at this fixture's member, so it is cleared before the member
        // is destroyed.
        platform::LocalizationManager::SetInstance(nullptr);
        KitTooltipManager::ResetForTests();
        std::error_code ignored;
        // With the error code overload, a failed removal does not throw out of the clean-up.
        std::filesystem::remove_all(folder, ignored);
    }

    platform::Engine engine;
    std::filesystem::path folder;
    platform::LocalizationManager manager;
};

TEST_F(ShowMismatchTimeToolTipActionTest, ShowsTheTermInTheCurrentLanguageForThreeSeconds) {
    ASSERT_TRUE(manager.SetCurrentLanguage("French"));
    MonoAction* action = platform::GameObject::Create("tip")->AddComponent<ShowMismatchTimeToolTipAction>();
    action->Execute();
    EXPECT_EQ(KitTooltipManager::CurrentText(), "Horloge fausse");
    // 2.9 seconds and then 0.2 more put the two checks on either side of the three-second limit.
    engine.RunSeconds(2.9);
    EXPECT_TRUE(KitTooltipManager::IsShowing());
    engine.RunSeconds(0.2);
    EXPECT_FALSE(KitTooltipManager::IsShowing());
    EXPECT_EQ(KitTooltipManager::Shown(), std::vector<std::string>{"Horloge fausse"});
}

TEST(ShowMismatchTimeToolTipTermTest, EveryShippedLanguageHasTheTerm) {
    platform::LocalizationManager shipped;
    // Without a folder argument the manager loads its default languages. Asserting that there are
    // some keeps the loop below from passing on an empty list.
    ASSERT_GT(shipped.LoadFrom(), 0u);
    for (const auto& language : shipped.Languages())
        EXPECT_TRUE(shipped.HasTranslation(ShowMismatchTimeToolTipAction::Term, language.name)) << language.name;
}

}  // namespace
