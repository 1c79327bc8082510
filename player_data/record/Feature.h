#pragma once
// The game's features as the player record names them (forced popups are stored by name).
#include <cstdint>
#include <string_view>

enum class Feature : int32_t {
    None = 0,
    DailyReward = 1,
    KeyCollection = 2,
    MasterPass = 3,
    ChainOffer = 4,
    WeeklyQuest = 5,
    WinStreak = 6,
    AdChoice = 7,
    NoAdsBundle = 8,
    SpecialDeal = 9,
    Ratings = 10,
    BlackFriday = 11,
    Halloween = 12,
    WinterTrinkets = 13,
    StampCard = 14,
    FirstNoAdsPrompt = 15,
    NotificationPrompt = 16,
};

// The member's name ("SpecialDeal"); empty for a value outside the enumeration.
std::string_view FeatureName(Feature feature);
