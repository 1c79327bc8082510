// The star chest bought from the star count popup: the price against the balance, the placement
// the grant carries, the spend and the grant saved in one transaction, the rewards preview's
// columns and the chest popup's cells; the shared reward cell and its hovering.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "events/cards/CardConfig.h"
#include "events/cards/ui/CardStarChestPopup.h"
#include "events/cards/ui/HoveringItem.h"
#include "events/cards/ui/PanelBuyStarChest.h"
#include "events/cards/ui/RewardItem.h"
#include "events/cards/ui/StarChestRewardPopup.h"
#include "framework/events/GameConst.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/KitTooltipManager.h"
#include "ui_kit/widgets/ResourcesItem.h"
#include "ui_kit/widgets/TooltipContainer.h"
#include "ui_kit/kit/UiTemplate.h"
#include "../CardsFixture.h"

namespace cards_test {
namespace {

// Bronze 50 stars (coins, a Bronze pack), Silver 150 (5 rewards), Gold 300 (4 rewards).
const char* ChestAlbum = R"({
  "isCardEventEnabled": true,
  "cardRarityConfigs": [{"type": 0, "starCard": 1, "starDuplicate": 1}],
  "packCardDatas": [{"type": 0, "quantity": 2}, {"type": 4, "quantity": 3}, {"type": 8, "quantity": 5}],
  "starChestData": {"starChestDatas": [
    {"starRequire": 50, "type": 0, "rewards": [{"type": 0, "amount": 100}, {"type": 16, "amount": 1}]},
    {"starRequire": 150, "type": 1, "rewards": [{"type": 0, "amount": 300}, {"type": 13, "amount": 1}, {"type": 2, "amount": 1},
                                                {"type": 3, "amount": 1}, {"type": 1, "amount": 30}]},
    {"starRequire": 300, "type": 2, "rewards": [{"type": 0, "amount": 600}, {"type": 19, "amount": 1}, {"type": 1, "amount": 60},
                                                {"type": 4, "amount": 2}]}]},
  "cardCollectionAlbum": {
    "guid": "col",
    "rewardCardAlbumSpriteData": [{"type": 0, "sprite": "ic_coin"}, {"type": 16, "sprite": "ic_bronze"},
                                  {"type": 19, "sprite": "ic_gold"}, {"type": 1, "sprite": "ic_heart"},
                                  {"type": 4, "sprite": "ic_basket"}],
    "cardAlbums": [{"guid": "s1", "cardUnitDatas": [{"guid": "c11"}, {"guid": "c12"}]}]
  }
})";

// Fixture for the star chest tests: each one runs on the album above, with a frame manager to hold
// the popups and its own English localization manager. Tests drive the popups through their
// buttons and read the result back from the game state, the frame manager and the tooltip
// singletons.
class StarChestTest : public CardsFixture {
  protected:
    void SetUp() override {
        CardsFixture::SetUp();
        WriteConfig(ChestAlbum);
        ASSERT_NE(CardConfig::Config(), nullptr);
        // ChestPopup() and the popups' opening go through FrameManager::Instance(), so a manager
        // must exist in the scene before any test opens a frame.
        platform::GameObject::CreateWith<platform::RectTransform>("Popups")->AddComponent<FrameManager>();
        KitTooltipManager::ResetForTests();
        // The shipped tables, so the texts read as the player reads them.
        ASSERT_GT(language.LoadFrom(platform::Resources::DefaultRoot() / "Localization"), 0u);
        // The current manager is kept so TearDown can put it back; the replacement is a member of
        // this fixture and dies with it.
        previous = &platform::LocalizationManager::Instance();
        platform::LocalizationManager::SetInstance(&language);
        language.SetCurrentLanguage("English");
        engine->Tick();
    }
    // The localization instance is restored first, while `language` is still alive. The tooltip
    // state is static and would otherwise carry a shown message or a container into the next test.
    void TearDown() override {
        platform::LocalizationManager::SetInstance(previous);
        KitTooltipManager::ResetForTests();
        TooltipContainer::ResetForTests();
        CardsFixture::TearDown();
    }
    // Writes the balance straight into the field, so no star change goes through AddCardStar, then
    // opens the popup and runs one frame. The balance must be set before Open, and a second call
    // in the same test starts from a new balance.
    CardStarChestPopup* OpenStars(int stars) {
        Game().star = stars;
        CardStarChestPopup* popup = CardStarChestPopup::Open();
        engine->Tick();
        return popup;
    }
    // The chest type's numeric value is the index into the panels, so the popup has to keep its
    // panels in enum order: Bronze 0, Silver 1, Gold 2.
    PanelBuyStarChest* Panel(CardStarChestPopup& popup, StarChestType type) {
        return popup.panels[static_cast<size_t>(type)].Get();
    }
    // Null while no chest popup is showing, which is how a refused purchase is told from a
    // completed one.
    StarChestRewardPopup* ChestPopup() {
        return FrameManager::Instance()->CheckShowingFrame<StarChestRewardPopup>();
    }
    // Packs of this type granted but not opened yet; a chest's pack reward shows up here as one
    // more.
    int Waiting(CardPackType type) { return Config().GetPackCardData(type)->GetQuantityCardPackWaitOpen(); }

