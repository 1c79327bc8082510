/*
 * Runs the account service against the embedded backends through connecting, linking, failing,
 * signing out and unlinking, then checks the provider texts and an e-mail probe. Connect obtains a
 * credential first; with nobody signed in it signs in, otherwise it links the credential to the
 * current user. The effects are read from the returned result, from UserIdentityStore and from two
 * event counters in the fixture. Accounts and failures must be registered with the embedded
 * services before the call that meets them. The probe test is compiled only when its macro is set.
 */
#include <gtest/gtest.h>

#include "AccountTestSupport.h"
#include "platform/engine/GameObject.h"
#include "player_data/account/FirebaseEmailAuthTest.h"
#include "remote_config/FirebaseManager.h"

namespace account_test {
namespace {

using platform::AuthCredential;
using platform::EmbeddedAndroidBridge;
using platform::EmbeddedFacebookSdk;

// Adds event counters to the account fixture. Base members are initialised first, so the engine
// already exists when service is bound.
class AuthServiceTest : public AccountTest {
  protected:
    AuthService& service = AuthService::Instance();
    int stateChanges = 0;
    int connects = 0;
    // Kept as members so that tear-down can hand Remove the same delegates that were added.
    platform::Delegate<> countState{[this] { ++stateChanges; }};
    platform::Delegate<const platform::AuthUser&> countConnect{[this](const platform::AuthUser&) { ++connects; }};

    void SetUp() override {
        AccountTest::SetUp();
        service.OnAuthStateChanged.Add(countState);
        service.OnConnected.Add(countConnect);
    }
    void TearDown() override {
        // The delegates capture this, so one left in the shared service would call into a
        // destroyed fixture. They go before the base tear-down resets the services.
        service.OnAuthStateChanged.Remove(countState);
        service.OnConnected.Remove(countConnect);
        AccountTest::TearDown();
    }

