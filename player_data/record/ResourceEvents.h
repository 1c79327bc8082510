#pragma once
// The analytics resource events of every grant and spend path (coins earned, coins spent, ...).
// Each report goes to the analytics layer as "resource_earn" / "resource_spend" and is then
// raised on OnResource for whoever listens (the record's own tests, features that count goods).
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
    // The event is sent first, so a throwing listener cannot cost it.
    static void PushEventResourceEarn(ResourceType type, std::string name, int32_t amount, std::string reason,
                                      std::string placement);
    static void PushEventResourceSpend(ResourceType type, std::string name, int32_t amount, std::string reason,
                                       std::string placement);
};