    platform::LocalizationManager language;
    platform::LocalizationManager* previous = nullptr;
};

// One purchase attempt: the chest and the balance going in, then what must hold afterwards.
// `coinsGained` is a difference, not a total, and `placement` is the claim place expected after
// the click, "before" when nothing may change.
struct BuyCase {
    StarChestType chest;
    int stars;
    bool bought;
    int starsLeft;
    int coinsGained;
    const char* placement;
};

class StarChestBuy : public StarChestTest, public ::testing::WithParamInterface<BuyCase> {};

// Clicks the buy button with a given balance and checks both outcomes: a refusal leaves stars,
// coins, packs and placement alone and shows a tooltip, a purchase changes them together and opens
// the chest popup.
TEST_P(StarChestBuy, PaysThePriceOrChangesNothing) {
    const BuyCase c = GetParam();
    CardStarChestPopup* stars = OpenStars(c.stars);
    ASSERT_NE(stars, nullptr);
    // A marker value: if it survives the click, the purchase never reached the step that sets the
    // placement.
    Game().SetPlaceClaimCardPack("before");
    // Coins and packs are read before the click and compared as differences, so the test doesn't
    // depend on what the fixture's save starts with.
    const int coins = Game().coin;
    const int bronze = Waiting(CardPackType::Bronze), gold = Waiting(CardPackType::Gold);
    Panel(*stars, c.chest)->btnBuy->OnClicked.Invoke();
    engine->Tick();
    EXPECT_EQ(Game().Star(), c.starsLeft);
    EXPECT_EQ(Game().coin - coins, c.coinsGained);
    EXPECT_EQ(Game().PlaceClaimCardPack(), c.placement);
    // A refusal must also leave the star popup open, so the player can still pick a cheaper chest.
    if (!c.bought) {
        EXPECT_EQ(KitTooltipManager::Shown(), std::vector<std::string>{"Not enough stars! Duplicate cards give you more."});
        EXPECT_EQ(Waiting(CardPackType::Bronze), bronze);
        EXPECT_EQ(ChestPopup(), nullptr);
        EXPECT_TRUE(stars->gameObject().activeSelf());
        return;
    }
    EXPECT_TRUE(KitTooltipManager::Shown().empty());
    // The pack reward differs by chest: the bronze one holds a Bronze pack, the gold one a Gold
    // pack. Everything that isn't Bronze is checked as Gold here, so a Silver case would need a
    // branch of its own.
    if (c.chest == StarChestType::Bronze) {
        EXPECT_EQ(Waiting(CardPackType::Bronze), bronze + 1);
    } else {
        EXPECT_EQ(Waiting(CardPackType::Gold), gold + 1);
    }
    StarChestRewardPopup* chest = ChestPopup();
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(chest->TypeChest(), c.chest);
}

