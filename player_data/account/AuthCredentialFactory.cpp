/*
 * Runs a provider's sign-in as a coroutine and reduces every outcome it handles to a status with
 * an optional credential. GetCredentialResultAsync picks the provider's method, which awaits its
 * SDK bridge and wraps the token; an empty optional travels back up as Canceled, an exception as
 * Failed. Google and Facebook answers arrive through callbacks or tasks, and FinishesWithin bounds
 * those waits in real time. The Facebook bridge may set the time scale to 0 while its dialog
 * shows, so the scale to return to is kept in static state shared by OnHideUnity and
 * RestoreTimeScale.
 */
#include "player_data/account/AuthCredentialFactory.h"

#include <exception>
#include <utility>

#include "framework/util/LogUtils.h"
#include "platform/crypto/Crypto.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/Time.h"
#include "platform/services/Services.h"

namespace {


double RealNow() { return platform::Time::realtimeSinceStartupAsDouble(); }

// Waits until the task has finished or `seconds` of real time have passed (time scale 0 does not
// stall it); true when the task finished.
template <class T>
platform::Task<bool> FinishesWithin(platform::Task<T> task, double seconds) {
    // A task that is already complete skips the wait and costs no frame.
    if (!task.IsCompleted()) {
        const double deadline = RealNow() + seconds;
        // The predicate only points at the task, which this frame keeps until the wait is over.
        const platform::Task<T>* pending = &task;
        co_await platform::WaitUntil{[pending, deadline] { return pending->IsCompleted() || RealNow() >= deadline; }};
    }
    // Asked again after the wait, so a task that completes right at the deadline still counts as
    // finished. Only completion is reported; the caller awaits its own task for the value.
    co_return task.IsCompleted();
}

// One process-wide value behind both WebClientId and SetWebClientId, created empty on first use.
// The getter returns a reference to it, so a later set shows through references already held.
std::string& WebClientIdSetting() {
    static std::string value;
    return value;
}

// The SDK's hide state: whether it covers the game, and the time scale the game had before.
struct FacebookHideState {
    bool hidden = false;
    // Meaningful only while hidden is true; OnHideUnity overwrites it at the next cover.
    float scaleBefore = 1.f;
};
FacebookHideState& HideState() {
    static FacebookHideState state;
    return state;
}

}  // namespace

// ---------------------------------------------------------------- factory

platform::Task<AuthCredentialFactory::CredentialResult> AuthCredentialFactory::GetCredentialResultAsync(
    LoginProvider provider) {
    LogUtils::Log(std::string("[Auth] GetCredential START | provider=") + LoginProviderName(provider));
    std::optional<std::string> providerEmail;
    std::optional<platform::AuthCredential> credential;
    try {
        switch (provider) {
            case LoginProvider::Google:
                LogUtils::Log("[Auth] Getting Google credential...");
                // None covers more than a user's cancel: a plugin that failed to start or ran out
                // of time also gives none, and so ends as Canceled, not Failed.
                credential = co_await GetGoogleCredentialAsync();
                break;
            case LoginProvider::Facebook:
                LogUtils::Log("[Auth] Getting Facebook credential...");
                // Time-outs differ by step here: an SDK that does not initialise in time throws
                // and ends as Failed, while a login dialog that gives no answer returns none and
                // ends as Canceled.
                credential = co_await GetFacebookCredentialAsync();
                break;
            case LoginProvider::Apple: {
                LogUtils::Log("[Auth] Getting Apple credential...");
                auto [apple, email] = co_await GetAppleCredentialAsync();
                credential = std::move(apple);
                providerEmail = std::move(email);
                break;
            }
            default:
                // EmailTest (developer probes) yields no credential.
                break;
        }
    } catch (const std::exception& e) {
        // The exception ends here, and its text is both logged and handed to the caller in Error.
        LogUtils::LogError(std::string("[Auth] GetCredential FAILED: ") + e.what());
        CredentialResult failed;
        failed.Status = AuthStatus::Failed;
        failed.Error = e.what();
        co_return failed;
    }
    CredentialResult result;
    if (credential) {
        LogUtils::Log("[Auth] Credential SUCCESS");
        result.Status = AuthStatus::Success;
        result.Credential = std::move(credential);
        // The e-mail is passed on only with a credential; the canceled branch leaves it out.
        result.ProviderEmail = std::move(providerEmail);
    } else {
        LogUtils::LogWarning("[Auth] Credential NULL → canceled");
        result.Status = AuthStatus::Canceled;
        result.Error = "Login canceled";
    }
    co_return result;
}

