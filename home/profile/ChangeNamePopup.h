#pragma once
// The name-change popup: the player types a new display name. Only ASCII letters and digits are
// kept (the name travels to the leaderboard and other players' screens, where anything else may
// not render); a refused character is removed at once with a tooltip.
#include <functional>
#include <string>

#include "ui_kit/frames/FrameBase.h"
#include "platform/engine/Object.h"

namespace platform {
class Button;
class InputField;
}  // namespace platform

class ChangeNamePopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "ChangeNamePopup";
    static constexpr const char* NotSupportedTerm = "PROFILE_NOT_SUPPORT_CHARACTER";
    static constexpr const char* InvalidNameTerm = "PROFILE_INVALID_NAME";
    static constexpr const char* ChangeNameEvent = "profile_change_name";
    static constexpr float TooltipSeconds = 3.f;
    // Registers the template: "InputFieldName", "BtnSave" and "BtnClose" (idempotent).
    static void RegisterTemplate();

    platform::Ref<platform::InputField> inputFieldName;
    platform::Ref<platform::Button> btnSave;
    platform::Ref<platform::Button> btnClose;

    void Awake() override;
    void OnDestroy() override;
    void OnShow(std::function<void()> onCompleted, bool instant) override;

    void OnValueChanged(std::string text);
    void OnClickSave();
    void OnClickClose();

    // The text with every character but ASCII letters and digits removed.
    static std::string FilterName(const std::string& text);

  private:
    bool _isClicked = false;
    bool hooked_ = false;
};
