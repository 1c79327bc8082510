/*
 * Checks when the Halloween home-flow steps may run and in what order the end step settles a
 * finished session. The first test feeds hand-built facts to a pure predicate and needs no engine.
 * The fixture tests swap the settlement's callbacks for lambdas that append a word to one shared
 * list, so the order of effects is compared as a whole. The settlement runs as a coroutine on a
 * host object and moves on while frames run; the `closed` flag holds it at the success popup until
 * a test lets it go.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "events/HalloweenPayload.h"
#include "events/streaks/season_pass/HalloweenFeatureStepSO.h"
#include "events/streaks/season_pass/HalloweenService.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/ScriptableObject.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "support/TempDir.h"

namespace {

using Facts = HalloweenFeatureStepSO::Facts;

// Baseline for the table below: a started, unlocked session, with the other facts left at their
// defaults, so a case changes just what it is about.
Facts Running() {
    Facts f;
    f.hasPayload = f.remoteEnabled = f.joined = f.started = f.unlocked = true;
    return f;
}

TEST(HalloweenFeatureStepConditionsTest, StartOfTheSessionThenOncePerDayWhileAStageIsLeft) {
    struct Case {
        const char* name;
        void (*change)(Facts&);
        bool shows;
    };
    // Before the start the step shows without a new day; once running it needs newDay. Joining is
    // not required by then: the case with joined cleared but unlocked kept still shows.
    const Case cases[] = {
        {"joined, not started", [](Facts& f) { f.started = f.unlocked = false; }, true},
        {"running, same day", [](Facts&) {}, false},
        {"running, new day", [](Facts& f) { f.newDay = true; }, true},
        {"new day, every stage claimed", [](Facts& f) { f.newDay = f.completed = true; }, false},
        {"new day, not joined but unlocked", [](Facts& f) { f.newDay = true; f.joined = false; }, true},
        {"clock cheat", [](Facts& f) { f.started = f.unlocked = false; f.timeCheat = true; }, false},
        {"before the event starts", [](Facts& f) { f.started = f.unlocked = false; f.beforeStart = true; }, false},
        {"switch off", [](Facts& f) { f.newDay = true; f.remoteEnabled = false; }, false},
        {"no payload", [](Facts& f) { f.newDay = true; f.hasPayload = false; }, false},
    };
    for (const Case& c : cases) {
        // A fresh baseline per case keeps one case's change out of the next.
        Facts f = Running();
        c.change(f);
        EXPECT_EQ(HalloweenFeatureStepSO::ShouldShow(f), c.shows) << c.name;
    }
}

class Host : public platform::Behaviour {};

// The coroutine takes over the routine and sets the flag after that routine has ended. The flag is
// a raw pointer, so it must outlive the coroutine; Settle passes a fixture member because the
// settlement can still be waiting when Settle returns.
platform::Routine RunToEnd(platform::Routine routine, bool* done) {
    co_await std::move(routine);
    *done = true;
}

// The settlement's calls recorded in order, with a success popup shown until the test closes it.
class HalloweenEndTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::EngineOptions options;
        options.dataDir = dir.path();
        engine = std::make_unique<platform::Engine>(options);
        host = platform::GameObject::Create("Host")->AddComponent<Host>();
        popup = platform::GameObject::Create("Success")->AddComponent<PurchaseSuccessPopup>();
    }
    void TearDown() override {
        // The flag is static: a test that stops while the popup is up would otherwise leave it set
        // for the next test.
        HalloweenFeatureEndStepSO::_isEndFlowOpen = false;
        // Ends the engine while payload, calls and closed still exist, since a settlement left
        // waiting refers to them.
        engine.reset();
    }

    // The lambdas capture the fixture, so the settlement must not outlive it. What the claim
    // returns is the test's own list, independent of the stages 1 and 2 reported as unclaimed.
    HalloweenFeatureEndStepSO::Settlement Recording(std::vector<Reward> rewards) {
        HalloweenFeatureEndStepSO::Settlement s;
        s.unclaimedStages = [this] { calls.push_back("stages"); return std::vector<int32_t>{1, 2}; };
        s.claimAll = [this, rewards] { calls.push_back("claim"); return rewards; };
        s.endSession = [this](HalloweenPayload* p) { calls.push_back("end"); p->endedSession = true; };
        // The popup is configured at once; the settlement then waits on the returned routine.
        s.showSuccess = [this](std::function<void(PurchaseSuccessPopup*)> configure) {
            calls.push_back("success");
            configure(popup);
            return WaitClosed();
        };
        s.openCardPacks = [this] { return Packs(); };
        s.initNextCycle = [this] { calls.push_back("next cycle"); };
        s.refreshHomeButton = [this] { calls.push_back("button"); };
        return s;
    }
    platform::Routine WaitClosed() {
        // Polls the flag, so setting it has no effect until frames run. If it is set beforehand,
        // the popup does not hold the settlement up.
        platform::WaitUntil wait{[this] { return closed; }};
        co_await wait;
        calls.push_back("success closed");
    }
    platform::Routine Packs() {
        calls.push_back("packs");
        // Makes this function a coroutine, as the callback must return a routine, though there is
        // nothing to wait for.
        co_return;
    }
    // Returns whether the settlement finished within three frames; false means it is still waiting
    // at the popup. The flag is cleared first so that a second call in one test cannot read the
    // first call's result, while calls and closed are left for the test to manage.
    bool Settle(std::vector<Reward> rewards) {
        done = false;
        host->StartCoroutine(RunToEnd(HalloweenFeatureEndStepSO::Settle(&payload, Recording(std::move(rewards))), &done));
        engine->RunFrames(3);
        return done;
    }

    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    Host* host = nullptr;
    PurchaseSuccessPopup* popup = nullptr;
    HalloweenPayload payload;
    std::vector<std::string> calls;
    bool closed = false;
    bool done = false;
};

TEST_F(HalloweenEndTest, ClaimsEndsShowsOneSuccessPopupThenOpensThePacksAfterIt) {
    payload.startedSession = true;
    // The second reward is the card pack, which is why "packs" turns up in the longer list below.
    const bool doneEarly = Settle({Reward(Reward::Type::Coins, 50), Reward(Reward::Type::CAGold, 1)});
    EXPECT_FALSE(doneEarly);
    EXPECT_TRUE(HalloweenFeatureEndStepSO::_isEndFlowOpen) << "not chosen twice while its popup shows";
    // The claim and the end of the session are done before the popup closes; packs, next cycle and
    // button wait for it.
    EXPECT_EQ(calls, (std::vector<std::string>{"stages", "claim", "end", "success"}));
    closed = true;
    engine->RunFrames(3);
    EXPECT_TRUE(done);
    EXPECT_EQ(calls, (std::vector<std::string>{"stages", "claim", "end", "success", "success closed", "packs",
                                               "next cycle", "button"}));
    EXPECT_FALSE(HalloweenFeatureEndStepSO::_isEndFlowOpen);
    EXPECT_TRUE(payload.endedSession);
}

TEST_F(HalloweenEndTest, NothingLeftToClaimStillEndsTheSessionWithoutAPopup) {
    closed = true;
    EXPECT_TRUE(Settle({}));
    EXPECT_EQ(calls, (std::vector<std::string>{"stages", "claim", "end", "next cycle", "button"}));

    // Rewards without a card pack: the popup, and no pack screen after it.
    calls.clear();
    // The payload still has endedSession set from the first run, and the settlement goes through
    // its whole order again: it does not itself refuse a session that has ended.
    EXPECT_TRUE(Settle({Reward(Reward::Type::Coins, 50)}));
    EXPECT_EQ(calls, (std::vector<std::string>{"stages", "claim", "end", "success", "success closed", "next cycle",
                                               "button"}));
}

TEST_F(HalloweenEndTest, TheStepsStaySilentWithoutTheFeature) {
    // No payload is stored, and the popup is not installed.
    auto* feature = platform::ScriptableObject::CreateInstance<HalloweenFeatureStepSO>();
    auto* end = platform::ScriptableObject::CreateInstance<HalloweenFeatureEndStepSO>();
    EXPECT_FALSE(feature->CanExecute());
    EXPECT_FALSE(end->CanExecute());
    // Trusted time is one of the end's conditions: without it a finished session waits.
    payload.startedSession = true;
    // Login time equal to end time leaves zero seconds to go, so the time left is not what holds
    // the session back.
    payload.lastLoginUnixTime = payload.endEventUnixTime = 100;
    EXPECT_FALSE(HalloweenFeatureEndStepSO::CanEndSession(&payload));
}

}  // namespace
