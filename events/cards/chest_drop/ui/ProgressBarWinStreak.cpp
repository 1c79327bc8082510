/*
 * Paints the bar from the saved payload and closes the gap between the count last shown and the
 * current one. RefreshUI paints the whole bar; the other methods choose which tier and count it
 * gets. OnEnable draws the old count, and the gap stays on record until CoRevealPendingChange or a
 * RefreshUI without a count closes it. CoPlayAchieveSequence raises a flag that holds back the day
 * check while cells animate. Awake gathers the shake targets and layout roots that the shake and
 * rebuild methods use later.
 */
#include "events/cards/chest_drop/ui/ProgressBarWinStreak.h"

#include <algorithm>
#include <memory>

#include "events/cards/CardConfig.h"
#include "events/cards/chest_drop/CardChestDropConfig.h"
#include "events/cards/chest_drop/ChestDropService.h"
#include "events/cards/chest_drop/ChestDropTrackingService.h"
#include "events/cards/chest_drop/StartDropChestRuntime.h"
#include "events/cards/chest_drop/ui/StreakAnimProgress.h"
#include "events/cards/chest_drop/ui/TooltipChestDropPanel.h"
#include "events/cards/chest_drop/ui/WinStreakProgress.h"
#include "home/flow/HomeFlowManager.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace {

constexpr const char* DayRolloverCheck = "CheckDayRolledOver";
constexpr const char* NearEventEndCheck = "CheckStillUnlockedNearEventEnd";

// The bar on the home screen (the latest made that still lives).
platform::Ref<ProgressBarWinStreak> live;

// Clears the sequence flag however the routine ends (done, stopped or failed).
struct PlayingFlag {
    // A reference into the bar itself, so the routine holding this guard must not outlive the bar.
    bool& flag;
    explicit PlayingFlag(bool& f) : flag(f) { flag = true; }
    ~PlayingFlag() { flag = false; }
};

// The time of day is dropped, so two values differ only when the UTC calendar day does.
platform::DateTime TodayUtc() {
    return platform::DateTime::UtcNow().Date();
}

}  // namespace

ProgressBarWinStreak* ProgressBarWinStreak::Live() {
    return live.Get();
}

CardConfigSO* ProgressBarWinStreak::CardConfig() const {
    return cardConfig ? cardConfig : ChestDropService::ResolveCardConfig();
}

const CardChestDropConfig* ProgressBarWinStreak::Config() const {
    return chestDropConfig ? chestDropConfig : ChestDropService::ResolveChestDropConfig();
}

bool ProgressBarWinStreak::IsUnlocked() const {
    return ChestDropService::IsFeatureUnlocked(CardConfig());
}

void ProgressBarWinStreak::Awake() {
    // InvokeRepeating and CancelInvoke find the checks by these names, so both are registered
    // before OnEnable asks for them.
    RegisterInvokable(DayRolloverCheck, [this] { CheckDayRolledOver(); });
    RegisterInvokable(NearEventEndCheck, [this] { CheckStillUnlockedNearEventEnd(); });
    if (buttonOpenTooltip) buttonOpenTooltip->onClick.AddListener(this, &ProgressBarWinStreak::OnClickProgressBar);
    // A newer bar simply takes the place of an older one; OnDestroy allows for that.
    live = this;
    if (bindStep) bindStep(this);
    SubscribeFlowCompleted();
    for (const auto& target : extraShakeTargets) {
        if (!target) continue;
        // A target listed twice would otherwise be moved by two shakes at once.
        if (std::find(_shakeTargets.begin(), _shakeTargets.end(), target) == _shakeTargets.end())
            _shakeTargets.push_back(target);
        // The parent is kept because its layout must place the target again after a shake
        // (StopShakeAndRestore).
        platform::Transform* parent = target->transform().parent();
        auto* parentRect = parent ? parent->gameObject().GetComponent<platform::RectTransform>() : nullptr;
        if (parentRect && std::find(_shakeLayoutRoots.begin(), _shakeLayoutRoots.end(),
                                    platform::Ref<platform::RectTransform>(parentRect)) == _shakeLayoutRoots.end())
            _shakeLayoutRoots.emplace_back(parentRect);
    }
    // The outermost holder of the cells (inside the bar) that lays them out.
    if (!winStreakProgressItems.empty() && winStreakProgressItems.front()) {
        // The walk does not stop at a match: a layout group found higher up replaces the one
        // before it. The bar's own object is tested too, before the loop ends there.
        for (platform::Transform* at = &winStreakProgressItems.front()->transform(); at; at = at->parent()) {
            if (at->gameObject().GetComponent<platform::LayoutGroup>())
                _winStreakLayoutRoot = at->gameObject().GetComponent<platform::RectTransform>();
            if (at == &transform()) break;
        }
    }
}

