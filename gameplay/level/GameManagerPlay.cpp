// The level manager's play: taps, automatic zoom, win and loss, and the revive.
#include <memory>
#include <string>
#include <vector>

#include "ads/MediationManager.h"
#include "ads/RuzIRE.h"
#include "analytics/Metricove.h"
#include "analytics/SessionPlayData.h"
#include "framework/events/CommonHook.h"
#include "gameplay/TempData.h"
#include "gameplay/level/AppsFlyerCompletedLevelEventPolicy.h"
#include "gameplay/level/GameManager.h"
#include "gameplay/level/GameUIController.h"
#include "gameplay/level_data/UserScoringData.h"
#include "gameplay/model/RuviPart.h"
#include "gameplay/play_area/BoxManager.h"
#include "gameplay/play_area/Slot.h"
#include "gameplay/play_area/WaitingAreaManager.h"
#include "level_flow/boosters/BoosterManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"
#include "platform/input/PinchScale.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tween.h"
#include "player_data/record/GameData.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/haptics/VibrationConstant.h"

namespace {

bool WaitingAreaFull() {
    auto* waiting = WaitingAreaManager::Instance();
    return waiting && waiting->IsAllWaitingSlotsFilled();
}

}  // namespace

bool AppsFlyerCompletedLevelEventPolicy::ShouldSend(int32_t completedLevel) {
    if (completedLevel < 1 || completedLevel > LastLevel) return false;
    if (completedLevel < 200) return true;
    if (completedLevel <= 1000) return completedLevel % 50 == 0;
    return completedLevel % 100 == 0;
}

// ---------------------------------------------------------------- subscriptions and per frame

void GameManager::OnEnable() {
    // Default priority: the slot manager listens below it, so a tap lowers the count of pieces
    // left before the fill it causes is checked for the win.
    platform::Bus::Subscribe<RuviClickedMessage>(this);
    platform::Bus::Subscribe<SlotFilledEvent>(this);
    if (auto* boxes = ActiveBoxManager()) {
        boxes->OnAllCurentBoxProcessingComplete.Remove(this, &GameManager::HandleAllBoxProcessed);
        boxes->OnAllCurentBoxProcessingComplete.Add(this, &GameManager::HandleAllBoxProcessed);
    }
    // The card-pack claim handler comes with the card collection.
}

void GameManager::OnDisable() {
    platform::Bus::Unsubscribe<RuviClickedMessage>(this);
    platform::Bus::Unsubscribe<SlotFilledEvent>(this);
    if (auto* boxes = ActiveBoxManager())
        boxes->OnAllCurentBoxProcessingComplete.Remove(this, &GameManager::HandleAllBoxProcessed);
}

void GameManager::Update() {
    if (!isGameOver && !MediationManager::IsShowingAds)
        SessionPlayData::Current().RecordPlayDuration(platform::Time::deltaTime());
}

void GameManager::OnApplicationFocus(bool focused) {
    platform::Debug::Log("GameManager-Focus");
    if (isGameOver || MediationManager::IsShowingAds) return;
    // The app-open ad, the leaderboard level's exit event and the exit/reopen events of a normal
    // level come with the ads and the analytics layer; the exit count is kept.
    if (!focused) ++SessionPlayData::Current().ExitIndex;
}

void GameManager::OnApplicationQuit() {
    // The spent-heart report of an abandoned level comes with the analytics layer's resource events.
}

// ---------------------------------------------------------------- taps

void GameManager::React(const RuviClickedMessage& /*message*/) {
    if (isGameOver) return;
    SettingManager::Vibrate(VibrationConstant::_selectionAmplitude, 220.f,
                            VibrationConstant::_tapPieceDuration);
    // The dissolve's pulse list comes with the timed vibration patterns.

    const bool nightmare = TempData::IsNightmareLevel;
    if (!TempData::IsGameplayClicked) {
        TempData::IsGameplayClicked = true;
        if (!nightmare) {
            // The attempt is paid at its first tap and counted as a loss in advance; a win undoes it.
            if (auto* data = GameData::Instance()) data->ConsumeHeart(1, "", "");
            if (auto* scoring = UserScoringData::Instance()) scoring->AddLoseCount(1);
            Metricove::Data().AddLevelData(currentLevel, PlayResult::lose);
        }
        CommonHook::InvokeOnStartPlaying();
    }
    UpdateCountRuviRemain();
    if (nightmare || realCurrentLevel != 1) CheckAutoZoomAndReposition();
    if (auto* data = GameData::Instance()) data->SetHasClickAnyRuvi();
}

void GameManager::UpdateCountRuviRemain() {
    --countRuviRemain;
    // The progress events and the HUD's piece counter come with the analytics layer and the HUD.
}

