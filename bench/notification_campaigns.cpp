// Remote campaigns at planning time: 100 recurring campaigns (three weekdays each, so about 30
// windows apiece over the 71 days looked at), parsed from their text and turned into candidates
// on a zone east of UTC, as every pause of the game does.
#include <benchmark/benchmark.h>

#include <string>
#include <unordered_set>

#include "notifications/RemoteNotificationCampaigns.h"
#include "platform/engine/Debug.h"
#include "platform/time/DateTime.h"
#include "platform/time/TimeZoneInfo.h"

namespace {

std::string RecurringCampaigns(int count) {
    std::string text = "{\"version\":1,\"campaigns\":[";
    for (int i = 0; i < count; ++i) {
        if (i) text += ",";
        text +=
            "{\"noti_category\":\"Campaign " + std::to_string(i) +
            "\",\"noti_id\":\"Event starts "
            "week\",\"noti_tier\":\"liveops\",\"title\":\"Title\",\"body\":\"Body\","
            "\"schedule_type\":\"recurring\",\"weekdays\":[\"Mon\",\"Wednesday\",\"fri\"],\"time_utc\":\"" +
            std::to_string(i % 24) +
            ":30\",\"window_hours\":6,\"every_weeks\":1,\"start_date_utc\":\"2026-01-05\"}";
    }
    return text + "]}";
}

void BM_ToCandidatesOfRecurringCampaigns(benchmark::State& state) {
    platform::ScopedLocalTimeZone zone(platform::TimeSpan(7 * platform::TimeSpan::TicksPerHour));
    const std::string text = RecurringCampaigns(static_cast<int>(state.range(0)));
    const platform::DateTime exit(2026, 3, 10, 12, 0, 0, platform::DateTimeKind::Local);
    const std::unordered_set<std::string> existing = {"card_start", "piggy_last"};
    size_t candidates = 0;
    for (auto _ : state) {
        const auto campaigns = RemoteNotificationCampaigns::Parse(text);
        const auto result = RemoteNotificationCampaigns::ToCandidates(campaigns, exit, existing, 50);
        candidates = result.size();
        benchmark::DoNotOptimize(result.data());
    }
    state.counters["candidates"] = static_cast<double>(candidates);
}
BENCHMARK(BM_ToCandidatesOfRecurringCampaigns)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
