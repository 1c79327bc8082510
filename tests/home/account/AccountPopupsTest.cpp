// The save-progress and delete-save popups on a device with the embedded services: the popup and
// its provider buttons, the Login sync behind a sign-in and what the player is told about it, the
// waiting cover's time-out on the engine's fixed step, and the two-step delete.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "boot/wiring/Wiring.h"
#include "events/EventIndexStorage.h"
#include "events/EventPayloadStorage.h"
#include "events/cards/CardAlbumSaveService.h"
#include "boot/BootServices.h"
#include "boot/KitEntryScene.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/frames/WaitingResponseManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/net/Network.h"
#include "platform/services/Services.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DeviceClock.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player_data/account/AuthCredentialFactory.h"
#include "player_data/account/AuthService.h"
#include "home/account/DeleteSavePopup.h"
#include "home/account/ProviderLoginButton.h"
#include "home/account/SaveProgressPopup.h"
#include "home/account/SaveProgressSucceededPopup.h"
#include "player_data/cloud/AppServices.h"
#include "player_data/cloud/CloudSyncService.h"
#include "player_data/cloud/DataMigrationRunner.h"
#include "player_data/cloud/LocalSaveClock.h"
#include "player_data/record/GameData.h"
#include "player_data/record/MiniGameData1.h"
#include "remote_config/FirebaseManager.h"
#include "support/TempDir.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/KitTooltipManager.h"

