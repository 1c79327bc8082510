// The Winter Trinkets board popup: showing, the board built from the saved record, taps, the
// trinkets' flights into the header, the stage change, the stage row, the hint hand, the last
// chance, closing and the developer keys. The template is in WinterTrinketsPopupTemplates.cpp.
#include "events/seasonal/winter_trinkets/ui/WinterTrinketsPopup.h"

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "ads/RuzIRE.h"
#include "analytics/FeatureData.h"
#include "analytics/Metricove.h"
#include "events/EventBusMessages.h"
#include "events/seasonal/winter_trinkets/ChristmasWinterTrinketsEndStepSO.h"
#include "events/seasonal/winter_trinkets/WinterTrinketsConfig.h"
#include "events/seasonal/winter_trinkets/WinterTrinketsLayoutConfig.h"
#include "events/seasonal/winter_trinkets/WinterTrinketsSession.h"
#include "events/seasonal/winter_trinkets/ui/WinterTrinketsEndQuitPopup.h"
#include "events/seasonal/winter_trinkets/ui/WinterTrinketsTutorialPopup.h"
#include "framework/events/GameConst.h"
#include "framework/util/CoroutineUtils.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "home/flow/HomeFlowManager.h"
#include "home/screen/HomeFrame.h"
#include "level_flow/rewards/RewardUtils.h"
#include "platform/anim/Animator.h"
#include "platform/bus/Bus.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/input/Keyboard.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/cloud/EventIds.h"
#include "player_data/record/MiniGameData1.h"
#include "shop/BigRewardType.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "ui_kit/audio/EnumAudio.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/haptics/VibrationType.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/KitTooltipManager.h"
#include "ui_kit/widgets/TooltipContainer.h"

namespace {

// The rules popup is up. Asked every frame while the hint or the last chance waits: the popups the
// manager made are looked at, not every object of the scenes.
bool TutorialShowing() {
    // Without a manager the answer is false, so the last-chance wait that polls this ends at once
    // and does not hang.
    FrameManager* frames = FrameManager::Instance();
    const WinterTrinketsTutorialPopup* tutorial =
        frames ? frames->CheckShowingFrame<WinterTrinketsTutorialPopup>() : nullptr;
    return tutorial && tutorial->gameObject().activeInHierarchy();
}

using platform::Vector2;
using platform::Vector3;

constexpr FeatureType kFeature = FeatureType::christmas_winter_trinkets;
// Vertical travel of the stage change: the new board starts this far above its anchor and the old
// one leaves as far below it.
constexpr float kBoardSlideY = 1100.f;

void PlaySound(EnumAudio audio) {
    if (SettingManager* sound = SettingManager::Find()) sound->PlaySound(audio);
}

void Vibrate(Brontil::Vibration::VibrationType type) { SettingManager::Vibrate(type); }

// Accepts null, so callers pass the Get() of unset or destroyed references without testing them
// first.
void SetActive(platform::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

FeatureData* TrinketsFeature() { return Metricove::Data().GetFeatureData(kFeature); }

const WinterTrinketsLayoutConfig* Layouts() { return WinterTrinketsLayoutConfig::Instance(); }

// Fill of the progress bar, a quarter per finished layout, clamped at both ends: layout 1 gives
// 0.25, layout 3 gives 0.75, and 4 or more gives 1.
float ProgressOf(int32_t layout) { return static_cast<float>(std::min(std::max(layout, 0), 4)) * 0.25f; }

// Counterpart of the PauseFlow call in ShowLastChanceToClaim. Go through ResumeFlowSequence, which
// checks that this popup did pause the flow.
void ResumeEndStepFlow() {
    if (HomeFlowManager::HasInstance()) HomeFlowManager::Instance()->ResumeFlow<ChristmasWinterTrinketsEndStepSO>("");
}

}  // namespace

// ---------------------------------------------------------------- creation

void WinterTrinketsPopup::Awake() {
    platform::Ref<WinterTrinketsPopup> self(this);
    // Wires one button to a member function and skips a button that is not set. The handler tests
    // the popup reference at each click, so a click that comes after the popup is gone does
    // nothing.
    auto bind = [&](KitButton* button, void (WinterTrinketsPopup::*handler)()) {
        if (!button) return;
        button->OnClicked.Add([self, handler] {
            if (WinterTrinketsPopup* popup = self.Get()) (popup->*handler)();
        });
    };
    bind(btnTutorial.Get(), &WinterTrinketsPopup::OnOpenTutorial);
    bind(btnClose.Get(), &WinterTrinketsPopup::OnClose);
    bind(btnContinue.Get(), &WinterTrinketsPopup::OnClickContinue);

    // The stage buttons show the previews the configuration had when the popup was made.
    const WinterTrinketsConfig* config = WinterTrinketsConfig::Instance();
    for (size_t i = 0; i < buttonStages.size(); ++i) {
        // One preview is stored per button slot, even an empty one when the configuration has
        // fewer stages or the button is missing. That keeps stagePreviews_ at the same indexes as
        // buttonStages, which the click handler below depends on.
        RewardPreview preview;
        if (config && i < config->stages.size()) preview = config->stages[i].rewardPreview.Clone();
        stagePreviews_.push_back(preview);
        KitButton* button = buttonStages[i].Get();
        if (!button) continue;
        // Captured by value. The handler looks the preview up by index at click time and does not
        // hold a reference into stagePreviews_, which still grows in this loop and may move its
        // elements.
        const auto index = static_cast<int32_t>(i);
        platform::Ref<platform::Transform> at(&button->transform());
        button->OnClicked.Add([self, index, at] {
            WinterTrinketsPopup* popup = self.Get();
            if (!popup || index >= static_cast<int32_t>(popup->stagePreviews_.size())) return;
            popup->OnClickStage(index, popup->stagePreviews_[index], at.Get());
        });
    }
    // Where each type's image sits inside its template, so a copy and a landed flight go back there.
    for (const ItemObjectUI& item : itemObjects)
        if (platform::Transform* image = item.Image())
            itemImageStartLocalPosDic_.emplace(item.gemType, image->localPosition());
}

// Killing the delayed call also drops its unlock, so closeLocked_ may stay true while the popup is
// hidden; ActionWhenShow clears it on the next show.
void WinterTrinketsPopup::OnDisable() {
    checkCanCloseTween_.Kill();
    flightTween_.Kill();
}

void WinterTrinketsPopup::OnDestroy() {
    checkCanCloseTween_.Kill();
    flightTween_.Kill();
    // The wipe, portal, slide and fade tweens are kept in a list because several run at once
    // during a stage change; they are not ended by a mere disable.
    for (platform::Tween& tween : boardTweens_) tween.Kill();
    boardTweens_.clear();
}

// ---------------------------------------------------------------- show and hide

void WinterTrinketsPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    platform::Ref<WinterTrinketsPopup> self(this);
    // The caller's callback is wrapped so that the tutorial check comes first once the show has
    // completed. The board itself is built by ActionWhenShow right after this call, without
    // waiting for the show animation.
    FrameBase::OnShow(
        [self, onCompleted = std::move(onCompleted)] {
            if (WinterTrinketsPopup* popup = self.Get()) popup->CheckShowTutorial();
            if (onCompleted) onCompleted();
        },
        instant);
    if (FeatureData* feature = TrinketsFeature()) feature->IncreaseOpenIndex();
    Metricove::PushFeatureOpen(kFeature);
    ActionWhenShow();
}

void WinterTrinketsPopup::Hide(std::function<void()> onCompleted, bool instant, bool holdCallback) {
    // Stops the pending unlock of the close button, so it cannot fire on a popup that is going
    // away.
    checkCanCloseTween_.Kill();
    SetActive(handTutorial.Get(), false);
    FrameBase::Hide(std::move(onCompleted), instant, holdCallback);
}

