/*
 * Turns reward previews and status values into what a pass row shows, and taps into claims,
 * tooltips, a lock shake or the activate popup. Data arrives in order: SetIndex, then InitReward,
 * which reads the index and stores previews and callbacks, then SetStatus, which reads all of
 * these to set marks and tap actions. The click handlers later act on the stored statuses and
 * callbacks, so a claim ends in a call back to the board. The policy functions at the top hold no
 * state and decide which answer a tap gets; SetStatus feeds them and ApplyRewardClickFeedback
 * installs the result on the reward view.
 */
#include "events/streaks/season_pass/ui/MasterPassItem.h"

#include <string>

#include "events/MasterPassPayload.h"
#include "events/streaks/season_pass/MasterPassConfigManagement.h"
#include "events/streaks/season_pass/MasterPassService.h"
#include "events/streaks/season_pass/ui/MasterPassActivatePopup.h"
#include "framework/util/CoroutineUtils.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/KitTooltipManager.h"
#include "ui_kit/widgets/ResourcesItem.h"

namespace {

using Status = TokenItem::ItemStatus;
using Feedback = MasterPassRewardClickFeedback;

// A range test on the enum's numeric values, both ends included. It relies on the card pack types
// being declared next to each other from CASilver to CAGold: a type inserted between them counts
// as a card pack, one placed outside does not.
bool IsCardPackType(Reward::Type type) {
    const auto value = static_cast<int32_t>(type);
    return value >= static_cast<int32_t>(Reward::Type::CASilver) && value <= static_cast<int32_t>(Reward::Type::CAGold);
}

// Both overloads accept null, so a template that lacks a mark or a button needs no check at the
// call site.
void SetShown(platform::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}
void SetShown(KitButton* button, bool shown) {
    if (button) button->gameObject().SetActive(shown);
}

// The length of the state the animator is in now (0 without an animator).
float StateLength(const platform::Animator* animator) {
    return animator ? animator->GetCurrentAnimatorStateInfo(0).length : 0.f;
}

// Runs the action after the delay on the row, or at once when the row cannot run a delayed call
// (inactive, or no delay): a caller waiting on it is never left hanging.
void After(platform::Behaviour* host, float seconds, std::function<void()> action) {
    // The action runs once on whichever path is taken: directly for a row that cannot wait,
    // through WaitInvoke otherwise, and directly again if WaitInvoke reports that it did not
    // start. An empty action is dropped first, so callers may pass an optional callback straight
    // through.
    if (!action) return;
    if (seconds <= 0.f || !host->isActiveAndEnabled() || !host->gameObject().activeInHierarchy()) {
        action();
        return;
    }
    if (!CoroutineUtils::WaitInvoke(host, seconds, action)) action();
}

// A chest is excluded even when its only content is a card pack. A preview without a reward list
// is treated as an empty one and gives false, so a true result means exactly one reward is
// present.
bool OnlyCardPack(const RewardPreview& preview) {
    return !preview.IsChest() && MasterPassItemHelper::IsOnlyCardPack(preview.rewards.value_or(std::vector<Reward>{}));
}

// Without a payload the pass counts as not bought.
bool PassPurchased(const MasterPassPayload* mpl) { return mpl && mpl->purchasePremiumPass; }

}  // namespace

// ---------------------------------------------------------------- pure rules

