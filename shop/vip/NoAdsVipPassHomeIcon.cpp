/*
 * Shows the pass on the home screen as running, for sale or hidden. Events, enabling, home-screen
 * calls and the expiry wait all lead to Refresh, which reads the state anew and sets visibility,
 * background, label and template. A tap reads the state again and shows the remaining time, opens
 * the shop popup or hides the icon. Awake's subscriptions are undone in OnDestroy.
 */
#include "shop/vip/NoAdsVipPassHomeIcon.h"

#include <algorithm>

#include "analytics/Metricove.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "ui_kit/frames/FrameManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shop/vip/NoAdsVipPass.h"
#include "shop/vip/NoAdsVipPassConfigSO.h"
#include "shop/vip/NoAdsVipPassPopup.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/KitTooltipManager.h"

void NoAdsVipPassHomeIcon::Awake() {
    AbstractHomeIcon::Awake();
    layout_ = gameObject().GetComponent<platform::LayoutElement>();
    if (button) {
        button->OnClicked.Add(this, &NoAdsVipPassHomeIcon::OnClick);
        // Remembers which button got the listener, so OnDestroy unhooks that one even if the
        // public field has changed since.
        hookedButton_ = button;
    }
    NoAdsVipPass::Changed.Add(this, &NoAdsVipPassHomeIcon::Refresh);
    GameConst::OnRemoveAds.Add(this, &NoAdsVipPassHomeIcon::OnRemoveAds);
    subscribed_ = true;
}

void NoAdsVipPassHomeIcon::OnDestroy() {
    if (hookedButton_) hookedButton_->OnClicked.Remove(this, &NoAdsVipPassHomeIcon::OnClick);
    hookedButton_.Reset();
    // Without a previous Awake there is nothing to remove.
    if (subscribed_) {
        NoAdsVipPass::Changed.Remove(this, &NoAdsVipPassHomeIcon::Refresh);
        GameConst::OnRemoveAds.Remove(this, &NoAdsVipPassHomeIcon::OnRemoveAds);
        subscribed_ = false;
    }
    AbstractHomeIcon::OnDestroy();
}

void NoAdsVipPassHomeIcon::OnEnable() {
    // Refresh starts the expiry wait only while the object is active and enabled, so enabling has
    // to run it again.
    Refresh();
}

void NoAdsVipPassHomeIcon::Refresh() {
    if (!content) return;
    const NoAdsVipPassConfigSO* config = NoAdsVipPass::Config();
    const bool running = config && NoAdsVipPass::IsActive();
    // A running pass stays visible even when no pack can be sold, so its owner can still see the
    // time left.
    const bool visible = config && (running || NoAdsVipPass::CanSellAny());
    content->SetActive(visible);
    if (layout_) layout_->SetIgnoreLayout(!visible);
    if (!visible) return;
    PlaceTemplate(config->homeIcon);
    if (slot) slot->SetSprite(running ? activeSlot : saleSlot);
    if (stateLabel)
        stateLabel->SetText(TMPLocalizeUtils::GetLocalizedString(running ? "NO_ADS_VIP_PASS_ACTIVATED"
                                                                         : "NO_ADS_VIP_PASS_SALE_LABEL"));
    // Each visible refresh replaces the wait, so several events in a row leave one wait with the
    // latest remaining time.
    StopCoroutine(expiryWatch_);
    expiryWatch_ = {};
    if (running && gameObject().activeInHierarchy() && enabled()) {
        // The pass can run out between the two reads and leave 0; the floor of one second keeps
        // the wait from ending at once and refreshing in a tight loop.
        const float seconds = static_cast<float>(std::max<int64_t>(1, NoAdsVipPass::RemainingSeconds()));
        expiryWatch_ = StartCoroutine(WaitForExpiry(seconds));
    }
}

platform::Routine NoAdsVipPassHomeIcon::WaitForExpiry(float seconds) {
    co_await platform::WaitForSecondsRealtime{seconds};
    // Cleared before the refresh, which would otherwise stop this very routine while it runs.
    expiryWatch_ = {};
    Refresh();
}

void NoAdsVipPassHomeIcon::PlaceTemplate(const std::string& key) {
    if (key.empty()) return;
    // Refresh comes here often, so the same key with a live instance is kept. If the instance was
    // destroyed or could not be made, the same key is tried again.
    if (key == placedTemplate_ && placedInstance_) return;
    if (placedInstance_) platform::Object::Destroy(placedInstance_.Get());
    placedInstance_.Reset();
    placedTemplate_ = key;
    platform::GameObject* made = platform::Instantiate(key, iconSlot ? iconSlot.Get() : &transform());
    if (!made) return;
    made->transform().SetAsFirstSibling();
    placedInstance_ = made;
}

void NoAdsVipPassHomeIcon::OnClick() {
    // Asked again at the tap, since the pass may have started or ended since the last refresh.
    if (NoAdsVipPass::IsActive()) {
        KitTooltipManager::Show(NoAdsVipPass::FormatTooltip(NoAdsVipPass::RemainingSeconds()),
                                TooltipSeconds);
        return;
    }
    if (!NoAdsVipPass::Config() || !NoAdsVipPass::CanSellAny()) {
        // Nothing to sell any more (the remote switch went off): the icon hides instead.
        Refresh();
        return;
    }
    FrameManager* frames = FrameManager::Instance();
    if (!frames) return;
    // Push needs the popup's template, so it is registered first.
    NoAdsVipPassPopup::RegisterTemplate();
    frames->Push<NoAdsVipPassPopup>([](NoAdsVipPassPopup* popup) {
        popup->Bind(IAPPlacement::home_icon_pack, nullptr, nullptr, nullptr);
    });
}
