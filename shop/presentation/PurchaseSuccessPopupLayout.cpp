// The purchase-success popup's rows and its play sequence: the legacy priority placement, the
// ordered rows, the single row fitted to the screen, the card row's compaction, and the order and
// timing in which the items pop in.
#include <algorithm>
#include <utility>

#include "ui_kit/frames/PresentationHolds.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Debug.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "shop/presentation/PurchaseCustomItem.h"
#include "shop/presentation/PurchaseSuccessItem.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/haptics/VibrationConstant.h"

namespace {

// Gives null for a missing row as well as for a row without a layout group, so callers need just
// one test before they touch the spacing.
platform::HorizontalOrVerticalLayoutGroup* RowLayout(platform::RectTransform* row) {
    return row ? row->gameObject().GetComponent<platform::HorizontalOrVerticalLayoutGroup>() : nullptr;
}

// Reads each child's own flag, not its state in the hierarchy, so the answer is right even while
// the row itself is switched off. ActivateRowsWithActiveChildren depends on that to switch a row
// back on.
bool HasActiveChild(const platform::Transform& row) {
    for (int i = 0; i < row.childCount(); ++i)
        if (row.GetChild(i)->gameObject().activeSelf()) return true;
    return false;
}

bool IsActive(const platform::Behaviour* item) { return item && item->gameObject().activeSelf(); }

void PlaySound(EnumAudio audio) {
    if (SettingManager* sound = SettingManager::Find()) sound->PlaySound(audio);
}

// Puts the safe area and the background back however the block wait ends (the popup may be put
// away while a store purchase still holds it).
struct BlockGuard {
    platform::Ref<platform::GameObject> safeArea;
    platform::Ref<platform::Image> background;
    bool backgroundWasOn = false;
    // Runs when PlaySequence leaves the block scope and also when the waiting coroutine is
    // destroyed. Both references are tested again because the objects may have gone during the
    // wait.
    ~BlockGuard() {
        // A popup put away meanwhile has had its background switched back on for the next
        // showing already.
        if (background && background->gameObject().activeInHierarchy()) background->SetEnabled(backgroundWasOn);
        if (safeArea) safeArea->SetActive(true);
    }
};

}  // namespace

// ---- the play sequence ----

void PurchaseSuccessPopup::StartPlaySequence() {
    // One presentation at a time: a sequence still running belongs to the showing this Init
    // replaces, and would pop that showing's items in over this one.
    if (playRoutine_.IsRunning()) StopCoroutine(playRoutine_);
    waitingForTap_ = false;
    shownTitle_.clear();
    showOrder_.clear();
    // Init inside a push option runs before the popup is activated: the sequence starts as it
    // shows.
    playPending_ = !gameObject().activeInHierarchy();
    if (!playPending_) playRoutine_ = StartCoroutine(PlaySequence());
}

// The pending flag is used up here, so enabling the popup again without a new StartPlaySequence
// plays nothing.
void PurchaseSuccessPopup::OnEnable() {
    if (!playPending_) return;
    playPending_ = false;
    playRoutine_ = StartCoroutine(PlaySequence());
}

