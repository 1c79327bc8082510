#pragma once
// The paint brush's effect: a brush model that appears in the colour the boxes take, sweeps across
// the screen along a zig-zag path (one stroke per segment, down and up in turn, slowing into every
// corner) and disappears. It only animates and reports where the brush is; the booster manager
// repaints what the brush passes and commits the change.
//
// Sweep space: a viewport point (x, y) is (x, y × pixel height / pixel width), so equal distances
// in sweep space are equal distances on screen.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "gameplay/model/RuviColor.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "platform/render/Material.h"
#include "platform/tween/AnimationCurve.h"
#include "ui_kit/audio/EnumAudio.h"

namespace platform {
class Animator;
class Camera;
class ParticleSystem;
class Renderer;
class TrailRenderer;
}  // namespace platform

class PaintBrushSweep : public platform::Behaviour {
  public:
    // The eased path parameter and the brush position in sweep space.
    using TickCallback = std::function<void(float t, platform::Vector2 position)>;

    // ---- settings (the template may override them) ----
    // In viewport coordinates; values outside 0..1 lie off screen.
    std::vector<platform::Vector2> viewportPath{
        {0.47f, 1.05f}, {-0.02f, 0.6f}, {1.02f, 0.88f}, {0.04f, 0.12f}, {1.05f, 0.35f}};
    float duration = 1.6f;
    // Easing inside each path segment, blended with linear by easeStrength (clamped to 0..1).
    platform::AnimationCurve segmentEase = platform::AnimationCurve::EaseInOut(0, 0, 1, 1);
    float easeStrength = 1;
    // Brush size as a share of the view width.
    float radius = 0.12f;
    // The model to create, and one already in the level scene (which takes precedence).
    platform::Ref<platform::GameObject> modelPrefab;
    platform::Ref<platform::GameObject> sceneModel;
    // Material slots of this name show the paint colour.
    std::string headMaterialName = "Paintbrush_Head";
    // Particle systems whose names start with this take the paint colour.
    std::string paintParticlePrefix = "PaintSplat";
    // Empty: the first animator under the model.
    platform::Ref<platform::Animator> animator;
    std::string appearState = "Booster_PaintBrush_Born";
    std::string downState = "Booster_PaintBrush_Down";
    std::string upState = "Booster_PaintBrush_Up";
    std::string disappearState = "Booster_PaintBrush_Die";
    float disappearDuration = 0.6f;
    // Played at the start of every stroke; none plays nothing.
    EnumAudio strokeSound = EnumAudio::booster_paint_brush;

    // "_BaseColor": the head slots' colour, set through the property block.
    static int BaseColorId();
    // "_MainColor", "_BaseColor", "_Color": where a ruvi material keeps its colour, in that order.
    static const std::array<int, 3>& RuviColorIds();

    // Viewport → sweep space and back; a camera narrower than 1 pixel (or none) uses the factor 1.
    static platform::Vector2 ToSweepSpace(const platform::Camera* camera, platform::Vector2 viewport);
    static platform::Vector2 ToSweepSpace(const platform::Camera* camera, platform::Vector3 viewport) {
        return ToSweepSpace(camera, platform::Vector2(viewport.x, viewport.y));
    }
    static platform::Vector2 FromSweepSpace(const platform::Camera* camera, platform::Vector2 sweep);

    // Takes the level scene's brush model, only while no model is in use.
    void SetSceneModel(platform::GameObject* model);
    // Makes sure a model is in use and paints it in the target colour.
    void SetTarget(RuviColor target) { EnsureModel(target); }
    // Shows the brush at the path's start in the target colour and plays its appearing state;
    // answers that state's length in seconds (0 without it).
    float Appear(platform::Camera* camera, RuviColor target);
    // The viewport path in sweep space.
    std::vector<platform::Vector2> GetPath(const platform::Camera* camera) const;
    // The sweep, stepped once per frame: moves the brush along the path over `duration`, posing a
    // stroke per segment and calling onTick each frame; then the brush disappears and its object
    // is deactivated. Ends early (without deactivating) when the effect is destroyed.
    platform::Routine Sweep(platform::Camera* camera, TickCallback onTick);
    // Appear, wait the appearing time, sweep.
    platform::Routine Play(platform::Camera* camera, RuviColor target, TickCallback onTick);
    // Deactivates the brush (animator speed back to 1).
    void Hide();
    float Radius() const { return radius; }

    // x eased by segmentEase blended by easeStrength; x itself without a curve.
    float Ease(float x) const;
    // Takes or builds the model (scene model, else prefab, else a placeholder brush), then paints
    // it in the colour of the target's ruvi material; without such a material the colours stay.
    void EnsureModel(RuviColor target);
    // Places the brush at the sweep position, halfway from the camera to the effect's parent,
    // facing as the camera does, sized by `radius` unless a scene model is in use.
    void PlaceModel(const platform::Camera* camera, platform::Vector2 sweepPosition);

    // The model in use (none before the first EnsureModel) and what takes the ruvi material.
    platform::GameObject* Model() const { return _model.Get(); }
    platform::Renderer* TipRenderer() const { return _tipRenderer.Get(); }

  private:
    void CacheColorTargets();
    void ApplyPaintColor(platform::Color color);
    void BuildPlaceholderBrush();
    void ClearEffects();
    // The animator layer holding the state, -1 without one.
    int FindStateLayer(const std::string& state) const;
    // Plays the state at the normalized time when it exists; answers its length (0 without it).
    float PlayState(const std::string& state, int layer, float normalizedTime);
    void PlayStrokeSound() const;

    platform::Ref<platform::GameObject> _model;
    platform::Ref<platform::Renderer> _tipRenderer;
    bool _scaleWithRadius = true;
    std::vector<std::pair<platform::Ref<platform::Renderer>, int>> _headMaterials;
    std::vector<platform::Ref<platform::TrailRenderer>> _trails;
    std::vector<platform::Ref<platform::ParticleSystem>> _particles;
    std::optional<platform::MaterialPropertyBlock> _block;
    platform::Ref<platform::Animator> _animator;
};
