/*
 * Runs a single stage card through its life: filled from a stage, tapped or bought, animated, then
 * filled again for another stage. Init copies the stage, works out the locked and claimed flags
 * from the saved payload, and resets whatever earlier animations moved or shrank, so it has to run
 * before each reuse. Free stages are claimed and paid on the click, while IAP stages are claimed
 * when the store reports the purchase; both routes set _claimed and then raise OnClaimed. The
 * animation methods are separate calls for the owner to make, and of these just UnlockAnimation
 * changes the card's state.
 */
#include "shop/offers/christmas/ChristmasIapEndlessItem.h"

#include <algorithm>
#include <string>

#include "analytics/Metricove.h"
#include "player_data/cloud/EventIds.h"
#include "events/UserEventCycleSnapshot.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "home/screen/HomeLiveOps.h"
#include "level_flow/rewards/RewardUtils.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/engine/Debug.h"
#include "platform/services/store/ProductButton.h"
#include "platform/services/store/StoreService.h"
#include "platform/time/DateTime.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tween.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "shop/offers/christmas/ChristmasIapService.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/KitTooltipManager.h"
#include "ui_kit/widgets/ResourcesItem.h"

namespace {

// A missing reference is skipped in each of these helpers, so a template may leave out optional
// parts without the callers having to check.
void SetShown(const platform::Ref<platform::GameObject>& ref, bool shown) {
    if (platform::GameObject* object = ref.Get()) object->SetActive(shown);
}
void SetShown(const platform::Ref<KitButton>& ref, bool shown) {
    if (KitButton* button = ref.Get()) button->gameObject().SetActive(shown);
}
void SetShown(const platform::Ref<platform::CanvasGroup>& ref, bool shown) {
    // Alpha goes back to 1 along with the visibility, because ChangeOrderAnimation starts an
    // incoming group at 0 and a background shown again must not keep a partly faded value.
    if (platform::CanvasGroup* group = ref.Get()) {
        group->gameObject().SetActive(shown);
        group->SetAlpha(1.f);
    }
}
void Play(EnumAudio audio) {
    if (SettingManager* sound = SettingManager::Find()) sound->PlaySound(audio);
}
void PlayParticles(const platform::Ref<platform::ParticleSystem>& ref) {
    if (platform::ParticleSystem* particles = ref.Get()) particles->Play();
}

// The reward cells' fly-out: pop, hold, then rise 150 and fade over 0.5 s, with the effect and the
// small sound.
void Fly(ResourcesItem* cell, float popScale, bool flyItself) {
    RewardUtils::FlyPreview(cell, popScale, 0.3f, 0.3f, 0.8f, 150.f, 0.5f, true, true, nullptr, flyItself);
}

}  // namespace

// True from the cycle's start up to but not including its end: at exactly cycleEndLocal the offer
// is already over. Without a joined snapshot for the event the cycle counts as inactive. The clock
// is read on each call, so two calls around the end can differ.
bool ChristmasIapEndlessItem::CycleActive() {
    UserEventCycleSnapshot snapshot;
    if (!HomeLiveOps::Current().TryGetJoinedSnapshot(EventIds::ChristmasIapEndless, snapshot)) return false;
    const platform::DateTime now = platform::DateTime::Now();
    return now >= snapshot.cycleStartLocal && now < snapshot.cycleEndLocal;
}

namespace {
KitButton* KitOf(const platform::Ref<platform::ProductButton>& ref) {
    platform::ProductButton* product = ref.Get();
    return product ? product->GetComponent<KitButton>() : nullptr;
}
}  // namespace

void ChristmasIapEndlessItem::Awake() {
    if (KitButton* b = freeClaimButton.Get()) b->OnClicked.Add(this, &ChristmasIapEndlessItem::OnClickClaim);
    // Each store button gets two subscriptions: the kit button's click, which gives sounds and
    // tooltips, and the product's purchase completion, which claims the stage. OnDestroy has to
    // mirror both.
    for (const auto& ref : iapClaimButtons) {
        if (KitButton* b = KitOf(ref)) b->OnClicked.Add(this, &ChristmasIapEndlessItem::OnClickClaim);
        if (platform::ProductButton* product = ref.Get())
            product->onPurchaseComplete.Add(platform::Delegate<const platform::StoreProduct&>(
                this, &ChristmasIapEndlessItem::OnPurchaseComplete));
    }
}

