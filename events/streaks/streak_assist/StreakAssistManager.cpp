/*
 * Keeps the streak level in the player record and turns it into the boosters of the next level.
 * Fetched remote values choose a strategy, the strategy and the streak level give the bonus list,
 * and the level start plays that list. Won and lost levels arrive through static hooks and end in
 * SetStreakLevel, which recomputes the list, so the record and the bonus move together. Switching
 * on connects the hooks; switching off takes them out along with the fetch notice, so later remote
 * values don't reach the manager until it is enabled again.
 */
#include "events/streaks/streak_assist/StreakAssistManager.h"

#include <algorithm>
#include <optional>

#include "analytics/Metricove.h"
#include "events/streaks/streak_assist/BonusTypeActions.h"
#include "events/streaks/streak_assist/PreLevelPopup.h"
#include "framework/bases/SceneChanger.h"
#include "framework/events/CommonHook.h"
#include "gameplay/TempData.h"
#include "gameplay/level/StreakAssistHook.h"
#include "platform/engine/Debug.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/text/Format.h"
#include "player_data/record/GameData.h"
#include "remote_config/CV_Data.h"
#include "remote_config/FirebaseManager.h"
#include "ui_kit/frames/FrameManager.h"

namespace {

// The analytics feature of a strategy id; only strategies 1 and 2 have one.
std::optional<FeatureType> FeatureTypeFor(int32_t strategyId) {
    if (strategyId == 1) return FeatureType::streak_assist_1;
    if (strategyId == 2) return FeatureType::streak_assist_2;
    return std::nullopt;
}

}  // namespace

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

// The localization parameter "SACSLevel": the start level while the manager runs, so a text can
// say from which level streak assist works.
class StreakAssistParameters : public platform::ILocalizationParamsSource {
  public:
    std::optional<std::string> GetParameterValue(std::string_view paramName) const override {
        // HasInstance comes first because asking Instance would create a manager just to fill in a
        // text.
        if (paramName != "SACSLevel" || !StreakAssistManager::HasInstance()) return std::nullopt;
        const StreakAssistManager* manager = StreakAssistManager::Instance();
        if (!manager || !manager->IsSystemEnabled()) return std::nullopt;
        return std::to_string(manager->LevelStartEnableStreakAssist());
    }
};

// Never destroyed: the localization manager may outlive any one streak-assist manager.
const StreakAssistParameters& Parameters() {
    static const StreakAssistParameters* parameters = new StreakAssistParameters();
    return *parameters;
}

}  // namespace

void StreakAssistManager::Awake() {
    // A second manager neither replaces the first nor starts listening here, so one object answers
    // the hooks.
    if (instance_ && instance_.Get() != this) return;
    instance_ = this;
    platform::Object::DontDestroyOnLoad(&gameObject());
    // Adding twice keeps one entry; the source answers only while a manager is on.
    platform::LocalizationManager::Instance().AddParamsSource(&Parameters());
    if (enableSystem) InitializeManager();
}

// The hooks and the fetch notice are static lists that outlive the manager.
void StreakAssistManager::OnDestroy() {
    DeinitializeManager();
    CV_Singleton<StreakAssistManager>::OnDestroy();
}

void StreakAssistManager::EnableSystem(bool enable) {
    if (enable == enableSystem) return;
    enableSystem = enable;
    if (enable)
        InitializeManager();
    else
        DeinitializeManager();
    platform::Debug::Log(std::string("[StreakAssistManager] System has been ") + (enable ? "enabled" : "disabled"));
}

void StreakAssistManager::InitializeManager() {
    // Loaded on the first start only; a failed load leaves the pointer null, so the next start
    // tries again. Listening goes on even then, and SetUpStreakAssist switches the system off once
    // the fetched option arrives.
    if (!streakAssistConfig) {
        streakAssistConfig = StreakAssistConfig::Load();
        if (!streakAssistConfig)
            platform::Debug::LogError("[StreakAssistManager] StreakAssistConfig not found in Resources/StreakAssist/");
    }
    // Awake and EnableSystem can both lead here; without this flag a second pass would register
    // each callback twice.
    if (listening_) return;
    listening_ = true;
    FirebaseManager::OnRemoteConfigFetched.Add(this, &StreakAssistManager::FetchStrategyFromRemoteConfig);
    StreakAssistHook::RegisterOnStreakAssistGranted(platform::Delegate<>(this, &StreakAssistManager::OnStreakGranted));
    StreakAssistHook::RegisterOnStreakAssistFailed(platform::Delegate<>(this, &StreakAssistManager::OnStreakFailed));
    CommonHook::RegisterOnStartLevel(CommonHook::Callback(this, &StreakAssistManager::OnLevelStart));
}

