#pragma once
// The token collection's level line. Internal to the host (the play session holds one).
//
// "keys: +<n> (<total>, stage <reached> of <stages>)" after the line of a won level whose keys were
// added to the token collection (from level 15 while the event runs and the player has joined):
// n the level's keys, total the cycle's tokens after the grant, reached the stages its total has
// met, stages the number of stages of the active stage list. Keys from rewards are not level lines.
#include <cstdint>
#include <string>

#include "platform/bus/Event.h"

struct ResourceEvent;

namespace tanglory {

class TokenKeyLines {
  public:
    TokenKeyLines();
    ~TokenKeyLines();
    TokenKeyLines(const TokenKeyLines&) = delete;
    TokenKeyLines& operator=(const TokenKeyLines&) = delete;

    // After a level's line: prints what the level added when it was won, and forgets it.
    void LevelEnded(bool won);

  private:
    int32_t pending_ = 0;
    // The grant's "token_key" earn, which the token collection reports with the requested amount.
    platform::Delegate<const ResourceEvent&> earned_;
};

}  // namespace tanglory
