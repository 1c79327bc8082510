// Timed no-ads: the arithmetic, the grant, the trusted clock it counts by, and the watcher that
// hides the banner while the time runs.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdsTestSupport.h"
#include "ads/MediationManager.h"
#include "ads/NoAdsTime.h"
#include "ads/NoAdsTimeCountdownView.h"
#include "ads/NoAdsTimeManager.h"
#include "player_data/record/NoAdsTimeRules.h"
#include "ads/RuzIRE.h"
#include "ads/support/MediationRoad.h"
#include "gameplay/TempData.h"
#include "framework/events/GameConst.h"
#include "framework/time/TrustTimeProvider.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/GameObject.h"
#include "platform/time/DateTime.h"
#include "platform/time/DateTimeOffset.h"
#include "platform/time/DeviceClock.h"
#include "platform/ui/Text.h"
#include "player_data/record/ResourceEvents.h"

namespace {

using test::AdsTest;

constexpr int64_t T = 1'767'225'600;  // 2026-01-01 00:00:00 UTC
constexpr int64_t kDay = 86400;
// The end of the range, used to reach the exact second at which a sum stops fitting.
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

// The rules are plain arithmetic on numbers passed in, so they are tested without a fixture, clock
// or player record.
TEST(NoAdsTimeRules, ExtendAddsFromTheLaterOfExpiryAndNowAndClampKeepsTheGrantedLength) {
    struct ExtendCase {
        int64_t expiry;
        int64_t now;
        int32_t minutes;
        std::optional<int64_t> extended;  // none: overflow
    };
    // The start is the later of expiry and now, plus 60 seconds a minute: T + 600 and 30 minutes
    // give T + 2400, while an expiry 100 seconds past gives T + 1800, counted from now. Zero or
    // negative minutes return the expiry unchanged. At the edge, kMax - 60 plus 60 just fits and
    // kMax - 59 overflows by one; the last row overflows from now instead of from the expiry.
    const ExtendCase extends[] = {
        {0, T, 30, T + 1800},
        {T + 600, T, 30, T + 2400},
        {T - 100, T, 30, T + 1800},
        {T + 5, T, 0, T + 5},
        {T + 5, T, -3, T + 5},
        {kMax - 60, 0, 1, kMax},
        {kMax - 59, 0, 1, std::nullopt},
        {0, kMax - 100, 2, std::nullopt},
    };
    for (const ExtendCase& c : extends) {
        SCOPED_TRACE(testing::Message() << "Extend(" << c.expiry << ", " << c.now << ", " << c.minutes << ")");
        if (c.extended)
            EXPECT_EQ(NoAdsTimeRules::Extend(c.expiry, c.now, c.minutes), *c.extended);
        else
            EXPECT_THROW(NoAdsTimeRules::Extend(c.expiry, c.now, c.minutes), platform::OverflowException);
    }

    struct ClampCase {
        int64_t expiry;
        int64_t lastGrant;
        int64_t trustedNow;
        bool clamped;
        int64_t after;
    };
    // The latest expiry allowed is trusted now plus the last grant: with 1800 granted, T + 3600 is
    // cut to T + 1800, and an expiry exactly on the limit is left alone. A last grant of 0 or less
    // sets no limit, so a record without one keeps its time.
    const ClampCase clamps[] = {
        {T + 3600, 1800, T, true, T + 1800},
        {T + 1000, 1800, T, false, T + 1000},
        {T + 1800, 1800, T, false, T + 1800},
        {T + 3600, 0, T, false, T + 3600},
        {T + 3600, -5, T, false, T + 3600},
        {kMax, 10, kMax - 5, false, kMax},  // the sum does not fit: no expiry lies past it
    };
    for (const ClampCase& c : clamps) {
        SCOPED_TRACE(testing::Message() << "TryClamp(" << c.expiry << ", " << c.lastGrant << ", " << c.trustedNow << ")");
        // TryClamp changes the expiry it is given, so it works on a copy, and both the answer and
        // the value left behind are checked.
        int64_t expiry = c.expiry;
        EXPECT_EQ(NoAdsTimeRules::TryClamp(expiry, c.lastGrant, c.trustedNow), c.clamped);
        EXPECT_EQ(expiry, c.after);
    }

    EXPECT_EQ(NoAdsTimeRules::Remaining(T + 10, T), 10);
    EXPECT_EQ(NoAdsTimeRules::Remaining(T - 10, T), 0);
    // By comparison alone 0 would lie after -5 and count as active, so 0 has to be handled as a
    // value of its own.
    EXPECT_FALSE(NoAdsTimeRules::IsActive(0, -5)) << "0 means never granted";
    // The expiry second itself is no longer covered: time runs while now is before it.
    EXPECT_FALSE(NoAdsTimeRules::IsActive(T, T));
}

// A player record, the device clock standing at T, and the change and earn announcements in the
// order they came.
class NoAdsTimeTest : public AdsTest {
  protected:
    // The clock is set before the player is installed, and the listeners are added last, so
    // announcements made during the set-up don't end up in the list.
    void SetUp() override {
        AdsTest::SetUp();
        platform::DeviceClock::SetUtcNow(platform::DateTime::FromUnixTimeSeconds(T));
        InstallPlayer();
        GameConst::OnNoAdsTimeChanged.Add(onChanged);
        ResourceEvents::OnResource.Add(onResource);
    }
    // The events are static and the delegates are members of this object, so they must be removed
    // before it goes. The road was built on the engine and is released before the base class tears
    // down.
    void TearDown() override {
        GameConst::OnNoAdsTimeChanged.Remove(onChanged);
        ResourceEvents::OnResource.Remove(onResource);
        road.reset();
        TempData::IsDoneLoading = false;
        AdsTest::TearDown();
    }
    // The mediation manager started on the embedded network, its banner loaded and shown.
    void ShowBanner() {
        road = std::make_unique<test::MediationRoad>(*engine);
        ASSERT_TRUE(road->Started());
        // Set after the start, and the banner is then awaited for up to 600 frames, because tests
        // that look for it being hidden need it visible first.
        TempData::IsDoneLoading = true;
        ASSERT_TRUE(engine->RunUntil([] { return RuzIRE::IsBannerShown(); }, 600));
    }
    std::unique_ptr<test::MediationRoad> road;
    // Needs an installed player, as it dereferences the instance; it can't be used once a test has
    // installed nullptr.
    GameData& Record() { return *GameData::Instance(); }
    // Calls the provider's success handler directly, so trusted time arrives within the call,
    // without a request or a frame.
    void TrustedAt(int64_t unixSeconds) {
        TrustTimeProvider::Instance()->HandleSuccess(platform::DateTimeOffset::FromUnixTimeSeconds(unixSeconds));
    }
    platform::Behaviour* MakeHost() { return platform::GameObject::Create("GameEntry")->AddComponent<Host>(); }

