// The knit picker: the choice of its box and piece, the turn of the model that shows the piece to
// the camera, the occluders made transparent, the aim of its animation, the run from the tap to
// the release of the lock, and the hint situations the booster tutorials watch.
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "level_flow/boosters/KnitPickerDebugOverlay.h"
#include "gameplay/level/GameManager.h"
#include "gameplay/model/LevelRuviInfoHolder.h"
#include "gameplay/model/ModelDragRotate.h"
#include "gameplay/model/RuviPart.h"
#include "gameplay/model/RuviPartInfo.h"
#include "gameplay/model/RuviPartLayerSpawner.h"
#include "gameplay/model/ScreenMeshAnchor.h"
#include "gameplay/play_area/Box.h"
#include "gameplay/play_area/BoxManager.h"
#include "gameplay/play_area/Slot.h"
#include "gameplay/play_area/SlotManager.h"
#include "level_flow/boosters/BoosterManager.h"
#include "level_flow/boosters/KnitPickerAnim.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/text/Format.h"

using platform::Collider;
using platform::Quaternion;
using platform::Ray;
using platform::RaycastHit;
using platform::Vector2;
using platform::Vector3;

namespace {

// Stands for "no usable depth": no camera, no visible renderer, or a centre that is not in front
// of the camera. Being the largest float, it loses to a real depth when the nearest is sought, and
// the selection report tests for this exact value to print "unseen".
constexpr float kFarDepth = std::numeric_limits<float>::max();

void LogBooster(const std::string& text) {
    platform::Debug::Log("[Booster] " + text);
}

// The collider that stands for the renderer's piece in ray casts; none when it is off.
const Collider* EnabledColliderOf(const platform::Renderer& renderer) {
    // Callers take a null result as a reason to skip the step that needs ray casts: no view
    // search, no snap to the mesh, no aiming ray.
    const auto* collider = renderer.GetComponent<Collider>();
    return collider && collider->isActiveAndEnabled() ? collider : nullptr;
}

std::string Fixed2(float value) {
    return platform::Format("{0:0.00}", value);
}

}  // namespace

// ---------------------------------------------------------------- the scene's camera and casts

Vector3 BoosterManager::SceneKnitPickerSpace::CameraPosition() const {
    return camera->transform().position();
}
Vector3 BoosterManager::SceneKnitPickerSpace::CameraForward() const {
    return camera->transform().forward();
}
bool BoosterManager::SceneKnitPickerSpace::Orthographic() const {
    return camera->orthographic();
}
Vector3 BoosterManager::SceneKnitPickerSpace::WorldToViewportPoint(Vector3 world) const {
    return camera->WorldToViewportPoint(world);
}
Vector3 BoosterManager::SceneKnitPickerSpace::ViewportToScreenPoint(Vector3 viewport) const {
    return camera->ViewportToScreenPoint(viewport);
}
Vector3 BoosterManager::SceneKnitPickerSpace::ScreenToViewportPoint(Vector3 screen) const {
    return camera->ScreenToViewportPoint(screen);
}
Ray BoosterManager::SceneKnitPickerSpace::ScreenPointToRay(Vector3 screen) const {
    return camera->ScreenPointToRay(screen);
}
// Hits go into the caller's span and the return value says how many were written. The callers
// compare distances themselves and do not rely on the order of the hits.
int BoosterManager::SceneKnitPickerSpace::RaycastAll(const Ray& ray, float maxDistance,
                                                     std::span<RaycastHit> hits) const {
    return platform::Physics::RaycastNonAlloc(ray, hits, maxDistance);
}
// Tests one collider alone, so pieces standing in front of it do not matter. The surface sampling,
// the snap to the mesh and the aiming ray's hit on the target need exactly that.
bool BoosterManager::SceneKnitPickerSpace::RaycastCollider(const Collider& collider, const Ray& ray,
                                                           float maxDistance, RaycastHit& hit) const {
    return collider.Raycast(ray, hit, maxDistance);
}

// A space set in knitPickerSpace takes precedence over the scene's camera. Otherwise the main
// camera is looked up again on each call, so a camera replaced between two steps of a run is
// picked up. There may be no camera at all, which is why users test HasCamera before they project
// a point.
BoosterManager::KnitPickerSpace& BoosterManager::KnitPickerCamera() {
    if (knitPickerSpace) return *knitPickerSpace;
    sceneKnitPickerSpace_.camera = platform::Camera::main();
    return sceneKnitPickerSpace_;
}

// ---------------------------------------------------------------- target

std::string BoosterManager::DescribeKnitPickerPiece(const RuviPartInfo* piece) const {
    if (!piece) return "none";
    return RuviColorName(piece->Color()) + " p=" + std::to_string(piece->Priority()) + " L" +
           std::to_string(piece->LayerIndex());
}

// Finds the renderer that stands for a piece on the screen. A piece whose own object is not
// spawned or not active is represented by the nearest ancestor that can be seen. The result can
// therefore belong to another part than the piece, and callers that compare parts must allow for
// that.
platform::Renderer* BoosterManager::FindVisibleRenderer(const RuviPartInfo* piece) const {
    const GameManager* gm = GameManager::Instance();
    if (!gm || !piece) return nullptr;
    for (const RuviPartInfo* node = piece; node; node = node->Parent()) {
        // The piece itself, then its ancestors while they are still on the model.
        if (node != piece && node->State() != PartState::OnBoard) break;
        RuviPart* part = nullptr;
        // A node without a spawned part does not end the walk, as an ancestor further out may
        // still have one. An ancestor that is off the board does end it.
        if (!gm->TryGetPartByInfo(node, part) || !part) continue;
        auto* renderer = part->GetComponent<platform::Renderer>();
        if (renderer && renderer->enabled() && renderer->gameObject().activeInHierarchy()) return renderer;
    }
    return nullptr;
}

