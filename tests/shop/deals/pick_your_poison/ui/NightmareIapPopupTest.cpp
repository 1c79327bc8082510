// The pick-your-poison popup built from its template: picking and un-picking with the flying
// copies and the tap lock, the buy buttons, the price fallback, the countdown and every way the
// popup hides.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/util/TextFormatUtils.h"
#include "platform/services/Services.h"
#include "platform/services/store/EmbeddedStoreService.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "shop/deals/pick_your_poison/ui/NightmareIapPopupFixture.h"
#include "shop/deals/pick_your_poison/ui/NightmareIapSlotView.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/widgets/ResourcesItem.h"

namespace {

using namespace test;
using Type = Reward::Type;

// Adds to the shared popup fixture a counter on the popup's static hidden event, plus helpers that
// press the real toolkit buttons and read back what the slots show. The tests open the popup, tap
// it or move the clock, and then compare three views of the same state: the widgets, the saved
// text and the static services. Pick() comes before Open() where a test wants the popup to start
// with offers already picked.
class NightmareIapPopupTest : public NightmareIapPopupFixture {
  protected:
    // The counter goes on after the base set-up and comes off before the base tear-down. The event
    // is static while the delegate captures this fixture, so a counter left behind would be called
    // on a destroyed object.
    void SetUp() override {
        NightmareIapPopupFixture::SetUp();
        NightmareIapPopup::OnPopupHidden.Add(hiddenCounter);
    }
    void TearDown() override {
        NightmareIapPopup::OnPopupHidden.Remove(hiddenCounter);
        NightmareIapPopupFixture::TearDown();
    }

    // A tap as the player makes it: refused by the toolkit button while it is not interactable.
    static void Tap(const platform::Ref<NightmareIapSlotView>& view) {
        view->button->gameObject().GetComponent<platform::Button>()->Press();
    }
    static void Tap(const platform::Ref<KitButton>& button) {
        button->gameObject().GetComponent<platform::Button>()->Press();
    }
    static bool Tappable(const platform::Ref<NightmareIapSlotView>& view) {
        return view->button->gameObject().GetComponent<platform::Button>()->interactable();
    }
    static bool Dimmed(const platform::Ref<NightmareIapSlotView>& view) { return view->canvasGroup->alpha() < 1.f; }
    // The reward a slot shows, or none.
    static std::optional<Reward> Shows(const platform::Ref<NightmareIapSlotView>& view) {
        // Emptiness is reported as nullopt, so a test can compare an empty slot and a filled one
        // with the same macro. The reward is rebuilt from the item's last type and shown amount,
        // which checks the display rather than the stored pick.
        if (!view->HasReward()) return std::nullopt;
        return Reward(view->Item()->LastType(), view->Item()->GetShown().amount);
    }
    static bool Shown(const platform::Ref<KitButton>& button) { return button->gameObject().activeSelf(); }

    int hidden = 0;
    // Kept as a member because Add and Remove must be given the same delegate.
    platform::Delegate<> hiddenCounter{[this] { ++hidden; }};
};

TEST_F(NightmareIapPopupTest, PickingMovesRewardsBetweenTheRowsWithOneMovePerTapLock) {
    Pick({3});
    NightmareIapPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->gameObject().activeSelf());
    EXPECT_EQ(Shows(popup->pickedSlots[0]), Reward(Type::Clean, 4));
    EXPECT_EQ(Shows(popup->waitingSlots[3]), std::nullopt) << "a picked slot leaves its offer empty";
    EXPECT_FALSE(Tappable(popup->waitingSlots[3]));

    // Two taps in one lock: only the first counts.
    Tap(popup->waitingSlots[0]);
    // No PastTapLock() separates this tap from the one before, so offer 1 stays where it is: the
    // picks go from {3} to {3, 0} and one copy is in the air.
    Tap(popup->waitingSlots[1]);
    EXPECT_EQ(Picked(), (std::vector<int32_t>{3, 0}));
    EXPECT_EQ(popup->FlyingCount(), 1u);
    PastTapLock();
    EXPECT_EQ(popup->FlyingCount(), 0u) << "the copy lands and goes";
    // Two picks are not enough to buy, so the disabled button stands in place of the live one.
    EXPECT_FALSE(Shown(popup->buyButton));
    EXPECT_TRUE(Shown(popup->buyDisabledButton));

