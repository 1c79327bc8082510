// The pick-your-poison analytics: the action codes and the bounded sequence, the placements, and
// one tracked opening from feature_open to a single feature_close.
#include "shop/deals/pick_your_poison/NightmareIapTrackingService.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/FeatureData.h"
#include "analytics/Metricove.h"
#include "ui_kit/rewards/Reward.h"
#include "platform/engine/Engine.h"
#include "platform/services/Services.h"
#include "remote_config/BackendTestSupport.h"
#include "shop/deals/pick_your_poison/NightmareIapPayload.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"

namespace test {
namespace {

using Tracking = NightmareIapTrackingService;
using T = Reward::Type;

// These codes are the parts of the reported action sequence. The last two rows have no short code
// and give the name of their reward type in lower case. A null reward has no code at all, which is
// not the same as an empty text.
TEST(NightmareIapTrackingRulesTest, ActionCodesByRewardKind) {
    struct Case {
        T type;
        const char* code;
    };
    const Case cases[] = {
        {T::Coins, "c"},        {T::AddSlot, "b1"},   {T::MagicBox, "b2"},
        {T::Clean, "b3"},       {T::CARainbow, "pr"}, {T::NightmareDoubleToken, "t1"},
        {T::HeartTime, "hearttime"}, {T::CAGold, "cagold"},
    };
    for (const Case& c : cases) {
        const Reward reward(c.type, 1);
        EXPECT_EQ(Tracking::GetActionCode(&reward), std::optional<std::string>(c.code)) << c.code;
    }
    EXPECT_EQ(Tracking::GetActionCode(nullptr), std::nullopt);
}

TEST(NightmareIapTrackingRulesTest, SequenceStaysWithinTheLimitAndLaterShorterCodesStillFit) {
    // With 98 characters present, a comma and "b1" would make 101, so the code is dropped whole
    // and not cut. A comma and "c" make exactly 100 and fit, so one dropped code does not close
    // the sequence to shorter ones.
    const std::string ninetyEight(98, 'x');
    struct Case {
        const char* name;
        std::string sequence;
        const char* code;
        std::string expected;
    };
    const Case cases[] = {
        {"first code alone", "", "c", "c"},
        {"joined with a comma", "c", "pr", "c,pr"},
        {"empty code changes nothing", "c", "", "c"},
        {"101 characters: dropped", ninetyEight, "b1", ninetyEight},
        {"exactly 100: appended", ninetyEight, "c", ninetyEight + ",c"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Tracking::AppendAction(c.sequence, c.code, Tracking::MaxActionSequenceLength), c.expected)
            << c.name;
}

// The resource placement carries the given number at its end. The two automatic popups are told
// apart by placement, so the reason for an opening can be read from the reports.
TEST(NightmareIapTrackingRulesTest, Placements) {
    EXPECT_EQ(Tracking::GetResourcePlacement(1), "nightmare_1");
    EXPECT_EQ(Tracking::GetResourcePlacement(3), "nightmare_3");
    EXPECT_EQ(Tracking::GetAutoPopupPlacement(NightmareIapAutoPopupReason::FirstTime), IAPPlacement::reach_level);
    EXPECT_EQ(Tracking::GetAutoPopupPlacement(NightmareIapAutoPopupReason::NightmareArrival),
              IAPPlacement::home_auto_popup);
}

class NightmareIapTrackingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine = EngineWithTable(data.path(), resources.path(), "");
        backend_test::RunUntilReady(*engine);
        // Starting the backend may record events of its own; clearing them leaves only what the
        // test sends.
        platform::Services::EmbeddedAnalytics().ClearRecords();
    }
    void TearDown() override {
        Tracking::ResetForTests();
        engine.reset();
        platform::Services::Reset();
    }
    // The result has one entry for each recorded event that carries the parameter as text, in the
    // order of recording. Its length therefore also shows how many such events were sent, which is
    // how the tests catch a double close.
    static std::vector<std::string> Values(const char* event, const char* name) {
        std::vector<std::string> values;
        for (const auto& e : platform::Services::EmbeddedAnalytics().Events(event))
            for (const auto& p : e.parameters)
                if (p.name == name) {
                    if (const auto* text = std::get_if<std::string>(&p.value)) values.push_back(*text);
                }
        return values;
    }

