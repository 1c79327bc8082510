/*
 * Shows the anniversary's current stage as a grid of ice cells over hidden gifts, with a header
 * that shows the gifts found. The board view's Generate reads the progress from the service, picks
 * the stage's board and header, and has the board fill its grid from pools of cells. Block and
 * gift indices are the shared language: a block id is also its place in the grid, and a gift index
 * is its place in the item layer and in the header's slots. Lookups and changes go to the board of
 * the last Generate, so that call must come first.
 */
#include "events/seasonal/anniversary/ui/AnniversaryBoardView.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "events/seasonal/anniversary/AnniversaryService.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

using platform::Debug;
using platform::GameObject;
using platform::Transform;

namespace {

constexpr platform::Quaternion kUpright{1, 0, 0, 0};
constexpr int32_t kPoolRoom = 16;
// The largest shipped board is 6 x 6; a 6 x 8 one still fits, with the placeholders.
constexpr int32_t kPoolMaxKept = 64;

// One pool per template object: boards sharing a template share its stock, and a template made
// for a test never hands out copies of another.
std::string PoolKeyOf(const GameObject& prefab) {
    // The name alone would not do, as two templates may share it; the instance id keeps their
    // pools apart.
    return "AnniversaryCell#" + prefab.name() + "#" + std::to_string(prefab.GetInstanceID());
}

}  // namespace

// ---------------------------------------------------------------- pooled cells

void AnniversaryPooledCell::OnSpawned() { gameObject().SetActive(true); }

// Moving under the pool root takes the cell out of the grid, so it no longer counts among the
// grid's children. Without a pool root it stays where it was, inactive.
void AnniversaryPooledCell::OnDespawned() {
    if (Transform* root = PoolManager::PoolRoot()) transform().SetParent(root, false);
    gameObject().SetActive(false);
}

// ---------------------------------------------------------------- block

void AnniversaryBlock::Init(int32_t blockId, bool isBroken, std::function<void(int32_t)> onClick) {
    // Everything a recycled cell carried from its last use is replaced here: id, callback,
    // listener and broken look.
    blockId_ = blockId;
    onClickCallback = std::move(onClick);
    if (platform::Button* button = btnHit.Get()) {
        // A recycled cell keeps no listener of the board it served before.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener(this, &AnniversaryBlock::OnClick);
    }
    SetBroken(isBroken);
}

// Changes the look and the tap state only. Swapping the cell for a hole and dropping it from the
// lists is SetBlockBroken's work.
void AnniversaryBlock::SetBroken(bool isBroken) {
    if (GameObject* ice = iceVisual.Get()) ice->SetActive(!isBroken);
    if (platform::Button* button = btnHit.Get()) button->SetInteractable(!isBroken);
}

void AnniversaryBlock::OnClick() {
    if (onClickCallback) onClickCallback(blockId_);
}

// ---------------------------------------------------------------- stage board

void AnniversaryStageBoardView::Generate(const AnniversaryLayout* layout, const AnniversaryProgressData* progress,
                                         std::function<void(int32_t)> onBlockHit) {
    // Clearing comes before the checks, so a call without layout, progress or grid leaves an empty
    // board and not the previous stage's cells.
    Clear();
    ReadGifts();
    platform::GridLayoutGroup* grid = blockGrid.Get();
    if (!layout || !progress || !grid) return;

    grid->SetConstraint(platform::GridLayoutGroup::Constraint::FixedColumnCount);
    // Must equal the width the ids were numbered with, or the cells would no longer lie over their
    // gifts.
    grid->SetConstraintCount(layout->width);
    grid->SetChildAlignment(platform::TextAnchor::MiddleCenter);

    // Ids are looked up by set: a board of width x height asks for each of its ids once.
    const int32_t total = std::max(0, layout->GetTotalBlocks());
    // One flag per id, so the loop below does not search the list for each cell. Ids outside the
    // board are ignored. With a total of 4 and remaining ids 1 and 3, cells 0 and 2 become holes.
    std::vector<char> remaining(static_cast<size_t>(total), 0);
    for (int32_t id : progress->RemainingBlockIds)
        if (id >= 0 && id < total) remaining[static_cast<size_t>(id)] = 1;
    Transform* gridTransform = &grid->transform();
    // Goes upward through the ids because each cell is given its id as sibling index. Broken cells
    // need a placeholder, since the layout group would otherwise close the gap and shift the cells
    // after it.
    for (int32_t id = 0; id < total; ++id) {
        if (remaining[static_cast<size_t>(id)])
            SpawnBlock(id, onBlockHit);
        else
            SpawnPlaceholder(gridTransform, id);
    }

    const int32_t giftCount = static_cast<int32_t>(layout->anniversaryGifts.size());
    for (int32_t i = 0; i < giftCount; ++i) {
        // Gift i of the layout is child i of the item layer, so the pictures must stand there in
        // layout order.
        GameObject* gift = i < static_cast<int32_t>(gifts_.size()) ? gifts_[static_cast<size_t>(i)].Get() : nullptr;
        if (!gift) {
            Debug::LogWarning("Anniversary gift slot missing at index " + std::to_string(i) + " on " +
                              gameObject().name());
            continue;
        }
        if (progress->IsItemCollected(i)) {
            gift->SetActive(false);
        } else {
            // A gift may have been scaled since it was last shown, so its size is put back before
            // it appears.
            gift->transform().SetLocalScale({1, 1, 1});
            gift->SetActive(true);
        }
        // Collected gifts are listed as well, though hidden; only missing pictures are left out.
        activeGifts_.emplace_back(gift);
    }
    // Pictures beyond the layout's gifts are hidden, so a layer with more children than this
    // layout needs shows nothing extra.
    for (size_t i = static_cast<size_t>(std::max(0, giftCount)); i < gifts_.size(); ++i)
        if (GameObject* gift = gifts_[i].Get()) gift->SetActive(false);
}

