// The card-pack tooltip: what it shows per pack, the safe-area shift and the arrow (as arithmetic
// and on overlay and camera canvases), a pending show dropped by the next show or a hide; and the
// three widgets that open it: the reward cell's info button, the pack info button of shops and
// the offer badge.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "events/cards/CardConfig.h"
#include "events/cards/CardPackInforButton.h"
#include "events/cards/DynamicCardInforButton.h"
#include "events/cards/IAPCardAlbumRewardBonus.h"
#include "events/cards/MoreCardPackManager.h"
#include "events/cards/ToolTipIAPBonusReward.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SystemInfo.h"
#include "platform/engine/Transform.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UICamera.h"
#include "platform/engine/Templates.h"
#include "shop/IAPRewardCatalogSO.h"
#include "shop/offers/out_of_coins/OutOfCoinPopup.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiTemplate.h"
#include "ui_kit/widgets/ResourcesItem.h"
#include "CardsFixture.h"

namespace cards_test {
namespace {

// Silver (3 cards, Rare), Gold (5, Epic) and Rainbow (3) packs; a bonus of 2 Silver on coin shower 1
// and a BronzeMore bonus on coin shower 2; Silver maps to its More variant.
const char* TooltipAlbum = R"({
  "isCardEventEnabled": true,
  "cardRarityConfigs": [{"type": 0, "starCard": 1, "starDuplicate": 1}],
  "packCardDatas": [{"type": 0, "quantity": 2}, {"type": 4, "quantity": 3, "cardForceInClude": 2},
                    {"type": 5, "quantity": 4, "cardForceInClude": 3},
                    {"type": 8, "quantity": 5, "cardForceInClude": 3, "description": "A golden card on top"},
                    {"type": 9, "quantity": 3}],
  "iapBonusData": {"datas": [{"logicId": 32, "type": 4, "amount": 2}, {"logicId": 33, "type": 1, "amount": 1}]},
  "moreCardPackConfig": {"mappings": [{"rewardType": 13, "basePackType": 4, "morePackType": 5, "moreIcon": "ic_silver_more"}]},
  "cardCollectionAlbum": {"guid": "col", "cardAlbums": [{"guid": "s1", "cardUnitDatas": [{"guid": "c11"}]}]}
})";

// Builds pack data by hand, so content cases can use types and rarities that TooltipAlbum does not
// list. Fields not set here keep their defaults.
PackCardData Pack(CardPackType type, int quantity, CardRarity force, std::string description = {}) {
    PackCardData data;
    data.type = type;
    data.quantity = quantity;
    data.cardForceInClude = force;
    data.description = std::move(description);
    return data;
}

// A missing part counts as hidden. activeSelf reads the part's own switch and ignores its parents,
// so this tells what the tooltip chose for the part, not whether it can be seen on screen.
bool Shown(const platform::Ref<platform::GameObject>& part) { return part && part->activeSelf(); }

