#pragma once
// The booster manager of the play scene: it decides whether a booster can be used, applies it to
// the waiting area, the open boxes, the pieces on the model and the temporary box, counts each use
// for analytics and starts the effects. One lock serialises every booster: while it is set, further
// uses return at once and the puzzle and the booster buttons ignore taps. Every booster sets it at
// its start and clears it on every way it ends; Reset (each level load) clears it too.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "gameplay/model/RuviColor.h"
#include "gameplay/boosters/BoosterRules.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "platform/tween/Tween.h"
#include "player_data/record/GameDataRecords.h"
#include "ui_kit/audio/EnumAudio.h"

namespace platform {
class Camera;
}
class Box;
class BroomSweep;
class Hammer;
class RuviGhost;
class RuviPart;
class RuviPartInfo;
class Scissors;
class ScissorsLong;
class Slot;

// ---- includes: knit picker ----
#include <array>
#include <limits>
#include <optional>
#include <span>

#include "level_flow/boosters/KnitPickerDebugOverlay.h"
#include "platform/physics/Collider.h"
#include "platform/render/Geometry.h"

namespace platform {
class Renderer;
}
class KnitPickerAnim;
class ModelDragRotate;
// ---- end includes: knit picker ----
// ---- includes: paint brush ----
#include <memory>
#include <optional>

class PaintBrushSweep;
// ---- end includes: paint brush ----

class BoosterManager : public platform::Behaviour {
  public:
    static BoosterManager* Instance() { return instance_.Get(); }

    // Told of every booster use once the use is counted (the amount used), for the live-ops that
    // count them; filled at boot by such a feature, empty without one.
    static inline std::function<void(int32_t amount)> onBoosterUsed;

    // ---- settings (times in seconds) ----
    // Shows the boxes; its right direction places the temporary box's entry and exit.
    platform::Ref<platform::Camera> boxCamera;
    // The temporary box (an interface rectangle); hidden when the manager is created.
    platform::Ref<platform::Transform> tempBoxContainer;
    platform::Ref<BroomSweep> broomSweep;
    float postSweepDelay = 0.1f;      // from the broom's start to the temporary box's entry
    float cleanGhostFlyDelay = 0.08f;  // between two ghosts leaving for the temporary box
    float jumpDuration = 0.1f;         // each half of the temporary box's bounce
    platform::Ref<Hammer> hammer;
    float hammerDelay = 0.25f;  // from the hammer's start to the new waiting slot
    platform::Ref<Scissors> scissors;
    platform::Ref<ScissorsLong> scissorsLong;
    float scissorsDelay = 0.25f;           // from the scissors' start to the first pull
    float scissorsNewLockTimeout = 5.f;    // longest wait of the new scissors before the lock clears

    // ---- run state ----
    // The booster lock.
    bool isLockByUsingBooster = false;
    bool IsLockByUsingBooster() const { return isLockByUsingBooster; }
    // One line about the last new-scissors, knit-picker or paint-brush use (developer panel).
    std::string LastBoosterDebugInfo;
    // Pieces the broom took out of the waiting area into the temporary box, in arrival order.
    std::vector<platform::Ref<RuviPart>> _tempParts;
    // Ghosts made by the broom and not yet sent off.
    std::vector<platform::Ref<RuviGhost>> _activeGhosts;
    // While true no waiting piece moves into a box and new boxes defer their held-piece refill.
    bool IsPaintBrushFreezingRefill = false;
    // World position of the temporary box: its rest position once the layout has placed it.
    platform::Vector3 tempBoxPosition{0, 0, 0};
    platform::Vector3 _tempBoxOriginalPos{0, 0, 0};
    platform::Vector3 _tempBoxOriginalScale{1, 1, 1};
    platform::Tween _tempBoxPulseTween;
    bool _scissorsNewAnimDone = false;
    // Each new-scissors use and each Reset add 1: a completion or routine of an older run never
    // touches the state of a newer one.
    int32_t _scissorsNewRun = 0;

    // ---- checks ----
    // With showTooltip a refusal shows its tooltip for 3 s.
    bool CanUseBooster(BoosterType type, bool showTooltip);
    // The new scissors' check for MagicBox while they are in force, else CanUseBooster.
    bool CanUsePlayerBooster(BoosterType type, bool showTooltip);
    // Some open box has a colour with a piece on the model.
    bool CanUseScissorsNew(bool showTooltip);

