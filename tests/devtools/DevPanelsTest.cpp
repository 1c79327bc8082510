#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "ads/MediationManager.h"
#include "ads/rules/MaxUserDataService.h"
#include "devtools/MaxUserDataDevPanel.h"
#include "devtools/kit/DevPanelKit.h"
#include "devtools/ModelDragDebugPanel.h"
#include "gameplay/GameConfig.h"
#include "gameplay/model/ModelDragRotate.h"
#include "platform/engine/Clipboard.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/services/Services.h"
#include "platform/services/auth/EmbeddedAuthService.h"
#include "player_data/account/UserIdentityStore.h"
#include "support/TempDir.h"

namespace {

using platform::GameObject;

class DevPanelsTest : public ::testing::Test {
  protected:
    void TearDown() override {
        platform::Clipboard::Clear();
        engine.reset();
        platform::Services::Reset();
    }
    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine = [this] {
        platform::EngineOptions options;
        options.dataDir = dir.path();
        return std::make_unique<platform::Engine>(options);
    }();
    platform::ScopedLogCapture log;
};

// The panel shows e-mails masked only, re-reads the identity on request and copies the stored
// address; with nobody signed in there is nothing to copy.
TEST_F(DevPanelsTest, MaxUserDataShowsMaskedIdentityAndCopiesTheStoredEmail) {
    auto panel = platform::GameObject::Create("Panel")->AddComponent<MaxUserDataDevPanel>();
    EXPECT_NE(panel->DescribeIdentity().find("Signed in: no"), std::string::npos);
    EXPECT_FALSE(panel->Refresh());
    EXPECT_FALSE(panel->CopyStoredEmail());
    EXPECT_EQ(platform::Clipboard::GetText(), "");

    auto& auth = platform::Services::EmbeddedAuth();
    auth.AddAccount(platform::AuthCredential::Google("token"), "uid-7", "Someone@Mail.com");
    auto signIn = auth.SignInWithCredentialAsync(platform::AuthCredential::Google("token"));
    ASSERT_TRUE(engine->RunUntil([&] { return signIn.IsCompleted(); }, 60));
    EXPECT_TRUE(panel->Refresh());
    EXPECT_EQ(UserIdentityStore::UserId(), "uid-7");

    const std::string text = panel->DescribeIdentity();
    EXPECT_NE(text.find("Stored uid: uid-7"), std::string::npos);
    EXPECT_NE(text.find(UserIdentityStore::Mask(std::string("someone@mail.com"))), std::string::npos);
    EXPECT_EQ(text.find("someone@"), std::string::npos);
    EXPECT_EQ(text.find("Someone@"), std::string::npos);
    for (const auto& entry : log->Entries()) EXPECT_EQ(entry.message.find("omeone@"), std::string::npos);

    EXPECT_TRUE(panel->CopyStoredEmail());
    EXPECT_EQ(platform::Clipboard::GetText(), "someone@mail.com");
}

// The panel shows the consent read and the service's records, masked, and its button passes the
// data again even when unchanged.
TEST_F(DevPanelsTest, MaxUserDataShowsTheConsentReadAndForcesAPass) {
    struct Cleanup {
        ~Cleanup() {
            MaxUserDataService::ResetForTests();
            MediationManager::SetUserData(std::nullopt);
        }
    } cleanup;
    auto* panel = platform::GameObject::Create("Panel")->AddComponent<MaxUserDataDevPanel>();
    auto& preferences = platform::Services::EmbeddedAndroid();
    UserIdentityStore::CaptureUserId("uid-9");
    UserIdentityStore::CaptureEmail("Zoe@Mail.com", "google.com");
    auto has = [&](const std::string& line) { return panel->DescribeUserData().find(line) != std::string::npos; };

    EXPECT_TRUE(has("TCF purposes: <none>\nE-mail allowed: no\nLast result: NotRun\n"));
    EXPECT_EQ(panel->ForceApply(), "SkippedConsentDenied");

    preferences.SetDefaultPreference(MaxUserDataService::TcfPurposeConsentsKey, "1101");
    EXPECT_EQ(panel->ForceApply(), "Sent");
    EXPECT_EQ(panel->ForceApply(), "Sent") << "forced: never a duplicate";
    EXPECT_TRUE(has("TCF purposes: 1101\nE-mail allowed: yes\nLast result: Sent\n"));
    EXPECT_TRUE(has("Last sent e-mail: " + UserIdentityStore::Mask(std::string("zoe@mail.com")) +
                    "\nLast sent uid: uid-9\nSetUserData calls: 2\n"));
    EXPECT_EQ(panel->DescribeUserData().find("zoe@"), std::string::npos);

    preferences.SetDefaultPreferencesUnreadable("no bridge");
    EXPECT_TRUE(has("TCF purposes: <unreadable>\nE-mail allowed: no\n"));
    EXPECT_EQ(panel->ForceApply(), "Cleared");
    EXPECT_TRUE(has("Last sent e-mail: <empty>\nLast sent uid: <none>\nSetUserData calls: 3\n"));
}

// The page builds its controls once, in the kit's form: the three cards show the panel's texts
// (escaped, so "<empty>" reads as written), refreshed on real time while shown; the buttons answer
// on the feedback line, in the warning colour when nothing was done.
TEST_F(DevPanelsTest, MaxUserDataPageShowsTheCardsAndAnswersItsButtons) {
    struct Cleanup {
        ~Cleanup() {
            MaxUserDataService::ResetForTests();
            MediationManager::SetUserData(std::nullopt);
        }
    } cleanup;
    GameObject* pages = GameObject::CreateWith<platform::RectTransform>("Pages");
    GameObject* go = GameObject::CreateWith<platform::RectTransform>("MaxUserDataDevPanel", &pages->transform());
    go->SetActive(false);
    auto* panel = go->AddComponent<MaxUserDataDevPanel>();
    go->SetActive(true);
    auto find = [&](const std::string& path) {
        platform::Transform* found = go->transform().Find(path);
        return found ? &found->gameObject() : nullptr;
    };
    auto text = [&](const std::string& path) {
        GameObject* label = find(path);
        return label ? label->GetComponent<platform::Text>()->text() : std::string("<missing " + path + ">");
    };
    auto press = [&](const std::string& name) {
        GameObject* button = find(name);
        ASSERT_NE(button, nullptr) << name;
        button->GetComponent<platform::Button>()->Press();
    };

    EXPECT_EQ(text("Title"), "MAX User Data (Email)");
    for (const char* card : {"IdentityCard", "ConsentCard", "PushCard"})
        EXPECT_NE(find(std::string("ContentScroll/Content/") + card), nullptr) << card;
    const std::string identity = "ContentScroll/Content/IdentityCard/IdentityCardText";
    EXPECT_EQ(text(identity), DevPanelKit::Escape(panel->DescribeIdentity()));
    EXPECT_NE(text(identity).find("Stored uid: &lt;empty&gt;"), std::string::npos);
    EXPECT_EQ(text("ContentScroll/Content/ConsentCard/ConsentCardText"),
              "TCF purposes: &lt;none&gt;\nE-mail allowed: no\n");
    EXPECT_NE(text("ContentScroll/Content/PushCard/PushCardText").find("Last result: NotRun"), std::string::npos);

    press("BtnCopyEmail");
    EXPECT_EQ(text("Feedback"), "<color=#F87171>No email to copy</color>");
    EXPECT_EQ(platform::Clipboard::GetText(), "");

    UserIdentityStore::CaptureUserId("uid-4");
    UserIdentityStore::CaptureEmail("Ann@Mail.com", "google.com");
    EXPECT_EQ(text(identity).find("uid-4"), std::string::npos) << "not before the next refresh";
    platform::Time::SetTimeScale(0);
    engine->RunFrames(31);
    platform::Time::SetTimeScale(1);
    EXPECT_NE(text(identity).find("Stored uid: uid-4"), std::string::npos) << "refreshed on real time";
    EXPECT_NE(text(identity).find(UserIdentityStore::Mask(std::string("ann@mail.com"))), std::string::npos);
    EXPECT_EQ(text(identity).find("ann@"), std::string::npos);

    press("BtnCopyEmail");
    EXPECT_EQ(text("Feedback"), "<color=#67E8F9>Email copied to clipboard</color>");
    EXPECT_EQ(platform::Clipboard::GetText(), "ann@mail.com");
    press("BtnForcePush");
    EXPECT_EQ(text("Feedback"), "<color=#F87171>Force push: SkippedConsentDenied</color>");
    EXPECT_NE(text("ContentScroll/Content/PushCard/PushCardText").find("SetUserData calls: 0"), std::string::npos);
    press("BtnRereadFirebase");
    EXPECT_EQ(text("Feedback"), "<color=#67E8F9>Re-read Firebase: no change</color>");

    const size_t controls = go->transform().children().size();
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(go->transform().children().size(), controls) << "shown again: nothing built twice";
    EXPECT_EQ(panel->kit().routinesStarted(), 2);
}

// Writes reach the configuration and the model rotations already awake; bad values and unknown
// fields change nothing.
TEST_F(DevPanelsTest, ModelDragWritesCheckedValuesAndHandsThemToLiveRotations) {
    auto* config = platform::ScriptableObject::CreateInstance<GameConfig>();
    auto* panel = platform::GameObject::Create("Panel")->AddComponent<ModelDragDebugPanel>();
    panel->gameConfig = config;
    auto* rotate = platform::GameObject::Create("Model")->AddComponent<ModelDragRotate>();

    const auto fields = panel->ReadFields();
    ASSERT_EQ(fields.size(), ModelDragDebugPanel::FieldNames().size());
    EXPECT_EQ(fields.front().first, "rotationSpeed");
    EXPECT_FLOAT_EQ(fields.front().second, config->rotationSpeed);

    EXPECT_TRUE(panel->Write("rotationSpeed", 0.9f));
    EXPECT_TRUE(panel->Write("dragDamping", 30.f));
    EXPECT_FLOAT_EQ(config->rotationSpeed, 0.9f);
    EXPECT_FLOAT_EQ(config->dragDamping, 30.f);
    EXPECT_FLOAT_EQ(rotate->rotationSpeed, 0.9f);

    struct Bad {
        const char* field;
        float value;
    };
    const Bad bad[] = {
        {"rotationSpeed", -1.f},
        {"rotationSpeed", std::numeric_limits<float>::quiet_NaN()},
        {"rotationSpeed", std::numeric_limits<float>::infinity()},
        {"maxWaitingSlots", 3.f},  // not a drag field
        {"nope", 1.f},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.field);
        EXPECT_FALSE(panel->Write(b.field, b.value));
    }
    EXPECT_FLOAT_EQ(*panel->Read("rotationSpeed"), 0.9f);
    EXPECT_EQ(config->maxWaitingSlots, 7);
    EXPECT_FALSE(panel->Read("nope").has_value());
}

}  // namespace
