// The album model on the small fixture album: card ownership texts, the two processes, the
// season's end and reset, the first-open mask and the card sprites.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CardsFixture.h"
#include "events/cards/CardAlbumUtils.h"
#include "platform/engine/Component.h"
#include "platform/render/SpriteAtlas.h"

namespace {

using cards_test::CardsFixture;

// Drives the album model through its setters, claims and season calls on a fixture of two sets
// with three cards each, then reads back both the answers and the stored texts. Card state lives
// in the device store as short texts, and a change made through a setter also reaches the cloud
// record that AlbumText returns. Claims and resets touch many keys at once, so several tests check
// what is visible before, during and after a batch. The last test loads sprites through a
// coroutine and needs engine frames to finish.
class AlbumTest : public CardsFixture {};

// A readable text is the first-open flag, an underscore and the quantity. A card is new only with
// the flag at 1 and a quantity of exactly 1, so "1_2" is still a first open but not new.
// Unreadable text reads as quantity 0, first open, not new.
TEST_F(AlbumTest, CardTextsReadAndChangeOnlyWhenReadable) {
    struct Case {
        const char* stored;
        int32_t quantity;
        bool firstOpen;
        bool isNew;
        const char* afterSetQuantity3;
    };
    // An absent key behaves like "1_0", so setting 3 gives "1_3". The malformed texts cover a
    // missing flag, a third part, a letter and a space before the number, which a lenient number
    // parser would accept.
    for (const Case& c : {Case{nullptr, 0, true, false, "1_3"}, Case{"1_1", 1, true, true, "1_3"},
                          Case{"0_1", 1, false, false, "0_3"}, Case{"1_2", 2, true, false, "1_3"},
                          Case{"bad", 0, true, false, "bad"}, Case{"1_2_3", 0, true, false, "1_2_3"},
                          Case{"1_x", 0, true, false, "1_x"}, Case{"_1", 0, true, false, "_1"},
                          Case{"1_ 2", 0, true, false, "1_ 2"}}) {
        CardUnitData& card = Card(0, 0);
        // Writes the store directly, because SetQuantity leaves an unreadable text as it is and
        // could not move the card from one case to the next.
        if (c.stored) Store().SetString(card.KeyUnitCardData(), c.stored); else Store().DeleteKey(card.KeyUnitCardData());
        SCOPED_TRACE(c.stored ? c.stored : "(absent)");
        EXPECT_EQ(card.Quantity(), c.quantity);
        EXPECT_EQ(card.IsFirstOpen(), c.firstOpen);
        EXPECT_EQ(card.IsNew(), c.isNew);
        // Only the quantity part changes: "0_1" becomes "0_3" and keeps its seen flag.
        card.SetQuantity(3);
        EXPECT_EQ(card.KeyUnitCardDataString(), c.afterSetQuantity3);
    }
    // Reading a new card marks it seen: "0_1", no longer new.
    CardUnitData& card = Card(0, 1);
    card.SetQuantity(1);
    EXPECT_TRUE(card.IsNew());
    card.SetIsFirstOpen(false);
    EXPECT_EQ(card.KeyUnitCardDataString(), "0_1");
    EXPECT_FALSE(card.IsNew());
    // The forced reset restores even an unreadable text, without telling the cloud record.
    Store().SetString(Card(0, 0).KeyUnitCardData(), "bad");
    const std::string before = AlbumText();
    Card(0, 0).ForceResetData();
    EXPECT_EQ(Card(0, 0).KeyUnitCardDataString(), "1_0");
    EXPECT_EQ(AlbumText(), before);
}

// Owning all cards completes the normal process; claiming it empties the album and opens the grand
// one, which must be filled and claimed again.
TEST_F(AlbumTest, SetsAndTheCollectionPlayANormalThenAGrandProcess) {
    CardAlbumData& first = Album().cardAlbums[0];
    for (auto& card : first.cardUnitDatas) card.SetQuantity(1);
    EXPECT_TRUE(first.CanClaim());
    const int32_t coins = Game().Coin();
    first.Claim("ignored");
    EXPECT_EQ(Game().Coin(), coins + 100);
    EXPECT_FALSE(first.CanClaim());

    OwnAll();
    EXPECT_TRUE(Album().CanClaim());
    const std::string beforeClaim = AlbumText();
    Album().Claim();
    // 100 from the first set's own claim plus 1000 from the collection's.
    EXPECT_EQ(Game().Coin(), coins + 100 + 1000);
    EXPECT_EQ(CardData::WaitingCount(CardPackType::Bronze), 1);
    // One batch: the normal flag set, every card and set flag back to the start.
    EXPECT_TRUE(Album().IsClaimNormalReward());
    EXPECT_FALSE(Album().IsNormalProcess());
    for (auto& set : Album().cardAlbums) {
        EXPECT_EQ(set.IsClaimedRewardInt(), 0);
        for (auto& card : set.cardUnitDatas) EXPECT_EQ(card.KeyUnitCardDataString(), "1_0");
    }
    // The claim took the cards back, so the grand reward needs a full album again.
    EXPECT_FALSE(Album().CanClaim());
    EXPECT_EQ(first.GetReward().amount, 200);  // the grand process pays the grand set rewards
    EXPECT_NE(AlbumText(), beforeClaim);

    OwnAll();
    ASSERT_TRUE(Album().CanClaim());
    Album().Claim();
    EXPECT_TRUE(Album().IsClaimed());
    // With the grand reward claimed there is no third process, and further cards must not make the
    // collection claimable.
    Card(1, 2).SetQuantity(5);
    EXPECT_FALSE(Album().CanClaim());
}

TEST_F(AlbumTest, ClaimWritesTheRecordOnceForTheWholeReset) {
    OwnAll();
    int writes = 0;
    const std::string key = CardAlbumSaveService::Key;
    // Count the record's saves through its text changing; the batch saves once at its end.
    CardAlbumSaveService::BatchSave([&] {
        Album().cardAlbums[0].ResetData();
        Album().cardAlbums[1].ResetData();
        // Adds 1 if a reset card text already shows in the stored record while the batch is open.
        // Both sets have been reset in the store by now, so 0 proves that the record is held back.
        writes += Store().HasKey(key) && Store().GetString(key).find("\"1_0\"") != std::string::npos;
    });
    EXPECT_EQ(writes, 0);
    // The last card of the second set shows that the single save at the end covers both sets.
    EXPECT_NE(AlbumText().find("\"c23_CardUnitData\",\"Value\":\"1_0\""), std::string::npos) << AlbumText();
}

TEST_F(AlbumTest, TheSeasonsEndTurnsStarsIntoCoinsAndMergesTheClaimableRewards) {
    Game().star = 37;
    for (auto& card : Album().cardAlbums[0].cardUnitDatas) card.SetQuantity(1);
    int32_t stars = 0;
    const int32_t coins = Game().Coin();
    // The first argument is an output that receives the star count; the second decides whether
    // anything is paid. With false the call is a preview and the coins stay put.
    std::vector<Reward> list = Config().GetEndSeasonReward(stars, false);
    EXPECT_EQ(stars, 37);
    EXPECT_EQ(list, (std::vector<Reward>{Reward(Reward::Type::Coins, 100)}));
    EXPECT_EQ(Game().Coin(), coins);
    list = Config().GetEndSeasonReward(stars, true);
    // 100 for the completed set plus one coin for each of the 37 stars. The list leaves the star
    // coins out, so they must be read from the output argument.
    EXPECT_EQ(Game().Coin(), coins + 137);
    EXPECT_TRUE(Album().cardAlbums[0].CanClaim()) << "flags are the season reset's to clear";

    // Everything owned: both sets and the collection, merged by type.
    OwnAll();
    list = Config().GetEndSeasonReward(stars, false);
    // The coin rewards of 100 and 1000 merge into one entry of 1100. The first set counts again
    // because paying did not mark it claimed.
    EXPECT_EQ(list, (std::vector<Reward>{Reward(Reward::Type::Coins, 1100), Reward(Reward::Type::AddSlot, 1),
                                         Reward(Reward::Type::CABronze, 1)}));
}

// Every value the reset must clear is first given a non-default value, so that a forgotten one
// shows up below.
TEST_F(AlbumTest, TheSeasonResetClearsInOneBatchThenSyncsThenStartsTheNewSeason) {
    OwnAll();
    Album().SetCountOpenCardPack(4);
    Album().MarkPackTypeOpenedInCurrentSeason(CardPackType::Silver);
    Album().SetIsClaimNormalRewardInt(1);
    Game().star = 12;
    Game().SetIsClaimFreeStartSeason(true);
    Game().IncreaseStreakOpen(CardPackType::Ruby);
    Game().IncreaseStreakOpen(CardPackType::Ruby);
    SetNow("2026-10-03T08:00:00Z");

    std::vector<std::string> order;
    // Runs in the middle of ResetSeason, after the clearing and before the new start time is
    // written, which is why the start still reads as the minimum value here and as the set clock
    // afterwards.
    platform::Delegate<> sync{[&] {
        order.push_back("sync");
        // The batch is over and saved when the win streak looks.
        EXPECT_FALSE(CardAlbumSaveService::isBatchSaving());
        EXPECT_NE(AlbumText().find("\"c11_CardUnitData\",\"Value\":\"1_0\""), std::string::npos);
        EXPECT_EQ(Game().TimeStartPlayCardAlbumEvent(), platform::DateTime::MinValue());
    }};
    CardConfig::AlbumSeasonResetSync.Add(sync);
    Album().ResetSeason();
    // The event outlives this test and the handler refers to its local variables, so it has to be
    // removed before they go.
    CardConfig::AlbumSeasonResetSync.Remove(sync);

    EXPECT_EQ(order, std::vector<std::string>{"sync"});
    EXPECT_EQ(Game().star, 0);
    EXPECT_EQ(Album().IsClaimNormalRewardInt(), 0);
    EXPECT_EQ(Album().IsClaimGrandRewardInt(), 0);
    EXPECT_EQ(Album().CountOpenCardPack(), 0);
    EXPECT_EQ(Album().FirstOpenPackMask(), 0);
    EXPECT_FALSE(Game().IsClaimFreeStartSeason());
    EXPECT_EQ(Game().GetCardPackStreakOpenCount(CardPackType::Ruby), 0);
    for (auto& set : Album().cardAlbums)
        for (auto& card : set.cardUnitDatas) EXPECT_EQ(card.KeyUnitCardDataString(), "1_0");
    EXPECT_EQ(Game().TimeStartPlayCardAlbumEvent().ToString("yyyy-MM-dd HH:mm"), "2026-10-03 08:00");
    EXPECT_FALSE(CardConfigSO::InforRewardInOldEvent());
}

TEST_F(AlbumTest, LookupsWrapAndFallBackWithTheirErrors) {
    auto& sets = Album().cardAlbums;
    EXPECT_EQ(Album().GetNextCardAlbum(&sets[1]), &sets[0]);
    EXPECT_EQ(Album().GetPreviousCardAlbum(&sets[0]), &sets[1]);
    // Set numbers count from 1, so 2 is the second set. Number 3 does not exist, and the lookup
    // logs an error and returns the first set.
    EXPECT_EQ(Album().GetCardAlbumData(2), &sets[1]);
    EXPECT_EQ(Album().GetCardAlbumData(3), &sets[0]);
    EXPECT_TRUE(logs->Contains(platform::LogType::Error, "Không tìm thấy card album tương ứng với 3 "));
    EXPECT_EQ(Album().GetCardAlbumDataByCardUnit(&Card(1, 2)), &sets[1]);
    // These indexes count from 0, so card 3 is one past the end and gives null.
    EXPECT_EQ(Album().GetCardUnitDataByIndex(1, 3), nullptr);
    EXPECT_EQ(Album().GetCardUnitDataByIndex(1, 2), &Card(1, 2));
    EXPECT_EQ(Card(0, 1).cardAlbumData, &sets[0]);

    Card(0, 1).SetQuantity(2);
    std::vector<CardUnitData*> fresh, owned;
    Album().SplitListCardByOwned(fresh, owned);
    EXPECT_EQ(owned, std::vector<CardUnitData*>{&Card(0, 1)});
    EXPECT_EQ(fresh.size(), 5u);

    EXPECT_FALSE(Album().HasOpenedPackTypeInCurrentSeason(CardPackType::Silver));
    Album().MarkPackTypeOpenedInCurrentSeason(CardPackType::Silver);
    // The pack type's number is the bit position: Silver is 4, so the mask becomes 16.
    EXPECT_EQ(Album().FirstOpenPackMask(), 1 << 4);
    EXPECT_TRUE(Album().HasOpenedPackTypeInCurrentSeason(CardPackType::Silver));
    // A type without a bit counts as already opened, so it never looks like a first opening.
    EXPECT_TRUE(Album().HasOpenedPackTypeInCurrentSeason(CardPackType::None));  // outside 0..30

    // The lookup logs that it found no such type but still returns an entry, here one that needs
    // 50 stars.
    EXPECT_EQ(Config().StarChestData().GetStarChestByType(StarChestType::Gold)->starRequire, 50);
    EXPECT_TRUE(logs->Contains(platform::LogType::Error, "Không tìm thấy starChest type"));
    EXPECT_TRUE(CardAlbum::Utils::IsBadgeCardAlbumEvent(BadgeType::FallGrand));
    EXPECT_FALSE(CardAlbum::Utils::IsBadgeCardAlbumEvent(BadgeType::GoldenSnow));
}

// Coroutines run on a behaviour, and this empty one only hosts them.
class Host : public platform::Behaviour {};

TEST_F(AlbumTest, CardSpritesComeFromTheSetsAtlasLoadedOnceAndTypeChecked) {
    WriteResource("Atlas/old1", R"({"$type": "SpriteAtlas", "texture": "set1",
        "sprites": [{"name": "a", "rect": [0, 0, 10, 20]}]})");
    // The file exists and reads, but its type is a plain sprite, so only the type check can refuse
    // it.
    WriteResource("Atlas/new1", R"({"$type": "Sprite", "texture": "not_an_atlas"})");
    auto* host = platform::GameObject::Create("host")->AddComponent<Host>();
    platform::Sprite* got = nullptr;
    bool done = false;
    host->StartCoroutine(Card(0, 0).GetSprite(Config(), [&](platform::Sprite* s) {
        got = s;
        done = true;
    }));
    EXPECT_FALSE(done) << "the first request waits for the load";
    engine->RunFrames(5);
    ASSERT_TRUE(done);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->rect().height, 20.f);

    // Cached: the next request answers at once.
    done = false;
    host->StartCoroutine(Card(0, 0).GetSprite(Config(), [&](platform::Sprite* s) {
        got = s;
        done = true;
    }));
    // No frame has run since the request, so the answer came from within StartCoroutine.
    EXPECT_TRUE(done);

    // The new season's path holds a sprite, not an atlas.
    SetAlbumStart("2026-10-05T00:00:00");
    done = false;
    host->StartCoroutine(Card(0, 0).GetSprite(Config(), [&](platform::Sprite* s) {
        got = s;
        done = true;
    }));
    engine->RunFrames(5);
    ASSERT_TRUE(done);
    // The callback runs on failure too, with null replacing the earlier sprite, so a waiting
    // caller is not left hanging.
    EXPECT_EQ(got, nullptr);
    EXPECT_TRUE(logs->Contains(platform::LogType::Error, "Cannot load atlas: Atlas/new1"));
}

}  // namespace
