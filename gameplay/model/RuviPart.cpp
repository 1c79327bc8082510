#include "gameplay/model/RuviPart.h"

#include <algorithm>
#include <utility>

#include "analytics/SessionPlayData.h"
#include "gameplay/level/GameManager.h"
#include "gameplay/model/RuviColorManager.h"
#include "gameplay/model/RuviDecoration.h"
#include "gameplay/model/RuviMessages.h"
#include "gameplay/model/RuviPartLayerSpawner.h"
#include "gameplay/play_area/SlotManager.h"
#include "platform/bus/Bus.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/input/Finger.h"
#include "platform/physics/Collider.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/haptics/VibrationConstant.h"
#include "ui_kit/widgets/EffectUIManager.h"

namespace {

float Clamp01(float value) {
    return std::clamp(value, 0.f, 1.f);
}

// The share of a pop half at time share x: the level manager's curve, or a straight line when
// there is no level manager.
float PopShare(bool rising, float x) {
    GameManager* manager = GameManager::Instance();
    if (!manager) return x;
    return Clamp01((rising ? manager->scaleUpCurve : manager->scaleDownCurve).Evaluate(x));
}

}  // namespace

int RuviPart::ProgressID() {
    static const int id = platform::Shader::PropertyToID("_Dissolve");
    return id;
}

// ---------------------------------------------------------------- creation

void RuviPart::Awake() {
    meshRenderer_ = GetComponent<platform::MeshRenderer>();
    meshCollider_ = GetComponent<platform::MeshCollider>();
    ApplyColor(initColor);

    mpb.Clear();
    if (auto* renderer = meshRenderer_.Get()) renderer->GetPropertyBlock(mpb);
    mpb.SetFloat(ProgressID(), 1.f);
    if (auto* renderer = meshRenderer_.Get()) renderer->SetPropertyBlock(mpb);

    if (decorations.empty()) {
        for (RuviDecoration* deco : GetComponentsInChildren<RuviDecoration>(false))
            decorations.emplace_back(deco);
    }
    // A decoration drops once the dissolve, which runs from the top of the piece down, passes its
    // height: its threshold is that height over the vertical extent of the mesh.
    _decoInfos.clear();
    float bottom = 0.f, top = 0.f;
    if (auto* renderer = meshRenderer_.Get()) {
        const platform::Bounds local = renderer->localBounds();
        bottom = local.min().y;
        top = local.max().y;
    }
    const float height = top - bottom;
    for (const auto& ref : decorations) {
        RuviDecoration* deco = ref.Get();
        if (!deco) continue;
        float threshold = 0.f;
        if (height > 0.f) {
            const float y = transform().InverseTransformPoint(deco->transform().position()).y;
            threshold = Clamp01((y - bottom) / height);
        }
        _decoInfos.push_back({ref, threshold});
    }

    // Without a level manager (or its configuration) the fields keep the configuration's defaults.
    if (GameManager* manager = GameManager::Instance()) {
        if (GameConfig* config = manager->gameConfig.Get()) {
            dissolveDuration = config->dissolveDuration;
            holdThreshold = config->holdThreshold;
        }
    }
    dissolveProgress_ = 1.f;
}

void RuviPart::Initialize(RuviPart* root, int32_t layer, float scale, RuviColor color) {
    RuviPart* surface = nullptr;
    if (root) surface = root->ancestor ? root->ancestor.Get() : root;
    ancestor = surface ? surface : this;
    rootPart = root;
    layerIndex = layer;
    if (surface) transform().SetLocalScale(surface->transform().localScale() * scale);
    if (root) transform().SetLocalRotation(root->transform().localRotation());
    initColor = color;
    gameObject().SetActive(true);
    if (auto* collider = meshCollider_.Get()) collider->SetEnabled(true);
    ApplyColor(color);
}

// ---------------------------------------------------------------- look

void RuviPart::ApplyColor(RuviColor color) {
    if (_colorApplied && _currentColor == color) return;
    _currentColor = color;
    _colorApplied = true;
    RuviColorManager* colors = RuviColorManager::Instance();
    platform::Material* material = colors ? colors->GetRuviMaterial(color) : nullptr;
    // Without a material the piece keeps its previous look (the manager has logged why).
    if (material && meshRenderer_) meshRenderer_->SetSharedMaterial(material);
}

void RuviPart::SetTransparent() {
    RuviColorManager* colors = RuviColorManager::Instance();
    platform::Material* material = colors ? colors->GetTransparentMaterial() : nullptr;
    if (material && meshRenderer_) meshRenderer_->SetSharedMaterial(material);
}

void RuviPart::RestoreMaterial() {
    RuviColorManager* colors = RuviColorManager::Instance();
    platform::Material* material = colors ? colors->GetRuviMaterial(_currentColor) : nullptr;
    if (material && meshRenderer_) meshRenderer_->SetSharedMaterial(material);
}

