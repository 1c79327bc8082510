// The play screen's end of a level: the win popup flow and the continue popup.
#include "gameplay/level/GameUIController.h"

#include <string>

#include "analytics/Metricove.h"
#include "gameplay/TempData.h"
#include "gameplay/level/GameManager.h"
#include "gameplay/level_data/GeneralConfig.h"
#include "gameplay/play_area/BoxManager.h"
#include "gameplay/play_area/Slot.h"
#include "home/frames/FrameManager.h"
#include "level_flow/outcome/OutcomePopups.h"
#include "level_flow/outcome/WinPopup.h"
#include "platform/engine/Debug.h"

namespace {

// The running level's box row, else the one registered globally.
BoxManager* LevelBoxes() {
    const GameManager* gm = GameManager::Instance();
    return gm ? gm->ActiveBoxManager() : BoxManager::Instance();
}

// Pushes the win popup, initialised with the won level, and waits until it has hidden (it then
// loads the next level or leaves for "Home" itself).
platform::Routine PushWinPopup(LevelModeType mode) {
    WinPopup::RegisterTemplates();
    const GameManager* gm = GameManager::Instance();
    const int32_t realLevel = gm ? gm->realCurrentLevel : 0;
    std::function<void(WinPopup*)> init = [mode, realLevel](WinPopup* popup) {
        popup->Init(mode, realLevel);
    };
    platform::Routine wait = FrameManager::Instance()->PushAndWait<WinPopup>(std::move(init));
    co_await std::move(wait);
}

// The continue popup: a box to open when the row has one left, else the clean-up.
void PushContinuePopup() {
    BoxManager* boxes = LevelBoxes();
    ContinuePopup::Push()->Init(boxes && boxes->CanUnlockNext() ? ReviveType::AddBasket : ReviveType::Clean);
}

}  // namespace

GameUIController& GameUIController::Ensure(platform::GameObject& fallbackHost) {
    if (auto* ui = Instance()) return *ui;
    return *fallbackHost.AddComponent<GameUIController>();
}

LevelModeType GameUIController::GetWinLevelModeType() {
    if (TempData::IsNightmareLevel) return LevelModeType::Normal;
    const GameManager* gm = GameManager::Instance();
    const GeneralConfig* config = GeneralConfig::Current();
    if (!gm || !config) return LevelModeType::Normal;
    return static_cast<LevelModeType>(config->GetLevelModeType(gm->realCurrentLevel));
}

void GameUIController::CheckThanksGivingFirstTryWin() {
    // The Thanksgiving first-try mission comes with the seasonal events; the count it reads is
    // taken here so its rule sees the compensated losses.
    if (TempData::IsNightmareLevel) return;
    if (const GameManager* gm = GameManager::Instance())
        firstTryWin = Metricove::Data().GetLevelDataCountResult(gm->currentLevel, PlayResult::lose) < 1;
}

void GameUIController::HandleWinDelayed() {
    // The level-end analytics come with the analytics layer; the open popups are closed by the
    // popup flow once it exists.
    isLockClick = true;
    const LevelModeType mode = GetWinLevelModeType();
    if (mode == LevelModeType::Hard || mode == LevelModeType::VeryHard)
        platform::Debug::Log("Winnnnn Hard level, call ThanksGivingService");
    CheckThanksGivingFirstTryWin();

    BoxManager* boxes = LevelBoxes();
    platform::Ref<GameUIController> self(this);
    auto startFlow = [self, mode] {
        if (self)
            self->OpenWinLevelInterstitial([self, mode] {
                if (self) self->StartCoroutine(self->ShowWinPopupFlow(mode));
            });
    };
    if (!boxes) {
        startFlow();
        return;
    }
    // One shot: the handler takes itself out when every box has closed. It is kept here, not in a
    // shared pointer it captures (that cycle never freed a handler whose boxes never closed).
    platform::Ref<BoxManager> boxRef(boxes);
    if (pendingWinHandler_) boxes->OnAllBoxesClosed.Remove(pendingWinHandler_);
    pendingWinHandler_ = platform::Event<>::Callback([self, boxRef, startFlow] {
        if (self && boxRef) boxRef->OnAllBoxesClosed.Remove(self->pendingWinHandler_);
        startFlow();
    });
    boxes->OnAllBoxesClosed.Add(pendingWinHandler_);
    // The game-wide win event comes with the level hooks' listeners.
}

void GameUIController::HandleWinForCheat() {
    isLockClick = true;
    const LevelModeType mode = GetWinLevelModeType();
    CheckThanksGivingFirstTryWin();
    platform::Ref<GameUIController> self(this);
    OpenWinLevelInterstitial([self, mode] {
        if (TempData::IsNightmareLevel) return;  // the leaderboard's win popup comes with its event
        if (self) self->StartCoroutine(PushWinPopup(mode));
    });
}

void GameUIController::OpenWinLevelInterstitial(std::function<void()> onFinish) {
    // No interstitial unit exists yet: the flow goes on at once, as it does when none may show.
    if (onFinish) onFinish();
}

platform::Routine GameUIController::FadeOutAllUI(float duration) {
    co_await platform::WaitForSeconds{duration};
}

platform::Routine GameUIController::ShowWinPopupFlow(LevelModeType mode) {
    co_await FadeOutAllUI(0.25f);
    if (TempData::IsNightmareLevel) co_return;  // the leaderboard's win popup comes with its event
    co_await PushWinPopup(mode);
}

void GameUIController::HandleLoseDelayed(Slot* slot) {
    isLockClick = true;
    if (!slot || slot->IsAnimationFilled) {
        // An arrival already over raises no more events: the wait would never end.
        ShowPopupRevive(slot ? 0.18f : 0.25f);
        return;
    }
    // One shot, kept here rather than in a shared pointer it captures (no reference cycle).
    platform::Ref<Slot> slotRef(slot);
    platform::Ref<GameUIController> self(this);
    pendingLoseHandler_ = platform::Event<>::Callback([slotRef, self] {
        if (slotRef && self) slotRef->OnAnimationFilled.Remove(self->pendingLoseHandler_);
        if (self) self->ShowPopupRevive(0.18f);
    });
    slot->OnAnimationFilled.Add(pendingLoseHandler_);
}

void GameUIController::ShowPopupRevive(float waitTime) {
    StartCoroutine([](float wait) -> platform::Routine {
        co_await platform::WaitForSeconds{wait};
        PushContinuePopup();
    }(waitTime));
}

void GameUIController::HandleLose() {
    isLockClick = true;
    PushContinuePopup();
}
