#pragma once
// The card model's claim requests the level manager answers while it is enabled (the manager's
// cardConfig, set by the scene's card addition): the card feature installs at boot
// (wiring::Gameplay) how the manager listens to them and how a waiting card-pack reward is claimed.
// Unset, the manager listens to nothing and claims nothing.
#include <functional>

class GameManager;

class LevelCardClaims {
  public:
    static inline std::function<void(GameManager&)> listen;
    static inline std::function<void(GameManager&)> stopListening;
    static inline std::function<void(GameManager&)> claim;
};