// Runs in fixed phases: wait out a block, lay out the rows, let one frame pass, time the chest,
// collect the items, pop them in one by one, then accept a tap. The layout has to be final before
// the items are collected, because the pop-in order is read from the rows.
platform::Routine PurchaseSuccessPopup::PlaySequence() {
    if (PresentationHolds::IsBlockRewardPopUp) {
        // The guard reads the background's state before the next lines switch things off. It goes
        // out of scope right after the wait, so both are back before the layout starts.
        BlockGuard guard{safeArea, bgImage, bgImage && bgImage->enabled()};
        if (bgImage) bgImage->SetEnabled(false);
        if (safeArea) safeArea->SetActive(false);
        platform::WaitWhile blocked{[] { return PresentationHolds::IsBlockRewardPopUp; }};
        co_await blocked;
    }

    PlaySound(EnumAudio::big_reward);
    // Undoes moves still recorded from an earlier showing and empties the records, so the layouts
    // below note positions from the restored rows and not from a previous arrangement.
    RestoreOrderedRowsLayout();
    // The single row wins when both flags are set. It starts from the legacy placement because it
    // takes its left-to-right order from the rows that placement fills.
    if (!_useOrderedRows || _useSingleRow) {
        ApplyLegacyPriorityLayout();
        std::vector<platform::RectTransform*> legacyRows;
        for (const auto& row : rows)
            if (row) legacyRows.push_back(row.Get());
        ActivateRowsWithActiveChildren(legacyRows);
        // Has to come before the single-row fit: it writes a scale to every card, which would
        // otherwise overwrite the fitted one.
        ApplyCardRowLayout(/*allowCompact=*/!_useSingleRow);
        if (_useSingleRow) ApplySingleRowLayout();
    } else {
        ApplyOrderedRowsLayout();
    }
    // Looks at which items stand beside each card, so it comes after whichever layout has chosen
    // the parents.
    ApplyCardSharedRowLayout();

    co_await platform::WaitForNextFrame{};
    platform::Canvas::ForceUpdateCanvases();
    RebuildRows();
    PlayTitleAnimation();

    if (_isChestReward) {
        const float length = chestAnimator ? chestAnimator->GetCurrentAnimatorStateInfo(0).length : 0.f;
        _isChestReward = false;
        // The sound comes 0.4 s before the animation's end and the wait ends 0.2 s before it. A 2
        // s animation gives the sound at 1.6 s and a further 0.2 s wait; one of 0.3 s gives the
        // sound at once and a 0.1 s wait. The clamps keep short or missing animations from giving
        // negative waits.
        const float soundAt = std::max(0.f, length - 0.4f);
        co_await platform::WaitForSeconds{soundAt};
        PlaySound(EnumAudio::open_chest);
        // The predefined medium impact, as the pulse the haptics service plays for it.
        SettingManager::Vibrate(VibrationConstant::_mediumAmplitude, 220.f, VibrationConstant::_mediumDuration);
        co_await platform::WaitForSeconds{std::max(0.f, length - 0.2f - soundAt)};
    }
    co_await platform::WaitForSeconds{0.1f};

    // Fills the three lists that LegacyShowOrder reads, so it must run before either branch below.
    CollectShownItems();
    std::vector<platform::Behaviour*> order;
    if (_useOrderedRows) {
        for (const auto& item : _orderedShownItems)
            if (item) order.push_back(item.Get());
        // Custom pictures added after Init (in its frame, as callers do) came after this mode's
        // layout: they pop in last where they stand instead of staying shrunk to nothing.
        for (platform::Behaviour* item : LegacyShowOrder())
            if (std::find(order.begin(), order.end(), item) == order.end()) {
                order.push_back(item);
                // Added to the stored list too, because CloseSequence walks that list in this mode
                // and would otherwise not pop the late picture out.
                _orderedShownItems.emplace_back(item);
            }
    } else {
        order = LegacyShowOrder();
    }
    RecordShowOrder(order);
    for (platform::Behaviour* item : order) {
        platform::Ref<platform::Behaviour> alive(item);
        if (alive) PlayItemShowAnim(item);
        // The stagger also follows the last item, so with four items the tap is accepted four
        // staggers after the first pop begins.
        co_await platform::WaitForSeconds{itemInStagger};
    }
    ShowTap(true);
    waitingForTap_ = true;
}

// The flag alone is not enough: it can still be set when the popup is deactivated without
// TryClose, and a hidden popup must not report that it waits.
bool PurchaseSuccessPopup::IsWaitingForTap() const {
    return waitingForTap_ && gameObject().activeInHierarchy();
}

void PurchaseSuccessPopup::RebuildRows() {
    for (platform::RectTransform* rect : {rowsRoot.Get(), rowCard.Get(), rowTop.Get(), rowMiddle.Get(), rowBottom.Get()})
        if (rect) platform::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
}

// Rebuilds the lists from what is active now. Their order matters only for items ScreenOrder does
// not find; OnClose also walks them to put the pop effects back under their parents.
void PurchaseSuccessPopup::CollectShownItems() {
    _shownItems.clear();
    _customShownItems.clear();
    _customShownItemsBottomRow.clear();
    for (PurchaseSuccessItem* item :
         {caBronzeItem.Get(), caEmeraldItem.Get(), caSilverItem.Get(), caAmethystItem.Get(), caRubyItem.Get(),
          caGoldItem.Get(), caRainbowItem.Get(), itemNoAds.Get(), itemRvTicket.Get(), itemWinterTrinket.Get(),
          itemHalloween.Get(), itemToken.Get(), itemCoin.Get(), itemAddBoxBonus.Get(), itemInfiHeart.Get(),
          itemHeartBonus.Get(), itemKeyCollection.Get(), itemHole.Get(), itemBasket.Get(), itemClean.Get()})
        if (IsActive(item)) _shownItems.emplace_back(item);
    if (IsActive(firstCustomItem.Get())) _customShownItems.push_back(firstCustomItem);
    for (const auto& item : customItemList)
        if (IsActive(item.Get())) _customShownItemsBottomRow.push_back(item);
}

