/*
 * Runs the pumpkin smash of one stage: taps are counted down, the last one starts the death
 * animation and, after a delay, the stage's reward popup. Init sets the stage and close callback,
 * and OnShow resets the counters, flags and coroutines, so the same popup can be shown again. Two
 * independent events end the smash, the death animation completing and the reward popup closing.
 * Each sets its flag and calls TryRunCloseCallback, which runs the callback once both have
 * happened, in whichever order.
 */
#include "events/streaks/season_pass/ui/HalloweenBreakRewardPopup.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "events/cards/CardConfig.h"
#include "events/streaks/season_pass/HalloweenConfig.h"
#include "events/streaks/season_pass/HalloweenService.h"
#include "events/streaks/season_pass/ui/HalloweenPopup.h"
#include "framework/util/CoroutineUtils.h"
#include "level_flow/rewards/RewardUtils.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/anim/Skeleton.h"
#include "platform/anim/SkeletonComponents.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Selectable.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/haptics/VibrationConstant.h"
#include "ui_kit/kit/KitButton.h"

void HalloweenBreakRewardPopup::Awake() {
    hookBreak_.Bind(btnBreak.Get(), this, &HalloweenBreakRewardPopup::Break);
    // The delegate is kept in a member because the same one is later needed to remove the listener
    // from the track entry.
    onDieComplete_ =
        platform::Delegate<platform::TrackEntry*>(this, &HalloweenBreakRewardPopup::OnDieComplete);
}

void HalloweenBreakRewardPopup::OnDestroy() {
    hookBreak_.Unbind();
    // The listener points at this popup, so it is taken off before the popup goes away; a late
    // completion would otherwise call into a destroyed object.
    if (dieEntry_) dieEntry_->Complete.Remove(onDieComplete_);
    dieEntry_.reset();
}

void HalloweenBreakRewardPopup::OnDisable() {
    CancelPendingEnable();
}

void HalloweenBreakRewardPopup::Init(int32_t value, std::function<void()> callback) {
    stage = value;
    closeCallback = std::move(callback);
}

bool HalloweenBreakRewardPopup::IsBreakEnabled() const {
    const KitButton* kit = btnBreak.Get();
    const platform::Button* button = kit ? kit->UiButton() : nullptr;
    return button && button->interactable();
}

void HalloweenBreakRewardPopup::SetBreakEnabled(bool enabled) {
    KitButton* kit = btnBreak.Get();
    if (platform::Button* button = kit ? kit->UiButton() : nullptr) button->SetInteractable(enabled);
}

void HalloweenBreakRewardPopup::CancelPendingEnable() {
    // The handle is cleared as well as stopped, so calling this again with nothing pending does
    // nothing.
    if (pendingEnable_.IsRunning()) StopCoroutine(pendingEnable_);
    pendingEnable_ = {};
}

void HalloweenBreakRewardPopup::StopHitEffect() {
    if (platform::ParticleSystem* hit = fxHit.Get()) {
        hit->Stop(true, platform::ParticleSystemStopBehavior::StopEmittingAndClear);
        hit->Clear();
    }
}

void HalloweenBreakRewardPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    FrameBase::OnShow(std::move(onCompleted), instant);
    countClickable = CLICK_TO_BREAK;
    dieCompleted_ = hiddenAfterClaim_ = closeCallbackRun_ = false;
    // A listener left from an earlier showing would mark the new pumpkin as dead and could run the
    // close callback too early.
    if (dieEntry_) dieEntry_->Complete.Remove(onDieComplete_);
    dieEntry_.reset();
    // A reward still waiting from the earlier showing is stopped, or it would open during this
    // one.
    if (pendingReward_.IsRunning()) StopCoroutine(pendingReward_);
    pendingReward_ = {};
    CancelPendingEnable();
    SetBreakEnabled(false);
    StopHitEffect();
    if (platform::SkeletonGraphic* skeleton = skeletonGraphic.Get()) {
        skeleton->gameObject().SetActive(true);
        // A skeleton that is already valid is not initialized again; the animation state is
        // fetched only after this step.
        if (!skeleton->IsValid()) skeleton->Initialize(false);
        if (platform::AnimationState* state = skeleton->animationState()) {
            state->SetAnimation(0, BornAnimation, false);
            // The idle loop is queued behind the entrance on the same track, so it follows by
            // itself.
            if (platform::TrackEntryPtr loop = state->AddAnimation(0, LoopAnimation, true, 0.f))
                loop->SetMixDuration(MIX_DURATION_TO_LOOP);
        }
    }
    if (platform::GameObject* hint = tapToSmashText.Get()) hint->SetActive(true);
    // The pumpkin rises before it can be hit: taps before then are not taken.
    pendingEnable_ = CoroutineUtils::WaitInvoke(this, DELAY_UNBLOCK_BUTTON, [this] {
        // The wait is over, so its handle is dropped before the button opens and a later cancel
        // finds nothing to stop.
        pendingEnable_ = {};
        SetBreakEnabled(true);
    });
}

