/*
 * Runs the config cache against a real engine and JSON files written to a temporary resource
 * folder: start a load for a list of paths, run the engine until the task ends, then look the
 * configs up by type. The cases compare what the cache holds before a load, while one is in
 * flight, after it succeeds and after a mapping throws. The test configs count their mappings,
 * which shows whether an object was mapped again or read anew. The cache is reached through static
 * functions and outlives a single case, so teardown empties it together with the resource cache.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/kit/KitBaseConfig.h"
#include "framework/kit/KitConfigManager.h"
#include "framework/kit/KitResource.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/RecordAsset.h"
#include "platform/engine/Templates.h"
#include "platform/json/Record.h"
#include "support/TempDir.h"

// Test configs: each counts the mappings it has seen; `failMap` makes the next mapping throw.
class TestRulesConfig : public KitBaseConfig {
  public:
    int32_t value = 0;
    int mapped = 0;
    bool failMap = false;
    // The throw comes before the increment, so a failed mapping leaves `mapped` at its earlier
    // value.
    void OnMapValue() override {
        if (failMap) throw std::runtime_error("remote table unreadable");
        ++mapped;
    }
};
PLATFORM_RECORD(TestRulesConfig, value)

class TestScoreConfig : public KitBaseConfig {
  public:
    int32_t value = 0;
    int mapped = 0;
    void OnMapValue() override { ++mapped; }
};
PLATFORM_RECORD(TestScoreConfig, value)

// A config derived from another: the cache keeps it under its own type only.
class TestDerivedRulesConfig : public TestRulesConfig {};
PLATFORM_RECORD(TestDerivedRulesConfig, value)

namespace {

class KitConfigManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The files below name these three types in "$type", so the types are registered before a
        // case can load them.
        platform::EnsureRecordAssetRegistered<TestRulesConfig>();
        platform::EnsureRecordAssetRegistered<TestScoreConfig>();
        platform::EnsureRecordAssetRegistered<TestDerivedRulesConfig>();
        Write("Configs/Rules", R"({"$type": "TestRulesConfig", "value": 3})");
        Write("Configs/Score", R"({"$type": "TestScoreConfig", "value": 8})");
        Write("Configs/Derived", R"({"$type": "TestDerivedRulesConfig", "value": 5})");
        platform::EngineOptions options;
        options.dataDir = data.path();
        options.resourceDir = resources.path();
        engine = std::make_unique<platform::Engine>(options);
        // This path resolves to a GameObject, not a config: it stands for an asset that exists but
        // cannot enter the config cache.
        platform::Templates::Register("Tests/ConfigTemplate", [](platform::GameObject&) {});
    }
    void TearDown() override {
        // Only the last case registers this type, but teardown follows each case, so unregistering
        // a type that was not registered has to be harmless.
        KitConfigManager::UnregisterType<TestScoreConfig>();
        KitConfigManager::Clear();
        KitResource::Clear();
        // The engine goes last, so both caches are emptied while it still exists.
        engine.reset();
    }
    // Takes the path in the form Load uses, without extension: "Configs/Rules" is written to
    // Configs/Rules.json under the resource folder. The stream is a temporary, so it is closed,
    // and the text written out, when the statement ends.
    void Write(const std::string& path, const std::string& text) {
        const auto file = resources.path() / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    // Runs the load to its end (bounded): rethrows its error.
    void LoadAll(std::vector<std::string> paths) {
        platform::Task<> load = KitConfigManager::Load(std::move(paths));
        // On a timeout the assertion leaves this helper only, so Result is not asked of an
        // unfinished task, but the calling case carries on.
        ASSERT_TRUE(engine->RunUntil([&] { return load.IsCompleted(); }, 100));
        load.Result();
    }
    // Gives the text of the lookup error. A lookup that succeeds yields "no error", so the
    // caller's comparison fails with a readable value; an exception of another type passes through
    // to the test framework.
    template <class T>
    static std::string MissingText() {
        try {
            KitConfigManager::Get<T>();
        } catch (const platform::TypeLoadException& e) {
            return e.what();
        }
        return "no error";
    }

    test::TempDir data;
    test::TempDir resources;
    std::unique_ptr<platform::Engine> engine;
};

TEST_F(KitConfigManagerTest, EveryLoadMapsEachConfigAndReplacesTheWholeCache) {
    TestRulesConfig* found = nullptr;
    EXPECT_FALSE(KitConfigManager::TryGet(found));  // before the first load
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(MissingText<TestRulesConfig>(), "Unload config by type TestRulesConfig");

    LoadAll({"Configs/Rules", "Configs/Score"});
    TestRulesConfig* rules = KitConfigManager::Get<TestRulesConfig>();
    EXPECT_EQ(rules->value, 3);
    EXPECT_EQ(rules->mapped, 1);
    EXPECT_EQ(KitConfigManager::Get<TestScoreConfig>()->mapped, 1);

    // The same asset again (the resource cache hands back the same object): mapped again, and
    // what this load did not list is gone.
    LoadAll({"Configs/Rules"});
    EXPECT_EQ(KitConfigManager::Get<TestRulesConfig>(), rules);
    // The count went from 1 to 2 on one object. A newly parsed config would show 1 here.
    EXPECT_EQ(rules->mapped, 2);
    TestScoreConfig* score = nullptr;
    EXPECT_FALSE(KitConfigManager::TryGet(score));
    EXPECT_EQ(MissingText<TestScoreConfig>(), "Unload config by type TestScoreConfig");
}

TEST_F(KitConfigManagerTest, LookUpsMatchTheExactType) {
    // The loaded object is also a TestRulesConfig and a KitBaseConfig by inheritance, yet asking
    // for either base has to fail.
    LoadAll({"Configs/Derived"});
    EXPECT_NE(KitConfigManager::Get<TestDerivedRulesConfig>(), nullptr);
    EXPECT_EQ(MissingText<TestRulesConfig>(), "Unload config by type TestRulesConfig");
    EXPECT_EQ(MissingText<KitBaseConfig>(), "Unload config by type KitBaseConfig");
}

TEST_F(KitConfigManagerTest, APathWithoutAConfigIsLoggedAndSkipped) {
    platform::ScopedLogCapture log;
    // The good path stands last, so finding it mapped proves that neither of the two bad paths
    // ended the load.
    LoadAll({"Configs/Missing", "Tests/ConfigTemplate", "Configs/Rules"});
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "Error parse to IConfig from: Configs/Missing"));
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "Error parse to IConfig from: Tests/ConfigTemplate"));
    EXPECT_EQ(KitConfigManager::Get<TestRulesConfig>()->mapped, 1);
}

TEST_F(KitConfigManagerTest, ReadersSeeTheOldCacheUntilTheNewOneIsComplete) {
    LoadAll({"Configs/Score"});
    platform::Task<> load = KitConfigManager::Load({"Configs/Rules"});
    TestScoreConfig* score = nullptr;
    EXPECT_TRUE(KitConfigManager::TryGet(score));  // nothing swapped before the loads are done
    TestRulesConfig* rules = nullptr;
    EXPECT_FALSE(KitConfigManager::TryGet(rules));
    ASSERT_TRUE(engine->RunUntil([&] { return load.IsCompleted(); }, 100));
    EXPECT_FALSE(KitConfigManager::TryGet(score));
    EXPECT_TRUE(KitConfigManager::TryGet(rules));
}

TEST_F(KitConfigManagerTest, AFailingMappingFailsTheLoadAndKeepsTheCache) {
    LoadAll({"Configs/Rules", "Configs/Score"});
    TestRulesConfig* rules = KitConfigManager::Get<TestRulesConfig>();
    // The flag reaches the next load because the resource cache hands back this same object; a
    // fresh one would start with failMap false.
    rules->failMap = true;
    // LoadAll is not used here, since it would rethrow the error out of the case before the cache
    // could be checked.
    platform::Task<> load = KitConfigManager::Load({"Configs/Score", "Configs/Rules"});
    ASSERT_TRUE(engine->RunUntil([&] { return load.IsCompleted(); }, 100));
    EXPECT_TRUE(load.IsFaulted());
    EXPECT_THROW(load.Result(), std::runtime_error);
    EXPECT_EQ(KitConfigManager::Get<TestRulesConfig>(), rules);
    EXPECT_NE(KitConfigManager::Get<TestScoreConfig>(), nullptr);
}

TEST_F(KitConfigManagerTest, ARegisteredTypeLoadsAFileThatNamesNoType) {
    platform::ScopedLogCapture log;
    Write("Configs/TestScoreConfig", R"({"value": 21})");
    LoadAll({"Configs/TestScoreConfig"});
    TestScoreConfig* score = nullptr;
    EXPECT_FALSE(KitConfigManager::TryGet(score));  // the folder cannot tell what the file is

    KitConfigManager::RegisterType<TestScoreConfig>();
    // The same path gave nothing a moment ago, so this passes only if that miss was not
    // remembered.
    LoadAll({"Configs/TestScoreConfig"});
    ASSERT_TRUE(KitConfigManager::TryGet(score));
    EXPECT_EQ(score->value, 21);
}

}  // namespace
