// The Christmas bonus offer switched on: the session start, the package walk, the package window,
// the bonus popup (its package, its purchase follow-up) and its out-of-coin entry.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/events/GameConst.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "gameplay/TempData.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/ui/Selectable.h"
#include "shop/MetricoveButtonIAP.h"
#include "shop/offers/christmas/ChristmasIapBonusPopup.h"
#include "shop/offers/christmas/ChristmasIapBonusStepSO.h"
#include "shop/offers/christmas/ChristmasIapService.h"
#include "shop/offers/seasonal/SwitchedOfferFixture.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitButton.h"

namespace {

using S = ChristmasIapService;
using P = ChristmasIapBonusPopup;
using platform::DateTime;
using platform::TimeSpan;

// An empty component whose only use is to run the home step's coroutine, since a coroutine needs a
// live behaviour to start on.
class RoutineHost : public platform::Behaviour {};

// Base fixture for the bonus offer: it supplies four packages, switches the offer on and opens its
// cycle. Session then stores a hand-made state, and tests drive the service, the popup or the home
// step from there and read back the payload, the log and the analytics.
class ChristmasIapBonusTest : public test::SwitchedOfferTest {
  protected:
    // Ids 1 to 4 in list order, shown by artworks 0 to 3; package 3 also serves the whales.
    std::vector<std::pair<std::string, std::string>> Configs() const override {
        // Package 4 lists no segment, so no session can start on it; only the walk from another
        // package leads there.
        return {{"ChristmasIapBonusConfig",
                 R"({"packages":[{"id":1,"index":0,"segmentsType":[2],"iapLogicId":49},)"
                 R"({"id":2,"index":1,"segmentsType":[4],"iapLogicId":50},)"
                 R"({"id":3,"index":2,"segmentsType":[5,6],"iapLogicId":51},)"
                 R"({"id":4,"index":3,"segmentsType":[],"iapLogicId":51}]})"}};
    }
    void SetUp() override {
        test::SwitchedOfferTest::SetUp();
        S::OverrideBonusSwitchForTests(true);
        Window(EventIds::ChristmasIapBonus, DateTime(2026, 3, 1, 0, 0, 0), DateTime(2026, 3, 20, 0, 0, 0));
        P::RegisterTemplate();
        platform::Services::EmbeddedAnalytics().ClearRecords();
    }
    // The placement and the inside-level flag are static and would leak into the next test, so
    // they are reset along with the switch.
    void TearDown() override {
        S::OverrideBonusSwitchForTests(std::nullopt);
        P::IapBonusPlacement = IAPPlacement::none;
        TempData::InsideGamePlay = false;
        test::SwitchedOfferTest::TearDown();
    }
    // A running session showing `current` with these packages bought; its window open for an hour.
    std::shared_ptr<ChristmasIapBonusPayload> Session(int32_t current, std::vector<int32_t> bought) {
        // Built by hand, not through InitIapBonusPayload, so that a test can pick any package and
        // the session counter stays where it is. The session runs for five days and the package
        // window for one hour, so either can be ended without the other.
        auto payload = std::make_shared<ChristmasIapBonusPayload>();
        payload->isInitialized = true;
        payload->startedSession = true;
        payload->lastLoginUnixTime = TimedOffer::NowUnix();
        payload->endEventUnixTime = payload->lastLoginUnixTime + 5 * 86400;
        payload->expiredOfferUnixTime = payload->lastLoginUnixTime + 3600;
        payload->currentPackageId = current;
        payload->purchased = std::move(bought);
        payload->countShowPopup = 0;
        S::SaveIapBonusPayload(payload);
        return payload;
    }
    P* Shown() { return FrameManager::Instance()->CheckShowingFrame<P>(); }
    // Collects the pack_name of each iap_show event in order. Parameter values are variants, so
    // one that does not hold a string is skipped instead of throwing.
    std::vector<std::string> Shows() {
        std::vector<std::string> packs;
        for (const auto& e : platform::Services::EmbeddedAnalytics().Events("iap_show"))
            for (const auto& p : e.parameters)
                if (p.name == "pack_name")
                    if (const auto* text = std::get_if<std::string>(&p.value)) packs.push_back(*text);
        return packs;
    }
};

// ---------------------------------------------------------------- the service

TEST_F(ChristmasIapBonusTest, ASessionStartsOnTheSegmentsPackageWithADayLongWindow) {
    // The package is picked when the session starts, so the segment has to be set before that.
    UserSegmentUtils::SetCurrentSegmentType(UserSegmentType::PayerWhale);
    const auto payload = S::InitIapBonusPayload();
    const int64_t now = TimedOffer::NowUnix();

    const auto stored = S::FindIapBonusPayload();
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->isInitialized && stored->startedSession);
    EXPECT_EQ(stored->offerSegment, UserSegmentType::PayerWhale);
    EXPECT_EQ(stored->currentPackageId, 3);
    EXPECT_EQ(stored->endEventUnixTime, DateTime(2026, 3, 20, 0, 0, 0).ToUnixTimeSeconds());
    // The package window is 86400 seconds, one day, counted from now. It is separate from the
    // session's end, which comes from the cycle.
    EXPECT_EQ(stored->expiredOfferUnixTime, now + 86400);
    EXPECT_EQ(stored->countShowPopup, 1);
    EXPECT_EQ(S::BonusCount(), 1);
    EXPECT_TRUE(S::CanOpenChristmasIapBonus());
    EXPECT_TRUE(log->Contains("christmas_iap: bonus: init payload data"));