// The stored manager doubles as the mark of being subscribed, so calling this from both Awake and
// OnEnable adds one listener.
void ProgressBarWinStreak::SubscribeFlowCompleted() {
    if (_flowManager || !HomeFlowManager::HasInstance()) return;
    _flowManager = HomeFlowManager::Instance();
    _flowManager->OnFlowCompleted.Add(this, &ProgressBarWinStreak::OnHomeFlowCompletedForFirstTimeTooltip);
}

void ProgressBarWinStreak::OnDestroy() {
    if (buttonOpenTooltip) buttonOpenTooltip->onClick.RemoveListener(this, &ProgressBarWinStreak::OnClickProgressBar);
    if (_flowManager)
        _flowManager->OnFlowCompleted.Remove(this, &ProgressBarWinStreak::OnHomeFlowCompletedForFirstTimeTooltip);
    _flowManager = nullptr;
    // If a newer bar has taken over, its entry and its binding must stay.
    if (live.Get() == this) {
        live = nullptr;
        if (bindStep) bindStep(nullptr);
    }
}

void ProgressBarWinStreak::OnEnable() {
    const CardChestDropConfig* config = Config();
    // Returning here leaves both repeating checks unstarted. The bar does not switch itself on
    // again.
    if (!config || !IsUnlocked()) {
        gameObject().SetActive(false);
        return;
    }
    // The flow manager may have come after the bar was made.
    SubscribeFlowCompleted();
    ChestDropTrackingService::TrackFeatureShow();
    // Joined before drawing, since the drawing below reads the payload.
    ChestDropService::EnsureJoined(*config, CardConfig());
    if (CardConfig()->GetTimeRemainingBySecond() <= NearEventEndThresholdSeconds)
        InvokeRepeating(NearEventEndCheck, NearEventEndCheckIntervalSeconds, NearEventEndCheckIntervalSeconds);
    RefreshOrRevealChange();
    // The day the bar was drawn for, which CheckDayRolledOver compares with.
    _displayedDateUtc = TodayUtc();
    InvokeRepeating(DayRolloverCheck, DayRolloverCheckIntervalSeconds, DayRolloverCheckIntervalSeconds);
}

void ProgressBarWinStreak::OnDisable() {
    CancelInvoke(DayRolloverCheck);
    CancelInvoke(NearEventEndCheck);
    // Cleared at once, without waiting for the sequence's own guard to be destroyed.
    _isPlayingAchieveSequence = false;
    // Puts shaken targets back, so the next enable starts from their resting positions.
    StopShakeAndRestore();
    if (achieveEffect) achieveEffect->Hide();
    for (const auto& cell : winStreakProgressItems)
        if (cell) cell->KillTweens();
}

void ProgressBarWinStreak::CheckDayRolledOver() {
    // The stored date changes only past these guards. If midnight falls during a sequence, the old
    // date stays and the first check after the sequence draws the new day.
    if (TodayUtc() == _displayedDateUtc || _isPlayingAchieveSequence || !IsUnlocked()) return;
    const CardChestDropConfig* config = Config();
    if (!config) return;
    _displayedDateUtc = TodayUtc();
    ChestDropService::EnsureJoined(*config, CardConfig());
    RefreshOrRevealChange();
}

