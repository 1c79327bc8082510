#pragma once
// Small helpers shared by the home and level screens: tween clean-up and the analytics names of
// the boosters.
#include <string>

#include "platform/tween/Tween.h"
#include "player_data/record/GameDataRecords.h"

class Extentions {
  public:
    // Kills the tween when the handle names one, completing it first when asked; nothing for none.
    static void CheckKillTween(platform::Tween& tween, bool complete = false) {
        if (tween) tween.Kill(complete);
    }

    // The booster's analytics resource name: "add_hole", "clean", "magic_box" ("scissors_new"
    // while the new scissors are switched on), "knit_picker", "paint_brush"; the number for a
    // value outside the enumeration.
    static std::string ExBoosterTypeToMetricove(BoosterType type);
};
