// Swamp Quest's simulated players: the seeded roster (replayable, who sinks where, who is left at
// the end) and the looks drawn from a profile catalogue of the test's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "events/swamp_quest/SwampQuestBots.h"
#include "events/swamp_quest/SwampQuestTables.h"
#include "home/profile/ProfileConfig.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "support/TempDir.h"

namespace {

using Roster = SwampQuestBotRoster;

// The players a run shows at steps 0 to 7 with the built-in tables (visible profiles minus one).
int32_t Shown(int32_t step) {
    // The table has eight entries and no bounds check, so step must be 0 to 7. The last two drops
    // are of two players, the earlier ones of one.
    static const int32_t counts[] = {11, 10, 9, 8, 7, 6, 4, 2};
    return counts[step];
}

class SwampQuestBotRosterTest : public ::testing::Test {
  protected:
    // Resets what the roster class keeps outside its objects, so a test's rosters leave nothing
    // behind for the next one.
    void TearDown() override { Roster::ResetForTests(); }
};

// Sink slots are compared from step 1 on, because a jump leads from the step before and step 0 has
// none.
TEST_F(SwampQuestBotRosterTest, TheSameSeedReplaysTheSameRosterAndAnotherSeedDoesNot) {
    const Roster a(42, Shown), b(42, Shown), other(43, Shown);
    bool differs = false;
    for (int32_t s = 0; s < Roster::StepCount; ++s) EXPECT_EQ(a.At(s), b.At(s)) << s;
    for (int32_t s = 1; s < Roster::StepCount; ++s) {
        EXPECT_EQ(a.JumpSinkSlots(s), b.JumpSinkSlots(s)) << s;
        // One differing step is enough: two seeds may well pick the same slots at a single step.
        differs = differs || a.JumpSinkSlots(s) != other.JumpSinkSlots(s);
    }
    // The last step shows two players, so keeping 0, 1 or 2 covers each possible number of
    // winners.
    for (int32_t keep = 0; keep <= 2; ++keep) EXPECT_EQ(a.FinalWinners(keep), b.FinalWinners(keep));
    EXPECT_EQ(a.PoolSize(), b.PoolSize());
    EXPECT_TRUE(differs);
}

TEST_F(SwampQuestBotRosterTest, SurvivorsMoveOnInOrderSurplusLeavesAndFreshIdsFillUp) {
    const Roster roster(7, Shown);
    std::vector<int32_t> first{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    EXPECT_EQ(roster.At(0), first);

    // Step 1 keeps the 8 of the 11 first ids that did not sink, then adds 11 and 12.
    const std::set<int32_t> sunk = roster.JumpSinkSlots(1);
    ASSERT_EQ(sunk.size(), 3u);
    // Survivors takes positions in the list, not ids. The two coincide only at step 0, where the
    // list is 0 to 10; later steps must not mix them up.
    std::vector<int32_t> expected = Roster::Survivors(first, sunk);
    ASSERT_EQ(expected.size(), 8u);
    expected.push_back(11);
    expected.push_back(12);
    EXPECT_EQ(roster.At(1), expected);

    // Every later step the same way; the pool counts every id ever used (11 + 2 * 5 + 1 + 1).
    int32_t nextFresh = 13;
    for (int32_t s = 2; s < Roster::StepCount; ++s) {
        std::vector<int32_t> want = Roster::Survivors(roster.At(s - 1), roster.JumpSinkSlots(s));
        // Surplus leaves from the back, so the players in front keep their places. Otherwise fresh
        // ids fill the gap: at step 7 four players lose three, and id 22 joins the one left.
        if (static_cast<int32_t>(want.size()) > Shown(s)) want.resize(static_cast<size_t>(Shown(s)));
        while (static_cast<int32_t>(want.size()) < Shown(s)) want.push_back(nextFresh++);
        EXPECT_EQ(roster.At(s), want) << s;
    }
    EXPECT_EQ(roster.PoolSize(), 23);
    // Fresh ids are handed out without gaps or reuse, so the next unused id equals the pool size.
    EXPECT_EQ(nextFresh, roster.PoolSize());
    // Steps outside 0..7 read the nearest one.
    EXPECT_EQ(roster.At(-3), roster.At(0));
    EXPECT_EQ(roster.At(12), roster.At(7));
}

TEST_F(SwampQuestBotRosterTest, FrontSlotsSinkFirst) {
    for (int32_t seed : {0, 1, 99, -5, 123456789}) {
        // The last two arguments are the sinkers per jump (3) and the number of front slots they
        // are drawn from first (6).
        const Roster roster(seed, Shown, 3, 6);
        for (int32_t s = 1; s < Roster::StepCount; ++s) {
            const std::set<int32_t> sunk = roster.JumpSinkSlots(s);
            const auto count = static_cast<int32_t>(roster.At(s - 1).size());
            EXPECT_EQ(static_cast<int32_t>(sunk.size()), std::min(3, count));
            if (count < 3) continue;
            // The sunk values are positions among the players of step s - 1, so the bound of 6
            // holds whatever ids stand there.
            for (int32_t p : sunk) EXPECT_LT(p, 6) << "seed " << seed << " step " << s;
        }
    }
    // Fewer front slots than sinkers: all of the front ones, then the rest from behind.
    const Roster narrow(5, Shown, 3, 2);
    for (int32_t s = 1; s < Roster::StepCount; ++s) {
        // With two front slots and three sinkers, slots 0 and 1 are certain to go and only the
        // third sinker is left to the seed.
        const std::set<int32_t> sunk = narrow.JumpSinkSlots(s);
        EXPECT_TRUE(sunk.contains(0) && sunk.contains(1)) << s;
    }
}

TEST_F(SwampQuestBotRosterTest, FinalWinnersKeepTheAskedNumberInSlotOrder) {
    const Roster roster(2024, Shown);
    const std::vector<int32_t>& last = roster.At(7);
    ASSERT_EQ(last.size(), 2u);
    EXPECT_TRUE(roster.FinalWinners(0).empty());
    // A negative number to keep counts as zero, and one above the two players left keeps both.
    EXPECT_TRUE(roster.FinalWinners(-4).empty());
    EXPECT_EQ(roster.FinalWinners(2), last);
    EXPECT_EQ(roster.FinalWinners(50), last);
    const std::vector<int32_t> one = roster.FinalWinners(1);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_NE(std::find(last.begin(), last.end(), one[0]), last.end());
    const std::set<int32_t> sunk = roster.FinalSinkSlots(1);
    ASSERT_EQ(sunk.size(), 1u);
    // Two players are left and one sinks, so the winner must stand at the other position: sunk
    // slot 0 means last[1] wins. This ties FinalSinkSlots to FinalWinners for the same seed.
    EXPECT_EQ(last[*sunk.begin() == 0 ? 1 : 0], one[0]);
}

TEST_F(SwampQuestBotRosterTest, OddCountsAndSettings) {
    // Without a count function nobody stands anywhere.
    const Roster empty(1, nullptr);
    EXPECT_EQ(empty.PoolSize(), 0);
    EXPECT_TRUE(empty.At(3).empty());
    EXPECT_TRUE(empty.FinalWinners(3).empty());
    EXPECT_EQ(empty.BotCount(0), 0);

    // Negative counts are none; negative sinkers sink nobody, so the first ids stay throughout.
    const Roster still(
        1, [](int32_t step) { return step == 0 ? 4 : -2; }, -1, -1);
    EXPECT_EQ(still.BotCount(1), 0);
    EXPECT_TRUE(still.At(1).empty());
    const Roster noSink(
        9, [](int32_t) { return 5; }, -3, 6);
    // Five stand, none sinks and five are shown again, so no step needs a fresh id and the pool
    // stays at five.
    for (int32_t s = 0; s < Roster::StepCount; ++s)
        EXPECT_EQ(noSink.At(s), (std::vector<int32_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(noSink.PoolSize(), 5);

    // Sink choices clamp into the positions there are.
    EXPECT_TRUE(noSink.SinkSlots(1, 0, 3).empty());
    // The arguments are seed or step first, then positions, then sinkers: asking for nine out of
    // four gives all four, not an endless search for a fifth.
    EXPECT_EQ(noSink.SinkSlots(1, 4, 9), (std::set<int32_t>{0, 1, 2, 3}));
    EXPECT_TRUE(noSink.SinkSlots(1, 4, -1).empty());

    // A runaway count is cut and logged instead of exhausting memory.
    platform::ScopedLogCapture log;
    // The log capture is already open here, so an error written while the roster is being built is
    // caught too.
    const Roster huge(1, [](int32_t) { return INT32_MAX; });
    EXPECT_EQ(static_cast<int32_t>(huge.At(0).size()), Roster::MaxBotsPerStep);
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "[SwampQuest]"));
}

// ---- looks ----

AvatarReward Avatar(AvatarType type) {
    AvatarReward entry;
    entry.avatarType = type;
    return entry;
}
FrameReward Frame(FrameType type) {
    FrameReward entry;
    entry.frameType = type;
    return entry;
}
BadgeReward Badge(BadgeType type, const char* object) {
    BadgeReward entry;
    entry.badgeType = type;
    entry.badgeObject = object;
    return entry;
}

class SwampQuestBotGeneratorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        catalogue.listAvatarRewards = {Avatar(AvatarType::Bear), Avatar(AvatarType::Dog),
                                       Avatar(AvatarType::Owl)};
        // Default stands at index 1 and again at index 3, so a test can tell that the first match
        // is the one taken.
        catalogue.listFrameRewards = {Frame(FrameType::Blue), Frame(FrameType::Default),
                                      Frame(FrameType::Yellow), Frame(FrameType::Default)};
        // The second badge has nothing to show, so it never takes part.
        catalogue.listBadgeRewards = {Badge(BadgeType::GoldenSnow, "badge_a"),
                                      Badge(BadgeType::GoldenSnow, ""),
                                      Badge(BadgeType::GoldenSnow, "badge_c")};
    }
    // Generators get this object's address and profiles point into its lists. Changing a list
    // invalidates the profiles drawn from it before.
    ProfileConfig catalogue;
};

