#pragma once
// The gameplay hooks of the umbrella missions: each listens to one game-wide event and raises its
// channel (hookedEvent) with an amount while the event is active. They sit together on the
// persistent host "[UmbrellaGameplayHooks]" (made once from its template by the home button) and
// stay subscribed for the run. A hook subscribes when it starts and unsubscribes when destroyed.
#include <cstdint>

#include "framework/events/EventChannel.h"
#include "framework/events/GameConst.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class GameObject;
}

class UmbrellaHook : public platform::Behaviour {
  public:
    platform::Ref<Observer::IntEvent> hookedEvent;

    virtual void Hook() = 0;
    virtual void Unhook() = 0;
    // Raises hookedEvent with the value while the event is active and a channel is set.
    void FireEvent(int32_t value);

    void Start() override;
    void OnDestroy() override;

  private:
    bool hooked_ = false;
};

// Anniversary pickaxes spent (1 per block hit).
class UmbrellaHookAnniversary : public UmbrellaHook {
  public:
    void Hook() override;
    void Unhook() override;
    void OnSpendPickaxes(int32_t amount);
};

// Cards obtained as the card configuration reports them (UmbrellaCardHooks::getCardEvent); no
// configuration: no subscription.
class UmbrellaHookCard : public UmbrellaHook {
  public:
    void Hook() override;
    void Unhook() override;

  private:
    // The card event joined by Hook, left by Unhook.
    platform::Event<int32_t>* cardEvent_ = nullptr;
};

// Coins added to the balance (by any source); spending and refreshes raise nothing.
class UmbrellaHookCoin : public UmbrellaHook {
  public:
    void Hook() override;
    void Unhook() override;
    void OnChangeCoin(ChangeCoinArgs args);
};

// Hard and very hard levels won, 1 each; normal levels nothing.
class UmbrellaHookHardLevel : public UmbrellaHook {
  public:
    void Hook() override;
    void Unhook() override;
    void WinLevel(LevelModeType mode);
};

namespace UmbrellaGameplayHooks {
inline constexpr const char* ObjectName = "[UmbrellaGameplayHooks]";
inline constexpr const char* TemplateName = "UmbrellaGameplayHooks";
// The hook host's template: the four hooks on their shipped channels.
void RegisterTemplates();
}  // namespace UmbrellaGameplayHooks
