#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/net/NetSettings.h"
#include "framework/net/NetworkStatusWatcher.h"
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

class NoConnectionPopupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        NoConnectionPopup::RegisterTemplates();
        popup = platform::Instantiate(NoConnectionPopup::TemplateName)->GetComponent<NoConnectionPopup>();
        popup->Show();
    }
    void TearDown() override {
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
    bool ButtonReset() const {
        return popup->btnRetry->interactable() && popup->txtRetry->gameObject().activeSelf() &&
               !popup->txtChecking->gameObject().activeSelf() &&
               popup->btnRetry->image()->sprite() == popup->sprNormal;
    }
    // Runs frames of 1/60 s for that many seconds of real time.
    void Pass(double seconds) { engine->RunSeconds(seconds); }

    std::unique_ptr<platform::Engine> engine = std::make_unique<platform::Engine>();
    NoConnectionPopup* popup = nullptr;
};

TEST_F(NoConnectionPopupTest, RetryWithoutAConnectionAnimatesTheDotsAndGivesTheButtonBackAfterFourSeconds) {
    ASSERT_TRUE(ButtonReset());
    popup->btnRetry->Press();
    EXPECT_FALSE(popup->btnRetry->interactable());
    EXPECT_EQ(popup->btnRetry->image()->sprite(), popup->sprChecking);
    EXPECT_FALSE(popup->txtRetry->gameObject().activeSelf());

    // No watcher yet: the popup can tell nothing and keeps trying; the dots step every 0.5 s.
    std::vector<std::string> texts;
    for (int i = 0; i < 4; ++i) {
        texts.push_back(popup->txtChecking->text());
        Pass(0.5);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"Checking.", "Checking..", "Checking...", "Checking."}));
    popup->btnRetry->Press();  // a tap on the disabled button starts nothing more

    Pass(1.9);
    EXPECT_TRUE(popup->IsChecking());
    Pass(0.2);
    EXPECT_FALSE(popup->IsChecking());
    EXPECT_TRUE(ButtonReset());
    EXPECT_TRUE(popup->gameObject().activeSelf());
}

TEST_F(NoConnectionPopupTest, RetryClosesThePopupOnceTheWatcherIsConnected) {
    popup->btnRetry->Press();
    Pass(1.0);
    EXPECT_TRUE(popup->gameObject().activeSelf());

    Connect();
    engine->Tick();
    EXPECT_FALSE(popup->gameObject().activeSelf());

    // Shown again later, it starts from a fresh button.
    popup->Show();
    EXPECT_TRUE(ButtonReset());
}

TEST_F(NoConnectionPopupTest, ACheckGoesOnWhileTheGameIsPaused) {
    platform::Time::SetTimeScale(0.f);
    popup->btnRetry->Press();
    Pass(4.1);
    EXPECT_TRUE(ButtonReset());
    platform::Time::SetTimeScale(1.f);
}

}  // namespace
