/*
 * Runs one stage row of the popup, from its first drawing to the claim of its reward.
 * ForceUpdateProgressAnim draws the row at the wins last shown, then RefreshUI fills the bar up to
 * the wins now counted and unlocks the claim button. Both read the session payload afresh through
 * PiggyBankService. The popup raises preLevelWinCount right after refreshing its rows; the refresh
 * at the end of a fill relies on that to settle instead of filling again. A tap is checked,
 * recorded and only then paid out.
 */
#include "shop/offers/piggy_bank/PiggyBankItem.h"

#include <algorithm>
#include <cmath>

#include "player_data/cloud/EventIds.h"
#include "events/UserEventCycleSnapshot.h"
#include "framework/util/CoroutineUtils.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "gameplay/TempData.h"
#include "home/screen/HomeLiveOps.h"
#include "level_flow/rewards/RewardUtils.h"
#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/text/Format.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shop/offers/piggy_bank/PiggyBankPopup.h"
#include "shop/offers/piggy_bank/PiggyBankService.h"
#include "ui_kit/audio/AudioDefaultSO.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/haptics/VibrationType.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/KitTooltipManager.h"
#include "ui_kit/widgets/ResourcesItem.h"

namespace {

// The key in SoundGate, used both when a row wakes and when a full bar plays its sound.
constexpr const char* kClaimSound = "endless_presents_claim";

void SetShown(platform::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

void Play(EnumAudio audio) {
    if (SettingManager* sound = SettingManager::Find()) sound->PlaySound(audio);
}

void Tooltip(const char* term) {
    KitTooltipManager::Show(TMPLocalizeUtils::GetLocalizedString(term), PiggyBankPopup::TooltipSeconds);
}

double Now() { return platform::Time::realtimeSinceStartupAsDouble(); }

// The state's length once the animator is in it; 0 without an animator.
float StateLength(platform::Animator* animator) {
    return animator ? animator->GetCurrentAnimatorStateInfo(0).length : 0.f;
}

}  // namespace

// Wins beyond the requirement add no time: with 1.5 seconds, 2 wins shown, 12 counted and 5
// required, the bar moves by 3 of 5 and takes 0.9 seconds. UpdateProgressAnim asks only while pre
// is below required.
float PiggyBankItem::FillTime(float timeUpdateProgress, int32_t current, int32_t pre, int32_t required) {
    if (required <= 0) return 0.f;
    return timeUpdateProgress * static_cast<float>(std::min(current, required) - pre) / static_cast<float>(required);
}

std::string PiggyBankItem::ClaimPlacement(const std::string& iapName, int32_t stageId) {
    return platform::Format("{0}_stage_{1}", iapName, stageId);
}

// One map for all rows, so bars that fill up together share a single sound.
std::map<std::string, double>& PiggyBankItem::SoundGate() {
    static std::map<std::string, double> gate;
    return gate;
}

void PiggyBankItem::Awake() {
    hookClaim_.Bind(btnClaim.Get(), this, &PiggyBankItem::OnClickClaimStage);
    // Opens the gate from this moment on, whatever an earlier popup left in the shared map.
    SoundGate()[kClaimSound] = Now();
}

// The tweens are killed with the row, so none goes on driving its bar or button.
void PiggyBankItem::OnDestroy() {
    hookClaim_.Unbind();
    barTween_.Kill();
    pulseTween_.Kill();
}

// The row keeps its own copy of the stage. Bar, background and lock are not drawn here; the
// popup's ForceUpdateProgressAnim does that before the row is refreshed.
void PiggyBankItem::Init(PiggyBankPopup* popup, const PiggyBankStage& stage, float fillTime) {
    popup_ = popup;
    stage_ = stage;
    timeUpdateProgress = fillTime;
    if (ResourcesItem* cell = resourcesItem.Get())
        if (const Reward* primary = stage_.reward.Primary()) cell->SetSingle(primary->type, primary->amount, 0.6f);
    ShowLevelTexts();
}

void PiggyBankItem::ShowLevelTexts() {
    // Stage ids 0 and 1 both need a single win: one fixed text, no parameter.
    const std::string text = stage_.stage < 2 ? TMPLocalizeUtils::GetLocalizedString(OneLevelTerm)
                                              : TMPLocalizeUtils::GetLocalizedString(
                                                    LevelsTerm, std::to_string(stage_.requiredLevelWin));
    for (const auto& label : completeLevelTexts)
        if (platform::Text* t = label.Get()) t->SetText(text);
}

// The caller chooses the count: the wins last shown while a bar still has to fill, or the current
// wins after a claim. Claimed takes precedence over reached, and exactly one of the three state
// objects ends up shown.
void PiggyBankItem::UpdateBg(int32_t count) {
    const auto payload = PiggyBankService::FindPayload();
    const bool claimed = PiggyBankService::IsStageClaimed(stage_.stage);
    const bool reached = count >= stage_.requiredLevelWin;
    platform::Animator* animator = piggybankAnim.Get();
    if (claimed) {
        if (platform::Image* image = bg.Get()) image->SetSprite(claimedBgSprite);
        // At rest a claimed row needs no animation, so its animator is switched off.
        // OnClickClaimStage has to switch it on again after this call to play the claim.
        if (payload && count == payload->preLevelWinCount) {
            if (animator) animator->SetEnabled(false);
            SetShown(fxCollectObj.Get(), false);
        }
    } else if (!reached) {
        if (platform::Image* image = bg.Get()) image->SetSprite(unclaimBgSprite);
        if (animator && animator->enabled()) animator->Play(piggyBankIdleAnimName);
    } else {
        if (platform::Image* image = bg.Get()) image->SetSprite(canClaimBgSprite);
        // In phase with the rows already showing "Can_Claim".
        const float phase = popup_ ? popup_->GetAnimNormalizedTime(piggyBankCanClaimAnimName) : 0.f;
        if (animator && animator->enabled()) animator->Play(piggyBankCanClaimAnimName, 0, phase);
    }
    if (platform::GameObject* cell = resourcesItem ? &resourcesItem->gameObject() : nullptr) cell->SetActive(!claimed);
    SetShown(claimedObj.Get(), claimed);
    SetShown(unclaimObj.Get(), !claimed && !reached);
    SetShown(canClaimObj.Get(), !claimed && reached);
}

void PiggyBankItem::ShowLock() {
    const auto payload = PiggyBankService::FindPayload();
    // The TempData flag keeps the lock visible right after a purchase, although the count is
    // already 1, so that the popup's unlock sequence has a lock to open. The popup clears the flag
    // after this first drawing, and the next ShowLock hides the lock.
    const bool locked = !payload || payload->iAPBoughtCount < 1 || TempData::PurchasedPiggyBank;
    SetShown(lockedObj.Get(), locked);
}

void PiggyBankItem::SetBar(float fraction, int32_t shown) {
    if (platform::Image* fill = progressFill.Get()) fill->SetFillAmount(std::clamp(fraction, 0.f, 1.f));
    if (platform::Text* text = progressText.Get())
        text->SetText(platform::Format("{0}/{1}", shown, stage_.requiredLevelWin));
}

// Draws the starting picture without a tween. With 3 wins shown of 5 the bar stands at 0.6 and
// reads 3/5; with 8 it is full and reads 5/5. A stage that needs no wins is full from the start.
void PiggyBankItem::ForceUpdateProgressAnim() {
    const auto payload = PiggyBankService::FindPayload();
    const int32_t pre = payload ? payload->preLevelWinCount : 0;
    ShowLevelTexts();
    UpdateBg(pre);
    const int32_t required = stage_.requiredLevelWin;
    SetBar(required > 0 ? static_cast<float>(pre) / static_cast<float>(required) : 1.f, std::min(pre, required));
    ShowLock();
}

void PiggyBankItem::RefreshUI() {
    // Enabled before the background is updated, because UpdateBg plays a state only on an enabled
    // animator; for a claimed row UpdateBg may switch it off again.
    if (platform::Animator* animator = piggybankAnim.Get()) animator->SetEnabled(true);
    if (KitButton* button = btnClaim.Get()) button->SetEnabled(true);
    if (!PiggyBankService::FindPayload()) return;
    UpdateProgressAnim();
    ShowLock();
}

void PiggyBankItem::UpdateProgressAnim() {
    const auto payload = PiggyBankService::FindPayload();
    if (!payload) return;
    const int32_t pre = payload->preLevelWinCount;
    const int32_t current = payload->levelWinCount;
    const int32_t required = stage_.requiredLevelWin;
    // The row keeps the look of the old count until its bar has filled; the refresh on completion
    // changes it to claimable.
    UpdateBg(pre);
    const auto fraction = [required](int32_t wins) {
        return required > 0 ? std::clamp(static_cast<float>(wins) / static_cast<float>(required), 0.f, 1.f) : 1.f;
    };
    // A fill is needed only when the bar was not yet full and the count has changed; otherwise the
    // row goes straight to its final state.
    if (pre < required && pre != current) {
        // No claim while the bar is moving; the completion handler turns the button on again.
        if (KitButton* button = btnClaim.Get()) button->SetEnabled(false);
        SetBar(fraction(pre), std::min(pre, required));
        const float duration = FillTime(timeUpdateProgress, current, pre, required);
        // The popup takes the longest of these times as the delay before it lifts its input mask.
        if (popup_) popup_->timeUpdateProgressList.push_back(duration);
        barTween_.Kill();
        platform::Ref<PiggyBankItem> self(this);
        // With 2 wins shown, 4 counted, 5 required and 1.5 seconds, the fill goes from 0.4 to 0.8
        // in 0.6 seconds. The label is rounded down, so at 0.5 it still reads 2/5.
        barTween_ = platform::Tweens::Float(fraction(pre), fraction(current), duration,
                                            [self, required](float value) {
                                                if (PiggyBankItem* row = self.Get())
                                                    row->SetBar(value, static_cast<int32_t>(std::floor(
                                                                           value * static_cast<float>(required))));
                                            })
                        .SetEase(platform::Ease::Linear)
                        .SetDelay(BarStartDelay)
                        .SetTarget(this)
                        .OnComplete([self] {
                            PiggyBankItem* row = self.Get();
                            if (!row) return;
                            if (KitButton* button = row->btnClaim.Get()) button->SetEnabled(true);
                            row->PlayFullBarFeedback();
                            // By now the popup has set preLevelWinCount to the current count, so
                            // this refresh takes the settled path and starts no second fill.
                            row->RefreshUI();
                        });
        return;
    }
    if (KitButton* button = btnClaim.Get()) button->SetEnabled(true);
    SetBar(fraction(current), std::min(current, required));
}

void PiggyBankItem::PlayFullBarFeedback() {
    const auto payload = PiggyBankService::FindPayload();
    // A bar that stopped short of the requirement gives no feedback.
    if (!payload || payload->levelWinCount < stage_.requiredLevelWin) return;
    double& next = SoundGate()[kClaimSound];
    if (Now() >= next) {
        Play(EnumAudio::endless_presents_claim);
        const platform::AudioClip* clip = AudioDefaultSO::ClipOf(EnumAudio::endless_presents_claim);
        // The gate stays shut for a tenth of the clip's length, so a 1 second clip blocks further
        // plays for 0.1 seconds. Without a clip it opens again at once.
        next = Now() + (clip ? clip->length() / 10.0 : 0.0);
    }
    // Outside the gate: each row that fills up vibrates, even when its sound was held back.
    SettingManager::Vibrate(Brontil::Vibration::VibrationType::ImpactHeavy);
}

void PiggyBankItem::Pulse() {
    // A running pulse is finished first, so quick taps do not start from a half-shrunk scale. The
    // two yoyo loops go down to 0.9 and back.
    if (pulseTween_.IsActive()) pulseTween_.Complete();
    if (KitButton* button = btnClaim.Get())
        pulseTween_ = platform::DOScale(&button->transform(), 0.9f, 0.1f).SetLoops(2, platform::LoopType::Yoyo);
}

void PiggyBankItem::OnClickClaimStage() {
    Pulse();
    const auto payload = PiggyBankService::FindPayload();
    if (!payload) return;
    UserEventCycleSnapshot snapshot;
    // Without a joined cycle the tap only pulses the button.
    if (!HomeLiveOps::Current().TryGetJoinedSnapshot(EventIds::PiggyBank, snapshot)) return;
    if (payload->iAPBoughtCount < 1) {
        Tooltip(PurchaseNowTerm);
        Play(EnumAudio::locked_button);
        return;
    }
    if (PiggyBankService::IsStageClaimed(stage_.stage)) {
        if (platform::Image* image = bg.Get()) image->SetSprite(claimedBgSprite);
        Tooltip(AlreadyClaimTerm);
        Play(EnumAudio::button);
        return;
    }
    // The end of the cycle is looked at only here, for the choice of tooltip: a stage with enough
    // wins can still be claimed after the time is up.
    if (payload->levelWinCount < stage_.requiredLevelWin) {
        Tooltip(snapshot.isFinishedByTime ? EndTooltipTerm : CompleteToClaimTerm);
        Play(EnumAudio::button);
        return;
    }
    // The flight starts before UpdateBg, which hides the reward cell of a claimed stage.
    RewardUtils::FlyPreview(resourcesItem.Get(), 1.f, 0.f, 0.f, 0.2f, 150.f, 0.5f, true, true, nullptr, false);
    // Recorded before the grant: a closed app cannot claim the same stage twice.
    PiggyBankService::ClaimStage(stage_.stage);
    UpdateBg(payload->levelWinCount);
    if (platform::Animator* animator = piggybankAnim.Get()) {
        // Has to follow UpdateBg, which may just have switched the animator off for the claimed
        // row.
        animator->SetEnabled(true);
        animator->Play(piggyBankClaimAnimName);
        platform::Ref<platform::Animator> anim(animator);
        CoroutineUtils::WaitInvoke(this, StateLength(animator), [anim] {
            if (platform::Animator* a = anim.Get()) a->SetEnabled(false);
        });
    }
    const std::vector<Reward> rewards = stage_.reward.rewards.value_or(std::vector<Reward>{});
    RewardUtils::GrantRewards(rewards, "reward", ClaimPlacement(payload->iapName, stage_.stage), true,
                              false, true);
    Play(EnumAudio::endless_presents_get_bonus);
}

void PiggyBankItem::Unlock() {
    platform::Animator* animator = lockAnim.Get();
    // The row template in PiggyBankPopup.cpp sets no lock animator, so its rows take this path and
    // lose the lock at once.
    if (!animator) {
        SetShown(lockedObj.Get(), false);
        return;
    }
    animator->Play(lockAnimUnlockAnim);
    platform::Ref<platform::GameObject> lock(lockedObj.Get());
    CoroutineUtils::WaitInvoke(this, StateLength(animator), [lock] { SetShown(lock.Get(), false); });
}
