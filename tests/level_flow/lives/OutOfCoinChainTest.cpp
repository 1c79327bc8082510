// The out-of-coin chain against fake offers: the order in which it asks them, and that every
// branch that hid the calling popup fades it back in.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "analytics/Metricove.h"
#include "level_flow/lives/OutOfCoinChain.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "shop/BlackFridayService.h"
#include "support/TempDir.h"

namespace {

using platform::GameObject;

// Answers as configured, records each call, and keeps the closing actions of the offers it
// "showed" so the test decides when they close.
class FakeOffers : public OutOfCoinOffers {
  public:
    // Being due and really showing are separate switches, so a test can stage an offer that says
    // it may show and then puts nothing on screen. With everything at its default only the shop
    // shows.
    bool oocShows = false, starterCanShow = false, starterShows = false, starterBought = false;
    bool highAvailable = false, lowAvailable = false, highShows = false, lowShows = false;
    bool blackFriday = false, blackFridayShows = false, christmas = false, christmasShows = false;
    bool shopShows = true;
    int32_t failOffer = 4;

    // Holds the actions in the order the chain asked for them. Plain questions, such as whether a
    // pack can show or is available, are not written down, so the expected lists name only
    // attempts to show and the starter pack's set-up.
    std::vector<std::string> trace;
    // The three actions the chain handed over with the out-of-coin offer. They are filled only
    // when that offer shows.
    std::function<void()> beforePush, onClose, onPurchase;
    // The closing action of the offer on screen now (empty when none).
    std::function<void()> pending;

    void StarterPackTryInitPayload() override { trace.push_back("starter init"); }
    bool StarterPackCanShow() override { return starterCanShow; }
    bool StarterPackShowBeforeOutOfCoin(std::function<void()> onHide) override {
        // An empty closing action is marked in the trace, which is how the tests tell the starter
        // pack as a last resort from the starter pack as a follow-up.
        trace.push_back(std::string("starter show") + (onHide ? "" : " (no follow-up)"));
        return Showed(starterShows, std::move(onHide));
    }
    bool StarterPackIsPurchase() override { return starterBought; }
    bool TryShowOutOfCoinPopup(const std::string& source, std::function<void()> before, std::function<void()> close,
                               std::function<void()> purchase) override {
        trace.push_back("ooc " + source);
        // Leaves before any of the actions is touched, so an offer that does not show never hides
        // the popup.
        if (!oocShows) return false;
        // Called before it is moved into the member, because a moved-from function may no longer
        // be called with a known result.
        before();
        beforePush = std::move(before);
        onClose = std::move(close);
        onPurchase = std::move(purchase);
        return true;
    }
    int32_t FailOffer() override { return failOffer; }
    bool RotationAvailableAfterOutOfCoin(RotationPackValue value, int32_t fail) override {
        // The number from FailOffer must reach the rotation packs unchanged, both in this question
        // and in the turn itself.
        EXPECT_EQ(fail, failOffer);
        return value == RotationPackValue::High ? highAvailable : lowAvailable;
    }
    bool RotationProcessAfterOutOfCoin(RotationPackValue value, int32_t fail, std::function<void()> onEnd) override {
        EXPECT_EQ(fail, failOffer);
        const bool high = value == RotationPackValue::High;
        trace.push_back(high ? "high turn" : "low turn");
        return Showed(high ? highShows : lowShows, std::move(onEnd));
    }
    bool BlackFridayUnlocked() override { return blackFriday; }
    bool BlackFridayShowChain(std::function<void()> onHide) override {
        trace.push_back("black friday");
        return Showed(blackFridayShows, std::move(onHide));
    }
    bool ChristmasBonusCanShow() override { return christmas; }
    bool ChristmasBonusShow(std::function<void()> onHide) override {
        trace.push_back("christmas");
        return Showed(christmasShows, std::move(onHide));
    }
    bool PushShop() override {
        trace.push_back("shop");
        return shopShows;
    }

    // Closes the offer on screen.
    void ClosePending() {
        // The member is emptied before the action runs because closing one offer may show the
        // next, which stores its own action in pending. Emptying it afterwards would wipe out that
        // new one.
        auto close = std::move(pending);
        pending = nullptr;
        ASSERT_TRUE(close) << "no offer is showing";
        close();
    }

