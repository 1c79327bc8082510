/*
 * Each frame Update works out the thread's two ends, the top from the spawn growth or the slot and
 * the bottom from the piece's rings or the retract, and PlacePoints stores them with the sway
 * settings. The spline calls back into WritePlacedPoints when its points are needed, and only
 * there are the sagging inner points computed. Threads are pooled: Initialize must run on every
 * reuse, because release clears the part and slot, and Update does nothing without a part. The
 * retract ends in Despawn, which closes the cycle.
 */
#include "gameplay/model/Rope.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "gameplay/model/RuviPart.h"
#include "gameplay/model/RuviRopeController.h"
#include "gameplay/play_area/Slot.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"
#include "platform/splines/SplineMesh.h"
#include "ui_kit/audio/SettingManager.h"

using platform::Vector3;

namespace {

// Frame times are floats: six steps of 1/60 s may sum to a hair under 0.1 s. A phase that close to
// its end has ended, rather than taking one more frame.
constexpr double kPhaseSlack = 1e-4;

float Clamp01(float v) {
    return std::clamp(v, 0.f, 1.f);
}

// The share of a phase that has passed, from 0 to 1. A duration of zero, below zero or NaN counts
// as finished, which also avoids the division. The slack is relative to the duration: for 0.2 s,
// the last 0.00002 s already count as the end.
float Progress(double now, double start, float duration) {
    if (!(duration > 0.f)) return 1.f;
    const double u = (now - start) / duration;
    return u >= 1.0 - kPhaseSlack ? 1.f : Clamp01(static_cast<float>(u));
}

// Very short vectors give zero instead of NaN. SwayFrameOf relies on this for a vertical thread,
// whose cross product with the up axis vanishes: it simply does not swing sideways.
Vector3 NormalizedOrZero(const Vector3& v) {
    const float length = glm::length(v);
    return length > 0.00001f ? v / length : Vector3(0.f);
}

// One block for every thread: the renderer keeps its own copy of what it is given.
platform::MaterialPropertyBlock& SharedBlock() {
    static platform::MaterialPropertyBlock sharedMPB;
    return sharedMPB;
}

int ThreadAnim() {
    static const int id = platform::Shader::PropertyToID("_ThreadAnim");
    return id;
}

// Bit for bit (a -0 is not a 0): a memo's answer is a function of exactly these bits.
bool SameBits(float a, float b) {
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}
bool SameBits(const Vector3& a, const Vector3& b) {
    return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z);
}

// A static empty list lets ringPointsLocal return a reference even when there is no bake.
const std::vector<RingPoints>& NoRings() {
    static const std::vector<RingPoints> none;
    return none;
}

}  // namespace

// Calling it again is harmless, as an existing key returns early. The component's references are
// wired here because the rest of the class reaches its spline, tube and renderer only through
// them.
void Rope::RegisterTemplate() {
    if (platform::Templates::Has(TemplateKey)) return;
    platform::Templates::Register(TemplateKey, [](platform::GameObject& root) {
        auto* s = root.AddComponent<platform::SplineComputer>();
        s->SetSampleRate(6);
        auto* tube = root.AddComponent<platform::SplineMesh>();
        platform::SplineMesh::Channel channel;
        channel.minScale = channel.maxScale = {2.f, 2.f};
        channel.sides = 6;
        channel.radius = TubeRadius;
        tube->AddChannel(channel);
        // The thread moves every frame but only a drawing front end looks at its tube.
        tube->buildWhenRead = true;
        root.AddComponent<platform::MeshFilter>();
        auto* renderer = root.AddComponent<platform::MeshRenderer>();
        auto* rope = root.AddComponent<Rope>();
        rope->spline = s;
        rope->_splineMesh = tube;
        rope->mr = renderer;
    });
}

// The reference stays valid only while bake_ holds the same data, so don't keep it across an
// Initialize.
const std::vector<RingPoints>& Rope::ringPointsLocal() const {
    return bake_ ? bake_->rings : NoRings();
}

