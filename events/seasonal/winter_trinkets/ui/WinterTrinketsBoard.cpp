// The Winter Trinkets board's elements: the ice block, the trinket picture and the header slots.
#include "events/seasonal/winter_trinkets/ui/WinterTrinketsBoard.h"

#include <utility>

#include "events/seasonal/winter_trinkets/ui/WinterTrinketsPopup.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "ui_kit/audio/EnumAudio.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/haptics/VibrationType.h"

namespace {

void PlaySound(EnumAudio audio) {
    if (SettingManager* sound = SettingManager::Find()) sound->PlaySound(audio);
}

}  // namespace

// The first child when the object has one, otherwise the object's own transform; null once the
// object is gone, so callers must check.
platform::Transform* ItemObjectUI::Image() const {
    platform::GameObject* object = gemObject.Get();
    if (!object) return nullptr;
    platform::Transform& root = object->transform();
    return root.childCount() > 0 ? root.GetChild(0) : &root;
}

// ---------------------------------------------------------------- block

void WinterTrinketsBlock::Awake() { Listen(); }

// Called from both Awake and Init. The flag keeps a reused block from adding a second listener,
// which would run the hit action twice per click. It is set only once a button is found, so a
// later Init tries again.
void WinterTrinketsBlock::Listen() {
    if (listening_) return;
    if (platform::Button* button = btnBlock.Get()) {
        button->onClick.AddListener(this, &WinterTrinketsBlock::OnClick);
        listening_ = true;
    }
}

void WinterTrinketsBlock::OnDisable() {
    // A pooled block parked away must not answer for the board it belonged to.
    hitBlockAction_ = nullptr;
}

// Brings a new or reused block back to whole ice with no item. SetItem has to follow this call,
// since ClearItem wipes whatever was set before.
void WinterTrinketsBlock::Init(std::function<void()> hitBlockAction) {
    Listen();
    hitBlockAction_ = std::move(hitBlockAction);
    isBreak_ = false;
    ClearItem();
    ShowBlock();
}

// Makes further taps do nothing, while the ice and the item stay as they are.
void WinterTrinketsBlock::PushBlock() { hitBlockAction_ = nullptr; }

// Changes only the block's own state and look; the hit action is neither run nor cleared. Without
// sound there is no vibration either. The choice of sound reads hasItem_, so the item must be set
// before the break.
void WinterTrinketsBlock::BreakBlock(bool withSound) {
    isBreak_ = true;
    if (withSound) {
        PlaySound(hasItem_ ? EnumAudio::wt_ice_break_have_trinkets : EnumAudio::wt_ice_break);
        SettingManager::Vibrate(Brontil::Vibration::VibrationType::ImpactMedium);
    }
    if (platform::GameObject* ice = blockObject.Get()) ice->SetActive(false);
    if (platform::GameObject* shadow = blockShadowObject.Get()) shadow->SetActive(false);
}

void WinterTrinketsBlock::ShowBlock() {
    if (platform::GameObject* ice = blockObject.Get()) ice->SetActive(true);
    if (platform::GameObject* shadow = blockShadowObject.Get()) shadow->SetActive(true);
}

void WinterTrinketsBlock::Tap() { OnClick(); }

void WinterTrinketsBlock::OnClick() {
    if (!hitBlockAction_) return;
    // The action may rebuild the board (and this block) while it runs.
    std::function<void()> action = hitBlockAction_;
    // Init, PushBlock or OnDisable may replace the stored action during this call, which would
    // destroy a closure still running; the local copy keeps it alive.
    action();
}

platform::Vector3 WinterTrinketsBlock::GetBlockPosition() const {
    if (const platform::GameObject* ice = blockObject.Get()) return ice->transform().position();
    return transform().position();
}

void WinterTrinketsBlock::SetItem(const ItemObjectUI& item, ItemType type, int32_t itemId) {
    itemObjectUI_ = item;
    hasItem_ = true;
    gemType_ = type;
    itemId_ = itemId;
}

// The id becomes −1 because 0 is a possible item id.
void WinterTrinketsBlock::ClearItem() {
    itemObjectUI_ = {};
    hasItem_ = false;
    gemType_ = ItemType::None;
    itemId_ = -1;
}

