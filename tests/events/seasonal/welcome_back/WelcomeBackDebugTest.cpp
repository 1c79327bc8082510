// The developer panel's shortcuts into the gift: the prepared long claim and short return, the
// moved last activity, what refuses them, and that release builds have none of them.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "events/seasonal/welcome_back/WelcomeBackConfigSO.h"
#include "events/seasonal/welcome_back/WelcomeBackRules.h"
#include "events/seasonal/welcome_back/WelcomeBackRuntime.h"
#include "events/seasonal/welcome_back/WelcomeBackService.h"
#include "framework/time/TrustTimeProvider.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/json/Record.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "platform/time/DateTimeOffset.h"
#include "platform/time/DeviceClock.h"
#include "player_data/record/GameData.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"

namespace {

constexpr int64_t kDay = 86400;
// Noon of day 20,600 counted from the Unix epoch, 1,779,883,200 seconds. Standing mid-day keeps
// day sums clear of midnight: kNoon / kDay truncates to 20,600, kNoon - kDay falls on day 20,599,
// and a shift of a minute stays on the same day.
constexpr int64_t kNoon = 20'600 * kDay + kDay / 2;  // 12:00:00 UTC
// The tier settings' rows as the game ships them: empty, so the built-in 7 and 14 days hold.
const char* kRows = R"(
    {"VariableName": "welcome_back_short_config", "Type": 2, "DefaultValue": ""},
    {"VariableName": "welcome_back_long_config", "Type": 2, "DefaultValue": ""}
)";

// A development build with a store, a player record whose gift state carries counters of earlier
// cycles, the default asset and a service on it; the device clock stands at noon.
class WelcomeBackDebugTest : public ::testing::Test {
  protected:
    // The record is installed before State() is first called, because State() goes through
    // GameData::Instance(). The service comes last, once the clock, the record and the asset it
    // works with are in place.
    void SetUp() override {
        // The build flag and the device clock are process-wide, so the old flag is kept here for
        // TearDown to put back; otherwise it would leak into later tests.
        wasDevelopment = platform::Application::isDevelopmentBuild();
        platform::Application::SetDevelopmentBuild(true);
        SetNow(kNoon);
        engine = test::EngineWithTable(data.path(), resources.path(), kRows);
        GameData::Install(GameData::CreateGameData());
        WelcomeBackState& state = State();
        // Values other than zero let a test tell a kept counter from a reset one. The
        // participation index must step from 4 to 5 when a claim is prepared, while the open index
        // must stay at 6.
        state.participationIndex = 4;
        state.trackingOpenIndex = 6;
        state.trackingStageIndex = 5;
        state.trackingCycleId = "earlier";
        state.debugVisitStartedUtc = kNoon - 60;
        config = platform::ScriptableObject::CreateInstance<WelcomeBackConfigSO>();
        const WelcomeBackConfigSO defaults = WelcomeBackConfigSO::Defaults();
        config->shortGift = defaults.shortGift;
        config->longGifts = defaults.longGifts;
        WelcomeBackConfigSO::SetOverride(config);
        service = std::make_unique<WelcomeBackService>(config);
    }
    void TearDown() override {
        // The service goes first, while the asset override, the record and the engine it was used
        // with still exist. The global clock and build flag are put back at the end.
        service.reset();
        WelcomeBackConfigSO::SetOverride(nullptr);
        GameData::Install(nullptr);
        engine.reset();
        platform::DeviceClock::Reset();
        platform::Application::SetDevelopmentBuild(wasDevelopment);
    }
    // Moves the device clock only. Time handed to TrustTimeProvider is separate, and the short
    // return test relies on the two differing.
    static void SetNow(int64_t unixSeconds) {
        platform::DeviceClock::SetUtcNow(platform::DateTime::FromUnixTimeSeconds(unixSeconds));
    }
    // Reads the live record on every call, so it must not be used after
    // GameData::Install(nullptr).
    static WelcomeBackState& State() { return GameData::Instance()->WelcomeBack(); }
    // The gift state as the store last saved it.
    std::string SavedState() const {
        // The whole stored GameData is parsed and only its gift state is written out again.
        // Comparing that text with the live state's JSON covers each serialised field at once, not
        // just those a test names.
        return platform::JsonUtility::ToJson(
            platform::JsonUtility::FromJson<GameData>(engine->Store()->GetString(GameData::Key)).welcomeBack);
    }

