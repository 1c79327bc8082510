/*
 * Puts a wait in front of an action and runs it as a routine on the caller's target; ready-made
 * routines go to the persistent CoroutineManagerUtils host instead.
 */
#include "framework/util/CoroutineUtils.h"

#include <utility>

#include "platform/engine/Object.h"

platform::RoutineHandle CoroutineUtils::WaitInvoke(platform::Behaviour* target, float duration,
                                                   std::function<void()> action) {
    if (!platform::IsAlive(target)) return {};
    return target->StartCoroutine(WaitInvokeIE(duration, std::move(action)));
}

platform::RoutineHandle CoroutineUtils::WaitNextFrame(platform::Behaviour* target,
                                                      std::function<void()> action, int frame) {
    if (!platform::IsAlive(target)) return {};
    return target->StartCoroutine(WaitNextFrameIE(std::move(action), frame));
}

// Both parameters are taken by value so that the routine's frame owns them; a reference could
// dangle while it is suspended.
platform::Routine CoroutineUtils::WaitInvokeIE(float duration, std::function<void()> action) {
    co_await platform::WaitForSeconds{duration};
    if (action) action();
}

platform::Routine CoroutineUtils::WaitNextFrameIE(std::function<void()> action, int frame) {
    // Ends the starting frame first, so with frame = 1 the single loop pass resumes in the next
    // frame.
    co_await platform::WaitForEndOfFrame{};
    for (int i = 0; i < frame; ++i) co_await platform::WaitForNextFrame{};
    if (action) action();
}

void CoroutineManagerUtils::Awake() {
    // Routines started here must survive scene changes.
    platform::Object::DontDestroyOnLoad(&gameObject());
}

// Without a host the handle is empty and the routine is not started.
platform::RoutineHandle CoroutineManagerUtils::StartNew(platform::Routine routine) {
    auto* host = Instance();
    if (!host) return {};
    return host->StartCoroutine(std::move(routine));
}

void CoroutineManagerUtils::Stop(const platform::RoutineHandle& handle) {
    if (!handle) return;
    if (auto* host = Instance()) host->StopCoroutine(handle);
}
