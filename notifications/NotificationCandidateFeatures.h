#pragma once
// What the notification candidate sources read of the features, in one place. The game reads the
// live features (LiveNotificationCandidateFeatures); a test installs a small fake with Install and
// takes it out again with Install(nullptr). Every read is at the call: the sources keep no state.
// Main thread only.
#include <cstdint>
#include <optional>
#include <string>

#include "events/UserEventCycleSnapshot.h"
#include "platform/time/DateTime.h"

class NotificationCandidateFeatures {
  public:
    virtual ~NotificationCandidateFeatures() = default;

    // The installed reads (a test's fake), else the live features.
    static NotificationCandidateFeatures& Current();
    // Not owned; nullptr goes back to the live features.
    static void Install(NotificationCandidateFeatures* features);

    // --- remote switches of the events
    virtual bool IsWinStreakEnabled() = 0;
    virtual bool IsTokenCollectionEnabled() = 0;
    virtual bool IsPiggyBankEnabled() = 0;

    // --- the win-streak manager; none when it does not exist
    struct WinStreak {
        bool available = false;       // enabled and the next level reached its start level
        bool halloweenTheme = false;  // the event runs in its Halloween theme
        int32_t milestoneIndex = 0;   // the next milestone of the current streak
    };
    virtual std::optional<WinStreak> WinStreakManager() = 0;

    // --- the live-ops event framework
    virtual bool HasEventCycleManager() = 0;
    // The current cycle of a joined event; false when not joined (or no manager).
    virtual bool TryGetJoinedSnapshot(const std::string& eventId, UserEventCycleSnapshot& out) = 0;
    // The event index marks the player as joined.
    virtual bool HasJoined(const std::string& eventId) = 0;

    // --- token collection: the saved state's current stage; none without a saved state
    virtual std::optional<int32_t> TokenCollectionStage() = 0;

    // --- card collection: the configuration asset, loaded on every call; none without it
    struct CardAlbum {
        bool turnedOn = false;          // the remote album switch
        bool levelReached = false;      // the unlock level is reached (offset 0)
        bool inEvent = false;           // the current season runs now
        int32_t allCards = 0;
        int32_t ownedCards = 0;
        platform::DateTime seasonStart;  // as the configuration gives it: universal wall clock
        platform::DateTime seasonEnd;    // the same
    };
    virtual std::optional<CardAlbum> CardCollection() = 0;

    // --- piggy bank
    virtual bool PiggyBankClaimedAllStages() = 0;
    virtual int32_t PiggyBankFinishedStages() = 0;
    // The base date of the week parity, whose week is odd.
    virtual platform::DateTime BaseWeekOddDate() = 0;

    // --- the player record (0 without one)
    virtual int32_t NextLevel() = 0;             // the next level to play
    virtual int32_t CurrentLevelNotLoop() = 0;   // the level without loop
    virtual int32_t MaxLevelLastVersion() = 0;   // level count of the previous content
    virtual int32_t MaxLevelCurrentVersion() = 0;  // level count of the current content

    // --- the remote campaigns' text ("local_push_campaigns")
    virtual std::string RemoteCampaignsText() = 0;
};

// The live features: the event service's switches, the singletons, the card asset from
// "Configs/CardConfigSO" (loaded per call), the player record, the remote values.
class LiveNotificationCandidateFeatures final : public NotificationCandidateFeatures {
  public:
    bool IsWinStreakEnabled() override;
    bool IsTokenCollectionEnabled() override;
    bool IsPiggyBankEnabled() override;
    std::optional<WinStreak> WinStreakManager() override;
    bool HasEventCycleManager() override;
    bool TryGetJoinedSnapshot(const std::string& eventId, UserEventCycleSnapshot& out) override;
    bool HasJoined(const std::string& eventId) override;
    std::optional<int32_t> TokenCollectionStage() override;
    std::optional<CardAlbum> CardCollection() override;
    bool PiggyBankClaimedAllStages() override;
    int32_t PiggyBankFinishedStages() override;
    platform::DateTime BaseWeekOddDate() override;
    int32_t NextLevel() override;
    int32_t CurrentLevelNotLoop() override;
    int32_t MaxLevelLastVersion() override;
    int32_t MaxLevelCurrentVersion() override;
    std::string RemoteCampaignsText() override;
};
