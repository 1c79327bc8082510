/*
 * Draws a stamp card from a stored snapshot and turns taps on its two buttons into a claim, a
 * close or both. Initialize must store the snapshot before OnShow, which wires the buttons,
 * subscribes to the manager, renders the card without its new stamps and then starts the routine
 * that stamps them. A state change replaces the snapshot and renders again, or hides the popup
 * when the card is no longer available. Both closing paths share _isClosing, which blocks further
 * taps and mutes state changes while a claim runs. A successful claim leaves its grant in
 * ClaimedGrant, which ShowClaimedRewardPopup later moves out and presents through the frame
 * manager.
 */
#include "events/cards/stamp_card/ui/StampCardPopup.h"

#include <algorithm>
#include <utility>

#include "events/cards/CardConfig.h"
#include "events/cards/ToolTipIAPBonusReward.h"
#include "events/cards/stamp_card/StampCardTrackingService.h"
#include "events/cards/stamp_card/ui/StampCardLocalization.h"
#include "events/cards/stamp_card/ui/StampCardStampView.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Transform.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "shop/BigRewardType.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/widgets/ResourcesItem.h"

namespace {

using L = StampCardLocalization;

// Width and height that ApplyStampLayout gives a slot, whatever the tier.
constexpr platform::Vector2 SlotSize{244, 244};
constexpr float TierThreeCoinScale = 0.57f;

void SetShown(const platform::Ref<platform::GameObject>& object, bool shown) {
    if (platform::GameObject* target = object.Get()) target->SetActive(shown);
}

void SetText(const platform::Ref<platform::Text>& text, const std::string& value) {
    if (platform::Text* target = text.Get()) target->SetText(value);
}

// An absent image, an index outside the three tiers or an empty sprite name changes nothing: the
// image keeps the sprite it already has.
void SetSprite(const platform::Ref<platform::Image>& image, const std::array<std::string, 3>& sprites,
               int32_t index) {
    platform::Image* target = image.Get();
    if (!target || index < 0 || index >= static_cast<int32_t>(sprites.size()) || sprites[index].empty())
        return;
    target->SetSprite(sprites[index]);
}

// Turns the one-based tier into an index for the three-entry artwork arrays. A numeric value of 2
// gives 1; values such as 0 or 7 are clamped to 0 and 2, so the result can index those arrays
// without another check.
int32_t TierIndex(StampCardTier tier) {
    return std::clamp(static_cast<int32_t>(tier) - 1, 0, 2);
}

// The card's slot positions for a tier; any tier but the first two uses the six-slot layout.
std::vector<platform::Vector2> SlotPositions(StampCardTier tier) {
    switch (tier) {
        case StampCardTier::Tier1:
            return {{-285, 313}, {0, 313}, {285, 313}};
        case StampCardTier::Tier2:
            return {{-140, 433}, {140, 433}, {-140, 173}, {140, 173}};
        default:
            return {{-285, 433}, {0, 433}, {285, 433}, {-285, 173}, {0, 173}, {285, 173}};
    }
}

// The cell's whole interaction follows one flag: its click flag, its button, its canvas group and
// the hit test of its first button's picture.
void SetCellInteraction(ResourcesItem& cell, bool clickable) {
    // Drops the old handler first, because cells are reused between renders and could otherwise
    // keep a tap for an earlier reward. A caller that wants a click action must therefore set it
    // after this function, as ConfigureRewardInteraction does.
    cell.SetClickAction(nullptr);
    cell.SetClickable(clickable);
    cell.SetEnableButton(clickable);
    if (auto* group = cell.GetComponent<platform::CanvasGroup>()) {
        group->SetInteractable(clickable);
        group->SetBlocksRaycasts(clickable);
    }
    // The true argument asks for inactive children as well, so a button that is currently hidden
    // is also found.
    if (auto* button = cell.GetComponentInChildren<platform::Button>(true))
        if (platform::Graphic* graphic = button->targetGraphic()) graphic->SetRaycastTarget(clickable);
}

// Missing or empty text counts as 0 wide, so the empty tail of the HalfWay hint takes nothing from
// the footer's width.
float PreferredWidth(const platform::Ref<platform::Text>& text) {
    const platform::Text* target = text.Get();
    return target && !target->text().empty() ? target->preferredWidth() : 0.f;
}

void SetWidth(const platform::Ref<platform::Text>& text, float width) {
    if (platform::Text* target = text.Get())
        if (auto* rect = target->GetComponent<platform::RectTransform>())
            rect->SetSizeDelta({width, rect->sizeDelta().y});
}

// Remembers the authored size at the first fitting; shrinks by auto-size only when the hint does
// not fit.
void FitFont(const platform::Ref<platform::Text>& text, float& authored, bool shrink) {
    platform::Text* target = text.Get();
    if (!target) return;
    // A negative value means the size was never read. It has to be taken before auto-sizing is
    // first switched on, since the font size may then no longer be the authored one.
    if (authored < 0.f) authored = target->fontSize();
    if (shrink) {
        target->SetFontSizeMin(authored * StampCardPopup::MinFooterFontScale);
        target->SetFontSizeMax(authored);
        target->SetEnableAutoSizing(true);
    } else {
        // Auto-sizing goes off before the size is restored, so a hint that fits returns to full
        // size even after an earlier one was shrunk.
        target->SetEnableAutoSizing(false);
        target->SetFontSize(authored);
    }
}

}  // namespace

