#pragma once
// The multi-id controller's configuration: the switch that turns it on, the player's country and
// one GameConfigDataV4 record answering every tuning question at the moment it is asked, so a new
// record counts for every later decision at once.
//
// The record comes from the "new_sdk_v4_configs" row of the default table of remote values
// (loaded the first time anything is read), and is replaced after every fetch cycle by
// UpdateConfig with the stored remote text. Every failure ends in a usable record: a missing or
// broken default gives the empty record (error logged), a broken fetched text the default record
// (warning logged). Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/multi_id/AdTypesV4.h"
#include "ads/multi_id/GameConfigDataV4.h"

namespace NewSDKV4 {

class AdConfigV4 {
  public:
    static constexpr const char* Version = "4";
    static constexpr const char* EnableNewSDKV4Key = "enable_new_sdk_v4";
    static constexpr const char* SDKV4ConfigKey = "new_sdk_v4_configs";
    static constexpr const char* RemoteConfigResourcePath = "RemoteConfig/RemoteConfigData";

    // The remote boolean "enable_new_sdk_v4", read anew at every call.
    static bool EnableNewSDKV4();

    // The current record (the default one is loaded first when there is none yet).
    static const GameConfigDataV4& CurrentConfig();

    static float BidHighId1CacheAd0() { return CurrentConfig().bid_high_id1_cache_ad_0; }
    static float BidHighId2CacheAd0() { return CurrentConfig().bid_high_id2_cache_ad_0; }
    static float BidHighId3CacheAd0() { return CurrentConfig().bid_high_id3_cache_ad_0; }
    static float BidHighId1CacheAd1() { return CurrentConfig().bid_high_id1_cache_ad_1; }
    static float BidHighId2CacheAd1() { return CurrentConfig().bid_high_id2_cache_ad_1; }
    static float BidHighId3CacheAd1() { return CurrentConfig().bid_high_id3_cache_ad_1; }
    using FloatList = std::optional<std::vector<float>>;
    static const FloatList& RetryMultiplierDownID1CacheAd0() { return CurrentConfig().retry_multiplier_down_id1_cache_ad_0; }
    static const FloatList& RetryMultiplierDownID2CacheAd0() { return CurrentConfig().retry_multiplier_down_id2_cache_ad_0; }
    static const FloatList& RetryMultiplierDownID3CacheAd0() { return CurrentConfig().retry_multiplier_down_id3_cache_ad_0; }
    static const FloatList& RetryMultiplierDownID1CacheAd1() { return CurrentConfig().retry_multiplier_down_id1_cache_ad_1; }
    static const FloatList& RetryMultiplierDownID2CacheAd1() { return CurrentConfig().retry_multiplier_down_id2_cache_ad_1; }
    static const FloatList& RetryMultiplierDownID3CacheAd1() { return CurrentConfig().retry_multiplier_down_id3_cache_ad_1; }
    static float DefaultRetryMultiplierDownID1() { return CurrentConfig().default_retry_multiplier_down_id1; }
    static float DefaultRetryMultiplierDownID2() { return CurrentConfig().default_retry_multiplier_down_id2; }
    static float DefaultRetryMultiplierDownID3() { return CurrentConfig().default_retry_multiplier_down_id3; }
    static const std::optional<std::vector<int32_t>>& ReloadTiming() { return CurrentConfig().reload_timing; }
    static int32_t ReloadCountID1() { return CurrentConfig().reload_count_id1; }
    static int32_t ReloadCountID2() { return CurrentConfig().reload_count_id2; }
    static int32_t ReloadCountID3() { return CurrentConfig().reload_count_id3; }
    static int32_t CacheAdSize() { return CurrentConfig().cache_ad_size; }
    static float UeCPMMul() { return CurrentConfig().UeCPM_mul; }
    static bool UeCPMSave() { return CurrentConfig().UeCPM_save; }
    static bool SwapEcpmRw() { return CurrentConfig().Swap_ecpm_rw; }
    static float TimeToBackupInter() { return CurrentConfig().Time_to_backup_inter; }
    static float TimeToBackupRw() { return CurrentConfig().Time_to_backup_rw; }
    static int32_t Id4ReloadCount() { return CurrentConfig().v4_id4_reload_count; }

    // True unless v4_max_ecpm_save is present and false.
    static bool MaxEcpmSave();
    // v4_id4_enable trimmed and lower-cased; "on" when absent or empty.
    static std::string Id4Enable();
    // v4_id4_request_gap when above 0, else 2 seconds.
    static float Id4RequestGap();
    // "off"/"false"/"0": never; "high": only HighEcpm; "low": only LowEcpm; anything else: both.
    static bool IsId4EnabledForMode(AdModeV4 mode);

    static const std::string& CountryCode() { return countryCode_; }
    static void SetCountryCode(std::optional<std::string_view> countryCode);

    // The object form of v4_ecpm_threshold; none when absent, not an object, or not convertible
    // (warned).
    static std::optional<EcpmThresholdConfigV4> EcpmThresholdConfig();
    // The threshold for CountryCode: the object form by country (not clamped), else the scalar
    // (number or numeric text, negative -> 0), else 0.
    static float ResolvedEcpmThreshold();

    // After every fetch cycle with the stored text: empty -> the default record again, silently;
    // a text that parses -> that record; else the default record and a warning.
    static void UpdateConfig(std::string_view jsonFromFirebase);
    static void InitDefaultConfig();
    static GameConfigDataV4 LoadDefaultConfig();
    static std::optional<std::string> GetDefaultConfigJson();
    // Throws std::runtime_error for a text that is not JSON, a JSON null ("Config JSON V4
    // deserialize ra null."), or a value of the wrong type for its field.
    static GameConfigDataV4 DeserializeConfig(std::string_view json);
    // For a JSON value given as text: a number, or a text holding one (invariant culture) -> true;
    // anything else -> false with value 0.
    static bool TryReadFloat(std::string_view jsonToken, float& value);

    // Read-outs of the fetch cycle: whether the current record is the default one, the text it was
    // parsed from otherwise, and how many times UpdateConfig ran.
    static bool IsDefault() { return isDefault_; }
    static const std::string& InstalledText() { return text_; }
    static int UpdateCount() { return updates_; }

    // Tests: forget the record and the country, so the next read loads the default again.
    static void ResetForTests();

  private:
    static inline std::optional<GameConfigDataV4> _currentConfig;
    static inline std::string countryCode_;
    static inline bool isDefault_ = true;
    static inline std::string text_;
    static inline int updates_ = 0;
};

}  // namespace NewSDKV4