void HalloweenBreakRewardPopup::Break() {
    // Taps after the last counted one are ignored, so the death and the reward can't be started
    // twice.
    if (countClickable <= 0) return;
    // With a count of 3, the first two taps leave 2 and 1 and only shake the pumpkin; the third
    // leaves 0 and goes on to the smash below.
    --countClickable;
    platform::SkeletonGraphic* skeleton = skeletonGraphic.Get();
    platform::AnimationState* state = skeleton ? skeleton->animationState() : nullptr;
    if (state) state->SetAnimation(0, ShakeAnimation, false);
    SettingManager* settings = SettingManager::Find();

    if (countClickable > 0) {
        if (state)
            if (platform::TrackEntryPtr loop = state->AddAnimation(0, LoopAnimation, true, 0.f))
                loop->SetMixDuration(MIX_DURATION_TO_LOOP);
        if (settings) settings->PlaySound(EnumAudio::pumpkin_smash);
        SettingManager::Vibrate(VibrationConstant::_mediumAmplitude, VibrationFrequency,
                                VibrationConstant::_breakPumpkin1Duration);
        // Quick taps don't restart a hit effect that is still playing.
        if (platform::ParticleSystem* hit = fxHit.Get(); hit && !hit->isPlaying()) hit->Play();
        return;
    }

    SettingManager::Vibrate(VibrationConstant::_superHeavyAmplitude, VibrationFrequency,
                            VibrationConstant::_breakPumpkin2Duration);
    if (settings) settings->PlaySound(EnumAudio::pumpkin_explode);
    // An enable still pending would open the button again after the smash, so it is cancelled
    // before the button is locked.
    CancelPendingEnable();
    SetBreakEnabled(false);
    StopHitEffect();
    if (platform::GameObject* hint = tapToSmashText.Get()) hint->SetActive(false);
    if (platform::ParticleSystem* die = fxDie.Get()) die->Play();
    if (skeleton && state) {
        // The bones are reset and the shake is cleared so that the death animation starts from the
        // setup pose and not from the middle of a shake.
        if (platform::Skeleton* bones = skeleton->skeleton()) bones->SetToSetupPose();
        state->ClearTracks();
        dieEntry_ = state->SetAnimation(0, DieAnimation, false);
        if (dieEntry_) dieEntry_->Complete.Add(onDieComplete_);
    }
    // Without a pumpkin to watch die, the death is as good as done.
    if (!dieEntry_) dieCompleted_ = true;
    // The reward waits for this delay and not for the end of the death animation, so the reward
    // popup may close before or after the pumpkin is gone.
    pendingReward_ = CoroutineUtils::WaitInvoke(this, delayShowReward, [this] {
        pendingReward_ = {};
        ShowReward();
    });
}

void HalloweenBreakRewardPopup::OnDieComplete(platform::TrackEntry*) {
    // Removes itself first, so one death is counted once.
    if (dieEntry_) dieEntry_->Complete.Remove(onDieComplete_);
    dieEntry_.reset();
    dieCompleted_ = true;
    if (platform::SkeletonGraphic* skeleton = skeletonGraphic.Get()) skeleton->gameObject().SetActive(false);
    TryRunCloseCallback();
}

