// The Valentine deal switched on, on a device clock in UTC+7: its payload as stored, the pack
// ladder, a session's timeline, purchases through the purchase manager, the step's reasons and the
// popup's close.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "events/EventIndexStorage.h"
#include "home/flow/HomeFlowManager.h"
#include "platform/engine/Component.h"
#include "shop/offers/seasonal/SwitchedOfferFixture.h"
#include "shop/offers/seasonal/ValentineIapPopup.h"
#include "shop/offers/seasonal/ValentineIapService.h"
#include "shop/offers/seasonal/ValentineIapStepSO.h"
#include "platform/services/store/ProductButton.h"
#include "ui_kit/kit/KitButton.h"
#include "shop/support/OneStepFlow.h"

namespace {

using S = ValentineIapService;
using platform::TimeSpan;

// Adds nothing to Behaviour; it is a live component for the tests to start coroutines on.
class RoutineHost : public platform::Behaviour {};

// The four ids run from package 0 to package 3, so buying the large one is expected to grant
// package 2.
const char* kSmall = "puzzle.tanglory.mirthwind.valentinesmall";
const char* kMedium = "puzzle.tanglory.mirthwind.valentinemedium";
const char* kLarge = "puzzle.tanglory.mirthwind.valentinelarge";
const char* kExtraLarge = "puzzle.tanglory.mirthwind.valentineextralarge";

// Drives the service both directly, through its static calls, and through the store. The service's
// state is static, so a test begins its session with Open, which replaces the session before it.
class ValentineIapTest : public test::SwitchedOfferTest {
  protected:
    // Package i: 100 * (i + 1) coins, bonus 10 * (i + 1) heart minutes and i + 1 hammers.
    std::vector<std::pair<std::string, std::string>> Configs() const override {
        // Amounts differ per package, so a coin difference tells which one was granted: i = 2
        // gives 300 coins, 30 heart minutes and 3 hammers.
        std::string packages;
        for (int i = 0; i < 4; ++i) {
            if (i > 0) packages += ",";
            packages += R"({"packageName":"p)" + std::to_string(i) + R"(","iapPack":)" +
                        test::Previews({{0, 100 * (i + 1)}}) + R"(,"firstBonusPack":)" +
                        test::Previews({{1, 10 * (i + 1)}}) + R"(,"secondBonusPack":)" +
                        test::Previews({{2, i + 1}}) + "}";
        }
        // The name becomes the file Configs/ValentineIapConfig.json, written by the base SetUp.
        return {{"ValentineIapConfig", R"({"Packages":[)" + packages + "]}"}};
    }
    std::vector<Product> Products() const override {
        // Kept in package order, smallest first, matching the packages built in Configs.
        return {{kSmall, IapLogicId::ValentineIapSmall, "valentine_small"},
                {kMedium, IapLogicId::ValentineIapMedium, "valentine_medium"},
                {kLarge, IapLogicId::ValentineIapLarge, "valentine_large"},
                {kExtraLarge, IapLogicId::ValentineIapExtraLarge, "valentine_extra_large"}};
    }
    // The base goes first. The two session flags are static and are cleared on both sides of a
    // test, so neither an earlier test nor this one leaks a launch state.
    void SetUp() override {
        test::SwitchedOfferTest::SetUp();
        ValentineIapPopup::RegisterTemplate();
        S::NewSessionOpenPopup = S::CanUpdateNewPackInHomeFrame = false;
    }
    void TearDown() override {
        S::NewSessionOpenPopup = S::CanUpdateNewPackInHomeFrame = false;
        test::SwitchedOfferTest::TearDown();
    }
    // The segment must be set before InitPayload, which picks the starting package from it: whale
    // 2, dolphin 1, minnow and non-payer 0.
    void Open(UserSegmentType segment) {
        UserSegmentUtils::SetCurrentSegmentType(segment);
        S::InitPayload();
    }
    // The current package's window runs out now.
    static void Expire() { S::FindPayload()->expiredOfferUnixTime = TimedOffer::NowUnix(); }
    // Either popup may be absent. Clearing both keeps a later check for a showing popup from
    // finding an old one.
    void CloseAll() {
        if (PurchaseSuccessPopup* shown = Presented()) shown->Hide(nullptr, true);
        if (auto* popup = FrameManager::Instance()->CheckShowingFrame<ValentineIapPopup>()) popup->Hide(nullptr, true);
    }
};

// ---------------------------------------------------------------- payload

TEST_F(ValentineIapTest, TheSessionIsStoredInTheTabledFieldOrderWithTheSegmentsStartingPackage) {
    // The whole saved text is compared, so a renamed, added or reordered field fails here. The
    // session runs 72 hours and the package 24, both counted from the same second.
    Open(UserSegmentType::PayerDolphin);
    const int64_t now = TimedOffer::NowUnix();
    EXPECT_EQ(Stored(EventIds::ValentineIap),
              "{\"isInitialized\":true,\"startedSession\":true,\"endedSession\":false,\"isClosedSession\":false,"
              "\"endEventUnixTime\":" + std::to_string(now + 72 * 3600) + ",\"lastLoginUnixTime\":" +
                  std::to_string(now) + ",\"expiredOfferUnixTime\":" + std::to_string(now + 24 * 3600) +
                  ",\"purchased\":[],\"currentPackId\":1,\"offerSegment\":5,\"firstOpenPopup\":false,"
                  "\"isIgnoreFirstPack\":false}");
    EXPECT_TRUE(log->Contains("valentine_iap: init payload data done!"));

    const struct {
        UserSegmentType segment;
        int32_t start;
    } rows[] = {{UserSegmentType::PayerWhale, 2}, {UserSegmentType::PayerMinnow, 0}, {UserSegmentType::NonSpend, 0}};
    // Opening again over a running session starts afresh, so the rows don't affect one another.
    for (const auto& row : rows) {
        Open(row.segment);
        EXPECT_EQ(S::FindPayload()->currentPackId, row.start) << ToString(row.segment);
    }
}

// ---------------------------------------------------------------- ladder

TEST_F(ValentineIapTest, TheLadderMovesUpOnAPurchaseDownOnAnExpiryAndClosesWithNowhereToGo) {
    // Buy here is the enumerator and hides the fixture's Buy, so the ladder runs without a store,
    // straight through OnPurchaseComplete.
    enum Step { Buy, Let };
    // In the dolphin row, buying 1 moves up to 2; when 2 runs out the bought 1 is skipped and 0 is
    // offered; buying 0 brings back 2, which was never bought. For a whale, one expiry turns the
    // ladder for good: purchases then lead down from 1 to 0 instead of up to 3.
    const struct {
        const char* name;
        UserSegmentType segment;
        std::vector<Step> steps;
        std::vector<int32_t> offered;
        bool closed;
    } rows[] = {
        {"dolphin: package 2 comes back", UserSegmentType::PayerDolphin, {Buy, Let, Buy}, {1, 2, 0, 2}, false},
        {"non-payer lets the smallest run out", UserSegmentType::NonSpend, {Let}, {0}, true},
        {"non-payer climbs to 3 and buys it", UserSegmentType::NonSpend, {Buy, Buy, Buy, Buy}, {0, 1, 2, 3}, true},
        {"non-payer lets 3 run out", UserSegmentType::PayerMinnow, {Buy, Buy, Buy, Let}, {0, 1, 2, 3}, true},
        {"whale buys up", UserSegmentType::PayerWhale, {Buy, Buy}, {2, 3}, true},
        {"whale lets everything run out", UserSegmentType::PayerWhale, {Let, Let, Let}, {2, 1, 0}, true},
        {"whale after an expiry buys downwards", UserSegmentType::PayerWhale, {Let, Buy, Buy}, {2, 1, 0}, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Open(row.segment);
        // Starts with the opening package; later ones are added when the package changes in an
        // open session. A closing step therefore adds nothing, as in {Let} giving {0}.
        std::vector<int32_t> offered{S::FindPayload()->currentPackId};
        for (Step step : row.steps) {
            if (step == Buy) {
                // Shows the success popup, which is closed before the next step.
                S::OnPurchaseComplete(nullptr);
                CloseAll();
            } else {
                Expire();
                // The last argument, true, lets these calls move or close the session; false asks
                // without moving the package.
                if (S::CanSwitchPack(false, true)) S::ShowNextPack(false, true);
            }
            const auto payload = S::FindPayload();
            if (!payload->isClosedSession && payload->currentPackId != offered.back())
                offered.push_back(payload->currentPackId);
        }
        EXPECT_EQ(offered, row.offered);
        EXPECT_EQ(S::FindPayload()->isClosedSession, row.closed);
        // Looks in the saved text, because the check above would also pass on a change made in
        // memory alone.
        EXPECT_NE(Stored(EventIds::ValentineIap).find(std::string("\"isClosedSession\":") + (row.closed ? "true" : "false")),
                  std::string::npos)
            << "the ladder's end is saved";
    }
}

// Asking is not free of effects: the package stays at 2 and the saved text keeps the old flag, yet
// the cached payload already has the ladder turned downwards.
TEST_F(ValentineIapTest, AWhaleLettingPackageTwoRunOutTurnsTheLadderEvenWithoutSaving) {
    Open(UserSegmentType::PayerWhale);
    Expire();
    ASSERT_TRUE(S::ShowNextPack(false, false)) << "asked, not moved";
    EXPECT_EQ(S::FindPayload()->currentPackId, 2);
    EXPECT_TRUE(S::FindPayload()->isIgnoreFirstPack) << "the cached record turns at once";
    EXPECT_NE(Stored(EventIds::ValentineIap).find("\"isIgnoreFirstPack\":false"), std::string::npos);
}

// ---------------------------------------------------------------- timeline

TEST_F(ValentineIapTest, APackagesWindowHidesTheOfferAndTheSessionsEndClosesItInsteadOfSwitching) {
    const DateTime opened = platform::DeviceClock::UtcNow();
    Open(UserSegmentType::NonSpend);
    // The end is exclusive: at 23:59:59 the offer shows, at 24:00:00 it doesn't. A switch is
    // reported as due even on package 0, which has nothing below it, so the answer speaks of the
    // window and not of a successor.
    const struct {
        const char* name;
        TimeSpan at;
        bool canShow, switchDue;
    } rows[] = {
        {"opened", TimeSpan(), true, false},
        {"a second before the package's end", TimeSpan::FromHours(24) - TimeSpan::FromSeconds(1), true, false},
        {"the package's end", TimeSpan::FromHours(24), false, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        At(opened + row.at);
        EXPECT_EQ(S::CanShow(), row.canShow);
        // Asked with false, so one row leaves the package as it is for the next.
        EXPECT_EQ(S::CanSwitchPack(false, false), row.switchDue);
    }

    // A package moved on late in the session, then the session's 72 hours pass.
    S::FindPayload()->currentPackId = 1;
    // Both limits have passed by now, 24 and 72 hours. Package 1 could still step down to 0, so
    // this shows that the session's end takes precedence.
    At(opened + TimeSpan::FromHours(72));
    EXPECT_FALSE(S::CanSwitchPack(false, true));
    EXPECT_TRUE(S::FindPayload()->isClosedSession) << "closed, not moved to package 0";
    EXPECT_EQ(S::FindPayload()->currentPackId, 1);
}

TEST_F(ValentineIapTest, AClockSetBackIsRefusedAndTheEndWaitsForTheWindowAndThePackage) {
    const DateTime opened = platform::DeviceClock::UtcNow();
    Open(UserSegmentType::NonSpend);
    // Joined on purpose; without this the HasJoined check at the end would prove nothing.
    EventIndexStorage::EnsureJoined(EventIds::ValentineIap);
    Later(TimeSpan::FromHours(1));
    // 72 hours less one leaves 2 days 23 hours, as logged. The check also moves the last login on
    // to this moment.
    S::CheckEndSession();
    EXPECT_TRUE(log->Contains("valentine_iap: the event remaining time: 2.23:00:00"));
    // Still later than the login stored by Open, so the refusal rests on the login noted one hour
    // in.
    At(opened + TimeSpan::FromMinutes(30));
    EXPECT_FALSE(S::IsValidLoginTime());

    // Session time over, window still running: nothing ends.
    At(opened + TimeSpan::FromHours(80));
    // 80 hours after opening is 18:00 local on 13 March: the session's 72 hours are over, but the
    // cycle window runs to the 20th.
    S::CheckEndSession();
    EXPECT_FALSE(S::FindPayload()->endedSession);
    // After the window: ends, leaves the index, is saved.
    At(DateTime(2026, 3, 19, 17, 0, 1, platform::DateTimeKind::Utc));  // 00:00:01 local on the 20th
    // One second past the window, with session and package long over, so all the conditions for
    // ending hold.
    S::CheckEndSession();
    EXPECT_TRUE(S::FindPayload()->endedSession);
    EXPECT_TRUE(log->Contains("valentine_iap: the event ended"));
    EXPECT_FALSE(EventIndexStorage::HasJoined(EventIds::ValentineIap));
    EXPECT_NE(Stored(EventIds::ValentineIap).find("\"endedSession\":true"), std::string::npos);
}

// ---------------------------------------------------------------- purchases

TEST_F(ValentineIapTest, APurchaseGrantsTheWholePackageOnceAndReopensWithTheNextUntilTheLastResumes) {
    // A whale starts on package 2, which is the product bought first.
    Open(UserSegmentType::PayerWhale);
    StartStore();
    // Taken before the purchase, so the checks measure the difference and don't depend on the
    // record's starting coins.
    const int32_t coins = Data().Coin();
    Buy(kLarge);
    ASSERT_EQ(reports.back().outcome, "granted");
    // 100 * (2 + 1) coins; a second grant of the same purchase would show as 600.
    EXPECT_EQ(Data().Coin(), coins + 300);
    EXPECT_TRUE(TempData::IsPauseUpdateCoinBar);
    ASSERT_NE(Presented(), nullptr);
    EXPECT_EQ(Presented()->Index(), BigRewardType::ValentineIap);
    // The ladder has moved by the time the success popup shows; the offer itself reopens when the
    // splash ends.
    EXPECT_EQ(S::FindPayload()->purchased, std::vector<int32_t>{2});
    EXPECT_EQ(S::FindPayload()->currentPackId, 3);
    FinishSplash();
    ASSERT_NE(FrameManager::Instance()->CheckShowingFrame<ValentineIapPopup>(), nullptr);
    // A reopening after a purchase is reported as home_popup, while the step and the close report
    // home_auto_popup.
    EXPECT_EQ(Metricove::Data().IAPPlacement, IAPPlacement::home_popup);
    // Removes the reopened offer, so that its absence after the second purchase means it wasn't
    // opened again.
    CloseAll();

    Buy(kExtraLarge);
    // Package 3 adds 100 * (3 + 1) coins to the 300 before.
    EXPECT_EQ(Data().Coin(), coins + 300 + 400);
    EXPECT_TRUE(S::FindPayload()->isClosedSession) << "package 3 closes the session";
    FinishSplash();
    EXPECT_EQ(FrameManager::Instance()->CheckShowingFrame<ValentineIapPopup>(), nullptr)
        << "nothing left: the splash resumes the flow instead";
}

// A purchase confirmed after the session's payload is gone used to grant nothing.
TEST_F(ValentineIapTest, APurchaseWithoutASessionGrantsThePackageOfTheProductBought) {
    // Open is left out on purpose: with no payload there is no current package, so the grant has
    // to follow from the product. Medium is package 1, hence 200 coins.
    StartStore();
    const int32_t coins = Data().Coin();
    Buy(kMedium);
    ASSERT_EQ(reports.back().outcome, "granted");
    EXPECT_EQ(Data().Coin(), coins + 200);
    ASSERT_NE(Presented(), nullptr);
    EXPECT_EQ(Presented()->Index(), BigRewardType::ValentineIap);
    EXPECT_EQ(S::FindPayload(), nullptr) << "no session is made up";

    // Cleared so that the message found below comes from this call.
    log->Clear();
    // With neither a session nor a package number to go by, the coins must stay where they were.
    S::OnPurchaseComplete(nullptr, -1);
    EXPECT_EQ(Data().Coin(), coins + 200);
    EXPECT_TRUE(log->Contains("nothing granted"));
}

// ---------------------------------------------------------------- step and popup

TEST_F(ValentineIapTest, TheStepOpensFirstOnceAReminderPerLaunchAndAnExpiredPackageDegrades) {
    auto* step = platform::ScriptableObject::CreateInstance<ValentineIapStepSO>();
    using R = ValentineIapStepSO::Reason;
    // The offer is switched on and inside its window here, so the missing payload alone decides.
    EXPECT_FALSE(step->CanExecute()) << "no payload";
    Open(UserSegmentType::PayerDolphin);
    // The reason is compared for rows that may run; in the others it is a filler. The last row
    // would otherwise count as a first showing, so it shows that the switch comes before the rest.
    const struct {
        const char* name;
        bool firstOpenPopup, newLaunch, expired, switchOn;
        bool ok;
        R reason;
    } rows[] = {
        {"first showing", false, false, false, true, true, R::FirstTime},
        {"reminder of a new launch", true, true, false, true, true, R::SessionReminder},
        {"reminded already", true, false, false, true, false, R::FirstTime},
        {"package ran out with a next one", true, false, true, true, true, R::DegradePack},
        {"switched off", false, true, false, false, false, R::FirstTime},
    };
    // The original end, put back for rows whose package hasn't run out, since the payload is
    // shared by the whole loop.
    const int64_t window = S::FindPayload()->expiredOfferUnixTime;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto payload = S::FindPayload();
        // The fields are set anew for each row, so the rows don't build on one another.
        payload->firstOpenPopup = row.firstOpenPopup;
        payload->expiredOfferUnixTime = row.expired ? TimedOffer::NowUnix() : window;
        S::NewSessionOpenPopup = row.newLaunch;
        EventService::TestOverrideValentineIap = row.switchOn;
        ASSERT_EQ(step->CanExecute(), row.ok);
        if (row.ok) {
            EXPECT_EQ(step->GetReason(), static_cast<int32_t>(row.reason));
        }
        // Holds for the DegradePack row too: the move belongs to Execute.
        EXPECT_EQ(S::FindPayload()->currentPackId, 1) << "asking moves nothing";
    }
    // The last row left the offer switched off. With it on and the popup never shown, the step
    // could run as in the first row, so the future login is what refuses it.
    EventService::TestOverrideValentineIap = true;
    S::FindPayload()->expiredOfferUnixTime = window;
    S::FindPayload()->firstOpenPopup = false;
    S::FindPayload()->lastLoginUnixTime = TimedOffer::NowUnix() + 60;
    EXPECT_FALSE(step->CanExecute()) << "a clock set back";

    // Running DegradePack moves the package with a fresh window and opens the popup.
    S::FindPayload()->lastLoginUnixTime = TimedOffer::NowUnix();
    // Marked as shown before, so that the expired package and not a first showing gives the
    // reason.
    S::FindPayload()->firstOpenPopup = true;
    Expire();
    ASSERT_TRUE(step->CanExecute());
    // The coroutine needs a live component to run on; it stays until the checks are done.
    auto* host = platform::GameObject::Create("Host")->AddComponent<RoutineHost>();
    host->StartCoroutine(step->Execute());
    engine->RunFrames(2);
    EXPECT_EQ(S::FindPayload()->currentPackId, 0);
    // A full 24 hours from now, not the remainder of the old window.
    EXPECT_EQ(S::FindPayload()->expiredOfferUnixTime, TimedOffer::NowUnix() + 24 * 3600);
    EXPECT_NE(FrameManager::Instance()->CheckShowingFrame<ValentineIapPopup>(), nullptr);
    EXPECT_EQ(Metricove::Data().IAPPlacement, IAPPlacement::home_auto_popup);
    CloseAll();
    platform::Object::DestroyImmediate(&host->gameObject());
}

TEST_F(ValentineIapTest, ClosingAfterThePackagesWindowReopensWithTheNextAndALockedFrameOnlyShakes) {
    Open(UserSegmentType::PayerDolphin);
    auto* popup = FrameManager::Instance()->Push<ValentineIapPopup>();
    ASSERT_NE(popup, nullptr);
    engine->RunFrames(1);
    // Stays -1 if no button is active, which fails the check instead of passing for package 0.
    int active = -1;
    for (size_t i = 0; i < popup->btnIap.size(); ++i)
        if (popup->btnIap[i]->gameObject().activeSelf()) active = static_cast<int>(i);
    EXPECT_EQ(active, 1) << "only the current package's store button";

    popup->OnClickSecondFrame();
    // The base SetUp reset the tooltips, so the one counted comes from this click.
    EXPECT_EQ(KitTooltipManager::Shown().size(), 1u);
    EXPECT_EQ(S::FindPayload()->currentPackId, 1);

    // Runs out while the popup is open, so it is OnClose that has to notice it.
    Expire();
    popup->OnClose();
    // Gives the close and the reopening frames to finish before anything is checked.
    engine->RunFrames(30);
    EXPECT_EQ(S::FindPayload()->currentPackId, 0);
    // Closing saves the move, so the next package would also be there after a restart.
    EXPECT_NE(Stored(EventIds::ValentineIap).find("\"currentPackId\":0"), std::string::npos);
    EXPECT_EQ(Metricove::Data().IAPPlacement, IAPPlacement::home_auto_popup);
    EXPECT_NE(FrameManager::Instance()->CheckShowingFrame<ValentineIapPopup>(), nullptr) << "open again";
    CloseAll();
}

// The close's two continuations with the home flow paused by the Valentine step: a next pack
// reopens the popup and keeps the flow held for that popup's own close; the last pack hides it
// and lets the flow go on.
TEST_F(ValentineIapTest, ClosingReopensOnANextPackWithTheFlowHeldAndResumesItOnTheLast) {
    const struct {
        const char* name;
        UserSegmentType segment;  // starts on package 1 (dolphin) or 0 (non-payer)
        bool reopened;
        int32_t packAfter;
    } rows[] = {{"package 1 steps down to 0", UserSegmentType::PayerDolphin, true, 0},
                {"package 0 has no successor", UserSegmentType::NonSpend, false, 0}};
    // Step and host serve both rows, while the flow is built anew per row.
    auto* step = platform::ScriptableObject::CreateInstance<ValentineIapStepSO>();
    auto* host = platform::GameObject::Create("Host")->AddComponent<RoutineHost>();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A new payload has not been shown yet, so the step is due again in the second row.
        Open(row.segment);
        HomeFlowManager* flow = test::StartOneStepFlow(*host, step);
        platform::GameObject* flowObject = &flow->gameObject();
        engine->RunFrames(2);
        auto* popup = FrameManager::Instance()->CheckShowingFrame<ValentineIapPopup>();
        ASSERT_NE(popup, nullptr);
        // The flow must be held before the close, or the later checks on it would say nothing.
        ASSERT_TRUE(flow->IsPaused());
        // Cleared because the step's own opening sets home_auto_popup; the value found later must
        // then come from the reopening.
        Metricove::Data().IAPPlacement = IAPPlacement::none;

        Expire();
        popup->OnClose();
        engine->RunFrames(30);
        // The same popup object is looked at after its close, so this relies on a hidden frame
        // staying alive.
        EXPECT_EQ(popup->gameObject().activeSelf(), row.reopened);
        EXPECT_EQ(flow->IsPaused(), row.reopened) << "only the last close lets the flow go on";
        EXPECT_EQ(S::FindPayload()->currentPackId, row.packAfter);
        if (row.reopened) {
            EXPECT_EQ(Metricove::Data().IAPPlacement, IAPPlacement::home_auto_popup);
            popup->OnClose();  // the new package's window is fresh: this close resumes
            engine->RunFrames(30);
            EXPECT_FALSE(popup->gameObject().activeSelf());
            EXPECT_FALSE(flow->IsPaused());
        }
        // The flow goes before the next row starts its own, and two frames let the removal settle.
        platform::Object::DestroyImmediate(flowObject);
        engine->RunFrames(2);
    }
    platform::Object::DestroyImmediate(&host->gameObject());
}

}  // namespace
