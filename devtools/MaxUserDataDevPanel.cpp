/*
 * Shows which identity the ads user data is built from and what the mediation SDK was last given,
 * as three rich-text cards with buttons that act on them. The static text builders read the
 * identity store, the auth service, the consent state and the push records afresh on each call and
 * keep nothing. The panel kit drives the page: it gets a builder and a refresher in the
 * constructor, and Awake, OnEnable and OnDisable only pass the component's life cycle on to it.
 * Actions first change the store or push the data, then rewrite the cards, so the cards show the
 * state after the action. A copied e-mail is handed to a separate object that outlives the page
 * and clears the clipboard later.
 */
#include "devtools/MaxUserDataDevPanel.h"

#include <cstdio>
#include <exception>
#include <optional>

#include "platform/engine/Clipboard.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/services/Services.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player_data/account/AuthService.h"
#include "player_data/account/UserIdentityStore.h"

namespace {

// An e-mail as the cards show it: masked, then as a text value (grey "(empty)" when none).
std::string MaskedValue(const std::string& email) {
    // The empty case is tested before masking, so a missing address gets the kit's placeholder and
    // not a masked form of nothing.
    if (email.empty()) return DevPanelKit::Value(std::nullopt);
    return DevPanelKit::Value(UserIdentityStore::Mask(email));
}

// An unset e-mail and an empty one read the same on the card.
std::string MaskedValue(const std::optional<std::string>& email) {
    return MaskedValue(email.value_or(std::string()));
}

// The backend's own entry in a provider list is no sign-in method.
bool IsBackendEntry(const std::string& providerId) {
    // The entry can carry either name, the literal or the platform's constant, so both are
    // filtered.
    return providerId == "firebase" || providerId == platform::AuthProviderIds::kService;
}

// Joins the sign-in methods as "id (masked e-mail)", leaving the bracket out when the entry has no
// e-mail. Ids and addresses are escaped because the result goes into a rich-text card, where a
// stray tag would change the formatting.
std::string ProviderList(const platform::AuthUser& user) {
    std::string list;
    for (const platform::AuthProviderInfo& entry : user.providers) {
        // Skipped before the separator is added. The comma depends on the list built so far and
        // not on the loop position, so a skipped first entry leaves no leading ", ".
        if (IsBackendEntry(entry.providerId)) continue;
        if (!list.empty()) list += ", ";
        list += DevPanelKit::Escape(entry.providerId);
        if (!entry.email.empty()) list += " (" + DevPanelKit::Escape(UserIdentityStore::Mask(entry.email)) + ")";
    }
    // Also reached with a non-empty provider array, when the backend's own entries were all it
    // held.
    return list.empty() ? DevPanelKit::Value(std::nullopt) : list;
}

// Takes a copied e-mail back off the clipboard a while later, unless something else was copied
// over it. Lives on its own object, so hiding or closing the page does not cancel it.
class ClipboardExpiry : public platform::Behaviour {
  public:
    // Starts the countdown for a text just copied, or restarts it when one is already running.
    // With 60 seconds, a copy at 0 s and another at 40 s lead to one check at 100 s, against the
    // second text.
    static void Schedule(std::string text, float seconds) {
        ClipboardExpiry* expiry = current_.Get();
        if (!expiry) {
            platform::GameObject* go = platform::GameObject::Create("DevToolClipboardExpiry");
            // Keeps the countdown alive across scene changes; otherwise loading a scene would
            // destroy the object and leave the address on the clipboard.
            platform::Object::DontDestroyOnLoad(go);
            expiry = go->AddComponent<ClipboardExpiry>();
            current_ = expiry;
        }
        // The earlier countdown must stop before text_ is replaced: it compares with text_ when it
        // wakes, so it would clear the newer copy too early.
        if (expiry->routine_) expiry->StopCoroutine(expiry->routine_);
        expiry->text_ = std::move(text);
        expiry->routine_ = expiry->StartCoroutine(expiry->ClearLater(seconds));
    }

  private:
    platform::Routine ClearLater(float seconds) {
        // Real time, so a paused or slowed game does not lengthen the stay on the clipboard.
        const platform::WaitForSecondsRealtime wait{seconds};
        co_await wait;
        // Clears only on an exact match, so anything the user copied in the meantime stays.
        if (platform::Clipboard::GetText() == text_) platform::Clipboard::Clear();
        text_.clear();
        routine_ = {};
        // The object exists for one countdown only. Once it is gone current_ reads as null, and
        // the next Schedule creates a new one.
        platform::Object::Destroy(&gameObject());
    }

