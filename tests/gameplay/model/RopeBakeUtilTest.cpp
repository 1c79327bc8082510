// The rope ring bake: its steps, the bake of a mesh and a piece, the level files that carry it, and
// the authoring view of rings and spiral path.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "gameplay/level_data/LevelGenerator.h"
#include "gameplay/level_data/LevelTemplates.h"
#include "gameplay/model/AutoRingPathGenerator.h"
#include "gameplay/model/LevelRuviInfoHolder.h"
#include "gameplay/model/RopeBakeUtil.h"
#include "gameplay/model/RuviPart.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/render/Mesh.h"
#include "support/TempDir.h"

namespace {

using platform::Vector2;
using platform::Vector3;

std::vector<Vector3> Circle(int count, float radius, float y = 0.f) {
    std::vector<Vector3> points;
    for (int i = 0; i < count; ++i) {
        const double angle = 2.0 * std::numbers::pi * i / count + 0.1;
        points.emplace_back(radius * static_cast<float>(std::cos(angle)), y,
                            radius * static_cast<float>(std::sin(angle)));
    }
    return points;
}

bool OnGrid(float value) {
    return RopeBakeUtil::Quantize(value) == value;
}

std::vector<RuviPart*> PiecesOf(platform::GameObject* root) {
    std::vector<RuviPart*> pieces;
    for (const auto& ref : root->GetComponent<LevelRuviInfoHolder>()->allBaseRuviParts)
        pieces.push_back(ref.Get());
    return pieces;
}

// A triangle whose edges cross every v level between 0.2 and 0.8; each vertex sits at y = its v.
platform::Mesh* SlantedTriangle() {
    platform::Mesh* mesh = platform::Mesh::Create("slant");
    mesh->SetVertices({{0, 0.2f, 0}, {0, 0.8f, 0}, {1, 0.8f, 0}});
    mesh->SetUV2({{0, 0.2f}, {0, 0.8f}, {1, 0.8f}});
    mesh->SetTriangles({0, 1, 2});
    return mesh;
}

TEST(RopeBakeUtilTest, DispersionPicksHowManyPointsARingKeeps) {
    const struct {
        float dispersion;
        int32_t k;
    } cases[] = {{0.f, 4},    {0.0099f, 4}, {0.01f, 5},  {0.049f, 5}, {0.05f, 6},
                 {0.149f, 6}, {0.15f, 7},   {0.499f, 7}, {0.5f, 8},   {40.f, 8}};
    for (const auto& c : cases) EXPECT_EQ(RopeBakeUtil::ComputeAdaptiveK(c.dispersion), c.k) << c.dispersion;

    // The mean squared distance from the centroid: r² for points round a circle.
    EXPECT_NEAR(RopeBakeUtil::ComputeDispersion(Circle(30, 0.3f, 2.f)), 0.09f, 1e-5f);
    EXPECT_EQ(RopeBakeUtil::ComputeDispersion({}), 0.f);
}

TEST(RopeBakeUtilTest, QuantizeRoundsHalvesOfTheWrittenDecimalToEven) {
    const struct {
        float in, out;
    } cases[] = {
        {0.0125f, 0.012f},  // a float a hair above the half: still the half of 0.0125
        {0.0035f, 0.004f}, {0.0135f, 0.014f},     {-0.0125f, -0.012f},  {0.0015f, 0.002f}, {0.0005f, 0.f},
        {1.2345f, 1.234f}, {0.0126f, 0.013f},     {0.0124999f, 0.012f}, {-0.0004f, 0.f},   {2.f, 2.f},
        {0.508f, 0.508f},  {123.4565f, 123.456f}, {1e8f, 1e8f},
    };
    for (const auto& c : cases) EXPECT_EQ(RopeBakeUtil::Quantize(c.in), c.out) << c.in;
    EXPECT_FALSE(std::signbit(RopeBakeUtil::Quantize(-0.0004f)));
    EXPECT_TRUE(std::isnan(RopeBakeUtil::Quantize(std::nanf(""))));
}

TEST(RopeBakeUtilTest, ReduceKeepsFarPointsSortedByAngleOnTheGrid) {
    // 30 points round a circle of dispersion 0.02, none within the merge distance: 5 kept.
    const float radius = std::sqrt(0.02f);
    std::vector<Vector3> ring = Circle(30, radius, 0.3f);
    ASSERT_EQ(RopeBakeUtil::ComputeAdaptiveK(RopeBakeUtil::ComputeDispersion(ring)), 5);
    RopeBakeUtil::ReduceRingPointsInPlace(ring, 5);
    ASSERT_EQ(ring.size(), 5u);
    float last = -10.f;
    for (const Vector3& p : ring) {
        const float angle = std::atan2(p.z, p.x);
        EXPECT_GT(angle, last);
        last = angle;
        EXPECT_TRUE(OnGrid(p.x) && OnGrid(p.y) && OnGrid(p.z)) << p.x << " " << p.y << " " << p.z;
        EXPECT_NEAR(glm::length(Vector3(p.x, 0, p.z)), radius, 0.002f);
    }

    // Farthest-point choice: the point farthest from the centroid (-1, 0), then the one farthest
    // from it (1, 0), then of the tie (0, ±0.5) the first, then the other. Keeping the points
    // farthest from the centroid would take (0.95, 0.05) instead. Sorted by angle round the
    // centroid of all six.
    std::vector<Vector3> picked{{1, 0, 0},    {0.95f, 0, 0.05f}, {-1, 0, 0},
                                {0, 0, 0.5f}, {0, 0, -0.5f},     {0.1f, 0, 0.1f}};
    RopeBakeUtil::ReduceRingPointsInPlace(picked, 4);
    EXPECT_EQ(picked, (std::vector<Vector3>{{-1, 0, 0}, {0, 0, -0.5f}, {1, 0, 0}, {0, 0, 0.5f}}));
}

TEST(RopeBakeUtilTest, ReduceLeavesFewPointsAsSampled) {
    // 12 samples in 3 tight clusters merge into their first members: unsorted and unquantised.
    const std::vector<Vector3> firsts{{0.3333f, 0, 0}, {-0.2221f, 0.1f, 0.3f}, {0.0107f, 0, -0.4f}};
    std::vector<Vector3> ring;
    for (int copy = 0; copy < 4; ++copy)
        for (const Vector3& p : firsts) ring.push_back(p + Vector3(0.0006f * copy, 0, 0.0005f * copy));
    RopeBakeUtil::ReduceRingPointsInPlace(ring, 5);
    EXPECT_EQ(ring, firsts);

    // Points 0.0026 apart stay apart; a ring no bigger than the count kept is not touched.
    std::vector<Vector3> apart{{0, 0, 0}, {0.0026f, 0, 0}, {0.0052f, 0, 0}, {0.0078f, 0, 0}, {0.0104f, 0, 0}};
    RopeBakeUtil::ReduceRingPointsInPlace(apart, 4);
    EXPECT_EQ(apart.size(), 4u);
    std::vector<Vector3> small{{0.00011f, 0, 0}, {0.00012f, 0, 0}};
    const std::vector<Vector3> before = small;
    RopeBakeUtil::ReduceRingPointsInPlace(small, 4);
    EXPECT_EQ(small, before);
}

TEST(RopeBakeUtilTest, ComputeWalksTheSecondUvFromTopToBottom) {
    platform::Engine engine;
    platform::Mesh* mesh = SlantedTriangle();
    const std::optional<RopeRingBakeData> bake = RopeBakeUtil::Compute(mesh, 10);
    ASSERT_TRUE(bake);
    EXPECT_EQ(bake->uv2MinY, 0.2f);
    EXPECT_EQ(bake->uv2MaxY, 0.8f);
    EXPECT_EQ(bake->vertexCount, 3);
    EXPECT_EQ(bake->triCount, 3);
    EXPECT_EQ(bake->uv2Count, 3);
    ASSERT_EQ(bake->rings.size(), 10u);
    for (size_t i = 0; i < bake->rings.size(); ++i) {
        // The flat edge adds nothing; the other two cross at y = the ring's level.
        const std::vector<Vector3>& points = bake->rings[i].points;
        ASSERT_EQ(points.size(), 2u) << i;
        const float level = 0.8f - 0.6f * static_cast<float>(i) / 9.f;
        EXPECT_NEAR(points[0].y, level, 1e-5f) << i;
        EXPECT_NEAR(points[1].y, level, 1e-5f) << i;
    }

    // A ring count below 2 would divide 0 by 0 (1 ring) or give no ring: 2 rings, top and bottom.
    for (int32_t count : {1, 0, -3}) {
        const std::optional<RopeRingBakeData> clamped = RopeBakeUtil::Compute(mesh, count);
        ASSERT_TRUE(clamped);
        ASSERT_EQ(clamped->rings.size(), 2u) << count;
        EXPECT_NEAR(clamped->rings[0].points[0].y, 0.8f, 1e-6f);
        EXPECT_NEAR(clamped->rings[1].points[0].y, 0.2f, 1e-6f);
    }
    EXPECT_EQ(RopeBakeUtil::RingCountFor(true, 1), 2);
    EXPECT_EQ(RopeBakeUtil::RingCountFor(true, 24), 24);
    EXPECT_EQ(RopeBakeUtil::RingCountFor(false, 1), RopeBakeUtil::RING_SAMPLE_COUNT);

    mesh->SetUV2({});
    EXPECT_FALSE(RopeBakeUtil::Compute(mesh, 10));
    EXPECT_FALSE(RopeBakeUtil::Compute(static_cast<const platform::Mesh*>(nullptr), 10));
}

TEST(RopeBakeUtilTest, BakeFillsThePieceOrKeepsWhatItHad) {
    platform::ScopedLogCapture log;
    platform::Engine engine;
    platform::GameObject* object = platform::GameObject::Create("Piece042");
    auto* part = object->AddComponent<RuviPart>();

    // No mesh: nothing changes.
    EXPECT_FALSE(RopeBakeUtil::Bake(*part));
    EXPECT_EQ(part->ropeBakeData, nullptr);

    auto* filter = object->AddComponent<platform::MeshFilter>();
    filter->SetSharedMesh(SlantedTriangle());
    part->overrideRingCount = true;
    part->overrideRingSampleCount = 4;
    ASSERT_TRUE(RopeBakeUtil::Bake(*part));
    ASSERT_NE(part->ropeBakeData, nullptr);
    EXPECT_EQ(part->ropeBakeData->rings.size(), 4u);
    const std::shared_ptr<const RopeRingBakeData> baked = part->ropeBakeData;

    // A mesh without second UVs: logged, and the earlier bake stays.
    platform::Mesh* bare = platform::Mesh::Create("bare");
    bare->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    bare->SetTriangles({0, 1, 2});
    filter->SetSharedMesh(bare);
    EXPECT_FALSE(RopeBakeUtil::Bake(*part));
    EXPECT_EQ(part->ropeBakeData, baked);
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "[RopeBake][UV2_EMPTY] part = Piece042"));
}

