// The album screens against a twelve-set album whose first set has ten cards: the tile's bar and
// the page's true fraction, the reward text, the "new" marks a page close or turn clears, page
// views for a set bigger than the first one shown, the pager's neighbours and page numbers, the
// enlarged card's flight and texts, the completion presentation of a claim tile, the
// collection-reward preview's close, the badge preview's analytics and the album icon's lock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "events/cards/CardConfig.h"
#include "events/cards/ui/BadgeInforPopupPreview.h"
#include "events/cards/ui/CardAlbumItem.h"
#include "events/cards/ui/CardAlbumPopUpManager.h"
#include "events/cards/ui/CardAlbumPopup.h"
#include "events/cards/ui/CardAlbumTemplates.h"
#include "events/cards/ui/CardAlbumUiUtils.h"
#include "events/cards/ui/CardInforPopup.h"
#include "events/cards/ui/CardItem.h"
#include "events/cards/ui/CardPopup.h"
#include "events/cards/ui/CheckShowCardStartPopup.h"
#include "events/cards/ui/HomeCardAlbum.h"
#include "home/widgets/MenuBarManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/widgets/TooltipContainer.h"
#include "../CardsFixture.h"

namespace cards_test {
namespace {

// The number is also written out in literals further down: the "/12" page numbers, the wrap from
// set 1 to set 12, its neighbour 11, and the "4/43" card total. Changing it means changing those
// too.
constexpr int kSets = 12;

// Set 1: ten cards, 100 coins; set 2: three cards (the last Secret), two extra slots; sets 3 to
// 12: three cards, 50 coins.
std::string TwelveSets() {
    // The JSON is assembled innermost first: the card list, then the reward, then the set around
    // both, then the config. Ids come from the one-based numbers, so set 1's first card has guid
    // "c1_1" and picture "pic1_1", the name the atlas test looks for.
    std::string sets;
    for (int s = 1; s <= kSets; ++s) {
        const int cards = s == 1 ? 10 : 3;
        std::string list;
        for (int c = 1; c <= cards; ++c) {
            // Set 2's third card is the one with rarity 5; the enlarged-card cases rely on it to
            // get the special description instead of the ordinary one.
            const int rarity = s == 2 && c == 3 ? 5 : 0;
            const std::string id = std::to_string(s) + "_" + std::to_string(c);
            list += std::string(c > 1 ? "," : "") + R"({"guid": "c)" + id + R"(", "spriteResourceName": "pic)" + id +
                    R"(", "rarity": )" + std::to_string(rarity) + "}";
        }
        // The three rewards differ so that the reward text can be told apart: type 0 is expected
        // bare ("100"), type 2 with an x ("x2").
        const std::string reward = s == 1   ? R"({"type": 0, "amount": 100})"
                                   : s == 2 ? R"({"type": 2, "amount": 2})"
                                            : R"({"type": 0, "amount": 50})";
        // Set 1 draws its cards from an atlas.
        const std::string atlas = s == 1 ? R"("atlasSetPath": "Atlas/set1", )" : "";
        // The comma goes before each set except the first, since JSON allows no trailing comma.
        // The same reward fills normalRewards and grandRewards, so the expected text does not
        // depend on which of the two a screen reads.
        sets += std::string(s > 1 ? "," : "") + R"({"guid": "s)" + std::to_string(s) + R"(", )" + atlas +
                R"("cardUnitDatas": [)" +
                list + R"(], "cardSetOld": {"albumName": "Set )" + std::to_string(s) + R"(", "normalRewards": )" +
                reward + R"(, "grandRewards": )" + reward + "}}";
    }
    return R"({"isCardEventEnabled": true,
      "cardRarityConfigs": [{"type": 0, "starCard": 1, "starDuplicate": 1}, {"type": 5, "starCard": 5, "starDuplicate": 5}],
      "packCardDatas": [{"type": 0, "quantity": 1}],
      "cardCollectionAlbum": {"guid": "col", "cardAlbums": [)" +
           sets + R"(], "cardCollectionOldSeason": {"normalRewards": [{"type": 0, "amount": 1000}]}}})";
}

// A null object counts as not shown. An EXPECT_FALSE on it therefore passes for a missing part as
// well as for a hidden one.
bool Shown(const platform::GameObject* object) { return object && object->activeSelf(); }
// Takes a view's Ref fields directly, whether they hold an object or a component, so the tests can
// ask the same question of both.
template <class T>
bool Shown(const platform::Ref<T>& part) {
    // The choice is made at compile time because the discarded branch is not instantiated: a Ref
    // to a GameObject goes to the overload above, and a Ref to a component asks the object that
    // carries it.
    if constexpr (std::is_same_v<T, platform::GameObject>)
        return Shown(part.Get());
    else
        return part && part->gameObject().activeSelf();
}

