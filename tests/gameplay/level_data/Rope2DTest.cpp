#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/level_data/CameraScale.h"
#include "gameplay/level_data/Rope2D.h"
#include "gameplay/level_data/RopeMaker.h"
#include "gameplay/level_data/SpiralPathGenerator.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SystemInfo.h"
#include "platform/engine/Templates.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

namespace {

using platform::Vector2;
using platform::Vector3;
using Rope2D::Rope;
using Rope2D::RopeMaker;
using Rope2D::RopeNode;

template <class T>
std::vector<T*> Alive(const std::vector<T*>& all) {
    std::vector<T*> out;
    for (T* t : all)
        if (platform::IsAlive(t)) out.push_back(t);
    return out;
}

// A rope root with its line and a hand, and a maker below it laying unit nodes (a body, a circle,
// a sprite) from (0, 0) to (length, 0): one node per unit, the first end hinged, the last fixed.
class Rope2DTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::Templates::Register("Test/RopeNode", [](platform::GameObject& root) {
            auto* node = root.AddComponent<RopeNode>();
            node->rb = root.AddComponent<platform::Rigidbody2D>();
            node->col = root.AddComponent<platform::CircleCollider2D>();
            node->rend = root.AddComponent<platform::SpriteRenderer>();
            node->nodeLength = 1.f;
        });
        nodeTemplate = platform::Resources::Load<platform::GameObject>("Test/RopeNode")->GetComponent<RopeNode>();
    }

    Rope* MakeRope(float length, int32_t shortest, float scale = 1.f, float spacing = 0.f) {
        auto* root = platform::GameObject::Create("Rope");
        rope = root->AddComponent<Rope>();
        rope->lr = root->AddComponent<platform::LineRenderer>();
        rope->shortestNodeCount = shortest;
        rope->hand = platform::GameObject::Create("Hand", &root->transform());
        maker = platform::GameObject::Create("Maker", &root->transform())->AddComponent<RopeMaker>();
        maker->end1 = {0, 0, 0};
        maker->end2 = {length, 0, 0};
        maker->fixEnd2 = RopeMaker::FixEndType::Fixed;
        maker->scale = scale;
        maker->spacing = spacing;
        maker->ropeNodePrefabs = {nodeTemplate};
        maker->CreateRope();
        return rope;
    }
    std::vector<Rope*> Ropes() { return Alive(platform::FindObjectsOfType<Rope>()); }
    static int Count(Rope* r) { return static_cast<int>(r->GetNodes().size()); }

    platform::Engine engine;
    platform::Ref<RopeNode> nodeTemplate;
    Rope* rope = nullptr;
    RopeMaker* maker = nullptr;
};

TEST_F(Rope2DTest, MakerLaysHingedNodesAlongTheLineAndHoldsTheEnds) {
    MakeRope(9.4f, 1);
    const auto& nodes = rope->GetNodes();
    ASSERT_EQ(nodes.size(), 10u);  // a centre at 10 would lie past the last point
    for (size_t i = 0; i < nodes.size(); ++i) {
        EXPECT_NEAR(nodes[i]->transform().position().x, static_cast<float>(i), 1e-4f);
        auto* hinge = nodes[i]->GetComponent<platform::HingeJoint2D>();
        if (i == 0) {
            ASSERT_NE(hinge, nullptr);
            EXPECT_EQ(hinge->connectedBody(), nullptr);  // held to the world at its left end
            EXPECT_EQ(hinge->anchor(), Vector2(-0.5f, 0));
            continue;
        }
        ASSERT_NE(hinge, nullptr);
        EXPECT_EQ(hinge->connectedBody(), nodes[i - 1]->rb.Get());
        EXPECT_TRUE(hinge->useLimits());
        EXPECT_EQ(hinge->limits().min, -10.f);
        EXPECT_EQ(hinge->anchor(), Vector2(-0.5f, 0));
        EXPECT_EQ(hinge->connectedAnchor(), Vector2(0.5f, 0));
    }
    EXPECT_EQ(nodes.front()->GetFixedType(), 2);
    EXPECT_EQ(nodes[4]->GetFixedType(), 0);
    EXPECT_EQ(nodes.back()->GetFixedType(), 1);
    EXPECT_EQ(nodes.back()->GetComponent<platform::FixedJoint2D>()->anchor(), Vector2(0.5f, 0));
    // The maker set the rope's line up: one point per node, sprites hidden.
    EXPECT_EQ(rope->lr->positionCount(), 10);
    EXPECT_FALSE(nodes[0]->rend->enabled());
    EXPECT_FLOAT_EQ(rope->nodeLineLengthFactor, 1.f);

    // Building again replaces the nodes.
    maker->CreateRope();
    EXPECT_EQ(rope->GetNodes().size(), 10u);
    EXPECT_EQ(Alive(maker->GetComponentsInChildren<RopeNode>(true)).size(), 10u);
}

