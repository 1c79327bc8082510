// `tanglory simulate`: a short month (three days, nine launches) whose summary holds together, repeats
// byte for byte for its seed, and goes on after a kill with --resume as if never cut; and the runs it
// refuses.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HostRunSupport.h"
#include "platform/services/analytics/EmbeddedAnalyticsService.h"

namespace {

namespace fs = std::filesystem;
using host_test::Lines;
using host_test::RunCommand;
using host_test::RunResult;

// A player at level 40 (the offers are open there) who buys every offer; two levels a launch keep
// the nine launches short under the sanitizers.
const std::string kArgs =
    " simulate --days 3 --levels-per-session 2 --level 40 --seed 7 --spend whale --log-level off";

class HostSimulateTest : public host_test::ScratchDirTest {
  protected:
    HostSimulateTest() : ScratchDirTest("simulate") {}

    // The month runs on what the game ships, the live remote answer included.
    static std::string Game() { return TANGLORY_BINARY; }
    static RunResult Simulate(const fs::path& data, const std::string& extra = "") {
        return RunCommand(Game() + kArgs + " --data-dir " + data.string() + extra, 900);
    }

    static std::map<std::string, std::string> Files(const fs::path& data) { return host_test::SimulationFiles(data); }
};

TEST_F(HostSimulateTest, ThreeDaysRepeatAndHoldTogether) {
    const RunResult first = Simulate(dir_ / "a");
    ASSERT_EQ(first.exitCode, 0) << first.out;
    const std::vector<std::string> lines = Lines(first.out);
    // Nine launches, at 08:00, 12:00 and 19:00 local time of the start's offset.
    const std::regex sessionLine(
        R"(^session (\d) (2026-11-0[123]) (08:00|12:00|19:00): level (\d+), coins \d+, hearts \d+, ads (\d+), purchases (\d+), popups .+$)");
    std::vector<std::string> sessions;
    int sessionAds = 0, sessionPurchases = 0;
    for (const std::string& line : lines) {
        std::smatch m;
        if (!std::regex_match(line, m, sessionLine)) continue;
        sessions.push_back(line);
        sessionAds += std::stoi(m[5]);
        sessionPurchases += std::stoi(m[6]);
    }
    ASSERT_EQ(sessions.size(), 9u) << first.out;
    EXPECT_NE(sessions[0].find("session 1 2026-11-01 08:00:"), std::string::npos);
    // The new player at level 40 meets the running season's start popup, its free pack's screen
    // and the album tutorial's information popup in the first launch, and only there. Before them
    // comes the win streak's unlock popup (its Play opens the board and its tutorial): in its
    // Halloween theme the start step is an event feature, which the flow moves to the front. The
    // pass's unlock popup is the first of its cycles: its Play opens the pass board with the
    // pass's explanation over it (shown a second time once the board stands behind it), whose
    // close starts the board's tutorial, which ends in the activate popup. The whale's ultimate
    // pass there is the week's first buy at "Home", which the store declines (the failure notice);
    // the board's activate button buys it at a later launch.
    EXPECT_NE(sessions[0].find("popups WinStreakHalloweenUnlockPopup, WinStreakHalloweenPopup, "
                               "WinStreakHalloweenTutorialPopup, MasterPassUnlockPopup, MasterPassPopup, "
                               "MasterPassTutorialPopup x2, MasterPassActivatePopup, IAPPurchaseFailedPopUp, CardStartPopup, "
                               "CardRewardPopup, CardInforPopup, "),
              std::string::npos)
        << sessions[0];
    for (size_t k = 1; k < sessions.size(); ++k) EXPECT_EQ(sessions[k].find("CardStartPopup"), std::string::npos) << k;
    // The win streak's start step (the unlock popup, then a day's board each day) and following
    // step (the board after the first win); the album's step opens the packs the board's claims
    // put in its queue on the first day; later packs open in the home screen's own claim right
    // after the purchase that granted them. The token collection's start step announces Monday's
    // new cycle. Swamp Quest's start step opens the first run after the first level; the player
    // plays on in a race while it wins (up to six levels more), so a run can be won in a launch,
    // and the result step of the next launch (or of the elimination) shows it and starts the
    // window's next run. The gold card pack sells on the album season's day 2-1 (1 November) to
    // this player, whom the album runs for: its step opens its popup, which the whale buys.
    // The player, already past the notification prompt's level, gets its one catch-up show.
    EXPECT_NE(first.out.find("\nsummary home flow steps: 24 (CardAlbumStepSO 1, CardGuaranteedPackStepSO_Gold 1, "),
              std::string::npos)
        << first.out;
    EXPECT_NE(first.out.find(", NotificationPermissionStepSO 1, "), std::string::npos) << first.out;
    EXPECT_NE(first.out.find(", SwampQuestResultStepSO 4, SwampQuestStartStepSO 1, "), std::string::npos)
        << first.out;
    EXPECT_NE(first.out.find(", TokenCollectionStepSO 1, "), std::string::npos) << first.out;
    EXPECT_NE(first.out.find(", WinStreakFollowingStepSO 2, WinStreakStartStepSO 4)\n"), std::string::npos) << first.out;
    EXPECT_NE(sessions[8].find("session 9 2026-11-03 19:00:"), std::string::npos);

    // Two levels a launch and the race's levels after them; the summary's counts add up to the
    // sessions' and to the store's.
    std::smatch match;
    const std::regex levels(R"(summary levels: (\d+) won, (\d+) lost)");
    ASSERT_TRUE(std::regex_search(first.out, match, levels)) << first.out;
    const int played = std::stoi(match[1]) + std::stoi(match[2]);
    EXPECT_EQ(played, 36);
    // The levels' own game time: each level of at least a few seconds, none of a whole session.
    const std::regex levelTime(R"(summary level time: (\d+)\.\d game seconds)");
    ASSERT_TRUE(std::regex_search(first.out, match, levelTime)) << first.out;
    EXPECT_GT(std::stoi(match[1]), played * 5);
    EXPECT_LT(std::stoi(match[1]), played * 600);
    const std::regex purchases(R"(summary purchases: (\d+) \(.*\); store delivered (\d+))");
    ASSERT_TRUE(std::regex_search(first.out, match, purchases)) << first.out;
    // The whale bought what the flow offered, each through the store, and the store delivered each once.
    EXPECT_GE(std::stoi(match[1]), 1) << first.out;
    EXPECT_EQ(match[1], match[2]);
    EXPECT_EQ(std::stoi(match[1]), sessionPurchases);
    const std::regex bought(R"(summary offers bought: (\d+) )");
    ASSERT_TRUE(std::regex_search(first.out, match, bought)) << first.out;
    EXPECT_GE(std::stoi(match[1]), 1) << first.out;
    const std::regex ads(R"(summary ads: (\d+) interstitial, (\d+) rewarded)");
    ASSERT_TRUE(std::regex_search(first.out, match, ads)) << first.out;
    EXPECT_EQ(std::stoi(match[1]) + std::stoi(match[2]), sessionAds);
    const std::regex joined(R"(summary events joined: (\d+) )");
    ASSERT_TRUE(std::regex_search(first.out, match, joined)) << first.out;
    EXPECT_GE(std::stoi(match[1]), 1) << first.out;
    // Only what the player was in during these days: no event whose window lies before or after them.
    const std::string joinedLine = match.suffix().str().substr(0, match.suffix().str().find('\n'));
    for (const char* away : {"hallo_ween", "summer_offer1", "birthday_box", "thanks_giving"})
        EXPECT_EQ(joinedLine.find(away), std::string::npos) << joinedLine;
    EXPECT_NE(first.out.find("summary home flow steps: "), std::string::npos);
    // The menus a player opens now and then, through the screen's buttons: the settings in each
    // day's second session, the Shop tab (and the card the seed draws there, a coin pack) in day 1's first, the settings'
    // language popup and the profile in day 2's last, the Card tab's album in day 2's first (where
    // the seed has the player tap a card of the set's page); day 0
    // is the run's first day in a stamp-card window (from 31 October): each of its launches buys
    // the card-treasures package, whose Amethyst pack stamps the card (the third fills it), and
    // its last launch buys it once more as the player leaves. The stamp card popup that stamp opens
    // is the run's first screen with a card-pack cell: the player looks at its pack tooltip once.
    EXPECT_NE(first.out.find("\nsummary visits: album 1, avatar_ad 1, card 1, card_treasures 4, language 1, pack tooltip 1, "
                             "profile 1, settings 4, shop 1, shop buy 1, star 1\n"),
              std::string::npos)
        << first.out;
    for (const size_t second : {1u, 4u, 7u}) EXPECT_NE(sessions[second].find("SettingHomePopup"), std::string::npos) << sessions[second];
    EXPECT_NE(sessions[8].find("LanguagePopup"), std::string::npos) << sessions[8];
    EXPECT_NE(sessions[8].find("ProfilePopup"), std::string::npos) << sessions[8];
    EXPECT_EQ(sessions[3].find("SettingHomePopup"), std::string::npos) << sessions[3];
    // The device clock is a day back in day 1's first launch only; the next one has it right.
    for (size_t k = 0; k < sessions.size(); ++k)
        EXPECT_EQ(sessions[k].ends_with("; clock: device set back 1 day"), k == 3) << sessions[k];

    // The month of this seed, counted: a change of the shipped content or of the scripted player
    // moves these, and then they are read again from a run.
    for (const char* counted :
         // The chest drop's cards, drawn at the launch after a tier's third win, take numbers of
         // the game's one generator, so the levels after them play otherwise.
         // The card-treasures packages' coins and packs, the stamp card's claim and the album's
         // rewards from the packs' cards count in the coins earned, as do the album visit's star
         // chest's coins and the set rewards its packs' cards complete.
         // Level 45's pacing (a Hard level) is eased. Streak assist (live from level 25) puts the
         // pre-level popup, with its introduction once, before every level and starts each level
         // with the boosters of the streak reached: this run's attempts there need no revive. The
         // levels lost are those left from the in-level settings (sessions drawn by their seed);
         // the coins spent buy the box of the one locked box place tapped. The win-streak
         // milestones the board turns claimable, claimed there, pay their coins, as do the pass
         // board's claimed stages, the ultimate pass's skipped ones included. The token collection's first stage pays its 50 coins once, in
         // Monday's cycle (the Sunday start in the weekend gap closes the pre-start run).
         // The chain offer's stages pay their coins: the free ones every day, the paid one the
         // whale buys once a showing. The shop visit's drawn card is the 600-coin pack.
         {"summary levels: 32 won, 4 lost", "summary coins: 102268 earned, 380 spent",
          // The profile visit watches one rewarded ad toward the avatar sold for ads.
          "summary ads: 1 interstitial, 33 rewarded (interstitial level_end 1, rewarded level_win_multi_coin 32, "
          "rewarded unlock_avatar 1)",
          // The super out-of-coin offer's event of the live mode runs at weekends: the Sunday start
          // lies in one weekend, the Monday and Tuesday in no other.
          "summary events joined: 12 (chain_offer 2, master_pass 1, piggy_bank 2, purchase_bonus 2, recurring_1_or_all 1, "
          "recurring_1plus1 2, rotation_random_boost_pack_odd 1, super_out_of_coins_0 2, super_out_of_coins_1 1, "
          "super_out_of_coins_2 2, token_collection 1, win_streak 1)",
          // The first launch (Sunday, level 40) lies in the token collection's weekend gap, and
          // day 1's first launch has the device clock a day back in it: the entry's legacy token
          // step, run at the first launch from level 15, takes the player for one who upgraded in
          // the gap and closes that pre-start run, so keys come from Monday's cycle on.
          // The booster buttons are tapped with a finger, so each booster runs two frames after
          // the player chose it (the finger's down, then its lift): the levels after one play a
          // little otherwise, and one more key is collected.
          "summary daily reward: 3 claimed", "summary keys: 43 collected",
          // The win streak (from level 25) runs on trusted time too: the rollback puts it on the
          // server's week with the chain offer. The card-treasures offer opens to the player once
          // the album is started and its tutorial done (the first launch): its cycle is put on the
          // server's time once, at the next home entry.
          "summary clock: sessions with the device clock set back 1 day 1, set forward 1 day 0; rollbacks 4 started, 4 "
          "completed (ca2_cardtreasures 1, chain_offer 2, win_streak 1)",
          // One launch in three goes to the background and back (the first, fifth and ninth).
          "summary background: 3 trips, 15 min, 0 app open ads",
          // The week's first buy at "Home" is declined by the store.
          "summary purchases failed: 1 (PaymentDeclined 1)"})
        EXPECT_NE(first.out.find("\n" + std::string(counted) + "\n"), std::string::npos) << counted << "\n" << first.out;
    ASSERT_TRUE(std::regex_search(first.out, match, purchases));
    // The leaving purchase of day 0's last launch brings it back to the home screen, where the
    // whale also buys the surprise boost the flow offers there; the chain offer's paid stage is
    // bought once in each of the three days; the hard level kit the home flow offers sells the pack
    // of the whale's spender tier (pack 2).
    EXPECT_EQ(match[1], "29");
    ASSERT_TRUE(std::regex_search(first.out, match, bought));
    EXPECT_EQ(match[1], "24");

    // Every purchase was acknowledged: the store keeps none to deliver again.
    std::ifstream storeFile(dir_ / "a" / "store_purchases.json");
    const std::string store((std::istreambuf_iterator<char>(storeFile)), {});
    EXPECT_NE(store.find("\"purchases\":[]"), std::string::npos) << store;

    // The saved level is the last session's.
    const auto record = host_test::SavedRecord(dir_ / "a");
    ASSERT_TRUE(record);
    std::smatch last;
    ASSERT_TRUE(std::regex_match(sessions[8], last, sessionLine));
    EXPECT_EQ((*record)["level"].get<int>(), std::stoi(last[4]));

    // The same seed again: the same lines and the same saved files.
    const RunResult second = Simulate(dir_ / "b");
    ASSERT_EQ(second.exitCode, 0) << second.out;
    EXPECT_EQ(second.out, first.out);
    EXPECT_EQ(Files(dir_ / "b"), Files(dir_ / "a"));
}

// Day 1's first launch (Monday 01:00 UTC) has the device clock a day back, on Sunday, in the chain
// offer's previous week, and the time server answers only after the first home entry. The chain,
// on trusted time, is put on the server's week by the rollback once that answer comes, in the
// launch itself; the launches before, with the clock right, only start the chain's first week.
TEST_F(HostSimulateTest, ALaunchWithTheClockSetBackIsPutOnTheServersWeekByTheRollback) {
    const RunResult run = RunCommand(Game() + " simulate --days 2 --levels-per-session 1 --level 40 --seed 7 "
                                              "--log-level off --session-lines --data-dir " +
                                         (dir_ / "c").string(),
                                     900);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    // Each launch's own lines, by its session number.
    std::map<int, std::vector<std::string>> own;
    std::map<int, std::string> sessionLines;
    int current = 0;
    const std::regex sessionLine(R"(^session (\d) )");
    for (const std::string& line : Lines(run.out)) {
        std::smatch m;
        if (std::regex_search(line, m, sessionLine)) {
            current = std::stoi(m[1]);
            sessionLines[current] = line;
        } else if (line.rfind("  | ", 0) == 0) {
            own[current].push_back(line.substr(4));
        }
    }
    ASSERT_EQ(sessionLines.size(), 6u) << run.out;
    EXPECT_TRUE(sessionLines[4].ends_with("; clock: device set back 1 day")) << sessionLines[4];
    auto rollbacks = [&own](int session) {
        std::vector<std::string> lines;
        for (const std::string& line : own[session])
            if (line.rfind("rollback ", 0) == 0) lines.push_back(line.substr(0, line.find(" trustedNow=")));
        return lines;
    };
    EXPECT_EQ(rollbacks(1), (std::vector<std::string>{
                                "rollback started: chain_offer from none to 2026-10-26 00:00:00..2026-11-02 00:00:00 UTC",
                                "rollback completed: chain_offer from none to 2026-10-26 00:00:00..2026-11-02 00:00:00 UTC",
                                "rollback started: win_streak from none to 2026-10-30 01:00:00..2026-11-06 01:00:00 UTC",
                                "rollback completed: win_streak from none to 2026-10-30 01:00:00..2026-11-06 01:00:00 UTC"}));
    // The card-treasures offer opens to the player with the album's start and tutorial, in the
    // first launch: its last cycle is put on the server's time at the next home entry.
    EXPECT_EQ(rollbacks(2),
              (std::vector<std::string>{
                  "rollback started: ca2_cardtreasures from none to 2026-10-21 00:00:00..2026-10-23 00:00:00 UTC",
                  "rollback completed: ca2_cardtreasures from none to 2026-10-21 00:00:00..2026-10-23 00:00:00 UTC"}));
    for (const int session : {3, 5, 6}) EXPECT_TRUE(rollbacks(session).empty()) << session;
    EXPECT_EQ(rollbacks(4),
              (std::vector<std::string>{"rollback started: chain_offer from 2026-10-26 00:00:00..2026-11-02 00:00:00 UTC to "
                                        "2026-11-02 00:00:00..2026-11-09 00:00:00 UTC",
                                        "rollback completed: chain_offer from 2026-10-26 00:00:00..2026-11-02 00:00:00 UTC "
                                        "to 2026-11-02 00:00:00..2026-11-09 00:00:00 UTC"}));
    // The server's time came late in that launch (after its first home entry), and it is the true
    // one: the home screen showed the gold card pack of the device's day (1 November, the album
    // season's day 2-1), and the true day closes it.
    const auto trusted = std::find_if(own[4].begin(), own[4].end(),
                                      [](const std::string& line) { return line.rfind("trusted time: ", 0) == 0; });
    ASSERT_NE(trusted, own[4].end()) << run.out;
    EXPECT_GT(*trusted, std::string("trusted time: 2026-11-02T01:00:01")) << *trusted;
    EXPECT_LT(*trusted, std::string("trusted time: 2026-11-02T01:01")) << *trusted;
    const auto shown = std::find(own[4].begin(), own[4].end(), "home button: CardGuaranteedGold shown");
    const auto hidden = std::find(own[4].begin(), own[4].end(), "home button: CardGuaranteedGold hidden");
    EXPECT_LT(shown, trusted) << run.out;
    EXPECT_GT(hidden, trusted) << run.out;
    EXPECT_NE(hidden, own[4].end()) << run.out;
    EXPECT_NE(run.out.find("\nsummary clock: sessions with the device clock set back 1 day 1, set forward 1 day 0; "
                           "rollbacks 4 started, 4 completed (ca2_cardtreasures 1, chain_offer 2, win_streak 1)\n"),
              std::string::npos)
        << run.out;
}

// The small spender buys one cheap offer a day: from level 12 the home flow offers the no-ads
// bundle ($4.99, closed) and then the one-day VIP pass ($0.99, bought; its information popup tapped
// away); the day's later offers are closed, and once the pass has run out on the device's clock
// (day 2: day 1's launch has the clock set back a day) it is offered again and bought again. The
// VIP pass's popup has no purchase-failed notice, so the week's failing answer waits for an offer
// that has one.
TEST_F(HostSimulateTest, SmallSpenderBuysOneCheapOfferADay) {
    const RunResult run = RunCommand(Game() + " simulate --days 3 --sessions-per-day 1 --levels-per-session 4 --level 12 "
                                              "--seed 7 --spend small --log-level off --session-lines --data-dir " +
                                         (dir_ / "s").string(),
                                     600);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const std::string vip = "  | offer: buy puzzle.tanglory.mirthwind.noadsvippass1d (NoAdsVipPassPopup)\n";
    for (const std::string& expected :
         {"  | home flow: closed NoAdsPopup\n" + vip + "  | purchase puzzle.tanglory.mirthwind.noadsvippass1d: route 21, ",
          std::string("  | vip pass info: tap\n"), std::string("  | home flow: closed DoorToDoorPackPopup\n"),
          std::string("  | home flow: closed SpecialDealPopup\n"),
          "  | home flow: NoAdsVipPassExpiredStepSO\n" + vip,
          // The card-treasures package of the stamp card's window day ($15.99) lies above the cap:
          // not bought.
          std::string("\nsummary purchases: 2 (puzzle.tanglory.mirthwind.noadsvippass1d 2); store delivered 2\n"),
          // Day 0's purchase is made before the season pass's activate popup opens (level 20), so
          // that popup is closed, and the week's failing answer is still to come after day 2.
          std::string("  | pass: started Ruvi Pass\n  | home flow: closed MasterPassTutorialPopup\n"
                      "  | home flow: closed MasterPassActivatePopup\n"),
          std::string("\nsummary purchases failed: 0 (none)\n"),
          // Counted as bought from its popup, which hid with the tap.
          std::string("\nsummary offers bought: 2 (NoAdsVipPassPopup 2)\n")})
        EXPECT_NE(run.out.find(expected), std::string::npos) << expected << "\n" << run.out;
    EXPECT_EQ(run.out.find("noadsbundle"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("card_treasures"), std::string::npos) << run.out;
}

// A player away for a week plays no session then, and comes back to the welcome-back gift.
TEST_F(HostSimulateTest, ABreakSkipsItsDaysAndTheReturnIsWelcomedBack) {
    const RunResult run = RunCommand(Game() + " simulate --days 9 --sessions-per-day 1 --levels-per-session 1 "
                                              "--away-from 2 --away-days 7 --seed 7 --log-level off --session-lines "
                                              "--data-dir " +
                                         (dir_ / "b").string(),
                                     600);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    std::vector<std::string> sessions;
    for (const std::string& line : Lines(run.out))
        if (line.starts_with("session ")) sessions.push_back(line.substr(0, line.find(": ")));
    EXPECT_EQ(sessions, (std::vector<std::string>{"session 1 2026-11-01 08:00", "session 2 2026-11-09 08:00"}))
        << run.out;
    EXPECT_NE(run.out.find("  | welcome back: short day 1 +200 coins, Clean 1, 45 min ×3\n"), std::string::npos)
        << run.out;
}

TEST_F(HostSimulateTest, ResumeAfterAKillGoesOnAsTheWholeRun) {
    const RunResult whole = Simulate(dir_ / "whole");
    ASSERT_EQ(whole.exitCode, 0) << whole.out;

    // Killed in the fifth launch, after four finished: its level is played and saved, then nothing.
    const RunResult cut = Simulate(dir_ / "cut", " --kill-after-sessions 4");
    ASSERT_EQ(cut.exitCode, 137) << cut.out;
    const auto cutLines = Lines(cut.out);
    ASSERT_EQ(cutLines.size(), 4u) << cut.out;
    const auto wholeLines = Lines(whole.out);
    EXPECT_TRUE(std::equal(cutLines.begin(), cutLines.end(), wholeLines.begin()));

    // A resume with other options is refused and changes nothing.
    const RunResult other = RunCommand(Game() + " simulate --days 4 --levels-per-session 2 --level 40 "
                                       "--seed 7 --spend whale --log-level off --resume --data-dir " +
                                           (dir_ / "cut").string(),
                                       60);
    EXPECT_EQ(other.exitCode, 2) << other.out;
    EXPECT_NE(other.out.find("the options differ"), std::string::npos) << other.out;

    const RunResult resumed = Simulate(dir_ / "cut", " --resume");
    ASSERT_EQ(resumed.exitCode, 0) << resumed.out;
    EXPECT_EQ(cut.out + resumed.out, whole.out);
    EXPECT_EQ(Files(dir_ / "cut"), Files(dir_ / "whole"));
}

// A player who installs from an ad campaign: the attribution service reports the campaign the seed
// names after each boot, the first launch resolves its segment from the live answer's rules, and
// every later launch keeps it without counting the install again.
TEST_F(HostSimulateTest, ACampaignInstallResolvesItsSegmentOnceAndKeepsItOverLaunches) {
    const std::string args = " simulate --days 1 --levels-per-session 2 --seed 7 --log-level off --install campaign";
    const fs::path data = dir_ / "campaign";
    const RunResult run = RunCommand(Game() + args + " --data-dir " + data.string(), 900);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(Lines(run.out).front(),
              "install: campaign \"Blended Tier1 Installs\" of googleadwords_int (campaign id 20871000001)");

    using platform::AnalyticsRecord;
    const auto journal =
        platform::EmbeddedAnalyticsService::ReadLog(data / platform::EmbeddedAnalyticsService::kFileName);
    const auto count = [&](AnalyticsRecord::Kind kind, const std::string& name) {
        return std::count_if(journal.begin(), journal.end(),
                             [&](const AnalyticsRecord& r) { return r.kind == kind && r.name == name; });
    };
    // The install and its rule match are counted once, in the first launch.
    EXPECT_EQ(count(AnalyticsRecord::Kind::Event, "af_call_back"), 1);
    EXPECT_EQ(count(AnalyticsRecord::Kind::Event, "af_call_back_filter"), 1);
    // Each of the three launches reports the segment, and always the same one.
    std::vector<std::string> segments;
    for (const AnalyticsRecord& r : journal)
        if (r.kind == AnalyticsRecord::Kind::UserProperty && r.name == "user_scenario") segments.push_back(r.value);
    EXPECT_GE(segments.size(), 3u);
    EXPECT_EQ(std::count(segments.begin(), segments.end(), "1"), std::ptrdiff_t(segments.size())) << run.out;

    // The install is one of the run's options: a resume must name it too.
    const RunResult organic = RunCommand(
        Game() + " simulate --days 1 --levels-per-session 2 --seed 7 --log-level off --resume --data-dir " +
            data.string(),
        60);
    EXPECT_EQ(organic.exitCode, 2) << organic.out;
    EXPECT_NE(organic.out.find("the options differ"), std::string::npos) << organic.out;
}

// A bound that trips ends the run at once with the session and where it stood, and keeps no
// progress for that session.
TEST_F(HostSimulateTest, ABoundThatTripsEndsTheRunSayingWhere) {
    // 300 frames (5 s of game time): the first launch is still on its way to its first level.
    const RunResult run = Simulate(dir_ / "s", " --session-frames 300");
    EXPECT_EQ(run.exitCode, 1) << run.out;
    EXPECT_NE(run.out.find("simulate: stalled in session 1 at "), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("summary"), std::string::npos) << run.out;
    EXPECT_FALSE(fs::exists(dir_ / "s" / "simulate_progress"));
}

TEST_F(HostSimulateTest, RefusesWhatItCannotRunCleanly) {
    fs::create_directories(dir_ / "used");
    std::ofstream(dir_ / "used" / "something") << "a save of someone";
    std::ofstream(dir_ / "conversion.json") << R"({"media_source": "tapjoy_int"})";
    struct Case {
        std::string args;
        std::string says;
    };
    const std::vector<Case> cases{
        {" simulate --days 1", "--data-dir"},
        {" simulate --days 1 --data-dir " + (dir_ / "used").string(), "is not empty"},
        {" simulate --days 1 --resume --data-dir " + (dir_ / "empty").string(), "no finished session"},
        {" simulate --days 1 --frames 10 --data-dir " + (dir_ / "empty").string(), "--frames does not go"},
        {" simulate --days 1 --install campaign --conversion-data " + (dir_ / "conversion.json").string() +
             " --data-dir " + (dir_ / "empty").string(),
         "--conversion-data does not go with --install campaign"},
    };
    for (const Case& c : cases) {
        const RunResult run = RunCommand(host_test::Host() + " --log-level off" + c.args, 60);
        EXPECT_EQ(run.exitCode, 2) << c.args << "\n" << run.out;
        EXPECT_NE(run.out.find(c.says), std::string::npos) << c.args << "\n" << run.out;
    }
    // The used folder is untouched.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "used"), fs::directory_iterator()), 1);
}

// A launch whose home visit runs long (the pass bought from its board's activate button, a retry
// of the last launch's purchase refused for no network, claims nineteen stages), then buys the
// card-treasures package from a menu visit: the package's presentation, and the stamp card's flow
// it opens, are waited for from the visit's end, not from the home entry, and the player goes on
// to Play.
TEST_F(HostSimulateTest, WhatALongVisitLeavesIsAwaitedFromItsEnd) {
    for (const char* level : {"20", "30"}) {
        SCOPED_TRACE(std::string("level ") + level);
        const fs::path data = dir_ / level;
        const RunResult run = RunCommand(Game() + " simulate --days 3 --levels-per-session 2 --level " + level +
                                             " --seed 7 --spend whale --network flaky --session-lines --log-level off"
                                             " --data-dir " + data.string(),
                                         900);
        ASSERT_EQ(run.exitCode, 0) << run.out;
        const std::vector<std::string> lines = Lines(run.out);
        const auto third = std::find_if(lines.begin(), lines.end(),
                                        [](const std::string& l) { return l.rfind("session 3 ", 0) == 0; });
        ASSERT_NE(third, lines.end()) << run.out;
        // In order within the third launch's own lines.
        auto at = third;
        for (const std::string& step : {std::string("  | pass board: activate"),
                                        std::string("  | visit: card_treasures "),
                                        std::string("  | success popup: CARDTREASURE"), std::string("  | home: Play")}) {
            at = std::find_if(at, lines.end(), [&step](const std::string& l) {
                return l.rfind(step, 0) == 0 || l.rfind("session 4 ", 0) == 0;
            });
            ASSERT_TRUE(at != lines.end() && at->rfind(step, 0) == 0) << step << "\n" << run.out;
        }
    }
}

// --network flaky: the seed's launches without network (never the first) and its launch that loses
// it after the first level. While the phone has none no server answers it (no accepted nightmare
// attempt, redeemed code or granted purchase), the next launch goes on from what it saved, and a
// resume keeps the option and plays the offline launch as the whole run did.
TEST_F(HostSimulateTest, AFlakyNetworkReachesNoServerAndLosesNothing) {
    const std::string args =
        " simulate --days 3 --levels-per-session 2 --seed 7 --network flaky --session-lines --log-level off";
    const auto run = [&args](const fs::path& data, const std::string& extra = "") {
        return RunCommand(Game() + args + " --data-dir " + data.string() + extra, 900);
    };
    const RunResult whole = run(dir_ / "whole");
    ASSERT_EQ(whole.exitCode, 0) << whole.out;

    // Each session line, then its own lines.
    struct Played {
        int level = 0;
        std::string coins, network;
        std::vector<std::string> lines;
    };
    std::vector<Played> sessions;
    const std::regex sessionLine(R"(^session \d \S+ \S+: level (\d+), coins (\d+), .*?(?:; network: (.+))?$)");
    for (const std::string& line : Lines(whole.out)) {
        std::smatch m;
        if (std::regex_match(line, m, sessionLine))
            sessions.push_back({std::stoi(m[1]), m[2], m[3], {}});
        else if (line.rfind("  | ", 0) == 0 && !sessions.empty())
            sessions.back().lines.push_back(line.substr(4));
    }
    ASSERT_EQ(sessions.size(), 9u) << whole.out;
    std::vector<int> offline, lost;
    for (size_t k = 0; k < sessions.size(); ++k) {
        if (sessions[k].network == "offline") offline.push_back(int(k) + 1);
        if (sessions[k].network == "lost after level 1") lost.push_back(int(k) + 1);
    }
    EXPECT_EQ(offline, std::vector<int>{7});
    EXPECT_EQ(lost, std::vector<int>{2});

    const std::regex served(R"(^(nightmare: attempt \S+ accepted|visit: gift_code \+|purchase \S+: route ))");
    for (const int number : {2, 7}) {
        SCOPED_TRACE("session " + std::to_string(number));
        const std::vector<std::string>& lines = sessions[size_t(number - 1)].lines;
        auto from = lines.begin();
        if (number == 2) {
            from = std::find(lines.begin(), lines.end(), "network: lost after level 1");
            ASSERT_NE(from, lines.end());
            // After the level's end, not before it.
            EXPECT_TRUE(std::any_of(lines.begin(), from, [](const std::string& l) { return l.rfind("level ", 0) == 0; }));
        }
        for (auto it = from; it != lines.end(); ++it) EXPECT_FALSE(std::regex_search(*it, served)) << *it;
        // The next launch's home shows the level and the coins this one left (below 1000, shown whole).
        const std::vector<std::string>& after = sessions[size_t(number)].lines;
        const Played& left = sessions[size_t(number - 1)];
        const auto path = std::find_if(after.begin(), after.end(), [](const std::string& l) { return l.rfind("home path: ", 0) == 0; });
        const auto coins = std::find_if(after.begin(), after.end(), [](const std::string& l) { return l.rfind("home coins: ", 0) == 0; });
        ASSERT_NE(path, after.end());
        ASSERT_NE(coins, after.end());
        EXPECT_EQ(path->substr(11, path->find(',') - 11), std::to_string(left.level));
        EXPECT_EQ(coins->substr(12), left.coins);
    }
    EXPECT_NE(whole.out.find("summary network: launches offline 1, lost after the first level 1; unreached: "
                             "leaderboard 0, gift codes 0; answered without network: gift codes 0; purchases "
                             "refused for no network 0; leaderboard refused: busy 0, rate-limited 0\n"),
              std::string::npos)
        << whole.out;

    // Cut after six launches: a resume without the option is refused, one with it plays on as the
    // whole run, line for line and file for file.
    const RunResult cut = run(dir_ / "cut", " --kill-after-sessions 6");
    ASSERT_EQ(cut.exitCode, 137) << cut.out;
    const RunResult online = RunCommand(Game() + " simulate --days 3 --levels-per-session 2 --seed 7 --session-lines "
                                        "--log-level off --resume --data-dir " + (dir_ / "cut").string(), 60);
    EXPECT_EQ(online.exitCode, 2) << online.out;
    const RunResult resumed = run(dir_ / "cut", " --resume");
    ASSERT_EQ(resumed.exitCode, 0) << resumed.out;
    EXPECT_EQ(cut.out + resumed.out, whole.out);
    EXPECT_EQ(Files(dir_ / "cut"), Files(dir_ / "whole"));
}

}  // namespace
