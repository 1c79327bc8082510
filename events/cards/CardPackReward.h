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

// The reward type of a base pack (the reward a grant of it names); false, and Unknown, for None and
// the More variants, which no reward names.
inline bool ToBaseRewardType(CardPackType type, Reward::Type& rewardType) {
    for (Reward::Type candidate : {Reward::Type::CABronze, Reward::Type::CAEmerald, Reward::Type::CASilver,
                                   Reward::Type::CAAmethyst, Reward::Type::CARuby, Reward::Type::CAGold,
                                   Reward::Type::CARainbow}) {
        if (type != CardPackType::None && ToCardPackType(candidate) == type) {
            rewardType = candidate;
            return true;
        }
    }
    rewardType = Reward::Type::Unknown;
    return false;
}
