/*
 * Drives an Engine frame by frame and compares the exact sequence of handler calls with the
 * expected one. Tracer behaviours append each call to the global g_trace, and AddTracer names them
 * before they wake, so an entry reads like "a:Awake". Cases built on the fixture start with an
 * empty trace and a new Engine, then usually clear the trace again so that only the calls of the
 * step under test are compared. The time and application cases make their own Engine and do not
 * use the trace.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

using namespace platform;

namespace {

// One list for all tracers, so calls on different objects stay in the order in which they
// happened. It outlives a test case, which is why SetUp empties it.
std::vector<std::string> g_trace;

// Overrides each handler that the cases compare. The id is read when the handler runs, so a
// handler called before the id is set would record an empty name, as in ":Awake".
class Tracer : public Behaviour {
  public:
    std::string id;
    void Note(const std::string& what) { g_trace.push_back(id + ":" + what); }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

// The scope closes on return, and for an active object that is when Awake and OnEnable run. Both
// entries are therefore already in the trace when the caller goes on.
Tracer* AddTracer(GameObject* go, const std::string& id) {
    ConstructionScope scope;  // the id is set before Awake, as a template would
    auto* t = go->AddComponent<Tracer>();
    t->id = id;
    return t;
}

// GoogleTest builds a new fixture for each case, so objects made in one case live under that
// case's own engine.
class LifecycleTest : public ::testing::Test {
  protected:
    void SetUp() override { g_trace.clear(); }
    Engine engine;
};

TEST_F(LifecycleTest, AddedComponentWakesAtOnceAndStartsBeforeItsFirstUpdate) {
    auto* go = GameObject::Create("a");
    AddTracer(go, "a");
    EXPECT_EQ(g_trace, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
    engine.Tick();
    EXPECT_EQ(g_trace,
              (std::vector<std::string>{"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate"}));
    g_trace.clear();
    // The second frame shows that Start is not repeated: only Update and LateUpdate are added.
    engine.Tick();
    EXPECT_EQ(g_trace, (std::vector<std::string>{"a:Update", "a:LateUpdate"}));
}

TEST_F(LifecycleTest, ActivatingAnInactiveParentWakesTheSubtreeInCreationOrder) {
    auto* parent = GameObject::Create("parent");
    parent->SetActive(false);
    auto* child = GameObject::Create("child", &parent->transform());
    auto* grandchild = GameObject::Create("grandchild", &child->transform());
    auto* hidden = GameObject::Create("hidden", &parent->transform());
    // Its own flag is off as well, so activating the parent is not enough to wake it and no "h"
    // entry is expected below.
    hidden->SetActive(false);
    AddTracer(grandchild, "g");  // created first: wakes first
    AddTracer(parent, "p");
    AddTracer(child, "c");
    AddTracer(hidden, "h");
    EXPECT_TRUE(g_trace.empty()) << "nothing wakes while the parent is inactive";

    parent->SetActive(true);
    // The order follows the creation of the components, not the depth in the tree: the
    // grandchild's tracer was added first and leads. Each behaviour gets its Awake and OnEnable
    // together before the next one wakes.
    EXPECT_EQ(g_trace, (std::vector<std::string>{"g:Awake", "g:OnEnable", "p:Awake", "p:OnEnable", "c:Awake",
                                                 "c:OnEnable"}));
    EXPECT_FALSE(hidden->activeInHierarchy());

    g_trace.clear();
    parent->SetActive(false);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"g:OnDisable", "p:OnDisable", "c:OnDisable"}));
    g_trace.clear();
    parent->SetActive(true);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"g:OnEnable", "p:OnEnable", "c:OnEnable"}))
        << "Awake runs once";
}

TEST_F(LifecycleTest, DisabledComponentAwakesButIsNotEnabledOrUpdated) {
    auto* go = GameObject::Create("a");
    Tracer* t = nullptr;
    {
        ConstructionScope scope;
        t = go->AddComponent<Tracer>();
        t->id = "a";
        // Disabled while the scope is still open, so the flag is already off when Awake runs. Done
        // after the scope, OnEnable would have been recorded too.
        t->SetEnabled(false);
    }
    engine.Tick();
    EXPECT_EQ(g_trace, (std::vector<std::string>{"a:Awake"}));
    // Enabling calls OnEnable, and the next frame calls Start and then Update, so a late enable
    // costs no extra frame. Awake is not repeated.
    t->SetEnabled(true);
    engine.Tick();
    EXPECT_EQ(g_trace,
              (std::vector<std::string>{"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyMarksAtOnceAndFreesAtTheEndOfTheFrame) {
    auto* go = GameObject::Create("a");
    auto* child = GameObject::Create("child", &go->transform());
    // Handles to both components are taken as well, because destroying the root must empty the
    // handles to everything below it, not just the one to the object named in the call.
    Ref<Tracer> tracer = AddTracer(go, "a");
    Ref<Tracer> childTracer = AddTracer(child, "c");
    Ref<GameObject> ref = go;
    engine.Tick();
    g_trace.clear();

    Object::Destroy(go);
    EXPECT_FALSE(ref) << "reads as missing at once";
    EXPECT_FALSE(tracer);
    EXPECT_FALSE(childTracer);
    EXPECT_EQ(FindObjectOfType<Tracer>(), nullptr);
    EXPECT_TRUE(g_trace.empty()) << "handlers run when it is freed";

    // This frame does the freeing. The whole tree is disabled before the first OnDestroy, so the
    // child's OnDisable comes ahead of the parent's OnDestroy.
    engine.Tick();
    EXPECT_EQ(g_trace, (std::vector<std::string>{"a:OnDisable", "c:OnDisable", "a:OnDestroy", "c:OnDestroy"}))
        << "a destroyed object is no longer updated";
}

TEST_F(LifecycleTest, DestroyImmediateFreesNowAndDestroyingAComponentLeavesTheObject) {
    auto* go = GameObject::Create("a");
    auto* t = AddTracer(go, "a");
    Ref<GameObject> keep = go;
    // No Tick is needed here: OnDisable and OnDestroy both run inside the call. The object itself
    // stays alive but no longer finds the component.
    Object::DestroyImmediate(t);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"a:Awake", "a:OnEnable", "a:OnDisable", "a:OnDestroy"}));
    EXPECT_TRUE(keep);
    EXPECT_EQ(go->GetComponent<Tracer>(), nullptr);
    Object::DestroyImmediate(go);
    EXPECT_FALSE(keep);
}

// A destruction handler that frees another tree: the tree being freed still has every one of its
// behaviours disabled, then destroyed, around the nested free.
class FreesAnother : public Tracer {
  public:
    Ref<GameObject> other;
    void OnDestroy() override {
        // Recorded before the nested free, so "o:OnDestroy" stands ahead of the entries of the
        // tree it frees.
        Tracer::OnDestroy();
        Object::DestroyImmediate(other.Get());
    }
};

TEST_F(LifecycleTest, ATreeFreedFromADestructionHandlerLeavesTheOuterFreeWhole) {
    auto* outer = GameObject::Create("outer");
    auto* first = GameObject::Create("first", &outer->transform());
    auto* second = GameObject::Create("second", &first->transform());
    auto* inner = GameObject::Create("inner");
    auto* innerChild = GameObject::Create("innerChild", &inner->transform());
    // Added without a construction scope, so the id comes too late for its first handlers.
    // Whatever they recorded is dropped by the clear below.
    auto* freer = outer->AddComponent<FreesAnother>();
    freer->id = "o";
    freer->other = inner;
    AddTracer(first, "f");
    AddTracer(second, "s");
    AddTracer(inner, "i");
    AddTracer(innerChild, "c");
    const Ref<GameObject> kept[] = {outer, first, second, inner, innerChild};
    g_trace.clear();

    Object::DestroyImmediate(outer);
    // The outer tree is disabled as a whole (o, f, s), then o's OnDestroy frees the inner tree
    // from start to end (i, c disabled, then destroyed). Only after that does the outer free go on
    // with f and s, none of them skipped or called twice.
    EXPECT_EQ(g_trace, (std::vector<std::string>{"o:OnDisable", "f:OnDisable", "s:OnDisable", "o:OnDestroy",
                                                 "i:OnDisable", "c:OnDisable", "i:OnDestroy", "c:OnDestroy",
                                                 "f:OnDestroy", "s:OnDestroy"}));
    for (const auto& ref : kept) EXPECT_FALSE(ref);
    // Once more, with the lists the first frees left behind.
    auto* again = GameObject::Create("again");
    AddTracer(GameObject::Create("againChild", &again->transform()), "a");
    g_trace.clear();
    Object::DestroyImmediate(again);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"a:OnDisable", "a:OnDestroy"}));
}

// Objects made after others were freed read as fresh ones, and no handle to a freed object
// comes back to life through them.
TEST_F(LifecycleTest, ObjectsMadeAfterOthersWereFreedStartAliveAndOldHandlesStayEmpty) {
    // Kept across the rounds: each round adds 20 handles, so the last one checks 60, among them
    // handles whose objects were freed before 80 newer ones were made.
    std::vector<Ref<GameObject>> held;
    for (int round = 0; round < 3; ++round) {
        std::vector<GameObject*> made;
        for (int i = 0; i < 40; ++i) made.push_back(GameObject::Create("o" + std::to_string(i)));
        for (GameObject* go : made) {
            EXPECT_TRUE(go->IsAlive());
            EXPECT_TRUE(go->transform().IsAlive());
            EXPECT_EQ(Ref<GameObject>(go).Get(), go);
        }
        // Every other handle is kept past the free; the rest let their tokens go.
        for (size_t i = 0; i < made.size(); i += 2) held.emplace_back(made[i]);
        for (GameObject* go : made) Object::DestroyImmediate(go);
        for (const auto& ref : held) EXPECT_FALSE(ref) << "round " << round;
    }
    // The same for a deferred destroy: the handle is empty from the marking on and must stay empty
    // once the frame has really freed the object.
    auto* last = GameObject::Create("last");
    Ref<GameObject> lastRef = last;
    Object::Destroy(last);
    EXPECT_FALSE(lastRef);
    engine.Tick();
    EXPECT_FALSE(lastRef);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForGameTime) {
    auto* go = GameObject::Create("a");
    Ref<GameObject> ref = go;
    Object::Destroy(go, 0.5f);
    // Stops at 0.4 s, short of the 0.5 s delay, and then goes on to about 0.6 s. The margin of 0.1
    // s on both sides keeps the result independent of the exact frame in which the delay ends.
    engine.RunSeconds(0.4);
    EXPECT_TRUE(ref);
    engine.RunSeconds(0.2);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, ExceptionInAHandlerIsLoggedAndTheFrameGoesOn) {
    struct Thrower : Behaviour {
        void Update() override { throw std::runtime_error("boom"); }
    };
    ScopedLogCapture log;
    // Created before the tracer, so its Update throws first. The tracer's Update can then only
    // appear if the walk survived the exception.
    GameObject::Create("t")->AddComponent<Thrower>();
    AddTracer(GameObject::Create("a"), "a");
    g_trace.clear();
    engine.Tick();
    EXPECT_TRUE(log->Contains(LogType::Exception, "boom"));
    EXPECT_NE(std::find(g_trace.begin(), g_trace.end(), "a:Update"), g_trace.end());
}

TEST_F(LifecycleTest, FindsComponentsInChildrenAndParents) {
    auto* root = GameObject::Create("root");
    auto* mid = GameObject::Create("mid", &root->transform());
    auto* leaf = GameObject::Create("leaf", &mid->transform());
    auto* t = AddTracer(leaf, "leaf");
    mid->SetActive(false);
    // By default the search passes over inactive objects, and the leaf is inactive through mid.
    // Passing true includes them.
    EXPECT_EQ(root->GetComponentInChildren<Tracer>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Tracer>(true), t);
    EXPECT_EQ(FindObjectOfType<Tracer>(), nullptr);
    EXPECT_EQ(FindObjectOfType<Tracer>(true), t);
    mid->SetActive(true);
    auto* top = AddTracer(root, "root");
    // The search upwards begins at the object itself, so leaf answers with its own tracer, while
    // mid has none and gets the one on root.
    EXPECT_EQ(leaf->GetComponentInParent<Tracer>(), t);
    EXPECT_EQ(mid->GetComponentInParent<Tracer>(), top);
    EXPECT_EQ(FindObjectsOfType<Tracer>().size(), 2u);
    EXPECT_EQ(root->transform().Find("mid/leaf"), &leaf->transform());
}

TEST(EngineTime, FixedStepAndTimeScale) {
    Engine engine;
    // A frame lasts 1/60 s here, so 60 frames make 1 s. At half scale the next 60 add 0.5 s of
    // game time (1.5 in all) but a full second of unscaled time (2.0), and deltaTime is 1/120.
    engine.RunFrames(60);
    EXPECT_NEAR(Time::time(), 1.0, 1e-6);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 1.0, 1e-6);
    EXPECT_EQ(Time::frameCount(), 60);
    Time::SetTimeScale(0.5f);
    engine.RunFrames(60);
    EXPECT_NEAR(Time::time(), 1.5, 1e-6);
    EXPECT_NEAR(Time::unscaledTime(), 2.0, 1e-6);
    EXPECT_NEAR(Time::deltaTime(), 1.f / 120.f, 1e-6);
}

TEST(EngineTime, FixedUpdateRunsPerAccumulatedStep) {
    struct Counter : Behaviour {
        int fixed = 0;
        void FixedUpdate() override { ++fixed; }
    };
    Engine engine;
    auto* c = GameObject::Create("c")->AddComponent<Counter>();
    engine.RunFrames(61);  // the first frame starts it
    // After the starting frame, 60 frames of 1/60 s make 1 s, which holds 50 steps of 0.02 s. One
    // step either way is allowed for rounding in the accumulated time.
    EXPECT_NEAR(c->fixed, 50, 1);
}

}  // namespace

namespace {

TEST(Application, PauseFocusAndQuitReachActiveBehavioursAndTheEvents) {
    struct Listener : Behaviour {
        std::vector<std::string> heard;
        void OnApplicationPause(bool paused) override { heard.push_back(paused ? "pause" : "resume"); }
        void OnApplicationFocus(bool focused) override { heard.push_back(focused ? "focus" : "blur"); }
        void OnApplicationQuit() override { heard.push_back("quit"); }
    };
    Engine engine;
    auto* active = GameObject::Create("a")->AddComponent<Listener>();
    auto* hiddenGo = GameObject::Create("b");
    auto* hidden = hiddenGo->AddComponent<Listener>();
    hiddenGo->SetActive(false);
    std::vector<std::string> events;
    // The events are process-wide: the listeners go when the case ends, whatever it asserted.
    const Delegate<bool> onPause([&](bool p) { events.push_back(p ? "pause" : "resume"); });
    const Delegate<> onQuitting([&] { events.push_back("quitting"); });
    Application::pauseChanged().Add(onPause);
    Application::quitting().Add(onQuitting);
    // Declared after the delegates it refers to, so it is destroyed before them and its references
    // still hold when it removes them.
    struct Unsubscribe {
        const Delegate<bool>& pause;
        const Delegate<>& quit;
        ~Unsubscribe() {
            Application::pauseChanged().Remove(pause);
            Application::quitting().Remove(quit);
        }
    } unsubscribe{onPause, onQuitting};

    engine.SetPaused(true);
    // Reaches the behaviours as "blur" but adds nothing to events, since the two subscriptions
    // cover only pausing and quitting.
    engine.SetFocused(false);
    engine.SetPaused(false);
    EXPECT_TRUE(Application::isFocused() == false);
    engine.Quit();
    EXPECT_TRUE(Application::isQuitting());
    EXPECT_EQ(active->heard, (std::vector<std::string>{"pause", "blur", "resume", "quit"}));
    EXPECT_TRUE(hidden->heard.empty());
    EXPECT_EQ(events, (std::vector<std::string>{"pause", "resume", "quitting"}));
}

// A pooled object handed out again: renewed, it runs after the objects made since its first
// life and wakes, enables and starts again in creation order, as a new copy would.
TEST_F(LifecycleTest, RenewedTreeRunsAsIfMadeNow) {
    auto* pool = GameObject::Create("pool");
    pool->SetActive(false);
    auto* reused = GameObject::Create("reused");
    AddTracer(reused, "r");
    auto* child = GameObject::Create("child", &reused->transform());
    AddTracer(child, "c");
    engine.Tick();  // its first life: woken and started
    // Moving it below the inactive pool deactivates the whole tree, which Renew requires. The
    // OnDisable entries this causes are cleared below.
    reused->transform().SetParent(&pool->transform(), false);
    auto* later = GameObject::Create("later");
    later->SetActive(false);
    AddTracer(later, "l");
    g_trace.clear();

    EXPECT_TRUE(reused->Renew());
    // Leaving the pool makes the tree active, and this wakes it at once. That is why r and c come
    // before l in this trace, although l now precedes them in creation order.
    reused->transform().SetParent(nullptr, false);
    later->SetActive(true);
    // Woken again; from now on it runs after "later", as if made after it.
    EXPECT_EQ(g_trace, (std::vector<std::string>{"r:Awake", "r:OnEnable", "c:Awake", "c:OnEnable", "l:Awake",
                                                 "l:OnEnable"}));
    g_trace.clear();
    engine.Tick();
    EXPECT_EQ(g_trace,
              (std::vector<std::string>{"l:Start", "r:Start", "c:Start", "l:Update", "r:Update", "c:Update",
                                        "l:LateUpdate", "r:LateUpdate", "c:LateUpdate"}));
    // The search returns the renewed order too, not just the frame's walks.
    const auto found = FindObjectsOfType<Tracer>();
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0]->id, "l");
    EXPECT_EQ(found[1]->id, "r");
    EXPECT_EQ(found[2]->id, "c");
}

TEST_F(LifecycleTest, OnlyATreeInactiveInTheHierarchyIsRenewed) {
    auto* first = GameObject::Create("first");
    AddTracer(first, "f");
    auto* second = GameObject::Create("second");
    AddTracer(second, "s");
    EXPECT_FALSE(first->Renew());  // active: left in its place
    engine.Tick();
    EXPECT_EQ(FindObjectsOfType<Tracer>().front()->id, "f");
    // Disabled before its Start, then renewed: its wait in the Start check takes the new order.
    auto* third = GameObject::Create("third");
    AddTracer(third, "t");
    // No frame has run since the tracer was added, so it is still waiting for its Start when it is
    // deactivated.
    third->SetActive(false);
    auto* fourth = GameObject::Create("fourth");
    AddTracer(fourth, "u");
    EXPECT_TRUE(third->Renew());
    third->SetActive(true);
    g_trace.clear();
    engine.Tick();
    // The tracers f and s started in the earlier frame, so the first two entries belong to the new
    // ones. Renewing put t behind u, though t was added first.
    EXPECT_EQ(g_trace[0], "u:Start");
    EXPECT_EQ(g_trace[1], "t:Start");
}

}  // namespace
