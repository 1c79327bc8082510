/*
 * Runs one star of the streak track: shows its milestone as claimed, claimable or still locked,
 * and plays the claim. BuildWinStreakStar assembles the objects, then Init stores the callbacks
 * and picks the state from the manager. A tap on the claim button goes through OnClaimMilestone to
 * the claim handler, while RunClaimedSequence plays the scroll, tick, reward and chest opening
 * with the callbacks Init stored. Chest taps lead to the reward tooltip. BindChest can swap the
 * chest, so hooks and animations act on whichever chest is bound at that moment.
 */
#include "events/streaks/win_streak/ui/WinStreakStar.h"

#include <string>
#include <utility>
#include <vector>

#include "framework/util/AlphaExtension.h"
#include "events/streaks/win_streak/WinStreakManager.h"
#include "events/streaks/win_streak/WinStreakService.h"
#include "events/streaks/win_streak/ui/WinStreakChest.h"
#include "platform/text/Format.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/haptics/VibrationType.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiTemplate.h"
#include "ui_kit/widgets/TooltipContainer.h"

namespace {

// The reward tooltip of a chest: at most five items a row, the container's own spacing.
constexpr int32_t kTooltipColumns = 5;
constexpr int32_t kTooltipDefaultSpacing = -1;

// Instance is asked for only once Exists confirms there is one. Callers must handle null: Init
// warns and leaves, a chest tap is ignored.
WinStreakManager* Manager() { return WinStreakManager::Exists() ? WinStreakManager::Instance() : nullptr; }

}  // namespace

// Before the first BindChest the bound chest still is the original. Afterwards the saved one
// counts, and since that may be null, a flag tells the two cases apart instead of a null test.
WinStreakChest* WinStreakStar::OriginalChest() const {
    if (originalChestTaken_) return originalChest_.Get();
    return chest.Get();
}

platform::Transform* WinStreakStar::ClaimTransform() const {
    KitButton* button = claimBtn.Get();
    return button ? &button->transform() : nullptr;
}

bool WinStreakStar::IsClaimHooked() const {
    const KitButton* button = claimBtn.Get();
    // The delegate has to name the same object and method as the one HookClaim added to be found.
    // The cast only serves that comparison; the star is not changed.
    return button && button->OnClicked.Contains(platform::Delegate<>(const_cast<WinStreakStar*>(this),
                                                                     &WinStreakStar::OnClaimMilestone));
}

void WinStreakStar::HookClaim() {
    KitButton* button = claimBtn.Get();
    if (!button) return;
    // Removing first keeps a single subscription however often this runs: Init followed by
    // SetClaimable still gives one OnClaimMilestone call per tap.
    button->OnClicked.Remove(this, &WinStreakStar::OnClaimMilestone);
    button->OnClicked.Add(this, &WinStreakStar::OnClaimMilestone);
}

void WinStreakStar::UnhookClaim() {
    if (KitButton* button = claimBtn.Get()) button->OnClicked.Remove(this, &WinStreakStar::OnClaimMilestone);
}

void WinStreakStar::ShowClaim(bool shown) {
    if (KitButton* button = claimBtn.Get()) button->gameObject().SetActive(shown);
}

void WinStreakStar::ShowTick(bool shown) {
    if (platform::Graphic* tick = starTick.Get()) tick->gameObject().SetActive(shown);
}

void WinStreakStar::HookChestTap() {
    WinStreakChest* bound = chest.Get();
    if (!bound) return;
    // Built anew each time from the same object and method, which is how UnhookChestTap can later
    // remove this registration with a listener of its own.
    const WinStreakChest::TapListener listener(this, &WinStreakStar::OnClickChest);
    bound->UnregisterOnClick(listener);
    bound->RegisterOnClick(listener);
}

void WinStreakStar::UnhookChestTap() {
    if (WinStreakChest* bound = chest.Get()) bound->UnregisterOnClick(WinStreakChest::TapListener(this, &WinStreakStar::OnClickChest));
}

void WinStreakStar::ReleaseChestClick() { UnhookChestTap(); }

// Undoes what an earlier claim left behind: ClaimedSequence ends with the button at
// ClaimBtnZeroScale, and the tick's alpha may have stopped partway. The chest tap is dropped too,
// so a claimed star stays without one; Init hooks it again for the other states.
void WinStreakStar::ResetVisualState() {
    if (KitButton* button = claimBtn.Get()) {
        button->transform().SetLocalScale(ClaimBtnInitialScale);
        button->SetOriginScale(ClaimBtnInitialScale);
    }
    AlphaExtension::SetAlpha(starTick.Get(), 1.f);
    if (WinStreakChest* bound = chest.Get()) bound->PlayIdleAnimation();
    UnhookChestTap();
}

