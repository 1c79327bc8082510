// The women's-day gift switched on, on a device clock in UTC+7: its payload and starting level,
// the ladder of paid and free packs, the end of a session with free packs pending, the steps and
// the follow-up that claims what was left.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "events/EventIndexStorage.h"
#include "events/EventPayloadStorage.h"
#include "framework/events/GameConst.h"
#include "home/flow/HomeFlowManager.h"
#include "home/screen/HomeFrame.h"
#include "platform/engine/Component.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/services/store/StoreService.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "remote_config/UserSegmentData.h"
#include "shop/offers/seasonal/SwitchedOfferFixture.h"
#include "shop/offers/womens_day/WomenDayConfig.h"
#include "shop/offers/womens_day/WomenDayFollowUpStepSO.h"
#include "shop/offers/womens_day/WomenDayPopup.h"
#include "shop/offers/womens_day/WomenDayService.h"
#include "shop/offers/womens_day/WomenDayStepSO.h"
#include "shop/support/OneStepFlow.h"

namespace {

using S = WomenDayService;
using platform::TimeSpan;
using test::Fields;

// A component with no behaviour of its own. StartCoroutine needs a component on a game object, so
// the tests add this one to a "Host" object and destroy that object once the routine has been
// checked.
class RoutineHost : public platform::Behaviour {};

// Records what the player had when the presentation popup became visible.
class ShowProbe : public platform::Behaviour {
  public:
    // Called at each activation. A component added to an active object is enabled at once, before
    // the test can assign this, and calling an empty std::function throws, hence the check in
    // OnEnable.
    std::function<void()> onShown;
    void OnEnable() override {
        if (onShown) onShown();
    }
};

// A test starts a session with Open, moves it with BuyPack, Claim or the home steps and reads the
// counters back through Now. The offer's state sits behind static functions, so table rows share
// it and call Open again to start from fresh counters.
class WomenDayTest : public test::SwitchedOfferTest {
  protected:
    // Five levels "blooming_gift_iap_<i>": paid pack 100 * (i + 1) coins, free pack 10 * (i + 1) coins.
    std::vector<std::pair<std::string, std::string>> Configs() const override {
        // Level 2, for example, gets 100 * 3 = 300 coins paid and 10 * 3 = 30 free. The smallest
        // paid pack (100) is larger than the largest free pack (50), so a coin difference tells
        // which side was granted.
        std::string packages;
        for (int i = 0; i < 5; ++i) {
            if (i > 0) packages += ",";
            packages += R"({"packName":"blooming_gift_iap_)" + std::to_string(i) + R"(","iapPack":)" +
                        test::Previews({{0, 100 * (i + 1)}}) + R"(,"freePack":)" +
                        test::Previews({{0, 10 * (i + 1)}}) + "}";
        }
        return {{"WomenDayConfig", R"({"womenDayPackages":[)" + packages + "]}"}};
    }
    void SetUp() override {
        test::SwitchedOfferTest::SetUp();
        // No translations: the popup's counts read bare, whatever an earlier test left loaded
        // in the built-in manager.
        platform::LocalizationManager::SetInstance(&noTranslations);
        WomenDayPopup::RegisterTemplate();
        // Static, so a value set by an earlier test would survive into this one. It is one of the
        // conditions the step checks before it shows.
        S::NewSessionOpenPopup = false;
        // Analytics records made while setting up are dropped, so that the resource_earn
        // placements read later come from the test itself.
        platform::Services::EmbeddedAnalytics().ClearRecords();
    }
    void TearDown() override {
        S::NewSessionOpenPopup = false;
        test::SwitchedOfferTest::TearDown();
        // The manager holds the address of a fixture member that is about to be destroyed, so it
        // has to let go of it here.
        platform::LocalizationManager::SetInstance(nullptr);
    }
    platform::LocalizationManager noTranslations;
    // The segment has to be set first: InitPayload takes no argument, and both the starting level
    // and the stored segmentType follow from the current segment. Calling Open again replaces the
    // running session, with its counters back at zero.
    void Open(UserSegmentType segment) {
        UserSegmentUtils::SetCurrentSegmentType(segment);
        S::InitPayload();
    }
    // Takes one pending free pack and then lets the ladder move. With {0, 0, 2, 1, 1} before the
    // call, the claim makes it two of two with nothing pending, and UpdateFreePack carries both
    // sides to {1, 1, 0, 0, 0}.
    static void Claim() {
        S::RewardFree();
        S::UpdateFreePack();
    }
    // The session's counters: the level of the paid and of the free side (-1 once past the last),
    // the purchases and claims counted on the current level, two of each to finish it, and the
    // free packs earned but not yet claimed. The defaulted comparison covers every field.
    struct Ladder {
        int32_t packageId, freeId, buyPackNum, freePackNum, freePackAvailable;
        bool operator==(const Ladder&) const = default;
    };
    // Needs a session, since the payload is dereferenced unchecked. A test that removes the
    // session has to look at FindPayload itself.
    static Ladder Now() {
        const auto p = S::FindPayload();
        return {p->packageId, p->freeId, p->buyPackNum, p->freePackNum, p->freePackAvailable};
    }
};

// ---------------------------------------------------------------- payload and level

TEST_F(WomenDayTest, TheSessionIsStoredInTheTabledFieldOrderWithBothSidesAtTheStartingLevel) {
    Open(UserSegmentType::PayerDolphin);
    // The times are compared to the exact second: both ends of the window lie 72 * 3600 = 259200
    // seconds after the start.
    const int64_t now = TimedOffer::NowUnix();
    // The whole stored text is compared, so renaming, adding or reordering a field fails here even
    // when the values are right. That matters because sessions already saved on devices are in
    // this form.
    EXPECT_EQ(Stored(EventIds::WomenDayIap),
              "{\"isInitialized\":true,\"startedSession\":true,\"endedSession\":false,\"isClosedSession\":false,"
              "\"endEventUnixTime\":" + std::to_string(now + 72 * 3600) + ",\"lastLoginUnixTime\":" +
                  std::to_string(now) + ",\"expiredOfferUnixTime\":" + std::to_string(now + 72 * 3600) +
                  ",\"packageId\":2,\"freeId\":2,\"buyPackNum\":0,\"freePackAvailable\":0,\"isPurchasePack\":false,"
                  "\"freePackNum\":0,\"firstOpenPopup\":false,\"segmentType\":5}");
    EXPECT_TRUE(log->Contains("Wonmen Day: init payload data"));

    const struct {
        UserSegmentType segment;
        float revenue;
        int32_t level;
    } rows[] = {{UserSegmentType::NewUser, 0, 0}, {UserSegmentType::PayerMinnow, 0, 1},
                {UserSegmentType::PayerWhale, 70, 3}, {UserSegmentType::PayerWhale, 71, 4}};
    // LogPurchase adds to a running total, so a row logs just the difference: 70 for the third
    // row, then 1 to reach 71. Rows therefore have to stay in ascending order of revenue. The last
    // two show the whale's boundary: 70 still starts at level 3, anything above it is tested with
    // 71 and starts at 4.
    float paid = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.revenue);
        if (row.revenue > paid) UserSegmentData::LogPurchase(row.revenue - paid), paid = row.revenue;
        EXPECT_EQ(S::GetPackId(row.segment), row.level) << ToString(row.segment);
    }
}