// Each price is tried one star short and exactly met, so the comparison must be "at least". The 80
// star case proves that only the price is taken: 80 - 50 leaves 30.
INSTANTIATE_TEST_SUITE_P(
    Balances, StarChestBuy,
    ::testing::Values(BuyCase{StarChestType::Bronze, 49, false, 49, 0, "before"},
                      BuyCase{StarChestType::Bronze, 0, false, 0, 0, "before"},
                      BuyCase{StarChestType::Bronze, 50, true, 0, 100, "Chest_Bronze"},
                      BuyCase{StarChestType::Bronze, 80, true, 30, 100, "Chest_Bronze"},
                      BuyCase{StarChestType::Gold, 299, false, 299, 0, "before"},
                      BuyCase{StarChestType::Gold, 300, true, 0, 600, "Chest_Gold"}));

// Listens to the star change raised by the purchase and asks, at that very moment, whether the
// reward transaction is open.
TEST_F(StarChestTest, TheSpendAndTheGrantAreOneTransaction) {
    CardStarChestPopup* stars = OpenStars(60);
    bool spentInside = false;
    // Additions are ignored, so only the spend can set the flag. The delegate captures a local by
    // reference and is therefore removed before the test ends.
    platform::Delegate<ChangeStarArgs> watch([&](ChangeStarArgs args) {
        if (!args.IsAddition) spentInside = GameData::Instance()->IsRewardTransactionOpen();
    });
    GameConst::OnChangeStar.Add(watch);
    Panel(*stars, StarChestType::Bronze)->btnBuy->OnClicked.Invoke();
    GameConst::OnChangeStar.Remove(watch);
    EXPECT_TRUE(spentInside) << "the stars must not be saved spent before the chest is granted";
    EXPECT_FALSE(GameData::Instance()->IsRewardTransactionOpen());
    // The bronze price is 50, so 60 - 50 leaves 10.
    EXPECT_EQ(Game().Star(), 10);
}

// The panel has two price labels and shows one of them: `txtStarRequire` while the balance is too
// small, `txtStarRequireActive` once it is enough. 49 and 50 sit on either side of the bronze
// price.
TEST_F(StarChestTest, PriceTextAndLookFollowTheBalance) {
    CardStarChestPopup* stars = OpenStars(49);
    PanelBuyStarChest* bronze = Panel(*stars, StarChestType::Bronze);
    EXPECT_EQ(bronze->txtStarRequire->text(), "50");
    EXPECT_TRUE(bronze->txtStarRequire->gameObject().activeSelf());
    EXPECT_FALSE(bronze->txtStarRequireActive->gameObject().activeSelf());
    EXPECT_EQ(bronze->btnBuy->gameObject().GetComponent<platform::Image>()->material(), bronze->disableMat);
    EXPECT_EQ(stars->txtCurrentStar->text(), "49");
    // One more star arrives while the popup shows: both redraw (the count at the end of the frame).
    Game().AddCardStar(1, "test", "test");
    // No tick has run since the star was added, so the panel must have redrawn inside
    // AddCardStar's own notification.
    EXPECT_TRUE(bronze->txtStarRequireActive->gameObject().activeSelf());
    EXPECT_FALSE(bronze->txtStarRequire->gameObject().activeSelf());
    EXPECT_EQ(bronze->btnBuy->gameObject().GetComponent<platform::Image>()->material(), "");
    engine->Tick();
    EXPECT_EQ(stars->txtCurrentStar->text(), "50");
}

