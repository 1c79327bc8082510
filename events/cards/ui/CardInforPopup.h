#pragma once
// The collection-reward preview: the player's own avatar, frame, level and name wearing the badge
// of the normal or of the grand collection reward, in the look of the season the player plays.
// The presentation plays first; the close button comes when it has played, and closing runs the
// opener's action once.
#include <functional>

#include "platform/engine/Object.h"
#include "platform/tween/Tween.h"
#include "player_data/record/ProfileTypes.h"
#include "ui_kit/frames/FrameBase.h"
#include "ui_kit/kit/KitClickHook.h"

namespace platform {
class GameObject;
class Text;
}  // namespace platform
class AvatarController;
class CardConfigSO;
class KitButton;
class ProfileConfig;

// A presentation clip: its object and its length (no animator in this engine; the length stands
// for the clip's current state).
struct CardInforPresentation {
    platform::Ref<platform::GameObject> object;
    float seconds = 1.f;
};

struct CardInforPopupSeasonData {
    CardInforPresentation animator;
    CardInforPresentation animatorGrand;
    platform::Ref<AvatarController> avatarControllerNormal;
    platform::Ref<AvatarController> avatarControllerGrand;
    platform::Ref<platform::Text> levelTxtNormal;
    platform::Ref<platform::Text> levelTxtGrand;
    platform::Ref<platform::Text> playerNameTxtNormal;
    platform::Ref<platform::Text> playerNameTxtGrand;
    BadgeType badgeTypeNormal = BadgeType::CANormal;
    BadgeType badgeTypeGrand = BadgeType::CAGrand;
};

class CardInforPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "CardInforPopup";

    CardConfigSO* cardConfig = nullptr;
    platform::Ref<KitButton> btnClose;
    CardInforPopupSeasonData season1;
    CardInforPopupSeasonData season2;
    ProfileConfig* profileConfig = nullptr;
    // Set by the opener; runs once after the popup has hidden.
    std::function<void()> actionClose;
    bool isClicked = false;
    bool _isNormal = true;

    void Awake() override;
    void OnDestroy() override;
    void OnDisable() override;

    void Init(bool isNormal) { _isNormal = isNormal; }
    void OnShow(std::function<void()> onCompleted, bool instant) override;
    void OnClose();

    // The season record in use: season1 while the old season is the player's, else season2.
    CardInforPopupSeasonData& Season();
    CardInforPresentation& Animator() { return Season().animator; }
    CardInforPresentation& AnimatorGrand() { return Season().animatorGrand; }
    AvatarController* AvatarControllerNormal() { return Season().avatarControllerNormal.Get(); }
    AvatarController* AvatarControllerGrand() { return Season().avatarControllerGrand.Get(); }
    platform::Text* LevelTxtNormal() { return Season().levelTxtNormal.Get(); }
    platform::Text* LevelTxtGrand() { return Season().levelTxtGrand.Get(); }
    platform::Text* PlayerNameTxtNormal() { return Season().playerNameTxtNormal.Get(); }
    platform::Text* PlayerNameTxtGrand() { return Season().playerNameTxtGrand.Get(); }
    BadgeType BadgeTypeNormal() { return Season().badgeTypeNormal; }
    BadgeType BadgeTypeGrand() { return Season().badgeTypeGrand; }

  private:
    void FillAvatar(AvatarController* avatar, BadgeType badge, platform::Text* level, platform::Text* name);

    platform::Tween _wait;
    KitClickHook hookClose_;
};
