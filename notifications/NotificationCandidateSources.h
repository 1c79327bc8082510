#pragma once
// The candidate sources the planner asks when the game goes to the background: each reads one
// feature's current state (through NotificationCandidateFeatures) and appends zero or more
// candidates to one shared list. A source keeps no state. The Swamp Quest source lives with that
// event; the service reaches it through its hook. Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "notifications/NotificationRecords.h"
#include "platform/time/DateTime.h"

using OnceKeySet = std::unordered_set<std::string>;

class LiveOpsCandidateSource {
  public:
    static constexpr const char* CardConfigPath = "Configs/CardConfigSO";
    static const std::vector<int32_t>& CardThresholds();  // 20, 50, 70
    static constexpr int32_t WinStreakDay2Milestone = 4;
    static constexpr int32_t KeyDay3Stage = 7;

    // Win streak, key and card, each inside Safe ("WinStreak", "Key", "Card").
    static void Collect(platform::DateTime exit, const OnceKeySet& delivered, std::vector<NotificationCandidate>& list);
    static void CollectWinStreak(platform::DateTime exit, std::vector<NotificationCandidate>& list);
    static void CollectKey(platform::DateTime exit, std::vector<NotificationCandidate>& list);
    static void CollectCard(platform::DateTime exit, const OnceKeySet& delivered, std::vector<NotificationCandidate>& list);
    // "card_{threshold}_{ticks of the season start as the configuration gives it}".
    static std::string CardKey(int32_t threshold, platform::DateTime seasonStart);
    // Runs the action; an exception is logged as the warning
    // "[LocalNotification] {label} source failed: {what}" and goes no further.
    static void Safe(const std::string& label, const std::function<void()>& action);
};

class IapDealCandidateSource {
  public:
    static const std::vector<int32_t>& PiggyTaskThresholds();  // 1, 6

    // CollectPiggy inside Safe ("Piggy").
    static void Collect(platform::DateTime exit, const OnceKeySet& delivered, std::vector<NotificationCandidate>& list);
    static void CollectPiggy(platform::DateTime exit, const OnceKeySet& delivered, std::vector<NotificationCandidate>& list);
    // "piggy_{threshold}_{ticks of the cycle start}".
    static std::string PiggyKey(int32_t threshold, platform::DateTime cycleStart);
};

class NewLevelCandidateSource {
  public:
    static void Collect(platform::DateTime exit, const OnceKeySet& delivered, std::vector<NotificationCandidate>& list);
};

class ChurnCandidateSource {
  public:
    static void Collect(platform::DateTime exit, const OnceKeySet& delivered, std::vector<NotificationCandidate>& list);
};

class RemoteCampaignCandidateSource {
  public:
    static void Collect(platform::DateTime exit, const OnceKeySet& delivered, std::vector<NotificationCandidate>& list);
};