  private:
    // Keeps the closing action only for an offer that shows. Otherwise the action is dropped
    // without being called, and the false result alone must make the chain carry on or restore the
    // popup.
    bool Showed(bool shows, std::function<void()> onHide) {
        if (shows) pending = std::move(onHide);
        return shows;
    }
};

class OutOfCoinChainTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::EngineOptions options;
        options.dataDir = dir.path();
        engine = std::make_unique<platform::Engine>(options);
        OutOfCoinChain::SetOffers(&offers);
        platform::ConstructionScope scope;
        // A bare canvas group is enough: the chain works on the group and needs no real popup
        // behind it.
        group = GameObject::CreateWith<platform::RectTransform>("Popup")->AddComponent<platform::CanvasGroup>();
    }
    void TearDown() override {
        // The chain's pointer and the two placements below are static and would otherwise carry
        // this test's fake and values into the next test.
        OutOfCoinChain::SetOffers(nullptr);
        BlackFridayService::CurrentIAPPlacementType = IAPPlacement::none;
        Metricove::Data().IAPPlacement = IAPPlacement::none;
    }
    void Run() { OutOfCoinChain::Run("heart", group); }
    // All three must hold: a group that is transparent but still takes input would swallow taps
    // meant for the offer above it.
    bool Hidden() const { return group->alpha() == 0.f && !group->interactable() && !group->blocksRaycasts(); }
    // Restored: input back at once, alpha 1 once the 0.2 s fade has run.
    bool Restored() {
        // Input is checked before any frame runs, so a restore that waits for the fade to end
        // fails here. The 30 frames make about half a second at sixty a second, well past the
        // fade.
        if (!group->interactable() || !group->blocksRaycasts()) return false;
        for (int i = 0; i < 30; ++i) engine->Tick();
        return group->alpha() == 1.f;
    }

    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    FakeOffers offers;
    platform::CanvasGroup* group = nullptr;
};

TEST_F(OutOfCoinChainTest, WithoutAnOutOfCoinOfferTheStarterPackElseTheShopAndThePopupStaysAsItWas) {
    Run();
    EXPECT_EQ(offers.trace, (std::vector<std::string>{"starter init", "ooc heart", "shop"}));
    EXPECT_EQ(Metricove::Data().IAPPlacement, IAPPlacement::trigger_screen);
    // The popup was never hidden, since the offer did not show and its first action was not
    // called.
    EXPECT_EQ(group->alpha(), 1.f);
    EXPECT_TRUE(group->interactable());

    offers.trace.clear();
    // The starter pack now replaces the shop as the last resort, and it is handed no follow-up
    // because there is no hidden popup to bring back.
    offers.starterCanShow = offers.starterShows = true;
    Run();
    EXPECT_EQ(offers.trace, (std::vector<std::string>{"starter init", "ooc heart", "starter show (no follow-up)"}));

    // A starter pack that may show but shows nothing must not leave the player with no offer.
    offers.trace.clear();
    offers.starterShows = false;
    Run();
    EXPECT_EQ(offers.trace,
              (std::vector<std::string>{"starter init", "ooc heart", "starter show (no follow-up)", "shop"}));
}

TEST_F(OutOfCoinChainTest, TheOutOfCoinOfferHidesThePopupAndAPurchaseRestoresItAtOnce) {
    offers.oocShows = true;
    Run();
    EXPECT_TRUE(Hidden());
    EXPECT_EQ(BlackFridayService::CurrentIAPPlacementType, IAPPlacement::out_of_coin_ingame);
    // Every follow-up offer would show: a purchase skips them all.
    offers.starterCanShow = offers.starterShows = offers.blackFriday = offers.blackFridayShows = true;
    // The purchase is reported before the close, so by the time the close arrives the chain must
    // know to skip the follow-ups; the trace stays at two entries.
    offers.onPurchase();
    offers.onClose();
    EXPECT_EQ(offers.trace, (std::vector<std::string>{"starter init", "ooc heart"}));
    EXPECT_TRUE(Restored());
}