// Set, Own and OpenPager take one-based set numbers, as the page numbers on screen do, while the
// fixture's Card takes zero-based indices for both set and card. Own(2, 3) thus fills Card(1, 0)
// to Card(1, 2).
class CardAlbumScreensTest : public CardsFixture {
  protected:
    void SetUp() override {
        CardsFixture::SetUp();
        // The config has to be written before Config() and Album() are first read here. If either
        // assertion fails, googletest skips the test body, so the tests can index the twelve sets
        // without checking again.
        WriteConfig(TwelveSets());
        ASSERT_NE(CardConfig::Config(), nullptr);
        ASSERT_EQ(Album().cardAlbums.size(), static_cast<size_t>(kSets));
        // The frame manager and the templates must exist before a test builds a tile or asks for a
        // frame; the tick then gives the new objects one frame before the test starts.
        platform::GameObject::CreateWith<platform::RectTransform>("Popups")->AddComponent<FrameManager>();
        card_album_templates::RegisterAll();
        engine->Tick();
    }
    void TearDown() override {
        // The opener is shared beyond the fixture, and the claim test stores a lambda in it that
        // refers to a local counter. Left in place, it would point at a dead variable in the next
        // test.
        card_album_ui::setRewardPopupOpener = nullptr;
        CardsFixture::TearDown();
    }
    CardAlbumData* Set(int oneBased) { return &Album().cardAlbums[oneBased - 1]; }
    // Gives one copy of each of the set's first count cards. Nothing here compares count with the
    // set's size, so the caller keeps within it: ten for set 1, three for the others.
    void Own(int set, int count) {
        for (int c = 0; c < count; ++c) Card(set - 1, c).SetQuantity(1);
    }
    template <class T>
    T* Made(const char* templateName) {
        // Gives null both when the template cannot be built and when the built object lacks the
        // component, so one null check covers the two.
        platform::GameObject* object = platform::Templates::Build(templateName);
        return object ? object->GetComponent<T>() : nullptr;
    }
    CardAlbumPopUpManager* OpenPager(int set) {
        FrameManager* frames = FrameManager::Instance();
        CardAlbumPopUpManager* pager = frames->GetFrame<CardAlbumPopUpManager>();
        if (!pager) return nullptr;
        // Init comes before Push so that the pager already knows its set when it is shown. The
        // tick lets a frame pass before the caller looks at the pages.
        pager->Init(Set(set));
        frames->Push<CardAlbumPopUpManager>();
        engine->Tick();
        return pager;
    }
    // Turns the album's zero-based index into the set number the tests speak of, so that set 1
    // gives 1.
    int IndexOf(const CardAlbumData* set) { return Album().GetIndexCardAlbum(set) + 1; }
};

// ---- the tile and the page: counts, bars, reward text ----

struct FillCase {
    int owned;
    // The two bars are separate columns because they part at one count: with 9 of 10 owned the
    // tile stays at 0.8 while the page shows 0.9. At 10 of 10 both read 1.
    float tileBar;
    float pageBar;
    const char* text;
};

class CardAlbumFill : public CardAlbumScreensTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(CardAlbumFill, TheTileCapsANearlyFullBarThePageShowsTheTruth) {
    const FillCase c = GetParam();
    Own(1, c.owned);
    auto* tile = Made<CardAlbumItem>(card_album_templates::AlbumItemTemplate);
    ASSERT_NE(tile, nullptr);
    // The last argument is false for an ordinary tile and true for a claim tile, the kind that
    // plays the completion presentation.
    tile->Init(Set(1), nullptr, false);
    EXPECT_FLOAT_EQ(tile->slider->value(), c.tileBar);
    EXPECT_EQ(tile->txtFill->text(), c.text);
    // Every owned card is new until looked at.
    EXPECT_EQ(Shown(tile->groupNotiNew), c.owned > 0);
    EXPECT_EQ(tile->txtValueNoti->text(), std::to_string(c.owned));
    // This holds for the 10/10 case too: the done mark follows the claim and not the count, and
    // nothing has been claimed here.
    EXPECT_TRUE(Shown(tile->groupProgress));
    EXPECT_FALSE(Shown(tile->imgDone));