MasterPassRewardClickFeedback MasterPassRewardClickFeedbackPolicy::Resolve(bool isPremium, bool passPurchased,
                                                                           TokenItem::ItemStatus status,
                                                                           bool stageReached, bool isChest,
                                                                           bool isCardPack, int32_t stageIndex) {
    // The order of these tests is the rule. None comes first for a claimable reward, because any
    // feedback would put a tooltip or popup on a tap meant to claim.
    if (status == Status::CanClaim) return Feedback::None;
    // Tested before Claimed, chest and card pack, so at stage 0 an unbought premium reward opens
    // the popup whatever it contains. A locked premium chest at stage 0 gives OpenActivatePopup,
    // while the same chest at stage 4 falls through to None.
    if (isPremium && !passPurchased && stageIndex == 0) return Feedback::OpenActivatePopup;
    if (status == Status::Claimed) return isCardPack ? Feedback::None : Feedback::Collected;
    // None keeps the tap handling these two already have: SetStatus may have given a locked chest
    // its own action, and a card pack is explained by the card tooltip in the click handlers.
    if (isChest || isCardPack) return Feedback::None;
    // Only locked single rewards get here. An unbought premium reward at a reached stage lacks
    // just the pass; at an unreached stage it lacks keys as well. With the pass bought, or on the
    // free side, keys are all that is missing.
    if (isPremium && !passPurchased)
        return stageReached ? Feedback::ActivatePass : Feedback::CollectKeysAndActivatePass;
    return Feedback::CollectKeys;
}

MasterPassBonusBankFeedback MasterPassBonusBankFeedbackPolicy::Resolve(bool passPurchased, int32_t bankCoin,
                                                                       int32_t maxBankCoin) {
    // A missing pass outranks the coin count. With the pass, 40 of 100 coins gives CollectKeys and
    // 100 of 100 gives Full; a count above the maximum is Full too.
    if (!passPurchased) return MasterPassBonusBankFeedback::ActivatePass;
    return bankCoin < maxBankCoin ? MasterPassBonusBankFeedback::CollectKeys : MasterPassBonusBankFeedback::Full;
}

void MasterPassItemHelper::SetResourceItemPosition(ResourcesItem& item, const RewardPreview& preview, bool isLeft) {
    // The offsets are written for the left side and s mirrors x for the right: a coin icon sits at
    // x -0.6 on the free side and +0.6 on the premium side. The y values are the same on both
    // sides.
    const float s = isLeft ? 1.f : -1.f;
    // Chests are centred and leave before the first reward is looked at, so their contents do not
    // influence the placement. The amount text is not moved.
    if (preview.IsChest()) {
        item.SetIconPos({0.f, -6.f});
        return;
    }
    const Reward* first = preview.Primary();
    if (!first) return;
    using T = Reward::Type;
    switch (first->type) {
        case T::Coins:
            item.SetIconPos({-0.6f * s, -7.5f});
            item.SetTextPos({-0.6f * s, -55.f});
            return;
        case T::HeartTime:
            item.SetIconPos({-3.3f * s, 14.f});
            item.SetTextPos({-3.3f * s, -55.f});
            item.SetIconSize({0.9f, 0.9f});
            return;
        case T::AddSlot:
        case T::RvTicket:
            item.SetIconPos({-2.f * s, 12.f});
            item.SetTextPos({-3.2f * s, -55.f});
            item.SetIconSize({0.8f, 0.8f});
            return;
        case T::Clean:
            item.SetIconPos({-3.5f * s, 12.8f});
            item.SetTextPos({-3.2f * s, -55.f});
            item.SetIconSize({0.9f, 0.9f});
            return;
        case T::MagicBox:
            item.SetIconPos({-3.5f * s, 12.8f});
            item.SetTextPos({-3.2f * s, -55.f});
            item.SetIconSize({0.8f, 0.8f});
            return;
        // Card packs are tested here as a range instead of by case labels. A type that matches
        // nothing keeps the position and size the view already has.
        default:
            if (IsCardPackType(first->type)) {
                item.SetIconPos({0.f, 12.8f});
                item.SetTextPos({-3.2f * s, -55.f});
            }
            return;
    }
}

bool MasterPassItemHelper::IsOnlyCardPack(const std::vector<Reward>& rewards) {
    return rewards.size() == 1 && IsCardPackType(rewards.front().type);
}

bool MasterPassItem::IsOnlyRewardCardPack(const RewardPreview& freeRewardPreview) {
    return OnlyCardPack(freeRewardPreview);
}

