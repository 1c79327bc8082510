// The starter pack's session, gate, step, popup and purchase, on a frozen device clock.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "player_data/cloud/EventIds.h"
#include "events/EventPayloadStorage.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/ui/Selectable.h"
#include "player_data/record/Feature.h"
#include "shop/offers/starter_pack/OfferStoreFixture.h"
#include "shop/offers/starter_pack/StarterPackIapPopup.h"
#include "shop/offers/starter_pack/StarterPackIapService.h"
#include "shop/offers/starter_pack/StarterPackIapStepSO.h"
#include "ui_kit/support/InstantPopups.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/widgets/AnimatedResourceItem.h"
#include "ui_kit/widgets/StarterPackConfettiSfx.h"

namespace {

using namespace test;
using Reason = StarterPackIapStepSO::Reason;
using S = StarterPackIapService;

// Adds ways to reach a given offer state directly, by writing a payload, and to run the home step
// against it.
class StarterPackOfferTest : public OfferStoreTest {
  protected:
    // The special deal over in its last chance: what lets a new player qualify.
    void DealOverInLastChance() {
        // Both parts are needed by the tests that open a session: a start two days back and the
        // last-chance flag. They are written to the record, so GameData must be installed.
        Data().SetSpecialDealStartTime(DateTime::Now().AddDays(-2));
        Data().SetSpecialLastChance(true);
    }
    // A running session that opened `ago` seconds before now.
    std::shared_ptr<StarterPackIapPayload> Session(int64_t ago, int32_t pricePoint = 0) {
        // Saves a session with its last chance unused. The end is counted from T0, not from the
        // current clock: `ago` of 30 hours ends it at T0 + 18 hours, still running, while 49 hours
        // ends it at T0 - 1 hour, already over. Callers may change the returned payload, but must
        // save it again for the change to count.
        auto payload = std::make_shared<StarterPackIapPayload>();
        payload->lastLoginUnixTime = T0;
        payload->endEventUnixTime = T0 - ago + 48 * Hour;
        payload->hasLastChance = true;
        payload->firstPackId = pricePoint;
        S::SavePayload(payload);
        return payload;
    }
    static std::shared_ptr<StarterPackIapPayload> Stored() {
        // Dropping the cached copy first makes the checks see what was really saved, not an object
        // still held in memory. The result is null when no session exists.
        EventPayloadStorage::ResetCache(EventIds::StarterPackIap);
        return S::FindPayload();
    }
    // Decides and, when it runs, runs the step to its end (the popup stays open).
    std::optional<Reason> RunStep() {
        StarterPackIapStepSO* step = platform::ScriptableObject::CreateInstance<StarterPackIapStepSO>();
        // An empty result means the step declined to run, which the tests keep apart from each
        // reason it can give.
        if (!step->OnCanExecute()) return std::nullopt;
        host->StartCoroutine(step->OnExecute());
        // The reason is read only after these frames, once the coroutine has had time to choose it
        // and open the popup.
        engine->RunFrames(2);
        return static_cast<Reason>(step->GetReason());
    }
};

// Walks the entry gate at its boundary, level 4 against level 5, then checks that a second entry
// leaves the session alone.
TEST_F(StarterPackOfferTest, AQualifyingHomeEntryAboveLevelFourOpensOneSessionAtTheRemotePricePoint) {
    DealOverInLastChance();
    engine->Store()->SetInt(S::PriceKey, 2);
    // Marked beforehand so that its removal at the end can only come from the opening of the
    // session.
    Data().MarkForced(Feature::SpecialDeal);

    Data().SetLevel(4);
    S::EnsureJoinEvent();
    EXPECT_FALSE(S::FindPayload()) << "level 4 is not above 4";

    // The refused call at level 4 left no payload, so this one starts from nothing and the level
    // is the only difference.
    Data().SetLevel(5);
    S::EnsureJoinEvent();
    const auto opened = Stored();
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->lastLoginUnixTime, T0);
    EXPECT_EQ(opened->endEventUnixTime, T0 + 48 * Hour);
    EXPECT_EQ(opened->firstPackId, 2);
    EXPECT_TRUE(opened->hasLastChance);
    EXPECT_FALSE(opened->purchased || opened->closeSession || opened->firstOpenPopup ||
                 opened->dailyOpenPopup);
    EXPECT_FALSE(Data().HasForced(Feature::SpecialDeal)) << "the special deal gives way";

    // A later entry keeps the running session.
    SetNow(T0 + Hour);
    S::EnsureJoinEvent();
    // A session opened anew at this entry would end at T0 + 49 * Hour, so the unchanged end proves
    // the first one was kept.
    EXPECT_EQ(Stored()->endEventUnixTime, T0 + 48 * Hour);
}