    // The pager is opened after the tile's checks because the two read the same set, and looking
    // at a page is what later clears its new marks.
    CardAlbumPopUpManager* pager = OpenPager(1);
    ASSERT_NE(pager, nullptr);
    CardAlbumPopup* page = pager->CurrentPage();
    ASSERT_NE(page, nullptr);
    EXPECT_FLOAT_EQ(page->slider->value(), c.pageBar);
    EXPECT_EQ(page->txtValueFill->text(), c.text);
}

INSTANTIATE_TEST_SUITE_P(Owned, CardAlbumFill,
                         ::testing::Values(FillCase{0, 0.f, 0.f, "0/10"}, FillCase{7, 0.7f, 0.7f, "7/10"},
                                           FillCase{8, 0.8f, 0.8f, "8/10"}, FillCase{9, 0.8f, 0.9f, "9/10"},
                                           FillCase{10, 1.f, 1.f, "10/10"}));

TEST_F(CardAlbumScreensTest, CoinsAreWrittenBareAndOtherRewardsWithX) {
    CardAlbumPopUpManager* pager = OpenPager(1);
    ASSERT_NE(pager, nullptr);
    EXPECT_EQ(pager->CurrentPage()->txtValueReward->text(), "100");
    // One turn forward goes from set 1 (coins) to set 2 (slots), so a single pager covers both
    // ways of writing.
    pager->OnNextBtnClick();
    EXPECT_EQ(pager->CurrentPage()->txtValueReward->text(), "x2");
    // The tiles write theirs the same way.
    for (auto [set, text] : {std::pair{1, "100"}, std::pair{2, "x2"}}) {
        auto* tile = Made<CardAlbumItem>(card_album_templates::AlbumItemTemplate);
        tile->Init(Set(set), nullptr, false);
        EXPECT_EQ(tile->txtRewardPick->text(), text);
    }
}

TEST_F(CardAlbumScreensTest, AClaimedSetShowsItsDoneMarkOnTheTileAndThePage) {
    Own(1, 10);
    // Owning all ten cards is not enough for the done mark; this flag is what separates the case
    // from the 10/10 one above.
    Set(1)->SetIsClaimedRewardInt(1);
    auto* tile = Made<CardAlbumItem>(card_album_templates::AlbumItemTemplate);
    tile->Init(Set(1), nullptr, false);
    EXPECT_TRUE(Shown(tile->imgDone));
    EXPECT_FALSE(Shown(tile->groupProgress));
    CardAlbumPopup* page = OpenPager(1)->CurrentPage();
    EXPECT_TRUE(Shown(page->groupClaimed));
    EXPECT_FALSE(Shown(page->groupProgress));
}

// ---- the page's card views ----

TEST_F(CardAlbumScreensTest, APageFirstShownWithASmallSetMakesTheViewsABiggerSetNeeds) {
    // The carousel shows set 2 first on one of its pages; set 1 (ten cards) then comes to it.
    auto* page = Made<CardAlbumPopup>(CardAlbumPopup::TemplateName);
    ASSERT_NE(page, nullptr);
    // Init is called on the bare page, without a pager, to fix the order of sets: three cards,
    // then ten, then three.
    page->Init(Set(2));
    ASSERT_EQ(page->cardItems.size(), 3u);
    page->Init(Set(1));
    EXPECT_EQ(page->cardItems.size(), 10u);
    EXPECT_EQ(page->ShownCardViews(), 10);
    // Compares addresses, not contents: each view must point at the album's own card, in album
    // order, including the three views first made for set 2.
    for (size_t i = 0; i < 10; ++i) EXPECT_EQ(page->cardItems[i]->CardData(), &Card(0, static_cast<int>(i)));
    // Back to a small set: the views past its cards hide, none is made again.
    page->Init(Set(3));
    // The size of cardItems is the largest number of views needed so far, not the number on
    // screen. After the sets of 3, 10 and 3 cards it is 10, so code that wants the visible ones
    // needs ShownCardViews.
    EXPECT_EQ(page->cardItems.size(), 10u);
    EXPECT_EQ(page->ShownCardViews(), 3);
}

