/*
 * Checks how three kinds of singleton find, create, keep and forget their instance: one that
 * creates itself when none is in the scene, one that must already be there, and one loaded from a
 * JSON asset. Each test gets a new engine whose resource folder is a temporary directory, and the
 * asset tests write their files there before the first access. Scene objects destroyed with
 * Destroy are followed by a tick before the instance is checked. The path table at the end of the
 * asset tests uses a different value per file to show which one was loaded.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>

#include "framework/bases/CV_Singleton.h"
#include "framework/bases/Singleton.h"
#include "framework/bases/SingletonSO.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/json/Record.h"
#include "support/TempDir.h"

class ProbeService : public CV_Singleton<ProbeService> {};

class ProbeSceneSingleton : public Quickfen::Singleton<ProbeSceneSingleton> {
  public:
    // Counts the calls so that a test can tell whether a duplicate was also awakened.
    void OnAwake() override { ++awakened; }
    static inline int awakened = 0;
};

class ProbeConfigSO : public Quickfen::SingletonSO<ProbeConfigSO> {
  public:
    int32_t value = 0;
    // Names value as a field of the record, which the "value" key in the test assets fills.
    PLATFORM_RECORD_FRIEND(ProbeConfigSO, value)
};

namespace {

class SingletonTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::EngineOptions options;
        options.resourceDir = resources.path();
        // The engine takes its options at construction, so the resource folder must be set first.
        // The config type is registered afterwards with a loader that overwrites the fields of an
        // object that already exists.
        engine = std::make_unique<platform::Engine>(options);
        platform::TypeRegistry::Register<ProbeConfigSO>([](std::string_view json, platform::Object& target) {
            platform::JsonUtility::FromJsonOverwrite(json, static_cast<ProbeConfigSO&>(target));
        });
    }
    // The counter is a static of the probe: a later case (or a repeated run) starts from zero.
    void TearDown() override { ProbeSceneSingleton::awakened = 0; }
    // Takes the path without its extension: "Configs/ProbeConfigSO" becomes
    // Configs/ProbeConfigSO.json, and the folder is made when needed. The stream is a temporary,
    // so the text is written out and the file closed before the method returns.
    void WriteAsset(const std::string& path, const std::string& text) {
        auto file = resources.path() / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

    // Declared before the engine, so the directory is destroyed after the engine that reads from
    // it.
    test::TempDir resources;
    std::unique_ptr<platform::Engine> engine;
};

TEST_F(SingletonTest, CvSingletonCreatesOneNamedAfterTheTypeAndAnswersNoneAfterADestruction) {
    EXPECT_FALSE(ProbeService::Exists());
    ProbeService* first = ProbeService::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject().name(), "ProbeService");
    EXPECT_EQ(ProbeService::Instance(), first);
    EXPECT_EQ(platform::FindObjectsOfType<ProbeService>().size(), 1u);

    platform::Object::Destroy(&first->gameObject());
    // The destruction is carried through by this tick; the checks below rely on it.
    engine->Tick();
    EXPECT_EQ(ProbeService::Instance(), nullptr);
    EXPECT_EQ(ProbeService::Instance(), nullptr);  // and it never creates another one
    EXPECT_TRUE(platform::FindObjectsOfType<ProbeService>().empty());
}

TEST_F(SingletonTest, CvSingletonFindsOnePlacedInTheSceneAndAnyDestroyedCopyEndsIt) {
    auto* placed = platform::GameObject::Create("Placed")->AddComponent<ProbeService>();
    auto* other = platform::GameObject::Create("Other")->AddComponent<ProbeService>();
    EXPECT_EQ(ProbeService::Instance(), placed);
    EXPECT_EQ(placed->gameObject().name(), "Placed");

    // The kept instance is still alive, yet Instance answers null afterwards: destroying either
    // copy ends this kind of singleton.
    platform::Object::Destroy(&other->gameObject());  // not the kept instance
    engine->Tick();
    EXPECT_EQ(ProbeService::Instance(), nullptr);
}

TEST_F(SingletonTest, QuickfenSingletonKeepsTheFirstAndDestroysADuplicateWithAWarning) {
    platform::ScopedLogCapture log;
    auto* first = platform::GameObject::Create("A")->AddComponent<ProbeSceneSingleton>();
    auto* duplicateHost = platform::GameObject::Create("B");
    duplicateHost->AddComponent<ProbeSceneSingleton>();

    EXPECT_TRUE(log->Contains(
        platform::LogType::Warning,
        "[SINGLETON] There is more than one instance of class ProbeSceneSingleton in the scene!"));
    EXPECT_EQ(ProbeSceneSingleton::awakened, 1);  // OnAwake only for the claiming one
    // The host is no longer alive before any tick, while the stored instance is checked only after
    // one.
    EXPECT_FALSE(duplicateHost->IsAlive());

    engine->Tick();  // the duplicate's destruction clears the instance...
    EXPECT_FALSE(ProbeSceneSingleton::HasInstance());
    EXPECT_EQ(ProbeSceneSingleton::Instance(), first);  // ...and the next access finds the first again
    // Finding the first again is a normal lookup, so it must not log the missing-instance error
    // that the next test expects.
    EXPECT_EQ(log->Count(platform::LogType::Error), 0);
}

TEST_F(SingletonTest, QuickfenSingletonMissingFromTheSceneIsAnErrorAndNone) {
    platform::ScopedLogCapture log;
    EXPECT_EQ(ProbeSceneSingleton::Instance(), nullptr);
    EXPECT_TRUE(log->Contains(platform::LogType::Error,
                              "[SINGLETON] The class ProbeSceneSingleton could not be found in the scene!"));
    // Unlike the self-creating kind, a failed access leaves no new object in the scene.
    EXPECT_TRUE(platform::FindObjectsOfType<ProbeSceneSingleton>().empty());
}

struct SoCase {
    const char* name;
    bool inConfigs;
    bool atTypeName;
    int32_t expected;  // 0: none
};

// GoogleTest finds this overload through the type's namespace and prints the case by name instead
// of by its bytes, so it must stay in the same namespace as SoCase.
void PrintTo(const SoCase& c, std::ostream* os) {
    *os << c.name;
}

class SingletonSOPaths : public SingletonTest, public ::testing::WithParamInterface<SoCase> {};

TEST_P(SingletonSOPaths, LoadsConfigsPathFirstThenTheTypeName) {
    const SoCase& c = GetParam();
    // The two files hold 1 and 2, so the loaded value tells which path was used: with both
    // present, 1 means that the Configs path won. Neither may hold 0, which stands for no asset in
    // the table.
    if (c.inConfigs) WriteAsset("Configs/ProbeConfigSO", R"({"value": 1})");
    if (c.atTypeName) WriteAsset("ProbeConfigSO", R"({"value": 2})");
    platform::ScopedLogCapture log;
    ProbeConfigSO* config = ProbeConfigSO::Instance();
    if (c.expected == 0) {
        EXPECT_EQ(config, nullptr);
        EXPECT_TRUE(
            log->Contains(platform::LogType::Error,
                          "[SINGLETON] The asset ProbeConfigSO could not be found in resource folder!"));
        return;
    }
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->value, c.expected);
    EXPECT_TRUE(ProbeConfigSO::HasInstance());
    EXPECT_EQ(log->Count(platform::LogType::Error), 0);
}

// The last argument turns each name into part of the test's name, so names must be unique and made
// only of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Paths, SingletonSOPaths,
                         ::testing::Values(SoCase{"Both", true, true, 1},
                                           SoCase{"OnlyTypeName", false, true, 2},
                                           SoCase{"OnlyConfigs", true, false, 1},
                                           SoCase{"None", false, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SingletonTest, SingletonSOSurvivesTheUnusedAssetCleanUpAndIsForgottenWhenDestroyed) {
    WriteAsset("Configs/ProbeConfigSO", R"({"value": 3})");
    ProbeConfigSO* config = ProbeConfigSO::Instance();
    ASSERT_NE(config, nullptr);
    // Differs from the 3 in the file, so a silent unload and reload would show up in the checks
    // below.
    config->value = 42;  // run-time state
    platform::Resources::UnloadUnusedAssets();
    EXPECT_EQ(ProbeConfigSO::Instance(), config);
    EXPECT_EQ(config->value, 42);

    platform::Object::DestroyImmediate(config);
    EXPECT_FALSE(ProbeConfigSO::HasInstance());
    // Nothing is remembered after the destruction, so this access loads the file again and gives
    // 3, not the 42 set at run time.
    ProbeConfigSO* again = ProbeConfigSO::Instance();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->value, 3);
}

}  // namespace
