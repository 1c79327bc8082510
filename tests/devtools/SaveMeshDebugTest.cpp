#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devtools/DebugSaveProgress.h"
#include "devtools/UV2Gizmos.h"
#include "platform/render/Camera.h"
#include "platform/ui/ImmediateGui.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Task.h"
#include "platform/render/Mesh.h"
#include "platform/services/Services.h"
#include "platform/services/docstore/DocumentStore.h"
#include "support/TempDir.h"

namespace {

using platform::Vector2;
using platform::Vector3;
using TestSpiral::UV2Gizmos;

// A document store whose cache clear answers when the test says so.
class PendingClearStore : public platform::IDocumentStore {
  public:
    platform::Task<platform::DocumentSnapshot> GetAsync(std::string) override { return {}; }
    platform::Task<> SetAsync(std::string, platform::DocumentMap) override { return {}; }
    platform::Task<> DeleteAsync(std::string) override { return {}; }
    platform::Task<> ClearPersistenceAsync() override {
        ++clears;
        return source.GetTask();
    }
    platform::TaskCompletionSource<> source;
    int clears = 0;
};

class SaveMeshDebugTest : public ::testing::Test {
  protected:
    void TearDown() override {
        engine.reset();
        platform::Services::Reset();
    }
    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine = [this] {
        platform::EngineOptions options;
        options.dataDir = dir.path();
        return std::make_unique<platform::Engine>(options);
    }();
    platform::ScopedLogCapture log;
};

// Each answer of the store gives its own line, and only once the store has answered.
TEST_F(SaveMeshDebugTest, CacheClearLogsEachOutcomeAfterTheStoreAnswers) {
    struct Case {
        const char* name;
        void (*answer)(platform::TaskCompletionSource<>&);
        platform::LogType type;
        std::string line;
    };
    const Case cases[] = {
        {"cancelled", [](platform::TaskCompletionSource<>& s) { s.TrySetCanceled(); }, platform::LogType::Warning,
         DebugSaveProgress::CacheClearCancelledText},
        {"failed",
         [](platform::TaskCompletionSource<>& s) {
             s.SetException(std::make_exception_ptr(platform::DocumentStoreException(
                 platform::DocumentErrorCode::Unavailable, "store busy")));
         },
         platform::LogType::Error, std::string(DebugSaveProgress::CacheClearFailedText) + "store busy"},
        {"done", [](platform::TaskCompletionSource<>& s) { s.SetResult(); }, platform::LogType::Log,
         DebugSaveProgress::CacheClearDoneText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto store = std::make_shared<PendingClearStore>();
        platform::Services::SetDocumentStore(store);
        log->Clear();

        platform::Task<> clear = DebugSaveProgress::ClearCacheInEditor();
        EXPECT_EQ(store->clears, 1);
        engine->RunFrames(3);
        EXPECT_FALSE(clear.IsCompleted());
        EXPECT_EQ(log->CountContaining("cache") + log->CountContaining("CACHE"), 0);

        c.answer(store->source);
        ASSERT_TRUE(engine->RunUntil([&] { return clear.IsCompleted(); }, 10));
        EXPECT_TRUE(clear.IsCompletedSuccessfully());
        EXPECT_TRUE(log->Contains(c.type, c.line));
        // Exactly one outcome.
        EXPECT_EQ(log->CountContaining("cache") + log->CountContaining("CACHE"), 1);
    }
}

// The headless store keeps no local copy: the clear is done at once.
TEST_F(SaveMeshDebugTest, CacheClearOfTheHeadlessStoreIsDone) {
    platform::Task<> clear = DebugSaveProgress::ClearCacheInEditor();
    ASSERT_TRUE(engine->RunUntil([&] { return clear.IsCompleted(); }, 10));
    EXPECT_TRUE(log->Contains(platform::LogType::Log, DebugSaveProgress::CacheClearDoneText));
}

TEST(UV2GizmosEdgeTest, CrossingOfAnEdgeWithTheChosenValue) {
    const std::vector<Vector3> vertices{{0, 0, 0}, {10, 0, 0}};
    struct Case {
        float ya, yb, t;
        std::optional<float> x;  // the crossing's x, none when skipped
    };
    const Case cases[] = {
        {0.f, 1.f, 0.25f, 2.5f},           // inside
        {1.f, 0.f, 0.25f, 7.5f},           // the edge running down
        {0.f, 1.f, 0.f, 0.f},              // at the first end
        {0.f, 1.f, 1.f, 10.f},             // at the second end
        {0.f, 1.f, 1.5f, std::nullopt},    // above the range
        {0.2f, 1.f, 0.1f, std::nullopt},   // below the range
        {0.5f, 0.5f, 0.5f, std::nullopt},  // V does not change along it
        {1.f, 1.0000001f, 1.f, std::nullopt},  // within the approximate-equality tolerance
        {0.f, 0.f, 0.f, std::nullopt},         // both zero
        {1.f, 1.00001f, 1.f, 0.f},             // beyond the tolerance: a crossing at the first end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ya << " -> " << c.yb << " at " << c.t);
        const std::vector<Vector2> uv2{{0, c.ya}, {0, c.yb}};
        const std::optional<Vector3> point = UV2Gizmos::DrawEdge(vertices, uv2, 0, 1, c.t);
        ASSERT_EQ(point.has_value(), c.x.has_value());
        if (point) {
            EXPECT_NEAR(point->x, *c.x, 1e-4);
        }
    }
    // Indices outside the lists draw nothing.
    EXPECT_FALSE(UV2Gizmos::DrawEdge(vertices, {{0, 0}, {0, 1}}, 0, 2, 0.5f));
    EXPECT_FALSE(UV2Gizmos::DrawEdge(vertices, {{0, 0}}, 0, 1, 0.f));
}

TEST_F(SaveMeshDebugTest, RedrawMarksVerticesOnTheValueAndEveryEdgeCrossing) {
    // Two triangles sharing the edge (1, 2); V is 0 at vertex 0, 1 at vertex 3, 0.5 on the shared
    // edge's ends.
    platform::Mesh* mesh = platform::Mesh::Create("quad");
    mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
    mesh->SetUV2({{0, 0}, {0, 0.5f}, {0, 0.5f}, {0, 1}});
    mesh->SetTriangles({0, 1, 2, 1, 3, 2});
    platform::GameObject* go = platform::GameObject::Create("Spiral");
    go->AddComponent<platform::MeshFilter>()->SetSharedMesh(mesh);
    go->transform().SetPosition({5, 0, 0});
    auto* gizmos = go->AddComponent<UV2Gizmos>();
    EXPECT_FLOAT_EQ(gizmos->sphereSize, 0.05f);
    EXPECT_FLOAT_EQ(gizmos->epsilon, 0.001f);
    EXPECT_EQ(gizmos->selectionColor, platform::Color::yellow());
    EXPECT_EQ(gizmos->interpolationColor, (platform::Color{0, 1, 1, 1}));

    gizmos->selectedValueY = 0.5f;
    gizmos->OnDrawGizmos();
    int vertexMarks = 0, edgeMarks = 0;
    for (const auto& marker : gizmos->Markers()) {
        EXPECT_FLOAT_EQ(marker.radius, 0.05f);
        (marker.color == gizmos->selectionColor ? vertexMarks : edgeMarks) += 1;
    }
    EXPECT_EQ(vertexMarks, 2);  // vertices 1 and 2
    // Per triangle: the two edges touching the value at an end (the shared edge is flat).
    EXPECT_EQ(edgeMarks, 4);
    EXPECT_FLOAT_EQ(gizmos->GizmoMatrix()[3][0], 5.f);

    gizmos->selectedValueY = 0.25f;
    gizmos->showSelected = false;
    gizmos->OnDrawGizmos();
    ASSERT_EQ(gizmos->Markers().size(), 2u);  // edges (0, 1) and (2, 0) of the first triangle
    EXPECT_NEAR(gizmos->Markers()[0].center.x, 0.5f, 1e-5);
    EXPECT_NEAR(gizmos->Markers()[1].center.y, 0.5f, 1e-5);

    gizmos->showInterpolated = false;
    gizmos->OnDrawGizmos();
    EXPECT_TRUE(gizmos->Markers().empty());

    // A second channel that does not match the vertices draws nothing.
    gizmos->showSelected = gizmos->showInterpolated = true;
    mesh->SetUV2({{0, 0.25f}});
    gizmos->OnDrawGizmos();
    EXPECT_TRUE(gizmos->Markers().empty());
}

// While enabled, each repaint of the immediate-mode pass draws the markers the main camera sees,
// one square of the marker's colour each, none for a marker behind the camera, and nothing once
// the component is disabled.
TEST_F(SaveMeshDebugTest, TheRepaintDrawsTheMarkersTheCameraSees) {
    platform::ImmediateGui::ResetForTests();
    auto* eye = platform::GameObject::Create("Main Camera");
    eye->SetTag("MainCamera");
    eye->AddComponent<platform::Camera>();
    eye->transform().SetPosition({0, 0, -10});  // looking along +z

    platform::Mesh* mesh = platform::Mesh::Create("strip");
    // Vertices 0 and 1 in front of the camera, 2 behind it; all three on V = 0.5.
    mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 0, -20}});
    mesh->SetUV2({{0, 0.5f}, {0, 0.5f}, {0, 0.5f}});
    mesh->SetTriangles({0, 1, 2});
    platform::GameObject* go = platform::GameObject::Create("Spiral");
    go->AddComponent<platform::MeshFilter>()->SetSharedMesh(mesh);
    auto* gizmos = go->AddComponent<UV2Gizmos>();
    gizmos->selectedValueY = 0.5f;
    gizmos->showInterpolated = false;

    platform::ImmediateGui::RunPass();
    ASSERT_EQ(gizmos->Markers().size(), 3u);
    const auto& drawn = platform::ImmediateGui::lastRepaint();
    ASSERT_EQ(drawn.size(), 2u);
    for (const platform::GuiCommand& square : drawn) {
        EXPECT_EQ(square.kind, platform::GuiCommand::Kind::FillRect);
        EXPECT_EQ(square.color, gizmos->selectionColor);
        EXPECT_GE(square.rect.width, 4.f);
        EXPECT_EQ(square.rect.width, square.rect.height);
    }
    EXPECT_LT(drawn[0].rect.center().x, drawn[1].rect.center().x) << "vertex 1 lies right of vertex 0";

    gizmos->SetEnabled(false);
    platform::ImmediateGui::RunPass();
    EXPECT_TRUE(platform::ImmediateGui::lastRepaint().empty());
    platform::ImmediateGui::ResetForTests();
}

}  // namespace
