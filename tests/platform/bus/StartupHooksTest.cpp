/*
 * Tests the startup hook registry: hooks run per phase in registration order, and one that throws
 * does not stop the rest. Hooks take no arguments, so they report by appending a name to the
 * shared g_ran, which the cases compare after Run. The registry is shared too: a namespace-scope
 * registrar fills it before main, and the fixture empties it around a case, then puts that entry
 * back.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/bus/StartupHooks.h"
#include "platform/engine/Debug.h"

namespace platform {
namespace {

std::vector<std::string> g_ran;
void HookA() {
    g_ran.push_back("A");
}
void HookB() {
    g_ran.push_back("B");
}
void HookAfter() {
    g_ran.push_back("after");
}
// Adds nothing to g_ran, so its run shows only in the captured log.
void Failing() {
    throw std::runtime_error("hook broke");
}
// Changes the list of the very phase that is running when the test calls it.
void RegistersAnother() {
    g_ran.push_back("registers");
    StartupHooks::Register(StartupPhase::BeforeFirstScene, &HookB);
}

// Registered the way game classes do it, before main.
void StaticHook() {
    g_ran.push_back("static");
}
const StartupHook registerStatic(StartupPhase::AfterFirstSceneLoad, &StaticHook);

// A plain TEST, because the fixture's SetUp would clear the registration this case looks for.
TEST(StartupHooks, AStaticRegistrarRegistersBeforeMain) {
    EXPECT_TRUE(StartupHooks::Contains(StartupPhase::AfterFirstSceneLoad, &StaticHook));
    EXPECT_FALSE(StartupHooks::Contains(StartupPhase::BeforeFirstScene, &StaticHook));
}

// Each case starts from an empty registry and leaves behind what the static registrars
// put there before main, so a case that reads that registration passes in any order.
class StartupHooksTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StartupHooks::Clear();
        g_ran.clear();
    }
    void TearDown() override {
        StartupHooks::Clear();
        // Must name the same phase and function as registerStatic, whose constructor runs only
        // once per process.
        StartupHooks::Register(StartupPhase::AfterFirstSceneLoad, &StaticHook);
        g_ran.clear();
    }
};

TEST_F(StartupHooksTest, EachPhaseRunsItsOwnListInOrderAndRegisteringTwiceRunsOnce) {
    StartupHooks::Register(StartupPhase::BeforeFirstScene, &HookA);
    StartupHooks::Register(StartupPhase::BeforeFirstScene, &HookB);
    StartupHooks::Register(StartupPhase::BeforeFirstScene, &HookA);  // moves to the end
    StartupHooks::Register(StartupPhase::AfterFirstSceneLoad, &HookAfter);
    EXPECT_EQ(StartupHooks::Count(StartupPhase::BeforeFirstScene), 2u);

    StartupHooks::Run(StartupPhase::BeforeFirstScene);
    EXPECT_EQ(g_ran, (std::vector<std::string>{"B", "A"}));
    StartupHooks::Run(StartupPhase::AfterFirstSceneLoad);
    // g_ran is not cleared between the two runs, so the second phase's hook lands behind the first
    // phase's results.
    EXPECT_EQ(g_ran, (std::vector<std::string>{"B", "A", "after"}));

    StartupHooks::Unregister(StartupPhase::BeforeFirstScene, &HookB);
    EXPECT_FALSE(StartupHooks::Contains(StartupPhase::BeforeFirstScene, &HookB));
}

TEST_F(StartupHooksTest, AFailingHookIsLoggedAndTheRestRun) {
    // Opened before the registrations, so what Register logs about the null pointer is counted as
    // well.
    ScopedLogCapture capture;
    StartupHooks::Register(StartupPhase::BeforeFirstScene, &Failing);
    StartupHooks::Register(StartupPhase::BeforeFirstScene, &HookA);
    StartupHooks::Register(StartupPhase::BeforeFirstScene, nullptr);  // refused with an error
    EXPECT_NO_THROW(StartupHooks::Run(StartupPhase::BeforeFirstScene));
    EXPECT_EQ(g_ran, (std::vector<std::string>{"A"}));
    EXPECT_TRUE(capture->Contains(LogType::Exception, "hook broke"));
    EXPECT_EQ(capture->Count(LogType::Error), 2);
}

TEST_F(StartupHooksTest, AHookRegisteredWhileTheListRunsWaitsForTheNextRun) {
    StartupHooks::Register(StartupPhase::BeforeFirstScene, &RegistersAnother);
    StartupHooks::Run(StartupPhase::BeforeFirstScene);
    // Had the run picked up the new entry, g_ran would also hold "B".
    EXPECT_EQ(g_ran, (std::vector<std::string>{"registers"}));
    EXPECT_TRUE(StartupHooks::Contains(StartupPhase::BeforeFirstScene, &HookB));
}

}  // namespace
}  // namespace platform