// Depth is the distance in front of the camera of the centre of the renderer's bounds. The far
// value comes back instead of an error, so a piece that cannot be seen still takes part in the
// choice, as the last in depth.
float BoosterManager::KnitPickerViewDepth(KnitPickerSpace& camera, const RuviPartInfo* piece) const {
    if (!camera.HasCamera()) return kFarDepth;
    const platform::Renderer* renderer = FindVisibleRenderer(piece);
    if (!renderer) return kFarDepth;
    const float depth = camera.WorldToViewportPoint(renderer->bounds().center).z;
    return depth > 0.f ? depth : kFarDepth;
}

// Picks one piece of the colour from those that share the smallest priority on the model, and
// returns null when there is none. Tied pieces are separated by view depth. The tied list and the
// depths live in members that the next call overwrites.
RuviPartInfo* BoosterManager::PickKnitPickerRuvi(RuviColor color, KnitPickerDebugOverlay::SelectionRecord* report) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return nullptr;
    _knitPickerTied = BoosterRules::LowestPriorityOnModel(gm->GetPartInfosOfColor(color));
    RuviPartInfo* picked = nullptr;
    // A lone candidate needs neither camera nor depths, so a target can be found here even when
    // nothing can be projected.
    if (_knitPickerTied.size() == 1) {
        picked = _knitPickerTied.front();
    } else if (!_knitPickerTied.empty()) {
        // Each depth once per pick: the projection walks the piece's ancestors for its renderer.
        KnitPickerSpace& camera = KnitPickerCamera();
        _knitPickerDepths.clear();
        // The depths must stay parallel to the tied list: the entry at index i belongs to the
        // piece at index i. Changing the order of one without the other would give pieces the
        // wrong depths.
        for (const RuviPartInfo* piece : _knitPickerTied) _knitPickerDepths.push_back(KnitPickerViewDepth(camera, piece));
        picked = BoosterRules::PickLowestPriorityFacingCamera(_knitPickerTied, _knitPickerDepths);
    }
    if (report) {
        // A candidate's line starts with the number its mark carries on the screen.
        const std::string mark = picked ? "[" + std::to_string(report->AddMark(picked, true)) + "] " : "  ";
        report->Lines.push_back(mark + RuviColorName(color) + ": picked " + DescribeKnitPickerPiece(picked) + " of " +
                                std::to_string(_knitPickerTied.size()) + " at the smallest priority");
    }
    return picked;
}

// Walks the open boxes in ranked order and takes the first that has a piece of its colour on the
// model, a free slot for it, and a successful pick. With a report the walk goes on to describe the
// remaining boxes, but the target stays the same. On failure both outputs are null.
bool BoosterManager::TryFindKnitPickerTarget(Box*& box, RuviPartInfo*& piece,
                                             KnitPickerDebugOverlay::SelectionRecord* report) {
    box = nullptr;
    piece = nullptr;
    BoxManager* boxes = BoxManager::Instance();
    GameManager* gm = GameManager::Instance();
    SlotManager* slots = SlotManager::Instance();
    if (!boxes || !gm || !slots) {
        if (report) report->Lines.push_back("no box row, level or slot registry");
        return false;
    }
    // This vector must stay unchanged during the walk, because a candidate's Id is used below as
    // an index into it. After sorting, a candidate ranked first with Id 2 still means open[2].
    const std::vector<Box*> open = boxes->GetOpenBoxes();
    const std::vector<BoosterRules::BoxCandidate> ranked = BoosterRules::SortForKnitPicker(ToCandidates(open));

    // Both pointers refer to elements of the ranked vector, which is const and outlives them, so
    // they stay valid until the closing lines of the report.
    const BoosterRules::BoxCandidate* chosen = nullptr;
    const BoosterRules::BoxCandidate* rival = nullptr;  // the first later box that could also take one
    int32_t eligibleCount = 0;
    int32_t rank = 0;
    for (const BoosterRules::BoxCandidate& candidate : ranked) {
        ++rank;
        if (chosen && !report) break;  // the walk past the target only fills the report
        Box* candidateBox = open[static_cast<size_t>(candidate.Id)];
        // Priorities of pieces on the model start at 1. A smaller value means there is no piece to
        // pull, and the slot lookup below is then skipped.
        const bool hasPiece = candidate.MinPriority >= 1;
        const bool hasSlot = hasPiece && slots->GetNextAvailableSlotInBox(candidate.Color, candidateBox) != nullptr;
        std::string decision;
        if (!hasPiece) {
            decision = "passed over: no piece of its colour on the model";
        } else if (!hasSlot) {
            decision = "passed over: no free slot for its colour";
        } else if (chosen) {
            ++eligibleCount;
            if (!rival) rival = &candidate;
            decision = "ranked after";
        } else if (RuviPartInfo* picked = PickKnitPickerRuvi(candidate.Color, report)) {
            // Reached once a pick has succeeded. Later boxes go into the branch above, which makes
            // no pick and so draws nothing from the random. A null pick leaves chosen empty, and
            // the next ranked box gets its turn.
            ++eligibleCount;
            chosen = &candidate;
            box = candidateBox;
            piece = picked;
            decision = "chosen";
        } else {
            decision = "passed over: no piece picked";
        }
        if (report) {
            // The pieces are listed afresh here instead of reading the member list, which holds
            // the result of the last pick and may belong to another colour.
            const size_t tied = hasPiece ? BoosterRules::LowestPriorityOnModel(gm->GetPartInfosOfColor(candidate.Color)).size() : 0;
            report->Lines.push_back("#" + std::to_string(rank) + " " + RuviColorName(candidate.Color) + " " +
                                    std::to_string(candidate.FilledCount) + "/" +
                                    std::to_string(BoosterRules::BoxSlotCount) + " minP=" +
                                    std::to_string(candidate.MinPriority) + " x" + std::to_string(tied) +
                                    " x=" + Fixed2(candidate.PositionX) + " " + decision);
            // Other colours are described, not picked: a pick draws from the seeded random, and
            // the report must not change play.
            if (hasPiece && &candidate != chosen) {
                KnitPickerSpace& camera = KnitPickerCamera();
                float nearest = kFarDepth;
                const RuviPartInfo* nearestPiece = nullptr;
                for (const RuviPartInfo* other : BoosterRules::LowestPriorityOnModel(gm->GetPartInfosOfColor(candidate.Color))) {
                    const float depth = KnitPickerViewDepth(camera, other);
                    // The first piece is accepted even at the far depth, so a box whose pieces are
                    // all unseen still gets a mark. With depths 7, 5, 5 the second piece is kept,
                    // since an equal depth does not replace it.
                    if (!nearestPiece || depth < nearest) {
                        nearest = depth;
                        nearestPiece = other;
                    }
                }
                // The nearest of its smallest-priority pieces stands for the box on the screen.
                const std::string mark =
                    nearestPiece ? "[" + std::to_string(report->AddMark(nearestPiece, false)) + "] " : "  ";
                report->Lines.push_back(mark + RuviColorName(candidate.Color) + ": " + std::to_string(tied) +
                                        " at p=" + std::to_string(candidate.MinPriority) + ", nearest depth " +
                                        (nearest == kFarDepth ? std::string("unseen") : Fixed2(nearest)));
            }
        }
    }
    // The closing line names the first difference between the target and its rival, in ranking
    // order: filled count, then smallest priority, then position. A box with 2 filled beats one
    // with 1; at equal fill, a smallest priority of 3 beats 2; if both are equal, position is
    // given as the reason. Boxes passed over ahead of the target have their reasons on their own
    // lines.
    if (report) {
        if (!chosen) {
            report->Lines.push_back("no box can take a piece");
        } else if (!rival) {
            report->Lines.push_back("the only box that could take a piece");
        } else if (chosen->FilledCount > rival->FilledCount) {
            report->Lines.push_back("beat " + RuviColorName(rival->Color) + ": more filled");
        } else if (chosen->MinPriority > rival->MinPriority) {
            report->Lines.push_back("beat " + RuviColorName(rival->Color) + ": same filled and a deeper smallest priority");
        } else {
            report->Lines.push_back("beat " + RuviColorName(rival->Color) + ": same filled and priority, further left");
        }
    }
    return chosen != nullptr;
}

