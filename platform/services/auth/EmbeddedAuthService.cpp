/*
 * Plays both the device and the account server: one current user and a list of accounts, each
 * mirrored in a JSON file when its directory is given. An asynchronous call first passes through
 * Answer, which applies scripted delays, cancellations and failures, and then runs the matching
 * synchronous step on the shared state. That step reloads the accounts, finds or changes one,
 * saves the list if it changed, and updates the current user last. Pointers into the list hold
 * only until it is reloaded or grows, so the order of these calls matters.
 */
#include "platform/services/auth/EmbeddedAuthService.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/crypto/Crypto.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/json/Json.h"
#include "platform/services/detail/ServiceSupport.h"
#include "platform/services/docstore/EmbeddedCloud.h"

namespace platform {

namespace {

constexpr const char* kTag = "[EmbeddedAuth] ";

bool IsKnownProvider(const std::string& providerId) {
    return providerId == AuthProviderIds::kGoogle || providerId == AuthProviderIds::kFacebook ||
           providerId == AuthProviderIds::kApple || providerId == AuthProviderIds::kPassword;
}

// The provider's id of the account the token stands for. A digest, so the token itself is
// never kept; the same token always names the same provider account.
std::string ProviderUid(const AuthCredential& credential) {
    // The provider id is part of the digest, so one token under two providers names two accounts,
    // and the newline keeps the two parts from running together. The first 24 hex digits are kept,
    // which is 96 bits. Changing this format would orphan the provider entries already saved.
    return Sha256Hex(credential.providerId + "\n" + credential.IdentityToken()).substr(0, 24);
}

// Runs before any account is looked up, so an unknown provider or a credential without a token
// never becomes an entry in the list. Only Apple credentials must also carry a nonce.
void CheckCredential(const AuthCredential& credential) {
    if (!IsKnownProvider(credential.providerId))
        throw AuthException(AuthErrors::kInvalidCredential, "unknown provider \"" + credential.providerId + "\"");
    if (credential.IdentityToken().empty())
        throw AuthException(AuthErrors::kInvalidCredential, "the " + credential.providerId + " credential has no token");
    if (credential.providerId == AuthProviderIds::kApple && credential.rawNonce.empty())
        throw AuthException(AuthErrors::kInvalidCredential, "the apple.com credential has no nonce");
}

std::string NewUid() {
    static const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string uid;
    // Gives one character per random byte, 28 in all. The remainder stays within the 62 characters
    // of the alphabet: byte 61 gives '9', byte 62 wraps to 'A', and byte 200 gives index 14, 'O'.
    for (uint8_t byte : SecureRandomBytes(28)) uid += kAlphabet[byte % 62];
    return uid;
}

OrderedJson ProviderJson(const AuthProviderInfo& entry) {
    OrderedJson json = OrderedJson::object();
    json["providerId"] = entry.providerId;
    json["uid"] = entry.uid;
    json["email"] = entry.email;
    json["displayName"] = entry.displayName;
    return json;
}

// A missing field becomes an empty string, so an incomplete entry is still loaded.
AuthProviderInfo ProviderFromJson(const OrderedJson& json) {
    return AuthProviderInfo{TryGetString(json, "providerId").value_or(""), TryGetString(json, "uid").value_or(""),
                            TryGetString(json, "email").value_or(""), TryGetString(json, "displayName").value_or("")};
}

// The keys here must match those read by UserFromJson; the same form serves the device's user file
// and each element of the account list.
OrderedJson UserJson(const AuthUser& user) {
    OrderedJson json = OrderedJson::object();
    json["uid"] = user.uid;
    json["email"] = user.email;
    json["displayName"] = user.displayName;
    json["emailVerified"] = user.emailVerified;
    OrderedJson providers = OrderedJson::array();
    for (const auto& entry : user.providers) providers.push_back(ProviderJson(entry));
    json["providers"] = providers;
    return json;
}

// Only the uid and the provider array are required; other missing fields take defaults. A single
// provider entry that is not an object rejects the whole user, and the caller decides what
// follows: LoadUser moves the file aside, LoadAccounts skips that account.
std::optional<AuthUser> UserFromJson(const OrderedJson& json) {
    auto uid = TryGetString(json, "uid");
    if (!uid || uid->empty() || !json.contains("providers") || !json["providers"].is_array()) return std::nullopt;
    AuthUser user;
    user.uid = *uid;
    user.email = TryGetString(json, "email").value_or("");
    user.displayName = TryGetString(json, "displayName").value_or("");
    user.emailVerified = TryGetBool(json, "emailVerified").value_or(false);
    for (const auto& entry : json["providers"]) {
        if (!entry.is_object()) return std::nullopt;
        user.providers.push_back(ProviderFromJson(entry));
    }
    return user;
}

// Reads a JSON file of ours; a broken one is moved aside with a logged error.
std::optional<OrderedJson> ReadOwnFile(const std::filesystem::path& path) {
    std::error_code ec;
    // With an error code passed, exists does not throw; a failed check counts as no file, so
    // nothing is moved aside or logged.
    if (path.empty() || !std::filesystem::exists(path, ec)) return std::nullopt;
    std::string error;
    auto text = detail::ReadTextFile(path, &error);
    auto json = text ? TryParseOrderedJson(*text, &error) : std::nullopt;
    if (json && json->is_object()) return json;
    // Moving the file away leaves its name free for the next save and keeps the old content on
    // disk. Text that parses to an array, for example, also ends up here, with "not an object" as
    // the reason.
    const std::filesystem::path aside = detail::MoveFileAside(path);
    Debug::LogError(std::string(kTag) + path.filename().string() + " is unreadable (" +
                    (json ? std::string("not an object") : error) + "); " + detail::AsideNote(aside));
    return std::nullopt;
}

}  // namespace

// Held by shared_ptr, so a call still waiting for its answer keeps this state alive after the
// service object itself is gone.
struct EmbeddedAuthService::Impl {
    // One account of the server: the user as the service answers it (the service's own entry
    // first, then the linked providers).
    std::filesystem::path dataDir;
    std::filesystem::path cloudDir;
    ServiceScript script;
    // Pairs of operation name and calls left to cancel. Entries stay in the list when their count
    // reaches zero and are then passed over.
    std::vector<std::pair<std::string, int>> cancels;
    std::optional<AuthUser> current;
    std::vector<AuthUser> accounts;  // memory only when there is no cloud directory
    Event<> stateChanged;

