#pragma once
// The wiring of every feature into the registries the lower layers declare (home entries,
// home-flow step types, purchase routes, shop groups and cards, continue-screen banners, level-win
// grants, reward-type handlers) and the seams they expose. The boot calls WireFeatures once,
// before the first scene is built; a feature's whole footprint in the layers below is what its
// wiring registers.

// Registers every feature; a second call does nothing until UnwireFeatures.
void WireFeatures();
// Removes what WireFeatures registered (tests that build the game more than once).
void UnwireFeatures();
