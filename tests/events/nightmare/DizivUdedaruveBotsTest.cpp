// The simulated rivals of a Nightmare group: the name pool, the seeded choice that every device
// repeats, and the board that merges them with the real members.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "events/nightmare/DizivUdedaruveBots.h"
#include "events/nightmare/DizivUdedaruveDebug.h"
#include "events/nightmare/DizivUdedaruveService.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "support/TempDir.h"

namespace {

using Bots = DizivUdedaruveBots;
using Entry = DizivUdedaruveLeaderboardEntry;

std::vector<std::string> NamesOf(const std::vector<Bots::Bot>& bots) {
    std::vector<std::string> names;
    for (const auto& bot : bots) names.push_back(bot.Name);
    return names;
}

std::vector<std::string> NamesOf(const std::vector<Entry>& rows) {
    std::vector<std::string> names;
    for (const auto& row : rows) names.push_back(row.Name);
    return names;
}

// Rank 0 stands for a member without a rank. The filled UserId is what tells members from rivals
// in these tests, since rivals have an empty one.
Entry Real(std::string name, int32_t tokens, int32_t rank = 0, int64_t scoreOrder = 0) {
    Entry row;
    row.Name = std::move(name);
    row.Tokens = tokens;
    row.Rank = rank;
    row.ScoreOrder = scoreOrder;
    row.UserId = "u-" + row.Name;
    return row;
}

TEST(DizivUdedaruveBotsTest, PoolHoldsSixHundredDistinctShortNamesInStyleOrder) {
    // The order matters as much as the names: the seeded choice shuffles this list, so inserting
    // or moving a name would change the rivals that a given group sees.
    const std::vector<std::string>& names = DizivUdedaruveBotPool::Names();
    ASSERT_EQ(names.size(), 600u);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 6),
              (std::vector<std::string>{"EmilyS", "JakeR", "SarahA", "TylerD", "MadisonP", "ChrisB"}));
    // Each style starts its counters 11 and 3 further on.
    EXPECT_EQ(names[100], "emily_b21");
    EXPECT_EQ(names[101], "jake_l58");
    EXPECT_EQ(names[200], "Emily32");
    EXPECT_EQ(names[300], "Emily.H");
    EXPECT_EQ(names[400], "emily54");
    EXPECT_EQ(names[598], "Jenna K.");
    EXPECT_EQ(names[599], "Troy M.");
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 600u);
    for (const auto& name : names) EXPECT_LE(name.size(), static_cast<size_t>(Bots::MaxNameLength)) << name;
    EXPECT_EQ(&DizivUdedaruveBotPool::Names(), &names);  // built once, shared
}

TEST(DizivUdedaruveBotsTest, SeedHashRunsOverUtf16CodeUnits) {
    struct Case {
        const char* text;
        uint32_t hash;
    };
    // The hash starts from 2166136261, and each code unit is xored in before multiplying by
    // 16777619 modulo 2^32. For "a" that is (2166136261 ^ 97) * 16777619, which gives 3826002220.
    // Hashing UTF-8 bytes would agree for ASCII and differ for the accented letter and the emoji.
    const Case cases[] = {
        {"", 2166136261u},
        {"a", 3826002220u},
        {"Emily", 2571828641u},
        {"\xC3\xA9", 1812687940u},          // é: one code unit, not its two UTF-8 bytes
        {"\xF0\x9F\x98\x80", 3409036472u},  // U+1F600: two surrogates
        {"xxipmkmf_gvgz_d_ljrjuljdt_ygf_79310282", 585319703u},
    };
    for (const Case& c : cases) EXPECT_EQ(Bots::Fnv1a(c.text), c.hash) << c.text;
}

