#pragma once
// The card-treasures entry a home screen gets when its template carries no BirthdayIap2HomeIcon:
// a small button built in code (a dark tile with a title and a countdown) that the manager shows,
// hides and updates. It decides nothing itself: the manager tells it what the countdown reads and
// what a tap does. Main thread only.
#include <functional>
#include <optional>
#include <string>

#include "platform/time/TimeSpan.h"

namespace platform {
class GameObject;
class Text;
class Transform;
}  // namespace platform

class BirthdayIap2FallbackHomeIcon {
  public:
    static constexpr const char* ObjectName = "BirthdayIap2FallbackHomeIcon";
    static constexpr const char* TitleText = "Birthday";
    static constexpr const char* PausedText = "Paused";
    static constexpr const char* FinishedText = "Finished!";

    // A BirthdayIap2HomeIcon in the scene, hidden or not: the home screen has its own entry, so no
    // fallback may be built beside it.
    static bool HomeIconPresent();
    // The canvas the icon goes under (the first active one), or none.
    static platform::Transform* FindCanvas();
    // Builds the icon under the canvas; a tap runs onClick. timerText receives the countdown text.
    static platform::GameObject* Build(platform::Transform& canvas, std::function<void()> onClick,
                                       platform::Text*& timerText);
    // What the countdown reads: "Paused" while the clock is behind, the remaining time when there
    // is one, "Finished!" while the offer stays on show; nothing (leave the text) otherwise.
    static std::optional<std::string> TimerTextFor(bool validLogin, bool hasRemaining, platform::TimeSpan remaining,
                                                   bool keptVisible);
};