TEST(RopeBakeUtilTest, SameBakeTellsAStaleBake) {
    RopeRingBakeData a;
    a.uv2MinY = 0.f;
    a.uv2MaxY = 1.f;
    a.vertexCount = 66;
    a.triCount = 192;
    a.uv2Count = 66;
    a.rings = {RingPoints{{{0.1f, 0.2f, 0.3f}, {0.4f, 0.2f, 0.3f}}}, RingPoints{}};
    const struct {
        const char* change;
        void (*apply)(RopeRingBakeData&);
        bool same;
    } cases[] = {
        {"nothing", [](RopeRingBakeData&) {}, true},
        {"v range within float precision", [](RopeRingBakeData& b) { b.uv2MaxY = std::nextafter(1.f, 2.f); },
         true},
        {"a point moved by 0.001", [](RopeRingBakeData& b) { b.rings[0].points[1].x += 0.001f; }, false},
        {"a point dropped", [](RopeRingBakeData& b) { b.rings[0].points.pop_back(); }, false},
        {"a ring more", [](RopeRingBakeData& b) { b.rings.emplace_back(); }, false},
        {"the vertex count", [](RopeRingBakeData& b) { b.vertexCount = 67; }, false},
        {"the index count", [](RopeRingBakeData& b) { b.triCount = 189; }, false},
        {"the uv count", [](RopeRingBakeData& b) { b.uv2Count = 0; }, false},
        {"the v range", [](RopeRingBakeData& b) { b.uv2MinY = 0.01f; }, false},
    };
    for (const auto& c : cases) {
        RopeRingBakeData b = a;
        c.apply(b);
        EXPECT_EQ(RopeBakeUtil::SameBake(&a, &b), c.same) << c.change;
    }
    EXPECT_TRUE(RopeBakeUtil::SameBake(nullptr, nullptr));
    EXPECT_FALSE(RopeBakeUtil::SameBake(&a, nullptr));
}

