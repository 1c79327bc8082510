/*
 * Builds a column of text labels and writes into them how the current level was set up. Fill
 * gathers remote values from CV_Data, the active run from GeneralConfig and the plan and holder
 * from GameManager, and passes them to static functions that turn them into text. Those functions
 * keep no state and work from their arguments alone. Nothing here updates by itself: the labels
 * show what was true at the last Fill.
 */
#include "devtools/LevelInforPanel.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "devtools/kit/DevPanelKit.h"
#include "framework/kit/KitConfigManager.h"
#include "gameplay/level/GameManager.h"
#include "gameplay/level/PhaseInfo.h"
#include "gameplay/level_data/GeneralConfig.h"
#include "gameplay/level_data/LevelDesignPlan.h"
#include "gameplay/level_data/LevelDesignResolver.h"
#include "gameplay/level_data/LevelRuviInfoConfig.h"
#include "gameplay/model/LevelRuviInfoHolder.h"
#include "platform/engine/GameObject.h"
#include "platform/text/Format.h"
#include "platform/text/Unicode.h"
#include "platform/ui/Text.h"
#include "remote_config/CV_Data.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

std::string DifficultyName(PhaseDiffcult difficulty) {
    switch (difficulty) {
        case PhaseDiffcult::VeryEasy: return "VeryEasy";
        case PhaseDiffcult::EasyA: return "EasyA";
        case PhaseDiffcult::EasyB: return "EasyB";
        case PhaseDiffcult::MediumA: return "MediumA";
        case PhaseDiffcult::MediumB: return "MediumB";
        case PhaseDiffcult::Hard: return "Hard";
        case PhaseDiffcult::VeryHard: return "VeryHard";
        case PhaseDiffcult::Others: return "Others";
    }
    // A value without a case above is shown as its number instead of being hidden.
    return std::to_string(static_cast<int32_t>(difficulty));
}

// Added after a fallback range, so the reader can tell it from a range that was really parsed and
// see the text that was refused.
std::string Raw(std::string_view raw) { return "(raw \"" + DevPanelKit::Escape(raw) + "\")"; }

// A label that was not built or is gone is skipped, so Fill can run at any time.
void Put(const platform::Ref<platform::Text>& label, const std::string& text) {
    if (platform::Text* t = label.Get()) t->SetText(text);
}

}  // namespace

void LevelInforPanel::BuildPage(platform::GameObject& root) {
    auto* panel = root.AddComponent<LevelInforPanel>();
    struct Row {
        platform::Ref<platform::Text> LevelInforPanel::* field;
        const char* name;
        float height;
    };
    // Each row ties a field to its object's name and height; a new label needs a row here, or its
    // field stays empty and Put ignores it.
    const Row rows[] = {
        {&LevelInforPanel::levelOrderTxt, "LevelOrderTxt", 60},
        {&LevelInforPanel::prefabIdTxt, "PrefabIdTxt", 60},
        {&LevelInforPanel::boxGenTxt, "BoxGenTxt", 60},
        {&LevelInforPanel::levelDesignSetTxt, "LevelDesignSetTxt", 60},
        {&LevelInforPanel::rangeApplyTxt, "RangeApplyTxt", 60},
        {&LevelInforPanel::applyScoreVerTxt, "ApplyScoreVerTxt", 60},
        {&LevelInforPanel::applyScoreOnHardLevelsTxt, "ApplyScoreOnHardLevelsTxt", 60},
        {&LevelInforPanel::applyScoreLevelsTxt, "ApplyScoreLevelsTxt", 60},
        {&LevelInforPanel::levelDesignInforTxt, "LevelDesignInforTxt", 600},
    };
    // Rows are stacked downward with gaps of 10, each placed by its centre. The first is centred
    // at 770 and the second at 700; after eight rows of 60 the top is 240, so the 600-high list is
    // centred at -60 and ends at -360.
    float top = 800;
    for (const Row& row : rows) {
        platform::Text* text = UiTemplate::TextChild(root, row.name, {0, top - row.height / 2}, {900, row.height}, "");
        panel->*row.field = text;
        top -= row.height + 10;
    }
    // If OnEnable already ran while the component was being added, it found no labels to write to.
    // This call fills them now that they exist.
    if (panel->isActiveAndEnabled()) panel->Fill();
}

std::string LevelInforPanel::RangeApplyText(std::string_view raw) {
    int32_t from = 0;
    int32_t to = 0;
    if (LevelDesignConfigParser::TryParseOrderRange(raw, from, to)) return platform::Format("{0}-{1}", from, to);
    // The fallback here is a literal, while the scoring levels below take theirs from
    // LevelRuviInfoConfig's constants.
    return "1-99999 " + Raw(raw);
}

std::string LevelInforPanel::ApplyScoreLevelsText(std::string_view raw) {
    const RemoteApplyScoreLevels levels = RemoteApplyScoreLevels::Parse(raw);
    // The size is checked as well because two entries are read by index; any entries after those
    // are not shown.
    if (levels.IsValid() && levels.value.size() >= 2) return platform::Format("{0}-{1}", levels.value[0], levels.value[1]);
    return platform::Format("{0}-{1}", LevelRuviInfoConfig::SCORING_ORDER_FALLBACK_FROM,
                            LevelRuviInfoConfig::SCORING_ORDER_FALLBACK_TO) +
           " " + Raw(raw);
}