// Read anew on each Generate. When the layer is missing the list stays empty, and the gift lookups
// then answer null.
void AnniversaryStageBoardView::ReadGifts() {
    gifts_.clear();
    Transform* layer = itemLayer.Get();
    if (!layer) {
        Debug::LogWarning("Anniversary itemLayer is missing on " + gameObject().name());
        return;
    }
    for (Transform* child : layer->children()) gifts_.emplace_back(&child->gameObject());
}

// Takes a cell from the template's pool and puts it in place. Answers null when there is no pool
// manager, the pool cannot be made or it gives no cell; the callers warn and go on.
platform::GameObject* AnniversaryStageBoardView::TakeFromPool(GameObject* prefab, Transform* parent,
                                                               int32_t siblingIndex) {
    PoolManager* pools = PoolManager::Instance();
    if (!pools) return nullptr;
    const std::string key = PoolKeyOf(*prefab);
    // The pool is made on first use. It is looked for again afterwards, as registering may not
    // have produced one.
    if (!pools->HasPool(key)) pools->Register<AnniversaryPooledCell>(key, prefab, kPoolRoom, kPoolMaxKept);
    if (!pools->HasPool(key)) return nullptr;
    AnniversaryPooledCell* cell = pools->Get<AnniversaryPooledCell>(key);
    if (!cell) return nullptr;
    // GiveBack finds the pool by this key, so it has to be set before the cell can be returned.
    cell->poolKey = key;
    Transform& t = cell->transform();
    // The parent comes first, because the sibling index counts among that parent's children.
    t.SetParent(parent, false);
    t.SetSiblingIndex(siblingIndex);
    t.SetLocalRotation(kUpright);
    // The template's own scale, not 1, so a cell changed in an earlier use returns to its authored
    // size.
    t.SetLocalScale(prefab->transform().localScale());
    return &cell->gameObject();
}

void AnniversaryStageBoardView::GiveBack(GameObject* object) {
    // The lists hold references that may outlive their objects; a dead or null one has nothing to
    // return.
    if (!platform::IsAlive(object)) return;
    auto* cell = object->GetComponent<AnniversaryPooledCell>();
    PoolManager* pools = PoolManager::Instance();
    if (cell && pools && pools->HasPool(cell->poolKey)) {
        pools->Release(cell->poolKey, cell);
        return;
    }
    // Its pool went with the scene that held it: nothing would take it back.
    platform::Object::Destroy(object);
}

