#pragma once
// Developer page of the level-loop bookkeeping of the player record: the level id played, the
// catalogue sizes of the last and the current version, the place outside the loop, the loop
// level and whether the loop of the last version is still being played. Written each time it is
// shown.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class GameObject;
class Text;
}  // namespace platform

class LevelLoopInfoPanel : public platform::Behaviour {
  public:
    // Adds the panel to the page root and builds its six labels, each named as its field with the
    // first letter upper-cased ("LevelPrefabIdTMP", ...).
    static void BuildPage(platform::GameObject& root);

    platform::Ref<platform::Text> levelPrefabIdTMP;
    platform::Ref<platform::Text> maxLevelLastVersionTMP;
    platform::Ref<platform::Text> maxLevelCurrentVersionTMP;
    platform::Ref<platform::Text> currentLevelNotLoopTMP;
    platform::Ref<platform::Text> loopLevelTMP;
    platform::Ref<platform::Text> isInLoopTMP;

    void OnEnable() override { Fill(); }
    // Writes every label that exists; without a player record its five values read "-".
    void Fill();
};
