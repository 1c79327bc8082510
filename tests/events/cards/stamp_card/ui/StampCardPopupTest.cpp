// The stamp card popup on its shipped template: the footer hint per tier and stamps, the Tier3
// Coins cell, the final rewards' order and their tap, the stamping on real time, and, with a live
// manager on the old album season's first window (1 to 4 August 2026), the claims of its two
// buttons.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "analytics/Metricove.h"
#include "events/EventPayloadStorage.h"
#include "events/cards/CardsFixture.h"
#include "events/cards/ToolTipIAPBonusReward.h"
#include "events/cards/stamp_card/StampCardFlowSupport.h"
#include "events/cards/stamp_card/StampCardManager.h"
#include "events/cards/stamp_card/ui/StampCardPopup.h"
#include "events/cards/stamp_card/ui/StampCardStampView.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Time.h"
#include "platform/services/Services.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/widgets/ResourcesItem.h"

namespace cards_test {
namespace {

using Hint = StampCardPopup::FooterHint;
using T = StampCardTier;

// The base tests build their snapshots by hand from the config, so the popup can be put on any
// tier and stamp count without a running manager. StampCardPopupClaimTest builds on this fixture
// and feeds Open with a manager's snapshot instead.
class StampCardPopupTest : public CardsFixture {
  protected:
    void SetUp() override {
        CardsFixture::SetUp();
        StampCardPopup::RegisterTemplate();
        config = platform::ScriptableObject::CreateInstance<StampCardConfig>();
        config->PopulateGddDefaults();
    }
    void TearDown() override {
        platform::Object::DestroyImmediate(config);
        platform::Templates::Unregister(StampCardPopup::TemplateName);
        CardsFixture::TearDown();
    }

    // `stamps` is the total and already includes `newly`: Card(T::Tier3, 5, 2) is a card at five
    // stamps of which the last two are still to be stamped. `claimed` is a bit mask, not a count,
    // so 1 means the tier's first milestone. The maximum and the milestones come from the config
    // and follow the tier.
    StampCardSnapshot Card(T tier, int32_t stamps, int32_t newly = 0, int32_t claimed = 0) const {
        StampCardSnapshot card;
        card.IsAvailable = card.HasActiveCycle = true;
        card.Tier = tier;
        card.Stamps = stamps;
        card.MaxStamps = config->GetMaxStamps(tier);
        card.NewlyEarnedStampCount = newly;
        card.ClaimedMilestoneMask = claimed;
        card.Milestones = config->GetMilestones(tier);
        card.CycleKey = "test:w1:1";
        return card;
    }
    // The null check uses EXPECT and an early return because gtest's ASSERT macros only work in
    // functions that return void. Callers must therefore do their own ASSERT_NE before they touch
    // the popup.
    StampCardPopup* Open(const StampCardSnapshot& card,
                         StampCardPresentationReason reason = StampCardPresentationReason::Manual) {
        auto* popup = FrameManager::Instance()->GetFrame<StampCardPopup>();
        EXPECT_NE(popup, nullptr);
        if (!popup) return nullptr;
        // The card goes in before Show, so the popup never becomes visible with the card of an
        // earlier opening.
        popup->Initialize(card, reason);
        popup->Show();
        return popup;
    }
    static std::string TextOf(const platform::Ref<platform::Text>& text) {
        return text ? text->text() : "<none>";
    }
    static bool Shown(const platform::GameObject* object) { return object && object->activeSelf(); }
    // The visibility is read from the stamp's parent object, not from the stamp itself. A stamp
    // without a parent counts as hidden.
    static bool FooterStampShown(StampCardPopup& popup) {
        return Shown(popup.footerStamp->transform().parent()
                         ? &popup.footerStamp->transform().parent()->gameObject()
                         : nullptr);
    }
    // Gives the hash of the state that the view's animator is in on layer 0, to be compared with
    // the view's IdleState, StampingState and DoneState.
    static int32_t StateOf(StampCardStampView& view) {
        return view.animator->GetCurrentAnimatorStateInfo(0).fullPathHash;
    }

