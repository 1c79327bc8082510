#pragma once
// A curious player's look at a card-pack tooltip, wherever a card-pack cell shows (the shop page's
// pack cells, a popup's reward cells): the cell tapped, its tooltip awaited and read ("visit: pack
// tooltip Gold"), then closed by a tap on a bare spot of the screen. Once a run: the run's
// visits and the home flow's popups share one PackTooltipOnce, the first screen with a reachable
// cell takes the look. Internal to the host.
#include <functional>
#include <memory>
#include <optional>

#include "platform/engine/Math.h"

class ToolTipIAPBonusReward;
namespace platform {
class GameObject;
}

namespace tanglory {

// Whether the look is still to be had this session; cleared by the one that has it.
struct PackTooltipOnce {
    bool pending = false;
};

// A card-pack button a finger taps, and the tooltip its tap opens.
struct PackButton {
    platform::GameObject* button = nullptr;
    std::function<ToolTipIAPBonusReward*()> tooltip;
};

// The first card-pack information button under root a finger reaches (hierarchy order), the pack
// cells' own first, then a reward cell's while it shows a pack.
std::optional<PackButton> ReachablePackButton(platform::GameObject& root);

// A bare spot of the screen, where a tap reaches nothing that answers a press, a click or a drag
// (the spots of a coarse grid, from the top left): a tap there only closes what closes on any
// touch. None when the screen is covered.
std::optional<platform::Vector2> BareSpot();
// A finger's tap at a screen point: down and up in the same frame.
void TapScreenAt(platform::Vector2 at);
// A tap on a bare spot (above), as a player puts a bubble away; false when the screen has none.
bool TapBareSpot();

// The look once the cell is tapped: Shown until the tooltip stands where it belongs (its line then
// printed), Closed until a tap elsewhere has put it away. The caller bounds both waits.
class PackTooltipLook {
  public:
    // A tap lands a moment after it is made: bare taps are this far apart.
    static constexpr double kTapGapSeconds = 0.3;

    void Tapped(const PackButton& cell);
    bool Shown();
    bool Closed(double now);

  private:
    std::function<ToolTipIAPBonusReward*()> tooltip_;
    std::optional<double> bareTapAt_;
};

}  // namespace tanglory
