#include "devtools/MaxUserDataDevPanel.h"

#include <optional>

#include "ads/rules/MaxUserDataService.h"
#include "platform/engine/Clipboard.h"
#include "platform/engine/Debug.h"
#include "player_data/account/AuthService.h"
#include "player_data/account/UserIdentityStore.h"

namespace {
std::string Masked(const std::string& email) {
    return UserIdentityStore::Mask(email.empty() ? std::nullopt : std::optional<std::string>(email));
}
}  // namespace

std::string MaxUserDataDevPanel::DescribeIdentity() const {
    std::string text = "Stored e-mail: " + Masked(UserIdentityStore::Email()) + "\n";
    const std::string uid = UserIdentityStore::UserId();
    text += "Stored uid: " + (uid.empty() ? std::string("<empty>") : uid) + "\n";
    const std::optional<platform::AuthUser> user = AuthService::Instance().CurrentUser();
    if (!user) return text + "Signed in: no\n";
    text += "Account e-mail: " + Masked(user->email) + "\n";
    for (const platform::AuthProviderInfo& provider : user->providers)
        text += "Provider: " + provider.providerId + " " + Masked(provider.email) + "\n";
    return text;
}

bool MaxUserDataDevPanel::Refresh() {
    const bool signedIn = AuthService::Instance().IsSignedIn();
    UserIdentityStore::RefreshFromCurrentUser();
    platform::Debug::Log(std::string("[MaxUserDataDevPanel] identity re-read; signed in: ") + (signedIn ? "yes" : "no"));
    return signedIn;
}

bool MaxUserDataDevPanel::CopyStoredEmail() {
    const std::string email = UserIdentityStore::Email();
    if (email.empty()) return false;
    platform::Clipboard::SetText(email);
    return true;
}

std::string MaxUserDataDevPanel::DescribeUserData() const {
    std::optional<std::string> raw;
    bool allowed = false;
    MaxUserDataService::GetConsentDebugInfo(raw, allowed);
    std::string text = "TCF purposes: " + (!raw ? std::string("<unreadable>") : raw->empty() ? "<none>" : *raw) + "\n";
    text += std::string("E-mail allowed: ") + (allowed ? "yes" : "no") + "\n";
    text += std::string("Last result: ") + MaxUserDataService::ResultName(MaxUserDataService::LastResult()) + "\n";
    text += "Last sent e-mail: " + UserIdentityStore::Mask(MaxUserDataService::LastSentEmail()) + "\n";
    text += "Last sent uid: " + MaxUserDataService::LastSentUserId().value_or("<none>") + "\n";
    text += "SetUserData calls: " + std::to_string(MaxUserDataService::SetUserDataCallCount()) + "\n";
    return text;
}

std::string MaxUserDataDevPanel::ForceApply() {
    return MaxUserDataService::ResultName(MaxUserDataService::ForceApply());
}