void ChristmasIapEndlessItem::OnDestroy() {
    if (KitButton* b = freeClaimButton.Get()) b->OnClicked.Remove(this, &ChristmasIapEndlessItem::OnClickClaim);
    for (const auto& ref : iapClaimButtons) {
        if (KitButton* b = KitOf(ref)) b->OnClicked.Remove(this, &ChristmasIapEndlessItem::OnClickClaim);
        if (platform::ProductButton* product = ref.Get())
            product->onPurchaseComplete.Remove(platform::Delegate<const platform::StoreProduct&>(
                this, &ChristmasIapEndlessItem::OnPurchaseComplete));
    }
    // The sequences of UnlockAnimation and ClaimSnowflakesAnimation are created with this card as
    // their target. Unlock callbacks capture the raw pointer, so they must not outlive the card.
    platform::Tweens::Kill(this);
}

void ChristmasIapEndlessItem::OnEnable() {
    // The length test guards substr, which throws when the offset lies beyond the end of the
    // string, and being strict it also guarantees a non-empty suffix for the event name.
    if (_stage.itemType == ChristmasItemType::IAP && _stage.iapProductId.size() > PackNameOffset)
        Metricove::PushEventIAPShow(IAPShowType::multiple_pack,
                                    "endless_presents" + _stage.iapProductId.substr(PackNameOffset));
    // Catches a cycle that ended while the card was disabled. It can add the lock but never
    // removes one; that is left to Init and UnlockAnimation.
    if (!CycleActive()) SetLockOnFinishEvent();
}

void ChristmasIapEndlessItem::Init(const ChristmasIapEndlessStage& stage, int32_t displayOrder) {
    _stage = stage;
    const int32_t current = ChristmasIapService::GetChristmasIapEndlessPayload()->currentStage;
    // Stage ids count from 1, while currentStage is the number of stages taken. With currentStage
    // 2, ids 1 and 2 are claimed, id 3 is unlocked and id 4 is neither. Both flags must be set
    // before UpdateButtonState below, which reads them.
    _unlocked = stage.id == current + 1;
    _claimed = current >= stage.id;
    currentIndexInPopup = displayOrder;
    SetShown(lockObject, !_unlocked || !CycleActive());
    SetShown(firstBackground, displayOrder == 0);
    SetShown(secondBackground, displayOrder == 1);
    SetShown(thirdBackground, displayOrder == 2);
    SetShown(snowflakeDisplayObject, !_claimed);
    if (platform::Text* text = snowflakeAmountText.Get()) text->SetText(std::to_string(stage.tokenBonus));
    // ClaimSnowflakesAnimation shrinks this object to 0, so showing it again is not enough.
    if (platform::GameObject* display = snowflakeDisplayObject.Get()) display->transform().SetLocalScale({1, 1, 1});
    if (platform::Transform* icon = snowflakeIcon.Get()) {
        // A recycled card gets its icon back from the bar it flew into.
        if (!_snowflakeIconPositionKnown) {
            // Recorded on the first Init alone, before a flight can have moved the icon; later
            // calls would otherwise store the place where a flight ended as its home position.
            _initialSnowflakeIconPosition = icon->localPosition();
            _snowflakeIconPositionKnown = true;
        }
        // Running tweens are stopped before the values are written, or they would go on
        // overwriting the reset position and scale. The tick and the button container below follow
        // the same order.
        platform::Tweens::Kill(icon);
        icon->SetLocalPosition(_initialSnowflakeIconPosition);
        icon->SetLocalScale({1, 1, 1});
        icon->gameObject().SetActive(true);
    }
    if (platform::GameObject* tick = tickMark.Get()) {
        platform::Tweens::Kill(&tick->transform());
        tick->transform().SetLocalScale({1, 1, 1});
    }
    SetShown(tickMark, _claimed);
    if (platform::GameObject* buttons = allButtonsContainer.Get()) {
        platform::Tweens::Kill(&buttons->transform());
        // ClaimAnimation leaves the container at scale 0 without deactivating it, so a reused card
        // would have invisible buttons without this.
        buttons->transform().SetLocalScale({1, 1, 1});
    }
    UpdateButtonState(true);
    BuildRewardCells();
}

