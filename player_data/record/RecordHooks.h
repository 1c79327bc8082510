#pragma once
// What the player record asks of the features above it. The record lies below them, so each
// hook is filled at boot (boot/wiring/Foundation.cpp) and empty until then: an empty notice tells
// no one, and an empty question answers as a game without the feature would.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "player_data/record/GameDataRecords.h"
#include "player_data/record/ProfileTypes.h"

struct RecordHooks {
    // The record was loaded and installed (the card album's "more card pack" flag follows it).
    static inline std::function<void()> OnRecordLoaded;
    // A reward added this many coins, more than none (the seasonal coin count).
    static inline std::function<void(int32_t)> OnCoinsCollected;
    // Permanent removal of advertisements was granted (the ad paths' own no-ads flag).
    static inline std::function<void()> OnAdsRemoved;
    // The no-ads VIP pass's window or pack changed (its screens refresh).
    static inline std::function<void()> OnVipPassChanged;
    // The player switched the music on or off (the audio settings play or stop it).
    static inline std::function<void(bool)> OnMusicSwitched;
    // Whether the starter pack's purchase logic is on (the special deal's new timing); false empty.
    static inline std::function<bool()> IsStarterPackIapEnabled;
    // Whether the special deal may be shown now; false empty.
    static inline std::function<bool()> CanShowSpecialDeal;
    // Brings hearts and the worn frame in line with the season-pass benefits held.
    static inline std::function<void()> ReconcileGoldenBenefit;
    // Whether the season pass gives the golden frame now; false empty.
    static inline std::function<bool()> HasGoldenFrameAccess;
    // The profile catalogue's items in its order, with how each is obtained, as the record's
    // unlock lists take them in (home's profile configuration); nullopt while no catalogue is
    // loaded, and empty.
    struct ProfileCatalogueItems {
        std::vector<std::pair<AvatarType, ProfileRewardCatalog>> avatars;
        std::vector<std::pair<FrameType, ProfileRewardCatalog>> frames;
        std::vector<std::pair<BadgeType, ProfileRewardCatalog>> badges;
    };
    static inline std::function<std::optional<ProfileCatalogueItems>()> ProfileCatalogue;
    // The analytics name of a booster, as the boosters know it (the scissors' name follows the
    // remote booster switches); empty, the booster's number.
    static inline std::function<std::string(BoosterType)> BoosterResourceName;

    // A seven-day daily-reward cycle was completed and a new one begins. Analytics counts the
    // participation; it hands this in as its library starts (Metricove.cpp), like the resource
    // reporter, so the boot's unwiring leaves it. Answers the counter it replaces.
    using ParticipationCounter = void (*)();
    static ParticipationCounter SetDailyRewardParticipationCounter(ParticipationCounter counter) {
        ParticipationCounter previous = dailyRewardParticipationCounter;
        dailyRewardParticipationCounter = counter;
        return previous;
    }
    // Constant-initialized, so a counter handed in while the libraries start is never overwritten.
    static inline ParticipationCounter dailyRewardParticipationCounter = nullptr;

    // The level the analytics record holds (its position and its level id): the level loop set-up
    // works the catalogue size the player's progress was made with out of it. Analytics lies
    // beside the record and reads the record itself, so it hands its source in as its library
    // starts (Metricove.cpp); each call reads the analytics record as it is then. Answers the
    // source it replaces; without one the level is position 0, id 0.
    struct AnalyticsLevel {
        int32_t currentLevel = 0;
        int32_t realLevel = 0;
    };
    using AnalyticsLevelSource = AnalyticsLevel (*)();
    static AnalyticsLevelSource SetAnalyticsLevelSource(AnalyticsLevelSource source) {
        AnalyticsLevelSource previous = analyticsLevelSource;
        analyticsLevelSource = source;
        return previous;
    }
    static AnalyticsLevel ReadAnalyticsLevel() {
        return analyticsLevelSource ? analyticsLevelSource() : AnalyticsLevel{};
    }
    static inline AnalyticsLevelSource analyticsLevelSource = nullptr;

    // Empties every hook the boot fills (the boot's unwiring, tests).
    static void Clear() {
        OnRecordLoaded = nullptr;
        OnCoinsCollected = nullptr;
        OnAdsRemoved = nullptr;
        OnVipPassChanged = nullptr;
        OnMusicSwitched = nullptr;
        IsStarterPackIapEnabled = nullptr;
        CanShowSpecialDeal = nullptr;
        ReconcileGoldenBenefit = nullptr;
        HasGoldenFrameAccess = nullptr;
        ProfileCatalogue = nullptr;
        BoosterResourceName = nullptr;
    }
};
