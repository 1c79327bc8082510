/*
 * Checks that the numbers of a GameConfig reach the objects that play by them. One test builds the
 * whole scene and reads the shipped configuration back from the level manager and from the waiting
 * area's copy. The other gives a bare level manager a configuration of its own, loads level 3 and
 * looks for the changed values on the level root, its layer spawner and its pieces. It then drags
 * the model through the touch input, so the rotation speed is proved by the angle turned as well
 * as by the field.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "gameplay/GameplayWiring.h"
#include "gameplay/GameConfig.h"
#include "gameplay/TempData.h"
#include "gameplay/level/GameManager.h"
#include "gameplay/level/GameplayScene.h"
#include "gameplay/level_data/LevelTemplates.h"
#include "gameplay/model/GameplayInput.h"
#include "gameplay/model/LevelRuviInfoHolder.h"
#include "gameplay/model/ModelDragRotate.h"
#include "gameplay/model/RuviPart.h"
#include "gameplay/model/RuviPartLayerSpawner.h"
#include "gameplay/play_area/WaitingAreaManager.h"
#include "gameplay/level/LevelExitGate.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/engine/Transform.h"
#include "platform/input/Input.h"
#include "platform/input/TouchGestures.h"
#include "player_data/record/GameData.h"

namespace {

// The absolute value is taken because q and -q are the same rotation, and the cap at 1 keeps
// rounding from handing acos a value outside its domain, which would give NaN. A quaternion's dot
// product is the cosine of half the angle, hence the doubling: a dot of 0.809 is 36 degrees, so 72
// between the two.
float DegreesBetween(const platform::Quaternion& a, const platform::Quaternion& b) {
    const float dot = std::min(1.f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
    return glm::degrees(2.f * std::acos(dot));
}

class GameConfigPlayTest : public ::testing::Test {
  protected:
    gameplay_test::ScopedGameplayWiring wiring;
    void SetUp() override {
        // Touches, the exit gate, the nightmare flag and the player record are reached statically
        // and would otherwise carry over from the test before.
        platform::Input::Reset();
        engine = std::make_unique<platform::Engine>();
        LevelTemplates::Register();
        LevelExitGate::ResetForTests();
        TempData::IsNightmareLevel = false;
        GameData::Install(GameData::CreateGameData());
    }
    void TearDown() override {
        LevelExitGate::ResetForTests();
        platform::TouchGestures::SetGuiHitTest({});
        platform::Input::Reset();
    }

    platform::ScopedLogCapture log;
    std::unique_ptr<platform::Engine> engine;
};

TEST_F(GameConfigPlayTest, TheSceneHandsTheShippedConfigToTheLevelManagerBeforeThePlayAreaCopiesIt) {
    GameplayScene::RegisterTemplates();
    {
        platform::ConstructionScope scope;
        GameplayScene::Build();
    }
    GameManager* manager = GameManager::Instance();
    ASSERT_NE(manager, nullptr);
    const GameConfig* config = manager->GetGameConfig();
    ASSERT_NE(config, nullptr) << "Configs/GameConfig loads";
    EXPECT_FLOAT_EQ(config->rotationSpeed, 0.36f);
    EXPECT_FLOAT_EQ(config->autoRotateSpeed, 10.f);
    EXPECT_FLOAT_EQ(config->idleDelay, 3.f);
    EXPECT_EQ(config->maxWaitingSlots, 7);
    EXPECT_EQ(config->initialSlotCount, 5);
    ASSERT_NE(WaitingAreaManager::Instance(), nullptr);
    EXPECT_EQ(WaitingAreaManager::Instance()->maxSlotCount, config->maxWaitingSlots);
    // The scene's input: the model camera, the gesture hub and the tap router.
    EXPECT_NE(GameplayInput::Router(), nullptr);
    EXPECT_NE(platform::TouchGestures::Instance(), nullptr);
}

TEST_F(GameConfigPlayTest, AChangedConfigReachesTheLoadedLevelsRotationPiecesAndLayers) {
    auto* config = platform::ScriptableObject::CreateInstance<GameConfig>();
    // Twice the shipped 0.36, so a level that ignored this configuration would show in the fields
    // and in the angle below.
    config->rotationSpeed = 0.72f;
    config->idleDelay = 5.f;
    config->dissolveDuration = 2.5f;
    config->holdThreshold = 0.6f;
    config->growScale = 0.9f;
    config->initialInnerScale = 0.7f;
    GameplayInput::Build();
    auto* manager = platform::GameObject::Create("GameManager")->AddComponent<GameManager>();
    // Set before LoadLevel, because the checks below read the values the loaded level was given.
    manager->gameConfig = config;
    GameData::Instance()->level = 3;
    manager->LoadLevel();

    LevelRuviInfoHolder* holder = manager->CurrentLevelHolder();
    ASSERT_NE(holder, nullptr);
    auto* rotate = holder->gameObject().GetComponent<ModelDragRotate>();
    ASSERT_NE(rotate, nullptr) << "the level root turns";
    EXPECT_FLOAT_EQ(rotate->rotationSpeed, 0.72f);
    EXPECT_FLOAT_EQ(rotate->idleDelay, 5.f);
    auto* spawner = holder->gameObject().GetComponent<RuviPartLayerSpawner>();
    ASSERT_NE(spawner, nullptr);
    EXPECT_FLOAT_EQ(spawner->growScale, 0.9f);
    EXPECT_FLOAT_EQ(spawner->initialInnerScale, 0.7f);
    ASSERT_FALSE(holder->allBaseRuviParts.empty());
    for (const auto& ref : holder->allBaseRuviParts) {
        ASSERT_TRUE(ref);
        EXPECT_FLOAT_EQ(ref->dissolveDuration, 2.5f);
        EXPECT_FLOAT_EQ(ref->holdThreshold, 0.6f);
    }

    // After the intro a drag of 100 pixels turns this level's model by 72 degrees, not 36.
    ASSERT_TRUE(engine->RunUntil([manager] { return !manager->IsAnimatingStartLevel(); }, 60 * 30));
    rotate->EnableAutoRotate(true);  // the level manager's switch at the end of the intro
    const platform::Quaternion before = holder->transform().rotation();
    platform::Input::TouchDown(0, {60, 60});
    engine->RunFrames(1);
    platform::Input::TouchMove(0, {160, 60});
    engine->RunFrames(1);
    platform::Input::TouchUp(0);
    // A hundred pixels at 0.72 degrees each make 72. The 90 frames after the release are about a
    // second and a half at 60 a second, well within the idleDelay of 5, so the idle turning adds
    // nothing to the angle.
    engine->RunFrames(90);
    EXPECT_NEAR(DegreesBetween(holder->transform().rotation(), before), 72.f, 0.2f);
}

}  // namespace
