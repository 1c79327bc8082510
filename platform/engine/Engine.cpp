#include "platform/engine/Engine.h"
#include "platform/engine/Suspension.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <thread>

#include "platform/engine/ActivationVersion.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Task.h"
#include "platform/engine/detail/EngineImpl.h"
#include "platform/input/Input.h"
#include "platform/input/Keyboard.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DeviceClock.h"

namespace platform {
namespace {

Engine* g_current = nullptr;

// Lifecycle handlers never break the frame: an exception is logged and the
// frame goes on with the next component, as the engine does.
template <class F>
void Guarded(F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        Debug::LogException(e);
    } catch (...) {
        Debug::LogError("unknown exception in a lifecycle handler");
    }
}

// A component's behaviour part, from the mark registration gives it (from the type registry's
// table of its class, decided once per class) instead of a cast through the run-time type: the
// lifecycle asks this of every component of every object made, shown, hidden or destroyed.
Behaviour* AsBehaviour(Component* component) {
    return component->isBehaviour() ? static_cast<Behaviour*>(component) : nullptr;
}

std::filesystem::path DefaultResourceDir() {
    std::filesystem::path found = Resources::DefaultRoot();
    if (found.empty()) Debug::LogError("no resource folder beside the binary: no asset can be loaded");
    return found;
}

}  // namespace

namespace detail {

Engine::Impl& RequireImpl(const char* what) {
    if (!g_current) throw InvalidOperationException(std::string(what) + " needs a running engine");
    return g_current->impl();
}

void RoutineRecord::DestroyFrames() {
    if (top) {
        auto h = top;
        top = {};
        leaf = {};
        h.destroy();
    }
}

}  // namespace detail

double Engine::Impl::Realtime() const {
    if (!engine->options().realTime) return simulatedRealtime;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - realStart).count();
}

// ---------------------------------------------------------------- lifecycle

void Engine::Impl::RegisterComponent(Component* component, uint8_t framePhases) {
    component->creationOrder_ = nextCreationOrder++;
    component->behaviour_ = detail::IsA<Behaviour>(*component);
    IndexComponent(component);
    auto* behaviour = AsBehaviour(component);
    if (!behaviour) return;
    behaviour->slot_ = behaviours.size();
    behaviours.push_back(behaviour);
    // Registration is in creation order, so appending keeps every phase list in it.
    behaviour->framePhases_ = framePhases;
    for (size_t p = 0; p < phaseLists.size(); ++p) {
        if (!(framePhases & (1u << p))) continue;
        behaviour->phaseSlots_[p] = phaseLists[p].size();
        phaseLists[p].push_back(behaviour);
        phaseRunnable[p].push_back(0);
    }
    GameObject& go = component->gameObject();
    if (go.IsAsset()) return;
    if (constructionDepth > 0) {
        deferredWake.emplace_back(behaviour);
        return;
    }
    if (go.activeInHierarchy()) WakeAndEnable(behaviour);
}

void Engine::Impl::WakeAndEnable(Behaviour* b) {
    if (!b->IsAlive() || b->gameObject().IsAsset()) return;
    if (!b->gameObject().activeInHierarchy()) return;
    if (!b->awoken_) {
        b->awoken_ = true;
        Guarded([&] { b->Awake(); });
    }
    if (b->IsAlive() && b->enabled_ && !b->enabledState_ && b->gameObject().activeInHierarchy()) {
        b->enabledState_ = true;
        ++detail::structureVersion;
        detail::NoteTreeChange(&b->gameObject().transform());
        MarkRunnable(b);
        if (!b->started_ && !b->startQueued_) {
            b->startQueued_ = true;
            startQueue.push_back({b->creationOrder_, Ref<Behaviour>(b)});
        }
        Guarded([&] { b->OnEnable(); });
    }
}

void Engine::Impl::IndexComponent(Component* c) {
    ++indexedComponents;
    const uint32_t id = c->typeId_;
    if (id >= instancesByType.size()) instancesByType.resize(id + 1);
    auto& list = instancesByType[id];
    if (!list.seen) {
        list.seen = true;
        storedTypes.push_back(id);
    }
    detail::IndexedComponent entry{c->gameObject().creationOrder_, c->creationOrder_, c, c->LifeToken()};
    // Usually the newest object's, so the end; a component added to an older object goes
    // before the newer objects' ones.
    auto& items = list.items;
    if (items.empty() || items.back().Before(entry)) {
        items.push_back(std::move(entry));
    } else {
        auto at = std::upper_bound(items.begin(), items.end(), entry,
                                   [](const auto& a, const auto& b) { return a.Before(b); });
        items.insert(at, std::move(entry));
    }
}