// ---------------------------------------------------------------- ladder

TEST_F(WomenDayTest, TheLadderMovesOnlyWhenBothPacksOfALevelAreDoneAndNothingIsPending) {
    // Opened stands for the popup's opening, which calls UpdateFreePack without a claim. It must
    // not move a ladder that still has packs pending.
    enum Op { Buy, ClaimOne, Opened };
    // In the third row two purchases give buyPackNum 2 and two pending packs, and two claims turn
    // these into freePackNum 2 and none pending, so both ids go from 0 to 1 and the counts
    // restart. On the last level the ids become -1 and the counts stay at 2. A third purchase
    // leaves buyPackNum at 2 but still earns a free pack, hence 3 pending.
    const struct {
        const char* name;
        UserSegmentType start;
        std::vector<Op> ops;
        Ladder after;
    } rows[] = {
        {"two purchases, nothing claimed: the paid side waits", UserSegmentType::NonSpend, {Buy, Buy, Opened},
         {0, 0, 2, 0, 2}},
        {"one claim of two: still waiting", UserSegmentType::NonSpend, {Buy, Buy, ClaimOne}, {0, 0, 2, 1, 1}},
        {"level done: both sides move on", UserSegmentType::NonSpend, {Buy, Buy, ClaimOne, ClaimOne},
         {1, 1, 0, 0, 0}},
        {"last level done: both sides finish", UserSegmentType::PayerWhale, {Buy, Buy, ClaimOne, ClaimOne},
         {-1, -1, 2, 2, 0}},
        // A finished ladder used to restart at level 0 at the popup's next opening (-1 counted as
        // "below the last level").
        {"a finished ladder stays finished", UserSegmentType::PayerWhale,
         {Buy, Buy, ClaimOne, ClaimOne, Opened, Opened}, {-1, -1, 2, 2, 0}},
        {"a third purchase is not counted", UserSegmentType::NonSpend, {Buy, Buy, Buy}, {0, 0, 2, 0, 3}},
    };
    UserSegmentData::LogPurchase(80);  // a whale starts at the last level
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Open(row.start);
        for (Op op : row.ops) {
            if (op == Buy) S::BuyPack();
            if (op == ClaimOne) Claim();
            if (op == Opened) S::UpdateFreePack();
        }
        EXPECT_EQ(Now(), row.after);
        // Finished means that both sides have left the ladder, so a single negative id must not be
        // enough.
        EXPECT_EQ(S::IsBuyFinalPack(), row.after.packageId < 0 && row.after.freeId < 0);
    }
}