platform::Task<std::optional<platform::AuthCredential>> AuthCredentialFactory::GetGoogleCredentialAsync() {
    auto token = co_await GoogleSdkBridge::LoginAndGetIdTokenAsync();
    // An empty token counts as no answer, so no credential is built from a success callback that
    // carried no text.
    if (!token || token->empty()) co_return std::nullopt;
    co_return platform::AuthCredential::Google(*token);
}

platform::Task<std::optional<platform::AuthCredential>> AuthCredentialFactory::GetFacebookCredentialAsync() {
    auto login = co_await FacebookSdkBridge::LoginAsync();
    if (!login || login->Token.empty()) co_return std::nullopt;
    // LoginClassicAsync sets IsOidc to false, so its access token takes the plain Facebook path
    // below; the nonce is used only for an OpenID Connect token.
    if (login->IsOidc)
        co_return platform::AuthCredential::OpenIdConnect(platform::AuthProviderIds::kFacebook, login->Token,
                                                          login->RawNonce);
    co_return platform::AuthCredential::Facebook(login->Token);
}

platform::Task<std::pair<std::optional<platform::AuthCredential>, std::optional<std::string>>>
AuthCredentialFactory::GetAppleCredentialAsync() {
    using Answer = std::pair<std::optional<platform::AuthCredential>, std::optional<std::string>>;
    LogUtils::Log("[Apple] ===== START GetAppleCredential =====");
    auto login = co_await AppleSdkBridge::LoginAsync();
    // AppleSdkBridge::LoginAsync answers none on this platform, so the sign-in ends here with an
    // empty pair, which the caller reports as Canceled.
    if (!login) {
        LogUtils::LogWarning("[Apple] result NULL (user cancel or error)");
        co_return Answer{};
    }
    LogUtils::Log("[Apple] result OK | idTokenLen=" + std::to_string(login->IdToken.size()) +
                  " nonceLen=" + std::to_string(login->RawNonce.size()));
    // Both parts are required, because the credential is built from the token together with the
    // raw nonce. Only their lengths are logged, not their contents.
    if (login->IdToken.empty() || login->RawNonce.empty()) {
        LogUtils::LogError("[Apple] Invalid token or nonce");
        co_return Answer{};
    }
    auto credential = platform::AuthCredential::OpenIdConnect(platform::AuthProviderIds::kApple, login->IdToken,
                                                              login->RawNonce, login->AuthorizationCode);
    LogUtils::Log("[Apple] credential created");
    co_return Answer{std::move(credential), login->Email};
}

// ---------------------------------------------------------------- Google

const std::string& GoogleSdkBridge::WebClientId() { return WebClientIdSetting(); }
void GoogleSdkBridge::SetWebClientId(std::string webClientId) { WebClientIdSetting() = std::move(webClientId); }

// Shares ownership of the completion source, so a callback arriving after the sign-in coroutine
// has ended still has a valid object to complete.
GoogleSdkBridge::SignInCallbackProxy::SignInCallbackProxy(
    std::shared_ptr<platform::TaskCompletionSource<std::optional<std::string>>> tcs)
    : platform::AndroidProxy(CallbackInterface), _tcs(std::move(tcs)) {}

// Called on the plugin's thread: it only logs (the log is thread-safe) and completes the pending
// result, which hands the answer to the main thread. The first answer wins.
void GoogleSdkBridge::SignInCallbackProxy::Invoke(const std::string& methodName,
                                                  const std::vector<platform::AndroidValue>& args) {
    // Stays empty when the plugin passes no argument or a first argument that is not a string. A
    // success then completes with an empty token, which GetGoogleCredentialAsync turns away.
    std::string text;
    if (!args.empty())
        if (const auto* value = std::get_if<std::string>(&args[0])) text = *value;
    if (methodName == "onSuccess") {
        // The length is read before the move on the next line empties the text.
        LogUtils::Log("[Google] onSuccess idToken len=" + std::to_string(text.size()));
        _tcs->TrySetResult(std::optional<std::string>(std::move(text)));
    } else if (methodName == "onFailure") {
        LogUtils::LogWarning("[Google] onFailure: " + text);
        // A failure completes the result with none instead of an exception, so it ends up as
        // Canceled. Other method names complete nothing.
        _tcs->TrySetResult(std::optional<std::string>());
    }
}