// Brings a reused popup back to a known state. A previous show may have been cut off in the middle
// of a flight or a stage change, so everything those move, show or lock is reset here before the
// board is built from the record.
void WinterTrinketsPopup::ActionWhenShow() {
    // Comes first because ShowLastChanceToClaim, started further down, asks the session whether
    // the end stage is reached.
    WinterTrinketsSession::CheckEndStage();
    for (const auto& header : winterTrinketsHeaders)
        if (WinterTrinketsHeader* h = header.Get()) h->gameObject().SetActive(false);
    // Turning the pooled copies off gives them back, since TakePooled treats an inactive object as
    // free.
    for (auto* pool : {&listPickaxes_, &vfxIceList_, &vfxCollectList_})
        for (const auto& object : *pool) SetActive(object.Get(), false);
    SetActive(handTutorial.Get(), false);
    // A stage change parks the board at kBoardSlideY before sliding it in; if it was interrupted
    // there, the board has to be put back.
    if (platform::RectTransform* board = blockGridRect.Get()) board->SetAnchoredPosition({0, GetBlockGridOffset()});

    currentTimeHint_ = 0.f;
    // Must be false before GenerateGrid runs: while it is true, GenerateGrid leaves the header and
    // the trinkets to the stage change and they would be missing from the board.
    isChangeStage_ = false;
    isClicked_ = false;
    pausedFlow_ = false;
    if (platform::Animator* counter = pickaxesBgAnim.Get()) counter->SetTrigger("Idle");
    // Lifted before ShowLastChanceToClaim is started, since that routine may raise the blocker
    // again for its own message.
    SetActive(maskBlockInput.Get(), false);

    GenerateGrid(false);
    RefreshPickaxes();
    RefreshUI();
    if (KitButton* close = btnClose.Get())
        if (auto* selectable = close->gameObject().GetComponent<platform::Button>()) selectable->SetInteractable(true);
    // The timer is killed before the flag is cleared, so a lock left from the last show cannot act
    // on this one.
    checkCanCloseTween_.Kill();
    closeLocked_ = false;
    StartCoroutine(ShowLastChanceToClaim());
    SetActive(finishedObject.Get(), false);
    SetActive(trinketsChangeScene.Get(), false);
    SetActive(startStageVfx.Get(), false);
    SetActive(portalStageVfx.Get(), false);
}

void WinterTrinketsPopup::CheckShowTutorial() {
    FeatureData* feature = TrinketsFeature();
    // On the very first show the hint is enabled only by the callback handed to the tutorial, so
    // its countdown starts after the rules and not behind them.
    if (WinterTrinketsSession::IsFirstTime()) {
        platform::Ref<WinterTrinketsPopup> self(this);
        if (FrameManager* frames = FrameManager::Instance())
            if (auto* tutorial = frames->Push<WinterTrinketsTutorialPopup>(WinterTrinketsTutorialPopup::TemplateName))
                tutorial->Init([self] {
                    if (WinterTrinketsPopup* popup = self.Get()) {
                        popup->currentTimeHint_ = 0.f;
                        popup->isShowHand_ = true;
                    }
                });
        // Marked as done even when the tutorial could not be pushed, so the first-time branch runs
        // once.
        WinterTrinketsSession::DoneFirstTime();
        if (feature) {
            // The first-show event is sent with the open type Auto and the first action close. The
            // feature's real values are saved before and put back after, so later events are not
            // affected by this one.
            const FeatureData::OpenTypeEnum openType = feature->OpenType;
            const FeatureAction firstAction = feature->FirstAction;
            feature->SetOpenType(FeatureData::OpenTypeEnum::Auto);
            feature->FirstAction = FeatureAction::close;
            Metricove::PushFeatureFirstShow(kFeature);
            feature->SetOpenType(openType);
            feature->FirstAction = firstAction;
        } else {
            Metricove::PushFeatureFirstShow(kFeature);
        }
        // The first-time path ends here and leaves the first-action lock as it is; the reset below
        // belongs to later shows.
        return;
    }
    // The hint also returns on later shows for as long as the session still marks the first stage
    // as new, which ResetTimeShowHint clears.
    if (WinterTrinketsSession::IsNewFirstStage()) {
        currentTimeHint_ = 0.f;
        isShowHand_ = true;
    }
    if (feature) {
        feature->ResetFirstActionLock();
        feature->SetFirstAction(FeatureAction::close);
    }
}

// Resting height of the board, the configured offset while ads may run and 0 without them. The
// show, the end of the slide and the developer reset all take it from here so that they agree.
float WinterTrinketsPopup::GetBlockGridOffset() const { return RuzIRE::IsNoAds() ? 0.f : blockGridOffset; }

// ---------------------------------------------------------------- the board

void WinterTrinketsPopup::ApplyBackgrounds() {
    // Layouts 0 to 2 use the first background and 3 upward the second; a sprite list that is too
    // short leaves the current picture in place.
    const size_t index = layout_ >= 3 ? 1 : 0;
    if (platform::Image* bg = gameplayBg.Get(); bg && index < gameplayBgSprites.size())
        bg->SetSprite(gameplayBgSprites[index]);
    if (index < gameplayBgShadowSprites.size()) {
        if (platform::Image* shadow = gameplayBgShadow.Get()) shadow->SetSprite(gameplayBgShadowSprites[index]);
        if (platform::Image* shadow = gridTempBgShadow.Get()) shadow->SetSprite(gameplayBgShadowSprites[index]);
    }
}

