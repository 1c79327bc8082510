#pragma once
// The small enumerations of the in-level audio ads, shared by the settings, the slots, the
// manager and the gate without pulling any of them in. Stored as 32-bit ints in the asset.
#include <cstdint>

enum class OdeeoAdKind : int32_t { AudioIcon = 0, RewardedAudioIcon, AudioBanner, RewardedAudioBanner, DisplayBanner };
const char* OdeeoAdKindName(OdeeoAdKind kind);

enum class OdeeoIconSpot : int32_t {
    TopLeft = 0,
    TopCenter,
    TopRight,
    CenterLeft,
    Centered,
    CenterRight,
    BottomLeft,
    BottomCenter,
    BottomRight,
};
enum class OdeeoBannerSpot : int32_t { TopCenter = 0, BottomCenter = 1 };
enum class OdeeoLogVerbosity : int32_t { None = 0, Info = 1, Debug = 2 };
enum class OdeeoRewardedPopUp : int32_t { UseServerConfig = 0, Icon = 1, Banner = 2 };
