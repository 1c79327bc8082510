// The level manager's play: taps, automatic zoom, win and loss, and the revive.
#include <memory>
#include <string>
#include <vector>

#include "ads/MediationManager.h"
#include "remote_config/AFCampaignTracking.h"
#include "gameplay/level/StreakAssistHook.h"
#include "framework/kit/KitResource.h"
#include "platform/engine/Application.h"
#include "remote_config/UserSegmentUtils.h"
#include "ads/RuzIRE.h"
#include "ads/startup/AppOpenAdManager.h"
#include "analytics/Metricove.h"
#include "player_data/record/ResourceEvents.h"
#include "analytics/SessionPlayData.h"
#include "framework/bases/SceneChanger.h"
#include "framework/events/CommonHook.h"
#include "gameplay/TempData.h"
#include "gameplay/level/AppsFlyerCompletedLevelEventPolicy.h"
#include "gameplay/level/GameManager.h"
#include "gameplay/level/GameUIController.h"
#include "gameplay/level/LeaderboardLevels.h"
#include "gameplay/level/LevelCardClaims.h"
#include "gameplay/level_data/UserScoringData.h"
#include "gameplay/model/RuviPart.h"
#include "gameplay/play_area/BoxManager.h"
#include "gameplay/play_area/Slot.h"
#include "gameplay/play_area/WaitingAreaManager.h"
#include "gameplay/boosters/LevelBoosters.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/input/PinchScale.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tween.h"
#include "player_data/record/GameData.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/haptics/VibrationConstant.h"

namespace {

// Without a waiting area this answers false, so a scene that has none cannot lose through the
// checks below.
bool WaitingAreaFull() {
    auto* waiting = WaitingAreaManager::Instance();
    return waiting && waiting->IsAllWaitingSlotsFilled();
}

}  // namespace

// Thins out the per-level events as levels rise: each level up to 199, then multiples of 50 up to
// 1000, then multiples of 100 up to LastLevel. So 199 and 250 pass, 201 does not, and past 1000 a
// level such as 1050 is dropped.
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
    // The box row reports through its own event and not through the bus, so it needs a separate
    // registration, and only when a row exists.
    if (auto* boxes = ActiveBoxManager()) {
        // Removing first keeps one registration when the component is enabled again; a second one
        // would run the loss check twice for each finished round of boxes.
        boxes->OnAllCurentBoxProcessingComplete.Remove(this, &GameManager::HandleAllBoxProcessed);
        boxes->OnAllCurentBoxProcessingComplete.Add(this, &GameManager::HandleAllBoxProcessed);
    }
    // The card hooks are optional: they run only with a card configuration and an installed
    // function.
    if (cardConfig && LevelCardClaims::listen) LevelCardClaims::listen(*this);
}

void GameManager::CheckClaimCardPackReward() {
    if (cardConfig && LevelCardClaims::claim) LevelCardClaims::claim(*this);
}

// Mirrors OnEnable step by step, so a disabled manager no longer reacts to taps, fills or finished
// boxes. The box row is looked up again and may be gone by now.
void GameManager::OnDisable() {
    platform::Bus::Unsubscribe<RuviClickedMessage>(this);
    platform::Bus::Unsubscribe<SlotFilledEvent>(this);
    if (auto* boxes = ActiveBoxManager())
        boxes->OnAllCurentBoxProcessingComplete.Remove(this, &GameManager::HandleAllBoxProcessed);
    if (cardConfig && LevelCardClaims::stopListening) LevelCardClaims::stopListening(*this);
}

// Counts a frame only while the level is undecided and no advertisement shows. After a loss the
// clock stands still, and it runs again once OnRevive lowers isGameOver.
void GameManager::Update() {
    if (!isGameOver && !MediationManager::IsShowingAds)
        SessionPlayData::Current().RecordPlayDuration(platform::Time::deltaTime());
}

