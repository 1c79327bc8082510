#pragma once
// The profile cosmetics: avatars, frames and badges. The player record stores them by the
// member's name ("Golden"); rewards carry them by number.
#include <cstdint>
#include <optional>
#include <string_view>

enum class AvatarType : int32_t {
    Default = 0,
    Halloween = 1,
    Bear = 2,
    Beaver = 3,
    Dog = 4,
    RubberDuck = 5,
    Owl = 6,
    Pufferfish = 7,
    Rabbit = 8,
    SantaJoy = 9,
    NoseyDeer = 10,
    WinStreak = 11,
    WinStreakHalloween = 12,
    Halloween2026 = 13,
    Nightmare = 14,
    ThanksGiving = 15,
};

enum class FrameType : int32_t {
    Default = 0,
    Halloween = 1,
    Blue = 2,
    Celadon = 3,
    Fuchsia = 4,
    BrightRed = 5,
    Yellow = 6,
    CandyWreath = 7,
    HollyWreath = 8,
    Golden = 9,
    Halloween2026 = 10,
    NightmareGolden = 11,
    NightmareSilver = 12,
    NightmareCopper = 13,
};

// How an item is obtained.
enum class ProfileRewardCatalog : int32_t { None = 0, Coin = 1, Ads = 2, Event = 3, Level = 4 };

enum class BadgeType : int32_t {
    GoldenSnow = 0,
    CANormal = 1,
    CAGrand = 2,
    HobbyNormal = 3,
    HobbyGrand = 4,
    FallNormal = 5,
    FallGrand = 6,
};

// The member's name; empty for a number outside the enumeration.
std::string_view AvatarTypeName(AvatarType type);
std::string_view FrameTypeName(FrameType type);
std::string_view BadgeTypeName(BadgeType type);
// Whether the number is a defined member.
bool IsDefinedAvatarType(int32_t value);
bool IsDefinedFrameType(int32_t value);
