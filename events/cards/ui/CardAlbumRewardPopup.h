#pragma once
// The popup that celebrates a completed set: the set's tile plays its completion, then the reward
// caption and the reward's icon pop in, then its amount and the close button show. Presentation
// only: the chain claims the set reward before it pushes the popup, so closing early loses
// nothing. One cached instance serves every set; Init fills it anew.
#include <functional>
#include <string>

#include "platform/engine/Object.h"
#include "platform/tween/Tween.h"
#include "ui_kit/frames/FrameBase.h"
#include "ui_kit/kit/KitClickHook.h"
#include "ui_kit/rewards/Reward.h"

namespace platform {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace platform
class CardAlbumData;
class CardAlbumItem;
class CardCollectionAlbum;

class CardAlbumRewardPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "CardAlbumRewardPopup";
    // Registers the template (idempotent): the tile, the reward icon and amount, the caption and
    // the close button.
    static void RegisterTemplate();

    // The amount as the popup shows it: bare for coins, "x" before it for every other type.
    static std::string RewardValueText(const Reward& reward);

    CardCollectionAlbum* cardCollectionAlbum = nullptr;  // the configuration's album when unset
    platform::Ref<CardAlbumItem> cardAlbumItem;
    platform::Ref<platform::Image> rewardImg;
    platform::Ref<platform::Text> txtValueReward;
    platform::Ref<platform::Button> btnClose;
    platform::Ref<platform::GameObject> txtReward;
    float timeZoomOut = 0.3f;

    // The set (already claimed by the opener) and the action run once after the popup hides.
    void Init(CardAlbumData* cardAlbumData, std::function<void()> actionClose);
    void OnShow(std::function<void()> onCompleted, bool instant) override;
    // Hides the popup, then runs the close action; later taps do nothing.
    void OnClickClose();

    void Awake() override;
    void OnDestroy() override;
    void OnDisable() override;

    CardAlbumData* AlbumData() const { return _cardAlbumData; }
    // The presentation has ended: the amount and the close button show.
    bool IsPresentationDone() const { return _presentationDone; }
    // The close was tapped: the popup hides and then runs the close action.
    bool IsClosing() const { return _isRuningAnimHide; }

  private:
    void PopIn();

    CardAlbumData* _cardAlbumData = nullptr;
    platform::Sequence _tween;
    std::function<void()> _actionClose;
    bool _isRuningAnimHide = false;
    bool _presentationDone = false;
    bool hooked_ = false;
};