std::string MasterPassItem::GetRewardClickFeedbackText(MasterPassRewardClickFeedback feedback) {
    // None and OpenActivatePopup have no text and end in the empty string;
    // ApplyRewardClickFeedback handles both before it asks for one.
    switch (feedback) {
        case Feedback::Collected:
            return TMPLocalizeUtils::GetLocalizedString("MASTER_PASS_REWARD_TOOLTIP_COLLECTED");
        case Feedback::CollectKeys:
            return TMPLocalizeUtils::GetLocalizedString("MASTER_PASS_REWARD_TOOLTIP_COLLECT_KEYS");
        case Feedback::ActivatePass:
            return MasterPassService::LocalizePassTerm("MASTER_PASS_REWARD_TOOLTIP_ACTIVATE_PASS");
        case Feedback::CollectKeysAndActivatePass:
            return MasterPassService::LocalizePassTerm("MASTER_PASS_REWARD_TOOLTIP_COLLECT_KEYS_AND_ACTIVATE_PASS");
        default:
            return {};
    }
}

float MasterPassItem::GetRewardClickFeedbackWidth(MasterPassRewardClickFeedback feedback, bool isPremium,
                                                  bool passPurchased) const {
    // CollectKeys is the one answer shared by both sides, so its width depends on the side: a
    // premium reward with the pass bought uses its own width, anything else the free one. A width
    // of 0 or less set on the template becomes 650 through ValidTooltipWidth.
    switch (feedback) {
        case Feedback::Collected:
            return ValidTooltipWidth(claimedTooltipWidth);
        case Feedback::CollectKeys:
            return ValidTooltipWidth(isPremium && passPurchased ? passUnlockedNoKeyTooltipWidth
                                                                : freeNoKeyTooltipWidth);
        case Feedback::ActivatePass:
        case Feedback::CollectKeysAndActivatePass:
            return ValidTooltipWidth(passLockedTooltipWidth);
        default:
            return DefaultPassItemTooltipWidth;
    }
}

// ---------------------------------------------------------------- lifecycle

void MasterPassItem::Awake() {
    // Each side has two press targets, the reward area and the claim button. They need separate
    // handlers because the reward area claims single rewards only, while the claim button also
    // claims chests.
    hookFree_.Bind(btnFree.Get(), this, &MasterPassItem::OnClickFree);
    hookFreeClaim_.Bind(freeClaimObj.Get(), this, &MasterPassItem::OnClickFreeClaim);
    hookPremium_.Bind(btnPremium.Get(), this, &MasterPassItem::OnClickPremium);
    hookPremiumClaim_.Bind(premiumClaimObj.Get(), this, &MasterPassItem::OnClickPremiumClaim);
}

// The hooks were bound to this row and the tweens are owned by it, so both are released here,
// before the row's memory goes away.
void MasterPassItem::OnDestroy() {
    hookFree_.Unbind();
    hookFreeClaim_.Unbind();
    hookPremium_.Unbind();
    hookPremiumClaim_.Unbind();
    freeClaimPop_.Kill();
    premiumClaimPop_.Kill();
    highlight_.Kill();
    background_.Kill();
}

// ---------------------------------------------------------------- binding

void MasterPassItem::StoreClaimCallbacks(const RewardPreview& freePreview, const RewardPreview& premiumPreview,
                                         ClaimCallback onFree, ClaimCallback onPremium) {
    // A row is rebound at every showing, and a stage's reward may turn from a chest into a single
    // reward (the card-album set): the slot not used this time must not keep an old callback.
    onFreeClaimed = nullptr;
    onFreeClaimedChest = nullptr;
    onPremiumClaimed = nullptr;
    onPremiumClaimedChest = nullptr;
    (freePreview.IsChest() ? onFreeClaimedChest : onFreeClaimed) = std::move(onFree);
    (premiumPreview.IsChest() ? onPremiumClaimedChest : onPremiumClaimed) = std::move(onPremium);
}

