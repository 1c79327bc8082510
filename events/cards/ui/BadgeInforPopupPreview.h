#pragma once
// What the player's profile looks like wearing a badge of the album's collection rewards: the
// turnable badge, the player's avatar, frame, name and level, and the title and the "complete
// the album" line of the collection's process (normal or grand) in the season's look. The preview
// button opens it for its badge; only card-album badges send the album's badge-check step.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "player_data/record/ProfileTypes.h"
#include "ui_kit/frames/FrameBase.h"
#include "ui_kit/kit/KitClickHook.h"

namespace platform {
class GameObject;
class RectTransform;
class Text;
}  // namespace platform
class AvatarController;
class BadgeRotateController;
class CardConfigSO;
class KitButton;
class ProfileConfig;

struct BadgeInforPopupPreviewSeason {
    platform::Ref<platform::GameObject> txtDemoCompleteNormal;
    platform::Ref<platform::GameObject> txtDemoCompleteSpecial;
    platform::Ref<platform::GameObject> titleGrand;
    platform::Ref<platform::GameObject> titleNormal;
    void HideAll();
};

class BadgeInforPopupPreview : public FrameBase {
  public:
    static constexpr const char* TemplateName = "BadgeInforPopupPreview";

    CardConfigSO* cardConfig = nullptr;
    platform::Ref<KitButton> continueBtn;
    platform::Ref<BadgeRotateController> badgeRotateController;
    ProfileConfig* profileConfig = nullptr;
    platform::Ref<AvatarController> avatarController;
    platform::Ref<platform::Text> userNameTxt;
    platform::Ref<platform::Text> levelTxt;
    platform::Ref<platform::RectTransform> badgeHolder;
    BadgeInforPopupPreviewSeason season1;
    BadgeInforPopupPreviewSeason season2;

    void OnEnable() override;
    void OnDisable() override;

    void Init(BadgeType badgeType);
    // The object's first image takes the size (the anchors kept).
    static void ForceSize(platform::GameObject* object, platform::Vector2 size);
    void OnContinueBtnClicked();

    BadgeType ShownBadge() const { return shown_; }

  private:
    BadgeType shown_ = BadgeType::CANormal;
    KitClickHook hookContinue_;
};

class BadgeInforPreviewButton : public platform::Behaviour {
  public:
    BadgeType badgeType = BadgeType::CANormal;
    platform::Ref<KitButton> btn;

    void Awake() override;
    void OnDestroy() override;
    void OnBtnClicked();

  private:
    KitClickHook hookClick_;
};
