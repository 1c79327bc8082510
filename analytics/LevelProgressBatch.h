#pragma once
// The "level_progress" milestones one cleared piece reaches, with the interval counters they all
// report. Fixed when made: the counters start again once the batch has gone out.
#include <cstdint>
#include <utility>
#include <vector>

class LevelProgressBatch {
  public:
    LevelProgressBatch() = default;
    LevelProgressBatch(std::vector<int32_t> milestones, int32_t boosterCount, int32_t reviveUsed, float playDuration)
        : milestones_(std::move(milestones)),
          boosterCount_(boosterCount),
          reviveUsed_(reviveUsed),
          playDuration_(playDuration) {}

    const std::vector<int32_t>& Milestones() const { return milestones_; }
    int32_t BoosterCount() const { return boosterCount_; }
    int32_t ReviveUsed() const { return reviveUsed_; }
    // Seconds played since the last batch that went out.
    float PlayDuration() const { return playDuration_; }
    bool HasEvents() const { return !milestones_.empty(); }

  private:
    std::vector<int32_t> milestones_;
    int32_t boosterCount_ = 0;
    int32_t reviveUsed_ = 0;
    float playDuration_ = 0.f;
};