    // The third pick lands in position 2; the offers left are dimmed and shut.
    Tap(popup->waitingSlots[5]);
    EXPECT_EQ(Picked(), (std::vector<int32_t>{3, 0, 5}));
    // Picked slots follow the order of picking, not the offer number: in {3, 0, 5} position 2
    // holds offer 5.
    EXPECT_EQ(Shows(popup->pickedSlots[2]), Reward(Type::MagicBox, 8));
    for (int slot : {1, 2, 4}) {
        SCOPED_TRACE(slot);
        EXPECT_TRUE(Dimmed(popup->waitingSlots[slot]));
        EXPECT_FALSE(Tappable(popup->waitingSlots[slot]));
    }
    EXPECT_TRUE(Shown(popup->buyButton));
    EXPECT_FALSE(Shown(popup->buyDisabledButton));
    // Read while the last copy is still flying, so saving does not wait for the landing.
    EXPECT_NE(Stored().find(R"("selected":[3,0,5])"), std::string::npos) << "every change is saved";
    PastTapLock();

    // Sending the first pick back closes the gap and reopens the offers.
    Tap(popup->pickedSlots[0]);
    // Position 0 held offer 3. Taking it out of {3, 0, 5} leaves {0, 5}, so offer 0 moves from
    // position 1 to 0, offer 5 from 2 to 1, and position 2 becomes empty.
    EXPECT_EQ(Picked(), (std::vector<int32_t>{0, 5}));
    EXPECT_EQ(Shows(popup->pickedSlots[0]), Reward(Type::Coins, 1000));
    EXPECT_EQ(Shows(popup->pickedSlots[1]), Reward(Type::MagicBox, 8));
    EXPECT_EQ(Shows(popup->pickedSlots[2]), std::nullopt);
    EXPECT_EQ(Shows(popup->waitingSlots[3]), Reward(Type::Clean, 4));
    EXPECT_FALSE(Dimmed(popup->waitingSlots[1]));
    EXPECT_TRUE(Tappable(popup->waitingSlots[1]));
    EXPECT_FALSE(Shown(popup->buyButton));
    EXPECT_EQ(NightmareIapTrackingService::ActionSequence(), "c,b2,b3");

    // Hiding mid-flight leaves no copy behind and every cell visible.
    popup->OnCloseClicked();
    // The tap lock of the last tap has not been waited out, so hiding itself has to remove the
    // copy. The picks must come through unchanged.
    EXPECT_EQ(popup->FlyingCount(), 0u);
    EXPECT_EQ(Picked(), (std::vector<int32_t>{0, 5}));
}

TEST_F(NightmareIapPopupTest, DisabledButtonPriceFallsBackToTheCatalogueThenTheLiveButton) {
    struct Case {
        const char* name;
        const char* catalogue;
        const char* shown;
    };
    const Case cases[] = {
        {"catalogue price", "4.99", "$4.99"},
        {"no catalogue price: the live button's text", "0", "$7.77"},
    };
    NightmareIapPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteCatalog(c.catalogue);
        // The reset follows the write, so the next use of the default catalogue reads this case's
        // file and not the one loaded for the case before.
        platform::ProductCatalog::ResetDefaultForTests();
        // This text differs from the catalogue's $4.99, so the result tells which source was used.
        // A catalogue price of 0 counts as no price and leads to $7.77.
        popup->buyPriceText->SetText("$7.77");
        // Cleared so that the text of the previous case cannot pass for a fresh result.
        popup->buyDisabledPriceText->SetText("");
        popup->RefreshDisabledPrice();
        EXPECT_EQ(popup->buyDisabledPriceText->text(), c.shown);
    }
}