// Repeats the conditions of the plan after the waits of a run: the piece is still on the model,
// the colours still match, the box is still open and it still has a free slot. A null box, as left
// by a destroyed one, fails here too.
bool BoosterManager::IsKnitPickerTargetValid(const Box* box, const RuviPartInfo* piece) const {
    if (!box || !piece || piece->Priority() <= 0 || piece->Color() != box->BoxColor()) return false;
    const BoxManager* boxes = BoxManager::Instance();
    const SlotManager* slots = SlotManager::Instance();
    if (!boxes || !slots) return false;
    const std::vector<Box*> open = boxes->GetOpenBoxes();
    if (std::find(open.begin(), open.end(), box) == open.end()) return false;
    return slots->GetNextAvailableSlotInBox(piece->Color(), box) != nullptr;
}

// ---------------------------------------------------------------- hints

namespace {

// Collects the fill, the required count and the pieces for the open boxes of normal colours.
// Without a box row or a level the list is empty, and the hint rules are asked about that empty
// list.
std::vector<BoosterRules::HintBoxState> HintBoxes() {
    std::vector<BoosterRules::HintBoxState> states;
    const BoxManager* boxes = BoxManager::Instance();
    const GameManager* gm = GameManager::Instance();
    if (!boxes || !gm) return states;
    for (const Box* box : boxes->GetOpenBoxes()) {
        if (!box || !BoosterRules::IsNormalColor(box->BoxColor())) continue;
        states.push_back({box->FilledSlotCount(), box->RequiredCount(), gm->GetPartInfosOfColor(box->BoxColor())});
    }
    return states;
}

}  // namespace

bool BoosterManager::HasKnitPickerHintSituation() const {
    return BoosterRules::IsKnitPickerHintSituation(HintBoxes());
}

bool BoosterManager::HasKnitPickerHintPulseSituation() const {
    return BoosterRules::IsKnitPickerHintPulseSituation(HintBoxes());
}

// ---------------------------------------------------------------- view search

int32_t BoosterManager::CastToKnitPickerTarget(KnitPickerSpace& camera, const Ray& ray, float maxDistance,
                                               const Collider& target, RaycastHit* targetHit) {
    // The hit buffer is a member shared by the casts and overwritten by each of them, so a caller
    // must be done with its hits before the next cast. The clamp keeps the loops inside the buffer
    // whatever count comes back.
    const int count = std::clamp(camera.RaycastAll(ray, maxDistance, _knitPickerHits), 0, KnitPickerHitCapacity);
    const RaycastHit* nearest = nullptr;
    for (int i = 0; i < count; ++i) {
        const RaycastHit& hit = _knitPickerHits[static_cast<size_t>(i)];
        // The target can appear more than once among the hits, so its nearest one is kept. What
        // counts as "in front" is measured from there.
        if (hit.collider == &target && (!nearest || hit.distance < nearest->distance)) nearest = &hit;
    }
    // -1 means that the ray does not reach the target, which differs from 0, a clear sight of it.
    // The callers test for a negative result before they use the hit, which is left untouched
    // here.
    if (!nearest) return -1;
    // The set holds at most one ray's hits: reserved once, it never allocates again.
    if (_knitPickerOccluderSet.capacity() < static_cast<size_t>(KnitPickerHitCapacity))
        _knitPickerOccluderSet.reserve(KnitPickerHitCapacity);
    _knitPickerOccluderSet.clear();
    for (int i = 0; i < count; ++i) {
        const RaycastHit& hit = _knitPickerHits[static_cast<size_t>(i)];
        // Counts pieces and not colliders, strictly nearer than the target. With the target at 4,
        // piece A hit at 2 and at 3, and piece B at 5, the result is 1: A is counted once and B
        // lies behind. Colliders without a part are ignored.
        if (hit.collider == &target || !hit.collider || !(hit.distance < nearest->distance)) continue;
        const RuviPart* part = hit.collider->GetComponent<RuviPart>();
        if (!part) continue;
        if (std::find(_knitPickerOccluderSet.begin(), _knitPickerOccluderSet.end(), part) == _knitPickerOccluderSet.end())
            _knitPickerOccluderSet.push_back(part);
    }
    if (targetHit) *targetHit = *nearest;
    return static_cast<int32_t>(_knitPickerOccluderSet.size());
}