// Puts a built tooltip on a canvas of 1080 by 1920 with English texts. The screen helpers read the
// member camera, which stays null for the overlay canvas and is set by UseCameraCanvas, so the
// same checks run on both kinds of canvas.
class ToolTipTest : public CardsFixture {
  protected:
    void SetUp() override {
        CardsFixture::SetUp();
        WriteConfig(TooltipAlbum);
        ASSERT_NE(CardConfig::Config(), nullptr);
        // The content cases compare whole English sentences, so an empty load has to stop the test
        // here instead of showing up as wrong texts later.
        ASSERT_GT(language.LoadFrom(platform::Resources::DefaultRoot() / "Localization"), 0u);
        // Remembers the global instance before replacing it, so that TearDown can put it back.
        previous = &platform::LocalizationManager::Instance();
        platform::LocalizationManager::SetInstance(&language);
        language.SetCurrentLanguage("English");
        // Expected positions are worked out from this size, such as 540 for the middle and 1080
        // for the right edge. The safe area covers the whole screen, so edge and safe area
        // coincide in these tests.
        platform::Screen::SetSize(1080, 1920);
        platform::Screen::SetSafeArea({0, 0, 1080, 1920});
        canvasObject = platform::GameObject::CreateWith<platform::RectTransform>("Canvas");
        canvas = canvasObject->AddComponent<platform::Canvas>();
        tooltip = ToolTipIAPBonusReward::Build(*canvasObject);
        // Lets one frame pass, so the new objects are set up before a test uses them.
        engine->Tick();
    }
    void TearDown() override {
        MoreCardPackManager::Reset();
        // The language manager is a member of this fixture, so the global pointer must leave it
        // before the fixture is destroyed.
        platform::LocalizationManager::SetInstance(previous);
        CardsFixture::TearDown();
    }
    int ShownStars() {
        int shown = 0;
        for (const auto& star : tooltip->stars) shown += Shown(star) ? 1 : 0;
        return shown;
    }
    platform::RectTransform& Bubble() { return *UiTemplate::RectOf(*tooltip->group); }
    platform::Rect BubbleOnScreen() {
        // The null camera of the overlay canvas is passed on as it is; there the conversion needs
        // no projection.
        return platform::RectTransformUtility::ScreenRect(Bubble(), camera);
    }
    float ArrowOnScreen() {
        return platform::RectTransformUtility::WorldToScreenPoint(camera, tooltip->arrow->position()).x;
    }
    void UseCameraCanvas() {
        auto* cam = platform::GameObject::Create("Camera")->AddComponent<platform::UICamera>();
        // Set back along z, so the camera does not lie in the plane of the canvas it looks at.
        cam->transform().SetPosition({0, 0, -10});
        canvas->SetRenderMode(platform::RenderMode::ScreenSpaceCamera);
        canvas->SetWorldCamera(cam);
        // Must change together with the canvas mode. Otherwise the helpers would convert overlay
        // coordinates for a canvas drawn through a camera.
        camera = cam;
        engine->Tick();
    }
    // The world point under a screen point, on the canvas plane.
    platform::Vector3 WorldAt(platform::Vector2 screen) {
        platform::Vector3 world{};
        // A failed conversion is reported but does not end the calling test, which then goes on
        // with the zero vector.
        EXPECT_TRUE(platform::RectTransformUtility::ScreenPointToWorldPointInRectangle(
            *UiTemplate::RectOf(*canvasObject), screen, camera, world));
        return world;
    }

    platform::LocalizationManager language;
    platform::LocalizationManager* previous = nullptr;
    platform::GameObject* canvasObject = nullptr;
    platform::Canvas* canvas = nullptr;
    const platform::ScreenProjector* camera = nullptr;
    ToolTipIAPBonusReward* tooltip = nullptr;
};

// One pack and what the tooltip must show for it. The value text counts the ordinary cards: when
// special is set, one card is taken out of the quantity and shown apart behind the plus sign.
struct ContentCase {
    PackCardData pack;
    const char* value;
    int stars;
    bool special;  // the rainbow group and the plus sign
    // Separate from stars, because the row can be hidden while its stars are still set, as for
    // Rainbow.
    bool starRow;
    const char* description;
    float spacing;
    // Checked for plain packs too, although their special group is hidden: the frame is gold for
    // Gold and the rainbow one for the other packs.
    const char* frame;
};

class ToolTipContent : public ToolTipTest, public ::testing::WithParamInterface<ContentCase> {};

