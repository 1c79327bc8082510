#pragma once
// The Halloween treats offer's home-flow step type, registered at boot under the name the flow
// profile lists. The boot's home-flow wiring calls it once; removing the offer removes this call.
void RegisterHalloweenIapHomeFlowSteps();
