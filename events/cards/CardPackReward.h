#pragma once
// The card pack a reward of a card-pack type grants.
#include "player_data/record/CardPackType.h"
#include "ui_kit/rewards/Reward.h"

// The pack of a card-pack reward; None for every other reward type.
inline CardPackType ToCardPackType(Reward::Type type) {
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
            return CardPackType::None;
    }
}