// Call SetIndex first: stageIndex decides here whether the premium side gets the stage 0
// treatment. SetStatus must follow, since it takes the card pack and chest decisions from the
// previews and callback slots stored here.
void MasterPassItem::InitReward(const MasterPassPayload* mpl, const RewardPreview& freeRewardPreview,
                                const RewardPreview& premiumRewardPreview, ClaimCallback onFree,
                                ClaimCallback onPremium, CardTooltipCallback actionShowToolTipCard) {
    StoreClaimCallbacks(freeRewardPreview, premiumRewardPreview, std::move(onFree), std::move(onPremium));
    if (ResourcesItem* view = freeItem.Get()) {
        view->Set(freeRewardPreview, RewardPlacementId, true, false,
                  OnlyCardPack(freeRewardPreview) ? scaleForCardPackResource : 1.f);
        MasterPassItemHelper::SetResourceItemPosition(*view, freeRewardPreview, true);
    }
    if (ResourcesItem* view = premiumItem.Get()) {
        view->Set(premiumRewardPreview, RewardPlacementId, true, false,
                  OnlyCardPack(premiumRewardPreview) ? scaleForCardPackResource : 1.f);
        // Comes after Set so that the fixed sprite replaces the reward's own icon. On a template
        // with a stage 0 panel, RefreshStageZeroPremiumPanels below clears it again and hides the
        // view, so the sprite stays visible only where neither panel exists.
        if (stageIndex == 0) view->ForceSetIcon(fixedSpriteFirstPremium);
        MasterPassItemHelper::SetResourceItemPosition(*view, premiumRewardPreview, false);
    }
    RefreshStageZeroPremiumPanels(mpl);
    // The row keeps its own clones because SetStatus and the click handlers read them long after
    // this call has returned.
    _freeRewardPreview = freeRewardPreview.Clone();
    _premiumRewardPreview = premiumRewardPreview.Clone();
    _actionShowToolTipCard = std::move(actionShowToolTipCard);
}

// Stage 0 shows the star in place of a number, so index 0 gives an empty text and index 3 gives
// "3" without a star. The second argument is not used.
void MasterPassItem::SetIndex(int32_t index, bool) {
    stageIndex = index;
    if (platform::Text* text = txtIndex.Get()) text->SetText(index >= 1 ? std::to_string(index) : std::string());
    SetShown(starObj.Get(), index == 0);
}

void MasterPassItem::RefreshStageZeroPremiumPanels(const MasterPassPayload* mpl) {
    // A template with neither panel leaves here, which keeps its premium view visible at stage 0.
    if (!stageZeroPremiumPanel && !stageZeroPremiumPanelCA) return;
    ShowStageZeroPremiumItems(mpl, stageZeroPremiumPanel.Get(), stageZeroPremiumPanelCA.Get());
}

void MasterPassItem::ShowStageZeroPremiumItems(const MasterPassPayload* mpl, platform::GameObject* normal,
                                               platform::GameObject* cardAlbum) {
    const bool stageZero = stageIndex == 0;
    const bool usesCardAlbum =
        stageZero && MasterPassConfigManagement::ResolveStageZeroPurchaseRewards(mpl).UsesCardAlbumRewards;
    // The normal picture gives way only if the card-album one can take its place: when the album
    // set applies but the template has no album object, the normal picture stays. Above stage 0
    // both are hidden.
    if (normal) normal->SetActive(stageZero && !(usesCardAlbum && cardAlbum));
    if (cardAlbum) cardAlbum->SetActive(usesCardAlbum);
    if (ResourcesItem* view = premiumItem.Get()) {
        if (stageZero) {
            view->SetAlpha(0.f);
            view->ForceSetIcon(std::string());
        } else {
            // Undoes the hiding, which matters when a row that once stood for stage 0 is bound to
            // another stage.
            view->SetAlpha(1.f);
        }
    }
}

// ---------------------------------------------------------------- status

