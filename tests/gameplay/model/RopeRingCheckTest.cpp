/*
 * Runs the ring check on a level parsed from the resource folder, then spoils that same level in
 * memory, so the good and the bad cases differ by one edit.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "gameplay/level_data/LevelTemplates.h"
#include "gameplay/model/RopeRingCheck.h"

namespace {

LevelTemplateData ShippedLevel(int id) {
    std::ifstream in(std::string(TANGLORY_RESOURCE_DIR) + "/Levels/Level" + std::to_string(id) + ".json");
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    auto level = LevelTemplates::Parse(text.str(), error);
    EXPECT_TRUE(level) << error;
    // A failed parse is recorded but still gives an empty level; the caller must check for shapes
    // before it takes the first one.
    return level ? *level : LevelTemplateData{};
}

TEST(RopeRingCheckTest, ShippedBakesAreCurrentAndAMovedPointIsCaught) {
    LevelTemplateData level = ShippedLevel(1);
    ASSERT_FALSE(level.shapes.empty());
    RopeRingCheck::Result ok = RopeRingCheck::Describe(level);
    EXPECT_EQ(ok.staleBakes, 0) << ok.text;
    EXPECT_NE(ok.text.find("ring 0 ("), std::string::npos);
    EXPECT_NE(ok.text.find("spiral path: ("), std::string::npos);
    EXPECT_NE(ok.text.find("bakes: all up to date"), std::string::npos);

    auto& shape = level.shapes.begin()->second;
    ASSERT_TRUE(shape.ropeBakeData && !shape.ropeBakeData->rings.empty());
    // 0.001 is one step of the grid that baked points are rounded to.
    shape.ropeBakeData->rings[0].points[0].x += 0.001f;
    RopeRingCheck::Result moved = RopeRingCheck::Describe(level);
    EXPECT_EQ(moved.staleBakes, 1);
    EXPECT_NE(moved.text.find("STALE"), std::string::npos);
    // A missing bake counts as stale too.
    shape.ropeBakeData.reset();
    EXPECT_EQ(RopeRingCheck::Describe(level).staleBakes, 1);
}

}  // namespace
