#include "ui_kit/widgets/TapCircleBlink.h"

#include "platform/engine/Random.h"

void TapCircleBlink::Awake() {
    platform::GameObject* target = blinkTarget.Get();
    centre_ = target ? target->transform().position() : transform().position();
    if (!isActive_ && target) target->SetActive(false);
}

void TapCircleBlink::OnDisable() {
    StopBlink();
    isActive_ = false;
}

void TapCircleBlink::SetIsActive(bool active) {
    if (active == isActive_) return;
    isActive_ = active;
    if (active)
        StartBlink();
    else
        StopBlink();
}

void TapCircleBlink::ResetForReuse() {
    StopBlink();
    isActive_ = false;
}

void TapCircleBlink::StartBlink() {
    StopBlink();
    // An inactive component cannot run a routine; it starts blinking when set active again.
    if (!isActiveAndEnabled()) return;
    ++started_;
    routine_ = StartCoroutine(Blink(blinkInterval > 0.f ? blinkInterval : 0.f));
}

void TapCircleBlink::StopBlink() {
    if (routine_) StopCoroutine(routine_);
    routine_ = {};
    if (platform::GameObject* target = blinkTarget.Get()) target->SetActive(false);
}

namespace {

// A point inside the unit circle from a generator of the hint's own: the hint's place is only for
// the eye and must not shift the engine's seeded sequence.
platform::Vector2 InsideUnitCircle() {
    static platform::RandomGenerator generator(0x7a9c1u);
    for (;;) {
        const platform::Vector2 p{generator.Range(-1.f, 1.f), generator.Range(-1.f, 1.f)};
        if (p.x * p.x + p.y * p.y <= 1.f) return p;
    }
}

}  // namespace

platform::Routine TapCircleBlink::Blink(float interval) {
    for (;;) {
        if (platform::GameObject* target = blinkTarget.Get()) {
            const platform::Vector2 point = InsideUnitCircle() * radius;
            target->transform().SetPosition(platform::Vector3{centre_.x + point.x, centre_.y + point.y, centre_.z});
            target->SetActive(true);
        }
        co_await platform::WaitForSeconds{interval};
        if (platform::GameObject* target = blinkTarget.Get()) target->SetActive(false);
        co_await platform::WaitForSeconds{interval};
    }
}
