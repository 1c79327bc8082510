#pragma once
// The notice dot of the Halloween button: shown while the event is open, its clock is sound, its
// time is not over and a reached pumpkin waits to be smashed.
#include "home/screen/HomeSeasonPass.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

class HalloweenNotify : public HomeNoticeDot {
  public:
    // Refreshed at least once (a refresh on enabling waits for the first one while a level
    // starts up).
    bool hasRefreshed = false;

    // The dot comes with the screen's view of it (HomeNoticeDot).
    void Refresh() override;
    // Whether the dot should show now.
    static bool ShouldShow();

  protected:
    void OnEnable() override;
};
