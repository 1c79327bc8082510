#include "events/streaks/win_streak/WinStreakManager.h"

#include <algorithm>

#include "events/EventCycleManager.h"
#include "events/EventService.h"
#include "events/streaks/win_streak/WinStreakHomeBtn.h"
#include "events/streaks/win_streak/WinStreakService.h"
#include "framework/events/CommonHook.h"
#include "gameplay/TempData.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/text/Format.h"
#include "player_data/record/GameData.h"
#include "remote_config/CV_Data.h"
#include "remote_config/FirebaseManager.h"

void WinStreakManager::Awake() {
    if (instance_ && instance_.Get() != this) return;
    instance_ = this;
    platform::Object::DontDestroyOnLoad(&gameObject());
    if (enableSystem) InitializeManager();
}

// The fetch notice and the hooks are static lists that outlive the manager: a destroyed manager
// leaves them whatever its switch (its references already read empty here).
void WinStreakManager::OnDestroy() {
    DeinitializeManager();
    CV_Singleton<WinStreakManager>::OnDestroy();
}

void WinStreakManager::EnableSystem(bool enable) {
    if (enable == enableSystem) return;
    enableSystem = enable;
    if (enable)
        InitializeManager();
    else
        DeinitializeManager();
    platform::Debug::Log(std::string("[WinStreakManager] System has been ") + (enable ? "enabled" : "disabled"));
}

bool WinStreakManager::HasConfigOrTurnsOff() {
    if (winStreakConfig) return true;
    platform::Debug::LogError(std::string("[WinStreakManager] The win-streak configuration ") + ConfigPath +
                              " is missing: the win streak is off.");
    EnableSystem(false);
    return false;
}

void WinStreakManager::InitializeManager() {
    if (!winStreakConfig) winStreakConfig = WinStreakConfig::Load();
    if (!HasConfigOrTurnsOff()) return;
    RefreshStrategyForCurrentCycle();
    if (!listening_) {
        FirebaseManager::OnRemoteConfigFetched.Add(this, &WinStreakManager::FetchStrategyFromRemoteConfig);
        listening_ = true;
    }
    if (!hooked_) {
        hooked_ = true;
        CommonHook::Home::RegisterOnHomeStart(CommonHook::Callback(this, &WinStreakManager::OnHomeStartPre),
                                              HomeStartPhase::Pre);
        CommonHook::RegisterOnWin(CommonHook::Callback(this, &WinStreakManager::OnStreakGranted));
        CommonHook::RegisterOnLose(CommonHook::Callback(this, &WinStreakManager::OnStreakFailed));
        CommonHook::RegisterOnStartLevel(CommonHook::Callback(this, &WinStreakManager::OnGameStart));
        CommonHook::RegisterOnRetryLevel(CommonHook::Callback(this, &WinStreakManager::OnGameRetry));
        CommonHook::RegisterOnStartPlaying(CommonHook::Callback(this, &WinStreakManager::OnStartPlaying));
    }
}

void WinStreakManager::DeinitializeManager() {
    if (listening_) {
        FirebaseManager::OnRemoteConfigFetched.Remove(this, &WinStreakManager::FetchStrategyFromRemoteConfig);
        listening_ = false;
    }
    if (hooked_) {
        hooked_ = false;
        CommonHook::Home::UnregisterOnHomeStart(CommonHook::Callback(this, &WinStreakManager::OnHomeStartPre));
        CommonHook::UnregisterOnWin(CommonHook::Callback(this, &WinStreakManager::OnStreakGranted));
        CommonHook::UnregisterOnLose(CommonHook::Callback(this, &WinStreakManager::OnStreakFailed));
        CommonHook::UnregisterOnStartLevel(CommonHook::Callback(this, &WinStreakManager::OnGameStart));
        CommonHook::UnregisterOnRetryLevel(CommonHook::Callback(this, &WinStreakManager::OnGameRetry));
        CommonHook::UnregisterOnStartPlaying(CommonHook::Callback(this, &WinStreakManager::OnStartPlaying));
    }
}

void WinStreakManager::FetchStrategyFromRemoteConfig(bool success) {
    if (!success) return;
    if (!CV_Data::GetBoolData(RemoteConfigKey)) {
        EnableSystem(false);
        return;
    }
    if (!HasConfigOrTurnsOff()) return;
    RefreshStrategyForCurrentCycle();
    if (!currentStrategy) {
        platform::Debug::LogError("[WinStreakManager] No win-streak strategy could be resolved: the win streak is off.");
        EnableSystem(false);
    }
}

