#pragma once
// One ruvi thread: a tube along a five-point spline from a tapped piece on the model up to its slot.
// It grows from the piece to the slot (spawnDuration), then its lower end winds over the piece's
// baked rings as the piece dissolves, always crossing to the far side of the next ring, while the
// thread sags and sways; when the dissolve is done the end flies up to the top (retractDuration)
// and the thread goes back to its controller's pool.
//
// The slot is drawn by the orthographic camera, the model by the perspective one: the top of the
// thread is where the perspective ray through the slot's screen point meets a horizontal plane.
#include <array>
#include <memory>
#include <span>
#include <vector>

#include "framework/kit/PoolManager.h"
#include "gameplay/model/RopeRingBakeData.h"
#include "gameplay/model/RuviColor.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/render/Geometry.h"
#include "platform/render/Material.h"
#include "platform/splines/SplineComputer.h"

namespace platform {
class Camera;
class Material;
class MeshRenderer;
class SplineMesh;
}  // namespace platform
class RuviPart;
class Slot;

class Rope : public platform::Behaviour, public IPoolable {
  public:
    static constexpr int defaultNumPoint = 5;
    static constexpr float epsilon = 0.0001f;
    // The thread template the controller uses when the scene sets none.
    static constexpr const char* TemplateKey = "RuviRope";
    // Half the width of the template's tube at thickness 1.
    static constexpr float TubeRadius = 0.01f;
    // Registers the thread template (spline, one-channel tube, renderer, this component) once.
    static void RegisterTemplate();

    // ---- drawing parts (set by the template) ----
    platform::Ref<platform::SplineComputer> spline;
    platform::Ref<platform::SplineMesh> _splineMesh;
    platform::Ref<platform::MeshRenderer> mr;

    // ---- what the thread joins ----
    platform::Ref<RuviPart> ruviPart;
    platform::Ref<Slot> slot;
    // The colour the thread was asked for (None: the piece's own) and whether it played its sound.
    RuviColor askedColor = RuviColor::None;
    bool hasSound = false;

    // ---- copied from the controller at start ----
    platform::Plane ropePlane{platform::Vector3(0, 1, 0), platform::Vector3(0, 3.5f, 0)};
    platform::Ref<platform::Camera> orthoCam;
    platform::Ref<platform::Camera> perspectiveCam;
    float sagAmount = 0.8f;
    float swayAmplitude = 0.5f;
    float swayFrequency = 20.f;
    float retractDuration = 0.1f;

    // Thickness to a box slot and to a waiting slot.
    float normalSize = 2.f;
    float biggerSize = 2.5f;

    // ---- state ----
    int ringSampleCount = 0;
    platform::Vector3 bottomWorld{0.f};
    platform::Vector3 lastBottomLocal{0.f};
    platform::Vector3 topWorld{0.f};
    bool isSpawning = false;
    double spawnStartTime = 0.0;
    platform::Vector3 spawnStartWorld{0.f};
    platform::Vector3 spawnEndWorld{0.f};
    float spawnDuration = 0.2f;
    bool isRetracting = false;
    double retractStartTime = 0.0;
    platform::Vector3 retractStartPos{0.f};
    float retractSwayMultiplier = 3.f;
    float retractFrequencyMultiplier = 0.5f;
    bool _firstFrame = false;
    // Set when the end has flown all the way up (the thread then leaves).
    bool retractFinished = false;

    // The rings the lower end walks, in the piece's local space and bake order (none: the thread
    // waits for the next clear).
    const std::vector<RingPoints>& ringPointsLocal() const;

    void Initialize(RuviPart* part, Slot* target, platform::Material* material, platform::Camera* ortho,
                    platform::Camera* perspective, const platform::Plane& plane, float sag, float swayAmp,
                    float swayFreq, float retract, bool withSound);
    // Hand the thread back to the controller (both the same).
    void Despawn();
    void ClearRope() { Despawn(); }
    // Nothing: the prewarm only needs the thread made and woken once.
    void PrewarmDummy() {}