    StampCardConfig* config = nullptr;
};

// Each row is checked twice: through the static ResolveFooterHint on the bare snapshot, then on an
// opened popup, where the hint must also reach the texts, the stamp and the two footers.
TEST_F(StampCardPopupTest, FooterHintFollowsTheTierAndTheStamps) {
    struct Case {
        T tier;
        int32_t stamps;
        Hint hint;
        const char* lead;
        const char* tail;
        bool stamp;
    };
    // The half way hint needs exactly half of the stamps, not at least half: Tier3 shows it at 3
    // of 6 and is back to CollectAll at 4. Tier1 has 3 stamps and so no half; it goes from
    // CollectAll at 1 straight to JustOneAway at 2. The Completed row keeps the CollectAll texts,
    // which sit in a footer that is hidden by then.
    const Case cases[] = {
        {T::Tier2, 0, Hint::CollectAll, "Collect all", "to win AMAZING rewards!", true},
        {T::Tier2, 1, Hint::CollectAll, "Collect all", "to win AMAZING rewards!", true},
        {T::Tier2, 2, Hint::HalfWay, "Half way!", "", false},
        {T::Tier2, 3, Hint::JustOneAway, "Just 1", "away!", true},
        {T::Tier2, 4, Hint::Completed, "Collect all", "to win AMAZING rewards!", true},
        {T::Tier1, 1, Hint::CollectAll, "Collect all", "to win AMAZING rewards!", true},
        {T::Tier1, 2, Hint::JustOneAway, "Just 1", "away!", true},
        {T::Tier3, 2, Hint::CollectAll, "Collect all", "to win AMAZING rewards!", true},
        {T::Tier3, 3, Hint::HalfWay, "Half way!", "", false},
        {T::Tier3, 4, Hint::CollectAll, "Collect all", "to win AMAZING rewards!", true},
        {T::Tier3, 5, Hint::JustOneAway, "Just 1", "away!", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.tier)) + " with " + std::to_string(c.stamps));
        EXPECT_EQ(StampCardPopup::ResolveFooterHint(Card(c.tier, c.stamps)), c.hint);
        StampCardPopup* popup = Open(Card(c.tier, c.stamps));
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->ShownHint(), c.hint);
        EXPECT_EQ(TextOf(popup->footerLeadText), c.lead);
        EXPECT_EQ(TextOf(popup->footerTailText), c.tail);
        EXPECT_EQ(FooterStampShown(*popup), c.stamp);
        // The instruction footer and the completed footer exclude each other, and the completed
        // header goes with the latter. All three are checked in each row, because a popup used
        // again could keep a part from the row before.
        const bool complete = c.hint == Hint::Completed;
        EXPECT_EQ(Shown(popup->instructionFooter.Get()), !complete);
        EXPECT_EQ(Shown(popup->completedFooter.Get()), complete);
        EXPECT_EQ(Shown(popup->completedHeader.Get()), complete);
        popup->Hide(nullptr, true);
    }
    // Without a snapshot the resolver falls back to the general hint instead of failing, so it can
    // be asked before a card is known.
    EXPECT_EQ(StampCardPopup::ResolveFooterHint(std::nullopt), Hint::CollectAll);
}

TEST_F(StampCardPopupTest, TierThreeCoinsCellShowsOnlyWhileItsMilestoneIsUnclaimed) {
    struct Case {
        T tier;
        int32_t claimed;
        bool shown;
    };
    // All rows hold 3 stamps, so only the tier and the mask decide. A mask of 1 sets the bit of
    // Tier3's first milestone and hides the cell, although the stamps for it are there.
    for (const Case& c : {Case{T::Tier3, 0, true}, Case{T::Tier3, 1, false}, Case{T::Tier1, 0, false},
                          Case{T::Tier2, 0, false}}) {
        SCOPED_TRACE(static_cast<int>(c.tier));
        StampCardPopup* popup = Open(Card(c.tier, 3, 0, c.claimed));
        ASSERT_NE(popup, nullptr);
        ResourcesItem* cell = popup->tierThreeMilestoneReward.Get();
        EXPECT_EQ(cell->gameObject().activeSelf(), c.shown);
        // The content is only checked where the cell is shown; a hidden cell may hold anything.
        // While shown it offers 500 Coins, takes no taps and wears the popup's own coin sprite
        // instead of one chosen for the reward type.
        if (c.shown) {
            EXPECT_EQ(cell->GetShown().type, Reward::Type::Coins);
            EXPECT_EQ(cell->GetShown().amount, 500);
            EXPECT_FALSE(cell->isClickable);
            EXPECT_EQ(cell->iconImage->sprite(), popup->tierThreeCoinSprite);
        }
        popup->Hide(nullptr, true);
    }
}

