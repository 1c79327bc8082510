/*
 * Drives the developer page for the user data handed to the MAX ad SDK through its buttons, and
 * reads back the cards and the feedback line it writes. Sign-in, the clipboard and the consent
 * preference come from embedded services, so each test sets the state behind the page and then
 * presses a button or asks for a refresh. The identity store, the push service and the clipboard
 * are shared statics, so the fixture clears the pushed data, the clipboard and the time scale
 * after each test. An e-mail address may appear on the page or in the log only in masked form; the
 * clipboard copy is the one place where it is written in full.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "ads/MediationManager.h"
#include "ads/rules/MaxUserDataService.h"
#include "devtools/MaxUserDataDevPanel.h"
#include "platform/engine/Clipboard.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/services/Services.h"
#include "platform/services/auth/EmbeddedAuthService.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/account/UserIdentityStore.h"
#include "support/TempDir.h"

namespace {

using platform::GameObject;
using R = MaxUserDataService::ApplyResult;

// The page on the overlay's pages parent, shown, with an engine whose frames step real time.
class MaxUserDataDevPanelTest : public ::testing::Test {
  protected:
    // The engine already exists here, as its member initialiser runs before SetUp, so the page
    // finds its services when the component is added.
    void SetUp() override {
        GameObject* pages = GameObject::CreateWith<platform::RectTransform>("Pages");
        go = GameObject::CreateWith<platform::RectTransform>("MaxUserDataDevPanel", &pages->transform());
        panel = go->AddComponent<MaxUserDataDevPanel>();
    }
    void TearDown() override {
        MaxUserDataService::ResetForTests();
        MediationManager::SetUserData(std::nullopt);
        platform::Clipboard::Clear();
        // One test stops scaled time. The scale is global, so it has to be put back for the tests
        // that follow.
        platform::Time::SetTimeScale(1);
        engine.reset();
        platform::Services::Reset();
    }
    // A path that does not exist gives a text naming it, so the comparison fails with a readable
    // message instead of crashing.
    std::string Text(const std::string& path) {
        platform::Transform* found = go->transform().Find(path);
        return found ? found->gameObject().GetComponent<platform::Text>()->text() : "<missing " + path + ">";
    }
    // The card's name occurs twice in the path: "PushCard" is read from
    // ContentScroll/Content/PushCard/PushCardText.
    std::string Card(const std::string& name) { return Text("ContentScroll/Content/" + name + "/" + name + "Text"); }
    void Press(const std::string& name) {
        platform::Transform* button = go->transform().Find(name);
        ASSERT_NE(button, nullptr) << name;
        button->gameObject().GetComponent<platform::Button>()->Press();
    }
    // The account is registered under the same token that signs in. Signing in is asynchronous, so
    // frames are run until it completes, at most 60.
    void SignIn(const std::string& uid, const std::string& email) {
        auto& auth = platform::Services::EmbeddedAuth();
        auth.AddAccount(platform::AuthCredential::Google("token"), uid, email);
        auto signIn = auth.SignInWithCredentialAsync(platform::AuthCredential::Google("token"));
        ASSERT_TRUE(engine->RunUntil([&] { return signIn.IsCompleted(); }, 60));
    }

    test::TempDir dir;
    // Built in the initialiser and after the folder, whose path it needs. Members are destroyed in
    // reverse order, so the folder outlasts the engine.
    std::unique_ptr<platform::Engine> engine = [this] {
        platform::EngineOptions options;
        options.dataDir = dir.path();
        return std::make_unique<platform::Engine>(options);
    }();
    platform::ScopedLogCapture log;
    GameObject* go = nullptr;
    MaxUserDataDevPanel* panel = nullptr;
};

const std::string kGreyEmpty = "<color=#8294AE>(empty)</color>";

// The identity card shows every e-mail masked (the stored one, the account's and the providers'),
// leaves out the backend's own provider entry, and never writes a full address to the log.
TEST_F(MaxUserDataDevPanelTest, IdentityCardShowsMaskedEmailsAndTheSignInProviders) {
    EXPECT_EQ(Card("IdentityCard"), "<b><color=#4FE0CC>STORED (UserIdentityStore)</color></b>\nEmail: " + kGreyEmpty +
                                        "\nUID:   " + kGreyEmpty + "\n\n<b><color=#4FE0CC>FIREBASE</color></b>\nNot signed in\n");

    // The mixed case matters: the stored address is in lower case, while the provider entry keeps
    // the spelling of the account. The two masks below are therefore made from different texts.
    SignIn("uid-7", "Someone@Mail.com");
    Press("BtnRereadFirebase");
    EXPECT_EQ(Text("Feedback"), "<color=#67E8F9>Re-read Firebase: data changed -> pushed to MAX again</color>");
    const std::string masked = UserIdentityStore::Mask(std::string("someone@mail.com"));
    const std::string card = Card("IdentityCard");
    EXPECT_NE(card.find("Email: " + masked + "\nUID:   uid-7\n"), std::string::npos) << card;
    EXPECT_NE(card.find("Providers: google.com (" + UserIdentityStore::Mask(std::string("Someone@Mail.com")) + ")\n"),
              std::string::npos)
        << card;
    EXPECT_EQ(card.find("tanglory-auth"), std::string::npos) << "the backend's own entry";
    // Leaving out the first letter lets one search catch both "Someone@" and "someone@".
    EXPECT_EQ(card.find("omeone@"), std::string::npos);
    for (const auto& entry : log->Entries()) EXPECT_EQ(entry.message.find("omeone@"), std::string::npos);

    // Nothing changed since the last reading, so the second press must not report another push.
    Press("BtnRereadFirebase");
    EXPECT_EQ(Text("Feedback"), "<color=#67E8F9>Re-read Firebase: no change</color>");
}

// The copy hands the full stored address to the clipboard and takes it back after a minute of
// real time, unless something else was copied meanwhile; with no e-mail nothing is copied.
TEST_F(MaxUserDataDevPanelTest, CopiedEmailLeavesTheClipboardAfterAMinute) {
    Press("BtnCopyEmail");
    EXPECT_EQ(Text("Feedback"), "<color=#F87171>No email to copy</color>");
    EXPECT_EQ(platform::Clipboard::GetText(), "");

    // The address is put in lower case as it is stored, and that is the form the clipboard
    // receives.
    UserIdentityStore::CaptureEmail("Ann@Mail.com", "google.com");
    Press("BtnCopyEmail");
    EXPECT_EQ(Text("Feedback"), "<color=#67E8F9>Email copied to clipboard</color>");
    EXPECT_EQ(platform::Clipboard::GetText(), "ann@mail.com");
    go->SetActive(false);  // closing the page does not keep the address on the clipboard
    // With scaled time stopped, only real time can end the minute. A timer on scaled time would
    // never run out here.
    platform::Time::SetTimeScale(0);
    // At 60 frames a second this is 59 seconds, just short of the limit; the 120 frames that
    // follow bring it to 61.
    engine->RunFrames(59 * 60);
    EXPECT_EQ(platform::Clipboard::GetText(), "ann@mail.com") << "held for the whole minute";
    engine->RunFrames(2 * 60);
    EXPECT_EQ(platform::Clipboard::GetText(), "");

    go->SetActive(true);
    EXPECT_TRUE(panel->CopyStoredEmail());
    platform::Clipboard::SetText("something else");
    // 62 seconds go past the limit, so the clearing has had its chance. It must compare the
    // clipboard with what it copied and leave any other text alone.
    engine->RunFrames(62 * 60);
    EXPECT_EQ(platform::Clipboard::GetText(), "something else") << "a later copy is not taken away";
}

TEST_F(MaxUserDataDevPanelTest, DescribesEveryResult) {
    // The last entry is no member of the enumeration and checks that an unknown value falls back
    // to the text for not run.
    const std::pair<R, const char*> table[] = {
        {R::Sent, "<color=#4ADE80>Sent (SetUserData called)</color>"},
        {R::Cleared, "<color=#F1A43C>Cleared (SetUserData(null))</color>"},
        {R::SkippedNoEmail, "<color=#F87171>Skipped - no email</color>"},
        {R::SkippedConsentDenied, "<color=#F87171>Skipped - blocked by TCF consent</color>"},
        {R::SkippedDuplicate, "Skipped - same as last push (MAX already has it)"},
        {R::NotRun, "Not run yet"},
        {static_cast<R>(99), "Not run yet"},
    };
    for (const auto& [result, text] : table) EXPECT_EQ(MaxUserDataDevPanel::DescribeResult(result), text);
}

// A forced push under refused consent is blocked while nothing was pushed and clears the pushed
// data once something was; with consent it always sends, never a duplicate.
TEST_F(MaxUserDataDevPanelTest, ForcedPushesFollowTheConsentString) {
    auto& preferences = platform::Services::EmbeddedAndroid();
    UserIdentityStore::CaptureUserId("uid-9");
    UserIdentityStore::CaptureEmail("Zoe@Mail.com", "google.com");
    // The identity was captured behind the page, so the cards have to be refreshed. The payload
    // stays empty all the same, since it shows what was last pushed and not what is stored.
    panel->RefreshStatus();
    EXPECT_EQ(Card("PushCard"), "<b><color=#4D92F1>PUSH TO MAX</color></b>\nMaxUserDataService init: " +
                                    DevPanelKit::YesNo(MaxUserDataService::IsInitialized()) + "\nMAX SDK init: " +
                                    DevPanelKit::YesNo(platform::Services::Mediation().IsInitialized()) +
                                    "\nLast Apply: Not run yet \nSetUserData calls: 0\n\n<b>Last SetUserData payload</b> \n"
                                    "Email: " + kGreyEmpty + "\nUID:   " + kGreyEmpty + "\n");
    // An empty consent string is shown as not applicable, yet the e-mail still counts as not
    // allowed, so the push below is blocked.
    EXPECT_EQ(Card("ConsentCard"), "<b><color=#F1A43C>CONSENT (IABTCF_PurposeConsents)</color></b>\n"
                                   "Raw: (empty) = outside EEA / TCF not applicable\nEmail allowed: " +
                                       DevPanelKit::YesNo(false) + "\n");

    Press("BtnForcePush");
    // The colour tags are nested: the outer one marks the feedback as a failure and the inner one
    // belongs to the description of the result.
    EXPECT_EQ(Text("Feedback"), "<color=#F87171>Force push: <color=#F87171>Skipped - blocked by TCF consent</color></color>");

    preferences.SetDefaultPreference(MaxUserDataService::TcfPurposeConsentsKey, "1101");
    Press("BtnForcePush");
    EXPECT_EQ(Text("Feedback"), "<color=#67E8F9>Force push: <color=#4ADE80>Sent (SetUserData called)</color></color>");
    // The data is the same as in the push just before, which an ordinary apply would skip as a
    // duplicate. The count of 2 below confirms that both pushes went out.
    EXPECT_EQ(panel->ForceApply(), MaxUserDataDevPanel::DescribeResult(R::Sent)) << "forced: never a duplicate";
    const std::string push = Card("PushCard");
    EXPECT_NE(push.find("SetUserData calls: 2\n"), std::string::npos) << push;
    EXPECT_NE(push.find("Email: " + UserIdentityStore::Mask(std::string("zoe@mail.com")) + "\nUID:   uid-9\n"),
              std::string::npos)
        << push;
    EXPECT_NE(push.find("<b>Last SetUserData payload</b> <color=#8294AE>@"), std::string::npos) << push;
    EXPECT_EQ(push.find("zoe@"), std::string::npos);
    EXPECT_NE(Card("ConsentCard").find("Raw: 1101\n"), std::string::npos);

    // The same refusal now gives another result than the first press: two pushes have gone out, so
    // the data held by MAX has to be cleared.
    preferences.SetDefaultPreference(MaxUserDataService::TcfPurposeConsentsKey, "0");
    Press("BtnForcePush");
    EXPECT_EQ(Text("Feedback"), "<color=#F87171>Force push: <color=#F1A43C>Cleared (SetUserData(null))</color></color>");

    // A failed read is shown as such and not as an empty string, and the e-mail is not allowed
    // while the consent is unknown.
    preferences.SetDefaultPreferencesUnreadable("no bridge");
    panel->RefreshStatus();
    EXPECT_NE(Card("ConsentCard").find("Raw: <color=#F87171>read failed</color>\nEmail allowed: " + DevPanelKit::YesNo(false)),
              std::string::npos);
}

}  // namespace
