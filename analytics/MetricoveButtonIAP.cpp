/*
 * Subscribes to the button on its own game object in Awake and unsubscribes in OnDestroy, through
 * the reference kept between the two. A tap first writes the placement and the active day into the
 * shared analytics record, then sends one event if the backend is ready. The record is therefore
 * up to date even when nothing is sent.
 */
#include "analytics/MetricoveButtonIAP.h"

#include <exception>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/services/Services.h"
#include "platform/ui/Selectable.h"

void MetricoveButtonIAP::Awake() {
    button_ = gameObject().GetComponent<platform::Button>();
    if (auto* button = button_.Get())
        button->onClick.AddListener(this, &MetricoveButtonIAP::OnClick);
    else
        platform::Debug::LogWarning("[MetricoveButtonIAP] no button on '" + gameObject().name() +
                                    "': clicks are not reported");
}

void MetricoveButtonIAP::OnDestroy() {
    // Without a button Awake added no listener, so there is none to remove.
    if (auto* button = button_.Get()) button->onClick.RemoveListener(this, &MetricoveButtonIAP::OnClick);
}

void MetricoveButtonIAP::OnClick() {
    MetricoveData& data = Metricove::Data();
    if (placementTypeHolder) {
        data.IAPPlacement = *placementTypeHolder;
        // With both placements set, the first tap stores the holder's and the second, finding it
        // empty, the fixed one.
        placementTypeHolder.reset();
    } else if (placementType) {
        data.IAPPlacement = *placementType;
    }
    // Sent as the analytics layer sends its events: the day counts as active, a backend not ready
    // (or refusing) is logged and the tap goes on to the purchase.
    data.CheckActiveDay();
    platform::IAnalyticsService& analytics = platform::Services::Analytics();
    const std::vector<platform::AnalyticsParameter> parameters{
        {"show_type", IAPShowTypeName(showType)},
        {"pack_name", pack_name},
    };
    if (!analytics.IsReady()) {
        platform::Debug::Log("[Metricove] iap_click not sent: the analytics backend is not ready");
        return;
    }
    try {
        analytics.LogEvent("iap_click", parameters);
    } catch (const std::exception& e) {
        platform::Debug::LogWarning(std::string("[Metricove] iap_click not sent: ") + e.what());
    }
}
