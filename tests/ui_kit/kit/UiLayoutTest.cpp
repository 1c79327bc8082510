#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "ui_kit/kit/UiLayout.h"
#include "ui_kit/kit/UiTemplate.h"

using platform::GameObject;
using platform::RectTransform;

namespace {

// A placement reaches exactly the object the transform's own search finds by the same path: the
// first live child of each name, none for a path that names nothing.
TEST(UiLayout, APlacementReachesWhatThePathFinds) {
    platform::Engine engine;
    GameObject* root = GameObject::CreateWith<RectTransform>("Root");
    GameObject* gone = UiTemplate::Child(*root, "Panel");  // destroyed: a later twin is the one found
    GameObject* panel = UiTemplate::Child(*root, "Panel");
    UiTemplate::Child(*panel, "Title");
    GameObject* deep = UiTemplate::Child(*UiTemplate::Child(*panel, "Body"), "ALongerNameThanAShortString");
    UiTemplate::Child(*root, "Title");  // a twin's name at another depth
    GameObject::Destroy(gone);

    const char* paths[] = {"Panel", "Panel/Title", "Panel/Body/ALongerNameThanAShortString", "Title",
                           "Panel/", "Missing", "Panel/Missing/Title", "Body"};
    for (const char* path : paths) {
        platform::Transform* expected = root->transform().Find(path);
        UiLayout::Apply(*root, {UiLayout::At(path, UiLayout::Center, {0, 0}, {321, 123})});
        if (expected) {
            EXPECT_EQ(UiTemplate::RectOf(expected->gameObject())->sizeDelta(), platform::Vector2(321, 123)) << path;
            UiTemplate::RectOf(expected->gameObject())->SetSizeDelta({0, 0});
        }
    }
    // Nothing but the found objects was placed.
    EXPECT_NE(UiTemplate::RectOf(*gone)->sizeDelta(), platform::Vector2(321, 123));
    EXPECT_EQ(root->transform().Find("Panel/Body/ALongerNameThanAShortString"), &deep->transform());
}

}  // namespace