// Every pending claim is used, each on the free level current at its claim: past a level's two
// claims the next level's free side is read, and a claim left on no level stops the walk.
TEST_F(WomenDayTest, CollectingEveryPendingFreePackWalksAcrossLevelsAndStopsOutsideTheLadder) {
    // In the second row two claims finish the free side of level 0 and the third is paid by level
    // 1, 10 + 10 + 20 = 40 coins. The paid side stays at level 0, as packs were still pending when
    // the free side moved. In the last row the free side reaches -1 after two claims, so the third
    // pack stays pending and an error is logged.
    const struct {
        const char* name;
        Ladder before;
        int32_t coins;
        Ladder after;
        bool error;
    } rows[] = {
        {"a level's two claims move both sides on", {0, 0, 2, 0, 2}, 10 + 10, {1, 1, 0, 0, 0}, false},
        // A third purchase of a level leaves a claim for the level after it.
        {"the third claim is the next level's", {0, 0, 2, 0, 3}, 10 + 10 + 20, {0, 1, 2, 1, 0}, false},
        {"a claim past the last level is left", {4, 4, 2, 0, 3}, 50 + 50, {4, -1, 2, 2, 1}, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Open(UserSegmentType::NonSpend);
        auto payload = S::FindPayload();
        payload->packageId = row.before.packageId;
        payload->freeId = row.before.freeId;
        payload->buyPackNum = row.before.buyPackNum;
        payload->freePackNum = row.before.freePackNum;
        payload->freePackAvailable = row.before.freePackAvailable;
        S::SavePayload(payload);
        // The error check below has to see just this row's collecting, not messages from Open or
        // from an earlier row.
        log->Clear();
        const int32_t coins = Data().Coin();

        // This call uses up the pending claims and moves the ladder, but leaves the player's coins
        // alone. The caller has to grant the returned sum; calling it merely to look would cost
        // the player the packs.
        const std::optional<std::vector<Reward>> sum = WomenDayConfig::GetAllRewardAvailable();
        ASSERT_TRUE(sum);
        // The list has six entries although the table gives nothing but coins, so entries with
        // nothing earned are present too. The size is asserted before the first entry is read.
        ASSERT_EQ(sum->size(), 6u);
        EXPECT_EQ((*sum)[0].type, Reward::Type::Coins);
        EXPECT_EQ((*sum)[0].amount, row.coins);
        EXPECT_EQ(Now(), row.after);
        EXPECT_EQ(Data().Coin(), coins) << "collecting grants nothing";
        EXPECT_EQ(log->Count(platform::LogType::Error) > 0, row.error);
        EXPECT_TRUE(log->Contains("[WomendayConfig] GetFullPackageReward: => coin: " + std::to_string(row.coins) +
                                  ", heartTime: 0, hammer: 0, scissors: 0, broom: 0"));
    }
}

// A verified purchase used to grant the ladder's current level whatever product was bought,
// nothing without a session, and on a finished ladder nothing while still earning a free pack.
// The popup's purchase holds the home flow at the showing step; whatever happens, the flow goes on
// either through the reopened popup or at once.
TEST_F(WomenDayTest, AVerifiedPurchaseGrantsTheLevelBoughtAndCountsOnlyTheLadderLevel) {
    // Live is the session as Open leaves it, BoughtOut has both purchases of level 0 made and
    // nothing claimed, Finished is past the last level on both sides, and None has had its payload
    // removed.
    enum class Session { Live, BoughtOut, Finished, None };
    // The grant follows the product and the counters follow the ladder: buying level 2 gives 100 *
    // 3 = 300 coins while the ladder stays at level 0 with nothing counted. Level 5 does not exist
    // in a table of levels 0 to 4, so it gives nothing. The popup comes back just where something
    // was granted and the ladder can still go on.
    const struct {
        const char* name;
        Session session;
        int32_t bought;
        int32_t coins;  // granted
        Ladder after;   // not read without a session
        bool reopened;
    } rows[] = {
        {"the ladder's level", Session::Live, 0, 100, {0, 0, 1, 0, 1}, true},
        {"another level of a live session", Session::Live, 2, 300, {0, 0, 0, 0, 0}, true},
        {"a third purchase of a bought-out level", Session::BoughtOut, 0, 100, {0, 0, 2, 0, 2}, true},
        {"a finished ladder", Session::Finished, 4, 500, {-1, -1, 2, 2, 0}, false},
        {"no session", Session::None, 1, 200, {}, false},
        {"a level outside the ladder", Session::Live, 5, 0, {0, 0, 0, 0, 0}, false},
    };
    auto* root = platform::GameObject::CreateWith<platform::RectTransform>("HomeRoot");
    // Home and the blocking panel hang below one root, so destroying the root at the end removes
    // them together.
    auto* home = platform::GameObject::CreateWith<platform::RectTransform>("Home", &root->transform())
                     ->AddComponent<HomeFrame>();
    home->blockInputPanel = platform::GameObject::Create("Block", &root->transform());
    home->blockInputPanel->SetActive(false);
    auto* step = platform::ScriptableObject::CreateInstance<WomenDayStepSO>();
    auto* host = platform::GameObject::Create("Host")->AddComponent<RoutineHost>();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Open(UserSegmentType::NonSpend);
        // Set again for each row, because the step uses the flag up when it shows the popup.
        S::NewSessionOpenPopup = true;
        HomeFlowManager* flow = test::StartOneStepFlow(*host, step);
        platform::GameObject* flowObject = &flow->gameObject();
        engine->RunFrames(2);
        auto* popup = FrameManager::Instance()->CheckShowingFrame<WomenDayPopup>();
        ASSERT_NE(popup, nullptr);
        // Brings about the state between payment and verification: the popup is hidden while the
        // flow stays paused, so the handler below is responsible for letting the flow go on.
        popup->OnPurchaseComplete(platform::StoreProduct{});
        ASSERT_TRUE(flow->IsPaused());
        ASSERT_FALSE(popup->gameObject().activeSelf());
        // The session is changed after the popup has opened on a live one, so the verified
        // purchase meets a state different from the one in which the player started buying.
        if (row.session == Session::Finished) {
            auto payload = S::FindPayload();
            payload->packageId = payload->freeId = -1;
            payload->buyPackNum = payload->freePackNum = 2;
            S::SavePayload(payload);
        }
        if (row.session == Session::BoughtOut) {
            auto payload = S::FindPayload();
            payload->buyPackNum = payload->freePackAvailable = 2;
            S::SavePayload(payload);
        }
        if (row.session == Session::None) EventPayloadStorage::Reset(EventIds::WomenDayIap);
        platform::Services::EmbeddedAnalytics().ClearRecords();
        log->Clear();
        const int32_t coins = Data().Coin();

        WomenDayConfig::HandleVerifiedPurchase(home, row.bought);
        EXPECT_EQ(Data().Coin(), coins + row.coins);
        // Now would dereference a missing payload, so the row without a session is checked through
        // FindPayload.
        if (row.session == Session::None) {
            EXPECT_EQ(S::FindPayload(), nullptr) << "no session is made up";
        } else {
            EXPECT_EQ(Now(), row.after);
        }
        if (row.coins > 0) {
            EXPECT_EQ(Fields("resource_earn", "placement"), std::set<std::string>{WomenDayConfig::GetPackName(row.bought)})
                << "credited to the level bought";
            EXPECT_TRUE(home->IsInputBlocked()) << "held during the presentation";
            // The presentation has to run to its end first; releasing the input and reopening the
            // popup are checked after it.
            FinishSplash();
        } else {
            EXPECT_EQ(Presented(), nullptr);
            EXPECT_TRUE(log->Contains("which is not in the ladder: nothing granted"));
        }
        EXPECT_FALSE(home->IsInputBlocked());
        EXPECT_EQ(popup->gameObject().activeSelf(), row.reopened);
        EXPECT_EQ(flow->IsPaused(), row.reopened) << "held only for the reopened popup";
        if (row.reopened) {
            EXPECT_EQ(Metricove::Data().IAPPlacement, IAPPlacement::home_popup);
            popup->OnClose();
            engine->RunFrames(30);
            EXPECT_FALSE(flow->IsPaused()) << "the reopened popup's close lets the flow go on";
        }
        // Leaves neither a showing popup nor a running flow behind, so that the next row's lookup
        // finds the popup its own step opened.
        popup->Hide(nullptr, true);
        platform::Object::DestroyImmediate(flowObject);
        engine->RunFrames(2);
    }
    platform::Object::DestroyImmediate(&host->gameObject());
    platform::Object::DestroyImmediate(root);
}

