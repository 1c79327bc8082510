// The pack-opening screen played through frame by frame against a small album: packs of one to
// five cards, Skip at each state of an opening (never, during the drop, during the reveal, after
// the grid), then Close; the queue it takes the pack from, a Close tapped twice, the star flight
// of duplicates and the shrinking of new cards. The star widget's timing stands apart.
#include <gtest/gtest.h>

#include <fstream>

#include <memory>
#include <string>
#include <vector>

#include "events/cards/CardConfig.h"
#include "events/cards/ui/CardAlbumRewardPopup.h"
#include "events/cards/ui/CardItem.h"
#include "events/cards/ui/CardRewardPopup.h"
#include "events/cards/ui/PanelStarChest.h"
#include "events/cards/ui/StarExchange.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Transform.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitButton.h"
#include "../CardsFixture.h"

namespace cards_test {
namespace {

// Bronze draws 1 card, Emerald 2, Silver 3, Amethyst 4, Ruby 5; six cards, one of them Secret.
const char* PackAlbum = R"({
  "isCardEventEnabled": true,
  "cardRarityConfigs": [{"type": 0, "starCard": 1, "starDuplicate": 1}, {"type": 2, "starCard": 3, "starDuplicate": 3},
                        {"type": 5, "starCard": 5, "starDuplicate": 5}],
  "packCardDatas": [{"type": 0, "quantity": 1}, {"type": 2, "quantity": 2}, {"type": 4, "quantity": 3},
                    {"type": 6, "quantity": 4}, {"type": 7, "quantity": 5}],
  "cardCollectionAlbum": {
    "guid": "col",
    "cardAlbums": [
      {"guid": "s1", "cardUnitDatas": [{"guid": "c11"}, {"guid": "c12", "rarity": 2}, {"guid": "c13", "rarity": 5}]},
      {"guid": "s2", "cardUnitDatas": [{"guid": "c21"}, {"guid": "c22"}, {"guid": "c23"}]}
    ],
    "cardCollectionOldSeason": {"normalRewards": [{"type": 0, "amount": 1000}]}
  }
})";

// Maps a card count to the pack type that draws that many in PackAlbum, so 4 gives Amethyst, the
// entry with quantity 4. The count is an index less one and isn't checked: it has to lie between 1
// and 5, and the table has to stay in step with packCardDatas.
CardPackType PackOf(int cards) {
    static const CardPackType types[] = {CardPackType::Bronze, CardPackType::Emerald, CardPackType::Silver,
                                         CardPackType::Amethyst, CardPackType::Ruby};
    return types[cards - 1];
}

// A null object counts as hidden. The flag read is the object's own, so a part under a hidden
// parent can still read as shown.
bool Shown(platform::GameObject* object) { return object && object->activeSelf(); }
template <class T>
bool Shown(const platform::Ref<T>& part) {
    return part && part->gameObject().activeSelf();
}
// For a reference to a GameObject both this overload and the template match equally well; C++ then
// prefers the plain function, so the object's own flag is read without going through a component.
bool Shown(const platform::Ref<platform::GameObject>& part) { return Shown(part.Get()); }

class CardRewardPopupTest : public CardsFixture {
  protected:
    // The order matters: the album is written before the config is asked for, and the FrameManager
    // and the popup's template exist before a test pushes the screen. A failed assertion here
    // makes googletest skip the test body.
    void SetUp() override {
        CardsFixture::SetUp();
        WriteConfig(PackAlbum);
        ASSERT_NE(CardConfig::Config(), nullptr);
        platform::GameObject::CreateWith<platform::RectTransform>("Popups")->AddComponent<FrameManager>();
        CardRewardPopup::RegisterTemplate();
        engine->Tick();
    }