TEST_F(CardAlbumScreensTest, NewMarksClearOnCloseAndOnTurnOnlyForTheSetShown) {
    Own(1, 2);
    Own(3, 1);
    Own(12, 1);
    // With set 1 in the centre, the neighbours drawn at once are sets 12 and 2. Set 12 owns a new
    // card so that clearing a merely drawn page would show up.
    CardAlbumPopUpManager* pager = OpenPager(1);
    ASSERT_NE(pager, nullptr);
    // Shown, not yet cleared: the mark stays while the page shows.
    EXPECT_EQ(Set(1)->CountNewCard(), 2);
    EXPECT_TRUE(Shown(pager->CurrentPage()->cardItems[0]->imgNew));
    // Turning to set 2 clears set 1, not set 12 (drawn on the previous page) or set 3 (next).
    pager->OnNextBtnClick();
    EXPECT_EQ(Set(1)->CountNewCard(), 0);
    EXPECT_EQ(Set(12)->CountNewCard(), 1);
    EXPECT_EQ(Set(3)->CountNewCard(), 1);
    // This turn leaves set 2 and centres set 3. Being centred does not clear set 3's mark; leaving
    // or closing does.
    pager->OnNextBtnClick();
    EXPECT_EQ(Set(3)->CountNewCard(), 1);
    pager->CurrentPage()->btnClose->OnClicked.Invoke();
    EXPECT_EQ(Set(3)->CountNewCard(), 0);
    // Set 12 was drawn when the pager opened but never came to the centre, so its mark lasts
    // through two turns and the close.
    EXPECT_EQ(Set(12)->CountNewCard(), 1);
    EXPECT_FALSE(pager->gameObject().activeSelf());
}

TEST_F(CardAlbumScreensTest, CardPicturesComeOutOfTheSetsAtlas) {
    // The atlas has to be in place before the pager opens, since the page's set is what asks for
    // it. It holds a sprite for the first card alone, which leaves "pic1_2" as the case of a card
    // the atlas lacks.
    WriteResource("Atlas/set1", R"({"$type": "SpriteAtlas", "texture": "set1",
        "sprites": [{"name": "pic1_1", "rect": [0, 0, 256, 356], "pivot": [0.5, 0.5], "pixelsPerUnit": 100}]})");
    CardAlbumPopup* page = OpenPager(1)->CurrentPage();
    // The sprite is waited for, not expected right after opening, because the atlas may arrive
    // some frames later.
    ASSERT_TRUE(engine->RunUntil([] { return platform::SpriteCatalog::Has("pic1_1"); }, 30));
    EXPECT_EQ(page->cardItems[0]->image->sprite(), "pic1_1");
    EXPECT_EQ(platform::SpriteCatalog::SizeOf("pic1_1"), (platform::Vector2{256, 356}));
    // A card the atlas lacks keeps its picture's name; a set without an atlas loads nothing.
    EXPECT_EQ(page->cardItems[1]->image->sprite(), "pic1_2");
    // Sets 12 and 2 are drawn beside set 1 and have no atlas path, so this also covers them.
    EXPECT_FALSE(logs->Contains("Cannot load atlas"));
    // The catalog is reached through static calls and is not owned by the test, so it is emptied
    // to keep "pic1_1" out of later tests.
    platform::SpriteCatalog::Clear();
}

TEST_F(CardAlbumScreensTest, ThePageTooltipsPointAtTheirButtons) {
    CardAlbumPopup* page = OpenPager(1)->CurrentPage();
    page->btnToolTipCardInfor->OnClicked.Invoke();
    TooltipContainer* tooltip = TooltipContainer::Instance();
    ASSERT_NE(tooltip, nullptr);
    EXPECT_TRUE(tooltip->Showing());
    // The source must be the pressed button's own object, which is what ties the tooltip to its
    // place on the page.
    EXPECT_EQ(tooltip->Source(), &page->btnToolTipCardInfor->gameObject());
}

// ---- the pager ----

TEST_F(CardAlbumScreensTest, ThePagerDrawsBothNeighboursAndWrapsAtBothEnds) {
    CardAlbumPopUpManager* pager = OpenPager(1);
    ASSERT_NE(pager, nullptr);
    const int start = pager->CurrentIndex();
    EXPECT_EQ(pager->GetNextIndexPanel(), (start + 1) % 3);
    // Adding 2 modulo 3 is one step back without a negative number: from page 0 it gives 2, from
    // page 2 it gives 1.
    EXPECT_EQ(pager->GetPreviousIndexPanel(), (start + 2) % 3);
    EXPECT_EQ(IndexOf(pager->Page(pager->GetNextIndexPanel())->AlbumData()), 2);
    EXPECT_EQ(IndexOf(pager->Page(pager->GetPreviousIndexPanel())->AlbumData()), 12);
    EXPECT_EQ(pager->pagnitionTxt->text(), "01/12");

    // Three turns forward: the same page index again, the fourth set in the centre.
    std::vector<std::string> numbers;
    // Two rings turn together, three pages and twelve sets. Three steps bring the page index back
    // to where it began while the set moves on from 1 to 4, so a page index alone never tells
    // which set is shown.
    for (int i = 0; i < 3; ++i) {
        pager->OnNextBtnClick();
        numbers.push_back(pager->pagnitionTxt->text());
    }
    EXPECT_EQ(pager->CurrentIndex(), start);
    EXPECT_EQ(IndexOf(pager->CurrentSet()), 4);
    EXPECT_EQ(numbers, (std::vector<std::string>{"02/12", "03/12", "04/12"}));

    // Back past the first set: the last one.
    for (int i = 0; i < 4; ++i) pager->OnPrevBtnClick();
    EXPECT_EQ(pager->pagnitionTxt->text(), "12/12");
    EXPECT_EQ(IndexOf(pager->Page(pager->GetNextIndexPanel())->AlbumData()), 1);
    EXPECT_EQ(IndexOf(pager->Page(pager->GetPreviousIndexPanel())->AlbumData()), 11);
}

