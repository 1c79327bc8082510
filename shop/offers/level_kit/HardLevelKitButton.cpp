/*
 * Reads the player's current kit pack index from the record once per Init.
 */
#include "shop/offers/level_kit/HardLevelKitButton.h"

#include "player_data/record/GameData.h"

void HardLevelKitButton::Init() {
    const GameData* data = GameData::Instance();
    packIndex_ = data ? data->CurrentPackIndex() : 1;
}
