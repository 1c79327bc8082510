#pragma once
// Dictionary look-up with a fallback, and rectangle and vector geometry.
#include "platform/engine/Math.h"

namespace platform {
class Sprite;
}

class ExtensionEx {
  public:
    // The value stored under `key`, else `defaultOverride`.
    template <class Map, class Key>
    static typename Map::mapped_type GetOrDefault(const Map& dict, const Key& key,
                                                  typename Map::mapped_type defaultOverride = {}) {
        auto it = dict.find(key);
        return it == dict.end() ? defaultOverride : it->second;
    }

    // The rectangle grown by f on every side, or by `half` on each axis.
    static platform::Rect Grown(const platform::Rect& rect, float f);
    static platform::Rect Grown(const platform::Rect& rect, platform::Vector2 half);

    // The sprite's rectangle as fractions of its texture's size. The texture's pixel size is the
    // one registered under the texture's name in the sprite catalog; a texture of unknown size (or
    // a missing sprite) logs an error and gives the empty rectangle rather than infinities.
    static platform::Rect LocalTextureRect(const platform::Sprite* sprite);

    // Componentwise products.
    static platform::Vector3 Mult(platform::Vector3 v, float x, float y, float z) { return {v.x * x, v.y * y, v.z * z}; }
    static platform::Vector3 Mult(platform::Vector3 v, platform::Vector3 other) { return v * other; }
};