TEST_F(CardAlbumScreensTest, PageNumbersTakeALeadingZeroUpToNine) {
    EXPECT_EQ(card_album_ui::PageNumberText(9, 12), "09/12");
    EXPECT_EQ(card_album_ui::PageNumberText(10, 12), "10/12");
    CardAlbumPopUpManager* pager = OpenPager(10);
    EXPECT_EQ(pager->pagnitionTxt->text(), "10/12");
    pager->OnPrevBtnClick();
    EXPECT_EQ(pager->pagnitionTxt->text(), "09/12");
}

TEST_F(CardAlbumScreensTest, ASwipeThatCentresAnotherPageTurnsOnceAndTheSameIndexNothing) {
    CardAlbumPopUpManager* pager = OpenPager(5);
    const int start = pager->CurrentIndex();
    // The first argument is the page now centred, the second the one centred before. Equal values
    // mean the swipe fell back to where it started, and the set must stay.
    pager->OnCenteredPanel(start, start);
    EXPECT_EQ(IndexOf(pager->CurrentSet()), 5);
    // The page two steps on in the ring of three is the previous one, so this counts as a turn
    // back, from set 5 to set 4.
    pager->OnCenteredPanel((start + 2) % 3, start);
    EXPECT_EQ(IndexOf(pager->CurrentSet()), 4);
    EXPECT_EQ(pager->pagnitionTxt->text(), "04/12");
}

TEST_F(CardAlbumScreensTest, TheTileOpensThePagerAtItsSetAndRefreshesWhenItCloses) {
    auto* tile = Made<CardAlbumItem>(card_album_templates::AlbumItemTemplate);
    int closed = 0;
    tile->Init(Set(7), [&closed] { ++closed; }, false);
    tile->btnOpen->OnClicked.Invoke();
    CardAlbumPopUpManager* pager = FrameManager::Instance()->CheckShowingFrame<CardAlbumPopUpManager>();
    ASSERT_NE(pager, nullptr);
    EXPECT_EQ(IndexOf(pager->CurrentSet()), 7);
    // The card is gained while the pager is open, after the tile was filled. The tile can read
    // "1/3" only if closing the pager draws it again.
    Own(7, 1);
    pager->CurrentPage()->btnClose->OnClicked.Invoke();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(tile->txtFill->text(), "1/3");
}

// ---- the enlarged card ----

struct CardPopupCase {
    // Both numbers are one-based and are lowered by one before they reach Card.
    int set, card;
    bool owned;
    // Without the card, the lock shows with one of the two texts: the special one for set 2's card
    // 3, the ordinary one for set 1's card 1. With the card, the active group replaces the lock
    // and both texts, whatever the rarity.
    bool description, special, lock, active;
};

class CardPopupLook : public CardAlbumScreensTest, public ::testing::WithParamInterface<CardPopupCase> {};

TEST_P(CardPopupLook, SaysHowToGetACardNotOwned) {
    const CardPopupCase c = GetParam();
    CardUnitData& card = Card(c.set - 1, c.card - 1);
    if (c.owned) card.SetQuantity(1);
    CardPopup* popup = FrameManager::Instance()->GetFrame<CardPopup>();
    ASSERT_NE(popup, nullptr);
    // The popup is filled but never pushed, so the looks checked below come from Init alone.
    popup->Init(&card, {0, 0, 0}, {1, 1, 1});
    EXPECT_EQ(Shown(popup->txtDescription), c.description);
    EXPECT_EQ(Shown(popup->txtDescriptionSpecial), c.special);
    EXPECT_EQ(Shown(popup->cardLockImg), c.lock);
    EXPECT_EQ(Shown(popup->groupActive), c.active);
}

