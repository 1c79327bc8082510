#include "gameplay/model/RuviPartLayerSpawner.h"

#include <cmath>
#include <vector>

#include "gameplay/level/GameManager.h"
#include "gameplay/model/InnerLayerPool.h"
#include "gameplay/model/LevelRuviInfoHolder.h"
#include "gameplay/model/RuviPart.h"
#include "gameplay/model/RuviPartInfo.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Transform.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tween.h"

namespace {

// A copy is rebuilt from the piece's template, so the values the level template gave the source
// after building it are carried over by hand: an inner layer carries the same values as the
// piece it was copied from. Stack and layer fields are set by Initialize, and the run-time ones by
// the copy's own creation.
void CopyAuthoredFields(const RuviPart& from, RuviPart& to) {
    to.initColor = from.initColor;
    to.totalInnerCount = from.totalInnerCount;
    to.innerColorTypes = from.innerColorTypes;
    to.innerFixedColors = from.innerFixedColors;
    to.ancestor = from.ancestor;
    to.layerIndex = from.layerIndex;
    to.overrideRingCount = from.overrideRingCount;
    to.overrideRingSampleCount = from.overrideRingSampleCount;
    to.ropeBakeData = from.ropeBakeData;
    to.lastLayerKeyThreshold = from.lastLayerKeyThreshold;
    to.popUpTime = from.popUpTime;
    to.popDownTime = from.popDownTime;
    to.popScaleFactor = from.popScaleFactor;
}

RuviPart* SurfaceOf(RuviPart* part) {
    return part->ancestor ? part->ancestor.Get() : part;
}

}  // namespace

void RuviPartLayerSpawner::Awake() {
    instance_ = this;
    if (!levelInfo) levelInfo = GetComponent<LevelRuviInfoHolder>();
    if (GameManager* manager = GameManager::Instance()) {
        if (GameConfig* config = manager->gameConfig.Get()) {
            initialInnerScale = config->initialInnerScale;
            growScale = config->growScale;
            growDuration = config->growDuration;
        }
    }
}

void RuviPartLayerSpawner::OnDestroy() {
    if (instance_ == this) instance_.Reset();
}

void RuviPartLayerSpawner::Init() {
    LevelRuviInfoHolder* holder = levelInfo.Get();
    if (!holder) return;
    // A copy of the list: spawning never changes it, but a piece may be destroyed meanwhile.
    const std::vector<platform::Ref<RuviPart>> pieces = holder->allBaseRuviParts;
    for (const auto& ref : pieces) {
        RuviPart* piece = ref.Get();
        if (!piece || piece->totalInnerCount <= 0) continue;
        // Comes back hidden, ready for the hold preview and the first tap.
        piece->childPart = SpawnInnerLayer(piece, 2, nullptr);
    }
}

RuviPart* RuviPartLayerSpawner::SpawnInnerLayer(RuviPart* source, int32_t layer, RuviPartInfo* info) {
    if (!platform::IsAlive(source)) return nullptr;
    GameManager* manager = GameManager::Instance();
    // The node first: a source without one gets no copy at all (no stray object is left behind).
    if (!info) {
        RuviPartInfo* sourceInfo = nullptr;
        if (!manager || !manager->TryGetInfoByPart(source, sourceInfo) || !sourceInfo) return nullptr;
        for (RuviPartInfo* child : sourceInfo->Children()) {
            if (child && child->LayerIndex() == layer) {
                info = child;
                break;
            }
        }
        if (!info) return nullptr;
    }

    RuviPart* surface = SurfaceOf(source);
    RuviPart* copy = nullptr;
    {
        // The copy wakes only once it carries the source's values and has lost its children.
        platform::ConstructionScope scope;
        platform::GameObject* object =
            InnerLayerPool::Copy(source->gameObject(), surface->transform().parent());
        if (!object) return nullptr;
        copy = object->GetComponent<RuviPart>();
        if (!copy) {
            platform::Object::Destroy(object);
            return nullptr;
        }
        CopyAuthoredFields(*source, *copy);
        // Inner layers carry no decorations.
        const std::vector<platform::Transform*> children = copy->transform().children();
        for (platform::Transform* child : children) platform::Object::Destroy(&child->gameObject());
        copy->ClearDeco();
    }

    copy->Initialize(source, layer, ComputeSpawnScale(surface, layer), info->Color());
    if (manager) manager->LinkPartInfo(copy, info);
    copy->gameObject().SetActive(false);
    return copy;
}

