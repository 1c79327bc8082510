#pragma once
// The information button of a generic reward cell: usable only while the cell shows a card pack,
// when a tap opens the pack tooltip for the pack that kind opens as today. The tooltip is set on
// the template or supplied by a provider (TooltipCardInforDI).
#include "events/cards/PackCardData.h"
#include "events/cards/ToolTipIAPBonusReward.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "ui_kit/kit/KitClickHook.h"

namespace platform {
class Button;
class Transform;
}  // namespace platform
class CardConfigSO;
class KitButton;
class ResourcesItem;

// Supplies the pack tooltip to a button that has none set.
class TooltipCardInforDI : public platform::Behaviour {
  public:
    virtual ToolTipIAPBonusReward* GetDependency() = 0;
};

// The tooltip of the shop: found among the active children of the first shop tab in the scene.
class ToolTipInShopDI : public TooltipCardInforDI {
  public:
    ToolTipIAPBonusReward* GetDependency() override;
};

class DynamicCardInforButton : public platform::Behaviour {
  public:
    platform::Ref<KitButton> btn;
    platform::Ref<ToolTipIAPBonusReward> toolTipIAPBonusReward;
    platform::Ref<CardConfigSO> cardConfig;
    platform::Ref<ResourcesItem> _resourcesItem;
    platform::Ref<platform::Transform> targetIcon;
    platform::Vector3 targetScale{1.f, 1.f, 1.f};
    platform::Ref<TooltipCardInforDI> toolTipCardInforDI;
    platform::Vector3 offset{0.f, 0.f, 0.f};
    bool isShowForceScreen = false;

    void Awake() override;
    void OnDestroy() override;

    void ShowToolTip();
    // The cell changed what it shows.
    void OnSetResourceItem();
    // The data of the pack the cell's kind opens as today; nullptr when the cell shows no pack.
    const PackCardData* ResolveActivePackCardData();
    CardConfigSO* GetCardConfig();
    ToolTipIAPBonusReward* ToolTip() const { return toolTipIAPBonusReward.Get(); }
    bool IsUsable() const { return usable_; }

  private:
    platform::Ref<CardConfigSO> runtimeCardConfig;
    platform::Ref<platform::Button> rawBtn;
    platform::Vector3 initialScale{1.f, 1.f, 1.f};
    bool usable_ = false;
    KitClickHook hookClick_;
};
