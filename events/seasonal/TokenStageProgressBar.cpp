#include "events/seasonal/TokenStageProgressBar.h"

#include <utility>

#include "events/seasonal/TokenCollectionService.h"

namespace {

// More fill steps than any stage table has: a bound, so a source that never settles cannot keep
// the bar (and the gate) busy for ever.
constexpr int kMaxFillSteps = 1000;

}  // namespace

void TokenStageProgressBar::Refresh() {
    shown_ = TokenCollectionService::GetClaimedUIData();
}

void TokenStageProgressBar::ShowVFX() {
    ++vfxPlayed_;
    if (platform::GameObject* vfx = keyVfx.Get()) {
        vfx->SetActive(false);
        vfx->SetActive(true);
    }
}

TokenUIData TokenStageProgressBar::Reached() const {
    // The reached state needs the token collection's stages; until then it is the claimed one.
    return reachedStateSource ? reachedStateSource() : TokenCollectionService::GetClaimedUIData();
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
    if (shown_ == Reached() || !isActiveAndEnabled()) {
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
        OnUpdateAutoProgressAction.Invoke();
        shown_ = StepTowards(shown_, target);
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
