/*
 * These tests drive a timed "super" out-of-coins offer through the ways a player meets it: a coin
 * shortfall sent through the router, the home button, a trip to the shop, a purchase and a remote
 * settings change. The fixture starts an engine on a frozen clock, creates the manager and
 * replaces its snapshot source with one the tests steer through two members. Time passes only when
 * a test advances the clock, while closing and similar UI work needs engine frames, so many tests
 * do both in turn. Results are read from the stored start time, the failed-offer count, the two
 * cycle counters and the analytics sent since setup.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/RuzIRE.h"
#include "analytics/Metricove.h"
#include "boot/wiring/Wiring.h"
#include "events/EventIndexStorage.h"
#include "events/EventService.h"
#include "events/UserEventCycleSnapshot.h"
#include "ui_kit/frames/FrameManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/services/Services.h"
#include "platform/services/analytics/EmbeddedAnalyticsService.h"
#include "platform/services/store/StoreService.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "remote_config/BackendTestSupport.h"
#include "remote_config/FirebaseManager.h"
#include "shop/ShopPopup.h"
#include "shop/offers/out_of_coins/OOCSOOCService.h"
#include "shop/offers/out_of_coins/SOOCBtnHome.h"
#include "shop/offers/out_of_coins/OutOfCoinMoreOffersButton.h"
#include "shop/offers/out_of_coins/SOOCManager.h"
#include "shop/offers/out_of_coins/SuperOutOfCoinPopup.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"

namespace {

using platform::DateTime;
using platform::DateTimeKind;
using platform::DeviceClock;
using platform::TimeSpan;

// Gives the first parameter with this name as text, so expectations can be plain strings. An
// integer 299 becomes "299", but a double would become "299.000000", so a change of the reported
// type also shows up as a mismatch. An absent name gives "(none)", which can't be confused with an
// empty value.
std::string Param(const platform::AnalyticsRecord& record, const std::string& name) {
    for (const auto& p : record.parameters) {
        if (p.name != name) continue;
        if (const auto* s = std::get_if<std::string>(&p.value)) return *s;
        if (const auto* i = std::get_if<int64_t>(&p.value)) return std::to_string(*i);
        return std::to_string(std::get<double>(p.value));
    }
    return "(none)";
}

// A level-30 player on a frozen device clock; the super offer switched on remotely (mode 0,
// threshold "23"), its manager alive, the three events joined and their cycles running.
class SuperOutOfCoinOfferTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The managers' event switches, cycle counters and purchase grants come through the boot's wiring.
        wiring::Cores();
        // The clock stands still from here until a test calls Advance. The second-exact
        // expectations depend on it, such as "00:01" after 299 seconds.
        DeviceClock::SetUtcNow(DateTime(2026, 3, 10, 3, 0, 0, DateTimeKind::Utc));
        engine = test::EngineWithTable(
            data.path(), resources.path(),
            R"({"VariableName": "super_out_of_coins", "Type": 1, "DefaultValue": "true"},
               {"VariableName": "super_out_of_coins_mode", "Type": 0, "DefaultValue": "0"},
               {"VariableName": "super_out_of_coins_replace", "Type": 2, "DefaultValue": "23"})");
        auto record = GameData::CreateGameData();
        record->isNewUser = false;
        record->level = 30;
        // The move leaves the local pointer empty, so later access goes through Data(), which
        // looks up the installed instance on each call.
        GameData::Install(std::move(record));
        backend_test::RunUntilReady(*engine);
        // Clearing after the engine has become ready drops whatever startup reported, so the
        // counts in the tests begin at zero.
        platform::Services::EmbeddedAnalytics().ClearRecords();
        RuzIRE::ClearSentEvents();
        OOCSOOCService::FailOffer = 0;
        {
            platform::ConstructionScope scope;
            manager = platform::GameObject::Create("SOOCManager")->AddComponent<SOOCManager>();
            manager->enableSystem = true;
        }
        // The lambda reads activeIds and cycleActive at the time of each call, so a test can
        // change them after setup and the manager sees the new state. Returning false means there
        // is no snapshot for that id. It captures the fixture, which outlives the manager because
        // TearDown destroys the engine first.
        manager->snapshotSource = [this](const std::string& id, UserEventCycleSnapshot& out) {
            if (!activeIds.empty() && std::find(activeIds.begin(), activeIds.end(), id) == activeIds.end())
                return false;
            out.eventId = id;
            out.joined = true;
            out.isActiveNow = cycleActive;
            return true;
        };
        // All three events are joined so that a test can switch the mode freely. This is stored
        // apart from the joined flag in the snapshot above, and the last test removes one entry to
        // tell the two apart.
        for (const char* id : {"super_out_of_coins_0", "super_out_of_coins_1", "super_out_of_coins_2"})
            EventService::EnsureJoined(id);
    }
    void TearDown() override {
        wiring::UnwireCores();
        // The count, the sent events and the placement are static state that outlives the fixture,
        // so they are put back here to keep one test from affecting the next.
        OOCSOOCService::FailOffer = 0;
        RuzIRE::ClearSentEvents();
        Metricove::Data().IAPPlacement = IAPPlacement::none;
        // The engine goes before the player record and the clock are reset, so its objects are
        // torn down while both are still in place. The manager pointer dangles from here on.
        engine.reset();
        // The manager went with the engine and took its router registration along.
        EXPECT_EQ(OOCSOOCService::GetSuperOffer(), nullptr);
        GameData::Install(nullptr);
        platform::Services::Reset();
        DeviceClock::Reset();
    }

    // Raises the fetched event directly, without a real fetch. Values must be written to the store
    // before this call for listeners to find them.
    void Fetch(bool success = true) { FirebaseManager::OnRemoteConfigFetched.Invoke(success); }
    GameData& Data() { return *GameData::Instance(); }
    // Null covers three cases: no frame manager, no showing popup, and a popup whose object is
    // inactive. Loops can therefore use it as their condition while waiting for a close.
    SuperOutOfCoinPopup* Shown() {
        FrameManager* frames = FrameManager::Instance();
        auto* popup = frames ? frames->CheckShowingFrame<SuperOutOfCoinPopup>() : nullptr;
        return popup && popup->gameObject().activeSelf() ? popup : nullptr;
    }
    // Acts as a caller that lacks coins for "buy_heart" and returns the router's answer. The
    // counters are captured as pointers, so they must outlive any popup that can still call back.
    // The failed-offer count is recorded on each close, even when no counter is passed.
    bool Shortfall(int* closes = nullptr, int* purchases = nullptr) {
        return OOCSOOCService::TryShowPopup(
            "buy_heart", nullptr,
            [this, closes] {
                if (closes) ++*closes;
                failOfferAtClose = OOCSOOCService::FailOffer;
            },
            [purchases] {
                if (purchases) ++*purchases;
            });
    }
    // Counts exact name matches since the last clear, so the number is cumulative over a test: a
    // second first-time showing makes it 2, not 1.
    int Sent(const std::string& name) {
        int n = 0;
        for (const auto& e : RuzIRE::SentFirebaseEvents()) n += e == name;
        return n;
    }
    // An empty text means that no offer is running; a filled one identifies the current offer,
    // which lets tests compare two showings.
    std::string StoredStart() { return manager->GetPayload()->timeShown; }
    // Made as the home screen makes it: hidden until an offer runs, then Init.
    SOOCBtnHome* MakeHomeButton(bool hidden = false) {
        auto* root = platform::GameObject::Create("SOOCBtnHome");
        if (hidden) root->SetActive(false);
        root->AddComponent<platform::Button>();
        auto* label = platform::GameObject::Create("Txt", &root->transform());
        label->AddComponent<platform::Text>();
        auto* button = root->AddComponent<SOOCBtnHome>();
        button->Init();
        return button;
    }

    test::TempDir data, resources;
    std::unique_ptr<platform::Engine> engine;
    platform::ScopedLogCapture log;
    // The failed-offer count as the close callback saw it (the rotating packs read it there).
    int32_t failOfferAtClose = -1;
    SOOCManager* manager = nullptr;
    // Because empty stands for every id, the absence of a snapshot is set up by listing some other
    // id.
    std::vector<std::string> activeIds;  // empty: every id has a snapshot
    bool cycleActive = true;
};

TEST_F(SuperOutOfCoinOfferTest, TheModePicksTheEventAndModeTwoNeedsTheSpendingThreshold) {
    struct Case {
        const char* name;
        int32_t mode;
        float spent;
        std::vector<std::string> snapshots;  // ids with a joined snapshot
        bool active;
        const char* eventId;
        bool super;
    };
    // The threshold is 23 from setup and is inclusive: 22.99 fails and 23.0 passes. Spending does
    // not replace a running cycle, so 40.0 with the cycle over still fails. Modes 0 and 1 ignore
    // spending but need a snapshot of their own event, and the out-of-range mode 5 falls back to
    // event 0.
    const Case cases[] = {
        {"mode 2 below the threshold",
         2,
         22.99f,
         {"super_out_of_coins_2"},
         true,
         "super_out_of_coins_2",
         false},
        {"mode 2 at the threshold", 2, 23.0f, {"super_out_of_coins_2"}, true, "super_out_of_coins_2", true},
        {"mode 2 spent enough, cycle over",
         2,
         40.0f,
         {"super_out_of_coins_2"},
         false,
         "super_out_of_coins_2",
         false},
        {"mode 1 needs no spending", 1, 0.0f, {"super_out_of_coins_1"}, true, "super_out_of_coins_1", true},
        {"mode 1 asks its own event", 1, 0.0f, {"super_out_of_coins_0"}, true, "super_out_of_coins_1", false},
        {"mode 5 is mode 0", 5, 0.0f, {"super_out_of_coins_0"}, true, "super_out_of_coins_0", true},
        {"mode 0 without a snapshot", 0, 0.0f, {"super_out_of_coins_2"}, true, "super_out_of_coins_0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        manager->mode = c.mode;
        activeIds = c.snapshots;
        cycleActive = c.active;
        // A fresh record for each case keeps the spending from adding up; otherwise the second
        // case would hold 22.99 + 23.0 = 45.99 and no longer test the boundary.
        auto record = GameData::CreateGameData();
        record->isNewUser = false;
        GameData::Install(std::move(record));
        Data().AddOocIapPurchaseAmount(c.spent);
        EXPECT_EQ(manager->GetEventId(), c.eventId);
        EXPECT_EQ(manager->IsSuper(), c.super);
        EXPECT_EQ(OOCSOOCService::IsSuper(), c.super);
    }
}

// Regression: the threshold text is read with the invariant rules (a point, whatever the
// device's culture), and an unreadable text keeps the threshold already in force.
TEST_F(SuperOutOfCoinOfferTest, TheThresholdTextIsParsedInvariantlyAndBadTextKeepsTheValue) {
    struct Case {
        const char* text;
        float expected;
        bool logged;
    };
    // The order of the rows matters, as each starts from the threshold the previous one left. The
    // good texts move it from 22.99 to 30 to 15, and each later row is refused and must leave 15.
    // Outer spaces and an exponent are accepted; a comma, trailing letters, an empty text and
    // "nan" are not.
    const Case cases[] = {
        {"22.99", 22.99f, false}, {" 30 ", 30.0f, false}, {"1.5e1", 15.0f, false}, {"22,99", 15.0f, true},
        {"abc", 15.0f, true},     {"", 15.0f, true},      {"12.5x", 15.0f, true},  {"nan", 15.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        log->Clear();
        engine->Store()->SetString("super_out_of_coins_replace", c.text);
        // Checked again after the fetch, to show that an unreadable threshold does not stop the
        // mode from being applied.
        engine->Store()->SetInt("super_out_of_coins_mode", 2);
        Fetch();
        EXPECT_FLOAT_EQ(manager->superThresholdOnPayment, c.expected);
        EXPECT_EQ(manager->mode, 2);
        EXPECT_EQ(log->CountContaining("Error parsing super_threshold_on_payment: "), c.logged ? 1 : 0);
    }
    log->Clear();
    engine->Store()->SetString("super_out_of_coins_replace", "22,99");
    Fetch();
    EXPECT_TRUE(
        log->Contains("Error parsing super_threshold_on_payment: input string was not in a correct format "
                      "('22,99'). Using default value 15"));
}

TEST_F(SuperOutOfCoinOfferTest, AToggleTurnedOffSwitchesTheOfferOffForTheRun) {
    // In mode 1 the offer is super without any spending, so the threshold of 40 does not stand in
    // the way of the assertion below.
    engine->Store()->SetInt("super_out_of_coins_mode", 1);
    engine->Store()->SetString("super_out_of_coins_replace", "40");
    Fetch();
    ASSERT_TRUE(manager->IsSuper());
    EXPECT_EQ(OOCSOOCService::GetSuperOffer(), manager);

    engine->Store()->SetInt("super_out_of_coins", 0);
    // The new mode arrives in the same fetch as the switch-off. Mode still being 1 afterwards
    // shows that the other settings are not applied once the toggle reads off.
    engine->Store()->SetInt("super_out_of_coins_mode", 2);
    Fetch();
    EXPECT_FALSE(manager->IsEnabledSystem());
    EXPECT_FALSE(EventService::IsSuperOutOfCoinsEnabled());
    EXPECT_FALSE(manager->IsSuper());
    EXPECT_EQ(OOCSOOCService::GetSuperOffer(), nullptr);
    EXPECT_TRUE(manager->IsEventEnded());
    // What was read before stays; later fetches are no longer heard.
    EXPECT_EQ(manager->mode, 1);
    EXPECT_FLOAT_EQ(manager->superThresholdOnPayment, 40.0f);
    engine->Store()->SetInt("super_out_of_coins", 1);
    Fetch();
    EXPECT_FALSE(manager->IsEnabledSystem());
}

// The lifetime boundaries through the router, and the regression of the offer's cycle counter:
// a new offer advances SuperCoinOfferCycleCount (reported as "cycle_index"), not the normal one's.
TEST_F(SuperOutOfCoinOfferTest, AShowingInsideTheLifetimeKeepsTheOfferAndOneAtFiveMinutesStartsANewOne) {
    // A distinctive starting value for the normal offer's counter: advancing the wrong one would
    // give 8 here and leave the super counter at 0.
    Data().SetCoinOfferCycleCount(7);
    int closes = 0;
    ASSERT_TRUE(Shortfall(&closes));
    SuperOutOfCoinPopup* popup = Shown();
    ASSERT_NE(popup, nullptr);
    const std::string firstStart = StoredStart();
    EXPECT_FALSE(firstStart.empty());
    EXPECT_EQ(Sent("out_of_coin_show_first_time"), 1);
    EXPECT_EQ(popup->PopupShowInCycleCount(), 1);
    EXPECT_EQ(Data().SuperCoinOfferCycleCount(), 1);
    EXPECT_EQ(Data().CoinOfferCycleCount(), 7);
    popup->OnCloseClicked();
    engine->RunFrames(2);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(OOCSOOCService::FailOffer, 1);
    // The count was already 1 inside the callback, so it is raised before the caller hears of the
    // close. Checking it only afterwards would not reveal the order.
    EXPECT_EQ(failOfferAtClose, 1);
    EXPECT_EQ(StoredStart(), firstStart);  // closed inside the lifetime: the offer goes on

    // The lifetime is 300 seconds, so at 299 the same offer is shown again with one second left,
    // and its show index goes to 2.
    DeviceClock::Advance(TimeSpan::FromSeconds(4 * 60 + 59));
    ASSERT_TRUE(Shortfall(&closes));
    popup = Shown();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Sent("out_of_coin_show"), 1);
    EXPECT_EQ(popup->PopupShowInCycleCount(), 2);
    EXPECT_EQ(StoredStart(), firstStart);
    EXPECT_EQ(popup->timerText->text(), "00:01");
    popup->OnCloseClicked();
    engine->RunFrames(2);

    // Exactly 300 seconds have now passed. The boundary belongs to the next offer: the start time
    // changes, the show index returns to 1 and the super cycle goes to 2.
    DeviceClock::Advance(TimeSpan::FromSeconds(1));
    ASSERT_TRUE(Shortfall(&closes));
    popup = Shown();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Sent("out_of_coin_show_first_time"), 2);
    EXPECT_EQ(popup->PopupShowInCycleCount(), 1);
    EXPECT_NE(StoredStart(), firstStart);
    EXPECT_EQ(Data().SuperCoinOfferCycleCount(), 2);
    EXPECT_EQ(Data().CoinOfferCycleCount(), 7);

    const auto shows = platform::Services::EmbeddedAnalytics().Events("show_out_of_coin");
    ASSERT_EQ(shows.size(), 3u);
    // Each row holds the cycle, the showing within it and the seconds since the offer began. The
    // second showing reports 299, and the third starts again at 0 in cycle 2.
    const char* expected[][3] = {{"1", "1", "0"}, {"1", "2", "299"}, {"2", "1", "0"}};
    for (size_t i = 0; i < shows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Param(shows[i], "cycle_index"), expected[i][0]);
        EXPECT_EQ(Param(shows[i], "show_index"), expected[i][1]);
        EXPECT_EQ(Param(shows[i], "time_pop_up"), expected[i][2]);
        EXPECT_EQ(Param(shows[i], "show_type"), "buy_heart");
    }
}

TEST_F(SuperOutOfCoinOfferTest, TheLifetimeEndingWhileOpenResetsTheOfferAndHidesTheHomeButton) {
    SOOCBtnHome* button = MakeHomeButton(true);
    ASSERT_TRUE(Shortfall());
    ASSERT_NE(Shown(), nullptr);
    EXPECT_TRUE(button->gameObject().activeSelf()) << "the offer's start shows the hidden button";
    engine->RunFrames(2);
    EXPECT_EQ(manager->soocBtnHome.Get(), button);

    DeviceClock::Advance(TimeSpan::FromMinutes(5));
    // The clock has already jumped past the end, so only frames are needed for the popup to notice
    // and close. The loop stops as soon as it is gone and gives up after 180 ticks, leaving the
    // next check to fail.
    for (int i = 0; i < 180 && Shown(); ++i) engine->Tick();
    EXPECT_EQ(Shown(), nullptr);
    EXPECT_TRUE(StoredStart().empty());
    EXPECT_FALSE(button->gameObject().activeSelf());
    // An offer that runs out while open counts as a failed one, just as closing it by hand does.
    EXPECT_EQ(OOCSOOCService::FailOffer, 1);
}

// The super popup takes the same trip to the shop: its lifetime ending meanwhile waits for the
// return, then the popup closes as an unbought offer.
TEST_F(SuperOutOfCoinOfferTest, TheLifetimeEndingDuringAShopTripWaitsForTheReturn) {
    ShopPopup::RegisterTemplate();
    ASSERT_TRUE(Shortfall());
    SuperOutOfCoinPopup* popup = Shown();
    ASSERT_NE(popup, nullptr);
    OutOfCoinMoreOffersButton* more = popup->moreOffersButton.Get();
    ASSERT_NE(more, nullptr);
    more->OnClicked();
    engine->RunFrames(30);
    ASSERT_TRUE(more->IsShopOpen());

    DeviceClock::Advance(TimeSpan::FromMinutes(5));
    // Plenty of frames pass after the lifetime has ended. The timer shows the finished text, yet
    // the popup stays active because the shop is still open.
    engine->RunFrames(150);
    EXPECT_EQ(popup->timerText->text(), SuperOutOfCoinPopup::FinishedText);
    EXPECT_TRUE(popup->gameObject().activeSelf());

    // Hiding the shop is the return the popup has been waiting for; the close follows within the
    // next frames.
    FrameManager::Instance()->CheckShowingFrame<ShopPopup>()->Hide();
    for (int i = 0; i < 180 && popup->gameObject().activeSelf(); ++i) engine->Tick();
    EXPECT_FALSE(popup->gameObject().activeSelf());
    EXPECT_EQ(OOCSOOCService::FailOffer, 1);
}

TEST_F(SuperOutOfCoinOfferTest, TheHomeButtonCountsDownThenShowsFinishedAndHidesWhenNoPopupIsOpen) {
    SOOCBtnHome* button = MakeHomeButton();
    button->CheckShowSOOC();
    EXPECT_FALSE(button->gameObject().activeSelf());  // never shown: nothing to count
    // Starts an offer without opening a popup and reveals the button. It succeeds only when none
    // is running, which is why the second call returns false.
    ASSERT_TRUE(manager->TrySetShownTime());
    EXPECT_TRUE(button->gameObject().activeSelf());
    EXPECT_FALSE(manager->TrySetShownTime());  // an offer runs

    DeviceClock::Advance(TimeSpan::FromSeconds(4 * 60 + 59));
    // The countdown is refreshed by hand because advancing the clock runs no frames. With 299 of
    // 300 seconds gone it reads "00:01"; one second later the same call writes "Finished", hides
    // the button and leaves the offer ended.
    button->UpdateCoinOfferCountdownText();
    EXPECT_EQ(button->textCoinOffers->text(), "00:01");
    DeviceClock::Advance(TimeSpan::FromSeconds(1));
    button->UpdateCoinOfferCountdownText();
    EXPECT_EQ(button->textCoinOffers->text(), "Finished");
    EXPECT_FALSE(button->gameObject().activeSelf());
    EXPECT_TRUE(manager->IsEventEnded());
}

// From the home button: the popup opens with no caller callbacks and no "show_out_of_coin", and a
// close without purchase counts no failed offer.
TEST_F(SuperOutOfCoinOfferTest, TheHomeButtonOpensThePopupAsFromTheIcon) {
    SOOCBtnHome* button = MakeHomeButton();
    ASSERT_TRUE(manager->TrySetShownTime());
    ASSERT_TRUE(button->gameObject().activeSelf());
    button->button->onClick.Invoke();
    SuperOutOfCoinPopup* popup = Shown();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->IsShowFromIconHome());
    // TrySetShownTime has already started this offer, so even the popup's first opening is
    // reported as a repeat showing.
    EXPECT_EQ(Sent("out_of_coin_show"), 1);
    EXPECT_TRUE(platform::Services::EmbeddedAnalytics().Events("show_out_of_coin").empty());
    popup->OnCloseClicked();
    engine->RunFrames(2);
    EXPECT_EQ(Shown(), nullptr);
    EXPECT_EQ(OOCSOOCService::FailOffer, 0);
    EXPECT_TRUE(button->gameObject().activeSelf()) << "the offer still runs";
}

TEST_F(SuperOutOfCoinOfferTest, APurchaseEndsTheOfferRunsTheCallbackOnceAndCountsNoFailure) {
    int closes = 0, purchases = 0;
    ASSERT_TRUE(Shortfall(&closes, &purchases));
    SuperOutOfCoinPopup* popup = Shown();
    ASSERT_NE(popup, nullptr);
    platform::StoreProduct product;
    product.definition.id = SuperOutOfCoinPopup::Packs[1].productId;
    product.transactionId = "T-5";
    popup->OnPurchaseComplete(product);
    // The same transaction is delivered twice on purpose. The purchase callback must still run
    // once, or the buyer would be rewarded twice.
    popup->OnPurchaseComplete(product);
    engine->RunFrames(2);
    EXPECT_EQ(Shown(), nullptr);
    EXPECT_EQ(purchases, 1);
    // The close callback also runs after a purchase, once, but the failed-offer count stays at 0.
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(OOCSOOCService::FailOffer, 0);
    EXPECT_TRUE(StoredStart().empty());
    EXPECT_TRUE(log->Contains("OnPurchaseComplete: T-5"));
    // The next shortfall starts a new offer.
    ASSERT_TRUE(Shortfall());
    // The purchase cleared the stored start, so this shortfall opens cycle 2 although no time has
    // passed on the clock.
    EXPECT_EQ(Data().SuperCoinOfferCycleCount(), 2);
}

// Not joined to the mode's event: the popup is not valid, so the router gives the normal offer its
// turn and the super popup (were it pushed) would open without analytics or callbacks.
TEST_F(SuperOutOfCoinOfferTest, APlayerNotInTheModesEventGetsNoSuperPopup) {
    manager->mode = 1;
    // The snapshot source still reports this event as joined and active, so the refusal below
    // comes from the removed index entry alone.
    ASSERT_TRUE(EventIndexStorage::Remove("super_out_of_coins_1"));
    EXPECT_FALSE(SuperOutOfCoinPopup::CheckValid());
    int closes = 0;
    SuperOutOfCoinPopup::RegisterTemplate();
    // Pushing the popup directly goes around the router, which would not have chosen it. This
    // tests the popup's own handling: no start time stored, nothing reported and no countdown.
    SuperOutOfCoinPopup* popup = FrameManager::Instance()->Push<SuperOutOfCoinPopup>();
    ASSERT_NE(popup, nullptr);
    popup->Init(
        "buy_heart", [&closes] { ++closes; }, nullptr, false);
    engine->RunFrames(2);
    EXPECT_TRUE(StoredStart().empty());
    EXPECT_EQ(Sent("out_of_coin_show_first_time") + Sent("out_of_coin_show"), 0);
    EXPECT_TRUE(platform::Services::EmbeddedAnalytics().Events("show_out_of_coin").empty());
    EXPECT_FALSE(popup->IsCountdownRunning());
    popup->OnCloseClicked();
    EXPECT_EQ(closes, 0);

    // The entry for mode 0 was not removed, so validity returns with the mode alone, showing that
    // the check follows the current mode's event.
    manager->mode = 0;  // joined
    EXPECT_TRUE(SuperOutOfCoinPopup::CheckValid());
}

}  // namespace
