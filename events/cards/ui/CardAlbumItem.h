#pragma once
// The tile of one album set in the album grid: its name, icon and name plate, the set reward's
// icon, the owned count and its bar (a nearly full set shows its bar at 0.8 so the last card
// still looks missing), the bubble of new cards and the completed mark. A tap opens the album
// pager at this set and refreshes the tile when the pager closes. A tile made for the claim
// presentation can play the set's completion (Show) before the set reward popup.
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/tween/Tween.h"
#include "ui_kit/kit/KitClickHook.h"

namespace platform {
class GameObject;
class Image;
class Slider;
class Text;
class Transform;
}  // namespace platform
class CardAlbumData;
class CardConfigSO;
class KitButton;

class CardAlbumItem : public platform::Behaviour {
  public:
    // A bar above this fraction and below 1 shows at this fraction.
    static constexpr float NearlyFullCap = 0.8f;

    CardConfigSO* cardConfig = nullptr;
    platform::Ref<platform::Text> txtName;
    platform::Ref<platform::GameObject> fxBackObj;
    platform::Ref<platform::Image> cardIconImage;
    platform::Ref<platform::Image> panelNameImg;
    platform::Ref<platform::Slider> slider;
    platform::Ref<platform::GameObject> groupProgress;
    platform::Ref<platform::GameObject> imgDone;
    platform::Ref<platform::Text> txtFill;
    platform::Ref<platform::Text> txtValueNoti;
    platform::Ref<platform::GameObject> groupNotiNew;
    platform::Ref<KitButton> btnOpen;
    // The set reward's icon and amount ("100" coins, "x2" for the others).
    platform::Ref<platform::Image> rewardPick;
    platform::Ref<platform::Text> txtRewardPick;
    float timeFill = 1.f;
    float timeScaleUp = 0.5f;

    void Awake() override;
    void OnDestroy() override;
    void OnDisable() override;

    void Init(CardAlbumData* cardAlbumData, std::function<void()> actionCloseCardAlbum, bool isInitInClaimReward);
    void UpdateDisplay(bool isInitInClaimReward);
    // The set-completion presentation; only for a tile made for the claim presentation, otherwise
    // nothing happens and the action is never called.
    void Show(std::function<void()> action);
    // Moves the glow under the given parent as its first child.
    void MoveOutEffect(platform::Transform* parent);
    // Claims the set reward when it can be claimed and shows the set reward popup.
    void OnClaimReward();

    // The bar's value for owned of total cards.
    static float TileFraction(int owned, int total);

    CardAlbumData* AlbumData() const { return _cardAlbumData; }
    bool IsInitInClaimReward() const { return _isInitInClaimReward; }

  private:
    void OnClickOpen();

    CardAlbumData* _cardAlbumData = nullptr;
    bool _isInitInClaimReward = false;
    platform::Tween _tween;
    std::function<void()> _actionCloseCardAlbum;
    KitClickHook hookOpen_;
};