// The block id doubles as the sibling index, which is why Generate spawns in id order. On failure
// nothing is added to the lists and null is returned.
AnniversaryBlock* AnniversaryStageBoardView::SpawnBlock(int32_t blockId,
                                                        const std::function<void(int32_t)>& onBlockHit) {
    GameObject* prefab = blockPrefab.Get();
    if (!prefab) {
        Debug::LogWarning("Anniversary blockPrefab is missing on " + gameObject().name());
        return nullptr;
    }
    Transform* parent = blockGrid ? &blockGrid->transform() : &transform();
    GameObject* made = TakeFromPool(prefab, parent, blockId);
    AnniversaryBlock* block = made ? made->GetComponent<AnniversaryBlock>() : nullptr;
    if (!block) {
        Debug::LogWarning("Anniversary block prefab spawn failed at index " + std::to_string(blockId) + " on " +
                          gameObject().name());
        // A cell without an AnniversaryBlock cannot be used, but it was taken from the pool and
        // has to go back.
        if (made) GiveBack(made);
        return nullptr;
    }
    block->Init(blockId, false, onBlockHit);
    made->SetActive(true);
    // Two lists for one cell: activeBlocks_ answers lookups by id, spawnedBlocks_ records what
    // Clear must give back. Whoever removes a cell has to remove it from both.
    activeBlocks_.emplace_back(block);
    spawnedBlocks_.emplace_back(made);
    return block;
}

platform::GameObject* AnniversaryStageBoardView::SpawnPlaceholder(Transform* parent, int32_t siblingIndex) {
    GameObject* prefab = brokenBlockPlaceholderPrefab.Get();
    if (!prefab) {
        Debug::LogWarning("Anniversary brokenBlockPlaceholderPrefab is missing on " + gameObject().name());
        return nullptr;
    }
    GameObject* made = TakeFromPool(prefab, parent, siblingIndex);
    if (!made) {
        Debug::LogWarning("Anniversary broken block placeholder spawn failed at index " +
                          std::to_string(siblingIndex) + " on " + gameObject().name());
        return nullptr;
    }
    made->SetActive(true);
    spawnedPlaceholders_.emplace_back(made);
    return made;
}

// Finds unbroken blocks only, since SetBlockBroken takes a block off this list. The walk is
// linear, which suits a board of a few dozen cells.
AnniversaryBlock* AnniversaryStageBoardView::FindActiveBlock(int32_t blockId) const {
    for (const auto& ref : activeBlocks_)
        if (AnniversaryBlock* block = ref.Get(); block && block->BlockId() == blockId) return block;
    return nullptr;
}

// Swaps an ice cell for a hole. A second call for the same id finds no block and does nothing.
void AnniversaryStageBoardView::SetBlockBroken(int32_t blockId) {
    AnniversaryBlock* block = FindActiveBlock(blockId);
    if (!block) return;
    // Parent and index are read before the cell is given back, because its return to the pool
    // re-parents it.
    Transform* parent = block->transform().parent();
    const int32_t siblingIndex = block->transform().GetSiblingIndex();
    block->SetBroken(true);
    GameObject* object = &block->gameObject();
    // Both lists must forget the cell before it returns to the pool. Otherwise a later Clear would
    // give it back a second time, perhaps while another board is using it.
    std::erase_if(activeBlocks_, [block](const platform::Ref<AnniversaryBlock>& r) { return r.Get() == block; });
    std::erase_if(spawnedBlocks_, [object](const platform::Ref<GameObject>& r) { return r.Get() == object; });
    GiveBack(object);
    // The placeholder takes the cell's place, so the grid keeps every other cell where it was.
    SpawnPlaceholder(parent ? parent : (blockGrid ? &blockGrid->transform() : &transform()), siblingIndex);
}

// Null once the block is broken, so a caller that needs its position has to ask before
// SetBlockBroken.
platform::Transform* AnniversaryStageBoardView::GetBlockTransform(int32_t blockId) const {
    AnniversaryBlock* block = FindActiveBlock(blockId);
    return block ? &block->transform() : nullptr;
}

platform::Transform* AnniversaryStageBoardView::GetGiftTransform(int32_t giftId) const {
    if (giftId < 0 || giftId >= static_cast<int32_t>(gifts_.size())) return nullptr;
    GameObject* gift = gifts_[static_cast<size_t>(giftId)].Get();
    return gift ? &gift->transform() : nullptr;
}

// Showing also restores full scale, while hiding leaves the scale alone.
void AnniversaryStageBoardView::SetGiftVisible(int32_t giftId, bool visible) {
    Transform* gift = GetGiftTransform(giftId);
    if (!gift) return;
    if (visible) gift->SetLocalScale({1, 1, 1});
    gift->gameObject().SetActive(visible);
}

void AnniversaryStageBoardView::Clear() {
    // Copies first: giving a cell back re-parents it, and the lists must not change under the walk.
    const auto blocks = std::exchange(spawnedBlocks_, {});
    const auto placeholders = std::exchange(spawnedPlaceholders_, {});
    // These two lists only refer to objects: the cells are returned through the copies above, and
    // the gift pictures stay on the board.
    activeBlocks_.clear();
    activeGifts_.clear();
    for (const auto& ref : blocks) GiveBack(ref.Get());
    for (const auto& ref : placeholders) GiveBack(ref.Get());
}

