// The anniversary deal's popup on its code-built template: reward cells bound by name and scaled by
// how many kinds a frame holds, the buy button and its price, the lock marks, gift claims (one per
// showing), the reopening after a gift's presentation, the home-input block that bridges it, and
// closing.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ads/MediationManager.h"
#include "analytics/Metricove.h"
#include "framework/events/GameConst.h"
#include "framework/events/IAPProxy.h"
#include "ui_kit/frames/FrameManager.h"
#include "home/screen/HomeFrame.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/services/store/ProductButton.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "shop/ButtonIAPSupport.h"
#include "shop/IAPManager.h"
#include "shop/deals/anniversary/Anniversary1Plus2Configs.h"
#include "shop/deals/anniversary/Anniversary1Plus2Fixture.h"
#include "shop/deals/anniversary/Anniversary1Plus2Manager.h"
#include "shop/deals/anniversary/Anniversary1Plus2Payload.h"
#include "shop/deals/anniversary/ui/Anniversary1Plus2Popup.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/KitTooltipManager.h"

namespace test {
namespace {

using platform::DateTime;
using platform::DeviceClock;
using platform::TimeSpan;
using platform::Vector3;
using StageType = Anniversary1Plus2RewardStageType;
using Popup = Anniversary1Plus2Popup;

// The one product id in these tests that belongs to the offer. Stage() gives it to the paid stage
// alone, and the purchase, the buy button and the store's price answer are all matched against it.
const char* const PaidProduct = "puzzle.tanglory.mirthwind.anniversary_1plus2_2";

// A stage may hold several of these. The popup adds up equal kinds across them, so 500 coins in
// one preview and 200 in the next are shown as 700.
RewardPreview Preview(std::vector<Reward> rewards) {
    RewardPreview preview;
    preview.rewards = std::move(rewards);
    return preview;
}

// The segment is fixed at 2 to agree with the Strategy(2, ...) in SetUp. Product id and price are
// filled for the paid stage only; a gift stage keeps the defaults, as there is nothing to buy.
Anniversary1Plus2RewardStage Stage(StageType type, std::vector<RewardPreview> previews) {
    Anniversary1Plus2RewardStage stage;
    stage.segment = 2;
    stage.stageType = type;
    if (type == StageType::Paid) {
        stage.productId = PaidProduct;
        stage.defaultPrice = "$9.99";
    }
    stage.packName = std::string("anniversary_2_") + ToString(type);
    stage.rewards = std::move(previews);
    return stage;
}

// A segment-2 player inside an active cycle window whose session started at this home show:
// paid 1000 coins, gift 0 two brooms, gift 1 50 coins.
class Anniversary1Plus2PopupTest : public Anniversary1Plus2SessionFixture {
  protected:
    // The base set-up runs first, then the three stages are configured, and the session starts
    // last, so it starts with the offer already in place.
    void SetUp() override {
        Anniversary1Plus2SessionFixture::SetUp();
        Configure({Strategy(2, {Stage(StageType::Paid, {Preview({Reward(Reward::Type::Coins, 1000)})}),
                                Stage(StageType::Free1, {Preview({Reward(Reward::Type::Clean, 2)})}),
                                Stage(StageType::Free2, {Preview({Reward(Reward::Type::Coins, 50)})})})});
        StartFreshSession();
    }
    void TearDown() override {
        // Static events: removed whatever the test's outcome.
        GameConst::OnHomeBlockInput.Remove(onBlock);
        // Both delegates capture the fixture, so one left subscribed would call into a destroyed
        // object during a later test. Most tests never subscribe them, and the removal runs for
        // those as well.
        GameConst::OnHomeUnblockInput.Remove(onUnblock);
        for (platform::GameObject* object : objects) platform::Object::DestroyImmediate(object);
        Anniversary1Plus2SessionFixture::TearDown();
    }

