// The card-treasures package slot and its reward view, on slots of the popup's own template.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "events/cards/ToolTipIAPBonusReward.h"
#include "platform/engine/GameObject.h"
#include "platform/services/store/ProductButton.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "shop/ButtonIAPSupport.h"
#include "shop/MetricoveButtonIAP.h"
#include "shop/deals/card_treasures/ui/BirthdayIap2PackageItem.h"
#include "shop/deals/card_treasures/ui/BirthdayIap2Popup.h"
#include "shop/deals/card_treasures/ui/BirthdayIap2RewardDisplayer.h"
#include "shop/deals/card_treasures/ui/CardTreasuresUiFixture.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

using namespace test;

class BirthdayIap2PackageItemTest : public CardTreasuresUiFixture {
  protected:
    // A slot of the popup template, out of its popup.
    BirthdayIap2PackageItem* Slot() {
        platform::GameObject* root = Make("Root");
        platform::GameObject* object = UiTemplate::Child(*root, "Package");
        auto* item = object->AddComponent<BirthdayIap2PackageItem>();
        BirthdayIap2RewardDisplayer* rewards = object->AddComponent<BirthdayIap2RewardDisplayer>();
        auto cell = [&](const char* name, platform::Ref<platform::GameObject>& cellObject,
                        platform::Ref<platform::Text>& text) {
            platform::Button* button = UiTemplate::ButtonChild(*object, name);
            cellObject = &button->gameObject();
            text = UiTemplate::TextChild(button->gameObject(), std::string("Txt") + name);
        };
        cell("Coins", rewards->coins, rewards->coinsText);
        cell("Silver", rewards->silverCard, rewards->silverCardText);
        cell("Gold", rewards->goldCard, rewards->goldCardText);
        tooltip = UiTemplate::Child(*root, "Tooltip")->AddComponent<ToolTipIAPBonusReward>();
        rewards->toolTipIAPBonusReward = tooltip;
        rewards->cardConfig = cardConfig;
        UiTemplate::TextChild(*object, "TxtDiscount");
        platform::Button* buy = UiTemplate::ButtonChild(*object, "BtnBuy");
        platform::Text* price = UiTemplate::TextChild(buy->gameObject(), "TxtPrice");
        buy->gameObject().AddComponent<platform::ProductButton>();
        buy->gameObject().AddComponent<MetricoveButtonIAP>();
        auto* support = buy->gameObject().AddComponent<ButtonIAPSupport>();
        support->enableCatalogPriceFallback = false;
        support->_txtPrice = price;
        return item;
    }
    static BirthdayIap2Package Package(std::string productId, float discount, std::vector<Reward> rewards) {
        return BirthdayIap2Package(std::move(productId), "$1.99", "ca2_cardtreasures_1", discount, rewards);
    }
    static bool Shown(const platform::Ref<platform::GameObject>& object) { return object && object->activeSelf(); }
    static std::string Text(const platform::Ref<platform::Text>& text) { return text ? text->text() : "<none>"; }

    ToolTipIAPBonusReward* tooltip = nullptr;
};

// Coins 100, CASilver 1, Coins 50: one coin cell of 150 and one silver cell of x1; kinds the package
// does not hold (and CABronze, which has no cell) stay hidden.
TEST_F(BirthdayIap2PackageItemTest, RewardsAreSummedPerKind) {
    BirthdayIap2PackageItem* item = Slot();
    const BirthdayIap2Package package =
        Package("puzzle.tanglory.mirthwind.ca_cardtreasures_cdf_1", 0,
                {{Reward::Type::Coins, 100}, {Reward::Type::CASilver, 1}, {Reward::Type::CABronze, 2},
                 {Reward::Type::Coins, 50}});
    item->Init(&package, IAPPlacement::home_popup);
    BirthdayIap2RewardDisplayer* rewards = item->rewardDisplayer.Get();
    ASSERT_NE(rewards, nullptr);
    EXPECT_TRUE(Shown(rewards->coins));
    EXPECT_EQ(Text(rewards->coinsText), "150");
    EXPECT_TRUE(Shown(rewards->silverCard));
    EXPECT_EQ(Text(rewards->silverCardText), "x1");
    EXPECT_FALSE(Shown(rewards->goldCard));
}

// The silver card opens the card-pack tooltip for its own kind; set up twice, one tap still opens it
// through exactly one callback; the coins are not a card pack and hold none.
TEST_F(BirthdayIap2PackageItemTest, CardPackTapOpensTheTooltipThroughOneCallback) {
    BirthdayIap2RewardDisplayer* rewards = Slot()->GetComponent<BirthdayIap2RewardDisplayer>();
    PackCardData silverPack;
    silverPack.type = CardPackType::Silver;
    silverPack.quantity = 3;
    cardConfig->packCardDatas.push_back(silverPack);
    const std::vector<Reward> list{{Reward::Type::Coins, 100}, {Reward::Type::CASilver, 1}};
    rewards->Setup(list);
    rewards->Setup(list);
    platform::Button* silver = rewards->silverCard->GetComponent<platform::Button>();
    EXPECT_EQ(silver->onClick.Count(), 1u);
    EXPECT_EQ(rewards->coins->GetComponent<platform::Button>()->onClick.Count(), 0u);
    EXPECT_EQ(rewards->BoundClickCount(), 1u);
    silver->Press();
    EXPECT_TRUE(tooltip->IsShowing());
    EXPECT_EQ(tooltip->PackType(), Reward::Type::CASilver);
    EXPECT_EQ(tooltip->Amount(), 1);

    // Without a card configuration no pack data is known: nothing opens.
    tooltip->Hide();
    rewards->cardConfig = nullptr;
    silver->Press();
    EXPECT_FALSE(tooltip->IsShowing());
}

