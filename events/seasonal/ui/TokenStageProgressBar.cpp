#include "events/seasonal/ui/TokenStageProgressBar.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "analytics/FeatureData.h"
#include "analytics/Metricove.h"
#include "events/TimerEvent.h"
#include "events/TokenCollectionCycleState.h"
#include "events/TokenStageEntry.h"
#include "events/seasonal/TokenCollectionConfig.h"
#include "events/seasonal/TokenCollectionService.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "level_flow/rewards/RewardUtils.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/haptics/VibrationType.h"
#include "ui_kit/widgets/EffectUIManager.h"
#include "ui_kit/widgets/ResourcesItem.h"

namespace {

// More fill steps than any stage table has: a bound, so a record that never settles cannot keep
// the bar (and the gate) busy for ever.
constexpr int kMaxFillSteps = 1000;
// The longest a run waits for a single reward's flight to land (its callback may never come when
// the flying copy goes away with its screen).
constexpr float kMaxFlightWaitSeconds = 5.f;
constexpr float kMinStageSourceCheckInterval = 0.1f;
constexpr float kKeyBumpHeight = 25.f;
constexpr float kKeyBumpSeconds = 0.1f;

float Fraction(int32_t progress, int32_t required) {
    if (required < 1) return 0.f;
    return std::clamp(static_cast<float>(progress) / static_cast<float>(required), 0.f, 1.f);
}

bool SameStage(const TokenUIData& shown, const TokenUIData& saved) {
    return !shown.isMax && !saved.isMax && shown.stage == saved.stage;
}

void GrantStageRewards(const std::vector<Reward>& rewards) {
    RewardUtils::GrantRewards(rewards, "reward", TokenStageProgressBar::RewardPlacement, /*doCard=*/true,
                              /*participatesInStampCard=*/true, /*showStampCardPopup=*/false);
}

// The stage analytics, then the grant.
void GrandRewards(int32_t stage, const std::vector<Reward>& rewards) {
    if (FeatureData* feature = Metricove::Data().GetFeatureData(FeatureType::key_collection)) {
        feature->SetStage(stage);
        Metricove::PushFeatureStage(FeatureType::key_collection);
    }
    GrantStageRewards(rewards);
}

}  // namespace

// ---------------------------------------------------------------- stateless rules

TokenCollectionBarFlyType TokenCollectionBarFlyBehaviour::Resolve(Reward::Type type) {
    switch (type) {
        case Reward::Type::Coins:
            return TokenCollectionBarFlyType::ToCoins;
        case Reward::Type::HeartTime:
        case Reward::Type::HeartBonus:
            return TokenCollectionBarFlyType::ToHeart;
        case Reward::Type::AddSlot:
        case Reward::Type::Clean:
        case Reward::Type::MagicBox:
        case Reward::Type::Event:
        case Reward::Type::AddBoxTime:
        case Reward::Type::DoubleToken:
            return TokenCollectionBarFlyType::ToHomeButton;
        default:
            return TokenCollectionBarFlyType::Normal;
    }
}

std::string TokenStageProgressBarTextFormatter::Format(TokenStageProgressTextMode mode, int32_t progress,
                                                       int32_t required, const std::string& maxText,
                                                       const std::string& finishedText) {
    switch (mode) {
        case TokenStageProgressTextMode::Finished:
            return finishedText;
        case TokenStageProgressTextMode::Max:
            return maxText;
        case TokenStageProgressTextMode::Progress:
            return std::to_string(progress) + "/" + std::to_string(required);
        default:
            return {};
    }
}

bool TokenStageProgressBarAutoRunBranch::IsCaughtUp(const TokenUIData& shown, const TokenUIData& saved) {
    if (shown.isMax) return true;
    return SameStage(shown, saved) && shown.progress >= saved.progress;
}

int32_t TokenStageProgressBarAutoRunBranch::ComputeKeyToReachTarget(const TokenUIData& shown,
                                                                    const TokenUIData& saved) {
    if (SameStage(shown, saved) && shown.progress < saved.progress) return std::max(0, saved.progress - shown.progress);
    if (!shown.isMax && (saved.isMax || saved.stage > shown.stage)) return std::max(0, shown.required - shown.progress);
    return std::max(0, shown.required);
}