// Reads card, top, middle and bottom row in turn, each by sibling index. An active item in an
// inactive row is left out, so rows must be activated before this is called.
std::vector<platform::Behaviour*> PurchaseSuccessPopup::ScreenOrder() const {
    std::vector<platform::Behaviour*> order;
    for (platform::RectTransform* row : FourRows()) {
        if (!row->gameObject().activeSelf()) continue;
        for (int i = 0; i < row->childCount(); ++i) {
            platform::GameObject& child = row->GetChild(i)->gameObject();
            if (!child.activeSelf()) continue;
            if (auto* reward = child.GetComponent<PurchaseSuccessItem>())
                order.push_back(reward);
            else if (auto* custom = child.GetComponent<PurchaseCustomItem>())
                order.push_back(custom);
        }
    }
    return order;
}

// Screen order comes first, then active items standing outside the four rows: first custom
// picture, rewards, remaining custom pictures. An item already listed is skipped, so none pops
// twice. CloseSequence calls this again, which works because the lists are kept until OnClose.
std::vector<platform::Behaviour*> PurchaseSuccessPopup::LegacyShowOrder() const {
    std::vector<platform::Behaviour*> order = ScreenOrder();
    auto add = [&order](platform::Behaviour* item) {
        if (item && std::find(order.begin(), order.end(), item) == order.end()) order.push_back(item);
    };
    for (const auto& item : _customShownItems) add(item.Get());
    for (const auto& item : _shownItems) add(item.Get());
    for (const auto& item : _customShownItemsBottomRow) add(item.Get());
    return order;
}

// A custom picture has no reward type or quantity to report, so it is recorded as Unknown with 0
// and marked by the last field.
void PurchaseSuccessPopup::RecordShowOrder(const std::vector<platform::Behaviour*>& order) {
    showOrder_.clear();
    for (platform::Behaviour* item : order) {
        if (auto* reward = dynamic_cast<PurchaseSuccessItem*>(item))
            showOrder_.push_back({reward->ShownType(), reward->ShownQuantity(), false});
        else if (dynamic_cast<PurchaseCustomItem*>(item))
            showOrder_.push_back({Reward::Type::Unknown, 0, true});
    }
}

// ---- layouts ----

std::vector<platform::RectTransform*> PurchaseSuccessPopup::FourRows() const {
    std::vector<platform::RectTransform*> list;
    for (platform::RectTransform* row : {rowCard.Get(), rowTop.Get(), rowMiddle.Get(), rowBottom.Get()})
        if (row) list.push_back(row);
    return list;
}

// The list must hold no null rows; FourRows and the legacy caller both filter them out.
void PurchaseSuccessPopup::ActivateRowsWithActiveChildren(const std::vector<platform::RectTransform*>& list) {
    for (platform::RectTransform* row : list) row->gameObject().SetActive(HasActiveChild(*row));
}

void PurchaseSuccessPopup::ApplyLegacyPriorityLayout() {
    // Counts active entries only, so a hidden one takes no place. With A to E active, the middle
    // row begins C, B, A and the top row E, D. These moves are not recorded for
    // RestoreOrderedRowsLayout.
    int placed = 0;
    for (const auto& object : priorityGOLayout) {
        if (!object || !object->activeSelf()) continue;
        ++placed;
        // The first three go to the middle row, the next three to the top row; each becomes its
        // row's first child, so a later one ends up left of an earlier one. The rest stay put.
        platform::RectTransform* row = placed <= 3 ? rowMiddle.Get() : placed <= 6 ? rowTop.Get() : nullptr;
        if (!row) continue;
        object->transform().SetParent(&row->transform(), false);
        object->transform().SetAsFirstSibling();
    }
}