// The object and its live components go to the end of every list kept in creation order, with
// new orders, as AddComponent would list them; its behaviours are to wake and start anew.
void Engine::Impl::Renew(GameObject* go) {
    if (go->slot_ < objects.size() && objects[go->slot_].get() == go) {
        std::unique_ptr<GameObject> owned = std::move(objects[go->slot_]);
        ++listHoles;
        needsCompaction = true;
        go->slot_ = objects.size();
        objects.push_back(std::move(owned));
    }
    go->creationOrder_ = nextObjectOrder++;
    detail::HierarchyChanged();
    detail::NoteTreeChange(&go->transform());
    for (auto& owned : go->components_) {
        Component* c = owned.get();
        if (!c->IsAlive()) continue;  // a destroyed one leaves at the end of the frame
        if (c->typeId_ < instancesByType.size()) {
            auto& items = instancesByType[c->typeId_].items;
            auto at = std::find_if(items.begin(), items.end(), [c](const detail::IndexedComponent& e) {
                return e.component == c && e.token->alive;
            });
            if (at != items.end()) items.erase(at);
        }
        c->creationOrder_ = nextCreationOrder++;
        IndexComponent(c);
        auto* b = AsBehaviour(c);
        if (!b) continue;
        if (b->slot_ < behaviours.size() && behaviours[b->slot_] == b) {
            behaviours[b->slot_] = nullptr;
            ++listHoles;
            b->slot_ = behaviours.size();
            behaviours.push_back(b);
        }
        for (size_t p = 0; p < phaseLists.size(); ++p) {
            auto& list = phaseLists[p];
            if (!(b->framePhases_ & (1u << p)) || b->phaseSlots_[p] >= list.size() ||
                list[b->phaseSlots_[p]] != b)
                continue;
            list[b->phaseSlots_[p]] = nullptr;
            phaseRunnable[p][b->phaseSlots_[p]] = 0;
            b->phaseSlots_[p] = list.size();
            list.push_back(b);
            phaseRunnable[p].push_back(0);
        }
        b->awoken_ = false;
        b->started_ = false;
        // Disabled before its Start: its wait, if still queued, takes the new order.
        if (b->startQueued_)
            for (auto& wait : startQueue)
                if (wait.behaviour.Get() == b) wait.order = b->creationOrder_;
        MarkRunnable(b);
    }
}

// Leaves the engine's lists of a component being freed (the walks skip the null slots until
// compaction; the type index drops it by its token).
void Engine::Impl::Unlist(Component* c) {
    detail::HierarchyChanged();
    detail::NoteTreeChange(&c->gameObject().transform());
    if (c->typeId_ < instancesByType.size()) {
        auto& list = instancesByType[c->typeId_];
        ++list.destroyed;
        if (!list.dirty) {
            list.dirty = true;
            dirtyTypes.push_back(c->typeId_);
        }
    }
    needsCompaction = true;
    auto* b = AsBehaviour(c);
    if (!b) return;
    if (b->slot_ < behaviours.size() && behaviours[b->slot_] == b) {
        behaviours[b->slot_] = nullptr;
        ++listHoles;
    }
    for (size_t p = 0; p < phaseLists.size(); ++p) {
        auto& list = phaseLists[p];
        if ((b->framePhases_ & (1u << p)) && b->phaseSlots_[p] < list.size() && list[b->phaseSlots_[p]] == b) {
            list[b->phaseSlots_[p]] = nullptr;
            phaseRunnable[p][b->phaseSlots_[p]] = 0;
        }
    }
}

void Engine::Impl::MarkRunnable(Behaviour* b) {
    const uint8_t runnable = b->started_ && b->enabledState_ && b->IsAlive();
    for (size_t p = 0; p < phaseLists.size(); ++p) {
        auto& list = phaseLists[p];
        if ((b->framePhases_ & (1u << p)) && b->phaseSlots_[p] < list.size() && list[b->phaseSlots_[p]] == b)
            phaseRunnable[p][b->phaseSlots_[p]] = runnable;
    }
}

const std::vector<uint32_t>& Engine::Impl::TypesMatching(uint32_t queried, detail::TypeTest isA) {
    if (queried >= typeQueries.size()) typeQueries.resize(queried + 1);
    auto& query = typeQueries[queried];
    // Whether a stored type is of the queried one is asked of a component that still exists.
    auto decide = [&](uint32_t stored) {
        for (auto& entry : instancesByType[stored].items) {
            if (entry.token->freed) continue;
            if (isA(*entry.component)) query.matches.push_back(stored);
            return true;
        }
        return false;
    };
    // Instances never come back once freed, so the undecided types wait for a component to be
    // indexed before they are tried again: queries by type run many times a frame.
    if (!query.undecided.empty() && query.undecidedAt != indexedComponents) std::erase_if(query.undecided, decide);
    for (; query.scanned < storedTypes.size(); ++query.scanned)
        if (!decide(storedTypes[query.scanned])) query.undecided.push_back(storedTypes[query.scanned]);
    query.undecidedAt = indexedComponents;
    return query.matches;
}

void Engine::Impl::Disable(Behaviour* b) {
    if (!b->enabledState_) return;
    b->enabledState_ = false;
    ++detail::structureVersion;
    detail::NoteTreeChange(&b->gameObject().transform());
    MarkRunnable(b);
    Guarded([&] { b->OnDisable(); });
}