// Losing the focus counts as an exit and getting it back as a reopening, but only while the level
// is undecided.
void GameManager::OnApplicationFocus(bool focused) {
    platform::Debug::Log("GameManager-Focus");
    if (isGameOver) return;
    // Leaving for an advertisement is not leaving the level.
    if (MediationManager::IsShowingAds) return;
    // The app-open advertisement has its own manager, which the flag above does not ask. When the
    // scene has no such manager the focus change is tracked as usual.
    if (const auto* appOpen = platform::FindObjectOfType<AppOpenAdManager>(); appOpen && appOpen->IsShowing()) return;
    // A nightmare level reports its exits to the leaderboard and sends nothing on return, hence
    // the return for both directions.
    if (TempData::IsNightmareLevel) {
        if (!focused) {
            ++SessionPlayData::Current().ExitIndex;
            if (auto* leaderboard = LeaderboardLevels::Current())
                leaderboard->TrackLevelExit(initialRuviCount, countRuviRemain);
        }
        return;
    }
    if (!focused) {
        // Raised before the event goes out, so whatever reads the index during the call already
        // sees this exit counted.
        ++SessionPlayData::Current().ExitIndex;
        Metricove::PushEventLevelExit(initialRuviCount, countRuviRemain);
    } else {
        Metricove::PushEventLevelReopen();
    }
}

// Only reports the spent heart; the record itself is charged at the first tap, in React.
void GameManager::OnApplicationQuit() {
    // An abandoned attempt has cost its heart.
    if (isGameOver || TempData::IsNightmareLevel) return;
    const GameData* data = GameData::Instance();
    // Without a player record the heart is reported as an ordinary one.
    const bool infinite = data && data->IsInfiHeart();
    ResourceEvents::PushEventResourceSpend(ResourceType::item, infinite ? "infi_heart" : "heart", 1, "use", "play_level");
}

// ---------------------------------------------------------------- taps

void GameManager::React(const RuviClickedMessage& /*message*/) {
    // Once the level is decided a tap must no longer move the piece count, or the progress and the
    // revive figures would drift.
    if (isGameOver) return;
    SettingManager::Vibrate(VibrationConstant::_selectionAmplitude, 220.f,
                            VibrationConstant::_tapPieceDuration);
    // The dissolve's pulse train (it replaces a train still pending); its pulses do not cut off
    // what vibrates.
    if (auto* audio = SettingManager::Find())
        audio->VibratePattern(VibrationConstant::_softAmplitude, VibrationConstant::_pieceDissolveFrequency,
                              VibrationConstant::_pieceDissolveDuration, 10, 20, 80, false);

    const bool nightmare = TempData::IsNightmareLevel;
    // This flag marks that the attempt has been charged. UndoPreCountedLoss reads it later to know
    // whether there is a loss to take back, so the flag and the counting below belong together.
    if (!TempData::IsGameplayClicked) {
        TempData::IsGameplayClicked = true;
        if (!nightmare) {
            // The attempt is paid at its first tap and counted as a loss in advance; a win undoes it.
            if (auto* data = GameData::Instance()) data->ConsumeHeart(1, "", "");
            if (auto* scoring = UserScoringData::Instance()) scoring->AddLoseCount(1);
            // Booked under currentLevel, the same key the win uses to compensate it and the
            // first-try check uses to read it.
            Metricove::Data().AddLevelData(currentLevel, PlayResult::lose);
        }
        // Runs for nightmare levels too, and before the first piece is subtracted, so listeners
        // still see the full count.
        CommonHook::InvokeOnStartPlaying();
    }
    UpdateCountRuviRemain();
    // Must follow the count update, because the zoom compares the new ratio. Real level 1 keeps
    // its size in normal play.
    if (nightmare || realCurrentLevel != 1) CheckAutoZoomAndReposition();
    if (auto* data = GameData::Instance()) data->SetHasClickAnyRuvi();
}

