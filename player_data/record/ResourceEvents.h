#pragma once
// The analytics resource events the player record reports (coins earned, coins spent, ...).
// The analytics layer forwards them to its earn and spend senders once it subscribes here;
// until then they reach only whoever listens (tests).
#include <cstdint>
#include <string>

#include "platform/bus/Event.h"

enum class ResourceType : int32_t { currency = 0, item = 1, booster = 2 };

struct ResourceEvent {
    bool earn = true;  // false: spend
    ResourceType type = ResourceType::currency;
    std::string name;
    int32_t amount = 0;
    std::string reason;
    std::string placement;
};

class ResourceEvents {
  public:
    static inline platform::Event<const ResourceEvent&> OnResource;
    static void PushEventResourceEarn(ResourceType type, std::string name, int32_t amount, std::string reason,
                                      std::string placement) {
        OnResource.Invoke({true, type, std::move(name), amount, std::move(reason), std::move(placement)});
    }
    static void PushEventResourceSpend(ResourceType type, std::string name, int32_t amount,
                                       std::string reason, std::string placement) {
        OnResource.Invoke({false, type, std::move(name), amount, std::move(reason), std::move(placement)});
    }
};