TEST_F(BirthdayIap2PackageItemTest, DiscountShowsAtMostOneDecimal) {
    struct Case {
        float percent;
        const char* text;
    } cases[] = {{12.5f, "12.5%"}, {40.f, "40%"}, {0.f, ""}, {-5.f, ""}, {33.33f, "33.3%"}};
    BirthdayIap2PackageItem* item = Slot();
    for (const Case& c : cases) {
        const BirthdayIap2Package package = Package("puzzle.tanglory.mirthwind.ca_cardtreasures_cdf_1", c.percent, {});
        item->Init(&package, IAPPlacement::home_popup);
        EXPECT_EQ(Text(item->discountText), c.text) << c.percent;
    }
}

// A template without a reward view writes the rewards as text.
TEST_F(BirthdayIap2PackageItemTest, RewardTextWithoutARewardView) {
    EXPECT_EQ(BirthdayIap2PackageItem::FormatRewards({{Reward::Type::Coins, 100}, {Reward::Type::CASilver, 1}}),
              "100 Coins + x1 CASilver");
    EXPECT_EQ(BirthdayIap2PackageItem::FormatRewards({}), "");

    platform::GameObject* object = Make("Bare");
    auto* item = object->AddComponent<BirthdayIap2PackageItem>();
    platform::Text* reward = UiTemplate::TextChild(*object, "TxtRewardList");
    const BirthdayIap2Package package =
        Package("puzzle.tanglory.mirthwind.ca_cardtreasures_cdf_1", 0, {{Reward::Type::Coins, 100}, {Reward::Type::CASilver, 1}});
    item->Init(&package, IAPPlacement::home_popup);
    EXPECT_EQ(reward->text(), "100 Coins + x1 CASilver");
}

// The buy button takes the product and the tracking takes pack name and placement; the configured
// price shows until a catalogue brings this product (another product's answer changes nothing).
TEST_F(BirthdayIap2PackageItemTest, BindsTheProductAndShowsTheStorePriceOnceKnown) {
    BirthdayIap2PackageItem* item = Slot();
    const BirthdayIap2Package package = Package("puzzle.tanglory.mirthwind.ca_cardtreasures_cdf_1", 10, {});
    item->Init(&package, IAPPlacement::reach_level);
    EXPECT_EQ(item->iapButton->productId, "puzzle.tanglory.mirthwind.ca_cardtreasures_cdf_1");
    EXPECT_TRUE(item->iapButton->enabled());
    EXPECT_EQ(item->metricoveButton->PackName(), "ca2_cardtreasures_1");
    EXPECT_EQ(item->metricoveButton->placementType, IAPPlacement::reach_level);
    EXPECT_EQ(Text(item->priceFallbackText), "$1.99");
    EXPECT_TRUE(item->IsPendingPriceRefresh());

    IAPManager::ProductsFetched.Invoke({Product("puzzle.tanglory.mirthwind.ca_cardtreasures_cdf_2", "3,00 €")});
    EXPECT_EQ(Text(item->priceFallbackText), "$1.99");
    IAPManager::ProductsFetched.Invoke({Product("puzzle.tanglory.mirthwind.ca_cardtreasures_cdf_1", "1,79 €")});
    EXPECT_EQ(Text(item->priceFallbackText), "1,79 €");
    EXPECT_FALSE(item->IsPendingPriceRefresh());
}

// No product id: the configured price, nothing to buy (store button and blocker off); no package:
// the slot hides and awaits no price.
TEST_F(BirthdayIap2PackageItemTest, BlankProductCannotBeBoughtAndNoPackageHides) {
    BirthdayIap2PackageItem* item = Slot();
    const BirthdayIap2Package blank = Package("  ", 5, {{Reward::Type::Coins, 10}});
    item->Init(&blank, IAPPlacement::home_popup);
    EXPECT_EQ(item->iapButton->productId, "");
    EXPECT_FALSE(item->iapButton->enabled());
    EXPECT_FALSE(item->blockerButton->interactable());
    EXPECT_EQ(Text(item->priceFallbackText), "$1.99");
    EXPECT_FALSE(item->IsPendingPriceRefresh());

    item->Init(nullptr, IAPPlacement::home_popup);
    EXPECT_FALSE(item->gameObject().activeSelf());
    EXPECT_EQ(item->CurrentProductId(), "");
    EXPECT_FALSE(item->IsPendingPriceRefresh());
}

}  // namespace
