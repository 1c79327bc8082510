#pragma once
// The chest drop's part in the loss screens (level_flow/outcome/OutcomeHooks.h), filled at boot.
void RegisterChestDropOutcomeHooks();
void UnregisterChestDropOutcomeHooks();
