/*
 * Pins down how remote values, the player's record and the active-day count combine into the
 * answers Configs gives on ads, lists, modes and durations. The fixture starts an engine over a
 * small table; a case then writes values into the device store, as a fetch would leave them, and
 * asks Configs directly. Hours since the first start are measured on a pinned clock, which counts
 * as trusted only once Trusted() has run. Clock, time zone, player record and active-day count
 * outlive a case, so TearDown restores or clears them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "analytics/Metricove.h"
#include "framework/time/TrustTimeProvider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "platform/time/DateTimeOffset.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeZoneInfo.h"
#include "player_data/record/GameData.h"
#include "remote_config/Configs.h"
#include "remote_config/UserSegmentUtils.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"

namespace {

using platform::DateTime;
using platform::DateTimeOffset;
using platform::TimeSpan;

constexpr int64_t kNow = 1'772'384'370;  // 2026-03-01 16:59:30 UTC

// The rules read only the keys of this table; each case writes the fetched values it needs.
class ConfigsRulesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // At UTC+7 the pinned instant is 23:59:30 local time, half a minute before the local date
        // changes.
        platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(TimeSpan::FromHours(7)));
        platform::DeviceClock::SetUtcNow(DateTime::FromUnixTimeSeconds(kNow));
        engine = test::EngineWithTable(data.path(), resources.path(),
                                       R"({"VariableName": "show_ads_rrday_based", "Type": 1, "DefaultValue": "false"},
                                          {"VariableName": "show_ads_rrday", "Type": 0, "DefaultValue": "0"},
                                          {"VariableName": "show_rw_rrday_based", "Type": 1, "DefaultValue": "false"},
                                          {"VariableName": "show_rw_rrday", "Type": 0, "DefaultValue": "0"},
                                          {"VariableName": "lv_show_banner", "Type": 0, "DefaultValue": "0"},
                                          {"VariableName": "level_show_inter", "Type": 0, "DefaultValue": "0"},
                                          {"VariableName": "bn_grace_period", "Type": 0, "DefaultValue": "0"},
                                          {"VariableName": "in_grace_period", "Type": 0, "DefaultValue": "0"},
                                          {"VariableName": "rw_grace_period", "Type": 0, "DefaultValue": "0"},
                                          {"VariableName": "level_show_rw_revive", "Type": 0, "DefaultValue": "1"},
                                          {"VariableName": "revive_rw_daily_limit", "Type": 0, "DefaultValue": "2"},
                                          {"VariableName": "tut_booster", "Type": 0, "DefaultValue": "1"},
                                          {"VariableName": "revive_ad_coin_threshold", "Type": 2, "DefaultValue": ""},
                                          {"VariableName": "booster_ad_coin_threshold", "Type": 2, "DefaultValue": ""})");
        GameData::Install(GameData::CreateGameData());
        // The count is shared by the process, so the value found here is put back by TearDown
        // after cases have overwritten it.
        activeDay = Metricove::Data().ActiveDay;
    }
    void TearDown() override {
        Metricove::Data().ActiveDay = activeDay;
        // The provider exists only in cases that called Trusted(), hence the test for null. Left
        // alive, it would carry trusted time into the next case.
        if (auto* clock = platform::GameObject::Find("TrustTimeProvider"))
            platform::Object::DestroyImmediate(clock);
        GameData::Install(nullptr);
        engine.reset();
        platform::DeviceClock::Reset();
        platform::TimeZoneInfo::SetLocal(nullptr);
    }

    // Switches go through this overload too, stored as 1 or 0; the string overload serves the coin
    // lists.
    void Set(const char* key, int32_t value) { engine->Store()->SetInt(key, value); }
    void Set(const char* key, const std::string& value) { engine->Store()->SetString(key, value); }
    GameData& Data() { return *GameData::Instance(); }
    // Counts back from the pinned clock, so the distance is exact. A negative argument puts the
    // first start in the future: -2 means two hours from now.
    void StartedHoursAgo(double hours) { Data().SetTimeUserStartGame(DateTime::Now().AddHours(-hours)); }
    // Hands the provider the same instant as the device clock, so gaining trust changes no elapsed
    // time, only whether it may be relied on. A failed ASSERT in here leaves the helper, not the
    // calling case.
    void Trusted() {
        auto* clock = platform::GameObject::Create("TrustTimeProvider")->AddComponent<TrustTimeProvider>();
        clock->HandleSuccess(DateTimeOffset::FromUnixTimeSeconds(kNow));
        ASSERT_TRUE(clock->IsTrusted());
    }

    test::TempDir data;
    test::TempDir resources;
    std::unique_ptr<platform::Engine> engine;
    int32_t activeDay = 0;
};

// Two modes are covered. With the active-day switch on, reaching the target is enough and neither
// level nor period counts. With it off, the level must lie strictly above the configured one and
// the grace period must be over.
TEST_F(ConfigsRulesTest, BannerAndInterstitialGatesByLevelGracePeriodOrActiveDays) {
    struct Case {
        const char* name;
        bool byActiveDays;
        int32_t activeDays, targetDays;
        int32_t level, bannerLevel, interLevel;
        int32_t bannerHours, interHours;  // grace periods; the first start was 10 hours ago
        // The two answers have opposite senses: banner means it may show, interBarred means the
        // interstitial may not. In the first row both say "no ad" and yet read false and true.
        bool banner, interBarred;
    };
    // The period limit is inclusive: ten hours after the first start, a period of 10 is over while
    // one of 11 still runs. The last two rows swap these numbers between banner and interstitial,
    // so reading the wrong key would flip both answers.
    const Case cases[] = {
        {"active days short of the target", true, 2, 3, 99, 0, 0, 0, 0, false, true},
        {"active days reach the target, level and periods aside", true, 3, 3, 1, 50, 50, 48, 48, true, false},
        {"at the banner and interstitial levels", false, 0, 0, 5, 5, 5, 0, 0, false, true},
        {"one above them", false, 0, 0, 6, 5, 5, 0, 0, true, false},
        {"banner period runs, interstitial period over", false, 0, 0, 6, 0, 0, 11, 10, false, false},
        {"interstitial period runs, banner period over", false, 0, 0, 6, 0, 0, 10, 11, true, true},
    };
    // Both calls are needed before the loop: without trusted time a period of 11 hours would count
    // as over, and the rows on running periods would fail.
    StartedHoursAgo(10);
    Trusted();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The store keeps what the previous row wrote, so each value is written again for each
        // row, zeros included.
        Set("show_ads_rrday_based", c.byActiveDays ? 1 : 0);
        Set("show_ads_rrday", c.targetDays);
        Metricove::Data().ActiveDay = c.activeDays;
        Data().level = c.level;
        Set("lv_show_banner", c.bannerLevel);
        Set("level_show_inter", c.interLevel);
        Set("bn_grace_period", c.bannerHours);
        Set("in_grace_period", c.interHours);
        EXPECT_EQ(Configs::CanShowBanner(), c.banner);
        EXPECT_EQ(Configs::CanNotShowInter(c.level), c.interBarred);
    }
}

// The same start and periods are asked about twice, and trust is the only thing that changes in
// between. One hour into a 24 hour period the answer moves from "over" to "still running".
TEST_F(ConfigsRulesTest, EveryGracePeriodCountsAsOverWithoutTrustedTime) {
    StartedHoursAgo(1);
    Set("bn_grace_period", 24);
    Set("in_grace_period", 24);
    Set("rw_grace_period", 24);
    EXPECT_TRUE(Configs::CanShowBannerPeriod());
    EXPECT_TRUE(Configs::CanShowInterPeriod());
    EXPECT_TRUE(Configs::CanShowRewardPeriod());
    Trusted();
    EXPECT_FALSE(Configs::CanShowBannerPeriod());
    EXPECT_FALSE(Configs::CanShowInterPeriod());
    EXPECT_FALSE(Configs::CanShowRewardPeriod());
    // A first start ahead of the clocks cannot be measured from.
    StartedHoursAgo(-2);
    // Elapsed time would be minus two hours here. The period is taken as over instead of lasting
    // until the start date has passed as well.
    EXPECT_TRUE(Configs::CanShowInterPeriod());
}

// Compares the two revive checks on one state. Two uses against a limit of 2 stop CanShowRwRevive,
// while the variant without the count still agrees, and goes on to obey the level and active-day
// rules.
TEST_F(ConfigsRulesTest, RewardedReviveWithoutTheDailyCountIgnoresOnlyTheCount) {
    Data().level = 1;
    Set("level_show_rw_revive", -4);  // below 2 counts as 1
    Set("revive_rw_daily_limit", 2);
    Data().IncreaseCountUseReviveAdsCurrentDay();
    Data().IncreaseCountUseReviveAdsCurrentDay();
    EXPECT_FALSE(Configs::CanShowRwRevive());
    EXPECT_TRUE(Configs::CanShowRwReviveUnlimitDay());
    // The player is at level 1, so a required level of 2 refuses. The required level itself is
    // enough here (1 passes with 1), unlike the banner, which needs a level above its own.
    Set("level_show_rw_revive", 2);
    EXPECT_FALSE(Configs::CanShowRwReviveUnlimitDay());
    // Rewarded ads barred by active days bar the revive too.
    Set("level_show_rw_revive", 1);
    Set("show_rw_rrday_based", 1);
    Set("show_rw_rrday", 5);
    // Four active days against a target of five: the rewarded gate closes although the level is
    // high enough.
    Metricove::Data().ActiveDay = 4;
    EXPECT_FALSE(Configs::CanShowRwReviveUnlimitDay());
}

// The text is cut at commas, brackets and blanks around a number are ignored, and a piece that is
// no whole 32-bit number is dropped without affecting its neighbours. In the last row 1.5, 3x and
// 2147483648 (one above the largest int32_t) go, leaving 2 and -2147483648.
TEST_F(ConfigsRulesTest, CoinThresholdListsKeepOnlyWholeNumbers) {
    const std::pair<const char*, std::vector<int32_t>> cases[] = {
        {"[100, 200,x,300]", {100, 200, 300}},
        {"", {}},
        {"[]", {}},
        {" 5 , -7 ,+3,,", {5, -7, 3}},
        {"[[1,2]]", {1, 2}},
        {"1.5,2,3x,2147483648,-2147483648", {2, -2147483648}},
    };
    for (const auto& [text, expected] : cases) {
        Set("revive_ad_coin_threshold", std::string(text));
        // A fixed value under the second key shows up any mix-up between the two lists, whatever
        // the first one holds.
        Set("booster_ad_coin_threshold", std::string("[9]"));
        EXPECT_EQ(Configs::ArrayReviveAdCoinThreshold(), expected) << text;
        EXPECT_EQ(Configs::ArrayBoosterAdCoinThreshold(), std::vector<int32_t>{9}) << "each list its own key";
    }
}

TEST_F(ConfigsRulesTest, CoinMultiplierModesOptionsAndDailyUse) {
    // Modes outside 0 to 2 turn into 2, whether too low or too high.
    const std::pair<int32_t, int32_t> modes[] = {{-1, 2}, {0, 0}, {1, 1}, {2, 2}, {3, 2}};
    for (const auto& [raw, mode] : modes) EXPECT_EQ(Configs::NormalizeCoinMultRwMode(raw), mode) << raw;
    // Options outside 0 to 2 turn into 0, the opposite end from the fallback for modes.
    const std::pair<int32_t, int32_t> options[] = {{-1, 0}, {0, 0}, {1, 1}, {2, 2}, {3, 0}};
    for (const auto& [raw, option] : options) EXPECT_EQ(Configs::NormalizeRwCoinMultOption(raw), option) << raw;

    struct Use {
        int32_t mode, limit, used;
        bool allowed;
    };
    // Mode 0 refuses even with nothing used. Mode 1 allows while the uses are below the limit: 2
    // of 3 passes, 3 of 3 does not, and a limit of -1 allows nothing. Mode 2 ignores the limit,
    // and so does -1, which normalises to 2.
    const Use uses[] = {
        {0, 9, 0, false}, {1, 3, 2, true}, {1, 3, 3, false}, {1, 3, -5, true},
        {1, -1, 0, false}, {2, 0, 99, true}, {-1, 0, 99, true},
    };
    for (const Use& u : uses)
        EXPECT_EQ(Configs::CanUseCoinMultRwToday(u.mode, u.limit, u.used), u.allowed)
            << u.mode << " " << u.limit << " " << u.used;
}

TEST_F(ConfigsRulesTest, TutorialGrantAndHardLevelKitLengths) {
    // The grant is one more than the remote value, with negatives giving 1: 2 becomes 3, and both
    // 0 and -3 become 1.
    const std::pair<int32_t, int32_t> grants[] = {{-3, 1}, {0, 1}, {2, 3}};
    for (const auto& [remote, grant] : grants) {
        Set("tut_booster", remote);
        EXPECT_EQ(Configs::TUT_BOOSTER_GRANT_COUNT(), grant) << remote;
    }

    // Packs 1 to 3 last 300 seconds times their number. Other numbers, below or above, get 1200.
    const std::pair<int32_t, int32_t> packs[] = {{1, 300}, {2, 600}, {3, 900}, {0, 1200}, {4, 1200}, {-1, 1200}};
    for (const auto& [pack, seconds] : packs) EXPECT_EQ(Configs::HardLevelKitDuration(pack), seconds) << pack;
    // The argument's type picks the overload. An unknown tier falls back to the shortest time,
    // 300, whereas an unknown pack number gets the longest.
    const std::pair<UserSegmentTier, int32_t> tiers[] = {
        {UserSegmentTier::F, 300}, {UserSegmentTier::D, 300},  {UserSegmentTier::C, 600},
        {UserSegmentTier::B, 900}, {UserSegmentTier::A, 900},  {UserSegmentTier::S, 1200},
        {UserSegmentTier::SS, 1200}, {static_cast<UserSegmentTier>(9), 300},
    };
    for (const auto& [tier, seconds] : tiers)
        EXPECT_EQ(Configs::HardLevelKitDuration(tier), seconds) << static_cast<int32_t>(tier);
}

}  // namespace
