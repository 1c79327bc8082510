/*
 * Exercises the credential step of a login, one provider after another, and then the nonce and
 * SHA-256 helpers, which run without an engine. A test scripts what the embedded Android bridge or
 * Facebook SDK will answer, starts the request, and runs frames until its task completes. Scripts
 * have to be in place before the request starts. Success carries a credential holding the
 * provider's token, while a request that yields no token ends in one uniform Canceled result.
 */
#include <gtest/gtest.h>

#include <set>

#include "AccountTestSupport.h"
#include "platform/crypto/Crypto.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/Time.h"

namespace account_test {
namespace {

using platform::AndroidScriptedAnswer;
using platform::EmbeddedAndroidBridge;
using Result = AuthCredentialFactory::CredentialResult;

class AuthCredentialFactoryTest : public AccountTest {
  protected:
    // Await waits for the bridge's callbacks in real time and then runs at most 600 frames, so a
    // request that never finishes shows up as a failed expectation.
    Result Get(LoginProvider provider) { return Await(AuthCredentialFactory::GetCredentialResultAsync(provider)); }

    // Cancel, SDK error and silence share this outcome, so a caller cannot tell them apart from
    // the result.
    static void ExpectCanceled(const Result& result) {
        EXPECT_EQ(result.Status, AuthStatus::Canceled);
        EXPECT_EQ(result.Error, "Login canceled");
        EXPECT_FALSE(result.Credential);
    }
};

TEST_F(AuthCredentialFactoryTest, GoogleCallsThePluginAndWrapsItsIdToken) {
    GoogleSdkBridge::SetWebClientId("client-123.apps");
    Android().NextGoogleSignInSucceeds("id-token-1");
    platform::ScopedLogCapture log;
    auto result = Get(LoginProvider::Google);
    ASSERT_EQ(result.Status, AuthStatus::Success);
    EXPECT_EQ(result.Credential->providerId, platform::AuthProviderIds::kGoogle);
    EXPECT_EQ(result.Credential->idToken, "id-token-1");
    EXPECT_EQ(result.Credential->accessToken, "");
    EXPECT_FALSE(log->Contains("id-token-1"));  // only its length is logged
    // "id-token-1" has 10 characters, hence len=10.
    EXPECT_TRUE(log->Contains("[Google] onSuccess idToken len=10"));

    auto calls = Android().Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].className, GoogleSdkBridge::NativeClass);
    EXPECT_EQ(calls[0].methodName, "signIn");
    // The fourth argument is counted but not examined below.
    ASSERT_EQ(calls[0].args.size(), 4u);
    // std::get throws when the variant holds another type, so these lines pin the argument types
    // as well as their values.
    EXPECT_EQ(std::get<platform::AndroidObject>(calls[0].args[0]).className, EmbeddedAndroidBridge::kActivityClass);
    EXPECT_EQ(std::get<std::string>(calls[0].args[1]), "client-123.apps");
    EXPECT_EQ(std::get<bool>(calls[0].args[2]), false);
}

TEST_F(AuthCredentialFactoryTest, GoogleFailuresLateAnswersAndSilenceAllEndCanceled) {
    // The first answer wins: a late onSuccess after onFailure is ignored.
    AndroidScriptedAnswer twice;
    twice.callbacks = {{"onFailure", {std::string("closed")}}, {"onSuccess", {std::string("late-token")}}};
    Android().QueueAnswer(EmbeddedAndroidBridge::kGoogleSignInClass, "signIn", twice);
    ExpectCanceled(Get(LoginProvider::Google));

    // An empty token is no token.
    Android().NextGoogleSignInSucceeds("");
    ExpectCanceled(Get(LoginProvider::Google));

    // The plugin cannot start.
    Android().NextGoogleSignInThrows("no activity");
    ExpectCanceled(Get(LoginProvider::Google));

    // The plugin never answers: the wait ends after its bound of real time.
    Android().QueueAnswer(EmbeddedAndroidBridge::kGoogleSignInClass, "signIn", AndroidScriptedAnswer{});
    // Get would run frames until the task ended, and the task has to be seen still pending first.
    auto silent = AuthCredentialFactory::GetCredentialResultAsync(LoginProvider::Google);
    // One second short of the bound the task is pending; two more seconds cross it, so the check
    // does not depend on the exact frame.
    engine->RunSeconds(GoogleSdkBridge::SignInTimeoutSeconds - 1);
    EXPECT_FALSE(silent.IsCompleted());
    engine->RunSeconds(2);
    ASSERT_TRUE(silent.IsCompleted());
    ExpectCanceled(silent.Result());
}

