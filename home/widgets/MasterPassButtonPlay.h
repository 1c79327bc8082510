#pragma once
// The season-pass tag on the Play button: while a pass season runs (the pass switched on and its
// saved cycle started and not ended) a hard level shows the "x2" tag and a very hard level the
// "x3" tag, for the pass tokens they are worth; otherwise neither shows. Follows the Play
// button's mode (ChangeMode, wired to its OnChangeMode) and re-checks on enable and on Refresh
// (the pass's end popups call it).
#include "framework/events/LevelModeType.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

class MasterPassButtonPlay : public platform::Behaviour {
  public:
    platform::Ref<platform::GameObject> tagX2;
    platform::Ref<platform::GameObject> tagX3;
    LevelModeType modeType = LevelModeType::Normal;

    void ChangeMode(LevelModeType mode);
    void Refresh();

    void OnEnable() override { Refresh(); }
};