// Inactive scoring reads "off" whatever the holder says. A missing phase sheet counts only when
// the plan lets scoring override phases; otherwise, with the thresholds missing too, the text
// names just "threshold".
std::string LevelInforPanel::ScoringStatusText(const LevelDesignPlan& plan, const LevelRuviInfoHolder& holder) {
    if (!plan.ScoringActive) return "off";
    std::vector<std::string> missing;
    if (!holder.ThresholdsFromScoringSheet) missing.emplace_back("threshold");
    if (plan.ScoringOverridesPhases && !holder.PhasesFromScoringSheet) missing.emplace_back("phase");
    if (missing.empty()) return "active";
    std::string parts;
    for (const std::string& part : missing) parts += (parts.empty() ? "" : "+") + part;
    return "active, miss sheet " + parts + " -> prefab";
}

std::string LevelInforPanel::DesignListText(LevelPacing runPacing, const LevelRuviInfoHolder& holder) {
    std::string out;
    // Phase pacing with no recorded phases falls through to the threshold list.
    if (runPacing == LevelPacing::Phase && !holder.phasesDevTool.empty()) {
        out += std::string("Phase (") + (holder.PhasesFromScoringSheet ? "Scoring" : "prefab") + ")\n";
        // Sorts a copy, so the holder keeps its own order; phases with equal ids stay in the order
        // they were recorded.
        std::vector<PhaseInfo> phases = holder.phasesDevTool;
        std::stable_sort(phases.begin(), phases.end(),
                         [](const PhaseInfo& a, const PhaseInfo& b) { return a.PhaseId < b.PhaseId; });
        for (const PhaseInfo& phase : phases) {
            std::string names;
            for (PhaseDiffcult difficulty : phase.Difficults)
                names += (names.empty() ? "" : ",") + DifficultyName(difficulty);
            out += platform::Format("{0}. Ruvi: {1} Diff: {2}", phase.PhaseId, phase.RuviCount, names) + "\n";
        }
        return out;
    }
    // Thresholds keep the holder's order and are numbered from T1; with none, the heading stands
    // alone.
    out += std::string("Threshold (") + (holder.ThresholdsFromScoringSheet ? "Scoring" : "prefab") + ")\n";
    for (size_t i = 0; i < holder.boxSpawnThresholds.size(); ++i)
        out += platform::Format("T{0}: {1}%", static_cast<int64_t>(i + 1), holder.boxSpawnThresholds[i]) + "\n";
    return out;
}

std::string LevelInforPanel::PrefabName(std::string_view name) {
    static constexpr std::string_view clone = "(Clone)";
    std::string out(name);
    // The search resumes where the cut was made, so repeated suffixes all go: "Box(Clone) (Clone)"
    // becomes "Box (Clone)", then "Box ", and the trim leaves "Box".
    for (size_t at = out.find(clone); at != std::string::npos; at = out.find(clone, at)) out.erase(at, clone.size());
    return platform::Unicode::Trim(out);
}

void LevelInforPanel::Fill() {
    GameManager* manager = GameManager::Instance();
    LevelRuviInfoHolder* holder = manager ? manager->CurrentLevelHolder() : nullptr;
    // A holder can only come from a manager, so once this is true both pointers can be used below.
    const bool running = holder != nullptr;

    Put(rangeApplyTxt, RangeApplyText(CV_Data::GetStringData(KeyRangeApplyDesignSet).value_or("")));
    Put(applyScoreOnHardLevelsTxt, TrueFalse(CV_Data::GetBoolData("apply_score_on_hard_levels")));
    Put(applyScoreLevelsTxt, ApplyScoreLevelsText(CV_Data::GetStringData("apply_score_levels").value_or("")));

    GeneralConfig* general = nullptr;
    // Shows "run ?" when the config cannot be had, so the rest of the line still appears.
    const std::string run =
        KitConfigManager::TryGet<GeneralConfig>(general) && general
            ? platform::Format("run {0} | order {1}", general->ActiveDesignSet(),
                               DevPanelKit::Escape(general->ActiveOrderSetId()))
            : std::string("run ?");
    // This is the remote value; the line sets it beside the run's active set and, in a level, the
    // plan's set, so a difference between them shows.
    const int32_t designSet = CV_Data::GetIntData("level_design_set");
    if (!running) {
        Put(levelDesignSetTxt, platform::Format("{0} | {1}", designSet, run));
        Put(applyScoreVerTxt, std::to_string(CV_Data::GetIntData("apply_score_ver")));
        // Clears the lines that describe a level, so nothing from an earlier one stays on the
        // page.
        for (auto* label : {&levelOrderTxt, &prefabIdTxt, &boxGenTxt, &levelDesignInforTxt}) Put(*label, "");
        return;
    }
    const LevelDesignPlan& plan = manager->currentPlan;
    const LevelPacing runPacing = manager->runPacing;
    Put(levelDesignSetTxt, platform::Format("{0} | {1} | prefab {2}", designSet, run, DevPanelKit::Escape(plan.SetId)));
    // In a level the version comes from the plan, not from the remote value used above, because
    // the two may differ.
    Put(applyScoreVerTxt, platform::Format("{0} ({1})", plan.ScoringVer, ScoringStatusText(plan, *holder)));
    Put(levelOrderTxt, platform::Format("{0} (real {1})", plan.OrderLevel, plan.RealLevel));
    Put(prefabIdTxt, PrefabName(holder->RuviPrefabName()));
    const std::string pacing =
        platform::Format("{0} {1}", static_cast<int32_t>(runPacing), LevelPacingName(runPacing));
    // The pacing in use comes first; the plan's is added in brackets only when it differs.
    Put(boxGenTxt, plan.Pacing == runPacing ? pacing : pacing + " (plan " + LevelPacingName(plan.Pacing) + ")");
    Put(levelDesignInforTxt, DesignListText(runPacing, *holder));
}
