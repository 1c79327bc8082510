// The welcome-back service: the gifts and their placements, the shipped gift asset, the tier
// settings' order of trust (remote, then the record's cache, then 7 and 14 days) across a restart,
// one ticket at a time, the claim as one reward transaction with its analytics, a cycle across UTC
// midnights, the void ticket of a replaced record, and the refused claims that change nothing.
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "WelcomeBackFixture.h"
#include "ads/RuzIRE.h"
#include "events/seasonal/welcome_back/WelcomeBackGift.h"
#include "events/seasonal/welcome_back/WelcomeBackTracking.h"
#include "level_flow/rewards/RewardUtils.h"
#include "platform/engine/Resources.h"
#include "platform/json/Record.h"
#include "platform/store/DeviceStore.h"

namespace welcome_back_test {
namespace {

using T = WelcomeBackTier;
using R = Reward::Type;

// The order of the list is kept, and the tests depend on it: gifts are compared row by row in
// grant order, so a swapped pair fails.
std::vector<Reward> Rw(std::initializer_list<std::pair<R, int32_t>> list) {
    std::vector<Reward> out;
    for (const auto& [type, amount] : list) out.emplace_back(type, amount);
    return out;
}

// "Coins 150, MagicBox 1, ..." in grant order.
std::string Text(const std::vector<Reward>& rewards) {
    // Two reward lists are compared through this text, so a failed expectation prints names and
    // amounts. An empty list gives an empty string, because the separator is added only before a
    // second or later row.
    std::string text;
    for (const Reward& reward : rewards) {
        if (!text.empty()) text += ", ";
        text += RewardUtils::RewardTypeName(reward.type) + " " + std::to_string(reward.amount);
    }
    return text;
}

// Adds nothing to the fixture; the separate name groups the tests of the gift tables and the asset
// apart from those that drive a service.
class WelcomeBackGiftTest : public WelcomeBackFixture {};

// Runs one table through both the gift lookup and the placement lookup, so the two can't drift
// apart on what a tier and step mean. The second half covers steps outside the range, where the
// two lookups differ: the gift lookup returns null or ignores the step, the placement lookup
// throws.
TEST_F(WelcomeBackGiftTest, GiftsAndPlacementsFollowTheTierAndTheStep) {
    const WelcomeBackConfigSO defaults = WelcomeBackConfigSO::Defaults();
    struct Case {
        const char* what;
        T tier;
        int32_t step;
        bool noAds;
        std::vector<Reward> rewards;
        const char* placement;
    };
    // The last gift of a cycle reports welcome_back_end_event, which is step 1 for short and step
    // 3 for long; the long steps before it report their number. Owning no-ads drops just the
    // NoAdTime row, so the short gift goes from five rows to four and the other amounts stay the
    // same.
    const Case cases[] = {
        {"short, a permanent no-ads owner", T::Short, 1, true,
         Rw({{R::Coins, 200}, {R::Clean, 1}, {R::HeartTime, 45}, {R::AddBoxTime, 45}}),
         "welcome_back_end_event"},
        {"short", T::Short, 1, false,
         Rw({{R::Coins, 200}, {R::Clean, 1}, {R::HeartTime, 45}, {R::AddBoxTime, 45}, {R::NoAdTime, 45}}),
         "welcome_back_end_event"},
        {"long day 1", T::Long, 1, false,
         Rw({{R::Coins, 150}, {R::MagicBox, 1}, {R::HeartTime, 30}, {R::AddBoxTime, 30}, {R::NoAdTime, 30}}),
         "welcome_back_1"},
        {"long day 2", T::Long, 2, false,
         Rw({{R::Coins, 200}, {R::Clean, 1}, {R::HeartTime, 45}, {R::AddBoxTime, 45}, {R::NoAdTime, 45}}),
         "welcome_back_2"},
        {"long day 3", T::Long, 3, false,
         Rw({{R::Coins, 250},
             {R::Clean, 1},
             {R::AddSlot, 1},
             {R::HeartTime, 60},
             {R::AddBoxTime, 60},
             {R::NoAdTime, 60}}),
         "welcome_back_end_event"},
        {"long day 3, a permanent no-ads owner", T::Long, 3, true,
         Rw({{R::Coins, 250}, {R::Clean, 1}, {R::AddSlot, 1}, {R::HeartTime, 60}, {R::AddBoxTime, 60}}),
         "welcome_back_end_event"},
    };
    for (const Case& c : cases) {
        const WelcomeBackGift* gift = defaults.Gift(c.tier, c.step);
        // An assertion, not an expectation, because the next line dereferences the pointer.
        ASSERT_NE(gift, nullptr) << c.what;
        EXPECT_EQ(Text(gift->Rewards(c.noAds)), Text(c.rewards)) << c.what;
        EXPECT_EQ(WelcomeBackTracking::ResourceEarnPlacement(c.tier, c.step), c.placement) << c.what;
    }

    WelcomeBackGift empty;
    EXPECT_EQ(Text(empty.ChestRewards()), Text(Rw({{R::Coins, 0}}))) << "the coins row is always there";
    EXPECT_EQ(defaults.Gift(T::Long, 0), nullptr);
    EXPECT_EQ(defaults.Gift(T::Long, 4), nullptr);
    // Compares addresses, so the lookup has to return a pointer into the config itself. Such a
    // pointer is good only as long as that config lives and its gifts aren't moved.
    EXPECT_EQ(defaults.Gift(T::Short, 7), &defaults.shortGift)
        << "a short cycle has one gift whatever the step";

    struct Bad {
        T tier;
        int32_t step;
        const char* message;
    };
    // Placement is stricter than the gift lookup: short with step 2 throws here, while the gift
    // lookup accepts short with step 7. The tier None gets the same message as a long step out of
    // range.
    const Bad bad[] = {{T::Short, 2, "Short Welcome Back has one reward stage."},
                       {T::Short, 0, "Short Welcome Back has one reward stage."},
                       {T::Long, 0, "The Welcome Back tier has no matching reward stage."},
                       {T::Long, 4, "The Welcome Back tier has no matching reward stage."},
                       {T::None, 1, "The Welcome Back tier has no matching reward stage."}};
    for (const Bad& b : bad) {
        try {
            WelcomeBackTracking::ResourceEarnPlacement(b.tier, b.step);
            // Reached only when the call returns normally; a different exception type isn't caught
            // here and fails the test by itself.
            ADD_FAILURE() << "no failure for step " << b.step;
        } catch (const std::out_of_range& e) {
            EXPECT_NE(std::string(e.what()).find(b.message), std::string::npos) << e.what();
            // Neither expected message contains the word "step", so the exception's text must
            // carry it in addition to the message.
            EXPECT_NE(std::string(e.what()).find("step"), std::string::npos) << e.what();
        }
    }

    // The service's own answer reads both sources of permanent no-ads.
    EXPECT_FALSE(WelcomeBackService::PermanentNoAds());
    Record().isRemoveAds = true;
    EXPECT_TRUE(WelcomeBackService::PermanentNoAds());
    // The record's flag is cleared before the other source is set, so the last expectation can
    // hold only through RuzIRE.
    Record().isRemoveAds = false;
    RuzIRE::SetIsNoAds(true);
    EXPECT_TRUE(WelcomeBackService::PermanentNoAds());
}

// Guards against the JSON asset and the gifts built into the code being edited separately: a
// change to one has to be made in the other too.
TEST_F(WelcomeBackGiftTest, TheShippedAssetHoldsTheBuiltInGifts) {
    const auto target = resources.path() / "Configs" / "WelcomeBackConfig.json";
    std::filesystem::create_directories(target.parent_path());
    // Copies the real asset into the fixture's resource folder, so the test reads the shipped
    // content and not a hand-written sample.
    std::filesystem::copy_file(platform::Resources::DefaultRoot() / "Configs" / "WelcomeBackConfig.json",
                               target);
    // Clears the override so that Instance() has to supply the asset and can't hand back a config
    // set for a test.
    WelcomeBackConfigSO::SetOverride(nullptr);
    const WelcomeBackConfigSO* shipped = WelcomeBackConfigSO::Instance();
    ASSERT_NE(shipped, nullptr);
    const WelcomeBackConfigSO defaults = WelcomeBackConfigSO::Defaults();
    EXPECT_EQ(platform::JsonUtility::ToJson(shipped->shortGift),
              platform::JsonUtility::ToJson(defaults.shortGift));
    // Checked before the loop, which indexes three gifts on both sides.
    ASSERT_EQ(shipped->longGifts.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(platform::JsonUtility::ToJson(shipped->longGifts[i]),
                  platform::JsonUtility::ToJson(defaults.longGifts[i]))
            << "step " << i + 1;
    // The comparisons above show only that both sides agree; this pins one actual value.
    EXPECT_EQ(defaults.longGifts[2].chestName, "Diamond");
}

class WelcomeBackServiceTest : public WelcomeBackFixture {};

// Needs the rules' ParseOrKeep, BeginVisit and ResolveReturn.
TEST_F(WelcomeBackServiceTest, TierSettingsTrustTheRemoteValueThenTheCacheThenTheDefaultsAlsoAfterARestart) {
    const WelcomeBackRemoteConfig seven{true, 7}, fourteen{true, 14}, three{true, 3};
    struct Row {
        const char* what;
        std::function<void()> act;
        WelcomeBackRemoteConfig shortTier, longTier;
    };
    // The rows run in order and build on each other: each act changes the state left by the row
    // before, so they can't be reordered or run alone. In the third row "enabled" is a string and
    // not a boolean, which rejects the whole value: the 5 days are dropped too, and the earlier 3
    // stay in force.
    const Row rows[] = {
        {"nothing fetched, nothing cached", [] {}, seven, fourteen},
        {"a valid remote value",
         [] { SetRemote(WelcomeBackService::ShortKey, R"({"enabled": true, "min_offline_days": 3})"); },
         three, fourteen},
        {"an invalid one after it",
         [] { SetRemote(WelcomeBackService::ShortKey, R"({"enabled": "true", "min_offline_days": 5})"); },
         three, fourteen},
        {"a restart: a new record read from the store and a new service",
         [this] {
             GameData::Save(true);
             GameData::Load();
             // The new service has no settings in memory and this row sets no remote value, so the
             // 3 days can come only from the cache saved with the record.
             service = std::make_unique<WelcomeBackService>(config);
         },
         three, fourteen},
    };
    for (const Row& row : rows) {
        row.act();
        service->RefreshConfig();
        EXPECT_EQ(service->ShortConfig(), row.shortTier) << row.what;
        EXPECT_EQ(service->LongConfig(), row.longTier) << row.what;
        // The fallback of false and 99 matches no row, so an empty or unreadable cache can't pass
        // by accident. The first row expects the defaults to be cached as well.
        EXPECT_EQ(WelcomeBackRemoteConfig::ParseOrKeep(Record().welcomeBackShortConfigCache, {false, 99}),
                  row.shortTier)
            << row.what << ": the cache holds what is in force";
    }

    // The settings in force decide the next return: four days away now opens the short gift.
    State().version = 1;
    // Just over four days back, which counts as 4 whole days. That passes the short limit of 3 now
    // in force but not the default of 7, and it's below the long limit of 14, so a short cycle
    // proves that the remote setting was used.
    State().lastActiveUtc = kNoon - 4 * kDay - 60;
    service->BeginVisit();
    EXPECT_EQ(State().tier, T::Short);
    EXPECT_EQ(State().offlineDays, 4);
    EXPECT_TRUE(service->CanPresent());
}

// Needs the rules' AvailableStep, Claim and EnsureTrackingCycle.
TEST_F(WelcomeBackServiceTest, AClaimGrantsTheGiftInOneTransactionAndReportsShowClaimAndCloseOnce) {
    // The 15 days away come back as offline_days in the show event below.
    OpenCycle(T::Long, 15);
    ASSERT_TRUE(service->CanPresent());
    const auto ticket = service->PreparePresentation();
    ASSERT_NE(ticket, nullptr);
    EXPECT_EQ(ticket->step, 1);
    EXPECT_EQ(ticket->tier, T::Long);
    // The ticket remembers which record it was prepared for, by address; a claim is refused once
    // another record is installed.
    EXPECT_EQ(ticket->data, GameData::Instance());
    EXPECT_FALSE(service->CanPresent()) << "one ticket at a time";
    EXPECT_EQ(service->PreparePresentation(), nullptr);

    service->MarkInspected(ticket);
    EXPECT_FALSE(ticket->inspected) << "not shown yet";
    service->MarkShown(ticket);
    service->MarkShown(ticket);  // once only
    EXPECT_TRUE(ticket->shown);
    EXPECT_EQ(ticket->openIndex, 1);
    EXPECT_EQ(State().trackingOpenIndex, 1);
    EXPECT_EQ(State().firstShownUtc, kNoon);
    EXPECT_EQ(State().participationIndex, 1) << "the showing counts the cycle";
    EXPECT_EQ(Values("welcome_back_show", "offline_days"), V{"15"});
    EXPECT_EQ(Values("welcome_back_show", "current_step"), V{"1"});
    EXPECT_EQ(Values("feature_open", "open_index"), V{"1"});
    // Now that the ticket is shown the inspection counts, and it surfaces as inspect "1" when the
    // showing is closed.
    service->MarkInspected(ticket);

    int changed = 0;
    platform::Delegate<> onChanged{[&changed] { ++changed; }};
    service->Changed.Add(onChanged);
    int flushes = 0;
    // The observers are attached after the showing, so the counts cover the claim alone and not
    // the saves or changes made before it.
    engine->Store()->SetFlushObserver([&flushes](bool, const std::string&) { ++flushes; });
    const int32_t coins = Record().Coin();
    RewardUtils::GrantRecorder granted;
    ASSERT_TRUE(service->Claim(ticket));
    // Detached as soon as the claim is done, because the lambdas hold references to local counters
    // and later saves aren't part of the count.
    engine->Store()->SetFlushObserver(nullptr);
    service->Changed.Remove(onChanged);

    const auto gift =
        Rw({{R::Coins, 150}, {R::MagicBox, 1}, {R::HeartTime, 30}, {R::AddBoxTime, 30}, {R::NoAdTime, 30}});
    EXPECT_EQ(Text(granted.Granted()), Text(gift));
    EXPECT_EQ(Text(ticket->claimedRewards), Text(gift));
    EXPECT_EQ(Record().Coin(), coins + 150);
    EXPECT_EQ(flushes, 1) << "the claim and its grant are saved together";
    EXPECT_EQ(State().claimedSteps, 1);
    EXPECT_EQ(State().trackingStageIndex, 1);
    EXPECT_TRUE(ticket->claimed);
    EXPECT_EQ(service->Presentation(), nullptr) << "released at the claim";
    EXPECT_FALSE(service->IsClaiming());
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(Values("welcome_back_claim", "step"), V{"1"});
    EXPECT_EQ(Values("feature_stage", "stage"), V{"1"});
    EXPECT_EQ(Values("feature_stage", "participation_index"), V{"1"});
    EXPECT_EQ(Count("welcome_back_complete"), 0u) << "two gifts left";
    for (const std::string& placement : Values("resource_earn", "placement"))
        EXPECT_EQ(placement, "welcome_back_1");
    EXPECT_FALSE(service->Claim(ticket)) << "a ticket claims once";
    EXPECT_FALSE(service->CanPresent()) << "the next gift waits for the next UTC day";

    service->EndPresentation(ticket);
    // The second call has to do nothing: the events below hold exactly one value. The first action
    // is "proceed" because the ticket was claimed; a ticket closed without a claim reports
    // "close".
    service->EndPresentation(ticket);
    EXPECT_TRUE(ticket->closed);
    EXPECT_EQ(Values("feature_close", "first_action"), V{"proceed"});
    EXPECT_EQ(Values("feature_close", "inspect"), V{"1"});

    // A ticket never shown is released without a report.
    SetNow(kNoon + kDay);
    const auto unseen = service->PreparePresentation();
    ASSERT_NE(unseen, nullptr);
    EXPECT_EQ(unseen->step, 2);
    service->EndPresentation(unseen);
    EXPECT_EQ(service->Presentation(), nullptr);
    EXPECT_FALSE(unseen->closed);
    EXPECT_EQ(Count("feature_close"), 1u);
    // Releasing an unseen ticket uses nothing up, so step 2 can be presented again on the same
    // day.
    EXPECT_TRUE(service->CanPresent());
}

// Needs the rules' AvailableStep, Claim and EnsureTrackingCycle.
TEST_F(WelcomeBackServiceTest, ALongCycleAcrossMidnightsClaimsYesterdaysTicketAndCountsTheDaysToComplete) {
    const int64_t day = 20'600;
    // Starts one minute before midnight, so UTC calendar days and spans of 24 hours give different
    // answers in the checks below.
    SetNow(At(day, 23, 59, 0));
    OpenCycle(T::Long, 20);
    // Takes one gift through the full order of calls: prepare, show, claim, end. The ticket is
    // ended even when the claim is refused, so it isn't left out to block the next one.
    const auto claimShown = [this](int32_t step) {
        const auto ticket = service->PreparePresentation();
        if (!ticket || ticket->step != step) return false;
        service->MarkShown(ticket);
        const bool claimed = service->Claim(ticket);
        service->EndPresentation(ticket);
        return claimed;
    };
    ASSERT_TRUE(claimShown(1));
    SetNow(At(day, 23, 59, 50));
    EXPECT_FALSE(service->CanPresent()) << "the same UTC day";

    // Shown 30 seconds before midnight and claimed 30 seconds after it, so the ticket's day and
    // the claim's day differ.
    SetNow(At(day + 1, 23, 59, 30));
    const auto yesterdays = service->PreparePresentation();
    ASSERT_NE(yesterdays, nullptr);
    service->MarkShown(yesterdays);
    SetNow(At(day + 2, 0, 0, 30));
    ASSERT_TRUE(service->Claim(yesterdays)) << "step 2 is still the step available after midnight";
    service->EndPresentation(yesterdays);
    EXPECT_EQ(State().claimedSteps, 2);
    EXPECT_EQ(Count("welcome_back_complete"), 0u);

    SetNow(At(day + 3, 8, 0));
    ASSERT_TRUE(claimShown(3));
    EXPECT_FALSE(State().IsActive());
    // Both end days count: from day 0 to day 3 is three midnights, plus one, which gives 4.
    EXPECT_EQ(Values("welcome_back_complete", "total_days_to_complete"), V{"4"})
        << "first shown on day 0, done on day 3";
    EXPECT_EQ(Values("welcome_back_claim", "step"), (V{"1", "2", "3"}));
    EXPECT_EQ(Values("feature_stage", "stage"), (V{"1", "2", "3"}));
    // The first showing was at 23:59:00 on day 0. The second claim comes 24 hours and 90 seconds
    // later, which rounds up to 25; the third comes 56 hours and one minute later, which rounds up
    // to 57.
    EXPECT_EQ(Values("feature_stage", "time_taken"), (V{"0", "25", "57"}))
        << "hours since first shown, rounded up";
    EXPECT_FALSE(service->CanPresent()) << "the cycle is over";
    // Milliseconds between showing and end: 23:59:30 to 00:00:30 is 60,000. The other two tickets
    // are shown and ended without the clock moving.
    EXPECT_EQ(Values("feature_close", "duration"), (V{"0", "60000", "0"}))
        << "yesterday's ticket was up a minute";

    // A short cycle, for a player who owns no-ads: one day, and no no-ads minutes.
    SetNow(At(day + 20, 9, 0));
    OpenCycle(T::Short, 8, "fedcba9876543210fedcba9876543210");
    // Set before the ticket is prepared, so the whole presentation sees an owner; the NoAdTime row
    // is then missing from the grant.
    Record().isRemoveAds = true;
    RewardUtils::GrantRecorder granted;
    ASSERT_TRUE(claimShown(1));
    EXPECT_EQ(Text(granted.Granted()),
              Text(Rw({{R::Coins, 200}, {R::Clean, 1}, {R::HeartTime, 45}, {R::AddBoxTime, 45}})));
    EXPECT_EQ(Values("welcome_back_complete", "total_days_to_complete"), (V{"4", "1"}));
    // Three long claims plus one short. Unlike claimedSteps, this index isn't restarted by a new
    // cycle.
    EXPECT_EQ(State().trackingStageIndex, 4) << "claims over all cycles";
    EXPECT_EQ(State().participationIndex, 2);

    // A long cycle finished without a recorded first showing (a prepared state) counts one day,
    // not the days since 1970.
    SetNow(At(day + 30, 9, 0));
    OpenCycle(T::Long, 15, "00112233445566778899aabbccddeeff");
    State().claimedSteps = 2;
    State().lastClaimUtc = At(day + 29, 9, 0);
    const auto last = service->PreparePresentation();
    ASSERT_NE(last, nullptr);
    // Claimed without MarkShown, which leaves the cycle with no first showing to count from.
    ASSERT_TRUE(service->Claim(last));
    service->EndPresentation(last);
    EXPECT_EQ(Values("welcome_back_complete", "total_days_to_complete"), (V{"4", "1", "1"}));
}

// Needs the rules' AvailableStep.
TEST_F(WelcomeBackServiceTest, ATicketOfAReplacedRecordIsVoid) {
    OpenCycle(T::Long);
    const auto ticket = service->PreparePresentation();
    ASSERT_NE(ticket, nullptr);
    service->MarkShown(ticket);
    const int32_t coinsBefore = Record().Coin();

    // A cloud restore: the same state in a new record.
    std::unique_ptr<GameData> restored = GameData::CreateGameData();
    restored->welcomeBack = State();
    // Reset to zero so that any showing counted against the new record is visible in the checks
    // below.
    restored->welcomeBack.trackingOpenIndex = 0;
    // The state has to be copied before this line, since State() reads whichever record is
    // installed.
    GameData::Install(std::move(restored));

    RewardUtils::GrantRecorder granted;
    // Refused although the restored state is the same and step 1 is still open: what counts is the
    // record, not its content.
    EXPECT_FALSE(service->Claim(ticket));
    EXPECT_TRUE(granted.Granted().empty());
    EXPECT_EQ(State().claimedSteps, 0);
    EXPECT_EQ(Record().Coin(), coinsBefore);
    EXPECT_FALSE(ticket->claimed);
    EXPECT_FALSE(service->CanPresent()) << "still out until the popup ends it";

    service->EndPresentation(ticket);
    EXPECT_EQ(Values("feature_close", "first_action"), V{"close"}) << "the showing is still reported";
    ASSERT_TRUE(service->CanPresent());
    const auto fresh = service->PreparePresentation();
    service->MarkShown(ticket);  // the old one shows nothing
    // The old ticket was already shown and ended, so the index stays 0 and only the fresh ticket
    // raises it to 1.
    EXPECT_EQ(State().trackingOpenIndex, 0);
    service->MarkShown(fresh);
    EXPECT_EQ(State().trackingOpenIndex, 1);
    EXPECT_TRUE(service->Claim(fresh));
}

// Needs the rules' AvailableStep and Claim.
TEST_F(WelcomeBackServiceTest, ARefusedClaimChangesNothingAndTheShowingCanStillEnd) {
    OpenCycle(T::Long);
    // Shortens the config that the service itself uses. Step 3 is still offered, because
    // availability comes from the state; the lack of a gift shows up only in the claim.
    config->longGifts.resize(2);  // a persistent fault of the asset: no gift for step 3
    State().claimedSteps = 2;
    // Puts the second claim on an earlier UTC day; otherwise step 3 would still be waiting and no
    // ticket would be prepared.
    State().lastClaimUtc = kNoon - kDay;

    platform::ScopedLogCapture logs;
    const auto ticket = service->PreparePresentation();
    ASSERT_NE(ticket, nullptr);
    ASSERT_EQ(ticket->step, 3);
    service->MarkShown(ticket);
    // Taken after the showing, which itself writes to the record. Comparing the full JSON later
    // catches any field the failed claim left changed, not just the claimed steps.
    const std::string shown = Record().ToJson();
    RewardUtils::GrantRecorder granted;
    EXPECT_FALSE(service->Claim(ticket));
    EXPECT_FALSE(service->IsClaiming());
    EXPECT_TRUE(granted.Granted().empty());
    EXPECT_EQ(Record().ToJson(), shown);
    EXPECT_TRUE(logs->Contains(platform::LogType::Error, "[WelcomeBack] Claim failed"));
    EXPECT_EQ(Count("welcome_back_claim"), 0u);
    EXPECT_EQ(service->Presentation(), ticket) << "the popup may try again or end the showing";

    // A claim started inside another reward transaction is refused the same way.
    config->longGifts = WelcomeBackConfigSO::Defaults().longGifts;
    Record().CommitRewardMutation([&] { EXPECT_FALSE(service->Claim(ticket)); });
    EXPECT_FALSE(service->IsClaiming());
    EXPECT_EQ(State().claimedSteps, 2);

    service->EndPresentation(ticket);
    EXPECT_EQ(Values("feature_close", "first_action"), V{"close"});
    EXPECT_EQ(service->Presentation(), nullptr);
}

// The two halves remove one dependency at a time: first the asset with a cycle open, then the
// record with the asset in place.
TEST_F(WelcomeBackServiceTest, WithoutARecordOrAnAssetNothingIsPresentedAndNothingBreaks) {
    OpenCycle(T::Short);
    WelcomeBackService noAsset(nullptr);
    EXPECT_FALSE(noAsset.CanPresent());
    EXPECT_EQ(noAsset.PreparePresentation(), nullptr);

    // From here on no record is installed, so the checks use the service alone and never State()
    // or Record().
    GameData::Install(nullptr);
    EXPECT_FALSE(service->CanPresent());
    EXPECT_EQ(service->PreparePresentation(), nullptr);
    service->BeginVisit();
    service->Reconcile();
    service->TouchActivity();
    service->RefreshConfig();
    // Without a record there is no cache to read, so the short limit is the default of 7 days.
    EXPECT_EQ(service->ShortConfig(), (WelcomeBackRemoteConfig{true, 7}));
    // A null ticket is accepted input: the claim returns false and the end does nothing.
    EXPECT_FALSE(service->Claim(nullptr));
    service->EndPresentation(nullptr);
}

// Needs the rules' AvailableStep and Claim.
TEST_F(WelcomeBackServiceTest, AThrowingSubscriberIsLoggedAndTheClaimStands) {
    OpenCycle(T::Short);
    platform::Delegate<> thrower{[] { throw std::runtime_error("redraw failed"); }};
    service->Changed.Add(thrower);
    platform::ScopedLogCapture logs;
    service->Reconcile();
    const auto ticket = service->PreparePresentation();
    ASSERT_NE(ticket, nullptr);
    service->MarkShown(ticket);
    // The claim must report success and reset its claiming flag even though a subscriber throws,
    // because the gift is already granted by then.
    EXPECT_TRUE(service->Claim(ticket));
    EXPECT_FALSE(service->IsClaiming());
    EXPECT_EQ(State().claimedSteps, 1);
    // One failure belongs to the claim, which raises Changed once; the other comes from the calls
    // before it. An exception therefore doesn't unsubscribe the handler.
    EXPECT_EQ(logs->CountContaining("redraw failed"), 2);
    service->Changed.Remove(thrower);
}

}  // namespace
}  // namespace welcome_back_test