    // An empty directory must give an empty path. Joining it with the name would give a relative
    // path, and the file would be looked up in the working directory.
    std::filesystem::path UserFile() const { return dataDir.empty() ? dataDir : dataDir / kUserFileName; }
    std::filesystem::path AccountsFile() const { return cloudDir.empty() ? cloudDir : cloudDir / kAccountsFileName; }

    void LoadUser() {
        auto json = ReadOwnFile(UserFile());
        if (!json) return;
        current = UserFromJson(*json);
        // The file was valid JSON, so ReadOwnFile left it in place, but it holds no usable user.
        // The device then starts signed out.
        if (!current) {
            const std::filesystem::path aside = detail::MoveFileAside(UserFile());
            Debug::LogError(std::string(kTag) + kUserFileName + " holds no user; " + detail::AsideNote(aside));
        }
    }

    void SaveUser() {
        if (dataDir.empty()) return;
        std::error_code ec;
        if (!current) {
            // Signed out is stored as the absence of the file. The error code keeps remove from
            // throwing when the file is not there.
            std::filesystem::remove(UserFile(), ec);
            return;
        }
        std::string error;
        // A failed write is only logged: the sign-in still holds for this run, but the file does
        // not reflect it after a restart.
        if (!detail::WritePrivateFile(UserFile(), CompactText(UserJson(*current)) + "\n", &error))
            Debug::LogError(std::string(kTag) + "the signed-in user is not kept: " + error);
    }

