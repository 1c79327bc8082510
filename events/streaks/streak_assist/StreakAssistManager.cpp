#include "events/streaks/streak_assist/StreakAssistManager.h"

#include "events/streaks/streak_assist/BonusTypeActions.h"
#include "framework/bases/SceneChanger.h"
#include "ui_kit/frames/FrameManager.h"
#include "events/streaks/streak_assist/PreLevelPopup.h"
#include "platform/engine/Debug.h"
#include "player_data/record/GameData.h"

namespace {

int32_t PlayerLevel() {
    const GameData* record = GameData::Instance();
    return record ? record->Level() : 0;
}

void ChangeToGameplay() {
    if (auto* entry = SceneChanger::Instance())
        entry->ChangeScene(SceneChanger::GameplayScene, true);
    else
        platform::Debug::LogWarning("[StreakAssist] no entry component to change to the level");
}

}  // namespace

StreakAssistStepConfig StreakAssistStrategy::GetStepConfig(int32_t streakLevel) const {
    StreakAssistStepConfig reached;
    for (const StreakAssistStepConfig& step : stepConfigs) {
        if (step.streakLevel > streakLevel) break;
        reached = step;
    }
    return reached;
}

void StreakAssistManager::Awake() { platform::Object::DontDestroyOnLoad(&gameObject()); }

void StreakAssistManager::SetStrategy(std::optional<StreakAssistStrategy> strategy) {
    currentStrategy_ = std::move(strategy);
    if (!currentStrategy_) return;
    if (currentStrategy_->id == 1) streakAssistFeatureType = FeatureType::streak_assist_1;
    if (currentStrategy_->id == 2) streakAssistFeatureType = FeatureType::streak_assist_2;
}

bool StreakAssistManager::IsStreakAssistAvailable() const {
    return enableSystem && PlayerLevel() >= levelStartEnableStreakAssist;
}

bool StreakAssistManager::IsStartShowPreLevel() const {
    return enableSystem && PlayerLevel() >= levelStartShowPreLevel;
}

void StreakAssistManager::RunStreakAssistFlow() {
    if (!IsStartShowPreLevel()) {
        ChangeToGameplay();
        return;
    }
    PreLevelPopup::RegisterTemplates();
    FrameManager* frames = FrameManager::Instance();
    if (frames && frames->Push<PreLevelPopup>()) return;
    // Without the popup the Play tap must still lead somewhere: straight to the level.
    platform::Debug::LogError("[StreakAssist] the pre-level popup could not be opened; starting the level");
    ChangeToGameplay();
}

int32_t StreakAssistManager::StreakLevel() const {
    const GameData* record = GameData::Instance();
    return record ? record->StreakLevel() : 0;
}

float StreakAssistManager::Progression() const {
    const int32_t threshold = StreakThreshold();
    if (threshold == 0) return 0.f;
    return static_cast<float>(StreakLevel()) / static_cast<float>(threshold);
}

std::string StreakAssistManager::BoosterStreakSprite() const {
    const int32_t level = StreakLevel();
    if (!currentStrategy_ || level == 0) return EmptyBoosterStreakSprite();
    std::string icon = currentStrategy_->GetStepConfig(level).iconResourcePath;
    return icon.empty() ? EmptyBoosterStreakSprite() : icon;
}

std::string StreakAssistManager::LockedBoosterStreakSprite() const {
    if (!currentStrategy_) return EmptyBoosterStreakSprite();
    std::string icon = currentStrategy_->GetStepConfig(currentStrategy_->streakThreshold).iconResourcePath;
    return icon.empty() ? EmptyBoosterStreakSprite() : icon;
}

platform::Routine StreakAssistManager::RunStreakBonus() {
    // No bonus list yet: the leading add-box entry alone, one box while the add-box window runs.
    return BonusTypeActions::RunStreakBonus({});
}

platform::Routine StreakAssistManager::WaitForStreakBonusFlow() {
    return BonusTypeActions::WaitForStreakBonusFlow({});
}
