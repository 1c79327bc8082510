/*
 * Checks the events for store offers, purchases and advertisements: which parameters they carry,
 * where the values come from and when nothing is sent. Offer events take placement from the
 * analytics record and leave their show type there for a later purchase, while purchase and
 * impression also report booster balances from the installed game record. Two senders have
 * conditions: the trigger depends on its placement, and the impression on whether the ad was
 * shown. A stored switch decides whether a second revenue event follows the impression. Tests
 * clear the recorded events between sends so that counts refer to one step.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analytics/AdTriggerEventBuilder.h"
#include "analytics/Metricove.h"
#include "platform/engine/Engine.h"
#include "platform/services/Services.h"
#include "platform/store/DeviceStore.h"
#include "platform/text/Decimal.h"
#include "player_data/record/GameData.h"
#include "remote_config/BackendTestSupport.h"
#include "support/TempDir.h"
#include "EventSignature.h"

namespace {

using platform::AnalyticsRecord;

using analytics_test::Join;
using analytics_test::kBalances;
using analytics_test::Signature;
using analytics_test::SignatureOf;
// The common start of the offer events; the purchase appends price, currency and balances to it.
const Signature kOffer{{"placement", 't'}, {"show_type", 't'}, {"pack_name", 't'}};
// The order matters, as signatures are compared element by element. The shown flag goes as an
// integer and the balances close the list.
const Signature kImpression = Join({{"ad_format", 't'},
                                    {"ad_platform", 't'},
                                    {"ad_source", 't'},
                                    {"ad_unit_name", 't'},
                                    {"placement", 't'},
                                    {"is_show", 'i'},
                                    {"currency", 't'},
                                    {"value", 'd'}},
                                   kBalances);

// The purchase and advertisement senders on a ready bridge, with a default table that has the
// non-rewarded revenue switch (off until a test stores it) and a record holding 3 / 5 / 7 boosters.
class MetricovePurchaseAdEventsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto table = resources.path() / "RemoteConfig" / "RemoteConfigData.json";
        std::filesystem::create_directories(table.parent_path());
        // The table has to be on disk before the engine is built with this resource directory. The
        // stream is a temporary, so the file is flushed and closed at the end of this statement.
        std::ofstream(table) << R"({"data": [{"VariableName": "enable_ad_revenue_non_rwd", "Type": 1,)"
                                R"( "DefaultValue": "false"}]})";
        platform::EngineOptions options;
        options.dataDir = data.path();
        options.resourceDir = resources.path();
        engine = std::make_unique<platform::Engine>(options);
        backend_test::RunUntilReady(*engine);
        // Installed once the bridge is ready, with ownership handed over. The purchase and the
        // impression read their balances from this record, so the tests expect 5 for the magic box
        // and 7 for clean.
        std::unique_ptr<GameData> record = GameData::CreateGameData();
        record->boosters = {{BoosterType::AddSlot, 3}, {BoosterType::MagicBox, 5}, {BoosterType::Clean, 7}};
        GameData::Install(std::move(record));
        Backend().ClearRecords();
    }
    // The game record is static state and outlives the fixture unless removed, so it is taken out
    // here before the engine and services go.
    void TearDown() override {
        GameData::Install(nullptr);
        engine.reset();
        platform::Services::Reset();
    }
    static platform::EmbeddedAnalyticsService& Backend() { return platform::Services::EmbeddedAnalytics(); }
    // Fails without stopping the test when the count is not one, then returns the first event, or
    // an empty record if there is none.
    static AnalyticsRecord Only(const char* name) {
        const auto events = Backend().Events(name);
        EXPECT_EQ(events.size(), 1u) << name;
        return events.empty() ? AnalyticsRecord{} : events.front();
    }
    // Writes straight to the engine's store as 1 or 0. The next impression already follows the new
    // value, with no restart.
    void SetNonRewardedSwitch(bool on) { engine->Store()->SetInt(Metricove::AdRevenueNonRewardedSwitch, on ? 1 : 0); }

    test::TempDir data;
    test::TempDir resources;
    std::unique_ptr<platform::Engine> engine;
};

TEST_F(MetricovePurchaseAdEventsTest, EveryEventSendsItsParametersInOrderWithTheirKinds) {
    struct Case {
        const char* event;
        std::function<void()> send;
        Signature expected;
    };
    // Some arguments matter for the event to appear at all: the trigger needs an allowed placement
    // such as level_end, and the impression must be passed as shown. The two request rows differ
    // by the optional last argument, which adds bid_floor at the end. The price is given as a
    // decimal but sent as a floating-point value.
    const std::vector<Case> cases = {
        {"iap_show", [] { Metricove::PushEventIAPShow(IAPShowType::pack, "starter"); }, kOffer},
        {"iap_click", [] { Metricove::PushEventIAPClick(IAPShowType::shop, "coin_1"); }, kOffer},
        {"iap_purchase", [] { Metricove::PushEventIAPPurchase("coin_1", platform::Decimal::Parse("0.99"), "USD"); },
         Join(Join(kOffer, {{"price", 'd'}, {"currency", 't'}}), kBalances)},
        {"ad_request", [] { Metricove::PushAdRequest("inter", AdPlatformType::Max, "applovin", "level_end", true, 850.f); },
         {{"ad_format", 't'}, {"ad_platform", 't'}, {"ad_source", 't'}, {"placement", 't'}, {"is_load", 'i'},
          {"load_time", 'd'}}},
        {"ad_request",
         [] { Metricove::PushAdRequest("reward", AdPlatformType::Admob, "admob", "free_coin", false, 12.f, 40); },
         {{"ad_format", 't'}, {"ad_platform", 't'}, {"ad_source", 't'}, {"placement", 't'}, {"is_load", 'i'},
          {"load_time", 'd'}, {"bid_floor", 'i'}}},
        {"ad_trigger", [] { Metricove::PushAdTrigger("inter", AdPlatformType::Max, "applovin", "unit", "level_end"); },
         {{"ad_format", 't'}, {"ad_platform", 't'}, {"ad_source", 't'}, {"ad_unit_name", 't'}, {"placement", 't'}}},
        {"ad_impression",
         [] { Metricove::PushAdImpression("banner", AdPlatformType::Max, "unity", "u1", "home", true, "USD", 0.002); },
         kImpression},
        {"ad_remote",
         [] { Metricove::PushAdRemote("inter", AdPlatformType::Max, "applovin", "u1", "ads_break", 0.5, 1.5, 0.01); },
         {{"ad_format", 't'}, {"ad_platform", 't'}, {"ad_source", 't'}, {"ad_unit_name", 't'}, {"placement", 't'},
          {"best_value_call_int", 'd'}, {"best_value_call_rw", 'd'}, {"value", 'd'}}},
        {"ad_complete",
         [] { Metricove::PushAdComplete("reward", AdPlatformType::IronSource, "vungle", 30000.f, "revive_level"); },
         {{"ad_format", 't'}, {"ad_platform", 't'}, {"ad_source", 't'}, {"ad_duration", 'd'}, {"placement", 't'}}},
        {"iaa_click", [] { Metricove::PushAdClick("inter", AdPlatformType::Odeeo, "odeeo", "u2"); },
         {{"ad_format", 't'}, {"ad_platform", 't'}, {"ad_source", 't'}, {"ad_unit_name", 't'}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        Backend().ClearRecords();
        c.send();
        EXPECT_EQ(SignatureOf(Only(c.event)), c.expected);
    }
}

// The offer events report the record's placement and store their show type there, so the
// purchase answered later reports the show type of the last show or click.
TEST_F(MetricovePurchaseAdEventsTest, ThePurchaseReportsTheShowTypeOfTheLastShowOrClick) {
    MetricoveData& record = Metricove::Data();
    // The show type starts as shop so that the test can tell a stored value from a replaced one:
    // the show below must overwrite it with multiple_pack, while the placement stays.
    record.IAPPlacement = IAPPlacement::home_auto_popup;
    record.IAPShowType = IAPShowType::shop;

    Metricove::PushEventIAPShow(IAPShowType::multiple_pack, "one_plus_one");
    const AnalyticsRecord show = Only("iap_show");
    EXPECT_EQ(show.Find("placement")->Text(), "home_auto_popup");
    EXPECT_EQ(show.Find("show_type")->Text(), "multiple_pack");
    EXPECT_EQ(show.Find("pack_name")->Text(), "one_plus_one");
    // The purchase call has no show type argument, so multiple_pack can only come from what the
    // show stored in the record.
    Metricove::PushEventIAPPurchase("one_plus_one", platform::Decimal::Parse("2.99"), "VND");
    EXPECT_EQ(Only("iap_purchase").Find("show_type")->Text(), "multiple_pack");

    Backend().ClearRecords();
    // A click overwrites the stored type just as a show does: the next purchase reports pack, no
    // longer multiple_pack.
    Metricove::PushEventIAPClick(IAPShowType::pack, "starter");
    EXPECT_EQ(Only("iap_click").Find("show_type")->Text(), "pack");
    Metricove::PushEventIAPPurchase("starter", platform::Decimal::Parse("4.99"), "USD");
    const AnalyticsRecord purchase = Only("iap_purchase");
    EXPECT_EQ(purchase.Find("show_type")->Text(), "pack");
    EXPECT_EQ(purchase.Find("placement")->Text(), "home_auto_popup");
    EXPECT_EQ(purchase.Find("balance_magic_box")->Long(), 5);
}

// Placements compare exactly; a trigger elsewhere sends nothing at all.
TEST_F(MetricovePurchaseAdEventsTest, TheTriggerIsSentOnlyForAllowedPlacementsInTheirExactCase) {
    struct Case {
        const char* placement;
        bool sent;
    };
    // The refused rows cover other letter cases, a trailing space, which is not trimmed away, an
    // unlisted name and the empty text.
    const Case cases[] = {
        {"level_end", true},  {"game_open", true},      {"level_win_multi_coin", true}, {"buy_heart", true},
        {"Level_End", false}, {"LEVEL_END", false},     {"level_end ", false},          {"shop", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placement);
        Backend().ClearRecords();
        Metricove::PushAdTrigger("INTER", AdPlatformType::Max, "applovin", "unit", c.placement);
        EXPECT_EQ(Backend().Events("ad_trigger").size(), c.sent ? 1u : 0u);
        // The builder is asked directly as well, so sender and builder must agree on each
        // placement. A refusal is an empty optional.
        EXPECT_EQ(AdTriggerEventBuilder::TryBuild("INTER", "Max", "", "", c.placement).has_value(), c.sent);
    }
    // Pins the size of the list, so adding or removing a placement means changing this number too.
    EXPECT_EQ(AdTriggerEventBuilder::AllowedPlacements().size(), 10u);

    // Missing source and unit name go as empty texts.
    const auto built = AdTriggerEventBuilder::TryBuild("", "Admob", "", "", "free_coin");
    // Both checks are fatal because the lines below dereference the optional and index into it.
    // Position 0 is the format, 2 the source and 4 the placement. An empty format is no reason to
    // refuse; only the placement decides.
    ASSERT_TRUE(built.has_value());
    ASSERT_EQ(built->size(), 5u);
    EXPECT_EQ((*built)[0].second, TrackingValue{std::string()});
    EXPECT_EQ((*built)[2].second, TrackingValue{std::string()});
    EXPECT_EQ((*built)[4].second, TrackingValue{std::string("free_coin")});
}

// Only the trigger and the impression lower-case the format; the others send it as given. The
// platform goes as its enumeration name.
TEST_F(MetricovePurchaseAdEventsTest, TheFormatIsLowerCasedByTheTriggerAndTheImpressionOnly) {
    struct Case {
        const char* event;
        std::function<void()> send;
        const char* format;
        const char* platform;
    };
    // Formats are given in capitals or mixed case so that lower-casing would show. The trigger row
    // needs a listed placement, ads_break, whereas the others get by with "p" because their
    // senders do not filter on it.
    const std::vector<Case> cases = {
        {"ad_trigger", [] { Metricove::PushAdTrigger("INTER", AdPlatformType::Max, "s", "u", "ads_break"); }, "inter",
         "Max"},
        {"ad_impression",
         [] { Metricove::PushAdImpression("ReWard", AdPlatformType::IronSource, "s", "u", "p", true, "USD", 1); },
         "reward", "IronSource"},
        {"ad_request", [] { Metricove::PushAdRequest("INTER", AdPlatformType::Admob, "s", "p", true, 1.f); }, "INTER",
         "Admob"},
        {"ad_remote", [] { Metricove::PushAdRemote("INTER", AdPlatformType::Odeeo, "s", "u", "p", 0, 0, 0); }, "INTER",
         "Odeeo"},
        {"ad_complete", [] { Metricove::PushAdComplete("AppOpen", AdPlatformType::Max, "s", 1.f, "p"); }, "AppOpen",
         "Max"},
        {"iaa_click", [] { Metricove::PushAdClick("INTER", AdPlatformType::Max, "s", "u"); }, "INTER", "Max"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        Backend().ClearRecords();
        c.send();
        const AnalyticsRecord event = Only(c.event);
        EXPECT_EQ(event.Find("ad_format")->Text(), c.format);
        EXPECT_EQ(event.Find("ad_platform")->Text(), c.platform);
    }
}

TEST_F(MetricovePurchaseAdEventsTest, RequestValuesAndTheBidFloorOnlyWhenGiven) {
    // A failed load is still reported, with is_load 0. The value 1234.5 has an exact binary form,
    // so widening it from float to double loses nothing.
    Metricove::PushAdRequest("inter", AdPlatformType::Max, "applovin", "level_end", false, 1234.5f);
    const AnalyticsRecord failed = Only("ad_request");
    EXPECT_EQ(failed.Find("is_load")->Long(), 0);
    EXPECT_DOUBLE_EQ(failed.Find("load_time")->Double(), 1234.5);
    EXPECT_EQ(failed.Find("bid_floor"), nullptr);

    Backend().ClearRecords();
    // Zero is passed on purpose: the sender must tell a floor of 0 from no floor, so testing the
    // value for being non-zero would drop the parameter here.
    Metricove::PushAdRequest("inter", AdPlatformType::Max, "applovin", "level_end", true, 10.f, 0);
    const AnalyticsRecord loaded = Only("ad_request");
    EXPECT_EQ(loaded.Find("is_load")->Long(), 1);
    ASSERT_NE(loaded.Find("bid_floor"), nullptr) << "a floor of 0 is still a given floor";
    EXPECT_EQ(loaded.Find("bid_floor")->Long(), 0);
}

// With the switch on the same measurement follows at once under the second name; off, or for an
// impression not shown, it does not.
TEST_F(MetricovePurchaseAdEventsTest, NonRewardedRevenueFollowsTheImpressionWhileTheSwitchIsOn) {
    // Only the shown flag varies between calls, so differences in the outcome come from the flag
    // or the switch.
    const auto send = [](bool shown) {
        Metricove::PushAdImpression("INTER", AdPlatformType::Max, "applovin", "unit-7", "level_end", shown, "USD",
                                    0.0125);
    };
    send(true);
    EXPECT_EQ(Only("ad_impression").Find("value")->Double(), 0.0125);
    EXPECT_TRUE(Backend().Events("ad_revenue_non_rwd").empty()) << "the switch defaults to off";

    SetNonRewardedSwitch(true);
    Backend().ClearRecords();
    send(true);
    // Asked without a name, the service returns the events of both names in sending order. The
    // count of 2 therefore also rules out any further event.
    const auto events = Backend().Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "ad_impression");
    EXPECT_EQ(events[1].name, "ad_revenue_non_rwd");
    // Equal sizes are required before the loop, which uses one index for both lists. Name and
    // value must match at each position, so a parameter added to one event must be added to the
    // other.
    ASSERT_EQ(events[1].parameters.size(), events[0].parameters.size());
    for (size_t i = 0; i < events[0].parameters.size(); ++i) {
        SCOPED_TRACE(events[0].parameters[i].name);
        EXPECT_EQ(events[1].parameters[i].name, events[0].parameters[i].name);
        EXPECT_EQ(events[1].parameters[i].value, events[0].parameters[i].value);
    }
    EXPECT_EQ(events[0].Find("is_show")->Long(), 1);
    EXPECT_EQ(events[0].Find("balance_clean")->Long(), 7);

    Backend().ClearRecords();
    // The switch is still on here, so the silence comes from the flag alone: the shown check
    // covers the impression itself, not just the revenue event.
    send(false);
    EXPECT_TRUE(Backend().Events().empty()) << "an impression not shown sends neither event";

    // No clearing is needed first, since the previous send left the list empty. The impression
    // still goes out with the switch off; only its follower stops.
    SetNonRewardedSwitch(false);
    send(true);
    EXPECT_EQ(Backend().Events("ad_impression").size(), 1u);
    EXPECT_TRUE(Backend().Events("ad_revenue_non_rwd").empty());
}

}  // namespace
