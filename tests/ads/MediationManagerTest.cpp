/*
 * Starts the mediation manager on the fixture's network, consent and marketing services and checks
 * what reaches them. A test writes its settings through Store(), scripts Network() or a service,
 * starts the manager, runs engine frames so that delayed answers arrive, then reads back calls,
 * log lines and statics. Much of the manager's state is static and Init works once per manager, so
 * a test needing several starts tears down the engine, resets the services and the statics, and
 * builds a new engine before the next row. Settings and scripted answers therefore have to be
 * written after that rebuild and before the start.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "MediationFixture.h"
#include "ads/Interstitials.h"
#include "ads/NoAdsTime.h"
#include "ads/Rewarded.h"
#include "ads/RuzIRE.h"
#include "ads/startup/UMPManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SystemInfo.h"
#include "platform/services/consent/EmbeddedConsentService.h"
#include "platform/services/marketing/EmbeddedMarketingService.h"

namespace {

using Ids = std::vector<std::string>;

// The lists expected whenever the remote text yields no ids for a format. The replace-rule test
// also uses them to set fill and revenue unit by unit, so they have to match the manager's own
// defaults exactly, order included.
const Ids kBuiltInInter{"test-inter-android-0", "test-inter-android-1", "test-inter-android-2"};
const Ids kBuiltInReward{"test-rewarded-android-0", "test-rewarded-android-1", "test-rewarded-android-2"};

class MediationManagerTest : public test::MediationFixture {};

// ---- "list_id_ads" ----

TEST_F(MediationManagerTest, RemoteIdListsReplaceTheBuiltInOnesOnlyWhenTheyHoldIds) {
    // The expected lists are stated in full for both formats, because a text may replace one and
    // leave the other.
    struct Case {
        const char* name;
        std::string text;
        Ids inter;
        Ids reward;
        bool logsError;
    };
    // In the first row " a1 , ,a2 " is split at the commas, trimmed, and its blank piece dropped,
    // giving a1 and a2; the empty reward text yields no id, so that list stays built in. The
    // formats are judged separately: in the row with the number 5, the interstitial list is
    // already replaced by x1 when the reward member fails, and it stays replaced although an error
    // is logged.
    const std::vector<Case> cases{
        {"blanks and an empty piece", R"({"ListInterId":" a1 , ,a2 ","ListRewardId":""})", {"a1", "a2"},
         kBuiltInReward, false},
        {"nine characters", R"({"x":"y"})", kBuiltInInter, kBuiltInReward, false},
        {"not JSON", "this is not json at all", kBuiltInInter, kBuiltInReward, true},
        {"members without case", R"({"listinterid":"x1","LISTREWARDID":"r1, r2"})", {"x1"}, {"r1", "r2"}, false},
        {"only commas keep the built-in list", R"({"ListInterId":" , , ","ListRewardId":"r1"})", kBuiltInInter,
         {"r1"}, false},
        {"an error after the first list keeps it replaced", R"({"ListInterId":"x1","ListRewardId":5})", {"x1"},
         kBuiltInReward, true},
        {"a JSON array", R"(["ListInterId","x1"])", kBuiltInInter, kBuiltInReward, true},
    };
    // The engine is not rebuilt between rows, so the rows also check repeated parsing. The second
    // one expects the built-in interstitial ids right after the first left a1 and a2, which means
    // a parse has to begin from the built-in lists and not from the previous result.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Store().SetString(MediationManager::ListIdAdsKey, c.text);
        // Opened inside the loop so that an error logged by an earlier row can't satisfy or spoil
        // this row's check.
        platform::ScopedLogCapture log;
        Manager().HandleParseIdAdsFromConfig();
        EXPECT_EQ(Manager().LIST_INTERSTITIAL_ID, c.inter);
        EXPECT_EQ(Manager().LIST_REWARDED_ID, c.reward);
        EXPECT_EQ(log->Contains(platform::LogType::Error, "Error parsing JSON: "), c.logsError);
    }
}

// ---- start-up ----

TEST_F(MediationManagerTest, InitStartsTheServiceOnceWithTheIdsInOrderAndNeverLogsTheKey) {
    // Written before the start, since the ids are handed to the network while it initializes.
    Store().SetString(MediationManager::ListIdAdsKey, R"({"ListInterId":"i0,i1","ListRewardId":"r0"})");
    Network().SetCountryCode("VN");
    std::vector<std::string> countries;
    // Collecting the codes in a vector, not a single string, lets the check below catch a second
    // announcement as well as a wrong code.
    MediationManager::OnCountryCodeReady.Add(
        platform::Delegate<std::string>([&](std::string code) { countries.push_back(code); }));

    platform::ScopedLogCapture log;
    ASSERT_TRUE(Start());
    Manager().Init();  // a second call does nothing
    engine->RunFrames(5);

    EXPECT_TRUE(MediationManager::IsInitialize);
    EXPECT_TRUE(MediationManager::IsSkipResumeAds);
    // The order is part of the check: interstitial ids, then rewarded, then banner and MREC.
    EXPECT_EQ(Network().InitializedAdUnitIds(), (Ids{"i0", "i1", "r0", "test-banner-android", "test-mrec-android"}));
    // Five entries are joined with commas: i0, i1, r0 and two empty ones. The empty entries are
    // what leave the two commas at the end.
    EXPECT_EQ(Network().ExtraParameter(MediationManager::DisableB2BParameter), std::optional<std::string>("i0,i1,r0,,"))
        << "the header-bidding ids are appended as they are (empty)";
    // The network is asked whether the key matches instead of being asked for the key, so a
    // failing expectation doesn't print it.
    EXPECT_TRUE(Network().SdkKeyEquals(kSdkKey));
    EXPECT_EQ(Network().UserId(), MediationManager::UserIdText);
    // One line after two Init calls shows that the second one didn't reach the service.
    EXPECT_EQ(log->CountContaining("InitializeMediation"), 1);
    // Goes through the whole capture, which was opened before the start, so a message from
    // start-up or from the five frames after it would be caught too.
    for (const auto& entry : log->Entries())
        EXPECT_EQ(entry.message.find(kSdkKey), std::string::npos) << entry.message;

    EXPECT_EQ(countries, Ids{"VN"});
    EXPECT_EQ(MediationManager::CountryCode, "VN");
    EXPECT_EQ(MediationManager::GeoCode(), "VN");
    EXPECT_TRUE(APSAdapterManager::Started());
    EXPECT_TRUE(FsnAdManager::IsInitialized());
    EXPECT_EQ(AdsInitializationDiagnostics::Stage(), AdsInitializationStage::FormatsInitialized);
    EXPECT_TRUE(Manager().RewardAd()->IsInit());
    EXPECT_TRUE(Manager().InterAd()->IsInit());
    // The event is static and its delegate holds a reference to the local vector. Left registered,
    // it would write to a dead object the next time a country code is announced.
    MediationManager::OnCountryCodeReady.Clear();
}

// The first pass proves that banner and MREC do start for an ordinary player; without it, their
// absence in the second pass would prove nothing.
TEST_F(MediationManagerTest, PermanentNoAdsStartsNeitherBannerNorMrec) {
    InstallPlayer();
    TempData::IsDoneLoading = true;
    for (bool noAds : {false, true}) {
        SCOPED_TRACE(noAds ? "no-ads owned" : "no no-ads");
        if (noAds) {
            // A fresh engine for the second start: Init runs once per manager.
            engine.reset();
            // The old engine goes first, then the services, then the statics, so the new engine
            // meets no state from the first start. The player record is installed anew as well,
            // before the purchase is set on it.
            platform::Services::Reset();
            MediationManager::ResetStatics();
            engine = test::EngineWithTable(data.path(), resources.path(), "");
            InstallPlayer();
            // Has to come before the start, because whether banner and MREC are started is decided
            // there.
            RuzIRE::SetIsNoAds(true);
        }
        ASSERT_TRUE(Start(2.0));
        EXPECT_TRUE(Manager().RewardAd()->IsInit());
        EXPECT_TRUE(Manager().InterAd()->IsInit());
        // An empty state means that the network holds nothing for this unit. Rewarded and
        // interstitial ads are initialized in both passes, so no-ads takes away just the two
        // standing formats.
        EXPECT_EQ(Network().BannerState("test-banner-android").has_value(), !noAds);
        EXPECT_EQ(Network().MRecState("test-mrec-android").has_value(), !noAds);
        EXPECT_EQ(AdsInitializationDiagnostics::NoAdsPurchased(), noAds);
    }
}

// The consent flags of the start are the consent answer of the run (a regression: they were
// forced to consent and no do-not-sell whatever the player answered).
TEST_F(MediationManagerTest, TheStartPassesTheConsentAnswer) {
    struct Case {
        const char* name;
        // Kept apart from Denied because the two reach the manager differently: without an answer
        // no UMPManager is created at all, yet both must end as no consent.
        std::optional<platform::ConsentOutcome> answer;  // none: the consent step never ran
        bool consent;
    };
    const std::vector<Case> cases{
        {"no answer", std::nullopt, false},
        {"granted", platform::ConsentOutcome::Granted, true},
        {"denied", platform::ConsentOutcome::Denied, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine.reset();
        platform::Services::Reset();
        MediationManager::ResetStatics();
        engine = test::EngineWithTable(data.path(), resources.path(), "");
        if (c.answer) {
            // The answer has to be in place before the consent step starts and asks for it.
            platform::Services::EmbeddedConsent().SetAnswer(*c.answer);
            auto* ump = platform::GameObject::Create("ump")->AddComponent<UMPManager>();
            ump->Init();
            // The answer comes some frames after Init. Starting the manager while it is still
            // Unknown would test the first row again under another name.
            ASSERT_TRUE(engine->RunUntil([] { return UMPManager::ConsentAnswer() != UmpConsentAnswer::Unknown; },
                                         kMaxFrames));
        }
        // No frame runs between this call and the checks, so the flags must have reached the
        // network within Init itself.
        Manager().Init();
        EXPECT_EQ(Network().HasUserConsent(), c.consent);
        // Do-not-sell is the exact opposite of consent. A player who gave no answer gets consent
        // false and do-not-sell true, the same as one who refused.
        EXPECT_EQ(Network().IsDoNotSell(), !c.consent);
    }
}

// ---- the marketing-events service ----

TEST_F(MediationManagerTest, TheMarketingServiceStartsFromTheSettingsAndIdentifiesOnlyWithConsent) {
    // The line expected in the log tells how the start ended; identifies tells whether the device
    // id may go out.
    struct Case {
        const char* name;
        std::string appId;
        std::string token;
        bool scriptFailure;
        bool consent;
        const char* expectedLine;
        bool identifies;
    };
    // The rows without an app id and with a refused start both have consent, so consent can't be
    // what stops the identify call there. The expected texts are matched as they stand, accents
    // included, and have to change together with the manager's messages.
    const std::vector<Case> cases{
        {"no app id", "", "token-SECRET", false, true,
         "[TikTok SDK] TIKTOK_ANDROID_TIKTOK_APP_ID trống! Hãy điền vào Inspector.", false},
        {"started without consent", "app-1", "token-SECRET", false, false, "[TikTok SDK] Initialized successfully",
         false},
        {"started with consent", "app-1", "token-SECRET", false, true, "[TikTok SDK] Identify sent — externalId:",
         true},
        {"start refused", "app-1", "token-SECRET", true, true, "[TikTok SDK] Init failed — code:500 msg:", false},
    };
    const std::string deviceId = platform::SystemInfo::deviceUniqueIdentifier();
    // Guards the log search at the end of the loop: std::string::find reports an empty text at
    // position 0 of any message, so an empty id would make every line look like a leak.
    ASSERT_GT(deviceId.size(), 4u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine.reset();
        platform::Services::Reset();
        MediationManager::ResetStatics();
        engine = test::EngineWithTable(data.path(), resources.path(), "");
        if (c.consent) {
            platform::Services::EmbeddedConsent().SetAnswer(platform::ConsentOutcome::Granted);
            auto* ump = platform::GameObject::Create("ump")->AddComponent<UMPManager>();
            ump->Init();
            ASSERT_TRUE(engine->RunUntil([] { return UMPManager::ConsentAnswer() != UmpConsentAnswer::Unknown; },
                                         kMaxFrames));
        }
        auto& marketing = platform::Services::EmbeddedMarketing();
        // Scripted before the start, which would otherwise succeed and log the wrong line.
        if (c.scriptFailure) marketing.Script().FailAlways("refused", "Init");
        // Set on the manager of the new engine; values given to the manager of an earlier row are
        // gone with it.
        Manager().TIKTOK_ANDROID_TIKTOK_APP_ID = c.appId;
        Manager().TIKTOK_ANDROID_TIKTOK_APP_SECRET = c.token;

        platform::ScopedLogCapture log;
        Manager().InitTikTokSDKModule();
        // The service answers in a later frame, and both the result line and the identify call
        // depend on that answer.
        engine->RunFrames(3);

        EXPECT_TRUE(log->Contains(c.expectedLine));
        // Counted rather than flagged, so that identifying twice fails as well.
        int identifies = 0;
        for (const auto& call : marketing.Calls()) {
            if (call.kind == "Identify") {
                ++identifies;
                EXPECT_EQ(call.identity.externalId, deviceId);
            }
            // The recorded call tells merely that a token was given, not which one; the value is
            // compared separately below.
            if (call.kind == "Initialize") {
                EXPECT_EQ(call.config.appId, c.appId);
                EXPECT_TRUE(call.hadAccessToken);
            }
        }
        EXPECT_EQ(identifies, c.identifies ? 1 : 0);
        // Compared just for the rows whose start goes through, since the others leave no accepted
        // token to compare with.
        if (!c.appId.empty() && !c.scriptFailure) {
            EXPECT_TRUE(marketing.AccessTokenEquals(c.token));
        }
        // The identify row is the critical one: its log line announces the external id, yet the
        // full id must not appear in it.
        for (const auto& entry : log->Entries()) {
            EXPECT_EQ(entry.message.find(deviceId), std::string::npos) << "the device id is masked: " << entry.message;
            EXPECT_EQ(entry.message.find("token-SECRET"), std::string::npos) << entry.message;
        }
    }
}

// An ad can pay before the marketing service's start has answered: its revenue waits for the
// start and goes out once it succeeds; a run whose service has no start (no app id) or a failed
// one drops revenue without a warning per event.
TEST_F(MediationManagerTest, AdRevenueWaitsForTheMarketingStartAndIsDroppedQuietlyWithoutOne) {
    struct Case {
        const char* name;
        std::string appId;
        bool scriptFailure;
        // Counts the revenue events that reach the service out of the two paid before its answer:
        // both or none.
        size_t sentAfterStart;
    };
    const std::vector<Case> cases{
        {"started", "app-1", false, 2},
        {"no app id", "", false, 0},
        {"start refused", "app-1", true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine.reset();
        platform::Services::Reset();
        MediationManager::ResetStatics();
        engine = test::EngineWithTable(data.path(), resources.path(), "");
        auto& marketing = platform::Services::EmbeddedMarketing();
        if (c.scriptFailure) marketing.Script().FailAlways("refused", "Init");
        Manager().TIKTOK_ANDROID_TIKTOK_APP_ID = c.appId;
        Manager().TIKTOK_ANDROID_TIKTOK_APP_SECRET = "token";

        // Stays open for the rest of the row, so the second warning check covers the events paid
        // early as well as the late one.
        platform::ScopedLogCapture log;
        Manager().InitTikTokSDKModule();
        // Paid in the frame of the start, before its answer.
        MediationManager::PostbackIAAToTikTokApplovin(0.01, "net", "INTER", "unit", "pl", "np");
        // A different amount and format from the first event, so that a swapped order or a doubled
        // event shows in the list of values.
        MediationManager::PostbackIAAToTikTokApplovin(0.02, "net", "BANNER", "unit", "pl", "np");
        // Gives the start time to answer and the waiting events time to go out.
        engine->RunFrames(3);

        std::vector<double> sent;
        for (const auto& call : marketing.Calls())
            if (call.kind == "RevenueEvent") sent.push_back(call.event.value);
        // Must stop the test on a mismatch. In the two rows without a successful start the list is
        // empty, which shows that the waiting events were dropped and not sent late.
        ASSERT_EQ(sent.size(), c.sentAfterStart);
        if (!sent.empty()) {
            EXPECT_EQ(sent, (std::vector<double>{0.01, 0.02}));  // in the order paid
        }
        EXPECT_FALSE(log->Contains(platform::LogType::Warning, "before a successful start is ignored"));

        // Afterwards a revenue goes out at once, or not at all.
        MediationManager::PostbackIAAToTikTokApplovin(0.03, "net", "INTER", "unit", "pl", "np");
        // Calls() still holds the earlier events, so the total is compared: 2 waiting and 1 direct
        // make 3 after a good start, and 0 otherwise. No frame runs in between, so the third event
        // can't have waited.
        size_t after = 0;
        for (const auto& call : marketing.Calls()) after += call.kind == "RevenueEvent";
        EXPECT_EQ(after, c.sentAfterStart ? 3u : 0u);
        EXPECT_FALSE(log->Contains(platform::LogType::Warning, "before a successful start is ignored"));
    }
    // The postback is a static call, and the last row ended with a refused start. Without the
    // reset, the next test would begin with that state.
    MediationManager::ResetStatics();
}

// ---- the rewarded road and its two replace rules ----

TEST_F(MediationManagerTest, ARewardedRequestIsSwappedForAnInterstitialOnlyByTheTwoRules) {
    // One row is a single rewarded request under given rules, fills and prices. The result is what
    // the caller's callback receives, whichever format was shown.
    struct Case {
        const char* name;
        bool replaceOnEcpm;
        bool replaceOnFailed;
        bool rewardedFills;
        bool interFills;
        double rewardedRevenue;
        double interRevenue;
        bool noAds;
        const char* shownFormat;  // nullptr: nothing shown
        bool result;
        bool replaceFlagAfter;  // the replace was armed (its rewarded revenue kept)
    };
    // The eCPM rule needs a strictly higher interstitial: 0.02 against 0.01 swaps, 0.02 against
    // 0.02 keeps the video. The failure rule matters when no video fills and still needs an
    // interstitial that did; with neither, nothing is shown and the caller gets false. In the last
    // row no-ads is owned and the swap happens all the same, because the player asked for the
    // reward.
    const std::vector<Case> cases{
        {"higher interstitial eCPM", true, false, true, true, 0.01, 0.02, false, "INTER", true, true},
        {"equal eCPM keeps the video", true, false, true, true, 0.02, 0.02, false, "REWARDED", true, false},
        {"eCPM rule off", false, false, true, true, 0.01, 0.02, false, "REWARDED", true, false},
        {"no video, replace on failure", false, true, false, true, 0.01, 0.02, false, "INTER", true, true},
        {"no video and no interstitial", false, true, false, false, 0.01, 0.02, false, nullptr, false, false},
        {"no video, rule off", false, false, false, true, 0.01, 0.02, false, nullptr, false, false},
        {"no-ads never stops the replace", true, false, true, true, 0.01, 0.02, true, "INTER", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine.reset();
        platform::Services::Reset();
        MediationManager::ResetStatics();
        // The table's defaults turn both rules off, so a rule that is on in a row comes from the
        // value stored below and not from the table.
        engine = test::EngineWithTable(data.path(), resources.path(), R"(
            {"VariableName": "replace_rw_on_ecpm", "Type": 1, "DefaultValue": "false"},
            {"VariableName": "replace_rw_on_failed", "Type": 1, "DefaultValue": "false"},
            {"VariableName": "reward_inter_cooldown", "Type": 0, "DefaultValue": "0"})");
        InstallPlayer();
        if (c.noAds) RuzIRE::SetIsNoAds(true);
        Store().SetInt(MediationManager::ReplaceRwOnEcpmKey, c.replaceOnEcpm ? 1 : 0);
        Store().SetInt(MediationManager::ReplaceRwOnFailedKey, c.replaceOnFailed ? 1 : 0);
        // Timing, fill and revenue are set before the start because the first loads begin with it.
        Network().SetLoadLatency(0.1, 0.1);
        Network().SetAdDurationSeconds(0.5);
        // All units of a format get the same fill and revenue, so the outcome doesn't depend on
        // which id of the list is loaded.
        for (const auto& id : kBuiltInReward) {
            Network().SetUnitFillRate(id, c.rewardedFills ? 1.0 : 0.0);
            Network().SetUnitRevenue(id, c.rewardedRevenue);
        }
        for (const auto& id : kBuiltInInter) {
            Network().SetUnitFillRate(id, c.interFills ? 1.0 : 0.0);
            Network().SetUnitRevenue(id, c.interRevenue);
        }
        ASSERT_TRUE(Start(1.0));

        std::vector<bool> results;
        Manager().ShowRewarded("rw_test", [&](bool earned) { results.push_back(earned); });
        engine->RunUntil([&] { return !results.empty(); }, kMaxFrames);
        // Frames beyond the first callback give a wrong second callback, or a second ad, the
        // chance to appear before the checks.
        engine->RunFrames(5);

        EXPECT_EQ(results, std::vector<bool>{c.result});
        const auto& shown = Network().ShownAds();
        if (c.shownFormat) {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0].format, c.shownFormat);
            // An interstitial that stands in for a video is reported under the placement of the
            // rewarded request.
            EXPECT_EQ(shown[0].placement, "rw_test");
        } else {
            EXPECT_TRUE(shown.empty());
        }
        // The replacing interstitial's revenue report clears the flag again (one "ad_remote" per show).
        EXPECT_FALSE(Manager().IsReplaceReward());
        // The stored revenue outlives the flag. After an eCPM swap it is the passed-over video's
        // 0.01; after a failed video it is 0.0, since there was none to price.
        if (c.replaceFlagAfter) {
            EXPECT_DOUBLE_EQ(Manager().LastReplaceRwRevenue(), c.rewardedFills ? c.rewardedRevenue : 0.0);
        }
        EXPECT_EQ(FsnAdManager::BegunCount(), FsnAdManager::EndedCount()) << "every announced trigger ends";
        // These counts belong to another class than the statics reset at the top of the loop, so
        // they are cleared here for the next row.
        FsnAdManager::Reset();
    }
}

// ---- interstitial requests and the full-screen native wrap ----

TEST_F(MediationManagerTest, ABlockedInterstitialEndsAtOnceWithoutAnnouncingANativeAd) {
    // Holds the record by reference because the rows change its expiry directly, without going
    // through a grant.
    GameData& player = InstallPlayer();
    ASSERT_TRUE(Start());
    struct Case {
        const char* name;
        bool permanent;
    };
    // The order matters: the permanent purchase is not taken back, so the timed case has to come
    // first to be tested by itself. The second row sets the expiry to 0 so that the purchase alone
    // blocks.
    for (const Case& c : {Case{"timed no-ads", false}, Case{"permanent no-ads", true}}) {
        SCOPED_TRACE(c.name);
        if (c.permanent) {
            player.noAdTimeExpiryUtc = 0;
            RuzIRE::SetIsNoAds(true);
        } else {
            player.noAdTimeExpiryUtc = NoAdsTime::Now() + 3600;
        }
        // Proves that the block is in force; otherwise a refusal for some other reason, such as no
        // loaded ad, would pass as one.
        ASSERT_TRUE(RuzIRE::IsAdsBlocked());
        std::vector<bool> results;
        // The callback has to run inside this call: no frame passes before the result is compared.
        Manager().ShowInterstitials("level_end", false, [&](bool shown) { results.push_back(shown); }, false, 10);
        EXPECT_EQ(results, std::vector<bool>{false}) << "at once";
        EXPECT_EQ(FsnAdManager::BegunCount(), 0);
        EXPECT_FALSE(Manager().CanShowInterstitialCondition(10));
    }
    // Checked after both rows, as a request that wrongly went through could have been shown in
    // either of them.
    EXPECT_TRUE(Network().ShownAds().empty());
}

TEST_F(MediationManagerTest, AShownInterstitialCompletesOnceAndEndsItsNativeTrigger) {
    InstallPlayer();
    Network().SetAdDurationSeconds(0.5);
    ASSERT_TRUE(Start());
    struct Case {
        const char* name;
        bool isAdsBreak;
        bool isResume;
        std::optional<FsnTrigger> trigger;
    };
    // The trigger follows the kind of request: a normal one gives AfterInter and an ad break
    // AfterAdBreak. A resume ad is shown and reports true like the others but announces no
    // trigger, hence the empty value.
    const std::vector<Case> cases{
        {"normal", false, false, FsnTrigger::AfterInter},
        {"ad break", true, false, FsnTrigger::AfterAdBreak},
        {"resume: not wrapped", false, true, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts the begun and ended counts at zero for the row; the rows share one engine and one
        // manager.
        FsnAdManager::Reset();
        engine->RunSeconds(1.0);  // the next ad loads
        std::vector<bool> results;
        std::optional<FsnTrigger> pendingWhileShowing;
        Manager().ShowInterstitials("level_end", c.isResume, [&](bool shown) { results.push_back(shown); },
                                    c.isAdsBreak, 10);
        // Read straight after the request, before a frame runs. The trigger ends with the ad, so a
        // later reading would find it gone.
        pendingWhileShowing = FsnAdManager::PendingTrigger();
        engine->RunUntil([&] { return !results.empty(); }, kMaxFrames);
        engine->RunFrames(5);
        EXPECT_EQ(results, std::vector<bool>{true});
        EXPECT_EQ(pendingWhileShowing, c.trigger);
        EXPECT_EQ(FsnAdManager::BegunCount(), c.trigger ? 1 : 0);
        EXPECT_EQ(FsnAdManager::EndedCount(), c.trigger ? 1 : 0);
        // With the ad over, the trigger must be ended too, and not left pending for the next
        // request.
        EXPECT_FALSE(FsnAdManager::PendingTrigger().has_value());
    }
}

// ---- the network watch ----

TEST_F(MediationManagerTest, RegainingTheNetworkReloadsOnceAndOnlyAfterInit) {
    using platform::NetworkReachability;
    platform::ScopedLogCapture log;
    Manager();  // created: the watch runs
    // The watch needs time to see a state before it changes; a drop and a return without frames
    // between them might go unnoticed.
    engine->RunSeconds(1.5);
    platform::Network::SetReachability(NetworkReachability::NotReachable);
    engine->RunSeconds(1.5);
    platform::Network::SetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
    engine->RunSeconds(1.5);
    EXPECT_EQ(log->CountContaining("Network restored"), 0) << "before Init nothing reloads";

    ASSERT_TRUE(Start());
    platform::Network::SetReachability(NetworkReachability::NotReachable);
    engine->RunSeconds(3.0);
    // Coming back over another kind of connection than before the loss still counts as one return,
    // so the line is logged a single time.
    platform::Network::SetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    engine->RunSeconds(3.0);
    // The capture covers the whole test, so the 1 also confirms that the return before Init added
    // nothing.
    EXPECT_EQ(log->CountContaining("[MediationManager] Network restored, reloading ads"), 1);
    EXPECT_EQ(log->CountContaining("[Banner] Network restored"), 0) << "the banner is not created yet: nothing";
}

// ---- shared state ----

TEST_F(MediationManagerTest, SharedStateRaisesOnlyOnChangeAndTheGeoCodeIsStoredTrimmed) {
    std::vector<bool> raised;
    MediationManager::onAdsStateChange.Add(platform::Delegate<bool>([&](bool v) { raised.push_back(v); }));
    // Five calls with three changes: the repeated true and the repeated false raise nothing, which
    // leaves true, false, true. The first one raises because the state starts as false.
    for (bool value : {true, true, false, false, true}) MediationManager::ToggleIsShowingAds(value);
    EXPECT_EQ(raised, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(MediationManager::IsShowingAds);
    // The delegate refers to the local vector, so it has to leave the static event before the test
    // returns.
    MediationManager::onAdsStateChange.Clear();

    EXPECT_EQ(MediationManager::GeoCode(), "");
    MediationManager::SetGeoCode("  vn \t");
    // The fallback "?" would show up if nothing had been stored. Blanks and the tab are cut, but
    // the letters keep their case: "vn" is not turned into "VN".
    EXPECT_EQ(Store().GetString(MediationManager::GeoCodePrefsKey, "?"), "vn");
    EXPECT_EQ(MediationManager::GeoCode(), "vn");
}

}  // namespace