void GameManager::UpdateKeyCollected() {
    ++currentKeyCollected;
    // The HUD's key counter comes with the HUD.
    TempData::CurrentTokenCollect = currentKeyCollected;
}

float GameManager::GetGameProgress() const {
    if (initialRuviCount <= 0) return 0.f;
    return 1.f - static_cast<float>(countRuviRemain) / static_cast<float>(initialRuviCount);
}

void GameManager::PushAFEventAchievedLevel(int32_t level) {
    RuzIRE::AddTrackingEventAppsflyer("af_achieved_level", {{"complete_level", std::to_string(level)}});
}

// ---------------------------------------------------------------- automatic zoom

void GameManager::CheckAutoZoomAndReposition() {
    if (currentZoomThresholdIndex >= static_cast<int32_t>(autoZoomThresholds.size()) || initialRuviCount <= 0)
        return;
    const float ratio = static_cast<float>(countRuviRemain) / static_cast<float>(initialRuviCount);
    if (autoZoomThresholds[static_cast<size_t>(currentZoomThresholdIndex)] < ratio) return;
    ApplyAutoZoomAndReposition();
    ++currentZoomThresholdIndex;
}

void GameManager::ApplyAutoZoomAndReposition() {
    platform::Transform* root = targetLevelTransform.Get();
    if (!root) return;
    platform::DOKill(root);
    const float zoom = gameConfig ? gameConfig->autoZoomScale : 1.1f;
    float target = root->localScale().x * zoom;
    if (target > maxScale) target = maxScale;
    isAutoZoom = true;
    platform::Ref<GameManager> self(this);
    platform::Ref<platform::Transform> rootRef(root);
    auto setPinch = [rootRef](bool on) {
        if (!rootRef) return;
        if (auto* pinch = rootRef->gameObject().GetComponent<platform::PinchScale>()) pinch->SetEnabled(on);
    };
    platform::DOScale(root, platform::Vector3(target, target, target), scaleTweenDuration)
        .SetEase(platform::Ease::OutQuad)
        .OnStart([setPinch] {
            if (auto* ui = GameUIController::Instance()) ui->EnableSliderInteract(false);
            setPinch(false);
        })
        .OnComplete([self, setPinch] {
            if (self) self->isAutoZoom = false;
            if (auto* ui = GameUIController::Instance()) ui->EnableSliderInteract(true);
            setPinch(true);
        });
    if (platform::Transform* model = targetModelTransform.Get()) {
        const platform::Vector3 c = CalculateCenterOfActiveParts();
        platform::DOLocalMove(model, platform::Vector3(-c.x, -c.y, 0.f), scaleTweenDuration)
            .SetEase(platform::Ease::OutQuad);
    }
}

platform::Vector3 GameManager::CalculateCenterOfActiveParts() const {
    platform::Transform* model = targetModelTransform.Get();
    if (!model) return platform::Vector3(0.f);
    std::vector<RuviPart*> all = model->gameObject().GetComponentsInChildren<RuviPart>(false);
    std::vector<RuviPart*> surface;
    for (RuviPart* part : all) {
        RuviPartInfo* info = nullptr;
        if (TryGetInfoByPart(part, info) && info && info->Priority() == 1) surface.push_back(part);
    }
    const std::vector<RuviPart*>& chosen = surface.empty() ? all : surface;
    if (chosen.empty()) return platform::Vector3(0.f);
    platform::Vector3 sum(0.f);
    for (RuviPart* part : chosen) sum += part->transform().position();
    const platform::Vector3 local = model->InverseTransformPoint(sum / static_cast<float>(chosen.size()));
    return platform::Vector3(local.x, local.y, 0.f);
}

// ---------------------------------------------------------------- win and loss checks

void GameManager::React(const SlotFilledEvent& message) {
    if (isGameOver || !message.slot) return;
    if (message.slot->Area == Slot::AreaType::Waiting) {
        if (!WaitingAreaFull()) return;
        auto* boxes = ActiveBoxManager();
        if (boxes && boxes->IsProcessingBox())
            isCheckingLose = true;  // a closing box may still free a waiting slot
        else
            LoseLevel(message.slot);
        return;
    }
    auto* boxes = ActiveBoxManager();
    if (countRuviRemain < 1 && boxes && boxes->HasSpawnLastBox()) WinLevel();
}

void GameManager::HandleAllBoxProcessed() {
    platform::Debug::Log("HandleAllBoxProcessed");
    auto* boosters = BoosterManager::Instance();
    if (boosters && boosters->IsPaintBrushFreezingRefill) return;
    CheckLoseAfterBoxProcessing();
}