// Rebuilds the whole board from the saved record, so it can be called at any time to bring the
// screen in line with it. The argument only adds the scene change effect; whether the header and
// trinkets are set too depends on isChangeStage_.
void WinterTrinketsPopup::GenerateGrid(bool byStageChange) {
    MiniGameData1* record = MiniGameData1::Instance();
    const WinterTrinketsLayoutConfig* layouts = Layouts();
    layoutSet_ = record ? record->LayoutSet() : 0;
    layout_ = record ? record->Layout() : 0;
    // A set the configuration lacks gives a layoutCount_ of 0, which makes the early return below
    // and the hint treat the board as having no layouts.
    const bool setKnown = layouts && layoutSet_ >= 0 && layoutSet_ < layouts->SetCount();
    layoutCount_ = setKnown
                       ? static_cast<int32_t>(layouts->GetWinterTrinketsLayoutSet(layoutSet_).winterTrinketsLayouts.size())
                       : 0;

    ApplyBackgrounds();
    // Layout 3 is where ApplyBackgrounds switches to the second background, and the effect plays
    // only when it is reached by play, not when the popup opens on it.
    if (layout_ == 3 && byStageChange) {
        SetActive(trinketsChangeScene.Get(), true);
        PlaySound(EnumAudio::wt_change_gameplay);
    }

    // Both counters are filled again by SetItemInfo. During a stage change that comes later, and
    // until then no tap can complete a trinket.
    itemBlocksRemainingDic_.clear();
    currentGemLeft_ = 0;
    if (platform::RectTransform* board = blockGridRect.Get()) board->gameObject().SetActive(true);
    // Blocks stay in the map between layouts, and a smaller layout would otherwise leave those
    // with higher ids on screen.
    for (const auto& [id, block] : winterTrinketsBlocks_)
        if (WinterTrinketsBlock* b = block.Get()) b->gameObject().SetActive(false);
    // Besides clearing the view, this makes every picture available again to TakeItemObject, which
    // picks inactive ones.
    for (const ItemObjectUI& item : itemObjects) SetActive(item.gemObject.Get(), false);

    // Every layout of the set done, or a record the configuration does not know: an empty board.
    if (!record || !setKnown || layout_ < 0 || layout_ >= layoutCount_) return;

    const WinterTrinketsLayout& layout = layouts->GetWinterTrinketsLayout(layoutSet_, layout_);
    if (platform::RectTransform* board = blockGridRect.Get())
        board->SetSizeDelta({blockSize * static_cast<float>(layout.width), blockSize * static_cast<float>(layout.height)});
    gridSize_ = layout.width * layout.height;
    // An empty list is read as a board not started yet and filled with every id of the layout. The
    // list must be filled before it is read below, or all cells would be built as already broken.
    if (record->GetBlockIdLeft().empty()) record->SetBlockLeft(layouts->GetAllBlockIdInLayout(layoutSet_, layout_));

    const std::vector<int32_t>& left = record->GetBlockIdLeft();
    const std::unordered_set<int32_t> standing(left.begin(), left.end());
    platform::Ref<WinterTrinketsPopup> self(this);
    // Every cell gets a block, broken ones too, because SetItemInfo links trinkets to blocks by id
    // and places a picture by its first cell.
    for (int32_t id = 0; id < gridSize_; ++id) {
        WinterTrinketsBlock* block = TakeBlock(id);
        if (!block) continue;
        block->gameObject().SetActive(true);
        // Ids run row by row from the top left, as the layouts' cells assume.
        if (auto* cell = dynamic_cast<platform::RectTransform*>(&block->transform())) {
            // Cell centres are measured from the middle of the board. With blockSize 100 on a 4 by
            // 4 layout, id 5 is column 1, row 1, so x is 150 - 200 = -50 and y is 200 - 150 = 50.
            const float col = static_cast<float>(id % layout.width), row = static_cast<float>(id / layout.width);
            cell->SetAnchoredPosition({(col + 0.5f) * blockSize - blockSize * static_cast<float>(layout.width) / 2.f,
                                       blockSize * static_cast<float>(layout.height) / 2.f - (row + 0.5f) * blockSize});
        }
        if (standing.count(id)) {
            platform::Ref<WinterTrinketsBlock> target(block);
            block->Init([self, target, id] {
                if (WinterTrinketsPopup* popup = self.Get()) popup->HitBlock(target.Get(), id);
            });
        } else {
            // A cell broken earlier: Init comes first because it resets the block to unbroken with
            // its ice shown, and the silent break then hides the ice without sound or vibration.
            block->Init(nullptr);
            block->PushBlock();
            block->BreakBlock(false);
        }
    }
    // The layout is settled now and not later in the frame, because SetItemInfo copies world
    // positions from the blocks.
    if (platform::RectTransform* content = gridContent.Get()) platform::LayoutRebuilder::ForceRebuildLayoutImmediate(content);

    // In a stage change the board is still parked off its place at this point, so
    // ChangeStageAnimation sets the trinkets itself after the slide and the header through its
    // wipe.
    if (!isChangeStage_) {
        SetHeader();
        SetItemInfo(layout.winterTrinketsGems);
    }
}

// Finds the block of a cell or makes it on first use. It returns null when there is no prefab or
// the copy lacks the component, and GenerateGrid then leaves that cell out.
WinterTrinketsBlock* WinterTrinketsPopup::TakeBlock(int32_t id) {
    if (auto found = winterTrinketsBlocks_.find(id); found != winterTrinketsBlocks_.end())
        if (WinterTrinketsBlock* block = found->second.Get()) {
            if (platform::Transform* content = gridContent.Get()) block->transform().SetParent(content, false);
            return block;
        }
    platform::GameObject* prefab = winterTrinketsBlockPref.Get();
    if (!prefab) return nullptr;
    // Without a content holder the block hangs directly under the popup.
    platform::Transform* parent = gridContent.Get() ? static_cast<platform::Transform*>(gridContent.Get()) : &transform();
    platform::GameObject* copy = platform::Instantiate(prefab, parent);
    if (!copy) return nullptr;
    copy->SetName("Block_" + std::to_string(id));
    auto* block = copy->GetComponent<WinterTrinketsBlock>();
    if (!block) return nullptr;
    // Assigned by key and not inserted, so an entry whose block no longer exists is replaced by
    // the new one.
    winterTrinketsBlocks_[id] = block;
    return block;
}

WinterTrinketsBlock* WinterTrinketsPopup::Block(int32_t id) const {
    const auto found = winterTrinketsBlocks_.find(id);
    return found == winterTrinketsBlocks_.end() ? nullptr : found->second.Get();
}

// Gives -1 for a trinket that is not being counted, such as one already collected, which keeps it
// apart from a real count.
int32_t WinterTrinketsPopup::BlocksRemaining(int32_t itemId) const {
    const auto found = itemBlocksRemainingDic_.find(itemId);
    return found == itemBlocksRemainingDic_.end() ? -1 : found->second;
}

// Selects the header by layout number. The old one is hidden and forgotten first, so a layout
// without a header leaves none active. When the stage change has already made the next header
// current, this hides and shows it again and, through Init, frees its slots.
void WinterTrinketsPopup::SetHeader() {
    if (WinterTrinketsHeader* old = currentHeader_.Get()) old->gameObject().SetActive(false);
    currentHeader_.Reset();
    if (layout_ < 0 || layout_ >= static_cast<int32_t>(winterTrinketsHeaders.size())) return;
    WinterTrinketsHeader* header = winterTrinketsHeaders[layout_].Get();
    if (!header) return;
    header->gameObject().SetActive(true);
    header->Init(this);
    currentHeader_ = header;
}

// Returns a free picture of the type, copying the first template when all of them are in use. The
// pointer leads into itemObjects, so it is good only until the next call, which may grow the
// vector; SetItemInfo copies the item into the blocks before asking again.
ItemObjectUI* WinterTrinketsPopup::TakeItemObject(ItemType type) {
    const ItemObjectUI* first = nullptr;
    for (ItemObjectUI& item : itemObjects) {
        if (item.gemType != type) continue;
        if (!first) first = &item;
        // An active object belongs to another trinket of this board. Its object stays active even
        // after its image has landed, so it is not handed out twice on one board.
        const platform::GameObject* object = item.gemObject.Get();
        if (object && !object->activeSelf()) return &item;
    }
    // No template of this type at all, or its object is gone: the trinket is then played without a
    // picture.
    if (!first || !first->gemObject.Get()) return nullptr;
    ItemObjectUI copy;
    copy.name = first->name;
    copy.gemType = type;
    platform::Transform* holder = itemsHolder.Get() ? itemsHolder.Get() : &transform();
    copy.gemObject = platform::Instantiate(first->gemObject.Get(), holder);
    if (!copy.gemObject.Get()) return nullptr;
    if (platform::Transform* image = copy.Image()) {
        // The template may be copied while its own image is in flight, so the image goes back to
        // the local position recorded in Awake.
        const auto start = itemImageStartLocalPosDic_.find(type);
        if (start != itemImageStartLocalPosDic_.end()) image->SetLocalPosition(start->second);
    }
    itemObjects.push_back(std::move(copy));
    return &itemObjects.back();
}