TEST_P(ToolTipContent, ShowsThePack) {
    const ContentCase& c = GetParam();
    // Fills in the content without asking for a place, so the texts can be checked at once, with
    // no waiting.
    tooltip->PrepareShow(c.pack, false);
    EXPECT_TRUE(tooltip->IsShowing());
    EXPECT_EQ(tooltip->txtValue->text(), c.value);
    EXPECT_EQ(ShownStars(), c.stars);
    EXPECT_EQ(Shown(tooltip->groupRainbow), c.special);
    EXPECT_EQ(Shown(tooltip->plus), c.special);
    EXPECT_EQ(Shown(tooltip->groupStars), c.starRow);
    EXPECT_EQ(tooltip->txtDescription->text(), c.description);
    EXPECT_FLOAT_EQ(tooltip->layoutGroup->spacing(), c.spacing);
    EXPECT_EQ(tooltip->specialCardFrame->sprite(), c.frame);
    // Laid out off screen until placed.
    EXPECT_FLOAT_EQ(tooltip->transform().position().x, -10000.f);
    EXPECT_FLOAT_EQ(tooltip->transform().position().y, -10000.f);
}

// Must match the English localization text word for word. It is expected for packs that bring no
// description of their own.
const char* Normal = "Open it for new cards for your album. The stars show the rarest card it guarantees.";
const char* RainbowText = "Holds one special Rainbow card: it can be any card you are still missing!";

// Gold with 5 cards shows "x4" and a plus, Rainbow with 3 shows "x2", and Silver with 3 keeps
// "x3". Stars follow the guaranteed rarity: Common gives 1, Rare 3, Epic 4, and Legendary, Secret
// and Wild all stop at the 5 stars there are. Gold shows 5 even with Rare, which would give 3 on
// another pack.
INSTANTIATE_TEST_SUITE_P(
    Packs, ToolTipContent,
    ::testing::Values(
        ContentCase{Pack(CardPackType::Gold, 5, CardRarity::Rare, "A golden card on top"), "x4", 5, true, true,
                    "A golden card on top", 12.f, "card_frame_gold"},
        ContentCase{Pack(CardPackType::Rainbow, 3, CardRarity::Common), "x2", 1, true, false, RainbowText, 12.f,
                    "card_frame_rainbow"},
        ContentCase{Pack(CardPackType::Silver, 3, CardRarity::Rare), "x3", 3, false, true, Normal, 29.f,
                    "card_frame_rainbow"},
        ContentCase{Pack(CardPackType::Ruby, 6, CardRarity::Epic), "x6", 4, false, true, Normal, 29.f,
                    "card_frame_rainbow"},
        ContentCase{Pack(CardPackType::Ruby, 6, CardRarity::Legendary), "x6", 5, false, true, Normal, 29.f,
                    "card_frame_rainbow"},
        ContentCase{Pack(CardPackType::Amethyst, 4, CardRarity::Secret), "x4", 5, false, true, Normal, 29.f,
                    "card_frame_rainbow"},
        ContentCase{Pack(CardPackType::Bronze, 2, CardRarity::Wild), "x2", 5, false, true, Normal, 29.f,
                    "card_frame_rainbow"}));

// A bubble given as x, y, width and height, and the move expected to bring it inside.
struct ClampCase {
    const char* name;
    platform::Rect bubble;
    platform::Vector2 shift;
};

TEST(ToolTipClamp, ShiftsIntoTheSafeAreaRightAndTopWinning) {
    // With the padding of 24 the bubble may span x from 24 to 1056 and y from 124 to 1796.
    const platform::Rect safe{0, 100, 1080, 1720};  // a notch below and above
    // "left" starts at -50 and needs 24 + 50 = 74. "right" ends at 1200 and needs 1056 - 1200 =
    // -144. "both sides" is wider than the room: the left edge alone would ask for +124, but the
    // right edge decides, so the bubble ends at 1056 and sticks out on the left. "top" ends at
    // 1900 and needs 1796 - 1900 = -104.
    const ClampCase cases[] = {
        {"inside", {100, 400, 500, 300}, {0, 0}},
        {"left", {-50, 400, 500, 300}, {74, 0}},
        {"right", {700, 400, 500, 300}, {-144, 0}},
        {"both sides: right edge wins", {-100, 400, 1300, 300}, {-144, 0}},
        {"bottom", {100, 90, 500, 300}, {0, 34}},
        {"top", {100, 1600, 500, 300}, {0, -104}},
        {"corner", {-30, 1700, 500, 300}, {54, -204}},
    };
    for (const ClampCase& c : cases) {
        const platform::Vector2 got = ToolTipIAPBonusReward::ClampShift(c.bubble, safe, 24.f);
        EXPECT_FLOAT_EQ(got.x, c.shift.x) << c.name;
        EXPECT_FLOAT_EQ(got.y, c.shift.y) << c.name;
    }
}

