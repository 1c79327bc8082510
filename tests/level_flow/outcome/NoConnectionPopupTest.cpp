/*
 * Presses the Retry button of the no-connection popup and follows the check it starts, frame by
 * frame. The fixture shows the popup in a scene without a network watcher, so a check runs its
 * full time until a test adds a connected watcher. Helpers read the popup's visible state back as
 * one yes or no for the idle button and as a number for the animated dots. Reachability, HTTP and
 * time scale are process-wide and have to be put back after use.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/net/NetSettings.h"
#include "framework/net/NetworkStatusWatcher.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "level_flow/outcome/NoConnectionPopup.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Time.h"
#include "platform/net/Http.h"
#include "platform/net/Network.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace {

using platform::NetworkReachability;

// The engine is created by its member initialiser, so it already runs when SetUp builds the popup.
// The popup pointer is borrowed from the scene.
class NoConnectionPopupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Instantiate looks the template up by name, so registration has to come first.
        NoConnectionPopup::RegisterTemplates();
        popup = platform::Instantiate(NoConnectionPopup::TemplateName)->GetComponent<NoConnectionPopup>();
        popup->Show();
    }
    void TearDown() override {
        // The scene goes first, so no watcher or popup is left running while the network state
        // beneath it is reset.
        engine.reset();
        platform::Http::Shutdown();
        platform::Network::SetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
        NetSettings::Reset();
    }

    // A watcher that reads connected at once (no request needed for that).
    void Connect() {
        platform::Network::SetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
        platform::GameObject::Create("NetworkStatusWatcher")->AddComponent<NetworkStatusWatcher>();
    }
    // Falls back to the term itself when no translation is found, so the comparisons work with or
    // without loaded languages.
    static std::string Term(const char* term) {
        std::string text = TMPLocalizeUtils::GetLocalizedString(term);
        return text.empty() ? std::string(term) : text;
    }
    // Checks the button, both texts and the sprite together, so a button that is only partly
    // restored counts as not reset.
    bool ButtonReset() const {
        return popup->btnRefresh->interactable() && popup->retryTxt->gameObject().activeSelf() &&
               popup->retryTxt->text() == Term(NoConnectionPopup::RetryTerm) &&
               !popup->checkingTxt->gameObject().activeSelf() &&
               popup->btnRefreshImg->sprite() == popup->normalBtnSprite;
    }
    // The dots after the checking text; -1 when the text is not the checking text.
    int Dots() const {
        const std::string base = Term(NoConnectionPopup::CheckingTerm);
        const std::string& text = popup->checkingTxt->text();
        // The text has to begin with the base and hold nothing but dots after it. For a base of 8
        // characters, a text of 10 that ends in two dots gives 2.
        if (text.rfind(base, 0) != 0 || text.find_first_not_of('.', base.size()) != std::string::npos) return -1;
        return static_cast<int>(text.size() - base.size());
    }

    std::unique_ptr<platform::Engine> engine = std::make_unique<platform::Engine>();
    NoConnectionPopup* popup = nullptr;
};

TEST_F(NoConnectionPopupTest, RetryWithoutAConnectionStepsTheDotsAndGivesTheButtonBackAfterFourSeconds) {
    ASSERT_TRUE(ButtonReset());
    popup->btnRefresh->Press();
    EXPECT_FALSE(popup->btnRefresh->interactable());
    EXPECT_EQ(popup->btnRefreshImg->sprite(), popup->disableBtnSprite);
    EXPECT_FALSE(popup->retryTxt->gameObject().activeSelf());
    EXPECT_TRUE(popup->checkingTxt->gameObject().activeSelf());
    EXPECT_FALSE(popup->checkingTxt->enableAutoSizing()) << "sized once, then fixed";

    // No watcher: the popup can tell nothing and keeps trying. The dots start at three and then
    // run 1, 2, 3, 1 ... every half second.
    std::vector<int> dots{Dots()};
    std::vector<double> changedAt;
    const double start = platform::Time::unscaledTimeAsDouble();
    // The 5 s limit turns a check that does not end into a failed expectation instead of an
    // endless loop.
    while (popup->IsChecking() && platform::Time::unscaledTimeAsDouble() - start < 5.0) {
        if (platform::Time::unscaledTimeAsDouble() - start > 1.0)
            popup->btnRefresh->Press();  // a tap on the disabled button starts nothing more
        engine->Tick();
        // The frame that ends the check also restores the button, so the text is sampled only
        // while the check is still running.
        if (popup->IsChecking() && Dots() != dots.back()) {
            dots.push_back(Dots());
            changedAt.push_back(platform::Time::unscaledTimeAsDouble() - start);
        }
    }
    // The opening 3 and seven changes, at 0.5 s to 3.5 s. The step due at 4 s does not appear
    // because the check ends there.
    EXPECT_EQ(dots, (std::vector<int>{3, 1, 2, 3, 1, 2, 3, 1}));
    for (size_t i = 0; i < changedAt.size(); ++i) EXPECT_NEAR(changedAt[i], 0.5 * (i + 1), 0.06) << i;
    // Presses went on from 1 s onwards; had one of them restarted the check, the end would lie
    // well past 4 s.
    EXPECT_NEAR(platform::Time::unscaledTimeAsDouble() - start, 4.0, 0.02) << "the check lasts 4 s";
    EXPECT_TRUE(ButtonReset());
    EXPECT_TRUE(popup->gameObject().activeSelf());
}

TEST_F(NoConnectionPopupTest, RetryClosesThePopupOnceTheWatcherIsConnected) {
    popup->btnRefresh->Press();
    engine->RunSeconds(1.0);
    EXPECT_TRUE(popup->gameObject().activeSelf());

    // The connection arrives one second into the four-second check, and the next frame is enough
    // to close the popup.
    Connect();
    engine->Tick();
    EXPECT_FALSE(popup->gameObject().activeSelf());

    // Shown again later, it starts from a fresh button; a check that finds the connection at its
    // first frame closes the popup inside the tap.
    popup->Show();
    EXPECT_TRUE(ButtonReset());
    // No tick follows: the watcher is already connected, so the press itself has to close the
    // popup.
    popup->btnRefresh->Press();
    EXPECT_FALSE(popup->gameObject().activeSelf());
}

// A time scale of zero stops scaled time, so the check can only finish if it counts unscaled time.
TEST_F(NoConnectionPopupTest, ACheckGoesOnWhileTheGameIsPaused) {
    platform::Time::SetTimeScale(0.f);
    popup->btnRefresh->Press();
    engine->RunSeconds(4.1);
    EXPECT_TRUE(ButtonReset());
    // The time scale is process-wide and the fixture's tear-down does not touch it.
    platform::Time::SetTimeScale(1.f);
}

}  // namespace
