/*
 * Tests two static caches over the engine's resources, using a temporary asset folder. One keeps a
 * single entry per path whatever the type asked for: a synchronous miss leaves an empty entry
 * until Unload, while a failed asynchronous load stores nothing. That cache also answers component
 * requests from a stored template, and replaces the entry when another plain type is asked for.
 * The other keeps separate entries for each asset type and answers a miss with the caller's
 * fallback. Both outlive a case, so teardown clears them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "framework/kit/KitResource.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Templates.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/json/Record.h"
#include "support/TempDir.h"

namespace {

using platform::GameObject;
using platform::LogType;

struct KitResourceSampleConfig : platform::ScriptableObject {
    // Stays 0 unless a file was read into the object, so a check on it shows which content was
    // loaded.
    int32_t value = 0;
};
PLATFORM_RECORD(KitResourceSampleConfig, value)

struct KitResourceOtherConfig : platform::ScriptableObject {};

// On the template "Tests/KitResourceMarked" only.
class KitResourceMarker : public platform::Behaviour {};
// No template here carries this component, so asking for it reaches the "not found" error.
class KitResourceAbsent : public platform::Behaviour {};

const char* const kLoadError = "Error load instance Object type KitResourceSampleConfig at: Resources/Configs/Late";

// A resource folder of its own (files written by the case), one template carrying a marker and one
// bare template.
class KitResourceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The reader receives the base type and casts without a check, so it relies on being
        // called only with objects of the type it is registered for.
        platform::TypeRegistry::Register<KitResourceSampleConfig>([](std::string_view json, platform::Object& target) {
            platform::JsonUtility::FromJsonOverwrite(json, static_cast<KitResourceSampleConfig&>(target));
        });
        platform::TypeRegistry::Register<KitResourceOtherConfig>();
        platform::Templates::Register("Tests/KitResourceMarked",
                                      [](GameObject& root) { root.AddComponent<KitResourceMarker>(); });
        platform::Templates::Register("Tests/KitResourceBare", [](GameObject&) {});
        // This file names no type, unlike Configs/Other, which the asynchronous case writes with a
        // "$type".
        Write("Configs/Sample", R"({"value":4})");
    }
    // ResourcesAssetCache is a template with storage of its own for each type, so each type a case
    // uses needs its own Clear here. The engine is a member and is destroyed after TearDown, so
    // the caches are emptied while it is alive.
    void TearDown() override {
        KitResource::Clear();
        ResourcesAssetCache<KitResourceSampleConfig>::Clear();
        ResourcesAssetCache<KitResourceOtherConfig>::Clear();
    }
    void Write(const std::string& path, const std::string& text) {
        auto file = dir.path() / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    // Static because it is called from the initializer of `engine`, while the fixture is still
    // being built.
    static platform::EngineOptions Options(const std::filesystem::path& resources) {
        platform::EngineOptions options;
        options.resourceDir = resources;
        return options;
    }
    // Runs frames until the task ends (at most a second of frames).
    template <class T>
    void Finish(const platform::Task<T>& task) {
        // The result is not used: the assertion below reports a timeout. That assertion leaves
        // only this helper, so a caller that needs a finished task still checks its state.
        engine.RunUntil([&] { return task.IsCompleted(); }, 60);
        ASSERT_TRUE(task.IsCompleted());
    }
    // An exception_ptr cannot be read directly, so it is rethrown and caught by type. The pointer
    // must not be null, which is why callers first assert that the task is faulted. An error of
    // another type gives a fixed text that matches none of the expected messages.
    static std::string ErrorOf(const std::exception_ptr& error) {
        try {
            std::rethrow_exception(error);
        } catch (const platform::NullReferenceException& e) {
            return e.what();
        } catch (...) {
            return "not a null-reference error";
        }
    }

    test::TempDir dir;
    // Declared after `dir` on purpose: members are built in order, so the folder exists when its
    // path is read here, and it outlives the engine on destruction.
    platform::Engine engine{Options(dir.path())};
};

TEST_F(KitResourceTest, AMissingPathIsRememberedUntilUnload) {
    platform::ScopedLogCapture log;
    EXPECT_EQ(KitResource::LoadInstance<KitResourceSampleConfig>("Configs/Late"), nullptr);
    EXPECT_EQ(log->CountContaining(kLoadError), 1);

    // The asset appears, but the failure is remembered: no new attempt, the same error again.
    Write("Configs/Late", R"({"value":7})");
    EXPECT_EQ(KitResource::LoadInstance<KitResourceSampleConfig>("Configs/Late"), nullptr);
    EXPECT_EQ(log->CountContaining(kLoadError), 2);
    // True although the load gave null: IsCached says that the path has an entry, not that an
    // asset is available.
    EXPECT_TRUE(KitResource::IsCached("Configs/Late"));

    KitResource::Unload("Configs/Late");
    KitResourceSampleConfig* found = KitResource::LoadInstance<KitResourceSampleConfig>("Configs/Late");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->value, 7);
    // Still 2, so the load after Unload succeeded without logging another error.
    EXPECT_EQ(log->CountContaining(kLoadError), 2);

    // A hit is the cached object itself, even when the file has gone since.
    std::filesystem::remove(dir.path() / "Configs/Late.json");
    EXPECT_EQ(KitResource::LoadInstance<KitResourceSampleConfig>("Configs/Late"), found);
}

TEST_F(KitResourceTest, ATemplateEntryServesItsComponentsAndRefusesWhatItLacks) {
    GameObject* root = KitResource::LoadInstance<GameObject>("Tests/KitResourceMarked");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(KitResource::LoadInstance<KitResourceMarker>("Tests/KitResourceMarked"),
              root->GetComponent<KitResourceMarker>());
    // The component request in between was answered from the template without replacing the entry,
    // so the same root comes back.
    EXPECT_EQ(KitResource::LoadInstance<GameObject>("Tests/KitResourceMarked"), root);
    // A missing component throws, whereas a missing asset gives null and a logged error.
    try {
        KitResource::LoadInstance<KitResourceAbsent>("Tests/KitResourceMarked");
        ADD_FAILURE() << "a template without the component must fail";
    } catch (const platform::NullReferenceException& e) {
        EXPECT_STREQ(e.what(), "Not found component type KitResourceAbsent at: Resources/Tests/KitResourceMarked");
    }

    // An entry that is not a template cannot give a component.
    ASSERT_NE(KitResource::LoadInstance<KitResourceSampleConfig>("Configs/Sample"), nullptr);
    try {
        KitResource::LoadInstance<KitResourceMarker>("Configs/Sample");
        ADD_FAILURE() << "a config entry must not give a component";
    } catch (const platform::NullReferenceException& e) {
        // The message names the type stored in the entry, not the component type that was asked
        // for.
        EXPECT_STREQ(e.what(),
                     "Object not define is GameObject type KitResourceSampleConfig at: Resources/Configs/Sample");
    }
}

TEST_F(KitResourceTest, AnotherPlainTypeLoadsAgainAndReplacesTheEntry) {
    // The component first: the entry holds the component, a template request replaces it.
    KitResourceMarker* marker = KitResource::LoadInstance<KitResourceMarker>("Tests/KitResourceMarked");
    ASSERT_NE(marker, nullptr);
    // The component belongs to the template root itself, so both requests reach one object and no
    // clone is made.
    EXPECT_EQ(KitResource::LoadInstance<GameObject>("Tests/KitResourceMarked"), &marker->gameObject());
    EXPECT_EQ(KitResource::LoadInstance<KitResourceMarker>("Tests/KitResourceMarked"), marker);

    // A config asked as another config type: loaded again, nothing of that type, so the entry is
    // now empty and remembered as a failure.
    platform::ScopedLogCapture log;
    ASSERT_NE(KitResource::LoadInstance<KitResourceSampleConfig>("Configs/Sample"), nullptr);
    EXPECT_EQ(KitResource::LoadInstance<KitResourceOtherConfig>("Configs/Sample"), nullptr);
    // The first request for this same type succeeded, so null here proves that the failed request
    // overwrote the good entry instead of leaving it in place.
    EXPECT_EQ(KitResource::LoadInstance<KitResourceSampleConfig>("Configs/Sample"), nullptr);
    EXPECT_TRUE(log->Contains(LogType::Error,
                              "Error load instance Object type KitResourceSampleConfig at: Resources/Configs/Sample"));
}

TEST_F(KitResourceTest, AsyncLoadsArePolledPerFrameAndCachedOnlyOnSuccess) {
    auto config = KitResource::LoadAsync<KitResourceSampleConfig>("Configs/Sample");
    EXPECT_FALSE(config.IsCompleted()) << "the request completes on a later frame";
    Finish(config);
    ASSERT_NE(config.Result(), nullptr);
    EXPECT_EQ(config.Result()->value, 4);
    // The same pointer comes back, so the asynchronous load filled the entry that synchronous
    // loads read.
    EXPECT_EQ(KitResource::LoadInstance<KitResourceSampleConfig>("Configs/Sample"), config.Result());

    auto marker = KitResource::LoadAsync<KitResourceMarker>("Tests/KitResourceMarked");
    Finish(marker);
    EXPECT_NE(marker.Result(), nullptr);

    struct Failure {
        const char* name;
        // A callable and not a running task, so nothing starts while the table is built;
        // Configs/Other is written only afterwards.
        std::function<platform::Task<platform::Object*>()> load;
        const char* path;
        std::string message;
    };
    // The loads return tasks of different pointer types. This coroutine awaits one and converts
    // its result to Object*, so that all rows share one type, and an error passes through the
    // await unchanged. Taking the task by value keeps it alive in the coroutine frame while it
    // waits.
    auto asObject = [](auto task) -> platform::Task<platform::Object*> { co_return co_await task; };
    const Failure failures[] = {
        {"missing", [&] { return asObject(KitResource::LoadAsync<KitResourceSampleConfig>("Configs/Nowhere")); },
         "Configs/Nowhere", "Error load async Object type KitResourceSampleConfig at: Resources/Configs/Nowhere"},
        {"no component", [&] { return asObject(KitResource::LoadAsync<KitResourceAbsent>("Tests/KitResourceBare")); },
         "Tests/KitResourceBare", "Not found component type KitResourceAbsent at: Resources/Tests/KitResourceBare"},
        {"not a template", [&] { return asObject(KitResource::LoadAsync<KitResourceMarker>("Configs/Other")); },
         "Configs/Other", "Object not define is GameObject at: Resources/Configs/Other"},
        {"another type", [&] { return asObject(KitResource::LoadAsync<KitResourceOtherConfig>("Configs/Other")); },
         "Configs/Other", "Error parse Object to KitResourceOtherConfig at: Resources/Configs/Other"},
    };
    Write("Configs/Other", R"({"value":1,"$type":"KitResourceSampleConfig"})");
    platform::ScopedLogCapture log;
    // The last two rows ask for the same path as different types. Because a failure leaves no
    // entry, the fourth row starts from an uncached path just as the third did.
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.name);
        auto task = f.load();
        Finish(task);
        ASSERT_TRUE(task.IsFaulted());
        EXPECT_EQ(ErrorOf(task.Exception()), f.message);
        EXPECT_FALSE(KitResource::IsCached(f.path)) << "nothing is stored on failure";
    }

    // An entry left empty by a failed synchronous load fails the asynchronous one at once.
    KitResource::LoadInstance<KitResourceSampleConfig>("Configs/Nowhere");
    // Finish is not called: the task must be faulted before any frame runs. Its message has the
    // "load instance" wording of the synchronous load, not the "load async" one expected for this
    // path in the table.
    auto remembered = KitResource::LoadAsync<KitResourceSampleConfig>("Configs/Nowhere");
    ASSERT_TRUE(remembered.IsFaulted());
    EXPECT_EQ(ErrorOf(remembered.Exception()),
              "Error load instance Object type KitResourceSampleConfig at: Resources/Configs/Nowhere");
}

TEST_F(KitResourceTest, TheAssetCacheAnswersTheFallbackAndNeverCachesAMiss) {
    auto* fallback = platform::ScriptableObject::CreateInstance<KitResourceSampleConfig>();
    using Cache = ResourcesAssetCache<KitResourceSampleConfig>;
    EXPECT_EQ(Cache::Load("", fallback), fallback);
    EXPECT_EQ(Cache::Load("Configs/Later", fallback), fallback);

    Write("Configs/Later", R"({"value":3})");
    KitResourceSampleConfig* later = Cache::Load("Configs/Later", fallback);
    ASSERT_NE(later, fallback) << "the miss was not cached";
    EXPECT_EQ(later->value, 3);
    // On a hit the fallback plays no part: the asset loaded the first time is returned.
    EXPECT_EQ(Cache::Load("Configs/Later", fallback), later);

    // Caches are per type: another type's cache does not answer this path's asset.
    auto* otherFallback = platform::ScriptableObject::CreateInstance<KitResourceOtherConfig>();
    // The file exists and is cached for the other type by now, yet this type still gets its own
    // fallback.
    EXPECT_EQ(ResourcesAssetCache<KitResourceOtherConfig>::Load("Configs/Later", otherFallback), otherFallback);

    // A cached asset that was destroyed is loaded again.
    platform::Resources::UnloadAsset(later);
    // The file is still on disk, so the reload reads 3 again. The result is compared with the
    // fallback and not with `later`, because the address of a destroyed object may be used again
    // and would prove nothing.
    KitResourceSampleConfig* reloaded = Cache::Load("Configs/Later", fallback);
    ASSERT_NE(reloaded, fallback);
    EXPECT_EQ(reloaded->value, 3);
}

}  // namespace
