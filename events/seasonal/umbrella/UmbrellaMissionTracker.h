#pragma once
// Counts the umbrella missions for the whole run without the rest of the game knowing the event:
// the tracker listens to the channel of every configured mission and adds each raised amount to
// that mission's counter (saved, then OnMissionUpdate). It lives on the persistent object
// "[UmbrellaMissionTracker]", made once on first use; a second tracker component destroys its
// own object. Registration clears first, so a channel never holds two listeners of the tracker.
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/events/EventChannel.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

struct UmbrellaMissionDefinition;

class UmbrellaMissionTracker : public platform::Behaviour {
  public:
    static constexpr const char* ObjectName = "[UmbrellaMissionTracker]";

    // The listener registered on one mission's channel.
    class MissionEventListener : public Observer::IEventListener<int32_t> {
      public:
        MissionEventListener(int32_t missionId, const UmbrellaMissionDefinition* config,
                             UmbrellaMissionTracker* tracker)
            : MissionId(missionId), MissionConfig(config), _tracker(tracker) {}
        void OnEventRaise(int32_t amount) override;

        int32_t MissionId;
        const UmbrellaMissionDefinition* MissionConfig;
        // The channel it was added to, so it comes off that channel even when the configuration
        // it was read from is gone by then.
        platform::Ref<Observer::IntEvent> Channel;

      private:
        UmbrellaMissionTracker* _tracker;
    };

    // The tracker, made on first use (kept across scene loads).
    static UmbrellaMissionTracker* Instance();
    // Whether a tracker exists (without making one).
    static UmbrellaMissionTracker* Find() { return _instance; }
    // Once after the first scene has loaded: the tracker exists from then on while the event is
    // active and the clock valid.
    static void AutoInit();

    void RegisterListeners();
    void UnregisterListeners();
    void OnMissionProgress(int32_t missionId, int32_t amount);
    // The listeners now registered (for tests and the developer panel).
    size_t ActiveListenerCount() const { return _activeListeners.size(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    std::vector<std::unique_ptr<MissionEventListener>> _activeListeners;
    static inline UmbrellaMissionTracker* _instance = nullptr;
};