float Rope::ThicknessFor(const Slot* target) const {
    return target && target->Area == Slot::AreaType::Waiting ? biggerSize : normalSize;
}

// Puts a fresh or reused thread at the start of its life. Every phase flag is set again here,
// since a pooled thread still carries the end state of its last run. The piece's dissolve progress
// should be above 0 by the first Update, because a progress of 0 starts the retract at once.
void Rope::Initialize(RuviPart* part, Slot* target, platform::Material* material, platform::Camera* ortho,
                      platform::Camera* perspective, const platform::Plane& plane, float sag, float swayAmp,
                      float swayFreq, float retract, bool withSound) {
    ruviPart = part;
    slot = target;
    orthoCam = ortho;
    perspectiveCam = perspective;
    ropePlane = plane;
    sagAmount = sag;
    swayAmplitude = swayAmp;
    swayFrequency = swayFreq;
    retractDuration = retract;
    hasSound = withSound;

    if (withSound) {
        if (SettingManager* sounds = SettingManager::Find()) sounds->PlaySound(EnumAudio::knitting);
    }
    const float thickness = ThicknessFor(target);
    if (platform::SplineMesh* tube = _splineMesh.Get(); tube && tube->channelCount() > 0) {
        platform::SplineMesh::Channel* channel = tube->GetChannel(0);
        channel->minScale = channel->maxScale = {thickness, thickness};
    }
    if (platform::MeshRenderer* renderer = mr.Get()) {
        renderer->SetSharedMaterial(material);
        SharedBlock().SetFloat(ThreadAnim(), 1.f);
        renderer->SetPropertyBlock(SharedBlock());
    }

    isRetracting = false;
    retractFinished = false;
    isSpawning = true;
    spawnStartTime = platform::Time::timeAsDouble();

    // The shared pointer keeps the rings alive for this thread, whatever becomes of the piece.
    bake_ = part ? part->ropeBakeData : nullptr;
    const std::vector<RingPoints>& rings = ringPointsLocal();
    ringSampleCount = static_cast<int>(rings.size());
    // The first point of the first ring is both where the thread sprouts and the reference from
    // which the first far point is picked.
    lastBottomLocal = !rings.empty() && !rings[0].points.empty() ? rings[0].points[0] : Vector3(0.f);
    spawnStartWorld = part ? part->transform().TransformPoint(lastBottomLocal) : lastBottomLocal;
    // The goal of the growth is fixed now; a slot that moves during the spawn is followed only
    // once the growth is over.
    spawnEndWorld = ComputeTopWorld(target, ortho, perspective, ropePlane);
    topWorld = bottomWorld = spawnStartWorld;

    // A thread of no length yet, its points a hair apart so the curve has a direction.
    for (int i = 0; i < defaultNumPoint; ++i)
        cachedPoints[static_cast<size_t>(i)] =
            platform::SplinePoint(spawnStartWorld + Vector3(0.f, static_cast<float>(i) * epsilon, 0.f),
                                  Vector3(0.f, 1.f, 0.f));
    if (platform::SplineComputer* s = spline.Get()) s->SetPoints(cachedPoints, platform::SplineSpace::World);
    // Hidden until the first Update has placed real points, so the collapsed starting curve is not
    // shown.
    if (platform::MeshRenderer* renderer = mr.Get()) renderer->SetEnabled(false);
    _firstFrame = true;
}

// May release the thread on the spot, clearing its part and slot, so a caller inside this class
// should return right after it.
void Rope::Despawn() {
    if (RuviRopeController* controller = RuviRopeController::Instance()) {
        controller->ReleaseRope(this);
        return;
    }
    // No controller (the scene is going): straight back to the pool, or at least out of sight.
    if (PoolManager* pools = PoolManager::Instance(); pools && pools->HasPool(RuviRopeController::PoolKey)) {
        pools->Release(RuviRopeController::PoolKey, this);
        return;
    }
    gameObject().SetActive(false);
}

