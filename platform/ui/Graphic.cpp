/*
 * Tests whether a screen point hits a graphic and fades its colour over time. A hit must pass the
 * rectangle, then the groups and filters from the object up to the root, then the graphic's own
 * AcceptsRaycastAt; the first refusal ends the test. CrossFadeAlpha goes through CrossFadeColor,
 * which sets the colour at once or starts the FadeColor coroutine.
 */
#include "platform/ui/Graphic.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/detail/UIKind.h"

namespace platform {

RectTransform* Graphic::rectTransform() const {
    return As<RectTransform>(&transform());
}

Canvas* Graphic::canvas() const {
    return GetComponentInParent<Canvas>(true);
}

float Graphic::visibleAlpha() const {
    return color_.a * CanvasGroup::EffectiveAlpha(transform());
}

namespace {

Routine FadeColor(Graphic* graphic, Color from, Color to, float duration, bool ignoreTimeScale) {
    float elapsed = 0;
    while (elapsed < duration) {
        co_await WaitForNextFrame{};
        elapsed += ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
        // Capped so the last step lands on the target: with a duration of 0.5 and frames of 0.2, t
        // runs 0.4, 0.8, 1.
        float t = std::min(1.f, elapsed / duration);
        graphic->SetColor(Color(from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
                                from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t));
    }
}

}  // namespace

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    Color target = color_;
    target.a = alpha;
    CrossFadeColor(target, duration, ignoreTimeScale, true);
}

void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha) {
    if (!useAlpha) target.a = color_.a;
    // An earlier fade left running would keep writing its own colours between the new one's steps.
    StopAllCoroutines();
    if (duration <= 0 || !isActiveAndEnabled()) {
        SetColor(target);
        return;
    }
    StartCoroutine(FadeColor(this, color_, target, duration, ignoreTimeScale));
}

bool Graphic::Raycast(Vector2 screenPoint, const ScreenProjector* camera) const {
    const RectTransform* rt = rectTransform();
    // raycastTarget is not looked at here, so a caller that cares must check it first.
    if (!rt || !RectTransformUtility::RectangleContainsScreenPoint(*rt, screenPoint, camera)) return false;
    // Filters from the graphic upward; a canvas group that ignores its parents ends the group
    // checks above it.
    bool groupsDone = false;
    for (const Transform* t = &transform(); t; t = t->parent()) {
        const GameObject& go = t->gameObject();
        bool ignoreParents = false;
        for (auto& c : go.components()) {
            if (!c->IsAlive()) continue;
            const uint32_t kind = ui_detail::KindOf(*c);
            // A disabled group neither blocks the ray nor ends the group checks above it.
            if ((kind & ui_detail::kBehaviour) && !static_cast<const Behaviour*>(c.get())->enabled())
                continue;
            if (kind & ui_detail::kCanvasGroup) {
                if (groupsDone) continue;
                auto* group = static_cast<const CanvasGroup*>(c.get());
                if (!group->blocksRaycasts()) return false;
                ignoreParents = ignoreParents || group->ignoreParentGroups();
                continue;
            }
            if (auto* filter = ui_detail::AsRaycastFilter(*c)) {
                if (!filter->IsRaycastLocationValid(screenPoint, camera)) return false;
            }
        }
        // Set only after the whole object is read, so its other groups still count whatever the
        // component order. Filters further up are still asked.
        if (ignoreParents) groupsDone = true;
    }
    return AcceptsRaycastAt(screenPoint, camera);
}

}  // namespace platform
