/*
 * Loads scenes in two steps: LoadSceneAsync checks the name and queues a request on the engine,
 * and ProcessLoads later takes the queue in order and has LoadSceneNow unload, build and notify.
 * Builders and events are function-local statics shared by the whole process, while the scene
 * list, active handle and queue belong to the current engine. The queries read that engine and
 * give empty results when none is running.
 */
#include <map>

#include "platform/bus/StartupHooks.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Scene.h"
#include "platform/engine/detail/EngineImpl.h"

namespace platform {
namespace {

// Built on first use, so scenes can be registered from static initialisers in other units,
// whatever their order.
std::map<std::string, SceneManager::SceneBuilder>& Builders() {
    static std::map<std::string, SceneManager::SceneBuilder> builders;
    return builders;
}

}  // namespace

bool Scene::isLoaded() const {
    auto* impl = detail::CurrentImpl();
    if (!impl) return false;
    auto* data = impl->FindScene(handle);
    return data && data->loaded;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    auto* impl = detail::CurrentImpl();
    if (!impl || handle == 0) return roots;
    for (auto& go : impl->objects)
        if (go && go->IsAlive() && go->sceneHandle() == handle && !go->transform().parent())
            roots.push_back(go.get());
    return roots;
}

void SceneManager::RegisterScene(const std::string& name, SceneBuilder builder) {
    Builders()[name] = std::move(builder);
}

bool SceneManager::HasScene(const std::string& name) {
    return Builders().count(name) > 0;
}

std::vector<std::string> SceneManager::RegisteredScenes() {
    std::vector<std::string> names;
    for (auto& [name, _] : Builders()) names.push_back(name);
    return names;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    auto& impl = detail::RequireImpl("LoadScene");
    auto op = std::make_shared<AsyncOperation>();
    if (!HasScene(name)) {
        Debug::LogError("Scene '" + name +
                        "' couldn't be loaded because it has not been added to the build settings");
        // An unknown name queues nothing and gives a null operation, so callers must test the
        // result before using it.
        return nullptr;
    }
    impl.pendingLoads.push_back({name, mode, op});
    return op;
}

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    LoadSceneAsync(name, mode);
}

Scene SceneManager::GetActiveScene() {
    auto* impl = detail::CurrentImpl();
    if (!impl) return {};
    auto* data = impl->FindScene(impl->activeScene);
    return data ? impl->MakeScene(*data) : Scene{};
}

Scene SceneManager::GetSceneByName(const std::string& name) {
    auto* impl = detail::CurrentImpl();
    if (!impl) return {};
    for (auto& s : impl->scenes)
        if (s.name == name && s.loaded) return impl->MakeScene(s);
    return {};
}

int SceneManager::sceneCount() {
    auto* impl = detail::CurrentImpl();
    if (!impl) return 0;
    int n = 0;
    for (auto& s : impl->scenes)
        if (s.loaded && s.handle != impl->persistentScene) ++n;
    return n;
}

Event<Scene, LoadSceneMode>& SceneManager::sceneLoaded() {
    static Event<Scene, LoadSceneMode> event;
    return event;
}
Event<Scene>& SceneManager::sceneUnloaded() {
    static Event<Scene> event;
    return event;
}
Event<Scene, Scene>& SceneManager::activeSceneChanged() {
    static Event<Scene, Scene> event;
    return event;
}

void Engine::Impl::ProcessLoads() {
    // Each entry is copied and removed before it runs, and emptiness is tested afresh, so a load
    // queued by a builder or handler is carried out in this same call.
    while (!pendingLoads.empty()) {
        auto load = pendingLoads.front();
        pendingLoads.erase(pendingLoads.begin());
        LoadSceneNow(load);
    }
}

void Engine::Impl::LoadSceneNow(const detail::PendingSceneLoad& load) {
    auto it = Builders().find(load.name);
    if (it == Builders().end()) return;
    auto builder = it->second;  // a builder may register scenes
    bool first = !firstSceneLoaded;
    firstSceneLoaded = true;
    if (first) StartupHooks::Run(StartupPhase::BeforeFirstScene);

    if (load.mode == LoadSceneMode::Single) {
        // Unload every scene but the persistent one, with its objects' handlers.
        std::vector<detail::SceneData> unloaded;
        // Copies are kept because the entries are erased from scenes before sceneUnloaded is sent.
        for (auto& s : scenes)
            if (s.handle != persistentScene && s.loaded) unloaded.push_back(s);
        for (auto& s : unloaded) {
            // The size is read again on each pass, so the index stays usable if objects grows
            // while one is being freed.
            for (size_t k = 0; k < objects.size(); ++k) {
                GameObject* go = objects[k].get();
                if (go && go->sceneHandle() == s.handle && !go->transform().parent()) {
                    Mark(go);
                    FreeGameObject(go, true);
                }
            }
            ProcessDestroys();
            // Cleared only after ProcessDestroys, so code run by the destruction still sees the
            // scene as loaded.
            if (auto* data = FindScene(s.handle)) data->loaded = false;
        }
        std::erase_if(scenes, [&](auto& s) { return !s.loaded; });
        for (auto& s : unloaded) {
            try {
                SceneManager::sceneUnloaded().Invoke(MakeScene(s));
            } catch (const std::exception& e) {
                Debug::LogException(e);
            }
        }
    }

    // Listed as loaded before the builder runs, so the builder can already find the scene by name.
    detail::SceneData data{nextSceneHandle++, load.name, -1, true};
    scenes.push_back(data);
    Scene previous = SceneManager::GetActiveScene();
    // An additive load takes over only when no scene is active: with active handle 2 and new
    // handle 3, Additive leaves 2 and Single sets 3.
    if (load.mode == LoadSceneMode::Single || activeScene == 0) activeScene = data.handle;
    Scene loaded = MakeScene(data);
    buildSceneOverride.push_back(data.handle);
    {
        ConstructionScope scope;
        try {
            builder();
        } catch (const std::exception& e) {
            Debug::LogException(e);
        }
        // The catch above lets this pop happen after a builder's std::exception too, and the load
        // still goes on to its notifications.
        buildSceneOverride.pop_back();
    }
    try {
        if (load.mode == LoadSceneMode::Single) SceneManager::activeSceneChanged().Invoke(previous, loaded);
        SceneManager::sceneLoaded().Invoke(loaded, load.mode);
    } catch (const std::exception& e) {
        Debug::LogException(e);
    }
    if (first) StartupHooks::Run(StartupPhase::AfterFirstSceneLoad);
    // Finished last, so completed handlers run after the scene is built and the sceneLoaded
    // handlers have had their turn.
    if (load.operation) load.operation->Finish();
}

}  // namespace platform
