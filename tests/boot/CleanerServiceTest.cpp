/*
 * Drives CleanerService through simulated scene changes and reads the outcome from a captured log.
 * Change() raises the count and, under a cover, asks for a sweep. The count and the log sink
 * outlive a test, so SetUp resets the one and TearDown removes the other.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "boot/CleanerService.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"

namespace {

class CleanerServiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine = std::make_unique<platform::Engine>();
        CleanerService::ResetForTests();
        platform::Debug::AddSink(log);
    }
    void TearDown() override { platform::Debug::RemoveSink(log); }

    // One scene change as the entry component makes it: count, and sweep when covered.
    bool Change(bool covered) {
        // A sweep shows only as a new "Clean up" log line, so the result is the difference in line
        // count across the two calls.
        int before = Sweeps();
        CleanerService::UpdateCleanUpCount();
        if (covered) CleanerService::CleanUp();
        return Sweeps() > before;
    }
    int Sweeps() const { return log->CountContaining("Clean up"); }

    std::unique_ptr<platform::Engine> engine;
    std::shared_ptr<platform::CaptureLogSink> log = std::make_shared<platform::CaptureLogSink>();
};

TEST_F(CleanerServiceTest, SweepsOnEveryFourthCoveredChangeOnly) {
    std::vector<int> swept;
    for (int change = 1; change <= 12; ++change)
        if (Change(true)) swept.push_back(change);
    // The count starts at 1, so change 4 brings it to 5 and sweeps. The sweep leaves it at 6, and
    // changes 5 to 8 bring it to 10 for the next one.
    EXPECT_EQ(swept, (std::vector<int>{4, 8, 12}));
}

TEST_F(CleanerServiceTest, AnUncoveredChangeCountsButNeverSweeps) {
    for (int change = 1; change <= 3; ++change) Change(true);
    EXPECT_FALSE(Change(false));  // the 4th change, without the cover: count waits at 5
    EXPECT_FALSE(Change(false));
    EXPECT_EQ(CleanerService::CurrentCleanUpCount(), 5);
    EXPECT_TRUE(Change(true));  // the next covered change sweeps
}

TEST_F(CleanerServiceTest, ForcingMakesTheNextCoveredChangeSweep) {
    Change(true);  // count 2
    CleanerService::ForceUpdateCleanUp();
    EXPECT_EQ(CleanerService::CurrentCleanUpCount(), 5);
    EXPECT_TRUE(Change(true));
    CleanerService::ForceUpdateCleanUp();  // 6 -> 10
    CleanerService::ForceUpdateCleanUp();  // stays 10
    EXPECT_EQ(CleanerService::CurrentCleanUpCount(), 10);
}

}  // namespace