RuviPart* RuviPartLayerSpawner::SpawnForInfo(RuviPartInfo* info) {
    if (!info) return nullptr;
    GameManager* manager = GameManager::Instance();
    if (!manager) return nullptr;
    // A node that already has its object keeps it: a second copy would take over the links and
    // leave the first one orphaned on the model.
    RuviPart* existing = nullptr;
    if (manager->TryGetPartByInfo(info, existing) && platform::IsAlive(existing)) return existing;
    RuviPartInfo* top = info;
    while (top->Parent()) top = top->Parent();
    RuviPart* topPart = nullptr;
    if (!manager->TryGetPartByInfo(top, topPart) || !platform::IsAlive(topPart)) return nullptr;
    return SpawnInnerLayer(topPart, info->LayerIndex(), info);
}

RuviPart* RuviPartLayerSpawner::ObjectFor(RuviPartInfo* info, RuviPart* source) {
    GameManager* manager = GameManager::Instance();
    RuviPart* part = nullptr;
    if (manager && manager->TryGetPartByInfo(info, part) && platform::IsAlive(part)) return part;
    return SpawnInnerLayer(source, info->LayerIndex(), info);
}

void RuviPartLayerSpawner::SpawnInnerOnClick(RuviPart* clicked) {
    GameManager* manager = GameManager::Instance();
    if (!manager || !platform::IsAlive(clicked)) return;
    RuviPartInfo* info = nullptr;
    if (!manager->TryGetInfoByPart(clicked, info) || !info) return;
    RuviPartInfo* next = FindFirstOnBoardChild(info->Children());
    if (!next) return;

    // The next layer shows at its spawn scale inside the piece that is going away.
    RuviPart* nextPart = ObjectFor(next, clicked);
    if (!nextPart) return;
    clicked->childPart = nextPart;
    nextPart->gameObject().SetActive(true);

    // The layer after it is made now, hidden, so the hold preview of the revealed layer has it.
    if (nextPart->childPart) return;
    RuviPartInfo* after = FindFirstOnBoardChild(next->Children());
    if (!after) return;
    if (RuviPart* afterPart = ObjectFor(after, nextPart)) nextPart->childPart = afterPart;
}

RuviPartInfo* RuviPartLayerSpawner::FindFirstOnBoardChild(const std::vector<RuviPartInfo*>& nodes) {
    RuviPartInfo* best = nullptr;
    for (RuviPartInfo* node : nodes) {
        if (!node || node->State() != PartState::OnBoard) continue;
        if (!best || node->LayerIndex() < best->LayerIndex()) best = node;
    }
    return best;
}

void RuviPartLayerSpawner::HandleLayerDissolved(RuviPart* dissolved) {
    if (!platform::IsAlive(dissolved)) return;
    RuviPart* grown = dissolved->childPart.Get();
    if (!grown || grown->IsPopping()) return;
    grown->gameObject().SetActive(true);
    RuviPart* surface = SurfaceOf(grown);
    const platform::Vector3 target =
        surface->transform().localScale() * ComputeGrowScale(surface, grown->layerIndex);
    platform::DOScale(&grown->transform(), target, growDuration).SetEase(platform::Ease::OutBack, 3.f);
}

float RuviPartLayerSpawner::ComputeSpawnScale(RuviPart* root, int32_t layer) const {
    return initialInnerScale * ComputeGrowScale(root, layer);
}

float RuviPartLayerSpawner::ComputeGrowScale(RuviPart* /*root*/, int32_t layer) const {
    return std::pow(growScale, static_cast<float>(layer - 1));
}
