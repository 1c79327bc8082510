#pragma once
// The season pass board. Least form: what the purchase code asks of it. The board itself (its
// stages, claims and collect animation) comes with the season pass, and no template is
// registered for it yet, so nothing can push it.
#include "ui_kit/frames/FrameBase.h"

class MasterPassPopup : public FrameBase {
  public:
    // Shows the pass's state again (after a purchase changed it). The board has no state to show
    // yet, so this only counts the calls.
    virtual void Refresh() { ++refreshCount_; }
    int refreshCount() const { return refreshCount_; }

    // True while the board's input blocker is up, during its collect animation; there is no
    // animation yet.
    bool IsPlayingCollectAnimation() const { return playingCollectAnimation_; }

  protected:
    bool playingCollectAnimation_ = false;

  private:
    int refreshCount_ = 0;
};
