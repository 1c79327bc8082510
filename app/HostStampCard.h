#pragma once
// The stamp card in the host. Internal to the host (Host.cpp keeps one StampCardLines for the run;
// HostHome answers the popup).
//
// "stamp card: <stamps>/<max> (<tier>)" each time the card gains stamps ("stamp card: 1/3
// (Tier1)"), at the poll after the grant's own lines. "stamp card popup: <stamps>/<max> (<tier>),
// reason <reason>" when the popup shows; a card the player can collect is collected with its
// collect button, any other card with its close button. "stamp card claimed: <type> <amount>, ..."
// when a claim's rewards are presented (the purchase-success popup as a stamp-card reward, after the
// popup's collect or from the pending-reward step), in the order they were granted. "home button: StampCard shown <stamps>/<max>
// (<tier>)" and "home button: StampCard hidden" when the home screen's button starts or stops
// showing.
#include <memory>
#include <optional>
#include <string>

#include "HostPackTooltip.h"

class FrameBase;
namespace platform {
class Button;
}

namespace tanglory {

class StampCardLines {
  public:
    StampCardLines();
    ~StampCardLines();
    StampCardLines(const StampCardLines&) = delete;
    StampCardLines& operator=(const StampCardLines&) = delete;

    void Poll();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

bool IsStampCardPopup(const FrameBase& popup);
// The popup's line once it shows its card; empty before it has one.
std::string StampCardPopupLine(const FrameBase& popup);
// The button the player taps: collect when the card has rewards to claim, else close; nullptr
// while the popup is closing or still stamping.
platform::Button* StampCardPopupTap(FrameBase& popup, bool& collects);
// The first reward cell a finger reaches that shows a card pack (its tap opens the popup's pack
// tooltip); none while the popup is stamping or closing, or without a tooltip.
std::optional<PackButton> StampCardPackCell(FrameBase& popup);
}  // namespace tanglory
