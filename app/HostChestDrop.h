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

namespace tanglory {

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
