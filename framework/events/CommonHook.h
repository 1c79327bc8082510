#pragma once
// The level hooks features register on: level start, start of play, level failed, level won. Each
// is a multicast list called in registration order with no guard (a throwing callback stops its
// list); nothing happens while none is registered. The home, purchase and shop hooks of the registry
// come with the hook registry itself.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/bus/Event.h"

class CommonHook {
  public:
    static void RegisterOnStartLevel(const platform::Delegate<>& callback) { onStartLevel_.Add(callback); }
    static void UnregisterOnStartLevel(const platform::Delegate<>& callback) {
        onStartLevel_.Remove(callback);
    }
    static void RegisterOnStartPlaying(const platform::Delegate<>& callback) {
        onStartPlaying_.Add(callback);
    }
    static void UnregisterOnStartPlaying(const platform::Delegate<>& callback) {
        onStartPlaying_.Remove(callback);
    }
    static void RegisterOnFailed(const platform::Delegate<>& callback) { onFailed_.Add(callback); }
    static void UnregisterOnFailed(const platform::Delegate<>& callback) { onFailed_.Remove(callback); }
    static void RegisterOnWin(const platform::Delegate<>& callback) { onWin_.Add(callback); }
    static void UnregisterOnWin(const platform::Delegate<>& callback) { onWin_.Remove(callback); }

    static void InvokeOnStartLevel() { onStartLevel_.Invoke(); }
    static void InvokeOnStartPlaying() { onStartPlaying_.Invoke(); }
    static void InvokeOnFailed() { onFailed_.Invoke(); }
    static void InvokeOnWin() { onWin_.Invoke(); }

  private:
    static inline platform::Event<> onStartLevel_;
    static inline platform::Event<> onStartPlaying_;
    static inline platform::Event<> onFailed_;
    static inline platform::Event<> onWin_;
};

// Lets a feature play another template in place of the level's own (a seasonal skin of a level).
class LoadLevelHook {
  public:
    // Answers true with the other path to use; false to pass.
    using Listener = std::function<bool(const std::string& levelPath, std::string& otherPath)>;
    static void Register(Listener listener) { listeners_.push_back(std::move(listener)); }
    static void Clear() { listeners_.clear(); }
    // The first listener, in registration order, that answers true supplies the other path; with
    // none, the other path is the given one and the answer false.
    static bool InvokeOnLevelPathDefined(const std::string& levelPath, std::string& otherPath) {
        for (const auto& listener : listeners_) {
            if (listener && listener(levelPath, otherPath)) return true;
        }
        otherPath = levelPath;
        return false;
    }

  private:
    static inline std::vector<Listener> listeners_;
};
