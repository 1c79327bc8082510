#pragma once
// The popup that closes a finished run in its cooldown: a win or a loss visual and the countdown
// to the next start. Showing it tells the event the end was shown in this application run.
#include "events/swamp_quest/ui/SwampQuestFrame.h"
#include "platform/engine/Object.h"

namespace platform {
class GameObject;
}  // namespace platform
class SwampQuestTimer;

class SwampQuestEndPopup : public SwampQuestFrame {
  public:
    platform::Ref<SwampQuestTimer> timer;
    platform::Ref<platform::GameObject> winVisual;
    platform::Ref<platform::GameObject> loseVisual;
    bool IsWin = false;

    void Setup(bool isWin) { IsWin = isWin; }
    void OnShow(std::function<void()> onCompleted, bool instant) override;

    // The template "SwampQuestEndPopup".
    static void RegisterTemplates();
};
