/*
 * Tries one sign-in with the configured e-mail and password and writes the outcome to the log.
 * Start launches Run without waiting for it, and Run builds a password credential, signs in
 * through the shared authentication service and reports success or failure.
 */
#include "player_data/account/FirebaseEmailAuthTest.h"

#if TANGLORY_EMAIL_AUTH_PROBE
#include <exception>
#include <optional>

#include "framework/util/LogUtils.h"
#include "platform/crypto/Crypto.h"
#include "platform/services/Services.h"
#include "player_data/account/UserIdentityStore.h"
#include "remote_config/FirebaseManager.h"

void FirebaseEmailAuthTest::Start() { Run().Forget(); }

platform::Task<> FirebaseEmailAuthTest::Run() {
    if (_ran || !FirebaseManager::IsReady()) co_return;
    if (testEmail.empty() || testPassword.empty()) {
        LogUtils::LogWarning("[EmailAuthProbe] no test e-mail or password set: nothing to do");
        co_return;
    }
    // Set only after the checks, so a call made too early or with empty settings can be repeated.
    // Set before the await, so a second call during the sign-in returns at once.
    _ran = true;
    const std::string email = testEmail;
    LogUtils::Log("[EmailAuthProbe] SignIn with email=" + UserIdentityStore::Mask(email));

    // The credential's token names the account: a digest of e-mail and password, never the password.
    platform::AuthCredential credential;
    credential.providerId = platform::AuthProviderIds::kPassword;
    // The line break keeps the two parts apart: "ab" with "c" and "a" with "bc" would otherwise
    // give the same digest and name the same account.
    credential.idToken = platform::Sha256Hex(email + "\n" + testPassword);

    std::optional<platform::AuthUser> user;
    std::string failure;
    try {
        user = co_await platform::Services::Auth().SignInWithCredentialAsync(credential);
    } catch (const std::exception& e) {
        // The text is kept for the log lines below; the user stays empty, which is what marks the
        // failure.
        failure = e.what();
    }
    if (user) {
        LogUtils::Log("[EmailAuthProbe] SignIn success ✅ uid=" + user->uid + ", email=" +
                      UserIdentityStore::Mask(user->email) + ", verified=" + (user->emailVerified ? "True" : "False"));
        co_return;
    }
    // The flag only decides which messages follow a failure; no account is created here in either
    // case.
    if (!createIfNotExists) {
        LogUtils::LogError("[EmailAuthProbe] SignIn failed: " + failure);
        co_return;
    }
    LogUtils::LogWarning("[EmailAuthProbe] SignIn failed, try CreateUser. ex=" + failure);
    LogUtils::LogError(
        "[EmailAuthProbe] CreateUser failed: this authentication service offers no e-mail account creation");
}
#endif
