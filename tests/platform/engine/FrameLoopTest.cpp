// The frame's walks: each phase calls exactly the behaviours whose class has that handler,
// in creation order, and changes made during a walk take effect as in a walk over every
// behaviour in creation order.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

using namespace platform;

namespace {

std::vector<std::string> g_trace;

struct Named : Behaviour {
    std::string id;
    void Note(const char* what) { g_trace.push_back(id + ":" + what); }
};

struct OnlyUpdate : Named {
    void Update() override { Note("Update"); }
};
struct OnlyLate : Named {
    void LateUpdate() override { Note("LateUpdate"); }
};
struct OnlyFixed : Named {
    void FixedUpdate() override { Note("FixedUpdate"); }
};
// Inherits its override: still in the Update walk.
struct InheritsUpdate : OnlyUpdate {};
// An override the engine cannot name from outside the class.
struct PrivateUpdate : Named {
  private:
    void Update() override { Note("Update"); }
};
// Reaches the empty default through the base, then does its own work.
struct CallsBaseUpdate : Named {
    void Update() override {
        Behaviour::Update();
        Note("Update");
    }
};
struct NoHandlers : Named {};
struct Both : Named {
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
};

template <class T>
T* Add(const std::string& id, GameObject* go = nullptr) {
    if (!go) go = GameObject::Create(id);
    ConstructionScope scope;
    auto* b = go->AddComponent<T>();
    b->id = id;
    return b;
}

class FrameLoopTest : public ::testing::Test {
  protected:
    void SetUp() override { g_trace.clear(); }
    Engine engine;
};

TEST_F(FrameLoopTest, EachPhaseCallsTheClassesThatHaveItsHandlerInCreationOrder) {
    Add<OnlyLate>("late1");
    Add<OnlyUpdate>("upd1");
    Add<NoHandlers>("none");
    Add<InheritsUpdate>("inherits");
    Add<OnlyFixed>("fixed");
    Add<PrivateUpdate>("private");
    Add<CallsBaseUpdate>("base");
    Add<OnlyLate>("late2");
    engine.Tick(0.02);  // one fixed step
    EXPECT_EQ(g_trace, (std::vector<std::string>{"fixed:FixedUpdate", "upd1:Update", "inherits:Update",
                                                 "private:Update", "base:Update", "late1:LateUpdate",
                                                 "late2:LateUpdate"}));
}

// A Start that changes other behaviours: enabling one later in creation order starts it in
// this frame's check, one earlier waits for the next frame; one disabled before its turn does
// not start until enabled again; one made during the check starts in it.
struct Starter : Named {
    std::function<void()> onStart;
    void Start() override {
        Note("Start");
        if (onStart) onStart();
    }
    void Update() override { Note("Update"); }
};

TEST_F(FrameLoopTest, ChangesMadeByAStartTakeEffectAsInACreationOrderWalk) {
    auto* earlier = Add<Starter>("earlier");
    earlier->SetEnabled(false);
    auto* first = Add<Starter>("first");
    auto* later = Add<Starter>("later");
    later->SetEnabled(false);
    auto* disabledInTurn = Add<Starter>("doomed");
    first->onStart = [&] {
        earlier->SetEnabled(true);
        later->SetEnabled(true);
        disabledInTurn->SetEnabled(false);
        Add<Starter>("made");
    };
    engine.Tick();
    EXPECT_EQ(g_trace, (std::vector<std::string>{"first:Start", "later:Start", "made:Start", "first:Update",
                                                 "later:Update", "made:Update"}));
    g_trace.clear();
    disabledInTurn->SetEnabled(true);
    engine.Tick();
    EXPECT_EQ(g_trace, (std::vector<std::string>{"earlier:Start", "doomed:Start", "earlier:Update",
                                                 "first:Update", "later:Update", "doomed:Update", "made:Update"}));
}

// An Update that destroys, disables, adds and re-enables during the walk.
struct Actor : Named {
    std::function<void()> onUpdate;
    void Start() override { Note("Start"); }
    void Update() override {
        Note("Update");
        if (onUpdate) std::exchange(onUpdate, nullptr)();
    }
    void LateUpdate() override { Note("LateUpdate"); }
};

TEST_F(FrameLoopTest, ChangesMadeDuringAnUpdateReachTheRestOfTheFrame) {
    auto* a = Add<Actor>("a");
    auto* freed = Add<Actor>("freed");
    auto* marked = Add<Actor>("marked");
    auto* paused = Add<Actor>("paused");
    auto* kept = Add<Actor>("kept");
    engine.Tick();
    g_trace.clear();
    a->onUpdate = [&] {
        Object::DestroyImmediate(freed);
        Object::Destroy(&marked->gameObject());
        paused->SetEnabled(false);
        Add<Actor>("new");
    };
    kept->onUpdate = [&] { paused->SetEnabled(true); };
    engine.Tick();
    EXPECT_EQ(g_trace, (std::vector<std::string>{"a:Update", "kept:Update", "a:LateUpdate", "paused:LateUpdate",
                                                 "kept:LateUpdate"}))
        << "the new one waits for its Start; the re-enabled one, started before, goes on at once";
    g_trace.clear();
    engine.Tick();
    EXPECT_EQ(g_trace, (std::vector<std::string>{"new:Start", "a:Update", "paused:Update", "kept:Update",
                                                 "new:Update", "a:LateUpdate", "paused:LateUpdate",
                                                 "kept:LateUpdate", "new:LateUpdate"}));
}

// Long runs of behaviours that may not run (disabled, or not yet started) between ones that do,
// across a handler that enables one far ahead of it and disables one behind it.
TEST_F(FrameLoopTest, LongRunsOfIdleBehavioursAreSkippedWithoutMissingTheLiveOnes) {
    std::vector<Actor*> actors;
    for (int k = 0; k < 40; ++k) actors.push_back(Add<Actor>("b" + std::to_string(k)));
    engine.Tick();
    for (Actor* a : actors) a->SetEnabled(false);
    for (int k : {0, 9, 17, 31}) actors[k]->SetEnabled(true);
    actors[9]->onUpdate = [&] {
        actors[26]->SetEnabled(true);  // started before: updates later in this same walk
        actors[0]->SetEnabled(false);  // behind the walk: its LateUpdate is skipped
    };
    g_trace.clear();
    engine.Tick();
    EXPECT_EQ(g_trace, (std::vector<std::string>{"b0:Update", "b9:Update", "b17:Update", "b26:Update",
                                                 "b31:Update", "b9:LateUpdate", "b17:LateUpdate",
                                                 "b26:LateUpdate", "b31:LateUpdate"}));
}

// Destroyed behaviours leave holes in the walks, closed up once there are enough of them. Across
// many destroys (a closing-up) and a few (holes kept), the walks keep creation order, a behaviour
// moved by the closing-up keeps its enabled state, and new ones join at the end.
TEST_F(FrameLoopTest, WalksKeepCreationOrderAndEnabledStatesAcrossDestroys) {
    std::vector<Both*> all;
    for (int k = 0; k < 30; ++k) all.push_back(Add<Both>("b" + std::to_string(k)));
    engine.Tick();
    auto expectWalk = [&](const std::vector<std::string>& ids, const char* when) {
        std::vector<std::string> expected;
        for (const char* phase : {"Update", "LateUpdate"})
            for (const auto& id : ids) expected.push_back(id + ":" + phase);
        EXPECT_EQ(g_trace, expected) << when;
        g_trace.clear();
    };
    // Two of every three go, far more than the walks leave as holes: the lists are closed up.
    std::vector<std::string> kept;
    for (int k = 0; k < 30; ++k) {
        if (k % 3 != 0)
            Object::Destroy(k % 2 ? static_cast<Object*>(&all[k]->gameObject()) : all[k]);
        else
            kept.push_back("b" + std::to_string(k));
    }
    all[27]->SetEnabled(false);
    engine.Tick();  // frees them at the end of the frame
    g_trace.clear();
    engine.Tick();
    std::vector<std::string> live = kept;
    std::erase(live, "b27");
    expectWalk(live, "after the closing-up");

    all[27]->SetEnabled(true);
    all[0]->SetEnabled(false);
    Both* late = Add<Both>("late");
    engine.Tick();  // late starts in this frame, before its first Update
    g_trace.clear();
    engine.Tick();
    live = kept;
    std::erase(live, "b0");
    live.push_back("late");
    expectWalk(live, "moved ones keep their states, the new one comes last");

    // One destroy: a hole the walks pass over, order unchanged.
    Object::Destroy(all[12]);
    engine.Tick();
    g_trace.clear();
    engine.Tick();
    std::erase(live, "b12");
    expectWalk(live, "with a hole left open");
    EXPECT_TRUE(IsAlive(late));
}

TEST_F(FrameLoopTest, BehavioursOnAnInactiveObjectStartWhenItFirstBecomesActive) {
    auto* holder = GameObject::Create("holder");
    holder->SetActive(false);
    Add<Starter>("sleeper", holder);
    Add<Starter>("awake");
    engine.Tick();
    EXPECT_EQ(g_trace, (std::vector<std::string>{"awake:Start", "awake:Update"}));
    g_trace.clear();
    holder->SetActive(true);
    holder->SetActive(false);
    holder->SetActive(true);
    engine.Tick();
    engine.Tick();
    EXPECT_EQ(g_trace, (std::vector<std::string>{"sleeper:Start", "sleeper:Update", "awake:Update",
                                                 "sleeper:Update", "awake:Update"}))
        << "Start once, however often it was enabled before the check";
}

}  // namespace
