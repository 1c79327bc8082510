/*
 * Connects the player to the authentication service and answers questions about the account signed
 * in there. A connect first obtains a credential from the chosen identity provider, then either
 * links it to the current account or signs in with it. On success it stores the identity through
 * UserIdentityStore before raising the events, so listeners find the stored uid and e-mail up to
 * date. Signing out and unlinking change the service first, then the stored identity. The text
 * helpers translate a LoginProvider into the id the service uses, which is how linked providers
 * are matched.
 */
#include "player_data/account/AuthService.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "framework/util/LogUtils.h"
#include "platform/services/Services.h"
#include "player_data/account/AuthCredentialFactory.h"
#include "player_data/account/UserIdentityStore.h"

// The accessors read the authentication service directly: this class keeps no sign-in state.

namespace {

// A range check that relies on the enumerators being contiguous from EmailTest (0) to Google (3):
// -1 and 4 are refused. A provider added after Google needs the upper bound moved, or
// GetDisplayName will show it as a number.
bool IsDeclared(LoginProvider provider) {
    const auto value = static_cast<int32_t>(provider);
    return value >= static_cast<int32_t>(LoginProvider::EmailTest) && value <= static_cast<int32_t>(LoginProvider::Google);
}

const char* StatusName(AuthStatus status) {
    switch (status) {
        case AuthStatus::Success: return "Success";
        case AuthStatus::Canceled: return "Canceled";
        case AuthStatus::Failed: return "Failed";
    }
    // Reached only by a value cast from outside the enumeration, since each declared status
    // returns above.
    return "Unknown";
}

}  // namespace

const char* LoginProviderName(LoginProvider provider) {
    switch (provider) {
        case LoginProvider::EmailTest: return "EmailTest";
        case LoginProvider::Facebook: return "Facebook";
        case LoginProvider::Apple: return "Apple";
        case LoginProvider::Google: return "Google";
    }
    return "Unknown";
}

AuthConnectResult AuthConnectResult::Success(platform::AuthUser user) {
    AuthConnectResult result;
    result.Status = AuthStatus::Success;
    result.User = std::move(user);
    return result;
}

// Error and code travel together: the text is for logs or display, while the code lets a caller
// tell a credential already in use from other failures.
AuthConnectResult AuthConnectResult::Fail(std::string error, ::AuthErrorCode code) {
    AuthConnectResult result;
    result.Status = AuthStatus::Failed;
    result.Error = std::move(error);
    result.AuthErrorCode = code;
    return result;
}

AuthConnectResult AuthConnectResult::Cancel() {
    AuthConnectResult result;
    result.Status = AuthStatus::Canceled;
    result.AuthErrorCode = ::AuthErrorCode::Canceled;
    return result;
}

AuthService& AuthService::Instance() {
    static AuthService instance;
    return instance;
}

std::optional<platform::AuthUser> AuthService::CurrentUser() const { return platform::Services::Auth().CurrentUser(); }

bool AuthService::IsSignedIn() const { return CurrentUser().has_value(); }

std::optional<std::string> AuthService::Uid() const { return platform::Services::Auth().CurrentUid(); }

platform::Task<AuthConnectResult> AuthService::Connect(LoginProvider provider) {
    LogUtils::Log(std::string("[Auth] ===== CONNECT START | provider=") + LoginProviderName(provider) + " =====");
    try {
        auto credential = co_await AuthCredentialFactory::GetCredentialResultAsync(provider);
        LogUtils::Log(std::string("[Auth] CredentialResult = ") + StatusName(credential.Status));
        // Both conditions are needed: a Success status with no credential inside would otherwise
        // be dereferenced below.
        if (credential.Status != AuthStatus::Success || !credential.Credential) {
            LogUtils::LogWarning("[Auth] Credential FAILED: " + credential.Error.value_or(""));
            AuthConnectResult result;
            // A credential result that says Success but carries no credential becomes Failed, so a
            // caller never gets Success without a User. Canceled and Failed pass through
            // unchanged, and only Canceled gets its own error code.
            result.Status = credential.Status == AuthStatus::Success ? AuthStatus::Failed : credential.Status;
            result.Error = credential.Error;
            result.AuthErrorCode = result.Status == AuthStatus::Canceled ? ::AuthErrorCode::Canceled
                                                                         : ::AuthErrorCode::Unknown;
            co_return result;
        }

        auto& auth = platform::Services::Auth();
        platform::AuthUser user;
        if (auth.CurrentUser()) {
            // Linking keeps the progress of the account already on this device; a provider account
            // that belongs to another account is refused, and nobody is switched.
            std::optional<platform::AuthException> refused;
            try {
                user = co_await auth.LinkWithCredentialAsync(*credential.Credential);
            } catch (const platform::AuthException& e) {
                // The exception is copied out so the refusal can be handled after the try block.
                // Only AuthException is caught here; another std::exception from linking goes to
                // the outer catch and is reported as Unknown.
                refused = e;
            }
            if (refused) {
                LogUtils::LogWarning(std::string("[Auth] Link FAILED (already linked?): ") + refused->what());
                // Returns before the identity is stored and before the events, so a refused link
                // leaves the stored identity as it was and tells no listener.
                co_return AuthConnectResult::Fail(refused->what(),
                                                  refused->ErrorCode() == platform::AuthErrors::kCredentialAlreadyInUse
                                                      ? ::AuthErrorCode::CredentialAlreadyInUse
                                                      : ::AuthErrorCode::Unknown);
            }
            LogUtils::Log("[Auth] Link SUCCESS | uid=" + user.uid);
        } else {
            // There is no inner handler on this path: a std::exception from the sign-in reaches
            // the outer catch and is reported as Unknown, even when the credential is in use
            // elsewhere.
            user = co_await auth.SignInWithCredentialAsync(*credential.Credential);
            LogUtils::Log("[Auth] SignIn SUCCESS | uid=" + user.uid);
        }

        LogUtils::Log("[Auth] CONNECT SUCCESS → invoke callbacks");
        // Has to come before the capture below. If the account lists the preferred provider with
        // no usable e-mail, the capture falls back to the address remembered here. An undeclared
        // provider has no id and so never equals the preferred one.
        if (ProviderText::GetProviderString(provider) == UserIdentityStore::PreferredProviderId())
            UserIdentityStore::RememberPreferredProviderEmail(credential.ProviderEmail);
        UserIdentityStore::CaptureFromFirebaseUser(user);
        OnConnected.Invoke(user);
        OnAuthStateChanged.Invoke();
        // The user is moved only now, because the capture and the OnConnected listeners still
        // needed it.
        co_return AuthConnectResult::Success(std::move(user));
    } catch (const std::exception& e) {
        LogUtils::LogError(std::string("[Auth] CONNECT EXCEPTION: ") + e.what());
        co_return AuthConnectResult::Fail(e.what(), ::AuthErrorCode::Unknown);
    }
}

