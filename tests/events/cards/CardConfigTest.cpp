// The card configuration: seasons against the trusted clock, the card-pack door, the waiting
// queue and the move of the earlier pack list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CardsFixture.h"
#include "events/cards/CardPackEarnedEvent.h"
#include "platform/bus/Bus.h"
#include "player_data/record/ResourceEvents.h"

namespace {

using cards_test::CardsFixture;
using platform::LogType;

// Checks the season rules and the granting of card packs on a loaded configuration. The season
// tests move the clock, the level, the recorded album start and the remote switches, then ask the
// config which season and assets apply. The door tests follow a grant to its waiting count by
// type, its resource event, its bus message and the cloud record, and then read the counts back as
// the queue of packs to open. They also cover the older JSON list that a config load turns into
// those counts, and the rewards that reach the door through CollectReward.
class SeasonTest : public CardsFixture {};

TEST_F(SeasonTest, SeasonEdgesAreStrictAndFollowTheClockAndTheLevel) {
    struct Case {
        const char* now;
        int32_t level;
        bool started;
        bool ended;
        bool inEvent;
        bool inOldEvent;
    };
    // An instant exactly on an edge still belongs to the time before it: at 1 October 00:00:00 the
    // old season holds, one second later it does not. IsStartEvent(true) stays true at level 29
    // and after the end, so it does not by itself mean that the event is on.
    for (const Case& c : {
             Case{"2026-07-31T23:59:59", 30, false, false, false, false},
             Case{"2026-08-01T00:00:00", 30, false, false, false, false},  // "after" is strict
             Case{"2026-08-01T00:00:01", 30, true, false, true, true},
             Case{"2026-08-01T00:00:01", 29, true, false, false, false},  // level + 0 must pass 29
             Case{"2026-10-01T00:00:00", 30, true, false, true, true},   // the old season's last instant
             Case{"2026-10-01T00:00:01", 30, true, false, true, false},
             Case{"2026-12-01T00:00:00", 30, true, false, true, false},
             Case{"2026-12-01T00:00:01", 30, true, true, false, false},
         }) {
        SetNow(std::string(c.now) + "Z");
        Game().level = c.level;
        SCOPED_TRACE(std::string(c.now) + " level " + std::to_string(c.level));
        EXPECT_EQ(Config().IsStartEvent(true), c.started);
        EXPECT_EQ(Config().IsEndSeason(), c.ended);
        EXPECT_EQ(Config().IsInEvent(), c.inEvent);
        EXPECT_EQ(Config().IsInOldEvent(), c.inOldEvent);
        EXPECT_EQ(Config().IsCardCollectionFeature(), c.inEvent);
    }
    Game().level = 29;
    // The argument is added to the level: 29 + 1 = 30 passes 29, while 29 + 0 does not.
    EXPECT_TRUE(CardConfigSO::IsReachLevelUnlockEvent(1));
    EXPECT_FALSE(CardConfigSO::IsReachLevelUnlockEvent(0));

    // Either switch off: no season at all, whatever the date.
    Game().level = 30;
    // The loop left the clock past the last season, so it must go back inside one; otherwise the
    // switches would not be what decides the answers below.
    SetNow("2026-08-10T00:00:00Z");
    SetRemote("turn_on_card_album", false);
    EXPECT_FALSE(Config().IsInEvent());
    SetRemote("turn_on_card_album", true);
    // This switch closes only IsCardCollectionFeature; IsInEvent stays true with it off.
    SetRemote("card_collection_feature", false);
    EXPECT_TRUE(Config().IsInEvent());
    EXPECT_FALSE(Config().IsCardCollectionFeature());
}

TEST_F(SeasonTest, EndTimeIsTheSeasonsLastSecondAndTheWindowIsInUtc) {
    SetNow("2026-09-15T12:00:00Z");
    EXPECT_EQ(Config().GetEndTimeEvent().ToString("yyyy-MM-dd HH:mm:ss"), "2026-09-30 23:59:59");
    EXPECT_EQ(Config().GetStartTimeEvent().ToString("yyyy-MM-dd"), "2026-08-01");
    // Measured to midnight of 1 October: from 15 September 12:00 that is 15 days and 12 hours.
    EXPECT_EQ(Config().GetTimeRemainingBySecond(), 15 * 24 * 3600 + 12 * 3600);
    SetNow("2026-10-02T00:00:00Z");
    EXPECT_EQ(Config().GetEndTimeEvent().ToString("yyyy-MM-dd HH:mm:ss"), "2026-11-30 23:59:59");
    // Counted from the second season's start on 1 October, not from the first season's in August.
    EXPECT_EQ(CardConfigSO::GetTimeSinceEventStartHours(), 24);
    // Half an hour already counts as 1, while exactly 24 hours stays 24.
    EXPECT_EQ(CardConfigSO::GetTimeSinceEventStartHours(At("2026-10-01T00:30:00")), 1);

    struct Case {
        const char* utcNow;
        bool found;
        const char* key;
    };
    // Unlike the strict checks above, the window includes its first instant: 1 August 00:00:00 is
    // found. The key carries the start date of the season, so it changes on 1 October.
    for (const Case& c : {Case{"2026-07-31T23:59:59Z", false, ""}, Case{"2026-08-01T00:00:00Z", true, "card_album:20260801"},
                          Case{"2026-09-30T23:59:59Z", true, "card_album:20260801"},
                          Case{"2026-10-01T00:00:00Z", true, "card_album:20261001"},
                          Case{"2026-12-01T00:00:00Z", false, ""}}) {
        platform::DateTime start, end;
        // Preset to a value no row expects, so a lookup that left the key untouched would fail.
        std::string key = "x";
        EXPECT_EQ(CardConfigSO::TryGetActiveSeasonWindow(At(c.utcNow), start, end, key), c.found) << c.utcNow;
        EXPECT_EQ(key, c.key) << c.utcNow;
        if (c.found) {
            EXPECT_EQ(start.Kind(), platform::DateTimeKind::Utc);
            // The end is the last tick inside the season; one tick more lands on the midnight that
            // starts the next day.
            EXPECT_EQ(end.AddTicks(1).ToString("dd/MM/yyyy HH:mm:ss"),
                      std::string(c.key) == "card_album:20260801" ? "01/10/2026 00:00:00" : "01/12/2026 00:00:00");
        } else {
            // A failed lookup still writes its outputs, so the start must not be read without
            // checking the result.
            EXPECT_EQ(start, platform::DateTime::MinValue());
        }
    }
}

TEST_F(SeasonTest, TheRecordedAlbumStartPicksTheSeasonsAssets) {
    struct Case {
        const char* start;
        bool old;
        int32_t setReward;
    };
    // The clock is not moved here: the recorded start alone decides. One second across the 1
    // October edge switches the reward, the atlas and the sprite together.
    for (const Case& c : {Case{"", true, 100}, Case{"2026-09-30T23:59:59", true, 100},
                          Case{"2026-10-01T00:00:00", false, 110}}) {
        // A recorded start stays for the following rows, so a row that records none has to come
        // before those that do.
        if (*c.start) SetAlbumStart(c.start);
        EXPECT_EQ(CardConfigSO::InforRewardInOldEvent(), c.old) << c.start;
        EXPECT_EQ(Album().cardAlbums[0].GetReward().amount, c.setReward) << c.start;
        EXPECT_EQ(Album().cardAlbums[0].AtlasPath(), c.old ? "Atlas/old1" : "Atlas/new1") << c.start;
        EXPECT_EQ(Card(0, 0).SpriteName(Config()), c.old ? "a" : "a2") << c.start;
    }
}

// ---- the door ----

struct Heard : platform::IListener<CardPackEarnedEvent> {
    // The bus is given this object's address, so the subscription has to end with the object's
    // life.
    Heard() { platform::Bus::Subscribe<CardPackEarnedEvent>(this); }
    ~Heard() override { platform::Bus::Unsubscribe<CardPackEarnedEvent>(this); }
    void React(const CardPackEarnedEvent& message) override { messages.push_back(message); }
    std::vector<CardPackEarnedEvent> messages;
};

class DoorTest : public CardsFixture {
  protected:
    void SetUp() override {
        CardsFixture::SetUp();
        // Added after the base SetUp, so resource events raised while the fixture prepares itself
        // are not collected.
        ResourceEvents::OnResource.Add(onResource);
    }
    void TearDown() override {
        ResourceEvents::OnResource.Remove(onResource);
        CardsFixture::TearDown();
    }
    std::vector<ResourceEvent> earned;
    // Kept as a member so that Add and Remove are given the same delegate. It writes into the list
    // declared above it, which is therefore built first and destroyed last.
    platform::Delegate<const ResourceEvent&> onResource{[this](const ResourceEvent& e) { earned.push_back(e); }};
};

TEST_F(DoorTest, AGrantCountsTheTypeSendsItsEarnAndAnnouncesItOnTheBus) {
    // The placement is read from this state and not passed to the door; both the resource event
    // and the bus message must carry it.
    Game().SetPlaceClaimCardPack("shop");
    struct Case {
        CardPackType type;
        int32_t amount;
        bool participates;
        bool showPopup;
        bool qualifies;
        bool popupFlag;
    };
    // A grant qualifies when participation is asked for or the type is itself a stamp pack. The
    // popup flag needs both arguments true, so Amethyst with (false, true) qualifies but asks for
    // no popup.
    for (const Case& c : {Case{CardPackType::Silver, 2, true, true, true, true},
                          Case{CardPackType::Silver, 1, false, true, false, false},  // popup only with participation
                          Case{CardPackType::Amethyst, 1, false, true, true, false},  // a stamp pack qualifies
                          Case{CardPackType::Ruby, 3, false, false, true, false},
                          Case{CardPackType::Bronze, 1, true, false, true, false}}) {
        Heard heard;
        // Counts build up across rows: the first Silver row goes from 0 to 2, the second from 2 to
        // 3.
        const int32_t before = CardData::WaitingCount(c.type);
        // The list belongs to the fixture, unlike the listener made anew for each row, so it is
        // emptied by hand.
        earned.clear();
        CardConfig::AddCardPackWaitOpen(c.type, c.amount, "gift", c.participates, c.showPopup);
        SCOPED_TRACE(CardPackTypeName(c.type));
        EXPECT_EQ(CardData::WaitingCount(c.type), before + c.amount);
        ASSERT_EQ(earned.size(), 1u);
        EXPECT_EQ(earned[0].name, std::string("card_pack_") + CardPackTypeName(c.type));
        EXPECT_EQ(earned[0].amount, c.amount);
        EXPECT_EQ(earned[0].reason, "gift");
        EXPECT_EQ(earned[0].placement, "shop");
        ASSERT_EQ(heard.messages.size(), 1u);
        const CardPackEarnedEvent& m = heard.messages[0];
        EXPECT_EQ(m.RequestedType, c.type);
        EXPECT_EQ(m.ResolvedType, c.type);  // no richer variants configured
        EXPECT_EQ(m.Amount, c.amount);
        EXPECT_EQ(m.Placement, "shop");
        EXPECT_EQ(m.ParticipatesInStampCard, c.qualifies);
        EXPECT_EQ(m.ShowStampCardPopup, c.popupFlag);
    }
    // Registered with the cloud record as it changed.
    const CardAlbumCloudData* record = CardAlbumSaveService::HeldRecord();
    ASSERT_NE(record, nullptr);
    bool found = false;
    for (const IntPair& pair : record->intPairs)
        if (pair.Key == "CardPackContainer_4") found = pair.Value == 3;
    EXPECT_TRUE(found);
}

TEST_F(DoorTest, ATypeWithoutPackDataOrABadAmountGrantsNothing) {
    Heard heard;
    for (auto [type, amount] : std::vector<std::pair<CardPackType, int32_t>>{
             {CardPackType::Gold, 1}, {CardPackType::None, 1}, {CardPackType::Silver, 0}, {CardPackType::Silver, -2}})
        CardConfig::AddCardPackWaitOpen(type, amount, "bad", true, true);
    // One error for each refused grant, and none of a grant's effects: no message, no resource
    // event, no count.
    EXPECT_EQ(logs->Count(LogType::Error), 4);
    EXPECT_TRUE(heard.messages.empty());
    EXPECT_TRUE(earned.empty());
    EXPECT_EQ(CardData::WaitingCount(CardPackType::Gold), 0);
    EXPECT_EQ(CardData::WaitingCount(CardPackType::Silver), 0);
    // Not even a zero is stored under the refused type's key.
    EXPECT_FALSE(Store().HasKey("CardPackContainer_8"));
}

TEST_F(DoorTest, TheFirstWaitingTypeInListOrderIsOfferedFirst) {
    CardPackType type = CardPackType::Gold;
    EXPECT_FALSE(Config().HasCardPackWaitOpen(type));
    // With nothing waiting, the output is still overwritten, so the type means something only when
    // the call returns true.
    EXPECT_EQ(type, CardPackType::Bronze);
    // Ruby is granted first on purpose, to show that the order of granting does not decide.
    CardConfig::AddCardPackWaitOpen(CardPackType::Ruby, 1, "r", false, false);
    CardConfig::AddCardPackWaitOpen(CardPackType::Silver, 1, "r", false, false);
    EXPECT_TRUE(Config().HasCardPackWaitOpen(type));
    EXPECT_EQ(type, CardPackType::Silver);  // Silver comes before Ruby in the pack data
    EXPECT_TRUE(Config().HasReward());
    SetRemote("turn_on_card_album", false);
    // The packs still wait, but with the album switched off they are not offered.
    EXPECT_FALSE(Config().HasReward());
}

// The earlier form kept every grant in one list; those packs must all wait by type now.
TEST_F(DoorTest, TheEarlierPackListMovesIntoTheCountsOnceLosingNothing) {
    // Entries of one type are summed: type 8 gives 2 + 1 = 3. The entry of type -1 is left out
    // with a warning, and the one with amount 0 adds nothing.
    Store().SetString(CardData::PendingOpenKey,
                      R"({"packs":[{"type":8,"amount":2,"reason":"iap"},{"type":0,"amount":1},)"
                      R"({"type":8,"amount":1},{"type":-1,"amount":4},{"type":4,"amount":0}]})");
    // Drops the held config so that the next Config() is a first load again, which is when the
    // move runs.
    CardConfig::ForgetConfig();
    ASSERT_NE(CardConfig::Config(), nullptr);  // the first load moves the list
    // The move is more lenient than the door, which refuses a Gold grant for want of pack data.
    EXPECT_EQ(CardData::WaitingCount(CardPackType::Gold), 3);  // Gold has no pack data: still kept
    EXPECT_EQ(CardData::WaitingCount(CardPackType::Bronze), 1);
    EXPECT_FALSE(Store().HasKey(CardData::PendingOpenKey));
    EXPECT_TRUE(logs->Contains(LogType::Warning, "type -1"));
    // The old key is gone, so a second run moves nothing and cannot double the counts.
    EXPECT_EQ(CardData::MigrateLegacyQueue(), 0);  // nothing left to move
    EXPECT_EQ(CardData::WaitingCount(CardPackType::Gold), 3);

    // An unreadable list is kept aside, never silently dropped.
    Store().SetString(CardData::PendingOpenKey, "oops");
    EXPECT_EQ(CardData::MigrateLegacyQueue(), 0);
    bool kept = false;
    // Looks for any key with the prefix, since the rest of its name is not fixed here; the
    // original text must be stored there unchanged.
    for (const auto& key : Store().Keys())
        if (key.rfind(CardData::CorruptKeyPrefix, 0) == 0) kept = Store().GetString(key) == "oops";
    EXPECT_TRUE(kept);
    // The old key is removed in this case too, so a later load does not meet the same unreadable
    // text.
    EXPECT_FALSE(Store().HasKey(CardData::PendingOpenKey));
}

TEST_F(DoorTest, CollectRewardGrantsEachAlbumRewardKind) {
    const int32_t coins = Game().Coin();
    Config().CollectReward(Reward(Reward::Type::Coins, 50), "reward", "home_screen");
    EXPECT_EQ(Game().Coin(), coins + 50);
    // A pack reward is not opened on the spot: it joins the waiting count for its type.
    Config().CollectReward(Reward(Reward::Type::CASilver, 2), "reward", "home_screen");
    EXPECT_EQ(CardData::WaitingCount(CardPackType::Silver), 2);
    Config().CollectReward(Reward(Reward::Type::Badge, 1), "reward", "home_screen");
    EXPECT_EQ(Game().CurrentBadge(), "CANormal");
    // A kind this method cannot grant is reported as an error that names it by number.
    Config().CollectReward(Reward(Reward::Type::NoAd, 1), "reward", "home_screen");
    EXPECT_TRUE(logs->Contains(LogType::Error, "cannot grant a reward of type 5"));
}

}  // namespace
