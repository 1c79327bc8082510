/*
 * Each refresh settles the verdict in a fixed order, and the first test that applies decides: the
 * developer switch, then agreement with trusted time, then the stored last valid time. An accepted
 * clock also feeds the stored time that later refreshes compare with, so a refused reading must
 * not be persisted. Asking for the time refreshes first, so callers need no refresh of their own.
 */
#include "events/seasonal/SeasonalClockGuard.h"

#include <charconv>
#include <cstdlib>
#include <exception>
#include <string>

#include "framework/time/TrustTimeProvider.h"
#include "gameplay/TempData.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTimeOffset.h"

namespace {

// Both sides are Unix seconds, so the time zone plays no part. A gap of 59 seconds agrees, 60 does
// not. False also covers trusted time not being there yet, so it refuses nothing by itself.
bool TrustedTimeAgrees() {
    if (!TrustTimeProvider::Exists()) return false;
    TrustTimeProvider* trusted = TrustTimeProvider::Instance();
    if (!trusted || !trusted->IsTrusted()) return false;
    const int64_t device = platform::DateTime::UtcNow().ToUnixTimeSeconds();
    const int64_t server = trusted->Now().ToUnixTimeSeconds();
    return std::llabs(device - server) < SeasonalClockGuard::TrustedAgreementSeconds;
}

}  // namespace

// The build test comes first, so a switch left in the store has no effect outside developer
// builds.
bool SeasonalClockGuard::IsBypassingTimeCheat() const {
    if (!platform::Application::isDevelopmentBuild()) return false;
    const platform::DeviceStore* store = platform::Engine::CurrentStore();
    return store && store->GetInt(bypassKey_, 0) == 1;
}

void SeasonalClockGuard::SetBypassTimeCheat(bool on) {
    if (!platform::Application::isDevelopmentBuild()) return;
    if (platform::DeviceStore* store = platform::Engine::CurrentStore()) {
        store->SetInt(bypassKey_, on ? 1 : 0);
        store->Flush();
    }
    // Turning the switch on lifts the refusal at once; turning it off leaves the verdict to the
    // next refresh.
    if (on) {
        TempData::IsTimeSkipper = false;
        isTimeInvalid_ = false;
    }
}

void SeasonalClockGuard::RefreshTimeState() {
    if (IsBypassingTimeCheat()) {
        isTimeInvalid_ = false;
        return;
    }
    const int64_t nowUnix = platform::DateTime::Now().ToUnixTimeSeconds();
    if (TrustedTimeAgrees()) {
        isTimeInvalid_ = false;
        TempData::IsTimeSkipper = false;
        PersistValidNow(nowUnix);
        return;
    }
    // With a stored 1000, a reading of 995 still passes and 994 is refused. A stored 0 means
    // nothing to compare with, so the clock is accepted.
    const int64_t last = ReadLastValidNowUnix();
    if (last > 0 && nowUnix < last - BackwardJumpToleranceSeconds) {
        isTimeInvalid_ = true;
        TempData::IsTimeSkipper = true;
        return;
    }
    // The clock is valid again: lift the refusal this guard raised, or every feature reading the
    // shared flag would stay blocked until trusted time arrives.
    if (isTimeInvalid_) TempData::IsTimeSkipper = false;
    isTimeInvalid_ = false;
    PersistValidNow(nowUnix);
}

int64_t SeasonalClockGuard::ReadLastValidNowUnix() const {
    const platform::DeviceStore* store = platform::Engine::CurrentStore();
    if (!store || !store->HasKey(lastValidKey_)) return 0;
    const std::string text = store->GetString(lastValidKey_);
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check matters: from_chars alone would read "12x" as 12.
    if (error != std::errc() || end != text.data() + text.size()) return 0;
    return value;
}

void SeasonalClockGuard::PersistValidNow(int64_t nowUnix) {
    // The first call of a run writes at once because the field starts at 0; after a write at 1000
    // the next comes from 1030 on.
    if (lastPersistedUnixThisSession_ > 0 && nowUnix < lastPersistedUnixThisSession_ + PersistIntervalSeconds) return;
    lastPersistedUnixThisSession_ = nowUnix;
    if (platform::DeviceStore* store = platform::Engine::CurrentStore()) {
        store->SetString(lastValidKey_, std::to_string(nowUnix));
        store->Flush();
    }
}

platform::DateTime SeasonalClockGuard::Now() {
    RefreshTimeState();
    if (IsBypassingTimeCheat() || !isTimeInvalid_) return platform::DateTime::Now();
    const int64_t last = ReadLastValidNowUnix();
    if (last <= 0) return platform::DateTime::Now();
    try {
        return platform::DateTime::FromUnixTimeSeconds(last).ToLocalTime();
    } catch (const std::exception&) {
        // A stored time the calendar cannot hold (a damaged key) keeps the guard refusing, but
        // cannot stand in for now.
        return platform::DateTime::Now();
    }
}