void RuviPart::ForceVisualHold() {
    SetTransparent();
    ShowChildPart(true);
}

void RuviPart::ForceVisualRelease() {
    RestoreMaterial();
    ShowChildPart(false);
}

void RuviPart::ShowChildPart(bool show) {
    if (RuviPart* child = childPart.Get()) child->gameObject().SetActive(show);
}

void RuviPart::ClearDeco() {
    decorations.clear();
    _decoInfos.clear();
}

// ---------------------------------------------------------------- tap

void RuviPart::OnFingerTap(platform::Finger* finger) {
    if (isDissolving_ || dissolveRoutine_.IsRunning()) return;
    // A piece no slot can take stays where it is: a full waiting area with boxes of other colours
    // (a revive's extra box still on its way) would otherwise let it dissolve into nowhere, leaving
    // its node on the board and its stack unreachable.
    if (SlotManager* slots = SlotManager::Instance(); slots && !slots->FindNextAvailableSlot(CurrentColor(), true))
        return;
    platform::Ref<RuviPart> self(this);
    // The slot and level managers handle the tap first: the piece's node has its slot before the
    // next layer shows.
    platform::Bus::Send(RuviClickedMessage{this});
    if (!self) return;
    if (RuviPartLayerSpawner* spawner = RuviPartLayerSpawner::Instance()) spawner->SpawnInnerOnClick(this);
    if (EffectUIManager::HasInstance()) {
        const platform::Vector2 point = finger ? finger->ScreenPosition() : platform::Vector2(0, 0);
        EffectUIManager::Instance()->ShowTouchFX({point.x, point.y, 0.f});
    }
    isDissolving_ = true;
    PopEffect([self] {
        RuviPart* part = self.Get();
        if (!part || part->dissolveRoutine_.IsRunning()) return;
        part->StartDissolve(true);
    });
}

// ---------------------------------------------------------------- pop

void RuviPart::PopEffect(std::function<void()> onComplete) {
    // A pop that restarts a running one keeps what waited for the first: a tapped piece's dissolve
    // waits on its pop, and dropping it would leave the piece "dissolving" for good.
    if (popRoutine_.IsRunning()) {
        std::function<void()> earlier = std::exchange(popCompletion_, nullptr);
        if (earlier) {
            onComplete = [earlier = std::move(earlier), later = std::move(onComplete)] {
                earlier();
                if (later) later();
            };
        }
        // Stopping a pop puts its base scale back (its guard), so the new pop starts from the real size.
        StopCoroutine(popRoutine_);
    }
    popRoutine_ = {};
    popCompletion_ = nullptr;
    if (!gameObject().activeInHierarchy()) {
        // A hidden piece shows no pop; what waits for the pop must still happen.
        if (onComplete) onComplete();
        return;
    }
    popCompletion_ = std::move(onComplete);
    popRoutine_ = StartCoroutine(PopRoutine());
}

platform::Routine RuviPart::PopRoutine() {
    // A pop cut short (a new pop, the piece hidden or destroyed) leaves the piece at its size and
    // no longer popping.
    struct Guard {
        RuviPart* part;
        platform::Vector3 base;
        bool finished = false;
        ~Guard() {
            if (finished) return;
            part->isPopping_ = false;
            part->transform().SetLocalScale(base);
        }
    };
    Guard guard{this, transform().localScale()};
    const platform::Vector3 base = guard.base;
    isPopping_ = true;

    float t = 0.f;
    while (t < popUpTime) {
        t += platform::Time::deltaTime();
        const float k = PopShare(true, Clamp01(t / popUpTime));
        transform().SetLocalScale(base * (1.f + (popScaleFactor - 1.f) * k));
        co_await platform::WaitForNextFrame{};
    }
    t = 0.f;
    while (t < popDownTime) {
        t += platform::Time::deltaTime();
        const float k = PopShare(false, Clamp01(t / popDownTime));
        transform().SetLocalScale(base * (popScaleFactor + (1.f - popScaleFactor) * k));
        co_await platform::WaitForNextFrame{};
    }
    transform().SetLocalScale(base);
    isPopping_ = false;
    guard.finished = true;
    if (auto done = std::exchange(popCompletion_, nullptr)) done();
}

// ---------------------------------------------------------------- dissolve

void RuviPart::ForceDissolve(bool needGrowInner) {
    if (isDissolving_ || dissolveRoutine_.IsRunning()) return;
    isDissolving_ = true;
    gameObject().SetActive(true);
    StartDissolve(needGrowInner);
}