// ---------------------------------------------------------------- header

platform::Vector3 GemSlot::GetItemPos() const {
    if (const platform::Transform* slot = slotTrans.Get()) return slot->position();
    return {0, 0, 0};
}

// Makes every slot free again. The colour tween is killed before the images turn white, as a
// running one would go on to overwrite that colour.
void WinterTrinketsHeader::Init(WinterTrinketsPopup* popup) {
    for (GemSlot& slot : gemSlots)
        if (platform::GameObject* gem = slot.gemObject.Get()) gem->SetActive(false);
    changeColorTween_.Kill();
    for (const auto& image : headerImages)
        if (platform::Image* picture = image.Get()) picture->SetColor({1, 1, 1, 1});
    ShowVFX(true);
    slotTemp_ = gemSlots;
    popup_ = popup;
}

// Hands out the first free slot of the type and takes it off the free list at once, so two equal
// trinkets get different slots even before the first is shown in place. With two such slots, a
// third request logs a warning and gets the header's first slot, whatever its type.
GemSlot WinterTrinketsHeader::GetItemSlot(ItemType type) {
    for (auto it = slotTemp_.begin(); it != slotTemp_.end(); ++it) {
        const platform::GameObject* gem = it->gemObject.Get();
        if (it->gemType == type && !(gem && gem->activeSelf())) {
            // Copied before the erase, which invalidates the iterator's element.
            GemSlot slot = *it;
            slotTemp_.erase(it);
            return slot;
        }
    }
    platform::Debug::LogWarning(std::string(NoFreeSlotWarning) + ItemTypeName(type));
    return gemSlots.empty() ? GemSlot{} : gemSlots.front();
}

void WinterTrinketsHeader::PutGemInSlot(const GemSlot& slot, bool withEffect) {
    platform::GameObject* gem = slot.gemObject.Get();
    if (gem) gem->SetActive(true);
    if (!withEffect) return;
    if (gem) {
        platform::Transform* t = &gem->transform();
        // Stops an earlier tween on this transform, so two animations do not fight over its scale.
        platform::Tweens::Kill(t);
        platform::Sequence pop = platform::Tweens::Sequence();
        pop.Append(platform::DOScale(t, 1.3f, 0.1f)).Append(platform::DOScale(t, 1.f, 0.1f));
        pop.SetLink(gem);
    }
    if (WinterTrinketsPopup* popup = popup_.Get()) popup->VfxCollect(slot.GetItemPos());
    PlaySound(EnumAudio::wt_place_on_tree);
    SettingManager::Vibrate(Brontil::Vibration::VibrationType::ImpactMedium);
}

// The images' tweens are joined, so they change together over the same duration. The handle is
// kept so that the next change, Init or OnDestroy can stop them.
void WinterTrinketsHeader::ChangeColorHeaderAnim(float duration, platform::Color color) {
    changeColorTween_.Kill();
    platform::Sequence all = platform::Tweens::Sequence();
    for (const auto& image : headerImages)
        if (platform::Image* picture = image.Get())
            all.Join(platform::DOColor(picture, color, duration).SetEase(platform::Ease::Linear));
    changeColorTween_ = all;
}

void WinterTrinketsHeader::ShowVFX(bool show) {
    for (const auto& vfx : vfxs)
        if (platform::GameObject* effect = vfx.Get()) effect->SetActive(show);
}

platform::Vector3 WinterTrinketsHeader::GetWinStageVfxPos() const {
    if (const platform::Transform* at = winStageVfxPos.Get()) return at->position();
    return transform().position();
}

// Empties the free list as well, so GetItemSlot finds no slot until Init fills it again.
void WinterTrinketsHeader::OnDisable() {
    for (GemSlot& slot : gemSlots)
        if (platform::GameObject* gem = slot.gemObject.Get()) gem->SetActive(false);
    slotTemp_.clear();
}

// Ends the colour change with the header, so it does not go on driving the images afterwards.
void WinterTrinketsHeader::OnDestroy() { changeColorTween_.Kill(); }
