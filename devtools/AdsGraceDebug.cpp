#include "devtools/AdsGraceDebug.h"

#include <algorithm>
#include <exception>
#include <string_view>

#include "ads/RuzIRE.h"
#include "analytics/Metricove.h"
#include "framework/time/TrustTimeProvider.h"
#include "platform/engine/Debug.h"
#include "platform/text/Format.h"
#include "platform/time/TimeSpan.h"
#include "platform/time/TimeZoneInfo.h"
#include "player_data/record/GameData.h"
#include "remote_config/Configs.h"

namespace {

using platform::DateTime;
using platform::DateTimeKind;
using platform::DateTimeOffset;
using platform::TimeSpan;

constexpr const char* kStamp = "yyyy-MM-dd HH:mm:ss zzz";
// One hundred years of 365 days: a longer grace is a configuration error, not a wait.
constexpr int32_t kMaxGraceHours = 876001;

// The same state word as the ads page's: the grace block sits inside that page's summary.
std::string YesNo(bool value) {
    return value ? "<color=#64E6B3><b>Y</b></color>" : "<color=#F1C46B><b>N</b></color>";
}

// The instant of a reading as UTC ticks: a UTC reading as it is, any other one less
// the device's offset at that reading. Plain arithmetic, so a reading near the largest date on a
// device west of UTC gives an instant past the range instead of throwing.
int64_t UtcTicksOf(DateTime reading) {
    if (reading.Kind() == DateTimeKind::Utc) return reading.Ticks();
    const TimeSpan offset =
        platform::TimeZoneInfo::Local()->GetUtcOffsetFromLocal(reading.Ticks());
    return reading.Ticks() - offset.Ticks();
}

// A reading shown with the device's offset, whatever its kind.
std::string LocalStamp(DateTime reading) {
    return DateTime::SpecifyKind(reading, DateTimeKind::Local).ToString(kStamp);
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

AdsGraceDebug::Snapshot AdsGraceDebug::Read() {
    Snapshot snapshot;
    GameData* data = GameData::Instance();
    if (!data) return snapshot;
    TrustTimeProvider* provider = TrustTimeProvider::Instance();
    try {
        snapshot.start = data->TimeUserStartGame();
    } catch (const std::exception& e) {
        // An unreadable start cannot be measured from: shown and judged as no start at all.
        platform::Debug::LogWarning(std::string("[AdsGraceDebug] the first start time cannot be read: ") + e.what());
        snapshot.start = DateTime::MaxValue();
    }
    snapshot.providerNow = provider ? provider->Now() : DateTimeOffset::Now();
    snapshot.deviceNow = DateTime::Now();
    snapshot.trusted = provider && provider->IsTrusted();
    snapshot.hours = Configs::PERIOD_TIME_SHOW_INTER_ADS();
    snapshot.rrDayBased = Configs::ENABLE_SHOW_ADS_BY_RRDAY();
    snapshot.activeDay = Metricove::Exists() ? Metricove::Data().ActiveDay : -1;
    snapshot.targetDay = Configs::TARGET_RRDAY_SHOW_ADS();
    snapshot.noAds = RuzIRE::IsAdsBlocked();
    snapshot.hasData = true;
    return snapshot;
}

std::string AdsGraceDebug::Reason(const Snapshot& snapshot) {
    if (!snapshot.hasData) return "WAIT: GameData unavailable";
    if (snapshot.rrDayBased) {
        if (snapshot.activeDay < 0) return "WAIT: ActiveDay unavailable";
        if (snapshot.activeDay < snapshot.targetDay) return "BLOCK: RR-day threshold (grace bypassed)";
        return "ALLOW: RR-day threshold (grace bypassed)";
    }
    if (!snapshot.trusted) return "BYPASS: provider not trusted";
    // No start stored reads as the largest date: later than any clock, whatever the zone.
    if (snapshot.start == DateTime::MaxValue()) return "BYPASS: start is ahead of provider";
    const int64_t startUtc = UtcTicksOf(snapshot.start);
    const int64_t providerUtc = snapshot.providerNow.UtcTicks();
    if (startUtc > providerUtc) return "BYPASS: start is ahead of provider";
    if (snapshot.start.Ticks() > snapshot.deviceNow.Ticks()) return "BYPASS: start is ahead of device";
    const double elapsedHours =
        static_cast<double>(providerUtc - startUtc) / static_cast<double>(TimeSpan::TicksPerHour);
    return elapsedHours < snapshot.hours ? "BLOCK: grace still active" : "ALLOW: grace elapsed";
}

std::string AdsGraceDebug::BuildGraceStatus() {
    return BuildGraceStatus(Read());
}

std::string AdsGraceDebug::BuildGraceStatus(const Snapshot& snapshot) {
    if (!snapshot.hasData) return "<color=#F1C46B><b>GRACE: waiting for GameData</b></color>";
    const std::string reason = Reason(snapshot);
    const char* colour = StartsWith(reason, "BYPASS")  ? "#F87171"
                         : StartsWith(reason, "BLOCK") ? "#F1C46B"
                                                       : "#64E6B3";

    const bool hasStart = snapshot.start != DateTime::MaxValue();
    std::string startText = hasStart ? LocalStamp(snapshot.start) : "--";
    std::string endText = "--";
    std::string remainingText = "--";
    if (hasStart && snapshot.hours >= 0 && snapshot.hours < kMaxGraceHours) {
        try {
            const DateTime end = snapshot.start.AddHours(snapshot.hours);
            // The end as an instant must exist too (west of UTC it may fall past the range).
            const DateTimeOffset endInstant(end);
            endText = LocalStamp(end);
            const int64_t left = std::max<int64_t>(0, (endInstant - snapshot.providerNow).Ticks());
            const int64_t seconds = left / TimeSpan::TicksPerSecond;
            remainingText = platform::Format("{0}h {1}m {2}s", seconds / 3600, seconds % 3600 / 60, seconds % 60);
        } catch (const std::exception&) {
            endText = "invalid start / duration";
            remainingText = "--";
        }
    }

    std::string block;
    block.reserve(1100);
    block += "<color=#4FE0CC><b>INTER GRACE PERIOD (current state)</b></color>\n";
    block += platform::Format("in_grace_period: <b>{0} hours</b> | remaining: <b>{1}</b>\n", snapshot.hours,
                              remainingText);
    block += "Start: " + startText + " | End: " + endText + "\n";
    block += "Provider: " + snapshot.providerNow.ToString(kStamp) + " | Trusted: " + YesNo(snapshot.trusted) + "\n";
    block += "Device: " + LocalStamp(snapshot.deviceNow) + "\n";
    block += platform::Format("RR-day mode: {0} | actual ActiveDay: {1}/{2} | No-Ads: {3}\n", YesNo(snapshot.rrDayBased),
                              snapshot.activeDay, snapshot.targetDay, YesNo(snapshot.noAds));
    block += std::string("<color=") + colour + "><b>" + reason + "</b></color>\n";
    return block;
}
