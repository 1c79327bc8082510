// The Card tab's page as the home screen builds it: its season states (with the update checker
// and the trusted clock), the progress shown in every state, the grid padding over the bar's
// banner fit, the collection rewards (also without a MagicBox), the open/close analytics pair,
// the claim check that sends the player Home, and what leaving the page settles.
#include <gtest/gtest.h>

#include <string>

#include "ads/FitPositionWithAds.h"
#include "events/cards/CardConfig.h"
#include "events/cards/ui/CardAlbumItem.h"
#include "events/cards/ui/CardAlbumTemplates.h"
#include "events/cards/ui/CardInforPopup.h"
#include "events/cards/ui/HomeCardAlbum.h"
#include "events/cards/ui/HomeCardTutorial.h"
#include "framework/time/TrustTimeProvider.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "home/support/InAppUpdateChecker.h"
#include "home/widgets/MenuBarManager.h"
#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"
#include "platform/services/Services.h"
#include "platform/services/store_prompts/EmbeddedStorePrompts.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/widgets/TooltipContainer.h"
#include "CardTabFixture.h"

namespace cards_test {
namespace {

// A null object counts as not shown. The answer is the object's own active flag, not its parents',
// so State() can still be read after Close() has switched the page off.
bool Shown(const platform::GameObject* object) { return object && object->activeSelf(); }
// Takes the page's references as they are declared: a GameObject is asked directly, a component
// through the object it sits on. The choice is made at compile time, so the branch not taken need
// not compile for T.
template <class T>
bool Shown(const platform::Ref<T>& part) {
    if constexpr (std::is_same_v<T, platform::GameObject>)
        return Shown(part.Get());
    else
        return part && part->gameObject().activeSelf();
}

// Works on the page, bar and root built by CardTabFixture. A test sets level, clock, store and
// cards first and then calls Open(), because the page reads them as it opens.
class HomeCardAlbumTest : public CardTabFixture {
  protected:
    void SetUp() override {
        CardTabFixture::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone. Without this check
        // the lines below would go on with whatever was left unbuilt.
        if (HasFatalFailure()) return;
        ASSERT_NE(page, nullptr);
        engine->Tick();
    }
    // Switches the page's object on directly instead of tapping the tab, then runs one frame so
    // that work done on a tick has happened before the test looks.
    void Open() {
        page->gameObject().SetActive(true);
        engine->Tick();
    }
    void Close() {
        page->gameObject().SetActive(false);
        engine->Tick();
    }
    // Trusted time at the given moment.
    void Trust(const std::string& utc) {
        // The test clock and the trusted provider get the same moment. SetNow() by itself moves
        // the clock but hands the provider no answer, which is how the untrusted case is made.
        SetNow(utc);
        TrustTimeProvider::Instance()->HandleSuccess(platform::DateTimeOffset(At(utc)));
    }
    // Sets the store's answer before reaching for the checker, then runs the engine until that
    // answer is in. Tests that want no checker must not call this.
    InAppUpdateChecker* Checker(bool updateAvailable) {
        platform::Services::EmbeddedAppUpdate().SetAvailability(updateAvailable
                                                                     ? platform::UpdateAvailability::UpdateAvailable
                                                                     : platform::UpdateAvailability::UpdateNotAvailable);
        InAppUpdateChecker* checker = InAppUpdateChecker::Instance();
        // EXPECT and not ASSERT, because gtest's ASSERT macros need a function returning void and
        // this one returns the checker.
        EXPECT_TRUE(engine->RunUntil([checker] { return checker->HasChecked(); }, 60));
        return checker;
    }
    // A finished season's page opened while the store is still asked (an update is out): nothing
    // says an update is out yet.
    void OpenBeforeTheUpdateAnswer() {
        Trust("2026-12-05T10:00:00Z");
        platform::Services::EmbeddedAppUpdate().SetAvailability(platform::UpdateAvailability::UpdateAvailable);
        // The one second delay must be scripted before the checker is added. It keeps the request
        // unanswered through the single frame that Open() runs.
        platform::Services::EmbeddedAppUpdate().Script().DelaySeconds(1.0, "RequestAppUpdateInfo");
        updateChecker = platform::GameObject::Create("Checker")->AddComponent<InAppUpdateChecker>();
        Open();
        // Guards the premise: had the answer already come, the callers would prove nothing. A
        // failure here leaves this helper only, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
        ASSERT_FALSE(updateChecker->HasChecked());
        EXPECT_EQ(State(), "stay");
    }
    // The one caption of the block that shows, "album" for the running album, "" for none.
    std::string State() {
        std::string shown;
        // Names are joined with a plus sign, so two captions showing together give "level+soon",
        // which equals no expected state and fails the test.
        auto note = [&shown](bool on, const char* name) {
            if (on) shown += (shown.empty() ? "" : "+") + std::string(name);
        };
        note(Shown(page->groupCardAlbum), "album");
        note(Shown(page->txtLevelUnlock), "level");
        note(Shown(page->txtCommingSoon), "soon");
        note(Shown(page->txtStayTune), "stay");
        note(Shown(page->txtUpdateGame), "update");
        // Checked on each call: the block shows exactly when the album group does not.
        EXPECT_EQ(Shown(page->groupBlock), !Shown(page->groupCardAlbum));
        return shown;
    }

