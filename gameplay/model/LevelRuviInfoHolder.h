#pragma once
// The root of a level template: the level's box-colour pacing (thresholds and phases), the colours
// dealt to random inner layers, and its surface pieces. The first child of the holder's object is
// the model; its root carries RuviModel and the surface pieces lie under it.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "gameplay/level/PhaseInfo.h"
#include "gameplay/level_data/LevelDesignPlan.h"
#include "gameplay/model/RuviColor.h"
#include "platform/engine/GameObject.h"

class RuviPart;

// Marks the model root of a level template.
class RuviModel : public platform::Behaviour {};

class LevelRuviInfoHolder : public platform::Behaviour {
  public:
    // Widths of the stages of the threshold-paced box-colour choice.
    std::vector<int32_t> boxSpawnThresholds{20, 40, 15, 25};
    // Pieces of the level, every layer counted.
    int32_t totalRuviPartCount = 0;
    // The surface pieces, in template order.
    std::vector<platform::Ref<RuviPart>> allBaseRuviParts;
    // Each entry puts `count` copies of `color` into the pool dealt to random inner layers.
    std::vector<ColorCountEntry> randomColorEntries;
    // Summaries for inspection (UpdateDebugInfo).
    std::vector<LayerCountEntry> layerCountEntries;
    std::vector<ColorCountEntry> colorCountEntries;
    std::vector<PhaseInfo> phases;
    std::vector<PhaseInfo> phasesDevTool;
    bool ThresholdsFromScoringSheet = false;
    bool PhasesFromScoringSheet = false;
    bool BalanceOverrideApplied = false;

    // Per-load set-up for a normal level, after the balance override.
    void Init(const LevelDesignPlan& plan);
    // Given values replace thresholds / random colours (as copies); then the summaries.
    void ApplyBalanceOverride(const std::vector<int32_t>* thresholds,
                              const std::vector<ColorCountEntry>* colors);
    void UpdateDebugInfo();
    // PhaseId to phase over `phases` in order; of a repeated id the first stays.
    std::map<int32_t, PhaseInfo*> GetLevelPhaseDictionary();
    // The sum of totalInnerCount + 1 over the given pieces.
    static int32_t GetTotalRuviPartCount(const std::vector<platform::Ref<RuviPart>>& parts);
    // The name of the holder's object (the template's name).
    const std::string& RuviPrefabName() const { return gameObject().name(); }
};
