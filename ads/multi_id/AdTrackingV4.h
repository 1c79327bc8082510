#pragma once
// What the units recorded when they started the last show of each ad-unit id (the bid it was
// requested with, the request and fill times, the retries before it filled), read back when the
// mediation service reports that impression's revenue. An empty ad-unit id records nothing; a key
// never recorded reads 0 or empty text.
#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "ads/multi_id/AdTypesV4.h"

namespace NewSDKV4 {

class AdTrackingV4 {
  public:
    void TrackShownRequestedEcpm(AdPlacementV4 placement, const std::string& adUnitId, double value);
    void TrackShownTimestamps(AdPlacementV4 placement, const std::string& adUnitId, const std::string& request,
                              const std::string& success);
    void TrackShownRetryCount(AdPlacementV4 placement, const std::string& adUnitId, int32_t value);

    double GetLastShownRequestedEcpm(AdPlacementV4 placement, const std::string& adUnitId) const;
    std::string GetLastShownRequestTimestamp(AdPlacementV4 placement, const std::string& adUnitId) const;
    std::string GetLastShownSuccessTimestamp(AdPlacementV4 placement, const std::string& adUnitId) const;
    int32_t GetLastShownRetryCount(AdPlacementV4 placement, const std::string& adUnitId) const;

    // The analytics user property; nothing while the app is quitting.
    void SetUserProperty(const std::string& key, const std::string& value);

  private:
    using Key = std::pair<AdPlacementV4, std::string>;
    std::map<Key, double> _lastShownRequestedEcpmByAdUnitId;
    std::map<Key, std::string> _lastShownRequestTimestampByAdUnitId;
    std::map<Key, std::string> _lastShownSuccessTimestampByAdUnitId;
    std::map<Key, int32_t> _lastShownRetryCountByAdUnitId;
};

}  // namespace NewSDKV4
