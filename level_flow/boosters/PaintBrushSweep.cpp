/*
 * Moves a brush model along a path in front of the camera, recolours it for a target colour and
 * poses its strokes by hand. Play runs the whole show: Appear builds or recolours the model,
 * places it at the path's start and starts the appear state, then Sweep moves it, plays the
 * disappear state and deactivates the object. Sweep relies on Appear having set up the model and
 * its animator. Path arithmetic happens in a space where both axes have the same scale on screen,
 * and PlaceModel converts back to the viewport.
 */
#include "level_flow/boosters/PaintBrushSweep.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <utility>

#include "gameplay/model/RuviColorManager.h"
#include "level_flow/boosters/PaintBrushPath.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/anim/TrailRenderer.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"
#include "ui_kit/audio/SettingManager.h"

using platform::Camera;
using platform::Color;
using platform::GameObject;
using platform::Vector2;
using platform::Vector3;

namespace {

float Clamp01(float value) {
    return std::clamp(value, 0.f, 1.f);
}

// Height over width of the camera's pixels; 1 for a camera narrower than a pixel.
float AspectFactor(const Camera* camera) {
    if (!camera || camera->pixelWidth() < 1) return 1.f;
    return static_cast<float>(camera->pixelHeight()) / static_cast<float>(camera->pixelWidth());
}

// The object itself is included, so one call covers the whole hierarchy.
void SetLayerRecursively(GameObject& object, int32_t layer) {
    object.SetLayer(layer);
    for (platform::Transform* child : object.transform().children())
        SetLayerRecursively(child->gameObject(), layer);
}

}  // namespace

int PaintBrushSweep::BaseColorId() {
    static const int id = platform::Shader::PropertyToID("_BaseColor");
    return id;
}

// The order is a priority: EnsureModel takes the paint colour from the first of these properties
// that the material has.
const std::array<int, 3>& PaintBrushSweep::RuviColorIds() {
    static const std::array<int, 3> ids{platform::Shader::PropertyToID("_MainColor"),
                                        platform::Shader::PropertyToID("_BaseColor"),
                                        platform::Shader::PropertyToID("_Color")};
    return ids;
}

// Viewport coordinates run 0 to 1 on both axes whatever the screen's shape, so lengths measured in
// them would be distorted. Here one unit is the view's width on both axes: at 1080 x 1920 pixels,
// (0.5, 0.5) becomes (0.5, 0.889).
Vector2 PaintBrushSweep::ToSweepSpace(const Camera* camera, Vector2 viewport) {
    return {viewport.x, viewport.y * AspectFactor(camera)};
}

Vector2 PaintBrushSweep::FromSweepSpace(const Camera* camera, Vector2 sweep) {
    return {sweep.x, sweep.y / AspectFactor(camera)};
}

// Has an effect only before the first Appear; once a model is in use, a new one is ignored.
void PaintBrushSweep::SetSceneModel(GameObject* model) {
    if (_model || !model) return;
    sceneModel = model;
}

// ---- the model and its colours ----

void PaintBrushSweep::EnsureModel(RuviColor target) {
    // The model is chosen once, in the order scene model, prefab, placeholder. Later calls skip
    // this block and only change the colours.
    if (!_model) {
        if (GameObject* scene = sceneModel.Get()) {
            // The scene's model is authored at its size: it keeps its local placement and is not
            // sized by the radius.
            scene->transform().SetParent(&transform(), false);
            scene->SetActive(true);
            _scaleWithRadius = false;
            // PlaceModel leaves the scale alone for a scene model, so it is set to 1 here.
            transform().SetLocalScale({1, 1, 1});
            _model = scene;
        } else if (const GameObject* prefab = modelPrefab.Get()) {
            _model = platform::Instantiate(prefab, &transform());
        }
        if (!_model) BuildPlaceholderBrush();
        SetLayerRecursively(*_model, gameObject().layer());
        // Must follow the choice of model, since it searches that model's children for what
        // ApplyPaintColor and ClearEffects work on.
        CacheColorTargets();
    }

    RuviColorManager* colors = RuviColorManager::Instance();
    platform::Material* material = colors ? colors->GetRuviMaterial(target) : nullptr;
    if (!material) return;  // the brush keeps its previous colours
    // The placeholder's tip shows the target material itself; the head slots, trails and particles
    // get only its colour.
    if (_tipRenderer) _tipRenderer->SetSharedMaterial(material);
    Color paint = Color::white();
    for (int id : RuviColorIds()) {
        if (!material->HasProperty(id)) continue;
        paint = material->GetColor(id);
        // The paint is made opaque whatever alpha the material carries.
        paint.a = 1;
        break;
    }
    ApplyPaintColor(paint);
}