namespace {

using platform::AuthCredential;

// The entry scene's reload and re-initialisation, recorded instead of done.
class ReloadRecorder : public KitEntryScene {
  public:
    void ChangeSceneBasedOnLevel(bool isShowTransition) override { reloads.push_back(isShowTransition); }
    void ChangeScene(const std::string& sceneName, bool) override { scenes.push_back(sceneName); }
    void InitForSyncCloud(bool) override { ++inits; }
    std::vector<bool> reloads;
    std::vector<std::string> scenes;
    int inits = 0;
};

std::string Term(const char* term) { return TMPLocalizeUtils::GetLocalizedString(term); }
// A button label or success text: the term with the provider's display name.
std::string ButtonText(const char* term, LoginProvider provider) {
    return TMPLocalizeUtils::GetLocalizedString(term, ProviderText::GetDisplayName(provider));
}

class AccountPopupsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The foundation's hooks into the features, as the boot wires them.
        wiring::Foundation();
        platform::EngineOptions options;
        options.dataDir = dir.path();
        engine = std::make_unique<platform::Engine>(options);
        platform::Debug::AddSink(log);
        platform::DeviceClock::SetUtcNow(platform::DateTime(2026, 3, 1, 12, 0, 0, platform::DateTimeKind::Utc));
        platform::Network::SetReachability(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
        KitTooltipManager::ResetForTests();

        FirebaseManager::Instance();
        ASSERT_TRUE(engine->RunUntil([] { return FirebaseManager::IsReady(); }, 120));
        AppServices::Initialize();

        {
            platform::ConstructionScope scope;
            entry = platform::GameObject::Create("Entry")->AddComponent<ReloadRecorder>();
            entry->SetServices(std::make_unique<BootServices>());
        }
        entry->SetEnabled(false);
        waiting = platform::GameObject::Create("Waiting")->AddComponent<WaitingResponseManager>();
        waiting->minimumWaitTime = 0.5f;

        SaveProgressPopup::RegisterTemplate();
        SaveProgressSucceededPopup::RegisterTemplate();
        DeleteSavePopup::RegisterTemplate();
        SetLocal(5, 1000);
    }
    void TearDown() override {
        wiring::UnwireFoundation();
        platform::Debug::RemoveSink(log);
        FacebookSdkBridge::RestoreTimeScale();
        platform::Time::SetTimeScale(1.f);
        platform::Network::SetReachability(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
        KitTooltipManager::ResetForTests();
        platform::DeviceClock::Reset();
        engine.reset();
        AppServices::Forget();
        CloudSyncService::ClearRequests();
        GameData::Install(nullptr);
        MiniGameData1::SetInstance(nullptr);
        EventIndexStorage::Forget();
        EventPayloadStorage::ForgetAll();
        CardAlbumSaveService::Forget();
        DeviceStoreDataMigrationStore::Instance()->InvalidateCache();
        platform::Services::Reset();
    }

    platform::EmbeddedAuthService& Auth() { return platform::Services::EmbeddedAuth(); }
    platform::EmbeddedDocumentStore& Cloud() { return platform::Services::EmbeddedDocuments(); }
    AuthService& Account() { return AuthService::Instance(); }

    template <class T>
    T Run(const platform::Task<T>& task) {
        EXPECT_TRUE(engine->RunUntil([&] { return task.IsCompleted(); }, 600)) << "the task did not finish";
        if constexpr (!std::is_void_v<T>) return task.Result();
        else task.Result();
    }

    void SetLocal(int32_t level, int64_t ticks) {
        auto data = GameData::CreateGameData();
        data->level = level;
        GameData::Install(std::move(data));
        GameData::Save(false);
        LocalSaveClock::Set(ticks);
    }
    static std::string TokenOf(const std::string& uid) { return "token-" + uid; }
    // The cloud answers only the uid signed in: runs fn as that uid, signing in underneath the
    // game's account service for the time being when another one (or nobody) is signed in.
    template <class F>
    void AsUser(const std::string& uid, F&& fn) {
        if (Account().Uid() == uid) {
            fn();
            return;
        }
        const auto previous = Auth().CurrentUser();
        auto credential = AuthCredential::Google(TokenOf(uid));
        if (!Auth().AccountFor(credential)) Auth().AddAccount(credential, uid, uid + "@mail.com");
        Run(Auth().SignInWithCredentialAsync(credential));
        fn();
        Auth().SignOut();
        ASSERT_FALSE(previous) << "AsUser is meant for a signed-out device";
    }
    void SeedCloud(const std::string& uid, int32_t level, int64_t ticks) {
        platform::DocumentMap data{{"new_game_data", "{\"level\":" + std::to_string(level) + "}"}};
        platform::DocumentMap doc{{"schema", 1}, {"updatedAtUtcTicks", static_cast<long long>(ticks)}, {"data", data}};
        AsUser(uid, [&] { Run(Cloud().SetAsync("users/" + uid + "/saves/main", doc)); });
    }
    bool CloudHas(const std::string& uid) {
        bool exists = false;
        AsUser(uid, [&] { exists = Run(Cloud().GetAsync("users/" + uid + "/saves/main")).exists; });
        return exists;
    }
    // The next Google sign-in answers with this account's token.
    void AddGoogleAccount(const std::string& uid) {
        auto credential = AuthCredential::Google(TokenOf(uid));
        if (!Auth().AccountFor(credential)) Auth().AddAccount(credential, uid, uid + "@mail.com");
        platform::Services::EmbeddedAndroid().NextGoogleSignInSucceeds(TokenOf(uid));
    }
    void SignInGoogle(const std::string& uid) {
        AddGoogleAccount(uid);
        auto task = Account().Connect(LoginProvider::Google);
        platform::Services::EmbeddedAndroid().WaitForCallbacks(std::chrono::seconds(10));
        ASSERT_EQ(Run(task).Status, AuthStatus::Success);
    }

    SaveProgressPopup* OpenPopup() {
        auto* popup = FrameManager::Instance()->Push<SaveProgressPopup>();
        engine->RunFrames(2);  // its first frame places the provider buttons
        return popup;
    }
    ProviderLoginButton* ButtonOf(SaveProgressPopup& popup, LoginProvider provider) {
        for (const auto& ref : popup.providerButtons)
            if (ref && ref->Provider() == provider) return ref.Get();
        return nullptr;
    }
    std::string Label(ProviderLoginButton& button) { return button.label->text(); }
    // A tap, then frames until the flow has ended and the cover has hidden (bounded).
    void TapAndFinish(ProviderLoginButton& button) {
        button.button->OnClicked.Invoke();
        platform::Services::EmbeddedAndroid().WaitForCallbacks(std::chrono::seconds(10));
        EXPECT_TRUE(engine->RunUntil([&] { return !button.IsBusy() && waiting->ActiveCount() == 0; }, 1200));
        engine->RunSeconds(1.0);  // the cover's minimum time, then its turn-off action
    }
    SaveProgressSucceededPopup* ShownSucceeded() {
        return FrameManager::Instance()->CheckShowingFrame<SaveProgressSucceededPopup>();
    }

    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    std::shared_ptr<platform::CaptureLogSink> log = std::make_shared<platform::CaptureLogSink>();
    ReloadRecorder* entry = nullptr;
    WaitingResponseManager* waiting = nullptr;
};

TEST_F(AccountPopupsTest, ButtonsFollowThePlatformAndTheAccountThroughSignInAndSignOut) {
    SaveProgressPopup* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    ProviderLoginButton* google = ButtonOf(*popup, LoginProvider::Google);
    ProviderLoginButton* facebook = ButtonOf(*popup, LoginProvider::Facebook);
    ProviderLoginButton* apple = ButtonOf(*popup, LoginProvider::Apple);
    ASSERT_TRUE(google && facebook && apple);
    EXPECT_TRUE(google->gameObject().activeSelf());
    EXPECT_TRUE(facebook->gameObject().activeSelf());
    EXPECT_FALSE(apple->gameObject().activeSelf());
    EXPECT_FALSE(ButtonText("SIGN_IN_BTN", LoginProvider::Google).empty());
    EXPECT_EQ(Label(*google), ButtonText("SIGN_IN_BTN", LoginProvider::Google));
    EXPECT_FALSE(popup->btnDelete->gameObject().activeSelf());
    EXPECT_EQ(popup->subtitle->text(), Term("SIGN_IN_DESC"));
    EXPECT_EQ(popup->popupPanel->anchoredPosition(), platform::Vector2(0, -7));

    // Offline: only the tooltip; the button never becomes busy and no cover opens.
    platform::Network::SetReachability(platform::NetworkReachability::NotReachable);
    google->button->OnClicked.Invoke();
    EXPECT_FALSE(google->IsBusy());
    EXPECT_EQ(waiting->ActiveCount(), 0);
    EXPECT_EQ(KitTooltipManager::CurrentText(), Term("TOOLTIP_NO_INTERNET"));
    engine->RunSeconds(3.1);
    EXPECT_FALSE(KitTooltipManager::IsShowing());

    // Online, a first sign-in into an empty cloud: local progress is pushed, success, no reload.
    platform::Network::SetReachability(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
    AddGoogleAccount("uid-a");
    TapAndFinish(*google);
    ASSERT_TRUE(Account().IsSignedIn());
    EXPECT_TRUE(CloudHas("uid-a"));
    SaveProgressSucceededPopup* succeeded = ShownSucceeded();
    ASSERT_NE(succeeded, nullptr);
    EXPECT_EQ(succeeded->txtSucceed->text(), ButtonText("SIGN_IN_BTN", LoginProvider::Google) + "!");
    EXPECT_FALSE(succeeded->HasContinueAction());
    EXPECT_EQ(Label(*google), ButtonText("SIGN_OUT_BTN", LoginProvider::Google));
    EXPECT_EQ(Label(*facebook), ButtonText("SIGN_IN_BTN", LoginProvider::Facebook));
    EXPECT_TRUE(popup->btnDelete->gameObject().activeSelf());
    EXPECT_EQ(popup->subtitle->text(), Term("SAVED_DESC"));
    EXPECT_EQ(popup->popupPanel->anchoredPosition(), platform::Vector2(0, -8));
    succeeded->btnContinue->OnClicked.Invoke();
    engine->RunSeconds(1.0);
    EXPECT_EQ(ShownSucceeded(), nullptr);
    EXPECT_TRUE(entry->reloads.empty());

    // The same button now signs out, and needs no network for it.
    platform::Network::SetReachability(platform::NetworkReachability::NotReachable);
    TapAndFinish(*google);
    EXPECT_FALSE(Account().IsSignedIn());
    ASSERT_NE(ShownSucceeded(), nullptr);
    EXPECT_EQ(ShownSucceeded()->txtSucceed->text(), ButtonText("SIGN_OUT_BTN", LoginProvider::Google) + "!");
    EXPECT_EQ(Label(*google), ButtonText("SIGN_IN_BTN", LoginProvider::Google));
    EXPECT_FALSE(popup->btnDelete->gameObject().activeSelf());

    // Closing the popup hides it once.
    popup->btnClose->OnClicked.Invoke();
    engine->RunSeconds(1.0);
    EXPECT_FALSE(popup->gameObject().activeSelf());
}

// What a sign-in tells the player depends on how the Login sync ended; the sign-in stands in
// every case.
TEST_F(AccountPopupsTest, SignInOutcomeFollowsTheSyncResult) {
    struct Case {
        const char* name;
        int32_t cloudLevel;  // -1: no cloud copy
        int64_t cloudTicks;
        bool failWrite;
        bool success;
        bool reloadsOnContinue;
    };
    const Case cases[] = {
        {"cloud ahead is applied", 30, 5000, false, true, true},
        {"equal copies skip and succeed", 5, 1000, false, true, false},
        {"failed write is reported", -1, 0, true, false, false},
    };
    int uidNumber = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string uid = "uid-" + std::to_string(++uidNumber);
        SetLocal(5, 1000);
        if (c.cloudLevel >= 0) SeedCloud(uid, c.cloudLevel, c.cloudTicks);
        if (c.failWrite) Cloud().Script().FailNext("cloud down", "Set");
        KitTooltipManager::ResetForTests();
        entry->reloads.clear();

        SaveProgressPopup* popup = OpenPopup();
        ProviderLoginButton* google = ButtonOf(*popup, LoginProvider::Google);
        AddGoogleAccount(uid);
        TapAndFinish(*google);

        EXPECT_EQ(Account().Uid(), uid);
        EXPECT_EQ(CloudSyncService::GetLastCloudUid(), uid);
        SaveProgressSucceededPopup* succeeded = ShownSucceeded();
        EXPECT_EQ(succeeded != nullptr, c.success);
        if (c.success) {
            ASSERT_NE(succeeded, nullptr);
            EXPECT_EQ(succeeded->HasContinueAction(), c.reloadsOnContinue);
            succeeded->btnContinue->OnClicked.Invoke();
            EXPECT_EQ(entry->reloads, c.reloadsOnContinue ? std::vector<bool>{true} : std::vector<bool>{});
        } else {
            EXPECT_EQ(KitTooltipManager::CurrentText(), Term("CLOUD_SYNC_FAILED"));
            EXPECT_FALSE(CloudHas(uid));
        }
        if (c.reloadsOnContinue) {
            EXPECT_NE(engine->Store()->GetString(GameData::Key, "").find("\"level\":" + std::to_string(c.cloudLevel)),
                      std::string::npos);
        }

        Account().SignOut();
        CloudSyncService::SetLastCloudUid(std::nullopt);
        FrameManager::Instance()->TurnOffAllFrames();
        engine->RunSeconds(1.1);
    }
}

TEST_F(AccountPopupsTest, SyncResultsThatAreNotCarriedOutAreReportedNotAnnounced) {
    const CloudSyncResult notDone[] = {
        {CloudDecision::Skip, false, CloudSyncOutcome::AlreadyRunning},
        {CloudDecision::Skip, false, CloudSyncOutcome::LoadFailed},
        {CloudDecision::UseLocal, false, CloudSyncOutcome::WriteFailed},
        {CloudDecision::Skip, false, CloudSyncOutcome::Failed},
    };
    for (const CloudSyncResult& result : notDone) {
        SCOPED_TRACE(CloudSyncOutcomeName(result.Outcome));
        KitTooltipManager::ResetForTests();
        auto turnOff = ProviderLoginButton::TurnOffAfterSync(LoginProvider::Google, result);
        ASSERT_TRUE(turnOff);
        turnOff();
        EXPECT_EQ(KitTooltipManager::CurrentText(), Term("CLOUD_SYNC_FAILED"));
        EXPECT_EQ(ShownSucceeded(), nullptr);
    }
}

TEST_F(AccountPopupsTest, AnAccountOfAnotherPlayerShowsAuthError2AfterTheCoverAndKeepsTheSignIn) {
    SignInGoogle("uid-a");
    SaveProgressPopup* popup = OpenPopup();
    ProviderLoginButton* facebook = ButtonOf(*popup, LoginProvider::Facebook);
    Auth().AddAccount(AuthCredential::Facebook(platform::EmbeddedFacebookSdk::kDefaultAccessToken), "uid-b");

    facebook->button->OnClicked.Invoke();
    EXPECT_TRUE(engine->RunUntil([&] { return !facebook->IsBusy(); }, 600));
    engine->RunSeconds(1.0);
    EXPECT_EQ(KitTooltipManager::CurrentText(), Term("AUTH_ERROR_2"));
    EXPECT_TRUE(log->Contains("[Auth] Login failed!"));
    EXPECT_EQ(Account().Uid(), "uid-a");
    EXPECT_FALSE(Account().HasProvider(LoginProvider::Facebook));
    EXPECT_EQ(ShownSucceeded(), nullptr);
    EXPECT_EQ(Label(*facebook), ButtonText("SIGN_IN_BTN", LoginProvider::Facebook));
    engine->RunSeconds(5.1);
    EXPECT_FALSE(KitTooltipManager::IsShowing());
}

// The time-out counts game time: it stands still while the game is paused at time scale 0 (as a
// provider's own screen does) and then closes only the cover.
TEST_F(AccountPopupsTest, TheTimeOutClosesOnlyTheCoverAndStallsAtTimeScaleZero) {
    SaveProgressPopup* popup = OpenPopup();
    ProviderLoginButton* google = ButtonOf(*popup, LoginProvider::Google);
    AddGoogleAccount("uid-slow");
    Auth().Script().DelaySeconds(40, "SignIn");

    google->button->OnClicked.Invoke();
    platform::Services::EmbeddedAndroid().WaitForCallbacks(std::chrono::seconds(10));
    platform::Time::SetTimeScale(0.f);
    engine->RunSeconds(30.0);
    EXPECT_EQ(waiting->ActiveCount(), 1);
    EXPECT_FALSE(log->Contains("[AuthButton] Time out"));

    platform::Time::SetTimeScale(1.f);
    engine->RunSeconds(10.2);
    EXPECT_TRUE(log->Contains("[AuthButton] Time out"));
    EXPECT_EQ(waiting->ActiveCount(), 0);
    EXPECT_TRUE(google->IsBusy());
    google->button->OnClicked.Invoke();  // ignored while the sign-in still runs
    EXPECT_EQ(waiting->ActiveCount(), 0);

    EXPECT_TRUE(engine->RunUntil([&] { return !google->IsBusy(); }, 60 * 60));
    EXPECT_TRUE(Account().IsSignedIn());
    EXPECT_NE(ShownSucceeded(), nullptr);  // at once: no cover was open any more
    EXPECT_EQ(Label(*google), ButtonText("SIGN_OUT_BTN", LoginProvider::Google));
}

class DeleteSavePopupTest : public AccountPopupsTest {
  protected:
    DeleteSavePopup* OpenDelete() {
        SignInGoogle("uid-d");
        SeedCloud("uid-d", 5, 1000);
        SaveProgressPopup* popup = OpenPopup();
        popup->btnDelete->OnClicked.Invoke();
        engine->RunFrames(2);
        return FrameManager::Instance()->CheckShowingFrame<DeleteSavePopup>();
    }
    void Confirm(DeleteSavePopup& popup) {
        popup.btnConfirm->OnClicked.Invoke();
        engine->RunSeconds(1.0);
    }
    void Close(DeleteSavePopup& popup) {
        popup.btnClose->OnClicked.Invoke();
        engine->RunSeconds(1.0);
    }
};

TEST_F(DeleteSavePopupTest, AsksTwiceAndCloseOnTheSecondScreenGoesBack) {
    DeleteSavePopup* popup = OpenDelete();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->txtContent->text(), Term("DELETE_DESC"));

