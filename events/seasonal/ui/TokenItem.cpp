// One stage row of the token collection's list: its state from the current stage, the reward's
// drawing and what a tap on the row tells the player. The row never claims: the home bar pays
// the stages.
#include "events/seasonal/ui/TokenItem.h"

#include <algorithm>
#include <string>
#include <utility>

#include "ads/RuzIRE.h"
#include "analytics/FeatureData.h"
#include "analytics/Metricove.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Material.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/widgets/ResourcesItem.h"
#include "ui_kit/widgets/TooltipContainer.h"

namespace {

using Status = TokenItem::ItemStatus;

// An unset reference is skipped, so a row built without one of its optional parts still works.
void SetShown(const platform::Ref<platform::GameObject>& ref, bool shown) {
    if (platform::GameObject* object = ref.Get()) object->SetActive(shown);
}

// The single rewards whose amount text ApplyRewardVisual moves to boosterOverridePos.
bool IsBooster(Reward::Type type) {
    return type == Reward::Type::AddSlot || type == Reward::Type::Clean || type == Reward::Type::MagicBox;
}

// The first action of this open and the first-show report, as every tap on the list makes them.
void TrackProceed() {
    // Without feature data only the first action is skipped; the first-show report below is still
    // pushed.
    if (FeatureData* feature = Metricove::Data().GetFeatureData(FeatureType::key_collection))
        feature->SetFirstAction(FeatureAction::proceed);
    Metricove::PushFeatureFirstShow(FeatureType::key_collection);
}

}  // namespace

void TokenItem::Awake() { hookButton_.Bind(button.Get(), this, &TokenItem::ShowTalkBox); }

void TokenItem::OnDestroy() { hookButton_.Unbind(); }

// Leaves the status alone: currentStatus still belongs to the old number until SetItemStatus runs
// again.
void TokenItem::SetIndex(int32_t stage, bool isLast) {
    stageIndex = stage;
    _isLast = isLast;
    if (platform::Text* text = txtIndex.Get()) text->SetText(std::to_string(stage));
    // The connector leads to the next stage; the last has none.
    SetShown(rope, !isLast);
}

// Keeps its own clone, because later redraws and taps read the preview long after this call.
// _isLast has to be set before ApplyRewardVisual, which reads it for the coin picture.
void TokenItem::InitReward(const RewardPreview& preview, bool isLast, ShowToolTipCard showToolTipCard) {
    currentRewardPreview = preview.Clone();
    _isLast = isLast;
    _actionShowToolTipCard = std::move(showToolTipCard);
    ApplyRewardVisual();
}

// IsSingle comes first because Primary() is dereferenced without a null check after it.
bool TokenItem::IsSingleCardPack() const {
    return currentRewardPreview.IsSingle() &&
           RewardTypeCardExtension::IsCardPackRewardType(currentRewardPreview.Primary()->type);
}

// Draws from the stored preview and _isLast alone, so it can be repeated at any time without the
// caller passing the reward again.
void TokenItem::ApplyRewardVisual() {
    const RewardPreview& preview = currentRewardPreview;
    const Reward* first = preview.Primary();
    const bool chest = preview.IsChest();
    bool coinPicture = false;
    if (ResourcesItem* cell = resourceItem.Get()) {
        float scale = 1.f;
        if (!chest && first) {
            if (first->type == Reward::Type::DoubleToken)
                scale = DoubleTokenScale;
            else if (RewardTypeCardExtension::IsCardPackRewardType(first->type))
                scale = CardPackScale;
        }
        // A stage without a reward (a broken table) keeps an empty cell rather than the last one.
        if (chest || first) cell->Set(preview, RewardPlacementId, false, false, scale);
        // Has to follow Set, so that the override is applied to the reward just drawn.
        if (!chest && preview.IsSingle() && IsBooster(first->type)) cell->SetTextPos(boosterOverridePos);
    }
    // Only a last row whose single reward is coins gets the big picture; in every other case it is
    // switched off, which also clears it when a row is given a new reward.
    if (_isLast && preview.IsSingle() && first->type == Reward::Type::Coins) coinPicture = true;
    SetShown(bigCoin, coinPicture);
}

// currentStage counts as already claimed. With currentStage 4, rows up to 4 are Claimed, row 5 is
// CanClaim and rows from 6 on are Lock.
TokenItem::ItemStatus TokenItem::CalculateStatus(int32_t currentStage) const {
    if (stageIndex <= currentStage) return Status::Claimed;
    if (stageIndex == currentStage + 1) return Status::CanClaim;
    return Status::Lock;
}