void WinStreakStar::Init(FishReward fishReward, InputLock inputLock, Scroller scroller, ClaimHandler claimHandler) {
    // A previous Init may have hidden this star for a shorter strategy, so it is switched on
    // before the range is checked again.
    gameObject().SetActive(true);
    fishReward_ = std::move(fishReward);
    inputLock_ = std::move(inputLock);
    scroller_ = std::move(scroller);
    WinStreakManager* manager = Manager();
    if (!manager || !manager->CurrentStrategy()) {
        platform::Debug::LogWarning(platform::Format("[WinStreakStar] Strategy is null, cannot init starIndex={0} on {1}",
                                                 starIndex, gameObject().name()));
        return;
    }
    // The start marker has no milestone: it is always ticked and shows neither star graphic nor
    // button. It must leave here, as the range check below would hide it.
    if (RealIndex() == -1) {
        ShowTick(true);
        if (platform::GameObject* graphic = star.Get()) graphic->SetActive(false);
        ShowClaim(false);
        return;
    }
    const int count = manager->ActiveMilestoneCount();
    // With five active milestones the indexes 0 to 4 pass, and a star whose index is 5 hides its
    // whole object before GetMilestone is asked for it.
    if (RealIndex() < 0 || RealIndex() >= count) {
        platform::Debug::LogWarning(platform::Format(
            "[WinStreakStar] starIndex={0} (milestone {1}) is outside the {2} milestones of the strategy; hiding {3}",
            starIndex, RealIndex(), count, gameObject().name()));
        gameObject().SetActive(false);
        return;
    }
    starCount_ = manager->GetMilestone(RealIndex()).streakRequired;
    if (platform::Text* text = txtStarCount.Get()) text->SetText(std::to_string(starCount_));
    claimHandler_ = std::move(claimHandler);
    ResetVisualState();
    // Only the available branch hooks the button, so a handler from an earlier Init has to go
    // first.
    UnhookClaim();
    WinStreakChest* bound = chest.Get();
    // Claimed is tested before available, so a milestone reported as both shows its tick and no
    // button.
    if (manager->IsMilestoneClaimed(RealIndex(), nullptr)) {
        ShowTick(true);
        ShowClaim(false);
        if (bound) bound->PlayClaimedAnimation();
    } else if (manager->IsMileStoneAvailable(RealIndex(), nullptr)) {
        ShowTick(false);
        ShowClaim(true);
        HookClaim();
        HookChestTap();
        if (bound) bound->PlayClaimableAnimation();
    } else {
        ShowTick(false);
        ShowClaim(false);
        HookChestTap();
        if (bound) bound->PlayIdleAnimation();
    }
    if (platform::GameObject* graphic = star.Get()) graphic->SetActive(true);
}

// The first call remembers the star's own chest, and passing null later brings that one back.
// Binding the chest already bound changes nothing and keeps its tap hook.
void WinStreakStar::BindChest(WinStreakChest* target) {
    if (!originalChestTaken_) {
        originalChest_ = chest;
        originalChestTaken_ = true;
    }
    if (!target) target = originalChest_.Get();
    if (target == chest.Get()) return;
    // Must come before the assignment, while chest still points at the old one. The new chest gets
    // no tap listener here; the next Init, SetClaimable or RunShowClaimable adds it.
    UnhookChestTap();
    chest = target;
}

void WinStreakStar::SetClaimable() {
    if (starIndex == 0) {
        ShowClaim(false);
        return;
    }
    ShowTick(false);
    ShowClaim(true);
    HookClaim();
    HookChestTap();
    if (WinStreakChest* bound = chest.Get()) bound->PlayClaimableAnimation();
}

