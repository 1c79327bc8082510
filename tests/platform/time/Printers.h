#pragma once
// Readable failure messages for the time types.
#include <ostream>

#include "platform/time/DateTime.h"
#include "platform/time/DateTimeOffset.h"
#include "platform/time/TimeSpan.h"

namespace platform {

inline void PrintTo(const DateTime& value, std::ostream* out) {
    *out << value.ToString("o") << " (" << DateTimeKindName(value.Kind()) << ")";
}
inline void PrintTo(const DateTimeOffset& value, std::ostream* out) {
    *out << value.ToString("o");
}
inline void PrintTo(const TimeSpan& value, std::ostream* out) {
    *out << value.ToString();
}

}  // namespace platform
