/*
 * Picks one usable e-mail for the signed-in account and keeps it with the uid in the device store.
 * A capture takes the account's provider list, normalises each address, fills a missing preferred
 * address from the remembered one, and lets ResolveEmail choose the winner. CaptureUserId and
 * SetEmail do the writing: they skip unchanged values, save, and only then raise
 * OnIdentityChanged. The remembered address of the preferred provider has its own key and raises
 * no event. Without a device store, reads give empty text and writes do nothing.
 */
#include "player_data/account/UserIdentityStore.h"

#include <algorithm>
#include <exception>

#include "framework/util/LogUtils.h"
#include "platform/engine/Engine.h"
#include "platform/services/Services.h"
#include "platform/store/DeviceStore.h"

namespace {

platform::DeviceStore* Store() { return platform::Engine::CurrentStore(); }

// A missing store and a missing key both read as empty text, so callers treat "nothing stored" as
// one case.
std::string Read(const char* key) {
    auto* store = Store();
    return store ? store->GetString(key, "") : std::string();
}

// A fixed set of characters, so trimming does not depend on the locale as std::isspace does.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string Trim(std::string_view text) {
    size_t begin = 0, end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    return std::string(text.substr(begin, end - begin));
}

// Culture-independent: only A-Z change.
std::string ToLowerInvariant(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The length is tested first because the subtraction is unsigned and would wrap around for a text
// shorter than the suffix.
bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

const std::vector<std::string>& UserIdentityStore::ProviderPriority() {
    static const std::vector<std::string> priority{platform::AuthProviderIds::kGoogle,
                                                   platform::AuthProviderIds::kFacebook,
                                                   platform::AuthProviderIds::kApple};
    return priority;
}

// Takes the head of the priority list, which must therefore never be empty. Reordering that list
// also changes whose address is remembered under PreferredEmailKey.
const std::string& UserIdentityStore::PreferredProviderId() { return ProviderPriority().front(); }

const std::vector<std::string>& UserIdentityStore::ProxyEmailDomains() {
    static const std::vector<std::string> domains{"privaterelay.appleid.com", "proxymail.facebook.com"};
    return domains;
}

const std::regex& UserIdentityStore::EmailShape() {
    static const std::regex shape(R"(^[^@\s]+@[^@\s.]+(\.[^@\s.]+)+$)", std::regex::ECMAScript | std::regex::optimize);
    return shape;
}

std::string UserIdentityStore::Email() { return Read(EmailKey); }
std::string UserIdentityStore::UserId() { return Read(UserIdKey); }
bool UserIdentityStore::HasEmail() { return !Email().empty(); }

bool UserIdentityStore::TryNormalizeEmail(const std::optional<std::string>& rawEmail, std::string& normalized) {
    // Cleared before any test, so a refused address leaves empty text behind. The capture relies
    // on this when it ignores the return value.
    normalized.clear();
    if (!rawEmail) return false;
    std::string text = ToLowerInvariant(Trim(*rawEmail));
    if (text.empty()) return false;
    if (!std::regex_match(text, EmailShape())) return false;
    for (const auto& domain : ProxyEmailDomains())
        if (EndsWith(text, "@" + domain)) return false;
    normalized = std::move(text);
    return true;
}

std::string UserIdentityStore::Mask(const std::optional<std::string>& email) {
    if (!email || email->empty()) return "<empty>";
    const auto at = email->find('@');
    // With nothing before the "@" there is no first letter to show, so the whole text is hidden.
    if (at == std::string::npos || at == 0) return "***";
    return email->substr(0, 1) + "***" + email->substr(at);
}

std::optional<std::string> UserIdentityStore::ResolveEmail(
    const std::vector<std::string>& priority, const std::vector<std::pair<std::string, std::string>>& providerEmails,
    const std::optional<std::string>& firebaseEmail, std::string& source) {
    for (const auto& providerId : priority)
        for (const auto& [id, email] : providerEmails)
            if (id == providerId && !email.empty()) {
                source = id;
                return email;
            }
    if (firebaseEmail && !firebaseEmail->empty()) {
        source = platform::AuthProviderIds::kService;
        return firebaseEmail;
    }
    // Every provider on the priority list has been tried by now, so an address found here belongs
    // to one outside it, such as the password provider.
    for (const auto& [id, email] : providerEmails)
        if (!email.empty()) {
            source = id;
            return email;
        }
    source.clear();
    return std::nullopt;
}

// No value, or empty text, means the stored e-mail is to be removed. Callers pass an address
// already normalised, because the comparison with the stored one is exact.
bool UserIdentityStore::SetEmail(const std::optional<std::string>& normalized, std::string_view source) {
    const std::string next = normalized.value_or("");
    if (Email() == next) return false;
    auto* store = Store();
    if (!store) return false;
    if (next.empty()) {
        store->DeleteKey(EmailKey);
        LogUtils::Log("[UserIdentity] Account không còn email dùng được -> xoá email đang lưu");
    } else {
        store->SetString(EmailKey, next);
        LogUtils::Log("[UserIdentity] Lưu email từ " + std::string(source) + ": " + Mask(next));
    }
    // Saved before the event, so a listener that calls Email() reads the new value.
    store->Save();
    OnIdentityChanged.Invoke();
    return true;
}

bool UserIdentityStore::CaptureUserId(const std::string& userId) {
    // An empty uid never replaces a stored one; only Clear removes it. An unchanged uid causes no
    // write and no event.
    if (userId.empty() || userId == UserId()) return false;
    auto* store = Store();
    if (!store) return false;
    store->SetString(UserIdKey, userId);
    store->Save();
    OnIdentityChanged.Invoke();
    return true;
}

bool UserIdentityStore::CaptureEmail(const std::optional<std::string>& rawEmail, std::string_view source) {
    std::string normalized;
    if (!TryNormalizeEmail(rawEmail, normalized)) {
        if (rawEmail && !rawEmail->empty())
            LogUtils::Log("[UserIdentity] Bỏ qua email từ " + std::string(source) + " (sai format hoặc proxy)");
        // Returns instead of calling SetEmail, which would take the missing value as an order to
        // delete the stored e-mail.
        return false;
    }
    return SetEmail(normalized, source);
}

void UserIdentityStore::RememberPreferredProviderEmail(const std::optional<std::string>& rawEmail) {
    std::string normalized;
    if (!TryNormalizeEmail(rawEmail, normalized)) return;
    auto* store = Store();
    // An address that is already remembered is not written again, which spares a save on each
    // capture.
    if (!store || Read(PreferredEmailKey) == normalized) return;
    store->SetString(PreferredEmailKey, normalized);
    store->Save();
}

// The uid is handled before the e-mail and each raises its own event, so a capture that changes
// both raises OnIdentityChanged twice. No user means no change at all, even with dropEmailIfNone.
bool UserIdentityStore::CaptureFromFirebaseUser(const std::optional<platform::AuthUser>& user, bool dropEmailIfNone) {
    if (!user) return false;
    // Declared outside the try so that a failure later on still reports a uid change that was
    // already stored.
    bool uidChanged = false;
    try {
        uidChanged = CaptureUserId(user->uid);

        // Provider id -> e-mail in the order the account lists them; an unusable e-mail counts as none.
        std::vector<std::pair<std::string, std::string>> providerEmails;
        for (const auto& entry : user->providers) {
            // The service's own entry is left out here; the account's address comes in through
            // user->email below, where it ranks behind the priority providers.
            if (entry.providerId == platform::AuthProviderIds::kService) continue;
            std::string normalized;
            TryNormalizeEmail(entry.email, normalized);
            auto it = std::find_if(providerEmails.begin(), providerEmails.end(),
                                   [&](const auto& pair) { return pair.first == entry.providerId; });
            if (it == providerEmails.end()) {
                providerEmails.emplace_back(entry.providerId, normalized);
            } else if (it->second.empty()) {
                it->second = normalized;
            }
        }

        // A Google account that stops reporting its address keeps the one it reported before.
        auto preferred = std::find_if(providerEmails.begin(), providerEmails.end(),
                                      [](const auto& pair) { return pair.first == PreferredProviderId(); });
        // The preferred provider is no longer linked, so its remembered address goes too.
        // Otherwise it could later be attributed to a different account of that provider.
        if (preferred == providerEmails.end()) {
            if (auto* store = Store(); store && store->HasKey(PreferredEmailKey)) {
                store->DeleteKey(PreferredEmailKey);
                store->Save();
            }
        } else if (preferred->second.empty()) {
            const std::string stored = Read(PreferredEmailKey);
            if (!stored.empty()) preferred->second = stored;
        } else {
            RememberPreferredProviderEmail(preferred->second);
        }

        std::string accountEmail;
        std::optional<std::string> firebaseEmail;
        if (TryNormalizeEmail(user->email, accountEmail)) firebaseEmail = accountEmail;

        std::string source;
        auto resolved = ResolveEmail(ProviderPriority(), providerEmails, firebaseEmail, source);
        bool emailChanged = false;
        // With no usable address the stored one stays, unless the caller asked to drop it; then
        // the empty result makes SetEmail delete the key.
        if (resolved || dropEmailIfNone) emailChanged = SetEmail(resolved, source);
        return uidChanged || emailChanged;
    } catch (const std::exception& e) {
        LogUtils::LogWarning(std::string("[UserIdentity] Không đọc được hồ sơ tài khoản: ") + e.what());
        return uidChanged;
    }
}

// After an unlink the stored address may belong to the provider just removed, so it must not
// survive merely because nothing replaces it.
bool UserIdentityStore::RecaptureAfterUnlink(const std::optional<platform::AuthUser>& user) {
    return CaptureFromFirebaseUser(user, true);
}

bool UserIdentityStore::RefreshFromCurrentUser() {
    std::optional<platform::AuthUser> user;
    try {
        user = platform::Services::Auth().CurrentUser();
    } catch (const std::exception& e) {
        LogUtils::LogWarning(std::string("[UserIdentity] Chưa đọc được dịch vụ xác thực: ") + e.what());
        return false;
    }
    return CaptureFromFirebaseUser(user, false);
}

void UserIdentityStore::Clear() {
    auto* store = Store();
    if (!store) return;
    // Read before the keys are deleted, because it decides whether an event is due. The remembered
    // address alone does not count as an identity: it is removed silently.
    const bool hadIdentity = store->HasKey(EmailKey) || store->HasKey(UserIdKey);
    store->DeleteKey(PreferredEmailKey);
    if (hadIdentity) {
        store->DeleteKey(EmailKey);
        store->DeleteKey(UserIdKey);
    }
    store->Save();
    // A second Clear in a row ends here, so listeners hear of one sign-out once.
    if (!hadIdentity) return;
    LogUtils::Log("[UserIdentity] Đã xoá email/uid đang lưu");
    OnIdentityChanged.Invoke();
}
