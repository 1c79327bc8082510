/*
 * Turns the progress of a box's slots into two separate signals. A slot that is filled leads to
 * OnBoxFull once none is left empty, while the ends of the fill animations are counted towards
 * OnBoxClose, so a box can be full well before it may close. Initialize prepares a box for each
 * use and drops outside listeners, so handlers must be attached after it. The slot subscriptions
 * made in Awake stay in place.
 */
#include "gameplay/play_area/Box.h"

#include "framework/util/CoroutineUtils.h"
#include "gameplay/model/RuviColorManager.h"
#include "gameplay/play_area/Slot.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/render/Renderer.h"
#include "platform/tween/TransformTweens.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/haptics/VibrationConstant.h"

using platform::Ref;

void Box::Awake() {
    // Kept as the rest size of the bounce, which must not read the scale in the middle of a tween.
    initialScale = transform().localScale();
    // These subscriptions last for the life of the box, across pool reuse.
    for (auto& ref : slots) {
        Slot* slot = ref.Get();
        if (!slot) continue;
        slot->OnFilled.Add([this](Slot* s) { OnSlotFilled(s); });
        slot->OnAnimationFilling.Add([this] { PlayBounceEffect(); });
        slot->OnAnimationFilled.Add([this] { OnSlotAnimationFilled(); });
    }
}

void Box::Initialize(RuviColor color) {
    ResetBoxEvents();
    Play("BasketStart");
    for (auto& slot : slots) {
        if (!slot) continue;
        slot->ResetCallbacks();
        slot->Clear();
    }
    boxColor = color;
    ApplyColor(color);
    pendingCloseCount = 0;
    for (auto& slot : slots)
        if (slot) slot->Initialize(color, this);
}

void Box::ApplyColor(RuviColor color) {
    auto* colors = RuviColorManager::Instance();
    platform::Material* material = colors ? colors->GetBasketMaterial(color) : nullptr;
    if (basketMesh) basketMesh->SetSharedMaterial(material);
    if (lidMesh) lidMesh->SetSharedMaterial(material);
}

void Box::Recolor(RuviColor color) {
    boxColor = color;
    ApplyColor(color);
    for (auto& slot : slots)
        if (slot) slot->Recolor(color);
}

// Calling this again with BoxColor() ends the preview, since the stored colour was not touched.
void Box::ShowColor(RuviColor color) {
    ApplyColor(color);
    for (auto& slot : slots)
        if (slot) slot->ShowColor(color);
}

void Box::SetSlotsInteractable(bool interactable) {
    for (auto& slot : slots)
        if (slot && slot->collider) slot->collider->SetEnabled(interactable);
}

bool Box::HasAvailableSlot() const {
    return RequiredCount() > 0;
}

// Counts empty slots by their IsFilled flag, so a piece still in flight to a slot already marked
// filled is no longer required.
int32_t Box::RequiredCount() const {
    int32_t n = 0;
    for (auto& slot : slots)
        if (slot && !slot->IsFilled) ++n;
    return n;
}

int32_t Box::FilledSlotCount() const {
    int32_t n = 0;
    for (auto& slot : slots)
        if (slot && slot->IsFilled) ++n;
    return n;
}

bool Box::IsLastBoxSlot(const Slot* slot) const {
    return !slots.empty() && slots.back().Get() == slot;
}

void Box::OnSlotFilled(Slot* /*slot*/) {
    if (RequiredCount() == 0) OnBoxFull.Invoke(this);
}

void Box::OnSlotAnimationFilled() {
    ++pendingCloseCount;
    // The exact match raises the event once per use: with three slots it comes on the third
    // animation end, and Initialize sets the count back to 0.
    if (pendingCloseCount == static_cast<int32_t>(slots.size())) OnBoxClose.Invoke(this);
}

namespace {
// Only a sound service that woke claims the instance: a box never searches the scene for one.
void PlayBoxSound(EnumAudio audio) {
    if (SettingManager::HasInstance())
        if (auto* settings = SettingManager::Find()) settings->PlaySound(audio);
}
}  // namespace

void Box::PlayInAnimation() {
    PlayBoxSound(EnumAudio::box_in);
    Play("BasketIn");
    // The effect is looked up when the delay ends, so it may be set after this call as long as
    // 0.35 s have not passed.
    CoroutineUtils::WaitInvoke(this, 0.35f, [this] {
        // Only a box that came from an unlock (a bought, granted or revive box) carries the effect.
        if (unlockVfx) PlayBoxSound(EnumAudio::booster_add_box);
        SettingManager::Vibrate(VibrationConstant::_mediumAmplitude, 220.f,
                                VibrationConstant::_addBoxDuration);
    });
}

void Box::PlayOutAnimation() {
    Play("BasketOut");
}

void Box::PlayChangeAnimation() {
    Play("BasketChange");
}

void Box::PlayBounceEffect() {
    // Pieces landing in quick succession restart the running bounce instead of stacking a second
    // one on the same scale.
    if (scaleBounceTween && scaleBounceTween.IsActive()) {
        scaleBounceTween.Restart();
        return;
    }
    platform::Transform* t = &transform();
    platform::Sequence bounce = platform::Tweens::Sequence();
    // From scale 1 the box dips to 0.9 in 0.08 s and springs back in 0.12 s, so one bounce lasts
    // 0.2 s.
    bounce.Append(platform::DOScale(t, initialScale * 0.9f, 0.08f).SetEase(platform::Ease::OutQuad));
    bounce.Append(platform::DOScale(t, initialScale, 0.12f).SetEase(platform::Ease::OutBack, 1.2f));
    bounce.SetLink(&gameObject());
    scaleBounceTween = bounce;
}

void Box::Despawn() {
    if (auto* pools = PoolManager::Instance()) pools->Release(PoolKey, this);
}

void Box::OnSpawned() {
    gameObject().SetActive(true);
}

// The effect belongs to a single unlock and is destroyed here; otherwise the next user of this
// pooled box would play the unlock sound too.
void Box::OnDespawned() {
    if (unlockVfx) platform::Object::Destroy(unlockVfx.Get());
    unlockVfx.Reset();
    ResetBoxEvents();
    if (auto* pools = PoolManager::Instance()) {
        if (pools->poolRootContainer) transform().SetParent(pools->poolRootContainer.Get(), false);
    }
    gameObject().SetActive(false);
}

void Box::SetBackTo(const Box& fresh) {
    boxColor = fresh.boxColor;
    ResetBoxEvents();
    scaleBounceTween = {};
    initialScale = fresh.initialScale;
    pendingCloseCount = fresh.pendingCloseCount;
    unlockVfx.Reset();
}

void Box::ResetBoxEvents() {
    OnBoxFull.Clear();
    OnBoxClose.Clear();
}

// Does nothing while the animator's object is inactive, so a state asked for then is not caught up
// on later.
void Box::Play(const char* state) {
    if (animator && animator->gameObject().activeInHierarchy()) animator->Play(state);
}
