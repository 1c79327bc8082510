#pragma once
// Developer panel of the identity the ads user data is given: the stored e-mail and uid beside
// the signed-in account's own e-mail and provider entries, a button that reads the identity
// again, one that copies the stored e-mail, the consent read and the user-data records with a
// button that passes the user data again. Least form: the panel's texts and actions; the
// screen that shows them comes with the developer tools. Every e-mail shown goes through the
// identity store's mask; only the copy hands the full stored address to the clipboard, on the
// developer's own request.
#include <string>

#include "platform/engine/Component.h"

class MaxUserDataDevPanel : public platform::Behaviour {
  public:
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
};
