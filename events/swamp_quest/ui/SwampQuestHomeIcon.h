#pragma once
// The Swamp Quest button on the home screen: shown while the event's status makes the icon visible
// (a running run even with the remote switch off), with its start label, its finished label, the
// red dot of a pending prize and, during a run, the countdown. It re-reads the status on every home
// start, whenever the event's state changes, and at most once per second of unscaled time while it
// is active; a tap opens what the status calls for. Main thread only.
#include <memory>
#include <string>

#include "framework/bases/AbstractHomeIcon.h"
#include "platform/engine/Object.h"

namespace platform {
class GameObject;
}  // namespace platform

class KitButton;
class SwampQuestEvent;
class SwampQuestPopupLauncher;
class SwampQuestTimer;

class SwampQuestHomeIcon : public AbstractHomeIcon {
  public:
    static constexpr float RefreshIntervalSeconds = 1.f;

    std::string eventId = "swamp_quest";
    // The visible icon; missing: the icon's own object shows and hides.
    platform::Ref<platform::GameObject> content;
    platform::Ref<KitButton> button;
    platform::Ref<SwampQuestTimer> timer;
    platform::Ref<platform::GameObject> timerLabel;
    platform::Ref<platform::GameObject> startLabel;
    platform::Ref<platform::GameObject> finishedLabel;
    platform::Ref<platform::GameObject> redDot;

    SwampQuestHomeIcon();
    ~SwampQuestHomeIcon() override;

    void InitHomeIcon() override;
    void OnShowHomeIcon(HomeStartPhase phase) override;
    void Update() override;
    void OnDestroy() override;

    void Refresh();
    void SetVisible(bool visible);
    void OnClick();

    SwampQuestEvent* Event() const { return _event; }

  private:
    void Unhook();

    // InitHomeIcon ran: an icon built inside the home screen's own template wakes after the screen
    // announced its awake moment, so its first home start initialises it instead.
    bool _initialised = false;
    SwampQuestEvent* _event = nullptr;
    std::unique_ptr<SwampQuestPopupLauncher> _launcher;
    bool _buttonHooked = false;
    platform::Ref<KitButton> _hookedButton;
    float _nextTick = 0.f;
};
