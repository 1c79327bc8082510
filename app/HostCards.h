#pragma once
// The card album in the host. Internal to the host (Host.cpp).
//
// CardEarnedLines prints "card pack earned: <type> ×<amount>" for every grant of card packs (the
// card-pack door's bus message), with " → <resolved type>" when a richer variant replaced the type
// asked for ("Silver ×1 → SilverMore"), for as long as it lives: at the next poll, so the line
// follows what the granting code prints of its grant. PrintCards is the `cards`
// command's report after the boot: the season, the star balance, each set, the collection and
// the waiting packs.

#include <memory>

namespace tanglory {

class CardEarnedLines {
  public:
    CardEarnedLines();
    ~CardEarnedLines();
    CardEarnedLines(const CardEarnedLines&) = delete;
    CardEarnedLines& operator=(const CardEarnedLines&) = delete;

    void Poll();

  private:
    struct Listener;
    std::unique_ptr<Listener> listener_;
};

void PrintCards();

}  // namespace tanglory
