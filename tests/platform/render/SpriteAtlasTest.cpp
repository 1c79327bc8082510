/*
 * Writes three JSON assets into a temporary resource folder and checks how SpriteAtlas loads them,
 * both directly and through an asynchronous request. Each test gets its own folder and an Engine
 * pointed at it, and names assets by their path under that folder without the .json ending. A
 * refused load answers null, so the tests also search the captured log for the reason.
 */
#include "platform/render/SpriteAtlas.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "support/TempDir.h"

namespace {

using namespace platform;

class SpriteAtlasTest : public ::testing::Test {
  protected:
    // The files are written before the Engine is built. Each temporary ofstream closes at the end
    // of its statement, so the text is on disk before the first load.
    void SetUp() override {
        auto folder = dir.path() / "Atlases";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "Set.json") << R"({"$type": "SpriteAtlas", "texture": "set",
            "sprites": [{"name": "a", "rect": [0, 0, 64, 80], "pivot": [0.5, 0], "pixelsPerUnit": 50},
                        {"name": "b", "rect": [64, 0, 64, 80]}, {"name": "a", "rect": [1, 1, 1, 1]}]})";
        std::ofstream(folder / "Single.json") << R"({"$type": "Sprite", "texture": "one", "rect": [0, 0, 4, 4]})";
        std::ofstream(folder / "Broken.json") << R"({"$type": "SpriteAtlas", "sprites": [{"rect": [0, 0, 1, 1]}]})";
        EngineOptions options;
        options.resourceDir = dir.path();
        engine = std::make_unique<Engine>(options);
    }
    // Members are destroyed in reverse order, so the engine goes before the folder it reads from.
    test::TempDir dir;
    std::unique_ptr<Engine> engine;
    ScopedLogCapture log;
};

TEST_F(SpriteAtlasTest, LoadsNamedSpritesOfOneTextureAndKeepsTheFirstOfARepeatedName) {
    SpriteAtlas* atlas = SpriteAtlas::Load("Atlases/Set");
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->texture(), "set");
    // The file lists three entries, but the second "a" with its 1x1 rect is dropped, which leaves
    // 2. The width of 64 below shows that the first "a" was the one kept.
    EXPECT_EQ(atlas->spriteCount(), 2);
    Sprite* a = atlas->GetSprite("a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->texture(), "set");
    EXPECT_EQ(a->rect().width, 64.f);
    EXPECT_EQ(a->pixelsPerUnit(), 50.f);
    EXPECT_EQ(a->normalizedPivot().y, 0.f);
    EXPECT_EQ(atlas->GetSprite("c"), nullptr);
    EXPECT_TRUE(log->Contains(LogType::Error, "sprite 'a' is listed twice"));
    EXPECT_EQ(SpriteAtlas::Load("Atlases/Set"), atlas) << "cached by path";
}

TEST_F(SpriteAtlasTest, AnotherAssetTypeAMissingOrABrokenAtlasAnswersNone) {
    EXPECT_EQ(SpriteAtlas::Load("Atlases/Single"), nullptr);
    EXPECT_TRUE(log->Contains(LogType::Error, "Cannot load atlas: Atlases/Single"));
    EXPECT_EQ(SpriteAtlas::Load("Atlases/None"), nullptr);
    EXPECT_EQ(SpriteAtlas::Load("Atlases/Broken"), nullptr);
    EXPECT_TRUE(log->Contains(LogType::Error, "no name"));
}

TEST_F(SpriteAtlasTest, AnAsynchronousLoadCompletesOnALaterFrameAndIsTypeChecked) {
    auto request = SpriteAtlas::LoadAsync("Atlases/Set");
    // A request for an asset of another type still completes; it is FromAsset below that answers
    // null for it.
    auto wrong = SpriteAtlas::LoadAsync("Atlases/Single");
    EXPECT_FALSE(request->isDone());
    engine->RunFrames(3);
    ASSERT_TRUE(request->isDone());
    ASSERT_TRUE(wrong->isDone());
    SpriteAtlas* atlas = SpriteAtlas::FromAsset(request->asset(), "Atlases/Set");
    ASSERT_NE(atlas, nullptr);
    EXPECT_NE(atlas->GetSprite("b"), nullptr);
    EXPECT_EQ(SpriteAtlas::FromAsset(wrong->asset(), "Atlases/Single"), nullptr);
    EXPECT_TRUE(log->Contains(LogType::Error, "Cannot load atlas: Atlases/Single"));
}

}  // namespace