void Engine::Impl::ActivationChanged(GameObject* root, bool nowActive) {
    if (root->IsAsset()) return;
    if (activationDepth == activationScratch.size())
        activationScratch.push_back(std::make_unique<detail::ActivationScratch>());
    detail::ActivationScratch& scratch = *activationScratch[activationDepth++];
    struct Leave {
        Engine::Impl& impl;
        detail::ActivationScratch& scratch;
        ~Leave() {
            scratch.targets.clear();  // drops the handles' hold on the tokens
            --impl.activationDepth;
        }
    } leave{*this, scratch};
    // The behaviours of every object below whose active-in-hierarchy state flips with this change.
    auto& stack = scratch.stack;
    auto& targets = scratch.targets;
    stack.clear();
    targets.clear();
    stack.push_back(root);
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        if (go != root && !go->activeSelf()) continue;
        for (auto& c : go->components())
            if (auto* b = AsBehaviour(c.get()); b && b->IsAlive()) targets.emplace_back(b);
        auto& kids = go->transform().children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->gameObject());
    }
    // Creation orders are unique, so the plain sort gives the one order there is. A tree built in
    // one go is met in that order already: checked first, since a sort moves every handle.
    auto byCreation = [](const Ref<Behaviour>& a, const Ref<Behaviour>& b) {
        return a->creationOrder() < b->creationOrder();
    };
    if (!std::is_sorted(targets.begin(), targets.end(), byCreation))
        std::sort(targets.begin(), targets.end(), byCreation);
    for (auto& ref : targets) {
        Behaviour* b = ref.Get();
        if (!b) continue;
        if (nowActive) {
            if (constructionDepth > 0) {
                deferredWake.push_back(ref);
            } else {
                WakeAndEnable(b);
            }
        } else {
            Disable(b);
            StopRoutinesOf(b);
        }
    }
}

void Engine::Impl::EndConstruction() {
    // The list and the one woken swap from build to build, so neither grows from nothing again.
    auto pending = std::move(deferredWake);
    deferredWake = std::move(deferredWakeSpare);
    deferredWake.clear();
    auto byCreation = [](const Ref<Behaviour>& a, const Ref<Behaviour>& b) {
        if (!a || !b) return static_cast<bool>(a) && !b;
        return a->creationOrder() < b->creationOrder();
    };
    // Mostly queued in creation order already; the stable sort leaves such a list as it is.
    if (!std::is_sorted(pending.begin(), pending.end(), byCreation))
        std::stable_sort(pending.begin(), pending.end(), byCreation);
    for (auto& ref : pending)
        if (auto* b = ref.Get()) WakeAndEnable(b);
    pending.clear();  // lets go of the handles
    deferredWakeSpare = std::move(pending);
}

int Engine::Impl::CurrentBuildScene() const {
    if (!buildSceneOverride.empty()) return buildSceneOverride.back();
    return activeScene;
}

void Engine::Impl::MoveToScene(GameObject* go, int handle) {
    go->sceneHandle_ = handle;
    ++detail::activationVersion;
    detail::NoteTreeChange(&go->transform());
    for (Transform* child : go->transform().children()) MoveToScene(&child->gameObject(), handle);
}

void Engine::Impl::Mark(Object* object) {
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        MarkTree(go);
        return;
    }
    detail::HierarchyChanged();  // what reads as destroyed changes what parent walks find
    if (auto* component = dynamic_cast<Component*>(object)) detail::NoteTreeChange(&component->transform());
    object->MarkDead();
    if (auto* b = dynamic_cast<Behaviour*>(object)) {
        MarkRunnable(b);
        StopRoutinesOf(b);
    }
}

// The children of an object are objects: no cast to find out.
void Engine::Impl::MarkTree(GameObject* go) {
    detail::HierarchyChanged();
    detail::NoteTreeChange(&go->transform());
    go->MarkDead();
    for (auto& c : go->components()) {
        c->MarkDead();
        if (auto* b = AsBehaviour(c.get())) {
            MarkRunnable(b);
            StopRoutinesOf(b);
        }
    }
    for (Transform* child : go->transform().children()) MarkTree(&child->gameObject());
}

void Engine::Impl::Free(Object* object) {
    if (object->LifeToken()->freed) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        FreeGameObject(go, true);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        FreeComponent(c);
    } else {
        FreeAsset(object);
    }
}