platform::Task<std::optional<std::string>> GoogleSdkBridge::LoginAndGetIdTokenAsync() {
    auto tcs = std::make_shared<platform::TaskCompletionSource<std::optional<std::string>>>();
    // This frame holds the proxy until the answer (or the time-out): the plugin may still call it.
    auto proxy = std::make_shared<SignInCallbackProxy>(tcs);
    try {
        auto& android = platform::Services::Android();
        platform::AndroidObject activity = android.CurrentActivity();
        android.CallStatic(NativeClass, "signIn",
                           {activity, WebClientId(), false, std::shared_ptr<platform::AndroidProxy>(proxy)});
    } catch (const std::exception& e) {
        LogUtils::LogError(std::string("[Google] invoke native signIn failed: ") + e.what());
        // Completing the result here lets a failed start go through the same path as an answer:
        // the wait below returns at once instead of running for 120 seconds.
        tcs->TrySetResult(std::optional<std::string>());
    }
    auto pending = tcs->GetTask();
    if (!co_await FinishesWithin(pending, SignInTimeoutSeconds)) {
        // A late answer from the plugin is then ignored. When the answer was just claimed on the
        // plugin's thread, its completion is on its way through the main-thread queue.
        if (tcs->TrySetResult(std::optional<std::string>()))
            LogUtils::LogWarning("[Google] sign-in gave no answer in time");
    }
    // Cannot hang: by now the plugin, the failed start or the time-out has claimed the result.
    auto token = co_await pending;
    co_return token;
}

// ---------------------------------------------------------------- Facebook

void FacebookSdkBridge::OnHideUnity(bool isGameShown) {
    auto& state = HideState();
    if (!isGameShown) {
        // Only the first of several hide calls saves the scale. With the game at 0.5, hide saves
        // 0.5 and sets 0; a second hide would otherwise save 0, and showing the game again would
        // leave it frozen.
        if (!state.hidden) {
            state.hidden = true;
            state.scaleBefore = platform::Time::timeScale();
        }
        platform::Time::SetTimeScale(0.f);
    } else {
        RestoreTimeScale();
    }
}

void FacebookSdkBridge::RestoreTimeScale() {
    auto& state = HideState();
    // Makes repeated calls harmless: once restored, a further call does not overwrite a scale the
    // game has set since. LoginClassicAsync relies on this, as it restores after each login
    // whether or not the SDK hid the game.
    if (!state.hidden) return;
    state.hidden = false;
    platform::Time::SetTimeScale(state.scaleBefore);
}

// Returns at once when the SDK is ready; otherwise starts it and waits up to 30 real seconds, then
// throws TimeoutException.
platform::Task<> FacebookSdkBridge::EnsureInitAsync() {
    auto& sdk = platform::Services::Facebook();
    if (sdk.IsInitialized()) co_return;
    platform::TaskCompletionSource<> initDone;
    sdk.Init(
        [initDone]() mutable {
            platform::Services::Facebook().ActivateApp();
            initDone.TrySetResult();
        },
        [](bool isGameShown) { OnHideUnity(isGameShown); });
    if (!co_await FinishesWithin(initDone.GetTask(), InitTimeoutSeconds))
        throw platform::TimeoutException("the Facebook SDK did not finish its initialisation");
}