StampCardPopup::StampCardPopup() = default;
StampCardPopup::~StampCardPopup() = default;

// Prepares a showing and has to run before OnShow, which reads both the snapshot and the reason.
// The footer font sizes are left alone: they hold the authored sizes that later fittings go back
// to.
void StampCardPopup::Initialize(const StampCardSnapshot& snapshot, StampCardPresentationReason reason) {
    _snapshot = snapshot;
    _reason = reason;
    ClaimedGrant.reset();
    _closeTracked = false;
    _proceeded = false;
    _isClosing = false;
}

// ---------------------------------------------------------------- showing

void StampCardPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    FrameBase::OnShow(std::move(onCompleted), instant);
    _isClosing = false;
    // The hooks drop their previous binding first, so each button is wired once.
    hookClose_.Bind(closeButton.Get(), this, &StampCardPopup::OnCloseClicked);
    hookCollect_.Bind(collectButton.Get(), this, &StampCardPopup::OnCollectClicked);
    // An earlier close leaves the buttons disabled, and the popup object is reused, so they are
    // enabled again here.
    SetButtonsInteractable(true);
    // With a manager the showing is reported through it, with the cycle key or an empty string
    // when there is no snapshot. Without one the tracking service is told directly and no
    // subscription is made, so the popup keeps showing its stored snapshot.
    if (StampCardManager* manager = StampCardManager::Find()) {
        manager->NotifyPopupShown(_reason, _snapshot ? _snapshot->CycleKey : std::string());
        Subscribe();
    } else {
        StampCardTrackingService::TrackPopupShown(_reason);
    }
    // Render comes first because it draws the card with the new stamps still empty, which is the
    // state the animation starts from.
    Render();
    PlayPendingStampAnimation();
}

// Stops the stamping and clears its handle, so IsStamping reports false while the popup is
// disabled. The subscription ends here too and is made again by the next OnShow.
void StampCardPopup::OnDisable() {
    if (_stampAnimation) StopCoroutine(_stampAnimation);
    _stampAnimation = {};
    Unsubscribe();
}

void StampCardPopup::OnDestroy() {
    hookClose_.Unbind();
    hookCollect_.Unbind();
    Unsubscribe();
}

// The flag keeps repeated calls from adding the handler twice. The manager is remembered so that
// Unsubscribe removes the handler from the same object, even if Find returns a different one by
// then.
void StampCardPopup::Subscribe() {
    if (_subscribed) return;
    if (StampCardManager* manager = StampCardManager::Find()) {
        manager->StateChanged.Add(this, &StampCardPopup::OnStateChanged);
        subscribedManager_ = manager;
        _subscribed = true;
    }
}

// Does nothing when not subscribed, so OnDestroy can call it again after OnDisable.
void StampCardPopup::Unsubscribe() {
    if (!_subscribed) return;
    if (StampCardManager* manager = subscribedManager_.Get())
        manager->StateChanged.Remove(this, &StampCardPopup::OnStateChanged);
    subscribedManager_.Reset();
    _subscribed = false;
}

