#pragma once
// The anniversary session's start and end in a played run. Internal to the host.
//
// The start popup the home flow opens is answered with its Start play button (the board then
// opens, and the board's own answer plays it); the end popup with its continue button (for the
// case with pickaxes left, the last chance on the board, which the board's answer plays and
// closes); the stay-or-quit popup with quit (its close). The flow's line of the end step carries
// the step's end case ("home flow: AnniversaryEndStepSO, end case a"), and each settlement of a
// session's end prints what it paid: "anniversary: end rewards +<rewards>" or "anniversary: session
// ended, nothing owed".
#include <cstdint>
#include <string>
#include <string_view>

class FrameBase;

namespace tanglory {

// What the flow's "home flow: <step>" line adds for the step: ", end case <a-d>" for the
// anniversary's end step, nothing for any other.
std::string AnniversaryFlowStepSuffix(std::string_view step);

class AnniversarySessionAnswer {
  public:
    // The start, end and stay-or-quit popups.
    static bool Answers(const FrameBase& popup);
    // One look at the popup (at every tap gap while it is the one answered): taps its answer once
    // the button takes a tap. The caller bounds the whole answer in time.
    void Answer(FrameBase& popup);
};

// Polled every frame: the end settlement's line once per settlement.
class AnniversarySessionLines {
  public:
    void Poll();

  private:
    int32_t seen_ = 0;
};

}  // namespace tanglory