// Links the trinkets of a layout to the blocks above them. A trinket's index in the list is its id
// in the record, on the blocks and in itemBlocksRemainingDic_, so the order of the list must stay
// stable. It adds to currentGemLeft_ and expects GenerateGrid to have set it to 0 before.
void WinterTrinketsPopup::SetItemInfo(const std::vector<WinterTrinketsGem>& gems) {
    MiniGameData1* record = MiniGameData1::Instance();
    if (!record) return;
    for (size_t index = 0; index < gems.size(); ++index) {
        const WinterTrinketsGem& gem = gems[index];
        const auto i = static_cast<int32_t>(index);
        // Collected on an earlier visit: it goes straight to its header slot without effects and
        // is not counted as left to find.
        if (record->IsItemExist(i)) {
            if (WinterTrinketsHeader* header = currentHeader_.Get()) header->PutGemInSlot(header->GetItemSlot(gem.itemType), false);
            continue;
        }
        ItemObjectUI* item = TakeItemObject(gem.itemType);
        if (item) {
            platform::GameObject* object = item->gemObject.Get();
            // A flight moves the picture directly under the popup, so it has to be returned to its
            // holder before it is placed again.
            if (platform::Transform* holder = itemsHolder.Get()) object->transform().SetParent(holder, true);
            object->transform().SetLocalScale({1, 1, 1});
            object->SetActive(true);
            if (platform::Transform* image = item->Image()) {
                // A flight cut short by a hide leaves the image where it was.
                if (const auto start = itemImageStartLocalPosDic_.find(gem.itemType);
                    start != itemImageStartLocalPosDic_.end())
                    image->SetLocalPosition(start->second);
                // A finished flight hides the image and leaves it with the slot's scale and
                // rotation; all three are undone for the next use.
                image->gameObject().SetActive(true);
                image->SetLocalScale({1, 1, 1});
                image->SetLocalRotation(platform::Quaternion(1.f, 0.f, 0.f, 0.f));
            }
            // The first id in gemPosIds is the anchor: the picture is placed at that cell and
            // turned there, so the order of the ids matters.
            if (!gem.gemPosIds.empty())
                if (WinterTrinketsBlock* first = Block(gem.gemPosIds.front()))
                    object->transform().SetPosition(first->GetBlockPosition());
            object->transform().SetLocalEulerAngles({0, 0, gem.RotationZ()});
        }
        int32_t standing = 0;
        for (int32_t cell : gem.gemPosIds) {
            // The range test is needed as well as the lookup, since the map may still hold blocks
            // of an earlier, larger layout.
            WinterTrinketsBlock* block = cell >= 0 && cell < gridSize_ ? Block(cell) : nullptr;
            if (!block) continue;
            // Without a picture the block still gets the type and the id, so its taps are counted
            // and the trinket can be completed.
            if (item) block->SetItem(*item, gem.itemType, i);
            else block->SetItem(ItemObjectUI{"", gem.itemType, {}}, gem.itemType, i);
            if (!block->IsBreak()) ++standing;
        }
        // Only standing blocks count. A trinket over three cells with one already broken is stored
        // as 2, and CheckTakeGem counts that down as the others are hit.
        if (standing > 0) {
            itemBlocksRemainingDic_[i] = standing;
            ++currentGemLeft_;
        }
    }
}

// ---------------------------------------------------------------- a tap

void WinterTrinketsPopup::HitBlock(WinterTrinketsBlock* block, int32_t id) {
    MiniGameData1* record = MiniGameData1::Instance();
    if (!block || !record) return;
    // Leaves before PushBlock, so the block goes on taking taps and can be hit once the player has
    // pickaxes again.
    if (record->Pickaxes() < 1) {
        KitTooltipManager::Show(TMPLocalizeUtils::GetLocalizedString(NoPickaxeTerm), 3.f);
        return;
    }
    // The ice breaks only 0.3 seconds later, so taps are stopped now; otherwise a quick second tap
    // would spend another pickaxe on the same block.
    block->PushBlock();
    // The record changes at the tap and does not wait for the animation, so a popup hidden in
    // between is rebuilt with this cell broken.
    record->RemoveBlockLeftId(id);
    record->GrandPickaxes(-1);
    RefreshPickaxes();
    // Forced, because a tap shows that the player knows what to do, whether or not the hand had
    // come up yet.
    ResetTimeShowHint(true);

    platform::GameObject* pickaxe = TakePooled(listPickaxes_, axes.Get(), pickaxesHolder.Get(), true);
    if (pickaxe) {
        // Placed before it is shown, so the swing does not appear for a moment at its last
        // position.
        pickaxe->transform().SetPosition(block->GetBlockPosition());
        pickaxe->SetActive(true);
        StartCoroutine(HidePickaxeLater(pickaxe));
    }

    platform::Ref<WinterTrinketsPopup> self(this);
    platform::Ref<WinterTrinketsBlock> target(block);
    // The delay lets the pickaxe swing before the ice gives way. Both references are tested
    // afterwards, as the popup or the block may be gone by then.
    CoroutineUtils::WaitInvoke(this, 0.3f, [self, target] {
        WinterTrinketsPopup* popup = self.Get();
        WinterTrinketsBlock* hit = target.Get();
        if (!popup || !hit) return;
        hit->BreakBlock(true);
        popup->VfxIce(hit->GetBlockPosition());
        popup->CheckNotEffectToClose();
    });
    const ItemObjectUI* item = block->GetItemObjectUI();
    // Counted at the tap and not at the break, so quick taps on several blocks are counted in
    // order. A block with no trinket has an id that is not in the dictionary, and the call does
    // nothing.
    CheckTakeGem(item, block->ItemId());
    // Locks closing from the tap on; the delayed break above renews the lock.
    CheckNotEffectToClose();

    if (FeatureData* feature = TrinketsFeature()) {
        feature->ResetFirstActionLock();
        feature->SetFirstAction(FeatureAction::proceed);
    }
    Metricove::PushEventResourceSpend(ResourceType::item, "christmas_trinkets_pickaxes", 1, "use",
                                      "christmas_trinkets_pickaxes");
}

// The reference is taken by value, so it lives in the coroutine's own frame for the whole wait.
// Turning the object off also returns it to the pool.
platform::Routine WinterTrinketsPopup::HidePickaxeLater(platform::Ref<platform::GameObject> pickaxe) {
    co_await platform::WaitForSeconds{pickaxeAnimSeconds};
    SetActive(pickaxe.Get(), false);
}

platform::GameObject* WinterTrinketsPopup::TakePooled(std::vector<platform::Ref<platform::GameObject>>& pool,
                                                       platform::GameObject* prefab, platform::Transform* holder,
                                                       bool lastInactive) {
    // Entries whose object has been destroyed are passed over.
    auto inactive = [](const platform::Ref<platform::GameObject>& object) {
        return object.Get() && !object->activeSelf();
    };
    if (lastInactive) {
        for (auto it = pool.rbegin(); it != pool.rend(); ++it)
            if (inactive(*it)) return it->Get();
    } else {
        for (const auto& object : pool)
            if (inactive(object)) return object.Get();
    }
    if (!prefab) return nullptr;
    platform::GameObject* copy = platform::Instantiate(prefab, holder ? holder : &transform());
    if (!copy) return nullptr;
    // A new copy is handed out inactive, just like a reused one. The caller must activate it
    // before the next request to this pool, or it would be given the same object again.
    copy->SetActive(false);
    pool.emplace_back(copy);
    return copy;
}

void WinterTrinketsPopup::VfxIce(Vector3 position) {
    if (platform::GameObject* effect = TakePooled(vfxIceList_, vfxIcePref.Get(), vfxIceHolder.Get(), false)) {
        // Moved before activation, so an effect that starts on activation starts in the right
        // place.
        effect->transform().SetPosition(position);
        effect->SetActive(true);
    }
}

void WinterTrinketsPopup::VfxCollect(Vector3 position) {
    if (platform::GameObject* effect = TakePooled(vfxCollectList_, vfxCollectPref.Get(), vfxHolder.Get(), false)) {
        effect->transform().SetPosition(position);
        effect->SetActive(true);
    }
}

// Holds the close button for timeCheckCanClose after the latest effect. Each call restarts the
// timer: a tap locks at 0 and its break renews the lock at 0.3 seconds, so the button returns at
// 0.3 plus timeCheckCanClose, or later if a flight renews it again. The button state and
// closeLocked_ change together.
void WinterTrinketsPopup::CheckNotEffectToClose() {
    KitButton* close = btnClose.Get();
    auto* selectable = close ? close->gameObject().GetComponent<platform::Button>() : nullptr;
    if (selectable) selectable->SetInteractable(false);
    closeLocked_ = true;
    checkCanCloseTween_.Kill();
    platform::Ref<WinterTrinketsPopup> self(this);
    platform::Ref<platform::Button> target(selectable);
    checkCanCloseTween_ = platform::Tweens::DelayedCall(timeCheckCanClose, [self, target] {
        if (platform::Button* button = target.Get()) button->SetInteractable(true);
        if (WinterTrinketsPopup* popup = self.Get()) popup->closeLocked_ = false;
    }, false);
}

