#pragma once
// Developer panel for ads spacing: reads and overrides the interval and no-ads remote values,
// shows the interval the resolver answers now, checks a "geo_tier_list" text, and drives the daily
// no-ads progress. Least form: the panel's texts and actions; the screen that shows them comes
// with the developer tools. An override writes the value where a fetch would (so the next fetch
// replaces it) and clearing it puts back what was stored before.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"

class Z80AdsDevPanel : public platform::Behaviour {
  public:
    // "ads_interval: <n>", "ads_interval_option: <n>", each table's raw text, the stored country
    // code, then "Resolved interval (level <level>): <n> s".
    std::string DescribeInterval(int32_t level) const;
    // Overrides one of the interval or no-ads remote values; false (nothing written) for any other
    // key or a value its kind cannot take (an integer key needs an integer, a switch 0 or 1).
    // The resolver's cache is reset so the new value is read at once.
    bool OverrideRemoteValue(std::string_view key, std::string_view value);
    // Puts back the value stored before the first override of the key (or none); false when the
    // key had no override.
    bool ClearOverride(std::string_view key);
    // "<n> countries" and, per country listed under two tiers, "<code>: two tiers"; or
    // "geo_tier_list: nothing readable". The stored country code is shown normalized.
    std::string ValidateGeoTierList(std::string_view text) const;

    // Daily no-ads progress, through the service's developer entries.
    bool RecordInterstitials(int32_t amount);
    bool ResetDailyProgress();
    void ConsumePendingOffer();

  private:
    // Per overridden key: the stored value before the override, as text (none when nothing was stored).
    std::map<std::string, std::optional<std::string>, std::less<>> saved_;
};
