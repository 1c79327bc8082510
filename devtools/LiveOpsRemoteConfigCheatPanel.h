#pragma once
// Developer page of the local switch that forces the Umbrella and Birthday Box events on
// (the device key "dev_force_umbrella_anniversary_enabled", 1 on). The page makes its own toggle
// and status line when the scene content has none; the status reads the switch each show.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace platform {
class GameObject;
class Text;
class Toggle;
}  // namespace platform

class LiveOpsRemoteConfigCheatPanel : public platform::Behaviour {
  public:
    static constexpr const char* OffStatus = "Umbrella + Birthday Box: remote config logic";
    static constexpr const char* OnStatus = "Umbrella + Birthday Box: forced enabled";
    static constexpr platform::Color OnColor{0.35f, 1.f, 0.45f, 1.f};

    // Adds the panel to the page root; its creation builds the controls.
    static void BuildPage(platform::GameObject& root);

    platform::Toggle* forceEnableToggle = nullptr;
    platform::Text* statusText = nullptr;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    // The panel 900 × 260 on a grey backing, and the status line and the toggle when missing.
    void EnsureDefaultUI();
    // Writes the switch, then shows it.
    void OnToggleChanged(bool value);
    // The toggle (without firing its change) and the status line follow the switch.
    void RefreshUI();

  private:
    platform::Text* CreateText(const std::string& objectName, const std::string& text, float x, float y, float width,
                               float height, float fontSize);
    platform::Toggle* CreateToggle(const std::string& objectName, const std::string& label, float x, float y,
                                   float width, float height);

    // The toggle whose change this panel listens to (held weakly: it may go first).
    platform::Ref<platform::Toggle> subscribed_;
};
