/*
 * Drives one animated reward cell through previews, single rewards, forced icons and chests, and
 * reads the result from its icon, amount label, button and booster pictures. The fixture wires the
 * cell while it is inactive, with starting positions and sizes that the layout checks calculate
 * from. Single rewards are laid out from that starting state each time, whereas chests shift the
 * icon from wherever it is. Sprite sizes and the pictures owned by features sit in shared tables,
 * which are filled before a case and emptied after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boot/wiring/Wiring.h"
#include "ui_kit/rewards/Reward.h"
#include "ui_kit/rewards/RewardPreview.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "events/cards/MoreCardPackManager.h"
#include "platform/engine/Debug.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/widgets/AnimatedResourceItem.h"
#include "ui_kit/widgets/ResourcesItem.h"
#include "ui_kit/widgets/RewardSprites.h"
#include "home/profile/ProfileConfig.h"
#include "player_data/record/ProfileTypes.h"

namespace {

using platform::GameObject;
using T = Reward::Type;

// The second reward is there to be ignored: a cell that took any but the first would show coins or
// the amount 5.
RewardPreview Single(T type, int32_t amount) {
    RewardPreview preview;
    preview.rewards = std::vector<Reward>{Reward(type, amount), Reward(T::Coins, 5)};
    return preview;
}

// Setting chestType is what makes this a chest. Its two rewards are kept as a list and neither is
// shown singly.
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
        // The pictures the features own, as the boot registers them.
        wiring::Cores();
        auto* root = GameObject::CreateWith<platform::RectTransform>("Cell");
        // Inactive while it is wired, so that the cell wakes at SetActive(true) below with its
        // references, sprites and starting layout already in place.
        root->SetActive(false);
        cell = root->AddComponent<AnimatedResourceItem>();
        auto* iconObject = GameObject::CreateWith<platform::RectTransform>("Icon", &root->transform());
        cell->iconImage = iconObject->AddComponent<platform::Image>();
        icon = iconObject->GetComponent<platform::RectTransform>();
        // This x and y are the base for the layout checks: single rewards keep the x of 3 but put
        // y at 0 or 25, while chests add their offset to both.
        icon->SetAnchoredPosition({3, 7});
        icon->SetSizeDelta({100, 80});
        auto* label = GameObject::CreateWith<platform::RectTransform>("Amount", &root->transform());
        cell->amountText = label->AddComponent<platform::Text>();
        text = label->GetComponent<platform::RectTransform>();
        // The label's y of -40 is the base of the height formula checked later. Its x of 10 is not
        // kept by a single reward, which sets 0 or 25.
        text->SetAnchoredPosition({10, -40});
        cell->coinsSprite = "coins";
        cell->moreCoinsSprite = "more_coins";
        cell->heartTimeSprite = "heart";
        cell->addSlotSprite = "add_slot";
        cell->cleanSprite = "clean";
        cell->magicBoxSprite = "magic";
        cell->optionalSprite = "token";
        cell->CCAGoldSprite = "pack_gold";
        cell->nightmareDoubleTokenSprite = "nightmare";
        // The list is in level order: Level2 shows the second entry and Level4 the fourth, so
        // reordering it changes the picture of a level.
        cell->chestSprites = {"chest1", "chest2", "chest3", "chest4", "chest5"};
        cell->chestPositionOffset = {5, -2};
        platform::SpriteCatalog::Register("big", {200, 150});
        auto* buttonObject = GameObject::CreateWith<platform::RectTransform>("Button", &root->transform());
        cell->button = buttonObject->AddComponent<platform::Button>();
        kit = buttonObject->AddComponent<KitButton>();
        for (auto* picture : {&cell->imageResource, &cell->hammerItem, &cell->broomItem, &cell->scissorsItem})
            *picture = GameObject::Create("Picture", &root->transform());
        root->SetActive(true);
    }
    // The sprite catalogue and the registered pictures are shared by the whole run. Clearing them
    // keeps one case from seeing sizes or entries left by another.
    void TearDown() override {
        platform::SpriteCatalog::Clear();
        wiring::UnwireCores();
    }
    std::string Sprite() const { return cell->iconImage->sprite(); }

    platform::Engine engine;
    AnimatedResourceItem* cell = nullptr;
    platform::RectTransform* icon = nullptr;
    platform::RectTransform* text = nullptr;
    KitButton* kit = nullptr;
};

// A single preview shows its first reward at the scale; a chest stands for all its rewards with no
// amount; a non-chest preview without rewards is refused and changes nothing.
TEST_F(ResourcesItemTest, SetShowsTheFirstRewardOrStandsForTheChest) {
    // The two flags come back as setNativeSize and isMoveUp, in that order, and the single factor
    // 0.8 is spread over all three axes.
    cell->Set(Single(T::MagicBox, 3), "recurring_1plus1", true, false, 0.8f);
    EXPECT_FALSE(cell->IsChest());
    ASSERT_TRUE(cell->HasShown());
    EXPECT_EQ(cell->GetShown().type, T::MagicBox);
    EXPECT_EQ(cell->GetShown().amount, 3);
    EXPECT_EQ(cell->GetShown().scale, (platform::Vector3{0.8f, 0.8f, 0.8f}));
    EXPECT_TRUE(cell->GetShown().setNativeSize);
    EXPECT_FALSE(cell->GetShown().isMoveUp);
    EXPECT_EQ(cell->EventId(), "recurring_1plus1");
    EXPECT_TRUE(cell->amountText->gameObject().activeSelf());

    cell->Set(Chest(ChestType::Level3), "starterpack_option");
    EXPECT_TRUE(cell->IsChest());
    EXPECT_FALSE(cell->HasShown());
    EXPECT_EQ(cell->Rewards().size(), 2u);
    EXPECT_FALSE(cell->amountText->gameObject().activeSelf());

    // chestType is left at its default, which does not count as a chest, so the empty list leaves
    // nothing to show. The refusal has to come before the event id is stored, as the old id is
    // still expected.
    RewardPreview empty;
    empty.rewards = std::vector<Reward>{};
    cell->Set(empty, "broken");
    EXPECT_TRUE(cell->IsChest()) << "the cell keeps what it showed";
    EXPECT_EQ(cell->EventId(), "starterpack_option");
}

// Exactly one picture shows: hammer, broom or scissors for the three boosters, the plain image for
// anything else; a chest preview leaves the choice as it was.
TEST_F(ResourcesItemTest, OneBoosterPictureShowsPerRewardType) {
    // The expected picture is named by a member pointer, so the loop can compare each of the four
    // slots with it and demand that exactly that one is active.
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
    // The row before was CAGold, which left the plain image showing. A chest must not touch that
    // choice, so the check depends on the order of the table.
    cell->SetActiveImageResource(Chest(ChestType::Level1));
    EXPECT_TRUE(cell->imageResource->activeSelf());
    EXPECT_FALSE(cell->scissorsItem->activeSelf());
}

// Taps reach the click action only while the cell is clickable; the button switch turns both the
// toolkit button and the kit button; the icon size is its local scale.
TEST_F(ResourcesItemTest, TapsActOnlyWhileClickableAndTheButtonSwitchTurnsBoth) {
    int clicks = 0;
    // The action is stored while the cell is not yet clickable. The first tap is dropped, not
    // saved up: after switching on, one more tap gives a count of 1 and not 2.
    cell->SetClickAction([&] { ++clicks; });
    cell->button->Press();
    EXPECT_EQ(clicks, 0);
    cell->SetClickable(true);
    cell->button->Press();
    EXPECT_EQ(clicks, 1);

    // The two buttons hold separate state, interactable on one and enabled on the other, so
    // switching only one would leave them disagreeing.
    cell->SetEnableButton(false);
    EXPECT_FALSE(cell->button->interactable());
    EXPECT_FALSE(kit->enabled());
    cell->SetEnableButton(true);
    EXPECT_TRUE(cell->button->interactable());
    EXPECT_TRUE(kit->enabled());

    // The size has two components, so the z of the scale ends at 0 and not at 1.
    cell->SetIconSize({1.5f, 0.5f});
    EXPECT_EQ(icon->localScale(), (platform::Vector3{1.5f, 0.5f, 0.f}));
}

// One cell shows reward after reward: every case runs twice on the same cell, after a reward that
// moves, resizes and rescales everything, and lands on the same layout each time.
TEST_F(ResourcesItemTest, SetSingleLaysOutFromTheTemplateEveryTime) {
    // Native size is looked up in this catalogue: the row that asks for it gets 60 by 40, while
    // rows that do not ask keep the starting 100 by 80.
    platform::SpriteCatalog::Register("coins", {60, 40});
    struct Case {
        T type;
        int32_t amount;
        bool moveUp, nativeSize, moreCoin, small;
        const char* sprite;  // empty: the sprite is left as it was
        const char* amountText;  // empty: hidden
        float textX, iconY, scale;
        platform::Vector2 size;
    };
    // The amount is written by type: plain for coins and stars, with an x for items, and as time
    // for timed rewards, where 90 becomes 1h30m and 30 becomes 30m. The small flag turns scale 1
    // into 0.9, moving up puts the icon at y 25, and the nightmare token shrinks the starting size
    // by 0.87, so 100 by 80 becomes 87 by 69.6.
    const Case cases[] = {
        {T::Coins, 120, false, false, true, false, "more_coins", "120", 0, 0, 1, {100, 80}},
        {T::Coins, 5, false, true, false, false, "coins", "5", 0, 0, 1, {60, 40}},
        {T::HeartTime, 90, false, false, false, false, "heart", "1h30m", 0, 0, 1, {100, 80}},
        {T::AddSlot, 2, false, false, false, false, "add_slot", "x2", 25, 0, 1, {100, 80}},
        {T::Clean, 3, false, false, false, true, "clean", "x3", 0, 0, 0.9f, {100, 80}},
        {T::MagicBox, 1, true, false, false, false, "magic", "x1", 25, 25, 1, {100, 80}},
        {T::Event, 4, false, false, false, false, "token", "x4", 0, 0, 1, {100, 80}},
        {T::CAGold, 1, false, false, false, false, "pack_gold", "x1", 0, 0, 1, {100, 80}},
        {T::NightmareDoubleToken, 30, false, false, false, false, "nightmare", "30m", 0, 0, 1, {87, 69.6f}},
        {T::Star, 7, false, false, false, false, "", "7", 0, 0, 1, {100, 80}},
        {T::Avatar, 99999, false, false, false, false, "", "", 0, 0, 1, {100, 80}},
    };
    for (const Case& c : cases) {
        // The second round would expose anything that adds up from call to call, such as an offset
        // or a factor applied to the previous result.
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + " round " + std::to_string(round));
            // Doubles the scale and asks for the raised, native-size and small layout, so that
            // whatever the next call fails to reset shows up in the checks.
            cell->SetSingle(T::NightmareDoubleToken, 1, 2.f, true, true, false, true);
            // A marker that no reward produces. Rows with an empty sprite expect to find it again,
            // which proves that the icon was not written.
            cell->iconImage->SetSprite("before");
            cell->SetSingle(c.type, c.amount, 1.f, c.moveUp, c.nativeSize, c.moreCoin, c.small);
            // Tests the first character of the expected name; an empty string means the marker
            // must still be there.
            EXPECT_EQ(Sprite(), *c.sprite ? c.sprite : "before");
            const bool shown = *c.amountText != '\0';
            EXPECT_EQ(cell->amountText->gameObject().activeSelf(), shown);
            if (shown) {
                EXPECT_EQ(cell->amountText->text(), c.amountText);
            }
            EXPECT_NEAR(icon->sizeDelta().x, c.size.x, 1e-3f);
            EXPECT_NEAR(icon->sizeDelta().y, c.size.y, 1e-3f);
            EXPECT_EQ(icon->anchoredPosition(), (platform::Vector2{3, c.iconY}));
            EXPECT_EQ(icon->localScale(), (platform::Vector3{c.scale, c.scale, c.scale}));
            EXPECT_NEAR(text->anchoredPosition().x, c.textX, 1e-4f);
            // The label follows the icon's height: 80 gives -40 + 4 - 5 = -41, 40 gives -43 and
            // 69.6 gives -41.52. It starts from -40 each time, never from the label's present
            // place.
            EXPECT_NEAR(text->anchoredPosition().y, -40 + c.size.y * 0.05f - 5, 1e-3f);
        }
    }
}

// A forced icon is kept through card-pack refreshes and the booster switch; without the mark the
// refresh shows the card pack's sprite again.
TEST_F(ResourcesItemTest, AForcedIconSurvivesRefreshes) {
    cell->SetSingle(T::CAGold, 1);
    // Changing the name alone shows nothing. The new sprite appears only if the event makes the
    // cell look it up again, which is how the case detects a refresh.
    cell->CCAGoldSprite = "pack_gold_new";
    MoreCardPackManager::EffectiveFlagChanged.Invoke(true);
    EXPECT_EQ(Sprite(), "pack_gold_new") << "the refresh runs";

    cell->ForceSetIcon("mine");
    cell->CCAGoldSprite = "pack_gold_newer";
    MoreCardPackManager::EffectiveFlagChanged.Invoke(false);
    // Switching the object off and on is a second way in which the cell could refresh its icon, so
    // the forced one has to survive that as well as the event.
    cell->gameObject().SetActive(false);
    cell->gameObject().SetActive(true);
    EXPECT_EQ(Sprite(), "mine");

    // A new single reward drops the earlier mark, so the override below has to set it again by
    // itself.
    cell->SetSingle(T::AddSlot, 1);
    cell->OverrideItem("override", 0);
    // AddSlot is one of the three booster types, so this switch concerns it. With the override in
    // place, no booster animation is active and the image stays enabled.
    cell->SetPlayBoosterAnimation(true);
    EXPECT_EQ(Sprite(), "override");
    EXPECT_EQ(cell->ActiveBoosterAnim(), nullptr);
    EXPECT_TRUE(cell->iconImage->enabled());
    EXPECT_FALSE(cell->amountText->gameObject().activeSelf()) << "an amount below 1 is hidden";
    cell->OverrideItem("override", 3);
    EXPECT_EQ(cell->amountText->text(), "x3");
    // The last argument hides the label even though 3 is an amount that would be shown.
    cell->OverrideItem("override", 3, false);
    EXPECT_FALSE(cell->amountText->gameObject().activeSelf());

    cell->SetSingle(T::CAGold, 1);
    EXPECT_FALSE(cell->IsForcedIcon()) << "a new single reward clears the mark";
}

// Chest levels pick their sprite and each SetChest adds the offset again; Custom leaves the icon;
// an avatar without a profile entry logs and keeps the icon.
TEST_F(ResourcesItemTest, ChestsAndMissingProfileEntries) {
    cell->Set(Chest(ChestType::Level2), "chain_offer");
    EXPECT_EQ(Sprite(), "chest2");
    cell->Set(Chest(ChestType::Level4), "chain_offer");
    EXPECT_EQ(Sprite(), "chest4");
    // The offset is added to the current place for each chest: (3, 7) becomes (8, 5) with Level2
    // and (13, 3) with Level4. A single reward lays the icon out afresh instead.
    EXPECT_EQ(icon->anchoredPosition(), (platform::Vector2{3 + 10, 7 - 4}));
    EXPECT_FALSE(cell->amountText->gameObject().activeSelf());

    // Custom still counts as a chest and stores its rewards; only the picture is left alone, so
    // the one from Level4 remains.
    cell->Set(Chest(ChestType::Custom), "chain_offer");
    EXPECT_EQ(Sprite(), "chest4");
    EXPECT_TRUE(cell->IsChest());
    EXPECT_EQ(cell->Rewards().size(), 2u);

    platform::ScopedLogCapture log;
    cell->iconImage->SetSprite("kept");
    // For an avatar the amount field carries the avatar type and not a quantity, which is why the
    // label stays hidden.
    cell->SetSingle(T::Avatar, static_cast<int32_t>(AvatarType::Bear));
    const ProfileConfig* profile = ProfileConfig::Instance();
    const AvatarReward* entry = profile ? profile->GetAvatarRewardByType(AvatarType::Bear) : nullptr;
    // Whether the profile configuration is loaded and has this entry depends on the data at hand,
    // so both outcomes are accepted. Without an entry, the error text must match and the marker
    // sprite must remain.
    if (entry) {
        EXPECT_EQ(Sprite(), entry->avatarSprite);
    } else {
        EXPECT_TRUE(log->Contains(platform::LogType::Error, "ProfileConfig thieu entry cho avatar Bear"));
        EXPECT_EQ(Sprite(), "kept");
    }
    EXPECT_FALSE(cell->amountText->gameObject().activeSelf());
}

// The pictures the features own come from their registered entries: with none registered the cell
// keeps its own picture, an entry's picture shows, and an entry that has none keeps the picture.
TEST_F(ResourcesItemTest, AFeaturesPictureComesFromItsRegisteredEntry) {
    // Removes what SetUp registered, so the lookup starts without an entry for this key and the
    // test can add its own.
    wiring::UnwireCores();
    const auto key = static_cast<int32_t>(T::RvTicket);
    ASSERT_EQ(RewardSprites::ByType().Find(key), nullptr);
    cell->iconImage->SetSprite("kept");
    cell->SetSingle(T::RvTicket, 2);
    EXPECT_EQ(Sprite(), "kept");

    // The callback captures this flag by reference, so the entry has to be removed before the case
    // ends; a later lookup would read a variable that no longer exists.
    bool has = true;
    // The callback writes a name and returns whether it counts. In the last call it writes
    // ticket_3 but returns false, and the cell must then ignore the text and keep its picture.
    RewardSprites::ByType().Add(key, [&has](int32_t amount, std::string& sprite) {
        sprite = "ticket_" + std::to_string(amount);
        return has;
    });
    cell->SetSingle(T::RvTicket, 2);
    EXPECT_EQ(Sprite(), "ticket_2");
    cell->iconImage->SetSprite("kept");
    has = false;
    cell->SetSingle(T::RvTicket, 3);
    EXPECT_EQ(Sprite(), "kept");
    // The key is freed before the regular entries are registered again, which gives TearDown the
    // state that SetUp created.
    RewardSprites::ByType().Remove(key);
    wiring::Cores();
}

}  // namespace
