// The purchase bonus's reward panel: the rows each stage shows, the discount text, the price before
// and after the store catalogue, the buy button held by a clock rollback, and the chest tooltip.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "events/cards/DynamicCardInforButton.h"
#include "events/cards/ToolTipIAPBonusReward.h"
#include "platform/services/store/ProductButton.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollSnap.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "shop/ButtonIAPSupport.h"
#include "shop/IAPManager.h"
#include "shop/MetricoveButtonIAP.h"
#include "shop/deals/purchase_bonus/ui/PurchaseBonusRewardDisplayer.h"
#include "shop/deals/purchase_bonus/ui/PurchaseBonusUiFixture.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/KitTooltipManager.h"
#include "ui_kit/widgets/AnimatedResourceItem.h"
#include "ui_kit/widgets/ResourcesItem.h"
#include "ui_kit/widgets/TooltipContainer.h"

namespace test {
namespace {

using Type = Reward::Type;

class PurchaseBonusRewardDisplayerTest : public PurchaseBonusUiFixture {
  protected:
    platform::GameObject* Child(platform::GameObject* parent, const std::string& name) {
        return platform::GameObject::Create(name, &parent->transform());
    }
    platform::Text* TextChild(platform::GameObject* parent, const std::string& name) {
        return Child(parent, name)->AddComponent<platform::Text>();
    }
    template <class Item>
    Item* ItemChild(platform::GameObject* parent, const std::string& name) {
        platform::GameObject* object = Child(parent, name);
        auto* item = object->AddComponent<Item>();
        item->amountText = TextChild(object, "Amount");
        return item;
    }