// Compares in three steps: fewer occluders, then clearly more visible samples, then the smaller
// turn. With a tolerance of 3, a view with 20 visible samples does not beat one with 18 by that
// alone, and the angle decides; one with 24 does. Because of this slack it is not a strict
// ordering: it serves one pass that keeps a best view and must not be given to a sort.
bool BoosterManager::IsBetterKnitPickerView(const KnitPickerView& candidate, const KnitPickerView& best,
                                            int32_t tolerance) {
    if (candidate.Occluders != best.Occluders) return candidate.Occluders < best.Occluders;
    if (std::abs(candidate.Visible - best.Visible) > tolerance) return candidate.Visible > best.Visible;
    return candidate.Angle < best.Angle;  // an equal angle keeps the earlier view
}

// Finds points on the target's surface by casting inward at the centre of its bounds from
// directions spread over a sphere. Directions that miss the mesh leave no sample, so the span can
// be shorter than the sample count, or empty. It views a member buffer and is valid until the next
// call.
std::span<const Vector3> BoosterManager::SampleKnitPickerSurface(KnitPickerSpace& camera,
                                                                 const platform::Bounds& bounds,
                                                                 const Collider& target) {
    // The half diagonal plus a little puts the ray origins outside the box, and twice that length
    // crosses it completely. Extents of (3, 4, 0) give a length of 5, a reach of 5.1 and rays of
    // 10.2.
    const float reach = glm::length(bounds.extents) + 0.1f;
    size_t count = 0;
    for (int32_t i = 0; i < KnitPickerSurfaceSamples; ++i) {
        const Vector3 d = BoosterRules::FibonacciSphereDirection(i, KnitPickerSurfaceSamples);
        RaycastHit hit;
        if (camera.RaycastCollider(target, Ray(bounds.center + d * reach, -d), 2.f * reach, hit))
            _knitPickerSamples[count++] = hit.point;
    }
    return {_knitPickerSamples.data(), count};
}

// Rates one possible turn without moving the model: where the animation could aim, how many pieces
// stand in front of that aim, and how many surface samples would be in plain sight. The target's
// centre is preferred as the aim, and the samples supply one if the ray to the centre misses the
// mesh. A view without an aim is dropped by the caller.
BoosterManager::KnitPickerView BoosterManager::EvaluateKnitPickerView(KnitPickerSpace& camera, Quaternion delta,
                                                                      Vector3 pivot, const platform::Bounds& bounds,
                                                                      const Collider& target,
                                                                      std::span<const Vector3> samples) {
    KnitPickerView view;
    view.Delta = delta;
    // The model stays; the camera moves by the inverse turn about the pivot instead.
    const Quaternion inverse = glm::inverse(delta);
    // For a pivot at the origin, a camera at (0, 0, -10) and a turn that carries (10, 0, 0) to (0,
    // 0, -10), the moved camera stands at (10, 0, 0). Rays from there meet the unmoved colliders
    // as rays from the real camera would meet the turned ones.
    const Vector3 movedCamera = pivot + inverse * (camera.CameraPosition() - pivot);
    const Vector3 movedForward = inverse * camera.CameraForward();
    const bool orthographic = camera.Orthographic();
    const float margin = BoosterRules::ClampKnitPickerMargin(knitPickerScreenMargin);
    // Projection takes the opposite way to the casts: the point is turned and the real camera
    // projects it. Both describe the same picture, so the viewport position and the ray for one
    // point belong together.
    auto turnedViewport = [&](Vector3 p) { return camera.WorldToViewportPoint(pivot + delta * (p - pivot)); };
    // A perspective camera sees the points from one place. With an orthographic one the rays are
    // parallel, so the origin is found by going back from the point along the view direction by
    // its depth.
    auto originFor = [&](Vector3 p, float depth) { return orthographic ? p - movedForward * depth : movedCamera; };

    const Vector3 centre = bounds.center;
    const Vector3 centreViewport = turnedViewport(centre);
    if (!(centreViewport.z > 0.f)) return view;
    const float extent = glm::length(bounds.extents);
    // The tolerance for treating a hit as the sample itself: 2% of the half diagonal, but at least
    // 0.01. A half diagonal of 5 gives 0.1; one of 0.3 would give 0.006 and gets 0.01.
    const float skin = std::max(0.01f, 0.02f * extent);

    const Vector3 centreOrigin = originFor(centre, centreViewport.z);
    const Vector3 toCentre = centre - centreOrigin;
    // Guards against a camera sitting on the centre, where the ray would have no direction.
    if (glm::dot(toCentre, toCentre) > 1e-8f) {
        RaycastHit hit;
        // The cast goes past the centre by the full diagonal, because the surface may lie behind
        // the centre when the piece is hollow. If the ray passes through a gap and misses the
        // piece, the samples below have to provide the aim.
        const int32_t occluders =
            CastToKnitPickerTarget(camera, Ray(centreOrigin, toCentre), glm::length(toCentre) + 2.f * extent, target, &hit);
        if (occluders >= 0) {
            view.AtCenter = true;
            // When the centre can be hit but would land outside the margin, the whole turn is
            // given up. The samples are not tried as a substitute.
            if (!BoosterRules::IsInsideScreenMargin(centreViewport, margin)) return KnitPickerView{delta};
            // The hit lies on the ray through the centre, so it shares the centre's place on the
            // screen although it is nearer to the camera. That is why the centre's viewport
            // position can be stored with it.
            view.Aim = hit.point;
            view.AimViewport = centreViewport;
            view.Occluders = occluders;
        }
    }

    auto sqrFromCentre = [&](Vector3 viewport) {
        const Vector2 d(viewport.x - centreViewport.x, viewport.y - centreViewport.y);
        return glm::dot(d, d);
    };
    for (const Vector3& sample : samples) {
        const Vector3 viewport = turnedViewport(sample);
        if (!(viewport.z > 0.f)) continue;
        const Vector3 origin = originFor(sample, viewport.z);
        const Vector3 toSample = sample - origin;
        const float distance = glm::length(toSample);
        if (!(distance > 0.f)) continue;
        RaycastHit hit;
        const int32_t occluders = CastToKnitPickerTarget(camera, Ray(origin, toSample), skin + distance, target, &hit);
        // Not hit, or hit well before the sample: the sample lies on the far side of the target.
        if (occluders < 0 || hit.distance < distance - skin) continue;
        // Counted before the margin test and also when the centre is already the aim, because the
        // number measures how openly the piece is shown and not where to aim.
        if (occluders == 0) ++view.Visible;
        if (view.AtCenter || !BoosterRules::IsInsideScreenMargin(viewport, margin)) continue;
        // Among samples inside the margin, fewer occluders win. At an equal number, the one nearer
        // on the screen to the projected centre is taken.
        if (occluders > view.Occluders) continue;
        if (occluders == view.Occluders && !(sqrFromCentre(viewport) < sqrFromCentre(view.AimViewport))) continue;
        view.Aim = sample;
        view.AimViewport = viewport;
        view.Occluders = occluders;
    }
    return view;
}

