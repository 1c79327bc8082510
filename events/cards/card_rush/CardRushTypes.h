#pragma once
// The plain values card rush passes around: which variant runs, the session window it runs in,
// and the weekly schedule's answer.
#include <cstdint>

#include "platform/time/DateTime.h"

enum class CardRushVariant : int32_t { None = 0, Normal = 1, Birthday = 2 };
const char* CardRushVariantName(CardRushVariant variant);

// All fields zero means no card rush. Start and End are the session window, End inclusive; a
// normal session's bounds are device-local date-times, a birthday session's are UTC days handed
// back as device-local date-times.
struct CardRushState {
    CardRushVariant Variant = CardRushVariant::None;
    platform::DateTime Start;
    platform::DateTime End;
    // The season week of a normal session; 0 for a birthday session.
    int32_t WeekNumber = 0;

    bool IsActive() const { return Variant != CardRushVariant::None; }
};

struct CardRushActiveWindow {
    platform::DateTime Start;
    platform::DateTime End;
    int32_t WeekNumber = 0;
};
