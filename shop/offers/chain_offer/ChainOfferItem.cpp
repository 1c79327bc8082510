/*
 * Drives one stage of the chain-offer popup, from its locked look to its claim. Init copies the
 * stage, sets the look, picks the free button or a store button and builds the reward cells;
 * SetUnlocked later changes the lock without rebuilding them. A tap reaches OnClickClaim, which
 * claims and grants a free stage itself, while a store stage is claimed in OnPurchaseComplete.
 * Both paths advance the chain in ChainOfferService before telling the popup, through OnClaimed
 * or, for a free stage with card packs, through the popup's own card-pack flows. Flights and
 * animations follow the claim and change no chain state.
 */
#include "shop/offers/chain_offer/ChainOfferItem.h"

#include <string>
#include <utility>

#include "analytics/FeatureData.h"
#include "analytics/Metricove.h"
#include "events/cards/CardConfig.h"
#include "framework/util/CoroutineUtils.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "level_flow/rewards/RewardUtils.h"
#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/services/store/ProductButton.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "player_data/record/GameData.h"
#include "shop/ButtonIAPSupport.h"
#include "shop/offers/chain_offer/ChainOfferPopup.h"
#include "shop/offers/chain_offer/ChainOfferService.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/KitTooltipManager.h"
#include "ui_kit/widgets/ResourcesItem.h"

