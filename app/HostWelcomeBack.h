#pragma once
// How the host answers the welcome-back gift popup, as a player does: the claimable column's claim
// button tapped (once it takes a tap); after a claim the popup pulses and closes by itself, and as
// it hides the host prints what the claim granted:
//   "welcome back: <tier> day <step> <chest rewards>, <minutes> min ×<time rewards>"
//       ("welcome back: long day 1 +150 coins, MagicBox 1, 30 min ×3": the coins, then each
//       booster with its count, then the minutes of the time rewards and how many there are)
// When the game refuses the claim, the popup offers its close button, which the host taps:
//   "welcome back: claim refused, closed"
// The reward presentation that follows is tapped away by the success-popup lines. Internal to the
// host (HostHome.cpp).
#include <cstdint>
#include <string>
#include <vector>

class FrameBase;
struct Reward;
enum class WelcomeBackTier : int32_t;

namespace tanglory {

class WelcomeBackPopupAnswer {
  public:
    static bool Answers(const FrameBase& popup);
    // One look at the popup (at each tap gap while it is the one answered).
    static void Answer(FrameBase& popup);
    // The claim's line without its prefix: "long day 1 +150 coins, MagicBox 1, 30 min ×3".
    static std::string ClaimText(WelcomeBackTier tier, int32_t step, const std::vector<Reward>& rewards);
};

}  // namespace tanglory
