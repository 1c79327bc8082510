// The secret deal's eligibility, session, step, popup and purchase, on a frozen device clock.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "player_data/cloud/EventIds.h"
#include "events/EventPayloadStorage.h"
#include "platform/ui/Text.h"
#include "shop/offers/secret_deal/SecretDealPopup.h"
#include "shop/offers/secret_deal/SecretDealService.h"
#include "shop/offers/secret_deal/SecretDealStepSO.h"
#include "shop/offers/starter_pack/OfferStoreFixture.h"

namespace {

using namespace test;
using Reason = SecretDealStepSO::Reason;
using S = SecretDealService;

class SecretDealTest : public OfferStoreTest {
  protected:
    // The spender tier follows the average revenue per purchase (one purchase of that price).
    void Spent(float perPurchase) {
        SetPurchases(1);
        engine->Store()->SetFloat(UserSegmentData::TotalIapKey, perPurchase);
    }
    // A payer whose last purchase was on the local date `daysAgo` days before today.
    void Payer(int daysAgo) {
        SetPurchases(1);
        engine->Store()->SetString(UserSegmentData::LastPurchasedDateKey,
                                   DateTime::Today().AddDays(-daysAgo).ToString("yyyy-MM-dd"));
    }
    static std::shared_ptr<SecretDealPayload> Stored() {
        EventPayloadStorage::ResetCache(EventIds::SecretDeal);
        return S::FindPayload();
    }
    std::optional<Reason> RunStep() {
        SecretDealStepSO* step = platform::ScriptableObject::CreateInstance<SecretDealStepSO>();
        if (!step->OnCanExecute()) return std::nullopt;
        host->StartCoroutine(step->OnExecute());
        engine->RunFrames(2);
        return static_cast<Reason>(step->GetReason());
    }
    void CloseShowing() {
        if (SecretDealPopup* popup = Showing<SecretDealPopup>()) popup->OnClose();
        engine->RunFrames(30);
    }
};

TEST_F(SecretDealTest, ASessionNeedsAPayerSevenLocalDaysAfterThePurchase) {
    struct Case {
        const char* name;
        int32_t purchases;
        int daysAgo;
        bool switchOn;
        bool canInit;
    };
    const Case cases[] = {
        {"never paid", 0, 30, true, false},
        {"paid 6 days ago", 1, 6, true, false},
        {"paid 7 days ago", 1, 7, true, true},
        {"switch off", 1, 30, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Payer(c.daysAgo);
        SetPurchases(c.purchases);
        engine->Store()->SetInt("secret_deal", c.switchOn ? 1 : 0);
        EXPECT_EQ(S::CanInitPayload(), c.canInit);
    }
    // Local calendar days: a purchase on day D is allowed from local midnight of day D + 7.
    Payer(0);
    const DateTime purchaseDay = DateTime::Today();
    EXPECT_FALSE(S::CanInitOffer(purchaseDay.AddDays(7).AddSeconds(-1)));
    EXPECT_TRUE(S::CanInitOffer(purchaseDay.AddDays(7)));
}

TEST_F(SecretDealTest, TheCoolDownAfterASessionIsFortyEightRealHoursInEveryZone) {
    // A session that ended at T0; the next may start 48 hours later by the clock, whatever the
    // device's zone (a local calendar value minus a UTC one would move it by the offset).
    for (const int offsetHours : {7, 0, -5}) {
        SCOPED_TRACE(offsetHours);
        platform::TimeZoneInfo::SetLocal(
            platform::TimeZoneInfo::CreateFixed(TimeSpan::FromHours(offsetHours)));
        Payer(30);
        auto previous = std::make_shared<SecretDealPayload>();
        previous->isClosedSession = true;
        previous->endEventUnixTime = T0;
        S::SavePayload(previous);
        SetNow(T0 + 48 * Hour - 1);
        EXPECT_FALSE(S::CanInitPayload());
        SetNow(T0 + 48 * Hour);
        EXPECT_TRUE(S::CanInitPayload());
    }
}

TEST_F(SecretDealTest, PackByTier) {
    struct Case {
        float perPurchase;  // tier F, D, C, B, A, S, SS
        int32_t pack;
        const char* name;
    };
    const Case cases[] = {{0.f, 0, "secret_deal1"}, {1.f, 0, "secret_deal1"},  {3.f, 0, "secret_deal1"},
                          {5.f, 1, "secret_deal2"}, {10.f, 2, "secret_deal3"}, {15.f, 3, "secret_deal4"},
                          {30.f, 3, "secret_deal4"}};
    for (const Case& c : cases) {
        Spent(c.perPurchase);
        EXPECT_EQ(S::GetPackID(), c.pack) << c.perPurchase;
        EXPECT_EQ(S::GetPackName(S::GetPackID()), c.name);
    }
}

TEST_F(SecretDealTest, ASessionLastsTwentyFourHoursAndTheClockSetBackDoesNotLengthenIt) {
    Spent(10.f);  // tier A
    auto old = std::make_shared<SecretDealPayload>();
    old->firstOpenPopup = true;
    old->isClosedSession = true;
    S::SavePayload(old);
    S::NewSessionOpenPopup = false;
    S::InitPayload();
    const auto opened = Stored();
    EXPECT_EQ(opened->endEventUnixTime, T0 + 24 * Hour);
    EXPECT_EQ(opened->packId, 2);
    EXPECT_TRUE(opened->firstOpenPopup) << "carried over";
    EXPECT_FALSE(opened->isClosedSession);
    EXPECT_TRUE(S::NewSessionOpenPopup);

    struct Step {
        const char* name;
        int64_t now;  // relative to the session's start
        bool canInteract, canShow, validLogin;
    };
    const Step steps[] = {
        {"running", Hour, true, true, true},
        {"4 s before the end", 24 * Hour - 4, true, true, true},
        {"the clock set back an hour", 23 * Hour, true, true, false},
        // This call still compares the older remembered time, and records this one for the next.
        {"3 s before the end (the margin)", 24 * Hour - 3, true, false, true},
        {"the next check sees the margin", 24 * Hour - 2, false, false, true},
        {"the clock set back after the end", 20 * Hour, false, false, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        SetNow(T0 + s.now);
        EXPECT_EQ(S::IsValidLoginTime(), s.validLogin);
        EXPECT_EQ(S::CanInteractButton(), s.canInteract);
        EXPECT_EQ(S::CanShow(), s.canShow);
    }
    // The end check closes only once the clock has reached the end.
    S::CheckEndSession();
    EXPECT_FALSE(Stored()->isClosedSession);
    SetNow(T0 + 24 * Hour);
    S::CheckEndSession();
    EXPECT_TRUE(Stored()->isClosedSession);
}

TEST_F(SecretDealTest, TheStepOpensTheSessionThenRemindsOncePerLaunch) {
    Payer(30);
    Spent(15.f);  // tier S

    ASSERT_EQ(RunStep(), Reason::FirstTime);
    EXPECT_EQ(Metricove::Data().IAPPlacement, IAPPlacement::reach_level);
    ASSERT_TRUE(Stored());
    EXPECT_TRUE(Stored()->firstOpenPopup);
    EXPECT_FALSE(S::NewSessionOpenPopup);
    ASSERT_NE(Showing<SecretDealPopup>(), nullptr);
    CloseShowing();
    EXPECT_EQ(RunStep(), std::nullopt) << "the same launch";

    S::TriggerLoginGame();  // a second launch
    ASSERT_EQ(RunStep(), Reason::SessionReminder);
    EXPECT_EQ(Metricove::Data().IAPPlacement, IAPPlacement::home_auto_popup);
    CloseShowing();
    EXPECT_EQ(RunStep(), std::nullopt);

    // Past the end the home show's end check closes the session before the flow runs.
    S::TriggerLoginGame();
    SetNow(T0 + 24 * Hour);
    S::CheckEndSession();
    EXPECT_EQ(RunStep(), std::nullopt) << "the session's time is over";
}

TEST_F(SecretDealTest, ThePopupShowsThePackOfTheSessionAndWhatIsLeft) {
    Spent(30.f);  // tier SS
    S::InitPayload();
    SecretDealPopup* popup = FrameManager::Instance()->Push<SecretDealPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->AvailableText(), "1/1");
    EXPECT_EQ(popup->txtCoin->text(), "4000");
    EXPECT_EQ(popup->txtScissors->text(), "x5");
    EXPECT_FALSE(popup->txtHeartTime->text().empty());
    platform::Transform& buttons = popup->btnIapContainer->transform();
    ASSERT_EQ(buttons.childCount(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(buttons.GetChild(i)->gameObject().activeSelf(), i == 3) << i;
    EXPECT_EQ(IapShows(), (std::vector<std::string>{"secret_deal4"}));

    // Closing after the end closes the session; the next showing says none is left.
    SetNow(T0 + 24 * Hour);
    popup->OnClose();
    engine->RunFrames(30);
    EXPECT_TRUE(Stored()->isClosedSession);
    EXPECT_FALSE(S::CanShow());
    ASSERT_EQ(FrameManager::Instance()->Push<SecretDealPopup>(), popup);
    EXPECT_EQ(popup->AvailableText(), "0");
}

TEST_F(SecretDealTest, APurchaseGrantsThePackOnceClosesTheSessionAndResumesTheFlow) {
    S::InitPayload();
    StartStore();
    const int32_t coins = Data().Coin();
    platform::Services::EmbeddedStore().DeliverTwiceNext();
    Buy(SecretDealPopup::ProductIds[0]);
    engine->RunUntil([&] { return reports.size() >= 2; }, 10);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].outcome, "granted");
    EXPECT_EQ(reports[1].outcome, "duplicate");
    EXPECT_EQ(Data().Coin(), coins + 1000);
    EXPECT_TRUE(Stored()->isClosedSession);
    EXPECT_FALSE(S::CanShow());
    PurchaseSuccessPopup* shown = Showing<PurchaseSuccessPopup>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Index(), BigRewardType::SecretDeal);
    ASSERT_TRUE(shown->ActionOnFinishSplash());
    shown->ActionOnFinishSplash()();
    EXPECT_EQ(Showing<SecretDealPopup>(), nullptr) << "the splash end does not reopen the deal";
}

TEST_F(SecretDealTest, APurchaseWithoutASessionStillGrantsThePlayersPack) {
    StartStore();
    const int32_t coins = Data().Coin();
    ASSERT_EQ(Buy(SecretDealPopup::ProductIds[0]).outcome, "granted");
    EXPECT_EQ(Data().Coin(), coins + 1000);
    EXPECT_FALSE(S::FindPayload());
    ASSERT_NE(Showing<PurchaseSuccessPopup>(), nullptr);
    EXPECT_EQ(Showing<PurchaseSuccessPopup>()->Index(), BigRewardType::SecretDeal);
}

}  // namespace
