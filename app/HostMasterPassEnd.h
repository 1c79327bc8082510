#pragma once
// How the host answers the season pass's end popup, as a player does: the summary's button (which
// settles the cycle), then, with bank coins, the chest's two taps; the reward presentation that
// follows is answered by the success-popup lines. Lines, once per settlement:
//   "pass end: settled <pass>, bank <N> coins, <M> rewards"   (the pass's English name, the bank's
//                                                              coins, the unclaimed stage rewards)
//   "pass: next cycle <pass> until <yyyy-MM-dd>" or "pass: no next cycle"
// Internal to the host (HostHome.cpp).
#include <string>

#include "platform/engine/Object.h"

class FrameBase;
class MasterPassEndPopup;

namespace tanglory {

class MasterPassEndAnswer {
  public:
    static bool Answers(const FrameBase& popup);
    // One look at the popup (every frame while it is the one answered); the caller bounds the
    // whole answer in time.
    void Answer(FrameBase& popup);

    // The line of the record that follows a settlement (the next cycle, or none).
    static std::string NextCycleLine();

  private:
    platform::Ref<MasterPassEndPopup> popup_;
    std::string passName_;
    bool printed_ = false;
};

}  // namespace tanglory
