#include "home/widgets/Extentions.h"

#include "level_flow/boosters/BoosterToggleConfig.h"

std::string Extentions::ExBoosterTypeToMetricove(BoosterType type) {
    switch (type) {
        case BoosterType::AddSlot: return "add_hole";
        case BoosterType::Clean: return "clean";
        case BoosterType::MagicBox: return BoosterToggleConfig::IsScissorsNewActive() ? "scissors_new" : "magic_box";
        case BoosterType::KnitPicker: return "knit_picker";
        case BoosterType::PaintBrush: return "paint_brush";
    }
    return std::to_string(static_cast<int32_t>(type));
}