void Engine::Impl::FreeGameObject(GameObject* go, bool callbacks) {
    if (callbacks && !go->IsAsset()) {
        if (freeDepth == freeScratch.size()) freeScratch.push_back(std::make_unique<detail::FreeScratch>());
        detail::FreeScratch& scratch = *freeScratch[freeDepth++];
        struct Leave {
            Engine::Impl& impl;
            detail::FreeScratch& scratch;
            ~Leave() {
                scratch.tree.clear();
                scratch.stack.clear();
                scratch.behaviours.clear();
                --impl.freeDepth;
            }
        } leave{*this, scratch};
        auto& tree = scratch.tree;
        auto& stack = scratch.stack;
        stack.push_back(go);
        while (!stack.empty()) {
            GameObject* g = stack.back();
            stack.pop_back();
            tree.push_back(g);
            auto& kids = g->transform().children();
            for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->gameObject());
        }
        auto& bs = scratch.behaviours;
        for (GameObject* g : tree)
            for (auto& c : g->components())
                if (auto* b = AsBehaviour(c.get())) bs.push_back(b);
        for (Behaviour* b : bs) Disable(b);
        for (Behaviour* b : bs) {
            StopRoutinesOf(b);
            if (b->awoken_) {
                b->awoken_ = false;
                Guarded([&] { b->OnDestroy(); });
            }
        }
    }
    if (go->LifeToken()->freed) return;  // a handler freed it already
    go->transform().DetachFromParent();
    DeleteGameObjectTree(go);
}

void Engine::Impl::DeleteGameObjectTree(GameObject* go) {
    go->MarkDead();
    // The list is emptied below anyway: taken, not copied, for every object with children.
    auto kids = std::move(go->transform_->children_);
    go->transform_->children_.clear();
    for (Transform* child : kids) DeleteGameObjectTree(&child->gameObject());
    for (auto& c : go->components_) {
        c->MarkDead();
        if (auto* b = AsBehaviour(c.get())) StopRoutinesOf(b);
        Unlist(c.get());  // clears its frame flags with its slots
    }
    detail::HierarchyChanged();
    detail::NoteTreeChange(go->transform_);
    go->transform_->children_.clear();
    go->transform_->parent_ = nullptr;
    go->transform_->worldDirty_ = true;  // its kept matrix had the parent in it
    size_t slot = go->slot_;
    needsCompaction = true;
    if (slot < objects.size() && objects[slot].get() == go) {
        objects[slot].reset();
        ++listHoles;
    }
}

void Engine::Impl::FreeComponent(Component* component) {
    if (auto* b = AsBehaviour(component)) {
        Disable(b);
        StopRoutinesOf(b);
        if (b->awoken_) {
            b->awoken_ = false;
            Guarded([&] { b->OnDestroy(); });
        }
    }
    if (component->LifeToken()->freed) return;
    Unlist(component);
    auto& list = component->gameObject().components_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& c) { return c.get() == component; });
    if (it != list.end()) list.erase(it);
}