INSTANTIATE_TEST_SUITE_P(Cards, CardPopupLook,
                         ::testing::Values(CardPopupCase{1, 1, false, true, false, true, false},
                                           CardPopupCase{2, 3, false, false, true, true, false},
                                           CardPopupCase{2, 3, true, false, false, false, true},
                                           CardPopupCase{1, 1, true, false, false, false, true}));

TEST_F(CardAlbumScreensTest, TheTappedCardFliesInThenClosingMarksItSeenAndRefreshesThePage) {
    Own(1, 1);
    CardAlbumPopup* page = OpenPager(1)->CurrentPage();
    // The view is kept across the popup's life on purpose: the last checks need the page to redraw
    // this same view, not to replace it.
    CardItem* view = page->cardItems[0].Get();
    ASSERT_TRUE(Shown(view->imgNew));
    view->btnClick->OnClicked.Invoke();
    CardPopup* popup = FrameManager::Instance()->CheckShowingFrame<CardPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->CardData(), &Card(0, 0));
    // During the flight there is no way to close.
    EXPECT_FALSE(Shown(popup->btnClose));
    EXPECT_FALSE(Shown(popup->cardItem));
    EXPECT_TRUE(Shown(popup->transitionCardItem));
    // Waits for the longer of timeFly and timeFly times the scale factor, plus a margin. A factor
    // of 1.5 gives one and a half flights, while 0.5 still waits a full one.
    engine->RunSeconds(popup->timeFly * std::max(1.f, popup->factorScaleIn) + 0.1f);
    EXPECT_TRUE(popup->isShowAnimationDone);
    EXPECT_TRUE(Shown(popup->btnClose));
    EXPECT_TRUE(Shown(popup->cardItem));
    EXPECT_FALSE(Shown(popup->transitionCardItem));

    popup->btnClose->OnClicked.Invoke();
    EXPECT_FALSE(Card(0, 0).IsFirstOpen());
    // The popup is inactive as soon as the button is pressed, but the flying card is still on its
    // way back, so its own check has to wait for the flight below.
    EXPECT_FALSE(popup->gameObject().activeSelf());
    // The page was drawn again: its view lost the mark.
    EXPECT_FALSE(Shown(view->imgNew));
    engine->RunSeconds(popup->timeFly * std::max(1.f, popup->factorScaleOut) + 0.1f);
    EXPECT_FALSE(Shown(popup->transitionCardItem));
}

// ---- the tile's completion presentation ----

TEST_F(CardAlbumScreensTest, OnlyAClaimTilePlaysTheCompletionAndCallsBackAtItsEnd) {
    Own(2, 3);
    auto* plain = Made<CardAlbumItem>(card_album_templates::AlbumItemTemplate);
    plain->Init(Set(2), nullptr, false);
    int plainCalls = 0;
    // Nothing should come of this call. Its counter is read only after the claim tile's
    // presentation has run to its end, so a late callback would be caught as well.
    plain->Show([&plainCalls] { ++plainCalls; });

    auto* claim = Made<CardAlbumItem>(card_album_templates::AlbumItemTemplate);
    claim->Init(Set(2), nullptr, true);
    // A claim tile shows its bubble even without new cards.
    Set(2)->CardUnitDatas()[0].SetIsFirstOpen(false);
    claim->UpdateDisplay(true);
    EXPECT_TRUE(Shown(claim->groupNotiNew));
    int calls = 0;
    claim->Show([&calls] { ++calls; });
    EXPECT_FALSE(Shown(claim->txtFill));
    EXPECT_FALSE(Shown(claim->imgDone));
    EXPECT_TRUE(Shown(claim->groupProgress));
    // The presentation starts from an empty bar and zero scale although all three cards are owned;
    // these are starting values of the animation, not the set's real fraction.
    EXPECT_FLOAT_EQ(claim->slider->value(), 0.f);
    EXPECT_FLOAT_EQ(claim->transform().localScale().x, 0.f);
    // Stops halfway through the fill, after the scale-up: the bar has begun to move and the
    // callback must not have run.
    engine->RunSeconds(claim->timeScaleUp + claim->timeFill * 0.5f);
    EXPECT_EQ(calls, 0);
    EXPECT_GT(claim->slider->value(), 0.f);
    // Covers the second half of the fill, one more scale time and a margin, after which the
    // callback has run exactly once.
    engine->RunSeconds(claim->timeFill * 0.5f + claim->timeScaleUp + 0.2f);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(Shown(claim->imgDone));
    EXPECT_FALSE(Shown(claim->groupProgress));
    EXPECT_FLOAT_EQ(claim->slider->value(), 1.f);
    EXPECT_EQ(plainCalls, 0);

    // Disabled mid-presentation: the tween dies and never calls back.
    claim->Show([&calls] { ++calls; });
    engine->RunSeconds(0.2f);
    claim->gameObject().SetActive(false);
    engine->RunSeconds(3.f);
    EXPECT_EQ(calls, 1);
}

