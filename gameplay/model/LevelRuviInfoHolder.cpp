#include "gameplay/model/LevelRuviInfoHolder.h"

#include <algorithm>

#include "gameplay/level_data/LevelRuviInfoConfig.h"
#include "gameplay/model/RuviPart.h"

namespace {

void AddColorCount(std::vector<ColorCountEntry>& entries, RuviColor color, int32_t count) {
    for (ColorCountEntry& entry : entries) {
        if (entry.color == color) {
            entry.count += count;
            return;
        }
    }
    entries.push_back({color, count});
}

}  // namespace

void LevelRuviInfoHolder::Init(const LevelDesignPlan& plan) {
    // The developer panels show the phases in force; a deep copy so the pacing spending its budgets
    // never changes what they show.
    phasesDevTool.clear();
    for (const PhaseInfo& phase : phases) {
        PhaseInfo copy(phase.PhaseId, phase.RuviCount);
        copy.Difficults = phase.Difficults;
        phasesDevTool.push_back(std::move(copy));
    }
    ThresholdsFromScoringSheet = false;
    PhasesFromScoringSheet = false;
    if (!plan.ScoringActive) return;

    // Without the scoring asset the template's own pacing stays in force.
    LevelRuviInfoConfig* config = LevelRuviInfoConfig::Current();
    if (!config) return;
    bool fromSheet = false;
    boxSpawnThresholds =
        config->GetBoxSpawnThresholdsInfoFinal(plan.RealLevel, boxSpawnThresholds, fromSheet);
    ThresholdsFromScoringSheet = fromSheet;

    if (!plan.ScoringOverridesPhases) return;
    std::vector<PhaseInfo> sheetPhases = config->GetPhaseInfoFinal(plan.RealLevel, totalRuviPartCount);
    if (sheetPhases.empty()) return;
    phases = std::move(sheetPhases);
    PhasesFromScoringSheet = true;
    // A second answer of its own, so the panel's copy never shares budgets with the live phases.
    phasesDevTool = config->GetPhaseInfoFinal(plan.RealLevel, totalRuviPartCount);
}

void LevelRuviInfoHolder::ApplyBalanceOverride(const std::vector<int32_t>* thresholds,
                                               const std::vector<ColorCountEntry>* colors) {
    if (thresholds) boxSpawnThresholds = *thresholds;
    if (colors) randomColorEntries = *colors;
    BalanceOverrideApplied = true;
    UpdateDebugInfo();
}

void LevelRuviInfoHolder::UpdateDebugInfo() {
    layerCountEntries.clear();
    colorCountEntries.clear();
    // Entries whose piece is gone count as no piece.
    std::vector<const RuviPart*> pieces;
    for (const auto& ref : allBaseRuviParts)
        if (ref) pieces.push_back(ref.Get());
    if (pieces.empty()) return;

    int32_t deepest = 0;
    for (const RuviPart* piece : pieces) deepest = std::max(deepest, piece->totalInnerCount);
    layerCountEntries.push_back({1, static_cast<int32_t>(pieces.size())});
    for (int32_t inner = 1; inner <= deepest; ++inner) {
        auto count = std::count_if(pieces.begin(), pieces.end(), [inner](const RuviPart* piece) {
            return piece->totalInnerCount >= inner;
        });
        layerCountEntries.push_back({inner + 1, static_cast<int32_t>(count)});
    }

    for (const RuviPart* piece : pieces) AddColorCount(colorCountEntries, piece->initColor, 1);
    for (const RuviPart* piece : pieces) {
        if (piece->totalInnerCount < 1) continue;
        for (size_t k = 0; k < piece->innerColorTypes.size(); ++k) {
            // A Fixed entry without its colour is a template fault the index reports at load.
            if (piece->innerColorTypes[k] != InnerColorType::Fixed || k >= piece->innerFixedColors.size())
                continue;
            AddColorCount(colorCountEntries, piece->innerFixedColors[k], 1);
        }
    }
    for (const ColorCountEntry& entry : randomColorEntries)
        AddColorCount(colorCountEntries, entry.color, entry.count);
}

std::map<int32_t, PhaseInfo*> LevelRuviInfoHolder::GetLevelPhaseDictionary() {
    std::map<int32_t, PhaseInfo*> byId;
    for (PhaseInfo& phase : phases) byId.emplace(phase.PhaseId, &phase);  // emplace keeps the first of an id
    return byId;
}

int32_t LevelRuviInfoHolder::GetTotalRuviPartCount(const std::vector<platform::Ref<RuviPart>>& parts) {
    int32_t total = 0;
    for (const auto& part : parts)
        if (part) total += part->totalInnerCount + 1;
    return total;
}