void Engine::Impl::ProcessDestroys() {
    if (!delayedDestroy.empty()) {
        std::vector<detail::DelayedDestroy> due;
        for (auto it = delayedDestroy.begin(); it != delayedDestroy.end();) {
            if (time >= it->at) {
                due.push_back(*it);
                it = delayedDestroy.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& d : due)
            if (!d.token->freed && d.token->alive) {
                Mark(d.object);
                pendingDestroy.push_back({d.object, d.token});
            }
    }
    // Handlers may destroy more; keep going until nothing is left.
    while (!pendingDestroy.empty()) {
        auto batch = std::move(pendingDestroy);
        pendingDestroy.clear();
        for (auto& p : batch)
            if (!p.token->freed) Free(p.object);
    }
}

void Engine::Impl::Compact() {
    if (routinesOver) CompactRoutines();
    if (!dirtyTypes.empty()) {
        // A destroyed component never comes back, and the searches skip it already. A list is
        // closed up once an eighth of it is destroyed entries: one destroy among the many
        // instances of a common type (every rectangle, every image) would otherwise cost a pass
        // over all of them at the end of the frame, while the searches, which run from the front
        // of each list, still pass over only a few dead ones.
        std::erase_if(dirtyTypes, [this](uint32_t id) {
            auto& list = instancesByType[id];
            if (list.destroyed * 8 < list.items.size()) return false;
            std::erase_if(list.items, [](const auto& e) { return !e.token->alive; });
            list.destroyed = 0;
            list.dirty = false;
            return true;
        });
    }
    // The walks skip the holes freed objects and behaviours leave, so the lists are closed up only
    // once the holes are an eighth of them: closing them is a pass over every object.
    if (!needsCompaction || listHoles * 8 < objects.size() + behaviours.size()) {
        if (invokesToDrop) {
            invokesToDrop = false;
            std::erase_if(invokes, [](auto& i) { return i.cancelled; });
        }
        return;
    }
    needsCompaction = false;
    listHoles = 0;
    invokesToDrop = false;
    size_t w = 0;
    for (size_t r = 0; r < objects.size(); ++r) {
        if (!objects[r]) continue;
        if (w != r) objects[w] = std::move(objects[r]);
        objects[w]->slot_ = w;
        ++w;
    }
    objects.resize(w);
    w = 0;
    for (size_t r = 0; r < behaviours.size(); ++r) {
        if (!behaviours[r]) continue;
        behaviours[w] = behaviours[r];
        behaviours[w]->slot_ = w;
        ++w;
    }
    behaviours.resize(w);
    for (size_t p = 0; p < phaseLists.size(); ++p) {
        auto& list = phaseLists[p];
        auto& runnable = phaseRunnable[p];
        w = 0;
        for (size_t r = 0; r < list.size(); ++r) {
            if (!list[r]) continue;
            list[w] = list[r];
            runnable[w] = runnable[r];
            list[w]->phaseSlots_[p] = w;
            ++w;
        }
        list.resize(w);
        runnable.resize(w);
    }
    std::erase_if(invokes, [](auto& i) { return i.cancelled; });
}

// ---------------------------------------------------------------- the frame's walks

// Start, once, of every behaviour enabled before its first update, in creation order, as a
// walk over all behaviours in creation order would: one enabled by a Start during the walk
// starts in this walk when it comes later in creation order, else in the next frame's.
void Engine::Impl::RunStartChecks() {
    if (startQueue.empty()) return;
    auto byOrder = [](const detail::StartWait& a, const detail::StartWait& b) { return a.order < b.order; };
    // The queue and the walk swap lists from frame to frame, so neither grows from nothing again.
    std::vector<detail::StartWait> walk = std::move(startQueue);
    startQueue = std::move(startWalkSpare);
    startQueue.clear();
    if (!std::is_sorted(walk.begin(), walk.end(), byOrder)) std::sort(walk.begin(), walk.end(), byOrder);
    std::vector<detail::StartWait> nextFrame;
    for (size_t k = 0; k < walk.size(); ++k) {
        const uint64_t at = walk[k].order;
        if (Behaviour* b = walk[k].behaviour.Get()) {
            b->startQueued_ = false;
            // Disabled again before its turn: it queues anew when next enabled.
            if (!b->started_ && b->enabledState_) {
                b->started_ = true;
                MarkRunnable(b);
                Guarded([&] { b->Start(); });
            }
        }
        if (startQueue.empty()) continue;
        for (auto& wait : startQueue) {
            if (wait.order > at) {
                walk.insert(std::upper_bound(walk.begin() + static_cast<std::ptrdiff_t>(k) + 1, walk.end(), wait,
                                             byOrder),
                            std::move(wait));
            } else {
                nextFrame.push_back(std::move(wait));
            }
        }
        startQueue.clear();
    }
    if (!nextFrame.empty()) startQueue = std::move(nextFrame);
    walk.clear();  // lets go of the handles
    startWalkSpare = std::move(walk);
}

// One frame phase: the behaviours whose class has the handler, in creation order. Indexed,
// with the size read each time, as the other walks: handlers may add behaviours (which have
// not started, so wait for the next frame) and free others (their slots read null).
template <void (Behaviour::*Handler)()>
void Engine::Impl::RunFramePhase(detail::FramePhase phase) {
    const auto& list = phaseLists[phase];
    const auto& runnable = phaseRunnable[phase];
    // The clear flags are passed in a walk that calls nothing, so the flags and the bound are
    // read once for it; a handler may grow the lists, so both are read afresh after each call.
    for (size_t k = 0;;) {
        const size_t end = list.size();
        const uint8_t* flags = runnable.data();
        while (k < end && !flags[k]) ++k;
        if (k >= end) break;
        // A set flag means started, enabled and alive (every marking as destroyed clears it), so
        // the walk need not reach the behaviour's life token.
        Behaviour* b = list[k++];
        if (b && b->started_ && b->enabledState_) Guarded([&] { (b->*Handler)(); });
    }
}

// ---------------------------------------------------------------- routines

RoutineHandle Engine::Impl::StartRoutine(Behaviour* host, Routine routine) {
    if (!routine) return {};
    if (!host->IsAlive()) return {};
    if (!host->gameObject().activeInHierarchy()) {
        Debug::LogError("Coroutine couldn't be started because the the game object '" + host->name() +
                        "' is inactive!");
        return {};
    }
    auto record = std::make_shared<detail::RoutineRecord>();
    record->host = host;
    record->top = routine.Release();
    record->leaf = record->top;
    record->top.promise().record = record.get();
    record->slot = routines.size();
    routines.push_back(record);
    routineGates.emplace_back();
    routinesByHost[host].push_back(record.get());
    StepRoutine(record);
    return RoutineHandle(record);
}

void Engine::Impl::StepRoutine(const std::shared_ptr<detail::RoutineRecord>& listed) {
    if (listed->Over() || !listed->leaf) return;
    // Held for the step, which may stop and compact it; the argument may be the list's own entry,
    // which a routine started by the step moves.
    const std::shared_ptr<detail::RoutineRecord> record = listed;
    record->running = true;
    record->leaf.resume();
    record->running = false;
    if (record->top && record->top.done()) {
        record->finished = true;
        routinesOver = true;
        if (auto error = record->top.promise().error) Debug::LogException(error);
        record->DestroyFrames();
    } else if (record->stopped) {
        record->DestroyFrames();
    } else {
        UpdateGate(record.get());
    }
}

void Engine::Impl::UpdateGate(detail::RoutineRecord* record) {
    if (record->slot >= routines.size() || routines[record->slot].get() != record) return;
    detail::RoutineGate& gate = routineGates[record->slot];
    using Gate = detail::RoutineGate::Kind;
    if (gate.kind == Gate::EndOfFrame) --endOfFrameGates;
    gate = {};
    using Kind = detail::WaitSpec::Kind;
    if (record->leaf) {
        const auto& wait = record->leaf.promise().wait;
        if (wait.kind == Kind::NextFrame) {
            gate = {Gate::Timed, wait.frame, -std::numeric_limits<double>::infinity()};
        } else if (wait.kind == Kind::Seconds) {
            gate = {Gate::Timed, wait.frame, wait.target};
        } else if (wait.EndOfFrame()) {
            gate.kind = Gate::EndOfFrame;
        }
    }
    if (gate.kind == Gate::EndOfFrame) ++endOfFrameGates;
}

void Engine::Impl::StopRoutine(detail::RoutineRecord* record) {
    if (record->Over()) return;
    record->stopped = true;
    routinesOver = true;
    if (!record->running) record->DestroyFrames();
}

void Engine::Impl::StopRoutinesOf(Behaviour* host) {
    // Looked up afresh at each step: a stopped routine's guards may start or stop others (the
    // host's list grows, the map rehashes). A record stays listed until compaction, so the
    // pointers are live.
    for (size_t i = 0;; ++i) {
        auto it = routinesByHost.find(host);
        if (it == routinesByHost.end() || i >= it->second.size()) return;
        StopRoutine(it->second[i]);
    }
}

void Engine::Impl::CompactRoutines() {
    routinesOver = false;
    size_t w = 0;
    for (size_t r = 0; r < routines.size(); ++r) {
        detail::RoutineRecord* record = routines[r].get();
        if (record->Over() && !record->running) {
            if (routineGates[r].kind == detail::RoutineGate::Kind::EndOfFrame) --endOfFrameGates;
            auto it = routinesByHost.find(record->host);
            if (it != routinesByHost.end()) {
                std::erase(it->second, record);
                if (it->second.empty()) routinesByHost.erase(it);
            }
            continue;
        }
        if (w != r) {
            routines[w] = std::move(routines[r]);
            routineGates[w] = routineGates[r];
        }
        routines[w]->slot = w;
        ++w;
    }
    routines.resize(w);
    routineGates.resize(w);
}

void Engine::Impl::RunRoutinePhase(bool endOfFrame) {
    inEndOfFrame = endOfFrame;
    size_t count = routines.size();  // routines started now wait for their next check
    // Only end-of-frame waits end in the end-of-frame pass.
    if (endOfFrame && endOfFrameGates == 0) count = 0;
    using Gate = detail::RoutineGate::Kind;
    // The routines whose gate holds them back are passed in a tight walk over the gates, which
    // calls nothing; the list and its bound are read afresh after anything that may call out (a
    // wait's own test, a step), since that may start routines and so move and grow the lists.
    // The gate never holds back a routine whose wait is over: it is the wait's own test.
    for (size_t i = 0;;) {
        const size_t end = std::min(count, routines.size());
        const detail::RoutineGate* gates = routineGates.data();
        if (endOfFrame) {
            while (i < end && gates[i].kind != Gate::EndOfFrame) ++i;
        } else {
            const int frame = frameCount;
            const double now = time;
            while (i < end && (gates[i].kind == Gate::EndOfFrame ||
                               (gates[i].kind == Gate::Timed && (frame <= gates[i].frame || now < gates[i].target))))
                ++i;
        }
        if (i >= end) break;
        const size_t at = i++;
        detail::RoutineRecord* record = routines[at].get();
        if (record->Over() || record->running || !record->leaf) continue;
        const auto& wait = record->leaf.promise().wait;
        // The two commonest waits decided here, as WaitSpec::Satisfied decides them (this engine
        // is the current one): most routines wait for a later frame or for game seconds.
        using Kind = detail::WaitSpec::Kind;
        if (wait.kind == Kind::NextFrame || wait.kind == Kind::Seconds) {
            if (endOfFrame || frameCount <= wait.frame || (wait.kind == Kind::Seconds && time < wait.target))
                continue;
        } else if (wait.EndOfFrame() != endOfFrame || !wait.Satisfied()) {
            continue;
        }
        // The step keeps its own hold: it may start routines, which moves the list.
        StepRoutine(routines[at]);
    }
    if (!taskWaits.empty()) {
        std::vector<detail::TaskWait> ready;
        for (auto it = taskWaits.begin(); it != taskWaits.end();) {
            if (it->condition.EndOfFrame() == endOfFrame && it->condition.Satisfied()) {
                ready.push_back(*it);
                it = taskWaits.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& w : ready) w.handle.resume();
    }
    inEndOfFrame = false;
}

namespace {
// Far below a frame, far above the rounding of a run's summed frame steps.
constexpr double kInvokeTolerance = 1e-6;
}  // namespace

void Engine::Impl::RunInvokes() {
    size_t count = invokes.size();
    for (size_t i = 0; i < count && i < invokes.size(); ++i) {
        auto& inv = invokes[i];
        if (inv.cancelled) continue;
        Behaviour* host = inv.host.Get();
        if (!host) {
            inv.cancelled = true;
            invokesToDrop = true;
            continue;
        }
        // Game time is a sum of frame steps, which rounding leaves a hair short of an exact due
        // time (30 steps of 1/60 s read 0.49999999999999994): such a call is due in that frame,
        // not a frame late.
        if (frameCount <= inv.issuedFrame || time + kInvokeTolerance < inv.at) continue;
        std::function<void()> method;
        for (auto& [name, fn] : host->invokables_)
            if (name == inv.method) method = fn;
        if (inv.repeatRate > 0) {
            inv.at += inv.repeatRate;
        } else {
            inv.cancelled = true;
            invokesToDrop = true;
        }
        if (method) Guarded(method);
    }
}

void Engine::Impl::DestroyAllRoutines() {
    auto all = std::move(routines);
    routines.clear();
    routineGates.clear();
    endOfFrameGates = 0;
    routinesByHost.clear();
    routinesOver = false;
    for (auto& r : all) {
        r->stopped = true;
        r->DestroyFrames();
    }
    taskWaits.clear();
}

// ---------------------------------------------------------------- scenes

detail::SceneData* Engine::Impl::FindScene(int handle) {
    for (auto& s : scenes)
        if (s.handle == handle) return &s;
    return nullptr;
}

Scene Engine::Impl::MakeScene(const detail::SceneData& data) const {
    return Scene{data.handle, data.name, data.buildIndex};
}

// ---------------------------------------------------------------- engine

Engine::Engine(EngineOptions options) : options_(std::move(options)), impl_(std::make_unique<Impl>()) {
    if (g_current) throw InvalidOperationException("only one engine may run at a time");
    g_current = this;
    detail::currentImpl = impl_.get();
    MainThread::MarkMainThread();
    Input::Reset();
    Keyboard::Reset();
    auto& i = *impl_;
    i.engine = this;
    i.realStart = i.lastFrame = std::chrono::steady_clock::now();
    i.dataDir = options_.dataDir;
    i.resourceDir = options_.resourceDir.empty() ? DefaultResourceDir() : options_.resourceDir;
    i.version = options_.version;
    i.persistentScene = i.nextSceneHandle++;
    i.scenes.push_back({i.persistentScene, "DontDestroyOnLoad", -1, true});
    i.activeScene = i.nextSceneHandle++;
    i.scenes.push_back({i.activeScene, "Untitled", -1, true});
    if (!options_.realTime && options_.clockStart) {
        i.clockFollowsGameTime = true;
        DeviceClock::FollowSimulatedTime(*options_.clockStart, options_.clockStartTickCount);
    }
    if (!i.dataDir.empty()) {
        std::string error;
        DeviceStore::Options storeOptions;
        storeOptions.exclusive = options_.exclusiveStore;
        i.store = DeviceStore::Open(i.dataDir, &error, storeOptions);
        if (!i.store) Debug::LogError("device store unavailable: " + error);
    }
}

Engine::~Engine() {
    auto& i = *impl_;
    i.quitting = true;
    // Every object goes with its handlers, scene objects first, then assets.
    for (size_t k = 0; k < i.objects.size(); ++k) {
        GameObject* go = i.objects[k].get();
        if (go && !go->IsAsset() && !go->transform().parent()) {
            i.Mark(go);
            i.FreeGameObject(go, true);
        }
    }
    i.ProcessDestroys();
    i.DestroyAllRoutines();
    detail::DestroySuspendedTasks();
    i.invokes.clear();
    i.resourceCache.clear();
    i.pendingResourceLoads.clear();
    i.pendingLoads.clear();
    for (auto& go : i.objects)
        if (go) i.DeleteGameObjectTree(go.get());
    i.objects.clear();
    i.assets.clear();
    MainThread::Clear();
    try {
        destroyed().Invoke();
    } catch (const std::exception& e) {
        Debug::LogException(e);
    }
    if (i.store) i.store->Flush();
    i.store.reset();
    if (i.clockFollowsGameTime) DeviceClock::FollowSystemTime();
    g_current = nullptr;
    detail::currentImpl = nullptr;
}

Event<>& Engine::destroyed() {
    static Event<> event;
    return event;
}

Engine* Engine::Current() {
    return g_current;
}

DeviceStore* Engine::Store() const {
    return impl_->store.get();
}

DeviceStore* Engine::CurrentStore() {
    return g_current ? g_current->Store() : nullptr;
}

Event<>& Engine::inputPhase() {
    return impl_->inputPhase;
}
Event<>& Engine::tweenPhase() {
    return impl_->tweenPhase;
}
Event<>& Engine::endOfFramePhase() {
    return impl_->endOfFramePhase;
}

void Engine::Tick() {
    if (!options_.realTime) {
        Tick(options_.frameStep);
        return;
    }
    auto now = std::chrono::steady_clock::now();
    double step = std::chrono::duration<double>(now - impl_->lastFrame).count();
    Tick(step);
}

void Engine::Tick(double step) {
    auto& i = *impl_;
    if (g_current != this) throw InvalidOperationException("Tick on an engine that is not current");
    // Only the real-time clock measures frames by the wall.
    if (options_.realTime) i.lastFrame = std::chrono::steady_clock::now();
    if (step < 0) step = 0;
    if (options_.realTime) step = std::min<double>(step, i.maximumDeltaTime);
    ++i.frameCount;
    i.unscaledDeltaTime = static_cast<float>(step);
    i.deltaTime = static_cast<float>(step * i.timeScale);
    i.time += step * i.timeScale;
    i.unscaledTime += step;
    i.simulatedRealtime += step;
    // From the total, not step by step: 1/60 s steps rounded to 100 ns would drift.
    if (i.clockFollowsGameTime)
        DeviceClock::SetSimulatedElapsed(std::llround(i.unscaledTime * TimeSpan::TicksPerSecond));

    MainThread::Drain();
    Input::BeginFrame(i.unscaledDeltaTime, i.unscaledTime);
    Keyboard::BeginFrame();
    i.inputPhase.Invoke();

    i.RunStartChecks();

    i.fixedAccumulator += step * i.timeScale;
    int fixedSteps = 0;
    while (i.fixedAccumulator + 1e-9 >= i.fixedDeltaTime && fixedSteps < 10) {
        i.fixedAccumulator -= i.fixedDeltaTime;
        i.fixedTime += i.fixedDeltaTime;
        ++fixedSteps;
        i.RunFramePhase<&Behaviour::FixedUpdate>(detail::kFixedUpdatePhase);
    }
    if (fixedSteps == 10) i.fixedAccumulator = 0;

    i.RunFramePhase<&Behaviour::Update>(detail::kUpdatePhase);

    i.RunInvokes();
    i.RunRoutinePhase(false);
    i.tweenPhase.Invoke();

    i.RunFramePhase<&Behaviour::LateUpdate>(detail::kLateUpdatePhase);

    i.RunRoutinePhase(true);
    i.endOfFramePhase.Invoke();

    i.ProcessLoads();
    detail::ProcessResourceLoads(i);
    i.ProcessDestroys();
    i.Compact();
}

void Engine::RunFrames(int frames) {
    for (int k = 0; k < frames; ++k) Tick();
}

bool Engine::RunUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int k = 0; k < maxFrames; ++k) {
        if (condition()) return true;
        Tick();
    }
    return condition();
}

