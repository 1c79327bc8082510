/*
 * Puts a loading background under a container and passes it straight to the theme service; a
 * separate static step registers, in code, a one-image template under the default background's
 * path.
 */
#include "home/widgets/LoadingFrameBackground.h"

#include "home/theme/GameThemeService.h"
#include "platform/engine/Templates.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui_kit/kit/UIOptionUtils.h"
#include "ui_kit/kit/UiLayout.h"

void LoadingFrameBackground::Start() {
    platform::Transform* container = parent ? parent.Get() : &transform();
    GameThemeService::ApplyLoadingBackground(UIOptionUtils::LoadBackgroundLoadingFrame(container));
}

void LoadingFrameBackground::RegisterTemplate() {
    // A template already registered under this path is left in place, so calling this twice does
    // no harm.
    if (platform::Templates::Has(UIOptionUtils::LoadingBackgroundPath)) return;
    platform::Templates::Register(
        UIOptionUtils::LoadingBackgroundPath,
        [](platform::GameObject& root) {
            root.AddComponent<platform::Image>();
            UiLayout::Apply(root, {UiLayout::Fill("", {0, 0}, UiLayout::Colored(UiPalette::Backdrop))});
        },
        platform::Templates::TransformOf<platform::RectTransform>());
}