    // ---- uses (each returns at once while the lock is set) ----
    // isRevive: not counted for analytics (the continue popup's broom). animationCount matters
    // only for MagicBox (the old scissors' cut count; 0 plays no cut).
    void UseBooster(BoosterType type, bool isRevive, int32_t animationCount);
    // The player's use: MagicBox under the new scissors runs them, else UseBooster(type, false, 1).
    // The stock is the caller's.
    void UsePlayerBooster(BoosterType type);
    void UseScissorsNew();

    // ---- shared with the knit picker and the paint brush ----
    // Moves the piece off the model into the slot (rope, dissolve, counters); false when no part
    // object exists or can be made for it.
    bool TryPullInfoIntoSlot(RuviPartInfo* piece, Slot* slot);
    // A piece of the colour of the smallest positive priority (random among ties), or none.
    RuviPartInfo* PickRuviOnModel(RuviColor color);
    // The gesture hub's touch and mouse input; nothing without a hub.
    void SetPlayerInputEnabled(bool enabled);
    // Attaches, configures or removes the knit picker's developer overlay on this object.
    void ApplyKnitPickerDebug();
    // The open boxes as the rules see them (Id: index in `boxes`).
    std::vector<BoosterRules::BoxCandidate> ToCandidates(const std::vector<Box*>& boxes) const;

    // ---- temporary box ----
    const std::vector<platform::Ref<RuviPart>>& GetTempParts() const { return _tempParts; }
    // Takes the piece out of the temporary box; the box leaves 0.3 s after its last piece went.
    void RemoveTempPart(RuviPart* part);
    // Ends the paint brush's freeze: waiting pieces move, deferred box refills run, then the level
    // manager re-checks its lose rule when no box is being processed.
    void ReleasePaintBrushFreeze();
    // Called by the layout once the waiting area is placed: the broom moves to its height (x and z
    // kept); the temporary box's position becomes its rest position.
    void InitPositionBroomSweep(float y);
    void SetTempBoxOriginalPosition();

    // Each level load: stops every routine and delayed sound, makes older new-scissors runs stale,
    // clears the lock and the freeze, empties the temporary box and hides it and the effects.
    void Reset();

    void Awake() override;
    void OnDestroy() override;

    // ---- knit picker ----
    // Candidate turns of the view search, ray samples on the target's surface, and the share of
    // the samples within which two views count as equally visible.
    static constexpr int32_t KnitPickerViewSamples = 64;
    static constexpr int32_t KnitPickerSurfaceSamples = 48;
    static constexpr float KnitPickerVisibleTolerance = 0.1f;
    // Hits one knit-picker ray can see; hits beyond are dropped.
    static constexpr int32_t KnitPickerHitCapacity = 32;

    float knitPickerDelay = 0.25f;  // wait before the pull when no animation runs
    platform::Ref<KnitPickerAnim> knitPickerAnim;
    float knitPickerPullTimeout = 3.f;  // longest wait for the pull moment, and again for the end
    float knitPickerSoundDelay = 0.f;   // the sound after the animation starts
    float knitPickerRotateDuration = 0.4f;  // the model's turn; 0 or less turns nothing
    float knitPickerScreenMargin = 0.15f;   // viewport margin of the aim (clamped to 0..0.49)
    float knitPickerTransparentDelay = 0.f;  // from the turn's start to the occluders' fade
    bool showKnitPickerDebug = false;        // attach the developer overlay

    // One candidate turn of the model. Occluders is the largest int while the view has no aim.
    struct KnitPickerView {
        platform::Quaternion Delta{1, 0, 0, 0};  // applied to the model about its root
        platform::Vector3 Aim{0, 0, 0};          // on the target, in the model's current world frame
        platform::Vector3 AimViewport{0, 0, 0};  // the aim's viewport point after the turn
        int32_t Occluders = std::numeric_limits<int32_t>::max();
        int32_t Visible = 0;  // surface samples seen with nothing in front
        float Angle = 0.f;    // degrees of the turn
        bool AtCenter = false;
        bool HasAim() const { return Occluders != std::numeric_limits<int32_t>::max(); }
    };

