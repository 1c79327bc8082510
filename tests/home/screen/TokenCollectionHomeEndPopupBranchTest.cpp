// The home screen's decisions about the token collection's end popup, as tables: when the end of
// the cycle is watched and whether it has passed, and when the main home may show a popup.
#include <gtest/gtest.h>

#include <cstdint>

#include "home/screen/TokenCollectionHomeEndPopupBranch.h"
#include "platform/time/DateTime.h"
#include "platform/time/TimeSpan.h"

namespace {

using platform::DateTime;
using platform::TimeSpan;

// A fixed end, with every row's time given relative to it, keeps the results independent of the
// machine's clock.
const DateTime kEnd = DateTime(2026, 12, 20, 0, 0, 0);

// The defaults describe a player for whom the popup is watched and the end is still an hour ahead.
// A row changes only the fields it is about, so a different answer comes from those fields.
struct Input {
    bool enabled = true;
    int32_t level = 15;
    bool hasSnapshot = true;
    bool joined = true;
    bool endPopupShown = false;
    bool isActiveNow = true;
    bool isFinishedByTime = false;
    DateTime now = kEnd - TimeSpan::FromHours(1);
};

// Covers both results of the call: the returned answer and the expired flag it writes. The end
// itself counts as passed: at kEnd, as at one second later, both are true although
// isFinishedByTime is still false.
TEST(TokenCollectionHomeEndPopupBranchTest, CanWatchEndPopupAnswersAndReportsAnEndAlreadyPassed) {
    struct Case {
        const char* name;
        Input in;
        bool watch;
        bool expired;
    };
    // Applies the change to a new default Input and returns it, so no row can affect another.
    auto with = [](auto change) {
        Input in;
        change(in);
        return in;
    };
    const Case cases[] = {
        {"active, end ahead", Input{}, true, false},
        {"switch off", with([](Input& i) { i.enabled = false; }), false, false},
        {"level 14, below the unlock level", with([](Input& i) { i.level = 14; }), false, false},
        {"no snapshot", with([](Input& i) { i.hasSnapshot = false; }), false, false},
        {"snapshot not joined", with([](Input& i) { i.joined = false; }), false, false},
        {"end popup already shown", with([](Input& i) { i.endPopupShown = true; }), false, false},
        {"shown, even when expired", with([](Input& i) {
             // Both flags are set to show which one wins: isFinishedByTime alone gives true for
             // both results, but a popup already shown turns both to false.
             i.endPopupShown = true;
             i.isFinishedByTime = true;
         }),
         false, false},
        {"finished by time", with([](Input& i) { i.isFinishedByTime = true; }), true, true},
        {"now exactly at the end", with([](Input& i) { i.now = kEnd; }), true, true},
        {"now past the end, not yet marked finished",
         with([](Input& i) { i.now = kEnd + TimeSpan::FromSeconds(1); }), true, true},
        {"end ahead but not active now", with([](Input& i) { i.isActiveNow = false; }), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool expired = !c.expired;  // proves the answer is written
        // The literal 15 is the unlock level. The default level of 15 passes and 14 does not, so
        // the limit is inclusive.
        const bool watch = TokenCollectionHomeEndPopupBranch::CanWatchEndPopup(
            c.in.enabled, c.in.level, 15, c.in.hasSnapshot, c.in.joined, c.in.endPopupShown, c.in.isActiveNow,
            c.in.isFinishedByTime, kEnd, c.in.now, expired);
        EXPECT_EQ(watch, c.watch);
        EXPECT_EQ(expired, c.expired);
    }
}

// The first row is the one ready state, and each later row flips a single flag of it, which shows
// that every condition blocks on its own.
TEST(TokenCollectionHomeEndPopupBranchTest, TheMainHomeIsReadyOnlyWhenNothingElseHoldsTheScreen) {
    struct Case {
        const char* name;
        // Ready needs the first two true and the other three false. The rows fill these by
        // position, so a changed order here would still compile but test the wrong conditions.
        bool active, onHome, moving, popup, flow;
        bool ready;
    };
    const Case cases[] = {
        {"idle on the Home page", true, true, false, false, false, true},
        {"screen inactive or disabled", false, true, false, false, false, false},
        {"another page", true, false, false, false, false, false},
        {"pages sliding", true, true, true, false, false, false},
        {"token-collection popup open", true, true, false, true, false, false},
        {"home flow running", true, true, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(
            TokenCollectionHomeEndPopupBranch::IsMainHomeReady(c.active, c.onHome, c.moving, c.popup, c.flow),
            c.ready);
    }
}

}  // namespace