    bool wasDevelopment = false;
    // Both directories are declared before the engine, so they are destroyed after it.
    test::TempDir data;
    test::TempDir resources;
    std::unique_ptr<platform::Engine> engine;
    WelcomeBackConfigSO* config = nullptr;
    std::unique_ptr<WelcomeBackService> service;
};

TEST_F(WelcomeBackDebugTest, TheLongClaimShapeOfEachDayIsWrittenFieldByFieldAndSaved) {
    struct Case {
        int32_t day;
        int32_t offlineDays;
        int64_t lastClaimUtc;
        int64_t firstShownUtc;
    };
    // For day N the shape holds N - 1 claimed steps. Day 1 has no claim and no showing, with 15
    // days away, past the 14 of the long tier. Days 2 and 3 put the last claim one day back, and
    // day 3 puts the first showing two days back.
    const Case cases[] = {
        {1, 15, 0, 0},
        {2, 1, kNoon - kDay, kNoon - kDay},
        {3, 1, kNoon - kDay, kNoon - 2 * kDay},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day);
        // Leftovers of an unfinished return are planted anew for each case, since on a clean state
        // the checks that they are cleared would pass without proving anything.
        State().pendingReturnUtc = kNoon - 5;
        State().laterOfflineReturns.resize(2);
        ASSERT_TRUE(service->DebugPrepareLongClaim(c.day));
        const WelcomeBackState& state = State();
        EXPECT_EQ(state.version, 1);
        EXPECT_EQ(state.lastActiveUtc, kNoon);
        EXPECT_FALSE(state.lastActiveTrusted) << "no trusted time yet";
        EXPECT_EQ(state.pendingReturnUtc, 0);
        EXPECT_TRUE(state.laterOfflineReturns.empty());
        // The id joins the day and the current second, so the three cases get different ids even
        // though the clock stands still.
        EXPECT_EQ(state.cycleId, "qa-welcome-back-day" + std::to_string(c.day) + "-" + std::to_string(kNoon));
        EXPECT_EQ(state.tier, WelcomeBackTier::Long);
        EXPECT_EQ(state.offlineDays, c.offlineDays);
        EXPECT_EQ(state.claimedSteps, c.day - 1);
        EXPECT_EQ(state.lastClaimUtc, c.lastClaimUtc);
        EXPECT_EQ(state.firstShownUtc, c.firstShownUtc);
        EXPECT_TRUE(state.lapseInitialized);
        EXPECT_EQ(state.lapseDayUtc, 20'600);
        EXPECT_EQ(state.lapseDays, c.offlineDays);
        EXPECT_EQ(state.trackingOpenIndex, 6) << "a field the shape does not name keeps its value";
        EXPECT_EQ(state.debugVisitStartedUtc, kNoon - 60);
        EXPECT_EQ(SavedState(), platform::JsonUtility::ToJson(state)) << "saved at once";
    }
}

TEST_F(WelcomeBackDebugTest, TheShortReturnShapeIsAFreshCycleAfterEightDaysAway) {
    // Trusted time is set one day ahead of the device clock, which stays at kNoon. The expected
    // stamps below therefore hold only if the service takes its time from the provider.
    TrustTimeProvider::Instance()->HandleSuccess(platform::DateTimeOffset::FromUnixTimeSeconds(kNoon + kDay));
    // An earlier claim is planted so that the zeros expected below show a real reset.
    State().claimedSteps = 1;
    State().lastClaimUtc = kNoon - 3 * kDay;

    ASSERT_TRUE(service->DebugPrepareShortReturn());
    const int64_t now = kNoon + kDay;
    const WelcomeBackState& state = State();
    EXPECT_EQ(state.lastActiveUtc, now - 8 * kDay);
    EXPECT_TRUE(state.lastActiveTrusted) << "the provider's trust";
    EXPECT_EQ(state.cycleId, "qa-welcome-back-short-" + std::to_string(now));
    EXPECT_EQ(state.tier, WelcomeBackTier::Short);
    // Eight days lies between the built-in limits of 7 and 14, hence the short tier.
    EXPECT_EQ(state.offlineDays, 8);
    EXPECT_EQ(state.claimedSteps, 0);
    EXPECT_EQ(state.lastClaimUtc, 0);
    EXPECT_EQ(state.firstShownUtc, 0);
    EXPECT_EQ(state.lapseDays, 8);
    EXPECT_EQ(state.lapseDayUtc, now / kDay);
    // The login time lies outside the gift state, so SavedState() cannot cover it; it is checked
    // both in memory and in the store.
    EXPECT_EQ(GameData::Instance()->lastLoginUnixTime, now - 8 * kDay);
    EXPECT_EQ(platform::JsonUtility::FromJson<GameData>(engine->Store()->GetString(GameData::Key)).lastLoginUnixTime,
              now - 8 * kDay);
    EXPECT_EQ(SavedState(), platform::JsonUtility::ToJson(state));
}

