#pragma once
// The model behind every leaderboard display of the Nightmare event: the group board loaded from
// the service and kept for 30 seconds of unscaled time, concurrent loads merged into one request,
// one re-join when the service says the player is not joined, the last board ever loaded kept for
// offline display, the player's own row and public profile, and small display helpers.
// Main thread only; nothing here is stored on the device.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "events/nightmare/leaderboard/DizivUdedaruveLbTypes.h"

struct DizivUdedaruveMilestoneProgress {
    int32_t PreviousThreshold = 0;
    int32_t NextThreshold = 0;
    float Fill = 0.0f;  // 0 to 1
    bool operator==(const DizivUdedaruveMilestoneProgress&) const = default;
};

class DizivUdedaruveLeaderboardView {
  public:
    using Entries = std::vector<DizivUdedaruveLeaderboardEntry>;
    // true with a board of its own, or false with none.
    using LoadCallback = std::function<void(bool loaded, std::optional<Entries> entries)>;

    static constexpr float CacheSeconds = 30.0f;
    static constexpr int32_t MaxProfileNameLength = 32;
    static constexpr int32_t MaxProfileAssetIdLength = 64;
    static constexpr const char* FallbackProfileName = "Player";
    static constexpr int32_t MaxDisplayNameLength = 12;
    static constexpr const char* NameEllipsis = "...";

    // Loads the board with one re-join allowed.
    static void LoadEntries(LoadCallback onDone);
    // The same load without a callback.
    static void Prefetch();
    static bool HasLoadedBoard() { return hasLoadedBoard_; }
    static bool IsLoading() { return loadInFlight_; }

    // Forgets the cached board so that the next load asks the service; the last loaded board stays.
    static void InvalidateCache();
    // Ignores an empty list; else it becomes the cached and the last loaded board, stamped now.
    static void SetCache(const Entries& entries);
    static void SetCache(const std::optional<Entries>& entries) {
        if (entries) SetCache(*entries);
    }
    // A copy of the last loaded board (none when none); true when it holds a row.
    static bool TryGetLastLoadedEntries(std::optional<Entries>& entries);
    // A copy of the last loaded board; without one, the simulated group of the player alone.
    static Entries GetOfflineBoard();
    // The player's own row: rank 0, the record's name, avatar and frame, the payload's confirmed
    // tokens.
    static DizivUdedaruveLeaderboardEntry GetPlayerInfo();
    // The public profile sent to the service: the trimmed name or "Player", cut to 32 characters;
    // avatar and frame or the bot pool's defaults, cut to 64. Cuts never split a surrogate pair.
    static DizivUdedaruveLbPlayer GetLbPlayer();

    // The first row marked as the player's; a default row (rank 0, empty fields) when none is.
    static DizivUdedaruveLeaderboardEntry FindPlayer(const Entries& entries) {
        for (const auto& entry : entries)
            if (entry.IsPlayer) return entry;
        return {};
    }
    // A copy with the player's row moved to rank (clamped) and every row renumbered 1..n.
    static Entries MovePlayerTo(const Entries& entries, int32_t rank);
    // Empty for an empty name; the trimmed name up to 12 characters, else its first 12 and "...".
    static std::string FormatDisplayName(const std::string& name);
    // "--" below 1, else the decimal rank.
    static std::string GetRankText(int32_t rank);
    // Where tokens lie among the milestone thresholds of the event's rewards.
    static DizivUdedaruveMilestoneProgress GetMilestoneProgress(int32_t tokens);
    static DizivUdedaruveMilestoneProgress GetMilestoneProgress(int32_t tokens, const std::vector<int32_t>& thresholds);

    // Back to the start of a run: no cache, no last board, nothing in flight. For tests.
    static void ResetForTests();

  private:
    static inline bool hasLoadedBoard_ = false;
    static inline bool loadInFlight_ = false;
};
