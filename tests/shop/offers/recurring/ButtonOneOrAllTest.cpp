// The one-or-all home button shows exactly the look of the id, and neither for an unknown id.
#include "shop/offers/recurring/ButtonOneOrAll.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "support/TempDir.h"

TEST(ButtonOneOrAll, OnlyLooksZeroAndOneShow) {
    test::TempDir data;
    platform::EngineOptions options;
    options.dataDir = data.path();
    // The engine is created before the first GameObject, and the local keeps it alive to the end
    // of the test.
    auto engine = std::make_unique<platform::Engine>(options);
    auto* button = platform::GameObject::Create("Button")->AddComponent<ButtonOneOrAll>();
    button->shoppingFever = platform::GameObject::Create("ShoppingFever");
    button->deluxeGiftBox = platform::GameObject::Create("DeluxeGiftBox");
    struct Case {
        int look;
        bool fever, deluxe;
    };
    // All four looks run on one button, so a row also checks that the look before it was cleared:
    // look 1 leaves deluxeGiftBox on, and look 2 must turn it off.
    for (const Case& c : {Case{0, true, false}, Case{1, false, true}, Case{2, false, false}, Case{-1, false, false}}) {
        SCOPED_TRACE(c.look);
        button->ShowLook(c.look);
        EXPECT_EQ(button->shoppingFever->activeSelf(), c.fever);
        EXPECT_EQ(button->deluxeGiftBox->activeSelf(), c.deluxe);
    }
}