// One tap removes one piece. The new count goes to the leaderboard or the analytics, depending on
// the mode, and then to the HUD.
void GameManager::UpdateCountRuviRemain() {
    --countRuviRemain;
    if (TempData::IsNightmareLevel) {
        if (auto* leaderboard = LeaderboardLevels::Current())
            leaderboard->TrackLevelProgress(initialRuviCount, countRuviRemain);
    } else
        Metricove::PushEventLevelProgress(initialRuviCount, countRuviRemain);
    if (auto* ui = GameUIController::Instance()) ui->UpdatePartCounter(countRuviRemain, initialRuviCount);
}

// The false asks the HUD for the pop of the key icon, which is left out when a level is set up.
void GameManager::UpdateKeyCollected() {
    ++currentKeyCollected;
    if (auto* ui = GameUIController::Instance()) ui->UpdateKeyCounter(currentKeyCollected, false);
    // Stores the running total and not an increment, so the shared value matches this level's
    // count after each key.
    TempData::CurrentTokenCollect = currentKeyCollected;
}

// Share of pieces already cleared: with 100 at the start and 25 left it gives 0.75. A level
// without pieces gives 0 and avoids the division by zero.
float GameManager::GetGameProgress() const {
    if (initialRuviCount <= 0) return 0.f;
    return 1.f - static_cast<float>(countRuviRemain) / static_cast<float>(initialRuviCount);
}

// One fixed event name with the level as its parameter, sent on each normal win; the
// completed_level_ events carry the level in the name and pass through ShouldSend first.
void GameManager::PushAFEventAchievedLevel(int32_t level) {
    RuzIRE::AddTrackingEventAppsflyer("af_achieved_level", {{"complete_level", std::to_string(level)}});
}

// ---------------------------------------------------------------- automatic zoom

void GameManager::CheckAutoZoomAndReposition() {
    // The index walks the thresholds in list order and stops after the last one. The piece test
    // guards the division below.
    if (currentZoomThresholdIndex >= static_cast<int32_t>(autoZoomThresholds.size()) || initialRuviCount <= 0)
        return;
    const float ratio = static_cast<float>(countRuviRemain) / static_cast<float>(initialRuviCount);
    // The ratio falls as pieces go, and a threshold fires when it is reached. With 0.5 and 100
    // pieces, 51 left (0.51) does nothing and 50 left zooms. The list should run from high to low,
    // since only the current entry is compared.
    if (autoZoomThresholds[static_cast<size_t>(currentZoomThresholdIndex)] < ratio) return;
    ApplyAutoZoomAndReposition();
    // Each threshold is used once. If one tap passes two of them, the second is handled at the
    // next tap.
    ++currentZoomThresholdIndex;
}

void GameManager::ApplyAutoZoomAndReposition() {
    platform::Transform* root = targetLevelTransform.Get();
    if (!root) return;
    // Ends a scaling still in progress, so that two tweens do not write the same scale. The next
    // target is then computed from the size reached so far.
    platform::DOKill(root);
    // Without the scene's configuration (logged at its build) the model keeps its size.
    const float zoom = gameConfig ? gameConfig->autoZoomScale : 1.f;
    // The x scale stands for all three axes, since the tween sets them equal. A scale of 1.2 with
    // a zoom of 1.25 aims at 1.5, or at maxScale if that is smaller.
    float target = root->localScale().x * zoom;
    if (target > maxScale) target = maxScale;
    isAutoZoom = true;
    // The callbacks may run after the level or the manager is gone, so they hold references that
    // can be tested instead of bare pointers.
    platform::Ref<GameManager> self(this);
    platform::Ref<platform::Transform> rootRef(root);
    auto setPinch = [rootRef](bool on) {
        if (!rootRef) return;
        if (auto* pinch = rootRef->gameObject().GetComponent<platform::PinchScale>()) pinch->SetEnabled(on);
    };
    platform::DOScale(root, platform::Vector3(target, target, target), scaleTweenDuration)
        .SetEase(platform::Ease::OutQuad)
        .OnStart([setPinch] {
            // Slider and pinch are switched off while the tween runs, so the player's own scaling
            // does not work against it. OnComplete gives both back.
            if (auto* ui = GameUIController::Instance()) ui->EnableSliderInteract(false);
            setPinch(false);
        })
        .OnComplete([self, setPinch] {
            if (self) self->isAutoZoom = false;
            if (auto* ui = GameUIController::Instance()) ui->EnableSliderInteract(true);
            setPinch(true);
        });
    // Shifts the model by the negated centre, which brings the remaining parts to the middle of
    // the parent. A centre of (0.4, -0.2) gives a local position of (-0.4, 0.2, 0).
    if (platform::Transform* model = targetModelTransform.Get()) {
        const platform::Vector3 c = CalculateCenterOfActiveParts();
        platform::DOLocalMove(model, platform::Vector3(-c.x, -c.y, 0.f), scaleTweenDuration)
            .SetEase(platform::Ease::OutQuad);
    }
}

