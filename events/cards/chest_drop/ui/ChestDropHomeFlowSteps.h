#pragma once
// The chest drop's home-flow step type, registered by name for the flow profile.
void RegisterChestDropHomeFlowSteps();
