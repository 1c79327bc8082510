#pragma once
// List helpers the level code shares.
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/engine/Random.h"

class IListExtensions {
  public:
    // In place, with the engine's generator: for each index i from 0 upward the element at i
    // changes place with one drawn uniformly from [i, count), so every order is equally likely.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        const int32_t count = static_cast<int32_t>(list.size());
        for (int32_t i = 0; i < count; ++i) {
            const int32_t j = platform::Random::Range(i, count);
            if (j != i) std::swap(list[i], list[j]);
        }
    }
};