    // Returns a reference into the live configuration, so assigning to its rewards changes what
    // the next opened popup shows. A missing type throws, which fails the test at once rather than
    // handing back some other stage.
    Anniversary1Plus2RewardStage& StageOf(StageType type) {
        for (Anniversary1Plus2RewardStage& stage : *configs->strategies->front().rewardStages)
            if (stage.stageType == type) return stage;
        throw std::logic_error("no stage");
    }
    // Pushes the popup through the frame manager and lets two frames pass so that its show has
    // run. The pointer is not owned by the caller and can be null, which is why the tests assert
    // on it first.
    Popup* Open() {
        Popup::RegisterTemplate();
        Popup* popup = FrameManager::Instance()->Push<Popup>();
        engine->RunFrames(2);
        return popup;
    }
    // Looks at the object's own active flag, not at its parents. Null counts as not shown, so a
    // false answer alone does not prove that a part is bound; tests that expect a hidden part
    // assert the binding beforehand.
    static bool Shown(const platform::GameObject* object) { return object && object->activeSelf(); }
    template <class T>
    static bool Shown(const platform::Ref<T>& component) {
        return component && component->gameObject().activeSelf();
    }
    static PurchaseSuccessPopup* Presentation() {
        return FrameManager::Instance()->CheckShowingFrame<PurchaseSuccessPopup>();
    }
    // What the presentation does when the player taps it away in the home screen: it hides (its hide
    // callback runs) and then reports its end.
    void EndPresentation() {
        // A failed ASSERT leaves this helper but not the calling test, which then goes on and
        // fails at its next expectation about the popup.
        PurchaseSuccessPopup* shown = Presentation();
        ASSERT_NE(shown, nullptr);
        // The finish callback is copied out before the hide, because it has to run after it: the
        // hide takes the home-input block, and the finish decides between reopening the popup and
        // ending the flow.
        std::function<void()> finish = shown->ActionOnFinishSplash();
        shown->Hide(nullptr, true);
        ASSERT_TRUE(finish);
        finish();
        engine->RunFrames(2);
    }
    // Calls the deal's purchase hook directly, past the store and the popup's button. A test that
    // also needs the popup's own reaction to the store calls OnPurchaseComplete before this.
    void Buy() {
        ASSERT_TRUE(manager->OnIAPHandleBought(PaidProduct, IAPProxy{}));
        engine->RunFrames(2);
    }
    static int32_t Coins() { return GameData::Instance()->Coin(); }
    // Objects made here are remembered and destroyed in TearDown, before the base fixture goes
    // down, even when a test stops at a failed ASSERT.
    platform::GameObject* Make(const std::string& name) {
        platform::GameObject* object = platform::GameObject::Create(name);
        objects.push_back(object);
        return object;
    }

    // Counts the home screen's input blocks and releases from here on.
    void CountHomeInputBlocks() {
        GameConst::OnHomeBlockInput.Add(onBlock);
        GameConst::OnHomeUnblockInput.Add(onUnblock);
    }