TEST_F(WelcomeBackDebugTest, DaysAndTimesOutsideTheirRangesChangeNothing) {
    const std::string before = platform::JsonUtility::ToJson(State());
    EXPECT_FALSE(service->DebugPrepareLongClaim(0));
    EXPECT_FALSE(service->DebugPrepareLongClaim(4));
    EXPECT_FALSE(service->DebugSetLastLoginDaysAgo(-1));
    EXPECT_FALSE(service->DebugSetLastLoginDaysAgo(36501));

    SetNow(3 * kDay - 1);  // the long shape needs three days behind it
    EXPECT_FALSE(service->DebugPrepareLongClaim(3));
    // One second less than eight days would put the last activity at -1, before the epoch. At
    // exactly eight days it becomes 0, which is accepted below.
    SetNow(8 * kDay - 1);  // and the short one eight
    EXPECT_FALSE(service->DebugPrepareShortReturn());
    EXPECT_EQ(platform::JsonUtility::ToJson(State()), before);
    EXPECT_EQ(GameData::Instance()->lastLoginUnixTime, 0);

    SetNow(8 * kDay);
    EXPECT_TRUE(service->DebugPrepareShortReturn()) << "eight days exactly";
    SetNow(3 * kDay);
    EXPECT_TRUE(service->DebugPrepareLongClaim(3));
    // Three days minus the two since the first showing leaves day 1, 86,400 seconds.
    EXPECT_EQ(State().firstShownUtc, kDay);

    SetNow(kNoon);
    // The largest accepted distance. It reaches about 15,900 days before the epoch, so unlike the
    // two shapes this call allows a negative time.
    ASSERT_TRUE(service->DebugSetLastLoginDaysAgo(36500));
    EXPECT_EQ(State().lastActiveUtc, kNoon - 36500 * kDay);
}

TEST_F(WelcomeBackDebugTest, MovingTheLastActivityShowsNothingUntilTheNextVisit) {
    // Version 0 is set so that the expected 1 must come from the call itself.
    State().version = 0;
    ASSERT_TRUE(service->DebugSetLastLoginDaysAgo(8));
    EXPECT_EQ(State().lastActiveUtc, kNoon - 8 * kDay);
    EXPECT_EQ(State().version, 1) << "so the next visit does not measure from the legacy login";
    EXPECT_FALSE(State().HasCycle());
    EXPECT_EQ(SavedState(), platform::JsonUtility::ToJson(State()));

    // The next app start: a new service begins the visit with the default settings.
    SetNow(kNoon + 60);
    // The time away is now eight days and 60 seconds, which counts as 8 whole days and gives the
    // short tier with its first step open.
    WelcomeBackService next(config);
    next.BeginVisit();
    EXPECT_EQ(State().tier, WelcomeBackTier::Short);
    EXPECT_EQ(State().offlineDays, 8);
    EXPECT_EQ(WelcomeBackRules::AvailableStep(State(), kNoon + 60), 1);
}

TEST_F(WelcomeBackDebugTest, ThePreparedSecondDayIsClaimableAtOnceAndCountsAsAParticipation) {
    ASSERT_TRUE(service->DebugPrepareLongClaim(2));
    EXPECT_EQ(WelcomeBackRules::AvailableStep(State(), kNoon), 2) << "the fake claim lies on the previous UTC day";
    EXPECT_EQ(State().trackingCycleId, State().cycleId);
    EXPECT_EQ(State().participationIndex, 5);
    EXPECT_EQ(SavedState(), platform::JsonUtility::ToJson(State())) << "the participation is saved with the shape";

    ASSERT_TRUE(service->CanPresent());
    // The ticket stays open until EndPresentation. In between, preparing is refused and
    // claimedSteps stays at 1, where a day 1 shape would have written 0.
    const std::shared_ptr<WelcomeBackPresentation> ticket = service->PreparePresentation();
    ASSERT_TRUE(ticket);
    EXPECT_EQ(ticket->step, 2);
    EXPECT_FALSE(service->CanPrepareDebugClaim()) << "not under an open ticket";
    EXPECT_FALSE(service->DebugPrepareLongClaim(1));
    EXPECT_EQ(State().claimedSteps, 1);
    service->EndPresentation(ticket);
    EXPECT_TRUE(service->CanPrepareDebugClaim());
}

