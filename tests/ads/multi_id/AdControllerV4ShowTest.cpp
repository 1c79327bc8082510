// The show side of the multi-id controller through the mediation manager: the swap of a rewarded
// ad for a better-paying interstitial, the readiness answers, a show refused while another is
// pending, shows before the start, the id lists and the status and impression events.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ControllerFixture.h"
#include "platform/engine/Debug.h"
#include "platform/text/Format.h"
#include "platform/services/analytics/EmbeddedAnalyticsService.h"
#include "remote_config/BackendTestSupport.h"

namespace {

using platform::AnalyticsRecord;
using test::ControllerFixture;

// The tests run the controller on a stepped engine with a scripted ad network whose fill rate and
// revenue are set per ad unit. StartWithFills brings it to a known cache, a test then asks for a
// show through the manager or the controller, and frames are run until the callback has answered.
// What happened is read from the network's list of shown ads, the captured log and the recorded
// analytics events. The script must be in place before the start, since requests go out at once,
// and the records are cleared after the fills so that a test counts only what follows.
constexpr auto Inter = NewSDKV4::AdPlacementV4::Inter;
constexpr auto Reward = NewSDKV4::AdPlacementV4::Reward;
constexpr auto Id3 = NewSDKV4::AdIdV4::Id3;

// The boolean is pasted in as a bare JSON literal that completes the open "Swap_ecpm_rw" key. Id4
// is off, so only three ids per placement take part.
std::string Config(bool swap) {
    return std::string(R"({"bid_high_id1_cache_ad_1": 1.0, "bid_high_id2_cache_ad_1": 1.0,
        "bid_high_id3_cache_ad_1": 1.0, "UeCPM_mul": 0.5, "UeCPM_save": true, "v4_id4_enable": "off",
        "Swap_ecpm_rw": )") +
           (swap ? "true" : "false") + "}";
}

class AdControllerV4ShowTest : public ControllerFixture {
  protected:
    // Only Id3 of each placement fills, at the revenue given (none: no rewarded fill); started
    // with the analytics backend ready and the fills in.
    void StartWithFills(bool swap, double interRevenue, std::optional<double> rewardRevenue) {
        Configure(Config(swap));
        // Zero is the general rate and the unit rates override it, so a unit without its own rate
        // fails each request. With no rewarded revenue given, "r3" stays at zero too.
        Network().SetFillRate(0.0);
        Network().SetUnitFillRate("i3", 1.0);
        // Revenue is per impression, while the controller logs and reports eCPM, a thousand times
        // as much: 0.008 reads as 8.
        Network().SetUnitRevenue("i3", interRevenue);
        if (rewardRevenue) {
            Network().SetUnitFillRate("r3", 1.0);
            Network().SetUnitRevenue("r3", *rewardRevenue);
        }
        backend_test::RunUntilReady(*engine);
        // ASSERT macros need a function returning void, which is why this helper reports nothing
        // back to its caller.
        ASSERT_TRUE(Start());
        ASSERT_TRUE(engine->RunUntil([] { return Ready(Inter, Id3); }, kMaxFrames));
        if (rewardRevenue) {
            ASSERT_TRUE(engine->RunUntil([] { return Ready(Reward, Id3); }, kMaxFrames));
        }
        platform::Services::EmbeddedAnalytics().ClearRecords();
    }
    // A new engine on an emptied store, for the next case of a table.
    void Fresh() {
        // The framework has already run SetUp once and runs TearDown once more after the test, so
        // tearing down first keeps the calls paired. The store is emptied last, so that saved eCPM
        // values do not reach the next case.
        TearDown();
        SetUp();
        Store().DeleteAll();
    }
    // Asks for a rewarded ad through the manager and runs until the caller hears back.
    std::optional<bool> ShowRewardedToTheEnd() {
        // An empty optional means no answer yet, which keeps a timeout apart from a refusal that
        // answers false.
        std::optional<bool> answer;
        Manager().ShowRewarded("free_coin", [&](bool earned) { answer = earned; });
        engine->RunUntil([&] { return answer.has_value(); }, kMaxFrames);
        return answer;
    }
    static std::vector<AnalyticsRecord> Sent(const std::string& name) {
        return platform::Services::EmbeddedAnalytics().Events(name);
    }
    // name=value in order: t text, i integer, d double.
    static std::string Describe(const AnalyticsRecord& record) {
        std::string text;
        for (const auto& p : record.parameters) {
            text += p.name + "=";
            if (p.IsText()) text += "t:" + p.Text();
            if (p.IsLong()) text += "i:" + std::to_string(p.Long());
            // Format writes a whole double without a fraction, "d:8", where std::to_string would
            // give "8.000000".
            if (p.IsDouble()) text += "d:" + platform::Format("{0}", p.Double());
            // Each pair ends in a space, the last one too, so expected texts carry a trailing
            // space.
            text += " ";
        }
        return text;
    }
};

// ---- swapping a rewarded ad for an interstitial ----

TEST_F(AdControllerV4ShowTest, ARewardedRequestShowsTheInterstitialOnlyWhenItPaysStrictlyMore) {
    struct Case {
        const char* name;
        double inter;
        std::optional<double> reward;
        const char* shownFormat;
        const char* logTail;  // of the swap line; none: no swap
    };
    // The first case compares 8 with 5 and swaps. At 5 against 5 the rewarded ad stays, so a
    // comparison that accepted equality would fail here. Without a rewarded fill, the log names
    // the gap in place of a figure.
    const std::vector<Case> cases{
        {"the interstitial pays more", 0.008, 0.005, "INTER", "inter = Id3 8 | reward = Id3 5"},
        {"equal pay", 0.005, 0.005, "REWARDED", nullptr},
        {"no rewarded fill", 0.008, std::nullopt, "INTER", "inter = Id3 8 | reward = chua fill"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        StartWithFills(true, c.inter, c.reward);
        // This holds for the third case as well: with the swap on, a ready interstitial is enough
        // for a rewarded request.
        EXPECT_TRUE(Manager().IsRewardedAvailable());

        platform::ScopedLogCapture log;
        const std::optional<bool> answer = ShowRewardedToTheEnd();
        ASSERT_TRUE(answer.has_value());
        EXPECT_TRUE(*answer);  // a swapped interstitial counts once it has closed
        ASSERT_FALSE(Network().ShownAds().empty());
        EXPECT_EQ(Network().ShownAds().back().format, c.shownFormat);
        // Comparing two booleans checks both directions, so the case of equal pay also proves that
        // no swap line was written.
        EXPECT_EQ(log->Contains("[SwapRW] reward -> inter (nhanh trong AdControllerV4) | "), c.logTail != nullptr);
        if (c.logTail) {
            EXPECT_TRUE(log->Contains(c.logTail));
        }
    }
}

// The fills are those of the third case above with the swap turned off. The interstitial is ready
// but must not count, and the caller still has to hear false instead of waiting forever.
TEST_F(AdControllerV4ShowTest, WithoutTheSwapRewardedReadinessLooksAtRewardedAdsOnly) {
    StartWithFills(false, 0.008, std::nullopt);
    EXPECT_FALSE(Manager().IsRewardedAvailable());
    const std::optional<bool> answer = ShowRewardedToTheEnd();
    ASSERT_TRUE(answer.has_value());
    EXPECT_FALSE(*answer);
    EXPECT_TRUE(Network().ShownAds().empty());
}

// ---- a show while another is pending ----

TEST_F(AdControllerV4ShowTest, AShowAskedWhileAnotherIsPendingIsRefusedAtOnce) {
    struct Case {
        const char* name;
        std::function<void(std::function<void(bool)>)> show;
        const char* callEvent;
    };
    // Both lambdas call the controller directly, so the refusal tested is its own and not the
    // manager's.
    const std::vector<Case> cases{
        {"rewarded", [](auto done) { Ctrl().ShowRewarded("free_coin", std::move(done)); },
         "maxsdk_ad_call_rewarded"},
        {"interstitial",
         [](auto done) { Ctrl().ShowInterstitial("level_end", true, std::move(done), false, 1, false); },
         "maxsdk_ad_call_inter"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        StartWithFills(false, 0.008, 0.005);
        std::optional<bool> first, second;
        c.show([&](bool ok) { first = ok; });
        ASSERT_FALSE(first.has_value());  // the ad is on screen
        c.show([&](bool ok) { second = ok; });
        // No frame runs between the second request and this check, so the refusal has to call back
        // before the show method returns.
        ASSERT_TRUE(second.has_value());
        EXPECT_FALSE(*second);
        EXPECT_FALSE(Sent(c.callEvent).empty());

        ASSERT_TRUE(engine->RunUntil([&] { return first.has_value(); }, kMaxFrames));
        EXPECT_TRUE(*first);
        // One ad for two requests: the refused one was dropped, not queued behind the first.
        EXPECT_EQ(Network().ShownAds().size(), 1u);
        // Over: the next request is taken again.
        std::optional<bool> third;
        engine->RunUntil([] { return Ready(Inter, Id3) && Ready(Reward, Id3); }, kMaxFrames);
        c.show([&](bool ok) { third = ok; });
        // An accepted show answers only after frames have run. An immediate answer here would mean
        // that the pending state outlived the first show.
        EXPECT_FALSE(third.has_value());
        engine->RunUntil([&] { return third.has_value(); }, kMaxFrames);
        EXPECT_EQ(third, std::optional<bool>(true));
    }
}

// ---- before the start ----

TEST_F(AdControllerV4ShowTest, ShowsBeforeInitializeAnswerFalseWithAShowTimeOfZero) {
    backend_test::RunUntilReady(*engine);
    platform::Services::EmbeddedAnalytics().ClearRecords();
    std::vector<bool> answers;
    Ctrl().ShowRewarded("free_coin", [&](bool ok) { answers.push_back(ok); });
    Ctrl().ShowInterstitial("level_end", false, [&](bool ok) { answers.push_back(ok); }, false, 5, false);
    // Start was never called and no frame has run since the requests, so both answers came from
    // inside the calls.
    EXPECT_EQ(answers, (std::vector<bool>{false, false}));
    EXPECT_FALSE(Ctrl().IsRewardedReady());
    EXPECT_FALSE(Ctrl().IsInterstitialReady(true, 1));
    for (const char* name : {"maxsdk_ad_call_rewarded", "maxsdk_ad_call_inter"}) {
        SCOPED_TRACE(name);
        const auto sent = Sent(name);
        // The readiness questions above send nothing: the single event of each name belongs to the
        // refused show.
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(Describe(sent[0]), "is_show=i:0 show_time=d:0 ");
    }
}

// ---- ad-unit ids ----

TEST_F(AdControllerV4ShowTest, AppendedIdsKeepTheirOrderAndComeOnce) {
    AdsSettings settings = AdsSettings::Resolve();
    // Of these, "a" and "b" are added once, the empty texts are skipped, and the rewarded "b" and
    // "c" are already in the list by then, which leaves "d".
    settings.multiIdInterIds = {"a", "", "b", "a"};
    settings.multiIdRewardIds = {"b", "c", "", "d"};
    AdsSettings::Set(settings);
    // Ids the caller put in stay in front and count as present, so "c" is not added again.
    std::vector<std::string> ids{"x", "c"};
    Ctrl().AppendAdUnitIds(&ids);
    // Id2, Id1, Id3, Id4 of each placement, interstitial first.
    EXPECT_EQ(ids, (std::vector<std::string>{"x", "c", "a", "b", "d"}));
    EXPECT_EQ(Ctrl().GetAdUnitIds(Inter), (std::vector<std::string>{"a", "b"}));
    // A null list is accepted; the check is that the call returns.
    Ctrl().AppendAdUnitIds(nullptr);
}

TEST_F(AdControllerV4ShowTest, TheManagerStartsTheServiceWithTheControllersIds) {
    Configure(Config(false));
    ASSERT_TRUE(Start());
    EXPECT_EQ(Network().InitializedAdUnitIds().at(0), "i2");
    const std::optional<std::string> b2b = Network().ExtraParameter("disable_b2b_ad_unit_ids");
    ASSERT_TRUE(b2b.has_value());
    // rfind with position 0 matches only at the start, so this is a prefix test and further ids
    // may follow.
    EXPECT_EQ(b2b->rfind("i2,i1,i3,i4,r2,r1,r3,r4", 0), 0u) << *b2b;
}

// ---- status and impression events ----

TEST_F(AdControllerV4ShowTest, AShowSendsTheStatusOfEveryIdAndTheImpressionTakesTheShownRecord) {
    StartWithFills(false, 0.008, std::nullopt);
    std::optional<bool> answer;
    Manager().ShowInterstitials("level_end", true, [&](bool ok) { answer = ok; });
    ASSERT_TRUE(engine->RunUntil([&] { return answer.has_value(); }, kMaxFrames));

    const auto status = Sent("maxsdk_ad_status");
    ASSERT_EQ(status.size(), 1u);
    const std::string text = Describe(status[0]);
    // The text is cut before imp_timestamp, so its value is not compared. An id without a fill
    // reports the text "null", not a zero, and the shown Id3 still reads as ready in this event.
    EXPECT_EQ(text.substr(0, text.find("imp_timestamp")),
              "id1_status=t:null id2_status=t:null id3_status=d:8 id4_status=t:null "
              "id1_ready=i:0 id2_ready=i:0 id3_ready=i:1 id4_ready=i:0 ");
    EXPECT_NE(text.find("uecpm=d:8 id_type=t:ID3 value=d:8 ad_format=t:INTER ad_platform=t:AppLovin "),
              std::string::npos)
        << text;
    // Four statuses, four ready flags, imp_timestamp and the five values searched for above make
    // 14, so an added parameter is noticed.
    ASSERT_EQ(status[0].parameters.size(), 14u);

    const auto impression = Sent("maxsdk_ad_impression");
    ASSERT_EQ(impression.size(), 1u);
    const auto* idType = impression[0].Find("id_type");
    ASSERT_NE(idType, nullptr);
    EXPECT_EQ(idType->Text(), "ID3");
}

}  // namespace
