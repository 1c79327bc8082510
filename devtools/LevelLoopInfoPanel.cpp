/*
 * Creates six text labels under a page root and fills them with level-loop values. BuildPage
 * attaches the component, stores a label in each reference field and calls Fill, which OnEnable
 * calls again, so the text is a reading of that moment and does not follow later changes. The
 * level id comes from the analytics data, the other five values from GameData.
 */
#include "devtools/LevelLoopInfoPanel.h"

#include <string>

#include "analytics/Metricove.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

void Put(const platform::Ref<platform::Text>& label, const std::string& text) {
    if (platform::Text* t = label.Get()) t->SetText(text);
}

}  // namespace

void LevelLoopInfoPanel::BuildPage(platform::GameObject& root) {
    auto* panel = root.AddComponent<LevelLoopInfoPanel>();
    struct Row {
        platform::Ref<platform::Text> LevelLoopInfoPanel::* field;
        const char* name;
    };
    const Row rows[] = {
        {&LevelLoopInfoPanel::levelPrefabIdTMP, "LevelPrefabIdTMP"},
        {&LevelLoopInfoPanel::maxLevelLastVersionTMP, "MaxLevelLastVersionTMP"},
        {&LevelLoopInfoPanel::maxLevelCurrentVersionTMP, "MaxLevelCurrentVersionTMP"},
        {&LevelLoopInfoPanel::currentLevelNotLoopTMP, "CurrentLevelNotLoopTMP"},
        {&LevelLoopInfoPanel::loopLevelTMP, "LoopLevelTMP"},
        {&LevelLoopInfoPanel::isInLoopTMP, "IsInLoopTMP"},
    };
    float y = 600;
    for (const Row& row : rows) {
        // Labels go down from y 600 in steps of 90: 600, 510, 420, 330, 240, 150. With a height of
        // 70 this leaves 20 between neighbours.
        panel->*row.field = UiTemplate::TextChild(root, row.name, {0, y}, {900, 70}, "");
        y -= 90;
    }
    // An OnEnable that runs before the loop has set the fields writes nothing, because Put skips
    // empty references, so the text is written here once the labels exist.
    if (panel->isActiveAndEnabled()) panel->Fill();
}

void LevelLoopInfoPanel::Fill() {
    Put(levelPrefabIdTMP, "Level Prefab ID: " + std::to_string(Metricove::Data().RealLevel));
    const GameData* data = GameData::Instance();
    auto number = [data](int32_t GameData::* field) { return data ? std::to_string(data->*field) : std::string("-"); };
    Put(maxLevelLastVersionTMP, "Max Level Last Version (X): " + number(&GameData::maxLevelLastVer));
    Put(maxLevelCurrentVersionTMP, "Max Level Current Version (Y): " + number(&GameData::maxLevelCurrentVer));
    Put(currentLevelNotLoopTMP, "Current Level Not Loop (C): " + number(&GameData::currentLevelNotLoop));
    Put(loopLevelTMP, "Loop Level (f): " + number(&GameData::loopLevel));
    Put(isInLoopTMP, std::string("Is Playing Loop Last Ver: ") +
                         (data ? (data->isPlayingLoopLastVer ? "True" : "False") : "-"));
}