TEST_F(Rope2DTest, SpacingAndScaleSetNodeLengthsAndAnchors) {
    // Factor 2 x scale 0.5: nodes of length 1 in the maker's space, bodies of local length 2.
    MakeRope(3.f, 1, 0.5f, 1.f);
    const auto& nodes = rope->GetNodes();
    ASSERT_EQ(nodes.size(), 4u);
    EXPECT_NEAR(nodes[1]->transform().localPosition().x, 1.f, 1e-4f);
    EXPECT_EQ(nodes[1]->transform().localScale(), Vector3(0.5f));
    auto* hinge = nodes[1]->GetComponent<platform::HingeJoint2D>();
    EXPECT_EQ(hinge->anchor(), Vector2(-1.f, 0));
    EXPECT_EQ(hinge->connectedAnchor(), Vector2(1.f, 0));
    EXPECT_FLOAT_EQ(rope->nodeLineLengthFactor, 1.f);
    EXPECT_FLOAT_EQ(rope->lr->widthMultiplier(), 0.25f);  // 0.5 x the scale
}

TEST_F(Rope2DTest, SmoothingCutsCornersSharperThanTheThreshold) {
    const std::vector<Vector3> corner{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    struct Case {
        float smoothness;
        size_t points;
    };
    // 0 and 0.1 (0.4 rounds to 0) make no pass; 0.5 makes two passes, the second finds no corner
    // over 42.2 degrees; 1 makes four passes against a 10-degree threshold.
    for (const Case& c : {Case{0.f, 3}, Case{0.1f, 3}, Case{0.5f, 5}, Case{1.f, 17}}) {
        const std::vector<Vector3> out = RopeMaker::SmoothPoints(corner, c.smoothness);
        EXPECT_EQ(out.size(), c.points) << c.smoothness;
        EXPECT_EQ(out.front(), corner.front());
        EXPECT_EQ(out.back(), corner.back());
    }
    const std::vector<Vector3> half = RopeMaker::SmoothPoints(corner, 0.5f);
    const std::vector<Vector3> expected{{0, 0, 0}, {0.5f, 0, 0}, {5.f / 6, 1.f / 6, 0}, {1, 0.5f, 0}, {1, 1, 0}};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(half[i].x, expected[i].x, 1e-5f);
        EXPECT_NEAR(half[i].y, expected[i].y, 1e-5f);
    }
    // A gentle bend is left alone.
    EXPECT_EQ(RopeMaker::SmoothPoints({{0, 0, 0}, {1, 0, 0}, {2, 0.5f, 0}}, 0.5f).size(), 3u);
}

