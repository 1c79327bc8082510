#pragma once
// One node of the home level path: a level with its difficulty face, or a nightmare slot. Nodes
// fade out with their distance from the current level; the fade is applied a frame after the
// node is built, once the layout group has placed it.
#include <cstdint>

#include "framework/events/LevelModeType.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/tween/Tween.h"

namespace platform {
class Animator;
class CanvasGroup;
class RectTransform;
class Text;
class Transform;
}  // namespace platform

class ItemLevelHome : public platform::Behaviour {
  public:
    // The template key of a node (registered by RegisterTemplate).
    static constexpr const char* TemplateKey = "ItemLevelHome";

    platform::Ref<platform::RectTransform> rectTransform;
    platform::Ref<platform::Text> txtLevelCurrent;
    platform::Ref<platform::Text> txtLevelNormal;
    platform::Ref<platform::Text> txtLevelHard;
    platform::Ref<platform::Text> txtLevelVeryHard;
    platform::Ref<platform::GameObject> stateCurrent;
    platform::Ref<platform::GameObject> stateNormal;
    platform::Ref<platform::GameObject> stateHard;
    platform::Ref<platform::GameObject> stateVeryHard;
    platform::Ref<platform::GameObject> stateNightmare;  // optional
    platform::Ref<platform::Animator> nightmareAnimator;
    platform::Ref<platform::GameObject> objHighlightNormal;
    platform::Ref<platform::GameObject> objHighlightHard;
    platform::Ref<platform::GameObject> objHighlightVeryHard;
    platform::Ref<platform::Animator> hardBox;  // optional
    platform::Ref<platform::GameObject> hardIcon;
    platform::Ref<platform::GameObject> superhardIcon;

    static constexpr const char* PlayTrigger = "play";
    static constexpr const char* NightmareAppearTrigger = "appear";
    static int32_t Play();
    static int32_t NightmareAppear();

    bool IsNightmare = false;

    // Registers the node template (idempotent).
    static void RegisterTemplate();

    // A level node; the five-argument form takes the node as current when the level is the
    // player's.
    void Init(int32_t levelNumber, LevelModeType mode, platform::Transform* top, platform::Transform* bottom,
              int32_t order, bool isCurrent);
    void Init(int32_t levelNumber, LevelModeType mode, platform::Transform* top, platform::Transform* bottom,
              int32_t order);
    void InitNightmare(platform::Transform* top, platform::Transform* bottom, int32_t order);

    // 1 for the first three orders, then fading linearly to 0.05 at order 6 and beyond.
    static float GetOpacityForOrder(int32_t order);
    void SetOpacityToOrder(int32_t order);
    platform::Tween TweenOpacityToOrder(int32_t order, float duration);
    // No tween without a canvas group.
    platform::Tween TweenOpacity(float alpha, float duration);
    void RunAnimation();
    void PlayNightmareAppear();

    float Alpha() const;
    platform::CanvasGroup* CanvasGroup() const { return _canvasGroup.Get(); }
    platform::Transform* Top() const { return _tranTop.Get(); }
    platform::Transform* Bottom() const { return _tranBot.Get(); }

    void Awake() override;

  private:
    void Anchors(platform::Transform* top, platform::Transform* bottom);
    void ScheduleOpacity(int32_t order);
    platform::Routine OpacityAtEndOfFrame(int32_t order);

    platform::Ref<platform::Transform> _tranTop;
    platform::Ref<platform::Transform> _tranBot;
    platform::Ref<platform::CanvasGroup> _canvasGroup;
    platform::RoutineHandle _opacityRoutine;
};