    // A segment no package serves picks nothing: no window, the offer cannot open.
    UserSegmentUtils::SetCurrentSegmentType(UserSegmentType::AdAddict);
    // Starting again replaces the stored session. The counter rises to 2 even though no package
    // was found, so it counts starts and not offers that can open.
    S::InitIapBonusPayload();
    EXPECT_EQ(S::FindIapBonusPayload()->currentPackageId, -1);
    EXPECT_EQ(S::FindIapBonusPayload()->expiredOfferUnixTime, 0);
    EXPECT_FALSE(S::CanOpenChristmasIapBonus());
    EXPECT_EQ(S::BonusCount(), 2);
}

TEST_F(ChristmasIapBonusTest, TheWalkGoesUpAfterAPurchaseAndDownAfterAnExpiredWindow) {
    // A bought current package sends the walk up to the first higher id not yet bought: from 2
    // with 2 and 3 bought it lands on 4. With nothing higher it falls back to the last other
    // unbought id, so 4 gives 3. An unbought one sends it down to the nearest unbought lower id,
    // so 3 with 2 bought gives 1.
    const struct {
        const char* name;
        int32_t current;
        std::vector<int32_t> bought;
        // Seconds between the last login and the session's end. At 3 or fewer the session counts
        // as over and the pick is -1; 4 is the smallest value that still gets a package.
        int64_t secondsToEnd;
        int32_t expected;
        const char* logged;
        const char* error = nullptr;  // the one error the row logs, if any
    } rows[] = {
        {"bought: first higher unbought", 2, {2, 3}, 86400, 4, "christmas_iap: bonus: pick item complete"},
        {"bought the top: last unbought other", 4, {4}, 86400, 3, "christmas_iap: bonus: fallback pick item"},
        {"everything bought", 4, {1, 2, 3, 4}, 86400, -1, "christmas_iap: bonus: error pick iap package"},
        {"window over on 3: one down", 3, {}, 86400, 2, "christmas_iap: bonus: new iap package 2"},
        {"window over on 3, 2 bought", 3, {2}, 86400, 1, "christmas_iap: bonus: new iap package 1"},
        {"window over on 1: nothing below", 1, {}, 86400, -1, "christmas_iap: bonus: error pick iap package"},
        {"window over on the last id", 4, {}, 86400, 3, "christmas_iap: bonus: new iap package 3"},
        {"a stored id past the list", 9, {}, 86400, -1, "christmas_iap: bonus: error pick iap package",
         "christmas_iap: bonus: package 9 is past the 4 configured packages"},
        {"the last 3 seconds", 2, {2}, 3, -1, "christmas_iap: bonus: the session is expired"},
        {"4 seconds left", 2, {2}, 4, 3, "christmas_iap: bonus: new iap package 3"},
    };
    for (const auto& row : rows) {
        log->Clear();
        auto payload = Session(row.current, row.bought);
        payload->endEventUnixTime = payload->lastLoginUnixTime + row.secondsToEnd;
        // The pick does not look at the window: Session leaves it open for an hour in every row.
        // An unbought current package is enough to send the walk down, so callers must ask only
        // once the window is over.
        S::PickPriorityPackage(payload);
        EXPECT_EQ(payload->currentPackageId, row.expected) << row.name;
        EXPECT_TRUE(log->Contains(row.logged)) << row.name;
        EXPECT_EQ(log->Count(platform::LogType::Error), row.error ? 1 : 0) << row.name;
        if (row.error) {
            EXPECT_TRUE(log->Contains(platform::LogType::Error, row.error)) << row.name;
        }
    }
    // An ended session is left as it is.
    auto ended = Session(3, {});
    // Without the check for an ended session this unbought package 3 would step down to 2.
    ended->endedSession = true;
    S::PickPriorityPackage(ended);
    EXPECT_EQ(ended->currentPackageId, 3);
}

