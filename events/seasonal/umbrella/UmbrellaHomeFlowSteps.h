#pragma once
// The umbrella missions' home-flow step types, registered at boot under the names the flow
// profile lists ("UmbrellaStepSO", "UmbrellaEndStepSO").
void RegisterUmbrellaHomeFlowSteps();
