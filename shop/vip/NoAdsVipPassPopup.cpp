/*
 * Runs one showing of the VIP pack popup, from opening to either a close or a purchase. Bind
 * stores the callbacks before the showing, OnShow takes the purchase count and subscribes to the
 * pass's change event, and OnPassChanged compares against that count to choose between redrawing
 * the cards and handing over to the purchase flow. Both ways out go through Hide, which ends the
 * subscription. ShowAndWait wraps the same path in a routine for callers that must wait until the
 * popup is gone.
 */
#include "shop/vip/NoAdsVipPassPopup.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "ads/MediationManager.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "platform/engine/GameObject.h"
#include "platform/services/store/ProductButton.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "shop/MetricoveButtonIAP.h"
#include "shop/vip/NoAdsVipPass.h"
#include "shop/vip/NoAdsVipPassConfigSO.h"
#include "shop/vip/NoAdsVipPassPackView.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

// The packs the shipped configuration holds; a template made before the configuration loads
// still offers them all (a view of a pack the configuration lacks stays hidden).
constexpr int32_t MinPackViews = 3;

// Reads as 0 while there is no record, so OnShow can take its snapshot without a check.
int32_t PurchaseCount() {
    const GameData* record = GameData::Instance();
    return record ? record->VipPassPurchaseCount() : 0;
}

}  // namespace

// The layout group only places the cards and does not resize them, so each keeps the 310 by 820 it
// was built with. Three cards and two gaps take 3 * 310 + 2 * 20 = 970 of the row's 1000; a fourth
// would need 1300 and run over the edges.
void NoAdsVipPassPopup::RegisterTemplate() {
    UiTemplate::RegisterOnce(TemplateName, [](platform::GameObject& root) {
        root.AddComponent<platform::Image>();
        auto* popup = root.AddComponent<NoAdsVipPassPopup>();
        UiTemplate::TextChild(root, "Title", {0, 620}, {900, 120},
                              TMPLocalizeUtils::GetLocalizedString("NO_ADS_VIP_PASS_SHOP_TITLE"));
        platform::GameObject* row = UiTemplate::Child(root, "Packs", {0, 0}, {1000, 900});
        auto* layout = row->AddComponent<platform::HorizontalLayoutGroup>();
        layout->SetSpacing(20);
        layout->SetChildAlignment(platform::TextAnchor::MiddleCenter);
        layout->SetChildControlWidth(false);
        layout->SetChildControlHeight(false);
        layout->SetChildForceExpandWidth(false);
        layout->SetChildForceExpandHeight(false);
        // The number of views is fixed when the template is built: a pack count of 0 still makes 3
        // views, and a count of 5 makes 5.
        const int32_t count = std::max(MinPackViews, NoAdsVipPass::PackCount());
        for (int32_t pack = 0; pack < count; ++pack)
            popup->packs.emplace_back(
                NoAdsVipPassPackView::Build(*row, pack, IAPShowType::multiple_pack, {310, 820}));
        popup->btnClose = UiTemplate::ButtonChild(root, "BtnClose", {440, 620}, {100, 100});
    });
}

// Replaces all four values, so nothing from an earlier showing of the cached popup is left. A null
// callback is allowed: each is either tested before the call or passed on.
NoAdsVipPassPopup* NoAdsVipPassPopup::Bind(IAPPlacement placement, std::function<void()> onClose,
                                           std::function<void()> onPurchaseStarted,
                                           std::function<void()> onPurchaseFlowDone) {
    placement_ = placement;
    onClose_ = std::move(onClose);
    onPurchaseStarted_ = std::move(onPurchaseStarted);
    onPurchaseFlowDone_ = std::move(onPurchaseFlowDone);
    return this;
}

void NoAdsVipPassPopup::Awake() {
    if (btnClose) {
        btnClose->onClick.AddListener(this, &NoAdsVipPassPopup::OnClickClose);
        hookedClose_ = btnClose;
    }
}

void NoAdsVipPassPopup::OnDestroy() {
    // Covers a popup destroyed without a Hide, which would otherwise leave its listener on the
    // static event.
    Unsubscribe();
    if (hookedClose_) hookedClose_->onClick.RemoveListener(this, &NoAdsVipPassPopup::OnClickClose);
    hookedClose_.Reset();
}

void NoAdsVipPassPopup::OnDisable() {
    // Also a popup turned off without a hide (a scene load) lowers the flag.
    MediationManager::ToggleIsShowingAds(false);
}