void ProgressBarWinStreak::CheckStillUnlockedNearEventEnd() {
    if (IsUnlocked()) return;
    CancelInvoke(NearEventEndCheck);
    gameObject().SetActive(false);
}

void ProgressBarWinStreak::RefreshOrRevealChange() {
    const CardChestDropConfig* config = Config();
    if (!config) return;
    // A waiting chest comes before any pending count: its tier must stay on the bar until the step
    // has played the last cell.
    if (StartDropChestRuntime::HasActiveSession(*config)) {
        ShowTierAboutToComplete(StartDropChestRuntime::GetStartingChest(*config));
        return;
    }
    const std::shared_ptr<ChestDropPayload> payload = ChestDropService::GetPayload();
    if (payload->currentWinStreak == payload->lastShownWinStreak)
        RefreshUI();
    else
        RefreshUI(nullptr, payload->lastShownWinStreak);
}

void ProgressBarWinStreak::ShowTierAboutToComplete(const StarDropChestData* tier) {
    const CardChestDropConfig* config = Config();
    const int32_t required = tier && config ? config->GetRequiredWinStreakForTier(tier->StarLevel() - 1) : 0;
    // With 5 wins required the bar shows 4, the same count from which the step starts its
    // sequence. A requirement of 0 stays at 0.
    RefreshUI(tier, std::max(required - 1, 0));
}

void ProgressBarWinStreak::RefreshUI(const StarDropChestData* overrideTier, std::optional<int32_t> overrideActiveCells) {
    const CardChestDropConfig* config = Config();
    if (!config) return;
    // With no tier at all the index is -1 and the requirement 0, so every cell and every tier
    // group is hidden.
    const StarDropChestData* tier = overrideTier ? overrideTier : ChestDropService::GetCurrentTierData(*config);
    const int32_t tierIndex = tier ? tier->StarLevel() - 1 : -1;
    const int32_t required = tierIndex >= 0 ? config->GetRequiredWinStreakForTier(tierIndex) : 0;
    int32_t shown = 0;
    if (overrideActiveCells) {
        // A count of 7 on a tier that needs 5 shows 5.
        shown = std::clamp(*overrideActiveCells, 0, std::max(required, 0));
    } else {
        const std::shared_ptr<ChestDropPayload> payload = ChestDropService::GetPayload();
        // A locked payload shows the tier full, whatever the saved count says.
        shown = payload->isLocked ? required : payload->currentWinStreak;
        // Notes the saved count, not the number drawn, because ChestDropStepSO::OnCanExecute
        // compares those two saved fields. It saves only on a difference, so repeated refreshes
        // write nothing.
        if (payload->currentWinStreak != payload->lastShownWinStreak) {
            payload->lastShownWinStreak = payload->currentWinStreak;
            ChestDropService::SavePayload(payload);
        }
    }
    _displayedStreak = shown;
    for (size_t i = 0; i < winStreakProgressItems.size(); ++i) {
        WinStreakProgress* cell = winStreakProgressItems[i].Get();
        if (!cell) continue;
        // With 3 wins required and 5 cells, cells 0 to 2 show and 3 and 4 are switched off.
        const bool active = static_cast<int32_t>(i) < required;
        cell->gameObject().SetActive(active);
        if (!active) continue;
        cell->Init(static_cast<int32_t>(i) + 1);
        cell->UpdateDisplay(shown);
    }
    if (chestIconCurrentTier) chestIconCurrentTier->SetSprite(config->GetChestIconForTier(tierIndex));
    RefreshTierGroups(tierIndex);
    if (noti) noti->SetActive(!ChestDropService::IsLocked(*config));
    // Comes after the cells were switched on and off, since that changes what the layout has to
    // place.
    RebuildLayout();
}