// ---------------------------------------------------------------- level files

class RopeBakeLevelTest : public ::testing::Test {
  protected:
    RopeBakeLevelTest() {
        platform::EngineOptions options;
        options.resourceDir = dir.path();
        engine = std::make_unique<platform::Engine>(options);
        LevelTemplates::Register();
        std::filesystem::create_directories(dir.path() / "Levels");
    }
    void WriteLevel(const std::string& name, const LevelTemplateData& data) {
        std::ofstream(dir.path() / "Levels" / (name + ".json"), std::ios::binary)
            << LevelTemplates::Write(data);
    }
    test::TempDir dir;
    platform::ScopedLogCapture log;
    std::unique_ptr<platform::Engine> engine;
};

TEST_F(RopeBakeLevelTest, PiecesGetTheirShapesBakeOrTheirOwn) {
    LevelTemplateData level = LevelGenerator::Generate(3);
    ASSERT_GE(level.pieces.size(), 3u);
    ASSERT_TRUE(level.shapes.at("puck").ropeBakeData);
    // A piece with a ring count of its own carries its own bake.
    level.pieces[1].overrideRingCount = true;
    level.pieces[1].overrideRingSampleCount = 4;
    const LevelPieceGeometry g = LevelTemplates::PieceGeometry(level.shapes.at("puck"));
    level.pieces[1].ropeBakeData = RopeBakeUtil::Compute(g.vertices, g.triangles, g.uv2, 4);
    WriteLevel("Level3", level);

    platform::GameObject* root = platform::Resources::Load<platform::GameObject>("Levels/Level3");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(log->Count(platform::LogType::Warning), 0);
    const std::vector<RuviPart*> pieces = PiecesOf(root);
    ASSERT_NE(pieces[0]->ropeBakeData, nullptr);
    EXPECT_EQ(pieces[0]->ropeBakeData, pieces[2]->ropeBakeData);  // one per shape
    EXPECT_EQ(*pieces[0]->ropeBakeData, *level.shapes.at("puck").ropeBakeData);
    ASSERT_NE(pieces[1]->ropeBakeData, nullptr);
    EXPECT_EQ(pieces[1]->ropeBakeData->rings.size(), 4u);
}