// Head materials are remembered as renderer and slot index, because a renderer can have several
// slots and only those whose material has the head's name are painted.
void PaintBrushSweep::CacheColorTargets() {
    _headMaterials.clear();
    _trails.clear();
    _particles.clear();
    GameObject* model = _model.Get();
    if (!model) return;
    // Trails and particle systems are no Renderers on this platform, so every renderer counts.
    for (platform::Renderer* renderer : model->GetComponentsInChildren<platform::Renderer>(true)) {
        const std::vector<platform::Material*> materials = renderer->sharedMaterials();
        for (size_t i = 0; i < materials.size(); ++i)
            if (materials[i] && materials[i]->name() == headMaterialName)
                _headMaterials.emplace_back(renderer, static_cast<int>(i));
    }
    // An animator set on the brush wins over one found in the model.
    _animator = animator ? animator.Get() : model->GetComponentInChildren<platform::Animator>(true);
    for (auto* trail : model->GetComponentsInChildren<platform::TrailRenderer>(true))
        _trails.emplace_back(trail);
    for (auto* system : model->GetComponentsInChildren<platform::ParticleSystem>(true))
        _particles.emplace_back(system);
}

void PaintBrushSweep::ApplyPaintColor(Color color) {
    if (!_block) _block.emplace();
    for (auto& [renderer, index] : _headMaterials) {
        if (!renderer) continue;
        // Through the block: the shared material stays as it is for everything else using it.
        renderer->GetPropertyBlock(*_block, index);
        _block->SetColor(BaseColorId(), color);
        renderer->SetPropertyBlock(*_block, index);
    }
    for (auto& trail : _trails) {
        if (!trail) continue;
        // The gradient and its keys are local copies, so both have to be written back for the
        // trail to change.
        platform::Gradient gradient = trail->colorGradient();
        std::vector<platform::GradientColorKey> keys = gradient.colorKeys();
        for (auto& key : keys) key.color = color;  // the alpha keys stay
        gradient.SetColorKeys(std::move(keys));
        trail->SetColorGradient(gradient);
    }
    for (auto& system : _particles) {
        // Systems without the name prefix keep their authored colour.
        if (!system || !system->name().starts_with(paintParticlePrefix)) continue;
        system->main().startColor = platform::MinMaxGradient(color);
    }
}

void PaintBrushSweep::BuildPlaceholderBrush() {
    RuviColorManager* colors = RuviColorManager::Instance();
    GameObject* root = GameObject::Create("PlaceholderBrush", &transform());
    auto part = [root](const char* name, platform::PrimitiveType type, Vector3 position, Vector3 scale,
                       platform::Material* material) {
        GameObject* go = GameObject::Create(name, &root->transform());
        go->transform().SetLocalPosition(position);
        go->transform().SetLocalScale(scale);
        go->AddComponent<platform::MeshFilter>()->SetSharedMesh(platform::Mesh::Builtin(type));
        auto* renderer = go->AddComponent<platform::MeshRenderer>();
        renderer->SetSharedMaterial(material ? material : platform::Material::Default());
        return renderer;
    };
    _tipRenderer = part("Tip", platform::PrimitiveType::Cube, {0, 0, 0}, {2, 0.9f, 0.5f}, nullptr);
    part("Ferrule", platform::PrimitiveType::Cube, {0, 0.65f, 0}, {1.6f, 0.4f, 0.55f},
         colors ? colors->GetBasketMaterial(RuviColor::Steel) : nullptr);
    part("Handle", platform::PrimitiveType::Cylinder, {0, 2.1f, 0}, {0.45f, 1.25f, 0.45f},
         colors ? colors->GetBasketMaterial(RuviColor::Brown) : nullptr);
    _model = root;
}

