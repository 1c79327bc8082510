/*
 * While initialised, keeps one listener on the level-path hook, which swaps the path for modelPath
 * when the player's record says level 1. registered_ pairs each registration with one removal, so
 * repeated calls and destruction after a deinitialise do nothing more.
 */
#include "remote_config/LevelOneABTestManager.h"

#include "platform/engine/Exceptions.h"
#include "remote_config/PlayerFacts.h"

LoadLevelHook::OnLevelPathDefinedDelegate LevelOneABTestManager::Handler() {
    return LoadLevelHook::OnLevelPathDefinedDelegate(this, &LevelOneABTestManager::OnLevelPathDefined);
}

void LevelOneABTestManager::InitializeManager() {
    if (registered_) return;
    LoadLevelHook::RegisterOnLevelPathDefined(Handler(), HookPriority);
    registered_ = true;
}

void LevelOneABTestManager::DeinitializeManager() {
    if (!registered_) return;
    // Handler() builds the delegate anew from the same object and method, so it matches the one
    // registered.
    LoadLevelHook::UnregisterOnLevelPathDefined(Handler());
    registered_ = false;
}

void LevelOneABTestManager::OnDestroy() {
    DeinitializeManager();
    CommonManager<LevelOneABTestManager>::OnDestroy();
}

bool LevelOneABTestManager::OnLevelPathDefined(const std::string& levelPath, std::string& modifiedLevelPath) {
    const PlayerFacts::Record* record = PlayerFacts::LiveRecord();
    // Without a record the level is unknown and the path passes through unchanged.
    if (!record || record->Level() != 1) {
        modifiedLevelPath = levelPath;
        return false;
    }
    if (modelPath.empty())
        throw platform::InvalidOperationException("Model path is not set for Level One AB Test.");
    modifiedLevelPath = modelPath;
    return true;
}
