#pragma once
// Developer panel of the identity the ads user data is given: the stored e-mail and uid beside
// the signed-in account's own e-mail and provider entries, a button that reads the identity
// again, one that copies the stored e-mail, the consent read and the user-data records with a
// button that passes the user data again. A code-built page of the overlay (the panel kit's
// form): a title, a scroll area with the identity, consent and push cards, four buttons and the
// answer line. Every e-mail shown goes through the identity store's mask; only the copy hands
// the full stored address to the clipboard, on the developer's own request, and that copy is
// taken back after a minute when the clipboard still holds it.
#include <optional>
#include <string>

#include "ads/rules/MaxUserDataService.h"
#include "devtools/kit/DevPanelKit.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/time/DateTime.h"

namespace platform {
class Text;
}

class MaxUserDataDevPanel : public platform::Behaviour {
  public:
    static constexpr const char* Title = "MAX User Data (Email)";
    // Seconds of real time a copied e-mail stays on the clipboard.
    static constexpr float ClipboardLifetime = 60.f;

    MaxUserDataDevPanel();

    // The identity card: the stored e-mail (masked) and uid, then the signed-in account's e-mail
    // (masked) and its providers other than the backend's own, "Not signed in" without one.
    std::string DescribeIdentity() const;
    // Reads the identity from the signed-in account again; answers whether it changed.
    bool Refresh();
    // Copies the stored e-mail; false (nothing copied) when none is stored. The clipboard is
    // cleared ClipboardLifetime seconds later when it still holds that text.
    bool CopyStoredEmail();
    // The consent and push cards.
    std::string DescribeUserData() const;
    // Passes the user data again now, even when unchanged; answers the result's description.
    std::string ForceApply();

    static std::string DescribeResult(MaxUserDataService::ApplyResult result);
    // "<color=#8294AE>@HH:mm:ss</color>"; empty when unset.
    static std::string FormatTime(const std::optional<platform::DateTime>& time);
    static std::string BuildIdentityText();
    static std::string BuildConsentText();
    static std::string BuildPushText();

    // The page: built once, refreshed on every show and every 0.5 s of real time while shown.
    void BuildUI() { kit_.BuildUI(); }
    // Rewrites the three cards (nothing before the build).
    void RefreshStatus() { kit_.RefreshStatus(); }
    // The buttons: re-read the signed-in identity, force a push, copy the stored e-mail; each
    // refreshes the cards and answers on the feedback line.
    void OnClickRereadFirebase();
    void OnClickForcePush();
    void OnClickCopyEmail();
    DevPanelKit& kit() { return kit_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Build();
    void WriteCards();

    platform::Ref<platform::Text> _identityText;
    platform::Ref<platform::Text> _consentText;
    platform::Ref<platform::Text> _pushText;
    platform::Ref<platform::Text> _feedbackText;
    DevPanelKit kit_;
};
