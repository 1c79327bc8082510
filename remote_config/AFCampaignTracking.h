#pragma once
// Campaign segmentation by install attribution. Least form: only the level-completed entry the
// level manager calls. The segment resolution itself (from conversion data) comes with campaign
// segmentation; the static instance stays absent until then, so callers skip it.
#include <cstdint>

class AFCampaignTracking {
  public:
    static AFCampaignTracking* Instance() { return instance_; }
    // For a completed level above 1, resolves a still-pending campaign segment: nothing is ever
    // pending before the segmentation exists.
    void OnLevelCompleted(int32_t /*completedLevel*/) {}

  private:
    static inline AFCampaignTracking* instance_ = nullptr;
};