TEST_F(ChristmasIapBonusTest, ANewPackageOpensAWindowFromNowAndOwesAShowing) {
    // The counter is raised to at least 1 and never lowered: -2 and 0 become 1, while 2 and 5
    // stay.
    const struct {
        int32_t countBefore;
        int32_t countAfter;
    } rows[] = {{-2, 1}, {0, 1}, {1, 1}, {2, 2}, {5, 5}};
    for (const auto& row : rows) {
        auto payload = Session(2, {2});
        // An old login separates the two possible starting points: a window counted from the
        // stored login would end 600 seconds too early.
        payload->lastLoginUnixTime -= 600;  // last seen ten minutes ago
        payload->countShowPopup = row.countBefore;
        S::SetNewIapBonusPackage(payload);
        const auto stored = S::FindIapBonusPayload();
        EXPECT_EQ(stored->currentPackageId, 3);
        EXPECT_EQ(stored->lastLoginUnixTime, TimedOffer::NowUnix());
        EXPECT_EQ(stored->expiredOfferUnixTime, TimedOffer::NowUnix() + 86400);
        EXPECT_EQ(stored->countShowPopup, row.countAfter) << row.countBefore;
    }
    // Nothing left: -1 and the window untouched.
    auto payload = Session(4, {1, 2, 3, 4});
    // With no package to offer there is nothing to time, so the old window end must survive the
    // call.
    const int64_t window = payload->expiredOfferUnixTime;
    S::SetNewIapBonusPackage(payload);
    EXPECT_EQ(payload->currentPackageId, -1);
    EXPECT_EQ(payload->expiredOfferUnixTime, window);
    EXPECT_FALSE(payload->IsPackageValidate());
}

TEST_F(ChristmasIapBonusTest, WithTheSwitchOffAStoredSessionNeverOpens) {
    Session(2, {});
    EXPECT_TRUE(S::CanOpenChristmasIapBonus());
    // Dropping the override returns the switch to its own value, which is off. The stored session
    // is still valid, so only the switch can cause the refusal.
    S::OverrideBonusSwitchForTests(std::nullopt);
    EXPECT_FALSE(S::CanOpenChristmasIapBonus());
    EXPECT_FALSE(P::CanShowIapBonusOutOfCoin());
}

// ---------------------------------------------------------------- the popup

