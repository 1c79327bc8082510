#pragma once
// The home screen's bottom menu bar: three tabs (Shop, Home, Card) that switch the home pages by
// sliding them sideways. One per scene. A tab switch runs its callbacks in a fixed order (see
// Focus), then slides the new page in over 0.3 s while the old one leaves; Home shrinks to
// scaleDownFactor as it leaves and grows back as it comes. Arriving at Home from another tab
// settles the anniversary offer and shows a stamp-card popup that waited for Home.
//
// IsContentMoving holds the three tab actions and the swipe handler off while a slide runs. It is
// process-wide, so it is cleared by whatever ends a slide: its completion, a kill (a newer Focus,
// the bar's destruction) and every Init, so a slide cut short can never lock the tabs.
#include <cstdint>
#include <functional>

#include "platform/bus/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/tween/Tween.h"

namespace platform {
class Canvas;
class RectTransform;
}  // namespace platform
class HomeFlowStepSO;
class FitPositionWithAds;
class MenuBarButton;
struct ReloadBanner;

enum class MenuBarOption : int32_t { Shop = 0, Home = 1, Card = 2 };

class MenuBarManager : public platform::Behaviour {
  public:
    platform::Ref<MenuBarButton> buttonShop;
    platform::Ref<MenuBarButton> buttonHome;
    platform::Ref<MenuBarButton> buttonCard;
    platform::Ref<::FitPositionWithAds> fitPositionWithAds;
    platform::Ref<platform::RectTransform> contents;
    platform::Ref<platform::GameObject> blockMenuBar;
    // The card album's home-flow step; may be unset.
    platform::Ref<HomeFlowStepSO> cardAlbumStepSO;

    platform::Event<> OnOpenShop;
    platform::Event<> OnOpenHome;
    platform::Event<> OnOpenStory;  // never raised
    platform::Event<> OnOpenCard;
    platform::Event<> OnClickOrSwipeOpenHome;

    // The canvas above the bar, whose width the pages slide across; found among the ancestors on
    // first use when the scene sets none.
    platform::Ref<platform::Canvas> parent;

    // The three pages, left to right: Shop, Home, Card.
    platform::Ref<platform::RectTransform> rectHome;
    platform::Ref<platform::RectTransform> rectShop;
    platform::Ref<platform::RectTransform> rectCard;
    float scaleDownFactor = 0.3f;

    static constexpr float SlideDuration = 0.3f;
    static constexpr float MoveUpDuration = 0.5f;

    static MenuBarManager* Instance();

    // Called by the home screen each time it shows: the tab buttons, Home without a click (no
    // slide), and the bar's fit to the banner.
    void Init();
    // In order: the tab becomes current; every tab button is unfocused; on a change of tab the
    // purchase-bonus offer is settled; Card raises OnOpenCard; Home raises OnOpenHome and, for a
    // tap or swipe, OnClickOrSwipeOpenHome and (unless the home auto-popup flow runs) the hub's
    // click-home-bar event; Shop raises OnOpenShop and plays its sound; the tab's button is
    // focused. Then the page slide from the old tab to the new one (a running slide is cut).
    void Focus(MenuBarOption option, bool clickOrSwipe);
    // The tab actions: nothing while a slide runs.
    void OpenShop();
    void OpenHome();
    void OpenCard();
    // The Shop tab button: a purchase from the shop counts as placed in the home shop.
    void OnClickShopButton();
    void BlockMenuBar();
    void UnlockMenuBar();
    void Show();
    void Hide();
    void UpdatePositionBarBottom();
    // Slides the bar's own rectangle to (0, 0) over 0.5 s.
    void MoveUp();
    void MoveDown() {}

    static bool IsContentMoving() { return _isContentMoving; }
    MenuBarOption OptionMenu() const { return _optionMenu; }
    ::FitPositionWithAds* FitPositionWithAds() const { return fitPositionWithAds.Get(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    platform::RectTransform* Page(MenuBarOption option) const;
    MenuBarButton* Button(MenuBarOption option) const;
    void ShowOnlyPage(MenuBarOption option);
    void Slide(MenuBarOption before, MenuBarOption after);
    void OnSlideCompleted(MenuBarOption before, MenuBarOption after);
    void KillSequence();
    float ParentWidth();
    void OnReloadBanner(ReloadBanner args);
    platform::Routine RunEndSeasonFlow(platform::Ref<HomeFlowStepSO> step);

    platform::Sequence _sequence;
    MenuBarOption _optionMenu = MenuBarOption::Home;
    platform::Tween moveUpTween_;
    bool listeningBanner_ = false;
    int32_t slideGeneration_ = 0;
    static inline bool _isContentMoving = false;
    static inline platform::Ref<MenuBarManager> instance_;
};
