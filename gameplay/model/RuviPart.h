#pragma once
// One piece object of the model: a surface piece of a level template, or a copy made for one of
// its inner layers. It takes taps (pop, then dissolve on the level manager while the next layer
// shows) and holds (a preview of the next layer through the piece).
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "gameplay/model/RopeRingBakeData.h"
#include "gameplay/model/RuviColor.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/render/Material.h"

namespace platform {
class Finger;
class MeshCollider;
class MeshRenderer;
}  // namespace platform
class RuviDecoration;

// A decoration with the dissolve progress at which it drops (its height on the piece, 0..1).
struct DecoInfo {
    platform::Ref<RuviDecoration> deco;
    float threshold = 0.f;
};

class RuviPart : public platform::Behaviour {
  public:
    // ---- template fields (inner-layer copies carry the same values) ----
    RuviColor initColor = RuviColor::Blue;
    int32_t totalInnerCount = 0;
    // Entry k: how the colour of layer k + 2 is chosen, and its colour when Fixed.
    std::vector<InnerColorType> innerColorTypes;
    std::vector<RuviColor> innerFixedColors;
    // The surface piece of the stack; a surface piece refers to itself.
    platform::Ref<RuviPart> ancestor;
    int32_t layerIndex = 1;
    std::vector<platform::Ref<RuviDecoration>> decorations;
    // Ring count of the rope bake.
    bool overrideRingCount = false;
    int32_t overrideRingSampleCount = 10;
    // The baked rope rings of the piece's mesh, which a thread's lower end walks; none when the
    // template carries no bake. Never changed in play, so the pieces of one shape and their
    // inner-layer copies share one.
    std::shared_ptr<const RopeRingBakeData> ropeBakeData;
    float lastLayerKeyThreshold = 0.5f;
    float popUpTime = 0.05f;
    float popDownTime = 0.05f;
    float popScaleFactor = 1.05f;

    // ---- run-time fields ----
    platform::Ref<RuviPart> rootPart;
    // The scene object of the next inner layer, once prepared.
    platform::Ref<RuviPart> childPart;
    float dissolveDuration = 1.f;
    float holdThreshold = 0.3f;
    bool isHolding = false;
    float fingerDownTime = 0.f;

    // The shader property the dissolve drives ("_Dissolve": 1 whole, 0 gone).
    static int ProgressID();

    // ---- input (from the tap router, after its checks and hit test) ----
    void OnFingerTap(platform::Finger* finger);
    void OnFingerDown(platform::Finger* finger);
    void OnFingerUp(platform::Finger* finger);

    // ---- set-up of a spawned inner layer (the layer spawner only) ----
    void Initialize(RuviPart* root, int32_t layer, float scale, RuviColor color);

    // ---- look ----
    void ApplyColor(RuviColor color);
    void SetColor(RuviColor color) { ApplyColor(color); }
    void SetTransparent();
    void RestoreMaterial();
    void ForceVisualHold();
    void ForceVisualRelease();
    void ShowChildPart(bool show);

    // ---- pop and dissolve ----
    void PopEffect(std::function<void()> onComplete);
    // Starts the dissolve without tap or pop; ignored while one runs.
    void ForceDissolve(bool needGrowInner);
    void ClearDeco();

    RuviColor CurrentColor() const { return _currentColor; }
    float DissolveProgress() const { return dissolveProgress_; }
    bool IsDissolving() const { return isDissolving_; }
    bool IsPopping() const { return isPopping_; }
    const std::vector<DecoInfo>& DecoInfos() const { return _decoInfos; }
    platform::MeshRenderer* meshRenderer() const { return meshRenderer_.Get(); }
    platform::MeshCollider* meshCollider() const { return meshCollider_.Get(); }
    const platform::MaterialPropertyBlock& PropertyBlock() const { return mpb; }

    void Awake() override;

  private:
    platform::Routine PopRoutine();
    platform::Routine DissolveRoutine(bool needGrowInner);
    platform::Routine HoldCheckRoutine();
    void StartDissolve(bool needGrowInner);
    // No layer lies under this one: past the stack's inner count, or none prepared.
    bool IsLastLayer() const { return layerIndex > totalInnerCount || !childPart; }
    // The end of a dissolve: grow the next layer, drop what is left, announce, hide.
    void FinishDissolve(bool needGrowInner, bool last, bool announced);
    // "_Dissolve" in the piece's own block, written to its renderer.
    void SetDissolveProgress(float progress);
    // Drops (last to first) every decoration whose threshold the progress has reached.
    void DropDecorations(float progress);

    platform::Ref<platform::MeshRenderer> meshRenderer_;
    platform::Ref<platform::MeshCollider> meshCollider_;
    RuviColor _currentColor = RuviColor::Blue;
    bool _colorApplied = false;
    platform::MaterialPropertyBlock mpb;
    float dissolveProgress_ = 1.f;
    bool isDissolving_ = false;
    bool isPopping_ = false;
    std::vector<DecoInfo> _decoInfos;
    platform::Finger* currentFinger = nullptr;
    platform::RoutineHandle holdRoutine_;
    platform::RoutineHandle popRoutine_;
    // What waits for the running pop.
    std::function<void()> popCompletion_;
    platform::RoutineHandle dissolveRoutine_;
};
