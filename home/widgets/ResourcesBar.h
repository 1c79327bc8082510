#pragma once
// The coin bar at the top of a screen: the player's coins next to a coin icon. It follows the
// record's coin count every frame, except while a reward presentation holds it
// (TempData::IsPauseUpdateCoinBar): coins granted before their icons fly in are counted when
// the icons arrive.
//
// The shop button, the count-up animation and the arrival effect's particles come with the home
// widgets; ShowVFX counts the arrival effects played.
#include <cstdint>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

class ResourcesBar : public platform::Behaviour {
  public:
    // The target of flying coins.
    platform::Ref<platform::RectTransform> coinIcon;
    platform::Ref<platform::Text> txtCoin;

    // The coin bar of a level popup's template: "CoinBar" at the top of the popup's root, with its
    // coin icon and count.
    static ResourcesBar* BuildPopupCoinBar(platform::GameObject& popupRoot);

    void OnEnable() override { Update(); }
    void Update() override;

    // Shows the record's coins now.
    void Refresh();
    // The arrival effect on the coin icon.
    void ShowVFX() { ++vfxPlayed_; }

    int32_t DisplayedCoin() const { return displayedCoin_; }
    int VfxPlayed() const { return vfxPlayed_; }

  private:
    int32_t displayedCoin_ = 0;
    int vfxPlayed_ = 0;
};
