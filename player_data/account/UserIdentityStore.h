#pragma once
// The uid and one usable e-mail of the signed-in account, kept in the device store so that other
// features (the ads user data, a developer panel) read them without the authentication service.
// The e-mail is chosen by a fixed provider priority, normalised (trimmed, lower case) and never a
// relay address a provider hands out in place of the real mailbox. Every change of the uid or of
// the e-mail raises OnIdentityChanged once, after the store was saved. E-mails reach the log only
// through Mask. Main thread only.
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/bus/Event.h"
#include "platform/services/auth/AuthService.h"

class UserIdentityStore {
  public:
    static constexpr const char* EmailKey = "user_identity_email";
    static constexpr const char* UserIdKey = "user_identity_uid";
    static constexpr const char* PreferredEmailKey = "user_identity_preferred_email";

    // Google, Facebook, Apple: the provider whose e-mail wins.
    static const std::vector<std::string>& ProviderPriority();
    static const std::string& PreferredProviderId();
    // Forwarding domains (Apple's private relay, Facebook's proxy mail): never an account e-mail.
    static const std::vector<std::string>& ProxyEmailDomains();
    // A local part without "@" and blanks, one "@", a domain of two or more dot-separated labels.
    static const std::regex& EmailShape();

    static inline platform::Event<> OnIdentityChanged;

    static std::string Email();
    static std::string UserId();
    static bool HasEmail();

    // True when the uid or the e-mail changed. Keeps the stored e-mail when the account offers no
    // usable one, unless dropEmailIfNone.
    static bool CaptureFromFirebaseUser(const std::optional<platform::AuthUser>& user, bool dropEmailIfNone = false);
    // After an unlink: the stored e-mail goes when no usable one is left.
    static bool RecaptureAfterUnlink(const std::optional<platform::AuthUser>& user);
    // The capture of the authentication service's current user; false when nobody is signed in.
    static bool RefreshFromCurrentUser();
    // Forgets the identity (sign-out).
    static void Clear();
    // Keeps a usable e-mail reported by the preferred provider (no event).
    static void RememberPreferredProviderEmail(const std::optional<std::string>& rawEmail);
    static bool CaptureEmail(const std::optional<std::string>& rawEmail, std::string_view source);
    static bool CaptureUserId(const std::string& userId);

    // "<empty>", "***" without a usable "@", else "a***@domain".
    static std::string Mask(const std::optional<std::string>& email);

    // Trimmed and lower-cased; false when blank, of the wrong shape, or at a relay domain.
    static bool TryNormalizeEmail(const std::optional<std::string>& rawEmail, std::string& normalized);
    // The e-mail by priority: the first provider of `priority` with one, else the account's own,
    // else the first provider e-mail in `providerEmails` order. `source` names where it came from.
    static std::optional<std::string> ResolveEmail(const std::vector<std::string>& priority,
                                                   const std::vector<std::pair<std::string, std::string>>& providerEmails,
                                                   const std::optional<std::string>& firebaseEmail, std::string& source);

  private:
    static bool SetEmail(const std::optional<std::string>& normalized, std::string_view source);
};