// Each branch of the follow-up, with offers that show (closed by the test) and offers that show
// nothing. An offer that shows nothing used to leave the popup at alpha 0 for good.
TEST_F(OutOfCoinChainTest, EveryFollowUpBranchAsksInOrderAndEndsRestored) {
    struct Case {
        const char* name;
        std::function<void(FakeOffers&)> configure;
        std::vector<std::string> trace;  // after "starter init", "ooc heart"
        // Two when the starter pack is followed by another pack that shows, none when the only
        // offer asked shows nothing.
        int closes;                      // offers the test closes before the popup is back
    };
    // Black Friday goes ahead of the Christmas bonus, and when either is due but shows nothing the
    // chain ends without trying the packs. With no starter pack, the high and low packs take their
    // turn without their availability being set. After a starter pack only an available pack is
    // tried, and none once the starter pack was bought.
    const std::vector<Case> cases{
        {"nothing due", [](FakeOffers&) {}, {"high turn", "low turn"}, 0},
        {"high pack takes its turn", [](FakeOffers& o) { o.highShows = true; }, {"high turn"}, 1},
        {"low pack takes its turn", [](FakeOffers& o) { o.lowShows = true; }, {"high turn", "low turn"}, 1},
        {"christmas bonus", [](FakeOffers& o) { o.christmas = o.christmasShows = true; }, {"christmas"}, 1},
        {"christmas bonus shows nothing", [](FakeOffers& o) { o.christmas = true; }, {"christmas"}, 0},
        {"black friday first",
         [](FakeOffers& o) { o.blackFriday = o.blackFridayShows = o.christmas = o.christmasShows = true; },
         {"black friday"},
         1},
        {"black friday shows nothing", [](FakeOffers& o) { o.blackFriday = true; }, {"black friday"}, 0},
        {"starter pack alone", [](FakeOffers& o) { o.starterCanShow = o.starterShows = true; }, {"starter show"}, 1},
        {"starter pack shows nothing", [](FakeOffers& o) { o.starterCanShow = true; }, {"starter show"}, 0},
        {"starter pack bought, high pack skipped",
         [](FakeOffers& o) {
             // The high pack is both available and willing to show, so only the purchase can
             // explain its absence from the trace.
             o.starterCanShow = o.starterShows = o.starterBought = true;
             o.highAvailable = o.highShows = true;
         },
         {"starter show"},
         1},
        {"starter pack, then the high pack",
         [](FakeOffers& o) { o.starterCanShow = o.starterShows = o.highAvailable = o.highShows = true; },
         {"starter show", "high turn"},
         2},
        {"starter pack, then a high pack with nothing to show",
         [](FakeOffers& o) { o.starterCanShow = o.starterShows = o.highAvailable = true; },
         {"starter show", "high turn"},
         1},
        {"starter pack, then the low pack",
         [](FakeOffers& o) { o.starterCanShow = o.starterShows = o.lowAvailable = o.lowShows = true; },
         {"starter show", "low turn"},
         2},
        {"starter pack showing nothing, then the low pack",
         [](FakeOffers& o) { o.starterCanShow = o.lowAvailable = o.lowShows = true; },
         {"starter show", "low turn"},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeOffers fresh;
        // The chain holds the address of this member, so the fake is reset in place by assignment.
        // That clears the switches, the trace and the kept actions of the previous row while the
        // pointer stays valid.
        offers = std::move(fresh);
        offers.oocShows = true;
        c.configure(offers);
        Run();
        ASSERT_TRUE(Hidden());
        // Closing the out-of-coin offer without a purchase is what starts the follow-ups.
        offers.onClose();
        for (int i = 0; i < c.closes; ++i) {
            // Checked before each close: the popup must not show through between two offers, for
            // instance while the high pack is up after the starter pack.
            EXPECT_TRUE(Hidden()) << "still behind offer " << i + 1;
            offers.ClosePending();
        }
        // Catches a row whose number of closes is too low, where an offer would still be waiting.
        EXPECT_FALSE(offers.pending) << "an offer is still up";
        std::vector<std::string> expected{"starter init", "ooc heart"};
        expected.insert(expected.end(), c.trace.begin(), c.trace.end());
        EXPECT_EQ(offers.trace, expected);
        // Also leaves the shared group visible and taking input, so the next row's check that it
        // was hidden means something.
        EXPECT_TRUE(Restored());
    }
}

TEST_F(OutOfCoinChainTest, TheGameServicesHaveNothingDueAndAPopupWithoutAGroupIsNoFault) {
    // Without a fake the chain falls back to the game's own services.
    OutOfCoinChain::SetOffers(nullptr);
    OutOfCoinChain::Run("booster", group);
    EXPECT_EQ(group->alpha(), 1.f);
    EXPECT_TRUE(group->interactable());
    EXPECT_EQ(Metricove::Data().IAPPlacement, IAPPlacement::trigger_screen) << "the shop is the last resort";

    OutOfCoinChain::SetOffers(&offers);
    offers.oocShows = true;
    // The null group only leaves nothing to hide or fade; the offers must still be asked in the
    // usual order, as the trace shows.
    OutOfCoinChain::Run("revive", nullptr);
    offers.onClose();
    EXPECT_EQ(offers.trace, (std::vector<std::string>{"starter init", "ooc revive", "high turn", "low turn"}));
}

}  // namespace