TEST_F(Rope2DTest, SplitKeepsEachSideAndFadesThePieceThatLostItsAnchor) {
    struct Case {
        const char* name;
        float length;  // nodes = length + 1
        int32_t shortest;
        int place;
        bool before;
        bool last;
        int kept;    // nodes left on the rope that was cut (0: no split)
        int copied;  // nodes of the copy
    };
    for (const Case& c : {
             Case{"before the first node", 9, 2, 0, true, false, 0, 0},
             Case{"before the first node, last", 9, 2, 0, true, true, 2, 8},
             Case{"after node 4", 9, 1, 4, false, false, 5, 5},
             Case{"before node 4", 9, 1, 4, true, false, 6, 4},
             Case{"after the last node", 9, 1, 9, false, false, 0, 0},
             Case{"too short to keep two pieces", 2, 2, 1, false, true, 0, 0},
         }) {
        SCOPED_TRACE(c.name);
        MakeRope(c.length, c.shortest);
        engine.Tick();
        Rope* cut = rope;
        const std::vector<platform::Ref<RopeNode>> nodes = cut->GetNodes();
        for (auto& n : nodes) {
            n->rb->SetVelocity({0.f, -3.f});
            n->rb->SetConstraints(platform::RigidbodyConstraints2D::FreezeRotation);
        }
        cut->SplitRopeAt(nodes[static_cast<size_t>(c.place)].Get(), c.before, c.last);
        EXPECT_FALSE(cut->hand->activeSelf()) << "the hand goes at the first cut";
        EXPECT_TRUE(cut->isCutRope);
        const std::vector<Rope*> ropes = Ropes();
        if (c.kept == 0) {
            EXPECT_EQ(ropes.size(), 1u);
            EXPECT_EQ(Count(cut), static_cast<int>(c.length) + 1);
            EXPECT_FALSE(cut->isSubCut);
        } else {
            ASSERT_EQ(ropes.size(), 2u);
            Rope* copy = ropes[0] == cut ? ropes[1] : ropes[0];
            EXPECT_EQ(Count(cut), c.kept);
            EXPECT_EQ(Count(copy), c.copied);
            EXPECT_TRUE(cut->isSubCut && cut->IsComplete);
            // The cut piece lost the world anchor of node 0, so it falls; the copy keeps it.
            EXPECT_TRUE(cut->isFadingOut);
            EXPECT_FLOAT_EQ(cut->GetNodes()[0]->rb->mass(), 0.01f);
            EXPECT_FALSE(copy->isFadingOut);
            EXPECT_EQ(copy->GetNodes()[0]->GetFixedType(), 2);
            EXPECT_EQ(cut->GetNodes().back()->GetFixedType(), 1);
            // No joint is left towards the other piece: the cut rope's first node hangs on nothing.
            auto* first = cut->GetNodes()[0].Get();
            for (auto* joint : Alive(first->GetComponents<platform::Joint2D>()))
                EXPECT_EQ(joint->connectedBody(), nullptr);
            // The copy moves on as the original moved; the original's bodies lost their constraints.
            EXPECT_EQ(copy->GetNodes()[0]->rb->velocity(), Vector2(0.f, -3.f));
            EXPECT_EQ(first->rb->constraints(), platform::RigidbodyConstraints2D::None);
            EXPECT_EQ(copy->GetNodes()[0]->rb->constraints(), platform::RigidbodyConstraints2D::FreezeRotation);
            // A fading rope takes no further cut.
            cut->SplitRopeAt(cut->GetNodes()[0].Get(), false, true);
            EXPECT_EQ(Ropes().size(), 2u);
        }
        for (Rope* r : Ropes()) platform::Object::DestroyImmediate(&r->gameObject());
    }
}

TEST_F(Rope2DTest, TrimRemovesOneSideAndAnEmptyRopeGoes) {
    MakeRope(4.f, 1);  // 5 nodes
    rope->TrimRope(1, true);  // drops places 0 and 1
    ASSERT_EQ(Count(rope), 3);
    EXPECT_NEAR(rope->GetNodes()[0]->transform().position().x, 2.f, 1e-4f);
    rope->TrimRope(0, false);  // keeps place 0 only
    ASSERT_EQ(Count(rope), 1);
    // One node draws a line of its own length times the factor, centred on it.
    rope->UpdateLineRenderer();
    ASSERT_EQ(rope->lr->positionCount(), 2);
    EXPECT_NEAR(rope->lr->GetPosition(0).x, 2.f - 0.5f * rope->nodeLineLengthFactor, 1e-4f);
    EXPECT_EQ(Rope::SharedBlock().GetFloat("_RopeLength"), 1.f);
    platform::Ref<platform::GameObject> object = &rope->gameObject();
    rope->TrimRope(5, true);  // past the last place: all of them
    EXPECT_FALSE(object);
}

TEST_F(Rope2DTest, CutByMouseTakesTheSideFromThePointAndNeedsARope) {
    MakeRope(9.f, 1);
    engine.Tick();
    RopeNode* node = rope->GetNodes()[4].Get();
    node->CutByMouse({4.2f, 0, 0}, false);  // right of the node's centre: after it
    engine.Tick();
    EXPECT_EQ(Count(rope), 5);

    platform::ScopedLogCapture log;
    auto* loose = platform::Instantiate(nodeTemplate.Get());
    loose->CutByMouse({0, 0, 0}, false);
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "No rope to manage the cut"));
}

