#pragma once
// The layer an object starts on, by the type of the transform it is made with: interface objects
// (made with a rectangle transform) start on "UI" (5), as the toolkit's templates put them, so the
// interface's hit tests can tell them from world objects; every other object starts on "Default".
#include <cstdint>
#include <typeindex>

namespace platform::detail {

void SetInitialLayer(std::type_index transformType, int32_t layer);
int32_t InitialLayerOf(std::type_index transformType);

}  // namespace platform::detail