TEST(ToolTipClamp, ArrowKeepsItsPaddingFromBothEnds) {
    struct Case {
        float icon, left, right, want;
    };
    // With a padding of 100 a bubble from 200 to 800 lets the arrow run from 300 to 700, so 150
    // becomes 300 and 790 becomes 700. The last bubble is 150 wide, less than twice the padding,
    // so no such range exists and the arrow takes its middle, 475.
    for (const Case c : {Case{500, 200, 800, 500}, Case{150, 200, 800, 300}, Case{790, 200, 800, 700},
                         Case{2000, 200, 800, 700}, Case{500, 400, 550, 475}}) {
        EXPECT_FLOAT_EQ(ToolTipIAPBonusReward::ArrowX(c.icon, c.left, c.right, 100.f), c.want)
            << c.icon << " in [" << c.left << ", " << c.right << "]";
    }
}

TEST_F(ToolTipTest, ForcedIntoScreenOnOverlayAndCameraCanvases) {
    // Overlay has to come first: UseCameraCanvas changes the one canvas of the fixture and nothing
    // switches it back.
    for (bool cameraCanvas : {false, true}) {
        if (cameraCanvas) UseCameraCanvas();
        // An icon at the right edge: the bubble moves in, the arrow stops short of its end.
        const platform::Vector3 icon = WorldAt({1075, 900});
        tooltip->ShowForChainOffer(icon, *Config().GetPackCardData(CardPackType::Silver), 1, false);
        // Placement comes after a delay of timeWaitShow. Until then the tooltip counts as showing
        // but has no place.
        EXPECT_FALSE(tooltip->IsPlaced());
        // The extra 0.05 seconds carry the run past the delay, so the check does not hang on the
        // exact frame.
        engine->RunSeconds(tooltip->timeWaitShow + 0.05f);
        ASSERT_TRUE(tooltip->IsPlaced()) << "camera canvas: " << cameraCanvas;
        const platform::Rect placed = BubbleOnScreen();
        // The paddings of 24 and 100 are in canvas units while the measured rectangle is in screen
        // pixels, so they are multiplied by the scale factor.
        const float factor = canvas->scaleFactor();
        EXPECT_NEAR(placed.xMax(), 1080.f - 24.f * factor, 1.f) << "camera canvas: " << cameraCanvas;
        // The icon at 1075 lies beyond the range allowed to the arrow, so the arrow rests at its
        // padding from the right end and does not point at the icon's centre.
        EXPECT_NEAR(ArrowOnScreen(), placed.xMax() - 100.f * factor, 1.f) << "camera canvas: " << cameraCanvas;
        // An icon in the middle: nothing to shift, the arrow right over the icon.
        const platform::Vector3 middle = WorldAt({540, 900});
        // Shown again without a hide in between. The shift from the edge case must not carry over,
        // or the bubble would sit left of 540.
        tooltip->ShowForChainOffer(middle, *Config().GetPackCardData(CardPackType::Silver), 1, false);
        engine->RunSeconds(tooltip->timeWaitShow + 0.05f);
        const platform::Rect centred = BubbleOnScreen();
        EXPECT_NEAR((centred.xMin() + centred.xMax()) / 2.f, 540.f, 1.f) << "camera canvas: " << cameraCanvas;
        EXPECT_NEAR(ArrowOnScreen(), 540.f, 1.f) << "camera canvas: " << cameraCanvas;
    }
}