// Buys the gold chest, checks cell order, slots and closing, then buys a bronze chest through the
// same popup object to catch leftovers.
TEST_F(StarChestTest, ChestPopupShowsTheRewardsHighestTypeFirstAndClosesOnce) {
    CardStarChestPopup* stars = OpenStars(300);
    Panel(*stars, StarChestType::Gold)->btnBuy->OnClicked.Invoke();
    StarChestRewardPopup* chest = ChestPopup();
    ASSERT_NE(chest, nullptr);
    // The popup opens over some frames; IsOpenDone has to hold before its buttons are pressed
    // below.
    engine->RunSeconds(0.1f);
    ASSERT_TRUE(chest->IsOpenDone());
    std::vector<Reward::Type> order;
    for (RewardItem* cell : chest->Shown()) {
        order.push_back(cell->Type());
        EXPECT_TRUE(cell->gameObject().activeSelf());
        EXPECT_TRUE(cell->gameObject().GetComponent<HoveringItem>()->IsHovering());
    }
    // The config lists types 0, 19, 1, 4; sorted from the highest they read 19, 4, 1, 0, which are
    // these four.
    EXPECT_EQ(order, (std::vector<Reward::Type>{Reward::Type::CAGold, Reward::Type::MagicBox, Reward::Type::HeartTime,
                                                Reward::Type::Coins}));
    // Slot i of the gold row holds the i-th shown cell.
    const auto& slots = chest->dataPos[2].listPos;
    for (size_t i = 0; i < chest->Shown().size() && i < slots.size(); ++i)
        EXPECT_FLOAT_EQ(chest->Shown()[i]->transform().position().x, slots[i]->position().x);
    int unused = 0;
    // The popup owns a fixed pool of CellCount cells; those beyond the chest's four rewards must
    // be switched off, not left with old content.
    for (auto& cell : chest->rewardItems) unused += cell->gameObject().activeSelf() ? 0 : 1;
    EXPECT_EQ(unused, StarChestRewardPopup::CellCount - 4);

    // Two clicks in the same frame stand for an impatient double tap; the second must do no harm
    // while the popup is closing.
    chest->btnContinue1->OnClicked.Invoke();
    chest->btnContinue1->OnClicked.Invoke();
    engine->RunSeconds(1.f);
    EXPECT_FALSE(chest->gameObject().activeSelf());
    EXPECT_FALSE(stars->gameObject().activeSelf()) << "the purchase's close hides the star count popup";

    // The cached popup shows the next chest's cells only.
    stars = OpenStars(50);
    Panel(*stars, StarChestType::Bronze)->btnBuy->OnClicked.Invoke();
    engine->RunSeconds(0.1f);
    // The same pointer proves that the popup was reused, so the two bronze rewards are shown by
    // cells that held four gold ones before.
    EXPECT_EQ(ChestPopup(), chest);
    EXPECT_EQ(chest->Shown().size(), 2u);
}

// Counts the active cells of a row; null entries in `objects` count as nothing.
int CellsInRow(const TooltipContainer::ResourceItemObject& row) {
    int shown = 0;
    for (const auto& cell : row.objects) shown += cell && cell->gameObject().activeSelf() ? 1 : 0;
    return shown;
}

// Runs with no stars at all, since the preview doesn't depend on the balance. Four rewards give 2
// by 2, five give rows of at most three, and two rewards fill a single row of two.
TEST_F(StarChestTest, PreviewPutsFourRewardsInTwoColumnsOthersInThree) {
    CardStarChestPopup* stars = OpenStars(0);
    struct Case {
        StarChestType chest;
        int widest;
    };
    for (const Case c : {Case{StarChestType::Gold, 2}, Case{StarChestType::Silver, 3}, Case{StarChestType::Bronze, 2}}) {
        // A fresh container for each chest keeps the rows of the previous preview out of the
        // count.
        TooltipContainer::ResetForTests();
        Panel(*stars, c.chest)->btnShowRewardInfo->OnClicked.Invoke();
        TooltipContainer* tooltip = TooltipContainer::Instance();
        ASSERT_NE(tooltip, nullptr);
        int widest = 0;
        for (const auto& row : tooltip->Rows())
            if (row.layout && row.layout->gameObject().activeSelf()) widest = std::max(widest, CellsInRow(row));
        EXPECT_EQ(widest, c.widest) << "chest " << static_cast<int>(c.chest);
    }
}

