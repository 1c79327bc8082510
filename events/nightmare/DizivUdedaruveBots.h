#pragma once
// The simulated rivals that fill a Nightmare group board up to 50 rows. Deterministic: the same
// seed text gives every device the same rivals in the same order. Rivals have no score; they sit
// between the real players who scored and those who did not.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "events/nightmare/leaderboard/DizivUdedaruveLbTypes.h"

class DizivUdedaruveBotPool {
  public:
    // 600 distinct names (six styles of 100 first names with initials and numbers), built once.
    static const std::vector<std::string>& Names();
};

class DizivUdedaruveBots {
  public:
    static constexpr int32_t GroupSize = 50;
    static constexpr int32_t MaxNameLength = 12;
    static constexpr const char* DefaultAvatar = "Default";
    static constexpr const char* DefaultFrame = "Default";

    struct Bot {
        std::string Name;
        std::string Avatar;
        std::string Frame;
        bool operator==(const Bot&) const = default;
    };

    class XorShift32 {
      public:
        explicit XorShift32(uint32_t seed) : state_(seed == 0 ? 2654435769u : seed) {}
        // 0 when maxExclusive < 1.
        int32_t NextInt(int32_t maxExclusive);

      private:
        uint32_t state_;
    };

    // The current leaderboard event id.
    static std::string BotSeed();
    // FNV-1a (32 bits) over the text's UTF-16 code units.
    static uint32_t Fnv1a(std::string_view utf8);
    // Up to `count` rivals by a partial shuffle of the pool seeded by the group id, skipping names
    // of real players (case ignored).
    static std::vector<Bot> Generate(std::string_view groupId, int32_t count,
                                     const std::vector<std::string>* realUserNames);
    // Scored real rows, then rivals, then real rows without tokens; renumbered 1..n.
    static std::vector<DizivUdedaruveLeaderboardEntry> BuildGroupBoard(
        std::string_view groupId, const std::vector<DizivUdedaruveLeaderboardEntry>* realUsers);
    // The service's rows without its own bots; empty when only bots came back.
    static std::vector<DizivUdedaruveLeaderboardEntry> BuildOnlineBoard(
        const std::vector<DizivUdedaruveLeaderboardEntry>& serverEntries);
    // The rivals and the player (added last), ranked.
    static std::vector<DizivUdedaruveLeaderboardEntry> BuildBoard(DizivUdedaruveLeaderboardEntry player,
                                                                   const std::vector<Bot>& bots);
    // Tokens descending, ties by ScoreOrder ascending (stable); Rank = position + 1.
    static std::vector<DizivUdedaruveLeaderboardEntry> Rank(std::vector<DizivUdedaruveLeaderboardEntry> entries);
    // Ordinal, folding the ASCII letters only (the pool is ASCII); any other character must match
    // exactly. False for a missing list.
    static bool ContainsIgnoreCase(const std::vector<std::string>* names, std::string_view name);
};
