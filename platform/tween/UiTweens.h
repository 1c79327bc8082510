#pragma once
// Tween shortcuts on user-interface components: anchored positions and sizes of
// rect transforms, canvas-group and graphic alpha, graphic colour, image fill,
// scroll positions. The component is the tween's target (DOKill(component)
// reaches them); a tween whose component is destroyed dies silently. A missing
// component logs an error and answers a default handle.
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace platform {

// Anchored position (pixels) and size. snapping: whole numbers while moving.
Tweener DOAnchorPos(RectTransform* target, Vector2 end, float duration, bool snapping = false);
Tweener DOAnchorPosX(RectTransform* target, float end, float duration, bool snapping = false);
Tweener DOAnchorPosY(RectTransform* target, float end, float duration, bool snapping = false);
Tweener DOAnchorPos3D(RectTransform* target, Vector3 end, float duration, bool snapping = false);
Tweener DOSizeDelta(RectTransform* target, Vector2 end, float duration, bool snapping = false);
Tweener DOPunchAnchorPos(RectTransform* target, Vector2 punch, float duration, int vibrato = 10,
                         float elasticity = 1, bool snapping = false);
// Random strokes in the plane, ending exactly where they started.
Tweener DOShakeAnchorPos(RectTransform* target, float duration, float strength = 100, int vibrato = 10,
                         float randomness = 90, bool snapping = false, bool fadeOut = true);
Tweener DOShakeAnchorPos(RectTransform* target, float duration, Vector2 strength, int vibrato = 10,
                         float randomness = 90, bool snapping = false, bool fadeOut = true);
Sequence DOJumpAnchorPos(RectTransform* target, Vector2 end, float jumpPower, int numJumps, float duration,
                         bool snapping = false);

// Transparency and colour. The graphic fade changes the colour's alpha only.
Tweener DOFade(CanvasGroup* target, float end, float duration);
Tweener DOFade(Graphic* target, float end, float duration);
Tweener DOColor(Graphic* target, Color end, float duration);
// Image fill, clamped to 0..1.
Tweener DOFillAmount(Image* target, float end, float duration);

// Scroll positions, 0..1 (0 = left or bottom).
Tweener DONormalizedPos(ScrollRect* target, Vector2 end, float duration, bool snapping = false);
Tweener DOHorizontalNormalizedPos(ScrollRect* target, float end, float duration, bool snapping = false);
Tweener DOVerticalNormalizedPos(ScrollRect* target, float end, float duration, bool snapping = false);

}  // namespace platform