TEST_F(RopeBakeLevelTest, ABakeThatDoesNotFitIsWarnedAboutAndABrokenOneRefused) {
    LevelTemplateData level = LevelGenerator::Generate(3);
    level.shapes.at("puck").ropeBakeData->vertexCount = 50;
    level.pieces[0].overrideRingCount = true;
    level.pieces[0].overrideRingSampleCount = 6;
    WriteLevel("Level4", level);
    ASSERT_NE(platform::Resources::Load<platform::GameObject>("Levels/Level4"), nullptr);
    EXPECT_TRUE(
        log->Contains(platform::LogType::Warning, "shape \"puck\" was made for another mesh (50 vertices"));
    EXPECT_TRUE(log->Contains(platform::LogType::Warning,
                              "pieces[0] (its shape's) has 10 rings for a ring count of 6"));

    // A ring of more points than a bake ever keeps is not a bake.
    level = LevelGenerator::Generate(3);
    level.shapes.at("puck").ropeBakeData->rings[2].points.resize(9);
    std::string error;
    EXPECT_FALSE(LevelTemplates::Parse(LevelTemplates::Write(level), error));
    EXPECT_NE(error.find("shapes.puck.ropeBakeData.rings[2]: too many entries"), std::string::npos) << error;
}

TEST(RopeBakeShippedTest, EveryShippedLevelCarriesTheBakeOfItsPiecesMeshes) {
    platform::ScopedLogCapture log;
    platform::Engine engine;
    LevelTemplates::Register();
    for (int32_t id = 1; id <= LevelGenerator::LevelCount; ++id) {
        SCOPED_TRACE("level " + std::to_string(id));
        const std::string path = std::string(LevelTemplates::Prefix) + std::to_string(id);
        platform::GameObject* root = platform::Resources::Load<platform::GameObject>(path);
        ASSERT_NE(root, nullptr);
        const RopeRingBakeData* checked = nullptr;
        for (RuviPart* piece : PiecesOf(root)) {
            ASSERT_NE(piece->ropeBakeData, nullptr);
            if (piece->ropeBakeData.get() == checked) continue;
            checked = piece->ropeBakeData.get();
            // The stored bake is the bake of the mesh the game builds for the piece.
            const platform::Mesh* mesh = piece->GetComponent<platform::MeshFilter>()->sharedMesh();
            const std::optional<RopeRingBakeData> fresh =
                RopeBakeUtil::Compute(mesh, RopeBakeUtil::RingCountFor(*piece));
            ASSERT_TRUE(fresh);
            EXPECT_TRUE(RopeBakeUtil::SameBake(checked, &*fresh));
            ASSERT_EQ(checked->rings.size(), static_cast<size_t>(RopeBakeUtil::RingCountFor(*piece)));
            for (const RingPoints& ring : checked->rings) {
                EXPECT_GE(ring.points.size(), 4u);
                EXPECT_LE(ring.points.size(), static_cast<size_t>(RopeBakeUtil::POINTS_PER_RING));
                // On the grid, and on the piece (within the grid's rounding).
                const Vector3 extents = mesh->bounds().extents + Vector3(0.001f);
                for (const Vector3& p : ring.points) {
                    EXPECT_TRUE(OnGrid(p.x) && OnGrid(p.y) && OnGrid(p.z));
                    EXPECT_LE(std::hypot(p.x, p.z), extents.x);
                    EXPECT_LE(std::fabs(p.y), extents.y);
                }
            }
            // Ring 0 is the top rim, the last the bottom rim.
            EXPECT_NEAR(checked->rings.front().points[0].y, mesh->bounds().max().y, 0.001f);
            EXPECT_NEAR(checked->rings.back().points[0].y, mesh->bounds().min().y, 0.001f);
        }
        platform::Object::DestroyImmediate(root);
    }
    EXPECT_EQ(log->Count(platform::LogType::Warning), 0);
    EXPECT_EQ(log->Count(platform::LogType::Error), 0);
}

