// The two board popups built from their shipped templates, over a held leaderboard client: the
// timer and milestone texts, the milestone bar that claims only once the board stands still (and
// nothing when cut short, nothing in the final board), answers that come too late, the looks of a
// failed load, one close per showing, and the purchase banner's round trip.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "events/EventPayloadStorage.h"
#include "events/nightmare/DizivUdedaruveDebug.h"
#include "events/nightmare/DizivUdedaruveRewardConfig.h"
#include "events/nightmare/DizivUdedaruveService.h"
#include "events/nightmare/DizivUdedaruveServiceFixture.h"
#include "events/nightmare/leaderboard/DizivUdedaruveLeaderboardView.h"
#include "events/nightmare/ui/NightmareLeaderboardPopupBase.h"
#include "events/nightmare/ui/NightmareTutorialPopup.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "framework/util/TextFormatUtils.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "shop/deals/pick_your_poison/NightmareIapManager.h"
#include "shop/deals/pick_your_poison/NightmareIapService.h"
#include "shop/deals/pick_your_poison/ui/NightmareIapBanner.h"
#include "shop/deals/pick_your_poison/ui/NightmareIapPopup.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiTemplate.h"

// Puts the popup into the state that follows a purchase without going through the shop. Declared
// outside the unnamed namespace, since a type of the same name inside it would be a different type
// to the popup's header.
struct NightmareLeaderboardBoardTestAccess {
    static void WaitForReward(NightmareLeaderboardPopup& popup) {
        popup._hiddenForNightmareIap = true;
        popup._waitingNightmareIapReward = true;
        // The longest wait is measured from this moment on the unscaled clock. Left at an old
        // value, the wait could be over at once.
        popup._waitingSince = platform::Time::unscaledTime();
    }
};

namespace {

using Config = DizivUdedaruveRewardConfig;
using platform::GameObject;

// One frame at 60 per second, the step Run and RunUntilStill advance by.
constexpr double kFrame = 1.0 / 60.0;

// Puts the board popups on top of the service fixture, whose leaderboard client `lb` holds each
// request until a test answers it. The state it changes is static, so whatever SetUp installs,
// TearDown has to take back.
class NightmareLeaderboardPopupTest : public test::DizivUdedaruveServiceFixture {
  protected:
    void SetUp() override {
        DizivUdedaruveServiceFixture::SetUp();
        config = platform::ScriptableObject::CreateInstance<Config>();
        // Thresholds at 100, 200 and 300 tokens. The progress texts and fills below follow from
        // them: 120 tokens are 20 of the 100 between the first two, a fill of 0.2.
        config->milestones = {{100, {{Reward::Type::Coins, 100}}},
                              {200, {{Reward::Type::Coins, 200}}},
                              {300, {{Reward::Type::Coins, 300}}}};
        Config::SetOverride(config);
        for (const char* name : {NightmareLeaderboardPopup::TemplateName, NightmareLeaderboardFinishPopup::TemplateName,
                                 NightmareIapBanner::TemplateName, NightmareIapBanner::LeaderboardTemplateName})
            if (!platform::Templates::Has(name)) registered.emplace_back(name);
        NightmareLeaderboardPopup::RegisterTemplates();
        // Copied by value before the banner registers itself as host, so that TearDown can restore
        // the static hooks.
        hooksBefore = NightmareLeaderboardPopup::IapBanner();
        NightmareIapBanner::RegisterLeaderboardHost();
    }
    void TearDown() override {
        NightmareLeaderboardPopup::IapBanner() = hooksBefore;
        for (const std::string& name : registered) platform::Templates::Unregister(name);
        // An empty optional takes the override off again, whichever value a test had set.
        NightmareIapService::OverrideAvailabilityForTests(std::nullopt);
        NightmareIapService::ForgetCaches();
        NightmareIapPopup::ResetForTests();
        NightmareIapManager::ResetForTests();
        EventPayloadStorage::ForgetAll();
        Config::SetOverride(nullptr);
        // The base goes last, in reverse order of SetUp, after everything that was built on it.
        DizivUdedaruveServiceFixture::TearDown();
    }