    // The camera and the ray casts the knit picker aims with: the scene's main camera and physics
    // unless a test or a tool sets `knitPickerSpace`.
    class KnitPickerSpace {
      public:
        virtual ~KnitPickerSpace() = default;
        virtual bool HasCamera() const = 0;
        virtual platform::Vector3 CameraPosition() const = 0;
        virtual platform::Vector3 CameraForward() const = 0;
        virtual bool Orthographic() const = 0;
        virtual platform::Vector3 WorldToViewportPoint(platform::Vector3 world) const = 0;
        virtual platform::Vector3 ViewportToScreenPoint(platform::Vector3 viewport) const = 0;
        virtual platform::Vector3 ScreenToViewportPoint(platform::Vector3 screen) const = 0;
        virtual platform::Ray ScreenPointToRay(platform::Vector3 screen) const = 0;
        // Every collider the ray meets within the distance, unsorted, at most hits.size().
        virtual int RaycastAll(const platform::Ray& ray, float maxDistance,
                               std::span<platform::RaycastHit> hits) const = 0;
        // That collider alone.
        virtual bool RaycastCollider(const platform::Collider& collider, const platform::Ray& ray,
                                     float maxDistance, platform::RaycastHit& hit) const = 0;
    };
    KnitPickerSpace* knitPickerSpace = nullptr;
    // `knitPickerSpace`, else the scene's (its camera looked up now).
    KnitPickerSpace& KnitPickerCamera();

    // The target: the best ranked open box with a piece of its colour on the model and a free slot
    // for it, and its piece nearest the camera. With a record, also the report lines for the
    // developer overlay (none are made without one).
    bool TryFindKnitPickerTarget(Box*& box, RuviPartInfo*& piece,
                                 KnitPickerDebugOverlay::SelectionRecord* report = nullptr);
    // The piece is on the model in the box's colour, the box still open with a free slot for it.
    bool IsKnitPickerTargetValid(const Box* box, const RuviPartInfo* piece) const;
    // Sets the lock, turns gesture input off and starts the run.
    void UseBoosterKnitPicker();
    // For the tutorial watches and the hint pulse.
    bool HasKnitPickerHintSituation() const;
    bool HasKnitPickerHintPulseSituation() const;
    // The first enabled, active renderer of the piece or of its nearest on-model ancestors.
    platform::Renderer* FindVisibleRenderer(const RuviPartInfo* piece) const;
    // The viewport point moved onto the renderer's collider when it misses it (its depth kept).
    platform::Vector3 SnapToMesh(KnitPickerSpace& camera, const platform::Renderer& renderer,
                                 platform::Vector3 viewport) const;

    // The steps of the aim, callable on their own (the developer overlay, tests).
    RuviPartInfo* PickKnitPickerRuvi(RuviColor color, KnitPickerDebugOverlay::SelectionRecord* report = nullptr);
    // View depth of the centre of the piece's visible renderer; the largest float when unseen.
    float KnitPickerViewDepth(KnitPickerSpace& camera, const RuviPartInfo* piece) const;
    bool TryFindKnitPickerView(KnitPickerSpace& camera, platform::Vector3 pivot, const platform::Bounds& bounds,
                               const platform::Collider& target, std::span<const platform::Vector3> samples,
                               KnitPickerView& best);
    KnitPickerView EvaluateKnitPickerView(KnitPickerSpace& camera, platform::Quaternion delta,
                                          platform::Vector3 pivot, const platform::Bounds& bounds,
                                          const platform::Collider& target,
                                          std::span<const platform::Vector3> samples);
    // Distinct ruvi pieces in front of the target's nearest hit on the ray; -1 when the target is
    // not among the first 32 hits.
    int32_t CastToKnitPickerTarget(KnitPickerSpace& camera, const platform::Ray& ray, float maxDistance,
                                   const platform::Collider& target, platform::RaycastHit* targetHit = nullptr);
    static bool IsBetterKnitPickerView(const KnitPickerView& candidate, const KnitPickerView& best,
                                       int32_t tolerance);
    // Hit points of rays cast at the collider from 48 directions around the bounds.
    std::span<const platform::Vector3> SampleKnitPickerSurface(KnitPickerSpace& camera, const platform::Bounds& bounds,
                                                               const platform::Collider& target);
    // The pieces to make transparent for the piece, in order, without repeats, each with why; the
    // aiming ray's verdict goes to the debug record.
    struct KnitPickerOccluder {
        RuviPart* part = nullptr;
        const char* reason = "";
    };
    std::vector<KnitPickerOccluder> FindKnitPickerOccluders(const RuviPartInfo* piece);
    // Where the last turn left the aim, in the model root's space.
    const std::optional<platform::Vector3>& KnitPickerAimLocal() const { return _knitPickerAimLocal; }
    // ---- end knit picker ----

