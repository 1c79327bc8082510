#pragma once
// The card model in the level scene: the scene's card addition (the level manager answers the
// model's claim requests) and how the manager listens and claims. Registered at boot
// (wiring::Gameplay).
void RegisterCardLevelSeam();
void UnregisterCardLevelSeam();