TEST_F(WelcomeBackDebugTest, NothingToPrepareWithoutTheAssetOrThePlayerRecord) {
    // SetUp has installed an asset override, yet a service built on nullptr does not fall back to
    // it.
    WelcomeBackService withoutAsset(nullptr);
    EXPECT_FALSE(withoutAsset.CanPrepareDebugClaim());
    EXPECT_FALSE(withoutAsset.DebugPrepareLongClaim(1));
    EXPECT_FALSE(withoutAsset.DebugSetLastLoginDaysAgo(8));
    EXPECT_FALSE(withoutAsset.DebugPrepareShortReturn());
    EXPECT_FALSE(State().HasCycle());
    EXPECT_EQ(State().lastActiveUtc, 0);

    // From here only return values are checked, because State() would have no record to read.
    GameData::Install(nullptr);
    EXPECT_FALSE(service->CanPrepareDebugClaim());
    EXPECT_FALSE(service->DebugPrepareLongClaim(1));
    EXPECT_FALSE(service->DebugSetLastLoginDaysAgo(8));
    EXPECT_FALSE(service->DebugPrepareShortReturn());
}

TEST_F(WelcomeBackDebugTest, AReleaseBuildHasNoAids) {
    // The flag changes after the service was built, so the refusals below show that it is read on
    // each call; the last check of this test turns it back on for the same service.
    platform::Application::SetDevelopmentBuild(false);
    const std::string before = platform::JsonUtility::ToJson(State());
    const std::string savedBefore = engine->Store()->GetString(GameData::Key);

    EXPECT_FALSE(service->CanPrepareDebugClaim());
    EXPECT_FALSE(service->DebugPrepareLongClaim(2));
    EXPECT_FALSE(service->DebugSetLastLoginDaysAgo(8));
    EXPECT_FALSE(service->DebugPrepareShortReturn());
    EXPECT_EQ(platform::JsonUtility::ToJson(State()), before);
    EXPECT_EQ(GameData::Instance()->lastLoginUnixTime, 0);
    EXPECT_EQ(engine->Store()->GetString(GameData::Key), savedBefore) << "nothing saved";
    {
        // The block ends the run-time's life before the development flag is switched back and the
        // fixture's service is used again.
        WelcomeBackRuntime runtime(nullptr);
        // The run-time's own visit may change the state; what counts is that the aids add nothing.
        const std::string afterVisit = platform::JsonUtility::ToJson(State());
        EXPECT_FALSE(runtime.CanPrepareDebugClaim());
        EXPECT_FALSE(runtime.DebugPrepareLongClaim(2));
        EXPECT_FALSE(runtime.DebugSetLastLoginDaysAgo(8));
        EXPECT_EQ(platform::JsonUtility::ToJson(State()), afterVisit);
    }

    platform::Application::SetDevelopmentBuild(true);
    EXPECT_TRUE(service->DebugPrepareLongClaim(2)) << "the same service in a development build";
}

TEST_F(WelcomeBackDebugTest, TheRunTimeForwardsUntilItIsDisposed) {
    WelcomeBackRuntime runtime(nullptr);
    ASSERT_TRUE(runtime.CanPrepareDebugClaim());
    ASSERT_TRUE(runtime.DebugPrepareLongClaim(3));
    EXPECT_EQ(State().claimedSteps, 2);
    ASSERT_TRUE(runtime.DebugSetLastLoginDaysAgo(2));
    // The expectation uses the service's own clock, so it follows whichever time source the
    // service reads.
    EXPECT_EQ(State().lastActiveUtc, WelcomeBackService::Now() - 2 * kDay);

    runtime.Dispose();
    // The record is still installed after Dispose, so an unchanged state shows that the calls were
    // refused by the run-time and not for want of a record.
    const std::string before = platform::JsonUtility::ToJson(State());
    EXPECT_FALSE(runtime.CanPrepareDebugClaim());
    EXPECT_FALSE(runtime.DebugPrepareLongClaim(1));
    EXPECT_FALSE(runtime.DebugSetLastLoginDaysAgo(8));
    EXPECT_EQ(platform::JsonUtility::ToJson(State()), before);
}

}  // namespace
