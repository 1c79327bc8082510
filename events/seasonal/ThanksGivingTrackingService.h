#pragma once
// The Thanksgiving event's analytics. Least form: only the reason a card-pack opening reports is
// here; the event's own feature events come with the seasonal events.
#include <string>
#include <string_view>

class ThanksGivingTrackingService {
  public:
    static constexpr std::string_view EventPlacementPrefix = "thanksgiving_event_";
    static constexpr const char* LiveOpsFreeReason = "liveops_free";

    // "liveops_free" for a pack the Thanksgiving event handed out (its placement starts with
    // "thanksgiving_event_", compared byte for byte), else defaultReason.
    static std::string CardOpenReason(std::string_view placement, std::string defaultReason) {
        if (!placement.empty() && placement.starts_with(EventPlacementPrefix)) return LiveOpsFreeReason;
        return defaultReason;
    }
};
