// The timestamp web service's reply body as the cycle manager reads it: whatever the text, reading
// never throws; an accepted answer is a UTC instant no earlier than the build date, whose Unix
// seconds are the reply's own, and reading the same text again gives the same answer.
#include <cstddef>
#include <cstdint>
#include <string>

#include "events/EventCycleManager.h"
#include "platform/time/DateTime.h"
#include "support/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    platform::DateTime utc;
    std::string error;
    const bool accepted = EventCycleManager::TryReadServerTimestamp(body, utc, error);
    if (accepted) {
        FUZZ_CHECK(utc.Kind() == platform::DateTimeKind::Utc);
        FUZZ_CHECK(utc.ToUnixTimeSeconds() >= EventCycleManager::kBuildDateUnixSeconds);
        platform::DateTime again;
        std::string againError;
        FUZZ_CHECK(EventCycleManager::TryReadServerTimestamp(body, again, againError));
        FUZZ_CHECK(again == utc);
    } else {
        FUZZ_CHECK(!error.empty());
    }
    return 0;
}
