#include "events/cards/chest_drop/ChestDropHooks.h"

#include "events/cards/chest_drop/ChestDropService.h"
#include "framework/events/CommonHook.h"
#include "platform/bus/StartupHooks.h"

void JoinChestDropOnHomeStart() {
    const CardChestDropConfig* config = ChestDropService::ResolveChestDropConfig();
    if (!config) return;
    ChestDropService::EnsureJoined(*config, ChestDropService::ResolveCardConfig());
}

void RegisterChestDropHooks() {
    platform::StartupHooks::Register(platform::StartupPhase::AfterFirstSceneLoad, &ChestDropService::Bootstrap);
    CommonHook::Home::UnregisterOnHomeStart(CommonHook::Callback(&JoinChestDropOnHomeStart));
    CommonHook::Home::RegisterOnHomeStart(CommonHook::Callback(&JoinChestDropOnHomeStart),
                                          CommonHook::HomeStartPhase::Pre);
}

void UnregisterChestDropHooks() {
    CommonHook::Home::UnregisterOnHomeStart(CommonHook::Callback(&JoinChestDropOnHomeStart));
    platform::StartupHooks::Unregister(platform::StartupPhase::AfterFirstSceneLoad, &ChestDropService::Bootstrap);
    ChestDropService::Shutdown();
}
