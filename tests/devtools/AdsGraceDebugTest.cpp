// The grace verdict the ads page shows: the rules in order, their colours, the time left of the
// grace period, and a missing start on devices east and west of UTC.
#include "devtools/AdsGraceDebug.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "analytics/Metricove.h"
#include "framework/time/TrustTimeProvider.h"
#include "platform/engine/Engine.h"
#include "platform/net/Network.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "platform/time/DateTimeOffset.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeZoneInfo.h"
#include "player_data/record/GameData.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"

namespace {

using platform::DateTime;
using platform::TimeSpan;

// The start, device clock and trusted time in the cases are all offsets from this one instant. It
// is 00:00 on March 2 at +7 and 12:00 on March 1 at -5, so the two zones show different dates for
// the same moment.
constexpr int64_t kNow = 1'772'384'400;  // 2026-03-01 17:00:00 UTC, the trusted time
constexpr int64_t kHour = 3600;
// In the cases below red goes with the BYPASS verdicts, amber with BLOCK, and green with ALLOW and
// with the wait for ActiveDay.
constexpr const char* kRed = "#F87171";
constexpr const char* kAmber = "#F1C46B";
constexpr const char* kGreen = "#64E6B3";

// Inputs first, then what the page must show. The cases are filled by position, so a field added
// or moved here shifts each row.
struct Case {
    const char* name;
    // Counted back from the trusted time, so a negative value is a start in the future: -1 is
    // 18:00 UTC.
    std::optional<int64_t> startHoursAgo;  // none: no start stored
    int32_t graceHours = 24;
    bool trusted = true;
    // Kept apart from the start so that one clock can disagree at a time. With the start at -1 and
    // the device at 2, the start is an hour ahead of the provider but an hour behind the device,
    // so just the provider rule fires.
    int64_t deviceAheadHours = 0;  // the device clock against the trusted time
    bool rrDay = false;
    std::optional<int32_t> activeDay;  // none: no analytics singleton
    std::string reason;
    const char* colour;
    std::string remaining;  // empty: not checked
};

// One engine per case: trusted time, once reached, stays for the engine's run.
class GraceWorld {
  public:
    // The zone is the first member, so it is in force before the start is converted to local time
    // below, and it is the last one to be undone.
    GraceWorld(int32_t zoneHours, const Case& c) : zone_(TimeSpan::FromHours(zoneHours)) {
        platform::Network::SetReachability(platform::NetworkReachability::NotReachable);
        platform::DeviceClock::SetUtcNow(DateTime::FromUnixTimeSeconds(kNow + c.deviceAheadHours * kHour));
        // The RR-day target of 5 comes from this table's default, which no case overrides; the
        // active days 3 and 5 are chosen to fall below it and exactly on it.
        engine_ = test::EngineWithTable(data_.path(), resources_.path(),
                                        R"({"VariableName": "in_grace_period", "Type": 0, "DefaultValue": "0"},)"
                                        R"({"VariableName": "show_ads_rrday_based", "Type": 1, "DefaultValue": "false"},)"
                                        R"({"VariableName": "show_ads_rrday", "Type": 0, "DefaultValue": "5"})");
        // The stored values take the place of the table's defaults, and can be written only once
        // the engine exists.
        engine_->Store()->SetInt("in_grace_period", c.graceHours);
        engine_->Store()->SetInt("show_ads_rrday_based", c.rrDay ? 1 : 0);
        GameData::Install(GameData::CreateGameData());
        if (c.startHoursAgo)
            GameData::Instance()->SetTimeUserStartGame(
                DateTime::FromUnixTimeSeconds(kNow - *c.startHoursAgo * kHour).ToLocalTime());
        // An untrusted case skips this call, which leaves the provider without a time.
        if (c.trusted) TrustTimeProvider::Instance()->HandleSuccess(platform::DateTimeOffset::FromUnixTimeSeconds(kNow));
        if (c.activeDay) {
            // Called for its effect alone: a case without an active day must run with no analytics
            // singleton.
            Metricove::Instance();
            Metricove::Data().ActiveDay = *c.activeDay;
        }
    }
    // The record goes first and the engine next, while the fake clock, the folders and the zone
    // are still in place. The clock and network are process-wide, so leaving them changed would
    // leak into later cases.
    ~GraceWorld() {
        GameData::Install(nullptr);
        engine_.reset();
        platform::DeviceClock::Reset();
        platform::Network::SetReachability(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
    }

  private:
    platform::ScopedLocalTimeZone zone_;
    test::TempDir data_, resources_;
    std::unique_ptr<platform::Engine> engine_;
};

// The parameter is the device's offset from UTC in whole hours.
class AdsGraceDebugTest : public ::testing::TestWithParam<int32_t> {};

TEST_P(AdsGraceDebugTest, VerdictColourAndTimeLeft) {
    const Case cases[] = {
        // Read as the largest date, a missing start cannot become an instant west of UTC.
        {"no start stored", std::nullopt, 24, true, 0, false, {}, "BYPASS: start is ahead of provider", kRed, "--"},
        {"RR-day without analytics", 1, 24, true, 0, true, {}, "WAIT: ActiveDay unavailable", kGreen, ""},
        {"RR-day below target", 1, 24, true, 0, true, 3, "BLOCK: RR-day threshold (grace bypassed)", kAmber, ""},
        {"RR-day at target", 1, 24, false, 0, true, 5, "ALLOW: RR-day threshold (grace bypassed)", kGreen, ""},
        {"not trusted", 1, 24, false, 0, false, {}, "BYPASS: provider not trusted", kRed, ""},
        {"start ahead of provider", -1, 24, true, 2, false, {}, "BYPASS: start is ahead of provider", kRed, ""},
        {"device set back before start", 1, 24, true, -2, false, {}, "BYPASS: start is ahead of device", kRed, ""},
        {"grace running", 10, 24, true, 0, false, {}, "BLOCK: grace still active", kAmber, "14h 0m 0s"},
        {"grace just over", 24, 24, true, 0, false, {}, "ALLOW: grace elapsed", kGreen, "0h 0m 0s"},
        {"grace long over", 30, 24, true, 0, false, {}, "ALLOW: grace elapsed", kGreen, "0h 0m 0s"},
        {"negative grace", 30, -1, true, 0, false, {}, "ALLOW: grace elapsed", kGreen, "--"},
        {"grace beyond a century", 30, 876001, true, 0, false, {}, "BLOCK: grace still active", kAmber, "--"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GraceWorld world(GetParam(), c);
        // Both the reason and the block are built from this one snapshot, so they cannot differ
        // because of a second reading.
        const AdsGraceDebug::Snapshot snapshot = AdsGraceDebug::Read();
        ASSERT_TRUE(snapshot.hasData);
        EXPECT_EQ(AdsGraceDebug::Reason(snapshot), c.reason);
        const std::string block = AdsGraceDebug::BuildGraceStatus(snapshot);
        // Colour, reason and line end are matched as one string, so the right text in the wrong
        // colour fails.
        EXPECT_NE(block.find(std::string("<color=") + c.colour + "><b>" + c.reason + "</b></color>\n"),
                  std::string::npos)
            << block;
        if (!c.remaining.empty()) {
            EXPECT_NE(block.find("remaining: <b>" + c.remaining + "</b>\n"), std::string::npos) << block;
        }
        if (!c.startHoursAgo) {
            EXPECT_NE(block.find("Start: -- | End: --\n"), std::string::npos) << block;
        }
    }
}

TEST_P(AdsGraceDebugTest, BlockLinesShowTheReadingsInTheDeviceOffset) {
    // The three expected fields at the end are not read here, because the whole block is compared.
    Case running{"grace running", 10, 24, true, 0, false, {}, "", kAmber, ""};
    GraceWorld world(GetParam(), running);
    // The texts below hold for +7 and -5 only. The start is 07:00 UTC, ten hours before the
    // trusted time, which gives 14:00 or 02:00; the end is 24 hours later.
    const std::string zone = GetParam() >= 0 ? "+07:00" : "-05:00";
    const std::string start = GetParam() >= 0 ? "2026-03-01 14:00:00" : "2026-03-01 02:00:00";
    const std::string end = GetParam() >= 0 ? "2026-03-02 14:00:00" : "2026-03-02 02:00:00";
    const std::string now = GetParam() >= 0 ? "2026-03-02 00:00:00" : "2026-03-01 12:00:00";
    EXPECT_EQ(AdsGraceDebug::BuildGraceStatus(),
              "<color=#4FE0CC><b>INTER GRACE PERIOD (current state)</b></color>\n"
              "in_grace_period: <b>24 hours</b> | remaining: <b>14h 0m 0s</b>\n"
              "Start: " + start + " " + zone + " | End: " + end + " " + zone + "\n"
              // The trusted time keeps the offset the time server answered in.
              "Provider: 2026-03-01 17:00:00 +00:00 | Trusted: <color=#64E6B3><b>Y</b></color>\n"
              "Device: " + now + " " + zone + "\n"
              "RR-day mode: <color=#F1C46B><b>N</b></color> | actual ActiveDay: -1/5 | No-Ads: "
              "<color=#F1C46B><b>N</b></color>\n"
              "<color=#F1C46B><b>BLOCK: grace still active</b></color>\n");
}

// The names come from the sign alone, so a second zone on the same side would need another naming
// scheme: test names must be unique within a suite.
INSTANTIATE_TEST_SUITE_P(Zones, AdsGraceDebugTest, ::testing::Values(7, -5),
                         [](const auto& info) { return info.param >= 0 ? "East" : "West"; });

// Needs no engine or zone. The record is cleared explicitly because it is global, and the waiting
// text is a single line without the newline that ends the full block.
TEST(AdsGraceDebugNoRecordTest, WaitsForThePlayerRecord) {
    GameData::Install(nullptr);
    const AdsGraceDebug::Snapshot snapshot = AdsGraceDebug::Read();
    EXPECT_FALSE(snapshot.hasData);
    EXPECT_EQ(AdsGraceDebug::Reason(snapshot), "WAIT: GameData unavailable");
    EXPECT_EQ(AdsGraceDebug::BuildGraceStatus(), "<color=#F1C46B><b>GRACE: waiting for GameData</b></color>");
}

}  // namespace
