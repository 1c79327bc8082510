/*
 * Plugs the tutorials into the puzzle core through one scene addition and a set of function hooks.
 * Installing only stores lambdas: the overlay, the controller and the tutorials are made when the
 * addition's afterScreen runs, and the hooks look up the running tutorial or the level's
 * controller at each call. Uninstalling removes the addition by the same name and empties the same
 * hooks.
 */
#include "level_flow/tutorials/TutorialLevelSeam.h"

#include "gameplay/level/GameManager.h"
#include "gameplay/level/GameplayScene.h"
#include "gameplay/tutorials/LevelTutorials.h"
#include "level_flow/tutorials/TutorialBase.h"
#include "level_flow/tutorials/TutorialSequenceController.h"
#include "level_flow/tutorials/TutorialUIManager.h"
#include "level_flow/tutorials/boosters/BoosterCleanTutorial.h"
#include "level_flow/tutorials/boosters/BoosterTutorialScene.h"
#include "level_flow/tutorials/levels/LevelTutorialScene.h"

void InstallTutorialLevelSeam() {
    GameplayScene::Addition addition;
    addition.afterScreen = [](GameplayScene::Parts& parts) {
        GameManager* manager = parts.manager;
        // The tutorials' overlay (blocker, pointers, text box), above the play screen.
        TutorialUIManager::Build();
        // The controller must exist before the two builders below, which receive it by reference.
        manager->tutorialSequenceController =
            platform::GameObject::Create("Tutorials")->AddComponent<TutorialSequenceController>();
        // The level tutorials and their steps (which tutorial on which level).
        LevelTutorialScene::Build(*manager->tutorialSequenceController);
        // The booster introductions on the same object, wired to the screen's booster buttons.
        BoosterTutorialScene::Build(*manager->tutorialSequenceController, parts.ui);
    };
    GameplayScene::Additions().Add("Tutorials", std::move(addition), 200);
    LevelTutorials::isRunning = [] { return TutorialBase::CurrentTutorial() != nullptr; };
    LevelTutorials::waitsForPress = [] { return TutorialBase::WaitsForPress(); };
    LevelTutorials::isBroomTutorialRunning = [] {
        // dynamic_cast of a null pointer gives null, so this answers false while no tutorial runs.
        return dynamic_cast<BoosterCleanTutorial*>(TutorialBase::CurrentTutorial()) != nullptr;
    };
    LevelTutorials::dropLevelRegistrations = [](GameManager& gm) {
        // The manager's handle may be empty or its component gone; the call then does nothing.
        if (auto* tutorial = gm.tutorialSequenceController.Get()) tutorial->DropLevelRegistrations();
    };
    LevelTutorials::startSequenceForLevel = [](GameManager& gm, int32_t level) {
        if (auto* tutorial = gm.tutorialSequenceController.Get()) tutorial->StartSequenceForLevel(level);
    };
}

void UninstallTutorialLevelSeam() {
    GameplayScene::Additions().Remove("Tutorials");
    LevelTutorials::isRunning = nullptr;
    LevelTutorials::waitsForPress = nullptr;
    LevelTutorials::isBroomTutorialRunning = nullptr;
    LevelTutorials::dropLevelRegistrations = nullptr;
    LevelTutorials::startSequenceForLevel = nullptr;
}