TEST_F(StampCardPopupTest, FinalRewardsAreOrderedScaledAndOnlyCardPacksOpenTheirTooltip) {
    StampCardPopup* popup = Open(Card(T::Tier1, 1));
    ASSERT_NE(popup, nullptr);
    // The order is part of the expectation: cell i must hold the reward at index i, with the scale
    // beside it. The one card pack, CAGold, comes first, which is why only index 0 may be
    // clickable below.
    const std::vector<std::pair<Reward::Type, float>> expected = {
        {Reward::Type::CAGold, 0.9f},    {Reward::Type::Coins, 1.55f},   {Reward::Type::HeartTime, 1.4f},
        {Reward::Type::MagicBox, 0.83f}, {Reward::Type::AddSlot, 0.83f}, {Reward::Type::Clean, 0.83f}};
    // An ASSERT, since the loop and the later use of index 1 would read past the end of a shorter
    // list.
    ASSERT_EQ(popup->rewardItems.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        ResourcesItem* cell = popup->rewardItems[i].Get();
        EXPECT_TRUE(cell->gameObject().activeSelf()) << i;
        EXPECT_EQ(cell->GetShown().type, expected[i].first) << i;
        EXPECT_FLOAT_EQ(cell->GetShown().scale.x, expected[i].second) << i;
        EXPECT_EQ(cell->isClickable, i == 0) << i;
    }

    // A pack cell opens the tooltip on its pack and reports an inspect; a Coins cell is inert in
    // every part, even after it held a pack.
    ResourcesItem& cell = *popup->rewardItems[1].Get();
    // The cell that held Coins is turned into a pack cell and later back again. That order
    // matters: the second call has to undo everything the first one enabled, not merely leave a
    // fresh cell alone.
    popup->ConfigureRewardInteraction(cell, Reward{Reward::Type::CARuby, 1});
    EXPECT_TRUE(cell.GetComponent<platform::CanvasGroup>()->interactable());
    // OnClick is called directly and so passes by the button and the raycasts. Those flags need
    // their own expectations further down.
    cell.OnClick();
    ToolTipIAPBonusReward* tooltip = popup->cardPackTooltip.Get();
    EXPECT_TRUE(tooltip->IsShowing());
    EXPECT_EQ(tooltip->PackType(), Reward::Type::CARuby);
    EXPECT_EQ(tooltip->Amount(), 1);
    // Hidden by hand, so that the last expectation can only fail through the click on the Coins
    // cell and not through a tooltip left open from here.
    tooltip->Hide();

    popup->ConfigureRewardInteraction(cell, Reward{Reward::Type::Coins, 500});
    EXPECT_FALSE(cell.isClickable);
    EXPECT_FALSE(cell.button->interactable());
    EXPECT_FALSE(cell.GetComponent<platform::CanvasGroup>()->interactable());
    EXPECT_FALSE(cell.GetComponent<platform::CanvasGroup>()->blocksRaycasts());
    EXPECT_FALSE(cell.button->targetGraphic()->raycastTarget());
    cell.isClickable = true;  // even forced, no pack action is left behind
    cell.OnClick();
    EXPECT_FALSE(tooltip->IsShowing());
}