namespace {

using platform::Vector2;

void SetShown(platform::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

void Play(EnumAudio audio) {
    if (SettingManager* sound = SettingManager::Find()) sound->PlaySound(audio);
}

// A hidden group is deactivated as well as made transparent, so UnlockAnimation has to activate
// the unlocked background before fading it in.
void SetAlpha(platform::CanvasGroup* group, float alpha, bool shown) {
    if (!group) return;
    group->SetAlpha(alpha);
    group->gameObject().SetActive(shown);
}

// A missing type and a card pack both count as plain; only coins and heart time make EndlessLayout
// shift a plain neighbour.
bool IsPlain(const std::optional<Reward::Type>& type) {
    return !type || (*type != Reward::Type::Coins && *type != Reward::Type::HeartTime);
}

// Looks at the whole reward list, so a pack inside a chest counts too; IsDirectCardPackPreview is
// the test that leaves chests out.
bool PreviewHasCardPack(const RewardPreview& preview) {
    if (!preview.rewards) return false;
    for (const Reward& reward : *preview.rewards)
        if (RewardUtils::IsRewardCardPack(reward.type)) return true;
    return false;
}

}  // namespace

// ---------------------------------------------------------------- endless layout

std::optional<ChainOfferItem::EndlessCellLayout> ChainOfferItem::EndlessLayout(
    int32_t cells, int32_t index, const std::vector<std::optional<Reward::Type>>& types, int32_t stageNumber) {
    // Handles one to three cells, with a type entry for each. Other input gives nullopt, and
    // AdjustRewardForEndless then leaves the cell as it was made.
    if (cells < 1 || cells > 3 || index < 0 || index >= cells || static_cast<int32_t>(types.size()) < cells)
        return std::nullopt;
    const std::optional<Reward::Type> type = types[static_cast<size_t>(index)];
    const bool cardPack = type && RewardUtils::IsRewardCardPack(*type);
    // An empty optional never equals a value, so a preview without a primary reward is neither
    // heart nor coins and takes the plain values below.
    const bool heart = type == Reward::Type::HeartTime;
    const bool coins = type == Reward::Type::Coins;
    // The text position and icon scale are applied to every laid-out cell. The icon and badge
    // positions are applied only when a case sets them; otherwise the cell keeps its own anchors.
    EndlessCellLayout layout;
    if (cells == 1) {
        layout.textPosition = SINGLE_REWARD_TMP_POS;
        // Coins alone depend on the stage: at stage 2 the icon goes to (0, 16) with the default
        // text position, from stage 3 on the icon goes to (4, 8.4) and the text to (6, -73).
        if (heart) layout.iconScale = 0.9f, layout.iconPosition = Vector2{0.f, 15.f};
        else if (cardPack) layout.iconScale = 0.5f;
        else if (coins && stageNumber > 2) layout.iconPosition = Vector2{4.f, 8.4f}, layout.textPosition = {6.f, -73.f};
        else if (coins) layout.iconPosition = Vector2{0.f, 16.f};
        return layout;
    }
    if (cells == 2) {
        layout.textPosition = DOUBLE_REWARD_TMP_POS;
        if (heart) layout.iconScale = 0.9f * 0.9f;
        else if (cardPack)
            layout.iconScale = 0.45f * 0.9f, layout.iconPosition = Vector2{1.2f, -17.f},
            layout.cardPackBadgePosition = Vector2{48.f, 3.f};
        else if (coins) layout.iconScale = 0.9f * 0.9555556f, layout.iconPosition = Vector2{1.2f, -6.7f},
                        layout.textPosition = {2.1f, -86.f};
        else {
            // A plain reward moves right when the first cell holds coins or heart time. With
            // {Coins, plain}, cell 1 puts its icon at (18, -16) and its text at (15, -86); with
            // {plain, Coins}, cell 0 stays at x 0.
            const bool firstPlain = IsPlain(types[0]);
            layout.iconScale = 0.9f;
            layout.iconPosition = firstPlain ? Vector2{0.f, -16.f} : Vector2{18.f, -16.f};
            layout.textPosition = firstPlain ? Vector2{0.f, -86.f} : Vector2{15.f, -86.f};
        }
        return layout;
    }
    layout.textPosition = TRIPLE_REWARD_TMP_POS;
    if (heart) layout.iconScale = 0.9f * 0.7f, layout.textPosition = {2.1f, -55.f};
    else if (cardPack) layout.iconScale = 0.5f * 0.7f;
    else if (coins) layout.iconScale = 0.7f, layout.iconPosition = Vector2{-1.3f, -2.4f}, layout.textPosition = {0.f, -68.f};
    else {
        // Only the last cell of three can shift, and only the middle one decides it: {plain,
        // Coins, plain} puts cell 2 at x 7, while {Coins, plain, plain} leaves it at 0.
        const float x = index == 2 && !IsPlain(types[1]) ? 7.f : 0.f;
        layout.iconScale = 0.7f * 0.95714283f;
        layout.iconPosition = Vector2{x, -7.8f};
        layout.textPosition = {x, -55.f};
    }
    return layout;
}

// ---------------------------------------------------------------- lifecycle

void ChainOfferItem::Awake() {
    // The free button and the store buttons share one tap handler; OnClickClaim tells them apart
    // by the stage's type.
    hookFree_.Bind(freeClaimButton.Get(), this, &ChainOfferItem::OnClickClaim);
    for (const auto& button : iapClaimButtons) {
        if (!button) continue;
        if (KitButton* kit = button->GetComponent<KitButton>()) {
            // Each hook lives on the heap, so the growing list does not move a hook that is
            // already bound.
            hookStore_.push_back(std::make_unique<KitClickHook>());
            hookStore_.back()->Bind(kit, this, &ChainOfferItem::OnClickClaim);
        }
        button->onPurchaseComplete.Add(
            platform::Delegate<const platform::StoreProduct&>(this, &ChainOfferItem::OnPurchaseComplete));
    }
}

// Undoes Awake. The delegate is rebuilt from the same object and method that were added there, so
// that Remove can match it.
void ChainOfferItem::OnDestroy() {
    hookFree_.Unbind();
    hookStore_.clear();
    for (const auto& button : iapClaimButtons)
        if (button)
            button->onPurchaseComplete.Remove(
                platform::Delegate<const platform::StoreProduct&>(this, &ChainOfferItem::OnPurchaseComplete));
}

// ---------------------------------------------------------------- initialisation

void ChainOfferItem::Init(const ChainOfferStage* stage, int32_t stageNumber, bool unlocked,
                          std::function<void(platform::Transform*, Reward::Type)> actionShowToolTipCard) {
    // A null stage, or one without rewards, changes nothing: the item keeps its former stage, look
    // and cells.
    if (!stage || stage->RewardInfo.empty()) return;
    // The item works on its own copy. OnClickClaim still reads the rewards after ClaimStage has
    // moved the chain on.
    stage_ = *stage;
    index_ = stageNumber;
    unlocked_ = unlocked;
    actionShowToolTipCard_ = std::move(actionShowToolTipCard);

    SetShown(lockObject.Get(), !unlocked);
    // A locked item's label rests at freeTextInitialX; UnlockAnimation slides it to 0, the place
    // where an unlocked item starts.
    if (platform::RectTransform* label = freeTextPosition.Get()) {
        Vector2 at = label->anchoredPosition();
        at.x = unlocked ? 0.f : freeTextInitialX;
        label->SetAnchoredPosition(at);
    }
    SetAlpha(unlockedBackground.Get(), unlocked ? 1.f : 0.f, unlocked);
    SetAlpha(lockedBackground.Get(), unlocked ? 0.f : 1.f, !unlocked);
    // PlayClaimAnimation leaves the buttons scaled to zero and the tick showing. An item used
    // again for another stage needs both put back.
    if (platform::GameObject* all = allButtonsContainer.Get()) all->transform().SetLocalScale({1, 1, 1});
    SetShown(tickObject.Get(), false);

    if (stage_->ChainOfferType == ChainOfferType::IAP) {
        if (freeClaimButton) freeClaimButton->gameObject().SetActive(false);
        SetShown(iapButtonsContainer.Get(), true);
        UpdateIAPButton(true);
    } else {
        // Forgets the button of an earlier store stage, so BlockWaitCover does nothing for a free
        // one.
        currentIapButton_.Reset();
        if (platform::GameObject* lock = lockObject.Get(); lock && freeClaimButton) {
            // There is one lock object, and it moves to the button in use: the free button here,
            // the matching store button in UpdateIAPButton.
            lock->transform().SetParent(&freeClaimButton->transform(), false);
            lock->transform().SetLocalScale({1, 1, 1});
        }
        if (freeClaimButton) freeClaimButton->gameObject().SetActive(true);
        SetShown(iapButtonsContainer.Get(), false);
    }
    MakeCells();
}

// Builds one cell per reward preview under the anchors meant for that count, or under the item
// itself where an anchor is missing. With no previews, more than three, or no template, the old
// cells still go and none replace them.
void ChainOfferItem::MakeCells() {
    // The previous cells go for good: an item is re-initialised at every take, and cells only
    // hidden would pile up over a long chain. Their flights fly copies, never these.
    for (const auto& cell : rewardItems_)
        if (cell) {
            // Hidden first, so the old cell cannot show beside its replacement should the
            // destruction take effect later.
            cell->gameObject().SetActive(false);
            platform::Object::Destroy(&cell->gameObject());
        }
    rewardItems_.clear();
    const auto& previews = stage_->RewardInfo;
    const size_t count = previews.size();
    if (count < 1 || count > 3 || !resourceItemTemplate) return;
    for (size_t i = 0; i < count; ++i) {
        platform::Transform* parent = nullptr;
        if (count == 1) parent = oneRewardPosition.Get();
        else if (count == 2 && i < twoRewardPositions.size()) parent = twoRewardPositions[i].Get();
        else if (count == 3 && i < threeRewardPositions.size()) parent = threeRewardPositions[i].Get();
        if (!parent) parent = &transform();
        ResourcesItem* cell = resourceItemTemplate(*parent);
        if (!cell) continue;
        cell->Set(previews[i], PlacementId, true, index_ > 2, 1.f);
        rewardItems_.emplace_back(cell);
        // A chest that is the stage's only reward keeps the layout from Set; a chest beside other
        // rewards is laid out like the rest.
        if (count != 1 || !previews[i].IsChest()) AdjustRewardForEndless(*cell, static_cast<int32_t>(i));
        SetupCardPackTooltip(*cell, previews[i]);
    }
}

void ChainOfferItem::AdjustRewardForEndless(ResourcesItem& cell, int32_t index) {
    // The object's name selects the endless layout. Renaming the object so that it loses "Endless"
    // turns these adjustments off without an error.
    if (gameObject().name().find("Endless") == std::string::npos) return;
    std::vector<std::optional<Reward::Type>> types;
    // A preview without a primary reward still takes its place in the list, which keeps the types
    // in step with the cell index.
    for (const RewardPreview& preview : stage_->RewardInfo)
        types.push_back(preview.Primary() ? std::optional<Reward::Type>(preview.Primary()->type) : std::nullopt);
    // Two different indices meet here: index is the cell within the stage, index_ is the stage
    // number.
    const auto layout = EndlessLayout(static_cast<int32_t>(types.size()), index, types, index_);
    if (!layout) return;
    if (platform::RectTransform* text = cell.amountTextRectTransform.Get()) text->SetAnchoredPosition(layout->textPosition);
    if (platform::RectTransform* icon = cell.iconRectTransform.Get()) {
        if (layout->iconPosition) icon->SetAnchoredPosition(*layout->iconPosition);
        icon->SetLocalScale({layout->iconScale, layout->iconScale, layout->iconScale});
    }
    if (layout->cardPackBadgePosition)
        if (platform::GameObject* badge = cell.notiCardPack.Get())
            if (auto* rect = badge->GetComponent<platform::RectTransform>())
                rect->SetAnchoredPosition(*layout->cardPackBadgePosition);
}

void ChainOfferItem::SetupCardPackTooltip(ResourcesItem& cell, const RewardPreview& preview) {
    // Only a preview of one single card pack gets the tooltip; a chest holding a pack does not.
    if (!preview.IsSingle() || !RewardUtils::IsRewardCardPack(preview.Primary()->type)) return;
    platform::Button* button = cell.button.Get();
    if (!button) return;
    button->SetInteractable(true);
    const Reward::Type type = preview.Primary()->type;
    // The listener holds references that can go empty, because the next MakeCells destroys the
    // cell. The callback is read from the item at tap time, so one given by a later Init is the
    // one used.
    platform::Ref<ResourcesItem> self(&cell);
    platform::Ref<ChainOfferItem> owner(this);
    button->onClick.AddListener([self, owner, type] {
        ChainOfferItem* item = owner.Get();
        ResourcesItem* c = self.Get();
        if (item && c && item->actionShowToolTipCard_) item->actionShowToolTipCard_(c->GetCardPackTooltipRoot(), type);
    });
}

// ---------------------------------------------------------------- store buttons

void ChainOfferItem::UpdateIAPButton(bool sendEvent) {
    if (!stage_ || stage_->ChainOfferType != ChainOfferType::IAP) return;
    for (size_t i = 0; i < iapClaimButtons.size(); ++i) {
        platform::ProductButton* button = iapClaimButtons[i].Get();
        if (!button) continue;
        // The stage's product id picks the button; buttons of other products are hidden.
        if (button->productId != stage_->IAPProductId) {
            button->gameObject().SetActive(false);
            continue;
        }
        if (platform::GameObject* lock = lockObject.Get()) {
            lock->transform().SetParent(&button->transform(), false);
            lock->transform().SetLocalScale({1, 1, 1});
        }
        button->gameObject().SetActive(true);
        currentIapButton_ = button;
        // A locked stage keeps the button for the shake, but no purchase may start from it.
        button->purchaseOnClick = unlocked_;
        // Buttons count in pairs: indices 0 and 1 report "chainoffer1", 2 and 3 report
        // "chainoffer2". Init asks for the event and SetUnlocked does not, so unlocking reports no
        // second show.
        if (sendEvent)
            Metricove::PushEventIAPShow(IAPShowType::multiple_pack, "chainoffer" + std::to_string(i / 2 + 1));
    }
}

// The refresh of the store button matters here: it carries the new state into purchaseOnClick. The
// backgrounds and the label are not touched; UnlockAnimation moves those.
void ChainOfferItem::SetUnlocked(bool unlocked) {
    unlocked_ = unlocked;
    SetShown(lockObject.Get(), !unlocked);
    UpdateIAPButton(false);
}

// ---------------------------------------------------------------- taps

void ChainOfferItem::OnClickClaim() {
    // Both analytics calls come before the lock test, so a tap on a locked stage is recorded as
    // well.
    if (FeatureData* feature = Metricove::Data().GetFeatureData(FeatureType::chain_offer))
        feature->SetFirstAction(FeatureAction::proceed);
    Metricove::PushFeatureFirstShow(FeatureType::chain_offer);
    if (!unlocked_) {
        // A refused tap sets the loading block on the current store button, and the next accepted
        // tap lifts it again.
        BlockWaitCover(true);
        if (SettingManager* haptics = SettingManager::Find()) haptics->VibratePattern(120, 220.f, 300, 2, 300, 0);
        KitTooltipManager::Show(TMPLocalizeUtils::GetLocalizedString(LockedTooltipTerm), LockedTooltipSeconds);
        Play(EnumAudio::chain_offer_lock);
        if (platform::Animator* animator = lockAnimator.Get()) animator->SetTrigger(ShakeTrigger);
        return;
    }
    BlockWaitCover(false);
    // A store stage ends here with the click sound. The purchase starts from the store button
    // itself through purchaseOnClick, and the claim waits for OnPurchaseComplete.
    if (!stage_ || stage_->ChainOfferType == ChainOfferType::IAP) {
        PlayButtonSound();
        return;
    }
    // The chain advances and is saved before anything is granted: a closed app cannot take the
    // same stage twice.
    ChainOfferService::ClaimStage(false);
    for (const RewardPreview& preview : stage_->RewardInfo)
        if (preview.rewards) RewardUtils::GrantRewards(*preview.rewards, "reward", PlacementId, true, true, false);
    // For a chest in front, its contents fly as newly made cells. Otherwise the stage's own cells
    // fly, except direct card packs, which are left to the popup's receive flow.
    if (!rewardItems_.empty() && rewardItems_.front() && stage_->RewardInfo.front().IsChest())
        FlyChestRewards(stage_->RewardInfo.front());
    else
        FlyCells(HasDirectCardPackReward());
    PlayClaimAnimation();
    ChainOfferPopup* owner = popup.Get();
    // With a popup, card packs end the method early and OnClaimed is not raised here. A pack shown
    // as its own cell starts the receive flow; a chest of coins and a pack has no direct pack and
    // starts the open-wait flow below.
    if (HasDirectCardPackReward() && owner) {
        owner->StartFreeCardPackReceiveFlow(this);
        PlayButtonSound();
        return;
    }
    if (HasStageCardPackReward() && owner) {
        owner->StartCardPackOpenWaitFlow();
        PlayButtonSound();
        return;
    }
    // A pack reaches this point only when the item has no popup, so the item starts the card claim
    // itself and then raises OnClaimed as for a plain stage.
    if (HasStageCardPackReward()) {
        if (GameData* data = GameData::Instance()) data->SetPlaceClaimCardPack(PlacementId);
        if (CardConfigSO* cards = CardConfig::Config(); cards && cards->HasReward()) cards->CheckClaimReward();
    }
    OnClaimed.Invoke(false);
    PlayButtonSound();
}

void ChainOfferItem::OnPurchaseComplete(const platform::StoreProduct&) {
    // The store button raises this only after the purchase manager verified and recorded the
    // transaction; a cached, hidden popup takes no purchase of another screen.
    // Only the front stage takes it: a later store stage of the same product is locked, and would
    // otherwise count the one purchase a second time.
    if (!unlocked_ || !gameObject().activeInHierarchy() || !stage_ || stage_->ChainOfferType != ChainOfferType::IAP)
        return;
    // Unlike the free path, nothing is granted or animated here: the chain advances, then the
    // listeners hear of it, with true marking a purchase.
    ChainOfferService::ClaimStage(true);
    OnClaimed.Invoke(true);
}

// ---------------------------------------------------------------- card packs

bool ChainOfferItem::IsDirectCardPackPreview(size_t i) const {
    // Checks neither the stage nor the index, so callers must have a stage set and keep i within
    // its rewards.
    const RewardPreview& preview = stage_->RewardInfo[i];
    return !preview.IsChest() && PreviewHasCardPack(preview);
}

bool ChainOfferItem::HasStageCardPackReward() const {
    if (!stage_) return false;
    for (const RewardPreview& preview : stage_->RewardInfo)
        if (PreviewHasCardPack(preview)) return true;
    return false;
}

bool ChainOfferItem::HasDirectCardPackReward() const {
    if (!stage_) return false;
    for (size_t i = 0; i < stage_->RewardInfo.size(); ++i)
        if (IsDirectCardPackPreview(i)) return true;
    return false;
}

// The list is emptied first, so false always comes with no items. The loop stops at the shorter of
// the two lists, since MakeCells can build fewer cells than there are previews.
bool ChainOfferItem::TryGetCardPackRewardItems(std::vector<ResourcesItem*>& items) const {
    items.clear();
    if (!stage_ || stage_->RewardInfo.empty()) return false;
    for (size_t i = 0; i < stage_->RewardInfo.size() && i < rewardItems_.size(); ++i)
        if (IsDirectCardPackPreview(i) && rewardItems_[i]) items.push_back(rewardItems_[i].Get());
    return !items.empty();
}

// Gives the first direct card pack's cell, or sets item to null and returns false.
bool ChainOfferItem::TryGetCardPackRewardItem(ResourcesItem*& item) const {
    std::vector<ResourcesItem*> items;
    item = TryGetCardPackRewardItems(items) ? items.front() : nullptr;
    return item != nullptr;
}

// The popup's list gives the current position; the stored index serves only an item without a
// popup.
int32_t ChainOfferItem::GetIndexInPopup() const {
    if (const ChainOfferPopup* owner = popup.Get()) return owner->GetItemIndexInList(this);
    return indexInPopup;
}

// ---------------------------------------------------------------- flights and animations

void ChainOfferItem::FlyChestRewards(const RewardPreview& chest) {
    // A preview without a reward list becomes an empty one and leaves at the count test. A chest
    // of more than five rewards flies nothing either, but the grant in OnClickClaim has already
    // been made.
    const std::vector<Reward> rewards = chest.rewards.value_or(std::vector<Reward>{});
    const size_t n = rewards.size();
    if (n < 1 || n > 5 || !resourceItemTemplate) return;
    // The anchor sets are indexed by reward count less one: three rewards use
    // chestRewardPositions[2]. Without a set or an anchor, the cell is made under the item itself.
    const auto* positions = n <= chestRewardPositions.size() ? &chestRewardPositions[n - 1] : nullptr;
    for (size_t i = 0; i < n; ++i) {
        platform::Transform* parent = positions && i < positions->size() ? (*positions)[i].Get() : nullptr;
        ResourcesItem* cell = resourceItemTemplate(parent ? *parent : transform());
        if (!cell) continue;
        cell->SetSingle(rewards[i].type, rewards[i].amount, 1.f, false, index_ > 2, false, false);
        cell->HideNotiCardPack();
        RewardUtils::FlyPreview(cell, 0.5f, 0.3f, 0.3f, 0.8f, 150.f, 0.5f, true, true, nullptr, true);
    }
}

void ChainOfferItem::FlyCells(bool skipDirectCardPacks) {
    const float pop = rewardItems_.size() == 3 ? 1.2f : 1.f;
    for (size_t i = 0; i < rewardItems_.size(); ++i) {
        ResourcesItem* cell = rewardItems_[i].Get();
        if (!cell) continue;
        // The index is tested against the rewards first, because IsDirectCardPackPreview does not
        // test it.
        if (skipDirectCardPacks && i < stage_->RewardInfo.size() && IsDirectCardPackPreview(i)) continue;
        cell->HideNotiCardPack();
        RewardUtils::FlyPreview(cell, pop, 0.3f, 0.3f, 0.8f, 150.f, 0.5f, true, true, nullptr, false);
    }
}

// Start scales are set outright, so the result does not depend on what was shown before. OutBack
// overshoots its target: the tick grows a little past 1 before settling, and the buttons dip
// briefly below zero. The end state stays until the next Init.
void ChainOfferItem::PlayClaimAnimation() {
    if (platform::GameObject* tick = tickObject.Get()) {
        tick->SetActive(true);
        tick->transform().SetLocalScale({0, 0, 0});
        platform::DOScale(&tick->transform(), 1.f, 0.5f).SetEase(platform::Ease::OutBack);
    }
    if (platform::GameObject* all = allButtonsContainer.Get()) {
        all->transform().SetLocalScale({1, 1, 1});
        platform::DOScale(&all->transform(), 0.f, 0.3f).SetEase(platform::Ease::OutBack);
    }
}

// Plays the visual part of an unlock only; unlocked_ and the store button change in SetUnlocked.
// With a lockDelay of 0.3, the lock's animation is triggered at 0.3 seconds and the lock
// disappears at about 0.9.
void ChainOfferItem::UnlockAnimation(float duration, float lockDelay) {
    if (platform::CanvasGroup* locked = lockedBackground.Get()) platform::DOFade(locked, 0.f, duration);
    if (platform::CanvasGroup* open = unlockedBackground.Get()) {
        open->gameObject().SetActive(true);
        platform::DOFade(open, 1.f, duration);
    }
    // The popup's move sequence outlives a close: an item hidden by then runs no routine, so its
    // lock takes its end state at once.
    if (!gameObject().activeInHierarchy()) {
        SetShown(lockObject.Get(), false);
        return;
    }
    // The item may be destroyed during the delay, so the routine looks it up again instead of
    // keeping a bare pointer.
    platform::Ref<ChainOfferItem> self(this);
    CoroutineUtils::WaitInvoke(this, lockDelay, [self] {
        ChainOfferItem* item = self.Get();
        if (!item) return;
        if (platform::Animator* animator = item->lockAnimator.Get()) animator->SetTrigger(UnlockTrigger);
        Play(EnumAudio::chain_offer_unlock);
        SettingManager::Vibrate(120, 220.f, 180);
        if (platform::RectTransform* label = item->freeTextPosition.Get()) platform::DOAnchorPosX(label, 0.f, 0.2f);
        // The lock gets its own reference, so the last step needs nothing from the item.
        platform::Ref<platform::GameObject> lock(item->lockObject.Get());
        // The item can also be hidden during the first delay. A second wait would not run on it
        // then, so the lock is hidden at once.
        if (!item->gameObject().activeInHierarchy()) {
            SetShown(lock.Get(), false);
            return;
        }
        // The lock stays up for 0.6 seconds after the trigger, which leaves its opening animation
        // time to be seen.
        CoroutineUtils::WaitInvoke(item, 0.6f, [lock] { SetShown(lock.Get(), false); });
    });
}

void ChainOfferItem::SetTutorialActive(bool active) { SetShown(tutorialArrow.Get(), active); }

void ChainOfferItem::SetUpperLayerForTutorial(bool upper) {
    // Drawing order comes with the UI kit's sorting canvases; the flag is what the hint reads.
    upperLayer_ = upper;
}

void ChainOfferItem::PlayButtonSound() { Play(EnumAudio::button); }

// Has an effect only while a store button is current and carries a ButtonIAPSupport; for a free
// stage the call does nothing.
void ChainOfferItem::BlockWaitCover(bool block) {
    if (platform::ProductButton* button = currentIapButton_.Get())
        if (ButtonIAPSupport* support = button->GetComponent<ButtonIAPSupport>()) support->SetBlockLoading(block);
}
