#pragma once
// The analytics layer's record of the player's plays (partial). Only the per-level play counts
// that the level-design guard reads exist so far; the events, the persistent store of the record
// and the result counters come with the analytics layer. Until then the record lives for the run
// and starts empty, so every level counts as not yet started in a new run.
#include <cstdint>
#include <vector>

struct LevelDataInfo {
    int32_t Level = 0;      // the player's level number
    int32_t CountPlay = 0;  // how often that level number was started
};

class MetricoveData {
  public:
    // One entry per level number, in the order first played.
    std::vector<LevelDataInfo> LevelDataInfos;
};

class Metricove {
  public:
    // The record of this run.
    static MetricoveData& Data();
};
