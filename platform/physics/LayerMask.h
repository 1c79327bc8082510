#pragma once
// Layers by name and masks of layers. Layers 0 to 31; the built-in names are
// "Default" (0), "TransparentFX" (1), "Ignore Raycast" (2), "Water" (4) and
// "UI" (5); the project names its own with SetLayerName.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace platform {

struct LayerMask {
    int32_t value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int32_t mask) : value(mask) {}
    constexpr operator int32_t() const { return value; }

    // The mask of the named layers; unknown names add nothing.
    static int32_t GetMask(std::initializer_list<std::string_view> layerNames);
    // -1 for an unknown name.
    static int32_t NameToLayer(std::string_view layerName);
    // Empty for an unnamed layer or one outside 0..31.
    static std::string LayerToName(int32_t layer);
    // Names a project layer (8..31, or a built-in one to rename it). A layer
    // outside 0..31 is logged and ignored.
    static void SetLayerName(int32_t layer, std::string name);

    constexpr bool Contains(int32_t layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1; }
};

}  // namespace platform