float TokenStageProgressBarAutoRunBranch::ComputeTweenTarget(const TokenUIData& shown, const TokenUIData& saved) {
    if (SameStage(shown, saved) && shown.progress < saved.progress) return Fraction(saved.progress, shown.required);
    return 1.f;
}

float TokenStageProgressBarAutoRunBranch::FillDuration(int32_t keys) {
    return 1.f + 2.f * std::clamp(static_cast<float>(keys - 3) / 27.f, 0.f, 1.f);
}

int32_t TokenStageProgressBarAutoRunBranch::ShownCount(float fill, int32_t size) {
    if (size < 1) return 0;
    const auto count = static_cast<int32_t>(std::nearbyint(fill * static_cast<float>(size)));
    return std::clamp(count, 0, size);
}

// ---------------------------------------------------------------- drawing

void TokenStageProgressBar::Refresh() {
    SetSnapshot(TokenCollectionService::GetReachedUIData());
}

void TokenStageProgressBar::SyncStageSource() {
    if (TokenCollectionConfig* config = TokenCollectionConfig::Instance()) {
        syncedStageCount_ = config->GetMaxStage();
        usingAdjustedStages_ = config->IsUsingAdjustedStages();
    }
}

void TokenStageProgressBar::SetSnapshot(const TokenUIData& data) {
    shown_ = data;
    SyncStageSource();
    if (timerEvent) {
        TokenCollectionCycleState state = TokenCollectionCycleState::Unavailable;
        if (TokenCollectionService::TryGetCyclePresentationState(state)) {
            if (state == TokenCollectionCycleState::EndedComplete) return ApplyEndedSnapshot(data, true);
            if (state == TokenCollectionCycleState::EndedIncomplete) return ApplyEndedSnapshot(data, false);
        }
    }
    if (data.isMax) {
        SetFill(1.f);
        SetProgressText(TokenStageProgressTextMode::Max, 0, 0);
        rewardShown_ = false;
        if (platform::GameObject* container = rewardContainer.Get()) container->SetActive(false);
        return;
    }
    // A stage of no key (a broken table) has nothing left to reach: it shows full.
    SetFill(data.required < 1 ? 1.f : Fraction(data.progress, data.required));
    SetProgressText(TokenStageProgressTextMode::Progress, data.progress, data.required);
    rewardShown_ = true;
    if (platform::GameObject* container = rewardContainer.Get()) container->SetActive(true);
    if (data.entry) DrawReward(*data.entry);
}

void TokenStageProgressBar::DrawReward(const TokenStageEntry& entry) {
    ResourcesItem* item = rewardItem.Get();
    if (!item) return;
    const RewardPreview preview = entry.rewardPreview.Preview();
    // A stage without a reward has nothing to draw (the cell refuses it with an error).
    if (!preview.IsChest() && !preview.Primary()) return;
    float scale = 1.f;
    if (const Reward* first = preview.Primary(); first && !preview.IsChest()) {
        if (first->type == Reward::Type::DoubleToken)
            scale = 0.7f;
        else if (RewardUtils::IsRewardCardPack(first->type))
            scale = 0.75f;
    }
    item->Set(preview, RewardPlacement, false, false, scale);
}

void TokenStageProgressBar::ApplyEndedSnapshot(const TokenUIData& data, bool completed) {
    SetFill(completed ? 1.f : Fraction(data.progress, data.required));
    SetProgressText(completed ? TokenStageProgressTextMode::Max : TokenStageProgressTextMode::Finished, 0, 0);
    rewardShown_ = false;
    if (platform::GameObject* container = rewardContainer.Get()) container->SetActive(false);
}

void TokenStageProgressBar::SetProgressText(TokenStageProgressTextMode mode, int32_t progress, int32_t required) {
    textMode_ = mode;
    lastProgress_ = progress;
    lastRequired_ = required;
    RefreshLocalizedProgressText();
}

