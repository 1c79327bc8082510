/*
 * Ties the chest drop to start-up and to the home screen; the home join looks up the configuration
 * itself and does nothing without one.
 */
#include "events/cards/chest_drop/ChestDropHooks.h"

#include "events/cards/chest_drop/ChestDropService.h"
#include "platform/bus/StartupHooks.h"

void JoinChestDropOnHomeStart() {
    const CardChestDropConfig* config = ChestDropService::ResolveChestDropConfig();
    if (!config) return;
    ChestDropService::EnsureJoined(*config, ChestDropService::ResolveCardConfig());
}

void RegisterChestDropHooks() {
    platform::StartupHooks::Register(platform::StartupPhase::AfterFirstSceneLoad, &ChestDropService::Bootstrap);
}

void UnregisterChestDropHooks() {
    // The first call stops a later Bootstrap, the second undoes one that has already run.
    platform::StartupHooks::Unregister(platform::StartupPhase::AfterFirstSceneLoad, &ChestDropService::Bootstrap);
    ChestDropService::Shutdown();
}
