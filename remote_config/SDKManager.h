#pragma once
// The game's two one-call sends: AddTrackingEvent for the analytics backend (through the
// FirebaseManager bridge, which holds events until the backend is ready) and PushAFEvent for the
// install-attribution service's in-app events. Keeps no state of its own; the operations are
// static, the component exists so scenes can carry it like the other service managers.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "framework/bases/CV_Singleton.h"
#include "platform/bus/Event.h"
#include "platform/services/analytics/AnalyticsService.h"
#include "platform/services/attribution/AttributionService.h"
#include "platform/text/Decimal.h"

// One parameter value as the analytics layer builds it. Empty (monostate) is "no value".
using TrackingValue =
    std::variant<std::monostate, int32_t, int64_t, float, double, platform::Decimal, bool, std::string>;
// Parameters in the order they were added; that order is the order sent.
using TrackingParameters = std::vector<std::pair<std::string, TrackingValue>>;

class SDKManager : public CV_Singleton<SDKManager> {
  public:
    // The analytics layer's send: logs "[TrackingEvent] name: {json}", refreshes every user
    // property (RefreshUserProperties), converts the values (no value -> "", integers ->
    // integer, float/double/decimal -> double, bool -> "True"/"False", text as is) and sends.
    static void AddTrackingEvent(std::string_view name, const TrackingParameters& parameters);
    // An event without parameters: no property refresh; sent, then one blue line naming it.
    static void AddTrackingEvent(std::string_view name);

    // An in-app event of the install-attribution service with no values, then "af_sendEvent name".
    static void PushAFEvent(std::string_view name);
    // The same with values; a failure is written to the log as an error.
    static void PushAFEvent(std::string_view name, const platform::AttributionValues& values);

    // The conversion of AddTrackingEvent, in the given order.
    static std::vector<platform::AnalyticsParameter> ConvertParameters(const TrackingParameters& parameters);
    // The JSON text of the log line ({"level":3,"ok":true,"none":null}).
    static std::string ToJson(const TrackingParameters& parameters);

    // Refreshes every user property of the analytics layer before each parameterised event.
    // The analytics layer installs it; until then it is empty and nothing is refreshed.
    static inline std::function<void()> RefreshUserProperties;

    // Raised once per run when the analytics backend turns ready, before anything held is
    // flushed: the ad-revenue trackers record their session start here (the cumulative-revenue
    // tracker first, then the impression-count tracker). A throwing listener is logged by the
    // bridge as "Vazu/Duzazo session start tracking lỗi: ..." and stops only this list.
    static inline platform::Event<> OnBackendReadyForTrackers;
};
