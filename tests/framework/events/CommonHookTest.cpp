#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "framework/events/CommonHook.h"
#include "platform/engine/Debug.h"

namespace {

TEST(CommonHook, LevelHooksCallTheirListenersInOrderAndStopOnAThrow) {
    std::vector<std::string> calls;
    platform::Delegate<> first([&] { calls.push_back("first"); });
    platform::Delegate<> second([&] { calls.push_back("second"); });
    CommonHook::InvokeOnWin();  // nothing registered: nothing happens
    CommonHook::RegisterOnWin(first);
    CommonHook::RegisterOnWin(second);
    CommonHook::RegisterOnStartLevel(second);
    CommonHook::InvokeOnWin();
    CommonHook::InvokeOnStartLevel();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "second"}));

    CommonHook::UnregisterOnWin(first);
    platform::Delegate<> throwing([] { throw std::runtime_error("broken"); });
    CommonHook::RegisterOnFailed(throwing);
    CommonHook::RegisterOnFailed(first);
    calls.clear();
    EXPECT_THROW(CommonHook::InvokeOnFailed(), std::runtime_error);
    EXPECT_TRUE(calls.empty());  // an unguarded list stops at the throw
}

TEST(CommonHook, LoseAndRetryHooksGuardEachCallback) {
    platform::ScopedLogCapture log;
    std::vector<std::string> calls;
    platform::Delegate<> throwing([] { throw std::runtime_error("broken"); });
    platform::Delegate<> lose([&] { calls.push_back("lose"); });
    platform::Delegate<> retry([&] { calls.push_back("retry"); });
    CommonHook::RegisterOnLose(throwing);
    CommonHook::RegisterOnLose(lose);
    CommonHook::RegisterOnRetryLevel(throwing);
    CommonHook::RegisterOnRetryLevel(retry);
    CommonHook::InvokeOnLose();
    CommonHook::InvokeOnRetryLevel();
    EXPECT_EQ(calls, (std::vector<std::string>{"lose", "retry"})) << "a throw does not stop the others";
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "Error invoking Lose callbacks: broken"));

    for (const auto& callback : {throwing, lose}) CommonHook::UnregisterOnLose(callback);
    for (const auto& callback : {throwing, retry}) CommonHook::UnregisterOnRetryLevel(callback);
    calls.clear();
    CommonHook::InvokeOnLose();
    CommonHook::InvokeOnRetryLevel();
    EXPECT_TRUE(calls.empty());
}

TEST(LoadLevelHook, TheFirstListenerThatTakesThePathSuppliesTheOtherOne) {
    std::string other;
    EXPECT_FALSE(LoadLevelHook::InvokeOnLevelPathDefined("Levels/Level7", other));
    EXPECT_EQ(other, "Levels/Level7");
    LoadLevelHook::Register([](const std::string&, std::string&) { return false; });
    LoadLevelHook::Register([](const std::string& path, std::string& out) {
        out = path + "X";
        return true;
    });
    LoadLevelHook::Register([](const std::string&, std::string& out) {
        out = "never";
        return true;
    });
    EXPECT_TRUE(LoadLevelHook::InvokeOnLevelPathDefined("Levels/Level7", other));
    EXPECT_EQ(other, "Levels/Level7X");
    LoadLevelHook::Clear();
}

}  // namespace
