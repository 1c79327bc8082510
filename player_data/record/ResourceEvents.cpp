/*
 * Packs a grant or a spend into one event and passes that same object first to the analytics
 * reporter, then to the OnResource listeners, synchronously.
 */
#include "player_data/record/ResourceEvents.h"

#include <utility>

#include "player_data/record/ResourceEventsReporter.h"

void ResourceEvents::PushEventResourceEarn(ResourceType type, std::string name, int32_t amount, std::string reason,
                                           std::string placement) {
    const ResourceEvent event{true, type, std::move(name), amount, std::move(reason), std::move(placement)};
    ResourceEventsReporter::Report(event);
    OnResource.Invoke(event);
}

void ResourceEvents::PushEventResourceSpend(ResourceType type, std::string name, int32_t amount, std::string reason,
                                            std::string placement) {
    // The false flag marks the spend; the amount goes out with the sign the caller gave it.
    const ResourceEvent event{false, type, std::move(name), amount, std::move(reason), std::move(placement)};
    ResourceEventsReporter::Report(event);
    OnResource.Invoke(event);
}