void WinStreakManager::RefreshStrategyForCurrentCycle() {
    if (!winStreakConfig) return;
    WinStreakService::PayloadPtr payload = WinStreakService::FindPayLoad();
    const int32_t wanted = payload ? payload->strategyId : 1;
    const WinStreakStrategySO* strategy = winStreakConfig->GetStrategyById(wanted);
    if (!strategy) {
        platform::Debug::LogError(platform::Format("[WinStreakManager] Strategy with ID {0} not found, ", wanted) +
                                  platform::Format("falling back to id {0}.", 1));
        strategy = winStreakConfig->GetStrategyById(1);
    }
    if (strategy) currentStrategy = strategy;
}

const WinStreakStrategySO* WinStreakManager::GetStrategyFor(const WinStreakPayLoad* payload) const {
    if (!payload || !winStreakConfig) return currentStrategy;
    if (const WinStreakStrategySO* strategy = winStreakConfig->GetStrategyById(payload->strategyId)) return strategy;
    platform::Debug::LogError(
        platform::Format("[WinStreakManager] Strategy id {0} from payload not found, ", payload->strategyId) +
        platform::Format("falling back to id {0}.", 1));
    const WinStreakStrategySO* normal = winStreakConfig->GetStrategyById(1);
    return normal ? normal : currentStrategy;
}

int32_t WinStreakManager::GetMilestoneCountFor(const WinStreakPayLoad* payload) const {
    const WinStreakStrategySO* strategy = GetStrategyFor(payload);
    return strategy ? strategy->MilestoneCount() : 0;
}

bool WinStreakManager::IsWinStreakAvailable() const {
    const GameData* record = GameData::Instance();
    return enableSystem && record && record->level >= levelStartEnableWinStreak;
}

int32_t WinStreakManager::StreakLevel() const {
    WinStreakService::PayloadPtr payload = WinStreakService::FindPayLoad();
    return payload ? payload->currentStreak : 0;
}

int32_t WinStreakManager::PrevStreakLevel() const {
    WinStreakService::PayloadPtr payload = WinStreakService::FindPayLoad();
    return payload ? payload->previousStreak : 0;
}

bool WinStreakManager::IsAtMaxStreak() const {
    return currentStrategy && StreakLevel() >= currentStrategy->MaxStreak();
}

bool WinStreakManager::IsHalloweenTheme() const {
    WinStreakService::PayloadPtr payload = WinStreakService::FindPayLoad();
    return payload && payload->strategyId == WinStreakThemeService::HalloweenStrategyId;
}

float WinStreakManager::CurrentProgression() const {
    return currentStrategy ? currentStrategy->GetProgressPercent(StreakLevel()) : 0.f;
}

float WinStreakManager::PreviousProgression() const {
    return currentStrategy ? currentStrategy->GetProgressPercent(PrevStreakLevel()) : 0.f;
}

const WSMilestone& WinStreakManager::GetEffectiveMilestone(int32_t index, const WinStreakPayLoad* usedPayload) const {
    WinStreakService::PayloadPtr saved;
    if (!usedPayload) {
        saved = WinStreakService::FindPayLoad();
        usedPayload = saved.get();
    }
    const WinStreakStrategySO* strategy = GetStrategyFor(usedPayload);
    if (!strategy || index < 0 || index >= strategy->MilestoneCount()) return WinStreakStrategySO::Empty();
    return strategy->GetEffectiveMilestone(index, usedPayload);
}

bool WinStreakManager::IsMilestoneClaimed(int32_t index, const WinStreakPayLoad* usedPayload) const {
    const WSMilestone& milestone = GetEffectiveMilestone(index, usedPayload);
    if (milestone.rewards.empty()) return false;
    return std::all_of(milestone.rewards.begin(), milestone.rewards.end(),
                       [&](const WSReward& r) { return WinStreakService::IsClaimed(r, usedPayload); });
}