void Rope::OnSpawned() {
    if (platform::Transform* root = PoolManager::PoolRoot()) transform().SetParent(root, false);
    gameObject().SetActive(true);
}

// Without a part, Update returns early, so a released thread stays idle until the next Initialize.
// The baked rings remain held until then.
void Rope::OnDespawned() {
    gameObject().SetActive(false);
    ruviPart.Reset();
    slot.Reset();
}

Vector3 Rope::PickFarthest(const std::vector<Vector3>& points, const Vector3& reference) {
    if (points.empty()) return reference;
    size_t best = 0;
    float bestDistance = -1.f;
    for (size_t i = 0; i < points.size(); ++i) {
        const Vector3 d = points[i] - reference;
        // Squared distances order the points just as well as real ones, so no root is needed.
        const float distance = glm::dot(d, d);
        if (distance > bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return points[best];
}

// As p falls from 1 towards 0, the end walks from the first ring to the last. With five rings n is
// 4, and p = 0.9 gives f = 0.4: 40 percent of the way from ring 0's far point to ring 1's. Since
// `last` is the previous frame's result, the path depends on the frames before it and cannot be
// recomputed from p alone. A ring without points hands back its reference, so the end stays put
// there.
Vector3 Rope::BottomLocalAt(const std::vector<RingPoints>& rings, const Vector3& last, float p) {
    if (rings.empty()) return last;
    const int n = static_cast<int>(rings.size()) - 1;
    const float f = (1.f - Clamp01(p)) * static_cast<float>(n);
    const int i = std::clamp(static_cast<int>(std::floor(f)), 0, n);
    // On the last ring there is no next one, so both picks use the same ring.
    const int j = std::min(i + 1, n);
    const Vector3 a = PickFarthest(rings[static_cast<size_t>(i)].points, last);
    const Vector3 b = PickFarthest(rings[static_cast<size_t>(j)].points, a);
    return a + (b - a) * Clamp01(f - static_cast<float>(i));
}

Vector3 Rope::ComputeTopWorld(const Slot* target, const platform::Camera* ortho,
                              const platform::Camera* perspective, const platform::Plane& plane) {
    // Without a living slot the top is the world origin, so callers that want to keep the old top
    // must check the slot first, as Update does.
    if (!platform::IsAlive(target)) return Vector3(0.f);
    const Vector3 anchor = target->GetAnchorWorldPosition();
    if (!platform::IsAlive(ortho) || !platform::IsAlive(perspective)) return anchor;
    return TopFromAnchor(anchor, *ortho, *perspective, plane);
}

Vector3 Rope::TopFromAnchor(const Vector3& anchor, const platform::Camera& ortho, const platform::Camera& perspective,
                            const platform::Plane& plane) {
    const Vector3 screen = ortho.WorldToScreenPoint(anchor);
    const platform::Ray ray = perspective.ScreenPointToRay(Vector3(screen.x, screen.y, 0.f));
    const float denominator = glm::dot(plane.normal, ray.direction);
    if (std::fabs(denominator) < 1e-6f) return anchor;
    // Solves dot(normal, point) + distance = 0 along the ray. For a plane facing up at y = 3.5 the
    // distance is -3.5; a ray straight down from y = 10 has a denominator of -1, so enter is 6.5
    // and the point lies at y = 3.5.
    const float enter = -(glm::dot(plane.normal, ray.origin) + plane.distance) / denominator;
    // Written as a negation so that a NaN also falls back to the anchor.
    if (!(enter >= 0.f)) return anchor;
    return ray.GetPoint(enter);
}

Vector3 Rope::FollowTop(const Slot* target) {
    if (!platform::IsAlive(target)) return Vector3(0.f);
    const Vector3 anchor = target->GetAnchorWorldPosition();
    const platform::Camera* ortho = orthoCam.Get();
    const platform::Camera* perspective = perspectiveCam.Get();
    if (!platform::IsAlive(ortho) || !platform::IsAlive(perspective)) return anchor;
    const uint64_t orthoStamp = ortho->viewStamp(), perspectiveStamp = perspective->viewStamp();
    TopMemo& m = topMemo_;
    // Everything TopFromAnchor depends on has to be part of this test; an input left out would let
    // a stale top be returned. The memo starts with null cameras, so the first call always
    // computes.
    if (m.ortho == ortho && m.perspective == perspective && m.orthoStamp == orthoStamp &&
        m.perspectiveStamp == perspectiveStamp && SameBits(m.anchor, anchor) &&
        SameBits(m.plane.normal, ropePlane.normal) && SameBits(m.plane.distance, ropePlane.distance))
        return m.top;
    m.ortho = ortho;
    m.perspective = perspective;
    m.orthoStamp = orthoStamp;
    m.perspectiveStamp = perspectiveStamp;
    m.anchor = anchor;
    m.plane = ropePlane;
    m.top = TopFromAnchor(anchor, *ortho, *perspective, ropePlane);
    return m.top;
}

// Copies all values, so a later read of the spline sees this frame's state and not whatever the
// fields hold by then. The list is positional and mostly floats: its order must match the
// struct's, as a swap would still compile.
Rope::SwayInputs Rope::SwayInputsAt(const Vector3& top, const Vector3& bottom, float p) const {
    return SwayInputs{top,
                      bottom,
                      p,
                      platform::Time::timeAsDouble(),
                      isRetracting,
                      retractStartTime,
                      retractDuration,
                      swayAmplitude,
                      retractSwayMultiplier,
                      swayFrequency,
                      retractFrequencyMultiplier,
                      sagAmount};
}

// Uses only its input, so the points come out the same however late they are computed.
Rope::SwayFrame Rope::SwayFrameOf(const SwayInputs& in) {
    SwayFrame frame;
    const double now = in.now;
    frame.top = in.top;
    frame.d = in.bottom - in.top;
    const Vector3 direction = NormalizedOrZero(frame.d);
    frame.side = NormalizedOrZero(glm::cross(direction, Vector3(0.f, 1.f, 0.f)));
    // While winding, the swing grows as p falls: with an amplitude of 0.5, p = 0.25 gives 0.75 *
    // 0.5 = 0.375. While retracting it fades from full to nothing over the retract, but with the
    // amplitude tripled by default, so it starts at 1.5.
    const float fade =
        in.retracting ? 1.f - Progress(now, in.retractStartTime, in.retractDuration) : 1.f - in.p;
    const float amplitude = in.retracting ? in.swayAmplitude * in.retractSwayMultiplier : in.swayAmplitude;
    const float frequency =
        in.retracting ? in.swayFrequency * in.retractFrequencyMultiplier : in.swayFrequency;
    // Kept in double, because the time keeps growing and a float would lose the fine steps of the
    // wave.
    frame.phase = now * static_cast<double>(frequency);
    frame.sag = Vector3(0.f, -1.f, 0.f) * in.sagAmount;
    frame.swing = fade * amplitude;
    return frame;
}

// The wave spans half a period from end to end and travels with the phase. The sag is the same for
// every t rather than a curve: with the top at y = 3.5, the bottom at 0 and a sag of 0.8, the
// middle point sits at 1.75 - 0.8 = 0.95. The ends must therefore not go through here, or they
// would drop as well.
Vector3 Rope::SagSwayPointIn(const SwayFrame& frame, float t) {
    const auto wave = static_cast<float>(std::sin(static_cast<double>(t) * std::numbers::pi + frame.phase));
    return frame.top + frame.d * Clamp01(t) + frame.sag + frame.side * (frame.swing * wave);
}

// Takes the time and settings of the moment of the call, not those stored in placed_.
Vector3 Rope::ComputeSagSwayPoint(float t, const Vector3& top, const Vector3& bottom, float p) const {
    return SagSwayPointIn(SwayFrameOf(SwayInputsAt(top, bottom, p)), t);
}

void Rope::PlacePoints() {
    platform::SplineComputer* s = spline.Get();
    if (!s) return;
    const float p = ruviPart ? Clamp01(ruviPart->DissolveProgress()) : 0.f;
    // Only a drawing front end reads the thread, so its points are worked out when the spline is
    // read, from what they depend on kept here as it is now.
    placed_ = SwayInputsAt(topWorld, bottomWorld, p);
    // The callback captures this thread, so the thread must outlive any pending write; OnDestroy
    // sees to that. It reads placed_ when it runs, so it uses the newest placement.
    s->SetWorldPointsLater(cachedPoints.size(),
                           [this](std::span<platform::SplinePoint> out) { WritePlacedPoints(out); });
}

void Rope::WritePlacedPoints(std::span<platform::SplinePoint> out) const {
    // The normals, sizes and colours are the ones the thread started with.
    for (size_t i = 0; i < out.size() && i < cachedPoints.size(); ++i) out[i] = cachedPoints[i];
    // With an unexpected number of points only the cached copies are written, at their starting
    // positions.
    if (out.size() != static_cast<size_t>(defaultNumPoint)) return;
    // The inner points share the frame's direction, side and wave phase: worked out once.
    const SwayFrame frame = SwayFrameOf(placed_);
    out[0].position = placed_.top;
    // With five points, k runs from 1 to 3 and t takes 0.25, 0.5 and 0.75; the exact ends are
    // written outside the loop.
    for (int k = 1; k < defaultNumPoint - 1; ++k)
        out[static_cast<size_t>(k)].position =
            SagSwayPointIn(frame, static_cast<float>(k) / static_cast<float>(defaultNumPoint - 1));
    out[static_cast<size_t>(defaultNumPoint - 1)].position = placed_.bottom;
}

void Rope::OnDestroy() {
    // The points still to be written read this thread: the spline takes them before it goes.
    if (platform::SplineComputer* s = spline.Get()) (void)s->version();
}

// Growth and winding are not exclusive: while the top is still rising, the bottom may already
// follow the rings. A thread without a part or rings returns before anything is placed, so a new
// one stays hidden.
void Rope::Update() {
    RuviPart* part = ruviPart.Get();
    const std::vector<RingPoints>& rings = ringPointsLocal();
    if (!part || rings.empty()) return;
    const double now = platform::Time::timeAsDouble();

    if (isSpawning) {
        const float u = Progress(now, spawnStartTime, spawnDuration);
        topWorld = spawnStartWorld + (spawnEndWorld - spawnStartWorld) * u;
        // This frame still uses the fixed goal exactly; following the slot starts with the next
        // one. If the slot is gone by then, the top stays where it was.
        if (u >= 1.f) isSpawning = false;
    } else if (Slot* target = slot.Get()) {
        // The slot may move (a box sliding in): the top follows it.
        topWorld = FollowTop(target);
    }

    const float p = Clamp01(part->DissolveProgress());
    if (p > 0.f) {
        lastBottomLocal = BottomLocalAt(rings, lastBottomLocal, p);
        bottomWorld = part->transform().TransformPoint(lastBottomLocal);
    } else {
        // Start time and position are taken once, on the first frame at zero progress; taking them
        // each frame would keep the retract from ever advancing.
        if (!isRetracting) {
            isRetracting = true;
            retractStartTime = now;
            retractStartPos = bottomWorld;
        }
        const float u = Progress(now, retractStartTime, retractDuration);
        // Aims at the current top, so the end still meets it if the slot moves. With the default
        // 0.1 s, it is halfway after 0.05 s.
        bottomWorld = retractStartPos + (topWorld - retractStartPos) * u;
        if (u >= 1.f) {
            retractFinished = true;
            Despawn();
            // The thread may already be back in the pool, so nothing more may be placed or shown.
            return;
        }
    }
    PlacePoints();
    // Comes after PlacePoints, so the renderer is switched on only when the spline has this
    // frame's points to offer.
    if (_firstFrame) {
        _firstFrame = false;
        if (platform::MeshRenderer* renderer = mr.Get()) renderer->SetEnabled(true);
    }
}