bool WinterTrinketsPopup::CanClose() const { return !closeLocked_; }

// Counts one broken cell against its trinket, and on the last one collects the trinket and perhaps
// finishes the layout. The record is updated here, ahead of every animation, so what follows on
// screen only shows what has already happened.
void WinterTrinketsPopup::CheckTakeGem(const ItemObjectUI* item, int32_t itemId) {
    const auto found = itemBlocksRemainingDic_.find(itemId);
    if (found == itemBlocksRemainingDic_.end()) return;
    // A stored 3 becomes 2 and the method stops; a stored 1 becomes 0 and the trinket is free.
    if (--found->second >= 1) return;

    MiniGameData1* record = MiniGameData1::Instance();
    --currentGemLeft_;
    // From now on a rebuilt board shows this trinket in the header, even if its flight is never
    // finished.
    if (record) record->AddItemReward(itemId);
    bool completes = false;
    if (currentGemLeft_ <= 0) {
        completes = true;
        // layout_ moves on before the animation, so ChangeStageAnimation finds the new number
        // there and takes one off to get the finished stage. currentHeader_ still belongs to the
        // finished layout, which is what the slot lookup below needs.
        ++layout_;
        // Stays up through the flight and the whole stage change, so no tap reaches the old board;
        // HideInputBlockerAfter takes it down at the end.
        SetActive(maskBlockInput.Get(), true);
        if (platform::Animator* counter = pickaxesBgAnim.Get()) counter->SetTrigger("Hide");
        if (record) {
            // The new layout, the cleared block list and the cleared trinkets belong together and
            // are saved in one go; the ids of the old board mean nothing on the next one.
            record->SetLayout(layout_);
            record->ResetBlockIdLeft();
            record->ResetItemReward();
            MiniGameData1::Save();
        }
    }
    itemBlocksRemainingDic_.erase(found);
    GemSlot slot;
    // The slot is taken now and not on landing, so two trinkets of one type in the air at the same
    // time get different free slots.
    if (WinterTrinketsHeader* header = currentHeader_.Get()) slot = header->GetItemSlot(item ? item->gemType : ItemType::None);
    if (item && item->gemObject.Get()) {
        // The flight carries the completes flag and starts the stage change when it lands, so the
        // last trinket is seen reaching the header first.
        SetEffectGemFly(*item, slot, completes);
    } else {
        // Nothing to fly (a layout without pictures): land at once.
        if (WinterTrinketsHeader* header = currentHeader_.Get()) header->PutGemInSlot(slot, true);
        if (completes) StartCoroutine(ChangeStageAnimation());
    }
}

// The item and the slot are taken by value: the delayed callbacks run long after the block's own
// item may have been replaced.
void WinterTrinketsPopup::SetEffectGemFly(ItemObjectUI item, GemSlot slot, bool completesLayout) {
    platform::GameObject* object = item.gemObject.Get();
    platform::Transform* image = item.Image();
    if (!object || !image) return;
    platform::Ref<WinterTrinketsPopup> self(this);
    platform::Ref<platform::GameObject> flying(object);
    platform::Ref<platform::Transform> picture(image);

    CoroutineUtils::WaitInvoke(this, kFlightStart, [self, flying] {
        WinterTrinketsPopup* popup = self.Get();
        if (!popup) return;
        // Reparented with its world position kept, so the picture does not jump when it leaves the
        // board.
        if (platform::GameObject* gem = flying.Get()) gem->transform().SetParent(&popup->transform(), true);
        PlaySound(EnumAudio::wt_found_trinkets);
        popup->CheckNotEffectToClose();
    });

    const float startY = image->position().y;
    // The appended steps run one after another and the joined ones alongside the last move. After
    // kFlightStart they take 0.3 + 0.1 + 0.1 + 0.3 + 0.5 = 1.3 seconds until the landing.
    platform::Sequence flight = platform::Tweens::Sequence();
    flight.AppendInterval(kFlightStart);
    flight.Append(platform::DOScale(image, 1.5f, 0.3f).OnComplete(
        [] { Vibrate(Brontil::Vibration::VibrationType::ImpactLight); }));
    flight.Append(platform::DOScale(image, 1.f, 0.1f));
    flight.Append(platform::DOScale(image, 1.3f, 0.1f));
    flight.Append(platform::DOMoveY(image, startY - 50.f, 0.3f).SetEase(platform::Ease::OutQuad).OnComplete(
        [] { PlaySound(EnumAudio::wt_swish_trinkets); }));
    flight.Append(platform::DOMove(image, slot.GetItemPos(), 0.5f).SetEase(platform::Ease::InQuad));
    // The turn is shorter than the move it joins, so the picture is already straight in its slot's
    // angle 0.2 seconds before it arrives.
    flight.Join(platform::DORotate(image, {0, 0, slot.GetRotation()}, 0.3f).SetEase(platform::Ease::InQuad));
    flight.Join(platform::DOScale(image, slot.GetScale(), 0.5f).SetEase(platform::Ease::InQuad));
    const ItemType type = item.gemType;
    flight.OnComplete([self, slot, picture, type, completesLayout] {
        WinterTrinketsPopup* popup = self.Get();
        if (!popup) return;
        popup->CheckNotEffectToClose();
        if (WinterTrinketsHeader* header = popup->currentHeader_.Get()) header->PutGemInSlot(slot, true);
        // The slot shows its own trinket now, so the flown image is hidden and sent back to its
        // start. The object around it stays active, which keeps it reserved until the next
        // GenerateGrid.
        if (platform::Transform* moved = picture.Get()) {
            moved->gameObject().SetActive(false);
            const auto start = popup->itemImageStartLocalPosDic_.find(type);
            moved->SetLocalPosition(start != popup->itemImageStartLocalPosDic_.end() ? start->second : Vector3{0, 0, 0});
        }
        if (completesLayout) popup->StartCoroutine(popup->ChangeStageAnimation());
    });
    flight.SetLink(&gameObject());
    flightTween_ = flight;
}

// ---------------------------------------------------------------- the stage change

