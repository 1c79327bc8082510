#pragma once
// The text tooltip that floats over the screen for a few seconds ("no more free uses", "coming
// soon"). Headless: the tooltip is its text and the time it hides, which tests and the developer
// tools read.
//
// A new tooltip within one second of the last one shown is dropped, so a player hammering a
// button does not stack them.
#include <string>
#include <vector>

class KitTooltipManager {
  public:
    static constexpr double MinSecondsBetween = 1.0;

    // Shows the text for `duration` seconds (unscaled time); dropped within MinSecondsBetween of
    // the last tooltip shown.
    static void Show(const std::string& text, float duration);

    // Whether a tooltip is up now, and its text (empty when none).
    static bool IsShowing();
    static std::string CurrentText();
    // Every tooltip shown in this run, in order.
    static const std::vector<std::string>& Shown() { return shown_; }
    static void ResetForTests();

  private:
    static inline std::vector<std::string> shown_;
    static inline double lastShownAt_ = -1e300;
    static inline double hideAt_ = -1e300;
};
