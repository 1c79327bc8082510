/*
 * Checks a static record of how far the start of the ads has come: one current stage, a set of
 * flags, a load state for each format and the last error text. The code under test only stores
 * what its Mark calls report, so the tests call the marks directly and read the values back, with
 * no ad service involved. Stage marks move the stage, while format marks change only their
 * format's state. Both kinds share one error text, so several tests look at which marks replace it
 * and which leave it alone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ads/startup/AdsInitializationDiagnostics.h"

namespace {

using D = AdsInitializationDiagnostics;
using Stage = AdsInitializationStage;

// The record is process-wide: every case starts from and leaves the initial values.
class DiagnosticsTest : public ::testing::Test {
  protected:
    void SetUp() override { D::Reset(); }
    void TearDown() override { D::Reset(); }
};

// The load states are texts, not an enum, and they have a value of their own before any format is
// touched.
TEST_F(DiagnosticsTest, BeforeAnyMarkNothingHasStarted) {
    EXPECT_EQ(D::Stage(), Stage::NotStarted);
    EXPECT_EQ(D::LastError(), "");
    EXPECT_EQ(D::RewardedLoadState(), "NOT STARTED");
    EXPECT_EQ(D::InterstitialLoadState(), "NOT STARTED");
    EXPECT_EQ(D::BannerLoadState(), "NOT STARTED");
}

TEST_F(DiagnosticsTest, EachStageMarkSetsItsStageEvenWhenItComesAgain) {
    struct Case {
        const char* name;
        std::function<void()> mark;
        Stage stage;
        // Reads back what the mark stored besides its stage; rows that simply return true have
        // only the stage to check.
        std::function<bool()> flag;
    };
    // Some rows show a rule of their own. A failed remote config fetch still counts as a received
    // callback, a switch that says no counts as evaluated, and a failure without a detail leaves
    // just its source, "NewSDKV4", as the error.
    const std::vector<Case> cases = {
        {"remote config", [] { D::MarkRemoteConfigReceived(false); }, Stage::RemoteConfigReceived,
         [] { return D::RemoteConfigCallbackReceived() && !D::RemoteConfigFetchSucceeded(); }},
        {"ump", [] { D::MarkUmpRequested(); }, Stage::UmpRequested, [] { return D::UmpRequested(); }},
        {"update requested", [] { D::MarkConsentUpdateRequested(); }, Stage::ConsentUpdateRequested, [] { return true; }},
        {"update completed", [] { D::MarkConsentUpdateCompleted(); }, Stage::ConsentUpdateCompleted,
         [] { return D::ConsentUpdateCompleted() && D::ConsentUpdateSucceeded(); }},
        {"form requested", [] { D::MarkConsentFormRequested(); }, Stage::ConsentFormRequested, [] { return true; }},
        {"form completed", [] { D::MarkConsentFormCompleted(); }, Stage::ConsentFormCompleted,
         [] { return D::ConsentFormCompleted(); }},
        {"gma requested", [] { D::MarkGoogleMobileAdsRequested(); }, Stage::GoogleMobileAdsRequested,
         [] { return D::GoogleMobileAdsRequested(); }},
        {"gma initialized", [] { D::MarkGoogleMobileAdsInitialized(); }, Stage::GoogleMobileAdsInitialized,
         [] { return D::GoogleMobileAdsInitialized(); }},
        {"qc rejected", [] { D::MarkQcEvaluated(false); }, Stage::QcRejected,
         [] { return D::QcEvaluationCompleted() && !D::QcEnabled(); }},
        {"mediation", [] { D::MarkMediationRequested(); }, Stage::MediationRequested,
         [] { return D::MediationRequested(); }},
        {"max requested", [] { D::MarkMaxRequested("key", {}, {}, ""); }, Stage::MaxRequested,
         [] { return D::MaxRequested() && D::SdkKeyConfigured(); }},
        {"max initialized", [] { D::MarkMaxInitialized(); }, Stage::MaxInitialized, [] { return D::MaxInitialized(); }},
        {"formats initializing", [] { D::MarkFormatsInitializing(true); }, Stage::FormatsInitializing,
         [] { return D::FormatConfigurationCaptured() && D::NoAdsPurchased(); }},
        {"formats initialized", [] { D::MarkFormatsInitialized(); }, Stage::FormatsInitialized, [] { return true; }},
        {"failure", [] { D::MarkFailure("NewSDKV4", ""); }, Stage::Failed, [] { return D::LastError() == "NewSDKV4"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Moves the stage away first, so the check cannot pass on a value left by the previous
        // row. The flags are not cleared between rows.
        D::SetStage(Stage::NotStarted);
        c.mark();
        EXPECT_EQ(D::Stage(), c.stage);
        EXPECT_TRUE(c.flag());
        // A mark that comes twice sets its stage twice.
        D::SetStage(Stage::NotStarted);
        // The flag is already set by now, so a mark that returned early on a repeat would leave
        // the stage at NotStarted.
        c.mark();
        EXPECT_EQ(D::Stage(), c.stage);
    }
}

// Walks the path where the consent update fails: the form step must still be completed, so that
// the start can go on, and the cause must remain readable.
TEST_F(DiagnosticsTest, AFailedConsentUpdateKeepsItsErrorAndEndsTheFormStep) {
    D::MarkConsentUpdateRequested();
    D::MarkConsentUpdateCompleted("FormError");
    D::MarkConsentFormCompleted();  // the form is skipped: no text
    EXPECT_FALSE(D::ConsentUpdateSucceeded());
    // The form mark above came without a text, so it must not wipe the update's error. The prefix
    // tells which step failed.
    EXPECT_EQ(D::LastError(), "UMP consent update: FormError");
    EXPECT_TRUE(D::ConsentFormCompleted());
    EXPECT_EQ(D::Stage(), Stage::ConsentFormCompleted);

    // A form mark with a text does replace the earlier error, so the record holds the latest one
    // and not a list.
    D::MarkConsentFormCompleted("timeout");
    EXPECT_EQ(D::LastError(), "UMP consent form: timeout");
}

// The same mark acts in two ways: true stores only the flag, while false also moves the stage to
// QcRejected.
TEST_F(DiagnosticsTest, AnAllowingSwitchLeavesTheStageAndAForbiddingOneRejects) {
    D::MarkGoogleMobileAdsInitialized();
    D::MarkQcEvaluated(true);
    EXPECT_EQ(D::Stage(), Stage::GoogleMobileAdsInitialized) << "until the mediation is requested";
    EXPECT_TRUE(D::QcEnabled());
    D::MarkMediationRequested();
    EXPECT_EQ(D::Stage(), Stage::MediationRequested);

    // Starts again from the initial values, so the rejection is seen from the same stage as the
    // approval was.
    D::Reset();
    D::MarkGoogleMobileAdsInitialized();
    D::MarkQcEvaluated(false);
    EXPECT_EQ(D::Stage(), Stage::QcRejected);
    EXPECT_FALSE(D::QcEnabled());
}

TEST_F(DiagnosticsTest, TheMediationStartCountsOnlyIdsThatAreNotBlank) {
    // Of the three interstitial ids only "ca-real-id" has visible characters, so the count is 1;
    // the empty one and the single space are skipped.
    D::MarkMaxRequested(" \t", {"ca-real-id", "", " "}, {}, "banner");
    EXPECT_FALSE(D::SdkKeyConfigured()) << "white space only is blank";
    EXPECT_EQ(D::InterstitialIdCount(), 1);
    EXPECT_EQ(D::RewardedIdCount(), 0);
    EXPECT_TRUE(D::BannerIdConfigured());
    // The second call replaces the first: the rewarded count goes from 0 to 2, and the banner,
    // configured a moment ago, no longer is.
    D::MarkMaxRequested("key", {"a"}, {"b", "c"}, "");
    EXPECT_TRUE(D::SdkKeyConfigured());
    EXPECT_EQ(D::RewardedIdCount(), 2);
    EXPECT_FALSE(D::BannerIdConfigured());
}

// Each row runs one mark on a record that already holds an error, then checks the format's state,
// the error and the stage. This shows both what the mark changes and what it must leave.
TEST_F(DiagnosticsTest, FormatMarksSetTheirStatesAndOnlyADetailSetsTheError) {
    struct Case {
        const char* name;
        std::function<void()> mark;
        std::function<std::string()> state;
        const char* expectedState;
        const char* expectedError;  // "" : LastError stays as it was
    };
    const std::vector<Case> cases = {
        {"rewarded init", [] { D::MarkRewardedInitialized(true); }, D::RewardedLoadState, "LOADING", ""},
        {"rewarded init failed", [] { D::MarkRewardedInitialized(false, "no key"); }, D::RewardedLoadState,
         "INIT FAILED", "Rewarded: no key"},
        {"inter init failed", [] { D::MarkInterstitialInitialized(false, "x"); }, D::InterstitialLoadState,
         "INIT FAILED", "Interstitial: x"},
        {"banner waiting", [] { D::MarkBannerWaiting(); }, D::BannerLoadState, "WAIT GAME DATA", ""},
        {"banner init failed", [] { D::MarkBannerInitialized(false, "y"); }, D::BannerLoadState, "INIT FAILED",
         "Banner: y"},
        {"rewarded loaded", [] { D::MarkRewardedLoadResult(true); }, D::RewardedLoadState, "LOADED", ""},
        {"rewarded load failed, no detail", [] { D::MarkRewardedLoadResult(false); }, D::RewardedLoadState,
         "LOAD FAILED", ""},
        {"inter load failed", [] { D::MarkInterstitialLoadResult(false, "No Fill"); }, D::InterstitialLoadState,
         "LOAD FAILED", "Interstitial load: No Fill"},
        {"banner load failed", [] { D::MarkBannerLoadResult(false, "No network"); }, D::BannerLoadState,
         "LOAD FAILED", "Banner load: No network"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        D::Reset();
        // Plants an error to be kept or replaced. A row that fails without a detail, such as
        // "rewarded load failed, no detail", must leave this text standing.
        D::MarkConsentFormCompleted("earlier");
        const Stage before = D::Stage();
        c.mark();
        EXPECT_EQ(c.state(), c.expectedState);
        // The dereference looks at the first character, so an empty expectation selects the
        // planted error instead.
        EXPECT_EQ(D::LastError(), *c.expectedError ? std::string(c.expectedError) : "UMP consent form: earlier");
        EXPECT_EQ(D::Stage(), before) << "format marks do not change the stage";
    }
    D::Reset();
    D::MarkBannerWaiting();
    // The banner may first wait for game data; its initialisation must end that wait, or the
    // record would show both at once.
    D::MarkBannerInitialized(true);
    EXPECT_FALSE(D::BannerWaitingForGameData());
    EXPECT_TRUE(D::BannerInitialized());
}

}  // namespace
