/*
 * Reports taps on a buy button to analytics. Awake finds the button and attaches OnClick, which
 * settles the placement in the shared analytics record before it sends the click; OnDestroy
 * detaches the handler from the same button.
 */
#include "shop/MetricoveButtonIAP.h"

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Selectable.h"
#include "shop/HomeShop.h"

void MetricoveButtonIAP::OnValidate() {
    if (btn_Buy) return;
    btn_Buy = gameObject().GetComponent<platform::Button>();
    if (!btn_Buy) platform::Debug::LogError(ButtonNotAssignedError);
}

void MetricoveButtonIAP::Awake() {
    OnValidate();
    if (auto* button = btn_Buy.Get()) {
        button->onClick.AddListener(this, &MetricoveButtonIAP::OnClick);
        // Stays empty when no button was found, and OnDestroy then has nothing to detach.
        subscribed_ = button;
    }
}

void MetricoveButtonIAP::OnDestroy() {
    if (auto* button = subscribed_.Get()) button->onClick.RemoveListener(this, &MetricoveButtonIAP::OnClick);
    subscribed_ = {};
}

void MetricoveButtonIAP::OnClick() {
    MetricoveData& data = Metricove::Data();
    // The shop's more-offers entry already set the placement; a pack bought inside the shop is
    // a shop purchase whatever show type the button itself carries.
    if (data.IAPPlacement == IAPPlacement::more_offer && gameObject().GetComponentInParent<HomeShop>(true)) {
        // The holder is dropped unused, so it cannot carry over to a later tap.
        placementTypeHolder = IAPPlacement::none;
        Metricove::PushEventIAPClick(IAPShowType::shop, pack_name);
        return;
    }
    // With a holder and a different placementType set, the first tap records the holder and the
    // next one placementType.
    if (placementTypeHolder != IAPPlacement::none) {
        data.IAPPlacement = placementTypeHolder;
        placementTypeHolder = IAPPlacement::none;
    } else if (placementType != IAPPlacement::none) {
        data.IAPPlacement = placementType;
    }
    Metricove::PushEventIAPClick(show_type, pack_name);
}