bool WinStreakManager::IsMileStoneAvailable(int32_t index, const WinStreakPayLoad* usedPayload) const {
    const WinStreakStrategySO* strategy = GetStrategyFor(usedPayload);
    if (!strategy || index < 0 || index >= strategy->MilestoneCount()) return false;
    const WSMilestone& milestone = GetEffectiveMilestone(index, usedPayload);
    if (milestone.rewards.empty() || IsMilestoneClaimed(index, usedPayload)) return false;
    return std::all_of(milestone.rewards.begin(), milestone.rewards.end(),
                       [&](const WSReward& r) { return WinStreakService::IsClaimable(r, usedPayload); });
}

bool WinStreakManager::HasRewardToClaim(const WinStreakPayLoad* usedPayload) const {
    WinStreakService::PayloadPtr saved;
    if (!usedPayload) {
        saved = WinStreakService::GetPayLoad();
        usedPayload = saved.get();
    }
    const WinStreakStrategySO* strategy = GetStrategyFor(usedPayload);
    if (!strategy) return false;
    for (int32_t i = 0; i < strategy->MilestoneCount(); ++i) {
        const WSMilestone& milestone = GetEffectiveMilestone(i, usedPayload);
        if (milestone.rewards.empty() || IsMilestoneClaimed(i, usedPayload)) continue;
        if (IsMileStoneAvailable(i, usedPayload) ||
            usedPayload->currentStreak >= strategy->GetBaseMilestone(i).streakRequired)
            return true;
    }
    return false;
}

bool WinStreakManager::IsFinishedAllMilestones() const {
    if (!currentStrategy) return true;
    for (int32_t i = 0; i < currentStrategy->MilestoneCount(); ++i) {
        if (GetEffectiveMilestone(i, nullptr).rewards.empty()) continue;
        if (!IsMileStoneAvailable(i, nullptr) && !IsMilestoneClaimed(i, nullptr)) return false;
    }
    return true;
}

namespace {

int32_t MilestoneIndexFor(const WinStreakStrategySO& strategy, int32_t streak) {
    for (int32_t i = 0; i < strategy.MilestoneCount(); ++i)
        if (strategy.GetBaseMilestone(i).streakRequired > streak) return i;
    return streak == strategy.MaxStreak() ? strategy.MilestoneCount() : 0;
}

}  // namespace

int32_t WinStreakManager::GetCurrentMilestoneIndex() const {
    if (!currentStrategy) {
        platform::Debug::LogError(
            "[WinStreakManager] GetCurrentMilestoneIndex: currentStrategy is null! Firebase may not have fetched remote "
            "config yet.");
        return 0;
    }
    return MilestoneIndexFor(*currentStrategy, StreakLevel());
}

int32_t WinStreakManager::GetPreviousMilestoneIndex() const {
    return currentStrategy ? MilestoneIndexFor(*currentStrategy, PrevStreakLevel()) : 0;
}

int32_t WinStreakManager::GetCheckpointStreakOnLoss() const {
    return currentStrategy ? currentStrategy->GetCheckpointStreak(StreakLevel()) : 0;
}

bool WinStreakManager::IsInEventTime() {
    if (!EventService::IsWinStreakEnabled()) {
        platform::Debug::LogWarning("[WinStreakRollbackDiag][Manager] Cycle check: feature is disabled.");
        return true;
    }
    EventCycleManager* cycles = EventCycleManager::Instance();
    UserEventCycleSnapshot snapshot;
    if (!cycles || !cycles->TryGetJoinedSnapshot(WinStreakService::EventId, snapshot)) {
        platform::Debug::LogWarning("[WinStreakRollbackDiag][Manager] Cycle check: joined snapshot is unavailable.");
        return true;
    }
    platform::Debug::Log(std::string("[WinStreakRollbackDiag][Manager] Cycle check. active=") +
                         (snapshot.isActiveNow ? "True" : "False") + "; finished=" +
                         (snapshot.isFinishedByTime ? "True" : "False") + "; start=" +
                         snapshot.cycleStartLocal.ToString("o") + "; end=" + snapshot.cycleEndLocal.ToString("o"));
    return !snapshot.isActiveNow;
}

void WinStreakManager::SetStreak(int32_t value, bool notify) {
    if (IsInEventTime() || !WinStreakService::ValidateAndTouchLoginTime(nullptr, true) || !currentStrategy) return;
    WinStreakService::PayloadPtr payload = WinStreakService::GetPayLoad();
    payload->currentStreak = std::clamp(value, 0, currentStrategy->MaxStreak());
    WinStreakService::SavePayLoad(payload);
    if (notify) OnStreakLevelChanged.Invoke(payload->currentStreak);
}

