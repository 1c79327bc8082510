#include "platform/anim/detail/AnimWorld.h"

#include <exception>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"

namespace platform::detail {

namespace {
// The list of the engine that hooked it last. Only the engine's hook owns the
// list, so this reads as expired once that engine is gone.
std::weak_ptr<AnimWorld>& CurrentSlot() {
    static std::weak_ptr<AnimWorld> slot;
    return slot;
}
}  // namespace

AnimStepped::~AnimStepped() {
    LeaveFrameSteps();
}

void AnimStepped::JoinFrameSteps(AnimPhase phase) {
    if (InFrameSteps()) {
        auto world = world_.lock();
        if (world && phase_ == phase && world->engine_ == Engine::Current()) return;
        LeaveFrameSteps();
    }
    auto world = AnimWorld::ForCurrentEngine();
    if (!world) return;
    phase_ = phase;
    world_ = world;
    world->Add(this);
}

void AnimStepped::LeaveFrameSteps() {
    if (!InFrameSteps()) return;
    if (auto world = world_.lock()) world->Remove(this);
    slot_ = kNoSlot;
    world_.reset();
}

std::shared_ptr<AnimWorld> AnimWorld::ForCurrentEngine() {
    Engine* engine = Engine::Current();
    if (!engine) return nullptr;
    auto world = CurrentSlot().lock();
    if (world && world->engine_ == engine) return world;
    world = std::make_shared<AnimWorld>();
    world->engine_ = engine;
    // The hook holds the list: it lives exactly as long as the engine's phase list.
    engine->tweenPhase().Add(Delegate<>([world] { world->Step(); }));
    CurrentSlot() = world;
    return world;
}

void AnimWorld::Add(AnimStepped* member) {
    auto& list = lists_[static_cast<int>(member->phase_)];
    member->slot_ = list.size();
    list.push_back(member);
}

void AnimWorld::Remove(AnimStepped* member) {
    auto& list = lists_[static_cast<int>(member->phase_)];
    if (member->slot_ >= list.size() || list[member->slot_] != member) return;
    list[member->slot_] = nullptr;
    dirty_ = true;  // compacted after the next step, so mass removals stay linear
}

void AnimWorld::Step() {
    ++stepping_;
    for (auto& list : lists_) {
        const size_t count = list.size();
        for (size_t k = 0; k < count; ++k) {
            AnimStepped* member = list[k];
            if (!member) continue;
            // One faulty component must not stop the others.
            try {
                member->StepFrame();
            } catch (const std::exception& e) {
                Debug::LogException(e);
            }
        }
    }
    --stepping_;
    if (stepping_ == 0 && dirty_) Compact();
}

void AnimWorld::Compact() {
    for (auto& list : lists_) {
        size_t out = 0;
        for (AnimStepped* member : list) {
            if (!member) continue;
            member->slot_ = out;
            list[out++] = member;
        }
        list.resize(out);
    }
    dirty_ = false;
}

}  // namespace platform::detail
