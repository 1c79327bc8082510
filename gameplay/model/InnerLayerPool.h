#pragma once
// Keeps the scene objects of inner layers from one level load to the next. The level that is
// played owns the copies it was handed; when its template goes, the level manager takes them back
// first (the template's destruction would reach them at once), and they wait, inactive, under a
// holder kept across scene loads. The next level's layer spawner takes one built from the same
// piece template instead of building a new copy, and it comes out as a new copy would: renewed in
// the creation order, woken again with a fresh RuviPart, its template components as they were
// built, named and placed like a copy of its source.
//
// What is reused is the object, its transform and the components its template gave it before the
// piece itself (mesh, renderer, collider). A copy whose components are not the template's (or of
// a kind the pool cannot set back) is not taken back: its level destroys it as before.
//
// The level template's surface pieces are kept the same way: built from their piece template
// (not copied), they wait apart from the copies (a copy carries its source's look, a build the
// template's) and come out as a new build would, for the same level's retry or any level with
// pieces of that shape.
//
// The pool belongs to the engine that filled it: with another engine it starts empty.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

class InnerLayerPool {
  public:
    // Objects waiting at most, over all templates; more are left to their level.
    static constexpr size_t MaxIdle = 1024;

    // A copy of the template object under the parent, as platform::Instantiate makes it (the
    // source's name with "(Clone)", its local placement, its active flag): one waiting of its
    // template when there is one, else a new one. Either way it is the scene's from now on and
    // listed as handed out. Call inside a ConstructionScope: the copy wakes when it closes.
    // None when the original cannot be copied.
    static platform::GameObject* Copy(const platform::GameObject& original, platform::Transform* parent);

    // A build of the piece template under the parent named `name`, as platform::Templates::Build
    // makes it and a rename (placed at the parent's origin, active): one waiting
    // built from that key when there is one, else a new build. Listed as handed out when it is a
    // scene object under a parent; at the scene's root or under a template asset it is always a
    // new build. Call inside a
    // ConstructionScope (a template's build is one): the piece wakes when it closes. None for an
    // unknown key.
    static platform::GameObject* Build(const std::string& key, platform::Transform* parent,
                                       const std::string& name);

    // Takes back the objects handed out that are alive under the level's tree: each moves under
    // the holder (which disables it) and its piece is destroyed at once. One with a tween still
    // running on it, with children, or with components its template did not give it is left to
    // its level, which destroys it as before.
    static void TakeBack(const platform::GameObject& level);

    // Objects waiting, over all templates, and objects handed out and not yet taken back.
    static size_t IdleCount();
    static size_t HandedOutCount();
    // Destroys what waits and forgets everything (tests, engine shutdown).
    static void Clear();

  private:
    // How a fresh copy of one template comes out of its build, before it wakes.
    struct Fresh {
        bool poolable = false;
        std::string tag;
        int32_t layer = 0;
        // The template's components before the piece, by type.
        std::vector<uint32_t> keptTypes;
        platform::Ref<platform::Mesh> filterMesh;
        std::vector<platform::Ref<platform::Material>> materials;
        int sortingOrder = 0;
        std::string sortingLayerName;
        bool forceRenderingOff = false;
        bool rendererEnabled = true;
        platform::Ref<platform::Mesh> colliderMesh;
        bool colliderEnabled = true;
        bool isTrigger = false;
        bool convex = false;
    };
    struct Kind {
        Fresh fresh;
        std::vector<platform::Ref<platform::GameObject>> idle;
    };

    // Forgets what belonged to an engine that is gone.
    static void DropIfEngineGone();
    static platform::GameObject* Holder();
    static Fresh Describe(const platform::GameObject& copy);
    static bool Matches(const Fresh& fresh, const platform::GameObject& object);
    static void SetBack(const Fresh& fresh, platform::GameObject& object);

    struct Out {
        platform::Ref<platform::GameObject> object;
        // Built from its template (a surface piece), not copied.
        bool built = false;
    };
    static void HandOut(platform::GameObject* object, bool built);
    // Takes one waiting of the kind that can be renewed, set back and given a fresh piece, still
    // under the inactive holder; none when none waits.
    static platform::GameObject* Reuse(Kind& kind);

    // Copies by their template's key, and builds by theirs.
    static inline std::map<std::string, Kind, std::less<>> kinds_;
    static inline std::map<std::string, Kind, std::less<>> builds_;
    static inline std::vector<Out> handedOut_;
    static inline platform::Ref<platform::GameObject> holder_;
    static inline size_t idle_ = 0;
};