TEST_F(ToolTipTest, APendingShowIsDroppedByAHideOrTheNextShow) {
    // A reference into the loaded config, so the config must not be rewritten while this test uses
    // it.
    const PackCardData& silver = *Config().GetPackCardData(CardPackType::Silver);
    tooltip->Show({100, 100, 0}, silver, 1);
    // Hides while the placement is still pending. If the pending step survived, the run below
    // would place a tooltip that is already closed.
    tooltip->Hide();
    engine->RunSeconds(0.5f);
    EXPECT_FALSE(tooltip->IsPlaced());
    EXPECT_FALSE(tooltip->IsShowing());
    EXPECT_FALSE(Shown(tooltip->group));

    tooltip->Show({100, 100, 0}, silver, 1);
    // Replaces the pending show before its delay is over. A leftover first step would put the
    // tooltip back at 100, 100.
    tooltip->Show({300, 700, 0}, *Config().GetPackCardData(CardPackType::Gold), 1);
    engine->RunSeconds(0.5f);
    EXPECT_TRUE(tooltip->IsPlaced());
    EXPECT_FLOAT_EQ(tooltip->transform().position().x, 300.f);
    EXPECT_FLOAT_EQ(tooltip->transform().position().y, 700.f);
    // Gold's 5 cards show as "x4"; Silver's text would be "x3", so the content comes from the
    // second show as well.
    EXPECT_EQ(tooltip->txtValue->text(), "x4");
}

TEST_F(ToolTipTest, TheRewardKindFormOpensThePackOfThisSeason) {
    // Takes a reward kind instead of pack data and looks the pack up itself. With More off,
    // CASilver leads to the Silver pack with 3 cards.
    tooltip->ShowForChainOffer({0, 0, 0}, Reward::Type::CASilver, 1, true);
    EXPECT_TRUE(tooltip->IsShowing());
    EXPECT_EQ(tooltip->PackType(), Reward::Type::CASilver);
    EXPECT_EQ(tooltip->txtValue->text(), "x3");
    // Closed first, so the last check tells that coins open nothing and not that an older tooltip
    // was left open.
    tooltip->Hide();
    tooltip->ShowForChainOffer({0, 0, 0}, Reward::Type::Coins, 1, true);
    EXPECT_FALSE(tooltip->IsShowing()) << "coins are no pack";
}

TEST_F(ToolTipTest, TheCellsInfoButtonWorksOnlyForPacks) {
    platform::GameObject* cellObject = UiTemplate::Child(*canvasObject, "Cell", {0, 0}, {100, 100});
    auto* cell = cellObject->AddComponent<ResourcesItem>();
    platform::GameObject* icon = UiTemplate::Child(*cellObject, "Icon", {0, 0}, {80, 80});
    KitButton* kit = UiTemplate::KitButtonChild(*cellObject, "Info", {40, 40}, {40, 40}, "i");
    int before = 0;
    // Set before the info button exists. The button listens to the same callback, so it has to
    // keep this listener and call it too.
    cell->OnSetResourceItem = [&] { ++before; };
    platform::GameObject* holder = UiTemplate::Child(*cellObject, "InfoHolder");
    // Kept inactive while its fields are filled, so the component does not start up with missing
    // references.
    holder->SetActive(false);
    auto* info = holder->AddComponent<DynamicCardInforButton>();
    info->btn = kit;
    info->_resourcesItem = cell;
    info->targetIcon = &icon->transform();
    info->targetScale = {0.5f, 0.5f, 0.5f};
    info->toolTipIAPBonusReward = tooltip;
    // Activation is the point where the component connects to the cell and the button, so all
    // fields above must be set by now.
    holder->SetActive(true);

    // Setting the cell's reward fires its callback, and that is how the info button learns that it
    // now stands for a pack.
    cell->SetSingle(Reward::Type::CASilver, 1);
    EXPECT_TRUE(info->IsUsable());
    EXPECT_TRUE(kit->enabled());
    // A pack cell shrinks the icon to targetScale; the coin cell further down must bring it back
    // to 1.
    EXPECT_FLOAT_EQ(icon->transform().localScale().x, 0.5f);
    kit->OnClicked.Invoke();
    EXPECT_TRUE(tooltip->IsShowing());
    EXPECT_EQ(tooltip->ShownData().type, CardPackType::Silver);

    tooltip->Hide();
    cell->SetSingle(Reward::Type::Coins, 100);
    EXPECT_FALSE(info->IsUsable());
    // The button is disabled for rewards that are no pack, so a tap on a coin cell has nothing to
    // open.
    EXPECT_FALSE(kit->enabled());
    EXPECT_FLOAT_EQ(icon->transform().localScale().x, 1.f);
    EXPECT_EQ(info->ResolveActivePackCardData(), nullptr);
    // SetSingle was called twice, and both calls reached the listener that was there first.
    EXPECT_EQ(before, 2) << "the cell's earlier listener still hears";
}