// Writes the default scale and spacing when not compacting, so a compact showing leaves nothing
// behind. Inactive cards get the scale too but do not count toward the threshold.
void PurchaseSuccessPopup::ApplyCardRowLayout(bool allowCompact) {
    const auto& cards = GetCardAlbumItems();
    const auto active = std::count_if(cards.begin(), cards.end(), [](const auto& item) { return IsActive(item.Get()); });
    const bool compact = allowCompact && active > CardRowCompactThreshold;
    for (const auto& item : cards)
        if (item) item->SetShowScale(compact ? CardRowCompactScale : CardRowDefaultScale);
    if (auto* layout = RowLayout(rowCard.Get()))
        layout->SetSpacing(compact ? CardRowCompactSpacing : CardRowDefaultSpacing);
}

// A card is shared when its parent holds at least one active item that is not a card. Two cards
// beside a coin are both shared; three cards alone are not. An inactive card is reset to false.
void PurchaseSuccessPopup::ApplyCardSharedRowLayout() {
    const auto& cards = GetCardAlbumItems();
    auto isCard = [&cards](const PurchaseSuccessItem* item) {
        return std::any_of(cards.begin(), cards.end(), [item](const auto& card) { return card.Get() == item; });
    };
    for (const auto& card : cards) {
        if (!card) continue;
        bool shared = false;
        platform::Transform* parent = card->transform().parent();
        if (IsActive(card.Get()) && parent && parent->childCount() > 0) {
            for (int i = 0; i < parent->childCount() && !shared; ++i) {
                platform::GameObject& child = parent->GetChild(i)->gameObject();
                if (!child.activeSelf()) continue;
                auto* reward = child.GetComponent<PurchaseSuccessItem>();
                shared = (reward && !isCard(reward)) || child.GetComponent<PurchaseCustomItem>() != nullptr;
            }
        }
        card->SetSharedRowLayout(shared);
    }
}

// Appends without clearing, so it relies on RestoreOrderedRowsLayout having emptied the list, and
// it must run before the layout changes which rows are active.
void PurchaseSuccessPopup::RememberRowStates() {
    for (platform::RectTransform* row : FourRows())
        _orderedOriginalRowStates.push_back({&row->gameObject(), row->gameObject().activeSelf()});
}

void PurchaseSuccessPopup::MoveToRow(platform::Behaviour* item, platform::RectTransform* row) {
    if (!item || !row) return;
    platform::Transform& moved = item->transform();
    // The slot is noted before the move, since the parent and index are lost afterwards. With a
    // null row nothing is moved or recorded, and the item stays where it was.
    _orderedOriginalSlots.push_back({&moved, moved.parent(), moved.GetSiblingIndex()});
    moved.SetParent(&row->transform(), false);
    moved.SetAsLastSibling();
}

void PurchaseSuccessPopup::ApplyOrderedRowsLayout() {
    RememberRowStates();
    std::vector<platform::Behaviour*> main;
    // The watch-ad ticket has no place of its own in this order; it follows the no-ads item, so an
    // active ticket is shown rather than left unpopped in its template row.
    for (PurchaseSuccessItem* item :
         {itemCoin.Get(), itemInfiHeart.Get(), itemHeartBonus.Get(), itemAddBoxBonus.Get(), itemNoAds.Get(),
          itemRvTicket.Get(), itemToken.Get(), itemKeyCollection.Get(), itemHalloween.Get(), itemWinterTrinket.Get(),
          caBronzeItem.Get(), caSilverItem.Get(), caAmethystItem.Get(), caEmeraldItem.Get(), caRubyItem.Get(),
          caGoldItem.Get(), caRainbowItem.Get()})
        if (IsActive(item)) main.push_back(item);
    if (IsActive(firstCustomItem.Get())) main.push_back(firstCustomItem.Get());
    for (const auto& item : customItemList)
        if (IsActive(item.Get())) main.push_back(item.Get());
    std::vector<platform::Behaviour*> boosters;
    for (PurchaseSuccessItem* item : {itemHole.Get(), itemClean.Get(), itemBasket.Get()})
        if (IsActive(item)) boosters.push_back(item);

    // Without a card row the first group goes to the top row, ahead of the second group.
    platform::RectTransform* targets[] = {rowCard ? rowCard.Get() : rowTop.Get(), rowTop.Get(), rowMiddle.Get()};
    // Each group of OrderedRowCapacity items takes the next row. The cap at 2 sends everything
    // beyond the second group to the middle row; without it, index 3 * OrderedRowCapacity would
    // read past the array.
    for (size_t i = 0; i < main.size(); ++i)
        MoveToRow(main[i], targets[std::min<size_t>(i / OrderedRowCapacity, 2)]);
    for (platform::Behaviour* item : boosters) MoveToRow(item, rowBottom.Get());

    ActivateRowsWithActiveChildren(FourRows());
    ApplyCardRowLayout(/*allowCompact=*/false);
    _orderedShownItems.clear();
    for (platform::Behaviour* item : main) _orderedShownItems.emplace_back(item);
    for (platform::Behaviour* item : boosters) _orderedShownItems.emplace_back(item);
}