    static inline platform::Ref<ClipboardExpiry> current_;
    std::string text_;
    platform::RoutineHandle routine_;
};

}  // namespace

// ---------------------------------------------------------------- texts

std::string MaxUserDataDevPanel::DescribeResult(MaxUserDataService::ApplyResult result) {
    using R = MaxUserDataService::ApplyResult;
    // Results without a case of their own fall to the default and read as not run.
    switch (result) {
        case R::Sent: return "<color=#4ADE80>Sent (SetUserData called)</color>";
        case R::Cleared: return "<color=#F1A43C>Cleared (SetUserData(null))</color>";
        case R::SkippedNoEmail: return "<color=#F87171>Skipped - no email</color>";
        case R::SkippedConsentDenied: return "<color=#F87171>Skipped - blocked by TCF consent</color>";
        case R::SkippedDuplicate: return "Skipped - same as last push (MAX already has it)";
        default: return "Not run yet";
    }
}

// Hours, minutes and seconds are padded to two digits: 9:05:07 gives "@09:05:07". That is eight
// characters and a terminator, within the 16-byte buffer.
std::string MaxUserDataDevPanel::FormatTime(const std::optional<platform::DateTime>& time) {
    if (!time) return std::string();
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", time->Hour(), time->Minute(), time->Second());
    return std::string("<color=#8294AE>@") + buffer + "</color>";
}

std::string MaxUserDataDevPanel::BuildIdentityText() {
    std::string text = "<b><color=#4FE0CC>STORED (UserIdentityStore)</color></b>\n";
    text += "Email: " + MaskedValue(UserIdentityStore::Email()) + "\n";
    text += "UID:   " + DevPanelKit::Value(UserIdentityStore::UserId()) + "\n";
    text += "\n";
    text += "<b><color=#4FE0CC>FIREBASE</color></b>\n";
    // Only the account read is guarded. If it throws, the stored half above is already in the text
    // and the card still appears, with the escaped error in place of the account lines.
    try {
        const std::optional<platform::AuthUser> user = AuthService::Instance().CurrentUser();
        if (!user) {
            text += "Not signed in\n";
        } else {
            text += "Email: " + MaskedValue(user->email) + "\n";
            text += "Providers: " + ProviderList(*user) + "\n";
        }
    } catch (const std::exception& error) {
        text += "<color=#F87171>Read failed: " + DevPanelKit::Escape(error.what()) + "</color>\n";
    }
    return text;
}

std::string MaxUserDataDevPanel::BuildConsentText() {
    // Three states: unset means the read failed, empty means no consent string applies, and any
    // other text is shown as it was read.
    std::optional<std::string> raw;
    bool allowed = false;
    MaxUserDataService::GetConsentDebugInfo(raw, allowed);
    std::string text = "<b><color=#F1A43C>CONSENT (IABTCF_PurposeConsents)</color></b>\n";
    text += "Raw: ";
    if (!raw) text += "<color=#F87171>read failed</color>";
    else if (raw->empty()) text += "(empty) = outside EEA / TCF not applicable";
    else text += DevPanelKit::Escape(*raw);
    text += "\n";
    // A failed read shows as not allowed, whatever the flag says.
    text += "Email allowed: " + DevPanelKit::YesNo(raw && allowed) + "\n";
    return text;
}

std::string MaxUserDataDevPanel::BuildPushText() {
    bool sdkReady = false;
    // An exception from the mediation service counts as "not initialised", so the rest of the card
    // can still be written.
    try {
        sdkReady = platform::Services::Mediation().IsInitialized();
    } catch (...) {
        sdkReady = false;
    }
    std::string text = "<b><color=#4D92F1>PUSH TO MAX</color></b>\n";
    text += "MaxUserDataService init: " + DevPanelKit::YesNo(MaxUserDataService::IsInitialized()) + "\n";
    text += "MAX SDK init: " + DevPanelKit::YesNo(sdkReady) + "\n";
    text += "Last Apply: " + DescribeResult(MaxUserDataService::LastResult()) + " " +
            FormatTime(MaxUserDataService::LastResultAt()) + "\n";
    text += "SetUserData calls: " + std::to_string(MaxUserDataService::SetUserDataCallCount()) + "\n";
    text += "\n";
    text += "<b>Last SetUserData payload</b> " + FormatTime(MaxUserDataService::LastSentAt()) + "\n";
    text += "Email: " + MaskedValue(MaxUserDataService::LastSentEmail()) + "\n";
    const std::optional<std::string>& uid = MaxUserDataService::LastSentUserId();
    // An unset uid is passed on as unset, not as an empty text. The view points into the string
    // behind uid, so uid has to stay alive until Value returns.
    text += "UID:   " + DevPanelKit::Value(uid ? std::optional<std::string_view>(*uid) : std::nullopt) + "\n";
    return text;
}