    // The server's accounts as another device may have left them.
    void LoadAccounts() {
        // Without a cloud directory the list in memory is the only copy, so it must not be
        // cleared.
        if (cloudDir.empty()) return;
        // Cleared before reading, so the list mirrors the file even when that is missing or
        // broken. This also drops a change whose save failed, and it invalidates every pointer
        // into the list.
        accounts.clear();
        auto json = ReadOwnFile(AccountsFile());
        if (!json || !json->contains("accounts") || !(*json)["accounts"].is_array()) return;
        for (const auto& entry : (*json)["accounts"]) {
            if (auto account = UserFromJson(entry)) accounts.push_back(std::move(*account));
        }
    }

    void SaveAccounts() {
        if (cloudDir.empty()) return;
        OrderedJson list = OrderedJson::array();
        for (const auto& account : accounts) list.push_back(UserJson(account));
        OrderedJson json = OrderedJson::object();
        json["accounts"] = list;
        std::string error;
        // Unlike SaveUser this throws, so callers save the accounts before they touch the current
        // user. When the write fails, the operation is refused and the current user stays as it
        // was.
        if (!detail::WritePrivateFile(AccountsFile(), CompactText(json) + "\n", &error))
            throw AuthException(AuthErrors::kNetworkError, "the account server could not keep the change: " + error);
    }

    // The pointer goes into the vector; a later push_back or LoadAccounts may leave it dangling.
    AuthUser* FindAccount(const std::string& uid) {
        for (auto& account : accounts)
            if (account.uid == uid) return &account;
        return nullptr;
    }

    // Both the provider id and the digest must match. The first match in list order wins.
    AuthUser* HolderOf(const AuthCredential& credential) {
        const std::string providerUid = ProviderUid(credential);
        for (auto& account : accounts)
            for (const auto& entry : account.providers)
                if (entry.providerId == credential.providerId && entry.uid == providerUid) return &account;
        return nullptr;
    }

    // The service's own entry goes in first because AddProvider looks for it at the front. An
    // e-mail given here counts as verified. The reference is valid until the list next grows or is
    // reloaded.
    AuthUser& MakeAccount(const std::string& uid, const std::string& email, const std::string& displayName) {
        AuthUser account;
        account.uid = uid;
        account.email = email;
        account.displayName = displayName;
        account.emailVerified = !email.empty();
        account.providers.push_back(AuthProviderInfo{AuthProviderIds::kService, uid, email, displayName});
        accounts.push_back(std::move(account));
        return accounts.back();
    }

    static void AddProvider(AuthUser& account, const AuthCredential& credential, const std::string& email,
                            const std::string& displayName) {
        account.providers.push_back(AuthProviderInfo{credential.providerId, ProviderUid(credential), email, displayName});
        // Only blanks are filled: an account that already has an e-mail or a display name keeps
        // it, and the new values then appear just in the provider's entry.
        if (account.email.empty() && !email.empty()) {
            account.email = email;
            account.emailVerified = true;
        }
        if (account.displayName.empty()) account.displayName = displayName;
        // Keeps the service's own entry in step with the account's e-mail and name. An account
        // read from a file may lack that entry, so the front is checked first.
        if (!account.providers.empty() && account.providers.front().providerId == AuthProviderIds::kService) {
            account.providers.front().email = account.email;
            account.providers.front().displayName = account.displayName;
        }
    }

    // The current user's account on the server; put back from the device's copy when the
    // server lost it (a cloud directory that was cleared).
    AuthUser& CurrentAccount() {
        if (!current) throw AuthException(AuthErrors::kNoSignedInUser, "nobody is signed in");
        // Call LoadAccounts first, so that the search sees the latest list. The push_back below
        // may move the accounts, so take other pointers into the list after this call.
        if (AuthUser* account = FindAccount(current->uid)) return *account;
        accounts.push_back(*current);
        return accounts.back();
    }

