/*
 * Turns cosmetic numbers into their names through one table per kind, and tells whether an avatar
 * or frame number is defined by whether its lookup finds a name.
 */
#include "player_data/record/ProfileTypes.h"

#include <array>

namespace {

// The position is the enum's number, so the order must match AvatarType exactly. A new member
// needs its name here and a larger size; a size raised without a name leaves an empty entry, which
// reads as undefined.
constexpr std::array<std::string_view, 16> kAvatarNames{
    "Default",    "Halloween",   "Bear",     "Beaver",    "Dog",       "RubberDuck",         "Owl",
    "Pufferfish", "Rabbit",      "SantaJoy", "NoseyDeer", "WinStreak", "WinStreakHalloween", "Halloween2026",
    "Nightmare",  "ThanksGiving"};
constexpr std::array<std::string_view, 14> kFrameNames{
    "Default",         "Halloween",      "Blue",        "Celadon", "Fuchsia",       "BrightRed",
    "Yellow",          "CandyWreath",    "HollyWreath", "Golden",  "Halloween2026", "NightmareGolden",
    "NightmareSilver", "NightmareCopper"};
constexpr std::array<std::string_view, 7> kBadgeNames{"GoldenSnow", "CANormal",   "CAGrand",  "HobbyNormal",
                                                      "HobbyGrand", "FallNormal", "FallGrand"};

template <size_t N>
std::string_view NameAt(const std::array<std::string_view, N>& names, int32_t value) {
    // The sign is tested before the cast, which would turn -1 into a huge index. Frame 9 gives
    // "Golden"; 14 gives an empty name.
    return value >= 0 && static_cast<size_t>(value) < N ? names[static_cast<size_t>(value)]
                                                        : std::string_view{};
}

}  // namespace

std::string_view AvatarTypeName(AvatarType type) {
    return NameAt(kAvatarNames, static_cast<int32_t>(type));
}
std::string_view FrameTypeName(FrameType type) {
    return NameAt(kFrameNames, static_cast<int32_t>(type));
}
std::string_view BadgeTypeName(BadgeType type) {
    return NameAt(kBadgeNames, static_cast<int32_t>(type));
}
// Works because no name in the table is empty.
bool IsDefinedAvatarType(int32_t value) {
    return !NameAt(kAvatarNames, value).empty();
}
bool IsDefinedFrameType(int32_t value) {
    return !NameAt(kFrameNames, value).empty();
}