// ---------------------------------------------------------------- session end

TEST_F(WomenDayTest, PendingFreePacksKeepTheSessionPastItsWindowUntilTheFollowUpClaimsThem) {
    Open(UserSegmentType::NonSpend);
    // Joined on purpose, so that HasJoined being false at the end shows that ending the session
    // removed the entry.
    EventIndexStorage::EnsureJoined(EventIds::WomenDayIap);
    S::BuyPack();
    At(DateTime(2026, 3, 19, 17, 0, 1, platform::DateTimeKind::Utc));  // 00:00:01 local on the 20th: all over
    S::CheckEndSession();
    EXPECT_FALSE(S::FindPayload()->endedSession) << "a free pack is pending";
    // Still being open does not put the offer back on sale: past its window the session lives on
    // merely for the claim.
    EXPECT_FALSE(S::CanShow());

    auto* followUp = platform::ScriptableObject::CreateInstance<WomenDayFollowUpStepSO>();
    ASSERT_TRUE(followUp->CanExecute());
    EventService::TestOverrideWomenDayIap = false;
    EXPECT_FALSE(followUp->CanExecute()) << "switched off";
    EventService::TestOverrideWomenDayIap = true;

    Claim();
    S::CheckEndSession();
    EXPECT_TRUE(S::FindPayload()->endedSession);
    EXPECT_TRUE(log->Contains("wonmen_day_iap: the event ended"));
    EXPECT_FALSE(EventIndexStorage::HasJoined(EventIds::WomenDayIap));
}

