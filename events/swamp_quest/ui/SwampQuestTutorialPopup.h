#pragma once
// The Swamp Quest tutorial popup, opened from the main screen's info button. It plays its content
// animation from the start on every show and only then shows its close button (at once when it
// has no animation), so the player sees the explanation through before leaving.
#include <functional>

#include "events/swamp_quest/ui/SwampQuestFrame.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace platform {
class Animator;
}  // namespace platform

class SwampQuestTutorialPopup : public SwampQuestFrame {
  public:
    static constexpr const char* TemplateName = "SwampQuestTutorialPopup";
    static constexpr const char* ContentPath = "Panel/Frame";
    // Longest wait for the content animation, in real seconds: an animation that never reaches its
    // end (a loop, a speed of 0, a paused game) still lets the player out.
    static constexpr float MaxWaitSeconds = 10.f;

    // Set on the template; when none, the animator of the child at ContentPath.
    platform::Ref<platform::Animator> contentAnimator;

    void Awake() override;
    void OnShow(std::function<void()> onCompleted, bool instant) override;
    void OnDisable() override;
    void SetContinueVisible(bool value);

    // The template "SwampQuestTutorialPopup".
    static void RegisterTemplates();

  private:
    platform::Routine WaitForContent();
    void StopWaiting();

    platform::RoutineHandle _waiting;
};
