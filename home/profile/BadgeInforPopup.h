#pragma once
// Stand-in for the card collection's badge information popup: only what the profile popup needs
// of it (equip, unequip, the locked badge's tooltip). The badge's 3D view and its own tooltips
// come with the card collection, which takes the popup over into its folder.
#include <functional>

#include "platform/engine/Object.h"
#include "player_data/record/ProfileTypes.h"
#include "ui_kit/frames/FrameBase.h"

struct BadgeReward;
namespace platform {
class Button;
}

class BadgeInforPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "BadgeInforPopup";
    // Tooltip duration of a locked badge's equip, as the other kit tooltips.
    static constexpr float TooltipSeconds = 3.f;
    // Registers the template: the popup with "BtnEquip", "BtnUnequip" and "BtnClose" (idempotent).
    static void RegisterTemplate();

    platform::Ref<platform::Button> btnEquip;
    platform::Ref<platform::Button> btnUnequip;
    platform::Ref<platform::Button> btnClose;

    // The badge shown, what equipping and unequipping do, and the badge the profile popup
    // previews now (none: no badge); the unequip button shows only when that is this badge.
    void Init(BadgeType type, std::function<void()> equip, std::function<void()> unequip,
              const BadgeReward* currentPreview);

    void Awake() override;
    void OnDestroy() override;

    // Unlocked: the equip action, then hide; locked: the badge's description as a tooltip.
    void OnClickEquip();
    void OnClickUnequip();
    void OnClickClose();

    BadgeType Type() const { return type_; }

  private:
    BadgeType type_ = BadgeType::GoldenSnow;
    std::function<void()> equip_;
    std::function<void()> unequip_;
    bool hooked_ = false;
};
