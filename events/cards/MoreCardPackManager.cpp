#include "events/cards/MoreCardPackManager.h"

#include "player_data/record/GameData.h"

void MoreCardPackManager::RestoreFromGameData() {
    GameData* data = GameData::Instance();
    const bool next = data ? data->MoreCardPack() : false;
    if (next == moreCardPack_) return;
    moreCardPack_ = next;
    EffectiveFlagChanged.Invoke(next);
}
