#pragma once
// The authentication service as the game sees it: one current user (kept by the service
// across restarts), sign-in with a provider's credential, linking a further provider's
// credential to the current user, unlinking a provider, signing out, and an event when the
// signed-in user changes. Every call is made on the main thread; asynchronous answers resume
// there. A refused call completes its task with an AuthException carrying an error code.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bus/Event.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/Task.h"

namespace platform {

// Provider ids of the service's sign-in methods.
namespace AuthProviderIds {
inline constexpr const char* kPassword = "password";
inline constexpr const char* kGoogle = "google.com";
inline constexpr const char* kFacebook = "facebook.com";
inline constexpr const char* kApple = "apple.com";
// The entry the service lists for its own account in every user's provider list; it is not a
// sign-in provider.
inline constexpr const char* kService = "tanglory-auth";
}  // namespace AuthProviderIds

// Error codes of AuthException.
namespace AuthErrors {
inline constexpr int kInvalidCredential = 1;    // no token, or a provider the service does not know
inline constexpr int kNoSignedInUser = 2;       // link or unlink while signed out
inline constexpr int kNoSuchProvider = 3;       // unlink of a provider the user does not have
inline constexpr int kProviderAlreadyLinked = 4;  // link of a provider the user already has
inline constexpr int kNetworkError = 5;         // scripted failures
inline constexpr int kCanceled = 6;             // scripted cancellations
// Link of a credential whose provider account already belongs to another user.
inline constexpr int kCredentialAlreadyInUse = 10;
}  // namespace AuthErrors

class AuthException : public InvalidOperationException {
  public:
    AuthException(int errorCode, const std::string& message)
        : InvalidOperationException(message), errorCode_(errorCode) {}
    std::string TypeName() const override { return "AuthException"; }
    int ErrorCode() const { return errorCode_; }

  private:
    int errorCode_;
};

// A provider's proof of sign-in. Tokens are secrets: never log them (ToString below leaves them
// out) and never store them.
struct AuthCredential {
    std::string providerId;
    std::string idToken;      // Google, OpenID-Connect credentials (Apple, Facebook limited login)
    std::string accessToken;  // Facebook classic login; Apple's authorization code
    std::string rawNonce;     // OpenID-Connect credentials

    static AuthCredential Google(std::string idToken, std::string accessToken = "");
    static AuthCredential Facebook(std::string accessToken);
    static AuthCredential OpenIdConnect(std::string providerId, std::string idToken, std::string rawNonce,
                                        std::string accessToken = "");

    // The token that names the provider account: the id token, else the access token.
    const std::string& IdentityToken() const { return idToken.empty() ? accessToken : idToken; }
    // "AuthCredential(google.com)": the provider only.
    std::string ToString() const;
};

// One entry of a user's provider list.
struct AuthProviderInfo {
    std::string providerId;
    std::string uid;  // the provider's own id of the account
    std::string email;
    std::string displayName;

    friend bool operator==(const AuthProviderInfo&, const AuthProviderInfo&) = default;
};

struct AuthUser {
    std::string uid;
    std::string email;
    std::string displayName;
    bool emailVerified = false;
    // The service's own entry (AuthProviderIds::kService) first, then the linked providers in
    // the order they were added.
    std::vector<AuthProviderInfo> providers;

    bool HasProvider(std::string_view providerId) const;
    friend bool operator==(const AuthUser&, const AuthUser&) = default;
};

class IAuthService {
  public:
    virtual ~IAuthService() = default;

    virtual std::optional<AuthUser> CurrentUser() const = 0;
    std::optional<std::string> CurrentUid() const {
        auto user = CurrentUser();
        return user ? std::optional<std::string>(user->uid) : std::nullopt;
    }

    // Signs in with the credential: the user whose account holds that provider account, or a
    // new user made for it. Replaces a user signed in before.
    virtual Task<AuthUser> SignInWithCredentialAsync(AuthCredential credential) = 0;
    // Adds the credential's provider to the current user and answers the updated user.
    // Refused with kCredentialAlreadyInUse when that provider account belongs to another user
    // (the current user is left as it was), kProviderAlreadyLinked, kNoSignedInUser.
    virtual Task<AuthUser> LinkWithCredentialAsync(AuthCredential credential) = 0;
    // Removes the provider from the current user and answers the updated user (kNoSuchProvider,
    // kNoSignedInUser). The user stays signed in, even with no provider left.
    virtual Task<AuthUser> UnlinkAsync(std::string providerId) = 0;
    // Immediate; nothing happens when nobody is signed in.
    virtual void SignOut() = 0;

    // Raised when the signed-in user changes (a sign-in, a sign-out), after the change.
    virtual Event<>& StateChanged() = 0;
};

}  // namespace platform