TEST_F(StampCardPopupTest, NewStampsAreStampedOneByOneOnRealTime) {
    // Paused game time: the stamping waits in real time and its animators run unscaled.
    platform::Time::SetTimeScale(0.f);
    // Five stamps with two new ones: indices 0 to 2 are drawn as done from the start, 3 and 4 wait
    // to be stamped, and 5 stays empty.
    StampCardPopup* popup = Open(Card(T::Tier3, 5, 2));
    ASSERT_NE(popup, nullptr);
    std::vector<StampCardStampView*> views;
    for (auto& ref : popup->stampViews) views.push_back(ref.Get());
    ASSERT_EQ(views.size(), 6u);
    auto done = [&](int i) { return StateOf(*views[i]) == StampCardStampView::DoneState(); };
    auto stamping = [&](int i) { return StateOf(*views[i]) == StampCardStampView::StampingState(); };
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(done(i)) << i;
    for (int i = 3; i < 6; ++i) EXPECT_EQ(StateOf(*views[i]), StampCardStampView::IdleState()) << i;
    EXPECT_TRUE(popup->IsStamping());

    // The start is taken once, right after the popup opens, and each later time is measured from
    // it. The expected values are therefore running sums and not the length of a single wait.
    const double start = platform::Time::realtimeSinceStartupAsDouble();
    // RunUntil gives up after 600 frames, so a stamping that never ends fails the test instead of
    // hanging it.
    auto elapsedUntil = [&](const std::function<bool()>& condition) {
        EXPECT_TRUE(engine->RunUntil(condition, 600));
        return platform::Time::realtimeSinceStartupAsDouble() - start;
    };
    // Each wait ends in the first frame at or after its time: never earlier, at most a frame late.
    auto expectAfterWaits = [](double elapsed, double expected, int waits) {
        EXPECT_GE(elapsed, expected - 1e-6);
        // Each wait can overshoot by up to one frame and the overshoots add up; one more frame is
        // allowed for noticing the change. With 3 waits and 1.3 s expected, anything up to 1.3 +
        // 4/60, about 1.367 s, passes.
        EXPECT_LE(elapsed, expected + (waits + 1) / 60.0);
    };
    expectAfterWaits(elapsedUntil([&] { return stamping(3); }), 0.5, 1);
    EXPECT_FALSE(stamping(4));
    // The fourth stamp's 0.6 s, then the 0.2 s between stamps.
    expectAfterWaits(elapsedUntil([&] { return stamping(4); }), 0.5 + 0.6 + 0.2, 3);
    // No gap follows the last stamp, so the end comes 0.6 s after it starts: 0.5 + 0.6 + 0.2 + 0.6
    // = 1.9 s in all.
    expectAfterWaits(elapsedUntil([&] { return !popup->IsStamping(); }), 0.5 + 0.6 + 0.2 + 0.6, 4);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(done(i)) << i;
    // The sixth stamp may be hidden or shown empty, but it must not be both visible and done.
    EXPECT_FALSE(views[5]->gameObject().activeSelf() && done(5));
    // Filled stamps draw above empty ones.
    EXPECT_LT(views[5]->transform().GetSiblingIndex(), views[0]->transform().GetSiblingIndex());
    // The time scale is static and outlives the popup, so it is put back for the tests that
    // follow.
    platform::Time::SetTimeScale(1.f);
}

// With no newly earned stamps there is nothing to play: the states are read straight after Show,
// without running a frame.
TEST_F(StampCardPopupTest, ACardWithoutNewStampsIsDrawnAtOnceWithItsSlotsForTheTier) {
    StampCardPopup* popup = Open(Card(T::Tier2, 2));
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->IsStamping());
    // The popup has six stamp views for all tiers and switches off those beyond the tier's
    // maximum. Tier2 uses four, so indices 4 and 5 are inactive, and of the rest only the first
    // two are done.
    for (int i = 0; i < 6; ++i) {
        StampCardStampView* view = popup->stampViews[i].Get();
        EXPECT_EQ(view->gameObject().activeSelf(), i < 4) << i;
        if (i < 4) {
            EXPECT_EQ(StateOf(*view),
                      i < 2 ? StampCardStampView::DoneState() : StampCardStampView::IdleState())
                << i;
        }
    }
    auto* slot = popup->stampSlots[3]->GetComponent<platform::RectTransform>();
    EXPECT_EQ(slot->anchoredPosition(), (platform::Vector2{140, 173}));
    EXPECT_EQ(slot->sizeDelta(), (platform::Vector2{244, 244}));
}

// ---------------------------------------------------------------- with the live card

class StampCardPopupClaimTest : public StampCardPopupTest {
  protected:
    // The order counts: saved payloads are dropped and the flag and the clock are set before the
    // manager starts, so that it opens a new card inside the window. The analytics records are
    // cleared after Metricove exists, so that event counts hold only what the test itself causes.
    void SetUp() override {
        StampCardPopupTest::SetUp();
        EventPayloadStorage::ForgetAll();
        SetRemote("ca_stampcard", true);
        SetNow("2026-08-02T10:00:00Z");
        Metricove::Instance();
        platform::Services::EmbeddedAnalytics().ClearRecords();
        manager = stamp_card_test::StartManager(*engine, resources.path());
    }
    void TearDown() override {
        EventPayloadStorage::ForgetAll();
        StampCardPopupTest::TearDown();
    }
    // The popup on the live card, after the given Amethyst packs.
    StampCardPopup* OpenLive(int32_t packs) {
        // The packs add to what the manager already counted, so OpenLive(2) followed by
        // OpenLive(1) ends at three stamps. With 0 the card is opened as it stands.
        if (packs > 0) stamp_card_test::Earn(*manager, CardPackType::Amethyst, packs);
        std::optional<StampCardSnapshot> card = manager->GetSnapshot();
        EXPECT_TRUE(card.has_value());
        return card ? Open(*card) : nullptr;
    }
    // Reads the manager's payload and not the popup's snapshot, so it tells what was really
    // recorded as claimed.
    int32_t ClaimedMask() { return manager->GetPayload()->claimedMilestoneMask; }

    StampCardManager* manager = nullptr;
};