    // Taken: under the pool manager's root container, active. Released: inactive.
    void OnSpawned() override;
    void OnDespawned() override;

    void Update() override;
    void OnDestroy() override;

    // The thickness of a thread to the slot: biggerSize to a waiting slot, else normalSize.
    float ThicknessFor(const Slot* target) const;
    // The point with the largest squared distance from the reference (the first on ties); the
    // reference for an empty list.
    static platform::Vector3 PickFarthest(const std::vector<platform::Vector3>& points,
                                          const platform::Vector3& reference);
    // The lower end (piece space) at dissolve progress p in (0, 1], coming from `last`: between
    // ring floor((1 - p) * n) and the next one (n = rings - 1), each time the far point.
    static platform::Vector3 BottomLocalAt(const std::vector<RingPoints>& rings, const platform::Vector3& last,
                                           float p);
    // The top of a thread to the slot: the perspective ray through the slot anchor's screen point
    // (as the orthographic camera sees it) meeting the plane; the anchor itself without both
    // cameras, for a ray parallel to the plane or a meeting behind the camera.
    static platform::Vector3 ComputeTopWorld(const Slot* target, const platform::Camera* ortho,
                                             const platform::Camera* perspective, const platform::Plane& plane);
    // The same from the anchor's world position, both cameras alive.
    static platform::Vector3 TopFromAnchor(const platform::Vector3& anchor, const platform::Camera& ortho,
                                           const platform::Camera& perspective, const platform::Plane& plane);
    // An inner spline point at t in (0, 1) between top and bottom: dropped by the sag and swayed
    // sideways by a wave that grows as the piece dissolves and flares while retracting.
    platform::Vector3 ComputeSagSwayPoint(float t, const platform::Vector3& top, const platform::Vector3& bottom,
                                          float p) const;

  private:
    // What the inner points of one frame share: the span from top to bottom, its sideways
    // direction, the sag, the wave's time phase and its swing (fade times amplitude).
    struct SwayFrame {
        platform::Vector3 top{0.f};
        platform::Vector3 d{0.f};
        platform::Vector3 side{0.f};
        platform::Vector3 sag{0.f};
        double phase = 0.0;
        float swing = 0.f;
    };
    // What a frame's sway depends on: the ends, the dissolve progress, the time and the settings.
    struct SwayInputs {
        platform::Vector3 top{0.f};
        platform::Vector3 bottom{0.f};
        float p = 0.f;
        double now = 0.0;
        bool retracting = false;
        double retractStartTime = 0.0;
        float retractDuration = 0.f;
        float swayAmplitude = 0.f;
        float retractSwayMultiplier = 0.f;
        float swayFrequency = 0.f;
        float retractFrequencyMultiplier = 0.f;
        float sagAmount = 0.f;
    };
    SwayInputs SwayInputsAt(const platform::Vector3& top, const platform::Vector3& bottom, float p) const;
    static SwayFrame SwayFrameOf(const SwayInputs& in);
    static platform::Vector3 SagSwayPointIn(const SwayFrame& frame, float t);
    void PlacePoints();
    // ComputeTopWorld for the thread's own slot and cameras, answered again while the anchor, both
    // cameras' views and the plane are as they were (the slot rarely moves, the cameras less).
    platform::Vector3 FollowTop(const Slot* target);
    struct TopMemo {
        const platform::Camera* ortho = nullptr;
        const platform::Camera* perspective = nullptr;
        uint64_t orthoStamp = 0, perspectiveStamp = 0;
        platform::Vector3 anchor{0.f};
        platform::Plane plane;
        platform::Vector3 top{0.f};
    };
    TopMemo topMemo_;
    void WritePlacedPoints(std::span<platform::SplinePoint> out) const;
    // What the spline's points are written from when it is next read (see PlacePoints).
    SwayInputs placed_;
    std::shared_ptr<const RopeRingBakeData> bake_;
    std::array<platform::SplinePoint, defaultNumPoint> cachedPoints;
};
