/*
 * Takes one registry through adding, refusing a second key, a walk with a removal inside it, and
 * clearing. The third argument of Add sets the walking order, lowest first. The error sink is
 * attached to the global debug log, so the test removes it at the end.
 */
#include "framework/bases/Registry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Debug.h"

namespace {

// Collects the error lines the registry writes.
struct ErrorSink : platform::ILogSink {
    std::vector<std::string> errors;
    void Write(platform::LogType type, std::string_view message) override {
        if (type == platform::LogType::Error) errors.emplace_back(message);
    }
};

}  // namespace

TEST(RegistryTest, KeepsOrderRefusesSecondKeyAndSurvivesRemovalDuringAWalk) {
    auto sink = std::make_shared<ErrorSink>();
    platform::Debug::AddSink(sink);
    Registry<std::string, int> registry("Test registry");
    EXPECT_TRUE(registry.Add("late", 1, 20));
    EXPECT_TRUE(registry.Add("first", 2, 10));
    EXPECT_TRUE(registry.Add("second", 3, 10));  // same order value: registration order
    // Its order value 0 would put it at the front if it were accepted; Find must still give the
    // first value, 2.
    EXPECT_FALSE(registry.Add("first", 9, 0));
    ASSERT_EQ(sink->errors.size(), 1u);
    EXPECT_EQ(sink->errors[0], "[Test registry] a second entry for \"first\" is refused");
    EXPECT_EQ(*registry.Find("first"), 2);

    std::vector<std::string> walked;
    registry.ForEach([&](const std::string& key, int) {
        walked.push_back(key);
        // "second" would come right after "first", so it is removed before the walk reaches it and
        // must be skipped, while "late" is still visited.
        if (key == "first") registry.Remove("second");
    });
    EXPECT_EQ(walked, (std::vector<std::string>{"first", "late"}));

    registry.Clear();
    EXPECT_TRUE(registry.Empty());
    EXPECT_EQ(registry.Find("late"), nullptr);
    platform::Debug::RemoveSink(sink);
}