// Animated counterpart of SetClaimable. The returned tween is empty when there is nothing to play:
// on the start star, or without a button, where the state is set at once.
platform::Tween WinStreakStar::RunShowClaimable() {
    if (starIndex == 0) {
        ShowClaim(false);
        return {};
    }
    platform::Transform* claim = ClaimTransform();
    if (!claim) {
        SetClaimable();
        return {};
    }
    // A scale tween still running on the button would fight the new one over the same value.
    platform::Tweens::Kill(claim);
    claim->SetLocalScale(ClaimBtnZeroScale);
    ShowClaim(true);
    HookClaim();
    // Not null here, since ClaimTransform found its transform through this same button.
    KitButton* button = claimBtn.Get();
    // The handler is already hooked, but the button takes no press until the tween completes and
    // makes it interactable again.
    if (platform::Button* press = button->UiButton()) press->SetInteractable(false);
    HookChestTap();
    platform::Ref<WinStreakStar> self(this);
    showClaimable_ = platform::DOScale(claim, ClaimBtnInitialScale, ShowClaimableDuration)
                         .SetEase(platform::Ease::OutBack, ShowClaimableOvershoot)
                         .OnComplete([self] {
                             WinStreakStar* s = self.Get();
                             if (!s) return;
                             if (KitButton* b = s->claimBtn.Get()) {
                                 b->SetOriginScale(ClaimBtnInitialScale);
                                 if (platform::Button* press = b->UiButton()) press->SetInteractable(true);
                             }
                             // The tick and the chest change only once the button has reached full
                             // size, unlike in SetClaimable, where everything switches together.
                             s->ShowTick(false);
                             s->ShowClaim(true);
                             if (WinStreakChest* bound = s->chest.Get()) bound->PlayClaimableAnimation();
                         });
    return showClaimable_;
}

void WinStreakStar::OnClaimMilestone() {
    // A refused tap leaves both hooks in place, so the player can tap again.
    if (!WinStreakService::ValidateInteractionTime()) return;
    // Unhooked before anything else: a second tap in the same frame finds no handler.
    UnhookChestTap();
    UnhookClaim();
    if (claimHandler_) claimHandler_(this);
    SettingManager::Vibrate(Brontil::Vibration::VibrationType::ImpactMedium);
}

platform::RoutineHandle WinStreakStar::RunClaimedSequence(CompletionRoutine completion) {
    return StartCoroutine(ClaimedSequence(std::move(completion)));
}

platform::Routine WinStreakStar::ClaimedSequence(CompletionRoutine completion) {
    platform::Ref<WinStreakStar> self(this);
    // Input stays locked from here through the scroll, the animations and the awaited completion
    // routine.
    if (inputLock_) inputLock_(true);
    platform::Tween scroll = scroller_ ? scroller_(starIndex, 0.f) : platform::Tween{};
    if (scroll.IsActive()) {
        platform::WaitUntil scrolled = scroll.WaitForCompletion();
        co_await scrolled;
    } else {
        co_await platform::WaitForNextFrame{};
    }

    platform::Graphic* tick = starTick.Get();
    if (tick) {
        // Made transparent before it is activated, so the tick does not flash at full strength
        // before its fade-in.
        AlphaExtension::SetAlpha(tick, 0.f);
        tick->gameObject().SetActive(true);
    }
    platform::Sequence claimed = platform::Tweens::Sequence();
    // Ties the sequence to this star, so that Kill(this) in OnDestroy stops it.
    claimed.SetTarget(this);
    if (platform::Transform* claim = ClaimTransform())
        claimed.Join(platform::DOScale(claim, ClaimBtnZeroScale, ClaimHideDuration).SetEase(platform::Ease::InBack));
    if (platform::GameObject* graphic = star.Get()) {
        platform::Transform* starTransform = &graphic->transform();
        platform::Ref<platform::Graphic> tickRef(tick);
        platform::Ref<platform::GameObject> starRef(graphic);
        claimed.Join(platform::DOPunchScale(starTransform,
                                            {StarPunchStrength, StarPunchStrength, StarPunchStrength},
                                            StarPunchDuration, StarPunchVibrato, StarPunchElasticity)
                         .OnUpdate([tickRef, starRef] {
                             // The tick rides the star's punch step by step.
                             if (tickRef && starRef)
                                 tickRef->transform().SetLocalScale(starRef->transform().localScale());
                         }));
    }
    if (tick) claimed.Join(platform::DOFade(tick, 1.f, ClaimHideDuration).SetEase(platform::Ease::InBack));
    claimed.OnComplete([self] {
        if (WinStreakStar* s = self.Get()) s->ShowClaim(false);
    });
    {
        platform::WaitUntil done = claimed.WaitForCompletion();
        co_await done;
    }

    // Called after the tick has appeared and before the chest opens.
    if (fishReward_) fishReward_();
    if (WinStreakChest* bound = chest.Get()) {
        // A null entry skips the wait. The limit counts frames, so 600 of them make ten seconds at
        // 60 frames a second.
        platform::TrackEntryPtr open = bound->PlayOpenAnimation();
        // Bounded by the clip: an entry that never completes is let go after ten seconds.
        for (int frames = 0; open && !open->IsComplete() && frames < 600; ++frames) co_await platform::WaitForNextFrame{};
    }
    // Awaited with input still locked; the chest takes its claimed look only after this routine
    // has ended.
    if (completion) co_await completion(this);
    if (inputLock_) inputLock_(false);
    if (WinStreakChest* bound = chest.Get()) bound->PlayClaimedAnimation();
}

