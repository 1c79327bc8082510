#pragma once
// The nightmare event's button on the home screen: time left, rank and a dot with the number of
// claimable milestones while the event runs, a finished look after the window closed until the
// end flow completes. A tap opens the board or, after the end, starts the end flow. The token fly
// after a won nightmare run lands on it.
#include "framework/bases/AbstractHomeIcon.h"
#include "platform/engine/Routine.h"

class DizivUdedaruveHomeIcon : public AbstractHomeIcon {
  public:
    void InitHomeIcon() override;
    void OnShowHomeIcon(HomeStartPhase phase) override;
    void Refresh();
    platform::Routine PlayTokenFly();

    // The scene's icon, found also when it is inactive; none without one.
    static DizivUdedaruveHomeIcon* Find();
};