    // Queues one pack and pushes the screen for it, as the claim chain does.
    CardRewardPopup* Push(CardPackType type, bool queue = true) {
        // With queue false the screen opens for a type that has no pack waiting, which is how the
        // empty-queue test sets itself up.
        if (queue) CardConfig::AddRewardCardPackWaitOpen(type, 1, "test");
        // The count restarts with each push, so a test that opens the screen twice waits for
        // closes to reach 1 both times. It has to be cleared before the push, because the lambda
        // handed to Init adds to this same field.
        closes = 0;
        return FrameManager::Instance()->Push<CardRewardPopup>(
            [this, type](CardRewardPopup* popup) { popup->Init(type, [this] { ++closes; }, false); });
    }
    // Reads the queue afresh from the config on each call, so a value before and after a tap can
    // be compared. The type needs an entry in packCardDatas, since the result is dereferenced at
    // once.
    int Waiting(CardPackType type) { return Config().GetPackCardData(type)->GetQuantityCardPackWaitOpen(); }
    void Seconds(float seconds) { engine->RunSeconds(seconds); }
    bool Until(const std::function<bool()>& condition, int frames = 900) { return engine->RunUntil(condition, frames); }
    // Fires the button's click event directly, after checking that a player could see the button.
    // The assertion leaves just this helper: a tap on a hidden button is recorded as a failure and
    // not delivered, while the calling test runs on.
    void Tap(const platform::Ref<KitButton>& button) {
        ASSERT_TRUE(Shown(button)) << "tapped a hidden button";
        button->OnClicked.Invoke();
    }
    // Lists the indices of the visible card slots in ascending order, so the result compares
    // directly with an expected layout. Four cards give {0, 1, 3, 4}: slot 2 stays empty, which a
    // plain count would not reveal.
    std::vector<int> ShownSlots(CardRewardPopup& popup) {
        std::vector<int> slots;
        for (size_t i = 0; i < popup.listCard.size(); ++i)
            if (Shown(popup.listCard[i])) slots.push_back(static_cast<int>(i));
        return slots;
    }

    int closes = 0;
};

// The order of the values is used: OpeningName turns a value into an index of its name table, so a
// new state needs a name at the same position there.
enum class SkipAt { Never, Drop, Reveal, AllShown };

struct OpeningCase {
    int cards;
    SkipAt skip;
};

class CardRewardPopupOpening : public CardRewardPopupTest, public ::testing::WithParamInterface<OpeningCase> {};

