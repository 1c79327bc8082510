#include "devtools/MaxUserDataDevPanel.h"

#include <optional>

#include "ads/rules/MaxUserDataService.h"
#include "platform/engine/Clipboard.h"
#include "platform/engine/Debug.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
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

std::string MaxUserDataDevPanel::DescribeConsent() const {
    std::optional<std::string> raw;
    bool allowed = false;
    MaxUserDataService::GetConsentDebugInfo(raw, allowed);
    std::string text = "TCF purposes: " + (!raw ? std::string("<unreadable>") : raw->empty() ? "<none>" : *raw) + "\n";
    text += std::string("E-mail allowed: ") + (allowed ? "yes" : "no") + "\n";
    return text;
}

std::string MaxUserDataDevPanel::DescribePush() const {
    std::string text = std::string("Last result: ") + MaxUserDataService::ResultName(MaxUserDataService::LastResult()) + "\n";
    text += "Last sent e-mail: " + UserIdentityStore::Mask(MaxUserDataService::LastSentEmail()) + "\n";
    text += "Last sent uid: " + MaxUserDataService::LastSentUserId().value_or("<none>") + "\n";
    text += "SetUserData calls: " + std::to_string(MaxUserDataService::SetUserDataCallCount()) + "\n";
    return text;
}

std::string MaxUserDataDevPanel::DescribeUserData() const {
    return DescribeConsent() + DescribePush();
}

std::string MaxUserDataDevPanel::ForceApply() {
    return MaxUserDataService::ResultName(MaxUserDataService::ForceApply());
}

// ---------------------------------------------------------------- the page

MaxUserDataDevPanel::MaxUserDataDevPanel() : kit_(*this, DevPanelKind::MaxUserData, Title) {
    kit_.SetBuilder([this] { Build(); });
    kit_.SetRefresher([this] { WriteCards(); });
}

void MaxUserDataDevPanel::Awake() {
    kit_.BuildUI();
}

void MaxUserDataDevPanel::OnEnable() {
    kit_.OnShow();
}

void MaxUserDataDevPanel::OnDisable() {
    kit_.OnHide();
}

void MaxUserDataDevPanel::Build() {
    const DevPanelPalette& colours = kit_.palette();
    platform::RectTransform* content = kit_.CreateScrollArea("ContentScroll", {0, 355}, {880, 1010});
    _identityText = kit_.CreateCard(*content, "IdentityCard", 30);
    _consentText = kit_.CreateCard(*content, "ConsentCard", 30);
    _pushText = kit_.CreateCard(*content, "PushCard", 30);
    const platform::Vector2 size{410, 80};
    kit_.CreateButton("BtnRefresh", "Refresh", {-215, -200}, size, [this] { RefreshStatus(); }, *colours.neutralButton);
    kit_.CreateButton("BtnRereadFirebase", "Re-read Firebase", {215, -200}, size, [this] { OnClickRereadFirebase(); },
                      *colours.neutralButton);
    kit_.CreateButton("BtnForcePush", "Force push to MAX", {-215, -300}, size, [this] { OnClickForcePush(); },
                      *colours.primaryButton);
    kit_.CreateButton("BtnCopyEmail", "Copy email", {215, -300}, size, [this] { OnClickCopyEmail(); },
                      *colours.accentButton);
    platform::Text* feedback = kit_.CreateText("Feedback", "", {0, -410}, {840, 80}, 30);
    feedback->SetAlignment(platform::TextAlignment::Top);
    feedback->SetOverflowMode(platform::TextOverflowMode::Overflow);
    _feedbackText = feedback;
    kit_.SetFeedbackLabel(feedback);
}

void MaxUserDataDevPanel::WriteCards() {
    // The texts are plain; escaped so that "<empty>" and the like show as written.
    if (platform::Text* card = _identityText.Get()) card->SetText(DevPanelKit::Escape(DescribeIdentity()));
    if (platform::Text* card = _consentText.Get()) card->SetText(DevPanelKit::Escape(DescribeConsent()));
    if (platform::Text* card = _pushText.Get()) card->SetText(DevPanelKit::Escape(DescribePush()));
}

void MaxUserDataDevPanel::OnClickRereadFirebase() {
    const bool changed = UserIdentityStore::RefreshFromCurrentUser();
    RefreshStatus();
    kit_.SetFeedback(changed ? "Re-read Firebase: data changed -> pushed to MAX again" : "Re-read Firebase: no change");
}

void MaxUserDataDevPanel::OnClickForcePush() {
    const MaxUserDataService::ApplyResult result = MaxUserDataService::ForceApply();
    RefreshStatus();
    kit_.SetFeedback(std::string("Force push: ") + MaxUserDataService::ResultName(result),
                     result != MaxUserDataService::ApplyResult::Sent);
}

void MaxUserDataDevPanel::OnClickCopyEmail() {
    if (!CopyStoredEmail()) {
        kit_.SetFeedback("No email to copy", true);
        return;
    }
    kit_.SetFeedback("Email copied to clipboard");
}