TEST_F(ChristmasIapBonusTest, ThePopupShowsTheCurrentPackageAndGreysItsButtonsOnceTheWindowIsOver) {
    Session(2, {});
    // Set before the push because the buttons and the analytics copy the placement while the popup
    // is being shown.
    P::IapBonusPlacement = IAPPlacement::home_icon_pack;
    P* popup = FrameManager::Instance()->Push<P>();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->packsObject.size(), 4u);
    // Package 2 has index 1, and the index picks the artwork; exactly one of the four may be
    // active.
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(popup->packsObject[i]->activeSelf(), i == 1) << i;
    for (auto& button : popup->btnMetricoveIap) {
        EXPECT_EQ(button->placementTypeHolder, IAPPlacement::home_icon_pack);
        EXPECT_TRUE(button->gameObject().activeSelf());
    }
    EXPECT_EQ(Metricove::Data().IAPPlacement, IAPPlacement::home_icon_pack);
    EXPECT_EQ(Shows(), std::vector<std::string>{"christmas_iap_bonus_2"});
    EXPECT_TRUE(log->Contains("christmas_iap: bonus: show package with id <color=green>2</color>"));

    // The stored login at the window's end: only the inactive buttons, whose tap says the event ended.
    popup->Hide(nullptr, true);
    auto payload = S::FindIapBonusPayload();
    // The window is judged by the stored login and not by the clock, so moving the login is
    // enough. Being equal to the end already counts as over.
    payload->lastLoginUnixTime = payload->expiredOfferUnixTime;
    S::SaveIapBonusPayload(payload);
    popup = FrameManager::Instance()->Push<P>();
    for (auto& button : popup->btnMetricoveIap) EXPECT_FALSE(button->gameObject().activeSelf());
    for (auto& button : popup->btnDisables) EXPECT_TRUE(button->gameObject().activeSelf());
    popup->btnDisables[0]->gameObject().GetComponent<platform::Button>()->Press();
    ASSERT_FALSE(KitTooltipManager::Shown().empty());
    EXPECT_EQ(KitTooltipManager::Shown().back(), TMPLocalizeUtils::GetLocalizedString("IAP_EVENT_END_TOOLTIP"));
}

TEST_F(ChristmasIapBonusTest, APurchaseHidesThePopupAndOffersTheNextPackage) {
    // At home the popup reopens by itself if a package is left. Inside a level it stays closed and
    // leaves a debt for the home flow: the counter goes from 0 to 1 and the daily flag is cleared.
    // With a counter already at 2 neither value changes.
    const struct {
        const char* name;
        bool insideLevel;
        int32_t countBefore;
        bool packageLeft;
        bool reopened;
        int32_t countAfter;
        bool dailyAfter;
    } rows[] = {
        {"home: reopens on the next package", false, 0, true, true, 0, true},
        {"level: owes the home flow a showing", true, 0, true, false, 1, false},
        {"level: already owed", true, 2, true, false, 2, true},
        {"nothing left: no reopening", false, 0, false, false, 0, true},
    };
    for (const auto& row : rows) {
        auto payload = Session(2, {});
        payload->dailyOpenPopup = true;
        payload->countShowPopup = row.countBefore;
        S::SaveIapBonusPayload(payload);
        TempData::InsideGamePlay = row.insideLevel;
        P* popup = FrameManager::Instance()->Push<P>();
        ASSERT_NE(popup, nullptr);
        // What the purchase road does before it raises the event.
        payload->purchased = row.packageLeft ? std::vector<int32_t>{2} : std::vector<int32_t>{1, 2, 3, 4};
        payload->currentPackageId = row.packageLeft ? 3 : -1;
        S::SaveIapBonusPayload(payload);

        PurchasedIapBonusArgs args;
        // The follow-up has two phases: the event hides the popup at once, and the decision to
        // reopen waits until OnFinishAll is invoked on the same args, so the args must outlive the
        // event call.
        GameConst::InvokePurchasedIapBonus(args);
        EXPECT_EQ(Shown(), nullptr) << row.name;
        args.OnFinishAll.Invoke();

        EXPECT_EQ(Shown() != nullptr, row.reopened) << row.name;
        if (row.reopened) {
            EXPECT_EQ(P::IapBonusPlacement, IAPPlacement::home_auto_popup);
            EXPECT_TRUE(Shown()->packsObject[2]->activeSelf()) << "package 3's artwork";
            // Closed here so that the next row's check for a hidden popup does not find this one.
            Shown()->Hide(nullptr, true);
        }
        const auto stored = S::FindIapBonusPayload();
        EXPECT_EQ(stored->countShowPopup, row.countAfter) << row.name;
        EXPECT_EQ(stored->dailyOpenPopup, row.dailyAfter) << row.name;
    }
}

// ---------------------------------------------------------------- the out-of-coin entry

