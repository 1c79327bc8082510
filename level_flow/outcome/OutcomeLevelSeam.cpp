/*
 * Fills the puzzle core's two popup slots with functions that open the win and continue popups,
 * and empties them again on uninstall.
 */
#include "level_flow/outcome/OutcomeLevelSeam.h"

#include <functional>

#include "gameplay/level/LevelPopups.h"
#include "gameplay/play_area/BoxManager.h"
#include "level_flow/outcome/ContinuePopup.h"
#include "level_flow/outcome/WinPopup.h"
#include "ui_kit/frames/FrameManager.h"

namespace {

platform::Routine PushWinPopup(LevelModeType mode, int32_t realLevel) {
    WinPopup::RegisterTemplates();
    std::function<void(WinPopup*)> init = [mode, realLevel](WinPopup* popup) {
        popup->Init(mode, realLevel);
    };
    // The init callback is handed over with the push, and this routine ends when the wait on the
    // popup does.
    platform::Routine wait = FrameManager::Instance()->PushAndWait<WinPopup>(std::move(init));
    co_await std::move(wait);
}

// Offers another basket when the boxes can unlock one; otherwise, or with no box manager, offers
// the clean revive.
void PushContinuePopup(BoxManager* boxes) {
    // Push logs when the popup cannot be shown.
    if (ContinuePopup* popup = ContinuePopup::Push())
        popup->Init(boxes && boxes->CanUnlockNext() ? ReviveType::AddBasket : ReviveType::Clean);
}

}  // namespace

void InstallOutcomeLevelSeam() {
    LevelPopups::pushWinPopup = PushWinPopup;
    LevelPopups::pushContinuePopup = PushContinuePopup;
}

void UninstallOutcomeLevelSeam() {
    LevelPopups::pushWinPopup = nullptr;
    LevelPopups::pushContinuePopup = nullptr;
}