// The scale is reset too, in case the board was left scaled when it was last shown.
void AnniversaryStageBoardView::ShowInstant() {
    transform().SetLocalScale({1, 1, 1});
    gameObject().SetActive(true);
}

// Leaves the spawned cells in place; callers that are done with the stage call Clear first.
void AnniversaryStageBoardView::HideInstant() { gameObject().SetActive(false); }

// ---------------------------------------------------------------- header

const AnniversaryHeader::StageHeader* AnniversaryHeader::HeaderAt(int32_t stageId) const {
    if (stageId < 0 || stageId >= static_cast<int32_t>(stageHeaders.size())) return nullptr;
    return &stageHeaders[static_cast<size_t>(stageId)];
}

// Prepares the header for a stage. The stage named by keepStageHeaderVisibleId stays visible
// beside the new one; an id that matches no header keeps none.
void AnniversaryHeader::Init(int32_t stageId, const AnniversaryLayout* currentLayout, int32_t keepStageHeaderVisibleId) {
    // A board transition slides headers about; every build puts them back where they were authored.
    for (StageHeader& h : stageHeaders) {
        auto* rect = h.headerObject ? h.headerObject->GetComponent<platform::RectTransform>() : nullptr;
        if (!rect) continue;
        // The position is recorded once, on the first Init, and reused after that. Recording it
        // again would take a header caught in mid-slide as its authored place.
        if (!h.hasOriginalPosition) {
            h.originalPosition = rect->anchoredPosition();
            h.hasOriginalPosition = true;
        }
        rect->SetAnchoredPosition(h.originalPosition);
    }
    currentStageId = stageId;
    for (int32_t i = 0; i < static_cast<int32_t>(stageHeaders.size()); ++i) {
        StageHeader& h = stageHeaders[static_cast<size_t>(i)];
        // The kept stage is on its way out and should still show the gifts found there, so its
        // icons are left as they are. The others start empty, and MarkGiftCollected fills them
        // again.
        if (i != keepStageHeaderVisibleId)
            for (GiftSlot& slot : h.giftSlots)
                if (slot.icon) slot.icon->gameObject().SetActive(false);
        if (GameObject* object = h.headerObject.Get()) object->SetActive(i == stageId || i == keepStageHeaderVisibleId);
    }
    if (stageId < 0 || stageId >= static_cast<int32_t>(stageHeaders.size())) return;
    const int32_t giftCount = currentLayout ? static_cast<int32_t>(currentLayout->anniversaryGifts.size()) : 0;
    auto& slots = stageHeaders[static_cast<size_t>(stageId)].giftSlots;
    for (int32_t i = 0; i < static_cast<int32_t>(slots.size()); ++i) {
        GiftSlot& slot = slots[static_cast<size_t>(i)];
        // Slots within the layout stay as they are; those beyond it lose both icon and frame. With
        // 3 gifts and 5 slots, slots 3 and 4 are hidden.
        if (i < giftCount) continue;
        if (slot.icon) slot.icon->gameObject().SetActive(false);
        if (slot.slotObject) slot.slotObject->SetActive(false);
    }
}

// Works on the stage last given to Init. The item type is not used: the icon already has its
// sprite. A stage without slots is passed over silently, while a bad index in a stage with slots
// is logged.
void AnniversaryHeader::MarkGiftCollected(int32_t giftIndex, AnniversaryItemType, bool anim) {
    const StageHeader* h = HeaderAt(currentStageId);
    if (!h || h->giftSlots.empty()) return;
    if (giftIndex < 0 || giftIndex >= static_cast<int32_t>(h->giftSlots.size())) {
        Debug::LogWarning("AnniversaryHeader missing slot for gift index " + std::to_string(giftIndex));
        return;
    }
    platform::Image* icon = h->giftSlots[static_cast<size_t>(giftIndex)].icon.Get();
    if (!icon) return;
    Transform* t = &icon->transform();
    // A tween still running on this icon would go on changing the scale set below, so it is
    // stopped first.
    platform::Tweens::Kill(t);
    icon->gameObject().SetActive(true);
    if (!anim) {
        t->SetLocalScale({1, 1, 1});
        return;
    }
    t->SetLocalScale({0.3f, 0.3f, 0.3f});
    // Grows from 0.3 to full size in 0.3 s with a bounce, and is linked to the icon's object so
    // that it does not outlive it.
    platform::DOScale(t, 1.f, 0.3f).SetEase(platform::Ease::OutBounce).SetLink(&icon->gameObject());
}

