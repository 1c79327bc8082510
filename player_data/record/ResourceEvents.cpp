#include "player_data/record/ResourceEvents.h"

#include <utility>

#include "analytics/Metricove.h"

void ResourceEvents::PushEventResourceEarn(ResourceType type, std::string name, int32_t amount, std::string reason,
                                           std::string placement) {
    Metricove::PushEventResourceEarn(type, name, amount, reason, placement);
    OnResource.Invoke({true, type, std::move(name), amount, std::move(reason), std::move(placement)});
}

void ResourceEvents::PushEventResourceSpend(ResourceType type, std::string name, int32_t amount, std::string reason,
                                            std::string placement) {
    Metricove::PushEventResourceSpend(type, name, amount, reason, placement);
    OnResource.Invoke({false, type, std::move(name), amount, std::move(reason), std::move(placement)});
}
