#pragma once
// The win streak's rules, from the configuration asset "WinStreak/WinStreakConfig": the
// strategies, each a milestone table (the streak that reaches each milestone, which milestones
// are checkpoints a loss cannot drop below, and its rewards), with an optional card-album table
// of the same shape that replaces some rewards by card packs while the card album runs.
//
// A reward is reclaimable (won again each cycle, recorded in the payload), one-time (owned for
// good, recorded in the player record), or a fallback chain that pays the first link the player
// does not own yet. Reward ids are what the payload's ledger lists.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/ScriptableObject.h"
#include "platform/json/Record.h"
#include "platform/time/DateTime.h"
#include "platform/time/TimeZoneInfo.h"
#include "ui_kit/rewards/Reward.h"

struct WinStreakPayLoad;

enum class WSRewardType : int32_t {
    Coin = 0,
    Heart = 1,
    Scissor = 2,
    Hammer = 3,
    Broom = 4,
    BoostersSet = 5,
    Avatar = 6,
    BronzePack = 7,
    EmeraldPack = 8,
    SilverPack = 9,
    AmethystPack = 10,
    RubyPack = 11,
};

struct WSRewardTypeUtil {
    static bool IsDefined(WSRewardType type);
    // The game's reward kind; a value outside the enumeration throws ArgumentOutOfRangeException
    // naming "wsRewardType".
    static Reward::Type ToModelType(WSRewardType type);
};

struct WSReward;

struct WSFallbackReward {
    WSRewardType rewardType = WSRewardType::Coin;
    int32_t amount = 0;
    std::string rewardId;

    // The link as a plain one-time reward.
    WSReward AsReward() const;
};
PLATFORM_RECORD(WSFallbackReward, rewardType, amount, rewardId)

struct WSReward {
    WSRewardType rewardType = WSRewardType::Coin;
    int32_t amount = 0;
    bool isReclaimable = true;
    std::string rewardId;
    bool isFallback = false;
    std::vector<WSFallbackReward> fallbackRewards;

    bool HasFallbackChain() const { return isFallback && !fallbackRewards.empty(); }
    // The first link with an id that is not claimed on the payload (none: the saved payload).
    const WSFallbackReward* ResolveFallback(const WinStreakPayLoad* usedPayload) const;
    bool AreAllFallbackMembersClaimed(const WinStreakPayLoad* usedPayload) const;
};
PLATFORM_RECORD(WSReward, rewardType, amount, isReclaimable, rewardId, isFallback, fallbackRewards)

struct WSMilestone {
    int32_t streakRequired = 0;
    bool isCheckpoint = false;
    std::vector<WSReward> rewards;

    // The rewards as game rewards (event id "win_streak"), judged on the saved payload: a
    // fallback chain pays its first unowned link, a one-time reward only while not claimed, a
    // boosters set three boosters.
    std::vector<Reward> GetRewardsAsModel() const;
};
PLATFORM_RECORD(WSMilestone, streakRequired, isCheckpoint, rewards)

struct WinStreakStrategySO {
    int32_t id = 0;
    int32_t maxStreak = 0;
    std::vector<WSMilestone> milestones;
    std::vector<WSMilestone> cardAlbumMilestones;
    std::string name;
    // Latch of the invalid card-album warning: once per loaded asset, not saved.
    mutable bool hasWarnedInvalidCardAlbumMilestones = false;

    int32_t Id() const { return id; }
    int32_t MaxStreak() const { return maxStreak < 0 ? 0 : maxStreak; }
    int32_t MilestoneCount() const { return static_cast<int32_t>(milestones.size()); }
    // The milestone as stored, or an empty one (streak 0, no rewards) outside the table.
    const WSMilestone& GetBaseMilestone(int32_t index) const;
    const WSMilestone& GetMilestone(int32_t index) const { return GetBaseMilestone(index); }
    const WSMilestone& GetCardAlbumMilestone(int32_t index) const;
    bool HasValidCardAlbumMilestones() const;
    // The base or card-album milestone the payload uses at the index: a milestone already paid in
    // one table keeps showing it.
    const WSMilestone& GetEffectiveMilestone(int32_t index, const WinStreakPayLoad* payload) const;
    float GetProgressPercent(int32_t streak) const;
    // The highest streakRequired among the checkpoints reached by the streak; 0 when none.
    int32_t GetCheckpointStreak(int32_t streak) const;
    // The base milestone at the index is claimed (on the payload, or without one on the saved
    // payload and the record); false outside the table.
    bool IsBaseMilestoneClaimed(int32_t milestoneIndex, const WinStreakPayLoad* usedPayload) const;

    static bool IsRewardUsable(const WSReward& reward);
    // With a payload: claimed on that payload alone; without: on the saved payload and the record.
    static bool IsMilestoneClaimed(const WSMilestone& milestone, const WinStreakPayLoad* usedPayload);

    static const WSMilestone& Empty();
};
PLATFORM_RECORD(WinStreakStrategySO, id, maxStreak, milestones, cardAlbumMilestones, name)

class WinStreakConfig : public platform::ScriptableObject {
  public:
    static constexpr const char* ConfigPath = "WinStreak/WinStreakConfig";

    std::vector<WinStreakStrategySO> strategies;
    std::string note;

    // The asset from the resource folder (registered first), or none with the folder's error.
    // Kept for the run: the manager and the strategies it hands out hold on to it.
    static WinStreakConfig* Load();
    // Reports the invalid and the repeated strategy ids of what was loaded.
    void OnEnable() override;

    // The strategy of the id, or none: invalid ids are skipped and the first of two equal ids
    // kept, each reported once with an error (at loading, or at the first lookup of a config made
    // in code).
    const WinStreakStrategySO* GetStrategyById(int32_t id) const;
    const std::vector<WinStreakStrategySO>& Strategies() const { return strategies; }

    PLATFORM_RECORD_FRIEND(WinStreakConfig, strategies, note)

  private:
    void ReportInvalidIds() const;
    mutable bool reported_ = false;
};

// The theme of a cycle: the Halloween strategy for the five October 2026 cycle weeks, while the
// remote switch "win_streak_halloween" is on.
class WinStreakThemeService {
  public:
    static constexpr const char* HalloweenRemoteKey = "win_streak_halloween";
    static constexpr int32_t NormalStrategyId = 1;
    static constexpr int32_t HalloweenStrategyId = 2;
    // The UTC dates (00:00 UTC) on which a Halloween cycle week starts.
    static const std::array<platform::DateTime, 5>& HalloweenCycleStarts();

    // Whether the cycle starting at the time is a Halloween week. A start not marked UTC is a
    // clock reading of the zone (none: the device's local zone), turned into UTC first; the UTC
    // calendar date is what is compared.
    static bool IsInHalloweenWindow(platform::DateTime cycleStart, const platform::TimeZoneInfo* zone = nullptr);
    // 2 in a Halloween week with the switch on, else 1.
    static int32_t ResolveStrategyId(platform::DateTime cycleStart, bool remoteEnabled,
                                     const platform::TimeZoneInfo* zone = nullptr);
    static bool IsHalloweenTheme(platform::DateTime cycleStart, bool remoteEnabled,
                                 const platform::TimeZoneInfo* zone = nullptr);
};
