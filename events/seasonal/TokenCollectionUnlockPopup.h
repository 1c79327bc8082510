#pragma once
// The token collection's start and end popup: the same popup opens a cycle (start popup) or
// closes one (end popup, completed or not). Least form: the class and its two set-ups; the
// template and art come with the token collection, so pushing it answers none until then. The
// set-ups only remember how the popup was configured.
#include "ui_kit/frames/FrameBase.h"

class TokenCollectionUnlockPopup : public FrameBase {
  public:
    enum class Mode { None, Start, End };

    // Configures the popup as the start popup (isStart true) of a cycle.
    void Init(bool isStart) { mode_ = isStart ? Mode::Start : Mode::None; }
    // Configures the popup as the end popup; completed: every stage was reached.
    void InitEnd(bool completed) {
        mode_ = Mode::End;
        completed_ = completed;
    }

    Mode CurrentMode() const { return mode_; }
    bool Completed() const { return completed_; }

  private:
    Mode mode_ = Mode::None;
    bool completed_ = false;
};