TEST(DizivUdedaruveBotsTest, XorShiftReplacesAZeroSeedAndStepsEvenForAnEmptyRange) {
    Bots::XorShift32 one(1);
    // The shifts are 13 left, 17 right and 5 left: 1 becomes 0x2001, the right shift adds nothing,
    // and 0x2001 ^ 0x40020 is 0x42021, or 270369. That is below the range, so it comes back
    // unchanged.
    EXPECT_EQ(one.NextInt(1'000'000), 270369);  // 1 -> 0x42021 after one step

    // Xorshift maps zero to zero, so a zero seed would yield nothing but zeros. It is replaced
    // with 2654435769, and both generators must then agree draw by draw.
    Bots::XorShift32 zero(0), golden(2654435769u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(zero.NextInt(1000), golden.NextInt(1000)) << i;

    // Both generators make two draws before the comparison, one of them with empty ranges. If an
    // empty range did not step the state, the third draws would come from different positions.
    Bots::XorShift32 skipped(7), stepped(7);
    EXPECT_EQ(skipped.NextInt(0), 0);
    EXPECT_EQ(skipped.NextInt(-4), 0);
    stepped.NextInt(10);
    stepped.NextInt(10);
    EXPECT_EQ(skipped.NextInt(1000), stepped.NextInt(1000));
}

TEST(DizivUdedaruveBotsTest, RivalsAreTheSameShuffleOnEveryDevice) {
    // The id is the whole seed, so these names are fixed by the hash, the generator, the shuffle
    // and the pool order together. Changing one of them gives devices running older code other
    // rivals for the same group.
    const auto rivals = Bots::Generate("group-7", 8, nullptr);
    EXPECT_EQ(NamesOf(rivals), (std::vector<std::string>{"morgan56", "ella26", "ruby18", "Aria80", "Riley92",
                                                         "Justin.G", "TylerD", "evan_s44"}));
    for (const auto& bot : rivals) {
        EXPECT_EQ(bot.Avatar, "Default");
        EXPECT_EQ(bot.Frame, "Default");
    }
    EXPECT_EQ(Bots::Generate("group-7", 8, nullptr), rivals);
    // A shorter ask is a prefix of the longer one.
    EXPECT_EQ(NamesOf(Bots::Generate("group-7", 3, nullptr)),
              (std::vector<std::string>{"morgan56", "ella26", "ruby18"}));
    EXPECT_EQ(NamesOf(Bots::Generate("", 3, nullptr)),
              (std::vector<std::string>{"Evan.G", "CodyH", "noah_p36"}));

    EXPECT_TRUE(Bots::Generate("group-7", 0, nullptr).empty());
    EXPECT_TRUE(Bots::Generate("group-7", -1, nullptr).empty());
    // Asking for 1000 gives the 600 names of the pool once each; no name is repeated or invented
    // to fill the count.
    const auto all = Bots::Generate("group-7", 1000, nullptr);
    ASSERT_EQ(all.size(), 600u);
    const auto allNames = NamesOf(all);
    EXPECT_EQ(std::set<std::string>(allNames.begin(), allNames.end()).size(), 600u);
}

TEST(DizivUdedaruveBotsTest, RealNamesAreSkippedIgnoringCaseWithoutReplacement) {
    // Skipping takes the next shuffled name, so the rivals after a skipped one do not move.
    const std::vector<std::string> real{"ELLA26", "Aria"};
    EXPECT_EQ(NamesOf(Bots::Generate("group-7", 5, &real)),
              (std::vector<std::string>{"morgan56", "ruby18", "Aria80", "Riley92", "Justin.G"}));

    const std::vector<std::string> emilys{"emilys"};
    const auto names = NamesOf(Bots::Generate("group-7", 600, &emilys));
    // The full pool minus one skipped name is 599, so a large ask can come back short.
    ASSERT_EQ(names.size(), 599u);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).count("EmilyS"), 0u);
    // Case is ignored, punctuation is not.
    const std::vector<std::string> dotted{"Emily.S"};
    const auto kept = NamesOf(Bots::Generate("group-7", 600, &dotted));
    ASSERT_EQ(kept.size(), 600u);
    EXPECT_EQ(std::set<std::string>(kept.begin(), kept.end()).count("EmilyS"), 1u);

    const std::vector<std::string> pool{"EmilyS", "Troy M."};
    struct Case {
        const char* name;
        bool found;
    };
    // Whole names are compared: a part of a name, a trailing space or an accented capital does not
    // match.
    const Case cases[] = {{"emilys", true}, {"EMILYS", true},   {"troy m.", true}, {"Emily.S", false},
                          {"Emily", false}, {"EmilyS ", false}, {"", false},       {"\xC3\x89milyS", false}};
    for (const Case& c : cases) EXPECT_EQ(Bots::ContainsIgnoreCase(&pool, c.name), c.found) << c.name;
    EXPECT_FALSE(Bots::ContainsIgnoreCase(nullptr, "EmilyS"));
}

