/*
 * Plays UI effects through an EffectUIManager while the test steps the engine's clock, and checks
 * when each effect is free for use again. Touch effects return to an idle queue kept by the
 * manager, and reward bursts return to KitPool under their template's name. Both are checked just
 * before and just after one second, at 0.9 s and 1.1 s. The pool is reached through static calls,
 * so it is cleared after each test.
 */
#include <gtest/gtest.h>

#include "framework/kit/KitPool.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Transform.h"
#include "ui_kit/widgets/EffectUIManager.h"

namespace {

using platform::GameObject;
using platform::ParticleSystem;

class EffectUIManagerTest : public ::testing::Test {
  protected:
    // Also called from inside the first test to start over, so it must replace both the manager
    // and the root. The fields are filled after AddComponent but before any touch effect is asked
    // for.
    void SetUp() override {
        manager = GameObject::Create("Effects")->AddComponent<EffectUIManager>();
        root = GameObject::Create("TouchRoot");
        manager->touchFxRoot = &root->transform();
        manager->prfTouchFX = Template("TouchFX");
        manager->fxPopReward = Template("FxPopReward");
    }
    // Parked bursts left in the pool would add to the CountInactive() results of a later test.
    // This runs while the engine member still exists.
    void TearDown() override { KitPool::Clear(); }

    static ParticleSystem* Template(const char* name) {
        // SetUp runs more than once per process, so the name is registered only the first time and
        // later calls just build from it.
        if (!platform::Templates::Has(name))
            platform::Templates::Register(name,
                                          [](GameObject& root) { root.AddComponent<ParticleSystem>(); });
        GameObject* object = platform::Templates::Build(name, nullptr, true);
        return object ? object->GetComponent<ParticleSystem>() : nullptr;
    }
    // Counts playing and idle touch effects alike, since both stay under the root.
    size_t TouchFxUnderRoot() const { return root->transform().children().size(); }

    platform::Engine engine;
    EffectUIManager* manager = nullptr;
    GameObject* root = nullptr;
};

// The queue starts with three effects, so four calls at once use it up and force a fourth to be
// made. The outcome must be the same whether the queue was filled ahead of time or by the first
// ShowTouchFX().
TEST_F(EffectUIManagerTest, TheTouchQueueGrowsByTheFourthEffectInASecond) {
    for (bool forced : {true, false}) {
        SCOPED_TRACE(forced ? "made at level load" : "made at first need");
        // One manager at a time: a second singleton would destroy itself.
        platform::Object::DestroyImmediate(&manager->gameObject());
        platform::Object::DestroyImmediate(root);
        SetUp();
        if (forced) {
            manager->ForceInitTouchPool();
            EXPECT_EQ(manager->IdleTouchFxCount(), 3u);
            EXPECT_EQ(TouchFxUnderRoot(), 3u);
            for (platform::Transform* child : root->transform().children()) {
                // An idle touch effect stays active and is merely stopped, unlike a parked burst,
                // which the next test recognises by its inactive object.
                EXPECT_TRUE(child->gameObject().activeSelf());
                EXPECT_FALSE(child->gameObject().GetComponent<ParticleSystem>()->isPlaying());
            }
        }
        for (int i = 0; i < 4; ++i) manager->ShowTouchFX({10.f * i, 5, 0});
        // TouchFxMade() counts the three that filled the queue as well, so 3 + 1 gives 4.
        EXPECT_EQ(manager->TouchFxMade(), 4) << "three from the queue, the fourth made new";
        EXPECT_EQ(manager->IdleTouchFxCount(), 0u);
        engine.RunSeconds(0.9);
        EXPECT_EQ(manager->IdleTouchFxCount(), 0u) << "still playing";
        // Brings the total to 1.1 s, past the one second after which the effects come back. The
        // extra fourth joins the queue too, so it now holds 4 and not 3.
        engine.RunSeconds(0.2);
        EXPECT_EQ(manager->IdleTouchFxCount(), 4u) << "all four back in the queue";
        for (platform::Transform* child : root->transform().children())
            EXPECT_FALSE(child->gameObject().GetComponent<ParticleSystem>()->isPlaying());
        manager->ShowTouchFX({0, 0, 0});
        EXPECT_EQ(manager->TouchFxMade(), 4) << "taken from the grown queue";
    }
}

TEST_F(EffectUIManagerTest, ABurstGoesBackToThePoolAfterASecondAndIsReused) {
    manager->ShowPopRewardEffect({100, 200, 0});
    // Counts active children of the manager, so a parked burst drops out whether it is switched
    // off in place or moved elsewhere.
    const auto playing = [&] {
        int count = 0;
        for (platform::Transform* child : manager->transform().children())
            if (child->gameObject().activeSelf()) ++count;
        return count;
    };
    // Must stop the test on failure, because front() on an empty child list is undefined.
    ASSERT_EQ(playing(), 1);
    platform::Transform* burst = manager->transform().children().front();
    EXPECT_EQ(burst->position(), (platform::Vector3{100, 200, 0}));
    EXPECT_TRUE(burst->gameObject().GetComponent<ParticleSystem>()->isPlaying());
    engine.RunSeconds(0.9);
    EXPECT_EQ(playing(), 1);
    engine.RunSeconds(0.2);
    EXPECT_EQ(playing(), 0);
    EXPECT_EQ(KitPool::CountInactive("FxPopReward"), 1);
    manager->ShowPopRewardEffect({0, 0, 0});
    EXPECT_EQ(KitPool::CountInactive("FxPopReward"), 0) << "the parked burst is taken again";
    // SetUp's two templates carry a ParticleSystem as well but are not part of this count, so 1
    // stands for the single burst that was used twice.
    EXPECT_EQ(platform::FindObjectsOfType<ParticleSystem>(true).size(), 1u)
        << "one burst in the scene, no second copy";
}

}  // namespace