    // ---- paint brush ----
    // Longest wait, in seconds, for boxes that are being closed or replaced when the brush starts.
    float paintBrushBoxWaitTimeout = 5.f;
    // The brush effect; when empty, GetOrCreatePaintBrushSweep makes one on first use.
    platform::Ref<PaintBrushSweep> paintBrushSweep;
    // The brush's model in the level scene; may be empty.
    platform::Ref<platform::GameObject> paintBrushModel;

    // One plan and the board it was made on: the waiting slots that were filled and the open boxes
    // (indexed by the plan's box ids).
    struct PaintBrushContext {
        BoosterRules::PaintBrushPlan Plan;
        std::vector<platform::Ref<Slot>> WaitingSlots;
        std::vector<platform::Ref<Box>> OpenBoxes;
    };
    // One thing the sweep repaints on screen. GetSweepPosition: where it is in the sweep's space
    // now, none while it cannot be seen; Apply: the visible change only (the commit changes the
    // puzzle); ClosestT: where on the path the brush passes nearest.
    struct PaintTarget {
        std::function<std::optional<platform::Vector2>()> GetSweepPosition;
        std::function<void()> Apply;
        float ClosestT = 0.f;
        bool Done = false;
    };

    // More than one colour among the exposed outer pieces (there must be one of a normal colour),
    // the filled waiting slots and the open boxes.
    bool CanUsePaintBrush();
    // Starts the run; the caller has set the lock, which the run clears on every way it ends.
    void UseBoosterPaintBrush();
    // The run: freeze, plan, appear, wait for processing boxes (bounded), re-plan when the board
    // moved, sweep, commit, release.
    platform::Routine ProcessPaintBrush();
    // The plan of the board as it is now; none when nothing can be painted.
    std::optional<PaintBrushContext> PlanPaintBrushUse();
    // The board is settled and waits for a paint brush (one waiting slot left, no piece of an open
    // box's colour waiting or exposed).
    bool HasPaintBrushHintSituation();
    // paintBrushSweep, else one made under the level's booster container; none without one.
    PaintBrushSweep* GetOrCreatePaintBrushSweep();
    // The targets of a context: waiting slots, repainted boxes, then the other repainted pieces.
    std::vector<PaintTarget> BuildPaintTargets(const PaintBrushContext& context);
    // One sweep tick at path parameter t with the brush at `brush`: applies every target not yet
    // done that lies within `radius` of the brush or whose ClosestT the brush has passed.
    static void TickPaintTargets(std::vector<PaintTarget>& targets, float t, platform::Vector2 brush, float radius);
    // ---- end paint brush ----

  private:
    static inline platform::Ref<BoosterManager> instance_;

    // Seconds the temporary box takes to slide in or out, and its slide distance along the box
    // camera's right direction.
    static constexpr float kTempBoxSlideDuration = 0.4f;
    static constexpr float kTempBoxSlideDistance = 2.f;
    // Longest wait for an effect's or a flight's completion before the booster settles anyway: a
    // destroyed effect or ghost never reports, and the lock must not stay set for the level.
    static constexpr float kCompletionBound = 5.f;

    void CountUse(BoosterType type);
    void PlaySoundDelayed(EnumAudio audio, float delay);
    platform::Routine DelayedSoundRoutine(EnumAudio audio, float delay);
    void PlaySound(EnumAudio audio);
    void ShowTooltip(const std::string& text);

    // Hammer.
    void UseBoosterAddSlot();
    void OnHammerComplete();
    platform::Routine HammerRoutine(int32_t resetRun);

    // Broom and the temporary box.
    void UseBoosterClean(bool isRevive);
    platform::Routine CleanRoutine(bool isRevive);
    void MoveWaitingPartsToTempBox();
    platform::Routine FlyGhostsRoutine(std::function<void()> onComplete);
    platform::Routine BroomVibrationRoutine();
    void OnCleanComplete();
    void BounceTempBox();
    void StopTempBoxBounce();
    platform::Vector3 TempBoxOffScreenPosition() const;
    platform::Routine TempBoxExitRoutine();