    std::vector<platform::GameObject*> objects;
    int blocks = 0;
    int unblocks = 0;
    // Kept as members because TearDown has to remove the same delegates that CountHomeInputBlocks
    // added.
    platform::Delegate<HomeBlockInputArgs> onBlock{[this](HomeBlockInputArgs) { ++blocks; }};
    platform::Delegate<HomeUnblockInputArgs> onUnblock{[this](HomeUnblockInputArgs) { ++unblocks; }};
};

// ---------------------------------------------------------------- reward cells

TEST_F(Anniversary1Plus2PopupTest, CellsShowEachKindHeldWithAnIconScaleByTheFrameKindCount) {
    // The template's coin range runs from 1.3 (one kind) to 0.8 (five kinds).
    struct Case {
        const char* name;
        std::vector<RewardPreview> rewards;
        std::vector<const char*> shown;
        // The scale moves in four equal steps from one kind to five: 1.3 - 0.5 * (kinds - 1) / 4.
        // Three kinds give 1.3 - 0.25 = 1.05. In the last case the zero-amount heart is not
        // counted; as a second kind it would bring the scale to 1.175.
        float coinScale;
        const char* coinText;
    };
    const Case cases[] = {
        {"coins only, over two previews", {Preview({Reward(Reward::Type::Coins, 500)}), Preview({Reward(Reward::Type::Coins, 200)})},
         {"CoinItem"}, 1.3f, "700"},
        {"three kinds",
         {Preview({Reward(Reward::Type::Coins, 300), Reward(Reward::Type::AddSlot, 1), Reward(Reward::Type::MagicBox, 2)})},
         {"CoinItem", "HammerItem", "ScissorItem"}, 1.05f, "300"},
        {"all five kinds",
         {Preview({Reward(Reward::Type::Coins, 300), Reward(Reward::Type::HeartTime, 60), Reward(Reward::Type::Clean, 1),
                   Reward(Reward::Type::AddSlot, 1), Reward(Reward::Type::MagicBox, 1)})},
         {"CoinItem", "HeartTimeItem", "BroomItem", "HammerItem", "ScissorItem"}, 0.8f, "300"},
        {"a kind of zero amount counts for nothing",
         {Preview({Reward(Reward::Type::Coins, 40), Reward(Reward::Type::HeartTime, 0)})}, {"CoinItem"}, 1.3f, "40"},
    };
    Popup* popup = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The stage is rewritten before the popup opens, so each showing is built from its own
        // case's rewards.
        StageOf(StageType::Paid).rewards = c.rewards;
        popup = Open();
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(popup->paidRewardDisplay);
        Popup::FixedRewardDisplay& paid = *popup->paidRewardDisplay;
        // The order has to match CellAt's indices, since cell i is compared with names[i].
        const char* names[] = {"CoinItem", "HeartTimeItem", "BroomItem", "HammerItem", "ScissorItem"};
        for (int i = 0; i < Popup::CellCount; ++i) {
            const auto cell = paid.CellAt(i);
            ASSERT_TRUE(*cell.object) << names[i] << " bound by name";
            EXPECT_EQ(cell.object->Get()->name(), names[i]);
            const bool expected = std::find_if(c.shown.begin(), c.shown.end(), [&](const char* n) {
                                      return std::string(n) == names[i];
                                  }) != c.shown.end();
            EXPECT_EQ(Shown(cell.object->Get()), expected) << names[i];
            // A hidden cell must also have its amount text emptied; switching the object off is
            // not enough.
            if (!expected) {
                EXPECT_EQ(cell.amount->Get()->text(), "") << names[i];
            }
        }
        EXPECT_EQ(paid.coinAmount->text(), c.coinText);
        ASSERT_TRUE(paid.coinIcon);
        EXPECT_NEAR(paid.coinIcon->transform().localScale().x, c.coinScale, 1e-5f);
        // The paid frame's cells are its own: the gift frames show their own stages.
        EXPECT_TRUE(Shown(popup->firstBonusRewardDisplay->broomObject.Get()));
        // The gift stages are the same in all the cases, two brooms and 50 coins, so a change here
        // would mean that paid rewards had leaked into a gift frame.
        EXPECT_FALSE(Shown(popup->firstBonusRewardDisplay->coinObject.Get()));
        EXPECT_EQ(popup->secondBonusRewardDisplay->coinAmount->text(), "50");
        popup->Hide(nullptr, true);
    }
}

TEST_F(Anniversary1Plus2PopupTest, AZeroScaleRangeCountsAsUnitScale) {
    const Popup::RewardIconScaleRange zero{};
    EXPECT_EQ(Popup::InterpolateScale(zero, 3), Vector3(1.f, 1.f, 1.f));
    // The zero start is read as 1, so three kinds lie halfway between 1 and 2: 1 + (2 - 1) * 2 / 4
    // = 1.5. Taken literally, the zero would give 1.0.
    const Popup::RewardIconScaleRange half{{0.f, 0.f, 0.f}, {2.f, 2.f, 2.f}};
    EXPECT_EQ(Popup::InterpolateScale(half, 3), Vector3(1.5f, 1.5f, 1.5f)) << "one end zero: from (1, 1, 1)";
    const Popup::RewardIconScaleRange range{{1.f, 1.f, 1.f}, {0.f, 0.f, 0.f}};
    EXPECT_EQ(Popup::InterpolateScale(range, 9), Vector3(1.f, 1.f, 1.f)) << "counts above five are five";
}

// ---------------------------------------------------------------- buy button, locks and claims

TEST_F(Anniversary1Plus2PopupTest, BeforeThePurchaseAGiftTapShakesTheFrameAndShowsTheLockTooltip) {
    Popup* popup = Open();
    ASSERT_NE(popup, nullptr);
    KitButton* buy = popup->btnIap.front().Get();
    EXPECT_TRUE(Shown(popup->btnIap.front()));
    // The button's product id comes from the paid stage; it is what ties a tap on the button to
    // this offer's purchase.
    EXPECT_EQ(buy->GetComponent<platform::ProductButton>()->productId, PaidProduct);
    // The twin's binding is asserted first, because the next check would also pass for a part that
    // was never found.
    ASSERT_TRUE(popup->btnIapDisabled) << "bound by name";
    EXPECT_FALSE(Shown(popup->btnIapDisabled));
    ASSERT_TRUE(popup->firstFreeLock);
    ASSERT_TRUE(popup->secondFreeLock);
    EXPECT_TRUE(Shown(popup->firstFreeLock.Get()));
    EXPECT_TRUE(Shown(popup->secondFreeLock.Get()));
    EXPECT_TRUE(MediationManager::IsShowingAds);

    // The frames count from the paid one: the second frame is gift 0 and the third is gift 1. A
    // tap on the second must therefore shake that frame's animator and leave the third's alone.
    popup->btnSecondFrame->OnClicked.Invoke();
    EXPECT_TRUE(popup->btnSecondFrameAnimator->GetBool(Popup::ShakeTrigger));
    EXPECT_FALSE(popup->btnThirdFrameAnimator->GetBool(Popup::ShakeTrigger));
    EXPECT_EQ(KitTooltipManager::Shown().size(), 1u);
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(Payload()->claimedFreeMask, 0);
    EXPECT_TRUE(popup->gameObject().activeSelf()) << "a refused claim keeps the popup";
    // A refused tap does not use up the showing's single claim, so a gift can still be claimed
    // from the same popup once it is unlocked.
    EXPECT_FALSE(popup->IsClicked());
    popup->OnClose();
}

// Follows one offer to its end. Coins go from 0 to 1000 with the purchase and to 1050 with gift 1;
// the claimed mask goes from 0 to 2 and then to 3, at which point the payload is finalized.
TEST_F(Anniversary1Plus2PopupTest, BuyClaimReopenAndTheLastClaimFinalizes) {
    Popup* popup = Open();
    ASSERT_NE(popup, nullptr);
    platform::GameObject* home = Make("Home");
    home->AddComponent<HomeFrame>();
    CountHomeInputBlocks();

    // The store's answer: the button hides the popup, the deal's hook grants and presents.
    popup->OnPurchaseComplete(platform::StoreProduct{});
    // The store's answer hides the popup by itself. Nothing has been granted at this point; the
    // coins come with the hook called next.
    EXPECT_FALSE(popup->gameObject().activeSelf());
    Buy();
    EXPECT_EQ(Coins(), 1000);
    EndPresentation();
    EXPECT_EQ(blocks, 1) << "the presentation's hiding blocks the home input";
    ASSERT_TRUE(popup->gameObject().activeSelf()) << "gifts wait: the popup reopens";
    EXPECT_EQ(Metricove::Data().IAPPlacement, IAPPlacement::home_popup);
    // The block taken when the presentation hid lasts until the popup is showing again, so the
    // home screen accepts no taps in between. Blocks and releases have to balance, or the home
    // screen would stay locked.
    EXPECT_EQ(unblocks, 1) << "released by the reopened popup's show";
    EXPECT_FALSE(Popup::IsHomeInputBlockPending());
    EXPECT_FALSE(Shown(popup->btnIap.front()));
    EXPECT_TRUE(Shown(popup->btnIapDisabled));
    EXPECT_FALSE(Shown(popup->firstFreeLock.Get()));
    EXPECT_FALSE(Shown(popup->secondFreeLock.Get()));

    // The second gift first, tapped twice: one claim.
    popup->btnThirdFrame->OnClicked.Invoke();
    popup->btnThirdFrame->OnClicked.Invoke();
    // The call answers true although gift 0 is not granted by it: the balance of 1050 and the mask
    // of 2 below show that only gift 1 was claimed. True here means that the tap was handled.
    EXPECT_TRUE(popup->TryClaimFreeReward(0)) << "a claim under way swallows further taps";
    engine->RunFrames(2);
    EXPECT_EQ(Coins(), 1050);
    // Bit i of the mask stands for gift i, so gift 1 alone gives 2, and both gifts give 1 + 2 = 3.
    EXPECT_EQ(Payload()->claimedFreeMask, 2);
    EXPECT_FALSE(popup->gameObject().activeSelf());
    EXPECT_FALSE(MediationManager::IsShowingAds);
    EndPresentation();
    ASSERT_TRUE(popup->gameObject().activeSelf()) << "gift 0 still waits";
    EXPECT_FALSE(Shown(popup->btnThirdFrame)) << "claimed: replaced by its disabled twin";
    EXPECT_TRUE(Shown(popup->btnThirdFrameDisabled));
    EXPECT_TRUE(Shown(popup->btnSecondFrame));
    // The claim-under-way state belongs to one showing. After the reopening the remaining gift
    // must accept taps again, or the offer could not be completed.
    EXPECT_TRUE(popup->btnSecondFrame->UiButton()->interactable());

    popup->btnSecondFrame->OnClicked.Invoke();
    engine->RunFrames(2);
    EXPECT_TRUE(Payload()->finalized);
    EXPECT_EQ(Payload()->claimedFreeMask, 3);
    // The counters have been running since the purchase, so the last presentation is measured
    // against their present values: exactly one more block and one more release.
    const int blocksBefore = blocks, unblocksBefore = unblocks;
    EndPresentation();
    EXPECT_FALSE(popup->gameObject().activeSelf()) << "nothing waits: no reopening";
    EXPECT_EQ(blocks, blocksBefore + 1);
    EXPECT_EQ(unblocks, unblocksBefore + 1) << "the deal's flow end releases the block";
    EXPECT_FALSE(Popup::IsHomeInputBlockPending());
}

TEST_F(Anniversary1Plus2PopupTest, TheDefaultPriceStandsUntilTheStoreAnswersForTheProductOnShow) {
    Popup* popup = Open();
    ASSERT_NE(popup, nullptr);
    platform::Text* label = popup->btnIap.front()->GetComponent<ButtonIAPSupport>()->GetComponentInChildren<platform::Text>(true);
    EXPECT_EQ(label->text(), "$9.99");
    EXPECT_TRUE(popup->IsPendingPriceRefresh());

    // Both products carry the same price and metadata and differ in id alone, so it is the id that
    // decides whether the label changes.
    const auto product = [](const std::string& id) {
        platform::StoreProduct p;
        p.definition.id = id;
        p.hasMetadata = true;
        p.metadata.localizedPriceString = "$7.49";
        p.metadata.isoCurrencyCode = "USD";
        return p;
    };
    const std::vector<platform::StoreProduct> other{product("puzzle.tanglory.mirthwind.other")};
    IAPManager::ProductsFetched.Invoke(other);
    EXPECT_EQ(label->text(), "$9.99") << "another product's answer";
    EXPECT_TRUE(popup->IsPendingPriceRefresh());
    const std::vector<platform::StoreProduct> ours{product(PaidProduct)};
    IAPManager::ProductsFetched.Invoke(ours);
    // Looks for the digits only, which leaves the exact formatting of the localized price open. A
    // matching answer also ends the wait for a price.
    EXPECT_NE(label->text().find("7.49"), std::string::npos) << label->text();
    EXPECT_FALSE(popup->IsPendingPriceRefresh());
    popup->OnClose();
    engine->RunFrames(2);
    // With the product id cleared on hiding, a hidden popup has nothing left to match a late store
    // answer against.
    EXPECT_TRUE(popup->CurrentProductId().empty()) << "a hidden popup forgets the product";
}

// ---------------------------------------------------------------- closing

TEST_F(Anniversary1Plus2PopupTest, ClosingSettlesAnExpiredOfferOnlyWhenNoGiftWaits) {
    // One row per outcome of closing after expiry. The finalized column also gives the expected
    // pending state, which is its opposite.
    struct Case {
        const char* name;
        bool bought;
        bool finalized;
    };
    const Case cases[] = {
        {"expired, not bought", false, true},
        {"expired, bought, gifts waiting for the end step", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.bought) {
            Buy();
            EndPresentation();
            // Ending the purchase's presentation reopens the popup for the waiting gifts. That
            // showing is hidden here so that the close below acts on one opened after the expiry.
            if (Popup* reopened = FrameManager::Instance()->CheckShowingFrame<Popup>()) reopened->Hide(nullptr, true);
        }
        DeviceClock::SetUtcNow(Now0 + TimeSpan::FromHours(24));
        // The clock jump alone changes nothing in the manager; it needs frames to notice that the
        // time has run out. The assertion that follows confirms it did before the popup is opened.
        engine->RunFrames(70);
        ASSERT_TRUE(manager->HasPendingExpiredOffer());
        Popup* popup = Open();
        ASSERT_NE(popup, nullptr);
        popup->OnClose();
        popup->OnClose();  // a second tap of the same showing does nothing more
        engine->RunFrames(2);
        EXPECT_FALSE(popup->gameObject().activeSelf());
        EXPECT_FALSE(MediationManager::IsShowingAds);
        // Closing settles the unbought offer. With gifts still unclaimed it leaves the payload
        // open, since finalizing here would take away rewards the player has already earned by
        // buying.
        EXPECT_EQ(Payload()->finalized, c.finalized);
        EXPECT_EQ(manager->HasPendingExpiredOffer(), !c.finalized);
        // Replaces the expired session, so that the next case starts with an offer that can still
        // be bought.
        StartFreshSession();
    }
}

}  // namespace
}  // namespace test
