#pragma once
// The four corners of one character in a text's generated geometry (bottom-left, top-left,
// top-right, bottom-right), as the text animations move them. A character whose quad is not in
// its mesh (hidden, or the geometry changed under it) has none, so a pose never writes outside
// the vertex array.
#include <cstddef>

#include "platform/engine/Math.h"
#include "platform/ui/Text.h"

namespace text_quads {

inline platform::Vector3* QuadOf(platform::TextInfo& info, const platform::TextCharacterInfo& character) {
    if (!character.isVisible) return nullptr;
    if (character.materialReferenceIndex < 0 ||
        static_cast<std::size_t>(character.materialReferenceIndex) >= info.meshInfo.size())
        return nullptr;
    auto& vertices = info.meshInfo[static_cast<std::size_t>(character.materialReferenceIndex)].vertices;
    if (character.vertexIndex < 0 || static_cast<std::size_t>(character.vertexIndex) + 4 > vertices.size())
        return nullptr;
    return &vertices[static_cast<std::size_t>(character.vertexIndex)];
}

inline platform::Vector3 Centre(const platform::Vector3* quad) {
    return (quad[0] + quad[1] + quad[2] + quad[3]) * 0.25f;
}

// Every corner moves towards (or away from) the quad's centre by the factor.
inline void ScaleAboutCentre(platform::Vector3* quad, float factor) {
    const platform::Vector3 centre = Centre(quad);
    for (int k = 0; k < 4; ++k) quad[k] = centre + (quad[k] - centre) * factor;
}

// The squash of a lifted character: the top edge follows e towards the centre line, the width
// widens as the height shrinks (2 - e).
inline void Squash(platform::Vector3* quad, float e) {
    const platform::Vector3 centre = Centre(quad);
    quad[1].y = centre.y + (quad[1].y - centre.y) * e;
    quad[2].y = centre.y + (quad[2].y - centre.y) * e;
    for (int k = 0; k < 4; ++k) quad[k].x = centre.x + (quad[k].x - centre.x) * (2.f - e);
}

// A share of a span for a curve: a span of zero (or less) is over as soon as it starts, so a
// zero length never puts a NaN into the geometry.
inline float Share(float elapsed, float span) {
    if (span > 0.f) return elapsed / span;
    return elapsed >= 0.f ? 1.f : 0.f;
}

}  // namespace text_quads