platform::Routine WinterTrinketsPopup::ChangeStageAnimation() {
    // While this is set the hint stays quiet and GenerateGrid leaves the header and trinkets to
    // this routine.
    isChangeStage_ = true;
    // Finished tweens are dropped here, so the list does not grow with every stage.
    std::erase_if(boardTweens_, [](const platform::Tween& tween) { return !tween.IsActive(); });
    // Copied because the routine runs over many seconds while GenerateGrid reads layout_ anew from
    // the record. After the first layout L is 1, the layout to play next, and stage is 0, the one
    // just finished.
    const int32_t L = layout_;
    const int32_t stage = L - 1;
    MiniGameData1* record = MiniGameData1::Instance();
    if (L <= layoutCount_) {
        // The last layout of the set. The pickaxes are reset before the rewards are granted, so
        // any that this stage pays are not wiped.
        if (L == layoutCount_) {
            WinterTrinketsSession::FinishSession();
            if (record) record->ResetPickaxes();
            RefreshPickaxes();
            platform::Bus::Send(CycleWindowUpdatedEvent{EventIds::ChristmasMinigame});
        }
        // The claim is recorded and the reward granted before the first wait, so hiding the popup
        // during the animation does not cost the player the reward.
        if (record) record->ClamedStage(stage);
        if (FeatureData* feature = TrinketsFeature()) feature->SetStage(L);
        Metricove::PushFeatureStage(kFeature);
        if (const WinterTrinketsConfig* config = WinterTrinketsConfig::Instance();
            config && stage >= 0 && stage < static_cast<int32_t>(config->stages.size())) {
            const RewardPreview& preview = config->GetWinterTrinketsStageEntry(stage).rewardPreview;
            if (preview.rewards)
                RewardUtils::GrantRewards(*preview.rewards, "reward", WinterTrinketsConfig::StagePlacement(stage), true,
                                          false, true);
        }
        // A stage may pay pickaxes: the counter shows what the record holds.
        RefreshPickaxes();
        PlayStageAnim(stage, giftAnimActive);
    }

    // Not forced: it puts the hint away only if the hand is on screen.
    ResetTimeShowHint(false);
    if (platform::GameObject* vfx = winStageVfx.Get()) {
        if (WinterTrinketsHeader* header = currentHeader_.Get()) vfx->transform().SetPosition(header->GetWinStageVfxPos());
        vfx->SetActive(true);
    }
    PlaySound(EnumAudio::wt_tree_complete);
    co_await platform::WaitForSeconds{0.5f};

    if (L < layoutCount_)
        if (WinterTrinketsHeader* header = currentHeader_.Get()) header->ChangeColorHeaderAnim(2.f, colorHeaderChangeStage);
    // Runs beside the waits below. They add up to 0.6 + 1.65 = 2.25 seconds, so the sound comes
    // 0.75 seconds before the stage gets its tick.
    CoroutineUtils::WaitInvoke(this, 1.5f, [] { PlaySound(EnumAudio::wt_finish_stage); });
    co_await platform::WaitForSeconds{0.6f};

    bool brokeAny = false;
    for (const auto& [id, ref] : winterTrinketsBlocks_) {
        WinterTrinketsBlock* block = ref.Get();
        // Skips blocks kept from a larger layout, inactive ones and those already broken, leaving
        // the ice that still covers empty cells.
        if (!block || id >= gridSize_ || !block->gameObject().activeSelf() || block->IsBreak()) continue;
        block->PushBlock();
        block->BreakBlock(false);
        VfxIce(block->GetBlockPosition());
        brokeAny = true;
    }
    // Played once for the whole board, since the breaks above are silent.
    if (brokeAny) PlaySound(EnumAudio::wt_ice_break);
    if (platform::GameObject* portal = portalStageVfx.Get()) {
        // Shown at zero size for now; it is scaled up only after the reward popup has been closed.
        portal->transform().SetLocalScale({0, 0, 0});
        portal->SetActive(true);
    }
    co_await platform::WaitForSeconds{1.65f};

    if (stage >= 0 && stage < static_cast<int32_t>(highlightStages.size())) SetActive(highlightStages[stage].Get(), false);
    if (stage >= 0 && stage < static_cast<int32_t>(tickedObjects.size())) SetActive(tickedObjects[stage].Get(), true);
    PlayStageAnim(stage, giftAnimIdle);
    if (L < layoutCount_) {
        // Holds the routine until the player closes the reward popup. For the last stage
        // ClaimFinalStageAnimation shows it, after the board has left.
        co_await ShowRewardSuccess(stage);

        platform::Ref<WinterTrinketsPopup> self(this);
        // Records whether the wipe will call SetHeader when it ends; if not, it has to be called
        // directly below.
        bool wiping = false;
        if (WinterTrinketsHeader* header = currentHeader_.Get()) {
            header->ShowVFX(false);
            if (platform::RectTransform* mask = header->MaskHeader()) {
                wiping = true;
                platform::Ref<platform::RectTransform> wipe(mask);
                mask->SetSizeDelta({0, 0});
                mask->gameObject().SetActive(true);
                Vibrate(Brontil::Vibration::VibrationType::ImpactMedium);
                boardTweens_.push_back(platform::DOSizeDelta(mask, {2500, 2500}, 2.f)
                                           .SetEase(platform::Ease::InCirc)
                                           .OnComplete([self, wipe] {
                                               // The mask is returned to zero size and hidden,
                                               // ready for the next time this header is used.
                                               if (platform::RectTransform* m = wipe.Get()) {
                                                   m->SetSizeDelta({0, 0});
                                                   m->gameObject().SetActive(false);
                                               }
                                               // Comes at 2 seconds. The waits before SetItemInfo
                                               // add up to 1 + 0.2 + 0.6 + 0.5 = 2.3 seconds, so
                                               // the slots are set up before any trinket is put
                                               // into them.
                                               if (WinterTrinketsPopup* popup = self.Get()) popup->SetHeader();
                                           }));
            }
        }
        if (platform::GameObject* portal = portalStageVfx.Get()) {
            platform::Ref<platform::GameObject> p(portal);
            boardTweens_.push_back(platform::DOScale(&portal->transform(), 7.5f, 2.f)
                                       .SetEase(platform::Ease::InCirc)
                                       .OnComplete([self, p] {
                                           SetActive(p.Get(), false);
                                           if (WinterTrinketsPopup* popup = self.Get())
                                               SetActive(popup->startStageVfx.Get(), true);
                                       }));
        }
        PlaySound(EnumAudio::wt_change_stage);
        if (L < static_cast<int32_t>(winterTrinketsHeaders.size()))
            if (WinterTrinketsHeader* next = winterTrinketsHeaders[L].Get()) {
                // Only the picture changes here. The next header is current from now on but is not
                // initialised until SetHeader runs.
                if (WinterTrinketsHeader* old = currentHeader_.Get(); old && old != next) old->gameObject().SetActive(false);
                next->gameObject().SetActive(true);
                currentHeader_ = next;
            }
        // Without a wipe the next header is set up at once (its slots refilled).
        if (!wiping) SetHeader();
    }

    // The old board slides out under the dimming while the next one (or nothing) comes in.
    platform::Image* dim = maskBlackImg.Get();
    if (dim) {
        dim->gameObject().SetActive(true);
        platform::WaitUntil faded = platform::DOFade(dim, 0.8f, 1.f).WaitForCompletion();
        co_await faded;
    } else {
        // Lasts as long as the fade would, so the later steps keep their timing when there is no
        // dimming image.
        co_await platform::WaitForSeconds{1.f};
    }
    co_await platform::WaitForSeconds{0.2f};
    SetActive(winStageVfx.Get(), false);
    platform::RectTransform* board = blockGridRect.Get();
    if (platform::RectTransform* temp = gridTemp.Get(); temp && board) {
        temp->SetAnchoredPosition(board->anchoredPosition());
        temp->SetSizeDelta(board->sizeDelta());
        temp->gameObject().SetActive(true);
    }
    if (board) board->SetAnchoredPosition({0, kBoardSlideY});
    if (L < layoutCount_) GenerateGrid(true);
    else if (board) board->gameObject().SetActive(false);
    // The bar grows to the value that RefreshUI sets directly later; L of 2 fills it to a half.
    if (platform::Image* fill = progressFill.Get())
        boardTweens_.push_back(platform::DOFillAmount(fill, ProgressOf(L), 0.5f).SetDelay(0.1f));
    co_await platform::WaitForSeconds{0.6f};

    if (platform::RectTransform* temp = gridTemp.Get())
        boardTweens_.push_back(platform::DOAnchorPos(temp, {0, -kBoardSlideY}, 0.5f));
    if (dim) boardTweens_.push_back(platform::DOFade(dim, 0.f, 0.7f).SetDelay(0.3f).SetEase(platform::Ease::Linear));
    if (board) {
        // The trinkets below are placed by the blocks' world positions, so the board must have
        // arrived before they are set.
        platform::WaitUntil arrived = platform::DOAnchorPos(board, {0, GetBlockGridOffset()}, 0.5f).WaitForCompletion();
        co_await arrived;
    } else {
        co_await platform::WaitForSeconds{0.5f};
    }

    if (L < layoutCount_) {
        if (const WinterTrinketsLayoutConfig* layouts = Layouts(); layouts && L < layoutCount_)
            SetItemInfo(layouts->GetWinterTrinketsLayout(layoutSet_, L).winterTrinketsGems);
        if (platform::Animator* counter = pickaxesBgAnim.Get()) counter->SetTrigger("Show");
        RefreshUI();
        // Taps are let through a second after the board is ready, not at once.
        HideInputBlockerAfter(1.f);
        isChangeStage_ = false;
    } else {
        isChangeStage_ = false;
        // isChangeStage_ is already cleared; the input blocker stays up until the routine started
        // here lowers it.
        StartCoroutine(ClaimFinalStageAnimation());
    }
}

