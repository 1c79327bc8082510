#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "analytics/FeatureData.h"
#include "analytics/Metricove.h"
#include "home/frames/FrameManager.h"
#include "home/settings/SettingHomePopup.h"
#include "home/settings/SettingInGamePopup.h"
#include "platform/engine/Clipboard.h"
#include "platform/engine/Engine.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/net/Network.h"
#include "platform/services/Services.h"
#include "platform/services/auth/EmbeddedAuthService.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/account/AuthService.h"
#include "player_data/account/SaveProgressPopup.h"
#include "support/TempDir.h"
#include "ui_kit/kit/KitTooltipManager.h"

namespace {

using platform::NetworkReachability;

class SettingPopupsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SettingHomePopup::RegisterTemplate();
        SettingInGamePopup::RegisterTemplate();
        SaveProgressPopup::RegisterTemplate();
        frames = FrameManager::Instance();
        ASSERT_NE(frames, nullptr);
    }
    void TearDown() override {
        platform::Network::SetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
        KitTooltipManager::ResetForTests();
        platform::Clipboard::Clear();
        engine.reset();
        platform::Services::Reset();
    }

    // Signs in on the authentication service and tells the listeners, as a connect does.
    std::string SignIn() {
        auto task = platform::Services::EmbeddedAuth().SignInWithCredentialAsync(
            platform::AuthCredential::Google("google-id-token"));
        EXPECT_TRUE(engine->RunUntil([&] { return task.IsCompleted(); }, 600));
        const std::string uid = task.Result().uid;
        AuthService::Instance().OnAuthStateChanged.Invoke();
        return uid;
    }
    void SignOut() {
        platform::Services::Auth().SignOut();
        AuthService::Instance().OnAuthStateChanged.Invoke();
    }
    static std::string NoInternetText() {
        const std::string text =
            platform::LocalizationManager::Instance().GetTranslation(SettingPopupBase::NoInternetTerm);
        return text.empty() ? SettingPopupBase::NoInternetTerm : text;
    }
    SettingPopupBase* Open(bool home) {
        if (home) return frames->Push<SettingHomePopup>();
        return frames->Push<SettingInGamePopup>();
    }
    bool SaveProgressShowing() { return frames->CheckShowingFrame<SaveProgressPopup>() != nullptr; }

    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine = [this] {
        platform::EngineOptions options;
        options.dataDir = dir.path();
        return std::make_unique<platform::Engine>(options);
    }();
    FrameManager* frames = nullptr;
};

// Offline neither popup opens save progress: the tooltip says why for 3 s. Online the home popup
// steps aside for it and the in-level one stays under it and counts the open as a click.
TEST_F(SettingPopupsTest, SaveProgressOpensOnlyWithNetwork) {
    struct Case {
        const char* name;
        bool home;
        bool online;
    };
    const Case cases[] = {
        {"home offline", true, false},
        {"home online", true, true},
        {"in level offline", false, false},
        {"in level online", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KitTooltipManager::ResetForTests();
        platform::Network::SetReachability(c.online ? NetworkReachability::ReachableViaLocalAreaNetwork
                                                    : NetworkReachability::NotReachable);
        FeatureData* feature = Metricove::Data().GetFeatureData(FeatureType::save_progress);
        ASSERT_NE(feature, nullptr);
        feature->SetOpenType(FeatureData::OpenTypeEnum::Auto);
        const int32_t opensBefore = feature->OpenIndex;

        SettingPopupBase* settings = Open(c.home);
        ASSERT_NE(settings, nullptr);
        settings->OnClickSaveProgress();

        EXPECT_EQ(SaveProgressShowing(), c.online);
        if (!c.online) {
            EXPECT_EQ(KitTooltipManager::CurrentText(), NoInternetText());
            EXPECT_TRUE(settings->gameObject().activeSelf());
            engine->RunSeconds(2.9);
            EXPECT_TRUE(KitTooltipManager::IsShowing());
            engine->RunSeconds(0.2);
            EXPECT_FALSE(KitTooltipManager::IsShowing());
        } else {
            EXPECT_TRUE(KitTooltipManager::Shown().empty());
            EXPECT_EQ(settings->gameObject().activeSelf(), !c.home);
        }
        const bool counted = c.online && !c.home;
        EXPECT_EQ(feature->OpenType == FeatureData::OpenTypeEnum::Click, counted);
        EXPECT_EQ(feature->OpenIndex > opensBefore, counted);

        frames->TurnOffAllFrames();
    }
}

// The row follows the sign-in only while the popup is enabled, reads it again when shown, and
// copies nothing while signed out.
TEST_F(SettingPopupsTest, AccountRowFollowsSignInWhileEnabledAndCopiesTheUid) {
    SettingPopupBase* settings = Open(true);
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(settings->AccountRowSignedIn());
    EXPECT_FALSE(settings->btnCopyUserId->gameObject().activeSelf());
    EXPECT_FALSE(settings->OnClickCopyUserId());
    EXPECT_EQ(platform::Clipboard::GetText(), "");

    const std::string uid = SignIn();
    ASSERT_FALSE(uid.empty());
    EXPECT_TRUE(settings->AccountRowSignedIn());
    EXPECT_EQ(settings->AccountRowUid(), uid);
    EXPECT_EQ(settings->txtUserId->text(), "ID: " + uid);
    EXPECT_TRUE(settings->btnCopyUserId->gameObject().activeSelf());
    EXPECT_TRUE(settings->OnClickCopyUserId());
    EXPECT_EQ(platform::Clipboard::GetText(), uid);

    // Hidden: no longer listening, so the row keeps what it showed...
    settings->Hide(nullptr, true);
    SignOut();
    EXPECT_EQ(settings->AccountRowUid(), uid);
    // ...until it shows again and reads the state afresh.
    ASSERT_EQ(Open(true), settings);
    EXPECT_FALSE(settings->AccountRowSignedIn());
    EXPECT_EQ(settings->txtUserId->text(), "");
    platform::Clipboard::Clear();
    EXPECT_FALSE(settings->OnClickCopyUserId());
    EXPECT_EQ(platform::Clipboard::GetText(), "");
}

// A popup destroyed while shown leaves no listener behind on the process-wide auth event.
TEST_F(SettingPopupsTest, DestroyedPopupStopsListening) {
    SettingPopupBase* settings = Open(false);
    ASSERT_NE(settings, nullptr);
    platform::Object::DestroyImmediate(&settings->gameObject());
    SignIn();  // would touch the destroyed popup if it still listened
    SUCCEED();
}

}  // namespace