// Drops what an earlier run left behind, so a trail does not stretch from the old place to the new
// start. Only systems that play on awake are started again.
void PaintBrushSweep::ClearEffects() {
    for (auto& trail : _trails)
        if (trail) trail->Clear();
    for (auto& system : _particles) {
        if (!system) continue;
        system->Clear(false);
        if (system->main().playOnAwake) system->Play(false);
    }
}

// ---- placing and animating ----

void PaintBrushSweep::PlaceModel(const Camera* camera, Vector2 sweepPosition) {
    if (!camera) return;
    const Vector2 viewport = FromSweepSpace(camera, sweepPosition);
    const platform::Transform& eye = camera->transform();
    const platform::Transform* parent = transform().parent();
    const Vector3 anchor = parent ? parent->position() : Vector3(0, 0, 0);
    // Places the brush halfway between the camera and its parent, measured along the view
    // direction, but at least 0.1 beyond the near plane. A parent 20 units ahead gives a depth of
    // 10. Without a parent the world origin is the anchor.
    const float depth =
        std::max(glm::dot(anchor - eye.position(), eye.forward()) * 0.5f, camera->nearClipPlane() + 0.1f);
    transform().SetPosition(camera->ViewportToWorldPoint({viewport.x, viewport.y, depth}));
    transform().SetRotation(eye.rotation());
    if (_scaleWithRadius) {
        // The radius is a share of the view's width under an orthographic camera: size 5 and
        // aspect 0.5 make the view 5 units wide, so radius 0.1 gives a scale of 0.5. Under a
        // perspective camera the radius is the scale itself.
        const float viewWidth =
            camera->orthographic() ? 2 * camera->orthographicSize() * camera->aspect() : 1.f;
        const float size = radius * viewWidth;
        transform().SetLocalScale({size, size, size});
    }
}

std::vector<Vector2> PaintBrushSweep::GetPath(const Camera* camera) const {
    std::vector<Vector2> path;
    path.reserve(viewportPath.size());
    for (const Vector2& point : viewportPath) path.push_back(ToSweepSpace(camera, point));
    return path;
}

// Blends from linear to the curve: with strength 0.5, a curve value of 0.8 at x = 0.5 gives 0.65.
// Without curve keys the motion is linear. An overshooting result is clamped later by EasedT.
float PaintBrushSweep::Ease(float x) const {
    if (segmentEase.length() == 0) return x;
    return x + (segmentEase.Evaluate(x) - x) * Clamp01(easeStrength);
}

// Answers the first layer that has the state, or -1, which PlayState accepts and treats as nothing
// to play.
int PaintBrushSweep::FindStateLayer(const std::string& state) const {
    platform::Animator* anim = _animator.Get();
    if (!anim) return -1;
    const int32_t hash = platform::Animator::StringToHash(state);
    for (int layer = 0; layer < anim->layerCount(); ++layer)
        if (anim->HasState(layer, hash)) return layer;
    return -1;
}

// Answers the state's length in seconds; 0 means nothing was played, and the callers then have no
// clip to wait for.
float PaintBrushSweep::PlayState(const std::string& state, int layer, float normalizedTime) {
    platform::Animator* anim = _animator.Get();
    if (!anim || layer < 0) return 0;
    anim->Play(state, layer, normalizedTime);
    return anim->GetCurrentAnimatorStateInfo(layer).length;
}

void PaintBrushSweep::PlayStrokeSound() const {
    if (strokeSound == EnumAudio::None) return;
    if (SettingManager* sound = SettingManager::Find()) sound->PlaySound(strokeSound);
}

// The brush is placed before it is activated, so it does not show at its old position, and the
// effects are cleared after the move. The speed is reset because a sweep that did not finish
// leaves it at 0. The result is how long Play waits before sweeping.
float PaintBrushSweep::Appear(Camera* camera, RuviColor target) {
    EnsureModel(target);
    if (_animator) _animator->SetSpeed(1);
    PlaceModel(camera, PaintBrushPath::Evaluate(GetPath(camera), 0));
    gameObject().SetActive(true);
    ClearEffects();
    return PlayState(appearState, FindStateLayer(appearState), 0);
}

