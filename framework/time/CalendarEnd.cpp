/*
 * Supplies the range test and the once-only error lines behind the header's templates. Add asks
 * Fits first, and only a sum that would leave the calendar reaches Report, which hands back the
 * edge it was given. Both report functions share one set of names, emptied when the engine is
 * destroyed.
 */
#include "framework/time/CalendarEnd.h"

#include <set>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"

namespace CalendarEnd {

namespace {

// The places that already wrote their line in this engine's run: a window or a countdown asked
// for every frame says it once.
std::set<std::string>& Reported() {
    static std::set<std::string> reported;
    // A static initializer runs once, so the clearing handler is added a single time.
    static const bool watching = [] {
        platform::Engine::destroyed().Add(+[] { Reported().clear(); });
        return true;
    }();
    (void)watching;
    return reported;
}

}  // namespace

platform::DateTime LastMoment(platform::DateTime from) {
    return platform::DateTime::SpecifyKind(platform::DateTime::MaxValue(), from.Kind());
}

bool Fits(platform::DateTime from, platform::TimeSpan span) {
    const int64_t ticks = span.Ticks();
    // Compares distances instead of adding, because the sum itself could overflow 64 bits. From
    // tick 100, a span of -100 fits and lands on tick 0, while -101 does not.
    return ticks >= 0 ? ticks <= platform::DateTime::MaxTicks - from.Ticks() : ticks >= -from.Ticks();
}

platform::DateTime Report(platform::DateTime from, const std::string& what, platform::DateTime edge) {
    if (Reported().insert(what).second)
        platform::Debug::LogError(what + " from " + from.ToString("O") +
                                  " lies past the calendar's end; it stands at " + edge.ToString("O"));
    return edge;
}

int64_t ReportUnix(int64_t from, const std::string& what) {
    if (Reported().insert(what).second)
        platform::Debug::LogError(what + " from Unix second " + std::to_string(from) +
                                  " lies past the calendar's end; it stands at " + std::to_string(LastUnixSecond));
    return LastUnixSecond;
}

}  // namespace CalendarEnd
