#pragma once
// Special sprites of some reward cells of the tooltip grid: the festive pass's badge for its event
// reward, an event's token picture for other event rewards, and a frame's own picture.
#include <string>

#include "ui_kit/rewards/Reward.h"

class TooltipItemUtils {
  public:
    // Whether the cell shows `sprite` instead of its own; sprite is emptied first. Errors are
    // logged and answer false: the cell keeps its own sprite.
    static bool CanOverrideSprite(const Reward* reward, std::string& sprite);
};
