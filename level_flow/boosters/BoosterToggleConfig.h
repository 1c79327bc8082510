#pragma once
// The remote booster switches: which booster buttons show and which scissors variant is in
// force, from the remote value "booster_config" (a JSON object of switch key -> bool).
//
// The booster buttons read the visibility of their type, the booster manager, the price and the
// analytics names the scissors variant, the waiting area its add button's switch.
//
// Nothing is cached: every Current() reads the remote value and parses it again, so a fetch that
// lands mid-run takes effect on the next read.
#include <array>
#include <map>
#include <string>
#include <string_view>

#include "player_data/record/GameDataRecords.h"

class BoosterToggleConfig {
  public:
    // Switch key -> on. Always holds the seven keys.
    using SwitchMap = std::map<std::string, bool, std::less<>>;

    static constexpr const char* RemoteKey = "booster_config";

    static constexpr const char* Hammer = "hammer";
    static constexpr const char* ScissorsOld = "scissors_old";
    static constexpr const char* ScissorsNew = "scissors_new";
    static constexpr const char* Broom = "broom";
    static constexpr const char* AddBox = "add_box";
    static constexpr const char* KnitPicker = "knit_picker";
    static constexpr const char* PaintBrush = "paint_brush";
    static constexpr std::array<const char*, 7> Keys = {Hammer,  ScissorsOld, ScissorsNew, Broom,
                                                        AddBox,  KnitPicker,  PaintBrush};

    // hammer, scissors_old, broom and add_box on; scissors_new, knit_picker and paint_brush off.
    static SwitchMap CreateDefault();
    // The defaults, overridden by every key present under exactly its name (letter case counts)
    // with a JSON boolean value. Blank text, text that is not a JSON object (an array, null) and
    // unreadable text give the defaults, silently; a value of another JSON type keeps its default.
    static SwitchMap Parse(std::string_view text);
    // The parsed remote value; the defaults while the remote-value service is unavailable.
    static SwitchMap Current();

    // Whether the button of the booster shows: AddSlot "hammer", Clean "broom", MagicBox
    // "scissors_old" or "scissors_new", KnitPicker "knit_picker", PaintBrush "paint_brush"; any
    // other value false. A key missing from the map reads as off.
    static bool IsButtonVisible(const SwitchMap& map, BoosterType type);

    // The new scissors are in force only when "scissors_new" is on and "scissors_old" is off:
    // the old scissors win when both are on.
    static bool IsScissorsNewActive(const SwitchMap& map);
    static bool IsScissorsNewActive();

    // The remote switch "add_box" (default on): off, the waiting area shows no add button.
    static bool IsAddBoxEnabled(const SwitchMap& map);
    static bool IsAddBoxEnabled();
};