void TokenStageProgressBar::RefreshLocalizedProgressText() {
    if (textMode_ == TokenStageProgressTextMode::None) return;
    const std::string maxText =
        textMode_ == TokenStageProgressTextMode::Max ? TMPLocalizeUtils::GetLocalizedString(MaxTerm) : std::string();
    const std::string finishedText = textMode_ == TokenStageProgressTextMode::Finished
                                         ? TMPLocalizeUtils::GetLocalizedString(FinishedTerm)
                                         : std::string();
    textShown_ = TokenStageProgressBarTextFormatter::Format(textMode_, lastProgress_, lastRequired_, maxText,
                                                            finishedText);
    if (platform::Text* text = progressText.Get()) text->SetText(textShown_);
}

void TokenStageProgressBar::SetFill(float fill) {
    fill_ = fill;
    if (platform::Slider* slider = progressBar.Get()) slider->SetValue(fill);
}

// ---------------------------------------------------------------- lifecycle

void TokenStageProgressBar::Start() {
    if (platform::RectTransform* icon = keyIcon.Get(); icon && !restCaptured_) {
        keyRest_ = icon->anchoredPosition();
        restCaptured_ = true;
    }
}

void TokenStageProgressBar::OnEnable() {
    languageSource_ = &platform::LocalizationManager::Instance();
    languageSource_->LanguageChanged().Add(this, &TokenStageProgressBar::RefreshLocalizedProgressText);
}

void TokenStageProgressBar::Unsubscribe() {
    // The localization manager may have been replaced meanwhile; only the one listened to is told.
    if (languageSource_ && languageSource_ == &platform::LocalizationManager::Instance())
        languageSource_->LanguageChanged().Remove(this, &TokenStageProgressBar::RefreshLocalizedProgressText);
    languageSource_ = nullptr;
}

void TokenStageProgressBar::Update() {
    // Not during a run, nor while a chest's presentation holds one: the bar shows the run's view.
    if (running_ || pausedByChest_) return;
    const float now = platform::Time::unscaledTime();
    if (now < nextStageSourceCheckTime_) return;
    nextStageSourceCheckTime_ = now + std::max(stageSourceCheckInterval, kMinStageSourceCheckInterval);
    TokenCollectionConfig* config = TokenCollectionConfig::Instance();
    if (!config || syncedStageCount_ < 0) return;
    // The card album opening (or closing) switches the stage list under an idle bar.
    if (config->GetMaxStage() != syncedStageCount_ || config->IsUsingAdjustedStages() != usingAdjustedStages_)
        Refresh();
}

void TokenStageProgressBar::OnDisable() {
    Unsubscribe();
    fillTween_.Kill();
    fillTween_.Reset();
    // A flight that went away with the screen never lands; its rewards were granted at the claim.
    waitingFinalSingleReward_ = false;
    isAnimating_ = false;
    pendingHits_ = 0;
    // A run stopped by the screen going away (or waiting on a chest) still ends, so no hold is
    // left behind; the record keeps the animated total reached, and the next visit goes on.
    if (!running_ && !pausedByChest_) return;
    pausedByChest_ = false;
    if (running_) StopCoroutine(routine_);
    FinishAutoProgress();
}

void TokenStageProgressBar::OnDestroy() {
    Unsubscribe();
}

// ---------------------------------------------------------------- key landing

void TokenStageProgressBar::ShowVFX() {
    ++vfxPlayed_;
    if (platform::GameObject* vfx = keyVfx.Get()) {
        vfx->SetActive(false);
        vfx->SetActive(true);
    }
    platform::RectTransform* icon = keyIcon.Get();
    if (!icon) return;
    if (!restCaptured_) {
        keyRest_ = icon->anchoredPosition();
        restCaptured_ = true;
    }
    platform::DOKill(icon);
    icon->SetAnchoredPosition(keyRest_);
    platform::Sequence bump = platform::Tweens::Sequence(icon);
    bump.Append(platform::DOAnchorPosY(icon, keyRest_.y + kKeyBumpHeight, kKeyBumpSeconds));
    bump.Append(platform::DOAnchorPosY(icon, keyRest_.y, kKeyBumpSeconds));
    if (EffectUIManager* effects = EffectUIManager::Find()) effects->ShowGetCoinEffect(icon->position());
}

// ---------------------------------------------------------------- the automatic run

