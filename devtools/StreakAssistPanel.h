#pragma once
// Developer page of streak assist: a button per streak level, the introduction shown again, the
// strategy option cycled through 0, 1 and 2, and the start level set by hand.
#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"

namespace platform {
class Button;
class GameObject;
class InputField;
class Text;
}  // namespace platform

class StreakAssistPanel : public platform::Behaviour {
  public:
    // Streak-level buttons the page builds (levels 0 to kStreakLevelButtons - 1).
    static constexpr int kStreakLevelButtons = 6;

    // Adds the panel to the page root, builds its controls (each named as its field with the
    // first letter upper-cased; the level buttons "StreakBtns0", "StreakBtns1", ...) and binds.
    static void BuildPage(platform::GameObject& root);

    std::vector<platform::Button*> streakBtns;
    platform::Button* streakTutResetBtn = nullptr;
    platform::Button* streakOptBtn = nullptr;
    platform::Button* streakStartLevelApplyBtn = nullptr;
    platform::InputField* streakStartLevelInputField = nullptr;

    // Finds the caption inside streakOptBtn and binds the buttons. Once per panel.
    void Bind();
    // The first showing reads the option from the remote values (they are fetched by then; the
    // page is made with the overlay, before the first fetch).
    void OnEnable() override;
    // The next option (0 after 2). Options 1 and 2 switch the manager on; this panel never
    // switches it off (the manager's own set-up of option 0 decides that). The start level stays.
    void OnClickStreakOptBtn();
    // A whole number above 3 becomes the start level (the pre-level popup three levels before);
    // anything else changes nothing.
    void OnClickApplyStreakStartLevel();

    int32_t StreakAssistOpt() const { return _streakAssistOpt; }
    platform::Text* StreakOptTxt() const { return streakOptTxt; }

  private:
    void ShowOption();

    bool bound_ = false;
    bool optionRead_ = false;
    int32_t _streakAssistOpt = 0;
    platform::Text* streakOptTxt = nullptr;
};
