/*
 * Loads the mascot into the container, or empties the container when the theme service says none
 * should show.
 */
#include "home/widgets/HomeFrameMascot.h"

#include <vector>

#include "home/theme/GameThemeService.h"
#include "home/widgets/MascotController.h"
#include "ui_kit/kit/UIOptionUtils.h"

MascotController* HomeFrameMascot::Init() {
    platform::Transform* container = parent ? parent.Get() : &transform();
    if (GameThemeService::ShouldShowHomeMascot()) {
        platform::GameObject* mascot = UIOptionUtils::LoadBackgroundHomeMascot(container);
        return mascot ? mascot->GetComponentInChildren<MascotController>(true) : nullptr;
    }
    // The list is held in a local copy, so destroying children cannot disturb the loop.
    const std::vector<platform::Transform*> children = container->children();
    for (platform::Transform* child : children) platform::Object::Destroy(&child->gameObject());
    return nullptr;
}
