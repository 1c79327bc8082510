/*
 * Pins down values that saved data and JSON depend on: the list of synced event ids, the mapping
 * from text keys to reward types, the numeric range of card packs, and the shape, copying and JSON
 * form of a reward preview. The tests share no state and need no engine. Several compare against
 * literal numbers and strings on purpose, so reordering an enum or the id list fails here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "player_data/cloud/EventIds.h"
#include "ui_kit/rewards/Reward.h"
#include "ui_kit/rewards/RewardPreview.h"
#include "platform/engine/Exceptions.h"

namespace {

using Type = Reward::Type;

// Returns the position of the first match, or -1 when the id is absent; the checks below use -1 to
// prove that an id is not synced.
std::ptrdiff_t IndexOf(const std::vector<std::string>& list, const std::string& id) {
    const auto found = std::find(list.begin(), list.end(), id);
    return found == list.end() ? -1 : found - list.begin();
}

// The list is the cloud save's payload keys: its length, membership and order are stored facts.
TEST(EventIdsTest, AllHoldsTheFortyTwoSyncedIdsInTheirOrder) {
    const auto& all = EventIds::All();
    ASSERT_EQ(all.size(), 42u);
    // A set drops duplicates, so an equal size proves that all 42 ids are distinct.
    EXPECT_EQ(std::set<std::string>(all.begin(), all.end()).size(), 42u);
    EXPECT_EQ(all.front(), "token_collection");
    EXPECT_EQ(all.back(), "nightmare_iap");
    // These ids exist as constants but must stay out of the synced list.
    for (const char* deviceOnly :
         {EventIds::LaborDayIap, EventIds::LuckyChanceRotation, EventIds::SPBPRotation,
          EventIds::SurpriseBoostRotation, EventIds::HappyHourRotation}) {
        EXPECT_EQ(IndexOf(all, deviceOnly), -1) << deviceOnly;
    }
    EXPECT_EQ(IndexOf(all, "stamp_card"), 35);
    EXPECT_EQ(IndexOf(all, "gold_card_pack"), 36);
    EXPECT_EQ(IndexOf(all, "anniversary_1plus2"), 27);
    EXPECT_EQ(IndexOf(all, "Win_Streak"), -1);
}

// Only case is forgiven: Heart and HAMMER match, while the plural coins and a key with a leading
// space do not. A null key is a miss like any other.
TEST(RewardTypeKeysTest, BaseKeysIgnoreCaseAndAnythingElseAnswersCoinsAndFalse) {
    struct Case {
        const char* key;
        bool found;
        Type type;
    };
    const Case cases[] = {
        {"coin", true, Type::Coins},   {"Heart", true, Type::HeartTime},   {"HAMMER", true, Type::AddSlot},
        {"broom", true, Type::Clean},  {"Scissors", true, Type::MagicBox}, {"SCISSORS", true, Type::MagicBox},
        {"gem", false, Type::Coins},   {"coins", false, Type::Coins},      {"", false, Type::Coins},
        {" coin", false, Type::Coins}, {nullptr, false, Type::Coins},
    };
    EXPECT_EQ(RewardTypeKeys::BaseTypeByKey().size(), 5u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key ? c.key : "<null>");
        // Starts as neither Coins nor any other expected type, so a miss has to write Coins itself
        // for the check to pass.
        Type type = Type::Unknown;
        EXPECT_EQ(RewardTypeKeys::TryGetBase(c.key, type), c.found);
        EXPECT_EQ(type, c.type);
    }
}

TEST(RewardTypeKeysTest, CardPackKindsAreExactlyTheRangeSilverToGold) {
    // Casts raw numbers to cover both edges: 12 and 20 must be refused, 13 and 19 accepted.
    // Inserting a type before or inside this range would shift the numbers and fail the test.
    for (int value = 0; value <= 24; ++value) {
        const bool pack = value >= 13 && value <= 19;
        EXPECT_EQ(RewardTypeCardExtension::IsCardPackRewardType(static_cast<Type>(value)), pack) << value;
    }
    EXPECT_TRUE(RewardTypeCardExtension::IsCardPackRewardType(Type::CAGold));
    EXPECT_FALSE(RewardTypeCardExtension::IsCardPackRewardType(Type::Unknown));
}

// A chest is never single, even with exactly one reward in it. The primary reward depends on the
// list alone: it is the first entry, chest or not, and null when the list is empty or absent.
TEST(RewardPreviewTest, ShapeTestsLookAtTheChestAndTheList) {
    struct Case {
        const char* name;
        ChestType chest;
        std::optional<std::vector<Reward>> rewards;
        bool isChest, isSingle, hasPrimary;
    };
    const std::vector<Reward> one{Reward(Type::Coins, 50)};
    const std::vector<Reward> two{Reward(Type::Coins, 50), Reward(Type::Clean, 1)};
    const Case cases[] = {
        {"chest with one", ChestType::Level2, one, true, false, true},
        {"one reward", ChestType::None, one, false, true, true},
        {"two rewards", ChestType::None, two, false, false, true},
        {"empty list", ChestType::None, std::vector<Reward>{}, false, false, false},
        {"no list", ChestType::None, std::nullopt, false, false, false},
        {"chest, no list", ChestType::Custom, std::nullopt, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RewardPreview preview{c.chest, c.rewards};
        EXPECT_EQ(preview.IsChest(), c.isChest);
        EXPECT_EQ(preview.IsSingle(), c.isSingle);
        ASSERT_EQ(preview.Primary() != nullptr, c.hasPrimary);
        if (c.hasPrimary) {
            // Compares addresses: Primary points into the preview's own list and does not return a
            // copy, so the pointer is good only while that list is left unchanged.
            EXPECT_EQ(preview.Primary(), &preview.rewards->front());
        }
    }
}

TEST(RewardPreviewTest, CloneIsDeepAndKeepsANullListNull) {
    RewardPreview source{ChestType::Level1, std::vector<Reward>{Reward(Type::Event, 3, "token_collection")}};
    RewardPreview copy = source.Clone();
    // Changes the copy in both ways that could leak back, editing an element and growing the list.
    // The source must still have one reward with amount 3.
    copy.Primary()->amount = 9;
    copy.rewards->push_back(Reward(Type::Coins, 1));
    EXPECT_EQ(source.Primary()->amount, 3);
    EXPECT_EQ(source.rewards->size(), 1u);
    EXPECT_EQ(copy.chestType, ChestType::Level1);
    EXPECT_EQ(copy.Primary()->eventId, "token_collection");

    // An absent list stays absent in the clone and does not turn into an empty one.
    const RewardPreview none{ChestType::None, std::nullopt};
    EXPECT_FALSE(none.Clone().rewards.has_value());
}

// The exact text matters: enums are written as their numbers, Level3 as 3 and CARuby as 18, and an
// unset eventId is still written, as an empty string.
TEST(RewardPreviewTest, JsonIsTheEngineSerializersForm) {
    const RewardPreview preview{ChestType::Level3, std::vector<Reward>{Reward(Type::CARuby, 2)}};
    const std::string text = preview.ToJson();
    EXPECT_EQ(text, "{\"chestType\":3,\"rewards\":[{\"type\":18,\"amount\":2,\"eventId\":\"\"}]}");
    const RewardPreview read = RewardPreview::FromJson(text);
    EXPECT_EQ(read.chestType, ChestType::Level3);
    EXPECT_EQ(read.rewards, preview.rewards);

    // That serializer has no null list: written as [], and whatever is read is a list.
    EXPECT_EQ((RewardPreview{ChestType::None, std::nullopt}.ToJson()), "{\"chestType\":0,\"rewards\":[]}");
    EXPECT_EQ(RewardPreview::FromJson("{\"chestType\":1,\"rewards\":null}").rewards, std::vector<Reward>{});
    // Text cut off in the middle raises an exception; the caller does not get a half-filled
    // preview.
    EXPECT_THROW(RewardPreview::FromJson("{\"chestType\":"), platform::ArgumentException);
}

}  // namespace