TEST(DizivUdedaruveBotsTest, GroupBoardPutsRivalsBetweenScoredAndUnscoredMembers) {
    // The member without tokens stands first in the input, so ending up last has to come from the
    // sorting.
    const std::vector<Entry> real{Real("Zero", 0), Real("One", 1), Real("Big", 900), Real("Tie", 900)};
    const auto board = Bots::BuildGroupBoard("group-7", &real);
    // Four members are filled up with 46 rivals to reach 50.
    ASSERT_EQ(board.size(), 50u);
    // Unranked members go by tokens, ties by their place in the list.
    EXPECT_EQ(board[0].Name, "Big");
    EXPECT_EQ(board[1].Name, "Tie");
    EXPECT_EQ(board[2].Name, "One");
    // Its 0 tokens tie with the rivals, so ScoreOrder decides. Members get their position plus 50,
    // here 50, while the rivals use 0 to 45, which puts the member behind them.
    EXPECT_EQ(board[49].Name, "Zero");
    EXPECT_EQ(board[0].ScoreOrder, 52);  // position 2 + 50
    EXPECT_EQ(board[49].UserId, "u-Zero");

    // None of the four real names occurs among these rivals, so generating without a skip list
    // gives the same names.
    const auto rivals = Bots::Generate("group-7", 46, nullptr);
    for (size_t i = 0; i < rivals.size(); ++i) {
        // Rows 0 to 2 hold the members with tokens, so the rivals begin at row 3.
        const Entry& row = board[3 + i];
        EXPECT_EQ(row.Name, rivals[i].Name) << i;
        EXPECT_EQ(row.Tokens, 0);
        EXPECT_EQ(row.ScoreOrder, static_cast<int64_t>(i));
        // Rivals on this board do not carry the bot flag. Code that needs to tell them apart has
        // the empty UserId to go by.
        EXPECT_FALSE(row.IsBot);
        EXPECT_FALSE(row.IsPlayer);
        EXPECT_TRUE(row.UserId.empty());
    }
    for (size_t i = 0; i < board.size(); ++i) EXPECT_EQ(board[i].Rank, static_cast<int32_t>(i) + 1) << i;
}

TEST(DizivUdedaruveBotsTest, GroupBoardKeepsTheServicesOrderButRenumbers) {
    // Every member ranked: the service's ranks decide, even against the tokens.
    std::vector<Entry> ranked{Real("Third", 10, 3), Real("First", 5, 1), Real("Second", 50, 2)};
    ranked[1].IsPlayer = true;
    auto board = Bots::BuildGroupBoard("group-7", &ranked);
    EXPECT_EQ(NamesOf(std::vector<Entry>(board.begin(), board.begin() + 3)),
              (std::vector<std::string>{"First", "Second", "Third"}));
    EXPECT_TRUE(board[0].IsPlayer);
    EXPECT_EQ(board[2].Rank, 3);

    // One member without a rank: all go by tokens.
    ranked.push_back(Real("Unranked", 20, 0));
    board = Bots::BuildGroupBoard("group-7", &ranked);
    EXPECT_EQ(NamesOf(std::vector<Entry>(board.begin(), board.begin() + 4)),
              (std::vector<std::string>{"Second", "Unranked", "Third", "First"}));

    // A real member's name never comes back as a rival.
    const std::string firstRival = Bots::Generate("group-7", 1, nullptr)[0].Name;
    const std::vector<Entry> namesake{Real(firstRival, 3)};
    board = Bots::BuildGroupBoard("group-7", &namesake);
    ASSERT_EQ(board.size(), 50u);
    int copies = 0;
    for (const auto& row : board) copies += row.Name == firstRival;
    EXPECT_EQ(copies, 1);
}

