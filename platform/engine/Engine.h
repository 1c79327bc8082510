#pragma once
// The engine: owns the scenes, the objects, the frame loop, the routines, the
// resource cache and the device store. One engine is current at a time; a test
// makes a fresh one and drives it frame by frame.
//
// One Tick() runs one frame in this order:
//   main-thread queue, input hooks, Start of new components, FixedUpdate steps,
//   Update, routines (and delayed calls, task waits), tween hooks, LateUpdate,
//   end-of-frame routines, completed loads (scenes, resources), destruction of
//   what was destroyed.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/bus/Event.h"
#include "platform/engine/Routine.h"
#include "platform/time/DateTime.h"

namespace platform {

class DeviceStore;
class Object;
class GameObject;
class Component;
class Behaviour;

struct EngineOptions {
    // Where the device store, the device id and the services keep their files.
    // Empty: no device store is opened (pure in-memory tests).
    std::filesystem::path dataDir;
    // The device store keeps its file to itself while the engine runs (see
    // DeviceStore::Options::exclusive). For a host that owns the data directory.
    bool exclusiveStore = false;
    // The resource folder; empty: beside the binary, else the source tree's.
    std::filesystem::path resourceDir;
    // Frames measure the wall clock instead of a fixed step.
    bool realTime = false;
    double frameStep = 1.0 / 60.0;
    // Fixed-step mode only: when set, the device's wall clock starts at this instant and both
    // device clocks (the wall clock and the milliseconds since boot) advance with the engine's
    // unscaled game time, so a run with one start repeats exactly. Unset (or real time): the
    // device clocks keep the system's.
    std::optional<DateTime> clockStart;
    // The milliseconds since boot at clockStart: a phone that has been up for an hour.
    int64_t clockStartTickCount = 3'600'000;
    std::string version = "0.1.0";
};

class Engine {
  public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current();

    // Runs one frame; with a step, that frame advances by it instead of the default.
    void Tick();
    void Tick(double stepSeconds);
    void RunFrames(int frames);
    // Runs frames until the condition holds (checked before each frame); answers
    // whether it held within the bound.
    bool RunUntil(const std::function<bool()>& condition, int maxFrames);
    // Runs frames until that much frame time has passed.
    void RunSeconds(double seconds);

    // Raised by the host: notifies every active Behaviour, then the Application events.
    void SetPaused(bool paused);
    void SetFocused(bool focused);
    // Quit notifications, then every object is destroyed; the store is flushed.
    void Quit();

    const EngineOptions& options() const { return options_; }
    DeviceStore* Store() const;
    // The current engine's device store; none without an engine or a store.
    static DeviceStore* CurrentStore();

    // Raised at the end of an engine's shutdown, after every object is gone and
    // before the next engine may start: per-run services drop their state here.
    static Event<>& destroyed();

    // Hooks the later facilities (input, tweens) put into the frame.
    Event<>& inputPhase();
    Event<>& tweenPhase();
    Event<>& endOfFramePhase();

    // Lifecycle bookkeeping (used by GameObject and Behaviour).
    struct Impl;
    Impl& impl() { return *impl_; }

  private:
    EngineOptions options_;
    std::unique_ptr<Impl> impl_;
};

// Runs the builder with lifecycle calls held back; Awake and OnEnable of every
// component added meanwhile run when the outermost scope ends, in creation order.
// Builders fill in fields before the components wake, as a template would.
class ConstructionScope {
  public:
    ConstructionScope();
    ~ConstructionScope();
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;
};

}  // namespace platform