void StampCardPopup::OnStateChanged() {
    // A claim of this popup changes the card while it closes itself: the close is its own.
    if (_isClosing) return;
    StampCardManager* manager = StampCardManager::Find();
    if (!manager) return;
    // Stays empty when the cycle is unavailable, which leads to the hide below instead of a
    // render.
    std::optional<StampCardSnapshot> snapshot;
    if (manager->IsCurrentCycleAvailable()) snapshot = manager->GetSnapshot();
    if (snapshot) {
        _snapshot = std::move(snapshot);
        Render();
        return;
    }
    // The card went away (its cycle ended or the feature was switched off): nothing left to show.
    Hide(nullptr, true);
}

// ---------------------------------------------------------------- rendering

void StampCardPopup::Render() {
    if (!_snapshot) return;
    const StampCardSnapshot& card = *_snapshot;
    const int32_t tierIndex = TierIndex(card.Tier);
    SetSprite(header, tierHeaders, tierIndex);
    SetSprite(popupFrame, tierPopupFrames, tierIndex);
    SetSprite(topInfoFrame, tierTopInfoFrames, tierIndex);
    SetSprite(footerInfoFrame, tierInfoFrames, tierIndex);

    // Requires at least one slot, so a card with 0 of 0 stamps does not count as complete.
    // ResolveFooterHint uses the same limits, which keeps the hint in step with the header and
    // footer chosen here.
    const bool complete = card.MaxStamps >= 1 && card.Stamps >= card.MaxStamps;
    RenderCopy(complete);
    RenderRewards();
    RenderTierThreeMilestone();

    const bool claimable = card.HasClaimableRewards();
    SetText(collectText,
            claimable ? L::Get(L::CollectTerm, "COLLECT") : L::Get(L::LetsCollectTerm, "LET'S COLLECT!"));
    if (KitButton* button = collectButton.Get()) {
        if (auto* rect = button->GetComponent<platform::RectTransform>())
            rect->SetSizeDelta(claimable ? platform::Vector2{460, 180} : platform::Vector2{560, 180});
        button->gameObject().SetActive(true);
        // Enables the collect button on each render. OnStateChanged returns before rendering while
        // a close is under way, so a state change cannot re-enable the button during a claim.
        if (platform::Button* ui = button->UiButton()) ui->SetInteractable(true);
    }

    // New stamps stay empty until they are stamped.
    RenderStamps(std::clamp(card.Stamps - card.NewlyEarnedStampCount, 0, std::max(card.MaxStamps, 0)),
                 tierIndex);
}

// Fills the texts of both variants and shows just one of them, so a card that becomes complete
// during a showing only needs another call.
void StampCardPopup::RenderCopy(bool complete) {
    SetShown(instructionHeader, !complete);
    SetShown(instructionFooter, !complete);
    SetShown(completedHeader, complete);
    SetShown(completedFooter, complete);
    SetText(titleText, L::Get(L::TitleTerm, "Stamp Card"));
    SetText(instructionLeadText, L::Get(L::CollectInstructionTerm, "Collect"));
    SetText(instructionConnectorText, "&");
    SetText(instructionTailText, L::Get(L::ToEarnTerm, "to earn"));
    SetText(completedHeaderText, L::Get(L::EnjoyRewardsTerm, "Enjoy your AMAZING rewards!"));
    SetText(completedFooterText, L::Get(L::CompletedTerm, "Stamp Card Completed!"));
    RenderFooterHint(ResolveFooterHint(_snapshot));
}

StampCardPopup::FooterHint StampCardPopup::ResolveFooterHint(
    const std::optional<StampCardSnapshot>& snapshot) {
    // Without a snapshot or slots the general hint is used, and the comparisons below can rely on
    // MaxStamps being at least 1.
    if (!snapshot || snapshot->MaxStamps < 1) return FooterHint::CollectAll;
    const StampCardSnapshot& card = *snapshot;
    if (card.Stamps >= card.MaxStamps) return FooterHint::Completed;
    // Tested before the half-way case, so on a two-slot card one stamp reads as one away and not
    // as half way.
    if (card.Stamps == card.MaxStamps - 1) return FooterHint::JustOneAway;
    // Only an even slot count has an exact middle: 2 of 4 or 3 of 6 gives HalfWay, while a
    // three-slot card never does. Tier1 is excluded whatever its slot count.
    if (card.MaxStamps % 2 == 0 && card.Stamps == card.MaxStamps / 2 && card.Tier != StampCardTier::Tier1)
        return FooterHint::HalfWay;
    return FooterHint::CollectAll;
}

