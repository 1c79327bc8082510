/*
 * Moves pooled ghosts from a piece's old place to a box slot or into a booster's temporary box.
 * Create takes a ghost from the pool and places it, then one of the jump or fly methods animates
 * it, either as a coroutine that steps the pose itself or as a tween sequence. Both kinds of
 * flight end the same way: the caller's completion runs first, then the ghost is released. The
 * completion is also called when a flight cannot start for want of a ghost or slot, because
 * callers may be counting landings.
 */
#include "gameplay/model/RuviGhost.h"

#include <algorithm>
#include <cmath>

#include "gameplay/model/RuviColorManager.h"
#include "gameplay/play_area/BoxManager.h"
#include "gameplay/play_area/Slot.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tween.h"

using platform::Quaternion;
using platform::Ref;
using platform::Vector3;

namespace {

// Frame times are floats: thirty steps of 1/60 s may sum to a hair under 0.5 s. A jump that is
// that close to its end has landed, rather than taking one more frame.
constexpr float kLandingSlack = 1e-5f;

// The negated comparison also turns a NaN maximum into no delay, as it does zero and negative
// ones.
float DelayFor(bool randomDelay, float maxDelay) {
    if (!randomDelay || !(maxDelay > 0.f)) return 0.f;
    return platform::Random::Range(0.f, maxDelay);
}

}  // namespace

// ---------------------------------------------------------------- ghost

void RuviGhost::ApplyColor(RuviColor color) {
    RuviColorManager::ApplySlotStringMaterial(allRings, color);
}

void RuviGhost::OnSpawned() {
    gameObject().SetActive(true);
}

void RuviGhost::OnDespawned() {
    // Leaving the flight container matters because a pooled ghost would otherwise share the fate
    // of that parent. With no pool root it stays where it is and is only deactivated.
    if (platform::Transform* root = PoolManager::PoolRoot()) transform().SetParent(root, false);
    gameObject().SetActive(false);
}

// ---------------------------------------------------------------- service

void RuviGhostService::Awake() {
    instance_ = this;
    EnsurePool();
}

void RuviGhostService::OnDestroy() {
    // Clears the registration only when it is still this service's, so destroying an old one does
    // not unregister a newer one.
    if (instance_.Get() == this) instance_.Reset();
}

void RuviGhostService::EnsurePool() {
    if (poolRegistered_ || !ghostPrefab) return;
    PoolManager* pools = PoolManager::Instance();
    if (!pools) return;
    pools->Register<RuviGhost>(PoolKey, ghostPrefab.Get(), 10, 50);
    // The flag follows what the pool manager reports, so a registration that did not take is tried
    // again at the next Create.
    poolRegistered_ = pools->HasPool(PoolKey);
}

RuviGhost* RuviGhostService::Create(RuviColor color, Vector3 position, Quaternion rotation, Vector3 scale) {
    // A service whose template was set after it woke registers its pool on first use.
    EnsurePool();
    PoolManager* pools = PoolManager::Instance();
    RuviGhost* ghost = pools ? pools->Get<RuviGhost>(PoolKey) : nullptr;
    if (!ghost) return nullptr;
    platform::Transform& t = ghost->transform();
    // The parent comes first: attaching without keeping the world pose would shift a position set
    // earlier. Position and rotation are then world values, while the scale is local and is
    // multiplied by the container's.
    t.SetParent(ghostContainer.Get(), false);
    t.SetPosition(position);
    t.SetRotation(rotation);
    // A reused ghost may come back at zero scale from FlyToTempBox, so the scale has to be set on
    // every take.
    t.SetLocalScale(scale);
    ghost->ApplyColor(color);
    return ghost;
}

void RuviGhostService::Release(RuviGhost* ghost) {
    // A ghost destroyed during its flight, or a null one, is not handed back to the pool.
    if (!platform::IsAlive(ghost)) return;
    if (PoolManager* pools = PoolManager::Instance()) pools->Release(PoolKey, ghost);
}

