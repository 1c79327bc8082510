#pragma once
// Registers the card rush's home-flow step under the name the flow profile lists.
void RegisterCardRushHomeFlowSteps();
