#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "player_data/cloud/CloudConflictResolver.h"

namespace {

struct RuleCase {
    const char* name;
    int32_t localLevel;
    int64_t localTicks;
    int32_t cloudLevel;
    int64_t cloudTicks;
    CloudDecision expected;
};

constexpr int64_t kMaxTicks = std::numeric_limits<int64_t>::max();

// The rule in its fixed order: no cloud record, then the level, then the save time.
TEST(CloudConflictResolverTest, HigherLevelWinsThenLaterSaveAndAFreshDeviceNeverPushesOverNothing) {
    const RuleCase cases[] = {
        // No readable cloud record: only a device past the first level keeps and pushes its own.
        {"empty cloud, level 1", 1, 500, -1, 0, CloudDecision::Skip},
        {"empty cloud, level 0", 0, 0, -1, 0, CloudDecision::Skip},
        {"empty cloud, level 2", 2, 0, -1, 0, CloudDecision::UseLocal},
        {"empty cloud ignores ticks", 1, 0, -1, kMaxTicks, CloudDecision::Skip},
        {"any negative cloud level is no record", 7, 0, -5, kMaxTicks, CloudDecision::UseLocal},
        // The level decides before the time.
        {"cloud ahead", 4, 900, 5, 100, CloudDecision::UseCloud},
        {"local ahead", 6, 100, 5, 900, CloudDecision::UseLocal},
        {"cloud level 0 is a record", 1, 0, 0, kMaxTicks, CloudDecision::UseLocal},
        // Equal levels: the later save wins, a tie does nothing.
        {"equal, equal ticks", 5, 100, 5, 100, CloudDecision::Skip},
        {"equal, cloud later", 5, 100, 5, 101, CloudDecision::UseCloud},
        {"equal, local later", 5, 101, 5, 100, CloudDecision::UseLocal},
        {"equal, never saved locally", 3, 0, 3, 1, CloudDecision::UseCloud},
        // Signed comparisons across the whole range.
        {"ticks compare as signed", 5, -1, 5, 0, CloudDecision::UseCloud},
        {"extreme ticks", 5, kMaxTicks, 5, std::numeric_limits<int64_t>::min(), CloudDecision::UseLocal},
        {"extreme levels", std::numeric_limits<int32_t>::max(), 0, std::numeric_limits<int32_t>::max() - 1, 0,
         CloudDecision::UseLocal},
    };
    for (const RuleCase& c : cases) {
        EXPECT_EQ(CloudConflictResolver::Resolve(c.localLevel, c.localTicks, c.cloudLevel, c.cloudTicks),
                  c.expected)
            << c.name;
    }
}

}  // namespace
