/*
 * Checks that the strike line's width is the label's text width plus a fixed margin, stops at a
 * cap and leaves the height alone.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shop/StrikeThroughResizer.h"

using platform::GameObject;
using platform::RectTransform;

TEST(StrikeThroughResizer, FitsTheLineToTheTextUpToTheCap) {
    platform::Engine engine;
    GameObject* go = GameObject::CreateWith<RectTransform>("discount");
    auto* label = go->AddComponent<platform::Text>();
    label->SetFontSize(20);  // 10 units a character
    label->SetEnableWordWrapping(false);
    auto* line = static_cast<RectTransform*>(&GameObject::CreateWith<RectTransform>("strike")->transform());
    line->SetSizeDelta({5, 4});
    auto* resizer = go->AddComponent<StrikeThroughResizer>();

    // Both references are still unset, so the call has to return early and leave the width at 5.
    resizer->Resize();  // no label or line yet: nothing
    EXPECT_FLOAT_EQ(line->rect().width, 5);

    resizer->targetText = label;
    resizer->strikeImage = line;
    struct Case {
        const char* text;
        float width;
    };
    // With 30 added to the text: 10 characters give 100 + 30 = 130, empty text leaves 30, and 29
    // characters would give 320 but stop at 300.
    const Case cases[] = {{"0123456789", 130}, {"", 30}, {"01234567890123456789012345678", 300}};
    for (const Case& c : cases) {
        label->SetText(c.text);
        resizer->Resize();
        EXPECT_FLOAT_EQ(line->rect().width, c.width) << c.text;
        EXPECT_FLOAT_EQ(line->rect().height, 4);
    }
}