void ChristmasIapEndlessItem::BuildRewardCells() {
    for (const auto& ref : _rewardItems)
        if (ResourcesItem* cell = ref.Get()) {
            // Hidden first, so the old cells are gone from view and from the layout even if their
            // destruction takes effect later.
            cell->gameObject().SetActive(false);
            platform::Object::Destroy(&cell->gameObject());
        }
    // Emptied before the early return, so no references to destroyed cells remain when the
    // container or template is missing.
    _rewardItems.clear();
    platform::GameObject* container = rewardContainer.Get();
    if (!container || !rewardItemTemplate) return;
    for (const RewardPreview& preview : _stage.rewardInfo) {
        ResourcesItem* cell = rewardItemTemplate(container->transform());
        if (!cell) continue;
        cell->Set(preview, ChestId, false, false, 1.f);
        // Only a chest opens its contents on a tap.
        cell->SetClickable(preview.IsChest());
        _rewardItems.emplace_back(cell);
    }
}

// Ignores the lock: a locked, unclaimed card still returns its button. A matching store button
// without a KitButton on its object also gives null.
KitButton* ChristmasIapEndlessItem::ShownButton() const {
    if (_claimed) return nullptr;
    if (_stage.itemType == ChristmasItemType::Free) return freeClaimButton.Get();
    for (const auto& ref : iapClaimButtons)
        if (ref && ref->productId == _stage.iapProductId) return KitOf(ref);
    return nullptr;
}

// Not the same as !IsUnlocked(): the lock is also shown on an unlocked card once the cycle has
// ended. It reads the object's own active flag, so a lock under a hidden parent still counts as
// shown.
bool ChristmasIapEndlessItem::IsLockShown() const {
    const platform::GameObject* lock = lockObject.Get();
    return lock && lock->activeSelf();
}

// Expects _stage, _unlocked and _claimed to be current and must be called again when one changes.
// Init passes true for sendEvent; the refresh after an unlock passes false, so the same card does
// not report its showing twice.
void ChristmasIapEndlessItem::UpdateButtonState(bool sendEvent) {
    SetShown(allButtonsContainer, !_claimed);
    if (_claimed) return;
    const bool iap = _stage.itemType == ChristmasItemType::IAP;
    SetShown(freeClaimButton, !iap);
    if (KitButton* free = freeClaimButton.Get(); free && !iap) {
        // On an unlocked card OnClickClaim plays the click sound itself, so the button's own is
        // turned off to avoid hearing both.
        free->noSound = _unlocked;
        // A recycled card may carry the lock on a store button it no longer shows.
        if (platform::GameObject* lock = lockObject.Get()) lock->transform().SetParent(&free->transform(), false);
    }
    for (size_t i = 0; i < iapClaimButtons.size(); ++i) {
        platform::ProductButton* button = iapClaimButtons[i].Get();
        if (!button) continue;
        // For a free stage this is false for all store buttons, which hides the one a previous
        // stage may have left visible.
        const bool mine = iap && button->productId == _stage.iapProductId;
        button->gameObject().SetActive(mine);
        if (!mine) continue;
        if (platform::GameObject* lock = lockObject.Get()) lock->transform().SetParent(&button->transform(), false);
        // The store purchase runs only from an unlocked card; a locked one answers with its own sound.
        button->purchaseOnClick = _unlocked;
        if (KitButton* kit = KitOf(iapClaimButtons[i])) kit->noSound = _unlocked;
        // The pack number is the button's position in the list plus one, so index 0 reports
        // "endless_presents1"; reordering iapClaimButtons changes the reported names.
        if (sendEvent)
            Metricove::PushEventIAPShow(IAPShowType::multiple_pack, "endless_presents" + std::to_string(i + 1));
    }
}

void ChristmasIapEndlessItem::OnClickClaim() {
    // Tested before the lock, so after the end a locked card also explains that the event is over.
    if (!CycleActive()) {
        KitTooltipManager::Show(TMPLocalizeUtils::GetLocalizedString(EndTooltipTerm), 3.f);
        return;
    }
    // _unlocked stays true after a claim, so _claimed is needed here to keep a second tap from
    // paying the stage again.
    if (!_unlocked || _claimed) {
        KitTooltipManager::Show(TMPLocalizeUtils::GetLocalizedString(LockedTooltipTerm), 3.f);
        Play(EnumAudio::chain_offer_lock);
        if (platform::Animator* lock = lockAnimator.Get()) lock->SetTrigger("shake");
        return;
    }
    // An IAP stage is claimed by its store purchase (OnPurchaseComplete), not by the click.
    if (_stage.itemType != ChristmasItemType::Free) {
        Play(EnumAudio::button);
        return;
    }
    // A refused claim (no such stage any more) pays nothing.
    if (!ChristmasIapService::ClaimEndlessPresentsStage()) {
        Play(EnumAudio::chain_offer_lock);
        return;
    }
    // Paid after the service has accepted the claim; granting earlier would hand out rewards for a
    // refused one.
    for (const RewardPreview& preview : _stage.rewardInfo) CollectReward(preview);
    // Set before OnClaimed so that its listener already sees the card as claimed.
    _claimed = true;
    FlyRewards();
    if (OnClaimed) OnClaimed(*this, false);
    Play(EnumAudio::button);
}