// One body serves the 20 cases. The pack's arrival and Open are common, the middle part branches
// on the moment of the skip, and the branches meet again at the grid and the double Close, so
// whichever way an opening went, it has to end in the same picture.
TEST_P(CardRewardPopupOpening, PlaysOnePackToTheGridAndClosesOnce) {
    const auto [cards, skip] = GetParam();
    const CardPackType type = PackOf(cards);
    CardRewardPopup* popup = Push(type);
    ASSERT_NE(popup, nullptr);
    // The pack arrives; Open only once it has.
    EXPECT_FALSE(Shown(popup->buttonOpen));
    EXPECT_FALSE(Shown(popup->buttonSkip));
    ASSERT_TRUE(Until([&] { return Shown(popup->buttonOpen); }));
    EXPECT_TRUE(Shown(popup->titleBase));
    EXPECT_FALSE(Shown(popup->groupFreeFirstPack));
    // The pack is still queued while the screen merely shows it. Together with the 0 after Open
    // this pins the moment of removal to the tap, not to the push or to the close.
    EXPECT_EQ(Waiting(type), 1);

    Tap(popup->buttonOpen);
    ASSERT_EQ(popup->DrawnCards().size(), static_cast<size_t>(cards));
    EXPECT_EQ(Waiting(type), 0) << "the pack leaves its queue at Open";
    EXPECT_TRUE(Shown(popup->buttonSkip));
    EXPECT_FALSE(Shown(popup->buttonOpen));

    bool waitingShown = false;
    // Remembers whether the waiting card was seen in a polled frame. It may be hidden again by the
    // time the grid stands, so looking once at the end would miss it. The watch has to run inside
    // the polling condition to sample as the frames pass.
    auto watch = [&] { waitingShown = waitingShown || Shown(popup->cardItemWaitOpen); };
    if (skip == SkipAt::Drop) {
        // Inside the drop: the wait before it is over, the reveal not yet started.
        Seconds(popup->timeWaitDropDownChest + 0.2f);
        ASSERT_FALSE(popup->IsRevealRunning());
        Tap(popup->buttonSkip);
        // Three more seconds give a callback left over from the drop time to fire. Checked
        // straight after the tap, the expectations below could hold even if the reveal were still
        // due to start.
        Seconds(3.f);
        EXPECT_FALSE(popup->IsRevealRunning()) << "a killed tween never starts the reveal";
        EXPECT_EQ(popup->RevealedCount(), 0);
        EXPECT_FALSE(Shown(popup->cardItemFly));
        EXPECT_FALSE(Shown(popup->cardItemWaitOpen));
    } else if (skip == SkipAt::Reveal) {
        // Stops at the first frame with a card revealed. For a pack of two to five the skip can
        // then land between cards; for a single card the one reveal has already been counted.
        ASSERT_TRUE(Until([&] {
            watch();
            return popup->RevealedCount() >= 1;
        }));
        Tap(popup->buttonSkip);
        // Read after the tap, so a change made by the skip itself is accepted and just a later
        // step of the reveal counts as a failure.
        const int revealed = popup->RevealedCount();
        Seconds(3.f);
        EXPECT_FALSE(popup->IsRevealRunning());
        EXPECT_EQ(popup->RevealedCount(), revealed) << "no reveal step after the skip";
        EXPECT_FALSE(Shown(popup->cardItemFly));
    } else {
        // Never and AllShown both let the opening run by itself until Close appears. They part
        // afterwards, when AllShown taps a Skip button that is still visible beside the finished
        // grid.
        ASSERT_TRUE(Until([&] {
            watch();
            return Shown(popup->buttonClose);
        }));
        EXPECT_EQ(popup->RevealedCount(), cards) << "every card turned face up on its own";
        if (cards == 1) {
            EXPECT_FALSE(waitingShown) << "one card has no waiting card";
        }
        if (cards > 1) {
            EXPECT_TRUE(waitingShown);
        }
        if (skip == SkipAt::AllShown) Tap(popup->buttonSkip);
        // The group's scale is tweened; waiting a little longer than its duration lets the exact
        // scale be compared further down.
        Seconds(popup->timeScaleGroupCard + 0.1f);
    }
    if (skip != SkipAt::Never) {
        // Read without waiting in the AllShown, Drop and Reveal cases alike: after a skip the pack
        // has to be at its away height, whatever part of its movement was cut short.
        EXPECT_FLOAT_EQ(popup->ske->transform().position().y, CardRewardPopup::PackAwayHeight);
        EXPECT_FALSE(Shown(popup->buttonSkip));
        Seconds(popup->timeScaleGroupCard + 0.1f);
    }

    // The grid: the slots in use, its scale, the rows with cards.
    const std::vector<std::vector<int>> slots = {{0}, {0, 1}, {0, 1, 2}, {0, 1, 3, 4}, {0, 1, 2, 3, 4}};
    // The layouts are indexed by card count less one. With three cards the slots are 0, 1 and 2;
    // with four, slot 2 is left out and 3 and 4 are used, so the second row has to be on from four
    // cards.
    EXPECT_EQ(ShownSlots(*popup), slots[cards - 1]);
    // The scale for one to five cards, again at count less one: two cards are enlarged to 1.4,
    // three and four to 1.15, while one and five keep 1.
    const float scales[] = {1.f, 1.4f, 1.15f, 1.15f, 1.f};
    EXPECT_NEAR(popup->groupCard->transform().localScale().x, scales[cards - 1], 1e-4f);
    EXPECT_TRUE(Shown(popup->rows[0].Get() ? &popup->rows[0]->gameObject() : nullptr));
    EXPECT_EQ(Shown(&popup->rows[1]->gameObject()), cards >= 4);
    EXPECT_FALSE(Shown(&popup->rows[2]->gameObject()));
    for (CardItem* card : popup->CardsSet()) EXPECT_TRUE(Shown(card->activeObj)) << "face up in the grid";
    ASSERT_TRUE(Shown(popup->buttonClose));

    // Close, twice: one hide, one call of the opener's action.
    Tap(popup->buttonClose);
    // The event is invoked directly because Tap would refuse a button that the first close may
    // have hidden. The click has to be ignored by the popup itself.
    popup->buttonClose->OnClicked.Invoke();
    ASSERT_TRUE(Until([&] { return closes > 0; }, 1200));
    // The wait above ends at the first call, so this extra second is what would let a second call
    // arrive and turn the count into 2.
    Seconds(1.f);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(popup->gameObject().activeSelf());
    EXPECT_EQ(Waiting(type), 0);
}

