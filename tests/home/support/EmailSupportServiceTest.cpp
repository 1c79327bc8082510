/*
 * Builds the support mail link, sends it and follows what the player sees next, with a real engine
 * object per test advancing the time. The tests read the link and the body back from the service
 * itself and spell out by hand only the parts that must not change. Opened URLs, reachability,
 * sign-in, player data and tooltips are shared by the whole process, so setup and teardown put
 * them back around each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "analytics/Metricove.h"
#include "boot/KitEntryScene.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "home/support/EmailSupportService.h"
#include "platform/engine/Application.h"
#include "platform/engine/Browser.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SystemInfo.h"
#include "platform/net/Network.h"
#include "platform/services/Services.h"
#include "platform/services/auth/EmbeddedAuthService.h"
#include "player_data/account/AuthService.h"
#include "player_data/record/GameData.h"
#include "remote_config/Configs.h"
#include "support/TempDir.h"
#include "ui_kit/kit/KitTooltipManager.h"

namespace {

using platform::Browser;
using platform::BrowserFocus;

class EmailSupportServiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Browser::Clear();
        GameData::Install(GameData::CreateGameData());
        // Two different numbers, so a body that swapped "Level" (37, from the player data) and
        // "Level ID" (112, from the analytics data) would fail.
        GameData::Instance()->level = 37;
        Metricove::Data().RealLevel = 112;
    }
    void TearDown() override {
        Browser::Clear();
        EmailSupportService::ResetForTests();
        KitTooltipManager::ResetForTests();
        platform::Network::SetReachability(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
        // The engine goes before the services and the player data, which are therefore still in
        // place while it shuts down.
        engine.reset();
        platform::Services::Reset();
        GameData::Install(nullptr);
    }

    std::string SignIn() {
        // The task finishes only while the engine runs, hence the bounded wait. ASSERT_TRUE cannot
        // be used in a function that returns a value, so a timeout is recorded and the caller
        // checks the uid before relying on it.
        auto task = platform::Services::EmbeddedAuth().SignInWithCredentialAsync(
            platform::AuthCredential::Google("google-id-token"));
        EXPECT_TRUE(engine->RunUntil([&] { return task.IsCompleted(); }, 600));
        return task.Result().uid;
    }
    void MakeEntryScene() { platform::GameObject::Create("Entry")->AddComponent<KitEntryScene>(); }
    std::string MailLink() const { return EmailSupportService::BuildMailLink(); }

    // Declared before the engine because the engine's initializer reads its path; members are
    // built in this order and destroyed in reverse.
    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine = [this] {
        platform::EngineOptions options;
        options.dataDir = dir.path();
        return std::make_unique<platform::Engine>(options);
    }();
};

// The body's lines in their order, each ended by a line break; the uid line only while signed in.
TEST_F(EmailSupportServiceTest, BodyLinesInOrderWithTheUidOnlyWhileSignedIn) {
    const std::string head = "App Version: " + platform::Application::version() + "\n" +
                             "OS: " + platform::SystemInfo::operatingSystem() + "\n" +
                             "Device: " + platform::SystemInfo::deviceModel() + "\n" +
                             "\n"
                             "Level: 37\n"
                             "Level ID: 112\n";
    const std::string tail = "Please describe your issue here...\n";
    EXPECT_EQ(EmailSupportService::BuildBody(), head + tail);

    const std::string uid = SignIn();
    ASSERT_FALSE(uid.empty());
    EXPECT_EQ(EmailSupportService::BuildBody(), head + "User ID: " + uid + "\n" + tail);

    // Signing out within the same test shows that the body looks at the sign-in state on each call
    // and keeps no uid from the build before.
    platform::Services::Auth().SignOut();
    EXPECT_EQ(EmailSupportService::BuildBody(), head + tail);
}

// RFC 3986 data encoding: only the unreserved characters stay; everything else, UTF-8 bytes
// included, becomes upper-case %XX (so "+" and "&" in a body can never split the link).
TEST_F(EmailSupportServiceTest, PercentEncodingKeepsOnlyUnreservedCharacters) {
    struct Case {
        const char* text;
        const char* encoded;
    };
    // Encoding works per byte, not per character: "ỗ" is the three bytes E1 BB 97 and "é" the two
    // bytes C3 A9, giving %E1%BB%97 and %C3%A9.
    const Case cases[] = {
        {"AZaz09-._~", "AZaz09-._~"},
        {"[Support] Tanglory - Mirthwind", "%5BSupport%5D%20Tanglory%20-%20Mirthwind"},
        {"a+b&c=d?e/f:g@h#i%j", "a%2Bb%26c%3Dd%3Fe%2Ff%3Ag%40h%23i%25j"},
        {"line\nnext\r", "line%0Anext%0D"},
        {"Lỗi é", "L%E1%BB%97i%20%C3%A9"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(EmailSupportService::EscapeDataString(c.text), c.encoded) << c.text;

    EmailSupportService::SetSupportAddress("help@studio.test");
    // The address goes in as it is, with its "@" unescaped; only subject and body are encoded.
    EXPECT_EQ(MailLink(), "mailto:help@studio.test?subject=%5BSupport%5D%20Tanglory%20-%20Mirthwind&body=" +
                              EmailSupportService::EscapeDataString(EmailSupportService::BuildBody()));
    EmailSupportService::SetSupportAddress("");
    // With position 0, rfind can match only at the start, which makes this a prefix check.
    EXPECT_EQ(MailLink().rfind(
                  std::string("mailto:") + EmailSupportService::DefaultSupportAddress + "?subject=", 0),
              0u);
}

// No mail app takes the link within 1 s: the fan page follows. A mail app that takes the focus
// keeps the fan page shut. Offline: only the no-internet tooltip.
TEST_F(EmailSupportServiceTest, FanPageOnlyWhenNoMailAppTakesTheFocusWithinASecond) {
    MakeEntryScene();
    const std::string fanpage = Configs::FACEBOOK_FANPAGE_URL;

    EmailSupportService::SendEmail();
    const std::string link = MailLink();
    EXPECT_EQ(Browser::OpenedUrls(), std::vector<std::string>{link});
    // 0.9 s and then 0.2 s more bracket the one-second wait: nothing new at 0.9, the fan page by
    // 1.1.
    engine->RunSeconds(0.9);
    EXPECT_EQ(Browser::OpenedUrls(), std::vector<std::string>{link});
    engine->RunSeconds(0.2);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(Browser::OpenedUrls(), (std::vector<std::string>{link, fanpage}));

    Browser::Clear();
    // Focus is back after 0.3 s, so looking at the focus only when the second ends would wrongly
    // open the fan page; the loss in between has to be remembered.
    Browser::ScriptFocus(BrowserFocus::Take, "mailto:", 0.3);  // back before the second is out
    EmailSupportService::SendEmail();
    engine->RunSeconds(2);
    EXPECT_EQ(Browser::OpenedUrls(), std::vector<std::string>{link});
    EXPECT_TRUE(platform::Application::isFocused());

    Browser::Clear();
    platform::Network::SetReachability(platform::NetworkReachability::NotReachable);
    EmailSupportService::SendEmail();
    engine->RunSeconds(2);
    EXPECT_TRUE(Browser::OpenedUrls().empty());
    EXPECT_EQ(
        KitTooltipManager::Shown(),
        std::vector<std::string>{TMPLocalizeUtils::GetLocalizedString(EmailSupportService::NoInternetTerm)});
}

// Without the entry scene nothing can wait for the mail app: the mail still opens and no fan
// page follows by itself.
TEST_F(EmailSupportServiceTest, WithoutTheEntrySceneTheMailOpensWithoutFallback) {
    EmailSupportService::SendEmail();
    engine->RunSeconds(2);
    EXPECT_EQ(Browser::OpenedUrls(), std::vector<std::string>{MailLink()});
}

}  // namespace