void AuthService::SignOut() {
    platform::Services::Auth().SignOut();
    UserIdentityStore::Clear();
}

platform::Task<> AuthService::SignOutAsync() {
    platform::Services::Auth().SignOut();
    UserIdentityStore::Clear();
    // The logout is awaited before the event, so listeners run once both sessions are closed. If
    // it throws, the event is not raised and the exception reaches the awaiting caller; by then
    // the service sign-out and the clearing are done.
    co_await FacebookSdkBridge::LogoutAsync();
    OnAuthStateChanged.Invoke();
}

platform::Task<> AuthService::UnlinkProvider(LoginProvider provider) {
    auto user = CurrentUser();
    if (!user) co_return;
    const int32_t count = CountProviders(*user);
    LogUtils::Log(std::string("UnlinkProvider: ") + ProviderText::GetDisplayName(provider) +
                  " count=" + std::to_string(count));
    const auto providerId = ProviderText::GetProviderString(provider);
    // An undeclared provider has no id to unlink, so nothing is changed and no event is raised.
    if (!providerId || providerId->empty()) co_return;

    auto& auth = platform::Services::Auth();
    // The count leaves out the service's own entry. An account listing the service and Google
    // counts 1 and is signed out; one listing the service, Google and Facebook counts 2 and loses
    // just the requested provider.
    if (count < 2) {
        // The account's only way in: unlinking would leave an account nobody can sign in to again.
        auth.SignOut();
        UserIdentityStore::Clear();
    } else {
        co_await auth.UnlinkAsync(*providerId);
        // The current user is read again because the copy taken at the top predates the unlink and
        // still lists the removed provider, whose e-mail could then be chosen again.
        UserIdentityStore::RecaptureAfterUnlink(auth.CurrentUser());
    }
    if (provider == LoginProvider::Facebook) co_await FacebookSdkBridge::LogoutAsync();
    OnAuthStateChanged.Invoke();
}

int32_t AuthService::CountProviders(const platform::AuthUser& user) const {
    int32_t count = 0;
    for (const auto& entry : user.providers) {
        LogUtils::Log("Provider: " + entry.providerId);
        // The service's own entry is not a way to sign in through an identity provider. Counting
        // it would let UnlinkProvider remove the last real one.
        if (entry.providerId != platform::AuthProviderIds::kService) ++count;
    }
    return count;
}

// Compares ids against the current user's list on each call, so the answer follows links and
// unlinks without a cache. Signed out, or asked about an undeclared provider, it is false.
bool AuthService::HasProvider(LoginProvider provider) const {
    auto user = CurrentUser();
    if (!user) return false;
    const auto providerId = ProviderText::GetProviderString(provider);
    if (!providerId || providerId->empty()) return false;
    for (const auto& entry : user->providers)
        if (entry.providerId == *providerId) return true;
    return false;
}

const std::vector<LoginProvider>& AuthPlatformConfig::GetAvailableProviders() {
    static const std::vector<LoginProvider> providers{LoginProvider::Google, LoginProvider::Facebook};
    return providers;
}

// Connect does not consult this list: a caller that must offer only the available providers has to
// ask here first.
bool AuthPlatformConfig::IsProviderAvailable(LoginProvider provider) {
    const auto& providers = GetAvailableProviders();
    return std::find(providers.begin(), providers.end(), provider) != providers.end();
}

// Callers must test the result before using it, because a value cast from outside the enumeration
// falls past the switch and gets none.
std::optional<std::string> ProviderText::GetProviderString(LoginProvider provider) {
    switch (provider) {
        case LoginProvider::EmailTest: return std::string(platform::AuthProviderIds::kPassword);
        case LoginProvider::Facebook: return std::string(platform::AuthProviderIds::kFacebook);
        case LoginProvider::Apple: return std::string(platform::AuthProviderIds::kApple);
        case LoginProvider::Google: return std::string(platform::AuthProviderIds::kGoogle);
    }
    return std::nullopt;
}

// A value outside the enumeration is named by its number.
std::string ProviderText::GetDisplayName(LoginProvider provider) {
    // Checked first because LoginProviderName would turn such a value into "Unknown" and lose the
    // number: 7 is shown as "7".
    if (!IsDeclared(provider)) return std::to_string(static_cast<int32_t>(provider));
    return LoginProviderName(provider);
}