// The follow-up used to save the session as ended and grant only once its popup was pushed: a
// push that failed ended the session with the packs lost.
TEST_F(WomenDayTest, TheFollowUpGrantsAndSavesBeforeItsPresentationOpens) {
    Open(UserSegmentType::PayerMinnow);
    S::BuyPack();
    S::BuyPack();
    Claim();  // one of the two free packs left
    // Written straight to the live payload, without SavePayload. An expiry equal to the current
    // second already counts as over, since the follow-up can execute right away.
    S::FindPayload()->expiredOfferUnixTime = TimedOffer::NowUnix();
    int changes = 0;
    platform::Delegate<ChangeWomenDay> onChange = [&changes](ChangeWomenDay) { ++changes; };
    GameConst::OnChangeWomenDay.Add(onChange);

    // Fetched before anything is shown, so that the probe is in place when the follow-up opens
    // this same frame.
    auto* presentation = FrameManager::Instance()->GetFrame<PurchaseSuccessPopup>();
    ASSERT_NE(presentation, nullptr);
    int32_t coinsWhenShown = -1;
    std::string storedWhenShown;
    presentation->gameObject().AddComponent<ShowProbe>()->onShown = [&] {
        coinsWhenShown = Data().Coin();
        storedWhenShown = Stored(EventIds::WomenDayIap);
    };
    // Hidden, and the recorded value reset, so that a reading other than -1 can come just from an
    // opening after this point.
    presentation->gameObject().SetActive(false);
    coinsWhenShown = -1;
    const int32_t coins = Data().Coin();
    auto* followUp = platform::ScriptableObject::CreateInstance<WomenDayFollowUpStepSO>();
    ASSERT_TRUE(followUp->CanExecute());
    auto* host = platform::GameObject::Create("Host")->AddComponent<RoutineHost>();
    host->StartCoroutine(followUp->Execute());
    engine->RunFrames(2);

    // One free pack of level 1 was left: 10 * 2 = 20 coins.
    EXPECT_EQ(coinsWhenShown, coins + 20) << "granted before the presentation opened";
    // Read from storage at the moment of opening: if the app is closed during the presentation,
    // the coins are granted and the session cannot pay them a second time.
    EXPECT_NE(storedWhenShown.find("\"endedSession\":true"), std::string::npos);
    EXPECT_NE(storedWhenShown.find("\"freePackAvailable\":0"), std::string::npos);
    EXPECT_EQ(Presented()->Index(), BigRewardType::WomenDayIap);
    EXPECT_TRUE(TempData::IsPauseUpdateCoinBar);
    EXPECT_EQ(Now(), (Ladder{2, 2, 0, 0, 0})) << "the claims moved the ladder on";
    // Credited to level 1, where the pack was earned, although the ladder stands at 2 by now. The
    // placement is not the table's packName, which is blooming_gift_iap_1 for this level.
    EXPECT_EQ(Fields("resource_earn", "placement"), std::set<std::string>{"blooming_gift_iap_minnow"});
    EXPECT_FALSE(followUp->CanExecute()) << "nothing left to claim";

    Presented()->Hide(nullptr, true);
    EXPECT_EQ(changes, 1) << "the icon refreshes once the presentation hides";
    engine->RunFrames(2);
    GameConst::OnChangeWomenDay.Remove(onChange);
    platform::Object::DestroyImmediate(&host->gameObject());
}