TEST_F(CardAlbumScreensTest, TheClaimActionClaimsAFullSetOnceAndOpensTheRewardPopup) {
    int opened = 0;
    card_album_ui::setRewardPopupOpener = [&opened](CardAlbumData&, std::function<void()> onClose) {
        ++opened;
        onClose();
    };
    auto* tile = Made<CardAlbumItem>(card_album_templates::AlbumItemTemplate);
    tile->Init(Set(2), nullptr, false);
    tile->OnClaimReward();
    EXPECT_EQ(opened, 0);  // not every card owned
    Own(2, 3);
    tile->OnClaimReward();
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(Set(2)->IsClaimed());
    EXPECT_TRUE(Shown(tile->imgDone));
    // A second claim on the full set must stop at the claimed flag; the count staying at 1 shows
    // that the popup was not opened again.
    tile->OnClaimReward();
    EXPECT_EQ(opened, 1);
}

// ---- the collection-reward preview ----

TEST_F(CardAlbumScreensTest, ThePreviewPlaysItsClipBeforeTheCloseAndClosesOnce) {
    int closed = 0;
    CardInforPopup* popup = FrameManager::Instance()->Push<CardInforPopup>([&closed](CardInforPopup* p) {
        // Init and actionClose are set in the callback handed to Push, so the popup has its mode
        // and its close action without a separate call afterwards.
        p->Init(false);
        p->actionClose = [&closed] { ++closed; };
    });
    ASSERT_NE(popup, nullptr);
    // The old season is the player's here: its grand clip plays.
    EXPECT_TRUE(Shown(popup->season1.animatorGrand.object));
    EXPECT_FALSE(Shown(popup->season1.animator.object));
    EXPECT_FALSE(Shown(popup->season2.animatorGrand.object));
    EXPECT_FALSE(Shown(popup->btnClose));
    EXPECT_EQ(popup->LevelTxtGrand()->text(), "30");
    // The close button stays hidden for the length of the clip, so the wait is taken from the
    // clip's own seconds and follows it if the clip changes.
    engine->RunSeconds(popup->season1.animatorGrand.seconds + 0.1f);
    ASSERT_TRUE(Shown(popup->btnClose));
    popup->btnClose->OnClicked.Invoke();
    // The second press checks that the close action cannot run twice; the counter must still be 1
    // after the tick.
    popup->btnClose->OnClicked.Invoke();
    engine->Tick();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(popup->gameObject().activeSelf());
}

// ---- the badge preview ----

TEST_F(CardAlbumScreensTest, OnlyAlbumBadgesSendTheBadgeCheckStep) {
    struct Case {
        BadgeType type;
        bool tracked;
    };
    for (const Case c : {Case{BadgeType::CANormal, true}, Case{BadgeType::CAGrand, true},
                         Case{BadgeType::GoldenSnow, false}, Case{BadgeType::FallGrand, false}}) {
        // The log is emptied for each case. Otherwise the step sent by the first two badges would
        // still be found when the untracked ones are checked.
        logs->Clear();
        auto* object = platform::GameObject::CreateWith<platform::RectTransform>("Preview");
        KitButton* button = object->AddComponent<KitButton>();
        auto* preview = object->AddComponent<BadgeInforPreviewButton>();
        preview->badgeType = c.type;
        preview->btn = button;
        // Awake is called by hand once the badge type and the button are set, so that it runs with
        // both in place.
        preview->Awake();
        button->OnClicked.Invoke();
        EXPECT_EQ(logs->Contains("badge_check"), c.tracked) << static_cast<int>(c.type);
        BadgeInforPopupPreview* popup = FrameManager::Instance()->CheckShowingFrame<BadgeInforPopupPreview>();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->ShownBadge(), c.type);
        // The old season's normal process: its normal title and line only.
        EXPECT_TRUE(Shown(popup->season1.titleNormal));
        EXPECT_TRUE(Shown(popup->season1.txtDemoCompleteNormal));
        EXPECT_FALSE(Shown(popup->season1.titleGrand));
        EXPECT_FALSE(Shown(popup->season2.titleNormal));
        // Closing here matters to the loop too: the next case looks for a showing preview and must
        // find the one its own button opened.
        popup->continueBtn->OnClicked.Invoke();
        EXPECT_FALSE(popup->gameObject().activeSelf());
        platform::Object::Destroy(object);
        engine->Tick();
    }
}

