#pragma once
// The kit's pointer input module for the event system. Touches and the mouse become pointer
// events as with the standard module, with four differences: a frame without pointer activity
// (no touch, primary button neither down, held nor up) does nothing at all; only the first direct
// touch is followed, however many fingers are down; no keyboard or controller navigation is sent;
// processing never asks whether the application has focus (activation and the per-frame update do).
#include <string>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/ui/EventSystem.h"

class UICustomInputModule : public platform::PointerInputModule {
  public:
    // The standard module's settings, kept for templates. The platform's input has no virtual axes
    // or buttons, so the navigation ones never ask for activation.
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    std::string submitButton = "Submit";
    std::string cancelButton = "Cancel";
    float inputActionsPerSecond = 10.f;
    float repeatDelay = 0.5f;
    bool forceModuleActive = false;
    static constexpr float DoubleClickTime = 0.3f;

    // The object under the left mouse button when the mouse was last processed.
    platform::GameObject* currentFocusedGameObject() const { return currentFocused_.Get(); }
    bool ForceAutoSelect() const { return false; }

    void Start() override;
    void Process() override;
    bool ShouldActivateModule() const override;
    void DeactivateModule() override;
    void ActivateModule() override;
    void UpdateModule() override;

  private:
    bool ProcessTouchEvents();
    void ProcessMouse();
    void ProcessOtherButton(const platform::PointerEventData& left, int pointerId, int button,
                            platform::PointerButton which);

    platform::Vector2 lastMousePosition_{0, 0};
    platform::Vector2 mousePosition_{0, 0};
    platform::Ref<platform::GameObject> currentFocused_;
    // The pointer data processed last (a finger id or a mouse id), for releasing a drag when the
    // application loses focus.
    int lastPointerId_ = 0;
    bool hasLastPointer_ = false;
};