void TokenStageProgressBar::BeginAutoProgress(HomeAutoPopupGate::GateHandle gateHold) {
    if (gateHold.IsHeld()) holds_.push_back(std::move(gateHold));
    // A run paused by a chest goes on when its presentation hides (the hold is released with it);
    // a second run started meanwhile would fill and pay behind the open presentation.
    if (running_ || pausedByChest_) return;
    running_ = true;
    pausedByChest_ = false;
    runPaid_.clear();
    const TokenUIData from = TokenCollectionService::GetClaimedUIData();
    runFrom_ = from.isMax ? 1.f : Fraction(from.progress, from.required);
    if (!isActiveAndEnabled()) {
        // Not on screen to animate: draw the saved view and end; the record keeps what is left to
        // show for the next visit.
        SetSnapshot(TokenCollectionService::GetReachedUIData());
        FinishAutoProgress();
        return;
    }
    StartRoutine();
}

void TokenStageProgressBar::ResumeAutoProgress() {
    if (running_) return;
    pausedByChest_ = false;
    running_ = true;
    if (!isActiveAndEnabled()) {
        FinishAutoProgress();
        return;
    }
    StartRoutine();
}

void TokenStageProgressBar::StartRoutine() {
    routine_ = StartCoroutine(AutoProgress());
}

void TokenStageProgressBar::StopAutoProgress() {
    if (running_) StopCoroutine(routine_);
    pausedByChest_ = false;
    FinishAutoProgress();
}

void TokenStageProgressBar::FinishAutoProgress() {
    running_ = false;
    // The end action first: it may take its own holds before this one lets go.
    OnEndAutoProgressAction.Invoke();
    std::vector<HomeAutoPopupGate::GateHandle> holds = std::move(holds_);
    holds_.clear();
    for (HomeAutoPopupGate::GateHandle& hold : holds) hold.Dispose();
}

platform::Routine TokenStageProgressBar::AutoProgress() {
    using Branch = TokenStageProgressBarAutoRunBranch;
    float flightWaited = 0.f;
    for (int step = 0; step < kMaxFillSteps; ++step) {
        if (!running_) co_return;
        const TokenUIData shown = TokenCollectionService::GetClaimedUIData();
        const TokenUIData saved = TokenCollectionService::GetReachedUIData();
        if (!Branch::IsCaughtUp(shown, saved)) {
            OnUpdateAutoProgressAction.Invoke();
            const int32_t keys = Branch::ComputeKeyToReachTarget(shown, saved);
            const float end = Branch::ComputeTweenTarget(shown, saved);
            // The count the step ends on: the saved progress inside the stage, else its size.
            const bool crossing = end >= 1.f;
            const int32_t endCount = crossing ? shown.required : saved.progress;
            // A crossing step saves up to one key short of the stage's end: the end itself is saved
            // by the stage's claim, so a close in between never leaves a record at a stage's end
            // with no key left to fly and its stage unclaimed.
            const int32_t saveCap = crossing ? shown.required - 1 : endCount;
            fillTween_.Kill();
            SetFill(Fraction(shown.progress, shown.required));
            tweenSize_ = shown.required;
            lastShownCount_ = shown.progress;
            lastSavedCount_ = shown.progress;
            platform::Ref<TokenStageProgressBar> self(this);
            auto showCount = [self, saveCap](int32_t count) {
                TokenStageProgressBar* bar = self.Get();
                if (!bar || count <= bar->lastShownCount_) return;
                bar->SetProgressText(TokenStageProgressTextMode::Progress, count, bar->tweenSize_);
                if (const int32_t toSave = std::min(count, saveCap); toSave > bar->lastSavedCount_) {
                    TokenCollectionService::AdvanceAnimatedTotalBy(toSave - bar->lastSavedCount_, /*persist=*/true);
                    bar->lastSavedCount_ = toSave;
                }
                bar->lastShownCount_ = count;
            };
            fillTween_ = platform::Tweens::To([self] { return self ? self->fill_ : 0.f; },
                                              [self](float value) {
                                                  if (self) self->SetFill(value);
                                              },
                                              end, Branch::FillDuration(keys))
                             .SetEase(platform::Ease::OutCubic)
                             .SetTarget(this)
                             .OnUpdate([self, showCount] {
                                 if (TokenStageProgressBar* bar = self.Get())
                                     showCount(Branch::ShownCount(bar->fill_, bar->tweenSize_));
                             })
                             .OnComplete([self, showCount, endCount] {
                                 TokenStageProgressBar* bar = self.Get();
                                 if (!bar) return;
                                 // The eased end may round short of the step's count: it is shown in full.
                                 showCount(endCount);
                                 bar->ClaimAndPay();
                             });
            if (fillTween_) {
                co_await fillTween_.WaitForCompletion();
            } else {
                // No tween library at hand: the step lands at once.
                SetFill(end);
                showCount(endCount);
                ClaimAndPay();
            }
            if (pausedByChest_) co_return;
            // A step that moved nothing (a record that cannot advance) ends the run rather than
            // holding the gate step after step.
            if (TokenCollectionService::GetClaimedUIData() == shown) {
                SetSnapshot(TokenCollectionService::GetReachedUIData());
                break;
            }
            continue;
        }
        SetSnapshot(saved);
        if (waitingFinalSingleReward_ && flightWaited < kMaxFlightWaitSeconds) {
            flightWaited += platform::Time::unscaledDeltaTime();
            co_await platform::WaitForNextFrame{};
            continue;
        }
        waitingFinalSingleReward_ = false;
        break;
    }
    // Caught up (or the bound reached): the run ends, then the holds go.
    FinishAutoProgress();
}

