#pragma once
// A curious player's look at the game's shared speech-bubble tooltip (TooltipContainer): a chest or
// a prize tapped, the bubble read once it shows, then put away by a tap on a bare spot of the
// screen, as any press anywhere closes it. One line a look:
//   "<what> tooltip: \"<text>\" <rewards>"    (its text, when it has one, then the rewards its
//                                            cells show, in their order; "nothing" without either)
//   "<what> tooltip: none shown"             (the tap showed no bubble within the bound)
//   "<what> tooltip: still open"             (bare taps did not close it within the bound)
// Internal to the host.
#include <cstdint>
#include <optional>
#include <string>

namespace tanglory {

// What the live bubble shows, as a line's tail: its text in quotes, then its reward cells in
// order; none while no bubble shows.
std::optional<std::string> ShownTooltip();

// One look, driven by its owner: Tapped once the anchor was tapped, then Step at each look at the
// screen until it answers false (the bubble read and closed, or the bounds passed).
class TooltipLook {
  public:
    // How long the tapped bubble may take to show, and to close after the first bare tap.
    static constexpr double kLandSeconds = 3.0;

    void Tapped(double now, std::string what);
    bool Step(double now);
    bool Active() const { return stage_ != Stage::Idle; }

  private:
    enum class Stage { Idle, Showing, Closing };
    Stage stage_ = Stage::Idle;
    std::string what_;
    double since_ = 0;
};

// The seeded choice of whether a session has a look, and which of several anchors it takes.
class LookPick {
  public:
    explicit LookPick(uint64_t pick = 0) : pick_(pick) {}
    bool Pending() const { return pick_ != 0; }
    // The anchor among count (count > 0); the look is then spent.
    size_t Take(size_t count) {
        const uint64_t pick = pick_;
        pick_ = 0;
        return static_cast<size_t>(pick % count);
    }

  private:
    uint64_t pick_ = 0;
};

}  // namespace tanglory