// The special deal and the level both qualify here, which leaves the purchase count as the only
// reason for refusal.
TEST_F(StarterPackOfferTest, APayerNeverGetsASession) {
    DealOverInLastChance();
    SetPurchases(1);
    Data().SetLevel(10);
    S::TryInitPayload();
    EXPECT_FALSE(S::FindPayload());
}

// The clock stays at T0 throughout; the rows vary the login time stored in the payload, because
// that is what the end is compared with.
TEST_F(StarterPackOfferTest, TheOfferShowsForItsFortyEightHoursAndThenUntilTheLastChanceIsUsed) {
    struct Case {
        const char* name;
        int64_t storedLogin;  // relative to the session's end
        bool hasLastChance, closed, switchOn;
        bool canShow;
    };
    // The rows also fix the precedence. A closed session never shows, an owed last chance shows
    // even past the end or with the switch off, and otherwise the switch must be on with more than
    // 3 seconds left.
    const Case cases[] = {
        {"running", -Hour, false, false, true, true},
        {"4 s before the end", -4, false, false, true, true},
        {"3 s before the end (the margin)", -3, false, false, true, false},
        {"past the end, last chance owed", 10, true, false, true, true},
        {"past the end, last chance used", 10, false, false, true, false},
        {"switch off, last chance owed", -Hour, true, false, false, true},
        {"switch off, running", -Hour, false, false, false, false},
        {"closed", -Hour, true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine->Store()->SetInt("starterpack_option", c.switchOn ? 1 : 0);
        auto payload = Session(0);
        // Session(0) ends at T0 + 48 hours, so -4 stores a login 4 seconds before that and 10
        // stores one 10 seconds after it.
        payload->lastLoginUnixTime = payload->endEventUnixTime + c.storedLogin;
        payload->hasLastChance = c.hasLastChance;
        payload->closeSession = c.closed;
        S::SavePayload(payload);
        EXPECT_EQ(S::CanShow(), c.canShow);
    }
    EventPayloadStorage::ForgetAll();
    EXPECT_FALSE(S::CanShow()) << "no payload";
}

// Each row writes a complete session, runs the step once and closes the popup, so the rows do not
// depend on each other.
TEST_F(StarterPackOfferTest, TheStepPicksItsReasonAndPlacement) {
    struct Case {
        const char* name;
        int32_t level;
        int64_t ago;  // the session opened this long before now
        bool firstOpen, dailyOpen, hasLastChance;
        std::optional<Reason> reason;
        IAPPlacement placement;
    };
    // At 30 hours the session still has 18 to go, so the cleared daily flag earns a reminder. At
    // 49 hours it is over: an owed last chance shows even though the daily flag is set, and a used
    // one keeps the step silent even though that flag is clear.
    const Case cases[] = {
        {"first showing above level 4", 5, 0, false, false, true, Reason::FirstTime,
         IAPPlacement::reach_level},
        {"level 4: the daily reminder instead", 4, 0, false, false, true, Reason::DailyReminder,
         IAPPlacement::home_auto_popup},
        {"shown today already", 5, 0, true, true, true, std::nullopt, IAPPlacement::none},
        {"a new day", 5, 30 * Hour, true, false, true, Reason::DailyReminder, IAPPlacement::home_auto_popup},
        {"after the 48 hours", 5, 49 * Hour, true, true, true, Reason::LastChance,
         IAPPlacement::home_auto_popup},
        {"after the 48 hours, last chance used", 5, 49 * Hour, true, false, false, std::nullopt,
         IAPPlacement::none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The placement is process-wide; without this reset a row that shows nothing would still
        // see the previous row's value.
        Metricove::Data().IAPPlacement = IAPPlacement::none;
        Data().SetLevel(c.level);
        auto payload = Session(c.ago);
        payload->firstOpenPopup = c.firstOpen;
        payload->dailyOpenPopup = c.dailyOpen;
        payload->hasLastChance = c.hasLastChance;
        S::SavePayload(payload);
        EXPECT_EQ(RunStep(), c.reason);
        EXPECT_EQ(Metricove::Data().IAPPlacement, c.placement);
        StarterPackIapPopup* popup = Showing<StarterPackIapPopup>();
        EXPECT_EQ(popup != nullptr, c.reason.has_value());
        if (!c.reason) continue;
        const auto stored = Stored();
        // Any showing sets both flags. The level 4 row shows a daily reminder, yet it uses up the
        // first showing too.
        EXPECT_TRUE(stored->firstOpenPopup && stored->dailyOpenPopup);
        // Every row that reaches this line started with the last chance owed, so only the
        // LastChance reason may have cleared it.
        EXPECT_EQ(stored->hasLastChance, c.reason != Reason::LastChance) << "the last chance shows once";
        // Must close before the next row, whose check for a showing popup would otherwise find
        // this one.
        popup->OnClose();
        engine->RunFrames(2);
    }
    EventPayloadStorage::ForgetAll();
    EXPECT_EQ(RunStep(), std::nullopt) << "no payload";
}

TEST_F(StarterPackOfferTest, PackNamesByPricePointAndType) {
    struct Case {
        int32_t pricePoint;
        StarterPackType type;
        const char* name;
    };
    // Only the first pack depends on the price point. Values outside 0 to 2, such as 7 and -1,
    // fall back to the first small name instead of failing; the medium and big packs ignore the
    // value.
    const Case cases[] = {
        {0, StarterPackType::FirstPack, "starterpacksmall1"},
        {1, StarterPackType::FirstPack, "starterpacksmall2"},
        {2, StarterPackType::FirstPack, "starterpacksmall3"},
        {7, StarterPackType::FirstPack, "starterpacksmall1"},
        {-1, StarterPackType::FirstPack, "starterpacksmall1"},
        {2, StarterPackType::SecondPack, "starterpackmedium"},
        {1, StarterPackType::ThirdPack, "starterpackbig"},
    };
    for (const Case& c : cases) EXPECT_EQ(S::GetPackName(c.pricePoint, c.type), c.name) << c.pricePoint;
}

TEST_F(StarterPackOfferTest, ThePopupShowsThePricePointsButtonAndSendsThreeShowEvents) {
    Session(0, 2);
    StarterPackIapPopup* popup = FrameManager::Instance()->Push<StarterPackIapPopup>();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->firstIapBtn.size(), 3u);
    // Price point 2 must light button 2 and no other, so exactly one price is on offer.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(popup->firstIapBtn[i]->gameObject().activeSelf(), i == 2) << i;

    // The cells: the config's rewards, sized and placed by type.
    ASSERT_TRUE(popup->secondPack[1]->HasShown());
    // Cell 1 is the second entry of the config's secondPack, the heart time; the 0.66 scale
    // belongs to that reward type.
    EXPECT_EQ(popup->secondPack[1]->GetShown().type, Reward::Type::HeartTime);
    EXPECT_EQ(popup->secondPack[1]->IconRectTransform()->localScale().x, 0.66f);
    // The config's thirdPack lists a single reward, so only cell 0 is filled.
    EXPECT_FALSE(popup->thirdPack[1]->HasShown()) << "cells beyond the pack's list stay empty";

    EXPECT_TRUE(IapShows().empty()) << "the events are spaced out";
    engine->RunFrames(1);
    // The device clock is frozen, so the wait between events passes only when the test advances
    // it; the frames after it let the events go out.
    DeviceClock::Advance(TimeSpan::FromSeconds(1));
    engine->RunFrames(30);
    EXPECT_EQ(IapShows(),
              (std::vector<std::string>{"starterpacksmall3", "starterpackmedium", "starterpackbig"}));
}

TEST_F(StarterPackOfferTest, EveryShowingBurstsTheConfettiWithAFireworkSoundPerBurst) {
    test::InstantPopups instant;
    SettingManager* settings = platform::GameObject::Create("Sound")->AddComponent<SettingManager>();
    // The cooldown is static. Resetting it here keeps an earlier showing from muting the first
    // burst, and the reset at the end does the same for later tests.
    StarterPackConfettiSfx::ResetCooldown();
    Session(0);
    // The sounds asked for (the test's resources configure no clips).
    auto fireworks = [settings] {
        int n = 0;
        // Either explosion sound counts as one burst. The total covers every sound since the
        // manager was created, so the expected numbers below add up across both showings.
        for (EnumAudio sound : settings->PlayedSounds())
            n += sound == EnumAudio::firework_explosion_1 || sound == EnumAudio::firework_explosion_2;
        return n;
    };
    auto run = [this](float seconds) {
        // Ticks of 10 ms: run(0.2f) makes 20 of them and run(2.f) makes 200.
        for (int i = 0; i < static_cast<int>(seconds * 100); ++i) engine->Tick(0.01);
    };
    StarterPackIapPopup* popup = FrameManager::Instance()->Push<StarterPackIapPopup>();
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->confetti.Get(), nullptr);
    // Long enough for the first burst but not the second, so the popup is closed while confetti is
    // still due.
    run(0.2f);
    EXPECT_GT(popup->confetti->particleCount(), 0);
    EXPECT_EQ(fireworks(), 1) << "the opening burst";

    // Closed in the middle of its confetti and opened again: the cached popup bursts anew.
    popup->OnClose();
    ASSERT_FALSE(popup->gameObject().activeSelf());
    EXPECT_EQ(popup->confetti->particleCount(), 0);
    ASSERT_EQ(FrameManager::Instance()->Push<StarterPackIapPopup>(), popup) << "the cached instance";
    run(2.f);
    // One burst from the interrupted showing plus two from this one. A total of 2 would mean the
    // reopened popup did not start its confetti from the beginning.
    EXPECT_EQ(fireworks(), 3) << "both bursts of the second showing";
    run(2.f);
    EXPECT_EQ(fireworks(), 3) << "the confetti does not loop";
    StarterPackConfettiSfx::ResetCooldown();
}