// Tries the present orientation and then turns that bring evenly spread directions of the model to
// the camera, keeping the best by IsBetterKnitPickerView. The search runs without a pause and
// casts a ray per sample for each turn, so its cost grows with the product of both sample counts.
// When false is returned, best has not been written.
bool BoosterManager::TryFindKnitPickerView(KnitPickerSpace& camera, Vector3 pivot, const platform::Bounds& bounds,
                                           const Collider& target, std::span<const Vector3> samples,
                                           KnitPickerView& best) {
    if (samples.empty() || !camera.HasCamera()) return false;
    const Vector3 toCamera = camera.CameraPosition() - pivot;
    const int32_t tolerance = BoosterRules::KnitPickerVisibleSlack(static_cast<int32_t>(samples.size()));
    bool found = false;
    auto consider = [&](Quaternion delta, float angle) {
        KnitPickerView view = EvaluateKnitPickerView(camera, delta, pivot, bounds, target, samples);
        if (!view.HasAim()) return;
        view.Angle = angle;
        if (!found || IsBetterKnitPickerView(view, best, tolerance)) {
            best = view;
            found = true;
        }
    };
    // The identity turn goes first with angle 0, so another view has to show fewer occluders or
    // clearly more of the piece to replace it.
    consider(Quaternion(1, 0, 0, 0), 0.f);
    for (int32_t i = 0; i < KnitPickerViewSamples; ++i) {
        const Vector3 d = BoosterRules::FibonacciSphereDirection(i, KnitPickerViewSamples);
        consider(BoosterRules::FromToRotation(d, toCamera), BoosterRules::AngleBetween(d, toCamera));
    }
    return found;
}

// Searches for the best view, stores its aim, then turns the model over several frames. The piece
// is read before the first wait and not after it. If the routine leaves before the aim is stored,
// later steps fall back to the piece's centre snapped to the mesh.
platform::Routine BoosterManager::RotateModelToFaceKnitPickerTarget(const RuviPartInfo* piece) {
    _knitPickerAimLocal.reset();
    GameManager* gm = GameManager::Instance();
    LevelRuviInfoHolder* holder = gm ? gm->CurrentLevelHolder() : nullptr;
    KnitPickerSpace& camera = KnitPickerCamera();
    const platform::Renderer* renderer = FindVisibleRenderer(piece);
    const Collider* collider = renderer ? EnabledColliderOf(*renderer) : nullptr;
    // A duration of zero or less switches off the search as well as the turn, so no aim is stored
    // in that case either.
    if (knitPickerRotateDuration <= 0.f || !holder || !camera.HasCamera() || !renderer || !collider) co_return;

    platform::Transform& root = holder->transform();
    const platform::Bounds bounds = renderer->bounds();
    const std::span<const Vector3> samples = SampleKnitPickerSurface(camera, bounds, *collider);
    KnitPickerView view;
    const float margin = BoosterRules::ClampKnitPickerMargin(knitPickerScreenMargin);
    if (!TryFindKnitPickerView(camera, root.position(), bounds, *collider, samples, view)) {
        KnitPickerDebugOverlay::AppendSummary("no angle shows the piece inside the margin " + Fixed2(margin));
        co_return;
    }
    // The aim was found on the model as it stands now, so it must be made local to the root before
    // the root turns. From then on it travels with the model and can be projected at any moment of
    // the turn.
    _knitPickerAimLocal = root.InverseTransformPoint(view.Aim);
    KnitPickerDebugOverlay::AppendSummary(
        "view: angle " + Fixed2(view.Angle) + ", occluders " + std::to_string(view.Occluders) + ", visible " +
        std::to_string(view.Visible) + "/" + std::to_string(samples.size()) + ", aim viewport (" +
        Fixed2(view.AimViewport.x) + ", " + Fixed2(view.AimViewport.y) + "), margin " + Fixed2(margin) + ", " +
        (view.AtCenter ? "centre" : "surface point"));
    // A turn this small would only shake the model; the aim is kept all the same.
    if (view.Angle < 1.f) co_return;

    // The level can go away during the waits below, so the root is held by a reference that is
    // tested after each frame.
    platform::Ref<platform::Transform> target(&root);
    const Quaternion from = root.rotation();
    // The view's turn is expressed in world space, so it is applied on the left of the current
    // rotation. The search used the root's position as pivot, which is why setting the rotation
    // alone is enough.
    const Quaternion to = glm::normalize(view.Delta * from);
    const float duration = knitPickerRotateDuration;
    float t = 0.f;
    for (;;) {
        co_await platform::WaitForNextFrame{};
        if (!target) co_return;
        t += platform::Time::deltaTime();
        // The last step is left to the line after the loop, which sets the exact end rotation.
        // With a duration of 0.4 and frames of 0.15, the turn is eased at 0.15 and 0.30, and at
        // 0.45 the loop ends.
        if (t >= duration) break;
        target->SetRotation(glm::normalize(glm::slerp(from, to, BoosterRules::KnitPickerTurnEase(t / duration))));
    }
    target->SetRotation(to);
}

