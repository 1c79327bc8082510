#pragma once
// The smoothed eCPM of each placement ("user eCPM"): an exponential average of the accepted fills,
// the base of every bid. Kept for the run and, when the configuration says so, in the device
// key-value store under "NewSDKV4_Uecpm_inter" / "NewSDKV4_Uecpm_reward" as invariant decimal
// text, flushed at every write so a killed app keeps the last value. Stored text that is missing,
// not a number or negative reads as 0.
#include <map>
#include <string>
#include <string_view>

#include "ads/multi_id/AdTypesV4.h"

namespace NewSDKV4 {

class UecpmStoreV4 {
  public:
    static constexpr std::string_view KeyPrefix = "NewSDKV4_Uecpm_";

    // KeyPrefix + the placement's name in lower case.
    static std::string GetKey(AdPlacementV4 placement);

    // The run's value, else the stored one (remembered when above 0).
    float GetUecpm(AdPlacementV4 placement);
    bool HasValidUecpm(AdPlacementV4 placement);
    // Nothing for a fill of 0 or less. Else the fill itself when there is no value yet, otherwise
    // (1 - m) x fill + m x old with m = multiplier clamped to 0..1; stored too when save.
    void UpdateEcpm(AdPlacementV4 placement, float loadedEcpm, float multiplier, bool save);
    void SaveUecpm(AdPlacementV4 placement, float value);
    float GetSavedUecpm(AdPlacementV4 placement) const;
    // Forgets the run's value and deletes the stored one.
    void Clear(AdPlacementV4 placement);

  private:
    std::map<AdPlacementV4, float> _runtimeUecpm;
};

// Reads a stored decimal text as the eCPM stores do: invariant culture, blanks around it, a sign,
// a decimal point and an exponent accepted, no thousands separators; empty, not a number or not
// finite -> 0; negative -> 0.
float ParseStoredEcpm(std::string_view text);
// The invariant decimal text a value is stored as (round-trips through ParseStoredEcpm).
std::string FormatStoredEcpm(float value);

}  // namespace NewSDKV4
