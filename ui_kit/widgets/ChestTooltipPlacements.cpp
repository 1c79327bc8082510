/*
 * Builds the one shared registry on first call, whatever the static initialization order.
 */
#include "ui_kit/widgets/ChestTooltipPlacements.h"

Registry<std::string, ChestTooltipPlacement>& ChestTooltipPlacements() {
    static Registry<std::string, ChestTooltipPlacement> registry("ChestTooltipPlacements");
    return registry;
}