void MasterPassItem::SetStatus(const MasterPassPayload* mpl, TokenItem::ItemStatus freeStatus,
                               TokenItem::ItemStatus premiumStatus, bool currentStage, bool, bool animationShow) {
    // Stored because the click handlers decide by these values at tap time, not by which buttons
    // happen to be visible.
    freeItemStatus = freeStatus;
    premiumItemStatus = premiumStatus;
    const bool purchased = PassPurchased(mpl);

    // One side: its marks and how its reward view takes a tap, by status. The view's tap action
    // is cleared first; the tap feedback below may set one.
    auto showSide = [animationShow](Status status, ResourcesItem* view, KitButton* claim, platform::GameObject* tick,
                                    platform::Tween& pop, bool chestSlotSet, bool cardPack) {
        // Both marks are hidden up front, so each case below only switches on what its status
        // needs and nothing remains from the previous status.
        SetShown(claim, false);
        SetShown(tick, false);
        if (view) {
            view->SetClickAction(nullptr);
            view->SetClickable(false);
        }
        switch (status) {
            case Status::Claimed:
                SetShown(tick, true);
                if (view) {
                    view->SetEnableButton(false);
                    view->HideNotiCardPack();
                }
                break;
            case Status::CanClaim:
                if (claim) {
                    // A pop still running from an earlier call would keep writing the scale, so it
                    // is stopped before the button is set to 0 for a new pop or straight to 1.
                    pop.Kill();
                    claim->gameObject().SetActive(true);
                    platform::Transform& t = claim->transform();
                    if (animationShow) {
                        t.SetLocalScale({0.f, 0.f, 0.f});
                        pop = platform::DOScale(&t, 1.f, ClaimButtonPopSeconds)
                                  .SetEase(platform::Ease::OutBack)
                                  .SetLink(&claim->gameObject());
                    } else {
                        t.SetLocalScale({1.f, 1.f, 1.f});
                    }
                }
                if (view) {
                    // While claimable, the view itself takes taps only for a chest with a stored
                    // claim callback. A single reward's view stays unclickable, which leaves the
                    // press to the row's buttons.
                    view->SetClickable(chestSlotSet && !cardPack);
                    view->SetEnableButton(true);
                }
                break;
            case Status::Lock:
                if (view) {
                    view->SetClickable(!cardPack);
                    view->SetEnableButton(true);
                }
                break;
        }
    };

    // The free lock object stays hidden: a free reward is only ever waiting for keys.
    SetShown(freeLockObj.Get(), false);
    const bool freeCardPack = OnlyCardPack(_freeRewardPreview);
    showSide(freeStatus, freeItem.Get(), freeClaimObj.Get(), freeTickObj.Get(), freeClaimPop_,
             onFreeClaimedChest != nullptr, freeCardPack);

    const bool premiumCardPack = OnlyCardPack(_premiumRewardPreview);
    ResourcesItem* premiumView = premiumItem.Get();
    showSide(premiumStatus, premiumView, premiumClaimObj.Get(), premiumTickObj.Get(), premiumClaimPop_,
             onPremiumClaimedChest != nullptr, premiumCardPack);
    // Missing keys alone do not show the lock: with the pass bought, a premium reward still in
    // Lock status has no lock on it.
    SetShown(premiumLockObj.Get(), premiumStatus == Status::Lock && !purchased);
    if (premiumStatus == Status::Lock && premiumView && !premiumCardPack && _premiumRewardPreview.IsChest() &&
        !purchased) {
        // A locked chest without the pass: the lock answers first, then the chest shows its rewards.
        platform::Ref<MasterPassItem> self(this);
        // The action can be held by the view beyond this call, so it captures references and looks
        // both objects up again at the tap, skipping whichever is gone.
        platform::Ref<ResourcesItem> cell(premiumView);
        premiumView->SetClickAction([self, cell] {
            if (MasterPassItem* row = self.Get()) row->OnLockedPremium();
            if (ResourcesItem* c = cell.Get()) c->ShowTooltip();
        });
    }

    // What a tap on each reward tells the player.
    const bool reached = freeStatus != Status::Lock;
    // Runs after showSide and the chest action above, because it may replace them: for None it
    // leaves the view as they set it, otherwise its own action wins. At stage 0 a locked, unbought
    // premium chest therefore ends with the popup action. Both sides use the free status to tell
    // whether the stage is reached, since a free reward waits for keys only.
    ApplyRewardClickFeedback(freeItem.Get(),
                             MasterPassRewardClickFeedbackPolicy::Resolve(false, purchased, freeStatus, reached,
                                                                          _freeRewardPreview.IsChest(), freeCardPack,
                                                                          stageIndex),
                             false, purchased);
    ApplyRewardClickFeedback(premiumView,
                             MasterPassRewardClickFeedbackPolicy::Resolve(true, purchased, premiumStatus, reached,
                                                                          _premiumRewardPreview.IsChest(),
                                                                          premiumCardPack, stageIndex),
                             true, purchased);

    // Fill bar and the current stage's highlight.
    if (platform::Image* fill = fillStageImage.Get()) {
        // While ForceActiveHighlightOfIndex is filling the bar, the amount is left to its tween;
        // setting 1 here would make the bar jump to full in the middle of the animation.
        if (reached && !highlight_.IsActive()) fill->SetFillAmount(1.f);
        fill->gameObject().SetActive(reached);
    }
    SetShown(currentMaskObj.Get(), currentStage);
    if (platform::Animator* anim = animator.Get()) {
        // A background tween still in progress would overwrite the scale set below.
        background_.Kill();
        platform::GameObject& background = anim->gameObject();
        if (currentStage) {
            background.SetActive(true);
            background.transform().SetLocalScale({1.f, 1.f, 1.f});
            // Starting at normalized time 1 puts the state at its end, so a refresh shows the
            // finished highlight without replaying its entrance.
            if (anim->isActiveAndEnabled()) anim->Play(BackgroundInState, 0, 1.f);
        } else {
            // The highlight rests out on every other row (a rebind may move the current stage).
            background.transform().SetLocalScale({0.f, 0.f, 0.f});
        }
    }
}

