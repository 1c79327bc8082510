/*
 * Resolves a requested flag against the force mode and pushes the result out. SetFlag and
 * RestoreFromGameData both end in ApplyFlag, which writes the effective flag to the card
 * configuration and then raises the event if it changed. IsFlagEnabled bypasses that path and
 * works the answer out afresh from the record and the force mode.
 */
#include "events/cards/MoreCardPackManager.h"

#include "events/cards/CardConfig.h"
#include "player_data/record/GameData.h"

void MoreCardPackManager::SetFlag(bool enabled) {
    // The requested flag is stored even when a force mode overrides it, so lifting the force
    // brings the player's own flag back.
    if (GameData* data = GameData::Instance()) data->SetMoreCardPack(enabled);
    ApplyFlag(enabled);
}

void MoreCardPackManager::RestoreFromGameData() { ApplyFlag(StoredFlag()); }

bool MoreCardPackManager::IsFlagEnabled() { return ResolveFlag(StoredFlag(), forceMode_); }

bool MoreCardPackManager::ResolveFlag(bool gameDataFlag, MoreCardPackForceMode forceMode) {
    return (forceMode == MoreCardPackForceMode::ForceOn || gameDataFlag) && forceMode != MoreCardPackForceMode::ForceOff;
}

bool MoreCardPackManager::ShouldNotifyFlagChanged(std::optional<bool> previousFlag, bool currentFlag) {
    return !previousFlag || *previousFlag != currentFlag;
}

void MoreCardPackManager::RestoreFlag(MoreCardPackConfig* config, bool flag) {
    if (config) config->SetLocalToggle(flag);
}

MoreCardPackConfig* MoreCardPackManager::GetMoreCardPackConfig() {
    CardConfigSO* config = CardConfig::Config();
    return config ? config->MoreCardPackConfigPart() : nullptr;
}

void MoreCardPackManager::Reset() {
    forceMode_ = MoreCardPackForceMode::UseGameData;
    lastAppliedFlag_.reset();
}

void MoreCardPackManager::ApplyFlag(bool enabled) {
    const bool effective = ResolveFlag(enabled, forceMode_);
    // Written on each call, even when the flag is unchanged, so a configuration loaded again also
    // gets it. It comes before the event so that listeners reading the configuration already see
    // the new value.
    RestoreFlag(GetMoreCardPackConfig(), effective);
    if (!ShouldNotifyFlagChanged(lastAppliedFlag_, effective)) return;
    lastAppliedFlag_ = effective;
    EffectiveFlagChanged.Invoke(effective);
}

bool MoreCardPackManager::StoredFlag() {
    const GameData* data = GameData::Instance();
    return data && data->MoreCardPack();
}