// A free pack pending where no level is (left by a purchase counted on a finished ladder) could
// never be claimed, so the follow-up used to run again at every home entry and present nothing.
TEST_F(WomenDayTest, TheFollowUpEndsTheSessionOnceEvenWhenNothingCanBeClaimed) {
    Open(UserSegmentType::NonSpend);
    auto payload = S::FindPayload();
    payload->packageId = payload->freeId = -1;
    payload->buyPackNum = payload->freePackNum = 2;
    payload->freePackAvailable = 1;
    payload->expiredOfferUnixTime = TimedOffer::NowUnix();
    S::SavePayload(payload);
    platform::Services::EmbeddedAnalytics().ClearRecords();
    const int32_t coins = Data().Coin();
    auto* followUp = platform::ScriptableObject::CreateInstance<WomenDayFollowUpStepSO>();
    ASSERT_TRUE(followUp->CanExecute());
    auto* host = platform::GameObject::Create("Host")->AddComponent<RoutineHost>();
    host->StartCoroutine(followUp->Execute());
    engine->RunFrames(2);

    // With no level to claim from, the pending pack cannot be turned into a reward; ending the
    // session is what keeps the follow-up from running again.
    EXPECT_TRUE(S::FindPayload()->endedSession);
    EXPECT_EQ(Data().Coin(), coins);
    EXPECT_EQ(Presented(), nullptr) << "nothing claimed: nothing presented";
    EXPECT_TRUE(Fields("resource_earn", "placement").empty());
    EXPECT_FALSE(followUp->CanExecute()) << "once per session";
    platform::Object::DestroyImmediate(&host->gameObject());
}