    AuthConnectResult Connect(LoginProvider provider) { return Await(service.Connect(provider)); }
    // Signs in through Facebook (the SDK's default token) to the account `uid`.
    void SignInWithFacebook(const std::string& uid, const std::string& email = "fb@mail.com") {
        Auth().AddAccount(AuthCredential::Facebook(EmbeddedFacebookSdk::kDefaultAccessToken), uid, email);
        // A failed ASSERT leaves only this helper; the calling test would carry on.
        ASSERT_EQ(Connect(LoginProvider::Facebook).Status, AuthStatus::Success);
        // Zeroed so that a test counts only the events after this sign-in.
        stateChanges = connects = 0;
    }
};

TEST_F(AuthServiceTest, EmailTestYieldsNoCredentialAndEndsCanceled) {
    auto result = Connect(LoginProvider::EmailTest);
    EXPECT_EQ(result.Status, AuthStatus::Canceled);
    EXPECT_EQ(result.Error, "Login canceled");
    EXPECT_EQ(result.AuthErrorCode, AuthErrorCode::Canceled);
    EXPECT_FALSE(result.User);
    EXPECT_FALSE(service.IsSignedIn());
    // The counters only ever go up, so a sum of zero means neither event was raised.
    EXPECT_EQ(stateChanges + connects, 0);
}

TEST_F(AuthServiceTest, ConnectWhileSignedOutSignsInAndStoresTheIdentity) {
    Auth().AddAccount(AuthCredential::Google(EmbeddedAndroidBridge::kDefaultGoogleIdToken), "uid-google", "G@Mail.com");
    auto result = Connect(LoginProvider::Google);
    ASSERT_EQ(result.Status, AuthStatus::Success);
    EXPECT_EQ(result.AuthErrorCode, AuthErrorCode::None);
    EXPECT_FALSE(result.Error);
    ASSERT_TRUE(result.User);
    EXPECT_EQ(result.User->uid, "uid-google");
    EXPECT_EQ(service.Uid(), "uid-google");
    EXPECT_EQ(UserIdentityStore::UserId(), "uid-google");
    EXPECT_EQ(UserIdentityStore::Email(), "g@mail.com");
    EXPECT_EQ(connects, 1);
    EXPECT_EQ(stateChanges, 1);
    EXPECT_TRUE(service.HasProvider(LoginProvider::Google));
    EXPECT_FALSE(service.HasProvider(LoginProvider::Facebook));
}

TEST_F(AuthServiceTest, ConnectWhileSignedInLinksToTheSameAccountOrIsRefusedWithoutASwitch) {
    SignInWithFacebook("uid-a");

    // A Google account that already belongs to another account: refused, nobody switched.
    Auth().AddAccount(AuthCredential::Google("taken-token"), "uid-b");
    Android().NextGoogleSignInSucceeds("taken-token");
    auto refused = Connect(LoginProvider::Google);
    EXPECT_EQ(refused.Status, AuthStatus::Failed);
    EXPECT_EQ(refused.AuthErrorCode, AuthErrorCode::CredentialAlreadyInUse);
    // Error is an optional, so both its presence and some text are required.
    EXPECT_TRUE(refused.Error && !refused.Error->empty());
    EXPECT_FALSE(refused.User);
    EXPECT_EQ(service.Uid(), "uid-a");
    EXPECT_FALSE(service.HasProvider(LoginProvider::Google));
    // A refused link must be silent: listeners would otherwise refresh for an account that did not
    // change.
    EXPECT_EQ(stateChanges + connects, 0);

    // Any other link failure is Unknown.
    Auth().Script().FailNext("network down", "Link");
    // The credential is obtained normally; the scripted failure hits the link step after it.
    auto failed = Connect(LoginProvider::Google);
    EXPECT_EQ(failed.Status, AuthStatus::Failed);
    EXPECT_EQ(failed.AuthErrorCode, AuthErrorCode::Unknown);
    EXPECT_EQ(service.Uid(), "uid-a");

    // A fresh Google account is linked to the signed-in one.
    auto linked = Connect(LoginProvider::Google);
    ASSERT_EQ(linked.Status, AuthStatus::Success);
    // The default Google token was registered to no account in this test, so it is free to link.
    // Linking adds a provider and keeps the uid.
    EXPECT_EQ(linked.User->uid, "uid-a");
    EXPECT_TRUE(service.HasProvider(LoginProvider::Google));
    EXPECT_TRUE(service.HasProvider(LoginProvider::Facebook));
    EXPECT_EQ(service.CountProviders(*service.CurrentUser()), 2);
    // The counter has run since the Facebook sign-in, so this single event belongs to the
    // successful link and the two failed attempts added none.
    EXPECT_EQ(stateChanges, 1);
}

TEST_F(AuthServiceTest, ASignInFailureIsAnsweredNotThrown) {
    Auth().Script().FailNext("server unreachable", "SignIn");
    auto result = Connect(LoginProvider::Google);
    EXPECT_EQ(result.Status, AuthStatus::Failed);
    EXPECT_EQ(result.AuthErrorCode, AuthErrorCode::Unknown);
    // value_or turns a missing text into a failed search instead of a read of an empty optional.
    EXPECT_NE(result.Error.value_or("").find("server unreachable"), std::string::npos);
    EXPECT_FALSE(service.IsSignedIn());
}

TEST_F(AuthServiceTest, SignOutRaisesNothingAndSignOutAsyncRaisesOnceAndLogsOutOfFacebook) {
    SignInWithFacebook("uid-a");
    service.SignOut();
    EXPECT_FALSE(service.IsSignedIn());
    EXPECT_EQ(UserIdentityStore::UserId(), "");
    // Code that must react to the immediate sign-out cannot rely on OnAuthStateChanged.
    EXPECT_EQ(stateChanges, 0);
    EXPECT_TRUE(Facebook().IsLoggedIn());  // the immediate sign-out leaves the SDK alone

    SignInWithFacebook("uid-a");
    AwaitVoid(service.SignOutAsync());
    EXPECT_FALSE(service.IsSignedIn());
    EXPECT_EQ(UserIdentityStore::UserId(), "");
    EXPECT_FALSE(Facebook().IsLoggedIn());
    // The helper reset the counter, so this one event comes from SignOutAsync alone.
    EXPECT_EQ(stateChanges, 1);
}

TEST_F(AuthServiceTest, UnlinkingTheOnlyProviderSignsOutAndUnlinkingOneOfTwoRecomputesTheEmail) {
    AwaitVoid(service.UnlinkProvider(LoginProvider::Google));  // signed out: nothing
    EXPECT_EQ(stateChanges, 0);

    SignInWithFacebook("uid-a", "fb@mail.com");
    Auth().AddAccount(AuthCredential::Google(EmbeddedAndroidBridge::kDefaultGoogleIdToken), "uid-a", "g@mail.com");
    // AddAccount put Google on the account on the server; sign in again so the device sees it.
    service.SignOut();
    // The default Google token now leads to uid-a, so this is the same account entered through its
    // other provider.
    ASSERT_EQ(Connect(LoginProvider::Google).Status, AuthStatus::Success);
    // Both providers are on the account and Google's address takes precedence over Facebook's.
    EXPECT_EQ(UserIdentityStore::Email(), "g@mail.com");
    stateChanges = 0;

    AwaitVoid(service.UnlinkProvider(LoginProvider::Google));
    EXPECT_EQ(service.Uid(), "uid-a");
    EXPECT_FALSE(service.HasProvider(LoginProvider::Google));
    EXPECT_EQ(UserIdentityStore::Email(), "fb@mail.com");
    EXPECT_EQ(stateChanges, 1);

    // Facebook is now the last provider, so removing it ends the session, clears the stored
    // identity and logs out of the SDK.
    AwaitVoid(service.UnlinkProvider(LoginProvider::Facebook));
    EXPECT_FALSE(service.IsSignedIn());
    EXPECT_EQ(UserIdentityStore::UserId(), "");
    EXPECT_FALSE(Facebook().IsLoggedIn());
    // The counter was not reset between the two calls: each unlink raised one event.
    EXPECT_EQ(stateChanges, 2);
}

TEST_F(AuthServiceTest, TheServicesOwnEntryIsNotAProvider) {
    platform::AuthUser user;
    // Counting this entry would make an account with one real login look as if it had two.
    user.providers = {{platform::AuthProviderIds::kService, "u", "", ""}};
    EXPECT_EQ(service.CountProviders(user), 0);
}

TEST(AuthProviderTextTest, ProviderIdsNamesAndWhatThisPlatformOffers) {
    EXPECT_EQ(ProviderText::GetProviderString(LoginProvider::EmailTest), "password");
    EXPECT_EQ(ProviderText::GetProviderString(LoginProvider::Google), platform::AuthProviderIds::kGoogle);
    EXPECT_EQ(ProviderText::GetProviderString(LoginProvider::Facebook), platform::AuthProviderIds::kFacebook);
    EXPECT_EQ(ProviderText::GetProviderString(LoginProvider::Apple), platform::AuthProviderIds::kApple);
    // 9 lies outside the known providers: it has no provider id, while its display name falls back
    // to the number as text.
    EXPECT_EQ(ProviderText::GetProviderString(static_cast<LoginProvider>(9)), std::nullopt);
    EXPECT_EQ(ProviderText::GetDisplayName(LoginProvider::EmailTest), "EmailTest");
    EXPECT_EQ(ProviderText::GetDisplayName(static_cast<LoginProvider>(9)), "9");
    EXPECT_EQ(AuthPlatformConfig::GetAvailableProviders(),
              (std::vector<LoginProvider>{LoginProvider::Google, LoginProvider::Facebook}));
    // Having a provider id does not make a provider available: Apple has one and is still not
    // offered.
    EXPECT_FALSE(AuthPlatformConfig::IsProviderAvailable(LoginProvider::Apple));
}

}  // namespace
}  // namespace account_test