// An index that matches no group, such as -1, switches all of them off.
void ProgressBarWinStreak::RefreshTierGroups(int32_t activeIndex) {
    for (size_t i = 0; i < tierGroups.size(); ++i)
        if (tierGroups[i]) tierGroups[i]->SetActive(static_cast<int32_t>(i) == activeIndex);
}

// The layout is settled at once and not at the end of the frame, because CoAchieveStep may read a
// cell's position straight after a refresh.
void ProgressBarWinStreak::RebuildLayout() {
    platform::Canvas::ForceUpdateCanvases();
    if (_winStreakLayoutRoot) platform::LayoutRebuilder::ForceRebuildLayoutImmediate(_winStreakLayoutRoot.Get());
}

platform::Routine ProgressBarWinStreak::CoRevealPendingChange() {
    co_await CoRevealWinStreakChange(ChestDropService::GetPayload()->lastShownWinStreak);
}

platform::Routine ProgressBarWinStreak::CoRevealWinStreakChange(int32_t fromStreak) {
    const CardChestDropConfig* config = Config();
    if (!config) co_return;
    const StarDropChestData* tier = ChestDropService::GetCurrentTierData(*config);
    std::shared_ptr<ChestDropPayload> payload = ChestDropService::GetPayload();
    int32_t to = payload->currentWinStreak;
    // While locked the target is the full tier: with 2 shown last and 3 required, the reveal plays
    // the third cell.
    if (payload->isLocked && tier) to = config->GetRequiredWinStreakForTier(tier->StarLevel() - 1);
    if (fromStreak < to) {
        co_await CoPlayAchieveSequence(tier, fromStreak, to);
        // Fetched again because the routine was suspended. The count is noted only now, so a
        // reveal stopped midway stays pending.
        payload = ChestDropService::GetPayload();
        if (payload->lastShownWinStreak != payload->currentWinStreak) {
            payload->lastShownWinStreak = payload->currentWinStreak;
            ChestDropService::SavePayload(payload);
        }
    } else {
        // A count that went down (a loss) shows at once.
        RefreshUI();
    }
}

// Plays one step per win, in order: 1 to 3 on a tier of 3 plays steps 2 and 3. Without a tier or
// configuration both ends clamp to 0, so it refreshes at most and returns.
platform::Routine ProgressBarWinStreak::CoPlayAchieveSequence(const StarDropChestData* tier, int32_t fromStreak,
                                                               int32_t toStreak) {
    PlayingFlag playing(_isPlayingAchieveSequence);
    const CardChestDropConfig* config = Config();
    const int32_t required = tier && config ? std::max(config->GetRequiredWinStreakForTier(tier->StarLevel() - 1), 0) : 0;
    const int32_t from = std::clamp(fromStreak, 0, required);
    const int32_t to = std::clamp(toStreak, 0, required);
    // Draws the starting state with an explicit count, which leaves the saved shown count alone.
    RefreshUI(tier, from);
    if (achieveEffect) achieveEffect->Hide();
    if (from >= to) co_return;
    if (startDelaySeconds > 0) co_await platform::WaitForSeconds{startDelaySeconds};
    for (int32_t step = from + 1; step <= to; ++step) co_await CoAchieveStep(step, required);
}

