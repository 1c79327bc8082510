#pragma once
// The built-in, read-only table of every local notification the game sends by itself: feature
// reminders, morning and random fillers, and the churn reminders with the hour after the exit at
// which each becomes due. Each entry's category and CSV id name it in analytics and let remote
// campaigns point at it. Built once on first use; immutable afterwards. Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "notifications/NotificationRecords.h"
#include "platform/time/DateTime.h"

// One catalogue entry (one shared object per entry).
class NotificationEntry {
  public:
    NotificationEntry(std::string id, std::string title, std::string body, bool android, bool ios)
        : Id(std::move(id)), Title(std::move(title)), Body(std::move(body)), Android(android), Ios(ios) {}
    std::string Id;
    std::string Title;
    std::string Body;
    bool Android = true;
    bool Ios = true;
    // Assigned once while the catalogue is built.
    std::string Category;
    std::string CsvId;
};

struct ChurnRow {
    std::string Id;
    int32_t Hours = 0;  // hours after the exit at which the reminder becomes eligible
    bool IsNewPlayer = false;
};

// The planner's seeded generator: one documented sequence on every device (splitmix64 over the
// 32-bit seed), uniform draws without modulo bias.
class NotificationRandom {
  public:
    explicit NotificationRandom(int32_t seed) : state_(static_cast<uint64_t>(static_cast<uint32_t>(seed))) {}
    // Uniform in [0, maxExclusive); 0 when maxExclusive < 1.
    int32_t Next(int32_t maxExclusive) {
        if (maxExclusive < 1) return 0;
        const uint64_t bound = static_cast<uint64_t>(maxExclusive);
        const uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
        for (;;) {
            const uint64_t value = NextRaw();
            if (value < limit) return static_cast<int32_t>(value % bound);
        }
    }

  private:
    uint64_t NextRaw() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    uint64_t state_;
};

class NotificationCatalog {
  public:
    // 94 entries: the feature entries (live-ops, purchase deals, new levels), the morning and the
    // random fillers, then the churn series, in that order.
    static const std::vector<const NotificationEntry*>& All();
    static const std::vector<ChurnRow>& ChurnRows();
    static const std::vector<const NotificationEntry*>& Morning();
    static const std::vector<const NotificationEntry*>& RandomList();
    // The entry of that id; throws std::out_of_range for an id not in the catalogue (callers pass
    // this catalogue's ids).
    static const NotificationEntry& Get(std::string_view id);
    // Null for an id that is absent (or empty).
    static const NotificationEntry* TryGet(std::string_view id);
    // The first entry of All with exactly that category and CSV id (case-sensitive); null when none.
    static const NotificationEntry* TryGetByCsv(std::string_view category, std::string_view csvId);
    // The hour of t is 8 or 9.
    static bool IsMorning(platform::DateTime t);
    // A filler id: the Morning list for the Morning tier, else the random list; the entries of the
    // platform; avoidId left out while another id remains; one uniform draw.
    static std::string PickFillerId(NotificationTier tier, bool isIos, NotificationRandom& rng,
                                    std::optional<std::string_view> avoidId);
};