// Sets the texts and the stamp picture first and fits the widths last, because the fitting
// measures the texts just set and needs to know whether the stamp takes up room.
void StampCardPopup::RenderFooterHint(FooterHint hint) {
    _shownHint = hint;
    switch (hint) {
        case FooterHint::HalfWay:
            SetText(footerLeadText, L::Get(L::HalfWayTerm, "Half way!"));
            SetText(footerTailText, "");
            break;
        case FooterHint::JustOneAway:
            SetText(footerLeadText, L::Get(L::JustOneAwayLeadTerm, "Just 1"));
            SetText(footerTailText, L::Get(L::JustOneAwayTailTerm, "away!"));
            break;
        case FooterHint::CollectAll:
        // Completed shares the general text; RenderCopy hides the instruction footer on a complete
        // card, so the player sees the completed footer instead.
        case FooterHint::Completed:
            SetText(footerLeadText, L::Get(L::CollectAllTerm, "Collect all"));
            SetText(footerTailText, L::Get(L::WinRewardsTerm, "to win AMAZING rewards!"));
            break;
    }
    // The half-way hint is a single phrase, so the stamp picture between lead and tail is switched
    // off.
    const bool stampVisible = hint != FooterHint::HalfWay;
    if (platform::Image* stamp = footerStamp.Get()) {
        // The stamp may sit in a holder of the footer's row: the row's child is what shows.
        platform::Transform* switched = &stamp->transform();
        if (platform::GameObject* footer = instructionFooter.Get();
            footer && switched->IsChildOf(&footer->transform())) {
            // Climbs until the parent is the footer itself. For footer > holder > stamp this stops
            // at the holder, so the holder is hidden with the picture and leaves no gap in the
            // row. A stamp outside the footer is switched directly.
            while (switched->parent() && switched->parent() != &footer->transform())
                switched = switched->parent();
        }
        switched->gameObject().SetActive(stampVisible);
    }
    FitFooterTextsToWidth(stampVisible);
}

// Shares the footer's free width between lead and tail in proportion to their preferred widths.
// With a lead of 200, a tail of 400 and 450 free, the scale is 0.75, the widths become 150 and
// 300, and both fonts may shrink. When the sum fits, both keep their preferred width and authored
// font size.
void StampCardPopup::FitFooterTextsToWidth(bool stampVisible) {
    const float lead = PreferredWidth(footerLeadText);
    const float tail = PreferredWidth(footerTailText);
    const float sum = lead + tail;
    float budget = -1.f;  // unlimited
    platform::GameObject* footer = instructionFooter.Get();
    if (platform::RectTransform* rect = footer ? footer->GetComponent<platform::RectTransform>() : nullptr) {
        budget = rect->rect().width;
        if (auto* layout = footer->GetComponent<platform::HorizontalLayoutGroup>()) {
            budget -= static_cast<float>(layout->padding().horizontal());
            // Lead, stamp and tail make two gaps; without the stamp only one gap is left.
            budget -= layout->spacing() * (stampVisible ? 2.f : 1.f);
        }
        if (stampVisible)
            if (platform::Image* stamp = footerStamp.Get())
                if (auto* stampRect = stamp->GetComponent<platform::RectTransform>())
                    budget -= stampRect->rect().width;
        budget = std::max(budget, 0.f);
    }
    // The sum must be positive to divide by it. An unlimited budget (-1) or one clamped to 0 also
    // gives scale 1, so the texts keep their preferred widths.
    const float scale = sum > 0.f && budget > 0.f && budget < sum ? budget / sum : 1.f;
    SetWidth(footerLeadText, lead * scale);
    SetWidth(footerTailText, tail * scale);
    FitFont(footerLeadText, _footerLeadFontSize, scale < 1.f);
    FitFont(footerTailText, _footerTailFontSize, scale < 1.f);
}

// Gives the sort rank, lowest first. Rewards of equal rank, such as CARainbow and CAGold, keep
// their configured order because RenderRewards uses a stable sort.
int32_t StampCardPopup::GetRewardOrder(const Reward& reward) {
    switch (reward.type) {
        case Reward::Type::CARainbow:
        case Reward::Type::CAGold:
            return 0;
        case Reward::Type::Coins:
            return 1;
        case Reward::Type::HeartTime:
            return 2;
        case Reward::Type::MagicBox:
            return 3;
        case Reward::Type::AddSlot:
            return 4;
        case Reward::Type::Clean:
            return 5;
        default:
            return 100;
    }
}