// Step is the win number, counted from 1. For step 3 the reached cell is index 2 and the previous
// one index 1. The order is fixed: the other cells, the previous cell, the effect, the reached
// cell, the shake.
platform::Routine ProgressBarWinStreak::CoAchieveStep(int32_t step, int32_t required) {
    const auto count = static_cast<int32_t>(winStreakProgressItems.size());
    const int32_t previous = step - 2;
    const int32_t reached = step - 1;
    for (int32_t i = 0; i < std::min(count, required); ++i) {
        // These two are animated below; painting them now would show their end state too early.
        if (i == previous || i == reached) continue;
        if (WinStreakProgress* cell = winStreakProgressItems[i].Get()) {
            cell->Init(i + 1);
            cell->UpdateDisplay(step);
        }
    }
    // Step 1 has no previous cell, as its index would be -1.
    if (previous >= 0 && previous < count && winStreakProgressItems[previous]) {
        WinStreakProgress* cell = winStreakProgressItems[previous].Get();
        cell->Init(step - 1);
        co_await cell->CoAnimateResetToPassed();
    }
    // Set only after the previous cell has finished, and also when the reached cell is missing and
    // the step ends here.
    _displayedStreak = step;
    if (reached < 0 || reached >= count || !winStreakProgressItems[reached]) co_return;
    WinStreakProgress* cell = winStreakProgressItems[reached].Get();
    cell->Init(step);
    if (achieveEffect) {
        if (platform::RectTransform* streak = cell->GetStreakRect())
            co_await achieveEffect->CoPlayAchieve(streak->position(), step);
    }
    co_await cell->CoAnimateAchieve();
    platform::Tween shake = PlayShake();
    // The tween is empty when no target could be shaken, and then there is nothing to wait for.
    if (shake) {
        platform::WaitUntil shaken = shake.WaitForCompletion();
        co_await shaken;
    }
}

platform::Tween ProgressBarWinStreak::PlayShake() {
    // Must come before the positions are recorded. Otherwise a shake still running would have its
    // displaced position saved as the resting one, and the targets would drift.
    StopShakeAndRestore();
    _shakeOriginPositions.clear();
    // A missing target still gets an entry, so that both lists keep the same indexes.
    for (const auto& target : _shakeTargets)
        _shakeOriginPositions.push_back(target ? target->anchoredPosition() : platform::Vector2{0, 0});
    _hasShakeOrigin = true;
    platform::Tween first;
    for (const auto& target : _shakeTargets) {
        if (!target || !target->gameObject().activeInHierarchy()) continue;
        platform::Tweener shake =
            platform::DOShakeAnchorPos(target.Get(), shakeDuration, shakeStrength, shakeVibrato, 90, false, true);
        // All shakes start together with the same duration, so waiting for the first covers the
        // rest.
        if (!first) first = shake;
    }
    return first;
}

void ProgressBarWinStreak::StopShakeAndRestore() {
    // Before the first shake there are no recorded positions to return to.
    if (!_hasShakeOrigin) return;
    for (size_t i = 0; i < _shakeTargets.size() && i < _shakeOriginPositions.size(); ++i) {
        platform::RectTransform* target = _shakeTargets[i].Get();
        if (!target) continue;
        // Killed before the position is set, or the running tween would move the target away
        // again.
        platform::DOKill(target);
        target->SetAnchoredPosition(_shakeOriginPositions[i]);
    }
    for (const auto& root : _shakeLayoutRoots)
        if (root) platform::LayoutRebuilder::MarkLayoutForRebuild(root.Get());
}

void ProgressBarWinStreak::OnClickProgressBar() {
    if (tooltipPanel && buttonOpenTooltip) tooltipPanel->Show(buttonOpenTooltip->transform().position(), false);
}

void ProgressBarWinStreak::OnHomeFlowCompletedForFirstTimeTooltip() {
    // Tested before the payload is marked: a flow that ends while the bar is hidden or locked does
    // not use up the one automatic showing.
    if (!isActiveAndEnabled() || !gameObject().activeInHierarchy() || !IsUnlocked()) return;
    if (!tooltipPanel || !buttonOpenTooltip) return;
    const std::shared_ptr<ChestDropPayload> payload = ChestDropService::GetPayload();
    if (payload->hasShownFirstTimeReveal) return;
    // Saved before the panel opens, so an interruption during the showing does not bring it up
    // again.
    payload->hasShownFirstTimeReveal = true;
    ChestDropService::SavePayload(payload);
    // Brings the layout up to date so that the button's position read below is current.
    platform::Canvas::ForceUpdateCanvases();
    tooltipPanel->Show(buttonOpenTooltip->transform().position(), true);
}
