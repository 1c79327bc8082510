// The rotating boost packs: a rotation walked across runs on a set clock, the clock set back, how a
// live package ends, the buy rules of the four types, purchases resolved from their product id, bad
// lists, and the two triggers.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "analytics/Metricove.h"
#include "platform/engine/Debug.h"
#include "remote_config/UserSegmentData.h"
#include "shop/offers/rotation/RotationRandomBoostPackExtensions.h"
#include "remote_config/UserSegmentUtils.h"
#include "shop/offers/rotation/RotationFixture.h"

namespace rotation_test {
namespace {

// Drives a rotation handler through its life: InitService fixes the start index and step,
// ProcessingEvent brings a package live or advances after the rest, and the end of a package, by
// time or by purchase, stores when the rest is over. That state lives in the payload under the
// rotation's event id, which is why tables reset it between cases and why a new handler can carry
// on after NewRun. Purchases are judged by coins: product k of package p grants 100 * (p + 1) + k,
// and -1 here stands for no reward or an empty one.
int32_t Coins(const std::optional<std::vector<Reward>>& granted) {
    return granted && !granted->empty() ? granted->front().amount : -1;
}

// The step is added to the live index and wrapped at the list's four packages: from 2 with step 2
// comes 0, from 3 comes 1. A step of 2 thus stays on one parity, which is how a switched-off type
// is skipped.
TEST_F(RotationTest, ARotationWalksItsListAcrossRunsWithTheSwitchedOnTypes) {
    const struct {
        const char* name;
        int start, step;
        std::vector<int> live;
    } cases[] = {
        {"both types on", 0, 1, {0, 1, 2, 3, 0}},
        {"odd-index type off", 0, 2, {0, 2, 0, 2}},
        {"even-index type off", 1, 2, {1, 3, 1, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The device store outlives a case, so without this the second row would carry on from the
        // first row's last package.
        EventService::ResetPayload(EventIds::RotationRandomBoostPackOdd);
        int64_t now = T0;
        At(now);
        for (size_t cycle = 0; cycle < c.live.size(); ++cycle) {
            // Every cycle begins as a new run with a new handler, so the next index can come from
            // the stored payload alone.
            NewRun();
            auto handler = RotationRandomBoostPackService::BuildHighValue(
                List(4, Type::LuckyChance, Type::SamePriceBiggerPrize));
            handler->InitService(true, c.start, c.step);
            handler->InitService(true, 3, 1);  // a later call of the run changes nothing
            EXPECT_EQ(handler->StartIndexEvent(), c.start);
            handler->ProcessingEvent();
            ASSERT_EQ(Payload()->currentActivePackageIndex, c.live[cycle]) << "cycle " << cycle;
            EXPECT_EQ(Payload()->endCurrentPackageUnixTime, now + 2 * Hour);
            // Runs out in a later run; the rest counts from the package's end, not from the check.
            now += 5 * Hour;
            At(now);
            NewRun();
            auto later = RotationRandomBoostPackService::BuildHighValue(
                List(4, Type::LuckyChance, Type::SamePriceBiggerPrize));
            later->InitService(true, c.start, c.step);
            EXPECT_FALSE(later->IsCurrentPackEnable());
            // In the first cycle the package starts at T0 and ends at T0 + 2 h. It is checked at
            // T0 + 5 h, and the rest ends at T0 + 12 h, not at T0 + 15 h.
            EXPECT_EQ(Payload()->endUserResetTime, now - 3 * Hour + 10 * Hour);
            later->ProcessingEvent();  // still resting
            EXPECT_FALSE(later->IsCurrentPackEnable());
            // The clock moves to the very second the rest ends, and the next cycle expects the
            // advance there, so that moment already counts as rested.
            now = Payload()->endUserResetTime;
            At(now);
        }
    }
}

TEST_F(RotationTest, TheRotationStartsAboveLevel29AndNeitherStartsNorAdvancesOnAClockSetBack) {
    auto handler = RotationRandomBoostPackService::BuildHighValue(List(2, Type::LuckyChance, Type::SamePriceBiggerPrize));
    handler->InitService(true, 0, 1);
    // Level 29 is still too low and 30 is enough; the same handler starts later in this test once
    // the other conditions hold.
    Data().SetLevel(29);
    handler->ProcessingEvent();
    EXPECT_FALSE(handler->IsEventActive());

    // The clock set back since this run's login: no start.
    Data().SetLevel(30);
    DeviceClock::Advance(TimeSpan::FromSeconds(-600));
    handler->ProcessingEvent();
    EXPECT_FALSE(handler->IsEventActive());
    // Putting the clock right is enough for the start to go through in the same run; the earlier
    // refusal leaves no lasting block.
    At(T0);
    handler->ProcessingEvent();
    ASSERT_TRUE(handler->IsEventAvailableToShow());

    // Ran out and rested; in a new run the clock reads before the live package's start: no advance,
    // and the screens refuse while the icons' test stays as it is.
    At(T0 + 20 * Hour);
    // The package ended at T0 + 2 h and its rest at T0 + 12 h, so at T0 + 20 h the next one is
    // due. What holds it back below is the clock alone.
    handler->CheckEndCurrentEventByTime();
    NewRun();
    // NewRun has reset the detector, so the sign left is the stored start T0, now 60 seconds ahead
    // of the clock.
    At(T0 - 60);
    handler->ProcessingEvent();
    EXPECT_FALSE(handler->IsCurrentPackEnable());
    EXPECT_TRUE(handler->IsCheatingTimeBackward());
    At(T0 + 20 * Hour);
    handler->ProcessingEvent();
    EXPECT_EQ(Payload()->currentActivePackageIndex, 1);
}

// A package that runs out rests from its planned end, even when an open popup or a pending
// purchase delays the moment it is closed. A package that is bought out rests from the purchase
// instead.
TEST_F(RotationTest, HowALivePackageEndsDecidesWhenTheRestEnds) {
    RotationIAPRandomConfig list = List(2, Type::LuckyChance, Type::SamePriceBiggerPrize);
    // 1.5005 h * 3600 is 5401.8 s and the fraction is cut, not rounded, so the end below is T0 +
    // 5401.
    list.packages[0].rewardsByTier[0].eventDurationHours = 1.5005;  // 5401.8 s: whole seconds only
    const int64_t end = T0 + 5401;
    const struct {
        const char* name;
        bool showing, pending, buy;
        int64_t checkAt;
        bool endedAtCheck;
        int64_t restEnd;  // after the end (the hold let go where one was held)
    } cases[] = {
        {"ran out", false, false, false, end, true, end + 10 * Hour},
        {"ran out while its popup was open", true, false, false, end + Hour, false, end + 10 * Hour},
        {"ran out while a purchase was pending", false, true, false, end + Hour, false, end + 10 * Hour},
        {"bought out", false, false, true, T0 + 60, true, T0 + 60 + 10 * Hour},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EventService::ResetPayload(EventIds::RotationRandomBoostPackOdd);
        At(T0);
        auto handler = RotationRandomBoostPackService::BuildHighValue(list);
        handler->InitService(true, 0, 1);
        handler->ProcessingEvent();
        ASSERT_EQ(Payload()->endCurrentPackageUnixTime, end);
        handler->SetIsShowingForPurchase(c.showing);
        if (c.pending) handler->BeginPurchase("rot.p0.0");
        At(c.checkAt);
        if (c.buy) {
            EXPECT_EQ(Coins(handler->BuyCurrentEvent("reward", "lucky")), 100);
        }
        handler->CheckEndCurrentEventByTime();
        EXPECT_EQ(!handler->IsCurrentPackEnable(), c.endedAtCheck);
        // Holds for the two held rows as well: such a package is still enabled so that its
        // purchase can finish, but its time is up and it may not be shown anew.
        EXPECT_FALSE(handler->IsEventAvailableToShow());
        // Both holds are released in every row, including those that took none, and the check runs
        // again. For a package that had already ended, this must not move the end of the rest.
        handler->SetIsShowingForPurchase(false);
        handler->CancelPurchase();
        handler->CheckEndCurrentEventByTime();
        EXPECT_FALSE(handler->IsCurrentPackEnable());
        EXPECT_EQ(Payload()->endUserResetTime, c.restEnd);
    }
}

// The type decides how far availabilitiesForBuy counts. Lucky chance and surprise boost ignore a
// count of 3, the ladder sells three steps despite a count of 1, and happy hour follows the count
// but still sells once when it is 0.
TEST_F(RotationTest, EachTypeSellsAsManyTimesAsItsRulesSay) {
    const struct {
        const char* name;
        bool high;
        int index;  // in an alternating list of the rotation's two types
        int buys;   // availabilitiesForBuy
        std::vector<int> grants;  // coins of each purchase in turn; -1: nothing granted
        int liveAfter;            // purchases after which the package is still live
    } cases[] = {
        {"lucky chance sells once", true, 0, 3, {100, -1}, 0},
        {"same price bigger prize sells its three steps in order", true, 1, 1, {200, 201, 202, -1}, 2},
        {"surprise boost sells once whatever its count", false, 0, 3, {100, -1}, 0},
        {"happy hour sells its count", false, 1, 3, {200, 200, 200, -1}, 2},
        {"happy hour with count 1", false, 1, 1, {200, -1}, 0},
        {"happy hour with count 0", false, 1, 0, {200, -1}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EventService::ResetPayload(EventIds::RotationRandomBoostPackOdd);
        EventService::ResetPayload(EventIds::RotationRandomBoostPackEven);
        std::unique_ptr<RotationRandomBoostPackHandler> handler;
        if (c.high)
            handler = RotationRandomBoostPackService::BuildHighValue(
                List(2, Type::LuckyChance, Type::SamePriceBiggerPrize, c.buys));
        else
            handler = RotationRandomBoostPackService::BuildLowValue(List(2, Type::SurpriseBoost, Type::HappyHour, c.buys));
        // Starting at the case's index with step 2 brings the wanted type live at once, since
        // types alternate by index.
        handler->InitService(true, c.index, 2);
        handler->ProcessingEvent();
        ASSERT_EQ(handler->FindPayload()->currentActivePackageIndex, c.index);
        const int32_t coinsBefore = Data().Coin();
        int32_t granted = 0;
        for (size_t i = 0; i < c.grants.size(); ++i) {
            const auto rewards = handler->BuyCurrentEvent("reward", "pack");
            EXPECT_EQ(Coins(rewards), c.grants[i]) << "purchase " << i;
            if (rewards) granted += Coins(rewards);
            if (c.grants[i] >= 0) {
                // With liveAfter 2, purchases 0 and 1 leave the package live and purchase 2 ends
                // it. Attempts that grant nothing are not checked here.
                EXPECT_EQ(handler->IsCurrentPackEnable(), static_cast<int>(i) < c.liveAfter) << "purchase " << i;
            }
        }
        // The balance must move by the sum of the reported rewards, so the handler credits the
        // player itself and a refused purchase adds nothing.
        EXPECT_EQ(Data().Coin() - coinsBefore, granted);
    }
}

TEST_F(RotationTest, ALadderPurchaseWithoutAStepGrantsNothingAndLeavesThePackageLive) {
    auto handler = RotationRandomBoostPackService::BuildHighValue(List(2, Type::LuckyChance, Type::SamePriceBiggerPrize));
    handler->InitService(true, 1, 2);
    handler->ProcessingEvent();
    // Written straight into the field, around the range check that SetCurrentStreakIndexBuy
    // applies below. The purchase must then grant nothing, because no ladder step matches -1, and
    // the package must not be ended by it.
    handler->FindPayload()->currentStreakIndexBuy = -1;
    EXPECT_FALSE(handler->BuyCurrentEvent("reward", "spbp"));
    EXPECT_TRUE(handler->IsCurrentPackEnable());
    handler->FindPayload()->SetCurrentStreakIndexBuy(3);  // above the last step: ignored
    EXPECT_EQ(handler->FindPayload()->currentStreakIndexBuy, -1);
}

// An extension is looked up by package type, and a second one added for the same type is dropped
// without replacing the first. For a type with no extension, each call returns its empty answer
// and reaches no other extension.
TEST(RotationExtensionTest, TheFirstExtensionOfATypeStaysAndUnmappedTypesDoNothing) {
    struct Probe : IRotationRandomBoostPackExtension {
        explicit Probe(int id) : id(id) {}
        std::optional<std::vector<Reward>> OnBuyPackageEvent(ERotationIAPPackage, const std::vector<RewardRotationPackage>&,
                                                             RotationRandomBoostPackPayload&, const std::string&,
                                                             const std::string&) override {
            // The id doubles as the coin amount, so the reward shows which of the two probes
            // answered.
            return std::vector<Reward>{{Reward::Type::Coins, id}};
        }
        bool OnShowPopUp(ERotationIAPPackage, const RotationIAPPackage&, bool, std::function<void()>) override {
            return true;
        }
        void OnEnablePackage(ERotationIAPPackage, const RotationIAPPackage&, int32_t) override { ++enabled; }
        int id;
        int enabled = 0;
    };
    auto first = std::make_shared<Probe>(1);
    CompositionRandomBoostPackExtension composite;
    composite.AddExtension(Type::HappyHour, first).AddExtension(Type::HappyHour, std::make_shared<Probe>(2));
    EXPECT_EQ(composite.GetExtension(Type::HappyHour), first.get());
    RotationRandomBoostPackPayload payload;
    EXPECT_EQ(Coins(composite.OnBuyPackageEvent(Type::HappyHour, {}, payload, "r", "p")), 1);
    platform::ScopedLogCapture log;
    EXPECT_FALSE(composite.OnBuyPackageEvent(Type::LuckyChance, {}, payload, "r", "p"));
    EXPECT_FALSE(composite.OnShowPopUp(Type::LuckyChance, {}, false, nullptr));
    composite.OnEnablePackage(Type::LuckyChance, {}, 0);
    // The call for the unmapped type must not fall through to the happy hour probe, whose counter
    // would then read 1.
    EXPECT_EQ(first->enabled, 0);
}

// The template name is made of the type and the concept, while the reported placement depends on
// how the popup was opened.
TEST_F(RotationTest, PopupsOpenTheTypesTemplateAndReportWhereTheyOpened) {
    RotationIAPRandomConfig list = List(2, Type::SurpriseBoost, Type::HappyHour);
    list.packages[0].iapConcept = static_cast<EConcept>(7);  // neither concept: the CC2 template
    auto handler = RotationRandomBoostPackService::BuildLowValue(list);
    handler->InitService(true, 0, 1);
    handler->ProcessingEvent();
    // The order of rows matters, as all four openings use one handler and one live package. The
    // first is reported as reach_level even though it came from the icon; the same flags in the
    // third row give home_icon_pack.
    const struct {
        bool fromHome, fromIcon;
        IAPPlacement placement;
    } openings[] = {
        {false, true, IAPPlacement::reach_level},  // the first opening of a package, whoever opens it
        {true, false, IAPPlacement::home_auto_popup},
        {false, true, IAPPlacement::home_icon_pack},
        {false, false, IAPPlacement::home_popup},
    };
    for (const auto& o : openings) {
        ASSERT_TRUE(handler->TryToShowPopUpPackage(o.fromHome, nullptr, o.fromIcon, false));
        EXPECT_EQ(Metricove::Data().IAPPlacement, o.placement);
    }
    EXPECT_EQ(opened, std::vector<std::string>(4, "SurpriseBoostPopUpCC2"));
    // The analytics data is reached through a static call and would otherwise carry the last
    // placement into later tests.
    Metricove::Data().IAPPlacement = IAPPlacement::none;

    // Without a popup to open nothing is reported as shown.
    RotationRandomBoostPackHandler::SetPopupOpener(nullptr);
    platform::ScopedLogCapture log;
    // Without an opener the call returns false and logs an error, so callers can carry on as they
    // do after a refused popup.
    EXPECT_FALSE(handler->TryToShowPopUpPackage(true, nullptr, false, false));
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "no popup opener"));
}

// A purchase is granted from its product id, whatever package is live when it arrives.
TEST_F(RotationTest, APurchaseIsGrantedFromItsProductIdAndHoldsItsPackageWhilePending) {
    auto handler = RotationRandomBoostPackService::BuildHighValue(List(2, Type::LuckyChance, Type::SamePriceBiggerPrize));
    handler->InitService(true, 0, 1);
    handler->ProcessingEvent();
    const int32_t coins = Data().Coin();

    // Held while the store answers: the package does not end under the purchase.
    handler->BeginPurchase("rot.p0.0");
    // One hour past the planned end at T0 + 2 h; the pending purchase is what keeps the package
    // enabled.
    At(T0 + 3 * Hour);
    handler->CheckEndCurrentEventByTime();
    EXPECT_TRUE(handler->IsCurrentPackEnable());
    EXPECT_EQ(Coins(handler->BuyProduct("rot.p0.0", "reward", "lucky")), 100);
    EXPECT_FALSE(handler->IsCurrentPackEnable());
    // The purchase ended the package, so the rest runs from T0 + 3 h to T0 + 13 h, not from the
    // planned end.
    EXPECT_EQ(Payload()->endUserResetTime, T0 + 3 * Hour + 10 * Hour);

    // A purchase of the lucky chance arrives after the rotation moved on to the ladder (the hold was
    // lost with the run): the lucky chance's rewards, the ladder untouched.
    At(T0 + 14 * Hour);
    handler->ProcessingEvent();
    ASSERT_TRUE(handler->IsMatchCurrentPackageType(Type::SamePriceBiggerPrize));
    NewRun();
    // Index 0 is no longer live, yet its product still grants its own 100 coins. The ladder's step
    // must stay 0, or the player would lose a step that was not bought.
    EXPECT_EQ(Coins(handler->BuyProduct("rot.p0.0", "reward", "")), 100);
    EXPECT_EQ(Payload()->currentStreakIndexBuy, 0);
    EXPECT_TRUE(handler->IsCurrentPackEnable());
    // The ladder's own step goes through its rules.
    EXPECT_EQ(Coins(handler->BuyProduct("rot.p1.0", "reward", "spbp")), 200);
    EXPECT_EQ(Payload()->currentStreakIndexBuy, 1);
    // 100 + 100 for the two lucky chance purchases and 200 for the first ladder step.
    EXPECT_EQ(Data().Coin() - coins, 400);

    // A product no package sells: an error, nothing granted, left for the store.
    platform::ScopedLogCapture log;
    // An empty result tells the caller that nothing was granted; the balance check below confirms
    // it.
    EXPECT_FALSE(handler->BuyProduct("rot.unknown", "reward", "x"));
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "left unconfirmed"));
    EXPECT_EQ(Data().Coin() - coins, 400);
}

// When the steps share one id, the id cannot tell which step was bought. The step stored in the
// payload has to choose the reward, giving 200, 201 and 202 in turn, and the third purchase ends
// the package.
TEST_F(RotationTest, ALadderSellingOneProductAtEveryStepWalksItsStepsByProductId) {
    RotationIAPRandomConfig list = List(2, Type::LuckyChance, Type::SamePriceBiggerPrize);
    for (auto& product : list.packages[1].rewardsByTier[0].rewards) product.productIapId = "rot.same";
    auto handler = RotationRandomBoostPackService::BuildHighValue(list);
    handler->InitService(true, 1, 2);
    handler->ProcessingEvent();
    for (int step = 0; step < 3; ++step) {
        handler->BeginPurchase("rot.same");
        EXPECT_EQ(Coins(handler->BuyProduct("rot.same", "reward", "spbp")), 200 + step) << step;
    }
    EXPECT_FALSE(handler->IsCurrentPackEnable());
}

// Changing tier while a package is live must not swap its contents: the player was shown the entry
// for F and has to receive that one.
TEST_F(RotationTest, TheTierIsTheOneFixedWhenThePackageWentLive) {
    RotationIAPRandomConfig list = List(2, Type::LuckyChance, Type::SamePriceBiggerPrize);
    // A copy, not a reference, because the original's tier group is changed and the vector grows
    // afterwards.
    UserSegmentRewardRotationPackage rich = list.packages[0].rewardsByTier[0];
    rich.tiersGroup = {UserSegmentTier::SS};
    // Product(5, 0) grants 600 coins, well apart from the 100 of the F entry, so the last check
    // shows which entry was used.
    rich.rewards = {Product(5, 0)};
    list.packages[0].rewardsByTier[0].tiersGroup = {UserSegmentTier::F};
    list.packages[0].rewardsByTier.push_back(rich);
    auto handler = RotationRandomBoostPackService::BuildHighValue(list);
    handler->InitService(true, 0, 1);
    handler->ProcessingEvent();
    for (int i = 0; i < 3; ++i) UserSegmentData::LogPurchase(49.99f);
    // Fatal, because without a real change from F to SS the check after it would prove nothing.
    ASSERT_EQ(UserSegmentUtils::GetUserSegmentTier(), UserSegmentTier::SS);
    EXPECT_EQ(Coins(handler->BuyCurrentEvent("reward", "lucky")), 100);
}

// Each broken setup has to end in a logged error and an inactive rotation, with the calls that
// show or sell then answering false or empty.
TEST_F(RotationTest, ABrokenListLeavesTheOfferUnavailableWithAnError) {
    const struct {
        const char* name;
        RotationIAPRandomConfig list;
        int start;
    } cases[] = {
        {"empty list", {}, 0},
        {"no entry for the player's tier",
         [] {
             RotationIAPRandomConfig l = List(2, Type::LuckyChance, Type::SamePriceBiggerPrize);
             for (auto& p : l.packages) p.rewardsByTier[0].tiersGroup = {UserSegmentTier::SS};
             return l;
         }(),
         0},
        {"start index past the list", List(2, Type::LuckyChance, Type::SamePriceBiggerPrize), 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EventService::ResetPayload(EventIds::RotationRandomBoostPackOdd);
        auto handler = RotationRandomBoostPackService::BuildHighValue(c.list);
        handler->InitService(true, c.start, 2);
        // Capturing starts after InitService, so the error has to come from ProcessingEvent.
        platform::ScopedLogCapture log;
        handler->ProcessingEvent();
        EXPECT_TRUE(log->Contains(platform::LogType::Error, "the offer stays unavailable"));
        EXPECT_FALSE(handler->IsEventActive());
        EXPECT_FALSE(handler->IsEventAvailableToShowWithoutCheckCheatingTime());
        EXPECT_FALSE(handler->TryToShowPopUpPackage(false, nullptr, true, false));
        EXPECT_FALSE(handler->BuyCurrentEvent("reward", "x"));
        // Parity alone may let the first test pass for failure 1, so the two are joined: together
        // they must not allow a popup.
        EXPECT_FALSE(handler->IsAvailbaleToShowPopUpAfterOOC(1) && handler->IsEventAvailableToShow());
    }
}

// ---- triggers ----

TEST_F(RotationTest, TheHomeFlowWakesTheHighValueOnTheFirstWinAndTheLowValueOnTheSecond) {
    const struct {
        std::vector<int> wins;
        bool high, low;
    } cases[] = {
        {{}, false, false},          {{28}, false, false},     {{29}, true, false},
        {{29, 30}, true, false},     {{28, 29}, false, true},  {{28, 35}, false, true},
        {{30, 31}, true, true},      {{27, 28}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.wins));
        auto record = GameData::CreateGameData();
        record->isNewUser = false;
        GameData::Install(std::move(record));
        Data().SetLevel(40);
        for (int level : c.wins) {
            Data().UpdateLevelHistory(level);
            // Keeps the wins at different times, as the session's history is keyed by time.
            DeviceClock::Advance(TimeSpan::FromSeconds(60));
        }
        auto high = RotationRandomBoostPackService::BuildHighValue(List(2, Type::LuckyChance, Type::SamePriceBiggerPrize));
        auto low = RotationRandomBoostPackService::BuildLowValue(List(2, Type::SurpriseBoost, Type::HappyHour));
        high->InitService(true, 0, 1);
        low->InitService(true, 0, 1);
        // An empty optional means the step has nothing to do. Both rotations give the same reason,
        // even where it is the second win that wakes the low-value one.
        EXPECT_EQ(high->HomeFlowStepReason(), c.high ? std::optional(RotationHomeFlowReason::FirstLevelInSession)
                                                     : std::nullopt);
        EXPECT_EQ(low->HomeFlowStepReason(), c.low ? std::optional(RotationHomeFlowReason::FirstLevelInSession)
                                                   : std::nullopt);
    }
}

// The home flow's once-per-run limit and the out-of-coins trigger are separate: the high-value
// popup that was already shown from home opens again after a failure.
TEST_F(RotationTest, TheHomeFlowShowsARotationOncePerRunAndAnOutOfCoinsFailureWakesOneByParity) {
    Data().UpdateLevelHistory(30);
    DeviceClock::Advance(TimeSpan::FromSeconds(60));
    auto high = RotationRandomBoostPackService::BuildHighValue(List(2, Type::LuckyChance, Type::SamePriceBiggerPrize));
    auto low = RotationRandomBoostPackService::BuildLowValue(List(2, Type::SurpriseBoost, Type::HappyHour));
    high->InitService(true, 0, 1);
    low->InitService(true, 0, 1);

    ASSERT_TRUE(high->HomeFlowStepReason());
    EXPECT_TRUE(high->RunHomeFlowStep());
    EXPECT_EQ(opened, std::vector<std::string>{"LuckyChanceIAPPopUpCC1"});
    EXPECT_FALSE(high->HomeFlowStepReason());  // idle for the rest of the run

    // Odd failure counts belong to the high-value rotation and even ones, zero included, to the
    // low-value one, so a single failure does not wake both.
    for (int n : {0, 1, 2, 3, 4}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(high->IsAvailbaleToShowPopUpAfterOOC(n), n % 2 == 1);
        EXPECT_EQ(low->IsAvailbaleToShowPopUpAfterOOC(n), n % 2 == 0);
    }
    bool closed = false;
    // Count 1 has the wrong parity for the low-value rotation. The call must refuse before it
    // starts anything, which is why the rotation is still inactive afterwards.
    EXPECT_FALSE(low->ProcessingEventAfterTurnOfOOC(1, [&] { closed = true; }));
    EXPECT_FALSE(low->IsEventActive());
    EXPECT_TRUE(high->ProcessingEventAfterTurnOfOOC(1, [&] { closed = true; }));  // the out-of-coins path still shows
    EXPECT_TRUE(low->ProcessingEventAfterTurnOfOOC(2, [&] { closed = true; }));
    // The callback is passed on to the popup opener, and the one in this fixture does not run it.
    // The handler must not call it on its own after a successful opening.
    EXPECT_FALSE(closed);  // the popup runs it when it finishes

    // Both types switched off and nothing live: neither trigger does anything.
    auto off = RotationRandomBoostPackService::BuildLowValue(List(2, Type::SurpriseBoost, Type::HappyHour));
    // The low-value package brought live above is stored under this same id, so it is cleared to
    // leave nothing live for the new handler.
    EventService::ResetPayload(EventIds::RotationRandomBoostPackEven);
    off->InitService(false, 0, 1);
    // Zero is even and would suit this rotation, so the refusal comes from the switched-off types
    // and not from parity.
    EXPECT_FALSE(off->IsAvailbaleToShowPopUpAfterOOC(0));
    EXPECT_FALSE(off->ProcessingEventAfterTurnOfOOC(0, nullptr));
    EXPECT_FALSE(off->ProcessingEventAfterComeBackHome());
    EXPECT_FALSE(off->IsEventActive());
}

}  // namespace
}  // namespace rotation_test
