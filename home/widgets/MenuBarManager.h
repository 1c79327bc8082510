#pragma once
// The home screen's bottom menu bar: three tabs (Shop, Home, Card) that switch the home pages.
// One per scene. A tab switch runs its callbacks in a fixed order (see Focus) and leaves only the
// new tab's page active; the sideways slide, the tab buttons' focus animations, the banner fit
// and the card album's out-of-season flow come with the home screen's art and the card album.
#include <cstdint>
#include <functional>

#include "platform/bus/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace platform {
class RectTransform;
}

enum class MenuBarOption : int32_t { Shop = 0, Home = 1, Card = 2 };

class MenuBarManager : public platform::Behaviour {
  public:
    platform::Ref<platform::GameObject> blockMenuBar;
    // The three pages, left to right: Shop, Home, Card.
    platform::Ref<platform::RectTransform> rectShop;
    platform::Ref<platform::RectTransform> rectHome;
    platform::Ref<platform::RectTransform> rectCard;

    platform::Event<> OnOpenShop;
    platform::Event<> OnOpenHome;
    platform::Event<> OnOpenStory;  // never raised
    platform::Event<> OnOpenCard;
    platform::Event<> OnClickOrSwipeOpenHome;

    static MenuBarManager* Instance();

    // Called by the home screen each time it shows.
    void Init();
    // In order: the tab becomes current; Card raises OnOpenCard; Home raises OnOpenHome and, for
    // a tap or swipe, OnClickOrSwipeOpenHome and (unless the home auto-popup flow runs) the hub's
    // click-home-bar event; Shop raises OnOpenShop. Then only the tab's page stays active.
    void Focus(MenuBarOption option, bool clickOrSwipe);
    void OpenShop();
    void OpenHome();
    void OpenCard();
    void BlockMenuBar();
    void UnlockMenuBar();
    void Show();
    void Hide();
    // True while a page slide runs; switches are immediate, so never.
    static bool IsContentMoving() { return false; }
    MenuBarOption OptionMenu() const { return _optionMenu; }

    void Awake() override;
    void OnDestroy() override;

  private:
    platform::RectTransform* Page(MenuBarOption option) const;
    void ShowOnlyPage(MenuBarOption option);

    MenuBarOption _optionMenu = MenuBarOption::Home;
    static inline platform::Ref<MenuBarManager> instance_;
};