    // A joined player with `tokens`, the bar last shown at `animated`, milestones claimed.
    static void Player(int32_t tokens, int32_t animated, std::vector<int32_t> claimed = {}) {
        auto payload = Joined(true, tokens);
        // With `animated` below `tokens` the bar has a stretch to play; with both equal it has
        // none.
        payload->milestoneAnimatedTokens = animated;
        payload->claimedMilestones = std::move(claimed);
        DizivUdedaruveService::SavePayload(payload);
    }
    template <class T>
    T* Build() {
        // Each popup type names its own template. The result is null if nothing was built or the
        // root lacks the component, and the tests check for that.
        GameObject* root = platform::Templates::Build(T::TemplateName);
        return root ? root->GetComponent<T>() : nullptr;
    }
    void Run(double seconds) {
        // Advances by whole frames, so Run(0.5) makes 30. The small margin keeps rounding in the
        // sum of t from adding one more frame at the end.
        for (double t = 0; t < seconds - 1e-9; t += kFrame) Elapse(kFrame);
    }
    // A missing text gives a string that matches no expected value, so the check fails with a
    // readable message instead of a null access.
    static std::string Text(const platform::Ref<platform::Text>& text) { return text ? text->text() : "<none>"; }
    static bool Active(const platform::Component* component) {
        // Null counts as not active, and so does an active object under an inactive parent.
        return component && component->gameObject().activeInHierarchy();
    }

    // A group of `size` rows with the player at `playerRank`.
    static std::vector<DizivUdedaruveLeaderboardEntry> Group(int size, int playerRank) {
        // Ranks start at 1, so the player's row ends up at index playerRank - 1. A rank outside 1
        // to size leaves the group without a player.
        std::vector<DizivUdedaruveLeaderboardEntry> rows;
        for (int i = 1; i <= size; ++i) {
            DizivUdedaruveLeaderboardEntry row;
            row.Rank = i;
            row.Name = "r" + std::to_string(i);
            row.Tokens = 500 - i;
            row.IsPlayer = i == playerRank;
            rows.push_back(row);
        }
        return rows;
    }
    static DizivUdedaruveLbResult BoardAnswer(std::vector<DizivUdedaruveLeaderboardEntry> rows) {
        DizivUdedaruveLbResult result;
        result.Entries = std::move(rows);
        return result;
    }
    void RunUntilStill(NightmareLeaderboardPopupBase& popup) {
        // Stops after 600 frames, ten seconds, so an animation that never ends fails the checks
        // that follow instead of hanging the run.
        for (int frame = 0; frame < 600 && (popup.IsRankAnimRunning() || popup.IsFirstOpenScrollRunning()); ++frame)
            Elapse(kFrame);
    }

