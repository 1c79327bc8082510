#pragma once
// Turns a chosen identity provider into a credential of the authentication service: runs the
// provider's own sign-in (the native Google plugin through the Android bridge, the Facebook SDK,
// Apple sign-in), takes the token it hands back and wraps it into the matching credential kind.
// A provider that answers nothing becomes Canceled ("Login canceled"), an exception becomes
// Failed; nothing here throws out of GetCredentialResultAsync. Tokens are never logged.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/android/AndroidBridge.h"
#include "platform/engine/Task.h"
#include "platform/services/auth/AuthService.h"
#include "player_data/account/AuthService.h"

class AuthCredentialFactory {
  public:
    struct CredentialResult {
        AuthStatus Status = AuthStatus::Failed;
        std::optional<platform::AuthCredential> Credential;
        std::optional<std::string> Error;
        // The e-mail the provider itself reported (only Apple does).
        std::optional<std::string> ProviderEmail;
    };

    static platform::Task<CredentialResult> GetCredentialResultAsync(LoginProvider provider);
    static platform::Task<std::optional<platform::AuthCredential>> GetGoogleCredentialAsync();
    static platform::Task<std::optional<platform::AuthCredential>> GetFacebookCredentialAsync();
    static platform::Task<std::pair<std::optional<platform::AuthCredential>, std::optional<std::string>>>
    GetAppleCredentialAsync();
};

// The game's native Google sign-in plugin, reached through the Android object bridge. The plugin
// answers once, on its own thread; the answer is taken up on the main thread. A plugin that never
// answers ends the sign-in with none after SignInTimeoutSeconds of real time.
class GoogleSdkBridge {
  public:
    static constexpr const char* NativeClass = "com.tanglory.googlecred.GoogleCredentialSignIn";
    static constexpr const char* CallbackInterface = "com.tanglory.googlecred.GoogleCredentialSignIn$Callback";
    static constexpr double SignInTimeoutSeconds = 120.0;

    // The OAuth web client id the id token is issued for: a deployment setting, empty until set.
    static const std::string& WebClientId();
    static void SetWebClientId(std::string webClientId);

    // Implements the plugin's callback interface; only hands the answer to the pending result.
    class SignInCallbackProxy : public platform::AndroidProxy {
      public:
        explicit SignInCallbackProxy(std::shared_ptr<platform::TaskCompletionSource<std::optional<std::string>>> tcs);
        void Invoke(const std::string& methodName, const std::vector<platform::AndroidValue>& args) override;

      private:
        std::shared_ptr<platform::TaskCompletionSource<std::optional<std::string>>> _tcs;
    };

    // The id token, or none when the sign-in failed, was canceled, timed out or could not start.
    static platform::Task<std::optional<std::string>> LoginAndGetIdTokenAsync();
    // The plugin keeps no session of its own to end.
    static void SignOut() {}
};

struct FacebookLoginResult {
    bool IsOidc = false;
    std::string Token;
    std::string RawNonce;
};

// The Facebook SDK's login. While the SDK covers the game, game time stands still (time scale 0);
// the scale the game had before comes back when the SDK shows the game again, and at the latest
// when the login has answered.
class FacebookSdkBridge {
  public:
    // Bounds on the SDK's answers, in real seconds: an SDK that never answers ends the step.
    static constexpr double InitTimeoutSeconds = 30.0;
    static constexpr double LoginTimeoutSeconds = 300.0;

    static platform::Task<> EnsureInitAsync();
    static platform::Task<std::optional<FacebookLoginResult>> LoginAsync();
    static platform::Task<std::optional<FacebookLoginResult>> LoginClassicAsync(std::vector<std::string> perms);
    static platform::Task<> LogoutAsync();

    // The SDK's hide callback (false: the SDK covers the game; true: the game shows again).
    static void OnHideUnity(bool isGameShown);
    // Puts back a time scale the SDK left at 0 (a login that ended while the game was covered).
    static void RestoreTimeScale();
};

struct AppleLoginResult {
    std::string IdToken;
    std::string RawNonce;
    std::string AuthorizationCode;
    std::string Email;
};

// Apple sign-in. This platform does not offer it: LoginAsync answers none at once. The nonce and
// its digest are what a platform offering it sends with the request.
class AppleSdkBridge {
  public:
    static constexpr const char* NonceAlphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-._";

    static platform::Task<std::optional<AppleLoginResult>> LoginAsync();
    // Characters of NonceAlphabet from a cryptographic generator, unbiased; throws
    // ArgumentOutOfRangeException for a length below 1.
    static std::string GenerateRandomNonce(int32_t length = 32);
    // SHA-256 of the UTF-8 bytes, 64 lower-case hexadecimal digits.
    static std::string ComputeSha256(const std::string& input);
};
