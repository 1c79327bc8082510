#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <span>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Mesh.h"
#include "platform/splines/SplineComputer.h"
#include "platform/splines/SplineMesh.h"

namespace {

using platform::SplineComputer;
using platform::SplineMesh;
using platform::SplinePoint;
using platform::SplineSpace;
using platform::Vector3;

void ExpectNear(const Vector3& a, const Vector3& b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

class SplineTest : public ::testing::Test {
  protected:
    SplineComputer* MakeSpline(std::vector<Vector3> positions) {
        auto* go = platform::GameObject::Create("Spline");
        auto* s = go->AddComponent<SplineComputer>();
        std::vector<SplinePoint> points;
        for (const Vector3& p : positions) points.emplace_back(p);
        s->SetPoints(points);
        return s;
    }
    platform::Engine engine;
};

TEST_F(SplineTest, CurvePassesThroughItsPointsAtEvenPercents) {
    const std::vector<Vector3> points{{0, 0, 0}, {1, 2, 0}, {3, 2, 1}, {4, 0, 0}};
    for (auto type : {platform::SplineType::CatmullRom, platform::SplineType::Linear}) {
        SplineComputer* s = MakeSpline(points);
        s->SetType(type);
        for (int i = 0; i < 4; ++i) ExpectNear(s->EvaluatePosition(i / 3.0), points[static_cast<size_t>(i)]);
        // Out-of-range percents clamp to the ends.
        ExpectNear(s->EvaluatePosition(-1.0), points.front());
        ExpectNear(s->EvaluatePosition(2.0), points.back());
    }
    // A straight run: the curve stays on the line and its forward is the line's direction.
    SplineComputer* line = MakeSpline({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    const platform::SplineSample mid = line->Evaluate(0.25);
    ExpectNear(mid.position, {0.5f, 0, 0});
    ExpectNear(mid.forward, {1, 0, 0});
    EXPECT_NEAR(line->CalculateLength(), 2.f, 1e-3f);
}

TEST_F(SplineTest, WorldPointsAreKeptInTheObjectsSpace) {
    SplineComputer* s = MakeSpline({});
    s->transform().SetPosition({10, 0, 0});
    s->transform().SetLocalScale({2, 2, 2});
    const std::vector<SplinePoint> world{SplinePoint({10, 0, 0}), SplinePoint({12, 4, 0})};
    s->SetPoints(world, SplineSpace::World);
    ExpectNear(s->GetPoint(1, SplineSpace::Local).position, {1, 2, 0});
    ExpectNear(s->GetPoint(1, SplineSpace::World).position, {12, 4, 0});
    // Moving the object carries the curve with it.
    s->transform().SetPosition({0, 0, 0});
    ExpectNear(s->EvaluatePosition(1.0), {2, 4, 0});
    ExpectNear(s->EvaluatePosition(1.0, SplineSpace::Local), {1, 2, 0});
    // Only the end index appends; others outside the list change nothing.
    const uint64_t before = s->version();
    s->SetPoint(5, SplinePoint({0, 0, 0}));
    EXPECT_EQ(s->pointCount(), 2);
    EXPECT_EQ(s->version(), before);
    s->SetPoint(2, SplinePoint({0, 0, 0}));
    EXPECT_EQ(s->pointCount(), 3);
}

// World points wait to be taken into local space until the spline is read: they must come out
// as the placement at their setting made them, whatever the object did before the read.
TEST_F(SplineTest, WorldPointsTakeThePlacementAtTheirSettingThoughFirstReadAfterAMove) {
    SplineComputer* s = MakeSpline({});
    platform::Transform& t = s->transform();
    t.SetPosition({10, 0, 0});
    t.SetRotation(glm::angleAxis(glm::radians(90.f), Vector3(0, 0, 1)));
    // A normal shared, then another, then the first again: each turned with the object.
    const std::vector<SplinePoint> world{SplinePoint({10, 0, 0}, {0, 1, 0}), SplinePoint({10, 1, 0}, {0, 1, 0}),
                                         SplinePoint({10, 2, 0}, {1, 0, 0}), SplinePoint({10, 3, 0}, {0, 1, 0})};
    std::vector<SplinePoint> local;
    for (const SplinePoint& p : world)
        local.emplace_back(t.InverseTransformPoint(p.position), t.InverseTransformDirection(p.normal));
    const uint64_t before = s->version();
    s->SetPoints(world, SplineSpace::World);
    t.SetPosition({0, 0, 0});
    t.SetRotation(platform::Quaternion(1, 0, 0, 0));
    EXPECT_EQ(s->pointCount(), 4);
    EXPECT_GT(s->version(), before);
    for (size_t i = 0; i < local.size(); ++i) {
        SCOPED_TRACE(i);
        const SplinePoint got = s->GetPoint(static_cast<int>(i), SplineSpace::Local);
        ExpectNear(got.position, local[i].position);
        ExpectNear(got.normal, local[i].normal);
    }
    // Set elsewhere and back before anything read them: nothing changed for a reader.
    const uint64_t seen = s->version();
    const std::vector<SplinePoint> now = s->GetPoints(SplineSpace::World);
    s->SetPoints(std::vector<SplinePoint>{SplinePoint({5, 5, 5})}, SplineSpace::World);
    EXPECT_EQ(s->pointCount(), 1);
    s->SetPoints(now, SplineSpace::World);
    EXPECT_EQ(s->version(), seen);
    ExpectNear(s->GetPoint(3, SplineSpace::Local).position, local[3].position);
}

// The object's inverse placement is kept between sets while it did not move: every move of the
// object or of a parent, back to an earlier placement too, reaches the next set's local points.
TEST_F(SplineTest, WorldPointsSetAgainFollowEveryMoveOfTheObjectAndItsParent) {
    SplineComputer* s = MakeSpline({});
    auto* parent = platform::GameObject::Create("Holder");
    platform::Transform& t = s->transform();
    t.SetParent(&parent->transform(), false);
    const std::vector<SplinePoint> world{SplinePoint({1, 2, 3}, {0, 1, 0}), SplinePoint({4, 5, 6}, {1, 0, 0})};
    const std::function<void()> moves[] = {
        [] {},
        [&] { t.SetLocalPosition({3, 0, 0}); },
        [&] { parent->transform().SetLocalRotation(glm::angleAxis(glm::radians(90.f), Vector3(0, 1, 0))); },
        [&] { parent->transform().SetLocalPosition({0, -2, 0}); },
        [&] { t.SetLocalPosition({0, 0, 0}); },
        [&] { t.SetLocalScale({2, 2, 2}); },
    };
    for (size_t m = 0; m < std::size(moves); ++m) {
        SCOPED_TRACE(m);
        moves[m]();
        s->SetPoints(world, SplineSpace::World);
        for (size_t i = 0; i < world.size(); ++i) {
            const SplinePoint got = s->GetPoint(static_cast<int>(i), SplineSpace::Local);
            EXPECT_EQ(got.position, t.InverseTransformPoint(world[i].position));
            EXPECT_EQ(got.normal, t.InverseTransformDirection(world[i].normal));
        }
    }
}

// Points written later come out as points set now would: under the placement of their setting,
// written once at the first read, and never when a set after them replaces them unread.
TEST_F(SplineTest, WorldPointsWrittenLaterAreThePointsSetNowWouldBe) {
    SplineComputer* now = MakeSpline({});
    SplineComputer* later = MakeSpline({});
    for (SplineComputer* s : {now, later}) s->transform().SetPosition({10, 0, 0});
    const std::vector<SplinePoint> world{SplinePoint({10, 0, 0}), SplinePoint({11, 2, 0}, {1, 0, 0}),
                                         SplinePoint({13, 2, 1})};
    int writes = 0;
    auto writer = [&](std::span<SplinePoint> out) {
        ++writes;
        ASSERT_EQ(out.size(), world.size());
        std::copy(world.begin(), world.end(), out.begin());
    };
    now->SetPoints(world, SplineSpace::World);
    later->SetWorldPointsLater(world.size(), writer);
    EXPECT_EQ(later->pointCount(), 3);
    EXPECT_EQ(writes, 0);
    for (SplineComputer* s : {now, later}) s->transform().SetPosition({0, 0, 0});
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(later->GetPoint(i, SplineSpace::Local), now->GetPoint(i, SplineSpace::Local));
    }
    EXPECT_EQ(writes, 1);
    // Replaced before any read: by points written later, then by points set at once.
    const uint64_t seen = later->version();
    later->SetWorldPointsLater(world.size(), writer);
    later->SetWorldPointsLater(world.size(), writer);
    later->SetPoints(now->GetPoints(SplineSpace::World), SplineSpace::World);
    EXPECT_EQ(later->version(), seen);
    EXPECT_EQ(writes, 1);
}

// A straight spline along +x: every ring of the tube lies at the channel's scaled radius from the
// curve, tapering from minScale to maxScale, and every face points out of the tube.
TEST_F(SplineTest, TubeFollowsTheSplineWithTheChannelScaleAndOutwardFaces) {
    SplineComputer* s = MakeSpline({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    s->SetSampleRate(4);
    auto* tube = s->gameObject().AddComponent<SplineMesh>();
    SplineMesh::Channel channel;
    channel.sides = 6;
    channel.radius = 0.5f;
    channel.minScale = {2, 2};
    channel.maxScale = {4, 4};
    tube->AddChannel(channel);
    tube->Rebuild();
    const platform::Mesh* mesh = tube->mesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(s->gameObject().GetComponent<platform::MeshFilter>()->sharedMesh(), mesh);
    const int rings = 2 * 4 + 1, perRing = 7;
    ASSERT_EQ(mesh->vertexCount(), rings * perRing);
    EXPECT_EQ(mesh->triangles().size(), static_cast<size_t>((rings - 1) * 6 * 6));
    const auto& v = mesh->vertices();
    const auto radiusAt = [&](int ring) {
        const Vector3 p = v[static_cast<size_t>(ring * perRing)];
        return std::hypot(p.y, p.z);
    };
    EXPECT_NEAR(radiusAt(0), 1.f, 1e-4f);          // 0.5 x 2
    EXPECT_NEAR(radiusAt(rings - 1), 2.f, 1e-4f);  // 0.5 x 4
    EXPECT_NEAR(radiusAt(4), 1.5f, 1e-4f);         // half way
    const auto& t = mesh->triangles();
    for (size_t i = 0; i < t.size(); i += 3) {
        const Vector3 a = v[static_cast<size_t>(t[i])], b = v[static_cast<size_t>(t[i + 1])],
                      c = v[static_cast<size_t>(t[i + 2])];
        const Vector3 centre = (a + b + c) / 3.f;
        const Vector3 outward(0, centre.y, centre.z);
        ASSERT_GT(glm::dot(glm::cross(b - a, c - a), outward), 0.f) << "triangle " << i / 3;
    }
}

TEST_F(SplineTest, TubeRebuildsInLateUpdateOnlyAfterAChange) {
    SplineComputer* s = MakeSpline({{0, 0, 0}, {0, 1, 0}});
    auto* tube = s->gameObject().AddComponent<SplineMesh>();
    tube->AddChannel();
    engine.Tick();
    EXPECT_EQ(tube->buildCount(), 1);
    engine.Tick();
    EXPECT_EQ(tube->buildCount(), 1);
    s->SetPointPosition(1, {0, 2, 0});
    engine.Tick();
    EXPECT_EQ(tube->buildCount(), 2);
    // A channel changed through its pointer counts too.
    tube->GetChannel(0)->minScale = {3, 3};
    engine.Tick();
    EXPECT_EQ(tube->buildCount(), 3);
    EXPECT_NEAR(glm::length(tube->mesh()->vertices()[0]), 1.5f, 1e-4f);
    EXPECT_EQ(tube->GetChannel(1), nullptr);  // logged, no channel
}

// A tube that builds on read waits for a reader: LateUpdate builds it once, then a change costs
// nothing until the filter or mesh() is read, which sees it current.
TEST_F(SplineTest, ATubeThatBuildsOnReadRebuildsOnlyWhenRead) {
    SplineComputer* s = MakeSpline({{0, 0, 0}, {0, 1, 0}});
    auto* tube = s->gameObject().AddComponent<SplineMesh>();
    tube->AddChannel();
    tube->buildWhenRead = true;
    engine.Tick();
    ASSERT_EQ(tube->buildCount(), 1);
    tube->GetChannel(0)->minScale = {3, 3};
    engine.Tick();
    engine.Tick();
    EXPECT_EQ(tube->buildCount(), 1) << "nobody looked";
    const platform::Mesh* read = s->gameObject().GetComponent<platform::MeshFilter>()->sharedMesh();
    EXPECT_EQ(tube->buildCount(), 2);
    EXPECT_NEAR(glm::length(read->vertices()[0]), 1.5f, 1e-4f);
    s->SetPointPosition(1, {0, 2, 0});
    EXPECT_EQ(tube->mesh()->vertexCount(), read->vertexCount());
    EXPECT_EQ(tube->buildCount(), 3);
    tube->mesh();
    EXPECT_EQ(tube->buildCount(), 3) << "unchanged since the last read";
}

// The samples are kept between changes (with the curve weights of each sample place): whatever
// changes, they must stay the curve that Evaluate gives.
TEST_F(SplineTest, SamplesFollowMovedPointsTypeRateAndPointCount) {
    SplineComputer* s = MakeSpline({{0, 0, 0}, {1, 2, 0}, {3, 2, 1}, {4, 0, 0}});
    s->SetSampleRate(3);
    struct Step {
        const char* name;
        std::function<void()> change;
    };
    const std::vector<Step> steps{
        {"as made", [] {}},
        {"points moved", [&] { s->SetPoints(std::vector<SplinePoint>{SplinePoint({0, 1, 0}), SplinePoint({2, 2, 2}),
                                                                       SplinePoint({3, -1, 1}), SplinePoint({5, 0, 0})}); }},
        {"linear", [&] { s->SetType(platform::SplineType::Linear); }},
        {"rate 5", [&] { s->SetSampleRate(5); }},
        {"catmull-rom again", [&] { s->SetType(platform::SplineType::CatmullRom); }},
        {"a point appended", [&] { s->SetPoint(4, SplinePoint({6, 1, 0})); }},
        {"down to two points", [&] { s->SetPoints(std::vector<SplinePoint>{SplinePoint({0, 0, 0}), SplinePoint({0, 0, 2})}); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        const auto& samples = s->LocalSamples();
        ASSERT_EQ(samples.size(), static_cast<size_t>((s->pointCount() - 1) * s->sampleRate() + 1));
        for (const platform::SplineSample& sample : samples) {
            const platform::SplineSample expected = s->Evaluate(sample.percent, SplineSpace::Local);
            ExpectNear(sample.position, expected.position);
            ExpectNear(sample.forward, expected.forward);
            EXPECT_NEAR(glm::dot(sample.up, sample.forward), 0.f, 1e-4f);
        }
    }
    // The same points again are no change.
    const uint64_t version = s->version();
    s->SetPoints(s->GetPoints(SplineSpace::World), SplineSpace::World);
    EXPECT_EQ(s->version(), version);
}

// A tube rebuilt again and again in place must be the tube a fresh build makes.
TEST_F(SplineTest, TubeRebuiltInPlaceIsTheTubeAFreshBuildMakes) {
    const auto pointsAt = [](float sway) {
        return std::vector<SplinePoint>{SplinePoint({0, 3, 0}), SplinePoint({sway, 2, 0}), SplinePoint({0, 1, sway}),
                                        SplinePoint({1, 0, 0})};
    };
    SplineComputer* s = MakeSpline({});
    auto* tube = s->gameObject().AddComponent<SplineMesh>();
    tube->AddChannel().sides = 5;
    const auto expectFresh = [&](const char* name) {
        SCOPED_TRACE(name);
        SplineComputer* other = MakeSpline({});
        other->SetPoints(s->GetPoints(SplineSpace::Local));
        auto* fresh = other->gameObject().AddComponent<SplineMesh>();
        for (int i = 0; i < tube->channelCount(); ++i) fresh->AddChannel(*tube->GetChannel(i));
        fresh->Rebuild();
        const platform::Mesh& a = *tube->mesh();
        const platform::Mesh& b = *fresh->mesh();
        ASSERT_EQ(a.vertexCount(), b.vertexCount());
        EXPECT_EQ(a.triangles(), b.triangles());
        EXPECT_EQ(a.uv(), b.uv());
        for (size_t i = 0; i < a.vertices().size(); ++i) {
            ExpectNear(a.vertices()[i], b.vertices()[i]);
            ExpectNear(a.normals()[i], b.normals()[i]);
        }
        ExpectNear(a.bounds().min(), b.bounds().min());
        ExpectNear(a.bounds().max(), b.bounds().max());
    };
    s->SetPoints(pointsAt(0.f));
    tube->Rebuild();
    s->SetPoints(pointsAt(0.5f));
    tube->Rebuild();
    expectFresh("points moved");
    tube->GetChannel(0)->sides = 8;
    tube->Rebuild();
    expectFresh("more sides");
    tube->AddChannel().offset = {0.2f, 0.f};
    s->SetPoint(4, SplinePoint({2, 0, 0}));
    tube->Rebuild();
    expectFresh("a second channel and one more point");
    tube->mesh()->Clear();  // from elsewhere
    tube->Rebuild();
    expectFresh("after the mesh was cleared");
    s->SetPoints(std::vector<SplinePoint>{SplinePoint({0, 0, 0})});
    tube->Rebuild();
    EXPECT_EQ(tube->mesh()->vertexCount(), 0);
    EXPECT_TRUE(tube->mesh()->triangles().empty());
}

}  // namespace