// Builds a name such as 3CardsSkipInDrop. Googletest needs names that are unique within the suite
// and made of letters, digits and underscores; count plus skip state gives that.
std::string OpeningName(const ::testing::TestParamInfo<OpeningCase>& info) {
    static const char* skips[] = {"NoSkip", "SkipInDrop", "SkipInReveal", "SkipAfterGrid"};
    return std::to_string(info.param.cards) + "Cards" + skips[static_cast<int>(info.param.skip)];
}

std::vector<OpeningCase> AllOpenings() {
    std::vector<OpeningCase> all;
    for (int cards = 1; cards <= 5; ++cards)
        for (SkipAt skip : {SkipAt::Never, SkipAt::Drop, SkipAt::Reveal, SkipAt::AllShown}) all.push_back({cards, skip});
    return all;
}

INSTANTIATE_TEST_SUITE_P(Cards, CardRewardPopupOpening, ::testing::ValuesIn(AllOpenings()), OpeningName);

TEST_F(CardRewardPopupTest, OneViewServesEveryOpeningAndEachDrawsOnce) {
    CardRewardPopup* first = Push(CardPackType::Silver);
    ASSERT_TRUE(Until([&] { return Shown(first->buttonOpen); }));
    Tap(first->buttonOpen);
    // Goes past Tap's visibility check on purpose. A second draw would need a second pack, and the
    // drawn list has to stay at three.
    first->buttonOpen->OnClicked.Invoke();  // a second tap of a hidden button reaches nothing
    EXPECT_EQ(first->DrawnCards().size(), 3u);
    Tap(first->buttonSkip);
    Tap(first->buttonClose);
    ASSERT_TRUE(Until([&] { return closes == 1; }, 1200));
    // Counted after a full opening, so views made during the first run are already in the number.
    // An increase after the second opening would mean that reuse of the cached popup leaks card
    // views.
    const size_t objects = platform::FindObjectsOfType<CardItem>(true).size();

    CardRewardPopup* second = Push(CardPackType::Silver);
    EXPECT_EQ(second, first) << "the cached popup is reused";
    ASSERT_TRUE(Until([&] { return Shown(second->buttonOpen); }));
    EXPECT_FALSE(Shown(second->groupCard)) << "Init returns the screen to its start";
    Tap(second->buttonOpen);
    Tap(second->buttonSkip);
    Tap(second->buttonClose);
    ASSERT_TRUE(Until([&] { return closes == 1; }, 1200));
    EXPECT_EQ(platform::FindObjectsOfType<CardItem>(true).size(), objects) << "no view made per opening";
}

TEST_F(CardRewardPopupTest, NothingQueuedOpensNothing) {
    CardRewardPopup* popup = Push(CardPackType::Silver, /*queue=*/false);
    ASSERT_TRUE(Until([&] { return Shown(popup->buttonOpen); }));
    // Taken before Open, so the later comparison shows that an empty queue neither draws a card
    // nor adds one to the album.
    const int owned = static_cast<int>(Config().cardCollectionAlbum.GetListCardAchieve().size());
    Tap(popup->buttonOpen);
    EXPECT_TRUE(popup->DrawnCards().empty());
    EXPECT_EQ(Waiting(CardPackType::Silver), 0) << "never below 0";
    EXPECT_EQ(static_cast<int>(Config().cardCollectionAlbum.GetListCardAchieve().size()), owned);
    EXPECT_TRUE(logs->Contains("no Silver card pack waits"));
    // With nothing drawn there is no animation to wait for or skip: Close has to be visible right
    // after the Open tap, otherwise Tap fails here and the player would be stuck.
    Tap(popup->buttonClose);
    ASSERT_TRUE(Until([&] { return closes == 1; }, 600));
}

