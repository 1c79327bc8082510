#include "home/widgets/LevelHome.h"

#include "framework/boot/GameEntry.h"
#include "gameplay/TempData.h"
#include "gameplay/level_data/GeneralConfig.h"
#include "home/widgets/ButtonPlayHome.h"
#include "player_data/record/GameData.h"

int32_t LevelHome::LevelIdAhead(int32_t playerLevel, int32_t offset) {
    if (GameEntry::CheckedUpdateLevel) return TempData::GetRealLevelDisplayByOrder(playerLevel, offset);
    return TempData::GetRealLevelByOrder(playerLevel + offset, false);
}

LevelModeType LevelHome::ModeOfLevelAhead(int32_t playerLevel, int32_t offset) {
    const GeneralConfig* config = GeneralConfig::Current();
    if (!config) return LevelModeType::Normal;
    return static_cast<LevelModeType>(config->GetLevelModeType(LevelIdAhead(playerLevel, offset)));
}

void LevelHome::Init() {
    GameData* data = GameData::Instance();
    const int32_t level = data ? data->Level() : 1;
    // No nightmare slots exist before the event, so the first node is always a plain level.
    if (buttonPlayHome) buttonPlayHome->Init(ModeOfLevelAhead(level, 0), false);
}
