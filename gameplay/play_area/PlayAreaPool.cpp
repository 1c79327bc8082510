#include "gameplay/play_area/PlayAreaPool.h"

#include "gameplay/play_area/Box.h"
#include "gameplay/play_area/BoxUnlockButton.h"
#include "gameplay/play_area/Slot.h"
#include "platform/anim/Animator.h"
#include "framework/kit/WaitingHolder.h"
#include "platform/engine/Application.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/tween/Tween.h"

namespace {

using platform::Component;
using platform::GameObject;
using platform::Transform;
using platform::TypeRegistry;

// The kinds a box's, a slot's or a lock's build is made of, each of which the pool can set back.
bool IsKnownType(uint32_t id) {
    return id == TypeRegistry::IdOf<Transform>() || id == TypeRegistry::IdOf<platform::MeshFilter>() ||
           id == TypeRegistry::IdOf<platform::MeshRenderer>() || id == TypeRegistry::IdOf<platform::Animator>() ||
           id == TypeRegistry::IdOf<platform::BoxCollider>() || id == TypeRegistry::IdOf<Box>() ||
           id == TypeRegistry::IdOf<Slot>() || id == TypeRegistry::IdOf<BoxUnlockButton>();
}

// The copy's tree has the template's shape: the same children, each with the same kinds of
// components in the same order, all of kinds the pool knows and all alive (one being destroyed
// would leave only at the frame's end); nothing on it is tweening. Walked in place: a check runs
// on every object of a box at each take and take-back.
bool SameShape(const GameObject& fresh, const GameObject& copy) {
    if (!copy.IsAlive() || platform::Tweens::IsTweening(&copy)) return false;
    const auto& want = fresh.components();
    const auto& have = copy.components();
    if (want.size() != have.size()) return false;
    for (size_t i = 0; i < want.size(); ++i) {
        const Component& c = *have[i];
        if (!c.IsAlive() || want[i]->typeId() != c.typeId() || !IsKnownType(c.typeId())) return false;
        if (platform::Tweens::IsTweening(&c)) return false;
    }
    const auto& wantKids = fresh.transform().children();
    const auto& haveKids = copy.transform().children();
    if (wantKids.size() != haveKids.size()) return false;
    for (size_t i = 0; i < wantKids.size(); ++i)
        if (!SameShape(wantKids[i]->gameObject(), haveKids[i]->gameObject())) return false;
    return true;
}

void SetBackRenderer(const platform::MeshRenderer& fresh, platform::MeshRenderer& copy) {
    for (int i = 0; i < copy.materialCount(); ++i) copy.SetPropertyBlock(nullptr, i);
    copy.SetPropertyBlock(nullptr);
    if (fresh.materialCount() == 1 && copy.materialCount() == 1) {
        if (copy.sharedMaterial() != fresh.sharedMaterial()) copy.SetSharedMaterial(fresh.sharedMaterial());
    } else {
        copy.SetSharedMaterials(fresh.sharedMaterials());
    }
    copy.SetSortingOrder(fresh.sortingOrder());
    if (copy.sortingLayerName() != fresh.sortingLayerName()) copy.SetSortingLayerName(fresh.sortingLayerName());
    copy.SetForceRenderingOff(fresh.forceRenderingOff());
}

void SetBackComponent(const Component& fresh, Component& copy) {
    if (const auto* from = platform::As<platform::Behaviour>(&fresh))
        if (auto* to = platform::As<platform::Behaviour>(&copy)) to->SetEnabled(from->enabled());
    if (const auto* from = platform::As<platform::MeshRenderer>(&fresh)) {
        SetBackRenderer(*from, *platform::As<platform::MeshRenderer>(&copy));
    } else if (const auto* from = platform::As<platform::MeshFilter>(&fresh)) {
        platform::As<platform::MeshFilter>(&copy)->SetSharedMesh(from->sharedMesh());
    } else if (const auto* from = platform::As<platform::BoxCollider>(&fresh)) {
        auto* to = platform::As<platform::BoxCollider>(&copy);
        to->SetIsTrigger(from->isTrigger());
        if (to->center() != from->center()) to->SetCenter(from->center());
        if (to->size() != from->size()) to->SetSize(from->size());
    } else if (const auto* from = platform::As<platform::Animator>(&fresh)) {
        platform::As<platform::Animator>(&copy)->SetSpeed(from->speed());
    } else if (const auto* from = platform::As<Box>(&fresh)) {
        platform::As<Box>(&copy)->SetBackTo(*from);
    } else if (const auto* from = platform::As<Slot>(&fresh)) {
        platform::As<Slot>(&copy)->SetBackTo(*from);
    }
}

// Every object of the copy's tree (of the template's shape) as the template's build holds it; the root's name, placement and
// active flag are the caller's (a copy's come from its original).
void SetBack(const GameObject& fresh, GameObject& copy, bool root) {
    if (copy.tag() != fresh.tag()) copy.SetTag(fresh.tag());
    copy.SetLayer(fresh.layer());
    if (!root) {
        if (copy.name() != fresh.name()) copy.SetName(fresh.name());
        Transform& to = copy.transform();
        const Transform& from = fresh.transform();
        to.SetLocalPosition(from.localPosition());
        to.SetLocalRotation(from.localRotation());
        to.SetLocalScale(from.localScale());
        copy.SetActive(fresh.activeSelf());
    }
    const auto& want = fresh.components();
    const auto& have = copy.components();
    for (size_t i = 0; i < want.size(); ++i) SetBackComponent(*want[i], *have[i]);
    const auto& wantKids = fresh.transform().children();
    const auto& haveKids = copy.transform().children();
    for (size_t i = 0; i < wantKids.size(); ++i) SetBack(wantKids[i]->gameObject(), haveKids[i]->gameObject(), false);
}

}  // namespace

