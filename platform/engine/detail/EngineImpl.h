#pragma once
// The engine's private state, shared by the engine's own source files only.
#include <array>
#include <chrono>
#include <coroutine>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Scene.h"

namespace platform {

class ResourceRequest;

namespace detail {

struct RoutineRecord {
    Behaviour* host = nullptr;
    size_t slot = 0;  // its place in the engine's routine list (and gate list)
    Routine::Handle top;
    Routine::Handle leaf;
    bool running = false;
    bool stopped = false;
    bool finished = false;

    bool Over() const { return finished || stopped; }
    // Destroys the coroutine frames (the nested ones with the outer one), so
    // their RAII guards run.
    void DestroyFrames();
    ~RoutineRecord() { DestroyFrames(); }
};

// What a routine's current wait needs before it can be over, kept beside the routine list so the
// routine phase passes a routine that cannot go on in this pass without reaching into its record
// and coroutine frame. Written after each step (waits change only while a routine runs).
struct RoutineGate {
    enum class Kind : uint8_t {
        Asked,       // any other wait: asked in full in the update pass, never in the end-of-frame one
        Timed,       // a wait for a later frame or for game seconds: the update pass only
        EndOfFrame,  // the end-of-frame pass only, asked in full there
    };
    Kind kind = Kind::Asked;
    int frame = 0;      // timed: over only in a later frame than this
    double target = 0;  // timed: and once game time reaches this (NextFrame: no bound)
};

struct TaskWait {
    WaitSpec condition;
    std::coroutine_handle<> handle;
};

struct PendingInvoke {
    Ref<Behaviour> host;
    std::string method;
    int issuedFrame = 0;
    double at = 0;
    float repeatRate = -1;
    bool cancelled = false;
};

struct PendingDestroy {
    Object* object;
    std::shared_ptr<LifeToken> token;
};

struct DelayedDestroy {
    double at;
    Object* object;
    std::shared_ptr<LifeToken> token;
};

struct SceneData {
    int handle = 0;
    std::string name;
    int buildIndex = -1;
    bool loaded = true;
};

struct PendingSceneLoad {
    std::string name;
    LoadSceneMode mode;
    std::shared_ptr<AsyncOperation> operation;
};

struct ResourceEntry {
    Object* object = nullptr;  // owned by the engine (asset list or object list)
    std::shared_ptr<LifeToken> token;
};

// A Behaviour that became enabled before its Start ran, waiting for the Start check.
struct StartWait {
    uint64_t order;  // its creation order, readable after it is gone
    Ref<Behaviour> behaviour;
};

// A component in the index by type: its place in a walk of the scene (the object's
// creation order, then its own, which follows its place on the object) and its token, so
// an entry never hands out a freed component.
struct IndexedComponent {
    uint64_t objectOrder;
    uint64_t order;
    Component* component;
    std::shared_ptr<LifeToken> token;

    bool Before(const IndexedComponent& other) const {
        return objectOrder != other.objectOrder ? objectOrder < other.objectOrder : order < other.order;
    }
};

// Every component of one exact type not yet known destroyed, in scene-walk order.
struct TypeInstances {
    std::vector<IndexedComponent> items;
    bool seen = false;   // listed in the engine's stored types
    bool dirty = false;    // holds destroyed entries (listed in the engine's dirty types)
    size_t destroyed = 0;  // entries freed since the list was last closed up
};

// For one queried type, the stored types whose components are of it.
struct TypeQuery {
    std::vector<uint32_t> matches;
    std::vector<uint32_t> undecided;  // met while no live instance could be tested
    size_t scanned = 0;               // stored types looked at so far
    uint64_t undecidedAt = 0;         // the engine's count of indexed components when they were tried
};

// The lists one activation change fills, kept between changes: objects are shown and hidden
// many times a frame. One set per nesting level, since handlers change activation in turn.
struct ActivationScratch {
    std::vector<GameObject*> stack;
    std::vector<Ref<Behaviour>> targets;
};

// The lists one freeing of an object tree fills, kept between frees: a scene's end frees every
// root of it. One set per nesting level, since destruction handlers free objects in turn.
struct FreeScratch {
    std::vector<GameObject*> tree;
    std::vector<GameObject*> stack;
    std::vector<Behaviour*> behaviours;
};

struct PendingResourceLoad {
    int issuedFrame = 0;
    std::shared_ptr<ResourceRequest> request;
    std::function<Object*()> load;
};

}  // namespace detail

struct Engine::Impl {
    Engine* engine = nullptr;

