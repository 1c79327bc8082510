#pragma once
// Developer page of the win-streak event: the streak raised by 1, by 10 or to the strategy's
// maximum, a loss (down to the checkpoint) or a hard reset to 0, and the start tutorial shown
// again. The manager keeps its own rules (locked while out of the event's time, a win of 0 is
// ignored); each result is logged with the streak read back afterwards.
#include "platform/engine/Component.h"

namespace platform {
class Button;
class GameObject;
}  // namespace platform

class WinStreakPanel : public platform::Behaviour {
  public:
    // Adds the panel to the page root, builds its buttons (each named as its field with the first
    // letter upper-cased, "BtnAddStreak", ...) and binds them.
    static void BuildPage(platform::GameObject& root);

    platform::Button* btnAddStreak = nullptr;
    platform::Button* btnAdd10Streak = nullptr;
    platform::Button* btnAddFullStreak = nullptr;
    platform::Button* btnSimulateLose = nullptr;
    platform::Button* btnResetStreak = nullptr;
    platform::Button* btnResetTut = nullptr;

    // Binds the buttons present. Once per panel.
    void Bind();

    // Nothing while no win-streak manager exists.
    void AddStreak(int delta);
    void AddFullStreak();
    void SimulateLose();
    void ResetStreak();
    void ResetTutorial();

  private:
    bool bound_ = false;
};