void HalloweenBreakRewardPopup::TryRunCloseCallback() {
    if (!dieCompleted_ || !hiddenAfterClaim_ || closeCallbackRun_) return;
    // Set before the call, so a callback that leads back here can't run a second time.
    closeCallbackRun_ = true;
    if (closeCallback) closeCallback();
}

void HalloweenBreakRewardPopup::ShowReward() {
    std::vector<Reward> rewards = HalloweenService::ClaimStageReward(stage);
    if (rewards.empty()) {
        // Claimed already (by the end step, say): the pumpkin still shows what it holds.
        const HalloweenConfig* config = HalloweenConfig::Instance();
        if (config) rewards = config->GetStage(stage).rewardPreview.rewards;
    }
    // The copy is made here because the list itself is moved into the reward popup below.
    shownRewards_ = rewards;
    // The reward popup closes later, so the lambda holds a Ref and checks it then, in case the
    // smash is gone by that time.
    platform::Ref<HalloweenBreakRewardPopup> self(this);
    auto closeSmash = [self](FrameBase*) {
        HalloweenBreakRewardPopup* popup = self.Get();
        if (!popup) return;
        popup->Hide();
        // If the pumpkin is still dying, the call below does nothing and OnDieComplete runs the
        // callback later; if it is already dead, the callback runs right here.
        popup->hiddenAfterClaim_ = true;
        popup->TryRunCloseCallback();
    };
    // Without the presentation the smash must not stay open: it closes at once.
    if (!ShowRewardPopup(0, std::move(rewards), BigRewardType::Halloween, closeSmash)) closeSmash(this);
}

// Opens the reward popup and returns it, or null when it could not be pushed. In that case
// actionHide has not been called and the caller must do the closing itself, as ShowReward does.
// The first parameter is not used.
PurchaseSuccessPopup* HalloweenBreakRewardPopup::ShowRewardPopup(int32_t, std::vector<Reward> rewards,
                                                                 BigRewardType type,
                                                                 std::function<void(FrameBase*)> actionHide) {
    FrameManager* frames = FrameManager::Instance();
    PurchaseSuccessPopup* popup = frames ? frames->Push<PurchaseSuccessPopup>() : nullptr;
    if (!popup) return nullptr;

    std::function<void(FrameBase*)> onHide = actionHide;
    std::function<void()> onSplashFinished;
    HalloweenPopup* screen = frames->CheckShowingFrame<HalloweenPopup>();
    // Only with the Halloween screen showing are the closing steps wrapped; otherwise actionHide
    // is passed on alone and no splash callback is set.
    if (screen) {
        platform::Ref<HalloweenPopup> screenRef(screen);
        const bool hasPack = std::any_of(rewards.begin(), rewards.end(), [](const Reward& r) {
            return RewardUtils::IsRewardCardPack(r.type);
        });
        // Whether the list holds a card pack is captured as a flag, since the rewards are moved
        // away before this runs. The screen is hidden for the pack before actionHide closes the
        // smash.
        onHide = [screenRef, hasPack, actionHide](FrameBase* frame) {
            const CardConfigSO* cards = CardConfig::Config();
            if (cards && WillOpenCardPackOnClose(cards->IsInEvent(), hasPack, cards->HasReward()))
                if (HalloweenPopup* shown = screenRef.Get()) shown->HideForCardPack();
            if (actionHide) actionHide(frame);
        };
        // Counterpart of HideForCardPack: brings the screen back after the splash if it still
        // exists.
        onSplashFinished = [screenRef] {
            if (HalloweenPopup* shown = screenRef.Get()) shown->ShowAfterCardPack();
        };
    }
    // Looked up before Init because the rewards are moved into it. The search stops at the first
    // reward with a profile sprite, so one extra item is added at most.
    std::optional<std::pair<std::string, float>> profile;
    for (const Reward& reward : rewards)
        if (std::optional<std::string> sprite = RewardUtils::GetProfileRewardSprite(&reward)) {
            profile = std::make_pair(*sprite, RewardUtils::GetProfileRewardIconSize(&reward));
            break;
        }
    popup->Init(std::move(rewards), type, std::move(onHide), false, std::move(onSplashFinished), "", false,
                false);
    // The popup takes its extras after Init, in the same frame.
    if (profile) popup->AddCustomItem(profile->first, profile->second);
    return popup;
}
