#include "ui_kit/kit/HomeUIOption.h"

#include "platform/ui/Image.h"
#include "remote_config/GameplayOptionUtils.h"
#include "ui_kit/kit/GameplayUIOptionConfig.h"
#include "ui_kit/kit/SkinArt.h"

void HomeUIOption::Start() {
    if (!GameplayOptionUtils::IsEnableGameplayOption()) return;
    const GameplayUIOptionConfig* config = GameplayUIOptionConfig::Instance();
    if (!config) return;  // the loader logged it; the screen keeps its first skin
    skin_art::Apply(btnSettingUI.Get(), config->btnSettingNewSprite, true);
}