TEST_F(ChristmasIapBonusTest, TheHomeFlowStepHandsThePopupItsPlacementBeforeItShows) {
    // The buy buttons and the analytics take the placement as the popup shows: a placement set
    // after the push would report the previous opener's.
    auto* step = platform::ScriptableObject::CreateInstance<ChristmasIapBonusStepSO>();
    auto* host = platform::GameObject::Create("Host")->AddComponent<RoutineHost>();
    // One step object runs twice, and the order of this list matters: its first showing reports
    // reach_level, the next one home_auto_popup.
    const IAPPlacement expected[] = {IAPPlacement::reach_level, IAPPlacement::home_auto_popup};
    for (const IAPPlacement placement : expected) {
        SCOPED_TRACE(static_cast<int>(placement));
        auto payload = Session(2, {});
        payload->dailyOpenPopup = false;
        S::SaveIapBonusPayload(payload);
        P::IapBonusPlacement = IAPPlacement::home_icon_pack;  // the last opener's
        // Both places start from a value that neither pass expects, so a match can only come from
        // this run of the step.
        Metricove::Data().IAPPlacement = IAPPlacement::home_icon_pack;
        ASSERT_TRUE(step->CanExecute());
        host->StartCoroutine(step->Execute());
        engine->RunFrames(2);
        P* popup = Shown();
        ASSERT_NE(popup, nullptr);
        for (auto& button : popup->btnMetricoveIap) EXPECT_EQ(button->placementTypeHolder, placement);
        EXPECT_EQ(Metricove::Data().IAPPlacement, placement);
        popup->Hide(nullptr, true);
        // Gives the step's coroutine frames to carry on after the popup is hidden, before the next
        // pass starts it again.
        engine->RunFrames(2);
    }
    EXPECT_TRUE(step->IsTriggerOpened());
    platform::Object::DestroyImmediate(&host->gameObject());
}

TEST_F(ChristmasIapBonusTest, TheOutOfCoinContinuationRunsOnceWhetherOrNotThePopupOpens) {
    enum class State { NoSession, SwitchOff, ClockBack, WindowOver, Open };
    const struct {
        const char* name;
        State state;
        bool opens;
    } rows[] = {
        {"no session", State::NoSession, false},  {"switch off", State::SwitchOff, false},
        {"clock set back", State::ClockBack, false}, {"window over", State::WindowOver, false},
        {"open", State::Open, true},
    };
    for (const auto& row : rows) {
        // Sessions stored by an earlier row are dropped first; otherwise the row without a session
        // would find one.
        EventPayloadStorage::ForgetAll();
        S::OverrideBonusSwitchForTests(row.state != State::SwitchOff);
        if (row.state != State::NoSession) {
            auto payload = Session(2, {});
            if (row.state == State::ClockBack) payload->lastLoginUnixTime = TimedOffer::NowUnix() + 60;
            // The window moves along with the future login and stays open, so the only thing left
            // to refuse this row is the login lying 60 seconds ahead of the clock.
            if (row.state == State::ClockBack) payload->expiredOfferUnixTime = payload->lastLoginUnixTime + 3600;
            if (row.state == State::WindowOver) payload->lastLoginUnixTime = payload->expiredOfferUnixTime;
            S::SaveIapBonusPayload(payload);
        }
        int ran = 0;
        const std::function<void()> restore = [&ran] { ++ran; };
        // The result says who looks after the continuation, not whether a popup opened. It is true
        // in every row, because the call either runs the continuation at once or keeps it for the
        // popup's hide.
        const bool taken = P::ShowIapBonusBeforeOutOfCoin(restore);
        EXPECT_TRUE(taken) << row.name;
        EXPECT_EQ(ran, row.opens ? 0 : 1) << row.name << ": run at once when no popup opens";
        // The level's out-of-coin chain runs the continuation itself only when it was not taken.
        if (!taken) restore();
        EXPECT_EQ(Shown() != nullptr, row.opens) << row.name;
        // Counted again after the chain's own turn: if the continuation had been run and also
        // reported as not taken, this would read 2.
        EXPECT_EQ(ran, row.opens ? 0 : 1) << row.name;
        if (row.opens) {
            EXPECT_EQ(P::IapBonusPlacement, IAPPlacement::out_of_coin_ingame);
            Shown()->Hide(nullptr, true);
            EXPECT_EQ(ran, 1) << "the continuation runs when the popup hides";
        }
    }
}

}  // namespace