void RuviPart::StartDissolve(bool needGrowInner) {
    isDissolving_ = true;
    // On the level manager, so the dissolve goes on whatever becomes of the piece's own routines.
    // Without a running level manager the piece hosts it itself.
    platform::Behaviour* host = nullptr;
    if (GameManager* manager = GameManager::Instance(); manager && manager->gameObject().activeInHierarchy())
        host = manager;
    else if (gameObject().activeInHierarchy())
        host = this;
    if (!host) {
        // Nothing can step the dissolve: end it now rather than leave the piece dissolving forever.
        FinishDissolve(needGrowInner, IsLastLayer(), false);
        return;
    }
    platform::RoutineHandle handle = host->StartCoroutine(DissolveRoutine(needGrowInner));
    // A dissolve of no duration has ended inside StartCoroutine and cleared its handle.
    if (handle.IsRunning()) dissolveRoutine_ = handle;
}

void RuviPart::SetDissolveProgress(float progress) {
    mpb.SetFloat(ProgressID(), progress);
    if (auto* renderer = meshRenderer_.Get()) renderer->SetPropertyBlock(mpb);
    dissolveProgress_ = progress;
}

void RuviPart::DropDecorations(float progress) {
    for (size_t i = _decoInfos.size(); i-- > 0;) {
        if (_decoInfos[i].threshold < progress) continue;
        platform::Ref<RuviDecoration> deco = _decoInfos[i].deco;
        _decoInfos.erase(_decoInfos.begin() + static_cast<std::ptrdiff_t>(i));
        if (RuviDecoration* d = deco.Get()) d->Drop();
    }
}

platform::Routine RuviPart::DissolveRoutine(bool needGrowInner) {
    // The routine runs on the level manager: the piece may be destroyed between two frames.
    platform::Ref<RuviPart> self(this);
    const bool last = IsLastLayer();
    if (auto* collider = meshCollider_.Get()) collider->SetEnabled(false);
    bool announced = false;
    float t = 0.f;
    while (t < dissolveDuration) {
        t += platform::Time::deltaTime();
        const float progress = Clamp01(1.f - t / dissolveDuration);
        SetDissolveProgress(progress);
        DropDecorations(progress);
        if (last && !announced && progress <= lastLayerKeyThreshold) {
            announced = true;
            platform::Bus::Send(RuviLastLayerDissolveThresholdReached{this});
            if (!self) co_return;
        }
        co_await platform::WaitForNextFrame{};
        if (!self) co_return;
    }
    FinishDissolve(needGrowInner, last, announced);
}

void RuviPart::FinishDissolve(bool needGrowInner, bool last, bool announced) {
    platform::Ref<RuviPart> self(this);
    if (needGrowInner) {
        if (RuviPartLayerSpawner* spawner = RuviPartLayerSpawner::Instance())
            spawner->HandleLayerDissolved(this);
    }
    DropDecorations(-1.f);
    _decoInfos.clear();
    SetDissolveProgress(0.f);
    // A last layer always announces its key threshold, also when the dissolve had no frame below it.
    if (last && !announced) {
        platform::Bus::Send(RuviLastLayerDissolveThresholdReached{this});
        if (!self) return;
    }
    if (last) {
        platform::Bus::Send(RuviLastLayerCleared{this});
        if (!self) return;
    }
    gameObject().SetActive(false);
    dissolveRoutine_ = {};
    isDissolving_ = false;
}

// ---------------------------------------------------------------- hold preview

void RuviPart::OnFingerDown(platform::Finger* finger) {
    if (isDissolving_) return;
    currentFinger = finger;
    fingerDownTime = platform::Time::time();
    if (holdRoutine_.IsRunning()) StopCoroutine(holdRoutine_);
    holdRoutine_ = {};
    if (gameObject().activeInHierarchy()) holdRoutine_ = StartCoroutine(HoldCheckRoutine());
}

platform::Routine RuviPart::HoldCheckRoutine() {
    co_await platform::WaitForSeconds{holdThreshold};
    if (!currentFinger) co_return;
    SettingManager::Vibrate(VibrationConstant::_lightAmplitude, 220.f, VibrationConstant::_tapPieceDuration);
    SetTransparent();
    isHolding = true;
    SessionPlayData::Current().RecordHoldPiece();
    ShowChildPart(true);
    platform::Bus::Send(RuviStartHoldMessage{this});
}

void RuviPart::OnFingerUp(platform::Finger* finger) {
    if (!finger || finger != currentFinger) return;
    if (holdRoutine_.IsRunning()) StopCoroutine(holdRoutine_);
    holdRoutine_ = {};
    // Only a preview that showed ends: a lift in the frame the hold threshold passes, before the
    // hold check has run, showed nothing and must not announce the end of a preview.
    if (isHolding && platform::Time::time() - fingerDownTime > holdThreshold) {
        RestoreMaterial();
        isHolding = false;
        ShowChildPart(false);
        currentFinger = nullptr;
        platform::Bus::Send(RuviHoldedMessage{this});
        return;
    }
    currentFinger = nullptr;
}
