/*
 * Checks how assets are loaded by path, from JSON files and from templates registered in code, and
 * how long the cache keeps them. The fixture writes files into its own temporary folder and gives
 * the engine that folder as its resource directory; the tests then go through the static Resources
 * calls. A loaded asset stays cached under its path, so later checks in a test depend on the loads
 * before them. Types and templates are registered through static calls too, outside the fixture's
 * members.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Templates.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/json/Record.h"
#include "support/TempDir.h"

using namespace platform;

namespace {

struct SampleConfig : ScriptableObject {
    // The default differs from the 9 in the file, so reading 9 shows that the file's value was
    // applied.
    int32_t maxSlots = 7;
    std::string title;
    // Counts OnEnable calls. It is left out of PLATFORM_RECORD, so it is not one of the fields
    // read from JSON.
    int enables = 0;
    void OnEnable() override { ++enables; }
};
PLATFORM_RECORD(SampleConfig, maxSlots, title)

struct OtherConfig : ScriptableObject {};

// Runs before each fixture test and again in the registry test, so registering the same type
// repeatedly has to work.
void RegisterTypes() {
    // The cast is unchecked: the reader relies on being handed an object that really is a
    // SampleConfig.
    TypeRegistry::Register<SampleConfig>([](std::string_view json, Object& target) {
        JsonUtility::FromJsonOverwrite(json, static_cast<SampleConfig&>(target));
    });
    TypeRegistry::Register<OtherConfig>();
}

class ResourcesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterTypes();
        // "extra" matches no field of SampleConfig; the load is still expected to succeed.
        Write("Configs/SampleConfig", R"({"maxSlots":9,"title":"hello","extra":1})");
        Write("Configs/Broken", R"({"maxSlots":)");
        Write("Configs/Typed", R"({"$type":"OtherConfig"})");
    }
    // Takes the path as Load does, without an extension, and replaces the file if it is already
    // there.
    void Write(const std::string& path, const std::string& text) {
        auto file = dir.path() / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of the statement, so the text is written out
        // before a load reads it.
        std::ofstream(file) << text;
    }
    // Has to stay above the engine: members are built in declaration order and the engine's
    // options read dir.path(). In reverse, the folder outlives the engine.
    test::TempDir dir;
    Engine engine{Options(dir.path())};
    static EngineOptions Options(const std::filesystem::path& resources) {
        EngineOptions options;
        options.resourceDir = resources;
        return options;
    }
};

TEST_F(ResourcesTest, LoadsReadsAndCachesByPath) {
    auto* config = Resources::Load<SampleConfig>("Configs/SampleConfig");
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->maxSlots, 9);
    EXPECT_EQ(config->title, "hello");
    EXPECT_EQ(config->enables, 1) << "enabled when loaded";
    EXPECT_EQ(config->name(), "SampleConfig");

    // With the file gone, the second load can only succeed from the cache.
    std::filesystem::remove(dir.path() / "Configs/SampleConfig.json");
    EXPECT_EQ(Resources::Load<SampleConfig>("Configs/SampleConfig"), config) << "served from the cache";
    EXPECT_EQ(Resources::Load<OtherConfig>("Configs/SampleConfig"), nullptr) << "another type answers none";
}

TEST_F(ResourcesTest, MissingOrBrokenAssetAnswersNoneWithAnError) {
    ScopedLogCapture log;
    EXPECT_EQ(Resources::Load<SampleConfig>("Configs/Nowhere"), nullptr);
    EXPECT_TRUE(log->Contains(LogType::Error, "no asset at 'Configs/Nowhere'"));
    EXPECT_EQ(Resources::Load<SampleConfig>("Configs/Broken"), nullptr);
    EXPECT_TRUE(log->Contains(LogType::Error, "'Configs/Broken' is broken"));
    EXPECT_EQ(Resources::Load<SampleConfig>("../outside"), nullptr);
}

TEST_F(ResourcesTest, FileCanNameItsTypeAndUntypedLoadUsesIt) {
    EXPECT_NE(dynamic_cast<OtherConfig*>(Resources::Load("Configs/Typed")), nullptr);
    // The file is sound, but it names a type that is not a SampleConfig, so the typed request gets
    // null.
    EXPECT_EQ(Resources::Load<SampleConfig>("Configs/Typed"), nullptr);
}

// Only the top level's "$type" names the type, the last one when the key repeats, and only a
// string; anything but one whole JSON object is broken.
TEST_F(ResourcesTest, TheTopLevelTypeKeyAndTheShapeOfTheText) {
    struct Case {
        const char* text;
        bool loads;
        bool other;  // loaded as OtherConfig rather than the requested SampleConfig
    };
    // In the third row the last "$type" is a number, so the earlier name is dropped and the
    // requested SampleConfig is built. In the fourth the name comes last and wins, so the same
    // request gets null although the file loads.
    const Case cases[] = {
        {R"({"a":{"$type":"OtherConfig"},"b":[{"$type":"OtherConfig"}]})", true, false},
        {R"({"x":[{"$type":"SampleConfig"}],"$type":"OtherConfig"})", true, true},
        {R"({"$type":"OtherConfig","$type":5})", true, false},
        {R"({"$type":5,"$type":"OtherConfig"})", true, true},
        {R"({"$type":{"$type":"OtherConfig"}})", true, false},
        {R"({"$type":"OtherConfig"} x)", false, false},
        {R"([{"$type":"OtherConfig"}])", false, false},
        {R"("OtherConfig")", false, false},
        {"", false, false},
    };
    // Gives every case its own path; with a shared one the cache could answer with an earlier
    // case's asset.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string path = "Configs/Case" + std::to_string(n++);
        Write(path, c.text);
        ScopedLogCapture log;
        auto* sample = Resources::Load<SampleConfig>(path);
        EXPECT_EQ(log->Contains(LogType::Error, "'" + path + "' is broken"), !c.loads);
        EXPECT_EQ(sample != nullptr, c.loads && !c.other);
        if (!c.loads) continue;
        Object* asset = Resources::Load(path);  // what the first load cached, of whichever type
        // Both sides are booleans, so being unequal means the cached object is an OtherConfig
        // exactly when c.other is set.
        EXPECT_NE(dynamic_cast<OtherConfig*>(asset) != nullptr, !c.other);
    }
}

TEST_F(ResourcesTest, UnloadUnusedKeepsReferencedAndMarkedAssets) {
    Ref<SampleConfig> held = Resources::Load<SampleConfig>("Configs/SampleConfig");
    Write("Configs/Loose", R"({"maxSlots":1})");
    Write("Configs/Kept", R"({"maxSlots":2})");
    Ref<SampleConfig> loose = Resources::Load<SampleConfig>("Configs/Loose");
    // No Ref is kept to this asset, so the flag alone has to save it.
    Resources::Load<SampleConfig>("Configs/Kept")->SetDontUnloadUnusedAsset(true);
    loose.Reset();

    // Three assets are cached: one held by a Ref, one flagged, and Loose, whose only Ref was just
    // reset. Only Loose goes, hence 1.
    EXPECT_EQ(Resources::UnloadUnusedAssets(), 1);
    EXPECT_TRUE(held);
    EXPECT_FALSE(Resources::IsCached("Configs/Loose"));
    EXPECT_TRUE(Resources::IsCached("Configs/Kept"));
    auto* again = Resources::Load<SampleConfig>("Configs/Loose");
    ASSERT_NE(again, nullptr) << "loaded from the folder again";
    EXPECT_EQ(again->maxSlots, 1);
}

TEST_F(ResourcesTest, TemplatesLoadAsAssetsThatNeverWakeAndComponentsComeFromTheRoot) {
    struct Piece : Behaviour {
        bool woke = false;
        void Awake() override { woke = true; }
    };
    Templates::Register("Levels/Level1", [](GameObject& root) { root.AddComponent<Piece>(); });
    auto* asset = Resources::Load<GameObject>("Levels/Level1");
    ASSERT_NE(asset, nullptr);
    EXPECT_TRUE(asset->IsAsset());
    EXPECT_FALSE(asset->GetComponent<Piece>()->woke);
    // Asking for a component type yields the component on the root of the same cached asset, not a
    // second build.
    EXPECT_EQ(Resources::Load<Piece>("Levels/Level1"), asset->GetComponent<Piece>());

    GameObject* live = Instantiate(asset);
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(live->name(), "Level1(Clone)");
    EXPECT_TRUE(live->GetComponent<Piece>()->woke);
    EXPECT_EQ(FindObjectsOfType<Piece>().size(), 1u) << "the template is not in a scene";
}

// A build runs the registered builder itself, not a copy of it (a copy would copy everything the
// builder captured, at every build), and the builder outlives a change of its key from inside it.
TEST_F(ResourcesTest, TemplateBuildsShareTheirBuilderAndKeepItThroughAReRegistration) {
    struct Counted {
        std::shared_ptr<int> copies = std::make_shared<int>(0);
        Counted() = default;
        // All copies share one counter. Declaring this constructor also suppresses the implicit
        // move, so moving a lambda that holds a Counted is counted as well.
        Counted(const Counted& other) : copies(other.copies) { ++*copies; }
        Counted& operator=(const Counted&) = delete;
    };
    Counted counted;
    const std::shared_ptr<int> copies = counted.copies;
    Templates::Register("Tests/Counted", [counted](GameObject& root) {
        (void)counted;
        root.SetName("built");
    });
    // Registering may copy the builder itself, so the count is taken afterwards and only the
    // builds are measured.
    const int afterRegister = *copies;
    for (int i = 0; i < 3; ++i) ASSERT_NE(Templates::Build("Tests/Counted", nullptr), nullptr);
    EXPECT_EQ(*copies, afterRegister) << "no build copies the builder";

    auto name = std::make_shared<std::string>("first");
    Templates::Register("Tests/Replaced", [name](GameObject& root) {
        // Replaces the entry while its builder is still running; if that destroyed the running
        // builder, the next line would read a dead capture.
        Templates::Register("Tests/Replaced", [](GameObject& again) { again.SetName("second"); });
        root.SetName(*name);  // the first builder's capture, still alive
    });
    // Leaves the first builder's capture as the only owner of the string.
    name.reset();
    GameObject* first = Templates::Build("Tests/Replaced", nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name(), "first");
    GameObject* second = Templates::Build("Tests/Replaced", nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->name(), "second");
    Templates::Unregister("Tests/Counted");
    Templates::Unregister("Tests/Replaced");
}

TEST_F(ResourcesTest, AsyncLoadCompletesOnALaterFrame) {
    auto request = Resources::LoadAsync<SampleConfig>("Configs/SampleConfig");
    EXPECT_FALSE(request->isDone());
    engine.Tick();
    ASSERT_TRUE(request->isDone());
    EXPECT_EQ(dynamic_cast<SampleConfig*>(request->asset())->maxSlots, 9);
    // A missing asset still completes the request, with a null asset, so a waiter is not left
    // hanging.
    auto missing = Resources::LoadAsync<SampleConfig>("Configs/Nowhere");
    engine.Tick();
    EXPECT_TRUE(missing->isDone());
    EXPECT_EQ(missing->asset(), nullptr);
}

TEST(TypeRegistry, FindsSubtypesByName) {
    RegisterTypes();
    auto subtypes = TypeRegistry::SubtypesOf<ScriptableObject>();
    EXPECT_NE(std::find(subtypes.begin(), subtypes.end(), "SampleConfig"), subtypes.end());
    // A type counts as its own subtype, so the list holds the name itself.
    EXPECT_EQ(TypeRegistry::SubtypesOf<SampleConfig>(), std::vector<std::string>{"SampleConfig"});
}

}  // namespace