    // The panel template, built inactive and enabled for the set and tier (under `parent` when given).
    PurchaseBonusRewardDisplayer* MakePanel(int32_t tier, platform::GameObject* parent = nullptr) {
        platform::GameObject* root = parent ? Child(parent, "Panel") : Make("Panel");
        root->SetActive(false);
        auto* panel = root->AddComponent<PurchaseBonusRewardDisplayer>();
        panel->SetupReward(1, tier);
        panel->discountDisplayTxt = TextChild(root, "Discount");
        panel->coinsRewardDisplay = Child(root, "Coins");
        panel->coinsRewardTxt = TextChild(panel->coinsRewardDisplay.Get(), "Amount");
        panel->heartTimeRewardDisplay = Child(root, "Hearts");
        panel->heartTimeRewardTxt = TextChild(panel->heartTimeRewardDisplay.Get(), "Amount");
        panel->chestRewardDisplay = Child(root, "Chest");
        panel->chestRewardImg = Child(panel->chestRewardDisplay.Get(), "ChestImage")->AddComponent<platform::Image>();
        panel->chestInfoButton = Child(panel->chestRewardDisplay.Get(), "ChestInfo")->AddComponent<KitButton>();
        panel->cardIcon = ItemChild<ResourcesItem>(root, "Card");
        panel->scissorResourceItem = ItemChild<AnimatedResourceItem>(root, "Scissors");
        panel->hammerResourceItem = ItemChild<AnimatedResourceItem>(root, "Hammer");
        panel->cleanResourceItem = ItemChild<AnimatedResourceItem>(root, "Clean");
        platform::GameObject* buy = Child(root, "Buy");
        buy->AddComponent<platform::Button>();
        panel->purchaseButton = buy->AddComponent<platform::ProductButton>();
        panel->metricoveButtonIAP = buy->AddComponent<MetricoveButtonIAP>();
        auto* support = buy->AddComponent<ButtonIAPSupport>();
        support->enableCatalogPriceFallback = false;
        support->_txtPrice = TextChild(buy, "Price");
        support->_txtPrice->SetText("template price");
        root->SetActive(true);
        return panel;
    }
    static bool Shown(const platform::GameObject* object) { return object && object->activeSelf(); }
    template <class T>
    static bool Shown(const platform::Ref<T>& component) {
        return component && component->gameObject().activeSelf();
    }
    static std::string Price(const PurchaseBonusRewardDisplayer* panel) {
        return panel->purchaseButton->GetComponent<ButtonIAPSupport>()->_txtPrice->text();
    }
    static platform::StoreProduct Product(const std::string& id, const std::string& price) {
        platform::StoreProduct product;
        product.definition.id = id;
        product.hasMetadata = true;
        product.availableToPurchase = true;
        product.metadata.localizedPriceString = price;
        product.metadata.isoCurrencyCode = "EUR";
        return product;
    }
};

// What each stage shows: a chest hides the boosters although the stage holds one beside it, the
// discount is a whole per cent with halves to the even neighbour, and nothing positive shows
// nothing.
TEST_F(PurchaseBonusRewardDisplayerTest, EachStageShowsItsRowsAndDiscount) {
    struct Case {
        int32_t tier;
        const char* discount;
        const char* coins;  // nullptr: the coin row is hidden
        bool hearts, chest, card, boosters;
    };
    for (const Case& c : {
             Case{1, "12%", "500", true, false, false, true},
             Case{2, "14%", "100", false, true, false, false},
             Case{3, "0%", nullptr, false, false, true, false},
             Case{4, "", "10", false, false, false, false},
         }) {
        SCOPED_TRACE(c.tier);
        PurchaseBonusRewardDisplayer* panel = MakePanel(c.tier);
        EXPECT_EQ(panel->discountDisplayTxt->text(), c.discount);
        EXPECT_EQ(Shown(panel->coinsRewardDisplay.Get()), c.coins != nullptr);
        if (c.coins) {
            EXPECT_EQ(panel->coinsRewardTxt->text(), c.coins);
        }
        EXPECT_EQ(Shown(panel->heartTimeRewardDisplay.Get()), c.hearts);
        EXPECT_EQ(Shown(panel->chestRewardDisplay.Get()), c.chest);
        EXPECT_EQ(panel->chestRewardImg->enabled(), c.chest);
        EXPECT_EQ(Shown(panel->cardIcon), c.card);
        EXPECT_EQ(Shown(panel->scissorResourceItem), c.boosters);
        EXPECT_EQ(Shown(panel->hammerResourceItem), c.boosters);
        EXPECT_EQ(Shown(panel->cleanResourceItem), c.boosters);
        EXPECT_EQ(panel->CachedChestRewards().size(), c.chest ? 3u : 0u);
        if (c.hearts) {
            EXPECT_EQ(panel->heartTimeRewardTxt->text(), "1h30m");
        }
        platform::Object::DestroyImmediate(&panel->gameObject());
        objects.clear();
    }
}

// A rebuild for another stage forgets the old product; a stage without a product leaves the buy
// button's earlier id, and a set with no stage shows nothing at all.
TEST_F(PurchaseBonusRewardDisplayerTest, RebuildBindsTheStageProductAndPackName) {
    PurchaseBonusRewardDisplayer* panel = MakePanel(1);
    EXPECT_EQ(panel->purchaseButton->productId, "puzzle.tanglory.mirthwind.recurring_purchasebonus_2");
    EXPECT_EQ(panel->metricoveButtonIAP->PackName(), "purchase_bonus_1_1");

    panel->SetupReward(1, 4);
    panel->ForceRefresh();
    EXPECT_EQ(panel->CurrentProductId(), "");
    EXPECT_EQ(panel->purchaseButton->productId, "puzzle.tanglory.mirthwind.recurring_purchasebonus_2");

    panel->SetupReward(1, 9);
    panel->ForceRefresh();
    EXPECT_FALSE(Shown(panel->coinsRewardDisplay.Get()));
    EXPECT_EQ(panel->discountDisplayTxt->text(), "");
}

// Before the catalogue the table's default price shows; a catalogue without the product, or with
// another one, leaves it; the product's own entry writes the store's price once.
TEST_F(PurchaseBonusRewardDisplayerTest, DefaultPriceUntilTheCatalogueBringsTheSameProduct) {
    PurchaseBonusRewardDisplayer* panel = MakePanel(2);
    EXPECT_EQ(Price(panel), "$8.99");
    EXPECT_TRUE(panel->IsPendingPriceRefresh());

    IAPManager::ProductsFetched.Invoke({Product("puzzle.tanglory.mirthwind.recurring_purchasebonus_2", "2,00 €")});
    EXPECT_EQ(Price(panel), "$8.99");
    EXPECT_TRUE(panel->IsPendingPriceRefresh());

    IAPManager::ProductsFetched.Invoke({Product("puzzle.tanglory.mirthwind.recurring_purchasebonus_3", "9,49 €")});
    EXPECT_EQ(Price(panel), "9,49 €");
    EXPECT_FALSE(panel->IsPendingPriceRefresh());

    // Not pending any more: a later catalogue does not rewrite it.
    IAPManager::ProductsFetched.Invoke({Product("puzzle.tanglory.mirthwind.recurring_purchasebonus_3", "1,00 €")});
    EXPECT_EQ(Price(panel), "9,49 €");

    // A disabled panel listens to nothing.
    panel->gameObject().SetActive(false);
    EXPECT_FALSE(panel->IsPendingPriceRefresh());
    EXPECT_EQ(panel->CurrentProductId(), "");
}

// Device clock behind the last valid login: the next manager tick switches the buy button off (a
// tap buys nothing and explains why); back on the valid clock the next tick switches it on.
TEST_F(PurchaseBonusRewardDisplayerTest, ClockRollbackPausesTheBuyButtonOnTheNextTick) {
    StartPack(TimeSpan::FromHours(1));
    PurchaseBonusRewardDisplayer* panel = MakePanel(1);
    platform::ProductButton* buy = panel->purchaseButton.Get();
    EXPECT_TRUE(buy->enabled());
    EXPECT_TRUE(buy->purchaseOnClick);

    MoveClock(-TimeSpan::FromSeconds(10));
    EXPECT_TRUE(buy->enabled()) << "nothing changes before the tick";
    manager->OnTimerTickAction.Invoke();
    EXPECT_FALSE(buy->enabled());
    EXPECT_FALSE(buy->purchaseOnClick) << "a switched-off store button must not buy on the tap";
    EXPECT_TRUE(PurchaseBonusRewardDisplayer::IsPausedByClockRollback());
    panel->OnPurchaseButtonClicked();
    const std::string mismatch = localization.GetTranslation(PurchaseBonusRewardDisplayer::MismatchTerm);
    ASSERT_FALSE(KitTooltipManager::Shown().empty());
    EXPECT_EQ(KitTooltipManager::Shown().back(), mismatch);

    MoveClock(TimeSpan::FromSeconds(10));
    manager->OnSessionEndAction.Invoke(PurchaseBonusEndReason::Expired);
    EXPECT_TRUE(buy->enabled());
    EXPECT_TRUE(buy->purchaseOnClick);
    const size_t shown = KitTooltipManager::Shown().size();
    panel->OnPurchaseButtonClicked();
    EXPECT_EQ(KitTooltipManager::Shown().size(), shown);
}

// The chest tooltip's order: types outside the list first, then AddSlot, MagicBox, Clean; ties by
// amount, then event id; equal rewards keep their order.
TEST_F(PurchaseBonusRewardDisplayerTest, ChestRewardsSortByTypeOrderAmountAndEventId) {
    std::vector<Reward> rewards{{Type::Clean, 1},  {Type::MagicBox, 2}, {Type::AddSlot, 3}, {Type::Coins, 100},
                                {Type::AddSlot, 1}, {Type::Coins, 100, "b"}, {Type::Coins, 100, "a"}};
    std::stable_sort(rewards.begin(), rewards.end(), CustomRewardComparer{});
    const std::vector<Reward> expected{{Type::Coins, 100}, {Type::Coins, 100, "a"}, {Type::Coins, 100, "b"},
                                       {Type::AddSlot, 1}, {Type::AddSlot, 3},      {Type::MagicBox, 2},
                                       {Type::Clean, 1}};
    ASSERT_EQ(rewards.size(), expected.size());
    for (size_t i = 0; i < rewards.size(); ++i) {
        EXPECT_EQ(rewards[i].type, expected[i].type) << i;
        EXPECT_EQ(rewards[i].amount, expected[i].amount) << i;
        EXPECT_EQ(rewards[i].eventId, expected[i].eventId) << i;
    }
}

// The chest's info button opens the shared tooltip at the chest picture; paging the carousel
// around the panel closes it and the card-pack tooltip of the panel's card button.
TEST_F(PurchaseBonusRewardDisplayerTest, PagingTheCarouselClosesTheTooltips) {
    platform::GameObject* carousel = Make("Carousel");
    auto* snap = carousel->AddComponent<platform::ScrollSnap>();
    PurchaseBonusRewardDisplayer* panel = MakePanel(2, carousel);
    platform::GameObject* cardButton = Child(&panel->gameObject(), "CardInfo");
    cardButton->SetActive(false);
    auto* cardTooltip = Child(carousel, "CardTooltip")->AddComponent<ToolTipIAPBonusReward>();
    cardButton->AddComponent<DynamicCardInforButton>()->toolTipIAPBonusReward = cardTooltip;
    cardTooltip->ShowForChainOffer({0, 0, 0}, Type::CAGold, 1, true);

    panel->chestInfoButton->OnClicked.Invoke();
    ASSERT_TRUE(TooltipContainer::IsShowing());
    EXPECT_EQ(TooltipContainer::CurrentAnchor(), &panel->chestRewardImg->gameObject());
    EXPECT_TRUE(panel->IsShowingTooltipHere());

    snap->onPageChanging.Invoke(1, 0);
    EXPECT_FALSE(TooltipContainer::IsShowing());
    EXPECT_FALSE(panel->IsShowingTooltipHere());
    EXPECT_FALSE(cardTooltip->IsShowing());
}

}  // namespace
}  // namespace test
