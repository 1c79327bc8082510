#pragma once
// The chest drop: a daily card feature riding on the card collection. While the collection runs
// the player joins each day; every won level adds a win to the current tier, and a tier whose
// wins reach its requirement is completed: its chest opens a session of five draws (one card of
// the album each, StartDropChestRuntime). A lost level sets the tier's wins back to zero. After
// the last tier the chest drop is locked until the next day; the first use on a later UTC day
// (the device clock) starts again from the first tier.
//
// Static, main thread only. Every query and handler first runs the daily reset. The state is
// the "chest_drop" event payload, written at once after every change.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "events/cards/chest_drop/CardChestDropConfig.h"
#include "events/cards/chest_drop/ChestDropPayload.h"
#include "platform/bus/Event.h"
#include "platform/time/DateTime.h"

class CardConfigSO;

class ChestDropService {
  public:
    // The build's switch of the feature.
    static constexpr bool FeatureEnabled = true;
    static constexpr const char* CardConfigResourcePath = "Configs/CardConfigSO";
    static constexpr const char* LogTag = "[ChestDrop]";

    // Once the first scene has loaded: puts HandleWin on the level-won hook and HandleLose on the
    // level-lost hook, each exactly once however often it runs.
    static void Bootstrap();
    // Takes both off the hooks (a new engine, tests).
    static void Shutdown();
    static void HandleWin();
    static void HandleLose();

    // The daily reset: when today's UTC date (device clock) is later than the date of the last
    // reset, the day's progress starts again from the first tier, not joined. The session and the
    // participation marks stay. A clock set back to an earlier day resets nothing.
    static void CheckReset(const CardChestDropConfig& config);

    static std::shared_ptr<ChestDropPayload> GetPayload();
    static void SavePayload(const std::shared_ptr<ChestDropPayload>& payload);

    static bool IsFeatureUnlocked(const CardConfigSO* cardConfig);
    // Joins today unless already joined (the first join ever is dated and reported as such).
    static void JoinTodayIfNeeded();
    // The home's join: the left-over session of an earlier run is finished first (once per run),
    // then the daily reset, then the join while the card collection runs.
    static void EnsureJoined(const CardChestDropConfig& config, const CardConfigSO* cardConfig);
    // At the start of each level result: the daily reset, then a join for a player who has joined
    // before. A level result never makes the first join.
    static void RejoinIfDayRolledOver(const CardChestDropConfig& config);
    static void EnsureInterruptedSessionResolvedOnce();

    // The chest-drop part of the card configuration; nullptr when the configuration asset is
    // missing.
    static const CardChestDropConfig* ResolveChestDropConfig();
    static CardConfigSO* ResolveCardConfig();

    static bool CanProgress(const CardChestDropConfig& config);
    static bool IsLocked(const CardChestDropConfig& config);
    // The chest of the current tier (the last tier's once all are done); nullptr when the table
    // has none for it.
    static const StarDropChestData* GetCurrentTierData(const CardChestDropConfig& config);
    static ChestDropTierState GetTierState(const CardChestDropConfig& config, int32_t tierIndex);

    // What a loss would take: the current tier's wins while the chest drop counts them; else 0.
    static int32_t GetWinStreakAtRisk();
    // The sprite name of the current tier's chest on the loss screens; empty when there is none.
    static std::string GetCurrentReviveIcon();

    // Raised with the completed tier's chest once its session has opened.
    static inline platform::Event<const StarDropChestData&> OnTierCompleted;
    // Raised after a level result changed the count: the tier (0-based), its wins after the
    // result (the wins that completed it, for a completing win), its requirement, and whether
    // the result was a win.
    static inline platform::Event<int32_t, int32_t, int32_t, bool> OnStreakApplied;

    // Forgets the once-per-run resolution mark (it is forgotten with each engine by itself).
    static void ResetForTests();

  private:
    static void OnWinLevel(const CardChestDropConfig& config);
    static void OnLoseLevel(const CardChestDropConfig& config);
    static bool ParseResetDate(const std::string& text, platform::DateTime& date);

    static inline bool _hasResolvedInterruptedSession = false;
};
