#pragma once
// Scenes by name: a registry of scene builders, single-scene loads with a loaded
// notification, and the persistent scene for objects kept across loads.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/bus/Event.h"

namespace platform {

class GameObject;

enum class LoadSceneMode { Single, Additive };

// A value naming a scene; reads the engine for its state.
struct Scene {
    int handle = 0;
    std::string name;
    int buildIndex = -1;

    bool IsValid() const { return handle != 0; }
    bool isLoaded() const;
    std::vector<GameObject*> GetRootGameObjects() const;
    friend bool operator==(const Scene& a, const Scene& b) { return a.handle == b.handle; }
};

// Completion of an asynchronous operation polled per frame (scene or resource load).
class AsyncOperation {
  public:
    virtual ~AsyncOperation() = default;
    bool isDone() const { return done_; }
    float progress() const { return done_ ? 1.f : 0.f; }
    Event<AsyncOperation*> completed;

  protected:
    friend class Engine;
    void Finish() {
        done_ = true;
        completed.Invoke(this);
    }

  private:
    bool done_ = false;
};

class SceneManager {
  public:
    // Builds the scene's root objects when it loads. Registering a name again replaces it.
    using SceneBuilder = std::function<void()>;
    static void RegisterScene(const std::string& name, SceneBuilder builder);
    static bool HasScene(const std::string& name);
    static std::vector<std::string> RegisteredScenes();

    // Loads at the end of the current frame: the old scene is unloaded (objects kept
    // across loads stay), the builder runs, Awake/OnEnable run, then sceneLoaded.
    static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);

    static Scene GetActiveScene();
    static Scene GetSceneByName(const std::string& name);
    static int sceneCount();

    static Event<Scene, LoadSceneMode>& sceneLoaded();
    static Event<Scene>& sceneUnloaded();
    static Event<Scene, Scene>& activeSceneChanged();
};

}  // namespace platform
