#pragma once
// The women's-day gift's popup ("WomenDayPopup"): the current paid pack's reward cells with its
// store button and the purchases left ("n/2"), and the current free pack's cells, locked while none
// is pending. Every
// opening first moves the ladder on (WomenDayService::UpdateFreePack). Claiming a free pack grants
// and presents it; then, with both packs of the level done, the popup stays closed (at the last
// level the ladder is finished); otherwise it opens again.
//
// One cached instance. The store buttons' success only hides it: the purchase manager grants,
// presents and counts the purchase.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui_kit/frames/FrameBase.h"
#include "platform/engine/Object.h"
#include "platform/services/store/StoreService.h"
#include "ui_kit/kit/KitClickHook.h"

class KitButton;
class ResourcesItem;
namespace platform {
class Animator;
class CanvasGroup;
class GameObject;
class Image;
class LocalizedText;
class ProductButton;
class Text;
}  // namespace platform

class WomenDayPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "WomenDayPopup";
    static constexpr const char* LockedTooltipTerm = "CHAIN_OFFER_LOCKED_TOOLTIP";
    // The purchases-left text, "{[PARAM_0]}" taking "n/2".
    static constexpr const char* AvailableTerm = "BLOOMING_GIFT_AVAILABLE";
    // The placement id the reward cells show their previews under.
    static constexpr const char* CellId = "blooming_iap_gift";
    // The template's reward cells per side; a side shows at most this many previews.
    static constexpr int32_t PackCells = 4;
    static constexpr int32_t FreeCells = 3;
    // Registers the template (idempotent).
    static void RegisterTemplate();

    // Template data.
    platform::Ref<KitButton> btnClose;
    platform::Ref<KitButton> btnFree;
    // One store button per ladder level (the five Blooming Gift products, in order).
    std::vector<platform::Ref<platform::ProductButton>> btnIap;
    platform::Ref<platform::Text> txtAvailable;
    // The reward cells of the paid and the free side: preview i in cell i; cells past the side's
    // previews are hidden.
    std::vector<platform::Ref<ResourcesItem>> itemPack;
    std::vector<platform::Ref<ResourcesItem>> itemFree;
    platform::Ref<platform::GameObject> lockedFree;
    // Shown when the level's paid pack is bought out.
    platform::Ref<platform::GameObject> objTick;
    // The body, hidden while a free claim is presented; the background the presentation turns off.
    platform::Ref<platform::GameObject> content;
    platform::Ref<platform::GameObject> bgImage;
    platform::Ref<platform::GameObject> maskBlock;
    platform::Ref<platform::CanvasGroup> displayPackGroup;
    platform::Ref<platform::CanvasGroup> displayFreeGroup;
    // The chest animation (state "Get_Chest") and the chest it shows; chest art by chest type - 1.
    platform::Ref<platform::Animator> getChestAnim;
    platform::Ref<platform::Image> chestImg;
    std::vector<std::string> chestSprite;

    // The levels shown on the paid and free side (the last level once a side is done), and the
    // level shown last: -1 while the component is disabled.
    int32_t packageId = 0;
    int32_t freeId = 0;
    int32_t currentPackId = -1;

    const std::vector<platform::Ref<ResourcesItem>>& ItemPack() const { return itemPack; }
    const std::vector<platform::Ref<ResourcesItem>>& ItemFree() const { return itemFree; }
    const std::vector<std::string>& ChestSprite() const { return chestSprite; }

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnShow(std::function<void()> onCompleted, bool instant) override;

    void Init();
    void RefreshUI();
    void ShowBg(bool show);
    void BlockInput();
    void ReleaseBlockInput();
    void FreeReward();
    void OnPurchaseComplete(const platform::StoreProduct& product);
    void OnClose();
    // Plays "Get_Chest" with the sprite, then runs finishAction after the state's clip length.
    void PlayChestAnim(const std::string& sprite, std::function<void()> finishAction);

    WomenDayPopup();
    ~WomenDayPopup() override;

  private:
    bool _isClicked = false;
    KitClickHook hookClose_, hookFree_;
    std::unique_ptr<platform::LocalizedText> availableLocalized_;
};
