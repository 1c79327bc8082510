// The prompt's decisions as pure functions: when it shows (first, every ten won levels after,
// catch-up), when the game asks at loading, and how a request and a notify-me press resolve.
#include <gtest/gtest.h>

#include <limits>

#include "notifications/DontMissOutPromptRules.h"

namespace {

using R = DontMissOutPromptRules;
using S = NativePermissionState;
// The last-shown value of a player with no stored show. Rows that pass it are about a first or
// catch-up show, and rows with a real level there are about what happens after a show.
constexpr int32_t Never = R::NeverShown;

// Runs three predicates over the same rows. Marking needs the win to land exactly on the show
// level, while showing also accepts a mark left earlier: with show level 20 and win 21, the row
// without a mark is false throughout, and the row with one still shows although it sets no new
// mark.
TEST(FirstShowRulesTest, TheFirstShowIsTheWinThatReachesTheShowLevelOrAMarkedOne) {
    struct Case {
        int32_t showLevel, lastShown, won;
        S state;
        bool pending;
        bool marks, first, show;
    };
    // Denied and Blocked count like NotDetermined at the show level; only Granted rules the show
    // out. A granted permission, a show level of 0 and a stored show each win over a pending mark.
    // In the -3 row the won level equals the show level, so equality alone must not be enough.
    const Case cases[] = {
        {20, Never, 19, S::NotDetermined, false, false, false, false},
        {20, Never, 20, S::NotDetermined, false, true, true, true},
        {20, Never, 20, S::Denied, false, true, true, true},
        {20, Never, 20, S::Blocked, false, true, true, true},
        {20, Never, 21, S::NotDetermined, false, false, false, false},  // past it: catch-up's business
        {20, Never, 21, S::NotDetermined, true, false, true, true},     // marked at 20, shown later
        {20, Never, 20, S::Granted, true, false, false, false},         // nothing to ask for
        {0, Never, 0, S::NotDetermined, true, false, false, false},     // loading mode
        {-3, Never, -3, S::NotDetermined, false, false, false, false},
        {20, 20, 20, S::NotDetermined, true, false, false, false},      // shown already
    };
    for (const Case& c : cases) {
        // Prints the five inputs in the order the rows declare them, so a failure in one of the
        // three checks names its row.
        SCOPED_TRACE(testing::Message() << c.showLevel << " " << c.lastShown << " " << c.won << " "
                                        << static_cast<int>(c.state) << " " << c.pending);
        EXPECT_EQ(R::ShouldMarkPendingFirstShow(c.showLevel, c.lastShown, c.won, c.state), c.marks);
        EXPECT_EQ(R::IsFirstShow(c.showLevel, c.lastShown, c.won, c.state, c.pending), c.first);
        EXPECT_EQ(R::ShouldShow(c.showLevel, c.lastShown, c.won, c.state, c.pending), c.show);
    }
}

// With the last show at 20, the gap is 9 levels at win 29 and 10 at win 30, which is the first
// that is due.
TEST(FirstShowRulesTest, ThePromptComesBackEveryTenWonLevelsWhileThePermissionIsMissing) {
    for (int32_t won = 20; won <= 29; ++won)
        EXPECT_FALSE(R::ShouldShow(20, 20, won, S::NotDetermined, false)) << won;
    // The gaps are 10, 11 and 25, so the rule is at least ten and not a multiple of ten. A reshow
    // missed at 30 is still due at the next win.
    for (int32_t won : {30, 31, 45})
        EXPECT_TRUE(R::ShouldShow(20, 20, won, S::NotDetermined, false)) << won;
    // A pending mark left over from before does not hold back the reshow.
    EXPECT_TRUE(R::ShouldShow(20, 20, 30, S::Denied, true));
    EXPECT_FALSE(R::ShouldShow(20, 20, 30, S::Granted, false)) << "granted from the settings meanwhile";
    EXPECT_FALSE(R::ShouldShow(0, 20, 30, S::NotDetermined, false)) << "the mode switched off";
    // ShouldShow is true for these same inputs, so IsFirstShow is what tells a reshow from the
    // first show.
    EXPECT_FALSE(R::IsFirstShow(20, 20, 30, S::NotDetermined, false)) << "a reshow is no first show";
    // A stored value at the integer's top does not wrap into due.
    EXPECT_FALSE(R::ShouldShow(20, std::numeric_limits<int32_t>::max() - 3, 25, S::NotDetermined, false));
}

// Covers the catch-up in its two steps: first the decision to leave a mark, then the decision to
// show because of it.
TEST(FirstShowRulesTest, ACatchUpReachesOnlyANeverAskedPlayerPastTheShowLevel) {
    struct Case {
        int32_t showLevel, lastShown, won;
        S state;
        bool denied, marks;
    };
    // The first row is the one that marks, and each later row changes a single input of it. The
    // conditions are therefore all needed together: a positive show level, no earlier show, a win
    // strictly above the level, an undetermined state and no stored refusal.
    const Case cases[] = {
        {20, Never, 45, S::NotDetermined, false, true},
        {20, Never, 45, S::NotDetermined, true, false},  // the system refused before
        {20, Never, 45, S::Denied, false, false},
        {20, Never, 45, S::Granted, false, false},
        {20, Never, 20, S::NotDetermined, false, false},  // at the level: the first show's business
        {20, 30, 45, S::NotDetermined, false, false},     // shown before
        {0, Never, 45, S::NotDetermined, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(R::ShouldMarkCatchUpShow(c.showLevel, c.lastShown, c.won, c.state, c.denied), c.marks)
            << c.won << " " << static_cast<int>(c.state) << " " << c.denied;

    // Showing takes the mark in place of the won level and is looser about the state than marking:
    // Denied prevents a new mark but does not cancel one already left. The four false lines below
    // each change one input of this call.
    EXPECT_TRUE(R::ShouldShowCatchUp(20, Never, S::NotDetermined, true));
    EXPECT_TRUE(R::ShouldShowCatchUp(20, Never, S::Denied, true)) << "denied after the mark: still shown";
    EXPECT_FALSE(R::ShouldShowCatchUp(20, Never, S::NotDetermined, false));
    EXPECT_FALSE(R::ShouldShowCatchUp(20, 45, S::NotDetermined, true));
    EXPECT_FALSE(R::ShouldShowCatchUp(20, Never, S::Granted, true));
    EXPECT_FALSE(R::ShouldShowCatchUp(0, Never, S::NotDetermined, true));
}

// The show level is also the mode switch: from 1 up the prompt's logic is on, and at 0 or below
// the game asks at loading instead.
TEST(FirstShowRulesTest, TheLoadingRequestAndTheModeSwitch) {
    using D = LoadingRequestDecision;
    EXPECT_TRUE(R::IsNewLogicEnabled(1));
    EXPECT_FALSE(R::IsNewLogicEnabled(0));
    EXPECT_FALSE(R::IsNewLogicEnabled(-1));
    EXPECT_EQ(R::ResolveLoadingRequest(0, false, S::NotDetermined), D::RequestNow);
    EXPECT_EQ(R::ResolveLoadingRequest(-1, false, S::Denied), D::RequestNow);
    // Here the second argument is true, which turns an immediate request into one kept for the
    // next session.
    EXPECT_EQ(R::ResolveLoadingRequest(0, true, S::Blocked), D::PendNextSession);
    EXPECT_EQ(R::ResolveLoadingRequest(0, false, S::Granted), D::None);
    EXPECT_EQ(R::ResolveLoadingRequest(20, false, S::NotDetermined), D::None);
    // A kept request is sent only if the pending flag is set, the loading mode is still on and the
    // permission is still missing; each line below breaks one of the three.
    EXPECT_TRUE(R::ShouldRequestPendingAtEntry(true, 0, S::NotDetermined));
    EXPECT_FALSE(R::ShouldRequestPendingAtEntry(false, 0, S::NotDetermined));
    EXPECT_FALSE(R::ShouldRequestPendingAtEntry(true, 20, S::NotDetermined)) << "the mode switched on";
    EXPECT_FALSE(R::ShouldRequestPendingAtEntry(true, 0, S::Granted));
}

// Checks how the results rank when several signals are present, and on which side of each time
// limit the exact value falls.
TEST(FirstShowRulesTest, ARequestResolvesByItsAnswerItsTimeAndTheStoredRefusal) {
    using N = NativeRequestResult;
    // allowed, timed out, system reports denied.
    EXPECT_EQ(R::AndroidRequestResult(true, true, true), N::Granted);
    // No answer needs both a timeout and a system that does not report a refusal. A refusal
    // report, or an answer in time that is not a yes, gives Denied.
    EXPECT_EQ(R::AndroidRequestResult(false, true, false), N::NoAnswer);
    EXPECT_EQ(R::AndroidRequestResult(false, true, true), N::Denied);
    EXPECT_EQ(R::AndroidRequestResult(false, false, false), N::Denied);
    EXPECT_FALSE(R::PermissionRequestTimedOut(119.99));
    EXPECT_TRUE(R::PermissionRequestTimedOut(120));

    // The limit of 0.5 is exclusive here, whereas the 120 of the timeout above is inclusive. A
    // true first argument rules the fallback out however short the time is.
    EXPECT_TRUE(R::ShouldFallBackToSettings(false, 0.2));
    EXPECT_FALSE(R::ShouldFallBackToSettings(false, 0.5));
    EXPECT_FALSE(R::ShouldFallBackToSettings(false, 3));
    EXPECT_FALSE(R::ShouldFallBackToSettings(true, 0.1));

    // An undetermined state leads to the native request unless the first argument is true. Denied
    // and Blocked lead to the settings even when it is false.
    EXPECT_EQ(R::ResolveNotifyMe(false, S::NotDetermined), NotifyMeAction::RequestNative);
    EXPECT_EQ(R::ResolveNotifyMe(true, S::NotDetermined), NotifyMeAction::OpenSettings);
    EXPECT_EQ(R::ResolveNotifyMe(false, S::Denied), NotifyMeAction::OpenSettings);
    EXPECT_EQ(R::ResolveNotifyMe(false, S::Blocked), NotifyMeAction::OpenSettings);
    EXPECT_EQ(R::ResolveNotifyMe(false, S::Granted), NotifyMeAction::RequestNative);
}

}  // namespace