platform::Task<std::optional<FacebookLoginResult>> FacebookSdkBridge::LoginAsync() {
    // Must come first: the login state is read from the SDK only once it is initialised. A
    // time-out here leaves LoginAsync as an exception.
    co_await EnsureInitAsync();
    auto& sdk = platform::Services::Facebook();
    if (sdk.IsLoggedIn()) {
        // A new login always starts from a logged-out SDK, so the account chosen now is the one used.
        sdk.LogOut();
        // Gives the SDK a frame after the logout before the new login starts.
        co_await platform::WaitForNextFrame{};
    }
    std::vector<std::string> permissions{"public_profile", "email"};
    auto result = co_await LoginClassicAsync(std::move(permissions));
    co_return result;
}

// Expects an initialised SDK, which LoginAsync sees to. A time-out, a missing outcome, an SDK
// error, a cancel and a missing access token all come back as none; the log tells them apart,
// except that a cancel is silent.
platform::Task<std::optional<FacebookLoginResult>> FacebookSdkBridge::LoginClassicAsync(std::vector<std::string> perms) {
    auto& sdk = platform::Services::Facebook();
    auto login = sdk.LogInWithReadPermissionsAsync(std::move(perms));
    const bool answered = co_await FinishesWithin(login, LoginTimeoutSeconds);
    // The SDK's dialog is gone (or given up on): game time runs again.
    RestoreTimeScale();
    if (!answered) {
        LogUtils::LogWarning("[FB] classic login gave no answer in time");
        co_return std::nullopt;
    }
    std::optional<platform::FacebookLoginOutcome> outcome = co_await login;
    if (!outcome) {
        LogUtils::LogWarning("[FB] classic login result NULL (bị hủy hoặc lỗi SDK)");
        co_return std::nullopt;
    }
    if (!outcome->error.empty()) {
        LogUtils::LogError("[FB] classic login error: " + outcome->error);
        co_return std::nullopt;
    }
    if (outcome->cancelled) co_return std::nullopt;
    // The outcome carries only error and cancel here; the token itself is read from the SDK's
    // current session.
    auto token = platform::Services::Facebook().CurrentAccessToken();
    if (!token || token->tokenString.empty()) {
        LogUtils::LogWarning("[FB] classic login: AccessToken null");
        co_return std::nullopt;
    }
    FacebookLoginResult result;
    result.IsOidc = false;
    result.Token = token->tokenString;
    co_return result;
}

// Does not initialise the SDK just to log out: without a running SDK or a login there is nothing
// to end.
platform::Task<> FacebookSdkBridge::LogoutAsync() {
    auto& sdk = platform::Services::Facebook();
    if (!sdk.IsInitialized() || !sdk.IsLoggedIn()) co_return;
    sdk.LogOut();
    co_await platform::WaitForNextFrame{};
}

// ---------------------------------------------------------------- Apple

platform::Task<std::optional<AppleLoginResult>> AppleSdkBridge::LoginAsync() {
    LogUtils::LogWarning("[Apple] LoginAsync called on non-iOS platform");
    co_return std::nullopt;
}

// Draws 16 random bytes at a time and maps each accepted one to a character. About three quarters
// (195 of 256) are accepted, so the default length of 32 takes at least two draws, usually three.
std::string AppleSdkBridge::GenerateRandomNonce(int32_t length) {
    if (length < 1) throw platform::ArgumentOutOfRangeException("length");
    constexpr int kAlphabetSize = 65;
    // 195 = 3 * 65: bytes above 194 would favour the first characters, so they are drawn again.
    constexpr uint8_t kLargestAccepted = 194;
    std::string nonce;
    nonce.reserve(static_cast<size_t>(length));
    while (nonce.size() < static_cast<size_t>(length)) {
        for (uint8_t byte : platform::SecureRandomBytes(16)) {
            // The last batch usually holds more bytes than needed; the rest is discarded, so the
            // nonce has exactly the requested length.
            if (nonce.size() >= static_cast<size_t>(length)) break;
            if (byte > kLargestAccepted) continue;
            // Byte 130 gives 130 % 65 = 0, the character '0', and byte 194 gives 64, the last one,
            // '_'. kAlphabetSize has to match the length of NonceAlphabet, and kLargestAccepted
            // has to change with it.
            nonce += NonceAlphabet[byte % kAlphabetSize];
        }
    }
    return nonce;
}

std::string AppleSdkBridge::ComputeSha256(const std::string& input) { return platform::Sha256Hex(input); }
