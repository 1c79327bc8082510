#pragma once
// The pictures of rewards that a feature owns, which the reward cells and the tooltip grid's cells
// show instead of their own: by reward type (a profile frame's or avatar's own picture, the ads'
// tickets and no-ads time, the key collection's double keys) and, for event rewards, by event id
// (the festive pass's badge). The features register them at boot; a reward without an entry keeps
// the cell's own picture.
#include <cstdint>
#include <functional>
#include <string>

#include "framework/bases/Registry.h"

namespace RewardSprites {

// Keyed by the reward type's stored number (Reward::Type, whose values never change).
// Sets sprite for a reward of the type with this amount; false when none applies.
using ByTypeEntry = std::function<bool(int32_t amount, std::string& sprite)>;
// Sets sprite for an event's reward; false when none applies (the entry logs its own errors).
using ByEventEntry = std::function<bool(std::string& sprite)>;

Registry<int32_t, ByTypeEntry>& ByType();
Registry<std::string, ByEventEntry>& ByEvent();

}  // namespace RewardSprites
