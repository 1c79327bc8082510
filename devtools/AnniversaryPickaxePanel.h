#pragma once
// Developer page of the anniversary board: shows and sets the pickaxes, breaks every item block
// of the current stage at once, and switches the event's time-cheat bypass. Controls the layout
// lacks are built in code the first time the page wakes.
#include <string>

#include "platform/engine/Component.h"

namespace platform {
class Button;
class GameObject;
class InputField;
class Text;
class Toggle;
}  // namespace platform

class AnniversaryPickaxePanel : public platform::Behaviour {
  public:
    // Adds the panel to the page root; its first wake builds the controls.
    static void BuildPage(platform::GameObject& root);

    platform::InputField* pickaxeInputField = nullptr;
    platform::Button* setPickaxeButton = nullptr;
    platform::Button* breakItemBlocksButton = nullptr;
    platform::Text* currentPickaxeText = nullptr;
    platform::Text* feedbackText = nullptr;
    platform::Toggle* bypassTimeCheatToggle = nullptr;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Builds what is missing and binds; once per panel.
    void Setup();
    void OnSetPickaxes();
    void OnBreakItemBlocks();
    void OnBypassChanged(bool on);
    void RefreshDisplay();

    bool builtAnything() const { return builtAnything_; }

  private:
    void SetFeedback(const std::string& message);

    bool setUp_ = false;
    bool listening_ = false;
    bool builtAnything_ = false;
};
