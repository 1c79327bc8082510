#pragma once
// The chest drop's lines, in every run. Internal to the host (Host.cpp keeps one for the run).
//
// "chest drop: tier <T> win <w>/<required>" for every win the chest drop counts (the completing
// win included), "chest drop: tier <T> win 0/<required> (lost)" when a loss takes the tier's wins;
// "chest drop: chest of star level <S> waits, 5 draws" when a completed tier opens its chest; and
// "chest drop: <n> cards: <set>-<card> <rarity>, ..., star level <S> (opened without
// presentation)" when a chest left open is finished without its popup (at the first join of a
// later run, or before another chest opens).
#include <memory>
#include <optional>
#include <string>

class FrameBase;
namespace platform {
class Button;
}

namespace tanglory {

// Whether an opening chest waits for its popup (the home flow's chest-drop step opens it).
bool ChestDropChestWaits();
// The chest-drop popup: each tap on its chest draws a card; once the five lie out, the next tap
// closes it.
bool IsChestDropPopup(const FrameBase& popup);
platform::Button* ChestDropTapArea(FrameBase& popup);
// The popup took its closing tap (its stars fly, then it hides).
bool ChestDropPopupClosing(const FrameBase& popup);
// "chest drop: 5 cards: <set>-<card> <rarity>, ..., star level <S>" once the popup lays its cards
// out (before the closing tap); none before.
std::optional<std::string> ChestDropOpenedLine(const FrameBase& popup);

class ChestDropLines {
  public:
    ChestDropLines();
    ~ChestDropLines();
    ChestDropLines(const ChestDropLines&) = delete;
    ChestDropLines& operator=(const ChestDropLines&) = delete;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tanglory
