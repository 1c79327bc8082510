#pragma once
// What one card-pack type holds, and how many packs of that type wait to be opened.
#include <cstdint>
#include <string>
#include <vector>

#include "events/cards/CardRarity.h"
#include "platform/json/Record.h"
#include "player_data/cloud/PrefEntry.h"
#include "player_data/record/CardPackType.h"

struct ProbabilityCardType {
    CardRarity rarity = CardRarity::Common;
    float percentRate = 0.f;
};
PLATFORM_RECORD(ProbabilityCardType, rarity, percentRate)

class PackCardData {
  public:
    // The device key of the waiting count of a pack type: "CardPackContainer_{n}".
    static std::string KeyFor(CardPackType type);

    CardPackType type = CardPackType::None;
    // Cards per pack.
    int32_t quantity = 0;
    std::string description;
    // The rarity forced on a pack's first card; Wild stands for a guaranteed new card.
    CardRarity cardForceInClude = CardRarity::Common;
    std::vector<ProbabilityCardType> probabilityCardTypes;
    // Added to the collection's exponent of the new-card chance.
    float ratioNewCardConfig = 0.f;

    int32_t GetQuantity() const { return quantity; }
    const std::string& Description() const { return description; }
    float RatioNewCardConfig() const { return ratioNewCardConfig; }
    CardRarity GetForceInCludeType() const { return cardForceInClude; }
    const std::vector<ProbabilityCardType>& GetProbabilityCardTypes() const { return probabilityCardTypes; }

    std::string KeyCardPackData() const { return KeyFor(type); }
    // The stored waiting count (0 when absent).
    int32_t GetQuantityCardPackWaitOpen() const;
    // Stores current + valueChange (no lower bound) and registers the key with the album's cloud
    // record.
    void SetQuantityCardPackWaitOpen(int32_t valueChange);
    // Stores 0 directly (the cloud record is not told).
    void ResetQuantityCardPackWaitOpen();
    PrefEntry GetKeySave() const { return PrefEntry(KeyCardPackData(), PrefValueType::Int); }
};
PLATFORM_RECORD(PackCardData, type, quantity, description, cardForceInClude, probabilityCardTypes,
                ratioNewCardConfig)
