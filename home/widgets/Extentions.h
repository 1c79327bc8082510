#pragma once
// Small helpers shared by the home and level screens: tween clean-up, a text guard, a time text
// and the analytics names of the boosters and the ad formats.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/tween/Tween.h"
#include "player_data/record/GameDataRecords.h"

namespace platform {
class Text;
}

class Extentions {
  public:
    // Kills the tween when the handle names one, completing it first when asked; nothing for none.
    static void CheckKillTween(platform::Tween& tween, bool complete = false) {
        if (tween) tween.Kill(complete);
    }

    // Sets the text when the component exists and the text is not empty; answers whether it did.
    static bool CheckSetString(platform::Text* text, std::string_view value);

    // "HH:MM:SS" with the hours not wrapped at 24 (a day and an hour is "25:00:00"); a negative
    // count is shown as zero.
    static std::string GetHoursBySeconds(int64_t seconds);

    // The analytics name of an ad format, compared in lower case: "rewarded" is "video_reward",
    // "inter" is "interstitial", anything else comes back unchanged.
    static std::string ExAdFormat2Metricove(std::string_view format);

    // The booster's analytics resource name: "add_hole", "clean", "magic_box" ("scissors_new"
    // while the new scissors are switched on), "knit_picker", "paint_brush"; the number for a
    // value outside the enumeration.
    static std::string ExBoosterTypeToMetricove(BoosterType type);
};