// The size factor passed to the reward cell. CARainbow and CAGold have no case of their own and
// get 0.9.
float StampCardPopup::GetMainPopupRewardScale(Reward::Type type) {
    switch (type) {
        case Reward::Type::Coins:
            return 1.55f;
        case Reward::Type::HeartTime:
            return 1.4f;
        case Reward::Type::AddSlot:
        case Reward::Type::Clean:
        case Reward::Type::MagicBox:
            return 0.83f;
        default:
            return 0.9f;
    }
}

// Shows the rewards of the milestone that needs exactly MaxStamps, falling back to the last
// milestone in the list. With milestones at 3 and 6 on a six-slot card, the one at 6 is shown.
// Without a snapshot or milestones the reward list is empty and the cells are hidden.
void StampCardPopup::RenderRewards() {
    std::vector<Reward> rewards;
    if (_snapshot && !_snapshot->Milestones.empty()) {
        const std::vector<StampCardMilestoneConfig>& milestones = _snapshot->Milestones;
        const StampCardMilestoneConfig* shown = &milestones.back();
        for (const StampCardMilestoneConfig& milestone : milestones)
            if (milestone.RequiredStamps() == _snapshot->MaxStamps) shown = &milestone;
        // A copy, so sorting for display leaves the order in the snapshot as it was.
        rewards = shown->Rewards();
        std::stable_sort(rewards.begin(), rewards.end(), [](const Reward& a, const Reward& b) {
            return GetRewardOrder(a) < GetRewardOrder(b);
        });
    }
    for (size_t i = 0; i < rewardItems.size(); ++i) {
        ResourcesItem* cell = rewardItems[i].Get();
        if (!cell) continue;
        // Surplus cells lose their interaction as well as their visibility, which also drops the
        // click action of a reward shown there before. Rewards beyond the last cell are not drawn.
        if (i >= rewards.size()) {
            SetCellInteraction(*cell, false);
            cell->gameObject().SetActive(false);
            continue;
        }
        cell->gameObject().SetActive(true);
        cell->SetSingle(rewards[i].type, rewards[i].amount, GetMainPopupRewardScale(rewards[i].type));
        ConfigureRewardInteraction(*cell, rewards[i]);
    }
}

// Makes only card packs tappable, and expects to run on each render because the cell may have held
// another reward. The tooltip, the cell and the configuration are looked up at the tap, not when
// the handler is set.
void StampCardPopup::ConfigureRewardInteraction(ResourcesItem& cell, const Reward& reward) {
    const bool clickable = RewardTypeCardExtension::IsCardPackRewardType(reward.type);
    SetCellInteraction(cell, clickable);
    if (!clickable || !cardPackTooltip) return;
    // The type is copied because the reward refers to a list local to RenderRewards, which is gone
    // by the time the player taps.
    const Reward::Type type = reward.type;
    platform::Ref<ResourcesItem> target(&cell);
    cell.SetClickAction([this, target, type] {
        CardConfigSO* config = ResolveCardConfig();
        ToolTipIAPBonusReward* tooltip = cardPackTooltip.Get();
        ResourcesItem* shown = target.Get();
        const PackCardData* data = config ? config->GetPackCardDataByRewardType(type) : nullptr;
        // Returns before tracking, so an inspection is counted only when there is a tooltip, a
        // cell and pack data to show.
        if (!tooltip || !shown || !data) return;
        StampCardTrackingService::TrackInspect();
        platform::Transform* anchor = shown->GetCardPackTooltipRoot();
        // Falls back to the cell's own position when it has no tooltip root.
        tooltip->ShowForChainOffer(anchor ? anchor->position() : shown->transform().position(), *data, 1,
                                   false);
    });
}

