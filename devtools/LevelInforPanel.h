#pragma once
// Developer page of how the running level was chosen and tuned: the design set and its range,
// the scoring version and its levels, the level's order and template, its box-colour pacing and
// the thresholds or phases it plays. Filled once each time it is shown; without a level only the
// remote values are shown and the level lines stay empty.
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class GameObject;
class Text;
}  // namespace platform

class LevelRuviInfoHolder;
struct LevelDesignPlan;
enum class LevelPacing : int32_t;

class LevelInforPanel : public platform::Behaviour {
  public:
    static constexpr const char* KeyRangeApplyDesignSet = "range_apply_level_design_set";

    // Adds the panel to the page root and builds its nine labels, each named as its field with
    // the first letter upper-cased ("LevelOrderTxt", ...).
    static void BuildPage(platform::GameObject& root);

    platform::Ref<platform::Text> levelOrderTxt;
    platform::Ref<platform::Text> prefabIdTxt;
    platform::Ref<platform::Text> boxGenTxt;
    platform::Ref<platform::Text> levelDesignSetTxt;
    platform::Ref<platform::Text> rangeApplyTxt;
    platform::Ref<platform::Text> applyScoreVerTxt;
    platform::Ref<platform::Text> applyScoreOnHardLevelsTxt;
    platform::Ref<platform::Text> applyScoreLevelsTxt;
    platform::Ref<platform::Text> levelDesignInforTxt;

    void OnEnable() override { Fill(); }
    // Writes every label that exists.
    void Fill();

    // "{from}-{to}" of a "[from,to]" text; else "1-99999 (raw \"...\")" with the text escaped.
    static std::string RangeApplyText(std::string_view raw);
    // "{first}-{second}" of a valid scoring-levels text; else "1-50 (raw \"...\")".
    static std::string ApplyScoreLevelsText(std::string_view raw);
    // "off", "active", or "active, miss sheet threshold+phase -> prefab" with the parts the
    // scoring sheet did not give.
    static std::string ScoringStatusText(const LevelDesignPlan& plan, const LevelRuviInfoHolder& holder);
    // The phases (by id) or the thresholds the level plays, one line each after a heading.
    static std::string DesignListText(LevelPacing runPacing, const LevelRuviInfoHolder& holder);
    // The template's name without any "(Clone)", trimmed.
    static std::string PrefabName(std::string_view name);
};