#if TANGLORY_EMAIL_AUTH_PROBE

namespace account_test {
namespace {

TEST_F(AccountTest, TheEmailProbeWaitsForTheBackendRunsOnceAndLogsNoAddressOrPassword) {
    auto* probe = platform::GameObject::Create("Probe")->AddComponent<FirebaseEmailAuthTest>();
    probe->testEmail = "dev.tester@mail.com";
    probe->testPassword = "pw-not-for-logs";
    platform::ScopedLogCapture log;
    AwaitVoid(probe->Run());  // the backend is not ready yet
    // A run that gives up early does not use up the probe's single run, so a later call can still
    // sign in.
    EXPECT_FALSE(probe->Ran());
    EXPECT_FALSE(AuthService::Instance().IsSignedIn());

    FirebaseManager::Instance();
    // Readiness takes frames to arrive, so the second run must wait for it, here for at most 60.
    ASSERT_TRUE(engine->RunUntil([] { return FirebaseManager::IsReady(); }, 60));
    AwaitVoid(probe->Run());
    // Asserted first because the next line dereferences the optional uid.
    ASSERT_TRUE(AuthService::Instance().IsSignedIn());
    const auto uid = *AuthService::Instance().Uid();
    EXPECT_TRUE(log->Contains("[EmailAuthProbe] SignIn success ✅ uid=" + uid));
    EXPECT_TRUE(log->Contains("d***@mail.com"));
    EXPECT_FALSE(log->Contains("dev.tester"));
    EXPECT_FALSE(log->Contains("pw-not-for-logs"));

    // Signing out makes a repeated run visible, as it would leave a user signed in again.
    AuthService::Instance().SignOut();
    AwaitVoid(probe->Run());  // ran already
    EXPECT_FALSE(AuthService::Instance().IsSignedIn());
}

}  // namespace
}  // namespace account_test
#endif
