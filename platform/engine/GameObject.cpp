/*
 * Creates scene objects and components, enters them in the current engine's lists, and turns
 * requests to destroy, activate, find, run routines or call later into work on that engine's
 * state. A new object goes into the object list first, then gets its transform through the same
 * attach step as other components, and is parented last. Each object shares a life token with
 * whoever needs to know later whether it still exists. Changes of structure or activation bump
 * version counters before the engine is told, so what its hooks read is already marked as changed.
 * Without a current engine, lookups find nothing and destruction does nothing.
 */
#include "platform/engine/GameObject.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <new>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/engine/ActivationVersion.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Scene.h"
#include "platform/engine/detail/EngineImpl.h"
#include "platform/engine/detail/InitialLayer.h"

namespace platform {
namespace {
// Taken with an atomic add, so objects made on two threads at once get different ids. A destroyed
// object's id isn't handed back.
std::atomic<int32_t> g_nextInstanceId{1};

// Every object takes a life token, and a screen's build makes hundreds of objects in one go: the
// tokens' blocks (a token with its shared counts) come back to a list of this thread when their
// last holder lets go, and the next objects take theirs from it instead of the heap, so a screen
// built again reuses what the last one freed. At most kKeptTokenBlocks wait; the rest go back.
constexpr size_t kTokenBlockSize = 64;
// Bounds what one thread holds back: 4096 blocks of 64 bytes are 256 KiB.
constexpr size_t kKeptTokenBlocks = 4096;

// The link lies in the waiting block's own bytes, so the list needs no memory beside the blocks.
struct FreeTokenBlock {
    FreeTokenBlock* next;
};
// Trivially destructible, so it stays usable until the thread ends: a token let go of by a static
// after the thread's closer ran goes straight back to the heap.
struct FreeTokenBlocks {
    FreeTokenBlock* head = nullptr;
    size_t count = 0;
    bool closed = false;
};
thread_local FreeTokenBlocks t_freeTokenBlocks;

// Gives the waiting blocks back when the thread ends; armed by the first block kept.
struct FreeTokenBlocksCloser {
    // The value isn't read anywhere; writing it is what touches this thread-local object, and that
    // gets its destructor run at the thread's end.
    bool armed = false;
    ~FreeTokenBlocksCloser() {
        FreeTokenBlocks& blocks = t_freeTokenBlocks;
        // The next link is read before the block is deleted, since it lives inside that block.
        while (FreeTokenBlock* block = blocks.head) {
            blocks.head = block->next;
            ::operator delete(block);
        }
        blocks.count = 0;
        blocks.closed = true;
    }
};
thread_local FreeTokenBlocksCloser t_freeTokenBlocksCloser;

// std::allocate_shared converts this allocator to one for its own internal type, which holds the
// token and the counts together. T is then that type, whose size depends on the standard library,
// so the fit is tested instead of assumed.
template <class T>
struct TokenBlockAllocator {
    using value_type = T;
    TokenBlockAllocator() = default;
    template <class U>
    TokenBlockAllocator(const TokenBlockAllocator<U>&) {}