void PurchaseSuccessPopup::ApplySingleRowLayout() {
    RememberRowStates();
    // The whole order is copied before the first move, because moving children while walking the
    // rows would shift their indices and skip items.
    const std::vector<platform::Behaviour*> items = ScreenOrder();
    for (platform::Behaviour* item : items) MoveToRow(item, rowMiddle.Get());
    ActivateRowsWithActiveChildren(FourRows());
    _orderedShownItems.clear();
    for (platform::Behaviour* item : items) _orderedShownItems.emplace_back(item);
    ApplySingleRowFit();
}

// Leaves the row alone when it fits. Against the 980 limit, four items of 200 with spacing 20 take
// 860 and stay as they are. Five of 250 with spacing 10 take 1290, so the slot becomes 196, the
// spacing -54 and the scale (196 - SingleRowMinGap) / 250.
void PurchaseSuccessPopup::ApplySingleRowFit() {
    auto* layout = RowLayout(rowMiddle.Get());
    if (!layout || _orderedShownItems.empty()) return;
    float width = 0;
    int count = 0;
    for (const auto& item : _orderedShownItems) {
        if (!item) continue;
        if (auto* rect = dynamic_cast<platform::RectTransform*>(&item->transform())) width += rect->rect().width;
        ++count;
    }
    if (count == 0) return;
    const float spacing = layout->spacing();
    _singleRowOriginalSpacing = spacing;
    if (width + spacing * static_cast<float>(count - 1) <= SingleRowMaxWidth) return;
    // Every item gets a 980 / n slot measured with its unscaled width, so wide items overlap
    // (negative spacing) and shrink to leave at least the minimum gap between their pictures.
    const float slot = SingleRowMaxWidth / static_cast<float>(count);
    const float meanWidth = width / static_cast<float>(count);
    layout->SetSpacing(slot - meanWidth);
    // Capped at 1 so narrow items are never enlarged, and a zero mean width skips the division.
    const float scale = meanWidth > 0 ? std::min(1.f, (slot - SingleRowMinGap) / meanWidth) : 1.f;
    for (const auto& item : _orderedShownItems)
        if (item) SetItemShowScale(item.Get(), scale);
}

void PurchaseSuccessPopup::RestoreOrderedRowsLayout() {
    // Undone last move first, because each index was noted after the earlier moves. If A and B
    // stood at 0 and 1 and left in that order, both recorded 0; putting back B, then A, gives A, B
    // again, while the other way round gives B, A.
    for (auto it = _orderedOriginalSlots.rbegin(); it != _orderedOriginalSlots.rend(); ++it) {
        if (!it->item || !it->parent) continue;
        it->item->SetParent(it->parent.Get(), false);
        it->item->SetSiblingIndex(it->siblingIndex);
    }
    for (const auto& state : _orderedOriginalRowStates)
        if (state.row) state.row->SetActive(state.wasActive);
    for (const auto& item : _orderedShownItems)
        if (item) SetItemShowScale(item.Get(), 1.f);
    // Holds a value only after the single-row fit has measured a row, so other layouts leave the
    // middle row's spacing untouched.
    if (_singleRowOriginalSpacing) {
        if (auto* layout = RowLayout(rowMiddle.Get())) layout->SetSpacing(*_singleRowOriginalSpacing);
        _singleRowOriginalSpacing.reset();
    }
    // With the records emptied, a second call changes nothing, which matters because both
    // PlaySequence and OnClose call this.
    _orderedShownItems.clear();
    _orderedOriginalSlots.clear();
    _orderedOriginalRowStates.clear();
}
