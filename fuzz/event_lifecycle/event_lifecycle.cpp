// The remote lifecycle values (outside JSON with month-day texts), read as the single and the
// repeatable form. An accepted window starts before it ends and lasts at most a year and two
// days; the record written back and read again gives the same window.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "events/EventCycleRemoteLifecycles.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeSpan.h"
#include "platform/time/TimeZoneInfo.h"
#include "support/FuzzCheck.h"

namespace {

bool Plausible(platform::DateTime start, platform::DateTime end) {
    return start < end && end - start <= platform::TimeSpan::FromDays(368);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A fixed clock and zone, so an input reads the same on every run.
    platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(platform::TimeSpan::FromHours(-5)));
    platform::DeviceClock::SetUtcNow(platform::DateTime(2026, 1, 3, 12, 0, 0, platform::DateTimeKind::Utc));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 16 * 1024) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const EventCycleRemoteSingleData single = EventCycleRemoteSingleData::Parse(text);
    if (single.isValid) {
        FUZZ_CHECK(Plausible(single.StartTimeEvent, single.EndTimeEvent));
        const auto again = EventCycleRemoteSingleData::Parse(platform::JsonUtility::ToJson(single));
        FUZZ_CHECK(again.isValid);
        FUZZ_CHECK(again.eventId == single.eventId);
        FUZZ_CHECK(again.StartTimeEvent == single.StartTimeEvent &&
                   again.EndTimeEvent == single.EndTimeEvent);
    } else {
        FUZZ_CHECK(single.eventId.empty() && single.StartTimeEvent == platform::DateTime());
    }

    const EventCycleRemoteRepeatableData repeat = EventCycleRemoteRepeatableData::Parse(text);
    if (repeat.isValid) {
        for (const auto& cycle : repeat.cycles)
            FUZZ_CHECK(Plausible(cycle.StartTimeEvent, cycle.EndTimeEvent));
        const auto again = EventCycleRemoteRepeatableData::Parse(platform::JsonUtility::ToJson(repeat));
        FUZZ_CHECK(again.isValid);
        FUZZ_CHECK(again.cycles.size() == repeat.cycles.size());
        for (size_t i = 0; i < repeat.cycles.size(); ++i)
            FUZZ_CHECK(again.cycles[i].StartTimeEvent == repeat.cycles[i].StartTimeEvent &&
                       again.cycles[i].EndTimeEvent == repeat.cycles[i].EndTimeEvent);
    } else {
        FUZZ_CHECK(repeat.eventId.empty() && repeat.cycles.empty());
    }
    return 0;
}