    // Depends on T and n alone, so allocate and deallocate decide alike for the same block. A
    // single T of 64 bytes fits; one of 65, or an array of two, goes to the plain heap.
    static constexpr bool Fits(size_t n) {
        return n == 1 && sizeof(T) <= kTokenBlockSize && alignof(T) <= alignof(std::max_align_t);
    }
    T* allocate(size_t n) {
        if (!Fits(n)) return static_cast<T*>(::operator new(n * sizeof(T)));
        FreeTokenBlocks& blocks = t_freeTokenBlocks;
        if (FreeTokenBlock* block = blocks.head) {
            blocks.head = block->next;
            --blocks.count;
            return reinterpret_cast<T*>(block);
        }
        // Takes the full 64 bytes even for a smaller T, because the block may later serve another
        // type that fits.
        return static_cast<T*>(::operator new(kTokenBlockSize));
    }
    void deallocate(T* p, size_t n) noexcept {
        if (!Fits(n)) {
            ::operator delete(p);
            return;
        }
        // The block joins the list of the thread that lets go of it, which may not be the one that
        // took it. Each thread touches only its own list, so no lock is needed.
        FreeTokenBlocks& blocks = t_freeTokenBlocks;
        if (blocks.closed || blocks.count >= kKeptTokenBlocks) {
            ::operator delete(p);
            return;
        }
        t_freeTokenBlocksCloser.armed = true;
        auto* block = reinterpret_cast<FreeTokenBlock*>(p);
        block->next = blocks.head;
        blocks.head = block;
        ++blocks.count;
    }
    // The allocator has no state and its blocks come from the global operator new, so one instance
    // may release what another took.
    template <class U>
    bool operator==(const TokenBlockAllocator<U>&) const {
        return true;
    }
};

}  // namespace

Object::Object()
    : instanceId_(g_nextInstanceId.fetch_add(1)),
      token_(std::allocate_shared<detail::LifeToken>(TokenBlockAllocator<detail::LifeToken>())) {}

// The token can outlive the object while others hold it, and these flags are how they learn that
// the pointer beside it is no longer usable.
Object::~Object() {
    token_->alive = false;
    token_->freed = true;
}

// Marks the object now and leaves the freeing to the pending queue. With a delay it isn't even
// marked yet: at time 10 a delay of 2.5 queues it for 12.5, and until then it counts as alive. A
// zero or negative delay takes the immediate path. The queued token lets the entry be checked
// without following the pointer.
void Object::Destroy(Object* object, float delaySeconds) {
    if (!object || !object->IsAlive()) return;
    auto* impl = detail::CurrentImpl();
    if (!impl) return;
    // The game object keeps a bare pointer to its transform and follows it without a null check,
    // so the transform may only go together with its object.
    if (dynamic_cast<Transform*>(object)) {
        Debug::LogError(
            "Destroying the transform component is not permitted; destroy the game object instead.");
        return;
    }
    if (delaySeconds > 0) {
        impl->delayedDestroy.push_back({impl->time + delaySeconds, object, object->LifeToken()});
        return;
    }
    impl->Mark(object);
    impl->pendingDestroy.push_back({object, object->LifeToken()});
}

void Object::DestroyImmediate(Object* object) {
    // Tests freed, not IsAlive as Destroy does, so an object that is already marked and waiting in
    // the queue can still be freed at once.
    if (!object || object->LifeToken()->freed) return;
    auto* impl = detail::CurrentImpl();
    if (!impl) return;
    if (dynamic_cast<Transform*>(object)) {
        Debug::LogError(
            "Destroying the transform component is not permitted; destroy the game object instead.");
        return;
    }
    impl->Mark(object);
    impl->Free(object);
}

void Object::DontDestroyOnLoad(Object* object) {
    if (!platform::IsAlive(object)) return;
    auto* impl = detail::CurrentImpl();
    if (!impl) return;
    GameObject* go = dynamic_cast<GameObject*>(object);
    if (!go)
        if (auto* c = dynamic_cast<Component*>(object)) go = &c->gameObject();
    // What is neither a game object nor a component has no scene to move out of, so it is kept by
    // a flag instead.
    if (!go) {
        object->SetDontUnloadUnusedAsset(true);
        return;
    }
    if (go->IsAsset()) return;
    // A child is refused and stays where it is; only a root is moved to the persistent scene.
    if (go->transform().parent()) {
        Debug::LogWarning(
            "DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.");
        return;
    }
    impl->MoveToScene(go, impl->persistentScene);
}

GameObject::GameObject(std::string name, int sceneHandle) : sceneHandle_(sceneHandle) {
    Object::SetName(std::move(name));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return Create(std::move(name), parent, std::make_unique<Transform>());
}

namespace detail {

namespace {
// Built on first use, so a layer set from another file's static initialiser finds the table ready.
std::vector<std::pair<std::type_index, int32_t>>& InitialLayers() {
    static std::vector<std::pair<std::type_index, int32_t>> layers;
    return layers;
}
// Bumped by every change of the table, so the per-type answers kept below are retaken.
uint64_t g_initialLayersVersion = 1;
}  // namespace

void SetInitialLayer(std::type_index transformType, int32_t layer) {
    ++g_initialLayersVersion;
    for (auto& entry : InitialLayers())
        if (entry.first == transformType) {
            entry.second = layer;
            return;
        }
    InitialLayers().emplace_back(transformType, layer);
}

// Matches the exact type: a class derived from a listed transform doesn't inherit its layer and
// gets 0 unless listed itself.
int32_t InitialLayerOf(std::type_index transformType) {
    for (const auto& entry : InitialLayers())
        if (entry.first == transformType) return entry.second;
    return 0;
}

namespace {

// What an object's transform type decides (its type id and its initial layer), for the few
// transform types there are: every object made asks, and both answers take a locked lookup by
// the type's name otherwise. Keyed by the type's descriptor address; another address for the
// same type only misses and takes the lookups.
struct TransformTypeFacts {
    const std::type_info* type = nullptr;
    TypeRegistry::TypeId id = 0;
    int32_t layer = 0;
    // The table version at which the layer was read; once the two differ, the slot no longer
    // counts as a hit.
    uint64_t layersVersion = 0;
};

// Four slots, replaced in turn: after four types fill slots 0 to 3, a fifth overwrites slot 0 and
// the next newcomer takes slot 1. The returned reference is good only until its slot is refilled,
// so callers should read it right away.
const TransformTypeFacts& FactsOf(const std::type_info& type) {
    static std::array<TransformTypeFacts, 4> kept;
    static size_t nextSlot = 0;
    for (auto& facts : kept)
        if (facts.type == &type && facts.layersVersion == g_initialLayersVersion) return facts;
    // A stale slot of the same type is refilled in place, which keeps one type from occupying two
    // slots.
    TransformTypeFacts* slot = nullptr;
    for (auto& facts : kept)
        if (facts.type == &type) slot = &facts;
    if (!slot) {
        slot = &kept[nextSlot];
        nextSlot = (nextSlot + 1) % kept.size();
    }
    *slot = {&type, TypeRegistry::IdOf(type), InitialLayerOf(type), g_initialLayersVersion};
    return *slot;
}

}  // namespace

}  // namespace detail

GameObject* GameObject::Create(std::string name, Transform* parent, std::unique_ptr<Transform> transform) {
    auto& impl = detail::RequireImpl("GameObject::Create");
    // A child starts in its parent's scene; a root goes to the scene being built.
    int handle = parent ? parent->gameObject().sceneHandle() : impl.CurrentBuildScene();
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name), handle));
    GameObject* go = owned.get();
    // Most objects get a few components right away: one allocation instead of one per growth.
    go->components_.reserve(4);
    // Taken before the push, so it equals the object's index in the list: with 10 entries present,
    // the new one gets slot 10.
    go->slot_ = impl.objects.size();
    go->creationOrder_ = impl.nextObjectOrder++;
    impl.objects.push_back(std::move(owned));
    if (!transform) transform = std::make_unique<Transform>();
    // Must be set before Attach, which passes it on when noting the tree change.
    go->transform_ = transform.get();
    // Through a reference to a polymorphic object typeid answers the actual class, so a derived
    // transform gets its own id and layer.
    const Transform& made = *transform;
    const auto& facts = detail::FactsOf(typeid(made));
    go->layer_ = facts.layer;
    go->Attach(std::move(transform), facts.id, 0);
    // Comes after Attach, which gives the transform its game object.
    if (parent) go->transform_->SetParent(parent, false);
    return go;
}

