// Opening card packs against a small album written as the game's own configuration asset: the
// draw's rules over seeded draws, the all-new budget of a season, the compensation after a forced
// owned card, the empty-list fault, what granting reports (cards, stars, the first-copy step),
// the chest-drop card, and the development-only test openings.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "analytics/Metricove.h"
#include "events/cards/CardAlbumSaveService.h"
#include "events/cards/CardAlbumTrackingService.h"
#include "events/cards/CardCollectionAlbum.h"
#include "events/cards/CardConfig.h"
#include "events/cards/CardPityCalculator.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/services/Services.h"
#include "player_data/record/GameData.h"
#include "player_data/record/ResourceEvents.h"
#include "remote_config/BackendTestSupport.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"
#include "CardAlbumTestAlbum.h"

namespace test {
namespace {

using R = CardRarity;
using P = CardPackType;

class CardPackOpeningTest : public ::testing::Test {
  protected:
    // The album given, or (none) the one the game ships.
    void Load(const TestAlbum* album) {
        if (album) {
            album->WriteTo(resources.path());
            // A fresh data folder each time, so a test may load several albums.
            engine = EngineWithTable(data.path() / std::to_string(loads++), resources.path(), "");
        } else {
            platform::EngineOptions options;
            options.dataDir = data.path() / std::to_string(loads++);
            engine = std::make_unique<platform::Engine>(options);
        }
        backend_test::RunUntilReady(*engine);
        platform::Services::EmbeddedAnalytics().ClearRecords();
        GameData::Install(GameData::CreateGameData());
        CardConfig::ForgetConfig();
        CardAlbumSaveService::Forget();
        config = CardConfig::Config();
        ASSERT_NE(config, nullptr);
        ResourceEvents::OnResource.Add(this, &CardPackOpeningTest::OnResource);
    }
    void Load(const TestAlbum& album) { Load(&album); }
    void TearDown() override {
        ResourceEvents::OnResource.Remove(this, &CardPackOpeningTest::OnResource);
        platform::Application::SetDevelopmentBuild(developmentBuild);
        CardAlbumTrackingService::ResetForTests();
        CardAlbumSaveService::Forget();
        CardConfig::ForgetConfig();
        GameData::Install(nullptr);
        engine.reset();
        platform::Services::Reset();
    }

    CardCollectionAlbum& Album() { return config->cardCollectionAlbum; }
    CardUnitData* Card(const std::string& guid) {
        for (CardAlbumData& set : Album().CardAlbumDatas())
            for (CardUnitData& card : set.CardUnitDatas())
                if (card.Guid() == guid) return &card;
        ADD_FAILURE() << "no card " << guid;
        return nullptr;
    }
    void Own(const std::vector<const char*>& guids) {
        for (const char* guid : guids) GameData::SetString(std::string(guid) + "_CardUnitData", "0_1");
    }
    static std::vector<std::string> Guids(const std::vector<CardUnitData*>& cards) {
        std::vector<std::string> guids;
        for (const CardUnitData* card : cards) guids.push_back(card ? card->Guid() : "(none)");
        return guids;
    }
    // The season's budget used up and the type opened, so the pack follows the chance.
    void SpendBudget(P type) {
        Album().SetCountOpenCardPack(Album().QuantityOpenFullNewCard());
        Album().MarkPackTypeOpenedInCurrentSeason(type);
    }
    // The earn events of cards ("card_{set}_{card}") or of card stars ("card_star").
    std::vector<ResourceEvent> Earned(const std::string& what) const {
        std::vector<ResourceEvent> found;
        for (const ResourceEvent& e : resources_) {
            const bool star = e.name == "card_star";
            if (e.earn && e.name.rfind("card_", 0) == 0 && star == (what == "card_star")) found.push_back(e);
        }
        return found;
    }

    TempDir data, resources;
    std::unique_ptr<platform::Engine> engine;
    CardConfigSO* config = nullptr;
    std::vector<ResourceEvent> resources_;
    int loads = 0;
    int32_t cardsRaised = 0;