bool TokenStageProgressBar::ClaimAndPay() {
    int32_t stage = 0;
    const TokenStageEntry* claimed = nullptr;
    if (!TokenCollectionService::ClaimAndGrantNextStage(stage, claimed)) return false;
    // The claim is saved; its rewards are granted in the same step, before any presentation, so a
    // close during the flight or the chest presentation cannot lose them.
    const TokenStageEntry entry = claimed ? *claimed : TokenStageEntry{};
    const std::vector<Reward>& rewards = entry.rewardPreview.rewards;
    GrandRewards(stage, rewards);
    runPaid_.push_back({stage, rewards});
    OnStagePaid.Invoke(stage, rewards);
    HandleReward(stage, entry, /*perKey=*/false);
    return true;
}

void TokenStageProgressBar::HandleReward(int32_t /*stage*/, const TokenStageEntry& entry, bool perKey) {
    const StageRewardPreview& preview = entry.rewardPreview;
    const bool chest = preview.chestType != ChestType::None;
    platform::Ref<TokenStageProgressBar> self(this);
    if (!chest && preview.rewards.size() == 1) {
        if (perKey) platform::Debug::Log("token bar - hit single reward");
        if (!perKey) waitingFinalSingleReward_ = true;
        auto landed = [self, perKey] {
            if (TokenStageProgressBar* bar = self.Get(); bar && !perKey) bar->waitingFinalSingleReward_ = false;
        };
        const TokenCollectionBarFlyType type = TokenCollectionBarFlyBehaviour::Resolve(preview.rewards.front().type);
        ResourcesItem* item = rewardItem.Get();
        platform::RectTransform* target = perKey ? nullptr : ResolveFlyTarget(type);
        platform::Sequence flight;
        if (type == TokenCollectionBarFlyType::Normal || !target) {
            flight = RewardUtils::FlyPreview(item, 1.65f, 0.3f, 0.3f, 0.8f, 150.f, 0.5f, true, true, landed, false);
        } else {
            platform::Canvas* canvas = item ? item->GetComponentInParent<platform::Canvas>(true) : nullptr;
            platform::Canvas* root = canvas ? canvas->rootCanvas() : nullptr;
            flight = RewardUtils::FlyPreviewCustom(item, 1.65f, 0.3f, rewardVFXDelay, rewardVFXTimeStartMove, target,
                                                   rewardVFXFlyTime, true, true, landed, false,
                                                   root ? &root->transform() : nullptr);
        }
        // Nothing to fly (no reward cell on this bar): nothing to wait for.
        if (!flight) landed();
    } else if (!preview.rewards.empty()) {
        // A chest, or several rewards without one: the reward presentation shows them. The
        // automatic run waits for it to hide.
        if (perKey) platform::Debug::Log("token bar - hit chest");
        FrameManager* frames = FrameManager::Instance();
        const bool canPresent = frames && frames->GetFrame<PurchaseSuccessPopup>();
        if (!perKey && canPresent) {
            pausedByChest_ = true;
            running_ = false;
        }
        if (canPresent) {
            std::vector<Reward> shown;
            for (const Reward& reward : preview.rewards) shown.push_back(reward.Clone());
            std::function<void(FrameBase*)> onHide;
            if (!perKey)
                onHide = [self](FrameBase*) {
                    if (TokenStageProgressBar* bar = self.Get(); bar && bar->pausedByChest_) bar->ResumeAutoProgress();
                };
            RewardUtils::ShowRewardSuccessfulPopup(std::move(shown), BigRewardType::TokenCollection, std::move(onHide),
                                                   false, nullptr, RewardPlacement);
        } else {
            platform::Debug::LogWarning("token bar: no reward presentation to show a stage's rewards in");
        }
    }
    UpdateUIStage();
    SettingManager::Vibrate(Brontil::Vibration::VibrationType::ImpactLight);
}