    // Set by OpenBeforeTheUpdateAnswer() and null in tests that do not call it.
    InAppUpdateChecker* updateChecker = nullptr;
};

// ---- states ----

struct StateCase {
    // Also becomes the test's name, so it must stay unique after its spaces and commas have turned
    // into underscores.
    const char* name;
    int level;
    const char* now;
    bool switchedOn;
    // True gives the moment through Trust(), false through SetNow() alone.
    bool trusted;
    int checker;  // -1 none, 0 no update, 1 update
    const char* state;
};

class HomeCardAlbumState : public HomeCardAlbumTest, public ::testing::WithParamInterface<StateCase> {};

// The conditions are put in place before Open(), and the checker after the clock.
TEST_P(HomeCardAlbumState, ShowsOneStateAndTheProgressInEvery) {
    const StateCase c = GetParam();
    Game().level = c.level;
    SetRemote("turn_on_card_album", c.switchedOn);
    if (c.trusted)
        Trust(c.now);
    else
        SetNow(c.now);
    if (c.checker >= 0) Checker(c.checker == 1);
    // Two different cards, three copies in total. The expected "2/6" shows that progress counts
    // cards owned and not copies, which would give 3.
    Card(0, 0).SetQuantity(1);
    Card(1, 2).SetQuantity(2);
    Open();
    EXPECT_EQ(State(), c.state);
    // The progress is the truth whatever shows.
    EXPECT_EQ(page->txtCountCardAchieve->text(), "2/6");
    EXPECT_FLOAT_EQ(page->sliderFillCardAchieve->value(), 2.f / 6.f);
}

// The first four rows use no checker and untrusted time. Of the ended rows, "stay" comes out just
// where the time is trusted and the checker found no update; a missing checker or untrusted time
// gives "update".
INSTANTIATE_TEST_SUITE_P(
    Cases, HomeCardAlbumState,
    ::testing::Values(StateCase{"running", 30, "2026-08-10T10:00:00Z", true, false, -1, "album"},
                      StateCase{"below the unlock level", 12, "2026-08-10T10:00:00Z", true, false, -1, "level"},
                      StateCase{"before the season", 30, "2026-07-01T10:00:00Z", true, false, -1, "soon"},
                      StateCase{"switched off", 30, "2026-08-10T10:00:00Z", false, false, -1, "soon"},
                      StateCase{"ended, trusted, update out", 30, "2026-12-05T10:00:00Z", true, true, 1, "update"},
                      StateCase{"ended, trusted, up to date", 30, "2026-12-05T10:00:00Z", true, true, 0, "stay"},
                      StateCase{"ended, trusted, no checker", 30, "2026-12-05T10:00:00Z", true, true, -1, "update"},
                      StateCase{"ended, untrusted, up to date", 30, "2026-12-05T10:00:00Z", true, false, 0, "update"}),
    [](const auto& info) {
        std::string name;
        // Test names may hold letters, digits and underscores, so "ended, trusted, update out"
        // becomes "ended__trusted__update_out". The cast is needed because isalnum is undefined
        // for negative char values.
        for (char ch : std::string(info.param.name)) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

// The season ends at midnight on 1 December, so 23:59:00 leaves "01:00". The page is not reopened
// after the clock moves: a single tick has to change the text.
TEST_F(HomeCardAlbumTest, TheCountdownRunsEveryFrameAndReadsFinishedOnceTheSeasonHasEnded) {
    SetNow("2026-11-30T23:59:00Z");
    Open();
    EXPECT_EQ(page->txtCountDown->text(), "01:00");
    SetNow("2026-12-01T00:00:01Z");
    engine->Tick();
    EXPECT_EQ(page->txtCountDown->text(), HomeCardAlbum::FinishedText);
}

// Nothing but frames run between the helper's "stay" and this "update", so the change must come
// from the checker's answer reaching the open page.
TEST_F(HomeCardAlbumTest, TheUpdateAnswerRefreshesTheOpenPageOnly) {
    ASSERT_NO_FATAL_FAILURE(OpenBeforeTheUpdateAnswer());
    ASSERT_TRUE(engine->RunUntil([this] { return updateChecker->HasChecked(); }, 60));
    EXPECT_EQ(State(), "update");
}

TEST_F(HomeCardAlbumTest, AClosedPageKeepsItsStateAcrossTheUpdateAnswerAndReadsItOnTheNextOpen) {
    ASSERT_NO_FATAL_FAILURE(OpenBeforeTheUpdateAnswer());
    Close();
    ASSERT_TRUE(engine->RunUntil([this] { return updateChecker->HasChecked(); }, 60));
    // The answer is in by now, yet the closed page's flags are as the last visit left them. The
    // next Open() reads the answer.
    EXPECT_EQ(State(), "stay");
    Open();
    EXPECT_EQ(State(), "update");
}

// ---- rewards ----

TEST_F(HomeCardAlbumTest, ACollectionWithoutAMagicBoxShowsNothingForIt) {
    // The small album's collection gives coins and a card pack.
    Open();
    EXPECT_EQ(page->txtCoinValue->text(), "1000");
    EXPECT_TRUE(Shown(page->txtCoinValue));
    EXPECT_EQ(page->txtBoosterValue->text(), "");
    EXPECT_FALSE(Shown(page->txtBoosterValue));
    EXPECT_EQ(page->rewardTooltipPanel->coinTxt->text(), "1000");
    EXPECT_EQ(page->rewardTooltipPanel->cardTxt->text(), "x1");
    Close();

    // Replaced while the page is closed, so the next opening has to read the list afresh. The same
    // two entries give "x3" on the page, from the first, and "x9" in the tooltip, from the last.
    Album().cardCollectionOldSeason.normalRewards = {Reward{Reward::Type::MagicBox, 3}, Reward{Reward::Type::MagicBox, 9}};
    Open();
    // The first MagicBox; no coins now.
    EXPECT_EQ(page->txtBoosterValue->text(), "x3");
    EXPECT_TRUE(Shown(page->txtBoosterValue));
    EXPECT_FALSE(Shown(page->txtCoinValue));
    // The tooltip keeps nothing of the kinds gone; several of one kind, the last wins.
    EXPECT_EQ(page->rewardTooltipPanel->coinTxt->text(), "");
    EXPECT_EQ(page->rewardTooltipPanel->cardTxt->text(), "");
    EXPECT_EQ(page->rewardTooltipPanel->scissorTxt->text(), "x9");
}

TEST_F(HomeCardAlbumTest, TheProcessPicksTheBadgeTitleAndRewardOfTheSeason) {
    Open();
    // The old season runs, in its normal process.
    EXPECT_TRUE(Shown(page->SeasonOld.badgeNormal));
    EXPECT_TRUE(Shown(page->SeasonOld.titleNormal));
    EXPECT_FALSE(Shown(page->SeasonOld.badgeGrand));
    EXPECT_FALSE(Shown(page->SeasonNew.badgeNormal));
    EXPECT_EQ(page->bgDecorTop->sprite(), page->SeasonOld.spriteDecorTop);
    // Compares the characters, since the key is a C string; comparing with EQ would compare
    // pointers.
    EXPECT_STREQ(page->ToolTipCard(), "CA2_MAIN_SCR_DES");
    page->btnToolTipCardInfor->OnClicked.Invoke();
    EXPECT_TRUE(TooltipContainer::IsShowing());
    EXPECT_EQ(TooltipContainer::CurrentText(), TMPLocalizeUtils::GetLocalizedString("CA2_MAIN_SCR_DES"));
    // The tooltip is reached through static calls, so its state would otherwise outlast this step.
    TooltipContainer::ResetForTests();
    EXPECT_TRUE(Shown(page->groupProgress));
    EXPECT_FALSE(Shown(page->groupClaimed));
    Close();

    // Moves the clock from the old season into the new one while the page is closed; the badges
    // must swap on the next opening.
    SetNow("2026-10-10T10:00:00Z");
    Open();
    EXPECT_TRUE(Shown(page->SeasonNew.badgeNormal));
    EXPECT_FALSE(Shown(page->SeasonOld.badgeNormal));
    EXPECT_STREQ(page->ToolTipCardGrand(), "CA3_GRAND_COLLECTION_DES");
}

// ---- layout ----

struct PaddingCase {
    bool withFit;
    // Goes into the fit's position for a run without a banner; unused when withFit is false.
    int noAds;
    float fitHeight;
    int bottom;
    int padding;
};

class HomeCardAlbumPadding : public HomeCardAlbumTest, public ::testing::WithParamInterface<PaddingCase> {};

// The sum is noAds + bottom + half the height, with the height cut to a whole number before an
// integer halving. For 20, 151.9 and 40: 151.9 becomes 151, half is 75, and 20 + 40 + 75 = 135.
TEST_P(HomeCardAlbumPadding, IsTheBannerPlaceThePagesOwnAndHalfTheFitsWholeHeight) {
    const PaddingCase c = GetParam();
    if (c.withFit) {
        auto* fitObject = platform::GameObject::CreateWith<platform::RectTransform>("Fit");
        // Inactive before the component is added, so it does not wake with its fields unset. It
        // stays inactive, and the page reads the values from it all the same.
        fitObject->SetActive(false);
        auto* fit = fitObject->AddComponent<FitPositionWithAds>();
        fit->positionYWithNoAds = c.noAds;
        // A value that would stand out: picking it by mistake would give 999 + 40 + 75 = 1114 in
        // the second row.
        fit->positionYWithAds = 999;  // no banner in this run
        static_cast<platform::RectTransform&>(fitObject->transform()).SetSizeDelta({100, c.fitHeight});
        // Must be set before Open(), when the padding is worked out.
        bar->fitPositionWithAds = fit;
    }
    page->bottomPadding = c.bottom;
    Open();
    EXPECT_EQ(page->gridLayoutGroup->padding().bottom, c.padding);
}

INSTANTIATE_TEST_SUITE_P(Cases, HomeCardAlbumPadding,
                         ::testing::Values(PaddingCase{false, 0, 0, 40, 40},   // no fit: the page's own
                                           PaddingCase{true, 20, 150, 40, 135},
                                           PaddingCase{true, 20, 151, 40, 135},    // 151 / 2 truncates
                                           PaddingCase{true, 20, 151.9f, 40, 135},  // whole number first
                                           PaddingCase{true, 0, 301, 0, 150}));

// ---- analytics and leaving ----

TEST_F(HomeCardAlbumTest, TheCloseIsSentOnlyForAVisitThatOpenedDuringARunningSeason) {
    // Lambdas, so that each check counts the log anew. The counts run over the whole test, which
    // is why the second visit still expects 1 and 1.
    auto opens = [this] { return logs->CountContaining("feature_open"); };
    auto closes = [this] { return logs->CountContaining("feature_close"); };
    Open();
    Close();
    EXPECT_EQ(opens(), 1);
    EXPECT_EQ(closes(), 1);

    // Opened below the unlock level: neither, even when the level is reached meanwhile.
    Game().level = 12;
    Open();
    // The level is enough by the time of closing, so a close decided from the present state would
    // be sent here. It has to depend on how the visit opened.
    Game().level = 30;
    Close();
    EXPECT_EQ(opens(), 1);
    EXPECT_EQ(closes(), 1);
}

TEST_F(HomeCardAlbumTest, AClaimCheckWithRewardsWaitingSendsThePlayerHome) {
    // Puts the bar on Card first, since Open() does not go through the bar; otherwise a later Home
    // would prove nothing.
    bar->Focus(MenuBarOption::Card, false);
    Open();
    CardPackType waiting = CardPackType::None;
    // The call fills in the waiting type, which is printed if a pack is unexpectedly there. Both
    // asserts make sure the first check really has nothing to claim.
    ASSERT_FALSE(Config().HasCardPackWaitOpen(waiting)) << static_cast<int>(waiting);
    ASSERT_FALSE(Config().HasReward());
    Config().EventCheckClaimReward.Invoke();
    EXPECT_EQ(bar->OptionMenu(), MenuBarOption::Card);  // nothing waits

    CardConfig::AddRewardCardPackWaitOpen(CardPackType::Silver, 1, "test");
    Config().EventCheckClaimReward.Invoke();
    EXPECT_EQ(bar->OptionMenu(), MenuBarOption::Home);
}

TEST_F(HomeCardAlbumTest, LeavingThePageMarksItsCardsSeen) {
    Card(0, 0).SetQuantity(1);
    Open();
    // Asserted first, because the mark being gone after the second opening means something only if
    // it was there on the first.
    ASSERT_TRUE(Shown(page->cardAlbumItems[0]->groupNotiNew));
    Close();
    Open();
    EXPECT_FALSE(Shown(page->cardAlbumItems[0]->groupNotiNew));
}

TEST_F(HomeCardAlbumTest, BeforeTheTutorialThePageStartsAtTheBottomAfterItAtTheTop) {
    // A view smaller than the grid, so there is something to scroll.
    static_cast<platform::RectTransform&>(page->scrollRect->transform()).SetSizeDelta({1040, 100});
    Game().SetIsShowTutDone(false);
    // Starts from the top, 1, so that the 0 expected below must come from the opening itself. The
    // second opening starts from that 0 and has to reach 1.
    page->scrollRect->SetVerticalNormalizedPosition(1.f);
    Open();
    engine->Tick();
    EXPECT_FLOAT_EQ(page->scrollRect->verticalNormalizedPosition(), 0.f);
    Close();
    Game().SetIsShowTutDone(true);
    Open();
    EXPECT_FLOAT_EQ(page->scrollRect->verticalNormalizedPosition(), 1.f);
}

TEST_F(HomeCardAlbumTest, TheTutorialsPreviewRecordsTheForcedCheckAndRunsItsCloseOnce) {
    Open();
    int closed = 0;
    auto forcedChecks = [this] { return logs->CountContaining("forced_tutorial_check"); };
    // "forced_tutorial_check" also contains "tutorial_check", so the forced ones are taken off: 1
    // - 1 = 0 after the tutorial's preview, 2 - 1 = 1 after the ordinary one.
    auto ordinaryChecks = [this] { return logs->CountContaining("tutorial_check") - logs->CountContaining("forced_tutorial_check"); };
    page->ShowCardInforPopupTut([&closed] { ++closed; });
    EXPECT_EQ(forcedChecks(), 1);
    EXPECT_EQ(ordinaryChecks(), 0);
    auto* popup = FrameManager::Instance()->CheckShowingFrame<CardInforPopup>();
    ASSERT_NE(popup, nullptr);
    // Gives the popup time to finish opening before its close button is used; the wait after the
    // click lets the closing run its callback.
    engine->RunSeconds(1.5);
    popup->btnClose->OnClicked.Invoke();
    engine->RunSeconds(1.0);
    EXPECT_EQ(closed, 1);

    // The ordinary preview runs none of it.
    page->btnCardInfor->OnClicked.Invoke();
    EXPECT_EQ(forcedChecks(), 1);
    EXPECT_EQ(ordinaryChecks(), 1);
    engine->RunSeconds(1.5);
    // The pointer from the first showing is used again, so the test relies on the frame manager
    // keeping the popup and showing the same one.
    popup->btnClose->OnClicked.Invoke();
    engine->RunSeconds(1.0);
    EXPECT_EQ(closed, 1);
}

TEST_F(HomeCardAlbumTest, TheChestTooltipOpensAtItsButtonAndTheNextTouchHidesIt) {
    Open();
    page->btnToolTipChestInfor->OnClicked.Invoke();
    EXPECT_TRUE(Shown(page->toolTipChest));
    // Lets the opening frame pass, so the touch below counts as the next one and not as part of
    // the click that opened the tooltip.
    engine->Tick();
    platform::Input::TouchDown(0, {10, 10});
    engine->Tick();
    EXPECT_FALSE(Shown(page->toolTipChest));
    // Input is shared static state; the finger is lifted, and a frame run, so no touch is left
    // held after the test.
    platform::Input::TouchUp(0);
    engine->Tick();
}

}  // namespace
}  // namespace cards_test