  public:
    void OnResource(const ResourceEvent& e) { resources_.push_back(e); }
    void OnGetCard(int32_t count) { cardsRaised += count; }
    const bool developmentBuild = platform::Application::isDevelopmentBuild();
};

// Each row: an album state and a pack, drawn (not granted) under seeds 1..20; the check holds for
// every seed.
TEST_F(CardPackOpeningTest, SeededDrawsFollowTheRules) {
    struct Case {
        const char* name;
        std::vector<const char*> owned;
        TestPack pack;
        bool budgetSpent;
        std::function<void(const std::vector<std::string>&)> check;
    };
    const std::vector<std::pair<R, float>> mixed{{R::Common, 4}, {R::UnCommon, 3}, {R::Rare, 2}, {R::Epic, 1}};
    const Case cases[] = {
        {"budget pack on a fresh album: all new, none twice",
         {},
         {P::Bronze, 4, R::Common, mixed},
         false,
         [](const std::vector<std::string>& g) {
             EXPECT_EQ(std::set<std::string>(g.begin(), g.end()).size(), 4u);
         }},
        {"Wild with an unowned Secret: the Secret first",
         {},
         {P::Bronze, 2, R::Wild, mixed},
         true,
         [](const std::vector<std::string>& g) { EXPECT_EQ(g.front(), "a3"); }},
        {"Wild without a Secret left: the easiest card of the nearest set",
         {"a3", "a1", "b1"},
         {P::Bronze, 1, R::Wild, mixed},
         true,
         [](const std::vector<std::string>& g) { EXPECT_EQ(g, std::vector<std::string>{"a2"}); }},
        {"every card owned: owned cards, none twice",
         {"a1", "a2", "a3", "b1", "b2", "b3"},
         {P::Bronze, 3, R::Epic, mixed},
         true,
         [](const std::vector<std::string>& g) {
             EXPECT_EQ(g.size(), 3u);
             EXPECT_EQ(g.front(), "b3");  // the forced rarity
             EXPECT_EQ(std::set<std::string>(g.begin(), g.end()).size(), 3u);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestAlbum album{TwoSetsOfThree(), {c.pack}};
        Load(album);
        Own(c.owned);
        if (c.budgetSpent) SpendBudget(c.pack.type);
        for (uint32_t seed = 1; seed <= 20; ++seed) {
            platform::Random::InitState(seed);
            const auto cards = Album().GetCardUnitDataByPack(c.pack.type, config->GetPackCardData(c.pack.type), false);
            c.check(Guids(cards));
        }
        // No new card in 20 packs: the dry streak's entry is made by the first, then counts 19 more.
        if (c.owned.size() == 6) {
            EXPECT_EQ(GameData::Instance()->GetCardPackStreakOpenCount(c.pack.type), 19);
        }
        TearDown();
    }
}

TEST_F(CardPackOpeningTest, ASeedReplaysTheSameDraws) {
    Load({TwoSetsOfThree(), {{P::Ruby, 3, R::Common, {{R::Common, 2}, {R::UnCommon, 1}, {R::Secret, 1}}}}});
    SpendBudget(P::Ruby);
    Own({"a1", "b2"});
    struct Case {
        uint32_t seed;
        std::vector<std::string> cards;
    };
    // Owned a1 and b2; the forced Common first, then by chance (18 % new). Seed 14: an UnCommon
    // roll with no new UnCommon left gives any new card (b3).
    const Case cases[] = {{1, {"b1", "a1", "b2"}}, {5, {"b1", "a2", "b2"}}, {14, {"a1", "b3", "b2"}}};
    for (const Case& c : cases) {
        platform::Random::InitState(c.seed);
        EXPECT_EQ(Guids(Album().GetCardUnitDataByPack(P::Ruby, config->GetPackCardData(P::Ruby), false)), c.cards)
            << "seed " << c.seed;
    }
}

TEST_F(CardPackOpeningTest, FiveBudgetPacksAndEachFirstTypeGiveOnlyNewCardsButNotTheFreePack) {
    TestAlbum album;
    for (int s = 0; s < 3; ++s) {
        TestSet set{"set" + std::to_string(s), {}};
        for (int c = 0; c < 10; ++c) set.cards.push_back({"c" + std::to_string(s) + "_" + std::to_string(c)});
        album.sets.push_back(set);
    }
    album.packs = {{P::Bronze, 3}, {P::Silver, 3}, {P::Emerald, 3}};
    Load(album);
    platform::Random::InitState(5);
    std::set<CardUnitData*> seen;
    auto openAllNew = [&](P type, bool budget, const char* what) {
        for (CardUnitData* card : config->ClaimPackCardData(type, "home_screen", budget)) {
            EXPECT_TRUE(seen.insert(card).second) << what << ": " << card->Guid() << " again";
            EXPECT_EQ(card->Quantity(), 1) << what;
        }
    };
    openAllNew(P::Emerald, false, "the free start pack");
    EXPECT_EQ(Album().CountOpenCardPack(), 0);
    EXPECT_FALSE(Album().HasOpenedPackTypeInCurrentSeason(P::Emerald));
    for (int i = 0; i < 5; ++i) openAllNew(P::Bronze, true, "budget pack");
    EXPECT_EQ(Album().CountOpenCardPack(), 5);
    openAllNew(P::Silver, true, "first Silver");
    config->ClaimPackCardData(P::Bronze, "home_screen", true);  // beyond the budget: by chance
    openAllNew(P::Emerald, true, "first Emerald (the free pack did not mark it)");
    EXPECT_EQ(Album().FirstOpenPackMask(), CardPityCalculator::PackTypeBit(P::Bronze) |
                                               CardPityCalculator::PackTypeBit(P::Silver) |
                                               CardPityCalculator::PackTypeBit(P::Emerald));
    EXPECT_EQ(Album().CountOpenCardPack(), 8);
}

// A new card was rolled but the forced Epic exists only owned: the next card is drawn at 100.
// With a 50 % chance a pack's second card is new half the time on its own; with the make-up after
// the forced first card three times in four.
TEST_F(CardPackOpeningTest, AForcedOwnedCardDrawsTheNextOneAtFullChance) {
    // Exponent 0: the chance is 50 % whatever the album holds.
    Load({TwoSetsOfThree(), {{P::Bronze, 2, R::Epic, {{R::Common, 1}}, -2.5f}}});
    Own({"b3", "a1"});
    SpendBudget(P::Bronze);
    int secondNew = 0;
    constexpr int kDraws = 400;
    for (uint32_t seed = 1; seed <= kDraws; ++seed) {
        platform::Random::InitState(seed);
        const auto cards = Album().GetCardUnitDataByPack(P::Bronze, config->GetPackCardData(P::Bronze), false);
        ASSERT_EQ(cards.size(), 2u);
        EXPECT_EQ(cards[0]->Guid(), "b3");
        if (cards[1]->Quantity() == 0) ++secondNew;
    }
    EXPECT_GT(secondNew, kDraws * 65 / 100);
}

// Regression: a pack larger than what is left to draw used to pick from an empty list (the owned
// list of a player who owns nothing). It now takes the other list, and an album without cards
// gives no card.
TEST_F(CardPackOpeningTest, APackLargerThanTheAlbumNeverPicksFromAnEmptyList) {
    Load({TwoSetsOfThree(), {{P::Bronze, 8, R::Common}}});
    platform::Random::InitState(2);
    const auto cards = config->ClaimPackCardData(P::Bronze, "home_screen", true);
    ASSERT_EQ(cards.size(), 8u);
    EXPECT_EQ(std::set<CardUnitData*>(cards.begin(), cards.end()).size(), 6u);
    EXPECT_EQ(Album().CountCardAchieve(), 6);

    int32_t setIndex = 0, cardIndex = 0;
    TearDown();
    Load({{}, {{P::Bronze, 3, R::Wild}}});
    EXPECT_TRUE(config->ClaimPackCardData(P::Bronze, "home_screen", true).empty());
    EXPECT_EQ(GameData::Instance()->cardPackStreakOpen.size(), 1u);  // a dry pack
    EXPECT_EQ(config->ClaimOneChestDropCard(2.5f, R::Legendary, "chest", {}, setIndex, cardIndex), nullptr);
    EXPECT_EQ(setIndex, -1);
}

TEST_F(CardPackOpeningTest, GrantingReportsEachCardItsStarsAndTheFirstCopies) {
    Load({TwoSetsOfThree(), {{P::Bronze, 8, R::Common}, {P::Silver, 1, R::Common}}});
    Metricove::Instance();
    config->EventGetCard.Add(this, &CardPackOpeningTest::OnGetCard);
    platform::Random::InitState(4);
    const auto cards = config->ClaimPackCardData(P::Bronze, "thanksgiving_event_2", true);
    config->EventGetCard.Remove(this, &CardPackOpeningTest::OnGetCard);
    EXPECT_EQ(cardsRaised, 8);

    const auto earned = Earned("card_");
    ASSERT_EQ(earned.size(), 8u);
    for (size_t i = 0; i < cards.size(); ++i) {
        int32_t set = 0, card = 0;
        for (size_t s = 0; s < Album().CardAlbumDatas().size(); ++s)
            for (size_t c = 0; c < 3; ++c)
                if (&Album().CardAlbumDatas()[s].CardUnitDatas()[c] == cards[i]) set = s + 1, card = c + 1;
        EXPECT_EQ(earned[i].name, "card_" + std::to_string(set) + "_" + std::to_string(card));
        EXPECT_EQ(earned[i].reason, "liveops_free");
        EXPECT_EQ(earned[i].placement, "thanksgiving_event_2");
    }
    // Two cards came twice: each listing of a card held twice or more pays (4 listings).
    int32_t expectedStars = 0;
    for (CardUnitData* card : cards)
        if (card->Quantity() > 1) expectedStars += 1 + static_cast<int32_t>(card->Rarity());
    const auto stars = Earned("card_star");
    int32_t paid = 0;
    for (const ResourceEvent& e : stars) {
        EXPECT_EQ(e.reason, "exchange");
        EXPECT_EQ(e.placement, "card_mission_duplicate");
        paid += e.amount;
    }
    EXPECT_EQ(paid, expectedStars);
    EXPECT_EQ(GameData::Instance()->star, expectedStars);
    // A first copy is a step of its set's stage; the repeats are not.
    EXPECT_EQ(platform::Services::EmbeddedAnalytics().Events("feature_step").size(), 6u);

    resources_.clear();
    config->ClaimPackCardData(P::Silver, "home_screen", true);
    EXPECT_EQ(Earned("card_").front().reason, "reward");
    EXPECT_EQ(Earned("card_star").size(), 1u);  // every card is owned now

    // One card listed twice pays twice.
    const int32_t before = GameData::Instance()->star;
    config->ClaimDuplicateStar({Card("b3"), Card("b3"), Card("a1")}, "card_mission_duplicate");
    const int32_t b3 = Card("b3")->Quantity() > 1 ? 2 * 4 : 0;
    const int32_t a1 = Card("a1")->Quantity() > 1 ? 1 : 0;
    EXPECT_EQ(GameData::Instance()->star - before, b3 + a1);
}

TEST_F(CardPackOpeningTest, ChestCardsSkipTheExcludedAndFallBackAcrossRarities) {
    Load({TwoSetsOfThree(), {{P::Bronze, 1}}});
    Own({"a1"});
    int32_t setIndex = -1, cardIndex = -1;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        platform::Random::InitState(seed);
        // No Legendary card at all, so no new one to roll for: an owned card while one is left,
        // else a new one, never an excluded one.
        CardUnitData* owned = Album().GetOneCardUnitDataByDropChest(2.5f, R::Legendary, {Card("b1")});
        ASSERT_NE(owned, nullptr);
        EXPECT_EQ(owned->Guid(), "a1");
        CardUnitData* fresh = Album().GetOneCardUnitDataByDropChest(2.5f, R::Legendary, {Card("a1"), Card("b1")});
        ASSERT_NE(fresh, nullptr);
        EXPECT_EQ(fresh->Quantity(), 0);
        EXPECT_NE(fresh->Guid(), "b1");
    }
    platform::Random::InitState(9);
    CardUnitData* card = config->ClaimOneChestDropCard(2.5f, R::Epic, "chest_drop", {}, setIndex, cardIndex);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->Guid(), "b3");  // the only Epic card
    EXPECT_EQ(setIndex, 1);
    EXPECT_EQ(cardIndex, 2);
    ASSERT_EQ(Earned("card_").size(), 1u);
    EXPECT_EQ(Earned("card_").front().name, "card_2_3");
    EXPECT_EQ(Earned("card_").front().reason, "reward");
    EXPECT_EQ(Earned("card_").front().placement, "chest_drop");
}

TEST_F(CardPackOpeningTest, TestOpeningsRunOnlyInDevelopmentBuilds) {
    Load({TwoSetsOfThree(), {{P::Silver, 2}, {P::Ruby, 1}}});
    platform::Application::SetDevelopmentBuild(false);
    config->TestOpen10SilverPack();
    config->TestOpen100PackRuby();
    EXPECT_EQ(Album().CountCardAchieve(), 0);
    platform::Application::SetDevelopmentBuild(true);
    config->TestOpen10SilverPack();
    int32_t copies = 0;
    for (CardAlbumData& set : Album().CardAlbumDatas())
        for (CardUnitData& card : set.CardUnitDatas()) copies += card.Quantity();
    EXPECT_EQ(copies, 20);
    EXPECT_NE(config->BuildCardPityStateText().find("Tiến độ album: 6/6"), std::string::npos);
}

TEST_F(CardPackOpeningTest, TheStreakBonusCountsEveryEntry) {
    Load({TwoSetsOfThree(), {{P::Bronze, 1}, {P::Silver, 1}}, {{P::Bronze, 2, 5.0f}, {P::Silver, 0, 40.0f}}});
    GameData* data = GameData::Instance();
    struct Case {
        int bronze, silver;
        float bonus;
    };
    // Bronze: 5 points a pack from its second dry pack; Silver: 40 from the first, at most 100.
    const Case cases[] = {{0, 0, 20.0f}, {4, 0, 27.5f}, {4, 1, 47.5f}, {4, 2, 50.0f}};
    for (const Case& c : cases) {
        data->cardPackStreakOpen = {{P::Bronze, c.bronze}, {P::Silver, c.silver}};
        EXPECT_FLOAT_EQ(config->RatioNewCardByStreak().GetSumStreakPercent(), c.bonus)
            << c.bronze << " " << c.silver;
    }
}

// Every pack type the game ships opens into as many cards as it holds, from a fresh season until
// the shipped album (12 cards, packs of up to 8) is complete, however few new cards are left.
TEST_F(CardPackOpeningTest, TheShippedAlbumOpensEveryPackType) {
    Load(nullptr);
    ASSERT_FALSE(config->packCardDatas.empty());
    platform::Random::InitState(31);
    for (int round = 0; round < 6; ++round)
        for (const PackCardData& pack : config->packCardDatas)
            EXPECT_EQ(config->ClaimPackCardData(pack.type, "home_screen", true).size(),
                      static_cast<size_t>(pack.GetQuantity()))
                << CardPackTypeName(pack.type);
    EXPECT_EQ(Album().CountCardAchieve(), Album().CountAllCard());
    EXPECT_GT(GameData::Instance()->star, 0);
}

}  // namespace
}  // namespace test