void GameManager::CheckLoseAfterBoxProcessing() {
    if (!isGameOver && WaitingAreaFull()) LoseLevel(nullptr);
    if (isCheckingLose && !WaitingAreaFull()) isCheckingLose = false;
}

void GameManager::LoseLevel(Slot* slot) {
    isGameOver = true;
    platform::Debug::Log("=== YOU LOSE LEVEL ===");
    if (!TempData::IsNightmareLevel && currentLevel <= kTrackedLevels)
        RuzIRE::AddTrackingEventFirebase("lose_level_" + GameManager::ThreeDigitLevel(currentLevel));
    GameUIController& ui = GameUIController::Ensure(gameObject());
    ui.PlayWarningLose(false);
    ui.HandleLoseDelayed(slot);
    CommonHook::InvokeOnFailed();
}

void GameManager::OnRevive() {
    SessionPlayData& session = SessionPlayData::Current();
    session.RecordReviveUsed();
    session.RecordFirstRevivePiece(initialRuviCount - countRuviRemain);
    isGameOver = false;
    if (auto* ui = GameUIController::Instance()) ui->isLockClick = false;
}

bool GameManager::UnlockNextBox(UnlockBoxType type) {
    if (type == UnlockBoxType::Normal) {
        SessionPlayData& session = SessionPlayData::Current();
        ++session.BoosterAddBox;
        session.RecordLevelProgressBoosterUsed();
        session.RecordFirstBoosterPiece(initialRuviCount - countRuviRemain);
    }
    auto* boxes = ActiveBoxManager();
    return boxes && boxes->UnlockNext(type);
}

// ---------------------------------------------------------------- win

namespace {

// The record, segment and scoring steps a win and a developer win share (steps 7 to 9 of a win),
// without the daily-day step, which only a real win takes.
void RecordWin(int32_t currentLevel) {
    if (auto* data = GameData::Instance()) {
        data->SetCoinStartGame();
        data->ResetCountUseReviveAds();
        data->SetLevel(currentLevel + 1);
        data->UpdateLevelHistory(currentLevel);
    }
}

void UndoPreCountedLoss(int32_t currentLevel) {
    // The player segment's refresh comes with the segmentation.
    if (!TempData::IsGameplayClicked) return;
    if (auto* scoring = UserScoringData::Instance()) scoring->AddLoseCount(-1);
    Metricove::Data().CompensateLevelLose(currentLevel);
}

}  // namespace

void GameManager::WinLevel() {
    if (TempData::IsNightmareLevel) {
        WinNightmareLevel(false);
        return;
    }
    isGameOver = true;
    platform::Debug::Log("=== YOU WIN LEVEL ===");
    // The attribution-campaign tracker comes with the analytics layer.
    if (AppsFlyerCompletedLevelEventPolicy::ShouldSend(currentLevel))
        RuzIRE::AddTrackingEventAppsflyer("completed_level_" + std::to_string(currentLevel));
    if (currentLevel <= kTrackedLevels)
        RuzIRE::AddTrackingEventFirebase("win_level_" + GameManager::ThreeDigitLevel(currentLevel));
    PushAFEventAchievedLevel(currentLevel);
    // The template's resource is released by the kit's cache when it loads another level path.
    RecordWin(currentLevel);
    if (auto* data = GameData::Instance()) data->CheckIncreaseDailyDay();
    UndoPreCountedLoss(currentLevel);
    if (auto* scoring = UserScoringData::Instance()) scoring->CheckNewLevel();
    GameUIController& ui = GameUIController::Ensure(gameObject());
    ui.PlayWarningLose(false);
    ui.HandleWinDelayed();
    // The level-win grants of the live-ops features, the leaderboard's normal-win flag and the
    // streak-assist hook come with those features.
    CommonHook::InvokeOnWin();
}

void GameManager::WinNightmareLevel(bool isCheat) {
    isGameOver = true;
    platform::Debug::Log("=== YOU WIN NIGHTMARE LEVEL ===");
    // The leaderboard's token conversion comes with the leaderboard event.
    if (auto* data = GameData::Instance()) data->UpdateLevelHistory(currentLevel);
    GameUIController& ui = GameUIController::Ensure(gameObject());
    ui.PlayWarningLose(false);
    if (isCheat)
        ui.HandleWinForCheat();
    else
        ui.HandleWinDelayed();
}

void GameManager::CheatWinLevel() {
    if (TempData::IsNightmareLevel) {
        WinNightmareLevel(true);
        return;
    }
    isGameOver = true;
    platform::Debug::Log("=== YOU WIN LEVEL ===");
    RecordWin(currentLevel);
    UndoPreCountedLoss(currentLevel);
    GameUIController::Ensure(gameObject()).HandleWinForCheat();
    if (auto* scoring = UserScoringData::Instance()) scoring->CheckNewLevel();
}
