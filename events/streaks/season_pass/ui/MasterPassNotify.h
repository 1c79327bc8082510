#pragma once
// The notice dot of the pass button: it stays hidden (the pass board's own markers show what can
// be claimed), on enabling, on every refresh, and whatever tokens are about to be counted in.
#include <cstdint>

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
    // Whether the dot would show with these tokens counted in: never.
    static bool EnableNotify(int32_t /*fakeToken*/) { return false; }

  protected:
    void OnEnable() override { Refresh(); }
};
