#include "devtools/MaxUserDataDevPanel.h"

#include <optional>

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