    bool ConsumeCancel(std::string_view operation) {
        // The oldest entry that matches and has calls left is used up first. After CancelNext("",
        // 1) and CancelNext("Link", 2), the first Link takes the general entry and the next two
        // take the specific one.
        for (auto& [op, remaining] : cancels) {
            if ((op.empty() || op == operation) && remaining > 0) {
                --remaining;
                return true;
            }
        }
        return false;
    }

    // The common prologue of the asynchronous calls: count, wait, then fail as scripted.
    static Task<> Answer(std::shared_ptr<Impl> self, const char* operation) {
        // The script step and the cancellation are both taken before the wait, so overlapping
        // calls get theirs in the order they start. If a call has both, it ends as canceled and
        // the scripted failure is used up too.
        ScriptStep step = self->script.Next(operation);
        bool cancel = self->ConsumeCancel(operation);
        co_await detail::WaitForScriptedAnswer(step);
        if (cancel) throw TaskCanceledException(std::string(operation) + " was canceled");
        if (step.failure) throw AuthException(AuthErrors::kNetworkError, *step.failure);
    }

    void SetCurrent(std::optional<AuthUser> user) {
        // Only a different uid, or a switch between signed in and signed out, counts as a change.
        // Signing in again as the same user refreshes the stored copy without raising the event.
        bool changed = current.has_value() != user.has_value() || (current && user && current->uid != user->uid);
        current = std::move(user);
        SaveUser();
        // Raised last, so a handler already finds the new user in memory and the save already
        // attempted.
        if (changed) stateChanged.Invoke();
    }

    AuthUser SignIn(const AuthCredential& credential) {
        CheckCredential(credential);
        LoadAccounts();
        AuthUser* account = HolderOf(credential);
        if (!account) {
            std::string uid;
            // Drawn again until no account in the freshly loaded list has this uid.
            do uid = NewUid();
            while (FindAccount(uid));
            account = &MakeAccount(uid, "", "");
            AddProvider(*account, credential, "", "");
            SaveAccounts();
        }
        // A copy is needed: a StateChanged handler run by SetCurrent may reload the accounts and
        // leave the pointer dangling.
        AuthUser user = *account;
        Debug::Log(std::string(kTag) + "signed in with " + credential.providerId + " uid=" + user.uid);
        SetCurrent(user);
        return user;
    }

    AuthUser Link(const AuthCredential& credential) {
        CheckCredential(credential);
        if (!current) throw AuthException(AuthErrors::kNoSignedInUser, "cannot link: nobody is signed in");
        LoadAccounts();
        // Must come before HolderOf, since it may append the account and move the list. A restored
        // account also brings its providers back, so the holder search sees them.
        AuthUser& account = CurrentAccount();
        AuthUser* holder = HolderOf(credential);
        if (holder && holder->uid != account.uid)
            throw AuthException(AuthErrors::kCredentialAlreadyInUse,
                                "This credential is already associated with a different user account.");
        // A user has at most one entry per provider through linking. With one Google account
        // linked, a second Google token has no holder, yet HasProvider refuses it.
        if (holder || account.HasProvider(credential.providerId))
            throw AuthException(AuthErrors::kProviderAlreadyLinked,
                                "User has already been linked to the given provider (" + credential.providerId + ").");
        AddProvider(account, credential, "", "");
        AuthUser user = account;
        SaveAccounts();
        // The uid is unchanged, so the user is replaced directly and StateChanged is not raised.
        current = user;
        SaveUser();
        return user;
    }

