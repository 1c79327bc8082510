#pragma once
// Developer panel of the identity the ads user data is given: the stored e-mail and uid beside
// the signed-in account's own e-mail and provider entries, a button that reads the identity
// again, one that copies the stored e-mail, the consent read and the user-data records with a
// button that passes the user data again. A code-built page of the overlay (the panel kit's
// form): a title, a scroll area with the identity, consent and push cards, four buttons and the
// answer line. Every e-mail shown goes through the identity store's mask; only the copy hands
// the full stored address to the clipboard, on the developer's own request.
#include <string>

#include "devtools/kit/DevPanelKit.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class Text;
}

class MaxUserDataDevPanel : public platform::Behaviour {
  public:
    static constexpr const char* Title = "MAX User Data (Email)";

    MaxUserDataDevPanel();

    // "Stored e-mail: ", "Stored uid: ", "Account e-mail: ", then one "Provider: <id> <e-mail>"
    // line per provider entry; "Signed in: no" without an account.
    std::string DescribeIdentity() const;
    // Reads the identity from the signed-in account again; false when nobody is signed in.
    bool Refresh();
    // Copies the stored e-mail; false (nothing copied) when none is stored.
    bool CopyStoredEmail();
    // The consent read and the user-data service's records: "TCF purposes: " (the raw string,
    // "<none>" when none is stored, "<unreadable>"), "E-mail allowed: yes|no", "Last result: "
    // + name, "Last sent e-mail: " (masked), "Last sent uid: ", "SetUserData calls: " + count.
    std::string DescribeUserData() const;
    // Passes the user data again now, even when unchanged; answers the result's name.
    std::string ForceApply();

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
    std::string DescribeConsent() const;
    std::string DescribePush() const;

    platform::Ref<platform::Text> _identityText;
    platform::Ref<platform::Text> _consentText;
    platform::Ref<platform::Text> _pushText;
    platform::Ref<platform::Text> _feedbackText;
    DevPanelKit kit_;
};
