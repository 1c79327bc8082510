/*
 * Tests the whole out-of-coin offer: the router's choice between the super and the normal offer,
 * the popup's five-minute window and countdown, its analytics, the failed-offer count, and the
 * level flow's chain that passes this count on. Most tests set the record, the clock and a fake
 * super offer, trigger a shortfall through the router, and then look at which popup opened and
 * which callbacks and events followed. The router keeps static state, namely the super offer's
 * pointer, the cycle hook and FailOffer, and the chain keeps its offers. All of these can point
 * into a test, so TearDown clears them before the fixture is gone.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ads/RuzIRE.h"
#include "analytics/Metricove.h"
#include "ui_kit/frames/FrameManager.h"
#include "home/screen/HomeLiveOps.h"
#include "level_flow/lives/OutOfCoinChain.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/services/Services.h"
#include "platform/services/analytics/EmbeddedAnalyticsService.h"
#include "platform/services/store/StoreService.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeZoneInfo.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "remote_config/BackendTestSupport.h"
#include "shop/offers/out_of_coins/OOCSOOCService.h"
#include "shop/offers/out_of_coins/OutOfCoinPopup.h"
#include "shop/offers/out_of_coins/SOOCManager.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"

namespace {

using platform::DateTime;
using platform::DateTimeKind;
using platform::DeviceClock;
using platform::TimeSpan;

// A super offer whose answers the test sets; it counts what the router asked it to open.
struct FakeSuperOffer final : OOCSOOCService::SuperOffer {
    // The defaults describe an offer that is switched on but never shown and whose player does not
    // qualify. Assigning a fresh FakeSuperOffer goes back to exactly this and also zeroes the
    // counters.
    bool enabled = true;
    bool super = false;
    // The largest int32 stands for an offer that was never shown; other values are seconds since
    // the showing and go negative when the clock was set back.
    int32_t durationFromShown = std::numeric_limits<int32_t>::max();
    bool ended = false;
    // What ShowPopup answers. False plays an offer that applies but cannot open, and the attempt
    // is still counted in shown.
    bool opens = true;
    std::shared_ptr<SuperOutOfCoinPayload> stored;
    int shown = 0;
    int inits = 0;
    bool IsEnabled() override { return enabled; }
    bool IsSuper() override { return super; }
    int32_t GetDurationFromShown() override { return durationFromShown; }
    // Keeps the two duration calls in step: the never-shown marker becomes an empty optional
    // instead of a span of some 68 years.
    std::optional<TimeSpan> GetTimeSpanFromShown() override {
        if (durationFromShown == std::numeric_limits<int32_t>::max()) return std::nullopt;
        return TimeSpan::FromSeconds(durationFromShown);
    }
    int32_t LifetimeSOOCPerSession() override { return 5; }
    bool IsEventEnded() override { return ended; }
    void InitPayload() override { ++inits; }
    // Without a stored payload this returns a new one but does not keep it, so FindPayload goes on
    // answering null until something is saved.
    std::shared_ptr<SuperOutOfCoinPayload> GetPayload() override {
        return stored ? stored : std::make_shared<SuperOutOfCoinPayload>();
    }
    std::shared_ptr<SuperOutOfCoinPayload> FindPayload() override { return stored; }
    void SavePayload(std::shared_ptr<SuperOutOfCoinPayload> payload) override { stored = std::move(payload); }
    // Drops the callbacks without running them, so a test with the super offer on top sees no
    // close or purchase.
    bool ShowPopup(const std::string&, std::function<void()>, std::function<void()>, bool) override {
        ++shown;
        return opens;
    }
};

// Gives the first parameter of that name as text, so that expectations can be written as strings:
// text stays as it is, an int64 90 becomes 90, and a double gets six decimals. The literal (none)
// marks a missing parameter and keeps it apart from an empty one.
std::string Param(const platform::AnalyticsRecord& record, const std::string& name) {
    for (const auto& p : record.parameters) {
        if (p.name != name) continue;
        if (const auto* s = std::get_if<std::string>(&p.value)) return *s;
        if (const auto* i = std::get_if<int64_t>(&p.value)) return std::to_string(*i);
        return std::to_string(std::get<double>(p.value));
    }
    return "(none)";
}

// The level flow's chain with the real router behind it; the offers that follow record their turn.
struct RoutedOffers final : OutOfCoinOffers {
    std::vector<std::pair<RotationPackValue, int32_t>> turns;
    int shops = 0;
    void StarterPackTryInitPayload() override {}
    bool StarterPackCanShow() override { return false; }
    bool StarterPackShowBeforeOutOfCoin(std::function<void()>) override { return false; }
    bool StarterPackIsPurchase() override { return false; }
    bool TryShowOutOfCoinPopup(const std::string& source, std::function<void()> beforePush,
                               std::function<void()> onClose, std::function<void()> onPurchase) override {
        return OOCSOOCService::TryShowPopup(source, beforePush, onClose, onPurchase);
    }
    int32_t FailOffer() override { return OOCSOOCService::FailOffer; }
    bool RotationAvailableAfterOutOfCoin(RotationPackValue, int32_t) override { return false; }
    bool RotationProcessAfterOutOfCoin(RotationPackValue value, int32_t fail, std::function<void()>) override {
        // Recorded, then refused, so the chain goes on to its next rotation and the list shows the
        // order as well as the counts.
        turns.emplace_back(value, fail);
        return false;
    }
    bool BlackFridayUnlocked() override { return false; }
    bool BlackFridayShowChain(std::function<void()>) override { return false; }
    bool ChristmasBonusCanShow() override { return false; }
    bool ChristmasBonusShow(std::function<void()>) override { return false; }
    bool PushShop() override {
        // Counts the request and answers that no shop opened.
        ++shops;
        return false;
    }
};

// A level-25 player on a fixed device clock, the out-of-coin switches on, the popup's template.
class OutOfCoinPopupTest : public ::testing::Test {
  protected:
    // The zone and clock are fixed first, at 10:00 local time, and the records of start-up are
    // cleared last, so event counts and window ages begin from a known state.
    void SetUp() override {
        platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(TimeSpan::FromHours(7)));
        DeviceClock::SetUtcNow(DateTime(2026, 3, 10, 3, 0, 0, DateTimeKind::Utc));
        engine = test::EngineWithTable(
            data.path(), resources.path(),
            R"({"VariableName": "out_of_coin_option", "Type": 1, "DefaultValue": "true"},
               {"VariableName": "out_of_coins_ui_more_offers", "Type": 1, "DefaultValue": "true"})");
        auto record = GameData::CreateGameData();
        record->isNewUser = false;
        record->level = 25;
        GameData::Install(std::move(record));
        backend_test::RunUntilReady(*engine);
        platform::Services::EmbeddedAnalytics().ClearRecords();
        RuzIRE::ClearSentEvents();
        OOCSOOCService::FailOffer = 0;
    }
    void TearDown() override {
        // The router holds a bare pointer to this fixture's fake offer, so it must let go before
        // the fixture is destroyed.
        OOCSOOCService::ClearSuperOffer(&super);
        OOCSOOCService::FailOffer = 0;
        // A test may have set a lambda here that refers to its own local counter, which no longer
        // exists at this point.
        OOCSOOCService::ProcessSuperCycles = nullptr;
        // The same goes for the offers and the live-ops object below: both are locals of a test
        // body.
        OutOfCoinChain::SetOffers(nullptr);
        HomeLiveOps::Install(nullptr);
        RuzIRE::ClearSentEvents();
        Metricove::Data().IAPPlacement = IAPPlacement::none;
        GameData::Install(nullptr);
        engine.reset();
        platform::Services::Reset();
        DeviceClock::Reset();
        platform::TimeZoneInfo::SetLocal(nullptr);
    }

    GameData& Data() { return *GameData::Instance(); }
    // Null when there is no frame manager, no such popup, or only a hidden one, so a null check is
    // enough to tell whether the popup is on screen.
    OutOfCoinPopup* Shown() {
        FrameManager* frames = FrameManager::Instance();
        auto* popup = frames ? frames->CheckShowingFrame<OutOfCoinPopup>() : nullptr;
        return popup && popup->gameObject().activeSelf() ? popup : nullptr;
    }
    // Opens the popup as a coin shortfall does; answers the router's answer.
    bool Shortfall(const std::string& source, int* closes = nullptr, int* purchases = nullptr) {
        // Either counter may be null. The callbacks keep the pointers and not the values, so a
        // counter passed in has to outlive the popup's closing.
        return OOCSOOCService::TryShowPopup(
            source, [this] { ++beforePush; }, [closes] { if (closes) ++*closes; },
            [purchases] { if (purchases) ++*purchases; });
    }
    std::vector<platform::AnalyticsRecord> Shows() {
        return platform::Services::EmbeddedAnalytics().Events("show_out_of_coin");
    }
    int Sent(const std::string& name) {
        int n = 0;
        // Compares whole names, so out_of_coin_show does not also count
        // out_of_coin_show_first_time.
        for (const auto& e : RuzIRE::SentFirebaseEvents()) n += e == name;
        return n;
    }

    test::TempDir data, resources;
    std::unique_ptr<platform::Engine> engine;
    FakeSuperOffer super;
    int beforePush = 0;
};

// The order as the table shows it: a super offer still within its lifetime wins, then a running
// normal window, then a super offer the player qualifies for, and last the normal offer by level.
// When none applies the router answers false and opens nothing.
TEST_F(OutOfCoinPopupTest, TheRouterPicksTheOfferInItsOrder) {
    struct Case {
        const char* name;
        bool registerSuper;
        bool superEnabled;
        bool isSuper;
        int32_t durationFromShown;
        int32_t level;
        std::optional<int32_t> windowAgeSeconds;  // the normal window started this long ago
        bool answer;
        int superShown;
        bool normalShown;
    };
    const int32_t never = std::numeric_limits<int32_t>::max();
    // The two spans have different lower ends. A normal window runs from 1 to 299 seconds, so at
    // level 19 the ages 0, 300 and -30 all refuse. The super lifetime includes its first moment
    // and runs from 0 to 299, so 0 opens the super offer while -60 does not.
    const Case cases[] = {
        {"no super, eligible", false, false, false, never, 25, std::nullopt, true, 0, true},
        {"no super, level 19", false, false, false, never, 19, std::nullopt, false, 0, false},
        {"level 19 inside a running window", false, false, false, never, 19, 120, true, 0, true},
        {"level 19 at 300 s: window over", false, false, false, never, 19, 300, false, 0, false},
        {"level 19 in the window's first second", false, false, false, never, 19, 0, false, 0, false},
        {"level 19 at 299 s: window still runs", false, false, false, never, 19, 299, true, 0, true},
        {"level 19 with the clock set back before the window", false, false, false, never, 19, -30, false, 0, false},
        {"super within its lifetime", true, true, false, 299, 19, std::nullopt, true, 1, false},
        {"super shown at once: lifetime runs", true, true, false, 0, 19, std::nullopt, true, 1, false},
        {"super shown ahead of a clock set back: no time", true, true, false, -60, 19, std::nullopt, false, 0, false},
        {"super lifetime over, not super", true, true, false, 300, 25, std::nullopt, true, 0, true},
        {"super eligible, no window", true, true, true, never, 25, std::nullopt, true, 1, false},
        {"super eligible, window running", true, true, true, never, 25, 60, true, 0, true},
        {"super registered but off", true, false, true, 10, 25, std::nullopt, true, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Unregister before resetting, because a case that leaves registerSuper false must not
        // find the pointer of the case before it.
        OOCSOOCService::ClearSuperOffer(&super);
        super = FakeSuperOffer{};
        super.enabled = c.superEnabled;
        super.super = c.isSuper;
        super.durationFromShown = c.durationFromShown;
        if (c.registerSuper) OOCSOOCService::SetSuperOffer(&super);
        int cycles = 0;
        // Replaces the real cycle processing by a count. The lambda refers to this iteration's
        // variable, so the hook has to be set anew in every case.
        OOCSOOCService::ProcessSuperCycles = [&cycles] { ++cycles; };
        Data().level = c.level;
        // The window is set by moving its start back from the present, so the clock can stand
        // still; MinValue means that no window was started.
        Data().SetStartCoinOffersTime(c.windowAgeSeconds
                                          ? DateTime::Now() - TimeSpan::FromSeconds(*c.windowAgeSeconds)
                                          : DateTime::MinValue());
        beforePush = 0;
        // One call makes the decision, and the checks after it compare all its results: the
        // answer, the super showings, the normal popup, the before-push action and the cycle
        // count.
        EXPECT_EQ(Shortfall("heart"), c.answer);
        EXPECT_EQ(super.shown, c.superShown);
        EXPECT_EQ(Shown() != nullptr, c.normalShown);
        // The before-push action runs exactly when a popup opens.
        EXPECT_EQ(beforePush, c.answer ? 1 : 0);
        // The cycles are processed only when the super offer is on and no window runs.
        const bool superHasTime = c.durationFromShown >= 0 && c.durationFromShown < 300;
        // For a qualifying super offer with no window the count is 1, and with a window 60 seconds
        // old it is 0. A lifetime that has reached 300 seconds or lies at -60 no longer holds the
        // processing back.
        const bool processes = c.superEnabled && c.registerSuper && !superHasTime &&
                               !(c.windowAgeSeconds && *c.windowAgeSeconds >= 1 && *c.windowAgeSeconds <= 299);
        EXPECT_EQ(cycles, processes ? 1 : 0);
        // A popup left open would make the next case look as if it had shown one.
        if (OutOfCoinPopup* popup = Shown()) popup->Hide(nullptr, true);
    }
}

// Outside both windows the three super cycles are processed as on a home entry, 0, 1, 2 in that
// order, a cycle that starts getting a fresh payload; a cycle started so wins over the normal offer.
TEST_F(OutOfCoinPopupTest, OutsideBothWindowsTheSuperCyclesAreProcessedInOrderFirst) {
    // Takes the place of the home screen's live-ops object. No cycle hook is set in this test, so
    // the router's processing arrives here.
    struct Cycles final : HomeLiveOps {
        std::vector<std::string> ids;
        FakeSuperOffer* super = nullptr;
        void ProcessCycleOnHomeEnter(const std::string& eventId, std::function<void()> initPayload,
                                     bool skipLegacy) override {
            // The suffix puts the third argument into the list, so the expected plain ids also
            // check that no call asked to skip the legacy part.
            ids.push_back(eventId + (skipLegacy ? " (skip legacy)" : ""));
            // Mode 1's cycle opens now: the framework runs the initializer and the player qualifies.
            if (eventId == "super_out_of_coins_1") {
                initPayload();
                // The player qualifies only from here on, in the middle of the router's call. The
                // super offer opens just because the router asks IsSuper again once the cycles are
                // done.
                super->super = true;
            }
        }
    } cycles;
    cycles.super = &super;
    HomeLiveOps::Install(&cycles);
    OOCSOOCService::SetSuperOffer(&super);
    ASSERT_TRUE(Shortfall("booster"));
    EXPECT_EQ(cycles.ids,
              (std::vector<std::string>{"super_out_of_coins_0", "super_out_of_coins_1", "super_out_of_coins_2"}));
    EXPECT_EQ(super.inits, 1);
    EXPECT_EQ(super.shown, 1);
    // A level-25 player would have got the normal popup, so its absence shows that the freshly
    // started cycle took precedence.
    EXPECT_EQ(Shown(), nullptr);
}

// With no offer registered, or one switched off, the router reports the event as complete, shows
// no home button, returns null payloads and ignores a save, whatever the offer itself would say.
TEST_F(OutOfCoinPopupTest, TheSuperOffersStateIsReadOnlyWhileItIsOn) {
    struct Case {
        const char* name;
        bool registered;
        bool enabled;
        bool isSuper;
        bool ended;
        int32_t durationFromShown;
        bool eventComplete;
        bool homeButton;
    };
    const int32_t never = std::numeric_limits<int32_t>::max();
    // The two answers rest on different facts. The event is complete unless the offer is on, the
    // player is in it and it has not ended. The home button follows only the switch and the
    // lifetime from 0 to 299 seconds, so it shows even for a player who is not in the offer and
    // goes away at 300, at -1 and when the offer was never shown.
    const Case cases[] = {
        {"no super offer", false, false, true, false, 60, true, false},
        {"registered but off", true, false, true, false, 60, true, false},
        {"on, player not in the offer", true, true, false, false, 60, true, true},
        {"on, offer running", true, true, true, false, 60, false, true},
        {"on, offer over", true, true, true, true, 300, true, false},
        {"just under the lifetime", true, true, true, false, 299, false, true},
        {"never shown", true, true, true, false, never, false, false},
        {"clock set back before the showing", true, true, true, false, -1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OOCSOOCService::ClearSuperOffer(&super);
        // The reset also drops the payload saved by the case before, which the first FindPayload
        // check depends on.
        super = FakeSuperOffer{};
        super.enabled = c.enabled;
        super.super = c.isSuper;
        super.ended = c.ended;
        super.durationFromShown = c.durationFromShown;
        if (c.registered) OOCSOOCService::SetSuperOffer(&super);
        EXPECT_EQ(OOCSOOCService::IsEventComplete(), c.eventComplete);
        EXPECT_EQ(OOCSOOCService::IsShowBtnHome(), c.homeButton);

        // The payload goes through only while the offer is on.
        const bool on = c.registered && c.enabled;
        auto fresh = OOCSOOCService::GetPayload();
        EXPECT_EQ(fresh != nullptr, on);
        // Null in every case: asking for a payload creates one for the caller but saves nothing.
        EXPECT_EQ(OOCSOOCService::FindPayload(), nullptr);
        auto payload = std::make_shared<SuperOutOfCoinPayload>();
        payload->timeShown = "2026-03-10T03:00:00.0000000Z";
        OOCSOOCService::SavePayload(payload);
        EXPECT_EQ(super.stored, on ? payload : nullptr);
        EXPECT_EQ(OOCSOOCService::FindPayload(), on ? payload : nullptr);
    }
}

// The first showing opens a window and raises the cycle count; a second one inside the window
// belongs to the same cycle and gets the next show index and the seconds since the start.
TEST_F(OutOfCoinPopupTest, ShowingsInsideAWindowCountAndReportTheirTime) {
    // Read before the first showing, so the test does not depend on the value a new record starts
    // with.
    const int32_t cycle = Data().CoinOfferCycleCount();
    ASSERT_TRUE(Shortfall("heart"));
    OutOfCoinPopup* popup = Shown();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Sent("out_of_coin_show_first_time"), 1);
    EXPECT_EQ(Data().CoinOfferCycleCount(), cycle + 1);
    popup->OnCloseClicked();
    engine->RunFrames(2);
    ASSERT_EQ(Shown(), nullptr);

    // 90 seconds are well inside the five-minute window, so this showing must not start a new one;
    // it reports index 2 and time 90.
    DeviceClock::Advance(TimeSpan::FromSeconds(90));
    // An empty source (the home icon) keeps the origin of the last shortage.
    ASSERT_TRUE(OOCSOOCService::TryShowOutOfCoinPopup("", nullptr, nullptr, true));
    EXPECT_EQ(Sent("out_of_coin_show"), 1);
    EXPECT_EQ(Data().CoinOfferCycleCount(), cycle + 1);

    const auto shows = Shows();
    ASSERT_EQ(shows.size(), 2u);
    const struct {
        const char* showIndex;
        const char* time;
    } expected[] = {{"1", "0"}, {"2", "90"}};
    for (size_t i = 0; i < shows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Param(shows[i], "show_type"), "heart");
        EXPECT_EQ(Param(shows[i], "show_index"), expected[i].showIndex);
        EXPECT_EQ(Param(shows[i], "time_pop_up"), expected[i].time);
        EXPECT_EQ(Param(shows[i], "cycle_index"), std::to_string(cycle + 1));
    }
    // The second showing used the popup object of the first, so this pointer is still the right
    // one to ask.
    EXPECT_EQ(popup->Origin(), "heart");
}

// The popup's countdown and the record's window end one second apart. The popup closes at 300
// seconds, while the record calls the window over only from 301.
TEST_F(OutOfCoinPopupTest, TheCountdownClosesAtExactlyFiveMinutesWithoutANewWindow) {
    ASSERT_TRUE(Shortfall("add_box"));
    OutOfCoinPopup* popup = Shown();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->timerText->text(), "05:00");
    // One second is left after this, and the popup has to be still open at 00:01 before the last
    // second is taken away.
    DeviceClock::Advance(TimeSpan::FromSeconds(299));
    // The label follows the clock only as frames run; 70 frames are a little more than one second
    // of engine time.
    engine->RunFrames(70);
    EXPECT_EQ(popup->timerText->text(), "00:01");
    ASSERT_NE(Shown(), nullptr);
    DeviceClock::Advance(TimeSpan::FromSeconds(1));
    engine->RunFrames(70);
    EXPECT_EQ(popup->timerText->text(), "00:00");
    EXPECT_EQ(Shown(), nullptr);
    EXPECT_FALSE(popup->IsCountdownRunning());

    // At exactly 300 s the window is not over for the record: a showing now is no first showing.
    const DateTime start = Data().StartCoinOffersTime();
    ASSERT_NE(start, DateTime::MinValue());
    EXPECT_FALSE(Data().CheckResetStartCoinOffersTime());
    DeviceClock::Advance(TimeSpan::FromSeconds(1));
    EXPECT_TRUE(Data().CheckResetStartCoinOffersTime());
}

// FailOffer goes up only when a shortfall's popup closes with nothing bought. Opening it from the
// home icon or buying in any way keeps it at zero, and the close callback runs once in all cases.
TEST_F(OutOfCoinPopupTest, ClosingCountsAFailedOfferOnlyForAnUnboughtShortfall) {
    struct Case {
        const char* name;
        bool fromHome;
        enum { Close, BuyPack, BuyOther, ShopPurchase } how;
        int failOffers;
        int purchases;
        bool windowEnds;
        const char* purchaseEvent;
    };
    // Buying in the popup also ends the window, whichever product it was, but a purchase in the
    // more-offers shop lets it run on. The purchase event is sent only for one of the popup's own
    // packs.
    const Case cases[] = {
        {"close", false, Case::Close, 1, 0, false, nullptr},
        {"close from the home icon", true, Case::Close, 0, 0, false, nullptr},
        {"buy shower 2", false, Case::BuyPack, 0, 1, true, "out_of_coin_purchase_shower2"},
        {"buy another product", false, Case::BuyOther, 0, 1, true, nullptr},
        {"bought in the more-offers shop", false, Case::ShopPurchase, 0, 1, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OOCSOOCService::FailOffer = 0;
        RuzIRE::ClearSentEvents();
        // The -1 is a value the count cannot have here, so a close callback that did not run fails
        // the comparison below instead of passing as zero.
        int closes = 0, purchases = 0, failOfferAtClose = -1;
        // The close callback hands the count on to the rotating packs: it must already be raised.
        ASSERT_TRUE(OOCSOOCService::TryShowOutOfCoinPopup(
            "revive",
            [&closes, &failOfferAtClose] {
                ++closes;
                failOfferAtClose = OOCSOOCService::FailOffer;
            },
            [&purchases] { ++purchases; }, c.fromHome));
        OutOfCoinPopup* popup = Shown();
        ASSERT_NE(popup, nullptr);
        platform::StoreProduct product;
        product.transactionId = "t1";
        switch (c.how) {
            case Case::Close: popup->OnCloseClicked(); break;
            case Case::BuyPack:
                // The packs count from zero and the event names from one, so element 1 goes with
                // out_of_coin_purchase_shower2.
                product.definition.id = OutOfCoinPopup::Packs[1].productId;
                popup->OnPurchaseComplete(product);
                break;
            case Case::BuyOther:
                product.definition.id = "puzzle.tanglory.mirthwind.specialdealnew";
                popup->OnPurchaseComplete(product);
                break;
            case Case::ShopPurchase: popup->OnMoreOffersShopPurchased(); break;
        }
        // A second close of the same showing runs no callback again.
        popup->OnCloseClicked();
        engine->RunFrames(2);
        EXPECT_EQ(Shown(), nullptr);
        EXPECT_EQ(OOCSOOCService::FailOffer, c.failOffers);
        // This is the count as seen inside the callback. If it were raised only after the
        // callback, the first case would read 0 here and still end at 1.
        EXPECT_EQ(failOfferAtClose, c.failOffers);
        EXPECT_EQ(closes, 1);
        EXPECT_EQ(purchases, c.purchases);
        EXPECT_EQ(Data().StartCoinOffersTime() == DateTime::MinValue(), c.windowEnds);
        int purchaseEvents = 0;
        for (const auto& e : RuzIRE::SentFirebaseEvents())
            purchaseEvents += e.rfind("out_of_coin_purchase_", 0) == 0;
        EXPECT_EQ(purchaseEvents, c.purchaseEvent ? 1 : 0);
        if (c.purchaseEvent) { EXPECT_EQ(Sent(c.purchaseEvent), 1); }
    }
}

// The level flow's chain behind the real router and popup: each rotation turn after an unbought
// close gets the count that close raised (1 for the run's first), a purchase hands nothing on.
TEST_F(OutOfCoinPopupTest, TheChainHandsTheRaisedFailureCountToTheRotations) {
    RoutedOffers offers;
    OutOfCoinChain::SetOffers(&offers);
    using V = RotationPackValue;
    // Each unbought close gives the high rotation its turn before the low one, both with the same
    // count. The first close hands on 1 and the second 2, which makes four turns.
    const std::vector<std::pair<V, int32_t>> afterTwoCloses = {{V::High, 1}, {V::Low, 1}, {V::High, 2}, {V::Low, 2}};
    for (int i = 0; i < 2; ++i) {
        OutOfCoinChain::Run("heart", {});
        OutOfCoinPopup* popup = Shown();
        ASSERT_NE(popup, nullptr);
        popup->OnCloseClicked();
        engine->RunFrames(2);
    }
    EXPECT_EQ(offers.turns, afterTwoCloses);

    // The third run ends in a purchase: the list of turns stays as it was, and FailOffer stays at
    // 2, neither raised nor put back to zero.
    OutOfCoinChain::Run("heart", {});
    OutOfCoinPopup* popup = Shown();
    ASSERT_NE(popup, nullptr);
    platform::StoreProduct product;
    product.definition.id = OutOfCoinPopup::Packs[0].productId;
    product.transactionId = "t1";
    popup->OnPurchaseComplete(product);
    engine->RunFrames(2);
    EXPECT_EQ(offers.turns, afterTwoCloses);
    EXPECT_EQ(OOCSOOCService::FailOffer, 2);
}

// A super offer that applies but whose popup cannot open, for a player the normal offer does not
// apply to: the router hid the calling popup and answers false; the chain gives the popup back
// before it turns to the shop.
TEST_F(OutOfCoinPopupTest, AnOfferThatHidThePopupAndCouldNotOpenGivesItBack) {
    RoutedOffers offers;
    OutOfCoinChain::SetOffers(&offers);
    // An empty hook keeps the cycles out of this test, so the super offer's state is just what the
    // test sets.
    OOCSOOCService::ProcessSuperCycles = [] {};
    super.super = true;
    super.opens = false;
    OOCSOOCService::SetSuperOffer(&super);
    // Too low for the normal offer with no window running, so after the failed super popup the
    // router has nothing else to open.
    Data().level = 19;
    platform::CanvasGroup* group = nullptr;
    {
        platform::ConstructionScope scope;
        group = platform::GameObject::CreateWith<platform::RectTransform>("MoreHeartPopup")
                    ->AddComponent<platform::CanvasGroup>();
    }
    OutOfCoinChain::Run("heart", group);
    EXPECT_EQ(super.shown, 1);
    // The refused router call does not end the run: the chain goes on through its other offers and
    // reaches the shop once.
    EXPECT_EQ(offers.shops, 1);
    // Input is back as soon as Run returns. The alpha is checked only after 30 more frames, since
    // a fade may need time to reach 1.
    EXPECT_TRUE(group->interactable());
    EXPECT_TRUE(group->blocksRaycasts());
    engine->RunFrames(30);
    EXPECT_EQ(group->alpha(), 1.f);
}

TEST_F(OutOfCoinPopupTest, EachShowingReportsTheThreeShowersATenthOfASecondApart) {
    ASSERT_TRUE(Shortfall("heart"));
    auto& analytics = platform::Services::EmbeddedAnalytics();
    EXPECT_EQ(analytics.Events("iap_show").size(), 1u);
    engine->RunFrames(4);  // 4/60 s: not yet the second
    EXPECT_EQ(analytics.Events("iap_show").size(), 1u);
    // 24 frames in all are 0.4 seconds, past the 0.2 at which the third event is due, and any
    // surplus event up to then would break the count of three.
    engine->RunFrames(20);
    const auto shows = analytics.Events("iap_show");
    ASSERT_EQ(shows.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // The events must come in the order of the pack table, so the index serves both lists.
        EXPECT_EQ(Param(shows[i], "pack_name"), OutOfCoinPopup::Packs[i].showPackName);
        EXPECT_EQ(Param(shows[i], "show_type"), "multiple_pack");
        EXPECT_EQ(Param(shows[i], "placement"), "out_of_coin_home");
    }
}

}  // namespace
