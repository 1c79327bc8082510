#pragma once
// A synthetic model for the puzzle benchmarks: about `nodes` nodes in stacks of 1 to 10 layers
// over the 21 colours, surface pieces under the holder. With `randomEveryOther`, every other stack
// deals its inner layers from the pool (returned in `pool`); otherwise all are Fixed.
#include <algorithm>
#include <vector>

#include "gameplay/model/LevelRuviInfoHolder.h"
#include "gameplay/model/RuviPart.h"
#include "platform/engine/GameObject.h"

namespace bench {

inline std::vector<RuviPart*> BuildStacks(LevelRuviInfoHolder* holder, int nodes, bool randomEveryOther,
                                          std::vector<RuviColor>* pool) {
    std::vector<RuviPart*> surfaces;
    int made = 0;
    for (int i = 0; made < nodes; ++i) {
        const int depth = std::min(1 + i % 10, nodes - made);
        auto* piece = platform::GameObject::Create("ruvi", &holder->transform())->AddComponent<RuviPart>();
        piece->initColor = static_cast<RuviColor>(i % RuviRealColorCount);
        piece->totalInnerCount = depth - 1;
        piece->ancestor = piece;
        const bool fixed = !randomEveryOther || i % 2 == 0;
        for (int layer = 2; layer <= depth; ++layer) {
            const auto color = static_cast<RuviColor>((i + layer) % RuviRealColorCount);
            if (fixed) {
                piece->innerColorTypes.push_back(InnerColorType::Fixed);
                piece->innerFixedColors.push_back(color);
            } else if (pool) {
                piece->innerColorTypes.push_back(InnerColorType::Random);
                piece->innerFixedColors.push_back(RuviColor::None);
                pool->push_back(color);
            }
        }
        holder->allBaseRuviParts.emplace_back(piece);
        surfaces.push_back(piece);
        made += depth;
    }
    return surfaces;
}

}  // namespace bench