    AuthUser Unlink(const std::string& providerId) {
        if (!current) throw AuthException(AuthErrors::kNoSignedInUser, "cannot unlink: nobody is signed in");
        LoadAccounts();
        AuthUser& account = CurrentAccount();
        auto& providers = account.providers;
        auto it = std::find_if(providers.begin(), providers.end(), [&](const AuthProviderInfo& entry) {
            // The service's own entry never matches, so asking to unlink it ends in
            // kNoSuchProvider.
            return entry.providerId == providerId && providerId != AuthProviderIds::kService;
        });
        if (it == providers.end())
            throw AuthException(AuthErrors::kNoSuchProvider, "User was not linked to an account with the given provider (" +
                                                                 providerId + ").");
        // The account stays in the list even when no provider is left. A later sign-in with the
        // removed credential finds no holder and makes a new account.
        providers.erase(it);
        AuthUser user = account;
        SaveAccounts();
        current = user;
        SaveUser();
        return user;
    }
};

EmbeddedAuthService::EmbeddedAuthService() : EmbeddedAuthService(Application::persistentDataPath(), EmbeddedCloud::Directory()) {}

EmbeddedAuthService::EmbeddedAuthService(std::filesystem::path dataDir, std::filesystem::path cloudDir)
    : impl_(std::make_shared<Impl>()) {
    impl_->dataDir = std::move(dataDir);
    impl_->cloudDir = std::move(cloudDir);
    // Restores the user without raising StateChanged; read CurrentUser after construction to learn
    // who is signed in.
    impl_->LoadUser();
    impl_->LoadAccounts();
}

EmbeddedAuthService::~EmbeddedAuthService() = default;

std::optional<AuthUser> EmbeddedAuthService::CurrentUser() const {
    return impl_->current;
}

Task<AuthUser> EmbeddedAuthService::SignInWithCredentialAsync(AuthCredential credential) {
    // The copy keeps the state alive across the wait. After it, the code uses only self and its
    // own parameter, never this.
    auto self = impl_;
    co_await Impl::Answer(self, "SignIn");
    co_return self->SignIn(credential);
}

Task<AuthUser> EmbeddedAuthService::LinkWithCredentialAsync(AuthCredential credential) {
    auto self = impl_;
    co_await Impl::Answer(self, "Link");
    co_return self->Link(credential);
}

Task<AuthUser> EmbeddedAuthService::UnlinkAsync(std::string providerId) {
    auto self = impl_;
    co_await Impl::Answer(self, "Unlink");
    co_return self->Unlink(providerId);
}

void EmbeddedAuthService::SignOut() {
    // Keeps a second sign-out from touching the file. Signing out changes only the device's user;
    // the accounts stay.
    if (!impl_->current) return;
    impl_->SetCurrent(std::nullopt);
}

Event<>& EmbeddedAuthService::StateChanged() {
    return impl_->stateChanged;
}

ServiceScript& EmbeddedAuthService::Script() {
    return impl_->script;
}

void EmbeddedAuthService::CancelNext(std::string operation, int count) {
    impl_->cancels.emplace_back(std::move(operation), count);
}

void EmbeddedAuthService::AddAccount(const AuthCredential& credential, const std::string& uid, const std::string& email,
                                     const std::string& displayName) {
    CheckCredential(credential);
    if (uid.empty()) throw ArgumentException("an account needs a uid");
    impl_->LoadAccounts();
    AuthUser* holder = impl_->HolderOf(credential);
    if (holder && holder->uid != uid)
        throw AuthException(AuthErrors::kCredentialAlreadyInUse, "the credential belongs to another account");
    // Already held by this uid: nothing is written, and the given e-mail and display name are
    // ignored.
    if (holder) return;
    AuthUser* account = impl_->FindAccount(uid);
    if (!account) account = &impl_->MakeAccount(uid, email, displayName);
    // For an account that already existed, the e-mail and name only fill blanks.
    Impl::AddProvider(*account, credential, email, displayName);
    impl_->SaveAccounts();
}

std::optional<std::string> EmbeddedAuthService::AccountFor(const AuthCredential& credential) const {
    // Reloads even though the method is const, so accounts written by another service on the same
    // cloud directory are seen.
    impl_->LoadAccounts();
    if (AuthUser* holder = impl_->HolderOf(credential)) return holder->uid;
    return std::nullopt;
}

std::vector<std::string> EmbeddedAuthService::AccountUids() const {
    impl_->LoadAccounts();
    std::vector<std::string> uids;
    for (const auto& account : impl_->accounts) uids.push_back(account.uid);
    return uids;
}

}  // namespace platform
