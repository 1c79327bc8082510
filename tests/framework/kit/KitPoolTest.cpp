/*
 * Exercises the object pool on a real engine: register a template with a preload count, take
 * instances, give them back, and check the stock, the parent and the active state. Pools are found
 * by object name, so renaming an instance or giving two templates one name changes which pool
 * answers. Instances can also be made from a resource path, in which case the last level path is
 * remembered and the previous level's template is dropped from the resource cache. Pools and
 * caches are static state shared by the cases, so teardown clears them before the engine goes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/kit/KitConfigManager.h"
#include "framework/kit/KitPool.h"
#include "framework/kit/KitResource.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Templates.h"
#include "support/TempDir.h"

namespace {

using platform::GameObject;

class KitPoolTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::EngineOptions options;
        options.dataDir = dir.path();
        engine = std::make_unique<platform::Engine>(options);
        // The empty builder gives a bare object. It is named after the last part of the path,
        // which is why the cases look for a pool called "KitPoolSpark".
        platform::Templates::Register("Tests/KitPoolSpark", [](GameObject&) {});
        sparkTemplate = platform::Resources::Load<GameObject>("Tests/KitPoolSpark");
        // A fatal failure in SetUp makes the test framework skip the case body, so the cases can
        // use the template without a null check.
        ASSERT_NE(sparkTemplate, nullptr);
    }
    void TearDown() override {
        KitPool::Clear();
        KitResource::Clear();
        KitConfigManager::Clear();
        engine.reset();
    }

    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    GameObject* sparkTemplate = nullptr;
};

TEST_F(KitPoolTest, PreloadedClonesWaitUnderTheHolderAndAreHandedOutLastFirst) {
    // Two clones are stocked: `first` and `second` below use them up, so `made` has to be cloned
    // on demand.
    KitPool::RegisterPool(sparkTemplate, 2);
    ASSERT_EQ(KitPool::CountInactive("KitPoolSpark"), 2);
    platform::Transform* holder = &KitPool::Instance()->transform();
    EXPECT_EQ(KitPool::Instance()->gameObject().name(), "KitPool");

    GameObject* first = KitPool::Instantiate(sparkTemplate);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_EQ(first->name(), sparkTemplate->name()) << "exactly the template's name, no clone suffix";
    EXPECT_EQ(first->transform().parent(), holder) << "left where it waited: the caller places it";

    GameObject* second = KitPool::Instantiate(sparkTemplate, false);
    EXPECT_TRUE(second->activeSelf()) << "a pooled instance always comes out active";
    GameObject* made = KitPool::Instantiate(sparkTemplate);  // stock empty: a new clone
    EXPECT_EQ(KitPool::CountInactive("KitPoolSpark"), 0);

    // Moved out from under the holder first; otherwise the parent check after the return would
    // pass even if Destroy did not move it back.
    first->transform().SetParent(nullptr, true);
    KitPool::Destroy(first);
    KitPool::Destroy(made);
    KitPool::Destroy(made);  // given back twice: stocked once, never handed out twice
    EXPECT_EQ(KitPool::CountInactive("KitPoolSpark"), 2);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(first->transform().parent(), holder);
    // The stock was filled with `first`, then `made`, so the later return comes out before the
    // earlier one. Had `made` been stocked twice, the second request would give it again instead
    // of `first`.
    EXPECT_EQ(KitPool::Instantiate(sparkTemplate), made);
    EXPECT_EQ(KitPool::Instantiate(sparkTemplate), first);

    // A renamed instance no longer finds its pool: destroyed instead of returned.
    second->SetName("renamed");
    KitPool::Destroy(second);
    EXPECT_FALSE(platform::IsAlive(second));
}

TEST_F(KitPoolTest, TheFirstRegistrationOfANameWins) {
    platform::Templates::Register("Tests/KitPoolSparkTwin", [](GameObject& root) { root.SetTag("twin"); });
    GameObject* twin = platform::Resources::Load<GameObject>("Tests/KitPoolSparkTwin");
    ASSERT_NE(twin, nullptr);
    // A scene object from another template takes the spark's name, so two different templates
    // claim one pool. Only the tag tells their clones apart.
    GameObject* scenePrototype = platform::Instantiate(twin);
    scenePrototype->SetName(sparkTemplate->name());

    KitPool::RegisterPool(sparkTemplate, 1);
    KitPool::RegisterPool(scenePrototype, 3);
    EXPECT_EQ(KitPool::CountInactive("KitPoolSpark"), 1) << "the second preload never ran";
    // Uses up the single preloaded instance, so the next request must clone and thereby reveals
    // which template the pool holds.
    KitPool::Instantiate(sparkTemplate);
    EXPECT_NE(KitPool::Instantiate(scenePrototype)->tag(), "twin") << "cloned from the first template";
}

TEST_F(KitPoolTest, ASceneTemplateReturnedIntoItsPoolIsHandedOutFirst) {
    GameObject* prototype = platform::Instantiate(sparkTemplate);
    prototype->SetName("Tooltip");
    // A preload of 0 still creates the pool, and it needs to exist: without one, Destroy would
    // really destroy the prototype.
    KitPool::RegisterPool(prototype, 0);
    KitPool::Destroy(prototype);
    EXPECT_TRUE(platform::IsAlive(prototype));
    EXPECT_EQ(prototype->transform().parent(), &KitPool::Instance()->transform());
    EXPECT_EQ(KitPool::Instantiate(prototype), prototype);
    // The prototype was the whole stock and has just been handed out, so this request has to make
    // a copy of it.
    GameObject* clone = KitPool::Instantiate(prototype);
    ASSERT_NE(clone, prototype);
    EXPECT_EQ(clone->name(), "Tooltip");
    EXPECT_TRUE(clone->activeSelf());
}

TEST_F(KitPoolTest, WithoutAPoolCopiesArePlainAndDestroyedForGood) {
    GameObject* copy = KitPool::Instantiate(sparkTemplate);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), sparkTemplate->name());
    // A plain copy has no parent, unlike a preloaded instance, which is handed out still under the
    // holder.
    EXPECT_EQ(copy->transform().parent(), nullptr);
    KitPool::Destroy(copy);
    EXPECT_FALSE(platform::IsAlive(copy));
    KitPool::Destroy(nullptr);  // ignored
    KitPool::RegisterPool(nullptr, 3);
    EXPECT_FALSE(KitPool::HasPool(""));
    KitPool::SpawnToPool(sparkTemplate);  // no pool: nothing
    EXPECT_FALSE(KitPool::HasPool("KitPoolSpark"));
}

TEST_F(KitPoolTest, UnregisteringDestroysTheStockAndSpawnToPoolAddsOne) {
    KitPool::RegisterPool(sparkTemplate, 1);
    KitPool::SpawnToPool(sparkTemplate);
    ASSERT_EQ(KitPool::CountInactive("KitPoolSpark"), 2);
    GameObject* out = KitPool::Instantiate(sparkTemplate);
    // The reference turns false once its object is destroyed, which lets the check after
    // unregistering see the stock go. Of the 2 stocked instances both are taken and one is
    // returned, so exactly 1 is waiting when the pool is removed.
    platform::Ref<GameObject> waiting = KitPool::Instantiate(sparkTemplate);
    KitPool::Destroy(waiting.Get());

    KitPool::UnRegisterPool(sparkTemplate);
    EXPECT_FALSE(KitPool::HasPool("KitPoolSpark"));
    EXPECT_FALSE(waiting) << "the stock is destroyed";
    EXPECT_TRUE(platform::IsAlive(out)) << "an instance handed out lives on";
    KitPool::Destroy(out);
    EXPECT_FALSE(platform::IsAlive(out)) << "unpooled now";
}

TEST_F(KitPoolTest, ALevelPathDropsOnlyThePreviousLevelTemplateFromTheCache) {
    for (const char* path : {"Levels/LevelKitPoolA", "Levels/LevelKitPoolB", "Tests/KitPoolProp"})
        platform::Templates::Register(path, [](GameObject&) {});
    platform::ScopedLogCapture log;

    // `lastAfter` is the level path expected after the step; `cached` and `dropped` are paths
    // checked against the resource cache, not against the pools.
    struct Step {
        const char* path;
        const char* lastAfter;
        std::vector<const char*> cached;
        std::vector<const char*> dropped;
    };
    // The steps run in order on shared state, so each expects what the earlier ones left. The prop
    // in the third step leaves the remembered level alone, so the fourth step still knows that
    // level A is the one to drop.
    const Step steps[] = {
        {"Levels/LevelKitPoolA", "Levels/LevelKitPoolA", {"Levels/LevelKitPoolA"}, {}},
        {"Levels/LevelKitPoolA", "Levels/LevelKitPoolA", {"Levels/LevelKitPoolA"}, {}},  // same path: kept
        {"Tests/KitPoolProp", "Levels/LevelKitPoolA", {"Levels/LevelKitPoolA", "Tests/KitPoolProp"}, {}},
        {"Levels/LevelKitPoolB", "Levels/LevelKitPoolB", {"Levels/LevelKitPoolB", "Tests/KitPoolProp"},
         {"Levels/LevelKitPoolA"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.path);
        GameObject* level = KitPool::Instantiate(std::string(step.path));
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->name(), platform::Resources::Load<GameObject>(step.path)->name());
        EXPECT_EQ(KitPool::LastLevelPath(), step.lastAfter);
        for (const char* p : step.cached) EXPECT_TRUE(KitResource::IsCached(p)) << p;
        for (const char* p : step.dropped) EXPECT_FALSE(KitResource::IsCached(p)) << p;
    }
    // Level A is loaded by the first two steps, hence 2 messages, but is dropped only once, when
    // level B arrives.
    EXPECT_EQ(log->CountContaining("Kit Pool Load Level path Levels/LevelKitPoolA"), 2);
    EXPECT_EQ(log->CountContaining("Unload level cũ path = Levels/LevelKitPoolA"), 1);
    EXPECT_EQ(log->CountContaining("Kit Pool Load Level path Tests/"), 0);

    EXPECT_EQ(KitPool::Instantiate(std::string("Levels/LevelKitPoolMissing")), nullptr);
    EXPECT_EQ(KitPool::Instantiate<platform::Transform>(std::string("Tests/KitPoolProp"))->gameObject().name(),
              "KitPoolProp");
    // The level path is recorded although its load gave null, and the prop loaded in between does
    // not replace it.
    EXPECT_EQ(KitPool::LastLevelPath(), "Levels/LevelKitPoolMissing");
}

TEST_F(KitPoolTest, ASceneLoadEmptiesThePoolsOnlyWhenTheHolderAsksForIt) {
    platform::SceneManager::RegisterScene("KitPoolNext", [] {});
    for (bool release : {false, true}) {
        SCOPED_TRACE(release);
        KitPool::RegisterPool(sparkTemplate, 2);
        KitPool::Instance()->releaseOnLoadScene = release;
        // Taken and given back at once: the stock is 2 again, and the case now holds a reference
        // to one of the waiting objects.
        platform::Ref<GameObject> waiting = KitPool::Instantiate(sparkTemplate);
        KitPool::Destroy(waiting.Get());
        platform::SceneManager::LoadScene("KitPoolNext");
        // The scene change is only requested above; these frames let it take place before the
        // pools are checked.
        engine->Tick();
        engine->Tick();
        EXPECT_EQ(KitPool::HasPool("KitPoolSpark"), !release);
        EXPECT_EQ(static_cast<bool>(waiting), !release) << "stock kept under the holder across the load";
        EXPECT_EQ(KitPool::CountInactive("KitPoolSpark"), release ? 0 : 2);
        // In the first turn the pool survives and must go, or the next RegisterPool would be
        // ignored as a second registration of the name. In the second turn it is already gone, so
        // this has to be harmless.
        KitPool::UnRegisterPool(sparkTemplate);
    }
}

TEST_F(KitPoolTest, TheConfigCacheRefusesWhatItCannotHold) {
    platform::ScopedLogCapture log;
    KitBaseConfig* config = nullptr;
    EXPECT_FALSE(KitConfigManager::TryGet(config));
    try {
        KitConfigManager::Get<KitBaseConfig>();
        FAIL() << "no exception";
    } catch (const platform::TypeLoadException& e) {
        EXPECT_EQ(std::string(e.what()), "Unload config by type KitBaseConfig");
    }
    // A template is no configuration asset: logged and left out.
    KitConfigManager::LoadNow({"Tests/KitPoolSpark"});
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "Error parse to IConfig from: Tests/KitPoolSpark"));
    EXPECT_FALSE(KitConfigManager::TryGet(config));
}

}  // namespace