// Answers the icon's transform even while the icon is hidden, so a gift can be aimed at its slot
// before it is marked collected.
platform::Transform* AnniversaryHeader::GetGiftTargetTransform(int32_t giftIndex) const {
    const StageHeader* h = HeaderAt(currentStageId);
    if (!h || giftIndex < 0 || giftIndex >= static_cast<int32_t>(h->giftSlots.size())) return nullptr;
    platform::Image* icon = h->giftSlots[static_cast<size_t>(giftIndex)].icon.Get();
    return icon ? &icon->transform() : nullptr;
}

platform::RectTransform* AnniversaryHeader::GetStageHeaderRectTransform(int32_t stageId) const {
    const StageHeader* h = HeaderAt(stageId);
    return h && h->headerObject ? h->headerObject->GetComponent<platform::RectTransform>() : nullptr;
}

void AnniversaryHeader::HideStageHeaderInstant(int32_t stageId) {
    const StageHeader* h = HeaderAt(stageId);
    if (h && h->headerObject) h->headerObject->SetActive(false);
}

void AnniversaryHeader::HideAllStageHeadersInstant() {
    for (StageHeader& h : stageHeaders)
        if (h.headerObject) h.headerObject->SetActive(false);
}

// ---------------------------------------------------------------- board view

void AnniversaryBoardView::Awake() {
    // Boards assigned beforehand are kept as they are, in the order given; the search below is for
    // a view that has none.
    if (!stageBoards.empty()) return;
    // True includes inactive children, which is needed because the boards are built hidden.
    std::vector<AnniversaryStageBoardView*> found = gameObject().GetComponentsInChildren<AnniversaryStageBoardView>(true);
    // Ordinal: "Stage10" sorts before "Stage2", so the boards are named to sort in stage order.
    std::stable_sort(found.begin(), found.end(), [](const AnniversaryStageBoardView* a, const AnniversaryStageBoardView* b) {
        // The place in this order is the stage number used by GetStageBoard, so a name out of
        // order would put a stage on the wrong board.
        return a->gameObject().name() < b->gameObject().name();
    });
    for (AnniversaryStageBoardView* board : found) stageBoards.emplace_back(board);
}

// Rebuilds the view from the service's progress. A kept board stays visible with the cells it has,
// for a transition between two stages; the other boards are emptied and hidden.
void AnniversaryBoardView::Generate(std::function<void(int32_t)> onBlockHit, bool initHeader,
                                    int32_t keepStageBoardVisibleId) {
    // Has to come before the progress is read, so that the copy taken next describes an
    // initialised board.
    AnniversaryService::EnsureBoardInitialized();
    const AnniversaryProgressData progress = AnniversaryService::GetProgressData();
    const AnniversaryLayoutConfig* layouts = AnniversaryService::LayoutConfig();
    const AnniversaryLayout* layout = layouts ? layouts->GetLayout(progress.LayoutSet, progress.CurrentStage) : nullptr;
    // Returns before anything is touched, so the view keeps showing what it showed before.
    if (!layout) {
        Debug::LogError("AnniversaryLayout is null!");
        return;
    }
    const int32_t stage = progress.CurrentStage;
    if (initHeader)
        if (AnniversaryHeader* h = header.Get()) h->Init(stage, layout, keepStageBoardVisibleId);

    // Set before the boards are walked; it is null when the stage has no board, which is reported
    // after the others have been hidden.
    currentStageBoard_ = GetStageBoard(stage);
    for (int32_t i = 0; i < static_cast<int32_t>(stageBoards.size()); ++i) {
        AnniversaryStageBoardView* board = stageBoards[static_cast<size_t>(i)].Get();
        if (!board) continue;
        // Showing does not refill a board: the current one is generated below, and the kept one
        // keeps its old cells.
        if (i == stage || i == keepStageBoardVisibleId) {
            board->ShowInstant();
        } else {
            board->Clear();
            board->HideInstant();
        }
    }
    AnniversaryStageBoardView* current = currentStageBoard_.Get();
    if (!current) {
        Debug::LogError("AnniversaryStageBoardView is missing for stage " + std::to_string(stage));
        return;
    }
    current->Generate(layout, &progress, std::move(onBlockHit));
    if (AnniversaryHeader* h = header.Get()) {
        // Init has emptied the icons, so the gifts already found are put back here, without
        // animation. This goes to the header directly, as the board's Generate has already hidden
        // the collected pictures.
        for (int32_t giftIndex : progress.CollectedItemIds) {
            const bool known = giftIndex >= 0 && giftIndex < static_cast<int32_t>(layout->anniversaryGifts.size());
            const AnniversaryItemType type =
                known ? layout->anniversaryGifts[static_cast<size_t>(giftIndex)].itemType : AnniversaryItemType::None;
            h->MarkGiftCollected(giftIndex, type, false);
        }
    }
}