platform::Routine PaintBrushSweep::Sweep(Camera* camera, TickCallback onTick) {
    // The routine outlives single frames, so the brush or the camera may be destroyed while it
    // waits. The brush is checked after each wait before its members are touched; a lost camera
    // only stops the placing.
    platform::Ref<PaintBrushSweep> self(this);
    platform::Ref<Camera> eye(camera);
    // Path and layers are looked up once, so changes to viewportPath during the sweep have no
    // effect on it.
    const std::vector<Vector2> path = GetPath(camera);
    const int downLayer = FindStateLayer(downState);
    const int upLayer = FindStateLayer(upState);
    if (_animator) {
        if (downLayer < 0)
            platform::Debug::LogWarning("PaintBrushSweep: animator state '" + downState + "' not found");
        if (upLayer < 0)
            platform::Debug::LogWarning("PaintBrushSweep: animator state '" + upState + "' not found");
        _animator->SetSpeed(0);  // the strokes are posed by hand below
    }
    const std::function<float(float)> ease = [this](float x) { return Ease(x); };
    float elapsed = 0;
    int lastStroke = -1;
    for (;;) {
        // Clamping makes the last pass run at exactly 1 however long the final frame was. A
        // duration of 0 or less gives a single pass at the end of the path.
        const float time = duration > 0 ? Clamp01(elapsed / duration) : 1.f;
        const float t = PaintBrushPath::EasedT(path, time, ease);
        const Vector2 position = PaintBrushPath::Evaluate(path, t);
        PlaceModel(eye.Get(), position);
        // The strokes follow the unsmoothed time, the position the smoothed one.
        int segment = 0;
        float fraction = 0;
        if (PaintBrushPath::TryGetSegment(path, time, segment, fraction)) {
            // Strokes alternate: segments 0, 2, 4 go down and 1, 3, 5 go up. The fraction along
            // the segment is the pose within the clip.
            const bool down = segment % 2 == 0;
            PlayState(down ? downState : upState, down ? downLayer : upLayer, fraction);
            // One sound for each stroke entered; lastStroke starts at -1 so that the first stroke
            // sounds too.
            if (segment != lastStroke) {
                lastStroke = segment;
                PlayStrokeSound();
            }
        }
        // The position is in sweep space, not viewport space; FromSweepSpace converts it. The call
        // comes before the end test, so the final position is reported as well.
        if (onTick) onTick(t, position);
        if (!self) co_return;  // destroyed by the tick
        if (time >= 1) break;
        co_await platform::WaitForNextFrame{};
        if (!self) co_return;
        elapsed += platform::Time::deltaTime();
    }

    // The strokes ran at speed 0, at which the disappear clip would stand still.
    if (_animator) _animator->SetSpeed(1);
    const float length = PlayState(disappearState, FindStateLayer(disappearState), 0);
    float wait = length;
    if (disappearDuration > 0) {
        // Fits the clip into the wanted time: a clip of 1 second with disappearDuration 0.5 plays
        // at speed 2. With no duration set, the clip runs at its own length.
        if (length > 0 && _animator) _animator->SetSpeed(length / disappearDuration);
        wait = disappearDuration;
    }
    if (wait > 0) co_await platform::WaitForSeconds{wait};
    if (!self) co_return;
    if (_animator) _animator->SetSpeed(1);
    // The model stays attached, so the next Appear can reuse it.
    gameObject().SetActive(false);
}

platform::Routine PaintBrushSweep::Play(Camera* camera, RuviColor target, TickCallback onTick) {
    platform::Ref<PaintBrushSweep> self(this);
    platform::Ref<Camera> eye(camera);
    const float appearing = Appear(camera, target);
    if (appearing > 0) co_await platform::WaitForSeconds{appearing};
    // Sweep is a member call, so the brush must still exist after the wait.
    if (!self) co_return;
    co_await Sweep(eye.Get(), std::move(onTick));
}

// Restores the speed too, since the brush may be hidden in the middle of a sweep.
void PaintBrushSweep::Hide() {
    if (_animator) _animator->SetSpeed(1);
    gameObject().SetActive(false);
}
