#pragma once
// The notice dot of the pass button. Least form: the dot shows when a pass reward can be claimed,
// which needs the pass's reward board (it comes with the season passes); until then Refresh
// keeps the dot hidden.
#include "home/screen/HomeSeasonPass.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

class MasterPassNotify : public HomeNoticeDot {
  public:
    // The dot comes with the screen's view of it (HomeNoticeDot).
    void Refresh() override {
        if (dot) dot->SetActive(false);
    }
};
