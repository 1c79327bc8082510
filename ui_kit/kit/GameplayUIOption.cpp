#include "ui_kit/kit/GameplayUIOption.h"

#include "platform/ui/Image.h"
#include "remote_config/GameplayOptionUtils.h"
#include "ui_kit/kit/GameplayUIOptionConfig.h"
#include "ui_kit/kit/SkinArt.h"

void GameplayUIOption::Start() {
    if (!GameplayOptionUtils::IsEnableGameplayOption()) return;
    const GameplayUIOptionConfig* config = GameplayUIOptionConfig::Instance();
    if (!config) return;  // the loader logged it; the screen keeps its first skin
    skin_art::Apply(btnSettingUI.Get(), config->btnSettingNewSprite, true);
    skin_art::Apply(coinFrameUI.Get(), config->coinFrameNewSprite, true);
    skin_art::Apply(iconWool.Get(), config->iconWoolNewSprite, false);  // its size is the layout's
    skin_art::Apply(iconWoolBasket.Get(), config->iconWoolBasketNewSprite, true);
}
