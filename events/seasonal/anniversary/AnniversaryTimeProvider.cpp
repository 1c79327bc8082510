/*
 * Judges the device clock and answers the time the anniversary should go by. Now first runs
 * RefreshTimeState, which tries the developer bypass, then trusted time, then the stored last
 * valid time, and leaves its verdict in isTimeInvalid_. An accepted reading goes on to
 * PersistValidNow and becomes the mark that later readings are compared with.
 */
#include "events/seasonal/anniversary/AnniversaryTimeProvider.h"

#include <charconv>
#include <cstdlib>
#include <string>

#include "framework/time/TrustTimeProvider.h"
#include "gameplay/TempData.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTimeOffset.h"

namespace {

// False also when trusted time is absent or not yet trusted, so the caller then falls back on the
// stored mark instead of refusing the clock.
bool TrustedTimeAgrees() {
    if (!TrustTimeProvider::Exists()) return false;
    TrustTimeProvider* trusted = TrustTimeProvider::Instance();
    if (!trusted || !trusted->IsTrusted()) return false;
    const int64_t device = platform::DateTime::UtcNow().ToUnixTimeSeconds();
    const int64_t server = trusted->Now().ToUnixTimeSeconds();
    // The gap counts in both directions and the limit is exclusive: with a limit of 60, 59 s apart
    // agrees and 60 s does not.
    return std::llabs(device - server) < AnniversaryTimeProvider::TrustedAgreementSeconds;
}

}  // namespace

int64_t AnniversaryTimeProvider::ToUnixSeconds(platform::DateTime dateTime) {
    return dateTime.ToUnixTimeSeconds();
}

bool AnniversaryTimeProvider::IsBypassingTimeCheat() {
    if (!platform::Application::isDevelopmentBuild()) return false;
    const platform::DeviceStore* store = platform::Engine::CurrentStore();
    return store && store->GetInt(BypassTimeCheatPrefsKey, 0) == 1;
}

void AnniversaryTimeProvider::SetBypassTimeCheat(bool on) {
    if (!platform::Application::isDevelopmentBuild()) return;
    if (platform::DeviceStore* store = platform::Engine::CurrentStore()) {
        store->SetInt(BypassTimeCheatPrefsKey, on ? 1 : 0);
        store->Flush();
    }
    // Switching on lifts a standing refusal at once; switching off leaves the verdict to the next
    // refresh.
    if (on) {
        TempData::IsTimeSkipper = false;
        isTimeInvalid_ = false;
    }
}

void AnniversaryTimeProvider::RefreshTimeState() {
    if (IsBypassingTimeCheat()) {
        isTimeInvalid_ = false;
        return;
    }
    const int64_t nowUnix = ToUnixSeconds(platform::DateTime::Now());
    if (TrustedTimeAgrees()) {
        isTimeInvalid_ = false;
        TempData::IsTimeSkipper = false;
        PersistValidNow(nowUnix);
        return;
    }
    const int64_t last = ReadLastValidNowUnix();
    // With a mark of 1000 and a tolerance of 5, a reading of 995 passes and 994 is refused. The
    // mark is not rewritten on refusal, so Now can still answer it.
    if (last > 0 && nowUnix < last - BackwardJumpToleranceSeconds) {
        isTimeInvalid_ = true;
        TempData::IsTimeSkipper = true;
        return;
    }
    // The clock is valid again: lift the refusal this guard raised (one raised by another
    // feature's guard is that guard's to lift), or the event would stay blocked until trusted
    // time arrives.
    if (isTimeInvalid_) TempData::IsTimeSkipper = false;
    isTimeInvalid_ = false;
    PersistValidNow(nowUnix);
}

int64_t AnniversaryTimeProvider::ReadLastValidNowUnix() {
    const platform::DeviceStore* store = platform::Engine::CurrentStore();
    if (!store || !store->HasKey(LastValidNowUnixKey)) return 0;
    const std::string text = store->GetString(LastValidNowUnixKey);
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number: "12x" parses as 12 but leaves a tail, and counts as no
    // mark.
    if (error != std::errc() || end != text.data() + text.size()) return 0;
    return value;
}

void AnniversaryTimeProvider::PersistValidNow(int64_t nowUnix) {
    // The run's first call gets through because the field is still 0. After a write at 1000 with
    // an interval of 30, 1029 is skipped and 1030 is stored.
    if (lastPersistedUnixThisSession_ > 0 && nowUnix < lastPersistedUnixThisSession_ + PersistIntervalSeconds) return;
    lastPersistedUnixThisSession_ = nowUnix;
    if (platform::DeviceStore* store = platform::Engine::CurrentStore()) {
        store->SetString(LastValidNowUnixKey, std::to_string(nowUnix));
        store->Flush();
    }
}

platform::DateTime AnniversaryTimeProvider::Now() {
    RefreshTimeState();
    if (IsBypassingTimeCheat()) return platform::DateTime::Now();
    if (isTimeInvalid_) {
        const int64_t last = ReadLastValidNowUnix();
        // Without a usable mark there is nothing to answer in its place, so the device clock is
        // used.
        if (last >= 1) return platform::DateTime::FromUnixTimeSeconds(last).ToLocalTime();
    }
    return platform::DateTime::Now();
}