// A reward as the cell receives it, with the text, its visibility and the icon scale expected for
// that kind.
struct CellCase {
    Reward::Type type;
    int value;
    const char* text;
    bool textShown;
    float scale;
};

class RewardCell : public CardsFixture, public ::testing::WithParamInterface<CellCase> {};

// Initialises one cell twice, as a reused cell would be, and checks that the second reward fully
// replaces the first.
TEST_P(RewardCell, TextAndSizeByKind) {
    const CellCase c = GetParam();
    platform::GameObject* root = platform::GameObject::CreateWith<platform::RectTransform>("Root");
    RewardItem* cell = RewardItem::Build(*root, "Cell", {0, 0});
    const float textY = cell->txtValue->transform().localPosition().y;
    // A cached cell: first a Star, then the case, so a raised text must come back down.
    cell->Init(Reward::Type::Star, "ic_star", 3);
    cell->Init(c.type, "sprite", c.value);
    EXPECT_TRUE(cell->HasValue());
    EXPECT_EQ(cell->txtValue->text(), c.text);
    // The text is written even for a zero amount, only its object is hidden.
    EXPECT_EQ(cell->txtValue->gameObject().activeSelf(), c.textShown);
    EXPECT_FLOAT_EQ(cell->img->transform().localScale().x, c.scale);
    EXPECT_FLOAT_EQ(cell->img->transform().localScale().z, c.scale);
    EXPECT_EQ(cell->img->sprite(), "sprite");
    // Star text sits higher than the others. The rise is measured from the height before any Init,
    // so a rise added twice for Star after Star would fail as well.
    const float rise = c.type == Reward::Type::Star ? RewardItem::StarTextRise : 0.f;
    EXPECT_FLOAT_EQ(cell->txtValue->transform().localPosition().y, textY + rise);
}

// Coins show the bare number, the other kinds an "x" before it. Card packs use the smallest scale
// and Star the largest, and the two zero amounts check hiding for both text forms.
INSTANTIATE_TEST_SUITE_P(Kinds, RewardCell,
                         ::testing::Values(CellCase{Reward::Type::Coins, 100, "100", true, 1.2f},
                                           CellCase{Reward::Type::Clean, 2, "x2", true, 0.6f},
                                           CellCase{Reward::Type::HeartTime, 30, "x30", true, 0.6f},
                                           CellCase{Reward::Type::CASilver, 1, "x1", true, 0.3f},
                                           CellCase{Reward::Type::CARainbow, 2, "x2", true, 0.3f},
                                           CellCase{Reward::Type::Star, 5, "x5", true, 2.f},
                                           CellCase{Reward::Type::Coins, 0, "0", false, 1.2f},
                                           CellCase{Reward::Type::MagicBox, 0, "x0", false, 0.6f}));

// One `duration` carries the object up by floatHeight and the next brings it back, so the checks
// fall on the top and the bottom of the move.
TEST_F(StarChestTest, HoveringRisesAndSinksUntilDisabled) {
    platform::GameObject* object = platform::GameObject::Create("Hover");
    object->transform().SetPosition({0, 5, 0});
    auto* hover = object->AddComponent<HoveringItem>();
    // Set before StartHovering so that no random time shifts the phase and the sampled heights are
    // predictable.
    hover->timeRandom = 0.f;
    hover->StartHovering();
    engine->RunSeconds(hover->duration);
    EXPECT_NEAR(object->transform().position().y, 5.f + hover->floatHeight, 0.05f);
    engine->RunSeconds(hover->duration);
    EXPECT_NEAR(object->transform().position().y, 5.f, 0.05f) << "it comes back and goes on";
    EXPECT_TRUE(hover->IsHovering());
    object->SetActive(false);
    EXPECT_FALSE(hover->IsHovering());
}

}  // namespace
}  // namespace cards_test