platform::Routine WinterTrinketsPopup::ClaimFinalStageAnimation() {
    if (platform::RectTransform* board = blockGridRect.Get()) board->gameObject().SetActive(false);
    // layout_ is one past the last stage at this point, so the finished stage is the one before
    // it.
    co_await ShowRewardSuccess(layout_ - 1);
    RefreshUI();
    SetActive(finishedObject.Get(), true);
    PlaySound(EnumAudio::wt_fireworks);
    GameConst::InvokeChangeWinterTrinkets({});
    HideInputBlockerAfter(0.5f);
}

// Shows a stage's rewards and returns when the player has closed the popup. An unknown stage or a
// popup that does not appear ends it at once, so a stage change waiting on it goes on.
platform::Routine WinterTrinketsPopup::ShowRewardSuccess(int32_t id) {
    const WinterTrinketsConfig* config = WinterTrinketsConfig::Instance();
    if (!config || id < 0 || id >= static_cast<int32_t>(config->stages.size())) co_return;
    const RewardPreview& preview = config->GetWinterTrinketsStageEntry(id).rewardPreview;
    RewardUtils::ShowRewardSuccessfulPopup(preview.rewards.value_or(std::vector<Reward>{}), BigRewardType::WinterTrinkets,
                                           nullptr, false, nullptr, "");
    // The popup is looked up by type, because the call above is not used for any handle to it.
    platform::Ref<PurchaseSuccessPopup> shown(platform::FindObjectOfType<PurchaseSuccessPopup>());
    if (!shown.Get()) co_return;
    platform::WaitUntil hidden{[shown] {
        const PurchaseSuccessPopup* popup = shown.Get();
        // A destroyed popup counts as closed just like a hidden one; otherwise the wait would
        // never end.
        return !popup || !popup->gameObject().activeSelf();
    }};
    co_await hidden;
}

// There is one blocker and no count of who raised it, so any call lowers it when its time is up,
// whoever put it up.
void WinterTrinketsPopup::HideInputBlockerAfter(float seconds) {
    platform::Ref<WinterTrinketsPopup> self(this);
    CoroutineUtils::WaitInvoke(this, seconds, [self] {
        if (WinterTrinketsPopup* popup = self.Get()) SetActive(popup->maskBlockInput.Get(), false);
    });
}

void WinterTrinketsPopup::PlayStageAnim(int32_t index, const std::string& state) {
    if (index < 0 || index >= static_cast<int32_t>(buttonStageAnims.size())) return;
    if (platform::Animator* animator = buttonStageAnims[index].Get()) animator->Play(state);
}

// ---------------------------------------------------------------- the stage row

void WinterTrinketsPopup::RefreshUI() {
    // Skipped while the popup is inactive; ActionWhenShow refreshes the row on the next show.
    if (gameObject().activeInHierarchy()) StartCoroutine(RefreshUICor());
}

platform::Routine WinterTrinketsPopup::RefreshUICor() {
    const MiniGameData1* record = MiniGameData1::Instance();
    for (size_t i = 0; i < buttonStages.size(); ++i) {
        const auto index = static_cast<int32_t>(i);
        if (i < tickedObjects.size()) SetActive(tickedObjects[i].Get(), record && record->IsClaimedStage(index));
        // The stage being played is the lit one. When layout_ is past the last button, none is
        // lit.
        if (i < highlightStages.size()) SetActive(highlightStages[i].Get(), index == layout_);
        PlayStageAnim(index, giftAnimIdle);
    }
    if (platform::Image* dim = maskBlackImg.Get()) dim->gameObject().SetActive(false);
    if (platform::RectTransform* temp = gridTemp.Get()) temp->gameObject().SetActive(false);
    if (platform::Image* fill = progressFill.Get()) fill->SetFillAmount(ProgressOf(layout_));
    co_await platform::WaitForEndOfFrame{};
}

void WinterTrinketsPopup::OnClickStage(int32_t index, const RewardPreview& preview, platform::Transform* button) {
    const MiniGameData1* record = MiniGameData1::Instance();
    // Without a record no stage counts as claimed and the reward preview is shown.
    if (record && record->IsClaimedStage(index)) {
        KitTooltipManager::Show(TMPLocalizeUtils::GetLocalizedString(ClaimedTerm), 3.f);
    } else {
        RuzIRE::AddTrackingEventFirebase("christmas_trinket_inspect");
        platform::GameObject* pivot = button ? &button->gameObject() : nullptr;
        // The tooltip points at the button's picture when it has one and at the whole button
        // otherwise.
        if (button)
            if (auto* kit = button->gameObject().GetComponent<KitButton>(); kit && kit->buttonImage.Get())
                pivot = &kit->buttonImage->gameObject();
        if (TooltipContainer* tooltip = TooltipContainer::GetOrCreate())
            tooltip->SetContent(preview.rewards.value_or(std::vector<Reward>{}), pivot, false, 5, 0, -1, {0, 0}, {0, 0});
    }
    RefreshUI();
}

// ---------------------------------------------------------------- hint, pickaxes, keys

void WinterTrinketsPopup::Update() {
    ShowHint();
    ReadDeveloperKeys();
}

void WinterTrinketsPopup::ShowHint() {
    if (!isShowHand_ || isChangeStage_) return;
    const MiniGameData1* record = MiniGameData1::Instance();
    // The hint belongs to the first layout and needs a pickaxe to make sense. An unknown set has a
    // layoutCount_ of 0, so even layout 0 stops here.
    if (layout_ != 0 || layout_ >= layoutCount_ || !record || record->Pickaxes() < 1) return;
    // Asked before the time is added, so the countdown stands still while the rules are up.
    if (TutorialShowing()) return;
    currentTimeHint_ += platform::Time::deltaTime();
    platform::GameObject* hand = handTutorial.Get();
    if (currentTimeHint_ < timeHint || !hand || hand->activeSelf()) return;
    // The hand goes to the lowest id that is unbroken and still takes taps, which on a fresh board
    // is the top left cell.
    for (int32_t id = 0; id < gridSize_; ++id) {
        const WinterTrinketsBlock* block = Block(id);
        if (!block || block->IsBreak() || !block->TakesTaps()) continue;
        hand->transform().SetPosition(block->GetBlockPosition());
        hand->SetActive(true);
        return;
    }
}

// Ends the hint. A tap forces it; the stage change does not, so a hint still counting down is left
// alone then.
void WinterTrinketsPopup::ResetTimeShowHint(bool force) {
    platform::GameObject* hand = handTutorial.Get();
    // Read before the hand is hidden, because the tracking event below is sent only if the player
    // saw it.
    const bool handShowing = hand && hand->activeSelf();
    if (!force && !(isShowHand_ && handShowing)) return;
    // Without this CheckShowTutorial would enable the hint again on the next show.
    WinterTrinketsSession::ClearNewFirstStage();
    isShowHand_ = false;
    if (hand) hand->SetActive(false);
    if (handShowing) RuzIRE::AddTrackingEventFirebase("christmas_trinket_hand_tutorial");
    currentTimeHint_ = 0.f;
}

// The counter is a copy of the record's number, so this has to be called after each change to the
// pickaxes.
void WinterTrinketsPopup::RefreshPickaxes() {
    const MiniGameData1* record = MiniGameData1::Instance();
    pickaxesAmount_ = record ? record->Pickaxes() : 0;
    if (platform::Text* text = pickaxesAmountText.Get()) text->SetText(std::to_string(pickaxesAmount_));
}

