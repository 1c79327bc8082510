/*
 * Keeps the number of unopened packs as one stored integer per pack type.
 */
#include "events/cards/PackCardData.h"

#include "events/cards/CardAlbumSaveService.h"
#include "player_data/record/GameData.h"

std::string PackCardData::KeyFor(CardPackType type) {
    return "CardPackContainer_" + std::to_string(static_cast<int32_t>(type));
}

int32_t PackCardData::GetQuantityCardPackWaitOpen() const { return GameData::GetInt(KeyCardPackData(), 0); }

void PackCardData::SetQuantityCardPackWaitOpen(int32_t valueChange) {
    // The argument is a difference, not a new total: with 3 packs waiting, 2 stores 5 and -1
    // stores 2.
    GameData::SetInt(KeyCardPackData(), GetQuantityCardPackWaitOpen() + valueChange);
    CardAlbumSaveService::SaveListKeyChange({GetKeySave()});
}

void PackCardData::ResetQuantityCardPackWaitOpen() { GameData::SetInt(KeyCardPackData(), 0); }