void RuviGhostService::TryJumpToSlot(RuviGhost* ghost, Slot* slot, std::function<void()> onComplete,
                                     bool randomDelay, float maxDelay) {
    JumpToSlotCustom(ghost, slot, std::move(onComplete), randomDelay, maxDelay);
}

bool RuviGhostService::LandAtOnceWhenMissing(RuviGhost* ghost, Slot* slot,
                                             const std::function<void()>& onComplete) {
    if (platform::IsAlive(ghost) && platform::IsAlive(slot)) return false;
    // Nothing can fly, but whoever waits for the landing (a box counting its slots) must not wait
    // for ever.
    platform::Debug::LogError("RuviGhostService: a jump without a ghost or a slot lands at once");
    if (onComplete) onComplete();
    Release(ghost);
    return true;
}

void RuviGhostService::JumpToSlotCustom(RuviGhost* ghost, Slot* slot, std::function<void()> onComplete,
                                        bool randomDelay, float maxDelay) {
    if (LandAtOnceWhenMissing(ghost, slot, onComplete)) return;
    StartCoroutine(JumpRoutine(ghost, slot, std::move(onComplete), DelayFor(randomDelay, maxDelay)));
}

platform::Routine RuviGhostService::JumpRoutine(Ref<RuviGhost> ghost, Ref<Slot> slot,
                                                std::function<void()> onComplete, float delay) {
    // The start pose and the slot's rotation and scale are read once, before the delay. Only the
    // slot's position is refreshed during the flight.
    const Vector3 startPosition = ghost->transform().position();
    const Quaternion startRotation = ghost->transform().rotation();
    const Vector3 startScale = ghost->transform().localScale();
    const Quaternion targetRotation = slot->transform().rotation();
    const Vector3 targetScale = slot->transform().lossyScale();
    Vector3 targetPosition = slot->transform().position();
    if (delay > 0.f) co_await platform::WaitForSeconds{delay};

    const float duration = jumpDuration;
    float elapsed = 0.f;
    while (elapsed < duration - kLandingSlack) {
        elapsed += platform::Time::deltaTime();
        float a = duration > 0.f ? std::clamp(elapsed / duration, 0.f, 1.f) : 1.f;
        // Snaps the last step to exactly 1 so that the ghost ends on the target pose. With a 0.5 s
        // jump the threshold is 0.99998, so 0.499995 s elapsed (0.99999) counts as landed.
        if (a >= 1.f - kLandingSlack / std::max(duration, kLandingSlack)) a = 1.f;
        // Quadratic ease-out: halfway through the time (a = 0.5) the ghost has covered 0.75 of the
        // path.
        const float e = a * (2.f - a);
        // The slot is read every frame so the ghost follows a moving box; a slot gone mid-flight
        // keeps its last place as the target.
        if (Slot* s = slot.Get()) targetPosition = s->transform().position();
        if (RuviGhost* g = ghost.Get()) {
            platform::Transform& t = g->transform();
            // The arc is a parabola over plain time, zero at both ends and highest at a = 0.5,
            // where 4 * 0.5 * 0.5 * 0.8 lifts the ghost 0.8 along world Y.
            t.SetPosition(glm::mix(startPosition, targetPosition, e) +
                          Vector3(0.f, 4.f * a * (1.f - a) * jumpPower, 0.f));
            t.SetRotation(glm::slerp(startRotation, targetRotation, e));
            t.SetLocalScale(glm::mix(startScale, targetScale, e));
        }
        // The wait also follows the final step, so the completion and the release come one frame
        // after the ghost reaches its target.
        co_await platform::WaitForNextFrame{};
    }
    // The landing counts for the slot even when the ghost itself was destroyed on the way.
    if (onComplete) onComplete();
    Release(ghost.Get());
}

