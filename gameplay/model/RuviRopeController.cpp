#include "gameplay/model/RuviRopeController.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <fmt/format.h>

#include "framework/events/CommonHook.h"
#include "framework/kit/PoolManager.h"
#include "gameplay/model/Rope.h"
#include "gameplay/model/RuviColorManager.h"
#include "gameplay/model/RuviPart.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"

std::string RuviRopeController::RopeEnd::Describe() const {
    return fmt::format("rope: {}, {} after {:.1f} s", target == Slot::AreaType::Waiting ? "waiting slot" : "box slot",
                       kind == RopeEndKind::Retracted ? "retracted" : "cleared", lifetimeSeconds);
}

void RuviRopeController::Awake() {
    instance_ = this;
    ropePlane = platform::Plane(platform::Vector3(0.f, 1.f, 0.f), platform::Vector3(0.f, planeY, 0.f));
    onStartLevel_ = platform::Delegate<>(this, &RuviRopeController::OnStartLevel);
    CommonHook::RegisterOnStartLevel(onStartLevel_);
    EnsurePool();
}

void RuviRopeController::Start() {
    // A plane height set after creation still counts.
    ropePlane = platform::Plane(platform::Vector3(0.f, 1.f, 0.f), platform::Vector3(0.f, planeY, 0.f));
    EnsurePool();
    if (poolRegistered_ && prewarmCount > 0) StartCoroutine(PrewarmRoutine());
}

void RuviRopeController::OnDestroy() {
    CommonHook::UnregisterOnStartLevel(onStartLevel_);
    if (instance_.Get() == this) instance_.Reset();
}

void RuviRopeController::EnsurePool() {
    if (poolRegistered_) return;
    if (!ropePrefab) {
        Rope::RegisterTemplate();
        ropePrefab = platform::Resources::Load<platform::GameObject>(Rope::TemplateKey);
    }
    if (!ropePrefab) return;
    PoolManager* pools = PoolManager::Instance();
    if (!pools) return;
    pools->Register<Rope>(PoolKey, ropePrefab.Get(), prewarmCount, PoolMaxSize);
    poolRegistered_ = pools->HasPool(PoolKey);
}

platform::Routine RuviRopeController::PrewarmRoutine() {
    // Each thread is taken (and so woken) once, one a frame, then all go back: the pool then holds
    // threads that are ready to draw.
    std::vector<platform::Ref<Rope>> taken;
    for (int32_t i = 0; i < prewarmCount; ++i) {
        PoolManager* pools = PoolManager::Instance();
        Rope* rope = pools ? pools->Get<Rope>(PoolKey) : nullptr;
        if (rope) {
            rope->PrewarmDummy();
            taken.emplace_back(rope);
        }
        co_await platform::WaitForNextFrame{};
    }
    co_await platform::WaitForNextFrame{};
    PoolManager* pools = PoolManager::Instance();
    for (auto& rope : taken)
        if (rope && pools) pools->Release(PoolKey, rope.Get());
}

// The plane a thread's top lies on. The top is where the model camera's ray through the slot's
// screen point meets the plane, so the thread ends where the slot shows. A slot seen below the
// model camera's eye (the waiting row) sends its ray down, away from the plane above the eye; its
// thread's top lies on that plane mirrored below the eye instead of at the slot's own point, which
// belongs to the play area camera's world and shows elsewhere (off the bottom of the screen).
platform::Plane RuviRopeController::PlaneFor(const Slot& slot) const {
    const platform::Camera* ortho = orthoCam.Get();
    const platform::Camera* perspective = perspectiveCam.Get();
    if (!platform::IsAlive(ortho) || !platform::IsAlive(perspective)) return ropePlane;
    const platform::Vector3 screen = ortho->WorldToScreenPoint(slot.GetAnchorWorldPosition());
    const platform::Ray ray = perspective->ScreenPointToRay(platform::Vector3(screen.x, screen.y, 0.f));
    const float denominator = glm::dot(ropePlane.normal, ray.direction);
    const float enter = std::fabs(denominator) < 1e-6f
                            ? -1.f
                            : -(glm::dot(ropePlane.normal, ray.origin) + ropePlane.distance) / denominator;
    if (enter >= 0.f) return ropePlane;
    const float eye = ray.origin.y;
    return platform::Plane(platform::Vector3(0.f, 1.f, 0.f), platform::Vector3(0.f, 2.f * eye - planeY, 0.f));
}