void StampCardPopup::RenderTierThreeMilestone() {
    ResourcesItem* cell = tierThreeMilestoneReward.Get();
    if (!cell) return;
    const Reward* coins = nullptr;
    int32_t index = -1;
    if (_snapshot) {
        const std::vector<StampCardMilestoneConfig>& milestones = _snapshot->Milestones;
        for (size_t i = 0; i < milestones.size() && !coins; ++i) {
            // Skips the final milestone, whose rewards RenderRewards already shows. The search
            // ends at the first Coins reward of an earlier milestone.
            if (milestones[i].RequiredStamps() >= _snapshot->MaxStamps) continue;
            for (const Reward& reward : milestones[i].Rewards())
                if (reward.type == Reward::Type::Coins) {
                    coins = &reward;
                    index = static_cast<int32_t>(i);
                    break;
                }
        }
    }
    // The milestone's place in the list is its bit in the claimed mask: index 1 tests the value 2,
    // so a mask of 2 hides the coins and a mask of 1 leaves them shown. A non-null coins pointer
    // also proves that the snapshot exists, so coins must be tested first.
    const bool shown = coins && _snapshot->Tier == StampCardTier::Tier3 && index < 32 &&
                       (_snapshot->ClaimedMilestoneMask & (1 << index)) == 0;
    cell->gameObject().SetActive(shown);
    if (!shown) return;
    SetCellInteraction(*cell, false);
    cell->SetSingle(Reward::Type::Coins, coins->amount, TierThreeCoinScale);
    if (!tierThreeCoinSprite.empty()) cell->ForceSetIcon(tierThreeCoinSprite);
}

// ---------------------------------------------------------------- stamps

void StampCardPopup::ApplyStampLayout(StampCardTier tier) {
    const std::vector<platform::Vector2> positions = SlotPositions(tier);
    for (size_t i = 0; i < stampSlots.size() && i < positions.size(); ++i) {
        platform::Image* slot = stampSlots[i].Get();
        if (!slot) continue;
        if (auto* rect = slot->GetComponent<platform::RectTransform>()) {
            rect->SetAnchoredPosition(positions[i]);
            rect->SetSizeDelta(SlotSize);
        }
    }
}

// Draws the card at rest with the first filledCount slots stamped: a count of 2 fills indexes 0
// and 1. Slots from MaxStamps on are hidden.
void StampCardPopup::RenderStamps(int32_t filledCount, int32_t tierIndex) {
    if (!_snapshot) return;
    ApplyStampLayout(_snapshot->Tier);
    const std::string& empty = tierEmptyStamps[std::clamp(tierIndex, 0, 2)];
    // The two lists may differ in length, so the loop runs to the longer one and each lookup
    // checks its own bounds.
    const size_t count = std::max(stampSlots.size(), stampViews.size());
    for (size_t i = 0; i < count; ++i) {
        const int32_t index = static_cast<int32_t>(i);
        const bool shown = index < _snapshot->MaxStamps;
        platform::Image* slot = i < stampSlots.size() ? stampSlots[i].Get() : nullptr;
        StampCardStampView* view = i < stampViews.size() ? stampViews[i].Get() : nullptr;
        if (slot) slot->gameObject().SetActive(shown);
        if (view) view->gameObject().SetActive(shown);
        if (!shown) continue;
        const bool filled = index < filledCount;
        // A view takes precedence over the slot at the same index; the slot's own sprite is set
        // only where no view exists.
        if (view) {
            view->ConfigureSprites(empty, filledStamp);
            if (filled)
                view->ShowDone();
            else
                view->ShowIdle();
        } else if (slot) {
            slot->SetSprite(filled ? filledStamp : empty);
        }
    }
    ApplyStampRenderOrder(filledCount);
}

void StampCardPopup::ApplyStampRenderOrder(int32_t filledCount) {
    std::vector<StampCardStampView*> views;
    for (const platform::Ref<StampCardStampView>& ref : stampViews)
        if (StampCardStampView* view = ref.Get()) views.push_back(view);
    // With fewer than two views there is nothing to reorder.
    if (views.size() < 2) return;
    platform::Transform* parent = views.front()->transform().parent();
    if (!parent) return;
    // Sibling order only has meaning under one parent, so views spread over several parents are
    // left as they are.
    for (StampCardStampView* view : views)
        if (view->transform().parent() != parent) return;

    // Empty stamps first, filled ones after, each by index: filled stamps draw on top.
    std::vector<StampCardStampView*> ordered;
    for (size_t i = 0; i < stampViews.size(); ++i)
        if (StampCardStampView* view = stampViews[i].Get(); view && static_cast<int32_t>(i) >= filledCount)
            ordered.push_back(view);
    for (size_t i = 0; i < stampViews.size(); ++i)
        if (StampCardStampView* view = stampViews[i].Get(); view && static_cast<int32_t>(i) < filledCount)
            ordered.push_back(view);

    // The children in their final order: the places the views hold are refilled in the new
    // order, every other child keeps its place.
    std::vector<platform::Transform*> children = parent->children();
    // Walks through the ordered views as view places are met. Children [frame, v0, v1, v2] with
    // one filled stamp become [frame, v1, v2, v0]: the frame stays first and v0 draws last.
    size_t next = 0;
    for (platform::Transform*& child : children) {
        const bool isView = std::any_of(views.begin(), views.end(), [child](StampCardStampView* view) {
            return &view->transform() == child;
        });
        if (isView) child = &ordered[next++]->transform();
    }
    // Goes upward from 0 so that the places already set stay put: each later child comes from a
    // higher place and cannot push them along.
    for (size_t i = 0; i < children.size(); ++i) children[i]->SetSiblingIndex(static_cast<int>(i));
}

