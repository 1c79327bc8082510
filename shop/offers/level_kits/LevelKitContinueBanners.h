#pragma once
// The hard and super-hard level kits' banners on the continue screen, each offered while its kit
// runs: its countdown's end takes it out, and the carousel keeps still from its buy tap until the
// store answers. Registered at boot.
void RegisterLevelKitContinueBanners();
void UnregisterLevelKitContinueBanners();
