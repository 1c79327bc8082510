#pragma once
// The season pass board in its Festive skin. Least form: the sprites other screens read; the
// board itself (its stages, claims and animations) comes with the season pass, and no template
// is registered for it yet, so pushing it makes nothing.
#include <string>

#include "ui_kit/frames/FrameBase.h"

class FestivePassPopup : public FrameBase {
  public:
    // Sprite names: the Festive badge of the stage-30 premium claim, and the one tooltips show for
    // the pass's event reward.
    std::string badgeSprite;
    std::string badgeSpriteTootip;
    const std::string& BadgeSpriteTootip() const { return badgeSpriteTootip; }
};