// The same close is tried on a running session, ending at T0 + 47 hours, and on one that ended an
// hour ago; only the second may close the offer.
TEST_F(StarterPackOfferTest, ClosingAnOutOfCoinShowingAfterTheFortyEightHoursEndsTheOffer) {
    struct Case {
        const char* name;
        int64_t ago;
        bool closedAfter;
    };
    const Case cases[] = {{"inside the 48 hours", Hour, false}, {"after them", 49 * Hour, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session(c.ago);
        int hides = 0;
        // The expired row can still show because Session leaves the last chance owed. The callback
        // captures `hides` by reference, so it has to run before this iteration ends.
        ASSERT_TRUE(S::ShowBeforeOutOfCoin([&] { ++hides; }));
        EXPECT_EQ(Metricove::Data().IAPPlacement, IAPPlacement::out_of_coin_ingame);
        StarterPackIapPopup* popup = Showing<StarterPackIapPopup>();
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(popup->IsOutOfCoinShow());
        popup->OnClose();
        // The second close is deliberate: the caller's callback must run once per showing, however
        // often the popup is closed.
        popup->OnClose();
        engine->RunFrames(30);
        EXPECT_EQ(hides, 1);
        EXPECT_FALSE(popup->IsOutOfCoinShow());
        EXPECT_EQ(Stored()->closeSession, c.closedAfter);
        EXPECT_EQ(S::CanShow(), !c.closedAfter);
    }
}

TEST_F(StarterPackOfferTest, BuyingAnyPackGrantsItOnceAndEndsTheOffer) {
    // Opened 40 hours ago, so 8 hours remain. That the offer stops showing afterwards is therefore
    // due to the purchase and not to time.
    Session(40 * Hour, 1);
    StartStore();
    const int32_t coins = Data().Coin();

    // The store delivers the transaction twice, as one that missed the confirmation would.
    platform::Services::EmbeddedStore().DeliverTwiceNext();
    Buy(StarterPackIapPopup::MediumProductId);
    // Buy returns one report, while the repeated delivery may arrive later. If it never does, the
    // wait gives up at its limit and the size check stops the test before reports[1] is read.
    engine->RunUntil([&] { return reports.size() >= 2; }, 10);
    ASSERT_EQ(reports.size(), 2u);
    ASSERT_EQ(reports[0].outcome, "granted");
    EXPECT_EQ(reports[1].outcome, "duplicate");
    EXPECT_EQ(Data().Coin(), coins + 200) << "the medium pack, once";
    // Two entries match the medium pack's two rewards, coins and heart time, and not the two
    // deliveries; the big pack, with one reward, gives one entry in the next test.
    EXPECT_EQ(EarnPlacements(), (std::vector<std::string>{"starterpackmedium", "starterpackmedium"}));
    const auto stored = Stored();
    EXPECT_TRUE(stored->purchased && stored->closeSession);
    EXPECT_FALSE(stored->hasLastChance);
    EXPECT_FALSE(S::CanShow());
    EXPECT_TRUE(TempData::IsPauseUpdateCoinBar);
    PurchaseSuccessPopup* shown = Showing<PurchaseSuccessPopup>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Index(), BigRewardType::Iap);
    EXPECT_EQ(shown->Rewards().front(), Reward(Reward::Type::Coins, 200));
    EXPECT_TRUE(shown->OverrideCoin());
}

// With no payload to consult, the product id alone must lead to the pack: the big product gives
// thirdPack and its 300 coins.
TEST_F(StarterPackOfferTest, APurchaseWithoutASessionStillGrantsThePackItsProductStandsFor) {
    StartStore();
    const int32_t coins = Data().Coin();
    ASSERT_EQ(Buy(StarterPackIapPopup::BigProductId).outcome, "granted");
    EXPECT_EQ(Data().Coin(), coins + 300);
    EXPECT_EQ(EarnPlacements(), (std::vector<std::string>{"starterpackbig"}));
    EXPECT_FALSE(S::FindPayload()) << "no session is made up";
    EXPECT_NE(Showing<PurchaseSuccessPopup>(), nullptr);
}

}  // namespace