// ---------------------------------------------------------------- step and popup

TEST_F(WomenDayTest, TheStepShowsOncePerLaunchWithoutHoldingTheFlow) {
    auto* step = platform::ScriptableObject::CreateInstance<WomenDayStepSO>();
    using R = WomenDayStepSO::Reason;
    // No session exists yet, and the step has to answer without one.
    EXPECT_FALSE(step->CanExecute());
    Open(UserSegmentType::NonSpend);
    // The launch flag decides whether the step may run and firstOpenPopup which reason it gives.
    // GetReason is read after a CanExecute that returned true, so the reason in the first row is
    // not compared.
    const struct {
        const char* name;
        bool firstOpenPopup, newLaunch;
        bool ok;
        R reason;
    } rows[] = {
        {"first showing needs a new launch too", false, false, false, R::FirstTime},
        {"first showing", false, true, true, R::FirstTime},
        {"reminder", true, true, true, R::SessionReminder},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        S::FindPayload()->firstOpenPopup = row.firstOpenPopup;
        S::NewSessionOpenPopup = row.newLaunch;
        ASSERT_EQ(step->CanExecute(), row.ok);
        if (row.ok) {
            EXPECT_EQ(step->GetReason(), static_cast<int32_t>(row.reason));
        }
    }

    // Running it opens the popup with the purchases left and uses the launch's showing.
    S::FindPayload()->firstOpenPopup = false;
    S::BuyPack();
    ASSERT_TRUE(step->CanExecute());
    auto* host = platform::GameObject::Create("Host")->AddComponent<RoutineHost>();
    host->StartCoroutine(step->Execute());
    engine->RunFrames(1);
    auto* popup = FrameManager::Instance()->CheckShowingFrame<WomenDayPopup>();
    ASSERT_NE(popup, nullptr);
    // One of the level's two purchases is made, so 2 - 1 = 1 is left. The text is bare because the
    // fixture has no translations loaded.
    EXPECT_EQ(popup->txtAvailable->text(), "1/2");
    EXPECT_FALSE(popup->lockedFree->activeSelf()) << "a free pack is pending";
    EXPECT_EQ(Metricove::Data().IAPPlacement, IAPPlacement::reach_level);
    EXPECT_FALSE(S::NewSessionOpenPopup);
    EXPECT_FALSE(step->CanExecute());

    // Claiming grants, counts and presents it; with the level not done it opens again.
    const int32_t coins = Data().Coin();
    popup->FreeReward();
    EXPECT_EQ(Data().Coin(), coins + 10);
    // One purchase and one claim of two each: the level is not done, so both sides stay at 0.
    EXPECT_EQ(Now(), (Ladder{0, 0, 1, 1, 0}));
    ASSERT_NE(Presented(), nullptr);
    FinishSplash();
    EXPECT_TRUE(popup->gameObject().activeSelf());
    // The placement tells the two openings apart: reach_level when the step shows the popup,
    // home_popup when it returns after a claim.
    EXPECT_EQ(Metricove::Data().IAPPlacement, IAPPlacement::home_popup);
    EXPECT_TRUE(popup->lockedFree->activeSelf()) << "nothing pending any more";
    popup->Hide(nullptr, true);
    engine->RunFrames(2);
    platform::Object::DestroyImmediate(&host->gameObject());
}

}  // namespace