// ---------------------------------------------------------------- occluders and aim

bool BoosterManager::GetKnitPickerAimViewport(KnitPickerSpace& camera, Vector3& viewport) const {
    const GameManager* gm = GameManager::Instance();
    const LevelRuviInfoHolder* holder = gm ? gm->CurrentLevelHolder() : nullptr;
    // Fails if the view search stored no aim; the output is then left untouched and callers use
    // the centre of the bounds.
    if (!_knitPickerAimLocal || !holder || !camera.HasCamera()) return false;
    const Vector3 point = camera.WorldToViewportPoint(holder->transform().TransformPoint(*_knitPickerAimLocal));
    if (!(point.z > 0.f)) return false;
    viewport = point;
    return true;
}

// Moves a viewport point onto the piece's visible shape, for pieces whose centre lies in a gap of
// the mesh. The point comes back unchanged when there is no collider, no camera or no spot found,
// and its depth is kept in each case.
Vector3 BoosterManager::SnapToMesh(KnitPickerSpace& camera, const platform::Renderer& renderer, Vector3 viewport) const {
    const Collider* collider = EnabledColliderOf(renderer);
    if (!collider || !camera.HasCamera()) return viewport;
    const Vector3 screen = camera.ViewportToScreenPoint(viewport);
    const Vector2 centre(screen.x, screen.y);
    Vector3 corners[8];
    renderer.bounds().GetCorners(corners);
    float radius = 0.f;
    for (const Vector3& corner : corners) {
        const Vector3 p = camera.ViewportToScreenPoint(camera.WorldToViewportPoint(corner));
        // The search radius reaches the farthest projected corner of the bounds. From a centre at
        // (400, 300), a corner at (430, 340) asks for at least 50 pixels.
        radius = std::max(radius, glm::length(Vector2(p.x, p.y) - centre));
    }
    auto hits = [&](Vector2 point) {
        RaycastHit hit;
        return camera.RaycastCollider(*collider, camera.ScreenPointToRay(Vector3(point, 0.f)),
                                      platform::Physics::Infinity, hit);
    };
    Vector2 found;
    if (!ScreenMeshAnchor::TryFindPointOnMesh(centre, radius, hits, found)) return viewport;
    const Vector3 snapped = camera.ScreenToViewportPoint(Vector3(found, screen.z));
    return {snapped.x, snapped.y, viewport.z};
}

// Gathers parts to make transparent from two sources: the outer layers over the piece, and parts
// hit in front of it on the ray through the aim. A part is listed once, with the reason found
// first. If the aiming ray cannot be built or misses, the outer layers are still returned.
std::vector<BoosterManager::KnitPickerOccluder> BoosterManager::FindKnitPickerOccluders(const RuviPartInfo* piece) {
    std::vector<KnitPickerOccluder> occluders;
    GameManager* gm = GameManager::Instance();
    if (!gm || !piece || piece->Priority() <= 0) return occluders;
    auto add = [&](RuviPart* part, const char* reason) {
        if (!part) return;
        if (std::none_of(occluders.begin(), occluders.end(), [&](const KnitPickerOccluder& o) { return o.part == part; }))
            occluders.push_back({part, reason});
    };
    // The outer layers of the same stack first.
    for (const RuviPartInfo* node = piece->Parent(); node && node->State() == PartState::OnBoard; node = node->Parent()) {
        RuviPart* part = nullptr;
        if (gm->TryGetPartByInfo(node, part) && part && part->gameObject().activeInHierarchy())
            add(part, "outer layer of the same coil");
    }
    KnitPickerSpace& camera = KnitPickerCamera();
    const platform::Renderer* renderer = FindVisibleRenderer(piece);
    const Collider* collider = renderer ? EnabledColliderOf(*renderer) : nullptr;
    if (!camera.HasCamera() || !collider) return occluders;
    Vector3 viewport;
    const bool aimed = GetKnitPickerAimViewport(camera, viewport);
    // A collider implies a renderer here, so the test above also covers this access. The snap
    // further down waits until the depth is known to lie in front of the camera.
    if (!aimed) viewport = camera.WorldToViewportPoint(renderer->bounds().center);
    if (!(viewport.z > 0.f)) return occluders;
    if (!aimed) viewport = SnapToMesh(camera, *renderer, viewport);
    const Vector3 aimScreen = camera.ViewportToScreenPoint(viewport);
    const Ray ray = camera.ScreenPointToRay(aimScreen);
    RaycastHit targetHit;
    if (!camera.RaycastCollider(*collider, ray, platform::Physics::Infinity, targetHit)) {
        KnitPickerDebugOverlay::RecordSample(Vector2(aimScreen.x, aimScreen.y), KnitPickerDebugOverlay::SampleResult::Miss);
        return occluders;
    }
    // The visible renderer may belong to an outer layer standing in for the piece. Both that part
    // and the piece's own are left out of the ray's results, so the target does not count as its
    // own obstacle.
    const RuviPart* targetPart = collider->GetComponent<RuviPart>();
    RuviPart* ownPart = nullptr;
    gm->TryGetPartByInfo(piece, ownPart);
    bool blocked = false;
    // The ray is cut at the target's hit, so parts behind it are not returned.
    const int count = std::clamp(camera.RaycastAll(ray, targetHit.distance, _knitPickerHits), 0, KnitPickerHitCapacity);
    for (int i = 0; i < count; ++i) {
        const RaycastHit& hit = _knitPickerHits[static_cast<size_t>(i)];
        RuviPart* part = hit.collider ? hit.collider->GetComponent<RuviPart>() : nullptr;
        if (!part || part == targetPart || part == ownPart) continue;
        blocked = true;
        add(part, "in front on the aiming ray");
    }
    KnitPickerDebugOverlay::RecordSample(Vector2(aimScreen.x, aimScreen.y),
                                         blocked ? KnitPickerDebugOverlay::SampleResult::Blocked
                                                 : KnitPickerDebugOverlay::SampleResult::Clear);
    return occluders;
}

