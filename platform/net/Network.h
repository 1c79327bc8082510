#pragma once
// The device's network reachability reading, as the phone reports it. Headless it
// is a plain setting (tests and the host choose it); it never blocks requests, as
// on a phone, where a wrong reading is why the game double-checks with a request.
namespace platform {

enum class NetworkReachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork,
};

// The value's declared name ("NotReachable", ...), as the game logs it.
const char* NetworkReachabilityName(NetworkReachability reachability);

class Network {
  public:
    // Thread-safe. ReachableViaLocalAreaNetwork until set.
    static NetworkReachability Reachability();
    static void SetReachability(NetworkReachability reachability);
};

}  // namespace platform