TEST_F(CardRewardPopupTest, DuplicatesFlyStarsAndThePanelLeavesAfterTheLast) {
    OwnAll();
    CardRewardPopup* popup = Push(CardPackType::Silver);
    ASSERT_TRUE(Until([&] { return Shown(popup->buttonOpen); }));
    Tap(popup->buttonOpen);
    Tap(popup->buttonSkip);
    // Checks the premise before the badges are read: with the whole album owned, a draw has to
    // raise a card above one copy. The badge shows the copies beyond the first, so a quantity of 2
    // reads "+1".
    for (CardUnitData* card : popup->DrawnCards()) ASSERT_GT(card->Quantity(), 1);
    for (CardItem* card : popup->CardsSet()) {
        EXPECT_TRUE(Shown(card->imgNum)) << "a duplicate shows its badge";
        EXPECT_EQ(card->txtNum->text(), "+" + std::to_string(card->CardData()->Quantity() - 1));
    }
    PanelStarChest* panel = popup->panelStarChest.Get();
    Tap(popup->buttonClose);
    EXPECT_EQ(popup->StarsNeeded(), 3);
    std::vector<int> panelShownAt;  // stars arrived while the panel still shows
    // The condition doubles as a recorder. In each polled frame with the panel visible it stores
    // how many stars have landed, so the last entry is the count just before the panel went. Had
    // it left after the second star, that entry would be 2.
    ASSERT_TRUE(Until(
        [&] {
            if (panel->gameObject().activeSelf()) panelShownAt.push_back(popup->StarsArrived());
            return closes == 1;
        },
        1200));
    EXPECT_EQ(popup->StarsArrived(), 3);
    EXPECT_EQ(panel->BumpCount(), 3);
    ASSERT_FALSE(panelShownAt.empty());
    EXPECT_EQ(panelShownAt.back(), 3) << "the panel slides out only after the third star";
    EXPECT_FALSE(panel->gameObject().activeSelf());
    // Each duplicate card made its star once, and kept it.
    for (CardItem* card : popup->CardsSet()) EXPECT_NE(card->StarEffect(), nullptr);
}

TEST_F(CardRewardPopupTest, NoDuplicatesShrinkTheCardsAfterAPause) {
    CardRewardPopup* popup = Push(CardPackType::Emerald);
    ASSERT_TRUE(Until([&] { return Shown(popup->buttonOpen); }));
    Tap(popup->buttonOpen);
    Tap(popup->buttonSkip);
    // The premise of this test: both draws are first copies, so no star is owed and the close
    // takes the path that shrinks the cards.
    for (CardUnitData* card : popup->DrawnCards()) ASSERT_EQ(card->Quantity(), 1);
    Seconds(popup->timeScaleGroupCard + 0.1f);
    Tap(popup->buttonClose);
    // Still inside the pause that follows Close. The cards have to be at full size and the
    // opener's action not yet called; a shrink that started at once would already show in the
    // scale.
    Seconds(0.6f);
    EXPECT_FALSE(Shown(popup->panelStarChest)) << "no star, no panel";
    for (CardItem* card : popup->CardsSet()) EXPECT_FLOAT_EQ(card->transform().localScale().x, 1.f);
    EXPECT_EQ(closes, 0);
    ASSERT_TRUE(Until([&] { return closes == 1; }, 600));
    EXPECT_TRUE(Shown(popup->fxHideCards[0]));
}

TEST_F(CardRewardPopupTest, CardFaceFollowsRarity) {
    CardRewardPopup* popup = Push(CardPackType::Bronze);
    ASSERT_NE(popup, nullptr);
    // The popup serves just as the owner of a built card view. No pack is opened; Init is called
    // on slot 0 directly, again and again, so a look left over from the previous card would show
    // up as a failure.
    CardItem* card = popup->listCard[0].Get();
    struct Row {
        int set, card;
        int stars;
        bool secret;
    };
    // The rows follow PackAlbum: c11 has no rarity entry and shows 1 star, c12 with rarity 2 shows
    // 3, and c13 with rarity 5 shows 6 and is the Secret one. The quantity of 3 set on each gives
    // the badge "+2".
    for (const Row row : {Row{0, 0, 1, false}, Row{0, 1, 3, false}, Row{0, 2, 6, true}}) {
        CardUnitData& data = Card(row.set, row.card);
        data.SetQuantity(3);
        card->Init(&Album().cardAlbums[row.set], &data, nullptr, true, false);
        SCOPED_TRACE(data.Guid());
        EXPECT_EQ(card->IsSpecialCard(), row.secret);
        EXPECT_EQ(card->ShownStarCount(), row.stars) << "rarity + 1 stars";
        int special = 0;
        for (auto& star : card->listStarsSpecial) special += Shown(star) ? 1 : 0;
        EXPECT_EQ(special, row.secret ? row.stars : 0) << "Secret cards use their own stars";
        EXPECT_EQ(card->backImg->sprite(), row.secret ? card->backSpriteSpecial : card->backSpriteNormal);
        EXPECT_EQ(card->imgFrameBound->sprite(), row.secret ? card->frameBoundSpecial : card->frameBoundNormal);
        EXPECT_FLOAT_EQ(card->lockImg->transform().localScale().x, row.secret ? card->scaleLockImgSpecial : 1.f);
        EXPECT_TRUE(Shown(card->imgNum));
        EXPECT_EQ(card->txtNum->text(), "+2");
    }
    // A first copy: no badge, the new mark; not owned: the lock and locked stars.
    CardUnitData& fresh = Card(1, 0);
    fresh.SetQuantity(1);
    fresh.SetIsFirstOpen(true);
    card->Init(&Album().cardAlbums[1], &fresh, nullptr, true, false);
    EXPECT_FALSE(Shown(card->imgNum));
    EXPECT_TRUE(Shown(card->imgNew));
    // Untouched by the test, so its quantity is still that of an unowned card. This Init follows
    // one for an owned card, so it also has to switch the face off again.
    CardUnitData& none = Card(1, 1);
    card->Init(&Album().cardAlbums[1], &none, nullptr, true, false);
    EXPECT_TRUE(Shown(card->lockImg));
    EXPECT_FALSE(Shown(card->activeObj));
    EXPECT_EQ(card->listStars[0]->sprite(), card->starLock);
}

