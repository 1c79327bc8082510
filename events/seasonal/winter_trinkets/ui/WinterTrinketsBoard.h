#pragma once
// The Winter Trinkets board's elements: an ice block (one per cell id, pooled by the popup), the
// trinket picture templates of each type, and the header above the board whose slots the
// collected trinkets fly into (one header per layout).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "events/seasonal/winter_trinkets/WinterTrinketsLayoutConfig.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/tween/Tween.h"

namespace platform {
class Button;
class GameObject;
class Image;
class RectTransform;
class Transform;
}  // namespace platform
class WinterTrinketsPopup;

// A trinket picture of one type; its object's first child is the image that flies to the slot.
struct ItemObjectUI {
    std::string name;
    ItemType gemType = ItemType::None;
    platform::Ref<platform::GameObject> gemObject;

    // The moving image (the object's first child), or the object itself without children.
    platform::Transform* Image() const;
};

// One ice block over a board cell. A tap runs its hit action while it takes taps.
class WinterTrinketsBlock : public platform::Behaviour {
  public:
    platform::Ref<platform::GameObject> blockObject;
    platform::Ref<platform::GameObject> blockShadowObject;
    platform::Ref<platform::Button> btnBlock;

    // Takes taps again: unbroken, ice shown, no trinket under it until the layout says so.
    void Init(std::function<void()> hitBlockAction);
    // Stops taking taps.
    void PushBlock();
    // Hides the ice and its shadow; with sound, the break sound (the trinket one over a trinket)
    // and a medium vibration.
    void BreakBlock(bool withSound);
    // Shows the ice again.
    void ShowBlock();
    // Taps it as the player would (ignored once it stopped taking taps).
    void Tap();

    bool IsBreak() const { return isBreak_; }
    bool TakesTaps() const { return static_cast<bool>(hitBlockAction_); }
    ItemType GemType() const { return gemType_; }
    const ItemObjectUI* GetItemObjectUI() const { return hasItem_ ? &itemObjectUI_ : nullptr; }
    int32_t ItemId() const { return itemId_; }
    platform::Vector3 GetBlockPosition() const;

    void SetItem(const ItemObjectUI& item, ItemType type, int32_t itemId);
    void ClearItem();

    void Awake() override;
    void OnDisable() override;

  private:
    void Listen();
    void OnClick();

    std::function<void()> hitBlockAction_;
    ItemObjectUI itemObjectUI_;
    bool hasItem_ = false;
    ItemType gemType_ = ItemType::None;
    int32_t itemId_ = -1;
    bool isBreak_ = false;
    bool listening_ = false;
};

// A slot of the header for one trinket type: where the trinket lands and how it sits there.
struct GemSlot {
    ItemType gemType = ItemType::None;
    float rotation = 0.f;
    float scale = 1.f;
    platform::Ref<platform::Transform> slotTrans;
    platform::Ref<platform::GameObject> gemObject;

    platform::Vector3 GetItemPos() const;
    float GetRotation() const { return rotation; }
    float GetScale() const { return scale; }
};

// The picture above the board for one layout, with a slot per trinket of that layout.
class WinterTrinketsHeader : public platform::Behaviour {
  public:
    static constexpr const char* NoFreeSlotWarning = "Không còn slot trống cho loại gem: ";

    platform::Ref<platform::RectTransform> maskHeader;
    std::vector<platform::Ref<platform::Image>> headerImages;
    platform::Ref<platform::Transform> winStageVfxPos;
    std::vector<GemSlot> gemSlots;
    std::vector<platform::Ref<platform::GameObject>> vfxs;

    // Hides every slot's trinket, whitens the pictures at once, shows the effects, frees every
    // slot and remembers the popup.
    void Init(WinterTrinketsPopup* popup);
    // The first free slot of that type whose trinket is hidden (taken from the free ones); none
    // left: the warning with the type's name, and slot 0.
    GemSlot GetItemSlot(ItemType type);
    // Shows the slot's trinket; with effect a pop, a collect effect, the sound and a vibration.
    void PutGemInSlot(const GemSlot& slot, bool withEffect);
    void ChangeColorHeaderAnim(float duration, platform::Color color);
    void ShowVFX(bool show);
    platform::Vector3 GetWinStageVfxPos() const;
    platform::RectTransform* MaskHeader() const { return maskHeader.Get(); }
    // The slots still free (for tests and tools).
    size_t FreeSlotCount() const { return slotTemp_.size(); }

    void OnDisable() override;
    void OnDestroy() override;

  private:
    std::vector<GemSlot> slotTemp_;
    platform::Ref<WinterTrinketsPopup> popup_;
    platform::Tween changeColorTween_;
};
