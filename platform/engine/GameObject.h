#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TypeName.h"
#include "platform/engine/TypeRegistry.h"

namespace platform {

struct Scene;

namespace detail {

// Per queried type T, whether the components of each stored type id are a T: -1 not yet
// known, else decided once by a dynamic_cast of the first such component asked about (a
// property of the two classes, so it holds for every instance and every engine).
template <class T>
std::vector<int8_t>& TypeMatchRow() {
    static std::vector<int8_t> row;
    return row;
}

template <class T>
bool IsA(const Component& component) {
    if constexpr (std::is_same_v<T, Component> || std::is_same_v<T, Object>) {
        return true;
    } else {
        const uint32_t id = component.typeId();
        // A component not yet attached has no id of its own type to keep the answer under.
        if (id == 0) return dynamic_cast<const T*>(&component) != nullptr;
        auto& row = TypeMatchRow<T>();
        if (id < row.size() && row[id] >= 0) return row[id] != 0;
        const bool is = dynamic_cast<const T*>(&component) != nullptr;
        if (id >= row.size()) row.resize(id + 1, -1);
        row[id] = is ? 1 : 0;
        return is;
    }
}

// Per T reached from Component only through the run-time type (an interface beside it, a
// virtual base), the byte offset from the Component part to the T part of each stored type id.
// Both parts sit at fixed places in an object of one complete type, so the first cast of that
// type answers for every later one.
template <class T>
std::vector<std::ptrdiff_t>& CrossCastRow() {
    static std::vector<std::ptrdiff_t> row;
    return row;
}
inline constexpr std::ptrdiff_t kOffsetUnknown = PTRDIFF_MIN;

// A component known to be a T: a plain downcast where the language allows one, else the
// cast through the run-time type (interfaces, virtual bases), taken once per stored type.
template <class T>
T* AsKnown(Component* component) {
    if constexpr (requires { static_cast<T*>(component); }) {
        return static_cast<T*>(component);
    } else {
        const uint32_t id = component->typeId();
        if (id == 0) return dynamic_cast<T*>(component);
        auto& row = CrossCastRow<T>();
        char* from = reinterpret_cast<char*>(component);
        if (id < row.size() && row[id] != kOffsetUnknown) return reinterpret_cast<T*>(from + row[id]);
        T* to = dynamic_cast<T*>(component);
        if (!to) return nullptr;
        if (id >= row.size()) row.resize(id + 1, kOffsetUnknown);
        row[id] = reinterpret_cast<char*>(to) - from;
        return to;
    }
}

using TypeTest = bool (*)(const Component&);

}  // namespace detail

// The component as a T, or nullptr when it is none (or is null): what dynamic_cast answers,
// decided by the component's type id once per type, for the paths that ask every frame.
template <class T>
T* As(Component* component) {
    return component && detail::IsA<T>(*component) ? detail::AsKnown<T>(component) : nullptr;
}
template <class T>
const T* As(const Component* component) {
    return As<T>(const_cast<Component*>(component));
}

class GameObject final : public Object {
  public:
    // Makes an object in the active scene (or under the parent, in its scene).
    static GameObject* Create(std::string name = "New Game Object", Transform* parent = nullptr);
    // The same with a Transform subclass as the object's transform (a UI object's RectTransform).
    template <class TTransform>
    requires std::is_base_of_v<Transform, TTransform>
    static GameObject* CreateWith(std::string name, Transform* parent = nullptr) {
        return Create(std::move(name), parent, std::make_unique<TTransform>());
    }
    static GameObject* Create(std::string name, Transform* parent, std::unique_ptr<Transform> transform);

    ~GameObject() override;

