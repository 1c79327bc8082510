#pragma once
// The game's no-connection prompt: the level flow's popup, behind the remote switch and the
// entry scene's go-ahead.
#include "framework/net/NoConnectionService.h"

class NoConnectionPopup;

class RuviNoConnectionService : public NoConnectionService {
  public:
    static constexpr const char* NO_CONNECTION_REMOTE = "no_connection_popup";

    // The scene's no-connection popup.
    platform::Ref<NoConnectionPopup> popUp;

    // The remote switch "no_connection_popup".
    bool IsEnable();
    // The remote switch, and the entry scene has got as far as allowing the prompt.
    bool IsAllowedToShow() override;
    // Shows the popup unless it is already open.
    void ShowNoConnectionPopUp() override;
};
