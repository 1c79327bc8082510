#pragma once
// The Card tab's page, in its least form: one album tile per set of the collection (a tap opens
// the album pager at that set), the owned-of-all count and bar, the player's card stars and the
// star button that opens the star chest popup. While it shows during a running season the visit
// is tracked (one open and one close per visit). The season states, countdown, collection
// rewards, badges and tooltips of the full page are not here yet.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "ui_kit/kit/KitClickHook.h"

namespace platform {
class GameObject;
class Slider;
class Text;
class Transform;
}  // namespace platform
class CardAlbumItem;
class CardConfigSO;
class KitButton;
struct ChangeStarArgs;

class HomeCardAlbum : public platform::Behaviour {
  public:

    CardConfigSO* cardConfig = nullptr;
    platform::Ref<platform::Transform> rootSpawnCardAlbum;
    platform::Ref<platform::Text> txtStarChest;
    platform::Ref<platform::Text> txtCountCardAchieve;
    platform::Ref<platform::Slider> sliderFillCardAchieve;
    platform::Ref<KitButton> btnStarChest;
    platform::Ref<KitButton> btnCardInfor;
    // The badges of the normal and of the grand process (each a badge preview button); the one of
    // the collection's process shows.
    platform::Ref<platform::GameObject> badgeNormal;
    platform::Ref<platform::GameObject> badgeGrand;
    // Run time: the tiles made, one per set, in the collection's order.
    std::vector<platform::Ref<CardAlbumItem>> cardAlbumItems;

    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;

    void UpdateDisplay();
    void ShowStarChestPopup();
    // The collection reward's preview, in the collection's process.
    void ShowCardInforPopup();

  private:
    void OnChangeStar(ChangeStarArgs args);

    bool _isFeatureTrackingActive = false;
    bool listeningStar_ = false;
    KitClickHook hookStar_, hookInfor_;
};
