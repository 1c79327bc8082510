#pragma once
// The offline bake of a piece's rope rings: for evenly spaced levels of the mesh's second-UV v, from
// the top down, the points where the triangle edges cross that level, thinned to the few a thread
// needs (4 to 8 by how spread the ring is) and snapped to a 0.001 grid. The level generator bakes
// every shape it ships; the game only reads the result (RuviPart::ropeBakeData).
#include <cstdint>
#include <optional>
#include <vector>

#include "gameplay/model/RopeRingBakeData.h"
#include "platform/engine/Math.h"

namespace platform {
class Mesh;
}
class RuviPart;

class RopeBakeUtil {
  public:
    // Rings per piece unless the piece sets its own count.
    static constexpr int32_t RING_SAMPLE_COUNT = 10;
    // The most points a reduced ring keeps.
    static constexpr int32_t POINTS_PER_RING = 8;
    // Points closer than this are one point.
    static constexpr float MERGE_EPS = 0.0025f;
    // The grid of stored coordinates.
    static constexpr float QUANT_STEP = 0.001f;
    // Fewer rings leave no span to walk (and 1 ring would divide 0 by 0).
    static constexpr int32_t MinRingCount = 2;

    // Bakes the piece's mesh (its mesh filter's shared mesh) into its ropeBakeData. False when it
    // has no mesh (nothing changes) or the mesh has no second UVs (logged; the piece keeps the bake
    // it had, or an empty one when it had none).
    static bool Bake(RuviPart& part);
    // overrideRingSampleCount when the piece sets overrideRingCount, else RING_SAMPLE_COUNT; never
    // below MinRingCount.
    static int32_t RingCountFor(const RuviPart& part);
    static int32_t RingCountFor(bool overrideRingCount, int32_t overrideRingSampleCount);

    // The bake of a mesh with that many rings (raised to MinRingCount); none without second UVs.
    static std::optional<RopeRingBakeData> Compute(const platform::Mesh* mesh, int32_t ringCount);
    // The same from mesh data, for shapes baked without an engine (the level generator).
    static std::optional<RopeRingBakeData> Compute(const std::vector<platform::Vector3>& vertices,
                                                   const std::vector<int32_t>& triangles,
                                                   const std::vector<platform::Vector2>& uv2,
                                                   int32_t ringCount);
    // Whether a stored bake is still the bake of the same mesh: the same counts, v ranges equal to
    // float precision, and ring by ring the same number of points, each within 1e-5. Two missing
    // bakes are the same; one missing is not.
    static bool SameBake(const RopeRingBakeData* a, const RopeRingBakeData* b);

    // ---- the steps ----
    // Adds the point where the edge (a, b) crosses v = level, unless the edge is flat in v or its v
    // range does not hold the level. Indices without a vertex or a UV add nothing.
    static void SampleEdge(const std::vector<platform::Vector3>& vertices,
                           const std::vector<platform::Vector2>& uv2, int32_t a, int32_t b, float level,
                           std::vector<platform::Vector3>& out);
    // The mean squared distance of the points from their centroid (0 for none).
    static float ComputeDispersion(const std::vector<platform::Vector3>& points);
    // How many points a ring of that dispersion keeps: 4 below 0.01, 5 below 0.05, 6 below 0.15,
    // 7 below 0.5, else 8.
    static int32_t ComputeAdaptiveK(float dispersion);
    // Merges near points, then keeps `keep` by farthest-point sampling, sorted by angle around the
    // centroid in the x-z plane and quantised. A ring with no more than `keep` points, before or
    // after the merge, is left unsorted and unquantised.
    static void ReduceRingPointsInPlace(std::vector<platform::Vector3>& points, int32_t keep);
    // The nearest multiple of QUANT_STEP, a half going to the even multiple. The half is judged on
    // the decimal the float stands for (its shortest round-trip text), so 0.0125f gives 0.012 even
    // though its binary value lies a hair above 0.0125.
    static float Quantize(float value);
    static platform::Vector3 Quantize(const platform::Vector3& point);

    // |b - a| below 1e-6 of the larger magnitude, or below 8 times the smallest positive float.
    static bool Approximately(float a, float b);
};
