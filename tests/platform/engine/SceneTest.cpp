/*
 * Checks scene loading, the callbacks around it, and building objects from templates. Scenes are
 * registered as builder functions; LoadScene only asks for one, and the switch happens at the end
 * of the next Tick. Markers write their lifecycle calls to a global trace, and a sceneLoaded
 * listener collects scene names, so tests compare both lists with the expected order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/bus/StartupHooks.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Templates.h"

using namespace platform;

namespace {

std::vector<std::string> g_trace;

struct Marker : Behaviour {
    std::string id;
    void Awake() override { g_trace.push_back(id + ":Awake"); }
    void Start() override { g_trace.push_back(id + ":Start"); }
    void OnDestroy() override { g_trace.push_back(id + ":OnDestroy"); }
};

// Sets the id only after AddComponent has returned. The trace shows it in Awake only if Awake is
// held back until the surrounding scene or template builder is done.
void AddMarker(GameObject* go, const std::string& id) {
    auto* m = go->AddComponent<Marker>();
    m->id = id;
}

class SceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g_trace.clear();
        SceneManager::RegisterScene("Home", [] { AddMarker(GameObject::Create("home-root"), "home"); });
        SceneManager::RegisterScene("Gameplay", [] { AddMarker(GameObject::Create("level-root"), "level"); });
        SceneManager::sceneLoaded().Add(onLoaded);
    }
    // The listener captures this fixture, while the event is reached through a static call, so it
    // must be removed before the fixture goes.
    void TearDown() override { SceneManager::sceneLoaded().Remove(onLoaded); }
    Engine engine;
    std::vector<std::string> loaded;
    // Kept as a member so that the same delegate can be passed to both Add and Remove.
    Delegate<Scene, LoadSceneMode> onLoaded{[this](Scene s, LoadSceneMode) { loaded.push_back(s.name); }};
};

TEST_F(SceneTest, LoadHappensAtTheEndOfTheFrameAndKeepsPersistentObjects) {
    SceneManager::LoadScene("Home");
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Untitled") << "not before the frame ends";
    engine.Tick();
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Home");
    EXPECT_EQ(loaded, (std::vector<std::string>{"Home"}));
    // Start has not run yet: the scene was built at the end of the frame, and Start follows in the
    // next one.
    EXPECT_EQ(g_trace, (std::vector<std::string>{"home:Awake"}))
        << "the builder's fields are set before Awake";

    auto* keeper = GameObject::Create("keeper");
    Object::DontDestroyOnLoad(keeper);
    // A Ref turns false once its object is destroyed, so it can be tested after the switch, where
    // a plain pointer would dangle.
    Ref<GameObject> kept = keeper;
    Ref<GameObject> homeRoot = GameObject::Find("home-root");
    ASSERT_TRUE(homeRoot);

    SceneManager::LoadScene("Gameplay");
    engine.Tick();
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Gameplay");
    EXPECT_TRUE(kept);
    EXPECT_EQ(kept->scene().name, "DontDestroyOnLoad");
    EXPECT_FALSE(homeRoot) << "the old scene's objects are gone";
    EXPECT_EQ(loaded, (std::vector<std::string>{"Home", "Gameplay"}));
    // In the second Tick the old scene still gets its Start, then is destroyed at the end of the
    // frame, before the new root awakes.
    EXPECT_EQ(g_trace,
              (std::vector<std::string>{"home:Awake", "home:Start", "home:OnDestroy", "level:Awake"}));
    auto roots = SceneManager::GetActiveScene().GetRootGameObjects();
    // The keeper has no parent either, but it belongs to the other scene and is not counted here.
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(roots[0]->name(), "level-root");
}

TEST_F(SceneTest, UnknownSceneIsAnErrorAndNothingChanges) {
    SceneManager::LoadScene("Nowhere");
    engine.Tick();
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Untitled");
    EXPECT_TRUE(loaded.empty());
}

TEST_F(SceneTest, InstantiateBuildsATemplateAndNamesTheClone) {
    Templates::Register("Popups/Sample", [](GameObject& root) {
        AddMarker(&root, "popup");
        GameObject::Create("Title", &root.transform());
    });
    auto* parent = GameObject::Create("canvas");
    GameObject* first = Instantiate("Popups/Sample", &parent->transform());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name(), "Sample(Clone)");
    EXPECT_EQ(first->transform().parent(), &parent->transform());
    EXPECT_NE(first->transform().Find("Title"), nullptr);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"popup:Awake"}));

    first->transform().SetLocalPosition({1, 2, 3});
    GameObject* second = Instantiate(first);
    ASSERT_NE(second, nullptr);
    // The suffix is added to the source's current name, which already ends in one.
    EXPECT_EQ(second->name(), "Sample(Clone)(Clone)");
    EXPECT_EQ(second->transform().localPosition(), Vector3(1, 2, 3));
    EXPECT_NE(second->GetComponent<Marker>(), first->GetComponent<Marker>());
}

}  // namespace

namespace {

std::vector<std::string> g_hooks;

TEST(StartupHooksInEngine, RunAroundTheFirstSceneLoadOnly) {
    g_hooks.clear();
    StartupHooks::Register(StartupPhase::BeforeFirstScene,
                           [] { g_hooks.push_back("before:" + SceneManager::GetActiveScene().name); });
    StartupHooks::Register(StartupPhase::AfterFirstSceneLoad,
                           [] { g_hooks.push_back("after:" + SceneManager::GetActiveScene().name); });
    SceneManager::RegisterScene("First", [] { g_hooks.push_back("build"); });
    SceneManager::RegisterScene("Second", [] {});
    Engine engine;
    SceneManager::LoadScene("First");
    engine.Tick();
    SceneManager::LoadScene("Second");
    engine.Tick();
    // The first hook still sees the scene being replaced, the second the new one. Loading "Second"
    // adds no entry, which shows that neither hook ran again.
    EXPECT_EQ(g_hooks, (std::vector<std::string>{"before:Untitled", "build", "after:First"}));
}

}  // namespace