// ---------------------------------------------------------------- operations

std::string MaxUserDataDevPanel::DescribeIdentity() const {
    return BuildIdentityText();
}

// Reads the account into the identity store before redrawing. RefreshStatus alone redraws from
// what the store already holds.
bool MaxUserDataDevPanel::Refresh() {
    const bool changed = UserIdentityStore::RefreshFromCurrentUser();
    RefreshStatus();
    return changed;
}

bool MaxUserDataDevPanel::CopyStoredEmail() {
    // One local copy serves both the clipboard and the later comparison, so a change in the store
    // in between cannot make them differ.
    const std::string email = UserIdentityStore::Email();
    if (email.empty()) return false;
    platform::Clipboard::SetText(email);
    ClipboardExpiry::Schedule(email, ClipboardLifetime);
    return true;
}

std::string MaxUserDataDevPanel::DescribeUserData() const {
    return BuildConsentText() + BuildPushText();
}

std::string MaxUserDataDevPanel::ForceApply() {
    const MaxUserDataService::ApplyResult result = MaxUserDataService::ForceApply();
    RefreshStatus();
    return DescribeResult(result);
}

// ---------------------------------------------------------------- the page

MaxUserDataDevPanel::MaxUserDataDevPanel() : kit_(*this, DevPanelKind::MaxUserData, Title) {
    // The callbacks capture this, which works because kit_ is a member and goes away with the
    // panel. They are set here so that they are in place before Awake asks the kit to build.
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
    // Columns are 430 apart for buttons 410 wide, and rows 100 apart for a height of 80, which
    // leaves a gap of 20 both ways.
    const platform::Vector2 size{410, 80};
    // Redraws the cards only; the button beside it is the one that reads the account again.
    kit_.CreateButton("BtnRefresh", "Refresh", {-215, -200}, size, [this] { RefreshStatus(); }, *colours.neutralButton);
    kit_.CreateButton("BtnRereadFirebase", "Re-read Firebase", {215, -200}, size, [this] { OnClickRereadFirebase(); },
                      *colours.neutralButton);
    kit_.CreateButton("BtnForcePush", "Force push to MAX", {-215, -300}, size, [this] { OnClickForcePush(); },
                      *colours.primaryButton);
    kit_.CreateButton("BtnCopyEmail", "Copy email", {215, -300}, size, [this] { OnClickCopyEmail(); },
                      *colours.accentButton);
    platform::Text* feedback = kit_.CreateText("Feedback", "", {0, -410}, {840, 80}, 30);
    feedback->SetAlignment(platform::TextAlignment::Top);
    // A long answer runs on below the 80-high box instead of being cut; the top alignment keeps
    // its first line in place.
    feedback->SetOverflowMode(platform::TextOverflowMode::Overflow);
    _feedbackText = feedback;
    kit_.SetFeedbackLabel(feedback);
}

void MaxUserDataDevPanel::WriteCards() {
    // Each reference is checked by itself, so a call before Build, or after a card is destroyed,
    // skips that card and still writes the others.
    if (platform::Text* card = _identityText.Get()) card->SetText(BuildIdentityText());
    if (platform::Text* card = _consentText.Get()) card->SetText(BuildConsentText());
    if (platform::Text* card = _pushText.Get()) card->SetText(BuildPushText());
}

void MaxUserDataDevPanel::OnClickRereadFirebase() {
    const bool changed = Refresh();
    kit_.SetFeedback(changed ? "Re-read Firebase: data changed -> pushed to MAX again" : "Re-read Firebase: no change");
}

void MaxUserDataDevPanel::OnClickForcePush() {
    // Calls the service directly and not this class's ForceApply, because the raw result is needed
    // below: every outcome but Sent, Cleared included, sets the same feedback flag as a failed
    // copy.
    const MaxUserDataService::ApplyResult result = MaxUserDataService::ForceApply();
    RefreshStatus();
    kit_.SetFeedback("Force push: " + DescribeResult(result), result != MaxUserDataService::ApplyResult::Sent);
}

void MaxUserDataDevPanel::OnClickCopyEmail() {
    if (!CopyStoredEmail()) {
        kit_.SetFeedback("No email to copy", true);
        return;
    }
    kit_.SetFeedback("Email copied to clipboard");
}
