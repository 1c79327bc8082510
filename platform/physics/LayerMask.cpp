/*
 * Keeps one process-wide table of 32 names, indexed by layer number with an empty string for an
 * unnamed layer; lookups, masks and renames all go through it.
 */
#include "platform/physics/LayerMask.h"

#include <array>

#include "platform/engine/Debug.h"

namespace platform {

namespace {
std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}
}  // namespace

int32_t LayerMask::GetMask(std::initializer_list<std::string_view> layerNames) {
    int32_t mask = 0;
    // "Default" and "UI" give 1 | 32 = 33; a repeated name changes nothing. The shift is unsigned
    // so that layer 31 can reach the sign bit.
    for (auto name : layerNames)
        if (int32_t layer = NameToLayer(name); layer >= 0) mask |= static_cast<int32_t>(1u << layer);
    return mask;
}

int32_t LayerMask::NameToLayer(std::string_view layerName) {
    // Unnamed slots hold empty strings, so an empty name would otherwise match the first of them.
    if (layerName.empty()) return -1;
    auto& names = Names();
    // When layers share a name, the lowest number wins.
    for (int32_t i = 0; i < 32; ++i)
        if (names[static_cast<size_t>(i)] == layerName) return i;
    return -1;
}

std::string LayerMask::LayerToName(int32_t layer) {
    if (layer < 0 || layer >= 32) return {};
    return Names()[static_cast<size_t>(layer)];
}

void LayerMask::SetLayerName(int32_t layer, std::string name) {
    if (layer < 0 || layer >= 32) {
        Debug::LogError("LayerMask: layer " + std::to_string(layer) + " is outside 0..31; '" + name +
                        "' not set");
        return;
    }
    // An empty name makes the layer unnamed again.
    Names()[static_cast<size_t>(layer)] = std::move(name);
}

}  // namespace platform
