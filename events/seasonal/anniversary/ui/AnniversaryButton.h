#pragma once
// The anniversary button on the home screen: it opens the board popup, shows a dot while a pickaxe
// waits to be spent or a stage reward to be claimed, and plays the pickaxe collect animation ("+"
// and the count of the last won level) when the home screen hands out its collections.
//
// While enabled and the icon may show, it asks the service again every second of real time and
// hides itself once the icon may no longer show. The collect animation holds the home auto-popup
// gate under "anniversary" for the animation's length, so the home flow's popups wait for it.
#include <cstdint>
#include <functional>
#include <string>

#include "home/flow/HomeAutoPopupGate.h"
#include "platform/bus/Event.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace platform {
class Animator;
class Button;
class GameObject;
class Text;
}  // namespace platform

class AnniversaryButton : public platform::Behaviour {
  public:
    static constexpr const char* GateTag = "anniversary";
    static constexpr const char* NotActiveText = "The event is not active.";
    static constexpr float TooltipSeconds = 3.f;
    static constexpr float PollSeconds = 1.f;

    // ---- scene settings (the home screen's template sets them) ----
    platform::Ref<platform::GameObject> notiIcon;
    platform::Ref<platform::Text> txtPickaxes;
    platform::Ref<platform::Animator> animator;
    std::string collectAnimationState = "Btn_Trinkets_Getcoin";

    // Raised with the count as a collect animation starts (the host prints it).
    static inline platform::Event<int32_t> OnCollectAnimationStarted;

    void OnClick();
    // The dot: shown exactly while the service has something for the player here.
    void UpdateState();
    // Hides the button once the icon may not show; answers whether it may.
    bool UpdateActiveState();
    // Hides the button (an editor binding of the countdown's end; no code calls it).
    void OnFinishedEvent();
    // The pickaxes of the last won level fly in: false (nothing started, onCompleted not called)
    // without a count or without the animator, text or state; else onCompleted runs once the
    // animation has played, or as soon as the button stops showing.
    bool TryPlayCollectAnimation(const std::function<void()>& onCompleted);

    bool IsPolling() const { return pollRoutine_.IsRunning(); }
    bool HoldsGate() const { return collectFlowHold.IsHeld(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    platform::Routine Poll();
    // Gives the gate back and runs the pending completion, once.
    void FinishCollect();

    platform::Ref<platform::Button> button;
    HomeAutoPopupGate::GateHandle collectFlowHold;
    std::function<void()> pendingCompletion_;
    platform::RoutineHandle pollRoutine_;
    platform::RoutineHandle collectRoutine_;
    bool subscribed_ = false;
};
