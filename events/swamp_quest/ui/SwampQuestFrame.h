#pragma once
// The base of every Swamp Quest popup and of the main screen: binds the popup to its event (and
// gives it a launcher of its own), wires the close button, and keeps the list of Swamp Quest
// popups shown at least once and not yet destroyed, so the event's routines can ask whether any
// of them is on screen (AnyShowing). Main thread only.
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Object.h"
#include "ui_kit/frames/FrameBase.h"

class KitButton;
class SwampQuestEvent;
class SwampQuestPopupLauncher;

class SwampQuestFrame : public FrameBase {
  public:
    // Set on the template; may be missing.
    platform::Ref<KitButton> btnClose;

    SwampQuestFrame();
    ~SwampQuestFrame() override;

    SwampQuestEvent* Event() const { return _event; }
    SwampQuestPopupLauncher* Launcher() const { return _launcher.get(); }

    // The creation hook: the close button's clicks call OnCloseClicked. Derived popups call it first.
    void Awake() override;
    virtual void Bind(SwampQuestEvent* swampEvent);
    // Hide, not instant, no completion action, callbacks not held.
    virtual void OnCloseClicked();
    // Registers the popup as shown, then the base's show.
    void OnShow(std::function<void()> onCompleted, bool instant) override;

    // A popup of the list active in the scene; destroyed entries leave the list on the way.
    static bool AnyShowing();
    // Forgets the list (tests).
    static void ResetForTests();

  private:
    SwampQuestEvent* _event = nullptr;
    std::unique_ptr<SwampQuestPopupLauncher> _launcher;
    bool _closeHooked = false;
    static inline std::vector<platform::Ref<SwampQuestFrame>> _shown;
};