// Averages the positions of the parts and returns the result in the model's local space with z at
// 0. Without a model or parts it returns zero, and the model then moves to its parent's origin.
platform::Vector3 GameManager::CalculateCenterOfActiveParts() const {
    platform::Transform* model = targetModelTransform.Get();
    if (!model) return platform::Vector3(0.f);
    std::vector<RuviPart*> all = model->gameObject().GetComponentsInChildren<RuviPart>(false);
    std::vector<RuviPart*> surface;
    for (RuviPart* part : all) {
        RuviPartInfo* info = nullptr;
        // Parts of priority 1 are preferred, so the view centres on them as long as one is left.
        if (TryGetInfoByPart(part, info) && info && info->Priority() == 1) surface.push_back(part);
    }
    const std::vector<RuviPart*>& chosen = surface.empty() ? all : surface;
    if (chosen.empty()) return platform::Vector3(0.f);
    platform::Vector3 sum(0.f);
    for (RuviPart* part : chosen) sum += part->transform().position();
    // The average is taken in world space and converted once. The list holds at least one part
    // here, so the division is defined.
    const platform::Vector3 local = model->InverseTransformPoint(sum / static_cast<float>(chosen.size()));
    return platform::Vector3(local.x, local.y, 0.f);
}

// ---------------------------------------------------------------- win and loss checks

void GameManager::React(const SlotFilledEvent& message) {
    // A fill in the waiting area can only lead to a loss, a fill elsewhere only to a win. A
    // decided level ignores both.
    if (isGameOver || !message.slot) return;
    if (message.slot->Area == Slot::AreaType::Waiting) {
        if (!WaitingAreaFull()) return;
        auto* boxes = ActiveBoxManager();
        // While a box is processed the verdict is put off; HandleAllBoxProcessed takes it up again
        // when the row has finished. Without a box row the loss is immediate.
        if (boxes && boxes->IsProcessingBox())
            isCheckingLose = true;  // a closing box may still free a waiting slot
        else
            LoseLevel(message.slot);
        return;
    }
    auto* boxes = ActiveBoxManager();
    // Both conditions are needed: no piece left to tap and no further box to come. The tap has
    // lowered the count before this fill arrives.
    if (countRuviRemain < 1 && boxes && boxes->HasSpawnLastBox()) WinLevel();
}

void GameManager::HandleAllBoxProcessed() {
    platform::Debug::Log("HandleAllBoxProcessed");
    auto* boosters = LevelBoosters::Instance();
    // While the paint brush holds the refill back, a full waiting area is not judged and
    // isCheckingLose stays as it was.
    if (boosters && boosters->IsPaintBrushFreezingRefill()) return;
    CheckLoseAfterBoxProcessing();
}

void GameManager::CheckLoseAfterBoxProcessing() {
    // No single arrival caused this loss, so no slot is passed and the continue popup does not
    // wait for an animation.
    if (!isGameOver && WaitingAreaFull()) LoseLevel(nullptr);
    // Lowers the wait flag only when there is room again.
    if (isCheckingLose && !WaitingAreaFull()) isCheckingLose = false;
}