TEST_F(StampCardPopupClaimTest, CloseClaimsOnlyACompleteCard) {
    // Tier1 at 2 of 3 stamps: nothing is reached, the close just closes.
    StampCardPopup* popup = OpenLive(2);
    ASSERT_NE(popup, nullptr);
    popup->OnCloseClicked();
    EXPECT_FALSE(popup->gameObject().activeSelf());
    EXPECT_FALSE(popup->ClaimedGrant.has_value());
    EXPECT_EQ(ClaimedMask(), 0);

    // Complete: the close claims the card's milestone.
    popup = OpenLive(1);
    ASSERT_NE(popup, nullptr);
    popup->OnCloseClicked();
    EXPECT_FALSE(popup->gameObject().activeSelf());
    ASSERT_TRUE(popup->ClaimedGrant.has_value());
    EXPECT_EQ(popup->ClaimedGrant->MilestoneMask, 1);
    EXPECT_EQ(ClaimedMask(), 1);
}

// Whichever button is handled first decides the outcome; the two clicks after it must neither
// claim again nor report another close.
TEST_F(StampCardPopupClaimTest, TheFirstOfCloseAndCollectWins) {
    StampCardPopup* popup = OpenLive(3);
    ASSERT_NE(popup, nullptr);
    popup->OnCollectClicked();
    ASSERT_TRUE(popup->ClaimedGrant.has_value());
    // A copy, because a later click could overwrite the popup's grant and a reference would then
    // compare it with itself.
    const StampCardRewardGrant first = *popup->ClaimedGrant;
    popup->OnCloseClicked();
    popup->OnCollectClicked();
    EXPECT_EQ(popup->ClaimedGrant->MilestoneMask, first.MilestoneMask);
    EXPECT_EQ(ClaimedMask(), 1);
    const auto closes = platform::Services::EmbeddedAnalytics().Events("feature_close");
    EXPECT_EQ(closes.size(), 1u);
}

TEST_F(StampCardPopupClaimTest, ACollectAfterTheCloseClaimsNothing) {
    // A Tier3 card halfway: its Coins milestone is claimable, but a close leaves it for later.
    const bool development = platform::Application::isDevelopmentBuild();
    // Development mode is on only around the two debug calls. The former value is restored before
    // the ASSERT, which would otherwise leave the test early with the mode still on.
    platform::Application::SetDevelopmentBuild(true);
    const bool started = manager->DebugStartCycle(T::Tier3) && manager->DebugSetStamps(3);
    platform::Application::SetDevelopmentBuild(development);
    ASSERT_TRUE(started);
    StampCardPopup* popup = OpenLive(0);
    ASSERT_NE(popup, nullptr);
    // Makes sure there is something to claim; without it the empty grant at the end would prove
    // nothing. Three of Tier3's six stamps reach the Coins milestone but do not complete the card,
    // so the close leaves it unclaimed.
    ASSERT_TRUE(popup->Snapshot()->HasClaimableRewards());
    popup->OnCloseClicked();
    popup->OnCollectClicked();
    EXPECT_FALSE(popup->ClaimedGrant.has_value());
    EXPECT_EQ(ClaimedMask(), 0);
}

TEST_F(StampCardPopupClaimTest, ARefusedClaimKeepsThePopupOpenAndUsable) {
    stamp_card_test::Earn(*manager, CardPackType::Amethyst, 3);
    // Taken before the claim and held by value, so it keeps offering a reward that the manager has
    // already given out.
    const std::optional<StampCardSnapshot> stale = manager->GetSnapshot();
    ASSERT_TRUE(stale.has_value());
    // Another road claims the card first: the popup shows a snapshot that still offers it.
    StampCardRewardGrant elsewhere;
    ASSERT_TRUE(manager->TryClaimCurrentRewards(elsewhere));
    StampCardPopup* popup = Open(*stale);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->gameObject().activeSelf());
    popup->OnCollectClicked();
    EXPECT_TRUE(popup->gameObject().activeSelf());
    // A popup still marked as closing would ignore the next click, so a refused claim has to clear
    // that mark as well as give both buttons back.
    EXPECT_FALSE(popup->IsClosing());
    EXPECT_FALSE(popup->ClaimedGrant.has_value());
    EXPECT_TRUE(popup->collectButton->UiButton()->interactable());
    EXPECT_TRUE(popup->closeButton->UiButton()->interactable());
    // Still usable: the close closes.
    popup->OnCloseClicked();
    EXPECT_FALSE(popup->gameObject().activeSelf());
}

}  // namespace
}  // namespace cards_test