// Takes ownership, and fills in the owner and type id before registering, because registration
// receives just the bare component pointer. The version bumps also come first, so code run by the
// registration doesn't meet caches that still look current.
void GameObject::Attach(std::unique_ptr<Component> component, uint32_t typeId, uint8_t framePhases) {
    Component* raw = component.get();
    raw->gameObject_ = this;
    raw->typeId_ = typeId;
    components_.push_back(std::move(component));
    ++detail::structureVersion;
    detail::NoteTreeChange(transform_);
    detail::RequireImpl("AddComponent").RegisterComponent(raw, framePhases);
}

// Walks from the object's own transform up to the root, and one inactive ancestor is enough for
// false. The cost grows with depth.
bool GameObject::activeInHierarchy() const {
    if (IsAsset() || !IsAlive()) return false;
    for (const Transform* t = transform_; t; t = t->parent())
        if (!t->gameObject().activeSelf_) return false;
    return true;
}

// Stores the flag in any case, but tells the engine only if the effective state changes. Switching
// on a child under an inactive parent sets its flag and bumps the versions, yet the child stays
// inactive and no activation change is reported.
void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    bool parentActive = !transform_->parent() || transform_->parent()->gameObject().activeInHierarchy();
    activeSelf_ = active;
    ++detail::activationVersion;
    detail::NoteTreeChange(transform_);
    if (!parentActive || IsAsset() || !IsAlive()) return;
    if (auto* impl = detail::CurrentImpl()) impl->ActivationChanged(this, active);
}