// Raising isGameOver first shuts out further taps and fills while the screen plays the end. The
// slot may be null; it only tells the screen which arrival to wait for.
void GameManager::LoseLevel(Slot* slot) {
    isGameOver = true;
    platform::Debug::Log("=== YOU LOSE LEVEL ===");
    if (!TempData::IsNightmareLevel && currentLevel <= kTrackedLevels)
        RuzIRE::AddTrackingEventFirebase("lose_level_" + GameManager::ThreeDigitLevel(currentLevel));
    // Creates a controller on this object if the scene has none, so the end of the level has
    // something to run on.
    GameUIController& ui = GameUIController::Ensure(gameObject());
    ui.PlayWarningLose(false);
    ui.HandleLoseDelayed(slot);
    CommonHook::InvokeOnFailed();
}

void GameManager::OnRevive() {
    SessionPlayData& session = SessionPlayData::Current();
    session.RecordReviveUsed();
    // Pieces cleared so far: 120 at the start and 45 left records 75.
    session.RecordFirstRevivePiece(initialRuviCount - countRuviRemain);
    // Opens taps, fill checks and the play time again, since each of them tests this flag.
    isGameOver = false;
    // A loss decided after the box processing leaves the wait flag up; nothing else would lower it
    // once the revive has been paid (no box may be closing any more), and the input would stay
    // shut for good. Play goes on: the next full waiting area decides again.
    isCheckingLose = false;
    if (auto* ui = GameUIController::Instance()) ui->isLockClick = false;
}

// Only the Normal type is booked as a booster use; other types go straight to the box row. False
// means there is no row or it opened nothing.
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

// The record steps a win and a developer win share, without the daily-day step, which only a
// real win takes.
void RecordWin(int32_t currentLevel, bool dailyDay) {
    if (auto* data = GameData::Instance()) {
        data->SetCoinStartGame();
        data->ResetCountUseReviveAds();
        // Moves the record to the next level while the history below still gets the level just
        // won. The screen's interstitial call runs later and therefore reads the new number: after
        // winning 41 it passes 42.
        data->SetLevel(currentLevel + 1);
        data->UpdateLevelHistory(currentLevel);
        if (dailyDay) data->CheckIncreaseDailyDay();
    }
}

void UndoPreCountedLoss(int32_t currentLevel) {
    // The segment refresh runs with or without a tap; only the steps below depend on one.
    UserSegmentUtils::UpdateUserSegmentType();
    UserSegmentUtils::UpdateUserSegmentTier();
    // A win without a tap, possible through CheatWinLevel, has no loss counted in advance, and
    // subtracting one would push the count too low.
    if (!TempData::IsGameplayClicked) return;
    if (auto* scoring = UserScoringData::Instance()) scoring->AddLoseCount(-1);
    Metricove::Data().CompensateLevelLose(currentLevel);
}

}  // namespace

// The order matters: the record and the loss compensation come before the screen's win handling,
// which reads the stored level and the remaining losses to detect a first-try win.
void GameManager::WinLevel() {
    if (TempData::IsNightmareLevel) {
        WinNightmareLevel(false);
        return;
    }
    isGameOver = true;
    platform::Debug::Log("=== YOU WIN LEVEL ===");
    if (auto* campaign = AFCampaignTracking::Instance()) campaign->OnLevelCompleted(currentLevel);
    if (AppsFlyerCompletedLevelEventPolicy::ShouldSend(currentLevel))
        RuzIRE::AddTrackingEventAppsflyer("completed_level_" + std::to_string(currentLevel));
    if (currentLevel <= kTrackedLevels)
        RuzIRE::AddTrackingEventFirebase("win_level_" + GameManager::ThreeDigitLevel(currentLevel));
    PushAFEventAchievedLevel(currentLevel);
    // The path the template came from: a design-set suffix or a hook's path is not
    // "Levels/Level<id>", and releasing that one would keep the played template cached.
    KitResource::Unload(loadedLevelPath);
    RecordWin(currentLevel, true);
    UndoPreCountedLoss(currentLevel);
    // A won level may move the player to another segment or tier (the offers read both).
    UserSegmentUtils::UpdateUserSegmentType();
    UserSegmentUtils::UpdateUserSegmentTier();
    if (auto* scoring = UserScoringData::Instance()) scoring->CheckNewLevel();
    GameUIController& ui = GameUIController::Ensure(gameObject());
    ui.PlayWarningLose(false);
    ui.HandleWinDelayed();
    // Granted to normal wins, real or through CheatWinLevel; WinNightmareLevel does not call it.
    GrantLevelWinFeatures();
    if (auto* leaderboard = LeaderboardLevels::Current()) leaderboard->OnNormalLevelWon();
    CheckUpdateCommonHook();
    CheckUpdateStreakAssist();
}

