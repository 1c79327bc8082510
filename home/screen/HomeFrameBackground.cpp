/*
 * Loads the home backdrop, then themes it, once per component.
 */
#include "home/screen/HomeFrameBackground.h"

#include "home/theme/GameThemeService.h"
#include "ui_kit/kit/UIOptionUtils.h"

void HomeFrameBackground::Start() {
    platform::GameObject* background = UIOptionUtils::LoadBackgroundHomeFrame(parent.Get());
    // Takes the object loaded above, so it must run second.
    GameThemeService::ApplyHomeBackground(background);
}
