#pragma once
// The umbrella button on the home screen: its badge (a mission claimable in the current or a
// later stage, a box to open, or the final reward waiting), its countdown or finished look, a
// refresh every second of real time while the event is active, and the tap that opens the popup
// (the clock-mismatch tooltip while the clock is turned back). Enabling it makes sure the
// gameplay hook host exists.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/bus/Event.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

struct CycleWindowUpdatedEvent;
struct EventExpiredEvent;
namespace platform {
class Button;
class GameObject;
}  // namespace platform

class UmbrellaButton : public platform::Behaviour {
  public:
    static constexpr float RefreshIntervalSeconds = 1.f;

    platform::Ref<platform::GameObject> umbrellaNotiIcon;
    platform::Ref<platform::GameObject> timerEvent;
    platform::Ref<platform::GameObject> finishedObject;
    // The hook host's template name ("" for none).
    std::string hooksTemplate;

    UmbrellaButton();
    ~UmbrellaButton() override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void OnClick();
    void HandleUpdate();
    void HandleUpdate(int32_t missionId);
    // Hides the button while the event is inactive; otherwise redraws (badge hidden while the
    // clock is turned back). Answers the activity.
    bool UpdateActiveState();
    void UpdateState();
    void EnsureGameplayHooks();
    // The bus messages of the event's cycle: an expiry or a moved window of "party_duties" redraws.
    void React(const EventExpiredEvent& message);
    void React(const CycleWindowUpdatedEvent& message);
    bool IsRefreshing() const { return refreshRoutine_.IsRunning(); }
    // The spawned hook host (none before the first spawn).
    static platform::GameObject* HooksInstance();
    // Forgets the spawned host (a test that destroyed its scene).
    static void ResetHooksInstanceForTests();

  private:
    struct BusListener;
    platform::Routine RefreshRoutine();
    void Subscribe();
    void Unsubscribe();

    std::unique_ptr<BusListener> bus_;
    platform::Ref<platform::Button> button_;
    platform::RoutineHandle refreshRoutine_;
    bool listening_ = false;
    bool subscribed_ = false;
};
