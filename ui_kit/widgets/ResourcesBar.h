#pragma once
// The coin bar at the top of the home pages and the level screen: the player's coins in short form
// ("1.23K"), counted smoothly toward a new total when coins are added, a plus button that leads to
// the shop, and the bump of the coin icon when a reward lands in it.
//
// A count always lasts COIN_ANIM_DURATION whatever the difference, and holds while a screen flies
// coins into the bar (PresentationHolds::IsPauseUpdateCoinBar): coins granted before their icons
// fly in are counted once the icons arrive. A spend shows at once.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

class KitButton;
struct ChangeCoinArgs;
namespace platform {
class Image;
}

class ResourcesBar : public platform::Behaviour {
  public:
    static constexpr float COIN_ANIM_DURATION = 1.f;
    // The bump: up by this much and back, each way in BumpSeconds.
    static constexpr float BumpHeight = 25.f;
    static constexpr float BumpSeconds = 0.1f;

    platform::Ref<KitButton> btnAddCoin;
    platform::Ref<platform::Text> txtCoin;
    // The coin icon: the target of flying coins, and what bumps.
    platform::Ref<platform::RectTransform> coinIcon;
    platform::Ref<platform::GameObject> objPlus;
    // The bar offers buying coins.
    bool isPlus = true;
    platform::Ref<platform::Image> btnPlusUI;
    // Refresh and listen to coin changes while enabled.
    bool CheckOnEnable = true;

    // The plus in the home screen opens the shop tab of the home's menu bar, which the home
    // installs at boot; it answers false when there is no menu bar (the tap then logs an error).
    static inline std::function<bool()> openHomeShop;

    // The coin bar of a level popup's template: "SafeArea/CoinBar" at the top of the popup's root
    // (the holder fills the device's safe area), with its coin icon and count. A root that is
    // already inside the safe area (a page of the home screen) takes "CoinBar" directly.
    static constexpr const char* SafeAreaHolderName = "SafeArea";
    static ResourcesBar* BuildPopupCoinBar(platform::GameObject& popupRoot, bool inSafeAreaHolder = true);

    // Short text of a coin count, with the device's decimal separator: 999, 1.23K, 12K, 1000K,
    // 1.5M, 2B.
    static std::string FormatCoin(int32_t value);

    // Shows the saved coin total at once.
    void RefreshData();
    void Refresh() { RefreshData(); }
    // Counts toward the value over COIN_ANIM_DURATION.
    void SetCoinTarget(int32_t value);
    // The bump of the coin icon and the coin effect at it.
    void ShowVFX();
    // The coin icon's object (none when the template has no icon).
    platform::GameObject* ObjCoin() const { return coinIcon ? &coinIcon->gameObject() : nullptr; }

    bool AutoRefreshDataIfChangeCoin() const { return autoRefreshDataIfChangeCoin_; }
    void SetAutoRefreshDataIfChangeCoin(bool value) { autoRefreshDataIfChangeCoin_ = value; }

    // The value shown and the total counted toward.
    int32_t DisplayedCoin() const { return coin; }
    int32_t CoinTarget() const { return coinTarget; }
    bool IsAnimatingCoin() const { return _isAnimatingCoin; }
    // Bumps asked for since the bar was made.
    int VfxPlayed() const { return vfxPlayed_; }

    void OnClickPlus();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

  private:
    void OnChangeCoin(ChangeCoinArgs args);
    void ShowCoin();
    platform::RectTransform* Icon();
    void SetPlusImage();
    void Listen(bool on);

    bool autoRefreshDataIfChangeCoin_ = true;
    int32_t coinTarget = 0;
    int32_t coin = 0;
    platform::Ref<platform::RectTransform> _rectTransform;
    platform::Vector2 _oriAchoredPos{0, 0};
    float _coinAnimSpeed = 0;
    bool _isAnimatingCoin = false;
    float _coinFloat = 0;
    bool listening_ = false;
    int vfxPlayed_ = 0;
};