    // Scissors.
    void UseBoosterMagicBox(int32_t animationCount);
    platform::Routine ProcessMagicBoxAfterAnim(platform::Ref<Box> box, RuviColor color, int32_t missing);
    void RunScissorsAnimation(int32_t count, std::function<void()> onComplete);
    platform::Routine ScissorsNewRoutine(std::vector<std::pair<platform::Ref<Box>, RuviColor>> snapshot,
                                         int32_t run);
    // The part object of the piece, spawned for it when it has none; none when neither works.
    RuviPart* ResolvePart(RuviPartInfo* piece) const;

    // Reset adds 1: effect completions that outlive a level load never clear a newer lock.
    int32_t resetRun_ = 0;
    bool tempBoxScaleKnown_ = false;
    bool tempBoxRestKnown_ = false;
    platform::Tween tempBoxMoveTween_;
    platform::RoutineHandle tempBoxExit_;

    // ---- private: knit picker ----
    class SceneKnitPickerSpace final : public KnitPickerSpace {
      public:
        platform::Camera* camera = nullptr;  // looked up afresh for every use
        bool HasCamera() const override { return camera != nullptr; }
        platform::Vector3 CameraPosition() const override;
        platform::Vector3 CameraForward() const override;
        bool Orthographic() const override;
        platform::Vector3 WorldToViewportPoint(platform::Vector3 world) const override;
        platform::Vector3 ViewportToScreenPoint(platform::Vector3 viewport) const override;
        platform::Vector3 ScreenToViewportPoint(platform::Vector3 screen) const override;
        platform::Ray ScreenPointToRay(platform::Vector3 screen) const override;
        int RaycastAll(const platform::Ray& ray, float maxDistance,
                       std::span<platform::RaycastHit> hits) const override;
        bool RaycastCollider(const platform::Collider& collider, const platform::Ray& ray, float maxDistance,
                             platform::RaycastHit& hit) const override;
    };
    struct KnitPickerRun;

    platform::Routine ProcessKnitPicker();
    platform::Routine RotateModelToFaceKnitPickerTarget(const RuviPartInfo* piece);
    platform::Routine KnitPickerOccluderRoutine(const RuviPartInfo* piece, float delay);
    bool TryGetKnitPickerAnimPosition(const RuviPartInfo* piece, platform::Vector3& world);
    bool GetKnitPickerAimViewport(KnitPickerSpace& camera, platform::Vector3& viewport) const;
    // Undoes what a run changed; safe to call more than once.
    void RestoreKnitPickerRun();
    // "Red p=3 L2": the piece as the report and the logs name it.
    std::string DescribeKnitPickerPiece(const RuviPartInfo* piece) const;

    SceneKnitPickerSpace sceneKnitPickerSpace_;
    std::optional<platform::Vector3> _knitPickerAimLocal;
    std::array<platform::RaycastHit, KnitPickerHitCapacity> _knitPickerHits{};
    // Distinct pieces of one ray (reused; it never holds more than the hit buffer).
    std::vector<const RuviPart*> _knitPickerOccluderSet;
    std::array<platform::Vector3, KnitPickerSurfaceSamples> _knitPickerSamples{};
    // Scratch of the piece pick: the tied pieces and their depths.
    std::vector<RuviPartInfo*> _knitPickerTied;
    std::vector<float> _knitPickerDepths;
    // What the running run changed, for its restore.
    std::vector<platform::Ref<RuviPart>> _knitPickerOccluders;
    platform::Ref<RuviPart> _knitPickerPreShown;
    // The pre-shown object goes hidden again at the restore (not when its piece was the one pulled).
    bool _knitPickerHidePreShown = false;
    platform::Ref<ModelDragRotate> _knitPickerRotate;
    bool _knitPickerRestoreAuto = false;
    bool _knitPickerRunning = false;
    platform::RoutineHandle _knitPickerOccluderRoutine;
    // ---- end private: knit picker ----

    // ---- private: paint brush ----
    // Bound on the wait for the sweep's end: a sweep that never ends must not hold the lock.
    static constexpr float kPaintBrushSweepBound = 10.f;
    platform::Routine PlayPaintBrushSweep(std::shared_ptr<const PaintBrushContext> context, bool shown);
    void CommitPaintBrush(const PaintBrushContext& context);
    bool IsPaintBrushSettled() const;
    bool IsPaintBrushHintSituation() const;
    static void PunchPaintTarget(platform::Transform* target);
    // ---- end private: paint brush ----
};
