#pragma once
// Tween helpers shared by the home and level screens.
#include "platform/tween/Tween.h"

class Extentions {
  public:
    // Kills the tween when the handle names one, completing it first when asked; nothing for none.
    static void CheckKillTween(platform::Tween& tween, bool complete = false) {
        if (tween) tween.Kill(complete);
    }
};
