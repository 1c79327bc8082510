#pragma once
// The analytics side of the run as the boot wires it: the static hooks between the backend
// bridge (FirebaseManager, SDKManager), the ad-revenue trackers (ViroRazirad, DorezeDuduzud),
// campaign tracking and the welcome-back diagnostics, and the run-long components that carry them.
//
// The hooks are process-wide statics: whoever installs them (the game's boot services) removes
// them again, so a test or a later engine never meets a stale binding.
namespace AnalyticsBoot {

// Installs every hook. A second call while installed does nothing.
void InstallBindings();
// Puts every hook InstallBindings set back to empty and removes its listeners.
void UninstallBindings();
bool BindingsInstalled();

// The run-long components, each on its own object kept across scene loads: the backend bridge
// (its dependency check runs on its first frame, and readiness starts the first fetch), the
// analytics layer (it installs its user-property hooks when created), campaign tracking with the
// uninstall measurement, and the two A/B managers, switched off in this entry scene (their scene
// flag is the experiment's only switch). Then the attribution session starts, so its conversion
// data reaches campaign tracking. Components a run already has are not made twice.
void CreateRunServices();

}  // namespace AnalyticsBoot
