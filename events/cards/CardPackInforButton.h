#pragma once
// The pack information button that shops and offers put next to a card pack: a tap opens the
// pack tooltip for the pack that type opens as this season (plainly, or kept inside the screen),
// anchored at the button plus an offset scaled like the canvas.
#include "events/cards/PackCardData.h"
#include "events/cards/ToolTipIAPBonusReward.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "ui_kit/kit/KitClickHook.h"

class CardConfigSO;
class KitButton;

class CardPackInforButton : public platform::Behaviour {
  public:
    // Found on the object (or under it) when unset.
    platform::Ref<KitButton> btn;
    platform::Ref<ToolTipIAPBonusReward> toolTipIAPBonusReward;
    platform::Ref<CardConfigSO> cardConfig;
    // The pack shown; type None: none set.
    PackCardData packCardData;
    platform::Vector3 offset{0.f, 0.f, 0.f};
    bool isForceInScreen = false;

    void Awake() override;
    void OnDestroy() override;

    void SetTooltipIAPBonus(ToolTipIAPBonusReward* toolTip) { toolTipIAPBonusReward = toolTip; }
    void SetToolTip(ToolTipIAPBonusReward* toolTip) { SetTooltipIAPBonus(toolTip); }
    // The pack this button describes (its data is looked up in the configuration).
    void SetPackType(CardPackType type);
    void ShowToolTip();
    void ShowToolTipForceInScreen();
    // Nothing without a tooltip.
    void HideToolTip();

    // The data shown: the season-active type's data when the configuration has it, else the
    // button's own.
    const PackCardData* ResolvedData();
    platform::Vector3 Anchor() const;

  private:
    CardConfigSO* Config();
    void OnClick();

    platform::Ref<CardConfigSO> runtimeCardConfig;
    KitClickHook hookClick_;
};