void StreakAssistManager::DeinitializeManager() {
    if (!listening_) return;
    listening_ = false;
    FirebaseManager::OnRemoteConfigFetched.Remove(this, &StreakAssistManager::FetchStrategyFromRemoteConfig);
    // The delegate is built anew, so removal depends on it comparing equal by object and method to
    // the one registered; change both places together.
    StreakAssistHook::UnregisterOnStreakAssistGranted(
        platform::Delegate<>(this, &StreakAssistManager::OnStreakGranted));
    StreakAssistHook::UnregisterOnStreakAssistFailed(platform::Delegate<>(this, &StreakAssistManager::OnStreakFailed));
    CommonHook::UnregisterOnStartLevel(CommonHook::Callback(this, &StreakAssistManager::OnLevelStart));
}

void StreakAssistManager::FetchStrategyFromRemoteConfig(bool /*success*/) {
    // Without a fetched answer the default table answers: the values are read either way.
    levelStartEnableStreakAssist = CV_Data::GetIntData(LevelStartEnableStreakAssistKey);
    // A start level of 30 gives 27 here: from 27 to 29 the Play button opens the popup while
    // IsStreakAssistAvailable is still false.
    levelStartShowPreLevel = levelStartEnableStreakAssist - PreLevelLead;
    SetUpStreakAssist(CV_Data::GetIntData(RemoteConfigKey));
}

void StreakAssistManager::SetUpStreakAssist(int32_t strategyOption) {
    if (strategyOption == 0) {
        EnableSystem(false);
        return;
    }
    if (!streakAssistConfig) {
        platform::Debug::LogError("[StreakAssistManager] StreakAssistConfig is null, cannot fetch strategy.");
        EnableSystem(false);
        return;
    }
    const StreakAssistStrategySO* strategy = streakAssistConfig->GetStrategyById(strategyOption);
    if (!strategy) {
        currentStrategy_.reset();
        platform::Debug::LogError(platform::Format(
            "[StreakAssistManager] Strategy with ID {0} not found in StreakAssistConfig.", strategyOption));
        EnableSystem(false);
        return;
    }
    currentStrategy_ = *strategy;
    const std::optional<FeatureType> feature = FeatureTypeFor(strategyOption);
    if (!feature) {
        // Only two analytics features exist: a third strategy is not run (it stays current).
        EnableSystem(false);
        return;
    }
    streakAssistFeatureType = *feature;
    SetupStreakBonus();
}

void StreakAssistManager::AdjustStreakAssistForDevTool(int32_t strategyOption, int32_t streakAssistStartLevel) {
    // With 10 the start level is 10 and the popup level 7. A value of 3 or less would put the
    // popup level at 0 or below, so it is ignored; the current start level stays and the option is
    // still set up.
    if (streakAssistStartLevel > PreLevelLead) levelStartEnableStreakAssist = streakAssistStartLevel;
    levelStartShowPreLevel = levelStartEnableStreakAssist - PreLevelLead;
    SetUpStreakAssist(strategyOption);
}

void StreakAssistManager::SetStrategy(std::optional<StreakAssistStrategySO> strategy) {
    currentStrategy_ = std::move(strategy);
    // The member is tested because the parameter has been moved from. An id other than 1 and 2
    // keeps the feature type chosen before.
    if (currentStrategy_)
        if (const std::optional<FeatureType> feature = FeatureTypeFor(currentStrategy_->id))
            streakAssistFeatureType = *feature;
    SetupStreakBonus();
}

