#include "shop/offers/christmas/ChristmasIapEndlessItem.h"

#include <algorithm>
#include <string>

#include "analytics/Metricove.h"
#include "events/EventIds.h"
#include "events/UserEventCycleSnapshot.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "home/screen/HomeLiveOps.h"
#include "level_flow/rewards/RewardUtils.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Debug.h"
#include "platform/services/store/ProductButton.h"
#include "platform/services/store/StoreService.h"
#include "platform/time/DateTime.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"
#include "shop/offers/christmas/ChristmasIapService.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/KitTooltipManager.h"

namespace {

void SetShown(const platform::Ref<platform::GameObject>& ref, bool shown) {
    if (platform::GameObject* object = ref.Get()) object->SetActive(shown);
}
void SetShown(const platform::Ref<KitButton>& ref, bool shown) {
    if (KitButton* button = ref.Get()) button->gameObject().SetActive(shown);
}
void Play(EnumAudio audio) {
    if (SettingManager* sound = SettingManager::Find()) sound->PlaySound(audio);
}

}  // namespace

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
    platform::Tweens::Kill(this);
}

void ChristmasIapEndlessItem::OnEnable() {
    if (_stage.itemType == ChristmasItemType::IAP && _stage.iapProductId.size() > PackNameOffset)
        Metricove::PushEventIAPShow(IAPShowType::multiple_pack,
                                    "endless_presents" + _stage.iapProductId.substr(PackNameOffset));
    if (!CycleActive()) SetLockOnFinishEvent();
}

void ChristmasIapEndlessItem::Init(const ChristmasIapEndlessStage& stage, int32_t displayOrder) {
    _stage = stage;
    const int32_t current = ChristmasIapService::GetChristmasIapEndlessPayload()->currentStage;
    _unlocked = stage.id == current + 1;
    _claimed = current >= stage.id;
    currentIndexInPopup = displayOrder;
    SetShown(lockObject, !_unlocked || !CycleActive());
    SetShown(firstBackground, displayOrder == 0);
    SetShown(secondBackground, displayOrder == 1);
    SetShown(thirdBackground, displayOrder == 2);
    SetShown(snowflakeDisplayObject, !_claimed);
    if (platform::Text* text = snowflakeAmountText.Get()) text->SetText(std::to_string(stage.tokenBonus));
    if (platform::GameObject* display = snowflakeDisplayObject.Get()) display->transform().SetLocalScale({1, 1, 1});
    SetShown(tickMark, _claimed);
    UpdateButtonState(true);
}

KitButton* ChristmasIapEndlessItem::ShownButton() const {
    if (_claimed) return nullptr;
    if (_stage.itemType == ChristmasItemType::Free) return freeClaimButton.Get();
    for (const auto& ref : iapClaimButtons)
        if (ref && ref->productId == _stage.iapProductId) return KitOf(ref);
    return nullptr;
}

bool ChristmasIapEndlessItem::IsLockShown() const {
    const platform::GameObject* lock = lockObject.Get();
    return lock && lock->activeSelf();
}

void ChristmasIapEndlessItem::UpdateButtonState(bool sendEvent) {
    SetShown(allButtonsContainer, !_claimed);
    if (_claimed) return;
    const bool iap = _stage.itemType == ChristmasItemType::IAP;
    SetShown(freeClaimButton, !iap);
    if (KitButton* free = freeClaimButton.Get(); free && !iap) {
        free->noSound = _unlocked;
        // A recycled card may carry the lock on a store button it no longer shows.
        if (platform::GameObject* lock = lockObject.Get()) lock->transform().SetParent(&free->transform(), false);
    }
    for (size_t i = 0; i < iapClaimButtons.size(); ++i) {
        platform::ProductButton* button = iapClaimButtons[i].Get();
        if (!button) continue;
        const bool mine = iap && button->productId == _stage.iapProductId;
        button->gameObject().SetActive(mine);
        if (!mine) continue;
        if (platform::GameObject* lock = lockObject.Get()) lock->transform().SetParent(&button->transform(), false);
        // The store purchase runs only from an unlocked card; a locked one answers with its own sound.
        button->purchaseOnClick = _unlocked;
        if (KitButton* kit = KitOf(iapClaimButtons[i])) kit->noSound = _unlocked;
        if (sendEvent)
            Metricove::PushEventIAPShow(IAPShowType::multiple_pack, "endless_presents" + std::to_string(i + 1));
    }
}

void ChristmasIapEndlessItem::OnClickClaim() {
    if (!CycleActive()) {
        KitTooltipManager::Show(TMPLocalizeUtils::GetLocalizedString(EndTooltipTerm), 3.f);
        return;
    }
    if (!_unlocked || _claimed) {
        KitTooltipManager::Show(TMPLocalizeUtils::GetLocalizedString(LockedTooltipTerm), 3.f);
        Play(EnumAudio::chain_offer_lock);
        if (platform::Animator* lock = lockAnimator.Get()) lock->SetTrigger("shake");
        return;
    }
    // An IAP stage is claimed by its store purchase (OnPurchaseComplete), not by the click.
    if (_stage.itemType != ChristmasItemType::Free) return;
    ChristmasIapService::ClaimEndlessPresentsStage();
    GrantFreeStage();
    _claimed = true;
    if (OnClaimed) OnClaimed(*this, false);
}

void ChristmasIapEndlessItem::GrantFreeStage() const {
    // Every reward the card shows is granted, whatever its kind: coins, hearts and boosters as
    // well as box time, event currency or card packs, so a free stage never pays less than it shows.
    for (const RewardPreview& preview : _stage.rewardInfo)
        if (preview.rewards) RewardUtils::GrantRewards(*preview.rewards, "reward", Placement, true, false, true);
}

void ChristmasIapEndlessItem::OnPurchaseComplete(const platform::StoreProduct& product) {
    // Only the card's own product claims its stage, once; the catalogue pays the product's rewards.
    if (_claimed || _stage.itemType != ChristmasItemType::IAP || product.definition.id != _stage.iapProductId) return;
    ChristmasIapService::ClaimEndlessPresentsStage();
    _claimed = true;
    if (OnClaimed) OnClaimed(*this, true);
}

void ChristmasIapEndlessItem::SetLockOnFinishEvent() { SetShown(lockObject, true); }

void ChristmasIapEndlessItem::UnlockAnimation(float delay) {
    platform::Sequence sequence = platform::Tweens::Sequence(this);
    sequence.SetLink(&gameObject());
    sequence.InsertCallback(delay, [this] {
        if (platform::Animator* lock = lockAnimator.Get()) lock->SetTrigger("unlock");
        Play(EnumAudio::endless_presents_unlock_stage);
    });
    sequence.InsertCallback(delay + 0.6f, [this] {
        _unlocked = true;
        SetShown(lockObject, !CycleActive());
        UpdateButtonState(false);
    });
}

void ChristmasIapEndlessItem::ChangeOrderAnimation(int32_t slot) {
    if (slot == 0) {
        SetShown(firstBackground, true);
        SetShown(secondBackground, false);
    } else if (slot == 1) {
        SetShown(secondBackground, true);
        SetShown(thirdBackground, false);
    }
}

void ChristmasIapEndlessItem::ClaimAnimation() {
    SetShown(tickMark, true);
    Play(EnumAudio::endless_presents_claim);
    SetShown(allButtonsContainer, false);
    SetShown(snowflakeDisplayObject, false);
}