// The card's name is its term as the game's language reads it, not the term itself.
TEST_F(CardRewardPopupTest, TheCardsNameIsReadInTheGamesLanguage) {
    test::TempDir folder;
    const std::string term = "card_album/test/card_1";
    // Both name fields get the same term, so the result doesn't depend on which of them the card
    // reads in the current season.
    Card(0, 0).keyName = term;
    Card(0, 0).keyNameSeasonNew = term;
    {
        std::ofstream out(folder.path() / "English.json");
        out << R"({"name": "English", "code": "en", "order": 0, "terms": {")" << term << R"(": "Watering Can"}})";
    }
    platform::LocalizationManager manager;
    ASSERT_EQ(manager.LoadFrom(folder.path()), 1u);
    platform::LocalizationManager& previous = platform::LocalizationManager::Instance();
    platform::LocalizationManager::SetInstance(&manager);
    CardRewardPopup* popup = Push(CardPackType::Bronze);
    ASSERT_NE(popup, nullptr);
    CardItem* card = popup->listCard[0].Get();
    card->Init(&Album().cardAlbums[0], &Card(0, 0), nullptr, true, false);
    // The text is copied out before the managers are swapped back. A card without a name label
    // gives an empty string, which fails the comparison instead of crashing.
    const std::string shown = card->txtName ? card->txtName->text() : std::string();
    platform::LocalizationManager::SetInstance(&previous);
    EXPECT_EQ(shown, "Watering Can");
}

TEST_F(CardRewardPopupTest, StarTimingAndAFirstCopyFliesNothing) {
    auto* star = platform::GameObject::Create("Star")->AddComponent<StarExchange>();
    EXPECT_NEAR(star->TotalTimeMove(), 2.62f, 1e-5f);
    // The argument shifts the start of the rotation: 10 begins 0.2 s later than 0, so stars with
    // different values turn one after another.
    EXPECT_NEAR(star->DelayBeforeRotate(10) - star->DelayBeforeRotate(0), 0.2f, 1e-5f);
    CardUnitData& card = Card(0, 0);
    card.SetQuantity(1);
    int called = 0;
    // With a single copy there is no star to fly: the object hides itself and the callback stays
    // silent. Four seconds exceed the 2.62 s flight, so a late call would be seen. The same star
    // then flies once the quantity is 2.
    star->CallMoveToChest(card, {0, 0, 0}, 0, [&] { ++called; });
    Seconds(4.f);
    EXPECT_EQ(called, 0) << "a first copy calls nothing back";
    EXPECT_FALSE(star->gameObject().activeSelf());
    card.SetQuantity(2);
    star->CallMoveToChest(card, {0, 0, 0}, 0, [&] { ++called; });
    Seconds(4.f);
    EXPECT_EQ(called, 1);
}

