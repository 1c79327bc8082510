#pragma once
// Where a ray enters an axis-aligned box, in 2 or 3 dimensions (the slab method).
#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <limits>
#include <utility>

namespace platform::detail {

// False when the ray misses, starts inside, or the box lies behind it; else the
// ray parameter of the entry and the entered face (`axis`, and `sign` -1 for the
// low side, +1 for the high side). The direction need not be normalised.
template <int N>
bool SlabEntry(glm::vec<N, float> o, glm::vec<N, float> d, glm::vec<N, float> lo, glm::vec<N, float> hi,
               float& tEnter, int& axis, float& sign) {
    float tmin = -std::numeric_limits<float>::infinity(), tmax = std::numeric_limits<float>::infinity();
    axis = -1;
    sign = 0;
    for (int a = 0; a < N; ++a) {
        if (std::fabs(d[a]) < 1e-20f) {
            if (o[a] < lo[a] || o[a] > hi[a]) return false;
            continue;
        }
        float t1 = (lo[a] - o[a]) / d[a], t2 = (hi[a] - o[a]) / d[a];
        float s = -1;
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1;
        }
        if (t1 > tmin) {
            tmin = t1;
            axis = a;
            sign = s;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    if (axis < 0 || tmin < 0) return false;  // inside (or no entry face)
    tEnter = tmin;
    return true;
}

}  // namespace platform::detail
