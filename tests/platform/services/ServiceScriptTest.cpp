#include <gtest/gtest.h>

#include "platform/services/ServiceScript.h"

namespace platform {
namespace {

using Timing = ScriptStep::Timing;

TEST(ServiceScriptTest, CountedFailuresComeFirstThenLastingOnesUntilStopped) {
    ServiceScript script;
    script.FailAlways("down", "Fetch");
    script.FailNext("once for anything");
    script.FailNext("twice for fetch", "Fetch", 2);

    EXPECT_EQ(script.Next("Activate").failure, "once for anything");
    EXPECT_EQ(script.Next("Activate").failure, std::nullopt);
    EXPECT_EQ(script.Next("Fetch").failure, "twice for fetch");
    EXPECT_EQ(script.Next("Fetch").failure, "twice for fetch");
    EXPECT_EQ(script.Next("Fetch").failure, "down");
    EXPECT_EQ(script.Next("Fetch").failure, "down");

    script.StopFailing("Fetch");
    EXPECT_EQ(script.Next("Fetch").failure, std::nullopt);
    EXPECT_EQ(script.Calls("Fetch"), 5);
    EXPECT_EQ(script.Calls(), 7);

    script.Clear();
    EXPECT_EQ(script.Calls(), 0);
}

TEST(ServiceScriptTest, TimingForTheOperationWinsOverTimingForEveryCall) {
    ServiceScript script;
    EXPECT_EQ(script.Next("Fetch").timing, Timing::NextFrame);

    script.DelayFrames(4, "Fetch");
    script.DelaySeconds(2.5);
    EXPECT_EQ(script.Next("Fetch").timing, Timing::Frames);
    EXPECT_EQ(script.Next("Fetch").frames, 4);
    auto other = script.Next("Activate");
    EXPECT_EQ(other.timing, Timing::Seconds);
    EXPECT_DOUBLE_EQ(other.seconds, 2.5);

    script.DelayFrames(0, "Fetch");  // the last rule for an operation wins; 0 means at once
    EXPECT_EQ(script.Next("Fetch").timing, Timing::AtOnce);
    script.AnswerNextFrame("Fetch");
    EXPECT_EQ(script.Next("Fetch").timing, Timing::NextFrame);
}

}  // namespace
}  // namespace platform
