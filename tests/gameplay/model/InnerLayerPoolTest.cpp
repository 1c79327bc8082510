/*
 * Checks the pool that hands out copies of a level's pieces, takes them back before the level is
 * destroyed and gives them to the next one. An object from Copy or Build counts as handed out and
 * turns idle when TakeBack gets the root above it. A reused object has to look like a new one, one
 * that cannot be set back stays with its level, and no idle object may outlive its engine.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gameplay/model/InnerLayerPool.h"
#include "gameplay/model/RuviPart.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/physics/Collider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tween.h"

namespace {

constexpr const char* kPiece = "Test/PooledPiece";

// A piece template as the level templates make them, registered for the test's length.
void RegisterPiece() {
    // RuviPart goes on last, when the filter, renderer and collider are there for it to find. The
    // name must be registered before MakeLevel builds from it.
    platform::Templates::Register(kPiece, [](platform::GameObject& root) {
        platform::Mesh* cube = platform::Mesh::Builtin(platform::PrimitiveType::Cube);
        root.AddComponent<platform::MeshFilter>()->SetSharedMesh(cube);
        root.AddComponent<platform::MeshRenderer>();
        root.AddComponent<platform::MeshCollider>()->SetSharedMesh(cube);
        root.AddComponent<RuviPart>();
    });
}

class Listener : public platform::Behaviour {};

// Levels are a root with a container, a surface piece of the template in it, and the copies the
// pool hands out for it beside it.
class InnerLayerPoolTest : public ::testing::Test {
  protected:
    void SetUp() override { RegisterPiece(); }
    void TearDown() override {
        // The engine member is destroyed after TearDown, so the pool is emptied while the engine
        // of its objects still lives.
        InnerLayerPool::Clear();
        platform::Templates::Unregister(kPiece);
    }

    struct Level {
        platform::GameObject* root = nullptr;
        platform::Transform* container = nullptr;
        platform::GameObject* source = nullptr;
    };
    static Level MakeLevel(const std::string& name) {
        Level level;
        level.root = platform::GameObject::Create(name);
        level.container = &platform::GameObject::Create("Model", &level.root->transform())->transform();
        level.source = platform::Templates::Build(kPiece, level.container);
        // Neither this position nor the scale below is a default, so a copy that failed to take
        // them over from the source would show.
        level.source->transform().SetLocalPosition({1, 2, 3});
        level.source->transform().SetLocalScale({2, 2, 2});
        return level;
    }
    static platform::GameObject* CopyFor(const Level& level) {
        platform::ConstructionScope scope;
        return InnerLayerPool::Copy(*level.source, level.container);
    }

    platform::Engine engine;
};

TEST_F(InnerLayerPoolTest, AReusedCopyStartsAsANewOne) {
    Level first = MakeLevel("Level1");
    platform::GameObject* copy = CopyFor(first);
    ASSERT_NE(copy, nullptr);
    // The Ref turns false when this piece is destroyed, while copy stays a plain pointer for
    // comparing the object itself later.
    platform::Ref<RuviPart> firstPiece(copy->GetComponent<RuviPart>());
    // Its first life leaves marks on everything the pool keeps.
    copy->SetLayer(9);
    copy->SetTag("Picked");
    copy->GetComponent<platform::MeshCollider>()->SetEnabled(false);
    platform::MaterialPropertyBlock block;
    block.SetFloat(platform::Shader::PropertyToID("_Tint"), 0.5f);
    copy->GetComponent<platform::MeshRenderer>()->SetPropertyBlock(block);
    firstPiece->childPart = first.source->GetComponent<RuviPart>();
    firstPiece->isHolding = true;
    platform::DOScale(&copy->transform(), {3, 3, 3}, 0.05f);
    // A tween that still ran would keep the copy out of the pool, as the next test shows, so the
    // 0.05 s have to pass first.
    for (int i = 0; i < 10; ++i) engine.Tick();  // the tween ends

    // Has to come before the root is destroyed: the copy hangs below it and would go with it.
    InnerLayerPool::TakeBack(*first.root);
    EXPECT_EQ(InnerLayerPool::IdleCount(), 1u);
    EXPECT_EQ(InnerLayerPool::HandedOutCount(), 0u);
    EXPECT_FALSE(firstPiece) << "the piece of its first life is gone with everything that held it";
    platform::Object::DestroyImmediate(first.root);

    Level second = MakeLevel("Level2");
    platform::GameObject* again = CopyFor(second);
    ASSERT_EQ(again, copy) << "the waiting object is handed out again";
    EXPECT_EQ(InnerLayerPool::IdleCount(), 0u);
    EXPECT_EQ(again->name(), second.source->name() + "(Clone)");
    EXPECT_EQ(again->transform().parent(), second.container);
    EXPECT_EQ(again->transform().localPosition(), platform::Vector3(1, 2, 3));
    // The tween had left the scale at (3, 3, 3).
    EXPECT_EQ(again->transform().localScale(), platform::Vector3(2, 2, 2));
    EXPECT_EQ(again->layer(), second.source->layer());
    EXPECT_EQ(again->tag(), second.source->tag());
    EXPECT_TRUE(again->activeInHierarchy());
    EXPECT_TRUE(again->GetComponent<platform::MeshCollider>()->enabled());
    auto* renderer = again->GetComponent<platform::MeshRenderer>();
    // The property block with 0.5 is gone, so the lookup falls back to 0.
    EXPECT_EQ(renderer->ResolveFloat(platform::Shader::PropertyToID("_Tint")), 0.f);
    EXPECT_EQ(renderer->ResolveFloat(RuviPart::ProgressID()), 1.f) << "its new piece woke";
    auto* piece = again->GetComponent<RuviPart>();
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->meshRenderer(), renderer);
    EXPECT_FALSE(piece->childPart);
    EXPECT_FALSE(piece->isHolding);
    // Made now: after the second level's own piece in the searches.
    const auto pieces = platform::FindObjectsOfType<RuviPart>();
    // These are the second level's source and the reused copy. The first level's source died with
    // its root, and the copy's first piece was destroyed by TakeBack, so neither is found.
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces.back(), piece);
}

// What the pool cannot set back stays with its level, which destroys it as before.
TEST_F(InnerLayerPoolTest, ACopyWithWhatItsTemplateLacksIsLeftToItsLevel) {
    const std::vector<std::pair<std::string, std::function<void(platform::GameObject&)>>> cases = {
        {"a child", [](platform::GameObject& o) { platform::GameObject::Create("Marker", &o.transform()); }},
        {"a component", [](platform::GameObject& o) { o.AddComponent<Listener>(); }},
        {"a running tween",
         [](platform::GameObject& o) {
             // Lasts 10 s, so it is still running after the single tick below.
             platform::DOScale(&o.transform(), {3, 3, 3}, 10.f);
         }},
    };
    for (const auto& [what, mark] : cases) {
        SCOPED_TRACE(what);
        Level level = MakeLevel("Level");
        platform::Ref<platform::GameObject> copy(CopyFor(level));
        mark(*copy);
        engine.Tick();
        InnerLayerPool::TakeBack(*level.root);
        // Neither idle nor handed out: the pool drops such a copy from its books, and destroying
        // the root then destroys it too.
        EXPECT_EQ(InnerLayerPool::IdleCount(), 0u);
        EXPECT_EQ(InnerLayerPool::HandedOutCount(), 0u);
        platform::Object::DestroyImmediate(level.root);
        EXPECT_FALSE(copy);
    }
}

TEST_F(InnerLayerPoolTest, OnlyTheGivenLevelsCopiesAreTakenBack) {
    Level kept = MakeLevel("Kept");
    Level gone = MakeLevel("Gone");
    platform::GameObject* keptCopy = CopyFor(kept);
    CopyFor(gone);
    InnerLayerPool::TakeBack(*gone.root);
    EXPECT_EQ(InnerLayerPool::IdleCount(), 1u);
    // The one still out is the copy made for Kept.
    EXPECT_EQ(InnerLayerPool::HandedOutCount(), 1u);
    EXPECT_EQ(keptCopy->transform().parent(), kept.container);
}

TEST(InnerLayerPoolEngineTest, ThePoolGoesWithItsEngine) {
    RegisterPiece();
    {
        platform::Engine engine;
        auto* root = platform::GameObject::Create("Level");
        platform::GameObject* source = platform::Templates::Build(kPiece, &root->transform());
        {
            platform::ConstructionScope scope;
            InnerLayerPool::Copy(*source, &root->transform());
            // Build needs no source object, just the template's name, and its result goes back to
            // the same pool, hence two idle below.
            InnerLayerPool::Build(kPiece, &root->transform(), "Piece002");
        }
        InnerLayerPool::TakeBack(*root);
        EXPECT_EQ(InnerLayerPool::IdleCount(), 2u);
    }
    platform::Engine engine;
    // The first engine took its objects with it; an idle entry left here would point to a
    // destroyed object.
    EXPECT_EQ(InnerLayerPool::IdleCount(), 0u);
    auto* root = platform::GameObject::Create("Level");
    platform::GameObject* source = platform::Templates::Build(kPiece, &root->transform());
    {
        platform::ConstructionScope scope;
        EXPECT_NE(InnerLayerPool::Copy(*source, &root->transform()), nullptr);
        platform::GameObject* built = InnerLayerPool::Build(kPiece, &root->transform(), "Piece002");
        ASSERT_NE(built, nullptr);
        EXPECT_EQ(built->name(), "Piece002");
    }
    EXPECT_EQ(InnerLayerPool::HandedOutCount(), 2u);
    EXPECT_EQ(InnerLayerPool::IdleCount(), 0u);
    // There is no fixture here, so the test cleans up by itself, with both objects still handed
    // out.
    InnerLayerPool::Clear();
    platform::Templates::Unregister(kPiece);
}

}  // namespace
