/*
 * Writes a text report that sets each stored bake against one computed afresh from the shape's
 * geometry. Describe goes through the shapes first and then the pieces that need a bake of their
 * own, and DescribeBake adds the lines for one bake and says whether it is stale. The text and the
 * stale count build up together in one Result, and nothing in the level is changed.
 */
#include "gameplay/model/RopeRingCheck.h"

#include <fmt/format.h>

#include "gameplay/level_data/LevelTemplates.h"
#include "gameplay/model/AutoRingPathGenerator.h"
#include "gameplay/model/RopeBakeUtil.h"

using platform::Vector3;

namespace {

std::string Point(const Vector3& p) {
    return fmt::format("({:.3f}, {:.3f}, {:.3f})", p.x, p.y, p.z);
}

// Separated by single spaces; an empty list gives an empty string.
std::string Points(const std::vector<Vector3>& points) {
    std::string out;
    for (size_t i = 0; i < points.size(); ++i) out += (i ? " " : "") + Point(points[i]);
    return out;
}

// The stored bake against a fresh one of the same mesh; appends its lines, answers whether stale.
bool DescribeBake(const std::string& title, const std::optional<RopeRingBakeData>& stored,
                  const LevelPieceGeometry& geometry, int32_t ringCount, std::string& out) {
    // Empty when the geometry has no second UVs. There is then nothing to match, so the entry is
    // reported as stale with or without a stored bake.
    const std::optional<RopeRingBakeData> fresh =
        RopeBakeUtil::Compute(geometry.vertices, geometry.triangles, geometry.uv2, ringCount);
    if (!stored) {
        out += fmt::format("{}: no bake (expected {} rings): STALE\n", title, ringCount);
        return true;
    }
    // The ring count is part of the comparison: a stored bake of 10 rings is stale once the piece
    // asks for 12, even on an unchanged mesh.
    const bool same = fresh && RopeBakeUtil::SameBake(&*stored, &*fresh);
    out += fmt::format("{}: {} rings, v {:.4f}..{:.4f}, mesh {} vertices / {} triangle indices / {} uv2: {}\n",
                       title, stored->rings.size(), stored->uv2MinY, stored->uv2MaxY, stored->vertexCount,
                       stored->triCount, stored->uv2Count, same ? "up to date" : "STALE");
    // Lists the stored points, not the fresh ones, so a stale entry shows the old data.
    for (size_t i = 0; i < stored->rings.size(); ++i) {
        const auto& points = stored->rings[i].points;
        out += fmt::format("  ring {} ({} points): {}\n", i, points.size(), Points(points));
    }
    return !same;
}

}  // namespace

RopeRingCheck::Result RopeRingCheck::Describe(const LevelTemplateData& level) {
    Result result;
    std::string& out = result.text;
    for (const auto& [name, shape] : level.shapes) {
        const LevelPieceGeometry geometry = LevelTemplates::PieceGeometry(shape);
        if (DescribeBake("shape " + name, shape.ropeBakeData, geometry, RopeBakeUtil::RING_SAMPLE_COUNT, out))
            ++result.staleBakes;
        // The ring view of the mesh as the level shows it (model scale 1), one spiral point per ring.
        platform::Bounds bounds;
        // Starts as a zero-size box on the first vertex, so the origin is not drawn into the
        // bounds of a mesh that lies away from it.
        if (!geometry.vertices.empty()) {
            bounds = platform::Bounds(geometry.vertices[0], Vector3(0.f));
            for (const Vector3& v : geometry.vertices) bounds.Encapsulate(v);
        }
        const AutoRingPathGenerator::View view = AutoRingPathGenerator::Compute(
            geometry.vertices, geometry.normals, geometry.uv2, geometry.triangles, bounds, Vector3(1.f), 10.f);
        out += fmt::format("  view: {} rings, spiral path: {}\n", view.rings.size(), Points(view.pathPoints));
    }
    for (size_t i = 0; i < level.pieces.size(); ++i) {
        const LevelPieceData& piece = level.pieces[i];
        const int32_t rings = RopeBakeUtil::RingCountFor(piece.overrideRingCount, piece.overrideRingSampleCount);
        // Such a piece has nothing of its own to check, and its shape was covered above. A piece
        // with an override of 12 and no bake does go on and is reported as stale.
        if (!piece.ropeBakeData && rings == RopeBakeUtil::RING_SAMPLE_COUNT) continue;
        auto shape = level.shapes.find(piece.shape);
        // Without its shape there is no mesh to bake from, so the piece adds neither text nor a
        // count.
        if (shape == level.shapes.end()) continue;
        if (DescribeBake(fmt::format("piece {} ({})", i, piece.shape), piece.ropeBakeData,
                         LevelTemplates::PieceGeometry(shape->second), rings, out))
            ++result.staleBakes;
    }
    out += result.staleBakes == 0 ? "bakes: all up to date\n"
                                  : fmt::format("bakes: {} stale (run levelgen to bake again)\n", result.staleBakes);
    return result;
}
