/*
 * Checks that a talk box item coming back from the pool shows nothing of its previous use. The
 * fixture builds an engine and a manager, and the test takes an item from it, fills it, returns it
 * and takes it again. It expects the same object, active but without an icon until SetData runs.
 */
#include <gtest/gtest.h>

#include <memory>

#include "events/streaks/streak_assist/PreLevelManager.h"
#include "events/streaks/streak_assist/PreLevelTalkBoxItem.h"
#include "framework/kit/PoolManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/TempDir.h"

namespace {

class PreLevelTalkBoxItemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::EngineOptions options;
        options.dataDir = dir.path();
        engine = std::make_unique<platform::Engine>(options);
        manager = platform::GameObject::Create("PreLevel")->AddComponent<PreLevelManager>();
    }
    // The manager sits on a game object of this engine, so the raw pointer must not be used after
    // the reset.
    void TearDown() override { engine.reset(); }

    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    PreLevelManager* manager = nullptr;
};

TEST_F(PreLevelTalkBoxItemTest, AnItemTakenAgainShowsNoIconUntilItsNextSetData) {
    PreLevelTalkBoxItem* item = manager->GetPreLevelTalkBoxItem();
    ASSERT_NE(item, nullptr);
    static_assert(PoolableComponent<PreLevelTalkBoxItem>, "the pools take the item");
    EXPECT_TRUE(item->gameObject().activeSelf());
    EXPECT_FALSE(item->HasIcon());

    // A second SetData replaces both sprite and count, and a count of 0 is still written out, as
    // "x0".
    item->SetData("IconStreakBooster", 2);
    item->SetData("IconRocket", 0);
    ASSERT_TRUE(item->HasIcon());
    EXPECT_EQ(item->icon->overrideSprite(), "IconRocket") << "the second icon only";
    EXPECT_EQ(item->txtCount->text(), "x0");

    manager->ReturnPreLevelTalkBoxItem(item);
    EXPECT_FALSE(item->gameObject().activeSelf());
    // The pool hands the same item out again (last in, first out).
    PreLevelTalkBoxItem* again = manager->GetPreLevelTalkBoxItem();
    ASSERT_EQ(again, item);
    EXPECT_TRUE(again->gameObject().activeSelf());
    EXPECT_FALSE(again->HasIcon()) << "no icon of the previous showing";
    again->SetData("IconStreakBooster", 3);
    EXPECT_TRUE(again->HasIcon());
    EXPECT_EQ(again->txtCount->text(), "x3");

    // Taken straight through the pool interface, the rule holds as well.
    static_cast<IPoolable*>(again)->OnSpawned();
    // The icon set with "x3" is gone although the item never went back to the pool.
    EXPECT_FALSE(again->HasIcon());
}

}  // namespace