void MasterPassItem::ApplyRewardClickFeedback(ResourcesItem* view, MasterPassRewardClickFeedback feedback,
                                              bool isPremium, bool passPurchased) {
    // Returning on None is what preserves the actions and clickability that SetStatus set just
    // before.
    if (!view || feedback == Feedback::None) return;
    view->SetClickable(true);
    view->SetEnableButton(true);
    platform::Ref<MasterPassItem> self(this);
    if (feedback == Feedback::OpenActivatePopup) {
        view->SetClickAction([self] {
            if (MasterPassItem* row = self.Get()) row->OpenActivatePopupOnce(true);
        });
        return;
    }
    // Text and width are worked out now and captured by value, so the tap shows the answer for the
    // state at the last SetStatus. A change of pass or status needs another SetStatus to reach the
    // tooltip.
    const std::string text = GetRewardClickFeedbackText(feedback);
    const float width = GetRewardClickFeedbackWidth(feedback, isPremium, passPurchased);
    platform::Ref<ResourcesItem> cell(view);
    view->SetClickAction([cell, text, width] {
        if (ResourcesItem* c = cell.Get()) c->ShowTooltip(text, width);
    });
}

// ---------------------------------------------------------------- animations

void MasterPassItem::PlayAnimationBackgroundOut(std::function<void()> onComplete) {
    platform::Animator* anim = animator.Get();
    // With no running animator there is nothing to wait for: the highlight goes straight to its
    // end scale of 0 and the callback still fires, so a sequence built on it continues.
    if (!anim || !anim->isActiveAndEnabled()) {
        if (anim) anim->gameObject().transform().SetLocalScale({0.f, 0.f, 0.f});
        if (onComplete) onComplete();
        return;
    }
    anim->Play(BackgroundOutState, 0, 0.f);
    const float length = StateLength(anim);
    // The previous tween is stopped first because the in and out animations share background_ and
    // drive the same scale. The callback waits for the full length, when the shrinking ends.
    background_.Kill();
    background_ = platform::DOScale(&anim->transform(), 0.f, length).SetLink(&anim->gameObject());
    After(this, length, std::move(onComplete));
}

