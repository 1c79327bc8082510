#include "ads/rules/NoAdsPromptService.h"

#include <algorithm>
#include <vector>

#include "player_data/record/GameData.h"

namespace {

bool Contains(const std::vector<std::string>& flags, const std::string& name) {
    return std::find(flags.begin(), flags.end(), name) != flags.end();
}

}  // namespace

// The record's forced-popup operations come with the no-ads state of the player record; until
// then the migration works on the stored fields directly.
void NoAdsPromptService::MigrateLegacyFlags() {
    GameData* record = GameData::Instance();
    if (!record) return;
    std::vector<std::string>& flags = record->_forcedPopupFlags;
    if (Contains(flags, AdChoiceFlag) || Contains(flags, NoAdsBundleFlag)) {
        std::erase_if(
            flags, [](const std::string& flag) { return flag == AdChoiceFlag || flag == NoAdsBundleFlag; });
        if (!Contains(flags, FirstNoAdsPromptFlag)) flags.emplace_back(FirstNoAdsPromptFlag);
        record->hasTriggeredFirstNoAdsPrompt = true;
        GameData::Save(true);
        return;
    }
    if (!record->hasTriggeredFirstNoAdsPrompt && record->countInterAdsShowed >= 1) {
        record->hasTriggeredFirstNoAdsPrompt = true;
        GameData::Save(true);
    }
}
