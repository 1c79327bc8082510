#pragma once
// The checks every piece of level input shares: the level manager's gate (closed while the level
// is over, a loss is being decided, the intro plays or a tutorial holds the level), and for taps
// and holds also the lock a booster puts on the model while it runs.
namespace LevelInputGate {

// The level manager's CanInteractWithGame; false without a level manager (no level to act on).
bool CanInteract();
// CanInteract, and no booster locks the model.
bool TakesTaps();

}  // namespace LevelInputGate
