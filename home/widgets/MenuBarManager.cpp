#include "home/widgets/MenuBarManager.h"

#include "ads/RuzIRE.h"
#include "framework/events/GameConst.h"
#include "home/flow/HomeFlowManager.h"
#include "platform/ui/RectTransform.h"

MenuBarManager* MenuBarManager::Instance() {
    if (!instance_) instance_ = platform::FindObjectOfType<MenuBarManager>();
    return instance_.Get();
}

void MenuBarManager::Awake() {
    instance_ = this;
}

void MenuBarManager::OnDestroy() {
    if (instance_.Get() == this) instance_.Reset();
}

void MenuBarManager::Init() {
    Focus(MenuBarOption::Home, false);
}

void MenuBarManager::Focus(MenuBarOption option, bool clickOrSwipe) {
    _optionMenu = option;
    // A pending expired purchase-bonus offer is settled on a tab change once that offer exists.
    switch (option) {
        case MenuBarOption::Card:
            OnOpenCard.Invoke();
            break;
        case MenuBarOption::Home:
            OnOpenHome.Invoke();
            if (clickOrSwipe) {
                OnClickOrSwipeOpenHome.Invoke();
                HomeFlowManager* flow = HomeFlowManager::Instance();
                if (!flow || !flow->IsRunningFlow()) GameConst::InvokeClickHomeBarButton();
            }
            break;
        case MenuBarOption::Shop:
            OnOpenShop.Invoke();
            break;
    }
    ShowOnlyPage(option);
}

void MenuBarManager::OpenShop() {
    if (IsContentMoving()) return;
    if (_optionMenu != MenuBarOption::Shop) RuzIRE::AddTrackingEventFirebase("btn_shop_display");
    Focus(MenuBarOption::Shop, true);
}

void MenuBarManager::OpenHome() {
    if (IsContentMoving()) return;
    Focus(MenuBarOption::Home, true);
}

void MenuBarManager::OpenCard() {
    if (IsContentMoving()) return;
    Focus(MenuBarOption::Card, true);
}

void MenuBarManager::BlockMenuBar() {
    if (blockMenuBar) blockMenuBar->SetActive(true);
}

void MenuBarManager::UnlockMenuBar() {
    if (blockMenuBar) blockMenuBar->SetActive(false);
}

void MenuBarManager::Show() {
    gameObject().SetActive(true);
}

void MenuBarManager::Hide() {
    gameObject().SetActive(false);
}

platform::RectTransform* MenuBarManager::Page(MenuBarOption option) const {
    switch (option) {
        case MenuBarOption::Shop:
            return rectShop.Get();
        case MenuBarOption::Home:
            return rectHome.Get();
        case MenuBarOption::Card:
            return rectCard.Get();
    }
    return nullptr;
}

void MenuBarManager::ShowOnlyPage(MenuBarOption option) {
    for (MenuBarOption page : {MenuBarOption::Shop, MenuBarOption::Home, MenuBarOption::Card})
        if (auto* rect = Page(page)) rect->gameObject().SetActive(page == option);
}