void Engine::RunSeconds(double seconds) {
    double end = impl_->unscaledTime + seconds - 1e-9;
    while (impl_->unscaledTime < end) Tick();
}

void Engine::SetPaused(bool paused) {
    auto& i = *impl_;
    i.paused = paused;
    for (size_t k = 0; k < i.behaviours.size(); ++k) {
        Behaviour* b = i.behaviours[k];
        if (b && b->enabledState_ && b->IsAlive()) Guarded([&] { b->OnApplicationPause(paused); });
    }
    Application::pauseChanged().Invoke(paused);
}

void Engine::SetFocused(bool focused) {
    auto& i = *impl_;
    i.focused = focused;
    for (size_t k = 0; k < i.behaviours.size(); ++k) {
        Behaviour* b = i.behaviours[k];
        if (b && b->enabledState_ && b->IsAlive()) Guarded([&] { b->OnApplicationFocus(focused); });
    }
    Application::focusChanged().Invoke(focused);
}

void Suspend(Engine& engine, double seconds) {
    auto& i = engine.impl();
    if (engine.options().realTime || !(seconds > 0)) return;
    i.unscaledTime += seconds;
    i.simulatedRealtime += seconds;
    if (i.clockFollowsGameTime)
        DeviceClock::SetSimulatedElapsed(std::llround(i.unscaledTime * TimeSpan::TicksPerSecond));
}

void Engine::Quit() {
    auto& i = *impl_;
    if (i.quitting) return;
    i.quitting = true;
    for (size_t k = 0; k < i.behaviours.size(); ++k) {
        Behaviour* b = i.behaviours[k];
        if (b && b->enabledState_ && b->IsAlive()) Guarded([&] { b->OnApplicationQuit(); });
    }
    Guarded([&] { Application::quitting().Invoke(); });
    i.playing = false;
    if (i.store) i.store->Flush();
}

// ---------------------------------------------------------------- construction scope

ConstructionScope::ConstructionScope() {
    ++detail::RequireImpl("ConstructionScope").constructionDepth;
}

ConstructionScope::~ConstructionScope() {
    auto* impl = detail::CurrentImpl();
    if (!impl) return;
    if (--impl->constructionDepth == 0) impl->EndConstruction();
}

}  // namespace platform
