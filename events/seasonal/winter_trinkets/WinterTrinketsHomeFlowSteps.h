#pragma once
// The Winter Trinkets home-flow step types, registered at boot under the names the flow profile
// lists. The boot's home-flow wiring calls it once.
void RegisterWinterTrinketsHomeFlowSteps();
