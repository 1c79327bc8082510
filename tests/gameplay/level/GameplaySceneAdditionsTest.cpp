/*
 * Builds the level scene and checks what registered additions contribute to it, and that the
 * cameras it wires up agree on where a rope ends. The additions live in a registry shared by the
 * whole process, so a test registers its entries before calling Build, and the fixture's teardown
 * takes them out again. Build then runs the callbacks at three points: after the manager, after
 * the cameras and after the screen. The rope test registers nothing and works on the scene's own
 * parts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gameplay/TempData.h"
#include "gameplay/level/GameManager.h"
#include "gameplay/level/GameUIController.h"
#include "gameplay/level/GameplayScene.h"
#include "gameplay/level/LevelExitGate.h"
#include "gameplay/model/Rope.h"
#include "gameplay/model/RuviRopeController.h"
#include "gameplay/play_area/Box.h"
#include "gameplay/play_area/BoxManager.h"
#include "gameplay/play_area/Slot.h"
#include "gameplay/play_area/WaitingAreaManager.h"
#include "level_flow/boosters/BoosterLevelSeam.h"
#include "level_flow/boosters/BoosterManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Templates.h"
#include "platform/input/Input.h"
#include "platform/input/TouchGestures.h"
#include "platform/render/Camera.h"
#include "player_data/record/GameData.h"

namespace {

// What the layers above add to the level scene comes only from the additions registered.
class GameplaySceneAdditionsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::Input::Reset();
        engine = std::make_unique<platform::Engine>();
        LevelExitGate::ResetForTests();
        TempData::IsNightmareLevel = false;
        GameData::Install(GameData::CreateGameData());
        GameplayScene::RegisterTemplates();
    }
    void TearDown() override {
        // Runs after every test, including those that registered neither key, so removing an
        // absent key has to be harmless. The callbacks capture locals of the test body by
        // reference, so no scene may be built between the end of that body and this removal.
        for (const char* key : {"test.first", "test.second"}) GameplayScene::Additions().Remove(key);
        UninstallBoosterLevelSeam();
        LevelExitGate::ResetForTests();
        platform::TouchGestures::SetGuiHitTest({});
        platform::Input::Reset();
    }
    // The construction scope stays open until Build has returned, so the scene's components wake
    // together with their fields already set.
    static void Build() {
        platform::ConstructionScope scope;
        GameplayScene::Build();
    }

    // Declared before the engine, so it is destroyed after it and still captures what the engine
    // logs while shutting down.
    platform::ScopedLogCapture log;
    std::unique_ptr<platform::Engine> engine;
};

TEST_F(GameplaySceneAdditionsTest, EachPointRunsTheAdditionsInOrderWithThePartsMadeSoFar) {
    std::vector<std::string> ran;
    GameplayScene::Addition second;
    // Only one of the three callbacks is set here; the builder has to pass over the empty ones.
    second.afterScreen = [&](GameplayScene::Parts& parts) {
        ran.push_back(parts.ui ? "second:screen" : "second:screen without the screen");
    };
    GameplayScene::Addition first;
    first.afterManager = [&](GameplayScene::Parts& parts) {
        ran.push_back(parts.manager && !parts.orthoCamera && !parts.ui ? "first:manager"
                                                                       : "first:manager, wrong parts");
    };
    first.afterCameras = [&](GameplayScene::Parts& parts) {
        ran.push_back(parts.orthoCamera && !parts.ui ? "first:cameras" : "first:cameras, wrong parts");
    };
    first.afterScreen = [&](GameplayScene::Parts& parts) {
        ran.push_back(parts.ui && parts.orthoCamera ? "first:screen" : "first:screen, wrong parts");
    };
    // Registered second, ordered first.
    ASSERT_TRUE(GameplayScene::Additions().Add("test.second", second, 20));
    ASSERT_TRUE(GameplayScene::Additions().Add("test.first", first, 10));
    // Had this replaced the entry, its order would be 30 and "first:screen" would come after
    // "second:screen", which has order 20. The expected list below therefore also shows that the
    // refused call changed nothing.
    EXPECT_FALSE(GameplayScene::Additions().Add("test.first", first, 30))
        << "a second entry for a key is refused";
    Build();
    EXPECT_EQ(ran,
              (std::vector<std::string>{"first:manager", "first:cameras", "first:screen", "second:screen"}));
}

TEST_F(GameplaySceneAdditionsTest, TheBoostersComeOnlyWithTheirAddition) {
    Build();
    EXPECT_EQ(platform::FindObjectOfType<BoosterManager>(), nullptr)
        << "nothing registered, no booster manager";

    // Additions are consulted while a scene is being built, so installing the seam adds nothing to
    // the scene already made. It takes the second Build, in the same engine, to produce the
    // manager.
    InstallBoosterLevelSeam();
    Build();
    BoosterManager* boosters = BoosterManager::Instance();
    ASSERT_NE(boosters, nullptr);
    ASSERT_NE(GameManager::Instance(), nullptr);
    EXPECT_EQ(boosters->boxCamera.Get(), GameManager::Instance()->OrthoCam())
        << "it slides along the play area camera";
}

// The ropes run in the model camera's world to slots the play area's camera shows: the scene hands
// the rope controller both cameras, and a rope's upper end, seen through the model camera, is where
// its slot shows, for a box slot above the model and for a waiting slot below it.
TEST_F(GameplaySceneAdditionsTest, ARopeEndsWhereItsSlotShowsForBoxAndWaitingSlots) {
    Build();
    engine->Tick();
    auto* ropes = RuviRopeController::Instance();
    ASSERT_NE(ropes, nullptr);
    ASSERT_TRUE(ropes->orthoCam) << "the play area's camera reaches the ropes";
    ASSERT_TRUE(ropes->perspectiveCam) << "the model's camera reaches the ropes";
    EXPECT_TRUE(ropes->orthoCam->orthographic());
    EXPECT_FALSE(ropes->perspectiveCam->orthographic());

    auto* boxes = BoxManager::Instance();
    auto* area = WaitingAreaManager::Instance();
    ASSERT_TRUE(boxes && area);
    // No level is loaded here, so the test makes a box at the first spawn point and a waiting slot
    // in its container itself.
    platform::GameObject* box =
        platform::Instantiate(platform::Resources::Load<platform::GameObject>("Box"), boxes->spawnPoints[0].point.Get());
    platform::GameObject* waiting = platform::Instantiate(area->waitingSlotPrefab.Get(), area->waitingSlotContainer.Get());
    ASSERT_TRUE(box && waiting);
    const Slot* boxSlot = box->GetComponent<Box>()->slots.at(0).Get();
    const Slot* waitingSlot = waiting->GetComponent<Slot>();
    for (const Slot* slot : {boxSlot, waitingSlot}) {
        const platform::Vector3 shown = ropes->orthoCam->WorldToScreenPoint(slot->GetAnchorWorldPosition());
        // A round trip: the slot's anchor becomes a pixel through the orthographic camera,
        // ComputeTopWorld gives a world point for the model camera, and projecting that point back
        // must land within half a pixel of the start.
        const platform::Vector3 top = Rope::ComputeTopWorld(slot, ropes->orthoCam.Get(), ropes->perspectiveCam.Get(),
                                                            ropes->PlaneFor(*slot));
        const platform::Vector3 seen = ropes->perspectiveCam->WorldToScreenPoint(top);
        const char* which = slot == boxSlot ? "box slot" : "waiting slot";
        // Checked separately because a point behind a perspective camera can project to the same x
        // and y.
        EXPECT_GT(seen.z, 0.f) << which << ": in front of the model camera";
        EXPECT_NEAR(seen.x, shown.x, 0.5f) << which;
        EXPECT_NEAR(seen.y, shown.y, 0.5f) << which;
    }
}

}  // namespace
