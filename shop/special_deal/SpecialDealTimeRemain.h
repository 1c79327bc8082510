#pragma once
// The special deal's countdown label: while the deal's window is open it counts down to the
// window's end next to a clock icon; once the window has passed it reads the localized
// "LAST_CHANCE" without the clock. It checks when enabled (at once, or a second later with
// delayCheckCountDown), when the application regains focus and when its countdown ends.
//
// The window is the player record's and runs on the device's local clock, so a clock moved past
// the end shows the last chance at the next check.
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace platform {
class GameObject;
}
class CountDownTextUI;

class SpecialDealTimeRemain : public platform::Behaviour {
  public:
    static constexpr const char* LastChanceTerm = "LAST_CHANCE";
    static constexpr const char* LastChanceFallback = "Last chance!";
    static constexpr float DelayCheckSeconds = 1.0f;
    static constexpr const char* CheckMethod = "CheckCountDown";

    // Template data.
    bool delayCheckCountDown = false;
    platform::Ref<platform::GameObject> objClock;  // optional
    platform::Ref<CountDownTextUI> countdown;
    // The countdown's local position with the clock (running) and without it (last chance).
    platform::Vector3 pos{0, 0, 0};
    platform::Vector3 posNoClock{0, 0, 0};
    // The last-chance text plays its bubble.
    bool isBubble = false;

    // Builds a label (clock and countdown text) under the parent; not registered as a template,
    // since each screen places it on its own.
    static SpecialDealTimeRemain* Create(platform::GameObject& parent);

    // The check both the label and the continue-screen banner run: shows the countdown; while now
    // is before the window's end shows the clock and counts down to the end (then runs again);
    // else hides the clock and freezes the countdown on the last-chance text (with the bubble when
    // asked). Answers whether the window is still running. Half-open: at the end itself the window
    // has passed, so a countdown that just ended never starts again on the same instant.
    static bool CheckWindow(CountDownTextUI* countdown, platform::GameObject* clock, bool bubble,
                            std::function<void()> onEnd);
    // The localized last-chance text ("Last chance!" when the table lacks it).
    static std::string LastChanceText();

    void CheckCountDown();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationFocus(bool focused) override;
};
