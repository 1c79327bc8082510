/*
 * Turns a placed piece into slot state, a ring animation and notifications. Initialize ties the
 * slot to a box or to the waiting row, Fill takes a piece in and Clear empties the slot. The
 * arrival of a tapped piece ends in FillRoutine and that of a refill in ShowFullStateVisual; both
 * set IsAnimationFilled before they raise OnAnimationFilled. SlotManager keeps the list of slots
 * on offer, so Clear alone does not offer a slot again.
 */
#include "gameplay/play_area/Slot.h"

#include "gameplay/level/GameManager.h"
#include "gameplay/model/RuviColorManager.h"
#include "gameplay/model/RuviPart.h"
#include "gameplay/play_area/Box.h"
#include "gameplay/play_area/WaitingAreaManager.h"
#include "platform/anim/Animator.h"
#include "platform/bus/Bus.h"
#include "platform/physics/Collider.h"
#include "platform/render/Renderer.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/haptics/VibrationConstant.h"

using platform::Ref;

// A null parentBox is what makes this a waiting slot. Listeners stay as they are here; SetBackTo
// drops them.
void Slot::Initialize(RuviColor color, Box* parentBox) {
    ParentBox = parentBox;
    FilledColor = color;
    CurrentPart.Reset();
    Area = parentBox ? AreaType::Box : AreaType::Waiting;
    IsFilled = false;
    IsAnimationFilled = false;
    ShowRings(false);
    if (color != RuviColor::None) ApplyColor(color);
}

// The rings are the held piece: seen while the slot holds one, so a full slot looks full.
void Slot::ShowRings(bool shown) {
    for (const auto& ring : allRings)
        if (platform::Renderer* r = ring.Get()) r->SetEnabled(shown);
}

void Slot::ApplyColor(RuviColor color) {
    RuviColorManager::ApplySlotStringMaterial(allRings, color);
}

// A rainbow box passes every colour without a look at IsFilled, so callers count on a full slot
// having left the registry, or test IsFilled themselves as GetNextAvailableSlotInBox does.
bool Slot::CanAccept(RuviColor color) const {
    if (color == FilledColor && !IsFilled) return true;
    if (FilledColor == RuviColor::None) return true;
    return ParentBox && ParentBox->BoxColor() == RuviColor::Rainbow;
}

void Slot::Fill(RuviPart* part, bool forRefill) {
    if (!platform::IsAlive(part)) return;
    const RuviColor color = part->CurrentColor();
    if (!CanAccept(color)) return;
    // The state is complete before any listener runs, because handlers such as
    // WaitingAreaManager::CheckingLose read IsFilled.
    FilledColor = color;
    CurrentPart = part;
    IsFilled = true;
    IsAnimationFilled = false;
    ApplyColor(color);
    ShowRings(true);
    if (animator && !forRefill) {
        PlayState("WoodRingAppear");
        if (fillRoutine_.IsRunning()) StopCoroutine(fillRoutine_);
        fillRoutine_ = StartCoroutine(FillRoutine());
    }
    // Fixed order: the piece's record, the bus message (the level manager decides win or loss on
    // it), then the owner's event.
    if (auto* gm = GameManager::Instance()) {
        if (Area == AreaType::Waiting)
            gm->HandlePartPicked(part);
        else
            gm->HandlePartBoxed(part);
    }
    platform::Bus::Send(SlotFilledEvent(this));
    OnFilled.Invoke(this);
}

platform::Routine Slot::FillRoutine() {
    co_await platform::WaitForSeconds{ringAppearClip ? ringAppearClip->length() : 0.f};
    SettingManager::Vibrate(VibrationConstant::_lightAmplitude, 220.f,
                            VibrationConstant::_pieceToSlotDuration);
    // The last slot of a box skips the filling event and its 0.1 s pause and goes straight to the
    // end of the animation.
    if (Area == AreaType::Box && ParentBox && !ParentBox->IsLastBoxSlot(this)) {
        OnAnimationFilling.Invoke();
        co_await platform::WaitForSeconds{0.1f};
    }
    // Set before TryRefillSlot below, which turns away a slot whose animation has not ended.
    IsAnimationFilled = true;
    OnAnimationFilled.Invoke();
    if (Area == AreaType::Waiting)
        if (auto* area = WaitingAreaManager::Instance()) area->TryRefillSlot(this);
}

void Slot::Clear() {
    // A fill animation still running must not mark an emptied slot as animated.
    if (fillRoutine_.IsRunning()) StopCoroutine(fillRoutine_);
    IsFilled = false;
    IsAnimationFilled = false;
    ShowRings(false);
    if (animator) PlayState("WoodRingIdle");
    // Without a colour a waiting slot takes any piece again. A box slot keeps its colour and its
    // piece reference.
    if (Area == AreaType::Waiting) {
        CurrentPart.Reset();
        FilledColor = RuviColor::None;
    }
}

void Slot::ResetCallbacks() {
    PlayState("WoodRingIdle");
}

void Slot::Recolor(RuviColor color) {
    FilledColor = color;
    ApplyColor(color);
}

void Slot::ShowColor(RuviColor color) {
    ApplyColor(color);
}

void Slot::ShowIdleStateVisual() {
    PlayState("Idle");
}

void Slot::ShowFullStateVisual() {
    PlayState("WoodRingFull");
    OnAnimationFilling.Invoke();
    IsAnimationFilled = true;
    OnAnimationFilled.Invoke();
}

platform::Vector3 Slot::GetAnchorWorldPosition() const {
    return ropeTopAnchor ? ropeTopAnchor->position() : transform().position();
}

// Old listeners must go: WaitingAreaManager adds an OnFilled handler to each slot it makes, and
// one left over would run as well.
void Slot::SetBackTo(const Slot& fresh) {
    Area = fresh.Area;
    ParentBox.Reset();
    IsFilled = fresh.IsFilled;
    FilledColor = fresh.FilledColor;
    IsAnimationFilled = fresh.IsAnimationFilled;
    CurrentPart.Reset();
    OnFilled.Clear();
    OnAnimationFilling.Clear();
    OnAnimationFilled.Clear();
    fillRoutine_ = {};
}

void Slot::PlayState(const char* state) {
    // A state asked for while the object is inactive is dropped, not kept for later.
    if (animator && animator->gameObject().activeInHierarchy()) animator->Play(state);
}
