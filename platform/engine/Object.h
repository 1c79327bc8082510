#pragma once
// Base of every engine object (scene objects, components, assets) and the Ref
// handle that reads as empty once its target is destroyed.
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class GameObject;

namespace detail {
// Shared by an object and every Ref to it; cleared when the object is destroyed,
// so a Ref never hands out a dangling pointer.
struct LifeToken {
    bool alive = true;
    bool freed = false;
};
}  // namespace detail

class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    virtual const std::string& name() const { return name_; }
    virtual void SetName(std::string name) { name_ = std::move(name); }
    int32_t GetInstanceID() const { return instanceId_; }
    // The class name of the object's dynamic type, without namespaces.
    std::string TypeNameOf() const;

    // False from the moment the object is destroyed (or marked for destruction).
    bool IsAlive() const { return token_->alive; }
    const std::shared_ptr<detail::LifeToken>& LifeToken() const { return token_; }

    // Kept by the unused-asset clean-up even when nothing references it.
    bool dontUnloadUnusedAsset() const { return dontUnload_; }
    void SetDontUnloadUnusedAsset(bool keep) { dontUnload_ = keep; }

    // Marks now, frees at the end of the frame (or after the delay, in game time).
    static void Destroy(Object* object, float delaySeconds = 0.f);
    // Frees now.
    static void DestroyImmediate(Object* object);
    // Moves the object's root to the persistent scene, so scene loads keep it.
    static void DontDestroyOnLoad(Object* object);

  protected:
    friend class Engine;
    void MarkDead() { token_->alive = false; }

  private:
    std::string name_;
    int32_t instanceId_;
    bool dontUnload_ = false;
    std::shared_ptr<detail::LifeToken> token_;
};

// A reference to an engine object that reads as empty once the object is
// destroyed, like the engine's null check. Hold these, never raw pointers,
// across frames.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : object_(object), token_(object ? object->LifeToken() : nullptr) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return token_ && token_->alive ? object_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() {
        object_ = nullptr;
        token_.reset();
    }

    template <class U>
    friend bool operator==(const Ref& a, const Ref<U>& b) {
        return a.Get() == b.Get();
    }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

  private:
    T* object_ = nullptr;
    std::shared_ptr<detail::LifeToken> token_;
};

// The engine's null check on a raw pointer that is only used within a frame.
inline bool IsAlive(const Object* object) {
    return object && object->IsAlive();
}

}  // namespace platform