    // Clocks.
    double time = 0, unscaledTime = 0, simulatedRealtime = 0, fixedTime = 0, fixedAccumulator = 0;
    float deltaTime = 0, unscaledDeltaTime = 0;
    int frameCount = 0;
    float timeScale = 1.f;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.f / 3.f;
    std::chrono::steady_clock::time_point realStart, lastFrame;
    bool inEndOfFrame = false;
    // The device clocks follow unscaled game time (EngineOptions::clockStart).
    bool clockFollowsGameTime = false;
    double Realtime() const;

    // Application.
    int targetFrameRate = -1;
    bool runInBackground = false;
    int vSyncCount = 1;
    bool quitting = false, quitRequested = false, focused = true, paused = false, playing = true;
    std::filesystem::path dataDir, resourceDir;
    std::string version;
    Vector2Int screenSize{1080, 1920};
    Rect safeArea{0, 0, 1080, 1920};
    float dpi = 440.f;
    std::string deviceId;
    // Set by SetProcessorType; empty: the machine's own processor name.
    std::string processorType;

    // Objects, in creation order; freed entries are null until compaction.
    std::vector<std::unique_ptr<GameObject>> objects;
    uint64_t nextObjectOrder = 1;
    std::vector<Behaviour*> behaviours;
    // Per frame phase, the behaviours whose class overrides its handler, in creation order;
    // freed entries are null until compaction.
    std::array<std::vector<Behaviour*>, detail::kFramePhaseCount> phaseLists;
    // Beside each phase list, by slot: whether the behaviour may run (started and enabled). The
    // walks test this dense byte before touching the behaviour: most listed ones sit hidden.
    // Never false while the behaviour is started and enabled; the walk checks the rest itself.
    std::array<std::vector<uint8_t>, detail::kFramePhaseCount> phaseRunnable;
    // Behaviours enabled and not yet started: the Start check walks only these.
    std::vector<detail::StartWait> startQueue;
    std::vector<detail::StartWait> startWalkSpare;  // the last walk's emptied list, for its room
    // The components by exact type id, for the scene searches by type.
    std::vector<detail::TypeInstances> instancesByType;
    std::vector<uint32_t> storedTypes;  // type ids with instances, in the order first met
    std::vector<detail::TypeQuery> typeQueries;  // by queried type id
    // Components ever indexed: an undecided type can only become decidable by a new instance.
    uint64_t indexedComponents = 1;
    std::vector<uint32_t> dirtyTypes;  // type ids whose lists hold destroyed entries, each once
    std::vector<std::unique_ptr<Object>> assets;  // templates' data, configuration assets
    uint64_t nextCreationOrder = 1;
    std::vector<detail::PendingDestroy> pendingDestroy;
    std::vector<detail::DelayedDestroy> delayedDestroy;
    int constructionDepth = 0;
    std::vector<Ref<Behaviour>> deferredWake;
    std::vector<Ref<Behaviour>> deferredWakeSpare;  // the last wake's emptied list, for its room
    std::vector<std::unique_ptr<detail::ActivationScratch>> activationScratch;  // by nesting level
    std::vector<std::unique_ptr<detail::FreeScratch>> freeScratch;  // by nesting level
    size_t freeDepth = 0;
    size_t activationDepth = 0;
    std::vector<int> buildSceneOverride;  // 0 while building a template asset
    bool needsCompaction = false;
    size_t listHoles = 0;  // freed slots in the object and behaviour lists since the last compaction
    // Only cancelled or spent invokes to drop: the object and behaviour lists have no hole to close.
    bool invokesToDrop = false;

