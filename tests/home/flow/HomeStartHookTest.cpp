/*
 * Checks how CommonHook keeps and runs the home screen's callbacks: which start phases share a
 * list, and what a throwing callback does to the rest and to the caller. A start phase logs the
 * throw and goes on, while awake and live-ops updates log it and pass it up. The lists are static
 * and outlast a test, so both tests take out what they registered.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "framework/events/CommonHook.h"
#include "platform/engine/Debug.h"

namespace {

TEST(HomeStartHook, PreHasItsOwnListAndAThrowStopsTheRestOfItsList) {
    platform::ScopedLogCapture log;
    std::vector<std::string> calls;
    platform::Delegate<> pre([&] { calls.push_back("pre"); });
    platform::Delegate<> broken([] { throw std::runtime_error("boom"); });
    platform::Delegate<> popup([&] { calls.push_back("popup"); });
    CommonHook::Home::RegisterOnHomeStart(pre, HomeStartPhase::Pre);
    CommonHook::Home::RegisterOnHomeStart(popup, HomeStartPhase::PrePopup);
    CommonHook::Home::RegisterOnHomeStart(broken, HomeStartPhase::PrePopup);
    // Registered last, behind the throwing callback: the shared list is popup, broken, pre. If the
    // throw did not end the pass, "pre" would show up in calls as well.
    CommonHook::Home::RegisterOnHomeStart(pre, HomeStartPhase::Post);

    CommonHook::Home::InvokeOnHomeStart(HomeStartPhase::Pre);
    EXPECT_EQ(calls, (std::vector<std::string>{"pre"}));
    calls.clear();
    // Post and PrePopup run the one shared list inside one guard: the throw is logged, not
    // rethrown, and the callbacks after it do not run in this phase.
    EXPECT_NO_THROW(CommonHook::Home::InvokeOnHomeStart(HomeStartPhase::Post));
    EXPECT_EQ(calls, (std::vector<std::string>{"popup"}));
    EXPECT_TRUE(
        log->Contains(platform::LogType::Error, "Error invoking Home Start callbacks for phase Post: boom"));

    // Unregistering takes the callback out of every phase.
    CommonHook::Home::UnregisterOnHomeStart(pre);
    CommonHook::Home::UnregisterOnHomeStart(broken);
    CommonHook::Home::UnregisterOnHomeStart(popup);
    calls.clear();
    // Both lists are run, since pre was registered in each of them and one unregistering must
    // clear both.
    CommonHook::Home::InvokeOnHomeStart(HomeStartPhase::Pre);
    CommonHook::Home::InvokeOnHomeStart(HomeStartPhase::PrePopup);
    EXPECT_TRUE(calls.empty());
}

TEST(HomeStartHook, AwakeAndLiveOpsFailuresAreLoggedAndRethrown) {
    platform::ScopedLogCapture log;
    // The list has to start empty, or the exact comparison with {true, false} below would fail.
    EXPECT_TRUE(CommonHook::Home::InvokeOnHomeHandleLiveOpsUpdate().empty());
    CommonHook::Home::RegisterOnHomeHandleLiveOpsUpdate([] { return true; });
    CommonHook::Home::RegisterOnHomeHandleLiveOpsUpdate([] { return false; });
    EXPECT_EQ(CommonHook::Home::InvokeOnHomeHandleLiveOpsUpdate(), (std::vector<bool>{true, false}));
    CommonHook::Home::RegisterOnHomeHandleLiveOpsUpdate([]() -> bool { throw std::runtime_error("late"); });
    // The throw leaves no result vector, so the two answers before it are lost too.
    EXPECT_THROW(CommonHook::Home::InvokeOnHomeHandleLiveOpsUpdate(), std::runtime_error);
    EXPECT_TRUE(
        log->Contains(platform::LogType::Error, "Error invoking Home HandleLiveOpsUpdate callbacks: late"));
    // These callbacks were passed as bare lambdas with no delegate kept to unregister, so the
    // whole list is emptied.
    CommonHook::Home::ClearOnHomeHandleLiveOpsUpdate();

    platform::Delegate<> broken([] { throw std::runtime_error("no frame"); });
    CommonHook::Home::RegisterOnHomeAwake(broken);
    EXPECT_THROW(CommonHook::Home::InvokeOnHomeAwake(), std::runtime_error);
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "Error invoking Home Awake callbacks: no frame"));
    CommonHook::Home::UnregisterOnHomeAwake(broken);
    EXPECT_NO_THROW(CommonHook::Home::InvokeOnHomeAwake());
}

}  // namespace
