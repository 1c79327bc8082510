#pragma once
// For tests of what a popup does rather than how it moves: while one lives, the popups the popup
// manager makes get no show or hide animation, so they show and hide in the call that asks, as
// before the game's popups animated. The animations themselves are tested on their own screens.
// Make it after the test's engine and before the popups are made.
#include "ui_kit/frames/PopupAnimations.h"

namespace test {

class InstantPopups {
  public:
    // No configuration: no popup animates.
    InstantPopups() { PopupAnimationConfig::UseForTests(nullptr); }
    ~InstantPopups() { PopupAnimationConfig::ResetForTests(); }
    InstantPopups(const InstantPopups&) = delete;
    InstantPopups& operator=(const InstantPopups&) = delete;
};

}  // namespace test
