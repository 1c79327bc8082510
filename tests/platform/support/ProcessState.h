#pragma once
// Process-wide state that outlives a test case and that the game itself reads, put back to what a
// fresh process has, so a case passes whichever cases ran before it in the same binary.
//
// test::ResetLanguage(): the process-wide LocalizationManager (LocalizationManager::Instance(), the
// one the game's static helpers reach) makes its default language current again: the first enabled
// language in table order, English in the shipped tables. It loads the tables first if nothing
// asked for them yet. A fixture that switches the language calls it in TearDown; one that asserts
// on texts calls it in SetUp too. An installed manager is the one reset; whoever installs one
// uninstalls it.
#include <string>
#include <vector>

#include "platform/localization/LocalizationManager.h"

namespace test {

inline void ResetLanguage() {
    platform::LocalizationManager& manager = platform::LocalizationManager::Instance();
    const std::vector<std::string> enabled = manager.EnabledLanguages();
    if (!enabled.empty()) manager.SetCurrentLanguage(enabled.front());
}

}  // namespace test
