#pragma once
// The welcome-back gift's analytics: the feature record's open, close and stage events, the plain
// events of the gift, and the reward placements of the claimed steps. Nothing is sent while the
// analytics layer is absent; a failure is a warning, never the caller's.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "analytics/FeatureData.h"
#include "platform/time/DateTime.h"
#include "player_data/record/WelcomeBackState.h"

class WelcomeBackTracking {
  public:
    static constexpr FeatureType Feature = FeatureType::welcome_back;

    // feature_open with the open index (auto, home screen).
    static void Open(int32_t openIndex);
    // feature_close: first action proceed when claimed else close, inspect when inspected, the
    // popup's time from openedAt to closedAt (zero when not later).
    static void Close(int32_t openIndex, bool claimed, bool inspected, platform::DateTime openedAt,
                      platform::DateTime closedAt);
    // feature_stage with the stage text = step, time taken = whole hours (rounded up) since first
    // shown (0 when firstShownUtc < 1), participation index.
    static void Claim(int32_t step, int32_t participationIndex, int64_t firstShownUtc, int64_t now);
    // A plain event with integer parameters.
    static void Legacy(const std::string& name, const std::vector<std::pair<std::string, int64_t>>& parameters);
    // "welcome_back_1", "welcome_back_2" (Long 1, 2), "welcome_back_end_event" (Long 3, Short 1);
    // throws std::out_of_range for any other tier and step.
    static std::string ResourceEarnPlacement(WelcomeBackTier tier, int32_t step);
};
