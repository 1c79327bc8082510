#pragma once
// The multi-id controller's tuning record, read from the JSON text "new_sdk_v4_configs". Field names
// are the JSON keys, matched in any letter case; unknown keys are ignored and a missing key leaves
// the field at its empty value (0, false, none). See AdConfigV4 for how the record is chosen.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace NewSDKV4 {

struct GameConfigDataV4 {
    // Bid multipliers per id with an empty cache (cache_ad_0) or at least one ready ad (cache_ad_1).
    float bid_high_id1_cache_ad_0 = 0;
    float bid_high_id2_cache_ad_0 = 0;
    float bid_high_id3_cache_ad_0 = 0;  // never applied: Id3 bids 0 on an empty cache
    float bid_high_id1_cache_ad_1 = 0;
    float bid_high_id2_cache_ad_1 = 0;
    float bid_high_id3_cache_ad_1 = 0;
    // Factor per consecutive failure; the last one repeats.
    std::optional<std::vector<float>> retry_multiplier_down_id1_cache_ad_0;
    std::optional<std::vector<float>> retry_multiplier_down_id2_cache_ad_0;
    std::optional<std::vector<float>> retry_multiplier_down_id3_cache_ad_0;
    std::optional<std::vector<float>> retry_multiplier_down_id1_cache_ad_1;
    std::optional<std::vector<float>> retry_multiplier_down_id2_cache_ad_1;
    std::optional<std::vector<float>> retry_multiplier_down_id3_cache_ad_1;
    // Factor per failure when the id's list is missing or empty.
    float default_retry_multiplier_down_id1 = 0;
    float default_retry_multiplier_down_id2 = 0;
    float default_retry_multiplier_down_id3 = 0;
    // Retry delays in seconds by failure count; the last repeats.
    std::optional<std::vector<int32_t>> reload_timing;
    // Failures in a row before the id stops; 0 or less: no limit.
    int32_t reload_count_id1 = 0;
    int32_t reload_count_id2 = 0;
    int32_t reload_count_id3 = 0;
    // Most ready ads per placement; 0 or less: no limit.
    int32_t cache_ad_size = 0;
    // Weight of the old smoothed eCPM (clamped to 0..1 where it is used).
    float UeCPM_mul = 0;
    bool UeCPM_save = false;
    bool Swap_ecpm_rw = false;
    float Time_to_backup_inter = 0;
    float Time_to_backup_rw = 0;
    // Any JSON value (number, numeric text, or an object by country), kept as its compact JSON
    // text; none when absent.
    std::optional<std::string> v4_ecpm_threshold;
    std::optional<bool> v4_max_ecpm_save;
    std::optional<std::string> v4_id4_enable;
    float v4_id4_request_gap = 0;
    int32_t v4_id4_reload_count = 0;
};

// The object form of v4_ecpm_threshold.
struct CountryEcpmThresholdV4 {
    std::string countryCode;
    float threshold = 0;
};
struct EcpmThresholdConfigV4 {
    float defaultThreshold = 0;
    std::optional<std::vector<std::optional<CountryEcpmThresholdV4>>> countries;
};

}  // namespace NewSDKV4
