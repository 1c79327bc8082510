#pragma once
// The badge information popup the profile popup's badge tab opens: one badge, shown as a 3D
// model the player can turn, with its title and glow, and the equip or unequip button; a locked
// badge's equip tells how to earn it. The 3D badge and the card badges' texts belong to the card
// collection, which lends them through HomeFeatureHooks (showBadgeView, lockedBadgeTooltip).
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "player_data/record/ProfileTypes.h"
#include "ui_kit/frames/FrameBase.h"

struct BadgeReward;
class ProfileConfig;
namespace platform {
class Button;
class GameObject;
}

// The title object shown for one badge type.
struct BadgeTitleByType {
    BadgeType type = BadgeType::GoldenSnow;
    platform::Ref<platform::GameObject> badgeTitle;
};

class BadgeInforPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "BadgeInforPopup";
    // Tooltip duration of a locked badge's equip, as the other kit tooltips.
    static constexpr float TooltipSeconds = 3.f;
    // Registers the template (idempotent): the popup with "BtnEquip", "BtnUnequip", "BtnClose",
    // the model root, the two glows and a title per badge type.
    static void RegisterTemplate();
    // The normal collection badges (CANormal, HobbyNormal, FallNormal) and the grand ones.
    static bool IsNormalCollectionBadge(BadgeType type);
    static bool IsGrandCollectionBadge(BadgeType type);

    platform::Ref<platform::GameObject> targetModelRoot;
    platform::Ref<platform::Button> btnEquip;
    platform::Ref<platform::Button> btnUnequip;
    platform::Ref<platform::Button> btnClose;
    platform::Ref<platform::GameObject> fxBadgeCANormal;
    platform::Ref<platform::GameObject> fxBadgeCAGrand;
    // The material that greys the equip button of a badge not yet earned.
    std::string disableMat = "ui_grey";
    std::vector<BadgeTitleByType> badgeTitleByTypes;

    // The badge shown, what equipping and unequipping do, and the badge the player wears now
    // (none: no badge); the unequip button shows only when that is this badge.
    void Init(BadgeType type, std::function<void()> equip, std::function<void()> unequip,
              const BadgeReward* currentReward);

    void Awake() override;
    void OnDestroy() override;

    // Unlocked: the equip action, then hide; locked: how to earn it, as a tooltip.
    void OnClickEquip();
    void OnClickUnequip();
    void OnClickClose();

    BadgeType Type() const { return type_; }
    bool CanEquip() const { return _canEquip; }

  private:
    void UpdateButton();

    BadgeType type_ = BadgeType::GoldenSnow;
    std::function<void()> equip_;
    std::function<void()> unequip_;
    bool _canEquip = false;
    bool _wearsThis = false;
    bool hooked_ = false;
};