// A preview that carries no reward list grants nothing.
void ChristmasIapEndlessItem::CollectReward(const RewardPreview& reward) const {
    // Every reward the card shows is granted, whatever its kind: coins, hearts and boosters as
    // well as box time, event currency or card packs, so a free stage never pays less than it shows.
    if (reward.rewards) RewardUtils::GrantRewards(*reward.rewards, "reward", Placement, true, false, true);
}

void ChristmasIapEndlessItem::FlyRewards() {
    if (_rewardItems.empty()) return;
    ResourcesItem* first = _rewardItems.front().Get();
    // A leading chest replaces the whole flight: its contents fly and the card's other cells stay
    // put. A chest without a reward list becomes an empty vector, which FlyChestRewards ignores.
    if (first && !_stage.rewardInfo.empty() && _stage.rewardInfo.front().IsChest()) {
        FlyChestRewards(_stage.rewardInfo.front().rewards.value_or(std::vector<Reward>{}));
        return;
    }
    for (const auto& ref : _rewardItems) Fly(ref.Get(), 1.4f, false);
}

// Size 1 also returns null, because its single position is kept in its own field and picked by the
// caller.
const std::vector<platform::Ref<platform::Transform>>* ChristmasIapEndlessItem::ChestSlots(size_t count) const {
    switch (count) {
        case 2: return &chestTwoRewardPositions;
        case 3: return &chestThreeRewardPositions;
        case 4: return &chestFourRewardPositions;
        case 5: return &chestFiveRewardPositions;
        default: return nullptr;
    }
}

void ChristmasIapEndlessItem::FlyChestRewards(const std::vector<Reward>& rewards) {
    const size_t count = rewards.size();
    if (count < 1 || count > 5 || !rewardItemTemplate) return;
    const auto* slots = ChestSlots(count);
    for (size_t i = 0; i < count; ++i) {
        // When a slot is missing for a reward, its cell starts from the card's own transform, so
        // it still flies.
        platform::Transform* at = count == 1 ? chestOneRewardPositions.Get()
                                             : (slots && i < slots->size() ? (*slots)[i].Get() : nullptr);
        ResourcesItem* cell = rewardItemTemplate(at ? *at : transform());
        if (!cell) continue;
        cell->SetSingle(rewards[i].type, rewards[i].amount);
        // The cell flies itself and is gone once it has faded.
        Fly(cell, 0.5f, true);
    }
}

void ChristmasIapEndlessItem::OnPurchaseComplete(const platform::StoreProduct& product) {
    // Only the card's own product claims its stage, once; the catalogue pays the product's rewards.
    if (_claimed || _stage.itemType != ChristmasItemType::IAP || product.definition.id != _stage.iapProductId) return;
    ChristmasIapService::ClaimEndlessPresentsStage();
    // Makes a repeated completion of the same product stop at the test above.
    _claimed = true;
    if (OnClaimed) OnClaimed(*this, true);
}

void ChristmasIapEndlessItem::SetLockOnFinishEvent() { SetShown(lockObject, true); }

// With a delay of 1, the lock animation, particles and sound start at 1.0 s and the card unlocks
// at 1.6 s. Taps in between still get the locked answer.
void ChristmasIapEndlessItem::UnlockAnimation(float delay) {
    platform::Sequence sequence = platform::Tweens::Sequence(this);
    sequence.SetLink(&gameObject());
    sequence.InsertCallback(delay, [this] {
        if (platform::Animator* lock = lockAnimator.Get()) lock->SetTrigger("unlock");
        PlayParticles(unlockParticles);
        Play(EnumAudio::endless_presents_unlock_stage);
    });
    sequence.InsertCallback(delay + 0.6f, [this] {
        _unlocked = true;
        // The cycle may have ended during the delay, in which case the lock stays up.
        // UpdateButtonState follows the flag change because it copies _unlocked into
        // purchaseOnClick.
        SetShown(lockObject, !CycleActive());
        UpdateButtonState(false);
    });
}

