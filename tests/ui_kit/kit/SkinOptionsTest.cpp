/*
 * Checks how the option components swap the interface's first skin for a second one named by a
 * config asset. The fixture registers sprites with known native sizes, builds images of a
 * different size, and lets one engine tick apply the options, after which the tests compare sprite
 * names, sizes and positions. A separate test writes its own asset files to see where the config
 * is looked up and what happens without one. The plus sign's sprite name is static, so both routes
 * put it back when they finish.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/TempDir.h"
#include "ui_kit/kit/BoosterItemUIOption.h"
#include "ui_kit/kit/GameplayUIOption.h"
#include "ui_kit/kit/GameplayUIOptionConfig.h"
#include "ui_kit/kit/HomeUIOption.h"

namespace {

using platform::GameObject;
using platform::Vector2;

platform::RectTransform* RectOf(platform::Image* image) {
    return image->rectTransform();
}

// Holds the sprite sizes and object builders that the cases share. The sizes differ from sprite to
// sprite, so a size check also tells which sprite an image was fitted to.
class SkinOptionsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::SpriteCatalog::Register("btn_setting_new", {120, 110});
        platform::SpriteCatalog::Register("coin_frame_new", {300, 90});
        platform::SpriteCatalog::Register("icon_ruvi_new", {64, 64});
        platform::SpriteCatalog::Register("icon_ruvi_basket_new", {80, 70});
        platform::SpriteCatalog::Register("btn_booster_new", {180, 180});
        platform::SpriteCatalog::Register("btn_booster_gray_new", {170, 170});
        platform::SpriteCatalog::Register("icon_noti_new", {50, 50});
        platform::SpriteCatalog::Register("icon_plus_new", {40, 40});  // shown at 75 × 75 anyway
    }
    void TearDown() override {
        platform::SpriteCatalog::Clear();
        GameplayUIOptionConfig::iconPlusNewSprite =
            "icon_plus_new";  // a class value: the next case starts clean
    }
    // Builds a child image with a size set by hand. The default 10 by 10 matches no registered
    // sprite, so an image that was not resized to its new art shows up in the size checks.
    platform::Image* ImageUnder(GameObject& parent, const std::string& name, Vector2 size = {10, 10}) {
        GameObject* object = GameObject::CreateWith<platform::RectTransform>(name, &parent.transform());
        auto* image = object->AddComponent<platform::Image>();
        RectOf(image)->SetSizeDelta(size);
        return image;
    }
    // A booster cell as its template has it: the option component set up before the cell wakes.
    BoosterItemUIOption* MakeCell(const std::string& name) {
        GameObject* cell = GameObject::CreateWith<platform::RectTransform>(name);
        // The cell stays inactive while its image fields are filled in, because the option must
        // find them set when it wakes. Activating it first would let it run with the fields still
        // empty.
        cell->SetActive(false);
        auto* option = cell->AddComponent<BoosterItemUIOption>();
        option->btnBoosterUI = ImageUnder(*cell, "Btn");
        option->btnBoosterGrayUI = ImageUnder(*cell, "BtnGray");
        option->iconNotiUI = ImageUnder(*cell, "Noti");
        option->iconPlusUI = ImageUnder(*cell, "Plus");
        // The padlock gets a parent of its own, separate from the other four images. That lets a
        // test tell a badge placed beside the padlock from one placed directly under the cell.
        GameObject* lockHolder =
            GameObject::CreateWith<platform::RectTransform>("LockHolder", &cell->transform());
        option->iconLockUI = ImageUnder(*lockHolder, "Lock");
        cell->SetActive(true);
        return option;
    }
    // As a member it is constructed before SetUp and destroyed after TearDown, so it spans the
    // whole test body.
    platform::Engine engine;
};

TEST_F(SkinOptionsTest, TheShippedAssetNamesEveryPieceOfTheSecondSkin) {
    const GameplayUIOptionConfig* config = GameplayUIOptionConfig::Instance();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->btnSettingNewSprite, "btn_setting_new");
    EXPECT_EQ(config->coinFrameNewSprite, "coin_frame_new");
    EXPECT_EQ(config->iconWoolBasketNewSprite, "icon_ruvi_basket_new");
    EXPECT_EQ(config->btnBoosterGrayNewSprite, "btn_booster_gray_new");
    // Read through the class, unlike the other names, because this one is static and shared by
    // whoever uses the config.
    EXPECT_EQ(GameplayUIOptionConfig::iconPlusNewSprite, "icon_plus_new");
    EXPECT_EQ(config->iconLockNew, GameplayUIOptionConfig::DefaultLockBadgeTemplate);
}

TEST_F(SkinOptionsTest, EveryBoosterCellGetsItsOwnBadgeBesideItsPadlockAndTheIconsTheirPlaces) {
    // Two cells are built before the tick so that a badge shared between them, or one hung under
    // the wrong cell, would be noticed.
    BoosterItemUIOption* first = MakeCell("CellA");
    BoosterItemUIOption* second = MakeCell("CellB");
    engine.Tick();

    for (BoosterItemUIOption* cell : {first, second}) {
        GameObject* badge = cell->lockBadge();
        ASSERT_NE(badge, nullptr);
        EXPECT_EQ(badge->transform().parent(), cell->iconLockUI->transform().parent())
            << "under its own padlock's parent";
        // The anchored position exists only on a RectTransform, so the cast also checks that the
        // badge was made as an interface object.
        auto* rect = dynamic_cast<platform::RectTransform*>(&badge->transform());
        ASSERT_NE(rect, nullptr);
        EXPECT_EQ(rect->anchoredPosition(), Vector2(8.6f, -58.8f));
        EXPECT_EQ(badge->transform().localScale(), platform::Vector3(0.65f, 0.65f, 0.65f));

        EXPECT_EQ(cell->btnBoosterUI->sprite(), "btn_booster_new");
        EXPECT_EQ(RectOf(cell->btnBoosterUI.Get())->sizeDelta(), Vector2(180, 180)) << "native size";
        EXPECT_EQ(RectOf(cell->btnBoosterGrayUI.Get())->sizeDelta(), Vector2(170, 170));
        EXPECT_EQ(cell->iconNotiUI->sprite(), "icon_noti_new");
        EXPECT_EQ(RectOf(cell->iconNotiUI.Get())->anchoredPosition(), Vector2(77.f, -56.4f));
        EXPECT_EQ(cell->iconPlusUI->sprite(), "icon_plus_new");
        EXPECT_EQ(RectOf(cell->iconPlusUI.Get())->sizeDelta(), Vector2(75, 75))
            << "the set size, not the sprite's";
        EXPECT_EQ(RectOf(cell->iconPlusUI.Get())->anchoredPosition(), Vector2(74.8f, -58.3f));
        EXPECT_EQ(RectOf(cell->iconLockUI.Get())->anchoredPosition(), Vector2(71.2f, -58.3f));
        // Only the alpha is checked: the padlock object is still there and has even been moved, as
        // the position above shows.
        EXPECT_EQ(cell->iconLockUI->color().a, 0.f) << "the old padlock faded out";
    }
    // Comparing the two badges rules out a single instance handed from cell to cell, which the
    // checks inside the loop could miss.
    EXPECT_NE(first->lockBadge(), second->lockBadge());
}

TEST_F(SkinOptionsTest, TheLevelAndHomeScreensTakeTheNewArtWithNativeSizesButTheWoolIconKeepsItsSize) {
    GameObject* screen = GameObject::CreateWith<platform::RectTransform>("GameplayUI");
    auto* level = screen->AddComponent<GameplayUIOption>();
    level->btnSettingUI = ImageUnder(*screen, "Setting");
    level->coinFrameUI = ImageUnder(*screen, "CoinFrame");
    // Starts at 33 by 33 while its new sprite is registered as 64 by 64, so keeping the size and
    // taking the native one give different results.
    level->iconWool = ImageUnder(*screen, "Wool", {33, 33});
    level->iconWoolBasket = ImageUnder(*screen, "Basket");
    auto* home = GameObject::CreateWith<platform::RectTransform>("HomeUI")->AddComponent<HomeUIOption>();
    // The home button takes the same sprite as the level's setting button, so both are expected to
    // grow from 10 by 10 to 120 by 110.
    home->btnSettingUI = ImageUnder(home->gameObject(), "Setting");
    engine.Tick();  // both apply at start

    EXPECT_EQ(RectOf(level->btnSettingUI.Get())->sizeDelta(), Vector2(120, 110));
    EXPECT_EQ(level->coinFrameUI->sprite(), "coin_frame_new");
    EXPECT_EQ(RectOf(level->coinFrameUI.Get())->sizeDelta(), Vector2(300, 90));
    EXPECT_EQ(level->iconWool->sprite(), "icon_ruvi_new");
    EXPECT_EQ(RectOf(level->iconWool.Get())->sizeDelta(), Vector2(33, 33));
    EXPECT_EQ(RectOf(level->iconWoolBasket.Get())->sizeDelta(), Vector2(80, 70));
    EXPECT_EQ(home->btnSettingUI->sprite(), "btn_setting_new");
    EXPECT_EQ(RectOf(home->btnSettingUI.Get())->sizeDelta(), Vector2(120, 110));
}

// The asset's two places, and none: the screens keep their first skin and the miss is logged.
TEST(SkinOptionsAssetTest, LoadsFromConfigsThenTheBareNameAndWithoutEitherChangesNothing) {
    struct Case {
        const char* file;  // empty: no asset
        const char* expectedSetting;
    };
    // Each case has the asset in one place at most, with a different sprite name per place, so the
    // sprite that arrives tells which file was read. A null expected name marks the case without
    // an asset.
    const Case cases[] = {{"Configs/GameplayUIOptionConfig", "from_configs"},
                          {"GameplayUIOptionConfig", "from_bare_name"},
                          {"", nullptr}};
    for (const Case& c : cases) {
        test::TempDir dir;
        if (*c.file) {
            auto file = dir.path() / (std::string(c.file) + ".json");
            // Needed for the case with a folder in its name; for the bare name the parent is the
            // temporary directory itself and nothing is created.
            std::filesystem::create_directories(file.parent_path());
            // The stream is a temporary, closed at the end of this statement, so the file is
            // complete on disk before the engine below is built.
            std::ofstream(file) << R"({"btnSettingNewSprite": ")" << c.expectedSetting
                                << R"(", "iconPlusNewSprite": "plus_b"})";
        }
        platform::EngineOptions options;
        options.resourceDir = dir.path();
        // Capturing starts before the engine exists, so an error logged while it is being built
        // would be caught too.
        platform::ScopedLogCapture log;
        auto engine = std::make_unique<platform::Engine>(options);
        auto* home = GameObject::CreateWith<platform::RectTransform>("HomeUI")->AddComponent<HomeUIOption>();
        auto* setting =
            GameObject::CreateWith<platform::RectTransform>("Setting")->AddComponent<platform::Image>();
        // Gives the image a known first sprite, so the case without an asset can show that it was
        // left alone.
        setting->SetSprite("old_setting");
        home->btnSettingUI = setting;
        engine->Tick();
        if (c.expectedSetting) {
            EXPECT_EQ(setting->sprite(), c.expectedSetting) << c.file;
            EXPECT_EQ(GameplayUIOptionConfig::iconPlusNewSprite, "plus_b")
                << "loading sets the shared plus sign";
        } else {
            EXPECT_EQ(setting->sprite(), "old_setting");
            EXPECT_TRUE(log->Contains(platform::LogType::Error, "GameplayUIOptionConfig"));
        }
        engine.reset();
        // This test does not use the fixture, so its TearDown does not run here. Without this line
        // "plus_b" would carry over into the next case and into later tests.
        GameplayUIOptionConfig::iconPlusNewSprite = "icon_plus_new";
    }
}

}  // namespace