void StreakAssistManager::SetupStreakBonus() {
    if (!currentStrategy_) return;
    const int32_t level = StreakLevel();
    // Level 0 means no step has been reached, so the list is emptied without asking the strategy
    // for a step.
    if (level == 0) {
        bonusItems_.reset();
        return;
    }
    std::vector<BonusItem> items = currentStrategy_->GetStepConfig(level).bonusItems;
    // AddBox, then Scissors, then Hammer: the higher type first.
    std::stable_sort(items.begin(), items.end(), [](const BonusItem& a, const BonusItem& b) {
        // Equal types compare false both ways, and the stable sort then leaves them in their
        // configured order. The sort works on the local copy, not on the strategy.
        return static_cast<int32_t>(a.type) > static_cast<int32_t>(b.type);
    });
    bonusItems_ = std::move(items);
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
    // A pushed popup takes over from here; a missing frame manager and a refused push both fall
    // through to the scene change.
    if (frames && frames->Push<PreLevelPopup>()) return;
    // Without the popup the Play tap must still lead somewhere: straight to the level.
    platform::Debug::LogError("[StreakAssist] the pre-level popup could not be opened; starting the level");
    ChangeToGameplay();
}

int32_t StreakAssistManager::StreakLevel() const {
    const GameData* record = GameData::Instance();
    return record ? record->StreakLevel() : 0;
}

void StreakAssistManager::SetStreakLevel(int32_t value) {
    // Stored before the recomputation, because SetupStreakBonus reads the level back from the
    // record. Without a record nothing is stored and the level reads as 0, which empties the list
    // when there is a strategy.
    if (GameData* record = GameData::Instance()) record->SetStreakLevel(value);
    SetupStreakBonus();
}

float StreakAssistManager::Progression() const {
    const int32_t threshold = StreakThreshold();
    // Guards the division. Otherwise level 2 with threshold 5 gives 0.4.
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

std::string StreakAssistManager::BannerStreakSprite() const {
    return currentStrategy_ ? currentStrategy_->Banner() : std::string();
}

void StreakAssistManager::OnStreakGranted() {
    if (TempData::IsNightmareLevel || !enableSystem) return;
    const GameData* record = GameData::Instance();
    // Wins before the introduction don't count, so the streak does not grow here before the player
    // has been shown it.
    if (!record || !record->HasSeenStreakAssistIntro()) return;
    if (PlayerLevel() < levelStartEnableStreakAssist || !currentStrategy_) return;
    const int32_t level = StreakLevel();
    // With a threshold of 3 the wins give 1, 2, 3 and then stay at 3: a full streak is kept until
    // a loss.
    if (level >= currentStrategy_->streakThreshold) return;
    SetStreakLevel(level + 1);
}

void StreakAssistManager::OnStreakFailed() {
    if (TempData::IsNightmareLevel) return;
    // The switch, introduction and start level are not asked here, unlike in OnStreakGranted: a
    // loss that reaches this callback clears the streak whatever their state.
    SetStreakLevel(0);
}

void StreakAssistManager::OnLevelStart() {
    if (TempData::IsNightmareLevel || !enableSystem || !IsStreakAssistAvailable()) return;
    if (FeatureData* data = Metricove::Data().GetFeatureData(streakAssistFeatureType)) {
        data->ParticipationIndex = 0;
        data->SetStartOpenPopup();
        // The stage is the streak the player brings into the level, read before its win or loss
        // can change it.
        data->SetStage(StreakLevel());
    }
    FeatureStageOverride timeTaken;
    timeTaken.TimeTakenOverride = 0;
    Metricove::PushFeatureStage(streakAssistFeatureType, timeTaken);
}

platform::Routine StreakAssistManager::RunStreakBonus() {
    // The run order (add-box first, one box more while the add-box window runs) and the actions
    // are the bonus actions' own.
    return BonusTypeActions::RunStreakBonus(bonusItems_.value_or(std::vector<BonusItem>{}));
}

platform::Routine StreakAssistManager::WaitForStreakBonusFlow() {
    // Reads the same list as RunStreakBonus, so the entry waited for is the last one run as long
    // as the streak level does not change between the two calls.
    return BonusTypeActions::WaitForStreakBonusFlow(bonusItems_.value_or(std::vector<BonusItem>{}));
}