TokenItem::ItemStatus TokenItem::SetItemStatus(int32_t currentStage) {
    currentStatus = CalculateStatus(currentStage);
    // All three marks go off first and the switch turns on what the status needs, so nothing stays
    // from the previous status.
    SetShown(lockObj, false);
    SetShown(tickObj, false);
    SetShown(rewardObj, false);
    platform::Image* landmark = imgLandmark.Get();
    platform::Text* text = txtIndex.Get();
    // An empty sprite name leaves the current picture in place.
    auto look = [landmark, text](const std::string& sprite, const platform::Ref<platform::Material>& material) {
        if (landmark && !sprite.empty()) landmark->SetSprite(sprite);
        if (text && material) text->SetFontSharedMaterial(material.Get());
    };
    platform::Button* tap = button ? button->UiButton() : nullptr;
    switch (currentStatus) {
        case Status::Claimed:
            SetShown(tickObj, true);
            look(spriteLandmark1, presetMaterial1);
            // A claimed row's button stops being interactable; the open statuses below turn it
            // back on, for instance when the row is reused for a later stage.
            if (tap) tap->SetInteractable(false);
            break;
        case Status::CanClaim:
        // Both open statuses share look, reward and tap; the lock mark is their only difference
        // here.
        case Status::Lock:
            SetShown(rewardObj, true);
            look(spriteLandmark2, presetMaterial2);
            if (tap) tap->SetInteractable(true);
            if (currentStatus == Status::Lock) SetShown(lockObj, true);
            break;
    }
    return currentStatus;
}

// Hangs the effect on fxAnchor, or on the row itself without one, and shows it once it is in
// place. To move an effect between rows, call DetachFx on the old row first: called afterwards, it
// would hide the effect the new row now shows.
void TokenItem::AttachFx(platform::Transform* fx) {
    if (!fx) return;
    platform::Transform* anchor = fxAnchor ? fxAnchor.Get() : &transform();
    fx->SetParent(anchor, false);
    fx->SetLocalPosition({0.f, 0.f, 0.f});
    fx->gameObject().SetActive(true);
    attachedFx_ = fx;
}

// Ignores an effect this row does not carry. The effect is hidden but keeps its parent until the
// next AttachFx.
void TokenItem::DetachFx(platform::Transform* fx) {
    if (!fx || attachedFx_.Get() != fx) return;
    fx->gameObject().SetActive(false);
    attachedFx_.Reset();
}

void TokenItem::RefreshMoreCardPackVisual() {
    // Looks through the whole list, so a chest with a card pack among its rewards is redrawn too,
    // unlike the check in IsSingleCardPack.
    const bool holdsCardPack =
        currentRewardPreview.rewards &&
        std::any_of(currentRewardPreview.rewards->begin(), currentRewardPreview.rewards->end(),
                    [](const Reward& r) { return RewardTypeCardExtension::IsCardPackRewardType(r.type); });
    if (holdsCardPack) ApplyRewardVisual();
}

// Tracks the tap, then picks one answer: a chest lists its contents, a single card pack goes to
// the callback, and the rest get the collect text. A chest without rewards shows no tooltip.
void TokenItem::ShowTalkBox() {
    TrackProceed();
    const RewardPreview& preview = currentRewardPreview;
    platform::GameObject* anchor = anchorTooltip ? &anchorTooltip->gameObject() : &gameObject();
    if (preview.IsChest()) {
        if (preview.rewards && !preview.rewards->empty()) {
            if (TooltipContainer* tooltip = TooltipContainer::GetOrCreate()) tooltip->SetContent(*preview.rewards, anchor);
            // Sent for a chest with rewards even when no tooltip container could be had.
            RuzIRE::AddTrackingEventFirebase(InspectEvent);
        }
    } else if (IsSingleCardPack()) {
        ResourcesItem* cell = resourceItem.Get();
        platform::Transform* root = cell ? cell->GetCardPackTooltipRoot() : nullptr;
        auto* rect = root ? root->gameObject().GetComponent<platform::RectTransform>() : nullptr;
        // Prefers the cell's own card-pack root and falls back to anchorTooltip, which may be
        // unset, so the callback can receive a null anchor.
        if (_actionShowToolTipCard) _actionShowToolTipCard(rect ? rect : anchorTooltip.Get(), preview.Primary()->type);
    } else if (TooltipContainer* tooltip = TooltipContainer::GetOrCreate()) {
        tooltip->SetContent(TMPLocalizeUtils::GetLocalizedString(CollectTooltipTerm), anchor);
    }
    // Uses the status of the last SetItemStatus call, which is Lock until the first one. The shake
    // accompanies whichever tooltip was chosen, and start time 0 plays it from the beginning on
    // each tap.
    if (currentStatus == Status::Lock)
        if (platform::Animator* shake = lockAnimator.Get()) shake->Play(ShakeState, 0, 0.f);
}
