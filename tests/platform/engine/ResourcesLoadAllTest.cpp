/*
 * Writes small asset files into a temporary folder, points an Engine at it and checks which of
 * them Resources::LoadAll returns, in what order and with which logged errors. SetUp registers the
 * two asset types first, since loading goes through the TypeRegistry.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/json/Record.h"
#include "support/TempDir.h"

using namespace platform;

namespace {

struct FolderConfig : ScriptableObject {
    std::string id;
};
PLATFORM_RECORD(FolderConfig, id)

struct ForeignConfig : ScriptableObject {};

class ResourcesLoadAllTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The callback fills a new asset from its JSON text. The cast is unchecked, so it relies
        // on being handed a FolderConfig.
        TypeRegistry::Register<FolderConfig>([](std::string_view json, Object& target) {
            JsonUtility::FromJsonOverwrite(json, static_cast<FolderConfig&>(target));
        });
        TypeRegistry::Register<ForeignConfig>();
    }
    void Write(const std::string& path, const std::string& text) {
        auto file = dir.path() / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    static EngineOptions Options(const std::filesystem::path& resources) {
        EngineOptions options;
        options.resourceDir = resources;
        return options;
    }
    // Must stay declared before engine, whose initializer reads its path. It is also destroyed
    // after the engine.
    test::TempDir dir;
    Engine engine{Options(dir.path())};
};

TEST_F(ResourcesLoadAllTest, LoadsEveryAssetOfTheTypeBelowTheFolderInPathOrder) {
    // Written before a.json, so the expected order cannot come from the order of writing.
    Write("Configs/Set/b.json", R"({"id":"b"})");
    Write("Configs/Set/a.json", R"({"id":"a"})");
    Write("Configs/Set/deeper/c.json", R"({"id":"c"})");
    // Names another registered type, so a load of FolderConfig leaves it out.
    Write("Configs/Set/foreign.json", R"({"$type":"ForeignConfig"})");
    Write("Configs/Set/broken.json", R"({"id":)");
    Write("Configs/Set/notes.txt", "not an asset");
    Write("Configs/SetOther/x.json", R"({"id":"x"})");  // a sibling whose name starts the same
    ScopedLogCapture log;

    std::vector<FolderConfig*> all = Resources::LoadAll<FolderConfig>("Configs/Set");
    std::vector<std::string> ids;
    for (auto* c : all) ids.push_back(c->id);
    EXPECT_EQ(ids, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(log->Contains(LogType::Error, "'Configs/Set/broken' is broken"));
    EXPECT_EQ(Resources::Load<FolderConfig>("Configs/Set/a"), all[0]) << "cached by path like Load";
    EXPECT_EQ(Resources::LoadAll<FolderConfig>("Configs/Set/").size(), 3u) << "a trailing slash names the same folder";
}

TEST_F(ResourcesLoadAllTest, MissingOrClimbingFolderAnswersNothing) {
    Write("outside.json", R"({"id":"o"})");
    ScopedLogCapture log;
    EXPECT_TRUE(Resources::LoadAll<FolderConfig>("Configs/Nowhere").empty());
    EXPECT_EQ(log->Count(LogType::Error), 0) << "an absent folder is no error";
    // The first ".." leads back to the resource folder and the second above it, so this is refused
    // with an error instead of being treated as absent.
    EXPECT_TRUE(Resources::LoadAll<FolderConfig>("Configs/../..").empty());
    EXPECT_TRUE(log->Contains(LogType::Error, "refused asset folder"));
}

}  // namespace