// Null for a stage below zero or beyond the boards, so callers may pass an id that stands for no
// stage.
AnniversaryStageBoardView* AnniversaryBoardView::GetStageBoard(int32_t stageId) const {
    if (stageId < 0 || stageId >= static_cast<int32_t>(stageBoards.size())) return nullptr;
    return stageBoards[static_cast<size_t>(stageId)].Get();
}

AnniversaryStageBoardView* AnniversaryBoardView::CurrentStageBoard() const { return currentStageBoard_.Get(); }

platform::RectTransform* AnniversaryBoardView::GetCurrentStageBoardTransform() const {
    AnniversaryStageBoardView* board = currentStageBoard_.Get();
    return board ? board->GetComponent<platform::RectTransform>() : nullptr;
}

// Null without a current board or once the block is broken; the gift and header lookups below also
// answer null when their target is missing.
platform::Transform* AnniversaryBoardView::GetBlockTransform(int32_t blockId) const {
    AnniversaryStageBoardView* board = currentStageBoard_.Get();
    return board ? board->GetBlockTransform(blockId) : nullptr;
}

platform::Transform* AnniversaryBoardView::GetGiftTransform(int32_t giftId) const {
    AnniversaryStageBoardView* board = currentStageBoard_.Get();
    return board ? board->GetGiftTransform(giftId) : nullptr;
}

platform::Transform* AnniversaryBoardView::GetGiftTargetTransform(int32_t giftId) const {
    AnniversaryHeader* h = header.Get();
    return h ? h->GetGiftTargetTransform(giftId) : nullptr;
}

platform::RectTransform* AnniversaryBoardView::GetStageHeaderRectTransform(int32_t stageId) const {
    AnniversaryHeader* h = header.Get();
    return h ? h->GetStageHeaderRectTransform(stageId) : nullptr;
}

// Hides the gift on the board and shows it in the header together, so that it is not seen in both
// places. The progress is not changed here.
void AnniversaryBoardView::MarkGiftCollected(int32_t giftId, AnniversaryItemType itemType, bool anim) {
    if (AnniversaryStageBoardView* board = currentStageBoard_.Get()) board->SetGiftVisible(giftId, false);
    if (AnniversaryHeader* h = header.Get()) h->MarkGiftCollected(giftId, itemType, anim);
}

// The service breaks the blocks in the progress first and returns their ids; the view then follows
// one by one.
void AnniversaryBoardView::AutoBreakRemainingBlocks(const std::function<void(int32_t)>& beforeBreakBlock) {
    const std::vector<int32_t> broken = AnniversaryService::AutoBreakRemainingBlocksForCompletedStage();
    for (int32_t id : broken) {
        // Called while the block is still on the board, so the callback can ask GetBlockTransform
        // for its place, for example to play an effect there.
        if (beforeBreakBlock) beforeBreakBlock(id);
        // The current board is asked for again on each turn, because the callback may have changed
        // or hidden it.
        if (AnniversaryStageBoardView* board = currentStageBoard_.Get()) board->SetBlockBroken(id);
    }
}

void AnniversaryBoardView::HideStageBoardInstant(int32_t stageId) {
    if (AnniversaryStageBoardView* board = GetStageBoard(stageId)) {
        // The cells go back to the pool before the board is hidden, ready for another stage that
        // uses the same template.
        board->Clear();
        board->HideInstant();
    }
}

void AnniversaryBoardView::HideAllInstant() {
    for (const auto& ref : stageBoards) {
        if (AnniversaryStageBoardView* board = ref.Get()) {
            board->Clear();
            board->HideInstant();
        }
    }
    if (AnniversaryHeader* h = header.Get()) h->HideAllStageHeadersInstant();
    // With no current board, the lookups and MarkGiftCollected pass over the board until the next
    // Generate sets one.
    currentStageBoard_.Reset();
}

AnniversaryHeader* AnniversaryBoardView::Header() const { return header.Get(); }
