#pragma once
// The run's connectivity state and its change event. The platform's reachability reading is
// polled every two seconds of real time. A change towards a connected state is trusted at once;
// a change towards offline is confirmed first with one request to the connectivity-check
// endpoint, because the phone's reading is sometimes wrong for a moment and a false alarm would
// put the no-connection prompt in the player's face.
//
// One watcher for the run, kept across scene loads; a second one destroys itself.
#include <string>

#include "platform/bus/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"

enum class NetworkStatus {
    Unknown = 0,
    Offline = 1,
    WiFi = 2,
    MobileData = 3,
};

// The value's declared name ("Unknown", "Offline", "WiFi", "MobileData").
const char* NetworkStatusName(NetworkStatus status);

class NetworkStatusWatcher : public platform::Behaviour {
  public:
    // The live watcher; none before one was created and after it was destroyed.
    static NetworkStatusWatcher* Instance() { return instance_.Get(); }

    // Raised with the new state after it was recorded.
    platform::Event<NetworkStatus> OnStatusChanged;

    // Seconds of real time between two readings.
    float pollInterval = 2.f;
    // Whole seconds the connectivity check may take.
    int verifyTimeout = 5;

    // The endpoint that answers 204 with an empty body when the internet is reachable.
    static std::string ConnectivityCheckUrl();

    NetworkStatus CurrentStatus() const { return currentStatus_; }
    bool IsConnected() const {
        return currentStatus_ == NetworkStatus::WiFi || currentStatus_ == NetworkStatus::MobileData;
    }
    bool IsVerifying() const { return verifyRoutine_.IsRunning(); }

    // Reads the platform now and applies the reading.
    void Refresh();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override;

  private:
    static NetworkStatus ReadStatus();
    void SetStatus(NetworkStatus status);
    void CommitStatus(NetworkStatus status);
    void TryVerifyOffline();
    void CancelVerify();
    platform::Routine PollRoutine();
    platform::Routine VerifyRoutine();

    static inline platform::Ref<NetworkStatusWatcher> instance_;
    NetworkStatus currentStatus_ = NetworkStatus::Unknown;
    platform::RoutineHandle pollRoutine_;
    platform::RoutineHandle verifyRoutine_;
};
