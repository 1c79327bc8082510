#include "ui_kit/kit/tween/TweenManager.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace kit {

platform::Ref<TweenManager> TweenManager::instance_;

namespace {

// The engine's own comparison: a NaN ratio (0 / 0, a zero duration met exactly at the end of the
// delay) gives the bound, so such a tween reports its final progress.
float MinOf(float a, float b) { return a < b ? a : b; }

}  // namespace

TweenManager* TweenManager::Current() { return instance_.Get(); }

TweenManager* TweenManager::Instance() {
    if (TweenManager* manager = instance_.Get()) return manager;
    auto* go = platform::GameObject::Create("TweenManager");
    auto* manager = go->AddComponent<TweenManager>();
    platform::Object::DontDestroyOnLoad(go);
    instance_ = manager;  // also when the object is built with its wake-up held back
    return manager;
}

void TweenManager::Awake() {
    // A later manager replaces an earlier one as the instance.
    instance_ = this;
    EnsureAllocated();
    engine_ = platform::Engine::Current();
    if (engine_) engine_->endOfFramePhase().Add(this, &TweenManager::EndOfFrame);
}

void TweenManager::OnDestroy() {
    if (engine_ && platform::Engine::Current() == engine_)
        engine_->endOfFramePhase().Remove(this, &TweenManager::EndOfFrame);
    engine_ = nullptr;
    // Only our own entry: an older manager going away must not forget the one that replaced it.
    if (instance_.Get() == this) instance_.Reset();
}

void TweenManager::EnsureAllocated() {
    if (allocated_) return;
    allocated_ = true;
    if (beginSize < 1) {
        platform::Debug::LogWarning("[KitTween] beginSize " + std::to_string(beginSize) +
                                    " is below 1; the pool starts with 1 slot");
        beginSize = 1;
    }
    tweens.assign(static_cast<size_t>(beginSize), TweenCore{});
    callbacks.resize(static_cast<size_t>(beginSize));
    removeMarked.assign(static_cast<size_t>(beginSize), 0);
    activeTweens.reserve(static_cast<size_t>(beginSize));
    freeIndices.reserve(static_cast<size_t>(beginSize));
    // Index 0 ends on top, so the first tweens get 0, 1, 2 ...
    for (std::int32_t i = beginSize - 1; i >= 0; --i) freeIndices.push_back(i);
}

void TweenManager::Grow() {
    const auto n = static_cast<std::int32_t>(tweens.size());
    tweens.resize(static_cast<size_t>(n) * 2);
    callbacks.resize(static_cast<size_t>(n) * 2);
    removeMarked.resize(static_cast<size_t>(n) * 2, 0);
    // Pushed low to high: the highest new index is handed out first.
    for (std::int32_t i = n; i < 2 * n; ++i) freeIndices.push_back(i);
}

TweenCore TweenManager::CreateTween(float duration, std::function<void(float)> onProgression, PlayerLoop playerLoop) {
    EnsureAllocated();
    if (freeIndices.empty()) Grow();
    const std::int32_t index = freeIndices.back();
    freeIndices.pop_back();
    const std::int32_t tweenId = id++;

    TweenCore& slot = tweens[static_cast<size_t>(index)];
    slot.ID = tweenId;
    slot.Index = index;
    slot.PlayerLoop = playerLoop;
    slot.IsValid = true;
    slot.function = TweenCore::defaultEasing();
    slot.duration = duration;
    slot.elapsed = 0.f;
    slot.delay = 0.f;
    Callbacks& cb = callbacks[static_cast<size_t>(index)];
    // clear() keeps the lists' storage, so a reused slot allocates nothing for them.
    cb.onComplete.clear();
    cb.onUpdate.clear();
    cb.onProgress = std::move(onProgression);

    activeTweens.push_back(index);
    return slot;
}

TweenCore& TweenManager::Get(std::int32_t index, PlayerLoop) {
    EnsureAllocated();
    return tweens.at(static_cast<size_t>(index));
}

TweenCore* TweenManager::Find(const TweenCore& handle) {
    if (handle.Index < 0 || static_cast<size_t>(handle.Index) >= tweens.size()) return nullptr;
    TweenCore& slot = tweens[static_cast<size_t>(handle.Index)];
    if (!slot.IsValid || slot.ID != handle.ID || slot.Index != handle.Index) return nullptr;
    return &slot;
}