    Config* config = nullptr;
    std::vector<std::string> registered;
    NightmareLeaderboardPopup::IapBannerHooks hooksBefore;
};

TEST_F(NightmareLeaderboardPopupTest, BothTemplatesHoldEveryPartTheBoardReads) {
    Player(10, 10);
    auto* board = Build<NightmareLeaderboardPopup>();
    // `final` is a keyword only in certain places of the grammar, so it is a valid variable name
    // here.
    auto* final = Build<NightmareLeaderboardFinishPopup>();
    ASSERT_NE(board, nullptr);
    ASSERT_NE(final, nullptr);
    // Both are taken as the base class, so one loop covers the parts they share. The parts only
    // one of them has are checked after it.
    for (NightmareLeaderboardPopupBase* popup : {static_cast<NightmareLeaderboardPopupBase*>(board),
                                                 static_cast<NightmareLeaderboardPopupBase*>(final)}) {
        SCOPED_TRACE(popup->gameObject().name());
        EXPECT_FALSE(popup->gameObject().activeSelf()) << "pushed popups start hidden";
        EXPECT_TRUE(popup->txtTimer && popup->txtProgress && popup->sliderProgress && popup->btnMilestoneGift &&
                    popup->imgMilestoneGift && popup->btnInfo && popup->rowContainer && popup->rowTemplate &&
                    popup->myRow && popup->txtLoadFail && popup->rankUpFx && popup->rankFinishFx && popup->scrollMask);
        popup->Show();
        EXPECT_NE(popup->ListScrollRect(), nullptr);
        EXPECT_EQ(popup->rowContainer->childCount(), 0) << "the list starts empty";
        popup->Hide(nullptr, true);
    }
    EXPECT_TRUE(board->btnClose && board->lbBanner);
    EXPECT_TRUE(final->btnClaim);
}

TEST_F(NightmareLeaderboardPopupTest, TheDeveloperPreviewReplacesTheBoardWithoutAskingTheService) {
    Player(10, 10);
    // Must be set before Show, which is where the board would otherwise be requested.
    DizivUdedaruveDebug::SetPreviewProfileAssets(true);
    auto* popup = Build<NightmareLeaderboardPopup>();
    popup->Show();
    EXPECT_EQ(lb.Count("GetBoard"), 0);
    EXPECT_FALSE(popup->IsBoardLoading());
    // Compared with the size of the preview's own data, so the test holds if that data changes.
    // The next check keeps an empty preview from passing.
    EXPECT_EQ(popup->ActiveRowCount(), static_cast<int32_t>(DizivUdedaruveDebug::BuildProfilePreviewBoard().size()));
    EXPECT_GT(popup->ActiveRowCount(), 0);
    // The preview flag is static and would carry over into the next test.
    DizivUdedaruveDebug::ResetForTests();
}

TEST_F(NightmareLeaderboardPopupTest, TimerAndProgressTexts) {
    // Taken from the localisation instead of written out, so the test does not depend on the
    // wording or the language.
    const std::string finished = TMPLocalizeUtils::GetLocalizedString("TOKEN_TIMER_FINISHED");
    const std::string allReached = TMPLocalizeUtils::GetLocalizedString("FINISHED");
    platform::TimeSpan remaining;
    ASSERT_TRUE(DizivUdedaruveService::TryGetTimeRemaining(remaining));
    const std::string timeLeft = TextFormatUtils::FormatTimerDefault(remaining);
    // If both texts were the same, the case with the finished timer and time left would prove
    // nothing.
    ASSERT_NE(timeLeft, finished);

    struct Case {
        const char* name;
        bool finalBoard;
        int32_t tokens;
        std::vector<int32_t> claimed;
        std::string timer, progress;
        float fill;
        bool gift;
    } cases[] = {
        {"event board between milestones", false, 120, {100}, timeLeft, "120 / 200", 0.2f, true},
        {"event board with every milestone reached", false, 350, {100, 200, 300}, timeLeft, allReached, 1.f, false},
        {"final board shows the finished timer with time left", true, 120, {100}, finished, "120 / 200", 0.2f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Tokens and last shown value are the same, so the bar has nothing to play and the texts
        // are final as soon as the popup shows.
        Player(c.tokens, c.tokens, c.claimed);
        // The cast to the base gives both branches of the conditional a common type.
        NightmareLeaderboardPopupBase* popup = c.finalBoard
                                                   ? static_cast<NightmareLeaderboardPopupBase*>(Build<NightmareLeaderboardFinishPopup>())
                                                   : Build<NightmareLeaderboardPopup>();
        ASSERT_NE(popup, nullptr);
        popup->Show();
        // No frame runs after timeLeft was formatted, so the remaining time cannot have moved on.
        // The board is not answered either: timer and progress do not wait for it.
        EXPECT_EQ(Text(popup->txtTimer), c.timer);
        EXPECT_EQ(Text(popup->txtProgress), c.progress);
        EXPECT_NEAR(popup->sliderProgress->normalizedValue(), c.fill, 1e-4);
        EXPECT_EQ(Active(popup->btnMilestoneGift.Get()), c.gift);
        EXPECT_FALSE(popup->IsMilestoneProgressRunning()) << "nothing to fill";
        popup->Hide(nullptr, true);
    }
}

TEST_F(NightmareLeaderboardPopupTest, TheMilestoneBarFillsAfterTheDelayAndTheBoardThenClaims) {
    Player(250, 50);  // 100 and 200 reached since the bar was last shown
    auto* popup = Build<NightmareLeaderboardPopup>();
    popup->Show();
    // The bar starts at the 50 it last showed, and for 50 tokens the next milestone is 100.
    EXPECT_EQ(Text(popup->txtProgress), "50 / 100");
    ASSERT_EQ(lb.HeldCount(), 1u) << "the board request is held";

    // Far longer than the delay and the fill together, so only the missing board can be what holds
    // the bar back.
    Run(2.0);
    EXPECT_TRUE(popup->IsMilestoneProgressRunning());
    EXPECT_EQ(Text(popup->txtProgress), "50 / 100") << "waits for the board";
    EXPECT_FALSE(popup->IsAnimating()) << "a loading board does not lock the buttons";

    // Even a failed load ends the waiting; the bar needs an answer, not a board.
    lb.Answer(Fail(DizivUdedaruveLbError::Offline), "GetBoard");
    // By now the delay is over and the bar is on its way, but not yet at its end.
    Run(0.5);
    EXPECT_TRUE(popup->IsAnimating());
    EXPECT_NE(Text(popup->txtProgress), "50 / 100") << "filling";
    popup->btnClose->OnClicked.Invoke();
    EXPECT_TRUE(popup->gameObject().activeSelf()) << "close waits for the bar";
    ASSERT_NE(popup->lbBanner.Get(), nullptr);
    // CanClick() returns the banner's check, and the second pair of brackets runs it.
    EXPECT_FALSE(popup->lbBanner->CanClick()()) << "nor does the purchase banner open anything";
    // Both milestones stay unclaimed while the bar is moving; the claim comes only at its end.
    EXPECT_TRUE(DizivUdedaruveService::HasUnclaimedMilestone());

    // 1.1 seconds after the answer in all, enough for the delay and the whole fill.
    Run(0.6);
    EXPECT_FALSE(popup->IsMilestoneProgressRunning());
    EXPECT_FALSE(DizivUdedaruveService::HasUnclaimedMilestone()) << "claimed at the end";
    // The stored value has caught up with the tokens, so the next showing has nothing to play.
    EXPECT_EQ(DizivUdedaruveService::GetMilestoneAnimatedTokens(), 250);
    EXPECT_EQ(Text(popup->txtProgress), "250 / 300");

    // The same button was ignored during the fill and works now. The second click falls on a popup
    // that is already closing and must do no harm.
    popup->btnClose->OnClicked.Invoke();
    popup->btnClose->OnClicked.Invoke();
    EXPECT_FALSE(popup->gameObject().activeSelf());
    EXPECT_TRUE(popup->IsClosing());
}

TEST_F(NightmareLeaderboardPopupTest, InfoOpensTheTutorialOnlyWhileTheBoardStandsStill) {
    // The fixture does not keep track of this template, so the test registers it only if it is
    // absent and removes it again at the end.
    const bool hadTutorial = platform::Templates::Has(NightmareTutorialPopup::TemplateName);
    if (!hadTutorial) {
        UiTemplate::RegisterOnce(NightmareTutorialPopup::TemplateName, [](platform::GameObject& root) {
            root.AddComponent<NightmareTutorialPopup>();
            root.SetActive(false);
        });
    }
    platform::GameObject::CreateWith<platform::RectTransform>("Popups")->AddComponent<FrameManager>();
    Player(250, 50);
    auto* popup = Build<NightmareLeaderboardPopup>();
    popup->Show();
    lb.Answer(Fail(DizivUdedaruveLbError::Offline), "GetBoard");
    Run(0.5);
    // Makes sure the first click falls into the animation; otherwise finding no tutorial would
    // mean nothing.
    ASSERT_TRUE(popup->IsAnimating());
    popup->btnInfo->OnClicked.Invoke();
    EXPECT_EQ(platform::FindObjectOfType<NightmareTutorialPopup>(), nullptr);
    // Brings the time since the answer to 1.5 seconds, past the end of the bar.
    Run(1.0);
    ASSERT_FALSE(popup->IsAnimating());
    popup->btnInfo->OnClicked.Invoke();
    EXPECT_NE(platform::FindObjectOfType<NightmareTutorialPopup>(), nullptr);
    if (!hadTutorial) platform::Templates::Unregister(NightmareTutorialPopup::TemplateName);
}

TEST_F(NightmareLeaderboardPopupTest, AnInterruptedBarClaimsNothingAndReplaysFromTheSameStart) {
    Player(250, 50);
    auto* popup = Build<NightmareLeaderboardPopup>();
    popup->Show();
    lb.Answer(Fail(DizivUdedaruveLbError::Offline), "GetBoard");
    // Late in the fill but before its end, so a claim made too early or a bar that finishes after
    // hiding would both show.
    Run(0.8);
    ASSERT_TRUE(popup->IsMilestoneProgressRunning());
    popup->Hide(nullptr, true);
    // More than the rest of the bar would need, to show that it does not play on and claim while
    // hidden.
    Run(2.0);
    EXPECT_TRUE(DizivUdedaruveService::HasUnclaimedMilestone());
    // Still 50, not some value on the way, so the next showing can play the whole stretch again.
    EXPECT_EQ(DizivUdedaruveService::GetMilestoneAnimatedTokens(), 50);

    popup->Show();
    EXPECT_EQ(Text(popup->txtProgress), "50 / 100");
    EXPECT_TRUE(popup->IsMilestoneProgressRunning());
}

TEST_F(NightmareLeaderboardPopupTest, TheFinalBoardsBarStandsStillAndClaimClosesOnce) {
    Player(250, 50);
    auto* popup = Build<NightmareLeaderboardFinishPopup>();
    popup->Show();
    // The stored value is 50, yet the final board goes straight to the real count: 250 tokens,
    // with 300 as the next milestone.
    EXPECT_EQ(Text(popup->txtProgress), "250 / 300");
    EXPECT_FALSE(popup->IsMilestoneProgressRunning());
    Run(2.0);
    EXPECT_TRUE(DizivUdedaruveService::HasUnclaimedMilestone()) << "the end flow pays these";

    int hides = 0;
    // Counts the hides that are reported. Two clicks on the claim button must give one, or
    // whatever follows the final board would run twice.
    popup->SetActionHide([&hides](FrameBase*) { ++hides; });
    popup->btnClaim->OnClicked.Invoke();
    popup->btnClaim->OnClicked.Invoke();
    EXPECT_TRUE(popup->ClaimClicked());
    EXPECT_FALSE(popup->gameObject().activeSelf());
    EXPECT_EQ(hides, 1);
    // The same popup object is shown again, so the flag has to be reset by Show and not only when
    // the popup is created.
    popup->Show();
    EXPECT_FALSE(popup->ClaimClicked()) << "a new showing starts unclaimed";
    popup->Hide(nullptr, true);
}

TEST_F(NightmareLeaderboardPopupTest, ALoadFailureShowsLoadFailOverNothingAndLateAnswersAreIgnored) {
    Player(10, 10);
    auto* popup = Build<NightmareLeaderboardPopup>();
    popup->Show();
    platform::ScrollRect* list = popup->ListScrollRect();
    ASSERT_NE(list, nullptr);
    // With no earlier board to show in the meantime, the list stays hidden during loading, and so
    // does the failure text.
    EXPECT_FALSE(Active(list)) << "loading: the list waits";
    EXPECT_FALSE(Active(popup->txtLoadFail.Get()));
    lb.Answer(Fail(DizivUdedaruveLbError::Offline), "GetBoard");
    EXPECT_TRUE(Active(popup->txtLoadFail.Get()));
    EXPECT_EQ(Text(popup->txtLoadFail), NightmareLeaderboardPopupBase::LoadFailText);
    EXPECT_FALSE(Active(list));

    // Shown again and hidden before the board arrives: the answer changes nothing.
    DizivUdedaruveService::SetLastSeenRank(7);
    popup->Show();
    // The first request has been answered with the failure, so the one held now comes from this
    // second showing.
    ASSERT_EQ(lb.HeldCount(), 1u);
    popup->Hide(nullptr, true);
    DizivUdedaruveLbResult board;
    // Three entries, with the player first: an answer that would store rank 1 if the hidden popup
    // took it.
    board.Entries = std::vector<DizivUdedaruveLeaderboardEntry>(3);
    (*board.Entries)[0].Rank = 1;
    (*board.Entries)[0].IsPlayer = true;
    lb.Answer(board, "GetBoard");
    EXPECT_FALSE(popup->Entries().has_value());
    EXPECT_EQ(DizivUdedaruveService::GetLastSeenRank(), 7);
}

TEST_F(NightmareLeaderboardPopupTest, TheBoardChangesRankFromTheLastSeenRankOrElseFromTheBottom) {
    struct Case {
        const char* name;
        int32_t lastSeen;
        // Given to the view as an outdated cache. In the third case it has the player at rank 2,
        // while rank 6 was seen last and is what the loading board must show.
        std::vector<DizivUdedaruveLeaderboardEntry> previous;  // the last board the view loaded
        int32_t playerRank;
        int32_t previewRank;  // the player's rank while the new board loads; 0: loading look
        bool rankChange, firstOpenScroll;
    } cases[] = {
        {"first opening, player not last: from the bottom", 0, {}, 4, 0, true, false},
        {"first opening, player last: the first-open scroll", 0, {}, 10, 0, false, true},
        {"previous board at the last seen rank, then the change", 6, Group(10, 2), 3, 6, true, false},
        {"same rank as seen last: no change", 5, Group(10, 5), 5, 5, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The view's cache is static, so each case clears what the one before left in it.
        DizivUdedaruveLeaderboardView::ResetForTests();
        if (!c.previous.empty()) {
            DizivUdedaruveLeaderboardView::SetCache(c.previous);
            // Outdated but not forgotten: the rows can still be shown at once, yet Show asks for a
            // new board, which is the request checked below.
            DizivUdedaruveLeaderboardView::InvalidateCache();
        }
        Player(10, 10);
        DizivUdedaruveService::SetLastSeenRank(c.lastSeen);
        auto* popup = Build<NightmareLeaderboardPopup>();
        popup->Show();
        ASSERT_EQ(lb.HeldCount(), 1u);
        if (c.previewRank > 0) {
            EXPECT_TRUE(Active(popup->ListScrollRect())) << "the previous board shows at once";
            ASSERT_NE(popup->PlayerListRow(), nullptr);
            EXPECT_EQ(popup->PlayerListRow()->Rank(), c.previewRank);
        } else {
            EXPECT_FALSE(Active(popup->ListScrollRect()));
        }
        // Answered by hand, so everything before this line is the loading state and everything
        // after it the real board.
        lb.Answer(BoardAnswer(Group(10, c.playerRank)), "GetBoard");
        EXPECT_EQ(popup->IsRankAnimRunning(), c.rankChange);
        EXPECT_EQ(popup->IsFirstOpenScrollRunning(), c.firstOpenScroll);
        if (c.rankChange) {
            EXPECT_EQ(popup->RankAnimTarget(), c.playerRank);
            // The old rank stays stored while the change plays and is replaced only when it is
            // done.
            EXPECT_EQ(DizivUdedaruveService::GetLastSeenRank(), c.lastSeen) << "seen once it has played";
        }
        RunUntilStill(*popup);
        EXPECT_EQ(DizivUdedaruveService::GetLastSeenRank(), c.playerRank);
        ASSERT_NE(popup->PlayerListRow(), nullptr);
        EXPECT_EQ(popup->PlayerListRow()->Rank(), c.playerRank);
        // The rows must end up in the order of the ranks: a player at rank 3 is in row 2 once the
        // change is over.
        EXPECT_EQ(popup->Rows()[static_cast<size_t>(c.playerRank - 1)], popup->PlayerListRow());
        popup->Hide(nullptr, true);
        // Removed at once, so that the next case starts without this popup or its listeners.
        platform::Object::DestroyImmediate(&popup->gameObject());
    }
}

TEST_F(NightmareLeaderboardPopupTest, AFailedLoadKeepsThePreviousBoardOnScreen) {
    DizivUdedaruveLeaderboardView::SetCache(Group(8, 3));
    // Leaves 8 rows that can be shown but are out of date, so a request is still made and can
    // fail.
    DizivUdedaruveLeaderboardView::InvalidateCache();
    Player(10, 10);
    DizivUdedaruveService::SetLastSeenRank(3);
    auto* popup = Build<NightmareLeaderboardPopup>();
    popup->Show();
    lb.Answer(Fail(DizivUdedaruveLbError::Offline), "GetBoard");
    EXPECT_TRUE(Active(popup->ListScrollRect()));
    // Without an earlier board the same failure shows this text in place of the list. Here the old
    // rows are worth more than the message.
    EXPECT_FALSE(Active(popup->txtLoadFail.Get()));
    EXPECT_EQ(popup->ActiveRowCount(), 8);
}

TEST_F(NightmareLeaderboardPopupTest, ClaimClosesTheFinalBoardEvenDuringTheRankChange) {
    Player(10, 10);
    // From 9 to 2 is a real change of rank, so the animation is running when the claim button is
    // pressed.
    DizivUdedaruveService::SetLastSeenRank(9);
    auto* popup = Build<NightmareLeaderboardFinishPopup>();
    popup->Show();
    lb.Answer(BoardAnswer(Group(10, 2)), "GetBoard");
    ASSERT_TRUE(popup->IsAnimating());
    // Unlike the close button of the event board, which waits for a running animation, this one
    // works straight away.
    popup->btnClaim->OnClicked.Invoke();
    EXPECT_TRUE(popup->ClaimClicked());
    EXPECT_FALSE(popup->gameObject().activeSelf());
    // The new rank is stored although the change did not finish, so the same climb does not play
    // again.
    EXPECT_EQ(DizivUdedaruveService::GetLastSeenRank(), 2) << "the interrupted change counts as seen";
}

TEST_F(NightmareLeaderboardPopupTest, ThePurchaseBannerHidesTheBoardUntilItsPopupOrItsRewardIsOver) {
    // Forces the offer to be available; TearDown lifts the override.
    NightmareIapService::OverrideAvailabilityForTests(true);
    NightmareIapService::FindOrCreatePayload()->firstAutoPopupShown = true;
    NightmareIapService::Save();
    Player(10, 10);
    auto* popup = Build<NightmareLeaderboardPopup>();
    popup->Show();
    NightmareIapBanner* banner = popup->lbBanner.Get();
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(Active(banner));
    // Checks that the board has given the banner its check before the next line runs it.
    ASSERT_TRUE(banner->CanClick());
    EXPECT_TRUE(banner->CanClick()());
    auto* group = popup->GetComponent<platform::CanvasGroup>();
    ASSERT_NE(group, nullptr);

    // Closed without a purchase: back at once.
    int opened = 0;
    // The handler hides the board and then runs the function it is given, the one that would open
    // the purchase popup. The counter takes the popup's place here.
    banner->OpenPopupHandler()([&opened] { ++opened; });
    EXPECT_EQ(opened, 1);
    // The board is hidden through its canvas group, transparent and closed to input.
    EXPECT_TRUE(popup->HiddenForNightmareIap());
    EXPECT_FALSE(group->interactable());
    EXPECT_FLOAT_EQ(group->alpha(), 0.f);
    // The board is already hidden, so the handler must not run the function a second time.
    banner->OpenPopupHandler()([&opened] { ++opened; });
    EXPECT_EQ(opened, 1) << "one purchase popup at a time";
    // Reports the closed popup with no purchase made, so there is no reward to wait for.
    banner->OnPopupClosed.Invoke();
    EXPECT_FALSE(popup->HiddenForNightmareIap());
    EXPECT_TRUE(group->interactable());
    EXPECT_FLOAT_EQ(group->alpha(), 1.f);

    // After a purchase: back when the reward presentation ends, or after the bound at the latest.
    for (bool rewardEnds : {true, false}) {
        SCOPED_TRACE(rewardEnds ? "reward presentation ends" : "reward presentation never reports");
        NightmareLeaderboardBoardTestAccess::WaitForReward(*popup);
        // WaitForReward sets only the flags. The board is made transparent here, so the last check
        // of the loop proves that it was really brought back.
        group->SetAlpha(0.f);
        Run(1.0);
        // One second of waiting is within the bound, so the board must still be hidden in both
        // rounds.
        EXPECT_TRUE(popup->HiddenForNightmareIap());
        if (rewardEnds) {
            NightmareIapManager::OnRewardFlowFinished.Invoke();
        } else {
            // Together with the second already run, this goes past the bound, so the board returns
            // even if the end of the reward is never reported.
            Run(NightmareLeaderboardPopup::MaxRewardWaitSeconds);
        }
        EXPECT_FALSE(popup->HiddenForNightmareIap());
        EXPECT_FALSE(popup->WaitingNightmareIapReward());
        EXPECT_FLOAT_EQ(group->alpha(), 1.f);
    }

    // Hidden for good: its listeners go with it.
    platform::Object::DestroyImmediate(&popup->gameObject());
    // Both events are static and outlive the popup. A listener left behind would be called for a
    // destroyed object the next time either event fires.
    EXPECT_EQ(NightmareIapManager::OnRewardFlowFinished.Count(), 0u);
    EXPECT_EQ(NightmareIapManager::OnStateChanged.Count(), 0u);
}

}  // namespace
