#pragma once
// Reports how players use the pick-your-poison popup through the analytics layer: one tracked
// opening per display, with how it was opened, the first action and the rewards moved. Only the
// opening, the buy click and the closing are here; the reward moves come with the popup.
#include <functional>
#include <string>

class NightmareIapTrackingService {
  public:
    static constexpr const char* LogPrefix = "[NightmareIapTracking]";

    // Starts a tracked opening: open type Auto or Click, first action close, empty sequence, and
    // the feature-open event.
    static void TrackPopupOpened(bool openedAutomatically);
    // The buy button was pressed: inside a tracked opening the first action becomes proceed.
    static void TrackBuyClicked();
    // Ends a tracked opening with the feature-close event; without one nothing is sent.
    static void TrackPopupClosed();

    // A tracked opening is in progress (for the run).
    static bool IsOpen() { return open_; }
    // Forgets the run's opening; for tests.
    static void ResetForTests() {
        open_ = false;
        actionSequence_.clear();
    }

  private:
    // Every tracking call goes through this guard: a failure is logged and never reaches the
    // popup.
    static void Run(const char* actionName, const std::function<void()>& body);

    static inline bool open_ = false;
    static inline std::string actionSequence_;
};
