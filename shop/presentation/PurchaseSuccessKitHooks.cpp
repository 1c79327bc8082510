/*
 * Hands the lock buttons a check that is answered afresh at each call: true only with a frame
 * manager, an active popup frame and an enabled popup component.
 */
#include "shop/presentation/PurchaseSuccessKitHooks.h"

#include "shop/presentation/PurchaseSuccessPopup.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/widgets/LockButtonContainer.h"

void InstallPurchaseSuccessKitHooks() {
    LockButtonContainer::isPurchasePopupShowing = [] {
        FrameManager* frames = FrameManager::Instance();
        PurchaseSuccessPopup* popup = nullptr;
        return frames && frames->FindActiveFrame(popup) && popup->isActiveAndEnabled();
    };
}

void UninstallPurchaseSuccessKitHooks() {
    LockButtonContainer::isPurchasePopupShowing = nullptr;
}
