#include "events/cards/StampCardPackMarker.h"

#include "events/cards/CardPackReward.h"

void StampCardPackMarker::Configure(Reward::Type type) {
    const CardPackType pack = ToCardPackType(type);
    pack_ = pack == CardPackType::None ? std::nullopt : std::optional<CardPackType>(pack);
    Refresh();
}

void StampCardPackMarker::Clear() {
    pack_.reset();
    Refresh();
}

void StampCardPackMarker::Refresh() {
    // No stamp card runs yet, so no pack counts for one: the marker stays hidden.
    if (auto* go = marker.Get()) go->SetActive(false);
}
