#include "ads/rules/NoAdsPromptService.h"

#include <vector>

#include "player_data/record/GameData.h"

void NoAdsPromptService::MigrateLegacyFlags() {
    GameData* record = GameData::Instance();
    if (!record) return;
    if (record->HasForced(Feature::AdChoice) || record->HasForced(Feature::NoAdsBundle)) {
        // Edited in place rather than through ClearForced / SetForced, which save on every change:
        // the migration saves the record once.
        std::vector<std::string>& flags = record->_forcedPopupFlags;
        std::erase(flags, AdChoiceFlag);
        std::erase(flags, NoAdsBundleFlag);
        if (!record->HasForced(Feature::FirstNoAdsPrompt)) flags.emplace_back(FirstNoAdsPromptFlag);
        record->hasTriggeredFirstNoAdsPrompt = true;
        GameData::Save(true);
        return;
    }
    if (!record->hasTriggeredFirstNoAdsPrompt && record->countInterAdsShowed >= 1) {
        record->hasTriggeredFirstNoAdsPrompt = true;
        GameData::Save(true);
    }
}
