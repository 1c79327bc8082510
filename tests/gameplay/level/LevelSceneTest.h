#pragma once
// A fixture of the level scene as it plays: the play area, the input rig, the booster manager
// and a level manager with the shipped configuration (and, when asked, the play screen and the
// event system its buttons take fingers through), with the first level loaded and its intro over.
#include <gtest/gtest.h>

#include <memory>

#include "gameplay/GameplayWiring.h"
#include "gameplay/GameConfig.h"
#include "gameplay/TempData.h"
#include "gameplay/level/GameManager.h"
#include "gameplay/level/GameUIController.h"
#include "gameplay/level/GameplayScene.h"
#include "gameplay/level_data/LevelTemplates.h"
#include "gameplay/model/GameplayInput.h"
#include "gameplay/boosters/BoosterItem.h"
#include "level_flow/boosters/BoosterManager.h"
#include "gameplay/level/LevelExitGate.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/input/Input.h"
#include "platform/input/TouchGestures.h"
#include "platform/ui/EventSystem.h"
#include "player_data/record/GameData.h"
#include "ui_kit/kit/UICustomInputModule.h"

class LevelSceneTest : public ::testing::Test {
  protected:
    gameplay_test::ScopedGameplayWiring wiring;
    // Call with ASSERT_NO_FATAL_FAILURE from SetUp.
    void StartLevelScene(bool withScreen) {
        BuildLevelScene(withScreen);
        if (HasFatalFailure()) return;
        manager->LoadLevel();
        ASSERT_NE(manager->CurrentLevelHolder(), nullptr);
        ASSERT_TRUE(engine->RunUntil([this] { return manager->CanInteractWithGame(); }, 60 * 30));
    }

    // The level scene as its load makes it, before its level is loaded (the scene's first
    // frames). Call with ASSERT_NO_FATAL_FAILURE.
    void BuildLevelScene(bool withScreen) {
        platform::Input::Reset();
        engine = std::make_unique<platform::Engine>();
        platform::Random::InitState(1);  // the same deal of box colours every run
        engine->Tick();
        LevelTemplates::Register();
        LevelExitGate::ResetForTests();
        BoosterButtonBar::ResetForTests();
        TempData::IsNightmareLevel = false;
        TempData::IsGameplayClicked = false;
        GameData::Install(GameData::CreateGameData());
        GameData::Instance()->level = 1;

        GameConfig::EnsureRegistered();
        auto* config = platform::Resources::Load<GameConfig>(GameConfig::Path);
        ASSERT_NE(config, nullptr);
        // Woken together once every field is set, as the scene load wakes them.
        GameplayScene::RegisterTemplates();
        {
            platform::ConstructionScope scope;
            manager = platform::GameObject::Create("GameManager")->AddComponent<GameManager>();
            manager->gameConfig = config;
            boosters = platform::GameObject::Create("Boosters")->AddComponent<BoosterManager>();
            manager->boxManager = GameplayScene::BuildPlayArea().boxes;
            GameplayInput::Build();
            if (withScreen) {
                screen = GameUIController::BuildDefault();
                // The screen's buttons take fingers through the scene's event system.
                auto* events = platform::GameObject::Create("EventSystem");
                events->AddComponent<platform::EventSystem>();
                events->AddComponent<UICustomInputModule>();
            }
        }
    }

    void TearDown() override {
        platform::TouchGestures::SetGuiHitTest({});
        LevelExitGate::ResetForTests();
        BoosterButtonBar::ResetForTests();
        TempData::IsGameplayClicked = false;
        GameData::Install(nullptr);
        platform::Input::Reset();
    }

    platform::ScopedLogCapture log;
    std::unique_ptr<platform::Engine> engine;
    GameManager* manager = nullptr;
    BoosterManager* boosters = nullptr;
    GameUIController* screen = nullptr;
};
