#pragma once
// The invitation into a new Swamp Quest run while the event waits for a start. Its start button
// starts the run and, once the popup has hidden, hands over to the matchmaking popup; a start the
// event refuses (the window closed, or a run began meanwhile) only closes it. Forced for a player
// who never started a run: then it has no close button and the start button is the only way on.
// Every show is reported to the event's tracking, and so is its first close (proceeded or not).
#include <functional>

#include "events/swamp_quest/ui/SwampQuestFrame.h"
#include "platform/engine/Object.h"
#include "ui_kit/kit/KitClickHook.h"

class KitButton;
class SwampQuestTimer;

class SwampQuestStartPopup : public SwampQuestFrame {
  public:
    static constexpr const char* TemplateName = "SwampQuestStartPopup";

    platform::Ref<KitButton> btnStart;
    // The countdown to the end of the start window; may be missing.
    platform::Ref<SwampQuestTimer> timer;

    // force: no close button. byClick: opened by a tap of the player rather than by the home
    // flow; passed on to the tracking and to the matchmaking popup.
    void Setup(bool force, bool byClick) {
        _force = force;
        _byClick = byClick;
    }
    bool IsForced() const { return _force; }
    bool ByClick() const { return _byClick; }

    // The base's creation hook, then the start button's clicks call OnStartClicked.
    void Awake() override;
    // The base's show; the close button shown exactly when not forced; the countdown resynced;
    // the show reported.
    void OnShow(std::function<void()> onCompleted, bool instant) override;
    void OnStartClicked();
    // Reports the close (not proceeded, unless a start already reported it), then hides.
    void Hide(std::function<void()> onCompleted = nullptr, bool instant = false,
              bool holdCallback = false) override;

    // The template "SwampQuestStartPopup".
    static void RegisterTemplates();

  private:
    bool _force = false;
    bool _byClick = false;
    KitClickHook _startHook;
};
