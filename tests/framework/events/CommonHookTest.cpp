/*
 * Checks the hook lists of CommonHook: their order, what they do with duplicates and empty
 * entries, which entry a removal takes, and what a throwing callback does to the rest. The lists
 * are reached through static functions and outlast a test, so each test takes out what it
 * registered; a leftover would run in later tests and touch locals that are gone. Tables run the
 * same steps over hooks that behave alike. Callbacks mostly append letters to a string, so one
 * comparison covers both which ones ran and in what order.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/events/CommonHook.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Exceptions.h"

namespace {

using Callback = CommonHook::Callback;

// ---------------------------------------------------------------- level hooks

struct LevelHook {
    const char* name;
    // Plain function pointers suffice because the hook functions are static, which lets one test
    // body run over every row.
    void (*reg)(const Callback&);
    void (*unreg)(const Callback&);
    void (*invoke)();
};

const LevelHook kLevelHooks[] = {
    {"win", CommonHook::RegisterOnWin, CommonHook::UnregisterOnWin, CommonHook::InvokeOnWin},
    {"lose", CommonHook::RegisterOnLose, CommonHook::UnregisterOnLose, CommonHook::InvokeOnLose},
    {"start level", CommonHook::RegisterOnStartLevel, CommonHook::UnregisterOnStartLevel,
     CommonHook::InvokeOnStartLevel},
    {"failed", CommonHook::RegisterOnFailed, CommonHook::UnregisterOnFailed, CommonHook::InvokeOnFailed},
    {"retry level", CommonHook::RegisterOnRetryLevel, CommonHook::UnregisterOnRetryLevel,
     CommonHook::InvokeOnRetryLevel},
    {"start playing", CommonHook::RegisterOnStartPlaying, CommonHook::UnregisterOnStartPlaying,
     CommonHook::InvokeOnStartPlaying},
};

TEST(CommonHookLevel, DuplicatesRunTwiceRemovalTakesTheLastEqualEntryAndAThrowStopsTheList) {
    for (const auto& hook : kLevelHooks) {
        SCOPED_TRACE(hook.name);
        std::string calls;
        // Removal works by equality: a copy of this callback equals it, while b and the thrower
        // are different entries.
        Callback a([&] { calls += "a"; });
        Callback b([&] { calls += "b"; });
        Callback thrower([] { throw std::runtime_error("broken"); });

        hook.invoke();  // nothing registered: nothing happens
        hook.reg(a);
        hook.reg(b);
        hook.reg(a);
        hook.invoke();
        EXPECT_EQ(calls, "aba");

        // The list a, b, a becomes a, b. Taking the first equal entry instead would leave b, a and
        // give "ba".
        hook.unreg(a);  // the last a goes, the first stays ahead of b
        calls.clear();
        hook.invoke();
        EXPECT_EQ(calls, "ab");

        hook.unreg(a);
        hook.unreg(b);
        // Registered ahead of a, so the empty string below shows that a was not reached.
        hook.reg(thrower);
        hook.reg(a);
        calls.clear();
        EXPECT_THROW(hook.invoke(), std::runtime_error) << "no guard: the raiser sees the exception";
        EXPECT_EQ(calls, "") << "the callbacks after a thrower do not run";

        // The throw does not remove the callback, so it must be unregistered by hand. Both
        // callbacks have to go before this round ends, because a refers to the local string.
        hook.unreg(thrower);
        hook.unreg(a);
        calls.clear();
        hook.invoke();
        EXPECT_EQ(calls, "");
    }
}

// ---------------------------------------------------------------- home

// One showing of the home screen raises the three phases in this order.
std::vector<std::string> ShowHome(std::vector<std::string>& seen) {
    // Clears the caller's vector, and the markers go into the same one. A callback that writes to
    // it therefore lands behind the marker of the phase that ran it.
    seen.clear();
    for (auto phase : {HomeStartPhase::Pre, HomeStartPhase::PrePopup, HomeStartPhase::Post}) {
        // Pushed before the phase is raised, so in "|PrePopup", "cb", "|Post" the callback belongs
        // to PrePopup.
        seen.push_back(std::string("|") + CommonHook::PhaseName(phase));
        CommonHook::Home::InvokeOnHomeStart(phase);
    }
    return seen;
}

TEST(CommonHookHome, APhaseRunsItsListAndPrePopupSharesPostsList) {
    struct Case {
        HomeStartPhase registeredWith;
        std::vector<std::string> expected;
    };
    // A callback registered with PrePopup or with Post gives the same result: it runs at both
    // phases, since both use one list. Only Pre has a list of its own.
    const Case cases[] = {
        {HomeStartPhase::Pre, {"|Pre", "cb", "|PrePopup", "|Post"}},
        {HomeStartPhase::PrePopup, {"|Pre", "|PrePopup", "cb", "|Post", "cb"}},
        {HomeStartPhase::Post, {"|Pre", "|PrePopup", "cb", "|Post", "cb"}},
    };
    std::vector<std::string> seen;
    Callback cb([&] { seen.push_back("cb"); });
    for (const auto& c : cases) {
        SCOPED_TRACE(CommonHook::PhaseName(c.registeredWith));
        CommonHook::Home::RegisterOnHomeStart(cb, c.registeredWith);
        EXPECT_EQ(ShowHome(seen), c.expected);
        CommonHook::Home::UnregisterOnHomeStart(cb);  // whatever phase it came with
        EXPECT_EQ(ShowHome(seen), (std::vector<std::string>{"|Pre", "|PrePopup", "|Post"}));
    }
}

TEST(CommonHookHome, UnregisterOnHomeStartTakesTheLastEqualEntryOfEachList) {
    std::string calls;
    Callback a([&] { calls += "a"; });
    Callback b([&] { calls += "b"; });
    // After these four calls the Pre list holds a, and the list shared by PrePopup and Post holds
    // a, b, a.
    CommonHook::Home::RegisterOnHomeStart(a, HomeStartPhase::Pre);
    CommonHook::Home::RegisterOnHomeStart(a, HomeStartPhase::Post);
    CommonHook::Home::RegisterOnHomeStart(b, HomeStartPhase::PrePopup);
    CommonHook::Home::RegisterOnHomeStart(a, HomeStartPhase::PrePopup);

    CommonHook::Home::UnregisterOnHomeStart(a);  // Pre loses its a; the shared list its last a
    CommonHook::Home::InvokeOnHomeStart(HomeStartPhase::Pre);
    CommonHook::Home::InvokeOnHomeStart(HomeStartPhase::Post);
    // Pre is empty now and adds nothing; the shared list has a, b left. Had the first a been
    // taken, the result would be "ba".
    EXPECT_EQ(calls, "ab");

    // Takes the one a still left in the shared list, so with b removed next, a full showing must
    // call nothing.
    CommonHook::Home::UnregisterOnHomeStart(a);
    CommonHook::Home::UnregisterOnHomeStart(b);
    calls.clear();
    std::vector<std::string> seen;
    ShowHome(seen);
    EXPECT_EQ(calls, "");
}

TEST(CommonHookHome, AThrowerStopsTheRestOfItsListOnlyHomeStartGoesOn) {
    platform::ScopedLogCapture log;
    std::string calls;
    Callback after([&] { calls += "after"; });
    Callback pre([&] { calls += "pre"; });
    Callback thrower([] { throw std::runtime_error("boom"); });

    // Home start: logged with its phase, not rethrown; the other list is untouched.
    CommonHook::Home::RegisterOnHomeStart(thrower, HomeStartPhase::PrePopup);
    // Registered with Post but placed behind the thrower, because PrePopup and Post share a list;
    // that is why it does not run.
    CommonHook::Home::RegisterOnHomeStart(after, HomeStartPhase::Post);
    CommonHook::Home::RegisterOnHomeStart(pre, HomeStartPhase::Pre);
    EXPECT_NO_THROW(CommonHook::Home::InvokeOnHomeStart(HomeStartPhase::Post));
    EXPECT_NO_THROW(CommonHook::Home::InvokeOnHomeStart(HomeStartPhase::Pre));
    EXPECT_EQ(calls, "pre");
    // The message names the phase that was raised, Post, not PrePopup, with which the thrower was
    // registered.
    EXPECT_TRUE(
        log->Contains(platform::LogType::Error, "Error invoking Home Start callbacks for phase Post: boom"));
    EXPECT_EQ(log->Count(platform::LogType::Exception), 1);
    // The braces hold copies of the callbacks; they still equal the registered ones, so the
    // removal finds them.
    for (const auto& cb : {thrower, after, pre}) CommonHook::Home::UnregisterOnHomeStart(cb);

    // Home awake: logged and rethrown.
    calls.clear();
    CommonHook::Home::RegisterOnHomeAwake(thrower);
    // Stands behind the thrower, so it must not run although the exception is both logged and
    // passed on.
    CommonHook::Home::RegisterOnHomeAwake(after);
    EXPECT_THROW(CommonHook::Home::InvokeOnHomeAwake(), std::runtime_error);
    EXPECT_EQ(calls, "");
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "Error invoking Home Awake callbacks: boom"));
    CommonHook::Home::UnregisterOnHomeAwake(thrower);
    CommonHook::Home::UnregisterOnHomeAwake(after);

    // Live-ops update: logged and rethrown.
    int laterCalls = 0;
    // The return type is spelled out because a body that only throws would otherwise be deduced as
    // void.
    CommonHook::HandleLiveOpsUpdateDelegate throwing([]() -> bool { throw std::runtime_error("late"); });
    // Counts its calls and answers true each time, since the counter is at least 1 after the
    // increment.
    CommonHook::HandleLiveOpsUpdateDelegate later([&] { return ++laterCalls > 0; });
    CommonHook::Home::RegisterOnHomeHandleLiveOpsUpdate(throwing);
    CommonHook::Home::RegisterOnHomeHandleLiveOpsUpdate(later);
    EXPECT_THROW(CommonHook::Home::InvokeOnHomeHandleLiveOpsUpdate(), std::runtime_error);
    EXPECT_EQ(laterCalls, 0);
    EXPECT_TRUE(
        log->Contains(platform::LogType::Error, "Error invoking Home HandleLiveOpsUpdate callbacks: late"));
    CommonHook::Home::UnregisterOnHomeHandleLiveOpsUpdate(throwing);
    CommonHook::Home::UnregisterOnHomeHandleLiveOpsUpdate(later);
}

TEST(CommonHookHome, LiveOpsUpdateKeepsDuplicatesAndEmptyEntries) {
    // With nothing registered the result is an empty vector, not a single false.
    EXPECT_TRUE(CommonHook::Home::InvokeOnHomeHandleLiveOpsUpdate().empty());
    int calls = 0;
    CommonHook::HandleLiveOpsUpdateDelegate started([&] { return ++calls > 0; });
    CommonHook::HandleLiveOpsUpdateDelegate idle([] { return false; });
    CommonHook::Home::RegisterOnHomeHandleLiveOpsUpdate(idle);
    CommonHook::Home::RegisterOnHomeHandleLiveOpsUpdate(started);
    // An empty entry is kept and takes a place in the result, where it answers false without being
    // called.
    CommonHook::Home::RegisterOnHomeHandleLiveOpsUpdate({});
    CommonHook::Home::RegisterOnHomeHandleLiveOpsUpdate(started);
    // One answer per entry in registration order: idle, started, empty, started. A true answer
    // does not stop this walk, so started runs twice.
    EXPECT_EQ(CommonHook::Home::InvokeOnHomeHandleLiveOpsUpdate(),
              (std::vector<bool>{false, true, false, true}));
    EXPECT_EQ(calls, 2);

    CommonHook::Home::UnregisterOnHomeHandleLiveOpsUpdate(started);  // the first equal entry
    CommonHook::Home::UnregisterOnHomeHandleLiveOpsUpdate({});
    // One started and the empty entry are gone, which leaves idle, started and so false, true.
    EXPECT_EQ(CommonHook::Home::InvokeOnHomeHandleLiveOpsUpdate(), (std::vector<bool>{false, true}));
    CommonHook::Home::UnregisterOnHomeHandleLiveOpsUpdate(started);
    CommonHook::Home::UnregisterOnHomeHandleLiveOpsUpdate(idle);
    EXPECT_TRUE(CommonHook::Home::InvokeOnHomeHandleLiveOpsUpdate().empty());
}

// ---------------------------------------------------------------- purchases and shop

// The handlers here never look at the proxy (it comes with the purchase manager); they are handed
// a stand-in reference.
const IAPProxy& NoProxy() {
    // Static, so the reference stays valid after the function returns, and aligned for any scalar
    // type. No IAPProxy is ever constructed here, so a handler used with it must only pass the
    // reference along.
    alignas(std::max_align_t) static unsigned char storage[64] = {};
    return *reinterpret_cast<const IAPProxy*>(storage);
}

// The purchase handlers and the offer conditions behave alike; one table drives both.
struct AnswerList {
    const char* name;
    // Registers a handler that gives the passed answer and writes the matching unregister call
    // into the second argument. The caller must keep that function, as the handler itself is not
    // handed back.
    std::function<void(const std::function<bool()>&, std::function<void()>&)> reg;  // gives the unregister
    std::function<bool()> invoke;
    // Only the fixed start of the message; the text of the exception follows it.
    const char* errorText;
    // Does nothing for the visibility row, so there the unregister calls alone must empty the
    // list.
    std::function<void()> clear;
};

std::vector<AnswerList> AnswerLists() {
    return {
        {"iap",
         [](const std::function<bool()>& answer, std::function<void()>& unreg) {
             // Holds the answer by value, because the handler stays in the list after this
             // registering call has returned.
             CommonHook::HandleIAPProcessDelegate handler(
                 [answer](const std::string& productId, const IAPProxy&) {
                     // Also checks that the product id reaches the handler unchanged: with another
                     // id it would answer false without asking.
                     return productId == "pack" && answer();
                 });
             CommonHook::IAP::RegisterOnIAPProcess(handler);
             CommonHook::IAP::RegisterOnIAPProcess(handler);  // kept once
             // Captures a copy of the handler so that the later call can find the entry by
             // equality.
             unreg = [handler] { CommonHook::IAP::UnregisterOnIAPProcess(handler); };
         },
         [] { return CommonHook::IAP::InvokeOnIAPProcess("pack", NoProxy()); },
         "Error invoking IAP processing handlers: ", [] { CommonHook::IAP::ClearAll(); }},
        {"visibility",
         [](const std::function<bool()>& answer, std::function<void()>& unreg) {
             CommonHook::HandleLimitedOfferVisibilityConditionDelegate condition(answer);
             CommonHook::Shop::RegisterLimitedOfferVisibilityCondition(condition);
             CommonHook::Shop::RegisterLimitedOfferVisibilityCondition(condition);  // kept once
             unreg = [condition] { CommonHook::Shop::UnregisterLimitedOfferVisibilityCondition(condition); };
         },
         [] { return CommonHook::Shop::ShouldShowLimitedOfferByExtraConditions(); },
         "Error invoking Limited Offer visibility condition handlers: ", [] {}},
    };
}

TEST(CommonHookAnswers, NoDuplicatesAndTheFirstTrueAnswerWins) {
    for (const auto& list : AnswerLists()) {
        SCOPED_TRACE(list.name);
        EXPECT_FALSE(list.invoke()) << "an empty list answers false";
        std::string calls;
        std::function<void()> unregNo, unregYes, unregLast;
        list.reg(
            [&] {
                calls += "n";
                return false;
            },
            unregNo);
        list.reg(
            [&] {
                calls += "y";
                return true;
            },
            unregYes);
        list.reg(
            [&] {
                calls += "z";
                return true;
            },
            unregLast);
        EXPECT_TRUE(list.invoke());
        // Each handler was registered twice, so a list that kept duplicates would give "nny". The
        // third handler would also answer true but is not reached.
        EXPECT_EQ(calls, "ny") << "each registered once; the walk stops at the first true";

        unregYes();
        unregLast();
        calls.clear();
        EXPECT_FALSE(list.invoke());
        // A single unregister call per handler was enough, although each had been registered
        // twice.
        EXPECT_EQ(calls, "n");
        unregNo();
        list.clear();
    }
}

TEST(CommonHookAnswers, AThrowOrAChangeDuringTheWalkIsLoggedAndRethrown) {
    for (const auto& list : AnswerLists()) {
        SCOPED_TRACE(list.name);
        platform::ScopedLogCapture log;
        std::function<void()> unregThrower, unregAfter, unregLate, unregChanger;
        bool afterCalled = false;
        // Comes first in the list, so the handler after it, which would answer true, must not be
        // reached.
        list.reg([]() -> bool { throw std::runtime_error("store"); }, unregThrower);
        list.reg(
            [&] {
                afterCalled = true;
                return true;
            },
            unregAfter);
        EXPECT_THROW(list.invoke(), std::runtime_error);
        EXPECT_FALSE(afterCalled);
        EXPECT_TRUE(log->Contains(platform::LogType::Error, std::string(list.errorText) + "store"));
        unregThrower();
        unregAfter();

        // A handler that registers another one during the walk ends it with an error; the
        // registration itself stays.
        int lateCalls = 0;
        list.reg(
            [&] {
                // Registers the late handler only in the first walk, while unregLate is still
                // empty; reg fills it at once. Without this test the second walk would change the
                // list again and end with the same error.
                if (!unregLate)
                    list.reg(
                        [&] {
                            ++lateCalls;
                            return false;
                        },
                        unregLate);
                return false;
            },
            unregChanger);
        // The changer itself answers false without throwing; the exception comes from the walk
        // noticing that its list has changed. The late handler is in the list by then but has not
        // run.
        EXPECT_THROW(list.invoke(), platform::InvalidOperationException);
        EXPECT_EQ(lateCalls, 0);
        EXPECT_TRUE(log->Contains(platform::LogType::Error, list.errorText));
        // Now the changer leaves the list alone, so the walk goes on to the late handler, and as
        // both answer false the result is false.
        EXPECT_FALSE(list.invoke());
        EXPECT_EQ(lateCalls, 1) << "the next walk sees the late registration";
        // Both handlers refer to locals of this round, so they must be out of the list before it
        // ends, in the visibility row above all, whose clear does nothing.
        unregChanger();
        unregLate();
        list.clear();
    }
}

TEST(CommonHookAnswers, EmptyHandlersAreRefusedAndClearAllEmptiesThePurchaseChain) {
    // The empty handler is turned away here at registration, so the walk below answers false as it
    // does for an empty list. The live-ops update list differs: it keeps such an entry.
    CommonHook::IAP::RegisterOnIAPProcess({});
    CommonHook::Shop::RegisterLimitedOfferVisibilityCondition({});
    EXPECT_FALSE(CommonHook::IAP::InvokeOnIAPProcess("pack", NoProxy()));
    EXPECT_FALSE(CommonHook::Shop::ShouldShowLimitedOfferByExtraConditions());

    // This handler is a temporary and the test keeps no copy, so it could not be unregistered by
    // equality; ClearAll takes it out.
    CommonHook::IAP::RegisterOnIAPProcess([](const std::string&, const IAPProxy&) { return true; });
    EXPECT_TRUE(CommonHook::IAP::InvokeOnIAPProcess("pack", NoProxy()));
    CommonHook::IAP::ClearAll();
    EXPECT_FALSE(CommonHook::IAP::InvokeOnIAPProcess("pack", NoProxy()));
}

TEST(CommonHookShop, NoticesRunTheirListWithoutAGuard) {
    std::string calls;
    Callback offer([&] { calls += "o"; });
    Callback refresh([&] { calls += "r"; });
    Callback thrower([] { throw std::runtime_error("ui"); });
    CommonHook::Shop::RegisterOnLimitedOfferStateChanged(offer);
    // These lists keep duplicates, so one notice gives "oo", unlike the purchase and visibility
    // lists.
    CommonHook::Shop::RegisterOnLimitedOfferStateChanged(offer);
    CommonHook::Shop::RegisterOnShopUiRefreshRequested(thrower);
    CommonHook::Shop::RegisterOnShopUiRefreshRequested(refresh);
    CommonHook::Shop::NotifyLimitedOfferStateChanged();
    // The thrower stands ahead of refresh, so the exception reaches the caller and no "r" is
    // added.
    EXPECT_THROW(CommonHook::Shop::RequestShopUiRefresh(), std::runtime_error);
    EXPECT_EQ(calls, "oo");

    // Two registrations need two removals, as each call takes out one entry.
    CommonHook::Shop::UnregisterOnLimitedOfferStateChanged(offer);
    CommonHook::Shop::UnregisterOnLimitedOfferStateChanged(offer);
    CommonHook::Shop::UnregisterOnShopUiRefreshRequested(thrower);
    CommonHook::Shop::RequestShopUiRefresh();
    CommonHook::Shop::NotifyLimitedOfferStateChanged();
    // With the thrower gone the refresh adds its "r"; the notice after it finds an empty list and
    // adds nothing.
    EXPECT_EQ(calls, "oor");
    CommonHook::Shop::UnregisterOnShopUiRefreshRequested(refresh);
}

}  // namespace
