#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "events/Reward.h"
#include "events/RewardPreview.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/widgets/AnimatedResourceItem.h"
#include "ui_kit/widgets/ResourcesItem.h"

namespace {

using platform::GameObject;
using T = Reward::Type;

RewardPreview Single(T type, int32_t amount) {
    RewardPreview preview;
    preview.rewards = std::vector<Reward>{Reward(type, amount), Reward(T::Coins, 5)};
    return preview;
}

RewardPreview Chest(ChestType chest) {
    RewardPreview preview;
    preview.chestType = chest;
    preview.rewards = std::vector<Reward>{Reward(T::Coins, 100), Reward(T::Clean, 1)};
    return preview;
}

// One animated cell with its icon, amount label, button and the four booster pictures.
class ResourcesItemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto* root = GameObject::CreateWith<platform::RectTransform>("Cell");
        root->SetActive(false);
        cell = root->AddComponent<AnimatedResourceItem>();
        cell->iconRectTransform = GameObject::CreateWith<platform::RectTransform>("Icon", &root->transform())
                                      ->GetComponent<platform::RectTransform>();
        auto* label = GameObject::CreateWith<platform::RectTransform>("Amount", &root->transform());
        cell->amountText = label->AddComponent<platform::Text>();
        auto* buttonObject = GameObject::CreateWith<platform::RectTransform>("Button", &root->transform());
        cell->button = buttonObject->AddComponent<platform::Button>();
        kit = buttonObject->AddComponent<KitButton>();
        for (auto* picture : {&cell->imageResource, &cell->hammerItem, &cell->broomItem, &cell->scissorsItem})
            *picture = GameObject::Create("Picture", &root->transform());
        root->SetActive(true);
    }

    platform::Engine engine;
    AnimatedResourceItem* cell = nullptr;
    KitButton* kit = nullptr;
};

// A single preview shows its first reward at the scale; a chest stands for all its rewards with no
// amount; a non-chest preview without rewards is refused and changes nothing.
TEST_F(ResourcesItemTest, SetShowsTheFirstRewardOrStandsForTheChest) {
    cell->Set(Single(T::MagicBox, 3), "recurring_1plus1", true, false, 0.8f);
    EXPECT_FALSE(cell->IsChest());
    ASSERT_TRUE(cell->HasShown());
    EXPECT_EQ(cell->GetShown().type, T::MagicBox);
    EXPECT_EQ(cell->GetShown().amount, 3);
    EXPECT_FLOAT_EQ(cell->GetShown().iconScale, 0.8f);
    EXPECT_TRUE(cell->GetShown().setNativeSize);
    EXPECT_FALSE(cell->GetShown().isMoveUp);
    EXPECT_EQ(cell->EventId(), "recurring_1plus1");
    EXPECT_TRUE(cell->amountText->gameObject().activeSelf());

    cell->Set(Chest(ChestType::Level3), "starterpack_option");
    EXPECT_TRUE(cell->IsChest());
    EXPECT_FALSE(cell->HasShown());
    EXPECT_EQ(cell->Rewards().size(), 2u);
    EXPECT_FALSE(cell->amountText->gameObject().activeSelf());

    RewardPreview empty;
    empty.rewards = std::vector<Reward>{};
    cell->Set(empty, "broken");
    EXPECT_TRUE(cell->IsChest()) << "the cell keeps what it showed";
    EXPECT_EQ(cell->EventId(), "starterpack_option");
}

// Exactly one picture shows: hammer, broom or scissors for the three boosters, the plain image for
// anything else; a chest preview leaves the choice as it was.
TEST_F(ResourcesItemTest, OneBoosterPictureShowsPerRewardType) {
    struct Case {
        T type;
        platform::Ref<GameObject> AnimatedResourceItem::*shown;
    };
    const Case cases[] = {{T::AddSlot, &AnimatedResourceItem::hammerItem},
                          {T::Clean, &AnimatedResourceItem::broomItem},
                          {T::MagicBox, &AnimatedResourceItem::scissorsItem},
                          {T::Coins, &AnimatedResourceItem::imageResource},
                          {T::CAGold, &AnimatedResourceItem::imageResource}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        cell->SetActiveImageResource(Single(c.type, 1));
        for (auto member : {&AnimatedResourceItem::imageResource, &AnimatedResourceItem::hammerItem,
                            &AnimatedResourceItem::broomItem, &AnimatedResourceItem::scissorsItem})
            EXPECT_EQ((cell->*member)->activeSelf(), member == c.shown);
    }
    cell->SetActiveImageResource(Chest(ChestType::Level1));
    EXPECT_TRUE(cell->imageResource->activeSelf());
    EXPECT_FALSE(cell->scissorsItem->activeSelf());
}

// Taps reach the click action only while the cell is clickable; the button switch turns both the
// toolkit button and the kit button; the icon size is its local scale.
TEST_F(ResourcesItemTest, TapsActOnlyWhileClickableAndTheButtonSwitchTurnsBoth) {
    int clicks = 0;
    cell->SetClickAction([&] { ++clicks; });
    cell->button->Press();
    EXPECT_EQ(clicks, 0);
    cell->SetClickable(true);
    cell->button->Press();
    EXPECT_EQ(clicks, 1);

    cell->SetEnableButton(false);
    EXPECT_FALSE(cell->button->interactable());
    EXPECT_FALSE(kit->enabled());
    cell->SetEnableButton(true);
    EXPECT_TRUE(cell->button->interactable());
    EXPECT_TRUE(kit->enabled());

    cell->SetIconSize({1.5f, 0.5f});
    EXPECT_EQ(cell->iconRectTransform->localScale(), (platform::Vector3{1.5f, 0.5f, 0.f}));
}

}  // namespace