// Carries the aim from the scene camera to the UI camera by way of viewport coordinates, which
// both share. On failure the output is not written and the run uses its plain delay instead.
bool BoosterManager::TryGetKnitPickerAnimPosition(const RuviPartInfo* piece, Vector3& world) {
    KnitPickerSpace& camera = KnitPickerCamera();
    GameManager* gm = GameManager::Instance();
    platform::Camera* ui = gm ? gm->OrthoCam() : nullptr;
    const platform::Renderer* renderer = FindVisibleRenderer(piece);
    KnitPickerAnim* anim = knitPickerAnim.Get();
    if (!camera.HasCamera() || !ui || !renderer || !anim) return false;
    const Vector3 centre = camera.WorldToViewportPoint(renderer->bounds().center);
    if (!(centre.z > 0.f)) return false;
    Vector3 aim;
    if (!GetKnitPickerAimViewport(camera, aim)) aim = SnapToMesh(camera, *renderer, centre);
    // The animation's present depth is kept, so it moves across its own plane in front of the UI
    // camera. An aim at (0.5, 0.7) with the animation at depth 10 gives the viewport point (0.5,
    // 0.7, 10).
    const float depth = ui->WorldToViewportPoint(anim->transform().position()).z;
    world = ui->ViewportToWorldPoint(Vector3(aim.x, aim.y, depth));
    auto screenOf = [&](Vector3 viewport) {
        const Vector3 s = camera.ViewportToScreenPoint(viewport);
        return Vector2(s.x, s.y);
    };
    const Vector3 spawn = ui->WorldToScreenPoint(anim->GetSpawnCenter(world));
    KnitPickerDebugOverlay::RecordAnim(screenOf(centre), screenOf(aim), Vector2(spawn.x, spawn.y));
    return true;
}

platform::Routine BoosterManager::KnitPickerOccluderRoutine(const RuviPartInfo* piece, float delay) {
    // The occluders are looked up after the delay, so they match the model as it then stands. A
    // delay of zero or less means no wait.
    if (delay > 0.f) co_await platform::WaitForSeconds{delay};
    for (const KnitPickerOccluder& occluder : FindKnitPickerOccluders(piece)) {
        RuviPart* part = occluder.part;
        const bool listed = std::any_of(_knitPickerOccluders.begin(), _knitPickerOccluders.end(),
                                        [&](const platform::Ref<RuviPart>& p) { return p.Get() == part; });
        if (listed) continue;
        // Recorded before the material changes, so the restore at the end of the run covers the
        // part. The check above keeps one entry per part and so one change and one restore.
        _knitPickerOccluders.emplace_back(part);
        part->SetTransparent();
        KnitPickerDebugOverlay::RecordOccluder(part, occluder.reason);
    }
}

// ---------------------------------------------------------------- the run

// Shared with the animation's callbacks, which may come after the run was stopped.
struct BoosterManager::KnitPickerRun {
    // Set at the pull moment and again when the animation ends, so ended implies pulled. An
    // animation that finishes without its pull moment does not hold the run until the timeout.
    bool pulled = false;
    bool ended = false;
};

void BoosterManager::UseBoosterKnitPicker() {
    // Lock and input block are set before the start, because the end of the run releases both. Set
    // afterwards, they could outlast a run that is already over.
    isLockByUsingBooster = true;
    SetPlayerInputEnabled(false);
    const platform::RoutineHandle run = StartCoroutine(ProcessKnitPicker());
    if (!run) {
        // The manager's object is inactive, so no routine runs: nothing else would ever lift the
        // lock or give the input back.
        platform::Debug::LogError("[Booster] KnitPicker: the run could not start; the booster is released");
        isLockByUsingBooster = false;
        SetPlayerInputEnabled(true);
    }
}

void BoosterManager::RestoreKnitPickerRun() {
    // Makes the restore happen once per run: a second call finds the flag down and leaves the
    // lock, the input and the model alone.
    if (!_knitPickerRunning) return;
    _knitPickerRunning = false;
    // The routine has to stop before the materials are restored. Left running, it could make parts
    // transparent after the list was cleared, and nothing would bring them back.
    if (_knitPickerOccluderRoutine) StopCoroutine(_knitPickerOccluderRoutine);
    _knitPickerOccluderRoutine = {};
    for (const platform::Ref<RuviPart>& part : _knitPickerOccluders)
        if (RuviPart* p = part.Get()) p->RestoreMaterial();
    _knitPickerOccluders.clear();
    if (RuviPart* shown = _knitPickerPreShown.Get(); shown && _knitPickerHidePreShown) shown->gameObject().SetActive(false);
    _knitPickerPreShown.Reset();
    _knitPickerHidePreShown = false;
    // Auto rotation comes back on if it was on when the run began; a model that stood still by
    // setting stays still.
    if (ModelDragRotate* rotate = _knitPickerRotate.Get(); rotate && _knitPickerRestoreAuto) rotate->EnableAutoRotate(true);
    _knitPickerRotate.Reset();
    _knitPickerRestoreAuto = false;
    _knitPickerAimLocal.reset();
    isLockByUsingBooster = false;
    SetPlayerInputEnabled(true);
}

