/*
 * Checks the tables that choose a layout value by finding the named size whose ratio is nearest to
 * the screen's. The first two tests cover the ratio and the nearest-index lookup on their own. The
 * other two cover the components that turn the chosen row into a canvas match value, a local scale
 * or a position. The screen size is global and read when a table is applied, so the tests set it
 * before adding a component or calling Apply().
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SystemInfo.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "ui_kit/kit/KitPositionObject.h"
#include "ui_kit/kit/KitScaleCanvas.h"
#include "ui_kit/kit/KitScaleObject.h"
#include "ui_kit/kit/KitSizeConverted.h"

using platform::GameObject;
using platform::Screen;
using platform::Vector3;

namespace {

// In portrait the ratio is the long side over the short one, in landscape the inverse: 1920x1080
// gives 1.7778 and then 0.5625.
TEST(KitSizeConverted, RatioFollowsTheOrientation) {
    platform::Engine engine;
    struct Case {
        KitSize size;
        float portrait;
    };
    const Case cases[] = {
        {KitSize::Size_2732x2048_4x3, 2732.f / 2048.f}, {KitSize::Size_1920x1080_16x9, 1920.f / 1080.f},
        {KitSize::Size_2280x1080_19x9, 2280.f / 1080.f}, {KitSize::Size_2880x1080_24x9, 2880.f / 1080.f},
    };
    for (const Case& c : cases) {
        KitSizeConverted::SetOrientation(KitOrientation::Portrait);
        EXPECT_FLOAT_EQ(KitSizeConverted::GetRatio(c.size), c.portrait) << KitSizeConverted::Name(c.size);
        KitSizeConverted::SetOrientation(KitOrientation::Landscape);
        EXPECT_FLOAT_EQ(KitSizeConverted::GetRatio(c.size), 1.f / c.portrait) << KitSizeConverted::Name(c.size);
    }
    // Values cast from outside the named sizes, including a negative one, give a neutral ratio of
    // 1.
    EXPECT_FLOAT_EQ(KitSizeConverted::GetRatio(static_cast<KitSize>(8)), 1.f);
    EXPECT_FLOAT_EQ(KitSizeConverted::GetRatio(static_cast<KitSize>(-1)), 1.f);
}

// The result is an index into the given table, not a KitSize, and -1 means there is nothing to
// choose: an empty table or a screen with a zero side. In the second row, 2.1667 is 0.1667 away
// from 18:9 and 0.3889 away from 16:9, so index 0 wins.
TEST(KitSizeConverted, NearestEntryFirstWinsTies) {
    platform::Engine engine;
    using K = KitSize;
    struct Case {
        int width, height;
        std::vector<KitSize> table;
        int picked;
    };
    const Case cases[] = {
        // 2340 / 1080 = 2.1667: 19:9 (2.1111) is nearer than 18:9 (2.0).
        {1080, 2340, {K::Size_2160x1080_18x9, K::Size_2280x1080_19x9}, 1},
        {1080, 2340, {K::Size_2160x1080_18x9, K::Size_1920x1080_16x9, K::Size_2732x2048_4x3}, 0},
        // A tablet: 2048 / 1536 = 1.3333 against 4:3's 1.3340.
        {1536, 2048, {K::Size_1920x1080_16x9, K::Size_2732x2048_4x3}, 1},
        // The same screen twice: the first keeps it.
        {1080, 1920, {K::Size_2160x1080_18x9, K::Size_1920x1080_16x9, K::Size_1920x1080_16x9}, 1},
        {1080, 1920, {}, -1},
        {0, 1920, {K::Size_1920x1080_16x9}, -1},
    };
    for (const Case& c : cases) {
        Screen::SetSize(c.width, c.height);
        EXPECT_EQ(KitSizeConverted::NearestIndex(c.table), c.picked) << c.width << "x" << c.height;
    }
}

TEST(KitAspectTables, DefaultsAndEmptyTables) {
    platform::Engine engine;
    Screen::SetSize(1080, 2340);

    GameObject* canvasObject = GameObject::CreateWith<platform::RectTransform>("Canvas");
    canvasObject->AddComponent<platform::Canvas>();
    auto* scaler = canvasObject->AddComponent<platform::CanvasScaler>();
    // Starts from 0.5 so that the 0 expected below can only have been written by KitScaleCanvas.
    // It is expected right after the component is added, without a tick.
    scaler->SetMatchWidthOrHeight(0.5f);
    canvasObject->AddComponent<KitScaleCanvas>();
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight(), 0.f) << "18:9 is the nearest of the default table";

    GameObject* scaled = GameObject::Create("Scaled");
    auto* scale = scaled->AddComponent<KitScaleObject>();
    EXPECT_EQ(scaled->transform().localScale(), Vector3(1, 1, 1));
    Screen::SetSize(1536, 2048);
    // The new screen has a ratio of 1.3333, so the 4:3 row of the default table now wins. Its z of
    // 0 is copied as it stands.
    scale->Apply();
    EXPECT_EQ(scaled->transform().localScale(), Vector3(0.9f, 0.9f, 0));
    scale->allData.clear();
    scale->Apply();
    EXPECT_EQ(scaled->transform().localScale(), Vector3(1, 1, 1)) << "an empty table gives (1, 1, 1)";
    EXPECT_EQ((KitScaleObject::Data{KitSize::Size_2732x2048_4x3, {0.9f, 0.9f, 0}}.ToString()),
              "Size_2732x2048_4x3: (0.90, 0.90, 0.00)");

    // A rectangle takes the anchored position, a plain object its local position; empty changes nothing.
    GameObject* rectObject = GameObject::CreateWith<platform::RectTransform>("Placed", &canvasObject->transform());
    auto* placedRect = rectObject->AddComponent<KitPositionObject>();
    placedRect->allData = {{KitSize::Size_2732x2048_4x3, {10, 20, 30}}};
    placedRect->Apply();
    // The cast holds because the object was created with a RectTransform.
    auto& rect = static_cast<platform::RectTransform&>(rectObject->transform());
    EXPECT_EQ(rect.anchoredPosition3D(), Vector3(10, 20, 30));
    GameObject* plain = GameObject::Create("Plain");
    auto* placedPlain = plain->AddComponent<KitPositionObject>();
    // A table with one row picks that row on whatever valid screen is set: here the 16:9 entry
    // applies on a 4:3 tablet.
    placedPlain->allData = {{KitSize::Size_1920x1080_16x9, {1, 2, 3}}};
    placedPlain->Apply();
    EXPECT_EQ(plain->transform().localPosition(), Vector3(1, 2, 3));
    placedPlain->allData.clear();
    // A position that is neither the origin nor the last applied value, so an unwanted write of
    // either would be seen. The scale component differs here: its empty table resets the scale.
    plain->transform().SetLocalPosition({7, 7, 7});
    placedPlain->Apply();
    EXPECT_EQ(plain->transform().localPosition(), Vector3(7, 7, 7));
}

TEST(KitAspectTables, ApplyAgainOnlyWhenTheRectangleChangesSize) {
    platform::Engine engine;
    Screen::SetSize(1080, 1920);
    GameObject* object = GameObject::CreateWith<platform::RectTransform>("Panel");
    auto& rect = static_cast<platform::RectTransform&>(object->transform());
    rect.SetSizeDelta({100, 100});
    auto* scale = object->AddComponent<KitScaleObject>();
    scale->allData = {{KitSize::Size_1920x1080_16x9, {2, 2, 1}}, {KitSize::Size_2732x2048_4x3, {3, 3, 1}}};
    // The table was replaced after the component had been added, so it has to be applied by hand
    // once.
    scale->Apply();
    engine.Tick();
    EXPECT_EQ(object->transform().localScale(), Vector3(2, 2, 1));

    // The screen turns into a tablet: nothing happens until the rectangle's size changes.
    Screen::SetSize(1536, 2048);
    engine.Tick();
    EXPECT_EQ(object->transform().localScale(), Vector3(2, 2, 1));
    // Only the width changes, from 100 to 120, and that is enough. The next tick applies the table
    // again, and 2048 / 1536 = 1.3333 selects the second row.
    rect.SetSizeDelta({120, 100});
    engine.Tick();
    EXPECT_EQ(object->transform().localScale(), Vector3(3, 3, 1));
}

}  // namespace