TEST_F(CardRewardPopupTest, ANewCardInTheStarExchangeReportsAfterItsWait) {
    CardRewardPopup* popup = Push(CardPackType::Bronze);
    CardItem* item = popup->listCard[0].Get();
    CardUnitData& fresh = Card(0, 0);
    fresh.SetQuantity(1);
    fresh.SetIsFirstOpen(true);
    item->Init(&Album().cardAlbums[0], &fresh, nullptr, true, false);
    int called = 0;
    item->ExChangeStar({0, 0, 0}, 0, [&] { ++called; }, &popup->transform());
    // A new card has no flight, yet its caller still waits for a report. The wait is the star's
    // full flight time, taken from the template, plus the card's hide time and pause. The checks
    // stand 0.1 s before and 0.1 s after that sum.
    const float wait = item->starExchangeTemplate->TotalTimeMove() + item->timeHide + item->timeWaitExchangeStar;
    Seconds(wait - 0.1f);
    EXPECT_EQ(called, 0);
    Seconds(0.2f);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(item->StarEffect(), nullptr) << "a new card makes no star";
}

// The claim chain's pack step, as the home screen drives it: each closing screen asks for the next
// step; a call while the screen shows does nothing; after the last pack the chain ends once.
TEST_F(CardRewardPopupTest, TheClaimChainOpensOnePackPerStep) {
    // The draws are left to chance and may complete a set, in which case the chain pushes this
    // popup too and needs its template.
    CardAlbumRewardPopup::RegisterTemplate();
    CardConfigSO& config = Config();
    CardConfig::AddRewardCardPackWaitOpen(CardPackType::Bronze, 2, "test");
    CardConfig::AddRewardCardPackWaitOpen(CardPackType::Emerald, 1, "test");
    // Plays the home screen's part. Next answers each request by asking the config for the
    // following step, which is what moves the chain on; End counts how often the chain reports
    // that it is finished.
    struct Listener {
        CardConfigSO* config;
        int steps = 0, ends = 0;
        void Next() {
            ++steps;
            config->CheckClaimReward();
        }
        void End() { ++ends; }
    } listener{&config};
    config.EventCheckClaimReward.Add(&listener, &Listener::Next);
    config.ActionCompleteClaim.Add(&listener, &Listener::End);
    config.CheckClaimReward();
    std::vector<CardPackType> opened;
    // Three steps for the two Bronze packs and the one Emerald pack queued above. Each step starts
    // with the pack screen already showing, pushed by the previous close or, at first, by the
    // direct call.
    for (int step = 0; step < 3; ++step) {
        SCOPED_TRACE(step);
        CardRewardPopup* popup = FrameManager::Instance()->CheckShowingFrame<CardRewardPopup>();
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(CardConfigSO::IsClaimRewardChainRunning());
        // Compared across the extra call: if the chain opened the screen again in the middle of a
        // step, this count would rise.
        const int openings = popup->Openings();
        config.CheckClaimReward();  // ignored while the screen shows
        EXPECT_EQ(popup->Openings(), openings);
        ASSERT_TRUE(Until([&] { return Shown(popup->buttonOpen); }));
        Tap(popup->buttonOpen);
        opened.push_back(popup->Type());
        Tap(popup->buttonSkip);
        Tap(popup->buttonClose);
        ASSERT_TRUE(Until([&] { return listener.steps == step + 1; }, 1200));
        engine->Tick();
    }
    EXPECT_EQ(opened, (std::vector<CardPackType>{CardPackType::Bronze, CardPackType::Bronze, CardPackType::Emerald}));
    // A set the packs completed comes next, in its own popup; each close asks for the next step.
    for (int i = 0; i < 3 && listener.ends == 0; ++i) {
        auto* set = FrameManager::Instance()->CheckShowingFrame<CardAlbumRewardPopup>();
        if (!set) break;
        ASSERT_TRUE(Until([&] { return set->IsPresentationDone(); }));
        set->OnClickClose();
        // Ends either when the chain reports its end or when the popup's presentation has started
        // over for another set, so both outcomes of the close are accepted.
        ASSERT_TRUE(Until([&] { return listener.ends == 1 || set->IsPresentationDone() == false; }));
        engine->Tick();
    }
    EXPECT_EQ(listener.ends, 1);
    EXPECT_FALSE(CardConfigSO::IsClaimRewardChainRunning());
    EXPECT_EQ(Waiting(CardPackType::Bronze) + Waiting(CardPackType::Emerald), 0);
    config.EventCheckClaimReward.Remove(&listener, &Listener::Next);
    config.ActionCompleteClaim.Remove(&listener, &Listener::End);
}

}  // namespace
}  // namespace cards_test