void TokenStageProgressBar::UpdateUIStage() {
    const TokenUIData shown = TokenCollectionService::GetClaimedUIData();
    SetSnapshot(shown);
    if (shown.isMax && timerEvent) {
        platform::Debug::Log("Max Stage - Force Refresh timer");
        timerEvent->ForceRefreshImmediate();
    }
}

platform::RectTransform* TokenStageProgressBar::ResolveFlyTarget(TokenCollectionBarFlyType type) const {
    switch (type) {
        case TokenCollectionBarFlyType::ToCoins:
            return coinsTarget.Get();
        case TokenCollectionBarFlyType::ToHeart:
            return hearthTarget.Get();
        case TokenCollectionBarFlyType::ToHomeButton:
            return playTarget.Get();
        default:
            return nullptr;
    }
}

// ---------------------------------------------------------------- per-key mode

void TokenStageProgressBar::OnKeyHitBar() {
    ++pendingHits_;
    if (!isAnimating_) RunNextHit();
}

void TokenStageProgressBar::RunNextHit() {
    if (pendingHits_ < 1 || !isActiveAndEnabled()) {
        isAnimating_ = false;
        return;
    }
    isAnimating_ = true;
    --pendingHits_;
    const TokenUIData before = TokenCollectionService::GetClaimedUIData();
    const float start = before.isMax ? 1.f : Fraction(before.progress, before.required);
    const bool thresholdHit = TokenCollectionService::AdvanceAnimatedTotalBy(1, /*persist=*/true);
    const TokenUIData after = TokenCollectionService::GetClaimedUIData();
    const float end = after.isMax ? 1.f
                      : thresholdHit && after.progress >= after.required ? 1.f
                                                                          : Fraction(after.progress, after.required);
    fillTween_.Kill();
    SetFill(start);
    platform::Ref<TokenStageProgressBar> self(this);
    auto landed = [self, thresholdHit] {
        TokenStageProgressBar* bar = self.Get();
        if (!bar) return;
        const TokenUIData now = TokenCollectionService::GetClaimedUIData();
        if (now.isMax)
            bar->SetProgressText(TokenStageProgressTextMode::Max, 0, 0);
        else
            bar->SetProgressText(TokenStageProgressTextMode::Progress, now.progress, now.required);
        int32_t stage = 0;
        const TokenStageEntry* claimed = nullptr;
        if (thresholdHit && TokenCollectionService::ClaimAndGrantNextStage(stage, claimed)) {
            platform::Debug::Log("hit token threshold => get reward at stage " + std::to_string(stage));
            const TokenStageEntry entry = claimed ? *claimed : TokenStageEntry{};
            GrantStageRewards(entry.rewardPreview.rewards);
            bar->OnStagePaid.Invoke(stage, entry.rewardPreview.rewards);
            bar->HandleReward(stage, entry, /*perKey=*/true);
        }
        bar->RunNextHit();
    };
    fillTween_ = platform::Tweens::To([self] { return self ? self->fill_ : 0.f; },
                                      [self](float value) {
                                          if (self) self->SetFill(value);
                                      },
                                      end, perKeyFillDur)
                     .SetEase(platform::Ease::OutQuad)
                     .SetTarget(this)
                     .OnComplete(landed);
    if (!fillTween_) {
        SetFill(end);
        landed();
    }
}