TEST_F(ToolTipTest, ThePackButtonShowsTheSeasonsPack) {
    platform::GameObject* object = &UiTemplate::KitButtonChild(*canvasObject, "PackInfo", {0, 0}, {80, 80}, "")->gameObject();
    // Added to the button's own object because btn is not assigned here: the component has to find
    // the KitButton beside it.
    auto* button = object->AddComponent<CardPackInforButton>();
    button->SetTooltipIAPBonus(tooltip);
    button->SetPackType(CardPackType::Silver);
    // Turned on after SetPackType, so the test shows that the pack is resolved at the click. A
    // type resolved when it was set would still be Silver with "x3".
    MoreCardPackManager::SetFlag(true);
    button->btn->OnClicked.Invoke();
    EXPECT_TRUE(tooltip->IsShowing());
    EXPECT_EQ(tooltip->ShownData().type, CardPackType::SilverMore);
    EXPECT_EQ(tooltip->txtValue->text(), "x4");
    button->HideToolTip();
    EXPECT_FALSE(tooltip->IsShowing());
}

// Adds a reward catalogue in which coin shower 1 pays 2 Silver packs on top of its coins, the same
// bonus that TooltipAlbum lists for that product.
class OfferBadge : public ToolTipTest {
  protected:
    IAPCardAlbumRewardBonus* Badge(IapLogicId id) {
        platform::GameObject* offer = UiTemplate::Child(*canvasObject, "Offer", {0, 0}, {300, 300});
        // The parent stays inactive until the catalogue is assigned, so the badge is complete when
        // it first becomes active.
        offer->SetActive(false);
        IAPCardAlbumRewardBonus* badge = IAPCardAlbumRewardBonus::Build(*offer, id, {0, 0}, tooltip);
        badge->iAPRewardCatalogSO = catalogue;
        offer->SetActive(true);
        return badge;
    }
    void SetUp() override {
        ToolTipTest::SetUp();
        IAPRewardCatalogSO::EnsureRegistered();
        // Built in memory, so the expected rewards do not depend on the shipped catalogue.
        catalogue = platform::ScriptableObject::CreateInstance<IAPRewardCatalogSO>();
        IAPRewardCatalogSO::EntryRewardChange change;
        change.logicId = IapLogicId::CoinShower1;
        change.rewards = {Reward(Reward::Type::Coins, 3000), Reward(Reward::Type::CASilver, 2)};
        catalogue->entryRewardChanges.push_back(change);
    }
    // Tells whether the catalogue currently swaps in the changed rewards for coin shower 1. The
    // rewards themselves are dropped, since the tests ask just for the answer.
    bool Switched() {
        std::vector<Reward> rewards;
        return catalogue->TryGetChangeReward(IapLogicId::CoinShower1, rewards);
    }
    IAPRewardCatalogSO* catalogue = nullptr;
};

