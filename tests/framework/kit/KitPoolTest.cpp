#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/kit/KitConfigManager.h"
#include "framework/kit/KitPool.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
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
        platform::Templates::Register("Tests/KitPoolSpark", [](GameObject&) {});
        sparkTemplate = platform::Resources::Load<GameObject>("Tests/KitPoolSpark");
        ASSERT_NE(sparkTemplate, nullptr);
    }
    void TearDown() override {
        KitPool::Clear();
        KitConfigManager::Clear();
        engine.reset();
    }

    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    GameObject* sparkTemplate = nullptr;
};

TEST_F(KitPoolTest, AReleasedCopyWaitsInactiveAndIsHandedOutAgain) {
    KitPool::RegisterPool(sparkTemplate, 2);
    EXPECT_EQ(KitPool::CountInactive(sparkTemplate->name()), 2);

    GameObject* copy = KitPool::Instantiate(sparkTemplate);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->activeSelf());
    EXPECT_EQ(copy->name(), sparkTemplate->name());  // Destroy finds the pool by it
    EXPECT_EQ(KitPool::CountInactive(sparkTemplate->name()), 1);

    KitPool::Destroy(copy);
    KitPool::Destroy(copy);  // given back twice: still one waiting entry
    EXPECT_TRUE(platform::IsAlive(copy));
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(KitPool::CountInactive(sparkTemplate->name()), 2);
    EXPECT_EQ(KitPool::Instantiate(sparkTemplate), copy);
}

TEST_F(KitPoolTest, WithoutAPoolCopiesArePlainAndDestroyedForGood) {
    GameObject* copy = KitPool::Instantiate(sparkTemplate);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), sparkTemplate->name());
    KitPool::Destroy(copy);
    EXPECT_FALSE(platform::IsAlive(copy));
    KitPool::Destroy(nullptr);  // ignored
    KitPool::RegisterPool(nullptr, 3);
    EXPECT_FALSE(KitPool::HasPool(""));
}

TEST_F(KitPoolTest, TheConfigCacheRefusesWhatItCannotHold) {
    platform::ScopedLogCapture log;
    KitBaseConfig* config = nullptr;
    EXPECT_FALSE(KitConfigManager::TryGet(config));
    try {
        KitConfigManager::Get<KitBaseConfig>();
        FAIL() << "no exception";
    } catch (const platform::KeyNotFoundException& e) {
        EXPECT_EQ(std::string(e.what()), "Unload config by type KitBaseConfig");
    }
    // A template is no configuration asset: logged and left out.
    KitConfigManager::LoadNow({"Tests/KitPoolSpark"});
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "Error parse to GameObject from: Tests/KitPoolSpark"));
    EXPECT_FALSE(KitConfigManager::TryGet(config));
}

}  // namespace