TEST_F(NightmareIapPopupTest, CountdownTicksAtOnceOnRealTimeAndItsEndHidesOnce) {
    NightmareIapPopup::RegisterTemplate();
    NightmareIapPopup* popup = FrameManager::Instance()->Push<NightmareIapPopup>(
        [](NightmareIapPopup* p) { p->Init(IAPPlacement::home_icon_pack, false); });
    ASSERT_NE(popup, nullptr);
    // From day 7, 12:00 to day 13, 00:00 is five and a half days. No frame has run since the push,
    // so the text must have been written while showing.
    EXPECT_EQ(popup->timerText->text(), TextFormatUtils::FormatTimerDefault(Utc(13, 0) - Utc(7, 12)))
        << "the first tick comes with the showing";
    EXPECT_TRUE(MediationManager::IsShowingAds);
    EXPECT_EQ(Metricove::Data().IAPPlacement, IAPPlacement::home_icon_pack);
    EXPECT_TRUE(NightmareIapTrackingService::IsOpen());

    platform::DeviceClock::SetUtcNow(Utc(13, 0) - TimeSpan::FromSeconds(90));
    // Sixty-one frames are enough for another tick of the countdown. With 90 seconds left it reads
    // 01:30, and 01:29 is accepted in case a second passes on the way.
    Frames(61);
    EXPECT_TRUE(popup->gameObject().activeSelf());
    const std::string late = popup->timerText->text();
    EXPECT_TRUE(late == "01:30" || late == "01:29") << late;

    platform::DeviceClock::SetUtcNow(Utc(13, 0));
    // The clock now stands exactly on the end, where the time left is zero; the next tick has to
    // hide the popup.
    Frames(61);
    EXPECT_FALSE(popup->gameObject().activeSelf());
    EXPECT_FALSE(MediationManager::IsShowingAds);
    EXPECT_FALSE(NightmareIapTrackingService::IsOpen());
    EXPECT_FALSE(NightmareIapPopup::LastHideWasPurchase());
    // Both calls reach a popup that is already hidden, so neither may raise the hidden event
    // again.
    popup->Hide();
    popup->OnCloseClicked();
    EXPECT_EQ(hidden, 1) << "one hide per showing";
}

