#pragma once
// The kit tween engine's pool and frame loop: one scene component serves the whole run.
//
// Slots are plain records in one array that doubles when full. Free slots wait on a stack (the
// most recently freed index comes back first); live ones are stepped in creation order. A tween
// that ends or is killed is only marked during the stepping loop and released afterwards, so
// indices never shift under the loop, and once more after all of the frame's updates, so a tween
// killed late in the frame frees its slot in that frame.
//
// Time is the engine's scaled frame time: a time scale of 0 freezes every kit tween.
//
// A callback that throws is caught for its tween alone: the failure is logged, that tween is
// killed and the frame's other tweens step as usual.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "ui_kit/kit/tween/TweenCore.h"

namespace platform {
class Engine;
}

namespace kit {

class TweenManager : public platform::Behaviour {
  public:
    // Slots made at creation (set before the component wakes); below 1 counts as 1, since the
    // pool grows by doubling.
    std::int32_t beginSize = 10;

    // The manager in use; makes one (object "TweenManager", kept across scene loads) when there
    // is none.
    static TweenManager* Instance();
    // The manager in use, or none; never makes one (handle look-ups of a gone manager do nothing).
    static TweenManager* Current();

    // Takes a slot (growing the pool when none is free) and starts a tween there. The tween is
    // live at once; one made inside a callback is first stepped in the next frame.
    TweenCore CreateTween(float duration, std::function<void(float)> onProgression,
                          PlayerLoop playerLoop = PlayerLoop::Update);
    // The slot at index (the phase is ignored). The reference holds until the next creation.
    TweenCore& Get(std::int32_t index, PlayerLoop playerLoop = PlayerLoop::Update);
    // Kills the tween the handle names (same slot, same id, still live); no callback runs.
    void Kill(const TweenCore& handle);

    // The live slot the handle names, or none.
    TweenCore* Find(const TweenCore& handle);
    void AppendOnUpdate(const TweenCore& handle, std::function<void(float)> callback);
    void AppendOnComplete(const TweenCore& handle, std::function<void()> callback);

    // Pool state, for the developer tools, tests and benchmarks.
    std::int32_t Capacity() const { return static_cast<std::int32_t>(tweens.size()); }
    std::int32_t ActiveCount() const { return static_cast<std::int32_t>(activeTweens.size()); }
    std::int32_t FreeCount() const { return static_cast<std::int32_t>(freeIndices.size()); }
    const std::vector<std::int32_t>& ActiveIndices() const { return activeTweens; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    struct Callbacks {
        std::vector<std::function<void()>> onComplete;
        std::vector<std::function<void(float)>> onUpdate;
        std::function<void(float)> onProgress;
    };

    void EnsureAllocated();
    void Grow();
    // One step of the tween in the slot (update, progress, completion). Callbacks may create
    // tweens and so grow the arrays: the slot is looked up again after each of them.
    void Execute(std::int32_t index, float delta);
    void StepGuarded(std::int32_t index, float delta);
    void MarkRemoved(std::int32_t index);
    void CleanUp();
    void EndOfFrame();

    std::vector<TweenCore> tweens;
    std::vector<Callbacks> callbacks;  // beside tweens, same index
    std::vector<std::int32_t> activeTweens;
    std::vector<std::int32_t> freeIndices;  // a stack: the back is handed out next
    // Indices to release at the next clean-up, each once, in the order they ended (a plain list
    // with a mark per slot: the release order decides which index is handed out next, so it must
    // not depend on a hash).
    std::vector<std::int32_t> hashRemoves;
    std::vector<std::uint8_t> removeMarked;
    std::int32_t id = 1;

    bool allocated_ = false;
    platform::Engine* engine_ = nullptr;  // whose end-of-frame phase carries the second clean-up
    static platform::Ref<TweenManager> instance_;
};

}  // namespace kit
