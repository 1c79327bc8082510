#include "framework/events/LoadLevelHook.h"

#include <algorithm>

void LoadLevelHook::RegisterOnLevelPathDefined(const OnLevelPathDefinedDelegate& callback, int32_t priority) {
    if (!callback) return;
    listeners_.push_back(Listener{callback, priority});
    std::stable_sort(listeners_.begin(), listeners_.end(),
                     [](const Listener& a, const Listener& b) { return a.Priority > b.Priority; });
}

void LoadLevelHook::UnregisterOnLevelPathDefined(const OnLevelPathDefinedDelegate& callback) {
    const auto it = std::find_if(listeners_.begin(), listeners_.end(),
                                 [&](const Listener& listener) { return listener.Callback == callback; });
    if (it != listeners_.end()) listeners_.erase(it);
}

bool LoadLevelHook::InvokeOnLevelPathDefined(const std::string& levelPath, std::string& modifiedLevelPath) {
    // A snapshot: a listener may unregister itself when it has answered.
    const auto snapshot = listeners_;
    for (const auto& listener : snapshot) {
        // Starts as the input, so a listener that answers true without writing keeps the level.
        std::string candidate = levelPath;
        if (listener.Callback(levelPath, candidate)) {
            modifiedLevelPath = std::move(candidate);
            return true;
        }
    }
    modifiedLevelPath = levelPath;
    return false;
}
