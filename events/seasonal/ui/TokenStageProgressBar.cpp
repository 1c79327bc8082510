#include "events/seasonal/ui/TokenStageProgressBar.h"

#include <algorithm>
#include <utility>

#include "analytics/FeatureData.h"
#include "analytics/Metricove.h"
#include "events/TokenStageEntry.h"
#include "events/seasonal/TokenCollectionService.h"
#include "level_flow/rewards/RewardUtils.h"

namespace {

// More fill steps than any stage table has: a bound, so a source that never settles cannot keep
// the bar (and the gate) busy for ever.
constexpr int kMaxFillSteps = 1000;

void GrantStageRewards(int32_t stage, const TokenStageEntry& entry) {
    if (FeatureData* feature = Metricove::Data().GetFeatureData(FeatureType::key_collection)) {
        feature->SetStage(stage);
        Metricove::PushFeatureStage(FeatureType::key_collection);
    }
    RewardUtils::GrantRewards(entry.rewardPreview.rewards, "reward", "token_collection", /*doCard=*/true,
                              /*participatesInStampCard=*/true, /*showStampCardPopup=*/false);
}

}  // namespace

void TokenStageProgressBar::Refresh() {
    shown_ = TokenCollectionService::GetReachedUIData();
}

void TokenStageProgressBar::ShowVFX() {
    ++vfxPlayed_;
    if (platform::GameObject* vfx = keyVfx.Get()) {
        vfx->SetActive(false);
        vfx->SetActive(true);
    }
}

TokenUIData TokenStageProgressBar::Reached() const {
    return reachedStateSource ? reachedStateSource() : TokenCollectionService::GetReachedUIData();
}

int32_t TokenStageProgressBar::KeysToReach(const TokenUIData& shown, const TokenUIData& saved) {
    if (saved.stage == shown.stage && !saved.isMax) return std::max(0, saved.progress - shown.progress);
    return std::max(0, shown.required - shown.progress);
}

void TokenStageProgressBar::CatchUpStep() {
    const TokenUIData shown = TokenCollectionService::GetClaimedUIData();
    TokenCollectionService::AdvanceAnimatedTotalBy(KeysToReach(shown, TokenCollectionService::GetReachedUIData()),
                                                   /*persist=*/false);
    // One save per step: a stage's claim saves the moved total with it; otherwise it is saved here.
    int32_t stage = 0;
    const TokenStageEntry* entry = nullptr;
    if (TokenCollectionService::ClaimAndGrantNextStage(stage, entry)) {
        if (entry) GrantStageRewards(stage, *entry);
    } else {
        TokenCollectionService::SavePayload(TokenCollectionService::GetPayload());
    }
    shown_ = TokenCollectionService::GetClaimedUIData();
}

TokenUIData TokenStageProgressBar::StepTowards(const TokenUIData& shown, const TokenUIData& target) {
    if (shown.stage >= target.stage) return target;
    TokenUIData next;
    next.stage = shown.stage + 1;
    return next.stage >= target.stage ? target : next;
}

void TokenStageProgressBar::BeginAutoProgress(HomeAutoPopupGate::GateHandle gateHold) {
    if (running_) {
        holds_.push_back(std::move(gateHold));
        return;
    }
    running_ = true;
    holds_.push_back(std::move(gateHold));
    if (!reachedStateSource) shown_ = TokenCollectionService::GetClaimedUIData();
    if (shown_ == Reached() || shown_.isMax || !isActiveAndEnabled()) {
        // Caught up already (or not on screen to animate): draw the reached state and end now.
        shown_ = Reached();
        FinishAutoProgress();
        return;
    }
    routine_ = StartCoroutine(AutoProgress());
}

platform::Routine TokenStageProgressBar::AutoProgress() {
    for (int step = 0; step < kMaxFillSteps; ++step) {
        const TokenUIData target = Reached();
        if (shown_ == target) break;
        if (shown_.isMax) break;
        OnUpdateAutoProgressAction.Invoke();
        if (reachedStateSource)
            shown_ = StepTowards(shown_, target);
        else
            CatchUpStep();
        co_await platform::WaitForNextFrame{};
    }
    shown_ = Reached();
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

void TokenStageProgressBar::OnDisable() {
    // A fill stopped by the screen going away still ends, so no hold is left behind.
    if (!running_) return;
    StopCoroutine(routine_);
    shown_ = Reached();
    FinishAutoProgress();
}
