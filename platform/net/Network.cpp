/*
 * Holds one process-wide reachability value that any thread may read or set, and names its values
 * for logging.
 */
#include "platform/net/Network.h"

#include <atomic>

namespace platform {
namespace {

// Atomic because readers and the setter take no lock.
std::atomic<NetworkReachability> g_reachability{NetworkReachability::ReachableViaLocalAreaNetwork};

}  // namespace

const char* NetworkReachabilityName(NetworkReachability reachability) {
    switch (reachability) {
        case NetworkReachability::NotReachable:
            return "NotReachable";
        case NetworkReachability::ReachableViaCarrierDataNetwork:
            return "ReachableViaCarrierDataNetwork";
        case NetworkReachability::ReachableViaLocalAreaNetwork:
            return "ReachableViaLocalAreaNetwork";
    }
    // Reached only by a value outside the enumerators, such as a cast integer; the switch has no
    // default.
    return "NotReachable";
}

NetworkReachability Network::Reachability() {
    return g_reachability.load();
}

void Network::SetReachability(NetworkReachability reachability) {
    g_reachability.store(reachability);
}

}  // namespace platform
