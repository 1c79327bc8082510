#pragma once
// Delayed calls on a host component: run an action after some seconds of game time, or at the end
// of this frame / during a later frame. The call lives as long as its host: a host that is
// destroyed or deactivated first drops it without running it.
#include <functional>

#include "framework/bases/CV_Singleton.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"

class CoroutineUtils {
  public:
    // Started on target; an empty handle (and nothing started) when target is missing or destroyed.
    static platform::RoutineHandle WaitInvoke(platform::Behaviour* target, float duration,
                                              std::function<void()> action);
    // frame <= 0: at the end of the current frame, after drawing; frame n: during the update of the
    // n-th following frame.
    static platform::RoutineHandle WaitNextFrame(platform::Behaviour* target, std::function<void()> action,
                                                 int frame = 1);

    // The routines themselves, not started. A missing action waits and does nothing.
    static platform::Routine WaitInvokeIE(float duration, std::function<void()> action);
    static platform::Routine WaitNextFrameIE(std::function<void()> action, int frame);
};

// A host that lives for the whole run, for routines that must outlive the screen that started them.
class CoroutineManagerUtils : public CV_Singleton<CoroutineManagerUtils> {
  public:
    void Awake() override;

    static platform::RoutineHandle StartNew(platform::Routine routine);
    // Nothing for an empty handle.
    static void Stop(const platform::RoutineHandle& handle);
};