bool GameObject::Renew() {
    auto* impl = detail::CurrentImpl();
    if (!impl || !IsAlive() || IsAsset() || activeInHierarchy()) {
        Debug::LogError("Renew: '" + name() + "' is not a live scene object inactive in the hierarchy");
        return false;
    }
    // A lone object needs no ordering, so it skips the list and the sort.
    if (transform_->childCount() == 0) {
        impl->Renew(this);
        return true;
    }
    // The objects of the tree keep their order among themselves.
    std::vector<GameObject*> tree{this};
    // The list grows while it is walked, which gathers the tree level by level. A child that isn't
    // alive is left out along with what hangs below it.
    for (size_t k = 0; k < tree.size(); ++k)
        for (Transform* child : tree[k]->transform().children())
            if (child->gameObject().IsAlive()) tree.push_back(&child->gameObject());
    // Tree order need not be creation order, since objects can be reparented: a parent numbered 7
    // with children 3 and 5 is renewed last.
    std::sort(tree.begin(), tree.end(),
              [](const GameObject* a, const GameObject* b) { return a->creationOrder_ < b->creationOrder_; });
    for (GameObject* go : tree) impl->Renew(go);
    return true;
}

Scene GameObject::scene() const {
    auto* impl = detail::CurrentImpl();
    if (!impl || IsAsset()) return {};
    auto* data = impl->FindScene(sceneHandle_);
    return data ? impl->MakeScene(*data) : Scene{};
}

// Names needn't be unique; the first match in list order wins. The name is compared before the
// walk up the hierarchy, which is the dearer test. Freed slots can be null, hence the check.
GameObject* GameObject::Find(const std::string& name) {
    auto* impl = detail::CurrentImpl();
    if (!impl) return nullptr;
    for (auto& go : impl->objects)
        if (go && go->IsAlive() && go->name() == name && go->activeInHierarchy()) return go.get();
    return nullptr;
}

namespace detail {

namespace {
// What a walk of the scene objects would meet: a live component on a live scene object,
// on one active in the hierarchy unless inactive ones are asked for.
bool InSearch(const IndexedComponent& entry, bool includeInactive) {
    // The token is asked first, because the component pointer may be followed only while it says
    // alive.
    if (!entry.token->alive) return false;
    const GameObject& go = entry.component->gameObject();
    if (!go.IsAlive() || go.IsAsset()) return false;
    return includeInactive || go.activeInHierarchy();
}
}  // namespace

Component* FindFirstComponent(uint32_t queried, TypeTest isA, bool includeInactive) {
    auto* impl = CurrentImpl();
    if (!impl) return nullptr;
    // The first of each matching type's list, then the first of those in walk order.
    const IndexedComponent* best = nullptr;
    for (uint32_t stored : impl->TypesMatching(queried, isA))
        for (auto& entry : impl->instancesByType[stored].items) {
            // Each list is in walk order, so once an entry doesn't come before the best so far,
            // the rest of its list can't either. The other lists still have to be looked at.
            if (best && !entry.Before(*best)) break;
            if (!InSearch(entry, includeInactive)) continue;
            best = &entry;
            break;
        }
    return best ? best->component : nullptr;
}

void FindComponents(uint32_t queried, TypeTest isA, bool includeInactive, std::vector<Component*>& out) {
    auto* impl = CurrentImpl();
    if (!impl) return;
    std::vector<const IndexedComponent*> found;
    // One list is already in walk order; only results drawn from two or more need sorting
    // together.
    int listsFound = 0;
    for (uint32_t stored : impl->TypesMatching(queried, isA)) {
        size_t before = found.size();
        for (auto& entry : impl->instancesByType[stored].items)
            if (InSearch(entry, includeInactive)) found.push_back(&entry);
        if (found.size() > before) ++listsFound;
    }
    if (listsFound > 1)
        std::sort(found.begin(), found.end(), [](auto* a, auto* b) { return a->Before(*b); });
    // Results are appended, and what the caller already had in the vector stays.
    out.reserve(out.size() + found.size());
    for (auto* entry : found) out.push_back(entry->component);
}

void ForEachSceneObject(bool includeInactive, const std::function<bool(GameObject&)>& visit) {
    auto* impl = CurrentImpl();
    if (!impl) return;
    // Goes by index and reads the size anew each step, so a visitor may create objects even though
    // that can move the vector's storage; the new ones are visited too. A visitor answering false
    // ends the walk.
    for (size_t k = 0; k < impl->objects.size(); ++k) {
        GameObject* go = impl->objects[k].get();
        if (!go || !go->IsAlive() || go->IsAsset()) continue;
        if (!includeInactive && !go->activeInHierarchy()) continue;
        if (!visit(*go)) return;
    }
}

}  // namespace detail