void TweenManager::AppendOnUpdate(const TweenCore& handle, std::function<void(float)> callback) {
    if (!Find(handle) || !callback) return;
    callbacks[static_cast<size_t>(handle.Index)].onUpdate.push_back(std::move(callback));
}

void TweenManager::AppendOnComplete(const TweenCore& handle, std::function<void()> callback) {
    if (!Find(handle) || !callback) return;
    callbacks[static_cast<size_t>(handle.Index)].onComplete.push_back(std::move(callback));
}

void TweenManager::Kill(const TweenCore& handle) {
    if (!Find(handle)) return;
    MarkRemoved(handle.Index);
}

void TweenManager::MarkRemoved(std::int32_t index) {
    tweens[static_cast<size_t>(index)].IsValid = false;
    auto& mark = removeMarked[static_cast<size_t>(index)];
    if (mark) return;  // released once however often it was killed
    mark = 1;
    hashRemoves.push_back(index);
}

void TweenManager::Execute(std::int32_t index, float delta) {
    const auto at = static_cast<size_t>(index);
    TweenCore* slot = &tweens[at];
    if (!slot->IsValid) return;
    const float e = slot->elapsed;
    if (e >= slot->duration + slot->delay) return;  // ended already (also duration + delay <= 0)
    slot->elapsed = e + delta;
    const float t = slot->elapsed - slot->delay;
    if (t < 0.f) return;  // still in the delay

    // A callback runs moved out of its list and is put back after: a callback that creates tweens
    // (growing the arrays) or appends to its own tween must not move the function that runs.
    // The count is taken first: what is appended now runs from the next step on.
    const size_t updates = callbacks[at].onUpdate.size();
    for (size_t k = 0; k < updates; ++k) {
        auto fn = std::move(callbacks[at].onUpdate[k]);
        if (fn) fn(t);
        callbacks[at].onUpdate[k] = std::move(fn);
    }

    if (callbacks[at].onProgress) {
        slot = &tweens[at];
        const float p = slot->function(0.f, 1.f, MinOf(t / slot->duration, 1.f));
        auto fn = std::move(callbacks[at].onProgress);
        fn(p);
        callbacks[at].onProgress = std::move(fn);
    }

    // Validity was read at the start only: a tween killed by its own update still completes here.
    slot = &tweens[at];
    if (!callbacks[at].onComplete.empty() && e - slot->delay < slot->duration && t >= slot->duration) {
        const size_t completes = callbacks[at].onComplete.size();
        for (size_t k = 0; k < completes; ++k) {
            auto fn = std::move(callbacks[at].onComplete[k]);
            if (fn) fn();
            callbacks[at].onComplete[k] = std::move(fn);
        }
    }
}

void TweenManager::StepGuarded(std::int32_t index, float delta) {
    try {
        Execute(index, delta);
    } catch (...) {
        // One failing tween (its target destroyed, a throwing callback) must not stop the others.
        const TweenCore& slot = tweens[static_cast<size_t>(index)];
        platform::Debug::LogError("[KitTween] a callback of tween " + std::to_string(slot.ID) +
                                  " failed: " + platform::ExceptionMessage(std::current_exception()) +
                                  "; the tween is killed");
        MarkRemoved(index);
    }
}

void TweenManager::Update() {
    EnsureAllocated();
    const float delta = platform::Time::deltaTime();
    // Tweens created by callbacks during this pass are first stepped in the next frame.
    const size_t count = activeTweens.size();
    for (size_t i = 0; i < count; ++i) {
        const std::int32_t index = activeTweens[i];
        if (tweens[static_cast<size_t>(index)].IsValid) StepGuarded(index, delta);
        // Looked at again by index: a callback may have grown the array.
        const TweenCore& slot = tweens[static_cast<size_t>(index)];
        if (slot.IsFinished()) MarkRemoved(index);
    }
    CleanUp();
}

void TweenManager::EndOfFrame() {
    if (!IsAlive()) return;
    CleanUp();
}

void TweenManager::CleanUp() {
    if (hashRemoves.empty()) return;
    // One pass over the active list keeps the others' order, as removing each index in turn would.
    activeTweens.erase(std::remove_if(activeTweens.begin(), activeTweens.end(),
                                      [this](std::int32_t index) { return removeMarked[static_cast<size_t>(index)] != 0; }),
                       activeTweens.end());
    for (std::int32_t index : hashRemoves) {
        removeMarked[static_cast<size_t>(index)] = 0;
        freeIndices.push_back(index);
    }
    hashRemoves.clear();
}

}  // namespace kit
