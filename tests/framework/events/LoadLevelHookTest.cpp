/*
 * Checks how a level's path is chosen by asking registered callbacks. They are asked from the
 * highest priority down until one returns true, and that one's output becomes the path; if none
 * does, the path passed in is used and the call returns false. Registrations are static, so the
 * fixture records them and unregisters them after each test.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "framework/events/LoadLevelHook.h"

namespace {

using PathCallback = LoadLevelHook::OnLevelPathDefinedDelegate;

class LoadLevelHookTest : public ::testing::Test {
  protected:
    // Each call drops one registration, so a callback registered twice must be listed twice.
    // Entries that a test has already unregistered are simply not found.
    void TearDown() override {
        for (const auto& callback : registered) LoadLevelHook::UnregisterOnLevelPathDefined(callback);
    }
    // The callback writes its output even when it answers false. "Levels/Level3" asked of "five"
    // gives "Levels/Level3_five", and a test can then see that a refused answer does not leak into
    // the result.
    PathCallback Register(const std::string& name, bool answer, int32_t priority) {
        PathCallback callback([this, name, answer](const std::string& path, std::string& out) {
            asked.push_back(name);
            out = path + "_" + name;
            return answer;
        });
        LoadLevelHook::RegisterOnLevelPathDefined(callback, priority);
        registered.push_back(callback);
        return callback;
    }

    std::vector<PathCallback> registered;
    std::vector<std::string> asked;
};

TEST_F(LoadLevelHookTest, TheHigherPriorityIsAskedFirstAndTheFirstTrueGivesThePath) {
    struct Case {
        bool fiveAnswers, zeroAnswers;
        bool expected;
        std::string path;
        std::vector<std::string> asked;
    };
    const Case cases[] = {
        {true, true, true, "Levels/Level3_five", {"five"}},
        {false, true, true, "Levels/Level3_zero", {"five", "zero"}},
        {false, false, false, "Levels/Level3", {"five", "zero"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fiveAnswers << c.zeroAnswers);
        // Registered lowest first: the order comes from the priorities.
        const PathCallback zero = Register("zero", c.zeroAnswers, 0);
        const PathCallback five = Register("five", c.fiveAnswers, 5);
        asked.clear();
        // Starts with a wrong value, so the case where both decline proves that the path is
        // overwritten with the one asked for.
        std::string path = "stale";
        EXPECT_EQ(LoadLevelHook::InvokeOnLevelPathDefined("Levels/Level3", path), c.expected);
        EXPECT_EQ(path, c.path) << "a false answer's output is not used";
        EXPECT_EQ(asked, c.asked);
        LoadLevelHook::UnregisterOnLevelPathDefined(zero);
        LoadLevelHook::UnregisterOnLevelPathDefined(five);
    }
}

TEST_F(LoadLevelHookTest, UnregisterDropsTheFirstEqualListenerAndEmptyOnesAreRefused) {
    // With priority 9 an empty callback would be asked first, and calling it would fail, so it
    // must not be stored at all.
    LoadLevelHook::RegisterOnLevelPathDefined({}, 9);
    const PathCallback twice = Register("twice", false, 1);
    LoadLevelHook::RegisterOnLevelPathDefined(twice, 7);
    // Register listed the callback once; the second registration is listed here so that TearDown
    // removes both.
    registered.push_back(twice);
    std::string path;
    EXPECT_FALSE(LoadLevelHook::InvokeOnLevelPathDefined("Levels/Level1", path));
    EXPECT_EQ(path, "Levels/Level1");
    EXPECT_EQ(asked.size(), 2u);

    LoadLevelHook::UnregisterOnLevelPathDefined(twice);
    asked.clear();
    LoadLevelHook::InvokeOnLevelPathDefined("Levels/Level1", path);
    // Asked twice before and once now: one call removes one registration, not every equal one.
    EXPECT_EQ(asked.size(), 1u);
}

TEST_F(LoadLevelHookTest, AThrowingListenerReachesTheCaller) {
    PathCallback thrower(
        [](const std::string&, std::string&) -> bool { throw std::runtime_error("no level"); });
    // Priority 3 puts the thrower ahead of "later" at 0, so the exception leaves before "later" is
    // asked.
    LoadLevelHook::RegisterOnLevelPathDefined(thrower, 3);
    registered.push_back(thrower);
    Register("later", true, 0);
    std::string path;
    EXPECT_THROW(LoadLevelHook::InvokeOnLevelPathDefined("Levels/Level2", path), std::runtime_error);
    EXPECT_TRUE(asked.empty());
}

}  // namespace
