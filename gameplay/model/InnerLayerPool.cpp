#include "gameplay/model/InnerLayerPool.h"

#include <algorithm>

#include "gameplay/model/RuviPart.h"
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

using platform::TypeRegistry;

bool IsKeptType(uint32_t id) {
    return id == TypeRegistry::IdOf<platform::Transform>() ||
           id == TypeRegistry::IdOf<platform::MeshFilter>() ||
           id == TypeRegistry::IdOf<platform::MeshRenderer>() ||
           id == TypeRegistry::IdOf<platform::MeshCollider>();
}

// Something of the object's first life still runs on it: its level must destroy it, which ends
// such tweens silently, rather than the pool kill them with their callbacks.
bool IsTweening(const platform::GameObject& object) {
    if (platform::Tweens::IsTweening(&object)) return true;
    for (const auto& c : object.components())
        if (c->IsAlive() && platform::Tweens::IsTweening(c.get())) return true;
    return false;
}

}  // namespace

void InnerLayerPool::DropIfEngineGone() {
    if (holder_ || (kinds_.empty() && builds_.empty() && handedOut_.empty())) return;
    // The holder is gone (with its engine, or destroyed): what waited under it went with it, and
    // what was handed out belongs to no engine of the pool's.
    kinds_.clear();
    builds_.clear();
    handedOut_.clear();
    idle_ = 0;
}

platform::GameObject* InnerLayerPool::Holder() {
    return WaitingHolder(holder_, "InnerLayerPool");
}

InnerLayerPool::Fresh InnerLayerPool::Describe(const platform::GameObject& copy) {
    Fresh fresh;
    fresh.tag = copy.tag();
    fresh.layer = copy.layer();
    const auto& components = copy.components();
    if (components.empty() || copy.transform().childCount() > 0) return fresh;
    // The piece comes last: everything before it is set back by hand, so only kinds the pool
    // knows, each once.
    // A reused copy gets a new piece as AddComponent makes it: a build that gave its piece
    // run-time values of its own cannot be stood in for (its template values are the source's
    // in both cases).
    const RuviPart* piece = platform::As<RuviPart>(components.back().get());
    if (!piece || piece->rootPart || piece->childPart || !piece->decorations.empty() || piece->isHolding ||
        piece->dissolveDuration != 1.f || piece->holdThreshold != 0.3f || piece->fingerDownTime != 0.f)
        return fresh;
    for (size_t i = 0; i + 1 < components.size(); ++i) {
        const uint32_t id = components[i]->typeId();
        if (!IsKeptType(id) || std::count(fresh.keptTypes.begin(), fresh.keptTypes.end(), id) > 0)
            return fresh;
        fresh.keptTypes.push_back(id);
    }
    if (const auto* filter = copy.GetComponent<platform::MeshFilter>()) {
        if (filter->hasReadHook()) return fresh;
        fresh.filterMesh = filter->sharedMesh();
    }
    if (const auto* renderer = copy.GetComponent<platform::MeshRenderer>()) {
        if (renderer->HasPropertyBlock()) return fresh;
        for (platform::Material* material : renderer->sharedMaterials())
            fresh.materials.emplace_back(material);
        fresh.sortingOrder = renderer->sortingOrder();
        fresh.sortingLayerName = renderer->sortingLayerName();
        fresh.forceRenderingOff = renderer->forceRenderingOff();
        fresh.rendererEnabled = renderer->enabled();
    }
    if (const auto* collider = copy.GetComponent<platform::MeshCollider>()) {
        fresh.colliderMesh = collider->sharedMesh();
        fresh.colliderEnabled = collider->enabled();
        fresh.isTrigger = collider->isTrigger();
        fresh.convex = collider->convex();
    }
    fresh.poolable = true;
    return fresh;
}

bool InnerLayerPool::Matches(const Fresh& fresh, const platform::GameObject& object) {
    if (!fresh.poolable || !object.IsAlive() || object.transform().childCount() > 0) return false;
    const auto& components = object.components();
    // Still alive: the template's components, then (while handed out) the piece, and nothing else.
    size_t live = 0;
    for (const auto& c : components) {
        if (!c->IsAlive()) continue;
        if (live < fresh.keptTypes.size()) {
            if (c->typeId() != fresh.keptTypes[live]) return false;
        } else if (live > fresh.keptTypes.size() || !platform::As<RuviPart>(c.get())) {
            return false;
        }
        ++live;
    }
    return live >= fresh.keptTypes.size();
}

void InnerLayerPool::SetBack(const Fresh& fresh, platform::GameObject& object) {
    object.SetTag(fresh.tag);
    object.SetLayer(fresh.layer);
    if (auto* filter = object.GetComponent<platform::MeshFilter>())
        filter->SetSharedMesh(fresh.filterMesh.Get());
    if (auto* renderer = object.GetComponent<platform::MeshRenderer>()) {
        for (int i = 0; i < renderer->materialCount(); ++i) renderer->SetPropertyBlock(nullptr, i);
        // An empty block reads as none, and keeps its room for the block the new piece sets.
        static const platform::MaterialPropertyBlock none;
        renderer->SetPropertyBlock(none);
        std::vector<platform::Material*> materials;
        for (const auto& material : fresh.materials) materials.push_back(material.Get());
        renderer->SetSharedMaterials(std::move(materials));
        renderer->SetSortingOrder(fresh.sortingOrder);
        renderer->SetSortingLayerName(fresh.sortingLayerName);
        renderer->SetForceRenderingOff(fresh.forceRenderingOff);
        renderer->SetEnabled(fresh.rendererEnabled);
    }
    if (auto* collider = object.GetComponent<platform::MeshCollider>()) {
        collider->SetSharedMesh(fresh.colliderMesh.Get());
        collider->SetConvex(fresh.convex);
        collider->SetIsTrigger(fresh.isTrigger);
        collider->SetEnabled(fresh.colliderEnabled);
    }
}