// The slot is the destination, and the card is taken to come from the slot to its right: moving to
// 0 fades the second background out and the first in. currentIndexInPopup is not updated here.
void ChristmasIapEndlessItem::ChangeOrderAnimation(float duration, int32_t slot) {
    platform::CanvasGroup* in = nullptr;
    platform::CanvasGroup* out = nullptr;
    if (slot == 0) {
        in = firstBackground.Get();
        out = secondBackground.Get();
    } else if (slot == 1) {
        in = secondBackground.Get();
        out = thirdBackground.Get();
    } else {
        return;
    }
    if (in) {
        // A card that moves from 2 to 1 and soon on to 0 has the second background fading in when
        // it must fade out; stopping the earlier tween keeps two fades from fighting over one
        // alpha.
        platform::Tweens::Kill(in);
        in->gameObject().SetActive(true);
        in->SetAlpha(0.f);
        platform::DOFade(in, 1.f, duration);
    }
    if (out) {
        platform::Tweens::Kill(out);
        platform::Ref<platform::CanvasGroup> ref(out);
        // Faded out, then put away opaque for the next time the card stands in that slot.
        platform::DOFade(out, 0.f, duration).OnComplete([ref] {
            if (platform::CanvasGroup* group = ref.Get()) {
                group->gameObject().SetActive(false);
                group->SetAlpha(1.f);
            }
        });
    }
}

// Purely visual: neither _claimed nor the button container's active state changes. The tick
// overshoots its full size and settles within 0.5 s while the buttons shrink in 0.3 s.
void ChristmasIapEndlessItem::ClaimAnimation() {
    if (platform::GameObject* tick = tickMark.Get()) {
        tick->SetActive(true);
        tick->transform().SetLocalScale({0, 0, 0});
        platform::DOScale(&tick->transform(), 1.f, 0.5f).SetEase(platform::Ease::OutBack);
    }
    Play(EnumAudio::endless_presents_claim);
    if (platform::GameObject* buttons = allButtonsContainer.Get()) {
        buttons->transform().SetLocalScale({1, 1, 1});
        platform::DOScale(&buttons->transform(), 0.f, 0.3f).SetEase(platform::Ease::OutBack);
    }
    PlayParticles(tickMarkParticles);
}

void ChristmasIapEndlessItem::ClaimSnowflakesAnimation(platform::Transform* target, std::function<void()> onCompleted) {
    platform::Transform* icon = snowflakeIcon.Get();
    platform::GameObject* display = snowflakeDisplayObject.Get();
    if (!icon || !target) {
        // Nothing to fly: the bar still follows the claim.
        if (display) display->SetActive(false);
        Play(EnumAudio::endless_presents_get_snowflake);
        if (onCompleted) onCompleted();
        return;
    }
    platform::Ref<platform::Transform> iconRef(icon), targetRef(target);
    // The parent has to be read before the next line replaces it, or the icon could not be put
    // back for the card's next stage.
    platform::Ref<platform::Transform> home(icon->parent());
    // Keeps the icon's world position, so it does not jump; moving its local position to zero then
    // lands it on the target wherever the bar stands.
    icon->SetParent(target, true);
    platform::Sequence sequence = platform::Tweens::Sequence(this);
    sequence.SetLink(&gameObject());
    // Appended steps run one after another: punch 0 to 0.2 s, flight to 0.7 s, icon put away,
    // target punch to 0.95 s, then onCompleted. The sound and the shrinking of the display are
    // inserted at 0.2 s, as the flight starts, and do not lengthen the chain.
    sequence.Append(platform::DOPunchScale(icon, {0.3f, 0.3f, 0.3f}, 0.2f));
    sequence.Append(platform::DOLocalMove(icon, {0, 0, 0}, 0.5f).SetEase(platform::Ease::InBack));
    sequence.AppendCallback([iconRef, home] {
        platform::Transform* flown = iconRef.Get();
        if (!flown) return;
        flown->gameObject().SetActive(false);
        // Local values are kept here, so the icon is not yet at its starting place; Init restores
        // position, scale and visibility.
        flown->SetParent(home.Get(), false);
    });
    sequence.InsertCallback(0.2f, [] { Play(EnumAudio::endless_presents_get_snowflake); });
    if (display) sequence.Insert(0.2f, platform::DOScale(&display->transform(), 0.f, 0.2f));
    // The punch is proportional to the target's size: a target scaled to 1.2 gets a punch of 0.6.
    const platform::Vector3 scale = target->localScale();
    sequence.Append(platform::DOPunchScale(target, scale * 0.5f, 0.25f));
    sequence.AppendCallback([done = std::move(onCompleted)] {
        if (done) done();
    });
}
