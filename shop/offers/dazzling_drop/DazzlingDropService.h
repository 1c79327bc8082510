#pragma once
// The Dazzling Drop offer: its saved session (event "dazzling_drop"), the fixed group table of the
// eight tiles, the percentage picks inside a group and whether the offer may show. The board
// itself (draw, light run, rewards) is the popup's.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "shop/offers/dazzling_drop/DazzlingDropPayload.h"

class DazzlingDropService {
  public:
    static constexpr int32_t EVENT_DURATION_HOURS = 48;
    // Groups 0 to 4; the tiles of a group are won before the next group's.
    static constexpr int32_t GroupCount = 5;

    // The login check at start-up, after a cloud reload and at a day change: a stored payload
    // last seen on an earlier local day gets its daily popup flag cleared and is saved.
    static void TriggerLoginGame();

    // The stored "dazzling_drop" payload, or none; never creates one.
    static std::shared_ptr<DazzlingDropPayload> FindPayload();
    // Stores the payload; a null payload is refused with an error.
    static void SavePayload(std::shared_ptr<DazzlingDropPayload> payload);
    // A fresh session of EVENT_DURATION_HOURS from now, stored ("dazzling_drop: init payload data").
    static std::shared_ptr<DazzlingDropPayload> InitDazzlingDropPayload();
    // The home entry's start of the offer: switched on, no payload yet, a joined "dazzling_drop"
    // cycle and the local time inside its window (both ends included); logs
    // "dazzling_drop: call init_session" and creates the payload. True when it did. A payload is
    // kept after its 48 hours, so a later cycle starts nothing.
    static bool TryInitOnHomeEnter();

    // The session is started and not ended; then the cached last login is raised to now (not
    // saved) and the answer is: a started spin is owed, or the offer is switched on, its end has not
    // passed and not every tile is won.
    static bool CanShow();
    // Every tile is won (spins rewarded >= the configured stages).
    static bool IsFinished(const DazzlingDropPayload& payload);

    // 0 -> {0}, 1 -> {1, 2}, 2 -> {3, 4}, 3 -> {5, 6}, 4 -> {7}; anything else none.
    static std::optional<std::vector<int32_t>> GetStageIdsByGroup(int32_t group);
    // A one-stage group's stage; in a two-stage group the one with the smaller percentage (the
    // second when equal); -1 for any other group.
    static int32_t GetLowerPercentageStageIdByGroup(int32_t group);
    // Likewise the larger percentage (the second when equal).
    static int32_t GetHigherPercentageStageIdByGroup(int32_t group);

    // The enable switch is a constant off in this version of the game; tests set it here to run the
    // offer as it works when switched on. Cleared with nullopt.
    static void OverrideSwitchForTests(std::optional<bool> on) { switchOverride_ = on; }
    static bool IsEnabled();

  private:
    static inline std::optional<bool> switchOverride_;
};