TEST(DizivUdedaruveBotsTest, FullOrMissingGroupsAndTheServicesOwnBots) {
    std::vector<Entry> many;
    // Tokens fall from 100 to 41, so the cut at 50 keeps m0 to m49 and leaves no place for a
    // rival.
    for (int i = 0; i < 60; ++i) many.push_back(Real("m" + std::to_string(i), 100 - i));
    const auto full = Bots::BuildGroupBoard("group-7", &many);
    ASSERT_EQ(full.size(), 50u);
    EXPECT_EQ(full.front().Name, "m0");
    EXPECT_EQ(full.back().Name, "m49");
    for (const auto& row : full) EXPECT_FALSE(row.UserId.empty()) << row.Name;

    // A missing member list is treated as an empty group, not as an error.
    const auto rivalsOnly = Bots::BuildGroupBoard("group-7", nullptr);
    ASSERT_EQ(rivalsOnly.size(), 50u);
    EXPECT_EQ(NamesOf(rivalsOnly), NamesOf(Bots::Generate("group-7", 50, nullptr)));
    EXPECT_EQ(rivalsOnly.back().Rank, 50);

    std::vector<Entry> served{Real("ServiceBot", 40), Real("Member", 2)};
    // The service's own bot has the most tokens here, so it would lead the board if it were not
    // filtered out first. One member is left, hence 49 rivals.
    served[0].IsBot = true;
    const auto online = Bots::BuildOnlineBoard(served);
    ASSERT_EQ(online.size(), 50u);
    EXPECT_EQ(online[0].Name, "Member");
    for (const auto& row : online) EXPECT_NE(row.Name, "ServiceBot");
    // Rivals are seeded by the leaderboard event, so every member of it sees the same ones.
    const auto expected = NamesOf(Bots::Generate(DizivUdedaruveService::LbEventId, 49, nullptr));
    EXPECT_EQ(NamesOf(std::vector<Entry>(online.begin() + 1, online.end())), expected);

    // With the member erased only the service's bot remains. A board without a real member comes
    // back empty instead of being filled with 50 rivals.
    served.erase(served.begin() + 1);
    EXPECT_TRUE(Bots::BuildOnlineBoard(served).empty());
    EXPECT_TRUE(Bots::BuildOnlineBoard({}).empty());
}

TEST(DizivUdedaruveBotsTest, PreviewBoardRanksThePlayerBelowEqualRivals) {
    const std::vector<Bots::Bot> bots{{"A", "Default", "Default"}, {"B", "Default", "Default"}};
    // With 0 tokens the player ties with both rivals. BuildBoard gives the player the largest
    // possible ScoreOrder, so every tie is lost; a single token is enough to lead.
    Entry player = Real("Me", 0);
    auto board = Bots::BuildBoard(player, bots);
    ASSERT_EQ(board.size(), 3u);
    EXPECT_EQ(NamesOf(board), (std::vector<std::string>{"A", "B", "Me"}));
    EXPECT_TRUE(board[2].IsPlayer);
    EXPECT_EQ(board[2].ScoreOrder, std::numeric_limits<int64_t>::max());
    EXPECT_EQ(board[2].Rank, 3);

    player.Tokens = 1;
    board = Bots::BuildBoard(player, bots);
    EXPECT_EQ(board[0].Name, "Me");
    EXPECT_EQ(board[0].Rank, 1);

    // Equal totals keep ScoreOrder order; equal orders keep their given order.
    const auto ranked = Bots::Rank(
        {Real("late", 5, 0, 9), Real("early", 5, 0, 1), Real("top", 8, 0, 99), Real("same", 5, 0, 9)});
    EXPECT_EQ(NamesOf(ranked), (std::vector<std::string>{"top", "early", "late", "same"}));
    EXPECT_EQ(ranked[3].Rank, 4);
}

TEST(DizivUdedaruveBotsTest, OnlineRivalsAreSeededByTheLeaderboardEventInForce) {
    test::TempDir data;
    platform::EngineOptions options;
    options.dataDir = data.path();
    auto engine = std::make_unique<platform::Engine>(options);
    // The flag is global to the process, so its old value is kept and put back at the end. It is
    // switched on before the override is set.
    const bool wasDevelopment = platform::Application::isDevelopmentBuild();
    platform::Application::SetDevelopmentBuild(true);
    ASSERT_TRUE(DizivUdedaruveDebug::SetLbEventIdOverride("lb_test_1"));
    std::vector<Entry> served{Real("Member", 2)};
    const auto online = Bots::BuildOnlineBoard(served);
    ASSERT_EQ(online.size(), 50u);
    EXPECT_EQ(NamesOf(std::vector<Entry>(online.begin() + 1, online.end())),
              NamesOf(Bots::Generate("lb_test_1", 49, nullptr)));
    // Shows that the two ids give different rivals. Without this, the check above could pass even
    // if the override were ignored.
    EXPECT_NE(NamesOf(Bots::Generate("lb_test_1", 49, nullptr)),
              NamesOf(Bots::Generate(DizivUdedaruveService::LbEventId, 49, nullptr)));
    // An override left in place would change the seed for other tests that expect the default
    // event id.
    DizivUdedaruveDebug::SetLbEventIdOverride("");
    platform::Application::SetDevelopmentBuild(wasDevelopment);
}

}  // namespace
