/*
 * Shows the pass's information and resumes the held purchase flow once the player taps. OnShow
 * locks the tap and starts EnableTapLater, which unlocks it after the delay; OnClickTap locks it
 * again, hides the popup and hands over to NoAdsVipPass::RunAfterPurchaseFlow. The button is
 * therefore usable only between the end of the delay and the first tap.
 */
#include "shop/vip/NoAdsVipPassInfoPopup.h"

#include <algorithm>
#include <utility>

#include "framework/util/TMPLocalizeUtils.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "shop/vip/NoAdsVipPass.h"
#include "ui_kit/kit/UiTemplate.h"

void NoAdsVipPassInfoPopup::RegisterTemplate() {
    UiTemplate::RegisterOnce(TemplateName, [](platform::GameObject& root) {
        root.AddComponent<platform::Image>();
        auto* popup = root.AddComponent<NoAdsVipPassInfoPopup>();
        popup->animator = root.AddComponent<platform::Animator>();
        UiTemplate::TextChild(root, "Title", {0, 300}, {900, 120},
                              TMPLocalizeUtils::GetLocalizedString("NO_ADS_VIP_PASS_INFO_TITLE"));
        UiTemplate::TextChild(root, "Body", {0, 0}, {900, 400},
                              TMPLocalizeUtils::GetLocalizedString("NO_ADS_VIP_PASS_INFO_BODY"));
        // The whole screen is the tap.
        popup->btnTap = UiTemplate::ButtonChild(root, "BtnTap", {0, 0}, {1080, 1920});
        // The hint sits on the tap button and lets touches through to it.
        UiTemplate::TextChild(popup->btnTap->gameObject(), "TxtTap", {0, -700}, {900, 100},
                              TMPLocalizeUtils::GetLocalizedString("NO_ADS_VIP_PASS_TAP_TO_CONTINUE"))
            ->SetRaycastTarget(false);
    });
}

void NoAdsVipPassInfoPopup::Awake() {
    if (btnTap) {
        btnTap->onClick.AddListener(this, &NoAdsVipPassInfoPopup::OnClickTap);
        // Kept apart from btnTap, so the listener is removed from the button that received it.
        hookedTap_ = btnTap;
    }
}

void NoAdsVipPassInfoPopup::OnDestroy() {
    if (hookedTap_) hookedTap_->onClick.RemoveListener(this, &NoAdsVipPassInfoPopup::OnClickTap);
    hookedTap_.Reset();
}

void NoAdsVipPassInfoPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    FrameBase::OnShow(std::move(onCompleted), instant);
    if (btnTap) btnTap->SetInteractable(false);
    // A showing again restarts the delay (the popup is cached and reused).
    StopCoroutine(tapDelay_);
    tapDelay_ = StartCoroutine(EnableTapLater());
}

platform::Routine NoAdsVipPassInfoPopup::EnableTapLater() {
    // One frame first, so the animator has entered the show state it reports.
    co_await platform::WaitForNextFrame{};
    float delay = MinTapDelay;
    // An animation of 0.3 s still waits 0.5 s, one of 1.2 s waits 1.2 s; without an animator
    // MinTapDelay applies.
    if (platform::Animator* anim = animator.Get())
        delay = std::max(delay, anim->GetCurrentAnimatorStateInfo(0).length);
    co_await platform::WaitForSecondsRealtime{delay};
    if (btnTap) btnTap->SetInteractable(true);
}

void NoAdsVipPassInfoPopup::OnClickTap() {
    // Blocks a second tap while the popup is hiding.
    if (btnTap) btnTap->SetInteractable(false);
    // Passed to Hide as its callback, so the held flow does not start under a popup that is still
    // open. With nothing held, the call does nothing.
    Hide([] { NoAdsVipPass::RunAfterPurchaseFlow(); });
}