// The snapshot is taken before subscribing, so OnPassChanged never compares with the count of an
// earlier showing.
void NoAdsVipPassPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    FrameBase::OnShow(std::move(onCompleted), instant);
    MediationManager::ToggleIsShowingAds(true);
    purchaseCount_ = PurchaseCount();
    // The popup is reused, so a listener left from a showing that ended without Hide is dropped
    // first; otherwise one change could be handled twice.
    Unsubscribe();
    NoAdsVipPass::Changed.Add(this, &NoAdsVipPassPopup::OnPassChanged);
    subscribed_ = true;
    RefreshPacks();
    // Set before the show events below, so the placement is in the shared data when they are
    // pushed.
    Metricove::Data().IAPPlacement = placement_;
    const NoAdsVipPassConfigSO* config = NoAdsVipPass::Config();
    for (const auto& view : packs) {
        // Only packs on sale are reported as shown. CanSell also filters out the extra views whose
        // pack the configuration lacks, so the index into `packs` below stays in range.
        if (!view || !config || !NoAdsVipPass::CanSell(view->Pack())) continue;
        Metricove::PushEventIAPShow(IAPShowType::multiple_pack,
                                    config->packs[static_cast<size_t>(view->Pack())].PackName());
    }
}

// Texts first, visibility second, so a card that appears already carries the current
// configuration.
void NoAdsVipPassPopup::RefreshPacks() {
    for (const auto& view : packs) {
        if (!view) continue;
        view->Bind();
        view->Refresh();
    }
}

// Both signs are needed for a purchase: the count differs from the snapshot and the pass is
// active. Shown at count 2, a change that leaves it at 2 only redraws the cards, while 3 with a
// running pass starts the handover.
void NoAdsVipPassPopup::OnPassChanged() {
    const GameData* record = GameData::Instance();
    if (!record || record->VipPassPurchaseCount() == purchaseCount_ || !NoAdsVipPass::IsActive()) {
        RefreshPacks();
        return;
    }
    // A pack was bought while the popup showed: the opener's purchase flow takes over, and the
    // close action is not the opener's to see.
    if (onPurchaseStarted_) onPurchaseStarted_();
    NoAdsVipPass::SetAfterPurchaseFlow(onPurchaseFlowDone_);
    // Cleared before Hide so that HasCloseAction and a late tap on the close button no longer find
    // an action.
    onClose_ = nullptr;
    Hide();
}

void NoAdsVipPassPopup::OnClickClose() {
    // Emptied before the hide starts, so a second tap during the hide passes on nothing and the
    // action cannot run twice.
    std::function<void()> action = std::exchange(onClose_, nullptr);
    Hide(std::move(action));
}

// Unsubscribes first, so a pass change during the hide no longer redraws the cards or starts the
// handover. OnPassChanged also gets here, which means the listener can be removed while the event
// is still being raised.
void NoAdsVipPassPopup::Hide(std::function<void()> onCompleted, bool instant, bool holdCallback) {
    Unsubscribe();
    FrameBase::Hide(std::move(onCompleted), instant, holdCallback);
}

// The flag makes this harmless to repeat: Hide, OnShow and OnDestroy all call it without knowing
// which came first.
void NoAdsVipPassPopup::Unsubscribe() {
    if (!subscribed_) return;
    NoAdsVipPass::Changed.Remove(this, &NoAdsVipPassPopup::OnPassChanged);
    subscribed_ = false;
}

platform::Routine NoAdsVipPassPopup::ShowAndWait(IAPPlacement placement,
                                                 std::function<void()> onPurchaseStarted,
                                                 std::function<void()> onPurchaseFlowDone) {
    FrameManager* frames = FrameManager::Instance();
    if (!frames) co_return;
    // Needed before Push, as this may be the first opening; later calls change nothing.
    RegisterTemplate();
    NoAdsVipPassPopup* shown = frames->Push<NoAdsVipPassPopup>([&](NoAdsVipPassPopup* popup) {
        popup->Bind(placement, nullptr, std::move(onPurchaseStarted), std::move(onPurchaseFlowDone));
    });
    if (!shown) co_return;
    // Shared with the hide callback, because the popup can keep that callback after this routine
    // has ended and its locals are gone.
    auto closed = std::make_shared<bool>(false);
    std::function<void(FrameBase*)> kept = shown->GetActionHide();
    shown->SetActionHide([closed, kept = std::move(kept)](FrameBase* frame) {
        *closed = true;
        if (kept) kept(frame);
    });
    // Ends with the hidden callback; a popup destroyed or turned off without a hide (a scene
    // load) would never call it, so those end the wait too.
    platform::Ref<NoAdsVipPassPopup> popup(shown);
    while (!*closed && popup && popup->gameObject().activeSelf()) co_await platform::WaitForNextFrame{};
}