// ---------------------------------------------------------------- authoring view

TEST(AutoRingPathGeneratorTest, RingsByHeightAndOnePathPointPerRing) {
    platform::Engine engine;
    LevelPieceShape shape;
    shape.radius = 0.5f;
    shape.height = 0.5f;
    const LevelPieceGeometry g = LevelTemplates::PieceGeometry(shape);
    platform::Mesh* mesh = platform::Mesh::Create("puck");
    mesh->SetVertices(g.vertices);
    mesh->SetNormals(g.normals);
    mesh->SetUV2(g.uv2);
    mesh->SetTriangles(g.triangles);

    platform::GameObject* object = platform::GameObject::Create("View");
    object->AddComponent<platform::MeshFilter>()->SetSharedMesh(mesh);
    object->transform().SetLocalScale(Vector3(1, 2, 1));
    auto* view = object->AddComponent<AutoRingPathGenerator>();
    view->Generate();
    // 10 per unit of a height of 0.5 at a world scale of 2: 10 rings, v from 1 down to 0.
    ASSERT_EQ(view->rings.size(), 10u);
    ASSERT_EQ(view->ringNormals.size(), 10u);
    EXPECT_NEAR(view->rings.front()[0].y, 0.25f, 1e-5f);
    EXPECT_NEAR(view->rings.back()[0].y, -0.25f, 1e-5f);
    ASSERT_EQ(view->pathPoints.size(), 10u);
    for (size_t i = 0; i < 10; ++i) {
        bool onRing = false;
        for (const Vector3& p : view->rings[i]) onRing = onRing || p == view->pathPoints[i];
        EXPECT_TRUE(onRing) << i;
    }

    // Second UVs covering only the middle level leave one ring: its path point is still found
    // (the spiral's i / (n - 1) would be 0 / 0).
    std::vector<Vector2> middle = g.uv2;
    for (Vector2& uv : middle) uv.y = 0.4f + 0.2f * uv.y;
    mesh->SetUV2(middle);
    view->ringDensity = 6.f;  // 3 rings at a height of 1: v 1, 0.5, 0
    view->Generate();
    ASSERT_EQ(view->rings.size(), 1u);
    ASSERT_EQ(view->pathPoints.size(), 1u);
    EXPECT_TRUE(std::isfinite(view->pathPoints[0].x));
}

}  // namespace
