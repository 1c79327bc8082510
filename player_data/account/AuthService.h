#pragma once
// The player's account: connects to the authentication service through one of the identity
// providers and tells listeners when the sign-in state changes. It keeps no sign-in state of its
// own: the authentication service persists the signed-in user on the device. The cloud save is
// keyed by the signed-in user's uid.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/bus/Event.h"
#include "platform/engine/Task.h"
#include "platform/services/auth/AuthService.h"

enum class LoginProvider : int32_t { EmailTest = 0, Facebook = 1, Apple = 2, Google = 3 };
enum class AuthStatus : int32_t { Success = 0, Canceled = 1, Failed = 2 };
enum class AuthErrorCode : int32_t { None = 0, Canceled = 1, CredentialAlreadyInUse = 2, ProviderAlreadyLinked = 3, Unknown = 4 };

const char* LoginProviderName(LoginProvider provider);

// The answer of a connect.
struct AuthConnectResult {
    AuthStatus Status = AuthStatus::Failed;
    std::optional<platform::AuthUser> User;  // success only
    std::optional<std::string> Error;        // none on success
    ::AuthErrorCode AuthErrorCode = ::AuthErrorCode::None;

    static AuthConnectResult Success(platform::AuthUser user);
    static AuthConnectResult Fail(std::string error, ::AuthErrorCode code);
    static AuthConnectResult Cancel();
};

// The providers offered on this platform: Google, then Facebook (Apple is not offered).
class AuthPlatformConfig {
  public:
    static const std::vector<LoginProvider>& GetAvailableProviders();
    static bool IsProviderAvailable(LoginProvider provider);
};

class ProviderText {
  public:
    // The authentication service's provider id; none for a value outside the enumeration.
    static std::optional<std::string> GetProviderString(LoginProvider provider);
    static std::string GetDisplayName(LoginProvider provider);
};

class AuthService {
  public:
    // Created on first use, lives for the whole process.
    static AuthService& Instance();

    platform::Event<const platform::AuthUser&> OnConnected;
    platform::Event<> OnAuthStateChanged;

    std::optional<platform::AuthUser> CurrentUser() const;
    bool IsSignedIn() const;
    // The signed-in user's id; none when signed out.
    std::optional<std::string> Uid() const;

    // Never fails with an exception: always completes with a result.
    platform::Task<AuthConnectResult> Connect(LoginProvider provider);
    platform::Task<AuthConnectResult> ConnectFacebook() { return Connect(LoginProvider::Facebook); }
    platform::Task<AuthConnectResult> ConnectApple() { return Connect(LoginProvider::Apple); }
    platform::Task<AuthConnectResult> ConnectGoogle() { return Connect(LoginProvider::Google); }
    platform::Task<AuthConnectResult> ConnectEmailTest() { return Connect(LoginProvider::EmailTest); }

    // Immediate: signs out and clears the stored identity; raises nothing, no Facebook logout.
    void SignOut();
    // Signs out, clears the stored identity, logs out of Facebook, then raises OnAuthStateChanged.
    platform::Task<> SignOutAsync();
    platform::Task<> UnlinkProvider(LoginProvider provider);

    int32_t CountProviders(const platform::AuthUser& user) const;
    bool HasProvider(LoginProvider provider) const;

  private:
    AuthService() = default;
};
