#pragma once
// Full-screen native ads that may follow an interstitial, a rewarded video or an ad break. Not
// built yet: this stand-in never shows one (CanShowAfter always answers false), so every wrapped
// completion goes on at once. It keeps the pending trigger it was told of so the announce / end
// pairing of the mediation manager can be checked.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

enum class FsnTrigger { AfterInter, AfterRewarded, AfterAdBreak };
const char* FsnTriggerName(FsnTrigger trigger);

class FsnAdManager {
  public:
    // Starts the format; the stand-in only records that it was asked.
    static void InitializeFsnAd() { initialized_ = true; }
    static bool IsInitialized() { return initialized_; }
    // A full-screen ad with this trigger is about to show at the level.
    static void BeginPendingTrigger(FsnTrigger trigger, int32_t level) {
        pending_ = trigger;
        pendingLevel_ = level;
        ++begun_;
    }
    // The pending trigger is over; shown says whether a native ad follows.
    static void EndPendingTrigger(bool shown) {
        pending_.reset();
        lastEndShown_ = shown;
        ++ended_;
    }
    // Whether a native ad may follow this trigger at the level. The stand-in never shows one.
    static bool CanShowAfter(FsnTrigger /*trigger*/, int32_t /*level*/) { return false; }
    // Shows a native ad and calls onComplete when it closes. Never reached while CanShowAfter is
    // false; should it be, onComplete runs at once so no completion is lost.
    static void ShowFsnAd(const std::string& /*placement*/, std::function<void()> onComplete) {
        if (onComplete) onComplete();
    }

    // ---- read side (tests, developer tools) ----
    static const std::optional<FsnTrigger>& PendingTrigger() { return pending_; }
    static int32_t PendingLevel() { return pendingLevel_; }
    static int32_t BegunCount() { return begun_; }
    static int32_t EndedCount() { return ended_; }
    static void Reset() {
        initialized_ = false;
        pending_.reset();
        pendingLevel_ = 0;
        begun_ = ended_ = 0;
        lastEndShown_ = false;
    }

  private:
    static inline bool initialized_ = false;
    static inline std::optional<FsnTrigger> pending_;
    static inline int32_t pendingLevel_ = 0;
    static inline int32_t begun_ = 0;
    static inline int32_t ended_ = 0;
    static inline bool lastEndShown_ = false;
};

inline const char* FsnTriggerName(FsnTrigger trigger) {
    switch (trigger) {
        case FsnTrigger::AfterInter:
            return "AfterInter";
        case FsnTrigger::AfterRewarded:
            return "AfterRewarded";
        case FsnTrigger::AfterAdBreak:
            return "AfterAdBreak";
    }
    return "?";
}
