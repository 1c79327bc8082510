/*
 * Runs the hooks that features register for the home screen, for purchases and for the shop's
 * limited offer. Purchase handlers and offer conditions are asked in list order until one answers
 * true, while the live-ops handlers are all asked and their answers collected. Each invoke logs a
 * failure with its own message; all of them then rethrow it except the home start, which swallows
 * it.
 */
#include "framework/events/CommonHook.h"

#include <exception>
#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/Exceptions.h"

namespace {

// The error line, then the exception itself, as every guarded hook list reports a failure.
void LogFailure(const std::string& message, const std::exception_ptr& error) {
    platform::Debug::LogError(message);
    platform::Debug::LogException(error);
}

}  // namespace

const char* CommonHook::PhaseName(HomeStartPhase phase) {
    switch (phase) {
        case HomeStartPhase::Post:
            return "Post";
        case HomeStartPhase::PrePopup:
            return "PrePopup";
        case HomeStartPhase::Pre:
            return "Pre";
    }
    // Reached only by a value outside the named phases, such as one cast from an integer.
    return "Unknown";
}

// ---------------------------------------------------------------- home

void CommonHook::Home::InvokeOnHomeAwake() {
    try {
        _onHomeAwake.Invoke();
    } catch (...) {
        // A catch-all handler has no named exception, so current_exception supplies the handle
        // that both the message and the log need.
        const auto error = std::current_exception();
        LogFailure("Error invoking Home Awake callbacks: " + platform::ExceptionMessage(error), error);
        throw;
    }
}

// Only Pre has a list of its own. PrePopup and Post share the other one, so a callback registered
// for either runs when InvokeOnHomeStart is called with either.
void CommonHook::Home::RegisterOnHomeStart(const Callback& callback, HomeStartPhase phase) {
    (phase == HomeStartPhase::Pre ? _onHomeStartPre : _onHomeStartPost).Add(callback);
}

// No phase is passed in, so both lists are tried.
void CommonHook::Home::UnregisterOnHomeStart(const Callback& callback) {
    _onHomeStartPre.Remove(callback);
    _onHomeStartPost.Remove(callback);
}

void CommonHook::Home::InvokeOnHomeStart(HomeStartPhase phase) {
    try {
        (phase == HomeStartPhase::Pre ? _onHomeStartPre : _onHomeStartPost).Invoke();
    } catch (...) {
        // Not rethrown: the home screen goes on with its showing.
        const auto error = std::current_exception();
        LogFailure(std::string("Error invoking Home Start callbacks for phase ") + PhaseName(phase) + ": " +
                       platform::ExceptionMessage(error),
                   error);
    }
}

std::vector<bool> CommonHook::Home::InvokeOnHomeHandleLiveOpsUpdate() {
    // One slot per handler, at its place in the list. Walk throws after a call that changed the
    // list, so the index cannot pass the size taken here.
    std::vector<bool> answers(OnHomeHandleLiveOpsUpdate.Count(), false);
    try {
        OnHomeHandleLiveOpsUpdate.Walk([&](size_t index, const HandleLiveOpsUpdateDelegate& handler) {
            // An empty handler counts as false but keeps its slot: yes, empty, no gives {true,
            // false, false}.
            answers[index] = handler ? handler() : false;
            // Answering false to Walk keeps it going, so a handler's true does not stop the later
            // ones from being asked.
            return false;
        });
    } catch (...) {
        const auto error = std::current_exception();
        LogFailure("Error invoking Home HandleLiveOpsUpdate callbacks: " + platform::ExceptionMessage(error),
                   error);
        throw;
    }
    return answers;
}

// ---------------------------------------------------------------- purchases

void CommonHook::IAP::RegisterOnIAPProcess(const HandleIAPProcessDelegate& handler) {
    // Empty handlers and ones already held are ignored, so a handler is never listed twice and
    // RemoveFirst is enough to take it out.
    if (!handler || OnIAPProcess.Contains(handler)) return;
    OnIAPProcess.Add(handler);
}

void CommonHook::IAP::UnregisterOnIAPProcess(const HandleIAPProcessDelegate& handler) {
    if (!handler) return;
    OnIAPProcess.RemoveFirst(handler);
}

bool CommonHook::IAP::InvokeOnIAPProcess(const std::string& productId, const IAPProxy& proxy) {
    bool handled = false;
    try {
        OnIAPProcess.Walk([&](size_t, const HandleIAPProcessDelegate& handler) {
            // The first handler to answer true ends the walk, so a later one cannot process the
            // same purchase again. If the second of three accepts, the third is not asked.
            handled = handler && handler(productId, proxy);
            return handled;
        });
    } catch (...) {
        const auto error = std::current_exception();
        LogFailure("Error invoking IAP processing handlers: " + platform::ExceptionMessage(error), error);
        throw;
    }
    return handled;
}

// ---------------------------------------------------------------- shop

void CommonHook::Shop::RegisterLimitedOfferVisibilityCondition(
    const HandleLimitedOfferVisibilityConditionDelegate& condition) {
    if (!condition || OnLimitedOfferVisibilityConditions.Contains(condition)) return;
    OnLimitedOfferVisibilityConditions.Add(condition);
}

void CommonHook::Shop::UnregisterLimitedOfferVisibilityCondition(
    const HandleLimitedOfferVisibilityConditionDelegate& condition) {
    if (!condition) return;
    OnLimitedOfferVisibilityConditions.RemoveFirst(condition);
}

// One passing condition is enough. With none registered, or none passing, the answer is false.
bool CommonHook::Shop::ShouldShowLimitedOfferByExtraConditions() {
    bool show = false;
    try {
        OnLimitedOfferVisibilityConditions.Walk(
            [&](size_t, const HandleLimitedOfferVisibilityConditionDelegate& condition) {
                show = condition && condition();
                return show;
            });
    } catch (...) {
        const auto error = std::current_exception();
        LogFailure("Error invoking Limited Offer visibility condition handlers: " +
                       platform::ExceptionMessage(error),
                   error);
        throw;
    }
    return show;
}
