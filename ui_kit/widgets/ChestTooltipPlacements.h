#pragma once
// What a chest cell's tooltip needs from the feature whose screen shows the cell, by placement
// id: whether the grid opens upside down for this cell (an offer's top rows), and what runs when
// it opens (the placement's analytics). The features register theirs at boot; a placement without
// an entry opens the right way up and runs nothing.
#include <functional>
#include <string>

#include "framework/bases/Registry.h"

class ResourcesItem;

struct ChestTooltipPlacement {
    std::function<bool(ResourcesItem& cell)> upsideDown;
    std::function<void()> onOpen;
};

Registry<std::string, ChestTooltipPlacement>& ChestTooltipPlacements();
