#include "events/cards/MoreCardPackManager.h"

#include "player_data/record/GameData.h"

void MoreCardPackManager::RestoreFromGameData() {
    GameData* data = GameData::Instance();
    moreCardPack_ = data ? data->MoreCardPack() : false;
}