    // An empty behaviour: the watcher is an ordinary object and needs one from the engine to be
    // created with.
    class Host : public platform::Behaviour {};
    // Both kinds of announcement share one list, so their order relative to each other can be
    // checked too.
    std::vector<std::string> said;
    platform::Delegate<NoAdsTimeChangedArgs> onChanged{[this](NoAdsTimeChangedArgs) { said.push_back("changed"); }};
    platform::Delegate<const ResourceEvent&> onResource{[this](const ResourceEvent& e) {
        said.push_back(e.name + " " + std::to_string(e.amount) + " " + e.reason + " " + e.placement);
    }};
};

TEST_F(NoAdsTimeTest, GrantsAddUpFromTheRunningExpiryAndAnnounceAfterATransaction) {
    const int64_t now = NoAdsTime::Now();
    EXPECT_EQ(now, T);
    NoAdsTime::Grant(10, "reward", "win");
    NoAdsTime::Grant(30, "iap", "shop");
    EXPECT_EQ(Record().NoAdTimeExpiryUtc(), now + 2400);
    // 10 minutes and then 30 leave 600 + 1800 = 2400 seconds. The record keeps that sum and not
    // the 1800 of the second grant, since a clamp by 1800 would take away time the player had
    // earned before.
    EXPECT_EQ(Record().NoAdTimeLastGrantSeconds(), 2400) << "the whole time left after the latest grant";
    EXPECT_TRUE(NoAdsTime::IsActive());
    EXPECT_EQ(NoAdsTime::RemainingSeconds(), 2400);
    EXPECT_EQ(said, (std::vector<std::string>{"changed", "no_ads_time 10 reward win", "changed",
                                              "no_ads_time 30 iap shop"}));

    said.clear();
    // Grants of zero or less are ignored as a whole: no new expiry, no change event and no earn
    // event.
    NoAdsTime::Grant(0, "reward", "win");
    NoAdsTime::Grant(-5, "reward", "win");
    EXPECT_EQ(Record().NoAdTimeExpiryUtc(), now + 2400);
    EXPECT_TRUE(said.empty());

    // Listeners are told after the commit, so they don't react to a record that is still being
    // changed. The 5 minutes add 300 seconds to the 2400.
    Record().CommitRewardMutation([&] {
        NoAdsTime::Grant(5, "gift", "welcome_back");
        EXPECT_TRUE(said.empty()) << "announced once the transaction closes";
    });
    EXPECT_EQ(said, (std::vector<std::string>{"changed", "no_ads_time 5 gift welcome_back"}));
    EXPECT_EQ(Record().NoAdTimeExpiryUtc(), now + 2700);

    GameData::Install(nullptr);
    NoAdsTime::Grant(30, "reward", "win");  // no record: nothing, no failure
    EXPECT_FALSE(NoAdsTime::IsActive());
    EXPECT_EQ(NoAdsTime::RemainingSeconds(), 0);
}

TEST_F(NoAdsTimeTest, AGrantPastTheLargestTimeFailsAndChangesNothing) {
    // Leaves room for 100 seconds while the grant needs 300. The 77 is an arbitrary mark that any
    // write of the last grant would replace.
    Record().noAdTimeExpiryUtc = kMax - 100;
    Record().noAdTimeLastGrantSeconds = 77;
    EXPECT_THROW(NoAdsTime::Grant(5, "reward", "win"), platform::OverflowException);
    EXPECT_EQ(Record().NoAdTimeExpiryUtc(), kMax - 100);
    EXPECT_EQ(Record().NoAdTimeLastGrantSeconds(), 77);
    EXPECT_TRUE(said.empty()) << "no change event and no earn event for a grant that did nothing";
}

TEST_F(NoAdsTimeTest, AClockSetBackGivesNoTimeBack) {
    NoAdsTime::Grant(30, "reward", "win");
    // Moves the device back a whole day in the middle of the run. If the remaining time followed
    // the device, it would grow by 86400 seconds; it stays at 1800.
    platform::DeviceClock::SetUtcNow(platform::DateTime::FromUnixTimeSeconds(T - kDay));
    EXPECT_TRUE(NoAdsTime::IsActive());
    EXPECT_EQ(NoAdsTime::RemainingSeconds(), 1800);
    EXPECT_FALSE(NoAdsTime::ClampToTrusted()) << "nothing to clamp before trusted time";
}

TEST_F(NoAdsTimeTest, TimeGrantedUnderAClockSetForwardIsCutBackOnceTrustedTimeArrives) {
    // The run starts with the device a day ahead: by the device the time would end a day late.
    platform::DeviceClock::SetUtcNow(platform::DateTime::FromUnixTimeSeconds(T + kDay));
    NoAdsTime::Grant(30, "reward", "win");
    ASSERT_EQ(Record().NoAdTimeExpiryUtc(), T + kDay + 1800);

    // Created after the grant, so it has to be the arrival of trusted time, not the grant, that
    // leads to the clamp.
    NoAdsTimeManager watcher(MakeHost());
    said.clear();
    TrustedAt(T + 5);  // the server's time: the real one
    // The expiry lay at T + 88200, the limit is T + 5 + 1800. The player keeps the full 30 minutes
    // counted from trusted now and loses the extra day.
    EXPECT_EQ(Record().NoAdTimeExpiryUtc(), T + 5 + 1800) << "the watcher clamps when trusted time arrives";
    EXPECT_EQ(said, std::vector<std::string>{"changed"});
    EXPECT_FALSE(NoAdsTime::ClampToTrusted()) << "a second clamp finds nothing to cut";
    EXPECT_EQ(NoAdsTime::RemainingSeconds(), 1800);
}

TEST_F(NoAdsTimeTest, TheWatcherHidesTheBannerWhileTimeRunsAndAsksForItAtTheExpiry) {
    ShowBanner();
    NoAdsTime::Grant(1, "reward", "win");
    said.clear();

    // The time was granted before the watcher existed, so it can't learn of it from the
    // announcement and must look at the record when it is created.
    NoAdsTimeManager watcher(MakeHost());
    EXPECT_FALSE(RuzIRE::IsBannerShown()) << "running time found at creation";
    EXPECT_TRUE(watcher.IsWaitingForExpiry());
    // Stops 2 seconds short of the 60 granted; the next 4 seconds cross the expiry.
    engine->RunSeconds(58);
    EXPECT_FALSE(RuzIRE::IsBannerShown());
    EXPECT_TRUE(said.empty());
    engine->RunSeconds(4);
    EXPECT_FALSE(NoAdsTime::IsActive());
    EXPECT_TRUE(RuzIRE::IsBannerShown()) << "asked to show again at the expiry";
    EXPECT_EQ(said, std::vector<std::string>{"changed"}) << "the expiry is announced once";
    EXPECT_FALSE(watcher.IsWaitingForExpiry());

    // A grant while it watches: the grant's own announcement makes it hide the banner again.
    said.clear();
    NoAdsTime::Grant(1, "reward", "win");
    EXPECT_FALSE(RuzIRE::IsBannerShown());
    EXPECT_TRUE(watcher.IsWaitingForExpiry());
    // The two entries are the grant's own change and earn events. Answering a change with another
    // one would also call the watcher again.
    EXPECT_EQ(said.size(), 2u) << "no announcement of its own for a change it was told about";

    // Compared as a difference because the fixture and other objects listen to the same event.
    const size_t listeners = GameConst::OnNoAdsTimeChanged.Count();
    watcher.Dispose();
    EXPECT_EQ(GameConst::OnNoAdsTimeChanged.Count(), listeners - 1);
    EXPECT_FALSE(watcher.IsWaitingForExpiry());
    said.clear();
    // Runs past the minute granted above. The time is over, yet the banner stays hidden, since
    // nobody is left to ask for it.
    engine->RunSeconds(62);
    EXPECT_FALSE(RuzIRE::IsBannerShown()) << "a disposed watcher no longer wakes up";
    watcher.Reevaluate();
    EXPECT_TRUE(said.empty());
}

TEST_F(NoAdsTimeTest, BeforeMediationStartsTheWatcherLeavesTheBannerAlone) {
    ShowBanner();
    // Turned off by hand once the banner is up: the watcher then finds running time but must not
    // touch the banner.
    MediationManager::IsInitialize = false;
    NoAdsTime::Grant(30, "reward", "win");
    NoAdsTimeManager watcher(MakeHost());
    EXPECT_TRUE(RuzIRE::IsBannerShown());
}

TEST_F(NoAdsTimeTest, ReevaluatingAfterACloudReloadTellsListenersOnce) {
    NoAdsTimeManager watcher(MakeHost());
    // A cloud copy brought a longer time than its grant allows from trusted now.
    TrustedAt(T);
    // The fields are written directly, as a reload would do it, so no announcement is made.
    // Trusted now plus 1800 allows T + 1800, far below the T + 7200 loaded.
    Record().noAdTimeExpiryUtc = T + 7200;
    Record().noAdTimeLastGrantSeconds = 1800;
    said.clear();
    watcher.Reevaluate();
    EXPECT_EQ(Record().NoAdTimeExpiryUtc(), T + 1800);
    EXPECT_EQ(said, std::vector<std::string>{"changed"}) << "the clamp's own announcement, no second one";

    // The expiry now lies on the limit, so nothing is cut and no clamp announces it. Listeners
    // still have to hear of the reload, so the watcher speaks itself: one announcement either way.
    said.clear();
    watcher.Reevaluate();
    EXPECT_EQ(said, std::vector<std::string>{"changed"}) << "nothing clamped: it announces itself";
    EXPECT_TRUE(watcher.IsWaitingForExpiry()) << "and watches the new expiry";
}

// Up to 3599 seconds the text is minutes and seconds, from 3600 on it gains hours. 93909 is 26
// hours, 5 minutes and 9 seconds and stays 26, not a day and 2 hours. Negative values show as
// 00:00.
TEST(NoAdsTimeCountdownView, HoursAreShownOnlyFromOneHourAndAreNotWrappedAtADay) {
    const std::pair<int64_t, const char*> cases[] = {
        {0, "00:00"},          {545, "09:05"},       {3599, "59:59"},      {3600, "1:00:00"},
        {93'909, "26:05:09"},  {360'000, "100:00:00"}, {-5, "00:00"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(NoAdsTimeCountdownView::Format(seconds), text) << seconds;
}

TEST_F(NoAdsTimeTest, TheCountdownRunsUntilTheExpiryFollowsTrustedTimeAndHidesUnderPermanentNoAds) {
    // Taken before the view exists, so that its removal at the end can be checked against the same
    // number.
    const size_t listeners = GameConst::OnNoAdsTimeChanged.Count();
    platform::GameObject* screen = platform::GameObject::Create("Screen");
    // Inactive until both fields are set, so the view comes up with its content and text already
    // in place.
    screen->SetActive(false);
    auto* view = screen->AddComponent<NoAdsTimeCountdownView>();
    view->content = platform::GameObject::Create("Content", &screen->transform());
    view->countdown = platform::GameObject::Create("Text", &screen->transform())->AddComponent<platform::Text>();
    screen->SetActive(true);
    EXPECT_FALSE(view->content->activeSelf()) << "no time granted";
    EXPECT_FALSE(view->IsRefreshing());
    EXPECT_EQ(platform::FindObjectOfType<TrustTimeProvider>(), nullptr) << "showing starts no clock";

    NoAdsTime::Grant(1, "reward", "win");
    EXPECT_TRUE(view->content->activeSelf()) << "a grant is shown at once";
    EXPECT_EQ(view->countdown->text(), "01:00");
    engine->RunSeconds(20.5);
    // Compared with the remaining time instead of a fixed text, because the second shown depends
    // on how the frames fall; the next check makes sure that at least 20 seconds have gone.
    EXPECT_EQ(view->countdown->text(), NoAdsTimeCountdownView::Format(NoAdsTime::RemainingSeconds()));
    EXPECT_LT(NoAdsTime::RemainingSeconds(), 41);
    // 62.5 seconds in total, past the one minute granted.
    engine->RunSeconds(42);
    EXPECT_FALSE(view->content->activeSelf()) << "hidden at the expiry";
    EXPECT_FALSE(view->IsRefreshing()) << "and it stops ticking";

    // Time granted under a device clock a day ahead: trusted time brings the day back at once
    // (the clock the first grant started is followed).
    platform::DeviceClock::SetUtcNow(platform::DateTime::FromUnixTimeSeconds(T + 2 * kDay));
    NoAdsTime::Grant(1, "reward", "win");
    const int64_t grantedAt = NoAdsTime::Now();
    // The expiry is 60 seconds after the grant; with now a day earlier, 86460 seconds remain,
    // shown as 24:01:00. The text changes without a frame running. The extra day isn't cut because
    // this test has no watcher: the view shows the time and leaves the record alone.
    TrustedAt(grantedAt - kDay);
    EXPECT_EQ(view->countdown->text(), "24:01:00");

    RuzIRE::SetIsNoAds(true);
    view->Refresh();
    EXPECT_FALSE(view->content->activeSelf()) << "permanent no-ads hides the countdown";
    EXPECT_FALSE(view->IsRefreshing());

    // Destroying the screen must take the view off both events; a listener left behind would be
    // called on a destroyed object.
    platform::Object::DestroyImmediate(screen);
    EXPECT_EQ(GameConst::OnNoAdsTimeChanged.Count(), listeners);
    EXPECT_EQ(TrustTimeProvider::Instance()->OnTrustedTime.Count(), 0u);
}

}  // namespace
