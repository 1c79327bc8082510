#pragma once
// The screen orientation the kit lays its screens out for, a persistent kit enum under
// "orientation" kept as the value's name ("Landscape", "Portrait"), default Portrait. Every read goes
// to the store; every set writes and flushes. The per-aspect-ratio scale tables that read it come
// with the kit's layout components.
#include <cstdint>

enum class KitOrientation : int32_t { Landscape = 0, Portrait = 1 };

class KitSizeConverted {
  public:
    static constexpr const char* OrientationKey = "orientation";

    // A stored text that is neither a name nor the number of a value is logged as an error and
    // reads as the fallback: a bad entry must not stop the screens from laying out.
    static KitOrientation Orientation();
    static void SetOrientation(KitOrientation orientation);
};
