#include "events/cards/StampCardPackMarker.h"

namespace {

std::optional<CardPackType> PackOf(Reward::Type type) {
    switch (type) {
        case Reward::Type::CASilver:
            return CardPackType::Silver;
        case Reward::Type::CAAmethyst:
            return CardPackType::Amethyst;
        case Reward::Type::CARainbow:
            return CardPackType::Rainbow;
        case Reward::Type::CABronze:
            return CardPackType::Bronze;
        case Reward::Type::CAEmerald:
            return CardPackType::Emerald;
        case Reward::Type::CARuby:
            return CardPackType::Ruby;
        case Reward::Type::CAGold:
            return CardPackType::Gold;
        default:
            return std::nullopt;
    }
}

}  // namespace

void StampCardPackMarker::Configure(Reward::Type type) {
    pack_ = PackOf(type);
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