void WinStreakManager::ApplyWin(int32_t streakDelta) {
    if (streakDelta < 1 || IsInEventTime() || !WinStreakService::ValidateAndTouchLoginTime(nullptr, true)) return;
    const int32_t before = StreakLevel();
    platform::Debug::Log(platform::Format("[WinStreakRollbackDiag][Manager] ApplyWin accepted. delta={0}; streakBefore={1}",
                                          streakDelta, before));
    state_ = WinStreakState::Win;
    SetStreakLevel(before + streakDelta);
    WinStreakService::MarkSessionCompleted();
    OnStreakApplied.Invoke(before, StreakLevel(), WinStreakState::Win);
}

void WinStreakManager::ApplyLose(const int32_t* overrideTargetStreak) {
    if (IsInEventTime() || !WinStreakService::ValidateAndTouchLoginTime(nullptr, true)) return;
    isRetry_ = false;
    state_ = WinStreakState::Lose;
    WinStreakService::PayloadPtr payload = WinStreakService::GetPayLoad();
    const int32_t before = payload->currentStreak;
    payload->previousStreak = std::max(payload->previousStreak, payload->currentStreak);
    WinStreakService::SavePayLoad(payload);
    const int32_t target = overrideTargetStreak ? *overrideTargetStreak : GetCheckpointStreakOnLoss();
    // A completed streak is never lost.
    if (!currentStrategy || payload->currentStreak != currentStrategy->MaxStreak()) SetStreakLevel(target);
    WinStreakService::MarkSessionCompleted();
    OnStreakApplied.Invoke(before, StreakLevel(), WinStreakState::Lose);
}

void WinStreakManager::SyncStreakLevel() {
    if (IsInEventTime() || !WinStreakService::ValidateAndTouchLoginTime(nullptr, true)) return;
    WinStreakService::PayloadPtr payload = WinStreakService::GetPayLoad();
    payload->previousStreak = payload->currentStreak;
    WinStreakService::SavePayLoad(payload);
}

void WinStreakManager::ClaimMilestone(const WSMilestone& milestone, WinStreakPayLoad* usedPayload) {
    if (milestone.rewards.empty()) return;
    for (const WSReward& reward : milestone.rewards) WinStreakService::MarkClaimReward(reward, usedPayload);
    if (!usedPayload) OnMilestoneClaimed.Invoke();
}

void WinStreakManager::MarkMilestoneClaimable(int32_t index) {
    const WSMilestone milestone = GetEffectiveMilestone(index, nullptr);
    if (milestone.rewards.empty()) return;
    for (const WSReward& reward : milestone.rewards) WinStreakService::MarkClaimableReward(reward);
    hasUnlockedMilestoneThisHomeVisit_ = true;
}

void WinStreakManager::ForceUpdateUI() {
    if (WinStreakHomeBtn* button = winStreakHomeBtn.Get()) button->CheckShowButton();
}

void WinStreakManager::ReconcileRuntimeAfterRollback() {
    platform::Debug::LogWarning(std::string("[WinStreakRollbackDiag][Manager] ReconcileRuntimeAfterRollback. button=") +
                                (winStreakHomeBtn ? winStreakHomeBtn->gameObject().name() : std::string("<null>")));
    state_ = WinStreakState::None;
    isRetry_ = false;
    isShowFirstTimePopupFlag_ = false;
}

// Levels count for the streak once the player has joined the event; before that (below the start
// level, or with the feature off) a level is none of the streak's business.
bool WinStreakManager::IsCounting() {
    return EventService::HasJoined(WinStreakService::EventId);
}

void WinStreakManager::OnStreakGranted() {
    if (TempData::IsNightmareLevel || !IsCounting()) return;
    ApplyWin(1);
}

void WinStreakManager::OnStreakFailed() {
    if (TempData::IsNightmareLevel || !IsCounting()) return;
    ApplyLose();
}

void WinStreakManager::OnGameRetry() {
    if (TempData::IsNightmareLevel) return;
    isRetry_ = true;
}

void WinStreakManager::OnStartPlaying() {
    if (TempData::IsNightmareLevel || !IsCounting()) return;
    WinStreakService::StartNewSession();
}
