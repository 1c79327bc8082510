#pragma once
// The home-flow step types of the win streak, registered at boot under the names the flow profile
// lists. The boot's home-flow wiring calls it once; removing the feature removes this call.
void RegisterWinStreakHomeFlowSteps();
