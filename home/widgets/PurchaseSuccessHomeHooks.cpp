/*
 * Fills four function hooks of the purchase-success screen with lambdas that look up the home
 * objects when called, and clears the same four on uninstall. Nothing from the home screen is
 * captured at install, so the hooks can be set before it exists and find whichever one is current
 * later.
 */
#include "home/widgets/PurchaseSuccessHomeHooks.h"

#include <functional>
#include <utility>

#include "home/screen/HomeFrame.h"
#include "home/widgets/HomeController.h"
#include "home/widgets/MenuBarManager.h"
#include "platform/engine/GameObject.h"
#include "shop/presentation/PurchaseSuccessScreenHooks.h"
#include "ui_kit/widgets/ResourcesBar.h"

namespace {

HomeFrame* FindHomeFrame() {
    // The controller's own frame comes first; the scene search is for when there is no controller
    // or it has no frame yet.
    if (HomeController* home = HomeController::Instance())
        if (HomeFrame* frame = home->HomeFrame()) return frame;
    return platform::FindObjectOfType<HomeFrame>();
}

}  // namespace

void InstallPurchaseSuccessHomeHooks() {
    PurchaseSuccessScreenHooks::homeCoinBar = []() -> ResourcesBar* {
        HomeFrame* home = FindHomeFrame();
        return home ? home->GetCurrentCoinBar() : nullptr;
    };
    PurchaseSuccessScreenHooks::giveTokenCollection = [](std::function<void()> onEnd) {
        HomeFrame* home = FindHomeFrame();
        // With no home frame the answer is false and `onEnd` is dropped without being called.
        return home && home->CheckGiveTokenCollection(std::move(onEnd));
    };
    PurchaseSuccessScreenHooks::focusHomeTab = [] {
        if (MenuBarManager* menu = MenuBarManager::Instance()) menu->Focus(MenuBarOption::Home, true);
    };
    PurchaseSuccessScreenHooks::blockHomeInputOnHide = [](HomeFrame* home) -> std::function<void()> {
        // The returned callback runs later, when the frame may be destroyed or inactive; the Ref
        // and the active check then make it do nothing.
        platform::Ref<HomeFrame> shown(home);
        return [shown] {
            if (HomeFrame* h = shown.Get(); h && h->gameObject().activeInHierarchy()) h->BlockInput();
        };
    };
}

void UninstallPurchaseSuccessHomeHooks() {
    PurchaseSuccessScreenHooks::homeCoinBar = nullptr;
    PurchaseSuccessScreenHooks::giveTokenCollection = nullptr;
    PurchaseSuccessScreenHooks::focusHomeTab = nullptr;
    PurchaseSuccessScreenHooks::blockHomeInputOnHide = nullptr;
}