void RuviRopeController::SpawnRope(RuviPart* part, Slot* slot, RuviColor color, bool hasSound) {
    if (!platform::IsAlive(part) || !platform::IsAlive(slot)) {
        platform::Debug::LogWarning("RuviRopeController.SpawnRope: no piece or no slot, no rope");
        return;
    }
    EnsurePool();
    PoolManager* pools = PoolManager::Instance();
    Rope* rope = poolRegistered_ && pools ? pools->Get<Rope>(PoolKey) : nullptr;
    if (!rope) {
        platform::Debug::LogError("RuviRopeController.SpawnRope: the pool '" + std::string(PoolKey) +
                                  "' gave no rope");
        return;
    }
    const RuviColor shown = color == RuviColor::None ? part->CurrentColor() : color;
    RuviColorManager* colors = RuviColorManager::Instance();
    platform::Material* material = colors ? colors->GetSlotStringMaterial(shown) : nullptr;
    rope->askedColor = color;
    rope->Initialize(part, slot, material, orthoCam.Get(), perspectiveCam.Get(), PlaneFor(*slot), sagAmount,
                     swayAmplitude, swayFrequency, retractDuration, hasSound);
    ropes.emplace_back(rope);
    ++startedThisLevel_;
}

void RuviRopeController::Report(const Rope& rope, RopeEndKind kind) {
    RopeEnd end;
    const Slot* slot = rope.slot.Get();
    end.target = slot ? slot->Area : Slot::AreaType::Box;
    end.lifetimeSeconds = std::max(0.0, platform::Time::timeAsDouble() - rope.spawnStartTime);
    end.kind = kind;
    end.firstOfLevel = kind == RopeEndKind::Retracted && !firstRopeEnd_;
    if (end.firstOfLevel) firstRopeEnd_ = end;
    // A listener's fault must not keep the thread out of its pool.
    try {
        OnRopeEnded.Invoke(end);
    } catch (const std::exception& e) {
        platform::Debug::LogError(std::string("RuviRopeController: a rope-end listener failed: ") + e.what());
    }
}

void RuviRopeController::ReleaseRope(Rope* rope) {
    if (!platform::IsAlive(rope)) return;
    auto it = std::find_if(ropes.begin(), ropes.end(), [rope](const auto& r) { return r.Get() == rope; });
    const bool live = it != ropes.end();
    if (live) ropes.erase(it);
    // Told before the thread forgets its slot in the pool.
    if (live) Report(*rope, rope->retractFinished ? RopeEndKind::Retracted : RopeEndKind::Cleared);
    if (PoolManager* pools = PoolManager::Instance(); pools && pools->HasPool(PoolKey))
        pools->Release(PoolKey, rope);
    else
        rope->gameObject().SetActive(false);
}

void RuviRopeController::ClearAllRopes() {
    std::vector<platform::Ref<Rope>> live;
    live.swap(ropes);
    PoolManager* pools = PoolManager::Instance();
    for (auto& ref : live) {
        Rope* rope = ref.Get();
        if (!rope) continue;  // destroyed with its scene objects
        Report(*rope, RopeEndKind::Cleared);
        if (pools && pools->HasPool(PoolKey))
            pools->Release(PoolKey, rope);
        else
            rope->gameObject().SetActive(false);
    }
}

int32_t RuviRopeController::ActiveRopeCount() const {
    return static_cast<int32_t>(std::count_if(ropes.begin(), ropes.end(), [](const auto& r) { return bool(r); }));
}

std::vector<RuviRopeController::RopeRecord> RuviRopeController::Ropes() const {
    std::vector<RopeRecord> out;
    for (const auto& ref : ropes)
        if (const Rope* rope = ref.Get()) out.push_back(RopeRecord{rope->ruviPart, rope->slot, rope->askedColor, rope->hasSound});
    return out;
}
