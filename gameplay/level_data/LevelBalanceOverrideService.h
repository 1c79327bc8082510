#pragma once
// The balance overrides of the run. Each rebuild of the level catalogue parses the remote text
// into SessionConfig; each level load takes the loaded template's entry (or the one its snapshot
// kept for a retry of the same level number), checks it against the template's own piece counts
// and hands it to the level holder only when every colour still fills whole boxes.
// Main thread only; the state is not locked.
#include <cstdint>
#include <string>
#include <vector>

#include "gameplay/level_data/BalanceOverrideConfig.h"
#include "gameplay/model/RuviColor.h"

class LevelRuviInfoHolder;

class LevelBalanceOverrideService {
  public:
    static constexpr const char* LogTag = "[LevelBalance]";

    static const BalanceOverrideConfig& SessionConfig() { return sessionConfig_; }
    static const BalanceOverrideResult& LastResult() { return lastResult_; }

    // SessionConfig = the current remote text parsed (no template check: entries are matched by
    // the loaded template's name); its issues are logged as warnings, then one summary line.
    static void RebuildSessionCache();
    // At a level load, on the freshly made template before its holder is initialised, with the
    // player's level number. Nothing without a holder.
    static void Apply(LevelRuviInfoHolder* holder, int32_t orderLevel);

    // The template's name: its object's name without "(Clone)", trimmed; empty without a holder.
    static std::string PrefabNameOf(const LevelRuviInfoHolder* holder);
    // "Blue 3, Red 6"; "(none)" for an empty or missing list.
    static std::string DescribeColors(const std::vector<ColorCountEntry>* colors);

    // Back to the start of a run (tests, a new engine).
    static void Reset();

  private:
    static BalanceOverrideResult ApplyEntry(LevelRuviInfoHolder& holder, int32_t orderLevel);

    static inline BalanceOverrideConfig sessionConfig_;
    static inline BalanceOverrideResult lastResult_;
};