TEST_F(AuthCredentialFactoryTest, FacebookLogsOutAStillLoggedInUserFirstAndStopsGameTimeWhileItsDialogIsUp) {
    // Nobody is logged in yet, so this login causes no logout, but it leaves the SDK user that the
    // second login must remove.
    ASSERT_EQ(Get(LoginProvider::Facebook).Status, AuthStatus::Success);
    EXPECT_EQ(Facebook().LogoutCount(), 0);
    EXPECT_EQ(Facebook().ActivateCount(), 1);

    platform::Time::SetTimeScale(0.5f);
    // The answer is held back five frames and only three are run, so the logout and the stopped
    // time are seen while the dialog is open.
    Facebook().Script().DelayFrames(5, "Login");
    Facebook().NextLoginSucceeds("second-token");
    auto task = AuthCredentialFactory::GetCredentialResultAsync(LoginProvider::Facebook);
    engine->RunFrames(3);
    EXPECT_EQ(Facebook().LogoutCount(), 1);  // the earlier user went before the new login
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 0.f);
    auto result = Await(task);
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 0.5f);  // the scale the game had, not a fixed 1
    ASSERT_EQ(result.Status, AuthStatus::Success);
    EXPECT_EQ(result.Credential->providerId, platform::AuthProviderIds::kFacebook);
    EXPECT_EQ(result.Credential->accessToken, "second-token");
    EXPECT_EQ(Facebook().LoginCount(), 2);
    EXPECT_EQ(Facebook().LastPermissions(), (std::vector<std::string>{"public_profile", "email"}));
}

TEST_F(AuthCredentialFactoryTest, FacebookAnswersWithoutATokenEndCanceled) {
    // One script for each of the four turns of the loop.
    Facebook().NextLoginCancels();
    Facebook().NextLoginFails("sdk error");
    Facebook().NextLoginGivesNoResult();
    Facebook().NextLoginWithoutToken();
    for (int i = 0; i < 4; ++i) ExpectCanceled(Get(LoginProvider::Facebook));
    // Logins that fail must also give the game its time back.
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1.f);
}

TEST_F(AuthCredentialFactoryTest, AppleAndEmailTestAnswerNoneOnThisPlatform) {
    ExpectCanceled(Get(LoginProvider::Apple));
    ExpectCanceled(Get(LoginProvider::EmailTest));
}

TEST(AppleSdkBridgeTest, NoncesHaveTheLengthAskedAndOnlyAlphabetCharacters) {
    const std::string alphabet = AppleSdkBridge::NonceAlphabet;
    // Pins the alphabet itself, because the membership check below would accept whatever it held.
    ASSERT_EQ(alphabet.size(), 65u);
    // 333 is longer than the 65-character alphabet, so characters have to repeat there.
    for (int32_t length : {1, 16, 32, 333}) {
        const auto nonce = AppleSdkBridge::GenerateRandomNonce(length);
        EXPECT_EQ(nonce.size(), static_cast<size_t>(length));
        EXPECT_EQ(nonce.find_first_not_of(alphabet), std::string::npos);
    }
    EXPECT_NE(AppleSdkBridge::GenerateRandomNonce(32), AppleSdkBridge::GenerateRandomNonce(32));
    EXPECT_THROW(AppleSdkBridge::GenerateRandomNonce(0), platform::ArgumentOutOfRangeException);
    EXPECT_THROW(AppleSdkBridge::GenerateRandomNonce(-5), platform::ArgumentOutOfRangeException);
}

TEST(AppleSdkBridgeTest, Sha256IsLowerCaseHexOfTheUtf8Bytes) {
    EXPECT_EQ(AppleSdkBridge::ComputeSha256("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(AppleSdkBridge::ComputeSha256(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    const auto digest = AppleSdkBridge::ComputeSha256("nonce ✓");
    // A 32-byte digest gives 64 hex digits, whatever the input length; here only the shape is
    // checked.
    EXPECT_EQ(digest.size(), 64u);
    EXPECT_EQ(digest.find_first_not_of("0123456789abcdef"), std::string::npos);
}

}  // namespace
}  // namespace account_test
