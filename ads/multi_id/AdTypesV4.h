#pragma once
// Placements, ad-unit id slots and modes of the multi-id controller. The numeric values are fixed
// (they index the id tables) and the names appear in logs and analytics.
#include <array>
#include <cstdint>

namespace NewSDKV4 {

enum class AdPlacementV4 : int32_t { Inter = 0, Reward = 1 };
// Id3 is the default (and backup) request, Id1 and Id2 bid, Id4 asks without a floor.
enum class AdIdV4 : int32_t { Id3 = 0, Id1 = 1, Id2 = 2, Id4 = 3 };
enum class AdModeV4 : int32_t { HighEcpm = 0, LowEcpm = 1 };

struct AdIdHelperV4 {
    // The order in which the ids of a placement are walked everywhere (state summary, readiness,
    // revival, reverse lookup).
    static constexpr std::array<AdIdV4, 4> All{AdIdV4::Id2, AdIdV4::Id1, AdIdV4::Id3, AdIdV4::Id4};
};

constexpr const char* AdIdV4Name(AdIdV4 id) {
    switch (id) {
        case AdIdV4::Id3: return "Id3";
        case AdIdV4::Id1: return "Id1";
        case AdIdV4::Id2: return "Id2";
        case AdIdV4::Id4: return "Id4";
    }
    return "Unknown";
}

constexpr const char* AdPlacementV4Name(AdPlacementV4 placement) {
    return placement == AdPlacementV4::Reward ? "Reward" : "Inter";
}

constexpr const char* AdModeV4Name(AdModeV4 mode) {
    return mode == AdModeV4::LowEcpm ? "LowEcpm" : "HighEcpm";
}

}  // namespace NewSDKV4