    TempDir data, resources;
    std::unique_ptr<platform::Engine> engine;
};

TEST_F(NightmareIapTrackingTest, OneOpeningReportsItsMovesOnceOnClose) {
    // This call brings the analytics layer into being. Without it there is no feature data and the
    // tracking calls do nothing.
    Metricove::Instance();
    FeatureData* feature = Tracking::GetFeatureData();
    ASSERT_TRUE(feature);
    const Reward coins(T::Coins, 1000), rainbow(T::CARainbow, 1), hammer(T::AddSlot, 6);

    Tracking::TrackRewardClicked(&coins);  // before an opening: not reported
    Tracking::TrackPopupOpened(true);
    EXPECT_EQ(feature->OpenType, FeatureData::OpenTypeEnum::Auto);
    // An opening starts out as if the player will simply close it. The first reward move changes
    // that to proceed.
    EXPECT_EQ(feature->FirstAction, FeatureAction::close);
    // The coins are moved twice and reported twice, since the sequence records moves and not
    // distinct rewards. The null reward after the loop adds nothing.
    for (const Reward* moved : {&coins, &rainbow, &hammer, &coins}) Tracking::TrackRewardClicked(moved);
    Tracking::TrackRewardClicked(nullptr);
    EXPECT_EQ(feature->FirstAction, FeatureAction::proceed);
    Tracking::TrackPopupClosed();
    Tracking::TrackPopupClosed();  // a second hide sends nothing

    EXPECT_EQ(Values("feature_open", "open_type"), std::vector<std::string>{"Auto"});
    // The single entry proves two things: the click before the opening was left out, and the
    // second close sent no event.
    EXPECT_EQ(Values("feature_close", "action_sequence"), std::vector<std::string>{"c,pr,b1,c"});
}

// Two openings in a row show what is carried over, the running index, and what is not, the
// sequence.
TEST_F(NightmareIapTrackingTest, ATapOpeningCountsItsIndexAndStartsAFreshSequence) {
    Metricove::Instance();
    FeatureData* feature = Tracking::GetFeatureData();
    ASSERT_TRUE(feature);
    const Reward clean(T::Clean, 4);
    Tracking::TrackPopupOpened(false);
    Tracking::TrackRewardClicked(&clean);
    Tracking::TrackPopupClosed();
    // The index is compared with its own earlier value, so the test does not depend on the number
    // at which counting began.
    const int32_t index = feature->OpenIndex;
    Tracking::TrackPopupOpened(false);
    EXPECT_EQ(feature->OpenIndex, index + 1);
    EXPECT_EQ(feature->OpenType, FeatureData::OpenTypeEnum::Click);
    // Pressing buy counts as proceeding but adds no code, so the second opening closes with an
    // empty sequence and nothing left over from the first one's "b3".
    Tracking::TrackBuyClicked();
    EXPECT_EQ(feature->FirstAction, FeatureAction::proceed);
    Tracking::TrackPopupClosed();
    EXPECT_EQ(Values("feature_close", "action_sequence"), (std::vector<std::string>{"b3", ""}));
}

TEST_F(NightmareIapTrackingTest, WithoutTheAnalyticsLayerNothingIsTracked) {
    // Exists only asks and must not create the layer. If an earlier test had left one behind, the
    // checks below would mean nothing, so the test stops here.
    ASSERT_FALSE(Metricove::Exists());
    EXPECT_EQ(Tracking::GetFeatureData(), nullptr);
    Tracking::TrackPopupOpened(false);
    // The opening is not even remembered, so the close that follows has nothing to report.
    EXPECT_FALSE(Tracking::IsOpen());
    Tracking::TrackPopupClosed();
    EXPECT_TRUE(platform::Services::EmbeddedAnalytics().Events("feature_open").empty());
}

}  // namespace
}  // namespace test
