#include "framework/events/CommonHook.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/Exceptions.h"

namespace {

const char* PhaseName(HomeStartPhase phase) {
    switch (phase) {
        case HomeStartPhase::Post:
            return "Post";
        case HomeStartPhase::PrePopup:
            return "PrePopup";
        case HomeStartPhase::Pre:
            return "Pre";
    }
    return "Unknown";
}

}  // namespace

void CommonHook::Home::RegisterOnHomeStart(const platform::Delegate<>& callback, HomeStartPhase phase) {
    if (!callback) return;
    (phase == HomeStartPhase::Pre ? onHomeStartPre_ : onHomeStartOther_).push_back(callback);
}

void CommonHook::Home::UnregisterOnHomeStart(const platform::Delegate<>& callback) {
    if (!callback) return;
    std::erase(onHomeStartPre_, callback);
    std::erase(onHomeStartOther_, callback);
}

void CommonHook::Home::InvokeOnHomeStart(HomeStartPhase phase) {
    // A copy: a callback may register or unregister while the list runs.
    const auto callbacks = phase == HomeStartPhase::Pre ? onHomeStartPre_ : onHomeStartOther_;
    for (const auto& callback : callbacks) {
        try {
            callback();
        } catch (...) {
            platform::Debug::LogError(std::string("Error invoking Home Start callbacks for phase ") +
                                      PhaseName(phase) + ": " +
                                      platform::ExceptionMessage(std::current_exception()));
        }
    }
}

void CommonHook::Home::InvokeOnHomeAwake() {
    try {
        onHomeAwake_.Invoke();
    } catch (...) {
        platform::Debug::LogError("Error invoking Home Awake callbacks: " +
                                  platform::ExceptionMessage(std::current_exception()));
        throw;
    }
}

void CommonHook::Home::RegisterOnHomeHandleLiveOpsUpdate(LiveOpsUpdateHandler handler) {
    if (handler) liveOpsUpdate_.push_back(std::move(handler));
}

std::vector<bool> CommonHook::Home::InvokeOnHomeHandleLiveOpsUpdate() {
    std::vector<bool> answers;
    const auto handlers = liveOpsUpdate_;
    try {
        for (const auto& handler : handlers) answers.push_back(handler());
    } catch (...) {
        platform::Debug::LogError("Error invoking Home HandleLiveOpsUpdate callbacks: " +
                                  platform::ExceptionMessage(std::current_exception()));
        throw;
    }
    return answers;
}

namespace {

// Runs a copy of the list (a callback may register or unregister meanwhile), each in its guard.
void InvokeGuarded(const std::vector<platform::Delegate<>>& list, const char* name) {
    const auto callbacks = list;
    for (const auto& callback : callbacks) {
        try {
            callback();
        } catch (...) {
            platform::Debug::LogError(std::string("Error invoking ") + name +
                                      " callbacks: " + platform::ExceptionMessage(std::current_exception()));
        }
    }
}

void RemoveLast(std::vector<platform::Delegate<>>& list, const platform::Delegate<>& callback) {
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (*it == callback) {
            list.erase(std::next(it).base());
            return;
        }
    }
}

}  // namespace

void CommonHook::UnregisterOnLose(const platform::Delegate<>& callback) {
    RemoveLast(onLose_, callback);
}

void CommonHook::UnregisterOnRetryLevel(const platform::Delegate<>& callback) {
    RemoveLast(onRetryLevel_, callback);
}

void CommonHook::InvokeOnLose() {
    InvokeGuarded(onLose_, "Lose");
}

void CommonHook::InvokeOnRetryLevel() {
    InvokeGuarded(onRetryLevel_, "RetryLevel");
}