    Transform& transform() const { return *transform_; }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return tag_ == tag; }
    int32_t layer() const { return layer_; }
    void SetLayer(int32_t layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    // The scene the object lives in; an invalid scene for template assets.
    Scene scene() const;
    int sceneHandle() const { return sceneHandle_; }
    // A template asset: built for the resource cache, never in a scene, no lifecycle.
    bool IsAsset() const { return sceneHandle_ == 0; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component), TypeRegistry::IdOf<T>(), detail::FramePhasesOf<T>());
        return raw;
    }

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (c->IsAlive() && detail::IsA<T>(*c)) return detail::AsKnown<T>(c.get());
        return nullptr;
    }
    // The first live component of type T that `pred` accepts, without building a list.
    template <class T, class Pred>
    T* FindComponent(Pred&& pred) const {
        for (auto& c : components_)
            if (c->IsAlive() && detail::IsA<T>(*c))
                if (T* t = detail::AsKnown<T>(c.get()); pred(*t)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (c->IsAlive() && detail::IsA<T>(*c)) out.push_back(detail::AsKnown<T>(c.get()));
        return out;
    }
    // This object first, then its children depth first; inactive ones only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitTree(includeInactive, [&](const GameObject& go) {
            found = go.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitTree(includeInactive, [&](const GameObject& go) {
            for (auto* t : go.GetComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }
    // This object first, then its parents upward.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (Transform* t = transform_; t; t = t->parent()) {
            auto& go = t->gameObject();
            if (!includeInactive && !go.activeInHierarchy() && !IsAsset()) continue;
            if (auto* found = go.GetComponent<T>()) return found;
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Finds an active object by name in the loaded scenes.
    static GameObject* Find(const std::string& name);

    // Takes the tree (this object and all under it, keeping their order among themselves) as if
    // it were made now, for a pool handing out a parked object: it moves to the end of the
    // creation order, so the update phases, the Start check and the searches by type meet it after
    // every object made before; its behaviours count as never woken nor started, so its next
    // activation runs Awake, OnEnable and (before the next update) Start again, in creation order.
    // Only a live scene tree that is inactive in the hierarchy can be renewed: another one is
    // logged and left as it is (answers false).
    bool Renew();

  private:
    friend class Engine;
    friend class Transform;
    GameObject(std::string name, int sceneHandle);
    void Attach(std::unique_ptr<Component> component, uint32_t typeId, uint8_t framePhases);
    template <class F>
    bool VisitTree(bool includeInactive, F&& visit) const {
        if (!IsAlive()) return true;
        if (!includeInactive && !IsAsset() && !activeInHierarchy()) return true;
        if (!visit(*this)) return false;
        for (Transform* child : transform_->children())
            if (!child->gameObject().VisitTree(includeInactive, visit)) return false;
        return true;
    }

    std::vector<std::unique_ptr<Component>> components_;
    Transform* transform_ = nullptr;
    std::string tag_ = "Untagged";
    int32_t layer_ = 0;
    bool activeSelf_ = true;
    int sceneHandle_ = 0;
    size_t slot_ = 0;             // index in the engine's object list
    uint64_t creationOrder_ = 0;  // order in that list, which compaction keeps
};

namespace detail {
// Visits live scene objects in creation order until the visitor answers false.
void ForEachSceneObject(bool includeInactive, const std::function<bool(GameObject&)>& visit);
// The live scene components that are a `queried` type (tested by `isA`), from the engine's
// index of components by type, in the order a walk of the scene objects would meet them:
// objects in creation order, then components in their order on the object.
Component* FindFirstComponent(uint32_t queried, TypeTest isA, bool includeInactive);
void FindComponents(uint32_t queried, TypeTest isA, bool includeInactive, std::vector<Component*>& out);
}  // namespace detail

// The first live component of type T (or GameObject) in the loaded scenes, in
// creation order; objects inactive in the hierarchy only when asked.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    if constexpr (std::is_same_v<T, GameObject>) {
        T* found = nullptr;
        detail::ForEachSceneObject(includeInactive, [&](GameObject& go) {
            found = &go;
            return false;
        });
        return found;
    } else {
        Component* found =
            detail::FindFirstComponent(TypeRegistry::IdOf<T>(), &detail::IsA<T>, includeInactive);
        return found ? detail::AsKnown<T>(found) : nullptr;
    }
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    if constexpr (std::is_same_v<T, GameObject>) {
        detail::ForEachSceneObject(includeInactive, [&](GameObject& go) {
            out.push_back(&go);
            return true;
        });
    } else {
        std::vector<Component*> found;
        detail::FindComponents(TypeRegistry::IdOf<T>(), &detail::IsA<T>, includeInactive, found);
        out.reserve(found.size());
        for (Component* c : found) out.push_back(detail::AsKnown<T>(c));
    }
    return out;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_->GetComponentInParent<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return gameObject_->GetComponents<T>();
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace platform