TEST_F(OfferBadge, ShowsOnlyWhileTheAlbumRuns) {
    IAPCardAlbumRewardBonus* badge = Badge(IapLogicId::CoinShower1);
    EXPECT_TRUE(badge->btnToolTipRewardBonus->gameObject().activeSelf());
    // The amount comes from the album's bonus data: 2 for coin shower 1.
    EXPECT_EQ(badge->txtValue->text(), "+2");
    EXPECT_TRUE(Switched()) << "the product pays its bonus while the album runs";
    badge->btnToolTipRewardBonus->OnClicked.Invoke();
    EXPECT_TRUE(tooltip->IsShowing());
    EXPECT_EQ(tooltip->ShownData().type, CardPackType::Silver);

    // After the season: hidden, and the product pays its plain rewards.
    SetNow("2027-01-10T10:00:00Z");
    // Moving the clock alone is not what refreshes the badge here; switching its object off and on
    // makes it look at the season again.
    badge->gameObject().SetActive(false);
    badge->gameObject().SetActive(true);
    EXPECT_FALSE(badge->btnToolTipRewardBonus->gameObject().activeSelf());
    EXPECT_FALSE(Switched());
}

TEST_F(OfferBadge, IconFollowsTheMoreLookAndAMoreBonusKeepsTheDefault) {
    IAPCardAlbumRewardBonus* silver = Badge(IapLogicId::CoinShower1);
    // Read before More is turned on, so it can serve as the expected sprite after the flag goes
    // back off.
    const std::string plain = silver->DefaultSprite();
    MoreCardPackManager::SetFlag(true);
    // Changes without the badge being switched off and on, so it must react to the announced flag.
    // The name is the moreIcon of the Silver mapping.
    EXPECT_EQ(silver->cardImg->sprite(), "ic_silver_more");
    MoreCardPackManager::SetFlag(false);
    EXPECT_EQ(silver->cardImg->sprite(), plain);

    // The bonus of coin shower 2 is BronzeMore, a More type already. No mapping has it as its
    // base, so there is no other icon to change to and the default stays.
    IAPCardAlbumRewardBonus* bronzeMore = Badge(IapLogicId::CoinShower2);
    MoreCardPackManager::SetFlag(true);
    EXPECT_EQ(bronzeMore->cardImg->sprite(), bronzeMore->DefaultSprite());
    MoreCardPackManager::SetFlag(false);
}

TEST_F(OfferBadge, AProductWithoutABonusShowsNone) {
    // The album lists no bonus for this product. The button is hidden, and the text is still
    // written, as "+0".
    IAPCardAlbumRewardBonus* badge = Badge(IapLogicId::CoinShower3);
    EXPECT_FALSE(badge->btnToolTipRewardBonus->gameObject().activeSelf());
    EXPECT_EQ(badge->txtValue->text(), "+0");
}

}  // namespace
}  // namespace cards_test

namespace cards_test {
namespace {

// The out-of-coin popup carries the badge on its first coin shower, whose product pays a pack more
// while the album runs.
TEST_F(OfferBadge, TheOutOfCoinPopupCarriesTheBadgeOnItsFirstShower) {
    // The popup is built by its template name, so the template has to be registered first.
    OutOfCoinPopup::RegisterTemplate();
    platform::GameObject* popup = platform::Templates::Build(OutOfCoinPopup::TemplateName);
    ASSERT_NE(popup, nullptr);
    // The argument true includes inactive objects, so a second badge hidden somewhere in the popup
    // would be counted too.
    const auto badges = popup->GetComponentsInChildren<IAPCardAlbumRewardBonus>(true);
    ASSERT_EQ(badges.size(), 1u);
    IAPCardAlbumRewardBonus* badge = badges.front();
    EXPECT_EQ(badge->logicId, IapLogicId::CoinShower1);
    // The popup brings a tooltip of its own; the one built by the fixture is not handed to it.
    EXPECT_NE(badge->toolTipIAPBonusReward.Get(), nullptr);
    // Stricter than activeSelf: the parents up to the popup must be active as well, so the badge
    // is not hidden by the object around it.
    EXPECT_TRUE(badge->btnToolTipRewardBonus->gameObject().activeInHierarchy());
    EXPECT_EQ(badge->txtValue->text(), "+2");
}

}  // namespace
}  // namespace cards_test