void WinterTrinketsPopup::ReadDeveloperKeys() {
    // Shortcuts of the developer builds only (the keyboard answers nothing in a release build).
    if (!platform::Application::isDevelopmentBuild()) return;
    MiniGameData1* record = MiniGameData1::Instance();
    if (!record) return;
    if (platform::Keyboard::GetKeyDown(platform::KeyCode::A)) {
        record->GrandPickaxes(10);
        RefreshPickaxes();
    }
    if (platform::Keyboard::GetKeyDown(platform::KeyCode::T)) {
        // Starts the current layout again: with the blocks and trinkets reset, GenerateGrid builds
        // it as new.
        record->ResetBlockIdLeft();
        record->ResetItemReward();
        GenerateGrid(false);
    }
    if (platform::Keyboard::GetKeyDown(platform::KeyCode::R)) {
        for (const auto& header : winterTrinketsHeaders)
            if (WinterTrinketsHeader* h = header.Get()) {
                h->ChangeColorHeaderAnim(0.f, {1, 1, 1, 1});
                for (const auto& image : h->headerImages)
                    if (platform::Image* picture = image.Get()) picture->SetColor({1, 1, 1, 1});
                h->gameObject().SetActive(false);
            }
        record->SetLayout(0);
        record->ResetBlockIdLeft();
        record->ResetItemReward();
        record->ResetClaimedStage();
        MiniGameData1::Save();
        // Any stage change running ends here.
        StopAllCoroutines();
        // The coroutines are stopped first, so none of them can start a new tween after these are
        // killed.
        flightTween_.Kill();
        for (platform::Tween& tween : boardTweens_) tween.Kill();
        boardTweens_.clear();
        // Has to be cleared before GenerateGrid below, which otherwise skips the header and the
        // trinkets. The routine that would have cleared it was just stopped.
        isChangeStage_ = false;
        // The delayed call that would lower the blocker may have been stopped as well, so it is
        // lowered by hand.
        SetActive(maskBlockInput.Get(), false);
        if (platform::RectTransform* board = blockGridRect.Get()) board->SetAnchoredPosition({0, GetBlockGridOffset()});
        GenerateGrid(false);
        RefreshUI();
    }
}

// ---------------------------------------------------------------- last chance and closing

platform::Routine WinterTrinketsPopup::ShowLastChanceToClaim() {
    const MiniGameData1* record = MiniGameData1::Instance();
    // The message is for a player whose time is up but who still has pickaxes; in other cases
    // neither the flow nor the input is touched.
    if (!WinterTrinketsSession::IsEndStage() || !record || record->Pickaxes() < 1) co_return;
    SetActive(maskBlockInput.Get(), true);
    // Remembers that the flow was paused from here, so ResumeFlowSequence knows there is something
    // to resume.
    pausedFlow_ = true;
    if (HomeFlowManager::HasInstance()) HomeFlowManager::Instance()->PauseFlow<ChristmasWinterTrinketsEndStepSO>("");
    co_await platform::WaitForSeconds{0.5f};
    platform::WaitWhile tutorialUp{[] { return TutorialShowing(); }};
    co_await tutorialUp;
    if (TooltipContainer* tooltip = TooltipContainer::GetOrCreate())
        tooltip->SetContent(TMPLocalizeUtils::GetLocalizedString(LastChanceTerm), timeContainerBg.Get(), 800.f, false);
    // The board is blocked for at least 0.5 + 0.5 = 1 second in all, and longer while the rules
    // popup is open.
    HideInputBlockerAfter(0.5f);
}

void WinterTrinketsPopup::OnClose() {
    // Shared with OnClickContinue, so only the first of the two buttons acts. It is released by
    // the next show or when the player chooses to stay.
    if (isClicked_) return;
    isClicked_ = true;
    WinterTrinketsSession::CheckEndStage();
    // With no payload in the session there is nothing to end, so the popup simply closes.
    if (!WinterTrinketsSession::HasPayload()) {
        Metricove::PushFeatureClose(kFeature);
        Hide();
        return;
    }
    const MiniGameData1* record = MiniGameData1::Instance();
    // Read before EndSessionByTime, so whatever that call does to the record cannot change the
    // answer.
    const bool pickaxesLeft = record && record->Pickaxes() > 0;
    const bool timeUp = WinterTrinketsSession::EndSessionByTime();
    if (timeUp && pickaxesLeft) {
        platform::Ref<WinterTrinketsPopup> self(this);
        // Staying only releases the click guard; the session and the pickaxes are left as they
        // are, and the player is asked again at the next close.
        auto stay = [self] {
            if (WinterTrinketsPopup* popup = self.Get()) popup->isClicked_ = false;
        };
        auto quit = [self] {
            WinterTrinketsPopup* popup = self.Get();
            if (!popup) return;
            popup->Hide();
            RuzIRE::AddTrackingEventFirebase("christmas_trinket_time_expire");
            Metricove::PushFeatureClose(kFeature);
            popup->isClicked_ = false;
            // The pickaxes are dropped before EndSession, so the end check runs with none left.
            if (MiniGameData1* data = MiniGameData1::Instance()) data->ResetPickaxes();
            popup->RefreshPickaxes();
            popup->EndSession();
            popup->ResumeFlowSequence();
        };
        WinterTrinketsEndQuitPopup* asked = nullptr;
        if (FrameManager* frames = FrameManager::Instance())
            asked = frames->Push<WinterTrinketsEndQuitPopup>(WinterTrinketsEndQuitPopup::TemplateName);
        if (asked) asked->Init(stay, quit);
        else isClicked_ = false;  // nothing to ask with: the board stays usable
        // Listeners are told at once, without waiting for the player's choice.
        GameConst::InvokeChangeWinterTrinkets({});
        return;
    }
    Metricove::PushFeatureClose(kFeature);
    // Time is up and no pickaxes are left, so the session ends without a question. With time
    // remaining the popup only hides and the session goes on.
    if (timeUp) {
        EndSession();
        ResumeFlowSequence();
    }
    Hide();
    GameConst::InvokeChangeWinterTrinkets({});
}

// Ends the session without asking about the time, unlike OnClose. isClicked_ stays set, so the
// button does nothing more until the next show.
void WinterTrinketsPopup::OnClickContinue() {
    if (isClicked_) return;
    isClicked_ = true;
    Hide();
    CheckEndsesionSuccess();
    GameConst::InvokeChangeWinterTrinkets({});
}

void WinterTrinketsPopup::CheckEndsesionSuccess() {
    Metricove::PushFeatureClose(kFeature);
    EndSession();
    ResumeFlowSequence();
}

void WinterTrinketsPopup::EndSession() {
    HomeFrame* home = platform::FindObjectOfType<HomeFrame>();
    // Without a home frame the end check does not run, because it works on that frame.
    if (!home) return;
    // The end check runs the mini-game's event processing itself when it is done.
    WinterTrinketsSession::CheckEndSession(*home);
    if (isClickShow_) home->HideButtonWinterTrinkets();
}

void WinterTrinketsPopup::ResumeFlowSequence() {
    if (!pausedFlow_) return;
    // Cleared before resuming, so one pause is resumed once even if this is called again from the
    // resumed flow.
    pausedFlow_ = false;
    ResumeEndStepFlow();
}

void WinterTrinketsPopup::OnOpenTutorial() {
    // Pushed without a callback, unlike in CheckShowTutorial, so closing the rules opened by this
    // button does not turn the hint on.
    if (FrameManager* frames = FrameManager::Instance())
        frames->Push<WinterTrinketsTutorialPopup>(WinterTrinketsTutorialPopup::TemplateName);
    RuzIRE::AddTrackingEventFirebase("christmas_trinket_info");
    if (FeatureData* feature = TrinketsFeature()) {
        // Opening the rules counts as the player's first action, proceed, in the same way as a tap
        // on the ice.
        feature->ResetFirstActionLock();
        feature->SetFirstAction(FeatureAction::proceed);
        feature->SetInspect();
    }
}