void WinStreakStar::RunPopEffect() {
    if (platform::ParticleSystem* effect = popEffect.Get()) {
        // Stopping and clearing first lets a repeated pop start from the beginning, without
        // particles of the last one.
        effect->Stop();
        effect->Clear();
        effect->Play();
    }
    SettingManager::Vibrate(Brontil::Vibration::VibrationType::ImpactMedium);
}

void WinStreakStar::OnClickChest(platform::GameObject* anchor) {
    WinStreakManager* manager = Manager();
    // The manager and the strategy's length are read again at tap time, and the start marker has
    // no rewards to show.
    if (!manager || RealIndex() < 0 || RealIndex() >= manager->ActiveMilestoneCount()) return;
    const std::vector<Reward> rewards = manager->GetMilestone(RealIndex()).GetRewardsAsModel();
    if (TooltipContainer* tooltip = TooltipContainer::GetOrCreate())
        tooltip->SetContent(rewards, anchor, false, kTooltipColumns, 0.f, kTooltipDefaultSpacing, {0, 0}, {0, 0});
}

void WinStreakStar::ShowChestTooltip(bool useOffset, platform::Vector3 offset) {
    WinStreakChest* bound = chest.Get();
    if (!bound) return;
    platform::Ref<WinStreakStar> self(this);
    // Opens the same tooltip as a tap: the chest supplies the anchor and the callback passes it to
    // OnClickChest. The reference is checked because the star may be gone by then.
    bound->ShowTooltip(
        [self](platform::GameObject* anchor) {
            if (WinStreakStar* s = self.Get()) s->OnClickChest(anchor);
        },
        useOffset, offset);
}

void WinStreakStar::HideChestTooltip() {
    // Uses Instance rather than GetOrCreate, so hiding does not create a container just to hide
    // it.
    if (TooltipContainer* tooltip = TooltipContainer::Instance()) tooltip->HideWithAnim();
}

void WinStreakStar::OnDestroy() {
    UnhookClaim();
    platform::Tweens::Kill(this);
    // The star, button and tick are tween targets of their own, so killing by this alone would
    // miss tweens started on them, such as the one in RunShowClaimable.
    if (platform::GameObject* graphic = star.Get()) platform::Tweens::Kill(&graphic->transform());
    if (platform::Transform* claim = ClaimTransform()) platform::Tweens::Kill(claim);
    if (platform::Graphic* tick = starTick.Get()) {
        platform::Tweens::Kill(tick);
        platform::Tweens::Kill(&tick->transform());
    }
}

WinStreakStar* BuildWinStreakStar(platform::GameObject& parent, int starIndex) {
    platform::GameObject* root = UiTemplate::Child(parent, "Star" + std::to_string(starIndex), {0, 0}, {240, 240});
    // The star stays inactive while its parts are attached, so it is not live half built. The
    // earlier state is put back at the end instead of forcing it active.
    const bool wasActive = root->activeSelf();
    root->SetActive(false);
    auto* result = root->AddComponent<WinStreakStar>();
    result->starIndex = starIndex;
    platform::GameObject* graphic = UiTemplate::Child(*root, "Star", {0, 0}, {120, 120});
    graphic->AddComponent<platform::Image>();
    result->star = graphic;
    result->txtStarCount = UiTemplate::TextChild(*graphic, "TxtStarCount", {0, 0}, {120, 80}, "");
    platform::GameObject* tick = UiTemplate::Child(*root, "StarTick", {0, 0}, {90, 90});
    result->starTick = tick->AddComponent<platform::Image>();
    result->chest = BuildWinStreakChest(*root, "Chest");
    if (platform::RectTransform* rect = UiTemplate::RectOf(result->chest->gameObject())) rect->SetAnchoredPosition({-200, 0});
    result->claimBtn = UiTemplate::KitButtonChild(*root, "ClaimBtn", {200, 0}, {180, 90}, "Claim");
    // Hidden until Init, SetClaimable or RunShowClaimable finds the milestone ready to claim.
    result->claimBtn->gameObject().SetActive(false);
    result->popEffect = UiTemplate::Child(*root, "PopEffect", {0, 0}, {240, 240})->AddComponent<platform::ParticleSystem>();
    root->SetActive(wasActive);
    return result;
}
