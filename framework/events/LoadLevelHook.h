#pragma once
// Lets a feature replace the path of the level template that is about to load (an A/B variant of
// a level, a design set's copy). Listeners are asked in priority order, highest first; the first
// that answers true gives the path.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/events/HookFunc.h"

class LoadLevelHook {
  public:
    // True when the callback replaced the path (written to modifiedLevelPath).
    using OnLevelPathDefinedDelegate =
        HookFunc<bool(const std::string& levelPath, std::string& modifiedLevelPath)>;

    struct Listener {
        OnLevelPathDefinedDelegate Callback;
        int32_t Priority = 0;
    };

    // Adds a listener unless the callback is empty. Equal priorities keep registration order.
    static void RegisterOnLevelPathDefined(const OnLevelPathDefinedDelegate& callback, int32_t priority);
    // Removes the first listener holding an equal callback.
    static void UnregisterOnLevelPathDefined(const OnLevelPathDefinedDelegate& callback);
    // Asks a snapshot of the listeners, highest priority first. The first true answer ends the
    // call with true and its path; with none, the output is the input path and the answer false.
    // No guard: a throwing listener reaches the caller.
    static bool InvokeOnLevelPathDefined(const std::string& levelPath, std::string& modifiedLevelPath);
    // For tests: drops every listener.
    static void Clear() { listeners_.clear(); }

  private:
    static inline std::vector<Listener> listeners_;
};