// ---- the album icon ----

TEST_F(CardAlbumScreensTest, TheAlbumIconUnlocksWhenASeasonStartsCheckedEveryHalfSecond) {
    SetNow("2026-07-01T10:00:00Z");
    auto* object = platform::GameObject::CreateWith<platform::RectTransform>("Icon");
    // The object is inactive while the component gets its image, so that activating it starts the
    // checks with iconCard already set.
    object->SetActive(false);
    auto* icon = object->AddComponent<CheckShowCardStartPopup>();
    icon->iconCard = object->AddComponent<platform::Image>();
    object->SetActive(true);
    engine->Tick();
    EXPECT_EQ(icon->iconCard->sprite(), icon->lockSpr);
    SetNow("2026-08-02T10:00:00Z");
    // Slightly more than the half second between two checks, so at least one falls after the clock
    // has moved.
    engine->RunSeconds(0.6f);
    EXPECT_EQ(icon->iconCard->sprite(), icon->unlockSpr);
    // Disabled: no more checks.
    object->SetActive(false);
    SetNow("2026-07-01T10:00:00Z");
    // The clock is back before the season for two whole intervals. A check still running would put
    // the lock picture back.
    engine->RunSeconds(1.f);
    EXPECT_EQ(icon->iconCard->sprite(), icon->unlockSpr);
}

// ---- the Card tab's page ----

TEST_F(CardAlbumScreensTest, TheCardTabsPageOpensThePagerThePreviewsAndItsBadge) {
    auto* root = platform::GameObject::CreateWith<platform::RectTransform>("Home");
    auto* bar = platform::GameObject::CreateWith<platform::RectTransform>("MenuBar")->AddComponent<MenuBarManager>();
    bar->transform().SetParent(&root->transform(), false);
    card_album_templates::BuildCardTab(*root, *bar);
    ASSERT_NE(bar->buttonCard.Get(), nullptr);
    ASSERT_NE(bar->rectCard.Get(), nullptr);
    platform::GameObject& pageObject = bar->rectCard->gameObject();
    auto* page = pageObject.GetComponent<HomeCardAlbum>();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(pageObject.activeSelf());
    // The tab is built without tiles; they are made when the page is first activated, which is why
    // the cards are given before that.
    EXPECT_TRUE(page->cardAlbumItems.empty());

    Own(1, 4);
    pageObject.SetActive(true);
    ASSERT_EQ(page->cardAlbumItems.size(), static_cast<size_t>(kSets));
    EXPECT_EQ(page->cardAlbumItems[0]->txtFill->text(), "4/10");
    // The total counts the cards of all sets: 10 in set 1 and 3 in each of the other eleven make
    // 43.
    EXPECT_EQ(page->txtCountCardAchieve->text(), "4/43");
    // The normal process: its badge only.
    EXPECT_TRUE(Shown(page->BadgeNormal()));
    EXPECT_FALSE(Shown(page->BadgeGrand()));

    // Index 8 is the ninth tile, hence page "09/12".
    page->cardAlbumItems[8]->btnOpen->OnClicked.Invoke();
    CardAlbumPopUpManager* pager = FrameManager::Instance()->CheckShowingFrame<CardAlbumPopUpManager>();
    ASSERT_NE(pager, nullptr);
    EXPECT_EQ(pager->pagnitionTxt->text(), "09/12");
    pager->Hide();

    page->BadgeNormal()->GetComponent<KitButton>()->OnClicked.Invoke();
    auto* preview = FrameManager::Instance()->CheckShowingFrame<BadgeInforPopupPreview>();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->ShownBadge(), BadgeType::CANormal);
    preview->Hide();

    page->btnCardInfor->OnClicked.Invoke();
    auto* infor = FrameManager::Instance()->CheckShowingFrame<CardInforPopup>();
    ASSERT_NE(infor, nullptr);
    // Here the normal clip plays, unlike in the preview test, where Init(false) brought up the
    // grand one.
    EXPECT_TRUE(Shown(infor->season1.animator.object));

    // Shown again: the same tiles, refilled.
    pageObject.SetActive(false);
    Own(2, 1);
    pageObject.SetActive(true);
    // Activating the page again must reuse the twelve tiles and not add twelve more, while their
    // texts take in the card gained in between.
    EXPECT_EQ(page->cardAlbumItems.size(), static_cast<size_t>(kSets));
    EXPECT_EQ(page->cardAlbumItems[1]->txtFill->text(), "1/3");
}

}  // namespace
}  // namespace cards_test
