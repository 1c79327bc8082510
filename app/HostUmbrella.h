#pragma once
// The umbrella missions' lines. Internal to the host.
//
// UmbrellaLevelLines (the play session holds one): after a won level's lines (its level line and
// its win popup's, whose coins count too) "umbrella: hard levels 1/3, coins 40/500", the missions
// counted since the level started in the order they were first counted, each by its channel
// (coins, hard levels, cards, pickaxes) with its counter over the current stage's target.
// UmbrellaLines (the run holds one): "umbrella: end rewards +<rewards>" when the end step hands out
// what was left after the event's time.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/bus/Event.h"
#include "ui_kit/rewards/Reward.h"

class UmbrellaConfigSO;

namespace tanglory {

class UmbrellaLevelLines {
  public:
    UmbrellaLevelLines();
    ~UmbrellaLevelLines();
    UmbrellaLevelLines(const UmbrellaLevelLines&) = delete;
    UmbrellaLevelLines& operator=(const UmbrellaLevelLines&) = delete;

    void LevelStarted();
    // After the level's line: a lost level's counts are forgotten, a won one's wait for its win
    // popup's coins.
    void LevelEnded(bool won);
    // Once the win popup's reward has landed (or the player left it another way): prints the
    // won level's line, once.
    void WinSettled();

    // "umbrella: hard levels 1/3, coins 40/500" for the missions, in that order; "" for none.
    static std::string Line(const std::vector<int32_t>& missionIds);

  private:
    std::vector<int32_t> counted_;
    bool pending_ = false;
    platform::Delegate<int32_t> updated_;
};

// A mission's label by the channel it counts on: coins, hard levels, cards, pickaxes, else
// "mission <id>".
std::string UmbrellaMissionLabel(const UmbrellaConfigSO* config, int32_t missionId);

class UmbrellaLines {
  public:
    UmbrellaLines();
    ~UmbrellaLines();
    UmbrellaLines(const UmbrellaLines&) = delete;
    UmbrellaLines& operator=(const UmbrellaLines&) = delete;

  private:
    platform::Delegate<const std::vector<Reward>&> granted_;
};

}  // namespace tanglory
