#pragma once
// The welcome-back gift's home-flow step types, registered at boot under the names the flow profile lists.
// The boot's home-flow wiring calls it once; removing the feature removes this call.
void RegisterWelcomeBackHomeFlowSteps();