TEST_F(Rope2DTest, BridgesSpanTheGapBetweenJoinedNodes) {
    auto* root = platform::GameObject::Create("Rope");
    rope = root->AddComponent<Rope>();
    rope->generateStrechBridgeColliders = true;
    maker = platform::GameObject::Create("Maker", &root->transform())->AddComponent<RopeMaker>();
    maker->end1 = {0, 0, 0};
    maker->end2 = {4, 0, 0};
    maker->spacing = 1.f;  // nodes of length 1 every 2 units: a gap of 1 between them
    maker->ropeNodePrefabs = {nodeTemplate};
    maker->CreateRope();
    engine.RunFrames(2);  // Start adds the bridges, LateUpdate places them
    const std::vector<platform::Ref<RopeNode>> nodes = rope->GetNodes();
    ASSERT_EQ(nodes.size(), 3u);
    auto* bridge = nodes[1]->stretchBridge.Get();
    ASSERT_NE(bridge, nullptr);
    EXPECT_EQ(bridge->thatNode.Get(), nodes[0].Get());
    // From node 1's left end (-0.5) to node 0's right end (+0.5 of node 0, at -1.5 here).
    EXPECT_NEAR(bridge->capCol->offset().x, -1.f, 0.05f);
    EXPECT_NEAR(bridge->capCol->size().x, 1.f, 0.05f);
    EXPECT_TRUE(platform::Physics2D::GetIgnoreCollision(bridge->capCol.Get(), nodes[0]->col.Get()));
    EXPECT_EQ(nodes[0]->stretchBridge.Get(), nullptr);  // node 0 hangs on the world only
    // The bridge goes with a node it joins.
    platform::Object::DestroyImmediate(&nodes[0]->gameObject());
    engine.RunFrames(2);
    EXPECT_FALSE(nodes[1]->stretchBridge);
}

TEST(CameraScaleTest, NarrowScreensWidenTheCamera) {
    struct Case {
        int width, height;
        float size;
    };
    for (const Case& c : {Case{1080, 2400, 13.5f}, Case{1080, 1920, 10.8f}, Case{1440, 1920, 10.8f}}) {
        platform::Engine engine;
        platform::Screen::SetSize(c.width, c.height);
        auto* go = platform::GameObject::Create("Camera");
        auto* cam = go->AddComponent<platform::Camera>();
        cam->SetOrthographic(true);
        auto* scale = go->AddComponent<CameraScale>();
        scale->CalculateCameraSize();
        EXPECT_NEAR(cam->orthographicSize(), c.size, 1e-4f) << c.width << "x" << c.height;
        EXPECT_NEAR(scale->sizeCameraCurrent, c.size, 1e-4f);
    }
}

TEST(SpiralPathTest, RaysFromTheSpiralKeepTheirHitsOnTheModel) {
    platform::Engine engine;
    auto* model = platform::GameObject::Create("Model");
    model->transform().SetPosition({1, 0, 2});
    auto* sphere = model->AddComponent<platform::SphereCollider>();
    sphere->SetRadius(1.f);
    auto* spiral = platform::GameObject::Create("Spiral")->AddComponent<SpiralPathGenerator>();
    spiral->GenerateSpiralPath();
    EXPECT_TRUE(spiral->GetSpiralPathPoints().empty()) << "no model, no path";

    spiral->targetModel = &model->transform();
    spiral->spiralHeightStart = 0.9f;
    spiral->spiralHeightEnd = -0.9f;
    spiral->spiralTurns = 2.f;
    spiral->pointsPerTurn = 10;
    engine.Tick();  // rebuilt every frame
    const auto& points = spiral->GetSpiralPathPoints();
    ASSERT_EQ(points.size(), 20u);  // every ray meets the sphere
    for (const Vector3& p : points) EXPECT_NEAR(glm::length(p - Vector3(1, 0, 2)), 1.f, 1e-3f);
    EXPECT_GT(points.front().y, points.back().y);
    spiral->raycastOffsetDistance = 5.f;  // the rays start 10 to 1 units out: the far ones miss
    spiral->GenerateSpiralPath();
    EXPECT_LT(spiral->GetSpiralPathPoints().size(), 20u);
    EXPECT_FALSE(spiral->GetSpiralPathPoints().empty());
}

}  // namespace