platform::GameObject* InnerLayerPool::Reuse(Kind& kind) {
    auto& idle = kind.idle;
    while (!idle.empty()) {
        platform::GameObject* candidate = idle.back().Get();
        idle.pop_back();
        --idle_;
        if (candidate && Matches(kind.fresh, *candidate) && candidate->Renew()) {
            // Still under the inactive holder: nothing wakes before it is placed.
            SetBack(kind.fresh, *candidate);
            candidate->AddComponent<RuviPart>();
            return candidate;
        }
    }
    return nullptr;
}

void InnerLayerPool::HandOut(platform::GameObject* object, bool built) {
    // Objects destroyed in play leave their entries: dropped before the list grows.
    if (handedOut_.size() == handedOut_.capacity())
        std::erase_if(handedOut_, [](const Out& out) { return !out.object; });
    handedOut_.push_back(Out{platform::Ref<platform::GameObject>(object), built});
}

platform::GameObject* InnerLayerPool::Copy(const platform::GameObject& original,
                                           platform::Transform* parent) {
    DropIfEngineGone();
    // Made before anything is listed, so a missing holder means an engine gone.
    Holder();
    const std::string& key = platform::Templates::KeyOf(&original);
    auto kind = key.empty() ? kinds_.end() : kinds_.find(key);
    platform::GameObject* object = kind != kinds_.end() ? Reuse(kind->second) : nullptr;
    if (object) {
        object->SetName(original.name() + "(Clone)");
        object->SetActive(original.activeSelf());
        platform::Transform& to = object->transform();
        to.SetParent(parent, false);
        const platform::Transform& from = original.transform();
        to.SetLocalPosition(from.localPosition());
        to.SetLocalRotation(from.localRotation());
        to.SetLocalScale(from.localScale());
    } else {
        object = platform::Instantiate(&original, parent, false);
        if (!object) return nullptr;
        // As its build left it, before it wakes: what a later copy of the template is set back to.
        if (!key.empty()) kinds_[key].fresh = Describe(*object);
    }
    HandOut(object, false);
    return object;
}

platform::GameObject* InnerLayerPool::Build(const std::string& key, platform::Transform* parent,
                                            const std::string& name) {
    // A template asset's pieces are assets too: never a scene object of the pool's. A piece at
    // the scene's root is no level's.
    if (!parent || parent->gameObject().IsAsset()) {
        platform::GameObject* object = platform::Templates::Build(key, parent);
        if (object) object->SetName(name);
        return object;
    }
    DropIfEngineGone();
    Holder();
    auto kind = builds_.find(key);
    platform::GameObject* object = kind != builds_.end() ? Reuse(kind->second) : nullptr;
    if (object) {
        object->SetName(name);
        object->SetActive(true);
        platform::Transform& to = object->transform();
        to.SetParent(parent, false);
        to.SetLocalPosition(platform::Vector3(0.f));
        to.SetLocalRotation(platform::Quaternion(1.f, 0.f, 0.f, 0.f));
        to.SetLocalScale(platform::Vector3(1.f));
    } else {
        object = platform::Templates::Build(key, parent);
        if (!object) return nullptr;
        object->SetName(name);
        if (kind == builds_.end()) kind = builds_.emplace(key, Kind{}).first;
        kind->second.fresh = Describe(*object);
    }
    HandOut(object, true);
    return object;
}

void InnerLayerPool::TakeBack(const platform::GameObject& level) {
    DropIfEngineGone();
    // The engine is going with everything in it: nothing is kept for a next level.
    if (platform::Application::isQuitting()) return;
    const platform::Transform& root = level.transform();
    auto belongs = [&root](const platform::GameObject& object) {
        for (const platform::Transform* t = object.transform().parent(); t; t = t->parent())
            if (t == &root) return true;
        return false;
    };
    size_t kept = 0;
    for (size_t i = 0; i < handedOut_.size(); ++i) {
        platform::GameObject* object = handedOut_[i].object.Get();
        if (!object) continue;
        if (!belongs(*object)) {
            handedOut_[kept++] = handedOut_[i];
            continue;
        }
        if (idle_ >= MaxIdle || IsTweening(*object)) continue;
        auto& kinds = handedOut_[i].built ? builds_ : kinds_;
        auto kind = kinds.find(platform::Templates::KeyOf(object));
        if (kind == kinds.end() || !Matches(kind->second.fresh, *object)) continue;
        // Disabled first, as its level's end would; then its piece goes, with every reference
        // to it.
        object->transform().SetParent(&Holder()->transform(), false);
        if (RuviPart* piece = object->GetComponent<RuviPart>()) platform::Object::DestroyImmediate(piece);
        kind->second.idle.emplace_back(object);
        ++idle_;
    }
    // The list keeps its room for the next level.
    handedOut_.resize(kept);
}

size_t InnerLayerPool::IdleCount() {
    DropIfEngineGone();
    return idle_;
}

size_t InnerLayerPool::HandedOutCount() {
    DropIfEngineGone();
    return static_cast<size_t>(std::count_if(handedOut_.begin(), handedOut_.end(),
                                             [](const Out& out) { return static_cast<bool>(out.object); }));
}

void InnerLayerPool::Clear() {
    if (platform::GameObject* holder = holder_.Get()) platform::Object::DestroyImmediate(holder);
    holder_.Reset();
    kinds_.clear();
    builds_.clear();
    handedOut_.clear();
    idle_ = 0;
}
