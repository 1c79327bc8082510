/*
 * Checks which level each of five thumbnail cells shows and how the current level's cell stands
 * out. The fixture writes a small resource folder, starts an engine on it and builds the strip of
 * cells by hand; each test then calls SetupThumbnails and reads the result back from the cells'
 * components. Only one level id has a thumbnail, so an enabled icon tells which cell was given
 * that id. One test counts from the level passed in, the other from the progress in the shared
 * GameData record, with GameEntry::CheckedUpdateLevel set.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "boot/GameEntry.h"
#include "gameplay/level_data/GeneralConfig.h"
#include "gameplay/level_data/LevelThumbnailController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "player_data/record/GameData.h"
#include "support/TempDir.h"

namespace {

// A resource folder with a catalogue of 60 positions playing ids 100 + position, and a thumbnail
// for level id 109 only.
class LevelThumbnailTest : public ::testing::Test {
  protected:
    // Both JSON files must be complete before the engine and GeneralConfig read them; each
    // temporary ofstream closes at the end of its statement, so they are. A failed ASSERT in here
    // skips the test body, but TearDown still runs.
    void SetUp() override {
        std::filesystem::create_directories(resources.path() / "Configs");
        std::filesystem::create_directories(resources.path() / "Thumbnails");
        std::string order;
        for (int i = 1; i <= 60; ++i)
            order += (i > 1 ? "," : "") + std::string("{\"index\":") + std::to_string(i) +
                     ",\"levelId\":" + std::to_string(100 + i) + "}";
        std::ofstream(resources.path() / "Configs" / "GeneralConfig.json")
            << "{\"levelOrder\":[" << order << "]}";
        std::ofstream(resources.path() / "Thumbnails" / "thumbnailLv109.json")
            << R"({"$type": "Sprite", "texture": "thumbs", "rect": [0, 0, 64, 64]})";
        platform::EngineOptions options;
        options.dataDir = data.path();
        options.resourceDir = resources.path();
        engine = std::make_unique<platform::Engine>(options);
        ASSERT_NE(GeneralConfig::Current(), nullptr);
        ASSERT_EQ(GeneralConfig::Current()->TotalLevel(), 60);

        auto* strip = platform::GameObject::CreateWith<platform::RectTransform>("Strip");
        strip->AddComponent<platform::HorizontalLayoutGroup>();
        controller = strip->AddComponent<LevelThumbnailController>();
        for (int i = 0; i < 5; ++i) {
            auto* cell =
                platform::GameObject::CreateWith<platform::RectTransform>("Cell", &strip->transform());
            cell->AddComponent<platform::LayoutElement>();
            auto* icon =
                platform::GameObject::CreateWith<platform::RectTransform>("Icon", &cell->transform());
            auto* item = cell->AddComponent<ThumbnailItem>();
            item->frameImage = cell->AddComponent<platform::Image>();
            item->iconImage = icon->AddComponent<platform::Image>();
            item->canvasGroup = cell->AddComponent<platform::CanvasGroup>();
            item->normalSprite = "frame";
            item->activeSprite = "frame_on";
            item->normalAlpha = 0.5f;
            // The order in this list gives the cells their meaning: index 2 is normally the
            // current level, with 0 and 1 before it and 3 and 4 after it.
            controller->thumbnailItems.push_back(item);
        }
    }
    // The flag and the installed record are static and would carry over into the next test. The
    // engine is still alive at this point, as members are destroyed after TearDown.
    void TearDown() override {
        GameEntry::CheckedUpdateLevel = false;
        GameData::Install(nullptr);
    }
    ThumbnailItem& Item(size_t i) { return *controller->thumbnailItems[i].Get(); }
    bool IconShown(size_t i) { return Item(i).iconImage.Get()->enabled(); }

    test::TempDir data;
    test::TempDir resources;
    // Declared after the two folders, so it is destroyed before they are.
    std::unique_ptr<platform::Engine> engine;
    LevelThumbnailController* controller = nullptr;
};

TEST_F(LevelThumbnailTest, TwoBeforeTheCurrentLevelThenTheNext) {
    // Position and spacing are expected before SetupThumbnails has run at all.
    auto* rect = dynamic_cast<platform::RectTransform*>(&controller->transform());
    EXPECT_EQ(rect->anchoredPosition(), platform::Vector2(-1.5f, -208.3f));
    EXPECT_EQ(controller->GetComponent<platform::HorizontalLayoutGroup>()->spacing(), 13.f);

    controller->SetupThumbnails(11);  // orders 9 .. 13, ids 109 .. 113; only 109 has a thumbnail
    EXPECT_TRUE(IconShown(0));
    EXPECT_EQ(Item(0).iconImage.Get()->sprite(), "Thumbnails/thumbnailLv109");
    for (size_t i = 1; i < 5; ++i) EXPECT_FALSE(IconShown(i)) << i;
    for (size_t i = 0; i < 5; ++i) {
        const bool current = i == 2;
        auto* le = Item(i).GetComponent<platform::LayoutElement>();
        EXPECT_EQ(le->preferredWidth(), current ? 120.f : 85.f) << i;
        EXPECT_EQ(le->preferredHeight(), current ? 120.f : 85.f) << i;
        EXPECT_EQ(Item(i).frameImage.Get()->sprite(), current ? "frame_on" : "frame") << i;
        EXPECT_FLOAT_EQ(Item(i).iconImage.Get()->transform().localScale().x, current ? 0.84f : 0.61f) << i;
        EXPECT_FLOAT_EQ(Item(i).canvasGroup.Get()->alpha(), current ? 1.f : 0.5f) << i;
    }

    // The first level is the first cell; past the end the classic loop shows position 50 on.
    controller->SetupThumbnails(1);
    // Nothing comes before level 1, so the large cell moves from index 2 to index 0.
    EXPECT_EQ(Item(0).GetComponent<platform::LayoutElement>()->preferredWidth(), 120.f);
    controller->SetupThumbnails(7);  // orders 5 .. 9: the last cell is 109
    EXPECT_TRUE(IconShown(4));
}

TEST_F(LevelThumbnailTest, VersionedLoopShowsThePassedIdsAndTheLookAhead) {
    GameData::Install(GameData::CreateGameData());
    GameData& record = *GameData::Instance();
    record.maxLevelCurrentVer = 60;
    record.currentLevelNotLoop = 59;
    record.loopLevel = -1;
    record.passedTwoDisplayLevelId = 109;  // shown although the order would give another id
    record.passedOneDisplayLevelId = 158;
    GameEntry::CheckedUpdateLevel = true;
    controller->SetupThumbnails(200);  // current: position 59, then 60, then the loop from 50
    EXPECT_TRUE(IconShown(0));
    EXPECT_FALSE(IconShown(1));
    EXPECT_EQ(Item(2).GetComponent<platform::LayoutElement>()->preferredWidth(), 120.f);
    // The argument stays 200 and only the record changes, yet the cells differ: cells 2 to 4 now
    // stand for ids 107, 108 and 109.
    record.currentLevelNotLoop = 7;
    record.passedTwoDisplayLevelId = 105;
    controller->SetupThumbnails(200);  // positions 7, 8, 9: the look-ahead reaches 109
    EXPECT_FALSE(IconShown(0));
    EXPECT_TRUE(IconShown(4));
    EXPECT_EQ(record.currentLevelNotLoop, 7);  // looking ahead moves nothing
}

}  // namespace
