#include "home/widgets/LoadingFrameBackground.h"

#include "home/theme/GameThemeService.h"
#include "ui_kit/kit/UIOptionUtils.h"

void LoadingFrameBackground::Start() {
    platform::Transform* container = parent ? parent.Get() : &transform();
    GameThemeService::ApplyLoadingBackground(UIOptionUtils::LoadBackgroundLoadingFrame(container));
}
