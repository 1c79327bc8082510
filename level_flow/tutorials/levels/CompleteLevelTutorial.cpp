/*
 * Shows one text with input unblocked, waits until no ruvi remain, then removes pointers and text
 * and finishes.
 */
#include "level_flow/tutorials/levels/CompleteLevelTutorial.h"

#include "gameplay/level/GameManager.h"
#include "level_flow/tutorials/levels/LevelTutorialSupport.h"

namespace Support = LevelTutorialSupport;

platform::Routine CompleteLevelTutorial::RunTutorial() {
    Support::ShowTerm(TextTerm);
    Support::BlockInput(false);
    // A missing GameManager counts as not cleared, so the wait goes on.
    platform::WaitUntil cleared{[] {
        const GameManager* manager = GameManager::Instance();
        return manager && manager->countRuviRemain < 1;
    }};
    co_await cleared;
    Support::ClearPointers();
    Support::HideText();
    Finish();
}
