#pragma once
// The screen orientation the kit lays its screens out for, a persistent kit enum under
// "orientation" kept as the value's name ("Landscape", "Portrait"), default Portrait. Every read goes
// to the store; every set writes and flushes. The reference screens of the per-aspect-ratio tables
// (KitScaleCanvas, KitScaleObject, KitPositionObject) and their nearest-ratio pick live here too.
#include <cstdint>
#include <string>
#include <vector>

enum class KitOrientation : int32_t { Landscape = 0, Portrait = 1 };

// Reference screens: long side x short side and the ratio in the name.
enum class KitSize : int32_t {
    Size_2732x2048_4x3 = 0,
    Size_1920x1080_16x9 = 1,
    Size_2160x1080_18x9 = 2,
    Size_2280x1080_19x9 = 3,
    Size_2400x1080_20x9 = 4,
    Size_2520x1080_21x9 = 5,
    Size_2640x1080_22x9 = 6,
    Size_2880x1080_24x9 = 7,
};

class KitSizeConverted {
  public:
    static constexpr const char* OrientationKey = "orientation";

    // A stored text that is neither a name nor the number of a value is logged as an error and
    // reads as the fallback: a bad entry must not stop the screens from laying out.
    static KitOrientation Orientation();
    static void SetOrientation(KitOrientation orientation);

    // Portrait: long side / short side; Landscape: short / long. A value outside the table gives 1.
    static float GetRatio(KitSize size);
    // The name of the value ("Size_1920x1080_16x9"); the number for a value outside the table.
    static std::string Name(KitSize size);

    // The index of the entry whose reference ratio is nearest to the screen's height / width; a
    // later entry wins only when strictly nearer (the first wins ties). -1 for an empty list or a
    // screen without size.
    static int NearestIndex(const std::vector<KitSize>& screens);
    // The same over a table whose entries have a `screen`.
    template <class Entry>
    static int NearestEntry(const std::vector<Entry>& entries) {
        std::vector<KitSize> screens;
        screens.reserve(entries.size());
        for (const Entry& e : entries) screens.push_back(e.screen);
        return NearestIndex(screens);
    }
};