// Replays the generator's random sequence by hand with the same seed, which pins both the order of
// the draws and their ranges.
TEST_F(SwampQuestBotGeneratorTest, FourDrawsPerProfileInOrder) {
    const SwampQuestBotGenerator generator(&catalogue);
    const auto profiles = generator.Generate(77, 40);
    ASSERT_EQ(profiles.size(), 40u);

    SwampQuestRandom rng(77);
    int badged = 0;
    for (const SwampQuestBotProfile& p : profiles) {
        const int32_t a = rng.Next(3), f = rng.Next(4);
        const double r = rng.NextDouble();
        // The badge is drawn even when the chance has failed; skipping it would shift the draws of
        // the profiles that follow. The range is 2, as only two of the three badges take part.
        const int32_t b = rng.Next(2);
        EXPECT_EQ(p.avatar, &catalogue.listAvatarRewards[a]);
        EXPECT_EQ(p.frame, &catalogue.listFrameRewards[f]);
        // The draw counts usable badges, not list entries: 0 is entry 0, but 1 is entry 2, because
        // entry 1 is passed over.
        const BadgeReward* badge =
            r < SwampQuestBotGenerator::BadgeChance ? &catalogue.listBadgeRewards[b == 0 ? 0 : 2] : nullptr;
        EXPECT_EQ(p.badge, badge);
        badged += badge != nullptr;
    }
    // Both outcomes must occur among the 40 profiles, or the comparison above would have checked
    // only one side of the chance.
    EXPECT_GT(badged, 0);
    EXPECT_LT(badged, 40);
    EXPECT_EQ(generator.Generate(77, 40), profiles);
}

