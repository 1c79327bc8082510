#pragma once
// Process-wide state that outlives a test case and that the game itself reads, put back to what a
// fresh process has, so a case passes whichever cases ran before it in the same binary.
//
// Every test binary resets it before each case on its own (InstallResetBeforeEachCase, from a
// static registrar of the binary's support file): a fixture builds its state on a fresh process's
// defaults and need not put back by hand what an earlier case left. A fixture still removes in
// TearDown what it registered.
//
// test::ResetLanguage(): the process-wide LocalizationManager (LocalizationManager::Instance(), the
// one the game's static helpers reach) makes its default language current again: the first enabled
// language in table order, English in the shipped tables. It loads the tables first if nothing
// asked for them yet. An installed manager is the one reset; whoever installs one uninstalls it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/input/Keyboard.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/time/DeviceClock.h"

namespace test {

inline void ResetLanguage() {
    platform::LocalizationManager& manager = platform::LocalizationManager::Instance();
    const std::vector<std::string> enabled = manager.EnabledLanguages();
    if (!enabled.empty()) manager.SetCurrentLanguage(enabled.front());
}

// The platform's share: the device clock, the input, the language (only once something read the
// texts: a case that never does need not load them).
inline void ResetPlatformState() {
    platform::DeviceClock::Reset();
    platform::Input::Reset();
    platform::Keyboard::Reset();
    if (platform::LocalizationManager::BuiltInAsked()) ResetLanguage();
}

// Runs reset before every case of the binary, before the case's fixture is built.
inline void InstallResetBeforeEachCase(void (*reset)()) {
    class ResetBeforeEachCase : public ::testing::EmptyTestEventListener {
      public:
        explicit ResetBeforeEachCase(void (*reset)()) : reset_(reset) {}
        void OnTestStart(const ::testing::TestInfo&) override { reset_(); }

      private:
        void (*reset_)();
    };
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetBeforeEachCase(reset));
}

}  // namespace test
