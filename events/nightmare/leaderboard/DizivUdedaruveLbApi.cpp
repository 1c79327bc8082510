/*
 * Sorts leaderboard errors, hands out the API implementation in use and waits for an answer within
 * a time limit.
 */
#include "events/nightmare/leaderboard/DizivUdedaruveLbApi.h"

#include <cmath>
#include <utility>

#include "platform/engine/Time.h"

bool DizivUdedaruveLbResult::IsRetryable(DizivUdedaruveLbError error) {
    return error == DizivUdedaruveLbError::Offline || error == DizivUdedaruveLbError::RateLimited ||
           error == DizivUdedaruveLbError::Server;
}

DizivUdedaruveLbResult DizivUdedaruveLbResult::Fail(DizivUdedaruveLbError error, std::optional<std::string> code) {
    DizivUdedaruveLbResult result;
    result.Error = error;
    result.Code = std::move(code);
    return result;
}

namespace {
IDizivUdedaruveLbApi* installed = nullptr;
}  // namespace

// An installed implementation wins over the HTTP one. A reference taken earlier does not follow a
// later SetCurrent.
IDizivUdedaruveLbApi& DizivUdedaruveLbApi::Current() {
    if (installed) return *installed;
    static DizivUdedaruveLbHttpApi http;
    return http;
}

void DizivUdedaruveLbApi::SetCurrent(IDizivUdedaruveLbApi* api) { installed = api; }

platform::Routine DizivUdedaruveLbApi::WaitUntilDone(std::function<bool()> isDone, float timeoutSeconds) {
    // Every wait has a bound: a time-out that is not a finite number waits the default.
    if (!std::isfinite(timeoutSeconds)) timeoutSeconds = WaitTimeoutSeconds;
    // A NaN limit would make the comparison below false forever. A limit of zero or less still
    // asks isDone once, then ends.
    const double start = platform::Time::realtimeSinceStartupAsDouble();
    // An empty isDone never counts as done, so the full limit is waited.
    while (!(isDone && isDone())) {
        if (platform::Time::realtimeSinceStartupAsDouble() - start >= timeoutSeconds) co_return;
        co_await platform::WaitForNextFrame{};
    }
}
