#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Browser.h"
#include "platform/engine/Engine.h"

using namespace platform;

namespace {

class BrowserTest : public ::testing::Test {
  protected:
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    std::vector<bool> focusChanges;
    Delegate<bool> recorder{[this](bool focused) { focusChanges.push_back(focused); }};

    void SetUp() override {
        Browser::Clear();
        Application::focusChanged().Add(recorder);
    }
    void TearDown() override {
        Application::focusChanged().Remove(recorder);
        Browser::Clear();
        engine.reset();
    }
};

// Without a rule no application takes a link: the links are recorded and the game keeps its focus.
TEST_F(BrowserTest, KeepsTheFocusByDefaultAndRecordsEveryLinkInOrder) {
    Browser::OpenURL("https://a.test/1");
    Browser::OpenURL("mailto:x@y.test");
    engine->RunFrames(120);
    EXPECT_EQ(Browser::OpenedUrls(), (std::vector<std::string>{"https://a.test/1", "mailto:x@y.test"}));
    EXPECT_TRUE(Application::isFocused());
    EXPECT_TRUE(focusChanges.empty());
}

// A taking link clears the focus on the next frame, never inside the caller's own call, and gives
// it back after the scripted time of unscaled game time.
TEST_F(BrowserTest, ATakingLinkLosesTheFocusNextFrameAndReturnsItOnTime) {
    Browser::ScriptFocus(BrowserFocus::Take, "mailto:", 0.5);
    Browser::OpenURL("mailto:support@test");
    EXPECT_TRUE(Application::isFocused());
    engine->Tick();
    EXPECT_FALSE(Application::isFocused());
    engine->RunSeconds(0.4);
    EXPECT_FALSE(Application::isFocused());
    engine->RunSeconds(0.2);
    EXPECT_TRUE(Application::isFocused());
    EXPECT_EQ(focusChanges, (std::vector<bool>{false, true}));
}

// The longest matching prefix decides; without a return time the focus stays away until the host
// gives it back.
TEST_F(BrowserTest, LongestPrefixDecidesAndWithoutReturnTheFocusStaysAway) {
    Browser::ScriptFocus(BrowserFocus::Take, "");
    Browser::ScriptFocus(BrowserFocus::Keep, "mailto:");
    EXPECT_EQ(Browser::FocusFor("mailto:a@b.test"), BrowserFocus::Keep);
    EXPECT_EQ(Browser::FocusFor("https://fan.test"), BrowserFocus::Take);

    Browser::OpenURL("mailto:a@b.test");
    engine->RunFrames(10);
    EXPECT_TRUE(Application::isFocused());

    Browser::OpenURL("https://fan.test");
    engine->RunSeconds(5);
    EXPECT_FALSE(Application::isFocused());
    engine->SetFocused(true);
    EXPECT_EQ(focusChanges, (std::vector<bool>{false, true}));
}

// Clear cancels focus changes already on their way, so a test's tear-down leaves no late switch.
TEST_F(BrowserTest, ClearCancelsPendingFocusChanges) {
    Browser::ScriptFocus(BrowserFocus::Take, "https:", 0.1);
    Browser::OpenURL("https://fan.test");
    Browser::Clear();
    engine->RunFrames(30);
    EXPECT_TRUE(Application::isFocused());
    EXPECT_TRUE(focusChanges.empty());
    EXPECT_EQ(Browser::FocusFor("https://fan.test"), BrowserFocus::Keep);

    // Cleared after the focus went: the return is cancelled too.
    Browser::ScriptFocus(BrowserFocus::Take, "https:", 0.1);
    Browser::OpenURL("https://fan.test");
    engine->Tick();
    ASSERT_FALSE(Application::isFocused());
    Browser::Clear();
    engine->RunSeconds(1);
    EXPECT_FALSE(Application::isFocused());
}

}  // namespace
