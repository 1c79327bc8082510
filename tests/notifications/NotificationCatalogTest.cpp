/*
 * Pins down the notification catalogue's contents and its lookup rules with literal tables of
 * expected values. The tests use no fixture and keep no state between them, so they can run in any
 * order and each reads the catalogue through its static functions. Sizes, positions and numbering
 * are written out as numbers in several tests, so adding, removing or moving an entry means
 * updating them together: 94 entries in total, of which the last 42 are the churn entries starting
 * at index 52. Texts, ids and hours are compared exactly, while the filler test replays the random
 * draws with a second generator seeded alike.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "notifications/NotificationCatalog.h"
#include "notifications/NotificationIds.h"

namespace {

using platform::DateTime;
using platform::DateTimeKind;

// Turns entry pointers into their ids, keeping order and length. Comparing ids lets one assertion
// check a whole list, and a failure prints readable names instead of addresses.
std::vector<std::string> Ids(const std::vector<const NotificationEntry*>& list) {
    std::vector<std::string> ids;
    for (const NotificationEntry* entry : list) ids.push_back(entry->Id);
    return ids;
}

TEST(NotificationCatalogTest, EveryEntryIsUniqueNamedAndReachableByItsId) {
    const auto& all = NotificationCatalog::All();
    // ASSERT ends the test here when the count is off, since the uniqueness checks after the loop
    // rely on the same 94.
    ASSERT_EQ(all.size(), 94u);
    EXPECT_EQ(NotificationCatalog::ChurnRows().size(), 42u);
    // A set drops repeats, so its final size proves uniqueness: two entries sharing an id would
    // leave 93 of 94.
    std::set<std::string> ids;
    // The pair is the key because a CSV id alone repeats between categories: "Event end" occurs
    // under Swamp Quest, Piggy Bank's neighbour 1 + 1 Deal and others.
    std::set<std::pair<std::string, std::string>> csvNames;
    for (const NotificationEntry* entry : all) {
        ids.insert(entry->Id);
        csvNames.insert({entry->Category, entry->CsvId});
        // Compares addresses, not contents: both lookups must hand back the very object that All
        // lists, so an equal copy would fail.
        EXPECT_EQ(NotificationCatalog::TryGet(entry->Id), entry) << entry->Id;
        EXPECT_EQ(&NotificationCatalog::Get(entry->Id), entry) << entry->Id;
        EXPECT_FALSE(entry->Category.empty()) << entry->Id;
        EXPECT_FALSE(entry->CsvId.empty()) << entry->Id;
        EXPECT_FALSE(entry->Title.empty()) << entry->Id;
        EXPECT_FALSE(entry->Body.empty()) << entry->Id;
        EXPECT_TRUE(entry->Android) << entry->Id;
        // Only the two daily-reward mornings stay off iOS.
        EXPECT_EQ(entry->Ios, entry->Id != "morning_4" && entry->Id != "morning_5") << entry->Id;
    }
    EXPECT_EQ(ids.size(), 94u);
    // A campaign pointing at (category, CSV id) must find exactly the entry analytics names so.
    EXPECT_EQ(csvNames.size(), 94u);
}

TEST(NotificationCatalogTest, AllKeepsTheListsInTheirOrder) {
    const std::vector<std::string> ids = Ids(NotificationCatalog::All());
    // Mostly the first and last entries of neighbouring groups, so an entry inserted or dropped
    // anywhere shifts at least one checked index. Morning fills 39 to 44, random 45 to 51, and the
    // churn entries 52 to 93.
    const struct {
        size_t index;
        const char* id;
    } cases[] = {
        {0, "trinkets_start"},    {28, "swamp_prize"}, {29, "piggy_start"}, {35, "oneorall_last"},
        {36, "chain_offer_last"}, {37, "levels_900"},  {38, "levels_new"},  {39, "morning_1"},
        {44, "morning_6"},        {45, "random_1"},    {51, "random_7"},    {52, "newbie_4h"},
        {83, "lapse_130d"},       {84, "lapse_126d"},  {93, "lapse_180d"},
    };
    // at() throws when the list is too short, which fails the test instead of reading past the
    // end.
    for (const auto& c : cases) EXPECT_EQ(ids.at(c.index), c.id) << c.index;
    EXPECT_EQ(Ids(NotificationCatalog::Morning()),
              (std::vector<std::string>{"morning_1", "morning_2", "morning_3", "morning_4", "morning_5",
                                        "morning_6"}));
    EXPECT_EQ(Ids(NotificationCatalog::RandomList()),
              (std::vector<std::string>{"random_1", "random_2", "random_3", "random_4", "random_5",
                                        "random_6", "random_7"}));
    // The churn entries close All in the order of ChurnRows.
    const auto& rows = NotificationCatalog::ChurnRows();
    // 52 is the number of entries before the churn block, 94 - 42. Row 31, for example, is
    // lapse_130d and must sit at index 83. Adding an entry ahead of the block changes this offset.
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(ids.at(52 + i), rows[i].Id) << i;
}

TEST(NotificationCatalogTest, FeatureIdsCarryTheirAnalyticsNames) {
    const struct {
        const char* constant;
        const char* id;
        const char* category;
        const char* csvId;
    } cases[] = {
        {NotificationIds::TrinketsStart, "trinkets_start", "Winter Trinkets", "Event starts"},
        {NotificationIds::PufferDay2NotReached, "puffer_d2_low", "Puffer Bubble", "1"},
        {NotificationIds::VampireDay2Reached, "vampire_d2_high", "Vampire Bubble", "2"},
        {NotificationIds::KeyDay3NotReached, "key_d3_low", "Key Collection", "1"},
        {NotificationIds::Card70, "card_70", "Card Album", "3"},
        {NotificationIds::CardLastSs3, "card_last_ss3", "Card Album", "Event end ss3"},
        {NotificationIds::HalloweenPassMid, "hpass_mid", "Halloween Pass", "Mid-season"},
        {NotificationIds::SwampStartStage2, "swamp_start_s2", "Swamp Quest", "Event starts stage 2"},
        {NotificationIds::SwampPrize, "swamp_prize", "Swamp Quest", "Event end"},
        {NotificationIds::PiggyTasks6, "piggy_tasks_6", "Piggy Bank", "2"},
        {NotificationIds::Deal11Last, "deal11_last", "1 + 1 Deal", "Event end"},
        {NotificationIds::OneOrAllLast, "oneorall_last", "1 or All Last Chance", "Event end"},
        {NotificationIds::ChainOfferLast, "chain_offer_last", "Chain Offer Last Chance", "Event end"},
        {NotificationIds::Levels900, "levels_900", "New Level Content Release", "First 100 level"},
        {NotificationIds::LevelsNew, "levels_new", "New Level Content Release", "New level"},
    };
    for (const auto& c : cases) {
        // Both sides are C strings, so STREQ is needed to compare characters; EXPECT_EQ would
        // compare the two pointers.
        EXPECT_STREQ(c.constant, c.id);
        const NotificationEntry* entry = NotificationCatalog::TryGet(c.id);
        // Must be an ASSERT because the next lines dereference the pointer.
        ASSERT_NE(entry, nullptr) << c.id;
        EXPECT_EQ(entry->Category, c.category) << c.id;
        EXPECT_EQ(entry->CsvId, c.csvId) << c.id;
    }
}

TEST(NotificationCatalogTest, QuotedTextsAreKeptByteForByte) {
    // Non-ASCII characters are spelled as UTF-8 byte escapes, so the expected bytes don't depend
    // on how this source is encoded. A hex escape swallows every hex digit after it: text that
    // goes on with a digit or a letter from a to f must start a new string literal.
    const struct {
        const char* id;
        const char* title;
        const char* body;
    } cases[] = {
        // Leading and trailing spaces belong to the texts.
        {"hpass_last", "Last Chance to Play! \xF0\x9F\x8E\x83",
         " \xF0\x9F\x94\x94 LAST CALL FOR TREATS! \xF0\x9F\x8E\x83 Halloween Pass ends this week!"},
        {"lapse_112d",
         "\xE2\x98\x95\xF0\x9F\xA7\xA3\xF0\x9F\xA7\xBA\xF0\x9F\xA7\xB8 We Haven\xE2\x80\x99t Forgotten You ",
         "Your ruvi is still here, waiting for its next big untangling."},
        {"lapse_130d", "Four Months, Plenty of Knots",
         "\xF0\x9F\x90\x91 \xF0\x9F\xA6\x99\xF0\x9F\xA7\xB6 Your next ruvi puzzle adventure is waiting "
         "whenever you\xE2\x80\x99re "
         "ready. "},
        // The typographic and the plain apostrophe are different texts.
        {"morning_4", "Good Morning! Here\xE2\x80\x99s a Gift \xF0\x9F\x8E\x81",
         "Come back and collect your daily reward!"},
        {"random_4", "Only 10% Can Pass This Level! \xF0\x9F\x98\x9C\xF0\x9F\x98\xB2\xF0\x9F\x98\x81",
         "Think you're one of them?\xF0\x9F\xA4\x94Let's give a try!"},
        {"random_2", "Relax and Untangle the Ruvi! \xF0\x9F\xA7\xB6",
         "Relax and Untangle the Ruvi! \xF0\x9F\xA7\xB6"},
        {"random_6", "This One Looks Easy... \xF0\x9F\x91\x80", "But can you actually solve it?"},
        {"lapse_180d", "180 Days Later\xE2\x80\xA6\xF0\x9F\xAA\xA6\xF0\x9F\xA7\x9F",
         "Half a year has passed. Maybe it\xE2\x80\x99s time to pick up the ruvi again?"},
        {"swamp_prize", "\xF0\x9F\x92\xB0 Your Swamp Prize Awaits!",
         "You made it across the swamp! \xF0\x9F\x90\xB8 Come claim your share of the Grand Prize! "
         "\xF0\x9F\x8E\x81"},
        {"deal11_start", "Buy 1, Get 1 FREE! \xF0\x9F\x94\xA5",
         "Get double the value with our special 1+1 offer!"},
        {"newbie_4h", "Your Ruvi Journey Awaits",
         "You\xE2\x80\x99ve got more puzzles to discover! Pick up where you left off and see what you can "
         "untangle next."},
    };
    for (const auto& c : cases) {
        // A missing id makes Get throw, which fails the test at once, so no null check is needed.
        const NotificationEntry& entry = NotificationCatalog::Get(c.id);
        EXPECT_EQ(entry.Title, c.title) << c.id;
        EXPECT_EQ(entry.Body, c.body) << c.id;
    }
}

TEST(NotificationCatalogTest, ChurnRowsNumberEachSeriesInTableOrder) {
    // The two series count separately, each from 1. newbie_48h and lapse_2d are both due after 48
    // hours, so the hours alone don't tell the series apart; the new-player flag does.
    const struct {
        const char* id;
        int32_t hours;
        bool isNewPlayer;
        const char* category;
        const char* csvId;
    } cases[] = {
        {"newbie_4h", 4, true, "New Player Lapse", "1"},
        {"newbie_48h", 48, true, "New Player Lapse", "3"},
        {"lapse_2d", 48, false, "Lapsed Player", "1"},
        {"lapse_130d", 3120, false, "Lapsed Player", "29"},  // stands before lapse_126d
        {"lapse_126d", 3024, false, "Lapsed Player", "30"},
        {"lapse_180d", 4320, false, "Lapsed Player", "39"},
    };
    const auto& rows = NotificationCatalog::ChurnRows();
    for (const auto& c : cases) {
        const auto row =
            std::find_if(rows.begin(), rows.end(), [&](const ChurnRow& r) { return r.Id == c.id; });
        // Guards the dereferences below, as find_if returns end() when no row has the id.
        ASSERT_NE(row, rows.end()) << c.id;
        EXPECT_EQ(row->Hours, c.hours) << c.id;
        EXPECT_EQ(row->IsNewPlayer, c.isNewPlayer) << c.id;
        const NotificationEntry& entry = NotificationCatalog::Get(c.id);
        EXPECT_EQ(entry.Category, c.category) << c.id;
        EXPECT_EQ(entry.CsvId, c.csvId) << c.id;
    }
    // Every lapse row is due its day count times 24 hours after the exit; only newbie rows are new-player
    // rows.
    int lapsed = 0;
    for (const ChurnRow& row : rows) {
        // rfind with position 0 can only match at the very start, which makes it a starts-with
        // test.
        EXPECT_EQ(row.IsNewPlayer, row.Id.rfind("newbie_", 0) == 0) << row.Id;
        // Skipped rows leave the counter alone, so the lapse numbering is unaffected by the newbie
        // rows.
        if (row.IsNewPlayer) continue;
        ++lapsed;
        ASSERT_EQ(row.Id.rfind("lapse_", 0), 0u) << row.Id;
        // 6 is the length of "lapse_", and stoi stops at the first non-digit: "lapse_130d" gives
        // "130d", then 130, and 130 * 24 = 3120 hours.
        EXPECT_EQ(row.Hours, std::stoi(row.Id.substr(6)) * 24) << row.Id;
        // The counter was raised just before, so numbering starts at 1 and follows row position,
        // not duration: lapse_130d is 29 although the shorter lapse_126d is 30.
        EXPECT_EQ(NotificationCatalog::Get(row.Id).CsvId, std::to_string(lapsed)) << row.Id;
    }
    // The 39 lapse rows and 3 newbie rows make up the 42 churn rows. The count also shows that the
    // loop really checked rows.
    EXPECT_EQ(lapsed, 39);
}

TEST(NotificationCatalogTest, LookupsMissQuietlyAndGetThrows) {
    EXPECT_EQ(NotificationCatalog::TryGet(""), nullptr);
    EXPECT_EQ(NotificationCatalog::TryGet("rc_summer_sale"), nullptr);
    EXPECT_EQ(NotificationCatalog::TryGet("Card_50"), nullptr);
    // The same id that TryGet answers with null must throw here, so callers choose between the two
    // by how they want to handle a miss.
    EXPECT_THROW(NotificationCatalog::Get("rc_summer_sale"), std::out_of_range);
    EXPECT_THROW(NotificationCatalog::Get(""), std::out_of_range);

    // Both parts must match exactly, including case and trailing spaces. "Event starts" is also
    // the beginning of "Event starts ss3", and both exist in Card Album, so a prefix match could
    // return the wrong entry.
    const struct {
        const char* category;
        const char* csvId;
        const char* id;  // null: no entry
    } cases[] = {
        {"Card Album", "Event starts ss3", "card_start_ss3"},
        {"Card Album", "Event starts", "card_start"},
        {"Swamp Quest", "Event starts stage 2", "swamp_start_s2"},
        {"Lapsed Player", "30", "lapse_126d"},
        {"New Player Lapse", "2", "newbie_24h"},
        {"Morning Notification", "4", "morning_4"},
        {"Random Notification", "7", "random_7"},
        {"card album", "Event starts", nullptr},
        {"Card Album", "event starts", nullptr},
        {"Card Album", "Event starts ", nullptr},
        {"Random Notification", "8", nullptr},
        {"", "", nullptr},
    };
    for (const auto& c : cases) {
        const NotificationEntry* entry = NotificationCatalog::TryGetByCsv(c.category, c.csvId);
        // Checked first because the null id of an expected miss can't be compared with a string.
        if (!c.id) {
            EXPECT_EQ(entry, nullptr) << c.category << "/" << c.csvId;
            continue;
        }
        ASSERT_NE(entry, nullptr) << c.category << "/" << c.csvId;
        EXPECT_EQ(entry->Id, c.id);
    }
}

TEST(NotificationCatalogTest, MorningIsTheEightAndNineOClockHoursOfTheGivenClock) {
    // The window includes 8:00 and ends before 10:00. The 20:00 row catches an hour read on a
    // twelve-hour clock, where it would look like 8.
    const struct {
        int hour, minute;
        bool morning;
    } cases[] = {{7, 59, false}, {8, 0, true}, {9, 59, true}, {10, 0, false}, {20, 0, false}, {0, 0, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(
            NotificationCatalog::IsMorning(DateTime(2026, 3, 29, c.hour, c.minute, 0, DateTimeKind::Local)),
            c.morning)
            << c.hour << ":" << c.minute;
        // The same wall-clock time built without a kind must give the same answer: the hour is
        // taken as given, with no time-zone conversion.
        EXPECT_EQ(NotificationCatalog::IsMorning(DateTime(2026, 3, 29, c.hour, c.minute, 0)), c.morning);
    }
}

TEST(NotificationCatalogTest, PickFillerIdDrawsOnceFromThePlatformsListWithoutTheAvoidedId) {
    // Only the Morning tier draws from the morning list; the other tiers tried here draw from the
    // random one. On iOS morning_4 and morning_5 are already left out, so avoiding morning_4 there
    // removes nothing more, and avoiding an id of the other list changes nothing.
    const struct {
        NotificationTier tier;
        bool isIos;
        std::optional<std::string> avoid;
        std::vector<std::string> eligible;  // in list order: the draw's index picks from these
    } cases[] = {
        {NotificationTier::Random,
         false,
         std::nullopt,
         {"random_1", "random_2", "random_3", "random_4", "random_5", "random_6", "random_7"}},
        {NotificationTier::Random,
         false,
         "random_3",
         {"random_1", "random_2", "random_4", "random_5", "random_6", "random_7"}},
        {NotificationTier::Random,
         true,
         "morning_2",
         {"random_1", "random_2", "random_3", "random_4", "random_5", "random_6", "random_7"}},
        {NotificationTier::LiveOpsPush,
         false,
         std::nullopt,
         {"random_1", "random_2", "random_3", "random_4", "random_5", "random_6", "random_7"}},
        {NotificationTier::ChurnLong,
         true,
         "random_7",
         {"random_1", "random_2", "random_3", "random_4", "random_5", "random_6"}},
        {NotificationTier::Morning, true, std::nullopt, {"morning_1", "morning_2", "morning_3", "morning_6"}},
        {NotificationTier::Morning, true, "morning_4", {"morning_1", "morning_2", "morning_3", "morning_6"}},
        {NotificationTier::Morning,
         false,
         std::nullopt,
         {"morning_1", "morning_2", "morning_3", "morning_4", "morning_5", "morning_6"}},
        {NotificationTier::Morning,
         false,
         "morning_5",
         {"morning_1", "morning_2", "morning_3", "morning_4", "morning_6"}},
        {NotificationTier::Morning,
         false,
         "",
         {"morning_1", "morning_2", "morning_3", "morning_4", "morning_5", "morning_6"}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        NotificationRandom rng(static_cast<int32_t>(1000 + i));
        // Seeded like rng, so it yields the same sequence and predicts each pick. This holds only
        // while both generators are asked for the same number of draws with the same bounds.
        NotificationRandom mirror(static_cast<int32_t>(1000 + i));
        std::set<std::string> seen;
        for (int draw = 0; draw < 200; ++draw) {
            // Both branches need one common type, hence the explicit optional. The view points
            // into the case table, which outlives the call.
            const std::optional<std::string_view> avoid =
                c.avoid ? std::optional<std::string_view>(*c.avoid) : std::nullopt;
            // With random_3 avoided, six ids remain and a draw of 2 picks random_4. An
            // implementation that drew from all seven and retried on the avoided id would use
            // other bounds or extra draws and fall out of step with the mirror.
            const std::string id = NotificationCatalog::PickFillerId(c.tier, c.isIos, rng, avoid);
            // Exactly one draw of the shared generator per call, indexing the eligible ids.
            ASSERT_EQ(id,
                      c.eligible[static_cast<size_t>(mirror.Next(static_cast<int32_t>(c.eligible.size())))])
                << "case " << i << " draw " << draw;
            seen.insert(id);
        }
        // At most seven ids are eligible, so 200 draws reach each of them; this shows that no
        // eligible id is left unreachable.
        EXPECT_EQ(seen, std::set<std::string>(c.eligible.begin(), c.eligible.end())) << "case " << i;
    }
}

}  // namespace
