#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BootTestSupport.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Selectable.h"

namespace {

using test::BootTest;

class SceneChangeTest : public BootTest {
  protected:
    // Boots to the first scene ("Gameplay" for a level-1 player) with the cover gone.
    GameEntry& Booted() {
        GameEntry& entry = Boot();
        EXPECT_TRUE(engine->RunUntil([&] { return ActiveScene() == "Gameplay"; }, 200));
        engine->RunSeconds(1.0);
        requested.clear();
        GameEntry::OnChangeSceneRequested.Add(onRequested);
        return entry;
    }
    // The event is static: a listener left behind would outlive this fixture.
    void TearDown() override {
        GameEntry::OnChangeSceneRequested.Remove(onRequested);
        BootTest::TearDown();
    }
    platform::CanvasGroup& Cover(GameEntry& entry) {
        return *entry.loadingContainer->GetComponent<platform::CanvasGroup>();
    }
    std::vector<std::string> requested;
    platform::Delegate<std::string> onRequested{[this](std::string scene) { requested.push_back(scene); }};
};

TEST_F(SceneChangeTest, ACoveredChangeFadesInThenLoadsAndTheNewSceneRemovesTheCover) {
    GameEntry& entry = Booted();
    EXPECT_FALSE(entry.IsLoadingScreenShowing());  // the stand-in screen removed the boot's cover
    entry.ChangeScene("Home", true);
    EXPECT_TRUE(entry.IsLoadingScreenShowing());
    EXPECT_FALSE(entry.loading_slider->transform().parent()->gameObject().activeSelf());
    EXPECT_FALSE(entry.txtLoadingContainer->activeSelf());
    EXPECT_TRUE(entry.txtLoadingContainer_InGame->activeSelf());
    EXPECT_FLOAT_EQ(Cover(entry).alpha(), 0.f);
    EXPECT_TRUE(Called("SettingManager.StopMusic"));
    engine->RunSeconds(0.3);
    EXPECT_EQ(ActiveScene(), "Gameplay");
    ASSERT_TRUE(engine->RunUntil([&] { return ActiveScene() == "Home"; }, 30));
    EXPECT_FLOAT_EQ(Cover(entry).alpha(), 1.f);
    // The home screen shows 0.75 s after it was made and then calls CheckDestroy: two frames,
    // then a 0.4 s fade out, then hidden.
    ASSERT_TRUE(engine->RunUntil([&] { return !entry.IsLoadingScreenShowing(); }, 90));
    EXPECT_EQ(requested, (std::vector<std::string>{"Home"}));
}

TEST_F(SceneChangeTest, CheckDestroyStartsTheFadeTwoFramesLater) {
    GameEntry& entry = Booted();
    entry.loadingContainer->SetActive(true);
    Cover(entry).SetAlpha(1.f);
    entry.CheckDestroy();
    engine->Tick();
    engine->Tick();
    EXPECT_FLOAT_EQ(Cover(entry).alpha(), 1.f);  // the fade starts during the second frame
    engine->Tick();
    EXPECT_LT(Cover(entry).alpha(), 1.f);
    engine->RunSeconds(0.45);
    EXPECT_FALSE(entry.IsLoadingScreenShowing());
}

TEST_F(SceneChangeTest, AChangeWithoutTransitionLoadsAtOnceAndNeverSweeps) {
    GameEntry& entry = Booted();
    CleanerService::ForceUpdateCleanUp();
    entry.ChangeScene("Home", false);
    engine->Tick();
    EXPECT_EQ(ActiveScene(), "Home");
    EXPECT_FALSE(entry.IsLoadingScreenShowing());
    EXPECT_FALSE(log->Contains("Clean up"));
    entry.ChangeScene("Gameplay", true);  // the next covered change sweeps
    engine->RunUntil([&] { return ActiveScene() == "Gameplay"; }, 60);
    EXPECT_EQ(log->CountContaining("Clean up"), 1);
}

TEST_F(SceneChangeTest, CoveredChangesSweepOnTheFourthAndEighth) {
    GameEntry& entry = Booted();  // the boot's own change (uncovered) was the first
    std::vector<int> swept;
    for (int change = 2; change <= 9; ++change) {
        int before = log->CountContaining("Clean up");
        entry.ChangeScene(change % 2 ? "Gameplay" : "Home", true);
        engine->RunSeconds(1.0);
        if (log->CountContaining("Clean up") > before) swept.push_back(change);
    }
    EXPECT_EQ(swept, (std::vector<int>{4, 8}));
}

TEST_F(SceneChangeTest, LeavingGameplayWaitsForTheLevelExitGate) {
    GameEntry& entry = Booted();
    services->deferLevelExit = true;
    entry.ChangeScene("Home", true);
    engine->RunSeconds(1.0);
    EXPECT_EQ(ActiveScene(), "Gameplay");
    EXPECT_FALSE(entry.IsLoadingScreenShowing());
    ASSERT_TRUE(static_cast<bool>(services->deferred));
    // The gate's work is done: the same change runs again and the gate lets it through.
    services->deferLevelExit = false;
    services->deferred();
    ASSERT_TRUE(engine->RunUntil([&] { return ActiveScene() == "Home"; }, 60));
    EXPECT_EQ(requested, (std::vector<std::string>{"Home", "Home"}));
    // Leaving Home never asks the gate.
    services->calls.clear();
    entry.ChangeScene("Gameplay", false);
    EXPECT_FALSE(Called("LevelExitGate.TryDefer"));
}

TEST_F(SceneChangeTest, WithoutAFadeGroupACoveredChangeStillLoads) {
    GameEntry& entry = Boot([](GameEntry& e) {
        platform::Object::DestroyImmediate(e.loadingContainer->GetComponent<platform::CanvasGroup>());
    });
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "loadingContainer has no CanvasGroup"));
    engine->RunUntil([&] { return ActiveScene() == "Gameplay"; }, 200);
    entry.ChangeScene("Home", true);
    ASSERT_TRUE(engine->RunUntil([&] { return ActiveScene() == "Home"; }, 10));
}

}  // namespace
