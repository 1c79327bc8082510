#pragma once
// The notice dot of the Halloween button. Least form: the dot shows when a Halloween reward can
// be claimed, which needs the Halloween payload (it comes with the Halloween feature); until then
// Refresh keeps the dot hidden.
#include "home/screen/HomeSeasonPass.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

class HalloweenNotify : public HomeNoticeDot {
  public:
    // The dot comes with the screen's view of it (HomeNoticeDot).
    void Refresh() override {
        if (dot) dot->SetActive(false);
    }
};
