#pragma once
// The authentication service of the headless platform, with its "server" kept locally.
//
// The server's accounts live in `auth_accounts.json` in the cloud directory (EmbeddedCloud, so
// two data directories sharing a cloud share the accounts): each account has a uid, an e-mail,
// a display name and the provider accounts linked to it. A provider account is named by the
// provider id and a digest of the credential's identity token; tokens themselves are never
// kept. A sign-in with a credential no account holds makes a new account (a new uid), as the
// real service does on a first sign-in. Tests script which credential belongs to which uid
// with AddAccount.
//
// The signed-in user of this device lives in `auth_user.json` in the data directory, so a
// restart keeps the user. Both files are written atomically with mode 0600 (they hold
// e-mail addresses). A file that cannot be read is moved aside (name + ".corrupt") with a
// logged error: the device starts signed out, the server with the accounts it can read.
//
// Script operations: "SignIn", "Link", "Unlink" (failures answer AuthException with
// AuthErrors::kNetworkError and the message; delays as ServiceScript says). CancelNext makes
// the next calls of an operation end with TaskCanceledException.
#include <filesystem>
#include <memory>

#include "platform/services/ServiceScript.h"
#include "platform/services/auth/AuthService.h"

namespace platform {

class EmbeddedAuthService : public IAuthService {
  public:
    static constexpr const char* kUserFileName = "auth_user.json";
    static constexpr const char* kAccountsFileName = "auth_accounts.json";

    // The data directory of the current engine and the cloud directory of EmbeddedCloud.
    EmbeddedAuthService();
    // Empty folders keep that part in memory only.
    EmbeddedAuthService(std::filesystem::path dataDir, std::filesystem::path cloudDir);
    ~EmbeddedAuthService() override;

    std::optional<AuthUser> CurrentUser() const override;
    Task<AuthUser> SignInWithCredentialAsync(AuthCredential credential) override;
    Task<AuthUser> LinkWithCredentialAsync(AuthCredential credential) override;
    Task<AuthUser> UnlinkAsync(std::string providerId) override;
    void SignOut() override;
    Event<>& StateChanged() override;

    // --- for tests
    ServiceScript& Script();
    // The next `count` calls of the operation ("" : of every operation) end canceled.
    void CancelNext(std::string operation = "", int count = 1);
    // The server: the credential's provider account belongs to the account `uid` (made when
    // missing, with this e-mail and display name). Throws AuthException kCredentialAlreadyInUse
    // when another account holds it.
    void AddAccount(const AuthCredential& credential, const std::string& uid, const std::string& email = "",
                    const std::string& displayName = "");
    // The uid of the account holding the credential's provider account, or nullopt.
    std::optional<std::string> AccountFor(const AuthCredential& credential) const;
    // Every uid the server knows, in the order the accounts were made.
    std::vector<std::string> AccountUids() const;

  private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace platform