void MasterPassItem::PlayAnimationBackgroundIn(std::function<void()> onComplete) {
    platform::Animator* anim = animator.Get();
    if (!anim) {
        if (onComplete) onComplete();
        return;
    }
    platform::GameObject& background = anim->gameObject();
    background_.Kill();
    background.transform().SetLocalScale({0.f, 0.f, 0.f});
    background.SetActive(true);
    // Checked only after SetActive, as an animator on an inactive object would fail the test. If
    // it still cannot play, the highlight is put at full scale at once.
    if (!anim->isActiveAndEnabled()) {
        background.transform().SetLocalScale({1.f, 1.f, 1.f});
        if (onComplete) onComplete();
        return;
    }
    anim->Play(BackgroundInState, 0, 0.f);
    const float length = StateLength(anim);
    background_ = platform::DOScale(&background.transform(), 1.f, length).SetLink(&background);
    // Completion is reported after a third of the animation, so what follows overlaps it: with a
    // state of 0.6 seconds the callback comes at 0.2 while the scale keeps growing to the end.
    After(this, length / 3.f, std::move(onComplete));
}

void MasterPassItem::ForceActiveHighlightOfIndex(float duration) {
    platform::Image* fill = fillStageImage.Get();
    if (!fill) return;
    // Restarts from empty even if a fill is already running. The tween is kept in highlight_ so
    // that SetStatus can see it is active and leave the amount alone.
    highlight_.Kill();
    fill->SetFillAmount(0.f);
    fill->gameObject().SetActive(true);
    if (duration <= 0.f) {
        fill->SetFillAmount(1.f);
        return;
    }
    highlight_ = platform::DOFillAmount(fill, 1.f, duration).SetLink(&fill->gameObject());
}

void MasterPassItem::ForcePlayAnimationUnlock() {
    platform::GameObject* lock = premiumLockObj.Get();
    if (!lock) return;
    platform::Animator* anim = lock->GetComponent<platform::Animator>();
    // A lock that cannot animate is hidden immediately, so the end state is the same with or
    // without the animation.
    if (!anim || !anim->isActiveAndEnabled()) {
        lock->SetActive(false);
        return;
    }
    anim->Play(LockUnlockState, 0, 0.f);
    // The lock may be destroyed during the wait, so the delayed call holds a reference and
    // SetShown ignores a null result.
    platform::Ref<platform::GameObject> held(lock);
    After(this, StateLength(anim), [held] { SetShown(held.Get(), false); });
}

platform::Vector3 MasterPassItem::FreeClaimButtonPosition() const {
    // Falls back to the row's own position when the template has no claim button.
    if (KitButton* claim = freeClaimObj.Get()) return claim->transform().position();
    return transform().position();
}

platform::Vector3 MasterPassItem::PremiumClaimButtonPosition() const {
    // Measured at the premium reward view, not at the claim button as on the free side.
    if (ResourcesItem* view = premiumItem.Get()) return view->transform().position();
    return transform().position();
}

// ---------------------------------------------------------------- taps

void MasterPassItem::OnClickFree() {
    // Empty when the free reward is a chest, because StoreClaimCallbacks then fills the chest
    // slot; a chest is claimed through OnClickFreeClaim.
    if (!onFreeClaimed) return;
    if (freeItemStatus == Status::CanClaim) {
        SetShown(freeClaimObj.Get(), false);
        onFreeClaimed(freeItem.Get());
        return;
    }
    // Reached for locked and already claimed rewards: a lone card pack still explains its
    // contents. The check also guarantees the one reward that Primary() is dereferenced for.
    // Without a view the tooltip is placed at the row.
    if (OnlyCardPack(_freeRewardPreview) && _actionShowToolTipCard) {
        ResourcesItem* view = freeItem.Get();
        const platform::Vector3 at = view ? view->GetCardPackTooltipRoot()->position() : transform().position();
        _actionShowToolTipCard(at, _freeRewardPreview.Primary()->type);
    }
}

