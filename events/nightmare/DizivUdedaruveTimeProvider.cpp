/*
 * Answers what time it is for the event by trying up to three clocks in turn, and offers trusted
 * time on its own. A clock that does not know the time passes the question on; the device clock
 * cannot refuse, so NowUtc always returns a value.
 */
#include "events/nightmare/DizivUdedaruveTimeProvider.h"

#include "events/nightmare/DizivUdedaruveDebug.h"
#include "events/nightmare/DizivUdedaruveServerClock.h"
#include "framework/time/TrustTimeProvider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

platform::DateTime DizivUdedaruveTimeProvider::NowUtc() {
    Source source;
    return NowUtc(source);
}

platform::DateTime DizivUdedaruveTimeProvider::NowUtc(Source& source) {
    platform::DateTime now;
    // Written before each attempt, so on return it names the clock that answered.
    source = Source::Trusted;
    if (DizivUdedaruveDebug::UseTrustTime() && TryGetTrustedUtc(now)) return now;
    source = Source::Server;
    if (DizivUdedaruveServerClock::TryGetNowUtc(now)) return now;
    source = Source::Device;
    return platform::DateTime::UtcNow();
}

int64_t DizivUdedaruveTimeProvider::NowUtcUnix() { return NowUtc().ToUnixTimeSeconds(); }

bool DizivUdedaruveTimeProvider::TryGetTrustedUtc(platform::DateTime& utc) {
    utc = platform::DateTime::MinValue();
    // Only a provider that runs is asked: creating one here would start requests of its own.
    TrustTimeProvider* provider = platform::Engine::Current() ? platform::FindObjectOfType<TrustTimeProvider>() : nullptr;
    if (!provider) return false;
    if (!provider->IsTrusted()) {
        // This call still fails; the request lets a later one succeed.
        provider->RequestTrustedTime();
        return false;
    }
    utc = provider->Now().UtcDateTime();
    return true;
}
