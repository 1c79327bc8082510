#pragma once
// The season pass's pack item, sold outside the pass's own popups (the shop's limited offers, the
// continue screen's banners): the pass's name, the stage-zero premium rewards a purchase grants at
// once (the normal set, or the card-album set while that applies) and a button that opens the
// skin's activate (buy) popup. MasterPassShopPackManager makes it from the skin's template.
// Main thread only.
#include <cstdint>
#include <vector>

#include "analytics/Metricove.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "ui_kit/kit/KitClickHook.h"

class KitButton;
class ResourcesItem;

class MasterPassShopItem : public platform::Behaviour {
  public:
    // The pack templates of the four skins (by pass event id 0 main, 1 Festive, 2 Summer,
    // 3 Halloween), as the configuration's shopPackPrefabPath names them.
    static constexpr const char* MasterTemplate = "MasterPassShopPack";
    static constexpr const char* FestiveTemplate = "FestivePassShopPack";
    static constexpr const char* SummerTemplate = "SummerPassShopPack";
    static constexpr const char* HalloweenTemplate = "HalloweenPassShopPack";
    // The item's size: one panel of the shop's carousel.
    static constexpr platform::Vector2 Size{1000.f, 560.f};
    // Registers the four templates (idempotent).
    static void RegisterTemplates();

    // ---- set on the template ----
    platform::Ref<KitButton> button;
    platform::Ref<platform::GameObject> defaultRewardPanel;
    platform::Ref<platform::GameObject> cardAlbumRewardPanel;
    // The cells of each panel; the shown panel's cells show the stage-zero premium rewards.
    std::vector<platform::Ref<ResourcesItem>> defaultRewardCells;
    std::vector<platform::Ref<ResourcesItem>> cardAlbumRewardCells;
    // Where the activate popup is opened from (the manager sets it when it makes the item).
    IAPPlacement placement = IAPPlacement::none;

    // The buy handler: nothing without a pass record; under the pass's time-cheat block the
    // mismatch tooltip for 3 s; else the skin's activate popup with the placement (more_offer when
    // the purchase being shown is one), and every shown shop refreshes once it hides.
    void OnClickBuy();
    // Shows the card-album panel when a record exists, the stage-zero resolution takes the
    // card-album set and the panel exists; else the default panel. Nothing without panels.
    void RefreshRewardPanels();

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

  private:
    KitClickHook hookBuy_;
};
