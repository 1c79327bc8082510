#include <gtest/gtest.h>

#include <memory>

#include "boot/BootServices.h"
#include "framework/kit/KitConfigManager.h"
#include "framework/kit/KitResource.h"
#include "gameplay/TempData.h"
#include "gameplay/level_data/GeneralConfig.h"
#include "gameplay/level_data/LevelRuviInfoConfig.h"
#include "platform/engine/Engine.h"
#include "support/TempDir.h"

namespace {

// The boot's configuration bindings over the shipped resource folder.
class GameBootConfigsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::EngineOptions options;
        options.dataDir = data.path();
        engine = std::make_unique<platform::Engine>(options);
        services = MakeGameBootServices();
    }
    void TearDown() override {
        KitConfigManager::Clear();
        KitResource::Clear();
        services.reset();
        engine.reset();
        TempData::GeneralConfigLastFlow = lastFlow;
    }

    test::TempDir data;
    std::unique_ptr<platform::Engine> engine;
    std::unique_ptr<BootServices> services;
    const int32_t lastFlow = TempData::GeneralConfigLastFlow;
};

TEST_F(GameBootConfigsTest, TheReloadAfterAFetchMapsTheCachedCatalogueAgain) {
    platform::Task<> boot = services->LoadBootConfigs();
    ASSERT_TRUE(engine->RunUntil([&] { return boot.IsCompleted(); }, 100));
    ASSERT_TRUE(boot.IsCompletedSuccessfully());
    GeneralConfig* catalogue = KitConfigManager::Get<GeneralConfig>();
    EXPECT_EQ(catalogue, GeneralConfig::Current());
    EXPECT_NE(KitConfigManager::Get<LevelRuviInfoConfig>(), nullptr);

    // The lists change behind the tables (as fetched overrides would change what they map to):
    // only a new mapping shows it, and the reload hands back the same cached object.
    catalogue->levelOrder = {{1, 1}, {2, 2}};
    ASSERT_NE(catalogue->TotalLevel(), 2);
    services->ReloadBootConfigs();
    ASSERT_TRUE(engine->RunUntil([&] { return catalogue->TotalLevel() == 2; }, 100));
    EXPECT_EQ(KitConfigManager::Get<GeneralConfig>(), catalogue);
}

}  // namespace
