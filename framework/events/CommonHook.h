#pragma once
// The level hooks features register on: level start, start of play, level failed, level won. Each
// is a multicast list called in registration order with no guard (a throwing callback stops its
// list); nothing happens while none is registered. The lose and retry hooks guard each callback.
// The home hooks (CommonHook::Home) guard or log as each says. The purchase and shop hooks of the
// registry come with the hook registry itself.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/bus/Event.h"

class CommonHook {
  public:
    // When a home-start callback runs within the home screen's show. Pre callbacks have a list of
    // their own; PrePopup and Post share one list (both run it).
    enum class HomeStartPhase : int32_t { Post = 0, PrePopup = 1, Pre = 2 };

    class Home {
      public:
        static void RegisterOnHomeStart(const platform::Delegate<>& callback, HomeStartPhase phase);
        // Removes the callback from every phase.
        static void UnregisterOnHomeStart(const platform::Delegate<>& callback);
        // Pre runs the Pre list, PrePopup and Post the shared list. Each callback runs in its own
        // guard: a throw is logged and the others still run.
        static void InvokeOnHomeStart(HomeStartPhase phase);

        static void RegisterOnHomeAwake(const platform::Delegate<>& callback) { onHomeAwake_.Add(callback); }
        static void UnregisterOnHomeAwake(const platform::Delegate<>& callback) {
            onHomeAwake_.Remove(callback);
        }
        // A throw is logged and rethrown (the home screen must not come up half made).
        static void InvokeOnHomeAwake();

        // A live-ops update handler answers true when it started an animation.
        using LiveOpsUpdateHandler = std::function<bool()>;
        static void RegisterOnHomeHandleLiveOpsUpdate(LiveOpsUpdateHandler handler);
        static void ClearOnHomeHandleLiveOpsUpdate() { liveOpsUpdate_.clear(); }
        // The answers in registration order; empty while none is registered. A throw is logged and
        // rethrown.
        static std::vector<bool> InvokeOnHomeHandleLiveOpsUpdate();

      private:
        // Plain lists: every callback is called in its own guard.
        static inline std::vector<platform::Delegate<>> onHomeStartPre_;
        static inline std::vector<platform::Delegate<>> onHomeStartOther_;
        static inline platform::Event<> onHomeAwake_;
        static inline std::vector<LiveOpsUpdateHandler> liveOpsUpdate_;
    };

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

    // The lose hook (a lost level given up: the continue popup declined, the lose popup's Home,
    // leaving a level from the settings) and the retry hook (the lose popup's Retry). Unlike the
    // lists above, each callback runs in its own guard: a throw is logged and the others still run.
    static void RegisterOnLose(const platform::Delegate<>& callback) {
        if (callback) onLose_.push_back(callback);
    }
    static void UnregisterOnLose(const platform::Delegate<>& callback);
    static void RegisterOnRetryLevel(const platform::Delegate<>& callback) {
        if (callback) onRetryLevel_.push_back(callback);
    }
    static void UnregisterOnRetryLevel(const platform::Delegate<>& callback);
    static void InvokeOnLose();
    static void InvokeOnRetryLevel();

    static void InvokeOnStartLevel() { onStartLevel_.Invoke(); }
    static void InvokeOnStartPlaying() { onStartPlaying_.Invoke(); }
    static void InvokeOnFailed() { onFailed_.Invoke(); }
    static void InvokeOnWin() { onWin_.Invoke(); }

  private:
    static inline platform::Event<> onStartLevel_;
    static inline platform::Event<> onStartPlaying_;
    static inline platform::Event<> onFailed_;
    static inline platform::Event<> onWin_;
    static inline std::vector<platform::Delegate<>> onLose_;
    static inline std::vector<platform::Delegate<>> onRetryLevel_;
};

using HomeStartPhase = CommonHook::HomeStartPhase;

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