void MasterPassItem::OnClickFreeClaim() {
    // The guard also covers ClickFreeItem, which can be called whatever the status is.
    if (freeItemStatus != Status::CanClaim) return;
    SetShown(freeClaimObj.Get(), false);
    // At most one of the two slots is filled per binding, so this order finds the right callback
    // rather than choosing between two.
    if (onFreeClaimedChest)
        onFreeClaimedChest(freeItem.Get());
    else if (onFreeClaimed)
        onFreeClaimed(freeItem.Get());
}

void MasterPassItem::ClickFreeItem() { OnClickFreeClaim(); }

void MasterPassItem::OnClickPremium() {
    if (premiumItemStatus == Status::Lock) {
        // The lock answers first, and a lone card pack then adds its tooltip, so one tap on a
        // locked pack can do both.
        OnLockedPremium();
        if (OnlyCardPack(_premiumRewardPreview) && _actionShowToolTipCard) {
            ResourcesItem* view = premiumItem.Get();
            const platform::Vector3 at = view ? view->GetCardPackTooltipRoot()->position() : transform().position();
            _actionShowToolTipCard(at, _premiumRewardPreview.Primary()->type);
        }
        return;
    }
    // A claimable chest passes through here without effect, since its callback sits in the chest
    // slot that OnClickPremiumClaim reads.
    if (premiumItemStatus == Status::CanClaim && onPremiumClaimed) {
        SetShown(premiumClaimObj.Get(), false);
        onPremiumClaimed(premiumItem.Get());
    }
}

void MasterPassItem::OnClickPremiumClaim() {
    // Unlike the free claim handler, a locked state gets an answer here instead of being ignored.
    if (premiumItemStatus == Status::Lock) {
        OnLockedPremium();
        return;
    }
    if (premiumItemStatus != Status::CanClaim) return;
    SetShown(premiumClaimObj.Get(), false);
    if (onPremiumClaimedChest)
        onPremiumClaimedChest(premiumItem.Get());
    else if (onPremiumClaimed)
        onPremiumClaimed(premiumItem.Get());
}

void MasterPassItem::OnLockedPremium() {
    if (stageIndex > 0) {
        // The animator test skips the shake when the lock is hidden, as it is once the pass is
        // bought.
        if (platform::GameObject* lock = premiumLockObj.Get())
            if (platform::Animator* anim = lock->GetComponent<platform::Animator>())
                if (anim->isActiveAndEnabled()) anim->Play(LockShakeState, 0, 0.f);
        return;
    }
    OpenActivatePopupOnce(false);
}

void MasterPassItem::OpenActivatePopupOnce(bool throughService) {
    const int32_t frame = platform::Time::frameCount();
    // The frame is recorded before the time check, so the mismatch notice is also limited to one
    // per frame. If the button and the view both ask in frame 500, the second call returns here; a
    // tap in frame 501 is served again. The initial -1 matches no real frame.
    if (activateOpenedFrame_ == frame) return;
    activateOpenedFrame_ = frame;
    if (MasterPassService::IsBlockedByTimeCheat()) {
        KitTooltipManager::Show(TMPLocalizeUtils::GetLocalizedString("EVENT_MISMATCH_DATE_TIME"),
                                TimeCheatTooltipSeconds);
        return;
    }
    // The view's tap action goes through the service, while OnLockedPremium pushes the popup for
    // the stored payload and initialises it here, provided the push returned one. Both use the
    // same placement.
    if (throughService) {
        MasterPassService::OpenMasterPassActivePopup(IAPPlacement::home_popup);
        return;
    }
    if (MasterPassActivatePopup* popup =
            MasterPassConfigManagement::PushMasterPassActivatePopup(MasterPassService::FindPayload()))
        popup->Init(IAPPlacement::home_popup);
}