// Runs the booster from plan to release across many frames. Because the board can change during
// the waits, the planned target is checked again before the pull and a new one is sought if it no
// longer fits.
platform::Routine BoosterManager::ProcessKnitPicker() {
    // Every way out restores what the run changed: its end, and a stop by Reset or by the manager
    // going away (the guard runs when the routine's frame is destroyed). The guard touches no piece
    // node: a level load rebuilds them before it stops the run.
    struct RestoreGuard {
        BoosterManager* self;
        ~RestoreGuard() { self->RestoreKnitPickerRun(); }
    };
    // Must be set before the guard can act, as RestoreKnitPickerRun does nothing while the flag is
    // down.
    _knitPickerRunning = true;
    RestoreGuard guard{this};

    // 1. Plan.
    Box* plannedBoxPtr = nullptr;
    RuviPartInfo* planned = nullptr;
    KnitPickerDebugOverlay::SelectionRecord report;
    TryFindKnitPickerTarget(plannedBoxPtr, planned, &report);
    // The box may be destroyed during the waits, so it is kept by reference and read back as null
    // in that case. The raw pointer is not used after this line.
    const platform::Ref<Box> plannedBox(plannedBoxPtr);
    std::string summary = "no target at the tap";
    if (planned) {
        GameManager* gm = GameManager::Instance();
        RuviPart* part = nullptr;
        if (gm && !gm->TryGetPartByInfo(planned, part)) part = nullptr;
        if (!part)
            if (RuviPartLayerSpawner* spawner = RuviPartLayerSpawner::Instance()) part = spawner->SpawnForInfo(planned);
        bool preShown = false;
        // An inactive object has no visible renderer, so the view search would use an outer layer
        // or find nothing. It is shown for the run and remembered, so that the restore can hide it
        // again.
        if (part && !part->gameObject().activeSelf()) {
            part->gameObject().SetActive(true);
            _knitPickerPreShown = part;
            _knitPickerHidePreShown = true;
            preShown = true;
        }
        summary = "target " + DescribeKnitPickerPiece(planned) + (preShown ? ", its object shown for the run" : "");
    }
    KnitPickerDebugOverlay::BeginRecord(summary);
    KnitPickerDebugOverlay::AppendSelection(report);
    std::string logText = "[Booster] KnitPicker\n" + summary;
    for (const std::string& line : report.Lines) logText += "\n" + line;
    platform::Debug::Log(logText);

    // 2. The model holds still while the knit picker works on it.
    if (GameManager* gm = GameManager::Instance()) {
        if (ModelDragRotate* rotate = gm->GetModelDragRotate()) {
            _knitPickerRotate = rotate;
            // Read before the next line switches it off; the other way round, the restore would
            // find false and leave auto rotation off for good.
            _knitPickerRestoreAuto = rotate->AllowAutoRotate();
            rotate->EnableAutoRotate(false);
        }
    }
    const float turnStart = platform::Time::time();
    _knitPickerAimLocal.reset();

    // 3. Turn the piece to the camera.
    if (planned) co_await RotateModelToFaceKnitPickerTarget(planned);

    // 4. The pieces in front fade once the turn is far enough along.
    if (planned) {
        // The delay counts from the start of the turn, which has been awaited by now. With a delay
        // of 0.5 and a turn of 0.3, 0.2 remain; after a turn of 0.8 the value is negative and the
        // fade does not wait.
        const float remaining = knitPickerTransparentDelay - (platform::Time::time() - turnStart);
        _knitPickerOccluderRoutine = StartCoroutine(KnitPickerOccluderRoutine(planned, remaining));
    }

    // 5. The animation up to its pull moment, or the plain delay.
    const auto run = std::make_shared<KnitPickerRun>();
    bool animated = false;
    Vector3 animAt;
    if (KnitPickerAnim* anim = knitPickerAnim.Get(); anim && planned && TryGetKnitPickerAnimPosition(planned, animAt)) {
        animated = true;
        anim->Play(
            animAt, [run] { run->pulled = true; },
            [run] {
                run->pulled = true;
                run->ended = true;
            });
        PlaySoundDelayed(EnumAudio::booster_knit_picker, knitPickerSoundDelay);
        // The timeout keeps the booster from hanging when the animation does not report its pull
        // moment. The run then goes on to the pull all the same.
        for (float waited = 0.f; !run->pulled && waited < knitPickerPullTimeout;) {
            co_await platform::WaitForNextFrame{};
            waited += platform::Time::deltaTime();
        }
    } else {
        co_await platform::WaitForSeconds{knitPickerDelay};
    }

    // 6. The board may have moved meanwhile.
    Box* box = plannedBox.Get();
    RuviPartInfo* piece = planned;
    bool found = true;
    // The second search overwrites box and piece, so what is pulled can differ from what was
    // shown. The model is not turned again for a replacement.
    if (!planned || !IsKnitPickerTargetValid(box, planned)) {
        KnitPickerDebugOverlay::AppendSummary(planned ? "the planned target became invalid after the delay"
                                                      : "there was no target at the tap");
        KnitPickerDebugOverlay::SelectionRecord again;
        found = TryFindKnitPickerTarget(box, piece, &again);
        KnitPickerDebugOverlay::AppendSelection(again);
        if (!found) {
            LastBoosterDebugInfo = "KnitPicker: không còn box/ruvi phù hợp sau delay";
            LogBooster(LastBoosterDebugInfo);
        }
    }

    // 7. Pull.
    if (found && box && piece) {
        // Read before the pull, since a piece that has left the model no longer has a positive
        // priority and the log line should show the one it was picked with.
        const int32_t priority = piece->Priority();
        SlotManager* slots = SlotManager::Instance();
        Slot* slot = slots ? slots->GetNextAvailableSlotInBox(piece->Color(), box) : nullptr;
        if (slot && TryPullInfoIntoSlot(piece, slot)) {
            // The planned piece's object is now in use for the slot. Hiding it in the restore
            // would make the pulled piece vanish.
            if (piece == planned) _knitPickerHidePreShown = false;
            PlaySound(EnumAudio::knitting);
            LastBoosterDebugInfo = platform::Format("KnitPicker: {0} p={1} L{2} -> box {3} x={4:0.00}",
                                                    RuviColorName(piece->Color()), priority, piece->LayerIndex(),
                                                    RuviColorName(box->BoxColor()), box->transform().position().x);
        } else {
            LastBoosterDebugInfo = "KnitPicker: không lấy được part/slot";
        }
        LogBooster(LastBoosterDebugInfo);
    }

    // 8. The rest of the animation.
    if (animated) {
        // This wait has a timeout of its own, so with a value of 3 seconds both waits together can
        // last about 6. The lock and the input block stay in place until it is over.
        for (float waited = 0.f; !run->ended && waited < knitPickerPullTimeout;) {
            co_await platform::WaitForNextFrame{};
            waited += platform::Time::deltaTime();
        }
    }

    // 9. Restore (the guard does it; the pre-shown object stays when its piece left the model).
    if (planned && planned->Priority() <= 0) _knitPickerHidePreShown = false;
}