    Confirm(*popup);
    EXPECT_EQ(popup->txtContent->text(), Term("DELETE_CONFIRM"));
    EXPECT_TRUE(popup->IsConfirmScreen());
    EXPECT_FALSE(popup->blockPanel->activeSelf());
    EXPECT_TRUE(CloudHas("uid-d"));
    EXPECT_TRUE(Account().IsSignedIn());

    Close(*popup);
    EXPECT_TRUE(popup->gameObject().activeSelf());
    EXPECT_EQ(popup->txtContent->text(), Term("DELETE_DESC"));
    EXPECT_FALSE(popup->IsConfirmScreen());

    Close(*popup);
    EXPECT_FALSE(popup->gameObject().activeSelf());

    // Every opening starts on the first screen.
    Confirm(*FrameManager::Instance()->Push<DeleteSavePopup>());
    Close(*popup);
    Close(*popup);
    popup = FrameManager::Instance()->Push<DeleteSavePopup>();
    EXPECT_FALSE(popup->IsConfirmScreen());
    EXPECT_EQ(popup->txtContent->text(), Term("DELETE_DESC"));
    EXPECT_TRUE(CloudHas("uid-d"));
}

// A failed cloud delete must stop the reset: wiping only the device would let the next sign-in
// bring back the progress the player was told is gone.
TEST_F(DeleteSavePopupTest, AFailedCloudDeleteKeepsEverythingAndStaysOnTheSecondScreen) {
    DeleteSavePopup* popup = OpenDelete();
    ASSERT_NE(popup, nullptr);
    Confirm(*popup);
    Cloud().Script().FailNext("cloud down", "Delete");
    Confirm(*popup);

    EXPECT_EQ(KitTooltipManager::CurrentText(), Term("DELETE_CLOUD_FAILED"));
    EXPECT_TRUE(popup->gameObject().activeSelf());
    EXPECT_TRUE(popup->IsConfirmScreen());
    EXPECT_FALSE(popup->IsBusy());
    EXPECT_FALSE(popup->blockPanel->activeSelf());
    EXPECT_EQ(waiting->ActiveCount(), 0);
    EXPECT_TRUE(CloudHas("uid-d"));
    EXPECT_TRUE(Account().IsSignedIn());
    EXPECT_FALSE(engine->Store()->GetString(GameData::Key, "").empty());
    EXPECT_TRUE(entry->scenes.empty());

    // The player may confirm again; this time the reset goes through and restarts the game.
    Confirm(*popup);
    EXPECT_FALSE(CloudHas("uid-d"));
    EXPECT_FALSE(Account().IsSignedIn());
    EXPECT_EQ(entry->scenes, std::vector<std::string>{"Gameplay"});
}

}  // namespace