platform::Routine RuviGhostService::WaitAndJump(RuviGhost* ghost, Slot* slot,
                                                std::function<void()> onComplete, bool randomDelay,
                                                float maxDelay) {
    Ref<Slot> target = slot;
    // The wait ends as soon as the slot, its box or the box manager is gone, not only when the box
    // stops. A slot lost meanwhile reaches JumpToSlotCustom as null, which completes at once.
    platform::WaitWhile moving{[target] {
        Slot* s = target.Get();
        Box* box = s ? s->ParentBox.Get() : nullptr;
        BoxManager* boxes = BoxManager::Instance();
        return box && boxes && boxes->IsBoxMoving(box);
    }};
    co_await moving;
    // Any random delay is counted from here, on top of the time spent waiting for the box.
    JumpToSlotCustom(ghost, target.Get(), std::move(onComplete), randomDelay, maxDelay);
}

void RuviGhostService::JumpToSlot(RuviGhost* ghost, Slot* slot, std::function<void()> onComplete,
                                  bool randomDelay, float maxDelay) {
    if (LandAtOnceWhenMissing(ghost, slot, onComplete)) return;
    platform::Transform* t = &ghost->transform();
    const platform::Transform& target = slot->transform();
    // Copied now because the slot may no longer exist when the completion logs its name.
    const std::string slotName = slot->gameObject().name();
    platform::Sequence sequence = platform::Tweens::Sequence(t);
    if (float delay = DelayFor(randomDelay, maxDelay); delay > 0.f) sequence.AppendInterval(delay);
    // The slot's pose is read while the sequence is built, so movement during the delay or the
    // flight is not followed, unlike in JumpRoutine.
    sequence.Append(
        platform::DOJump(t, target.position(), jumpPower, 1, jumpDuration).SetEase(platform::Ease::OutQuad));
    // Joined tweens start together with the jump, so turning and scaling add nothing to the total
    // time.
    sequence.Join(platform::DORotateQuaternion(t, target.rotation(), jumpDuration));
    sequence.Join(platform::DOScale(t, target.lossyScale(), jumpDuration));
    Ref<RuviGhost> handle = ghost;
    sequence.OnComplete([handle, onComplete = std::move(onComplete), slotName] {
        if (onComplete) onComplete();
        Release(handle.Get());
        platform::Debug::Log("[JumpToSlot] OnComplete fired for slot " + slotName);
    });
}

void RuviGhostService::FlyToTempBox(RuviGhost* ghost, Vector3 tempBoxPosition,
                                    const platform::Camera* boxCamera, std::function<void()> onComplete,
                                    float startDelay) {
    if (!platform::IsAlive(ghost)) {
        if (onComplete) onComplete();
        return;
    }
    // Stays zero without a live camera or a usable view direction, and the target is then the box
    // position itself.
    Vector3 forward(0.f);
    if (platform::IsAlive(boxCamera)) {
        Vector3 f = boxCamera->transform().forward();
        float length = glm::length(f);
        if (length > 0.00001f) forward = f / length;
    }
    const Vector3 target = tempBoxPosition + forward * worldTargetOffset;
    // Written as a negation so that NaN is caught along with negatives: -1 gives a random delay of
    // up to 0.2 s by default, while 0 starts at once.
    if (!(startDelay >= 0.f)) startDelay = platform::Random::Range(0.f, std::max(0.f, maxStartDelay));

    platform::Transform* t = &ghost->transform();
    platform::Sequence sequence = platform::Tweens::Sequence(t);
    if (startDelay > 0.f) sequence.AppendInterval(startDelay);
    sequence.Append(platform::DOMove(t, target, flyDuration).SetEase(platform::Ease::OutQuad));
    // Appended, not joined: the ghost shrinks only after arriving, so the defaults take 0.5 + 0.2
    // = 0.7 s after the delay.
    sequence.Append(platform::DOScale(t, Vector3(0.f), shrinkDuration).SetEase(platform::Ease::InQuad));
    Ref<RuviGhost> handle = ghost;
    sequence.OnComplete([handle, onComplete = std::move(onComplete)] {
        if (onComplete) onComplete();
        Release(handle.Get());
    });
}