void PlayAreaPool::DropIfEngineGone() {
    // The holder is gone (with its engine, or destroyed): what waited under it went with it.
    if (!holder_) idle_.clear();
}

GameObject* PlayAreaPool::Holder() {
    return WaitingHolder(holder_, "PlayAreaPool");
}

GameObject* PlayAreaPool::Take(const GameObject& original, Transform* parent) {
    DropIfEngineGone();
    // Without a parent it would stay in the holder's scene, kept across loads.
    if (!parent) return nullptr;
    const std::string& key = platform::Templates::KeyOf(&original);
    auto kind = key.empty() ? idle_.end() : idle_.find(key);
    if (kind == idle_.end()) return nullptr;
    auto& idle = kind->second;
    GameObject* copy = nullptr;
    while (!copy && !idle.empty()) {
        GameObject* candidate = idle.back().Get();
        idle.pop_back();
        if (!candidate) continue;
        if (SameShape(original, *candidate) && candidate->Renew())
            copy = candidate;
        else
            platform::Object::Destroy(candidate);  // changed while it waited: of no use any more
    }
    if (!copy) return nullptr;
    // Still under the inactive holder and inactive itself: nothing wakes before it is placed.
    SetBack(original, *copy, true);
    Transform& to = copy->transform();
    to.SetParent(parent, false);
    copy->SetName(original.name() + "(Clone)");
    const Transform& from = original.transform();
    to.SetLocalPosition(from.localPosition());
    to.SetLocalRotation(from.localRotation());
    to.SetLocalScale(from.localScale());
    copy->SetActive(original.activeSelf());
    return copy;
}

bool PlayAreaPool::TakeBack(const GameObject& original, GameObject& copy) {
    DropIfEngineGone();
    // The engine is going with everything in it: nothing is kept for a next scene.
    if (platform::Application::isQuitting()) return false;
    const std::string& key = platform::Templates::KeyOf(&original);
    if (key.empty() || platform::Templates::KeyOf(&copy) != key || !SameShape(original, copy)) return false;
    auto& idle = idle_[key];
    if (idle.size() >= MaxIdlePerTemplate) return false;
    // Disabled first, as its scene's end would; then nothing of its first life is left to call it
    // (listeners, pieces, its box) while it waits.
    copy.transform().SetParent(&Holder()->transform(), false);
    copy.SetActive(false);
    SetBack(original, copy, true);
    idle.emplace_back(&copy);
    return true;
}

size_t PlayAreaPool::IdleCount() {
    DropIfEngineGone();
    size_t n = 0;
    for (const auto& [key, idle] : idle_)
        for (const auto& ref : idle)
            if (ref) ++n;
    return n;
}

void PlayAreaPool::Clear() {
    if (GameObject* holder = holder_.Get()) platform::Object::DestroyImmediate(holder);
    holder_.Reset();
    idle_.clear();
}
