// The player record's forced popups and the same-result streak.
#include <algorithm>
#include <string>

#include "player_data/record/GameData.h"

// Keeps popup flags as text in _forcedPopupFlags and counts how often the same result comes in a
// row. The flag methods turn a Feature into its name here and search, append or erase by that
// string, so changing a spelling orphans flags already stored under the old one. A value outside
// the enum yields an empty name, while None has a real one.
std::string_view FeatureName(Feature feature) {
    switch (feature) {
        case Feature::None:
            return "None";
        case Feature::DailyReward:
            return "DailyReward";
        case Feature::KeyCollection:
            return "KeyCollection";
        case Feature::MasterPass:
            return "MasterPass";
        case Feature::ChainOffer:
            return "ChainOffer";
        case Feature::WeeklyQuest:
            return "WeeklyQuest";
        case Feature::WinStreak:
            return "WinStreak";
        case Feature::AdChoice:
            return "AdChoice";
        case Feature::NoAdsBundle:
            return "NoAdsBundle";
        case Feature::SpecialDeal:
            return "SpecialDeal";
        case Feature::Ratings:
            return "Ratings";
        case Feature::BlackFriday:
            return "BlackFriday";
        case Feature::Halloween:
            return "Halloween";
        case Feature::WinterTrinkets:
            return "WinterTrinkets";
        case Feature::StampCard:
            return "StampCard";
        case Feature::FirstNoAdsPrompt:
            return "FirstNoAdsPrompt";
        case Feature::NotificationPrompt:
            return "NotificationPrompt";
    }
    return {};
}

bool GameData::HasForced(Feature feature) const {
    const std::string_view name = FeatureName(feature);
    // Without the empty check, an unnamed value would match a blank entry in the list.
    return !name.empty() &&
           std::find(_forcedPopupFlags.begin(), _forcedPopupFlags.end(), name) != _forcedPopupFlags.end();
}

void GameData::SetForced(Feature feature) {
    const std::string_view name = FeatureName(feature);
    if (name.empty() || HasForced(feature)) return;
    _forcedPopupFlags.emplace_back(name);
    Save(true);
}

// Erases every copy of the name, and saves only if one was there.
void GameData::ClearForced(Feature feature) {
    const std::string_view name = FeatureName(feature);
    if (std::erase(_forcedPopupFlags, std::string(name)) > 0) Save(true);
}

// Results 2, 2, 2 bring Amount to 3; a following 1 restarts it at 1. Unlike the flag setters, this
// does not call Save.
void GameData::AddSTTStreak(int32_t result) {
    // 0 is no streak at all: it never grows, so a second 0 still reads as length 1.
    if (result != 0 && STT == result) {
        Amount = SaturatingAdd(Amount, 1);
    } else {
        STT = result;
        Amount = 1;
    }
}