void StampCardPopup::PlayPendingStampAnimation() {
    if (!_snapshot) return;
    // With nothing new to stamp, the full count is drawn at once and no routine starts.
    if (_snapshot->NewlyEarnedStampCount < 1) {
        RenderStamps(_snapshot->Stamps, TierIndex(_snapshot->Tier));
        return;
    }
    // Stops a routine that is still running, so two of them never stamp the same views at once.
    if (_stampAnimation) StopCoroutine(_stampAnimation);
    _stampAnimation = StartCoroutine(StampRoutine());
}

platform::Routine StampCardPopup::StampRoutine() {
    // The count before the new stamps, not below 0. With 4 stamps and 2 new ones it is 2, and the
    // loop stamps counts 3 and 4, which are indexes 2 and 3.
    const int32_t start = std::max(0, _snapshot->Stamps - _snapshot->NewlyEarnedStampCount);
    RenderStamps(start, TierIndex(_snapshot->Tier));
    if (stampAnimationStartDelay > 0.f) co_await platform::WaitForSecondsRealtime{stampAnimationStartDelay};
    // The snapshot is read again at every step: a state change may have replaced it.
    for (int32_t count = start + 1; _snapshot && count <= _snapshot->Stamps; ++count) {
        // The gap is only waited between stamps, since the first one already had the start delay.
        if (count > start + 1 && stampAnimationDelay > 0.f)
            co_await platform::WaitForSecondsRealtime{stampAnimationDelay};
        if (!_snapshot) break;
        const size_t index = static_cast<size_t>(count - 1);
        StampCardStampView* view = index < stampViews.size() ? stampViews[index].Get() : nullptr;
        if (view) {
            // Counts the new stamp as filled before it plays, which puts its view last among the
            // siblings so the animation draws on top.
            ApplyStampRenderOrder(count);
            view->PlayStamp();
            co_await platform::WaitForSecondsRealtime{view->AnimationDuration()};
        } else {
            // Without a view for this index there is nothing to animate, so the card is simply
            // redrawn with one more stamp.
            RenderStamps(count, TierIndex(_snapshot->Tier));
        }
    }
    // Settles on the current snapshot's count, which also corrects the picture if that count
    // changed while the routine was waiting.
    if (_snapshot) RenderStamps(_snapshot->Stamps, TierIndex(_snapshot->Tier));
    _stampAnimation = {};
}

// ---------------------------------------------------------------- buttons

bool StampCardPopup::ShouldAutoClaimOnClose(const std::optional<StampCardSnapshot>& snapshot) {
    return snapshot && snapshot->MaxStamps > 0 && snapshot->Stamps >= snapshot->MaxStamps &&
           snapshot->HasClaimableRewards();
}

void StampCardPopup::SetButtonsInteractable(bool interactable) {
    for (const platform::Ref<KitButton>* ref : {&closeButton, &collectButton})
        if (KitButton* button = ref->Get())
            if (platform::Button* ui = button->UiButton()) ui->SetInteractable(interactable);
}

void StampCardPopup::OnCollectClicked() {
    if (_isClosing || !collectButton) return;
    // This path ends here whether or not the claim succeeds; after a refusal the popup stays open
    // for another tap.
    if (_snapshot && _snapshot->HasClaimableRewards()) {
        TryClaimRewardsAndClose();
        return;
    }
    _isClosing = true;
    SetButtonsInteractable(false);
    // Must be set before TrackCloseOnce, which reports it: leaving by this button counts as
    // proceeding even with nothing to claim.
    _proceeded = true;
    TrackCloseOnce();
    Hide();
}

