#pragma once
// The Swamp Quest lines of a run, read from the saved run record each frame (reading it changes
// nothing, so the run plays the same with or without the lines):
//   "swamp quest: run started, stage 1, 100 → 74 players"   (players at the start → after the first milestone)
//   "swamp quest: milestone 2/8, 60 players, 11 shown"      (each cleared milestone: players left, portraits shown)
//   "swamp quest: won stage 1, 12 winners, 167 coins each"  (the eighth milestone cleared)
//   "swamp quest: eliminated at milestone 5"                (a deadline missed)
//   "swamp reward: +167 coins"                              (the prize claimed: the coins it added)
// The first look at the record only remembers it: what happened before this run prints nothing.
// And what the main screen played, as each presentation ends:
//   "swamp main: Jump to leaf 3, 3 sink"      (the leaf gone to, the simulated players who sank)
//   "swamp main: HalfProgress"                (a double milestone's first level)
//   "swamp main: UserFinalJump"               (the player on the last leaf)
//   "swamp main: OthersFinalJump, 12 winners" (the run's end; the winners with the player)
//   "swamp main: LoseAnim"                    (a deadline missed)
// And the start popup, answered as a player who joins: its Start button tapped; the matchmaking
// popup that follows, tapped through (whether its count is done or not).
// Internal to the host.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "events/swamp_quest/ui/SwampQuestMainScreen.h"
#include "platform/engine/Object.h"

class FrameBase;

namespace tanglory {

// A run the player is in still collects its milestones (no result yet): a racing player plays on.
bool SwampQuestRaceOn();

class SwampQuestLines {
  public:
    SwampQuestLines();
    ~SwampQuestLines();
    SwampQuestLines(const SwampQuestLines&) = delete;
    SwampQuestLines& operator=(const SwampQuestLines&) = delete;

    void Poll();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

class SwampQuestStartAnswer {
  public:
    static bool Answers(const FrameBase& popup);
    // Taps Start; true when the tap was made.
    static bool Answer(FrameBase& popup);
};

class SwampQuestMatchmakingAnswer {
  public:
    static bool Answers(const FrameBase& popup);
    // Taps the popup; true when the tap was made.
    static bool Answer(FrameBase& popup);
};

// The main screen, watched through as a player does: the in-screen tutorial's stages tapped on;
// once the presentation has ended, the continue button, or on a screen with nothing to play its
// close button once it takes a tap. A screen that closes by itself (the others' final jump) is
// only watched.
class SwampQuestMainAnswer {
  public:
    static bool Answers(const FrameBase& popup);
    // True when a tap was made.
    static bool Answer(FrameBase& popup);
};

// A curious player's look at the main screen's speech bubbles, once its presentation has ended and
// before the screen is answered: one anchor tapped (a leaf ahead, the player's own leaf for the
// players count, or the prize's coins: the pick says which), the bubble read once it stands
//   "swamp quest: tooltip leaf 3 \"<text>\""   (or "players", "coins"; no quoted text when it has none)
// then, when the pick says so, another leaf tapped through the bubble's blocker (the tooltip moves
// to it and its bubble is read the same way), and a tap on a spot where nothing answers that puts
// it away. Once: a look that has run, or found nothing to tap, is done.
class SwampQuestTooltipLook {
  public:
    // pick 0: no look. Otherwise pick % 3 picks the anchor (a leaf, the players, the coins) and
    // (pick / 3) % 2 whether a second leaf re-targets the bubble.
    explicit SwampQuestTooltipLook(uint64_t pick = 0) : pick_(pick), stage_(pick ? Stage::Pending : Stage::Done) {}

    // One step of the look on this screen, a tap at most: true while it lasts (the caller waits,
    // bounded as the screen is); false once done, never wanted, or while the screen is not ready
    // for it.
    bool Step(SwampQuestMainScreen& screen);
    bool Done() const { return stage_ == Stage::Done; }

    // The steps each stage of the look waits at most before the player goes on (the caller spaces
    // them by its tap gap).
    static constexpr int kStepsBound = 12;

  private:
    enum class Stage { Pending, Showing, Retarget, Closing, Done };
    bool Tap(SwampQuestMainScreen& screen);
    bool Read(SwampQuestMainScreen& screen);

    uint64_t pick_ = 0;
    Stage stage_ = Stage::Done;
    platform::Ref<SwampQuestMainScreen> screen_;  // the screen the look began on
    int32_t target_ = 0;                          // the leaf tapped (0: the coins)
    std::string label_;
    std::optional<int32_t> second_;  // the leaf that re-targets, still to be tapped
    int steps_ = 0;                  // the steps of the current stage
};

// The reward popup: its claim once it takes one.
class SwampQuestRewardAnswer {
  public:
    static bool Answers(const FrameBase& popup);
    static bool Answer(FrameBase& popup);
};

}  // namespace tanglory