void GameManager::CheckUpdateCommonHook() {
    CommonHook::InvokeOnWin();
}

void GameManager::CheckUpdateStreakAssist() {
    StreakAssistHook::InvokeOnStreakAssistGranted();
}

// A nightmare win leaves the player's level number alone and has no loss to undo, because the
// first tap counted none. The leaderboard gets the total number of pieces.
void GameManager::WinNightmareLevel(bool isCheat) {
    isGameOver = true;
    platform::Debug::Log("=== YOU WIN NIGHTMARE LEVEL ===");
    KitResource::Unload(nightmareLevelPath);
    if (auto* leaderboard = LeaderboardLevels::Current()) leaderboard->OnWon(initialRuviCount);
    if (auto* data = GameData::Instance()) data->UpdateLevelHistory(currentLevel);
    GameUIController& ui = GameUIController::Ensure(gameObject());
    ui.PlayWarningLose(false);
    // The first branch opens the result without waiting for the boxes to close; the second waits
    // for them.
    if (isCheat)
        ui.HandleWinForCheat();
    else
        ui.HandleWinDelayed();
    CommonHook::InvokeOnWin();
}

// Goes through the scene changer instead of loading directly. Without one it only warns, and the
// current scene stays as it is.
void GameManager::ReloadCurrentScene() {
    const std::string scene = platform::SceneManager::GetActiveScene().name;
    SceneChanger* entry = SceneChanger::Instance();
    if (!entry) {
        platform::Debug::LogWarning("[GameManager] ReloadCurrentScene: no scene changer, \"" + scene +
                                    "\" is not reloaded");
        return;
    }
    entry->ChangeScene(scene, true);
}

void GameManager::CheatWinLevel() {
    // A win without play advances the record and grants the features: only the developer panels
    // of a development build may ask for it, never a release build (whatever its remote values).
    if (!platform::Application::isDevelopmentBuild()) {
        platform::Debug::LogWarning("[GameManager] CheatWinLevel refused: not a development build");
        return;
    }
    if (TempData::IsNightmareLevel) {
        WinNightmareLevel(true);
        return;
    }
    isGameOver = true;
    platform::Debug::Log("=== YOU WIN LEVEL ===");
    if (auto* campaign = AFCampaignTracking::Instance()) campaign->OnLevelCompleted(currentLevel);
    KitResource::Unload(loadedLevelPath);
    // The false keeps the daily day from advancing. The level events sent by WinLevel itself are
    // left out here as well, while the campaign and the hooks are still told.
    RecordWin(currentLevel, false);
    UndoPreCountedLoss(currentLevel);
    GameUIController::Ensure(gameObject()).HandleWinForCheat();
    if (auto* scoring = UserScoringData::Instance()) scoring->CheckNewLevel();
    GrantLevelWinFeatures();
    if (auto* leaderboard = LeaderboardLevels::Current()) leaderboard->OnNormalLevelWon();
    CheckUpdateCommonHook();
    CheckUpdateStreakAssist();
}
