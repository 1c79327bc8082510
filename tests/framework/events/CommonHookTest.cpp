#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "framework/events/CommonHook.h"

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