void StampCardPopup::OnCloseClicked() {
    if (_isClosing) return;
    _isClosing = true;
    SetButtonsInteractable(false);
    // A successful claim has already tracked the close and hidden the popup. A refused one has
    // cleared _isClosing and enabled the buttons again, so both are set once more below. The close
    // is then reported with _proceeded still false.
    if (ShouldAutoClaimOnClose(_snapshot) && TryClaimRewardsAndClose()) return;
    // A refused claim closes all the same: the player asked to close.
    _isClosing = true;
    SetButtonsInteractable(false);
    TrackCloseOnce();
    Hide();
}

// Returns true once the claim is made and the hide has begun. Without a manager it returns false
// before touching any flag, so the caller's own closing state stands.
bool StampCardPopup::TryClaimRewardsAndClose() {
    StampCardManager* manager = StampCardManager::Find();
    if (!manager) return false;
    // Set before the claim because the manager may raise StateChanged from within it, and
    // OnStateChanged must ignore that change.
    _isClosing = true;
    SetButtonsInteractable(false);
    StampCardRewardGrant grant;
    if (!manager->TryClaimCurrentRewards(grant)) {
        _isClosing = false;
        SetButtonsInteractable(true);
        return false;
    }
    // Stored before Hide, so the grant is already in place for whatever runs once the popup is
    // hidden.
    ClaimedGrant = std::move(grant);
    _proceeded = true;
    TrackCloseOnce();
    Hide();
    return true;
}

// Reports one close per showing; the first call decides the value of _proceeded that is sent, and
// Initialize arms it again.
void StampCardPopup::TrackCloseOnce() {
    if (_closeTracked) return;
    _closeTracked = true;
    StampCardTrackingService::TrackPopupClosed(_proceeded);
}

CardConfigSO* StampCardPopup::ResolveCardConfig() {
    // Keeps the shared configuration after the first lookup; one assigned beforehand is used
    // instead.
    if (!cardConfig) cardConfig = CardConfig::Config();
    return cardConfig.Get();
}

// ---------------------------------------------------------------- the claimed rewards

platform::Routine StampCardPopup::ShowClaimedRewardPopup() {
    if (!ClaimedGrant) co_return;
    // The presenter is checked before the grant is moved out, so a failed check leaves
    // ClaimedGrant intact for a later call.
    FrameManager* frames =
        GrantPresenter("Stamp Card reward was claimed, but PurchaseSuccessPopup is not registered.");
    if (!frames) co_return;
    StampCardRewardGrant grant = std::move(*ClaimedGrant);
    // Moving the value out does not empty the optional, so it is reset explicitly. Doing so before
    // the wait makes a second call find no grant instead of presenting it twice.
    ClaimedGrant.reset();
    platform::Routine shown = PresentGrant(*frames, std::move(grant));
    co_await std::move(shown);
}

FrameManager* StampCardPopup::GrantPresenter(const char* missingPopupWarning) {
    FrameManager* frames = FrameManager::Instance();
    // A missing frame manager and an unregistered popup are treated alike: the caller's warning is
    // logged and null returned.
    if (frames && frames->GetFrame<PurchaseSuccessPopup>()) return frames;
    platform::Debug::LogWarning(missingPopupWarning);
    return nullptr;
}

// Takes the grant by value so that it lives in the coroutine for the whole wait. The frame manager
// is only referenced and must outlive the routine.
platform::Routine StampCardPopup::PresentGrant(FrameManager& frames, StampCardRewardGrant grant) {
    const std::string placement = StampCardTrackingService::GetPlacementForTier(grant.Tier);
    // Named before the wait: a closure with captures built inside a co_await is destroyed twice.
    std::function<void(PurchaseSuccessPopup*)> setUp = [&grant, &placement](PurchaseSuccessPopup* popup) {
        // Reads grant and placement through references to this coroutine's own variables, which
        // stay alive because the routine does not finish before the pushed popup's wait does.
        popup->Init(grant.Rewards, BigRewardType::StampCard, nullptr, false, nullptr, placement, false,
                    false);
    };
    platform::Routine shown = frames.PushAndWait<PurchaseSuccessPopup>(std::move(setUp));
    co_await std::move(shown);
}