// ---------------------------------------------------------------- components

Transform& Component::transform() const {
    return gameObject_->transform();
}
const std::string& Component::name() const {
    return gameObject_->name();
}
// A component has no name of its own: this renames the game object, and with it what its other
// components answer.
void Component::SetName(std::string name) {
    gameObject_->SetName(std::move(name));
}
const std::string& Component::tag() const {
    return gameObject_->tag();
}
bool Component::CompareTag(const std::string& tag) const {
    return gameObject_->CompareTag(tag);
}

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Also when no enable hook runs (an inactive object, one still being built): caches of what
    // the flags of an object's behaviours say compare the structure's version.
    ++detail::structureVersion;
    detail::NoteTreeChange(&gameObject().transform());
    auto* impl = detail::CurrentImpl();
    // Before the behaviour has awoken, or inside a construction scope, only the flag is kept and
    // no hook is run from here.
    if (!impl || !IsAlive() || !awoken_ || impl->constructionDepth > 0) return;
    if (enabled) {
        impl->WakeAndEnable(this);
    } else {
        impl->Disable(this);
    }
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
    return detail::RequireImpl("StartCoroutine").StartRoutine(this, std::move(routine));
}

// The handle holds its record weakly, so one whose record is gone does nothing. A routine started
// by another behaviour is left running.
void Behaviour::StopCoroutine(const RoutineHandle& handle) {
    auto record = handle.record_.lock();
    auto* impl = detail::CurrentImpl();
    if (!record || !impl || record->host != this) return;
    impl->StopRoutine(record.get());
}

void Behaviour::StopAllCoroutines() {
    if (auto* impl = detail::CurrentImpl()) impl->StopRoutinesOf(this);
}

// Keeps one entry per name; registering a name again replaces its function.
void Behaviour::RegisterInvokable(const std::string& methodName, std::function<void()> method) {
    for (auto& entry : invokables_)
        if (entry.first == methodName) {
            entry.second = std::move(method);
            return;
        }
    invokables_.emplace_back(methodName, std::move(method));
}

// A single call shares the repeating path, with -1 in place of a repeat interval.
void Behaviour::Invoke(const std::string& methodName, float delaySeconds) {
    InvokeRepeating(methodName, delaySeconds, -1.f);
}

void Behaviour::InvokeRepeating(const std::string& methodName, float delaySeconds, float repeatRate) {
    auto& impl = detail::RequireImpl("Invoke");
    bool known = false;
    for (auto& entry : invokables_) known = known || entry.first == methodName;
    // An unregistered name is refused here, when the call is requested, and nothing is queued.
    if (!known) {
        Debug::LogError("Trying to Invoke method: " + TypeNameOf() + "." + methodName +
                        " couldn't be called.");
        return;
    }
    // A negative delay counts as none: at time 4, a delay of -2 is due at 4 and one of 1.5 at 5.5.
    // Repeated requests add separate entries.
    impl.invokes.push_back({Ref<Behaviour>(this), methodName, impl.frameCount,
                            impl.time + std::max(0.f, delaySeconds), repeatRate, false});
}

// Marks the entries and leaves their removal to the engine, so cancelling from within an invoked
// method doesn't shift the list.
void Behaviour::CancelInvoke() {
    auto* impl = detail::CurrentImpl();
    if (!impl) return;
    for (auto& inv : impl->invokes)
        if (inv.host.Get() == this) inv.cancelled = true;
    impl->invokesToDrop = true;
}

void Behaviour::CancelInvoke(const std::string& methodName) {
    auto* impl = detail::CurrentImpl();
    if (!impl) return;
    for (auto& inv : impl->invokes)
        if (inv.host.Get() == this && inv.method == methodName) inv.cancelled = true;
    impl->invokesToDrop = true;
}

bool Behaviour::IsInvoking() const {
    auto* impl = detail::CurrentImpl();
    if (!impl) return false;
    // Cancelled entries may still be in the list, so they are skipped to make a cancel show at
    // once.
    for (auto& inv : impl->invokes)
        if (!inv.cancelled && inv.host.Get() == this) return true;
    return false;
}

bool Behaviour::IsInvoking(const std::string& methodName) const {
    auto* impl = detail::CurrentImpl();
    if (!impl) return false;
    for (auto& inv : impl->invokes)
        if (!inv.cancelled && inv.host.Get() == this && inv.method == methodName) return true;
    return false;
}

}  // namespace platform
