#pragma once
// Developer page of the umbrella missions event: the current stage's four missions with their
// progress, progress added to a chosen mission, and the event's time-cheat bypass. Controls the
// layout lacks are found among its children or built in code the first time the page wakes.
// Showing the page joins the event and creates its payload when they are missing.
#include <array>
#include <cstdint>
#include <string>

#include "platform/engine/Component.h"

namespace platform {
class Button;
class Dropdown;
class GameObject;
class InputField;
class Text;
class Toggle;
}  // namespace platform

class UmbrellaDevPanel : public platform::Behaviour {
  public:
    static constexpr int kMissions = 4;

    // Adds the panel to the page root; its first wake finds or builds the controls.
    static void BuildPage(platform::GameObject& root);

    platform::Dropdown* missionDropdown = nullptr;
    platform::InputField* amountInputField = nullptr;
    platform::Button* submitButton = nullptr;
    platform::Text* currentMissionsText = nullptr;
    platform::Text* feedbackText = nullptr;
    platform::Toggle* bypassTimeCheatToggle = nullptr;
    platform::Button* proceduralDropdownButton = nullptr;
    platform::GameObject* proceduralDropdownContainer = nullptr;
    std::array<platform::Button*, kMissions> proceduralOptionButtons{};

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Finds or builds what is missing and binds; once per panel.
    void Setup();
    void OnSubmit();
    void OnBypassChanged(bool on);
    void SelectMission(int index);
    void RefreshStatus();

    int selectedMissionIndex() const { return _selectedMissionIndex; }

  private:
    void OnMissionUpdate(int32_t missionId);
    void BuildChooser();
    void SetFeedback(const std::string& message);

    bool setUp_ = false;
    bool listening_ = false;
    int _selectedMissionIndex = 0;
};