    // Scenes.
    std::vector<detail::SceneData> scenes;
    int activeScene = 0;
    int persistentScene = 0;
    int nextSceneHandle = 1;
    std::vector<detail::PendingSceneLoad> pendingLoads;
    bool firstSceneLoaded = false;  // the start-up hooks run around the first load

    // Routines, delayed calls, task waits.
    std::vector<std::shared_ptr<detail::RoutineRecord>> routines;
    std::vector<detail::RoutineGate> routineGates;  // by slot, as the routines
    size_t endOfFrameGates = 0;                     // gates in that list of the end-of-frame kind
    // The same records by host, in start order, so stopping a host's routines (every destroy
    // and deactivation asks) looks only at its own. Entries leave with the records, at compaction.
    std::unordered_map<const Behaviour*, std::vector<detail::RoutineRecord*>> routinesByHost;
    bool routinesOver = false;  // some record finished or stopped since the last compaction
    std::vector<detail::TaskWait> taskWaits;
    std::vector<detail::PendingInvoke> invokes;

    // Resource cache by path.
    std::map<std::string, detail::ResourceEntry> resourceCache;
    std::vector<detail::PendingResourceLoad> pendingResourceLoads;

    Event<> inputPhase, tweenPhase, endOfFramePhase;
    std::unique_ptr<DeviceStore> store;

    // Lifecycle.
    void RegisterComponent(Component* component, uint8_t framePhases);
    void Renew(GameObject* go);
    void IndexComponent(Component* component);
    void Unlist(Component* component);
    void RunStartChecks();
    template <void (Behaviour::*Handler)()>
    void RunFramePhase(detail::FramePhase phase);
    const std::vector<uint32_t>& TypesMatching(uint32_t queried, detail::TypeTest isA);
    void WakeAndEnable(Behaviour* behaviour);
    void Disable(Behaviour* behaviour);
    void MarkRunnable(Behaviour* behaviour);
    void ActivationChanged(GameObject* root, bool nowActive);
    void EndConstruction();
    void Mark(Object* object);
    void MarkTree(GameObject* go);
    void Free(Object* object);
    void FreeGameObject(GameObject* go, bool callbacks);
    void DeleteGameObjectTree(GameObject* go);
    void FreeComponent(Component* component);
    void FreeAsset(Object* asset);
    void ProcessDestroys();
    void Compact();
    int CurrentBuildScene() const;
    void MoveToScene(GameObject* go, int handle);

    // Routines.
    RoutineHandle StartRoutine(Behaviour* host, Routine routine);
    void StepRoutine(const std::shared_ptr<detail::RoutineRecord>& record);
    void UpdateGate(detail::RoutineRecord* record);
    void StopRoutine(detail::RoutineRecord* record);
    void StopRoutinesOf(Behaviour* host);
    void RunRoutinePhase(bool endOfFrame);
    void RunInvokes();
    void DestroyAllRoutines();
    void CompactRoutines();

    // Scenes.
    detail::SceneData* FindScene(int handle);
    Scene MakeScene(const detail::SceneData& data) const;
    void LoadSceneNow(const detail::PendingSceneLoad& load);
    void ProcessLoads();
};

namespace detail {
// The running engine's state, or null without an engine. Inline: the screen, the clock and most
// lookups ask for it, many times a frame.
inline Engine::Impl* currentImpl = nullptr;
inline Engine::Impl* CurrentImpl() {
    return currentImpl;
}
Engine::Impl& RequireImpl(const char* what);  // throws without an engine
void ProcessResourceLoads(Engine::Impl& impl);
void ClearResources(Engine::Impl& impl);
}  // namespace detail

}  // namespace platform