TEST_F(SwampQuestBotGeneratorTest, AnEmptyListStillTakesItsDraw) {
    ProfileConfig noAvatars;
    noAvatars.listFrameRewards = catalogue.listFrameRewards;
    noAvatars.listBadgeRewards = catalogue.listBadgeRewards;
    // The generators are temporaries, which is fine here: the profiles point into the two
    // catalogues, and those live to the end of the test.
    const auto full = SwampQuestBotGenerator(&catalogue).Generate(5, 30);
    const auto partial = SwampQuestBotGenerator(&noAvatars).Generate(5, 30);
    for (size_t i = 0; i < full.size(); ++i) {
        EXPECT_EQ(partial[i].avatar, nullptr);
        // The two catalogues hold separate copies of the frames, so the pointers differ and the
        // index within each list is compared instead.
        EXPECT_EQ(partial[i].frame - noAvatars.listFrameRewards.data(),
                  full[i].frame - catalogue.listFrameRewards.data());
        EXPECT_EQ(partial[i].badge == nullptr, full[i].badge == nullptr);
    }
}

TEST_F(SwampQuestBotGeneratorTest, DefaultFrameReplacesEveryFrameWhenTheCatalogueHasOne) {
    const SwampQuestBotGenerator generator(&catalogue);
    ASSERT_EQ(generator.DefaultFrame(), &catalogue.listFrameRewards[1]);
    const auto plain = generator.Generate(11, 20);
    // The frame is still drawn and then replaced, so avatar and badge match those of the plain run
    // with the same seed.
    const auto framed = generator.GenerateWithDefaultFrame(11, 20);
    ASSERT_EQ(framed.size(), plain.size());
    for (size_t i = 0; i < plain.size(); ++i) {
        EXPECT_EQ(framed[i].frame, &catalogue.listFrameRewards[1]);
        EXPECT_EQ(framed[i].avatar, plain[i].avatar);
        EXPECT_EQ(framed[i].badge, plain[i].badge);
    }

    // The generator reads the catalogue through its pointer, so it sees the new list without being
    // rebuilt. The profiles in plain and framed must not have their frames read after this
    // assignment.
    catalogue.listFrameRewards = {Frame(FrameType::Blue), Frame(FrameType::Golden)};
    EXPECT_EQ(generator.DefaultFrame(), nullptr);
    // With no default frame to put in, the drawn frames stay and both methods give the same
    // profiles.
    EXPECT_EQ(generator.GenerateWithDefaultFrame(11, 20), generator.Generate(11, 20));
}

TEST_F(SwampQuestBotGeneratorTest, CountsBelowOneGiveNothingAndAMissingCatalogueGivesBareProfiles) {
    const SwampQuestBotGenerator generator(&catalogue);
    EXPECT_TRUE(generator.Generate(1, -1).empty());
    EXPECT_TRUE(generator.Generate(1, 0).empty());

    // No catalogue given and none in the resource folder.
    test::TempDir data, resources;
    platform::EngineOptions options;
    options.dataDir = data.path();
    options.resourceDir = resources.path();
    // Both folders are empty and are declared before the engine, so they outlive it.
    platform::Engine engine(options);
    platform::ScopedLogCapture log;
    const SwampQuestBotGenerator bare;
    EXPECT_EQ(bare.Catalogue(), nullptr);
    EXPECT_EQ(bare.DefaultFrame(), nullptr);
    const auto profiles = bare.GenerateWithDefaultFrame(3, 4);
    ASSERT_EQ(profiles.size(), 4u);
    // The asked number of profiles still comes back, each with nothing set, so callers have to
    // cope with null looks.
    for (const SwampQuestBotProfile& p : profiles) EXPECT_EQ(p, SwampQuestBotProfile{});
}

}  // namespace