TEST_F(NightmareIapPopupTest, OpeningAnOfferThatCannotStayHidesAtOnce) {
    struct Case {
        const char* name;
        bool available;
        DateTime now;
    };
    const Case cases[] = {
        {"offer not available", false, Utc(7, 12)},
        {"no time left", true, Utc(13, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hidden = 0;
        // Both conditions are set in each case so that one refusal is tested at a time: the first
        // row has days left but no offer, the second has an offer with zero time left.
        NightmareIapService::OverrideAvailabilityForTests(c.available);
        platform::DeviceClock::SetUtcNow(c.now);
        NightmareIapPopup* popup = Open();
        // A refused opening still returns the popup object; the refusal shows in its inactive
        // state and in the hidden event.
        ASSERT_NE(popup, nullptr);
        EXPECT_FALSE(popup->gameObject().activeSelf());
        EXPECT_EQ(hidden, 1);
        EXPECT_FALSE(MediationManager::IsShowingAds);
        EXPECT_FALSE(NightmareIapTrackingService::IsOpen()) << "nothing reported as opened";
        EXPECT_FALSE(popup->IsTimerRunning());
    }
}

TEST_F(NightmareIapPopupTest, TimeCountsAsCheatedOnlyWithTrustedTimeOutsideTheSaleWindow) {
    EXPECT_FALSE(NightmareIapPopup::IsTimeCheated()) << "no trusted time yet";
    struct Case {
        const char* name;
        DateTime trusted;
        bool cheated;
    };
    // The window includes its start and excludes its end: day 6 at 00:00 is fine, day 13 at 00:00
    // already counts as cheated.
    const Case cases[] = {
        {"at the window's start", Utc(6, 0), false},
        {"inside", Utc(10, 8), false},
        {"before the window", Utc(5, 23), true},
        {"at the window's end", Utc(13, 0), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Trusted(c.trusted);
        EXPECT_EQ(NightmareIapPopup::IsTimeCheated(), c.cheated);
    }
}

TEST_F(NightmareIapPopupTest, TheBuyButtonStartsTheStorePurchaseOnlyThroughItsGuard) {
    NightmareIapManager* manager = AddManager();
    // Three picks are needed before the live buy button appears at all.
    Pick({4, 0, 2});
    NightmareIapPopup* popup = Open(IAPPlacement::reach_level, true);
    ASSERT_TRUE(Shown(popup->buyButton));

    // One day before the window opens on day 6, so the guard answers the tap with a tooltip and
    // the store hears nothing.
    Trusted(Utc(5, 0));
    Tap(popup->buyButton);
    EXPECT_TRUE(platform::Services::EmbeddedStore().Initiated().empty()) << "trusted time outside the window";
    ASSERT_FALSE(KitTooltipManager::Shown().empty());
    EXPECT_EQ(KitTooltipManager::Shown().back(), "Check your clock");

    Trusted(Utc(8, 0));
    Tap(popup->buyButton);
    // Exactly one purchase: the refused tap left nothing queued behind it.
    ASSERT_EQ(platform::Services::EmbeddedStore().Initiated().size(), 1u);
    EXPECT_EQ(platform::Services::EmbeddedStore().Initiated().front().productId, NightmareIapManager::ProductId);
    EXPECT_EQ(manager->PreparedPlacement(), IAPPlacement::reach_level);
    EXPECT_NE(Stored().find(R"("pendingSelection":[4,0,2])"), std::string::npos) << "the pick is frozen and saved";
}

TEST_F(NightmareIapPopupTest, PurchasesWhileOpenHideItAndTheNextOpeningKeepsThePick) {
    AddManager();
    int finished = 0;
    // Captures a local by reference, hence the Remove at the end of the test.
    platform::Delegate<> finishedCounter{[&finished] { ++finished; }};
    NightmareIapManager::OnRewardFlowFinished.Add(finishedCounter);
    Pick({1, 2, 3});
    NightmareIapPopup* popup = Open();

    // A granted purchase with packs left: the count moves, the popup stays.
    NightmareIapService::FindOrCreatePayload()->purchasedCount = 2;
    NightmareIapManager::OnStateChanged.Invoke();
    EXPECT_TRUE(popup->gameObject().activeSelf());
    // With 2 bought, 3 are left, so the offer holds 5 packs.
    EXPECT_EQ(popup->packsLeftText->text(), "3 packs left");

    // The store's success hides it as a purchase: the reward flow, not the popup, resumes the
    // home flow, and it releases the flow itself when no reward flow starts.
    popup->OnPurchaseComplete(platform::StoreProduct());
    EXPECT_FALSE(popup->gameObject().activeSelf());
    EXPECT_TRUE(NightmareIapPopup::LastHideWasPurchase());
    // The release is looked for after a few frames, which leaves room for it to come later than
    // the hide.
    Frames(3);
    EXPECT_EQ(finished, 1);

    // A delivery reported to the hidden popup is not its showing's: nothing is released.
    popup->OnPurchaseComplete(platform::StoreProduct());
    Frames(3);
    EXPECT_EQ(finished, 1);

    // The second opening gives the same popup object back, so its texts, slots and buttons must be
    // refreshed from the payload and not rely on being newly built.
    ASSERT_EQ(Open(), popup);
    EXPECT_EQ(popup->packsLeftText->text(), "3 packs left");
    // CARainbow is offer 1, the first of the picks {1, 2, 3} made before the purchase.
    EXPECT_EQ(Shows(popup->pickedSlots[0]), Reward(Type::CARainbow, 1));
    EXPECT_TRUE(Shown(popup->buyButton));

    // The offer ends with the last pack: the popup hides.
    NightmareIapService::OverrideAvailabilityForTests(false);
    NightmareIapManager::OnStateChanged.Invoke();
    EXPECT_FALSE(popup->gameObject().activeSelf());
    NightmareIapManager::OnRewardFlowFinished.Remove(finishedCounter);
}

}  // namespace
