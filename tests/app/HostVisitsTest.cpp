// The scripted player's menu visits: the month's plan (which session opens what), and a short month
// of one launch a day that reaches every visit of the settings and the profile popups through the
// screen's buttons, signs in on its account day and plays the next launches signed in, the same
// for its seed.
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HostRunSupport.h"
#include "HostVisits.h"
#include "platform/store/DeviceStore.h"

namespace {

namespace fs = std::filesystem;
using tanglory::PlanText;
using tanglory::PlanVisits;

TEST(HostVisitPlan, TheMonthsPlanBySessionDayAndSlot) {
    struct Case {
        int day, slot, perDay;
        bool whale;
        const char* plan;
        bool stampCardDay = false;
    };
    const Case cases[] = {
        {0, 0, 3, false, "none"},
        {0, 1, 3, false, "settings"},
        {1, 0, 3, true, "shop buy"},
        {3, 0, 3, true, "shop buy bundle"},  // every second shop day: a bundle
        {1, 0, 3, false, "shop"},
        {2, 2, 3, false, "language, profile"},
        {2, 0, 3, false, "album"},
        {6, 0, 3, false, "album"},
        {4, 0, 3, false, "none"},
        {3, 1, 3, false, "settings, vibration"},
        {6, 1, 3, false, "settings, support"},
        {8, 2, 3, false, "language, profile, frame"},
        {12, 1, 3, false, "settings, account"},
        {12, 0, 3, false, "none"},  // the sign-in is in the settings session only
        {14, 2, 3, false, "language, profile, name"},
        {11, 2, 3, false, "language, profile, badge"},
        {11, 1, 3, false, "settings"},  // the badge is in the profile session only
        {17, 1, 3, false, "settings, vibration"},
        {17, 2, 3, false, "language, profile, frame"},
        {20, 1, 3, false, "settings, gift_code"},
        {26, 1, 3, false, "settings, support"},
        {9, 1, 3, false, "settings, community group"},
        {16, 1, 3, false, "settings, support, copy_uid"},
        {23, 1, 3, false, "settings, community page"},
        {23, 0, 1, false, "settings, community page, language, profile, shop"},
        // One launch a day: that launch opens whatever the day's sessions would.
        {12, 0, 1, false, "settings, account"},
        {14, 0, 1, false, "settings, language, profile, name, album"},
        {20, 0, 1, false, "settings, gift_code, language, profile"},
        {17, 0, 1, true, "settings, vibration, language, profile, frame, shop buy"},
        // Two a day: the second is both the settings and the last session.
        {12, 1, 2, false, "settings, account"},
        {12, 0, 2, false, "none"},
        // A stamp-card window's first day: every session buys the card-treasures package, last, and
        // the day's last session once more as the player leaves.
        {0, 0, 3, false, "card_treasures", true},
        {0, 1, 3, false, "settings, card_treasures", true},
        {0, 2, 3, false, "card_treasures, card_treasures leaving", true},
        {1, 0, 3, true, "shop buy, card_treasures", true},
        {13, 0, 1, false, "settings, shop, card_treasures, card_treasures leaving", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlanText(PlanVisits(c.day, c.slot, c.perDay, c.whale, c.stampCardDay)), c.plan)
            << "day " << c.day << " slot " << c.slot << " of " << c.perDay;
}

TEST(HostVisitPlan, TheSeedDrawsTheGiftCodesRedeemDayAndTheFailingTry) {
    std::set<int> days;
    std::set<std::string> retries;
    for (uint32_t seed = 0; seed < 64; ++seed) {
        const int day = tanglory::GiftCodeRedeemDay(seed);
        ASSERT_GE(day, 3);
        ASSERT_LE(day, 6);
        days.insert(day);
        retries.insert(tanglory::GiftCodeRetry(seed));
        // The settings session of the redeem day types the promotion's code, the gift-code day's
        // one the failing try; a session without the settings, and any other day, types nothing.
        for (int d = 0; d < 30; ++d) {
            tanglory::VisitPlan settings = PlanVisits(d, 1, 3, false);
            tanglory::PlanGiftCodes(settings, d, seed);
            tanglory::VisitPlan other = PlanVisits(d, 0, 3, false);
            tanglory::PlanGiftCodes(other, d, seed);
            EXPECT_FALSE(other.giftCode) << seed << " day " << d;
            EXPECT_EQ(settings.giftCode, d == day || d == tanglory::kGiftCodeDay) << seed << " day " << d;
            if (d == day) EXPECT_EQ(settings.giftCodeTyped, tanglory::kPromotionCode);
            if (d == tanglory::kGiftCodeDay) EXPECT_EQ(settings.giftCodeTyped, tanglory::GiftCodeRetry(seed));
        }
    }
    // Over seeds every early day and every kind of failing try occurs.
    EXPECT_EQ(days, (std::set<int>{3, 4, 5, 6}));
    EXPECT_EQ(retries, (std::set<std::string>{tanglory::kMistypedCode, tanglory::kUsedUpCode, tanglory::kExpiredCode}));
}

class HostVisitsMonthTest : public host_test::ScratchDirTest {
  protected:
    HostVisitsMonthTest() : ScratchDirTest("visits") {}

    // 24 launches, one a day with one level: days 0 to 23 hold every visit of the plan once at
    // least. No gift-code settings: the claims go to the simulation's own stand-in service.
    static host_test::RunResult Month(const fs::path& data) {
        return host_test::RunCommand("env -u TANGLORY_GIFT_CODE_SETTINGS " + std::string(TANGLORY_BINARY) +
                                         " simulate --days 24 --sessions-per-day 1 --levels-per-session 1 --seed 7"
                                         " --session-lines --log-level off --data-dir " +
                                         data.string(),
                                     900);
    }

    // The session lines of launch n (1-based): its own line and its "  | " lines.
    static std::string Session(const std::string& out, int n) {
        const std::string head = "\nsession " + std::to_string(n) + " ";
        const size_t at = out.find(head);
        if (at == std::string::npos) return {};
        const size_t end = out.find("\nsession ", at + head.size());
        const size_t stop = end == std::string::npos ? out.find("\nsummary", at) : end;
        return out.substr(at + 1, stop == std::string::npos ? std::string::npos : stop - at - 1);
    }

    static std::map<std::string, std::string> Files(const fs::path& data) { return host_test::SimulationFiles(data); }
};

TEST_F(HostVisitsMonthTest, EveryVisitThroughTheButtonsAndTheLaunchesAfterTheSignInRunSignedIn) {
    const host_test::RunResult first = Month(dir_ / "a");
    ASSERT_EQ(first.exitCode, 0) << first.out;
    // 24 settings sessions but the first: the boot sends its new player straight into a level, and
    // the launch ends with that one level before any home visit.
    // The player never pays: no card-treasures package on the stamp-card windows' first days.
    // The month's player stays below the album's unlock level: the Card tab's page shows its level
    // notice, with no set to open and no star chest to look at.
    // Half the profile visits look at the avatar sold for coins, a third at the frame sold for coins;
    // this player keeps its few coins.
    EXPECT_NE(first.out.find(
                  "\nsummary visits: account 1, album 6, avatar_ad 8, avatar_coins 3, badge 1, community 2, "
                  "copy_uid 1, frame 2, frame_coins 3, gift_code 2, home_offer 5, language 8, name 1, "
                  "profile 8, settings 23, "
                  "shop 12, support 2, vibration 3\n"),
              std::string::npos)
        << first.out;
    EXPECT_NE(first.out.find("  | visit: avatar_coins 3 (keeps its coins)\n"), std::string::npos) << first.out;
    // Each profile visit watches one ad toward the avatar sold for ads (scrolled to, the locked
    // ones come last): the third unlocks the first such avatar, the next visits count toward the
    // second one.
    EXPECT_NE(first.out.find("  | visit: avatar_ad 5 3/3 (unlocked)\n"), std::string::npos) << first.out;
    EXPECT_NE(first.out.find("  | visit: avatar_ad 6 1/5\n"), std::string::npos) << first.out;

    // Before the account day nobody is signed in: no launch syncs.
    for (int n = 1; n <= 12; ++n) EXPECT_EQ(Session(first.out, n).find("cloud sync"), std::string::npos) << n;
    // Day 12 (launch 13): the save-progress popup, Google, the Login sync that pushes this device's
    // copy to the new account.
    const std::string signIn = Session(first.out, 13);
    EXPECT_NE(signIn.find("  | visit: account sign-in Google\n  | cloud sync Login: UseLocal, pushed to the cloud\n"
                          "  | account: signed in with Google\n"),
              std::string::npos)
        << signIn;
    // The next launch boots signed in: its Boot sync, and a won level pushes again.
    const std::string after = Session(first.out, 14);
    EXPECT_NE(after.find("  | cloud sync Boot: "), std::string::npos) << after;
    EXPECT_NE(Session(first.out, 21).find("  | cloud sync Boot: "), std::string::npos);

    // The other visits of the month, each in its day's launch.
    EXPECT_NE(Session(first.out, 4).find("  | visit: vibration\n"), std::string::npos) << Session(first.out, 4);
    // The Card tab's album: below the unlock level the page only says so.
    EXPECT_NE(Session(first.out, 3).find("  | visit: album (level lock)\n"), std::string::npos)
        << Session(first.out, 3);
    EXPECT_NE(Session(first.out, 7).find("  | visit: support\n"), std::string::npos) << Session(first.out, 7);
    // Signed in since day 12: day 16's settings show the user id, and its copy reaches the clipboard.
    EXPECT_NE(Session(first.out, 17).find("  | visit: support\n  | visit: copy_uid\n"), std::string::npos)
        << Session(first.out, 17);
    // Each community button pays its coins once, with their presentation.
    EXPECT_NE(Session(first.out, 10).find("  | visit: community group\n"), std::string::npos) << Session(first.out, 10);
    EXPECT_NE(Session(first.out, 10).find("PurchaseSuccessPopup"), std::string::npos) << Session(first.out, 10);
    EXPECT_NE(Session(first.out, 24).find("  | visit: community page\n"), std::string::npos) << Session(first.out, 24);
    EXPECT_NE(first.out.find("reward/community coin 200"), std::string::npos) << first.out;
    // Day 11 (launch 12): the badge tab's first badge, its information popup.
    EXPECT_NE(Session(first.out, 12).find("  | visit: badge "), std::string::npos) << Session(first.out, 12);
    EXPECT_NE(Session(first.out, 12).find("BadgeInforPopup"), std::string::npos) << Session(first.out, 12);
    EXPECT_NE(Session(first.out, 15).find("  | visit: name Mirabel\n"), std::string::npos) << Session(first.out, 15);
    // Seed 7 redeems the promotional code on day 4 (launch 5): the grant, its presentation, its
    // coins among those earned; on day 20 it tries last season's code and reads the refusal.
    const std::string redeemed = Session(first.out, 5);
    EXPECT_NE(redeemed.find("  | visit: gift_code +100 coins, +1 AddSlot\n  | success popup: REDEEMED_SUCCESSFULL\n"
                            "  | success popup items: Coins 100, AddSlot 1\n"),
              std::string::npos)
        << redeemed;
    EXPECT_NE(Session(first.out, 21).find("  | visit: gift_code CODE_EXPIRED, tooltip \"This code has expired.\"\n"),
              std::string::npos)
        << Session(first.out, 21);
    EXPECT_NE(first.out.find("\nsummary gift codes: 1 redeemed, 1 refused (CODE_EXPIRED 1)\n"), std::string::npos);
    EXPECT_NE(first.out.find(", reward/gift_code coin 100, "), std::string::npos);
    {
        // The claim is kept on the device: one id, so the same answer can never pay twice.
        auto store = platform::DeviceStore::Open(dir_ / "a");
        ASSERT_TRUE(store);
        EXPECT_TRUE(std::regex_match(store->GetString("gift_code_payload", ""),
                                     std::regex(R"(\{"claims_history":\["claim-[0-9a-f]{24}"\]\})")))
            << store->GetString("gift_code_payload", "");
    }

    // The cloud and the signed-in user live in the data directory; the saved name is the typed one.
    EXPECT_TRUE(fs::exists(dir_ / "a" / "auth_user.json"));
    EXPECT_TRUE(fs::exists(dir_ / "a" / "cloud" / "auth_accounts.json"));
    const auto record = host_test::SavedRecord(dir_ / "a");
    ASSERT_TRUE(record);
    EXPECT_EQ((*record).value("playerName", std::string()), "Mirabel");

    // The same seed again: the same lines and files (the uid and the sign-in's frame included).
    const host_test::RunResult second = Month(dir_ / "b");
    ASSERT_EQ(second.exitCode, 0) << second.out;
    EXPECT_EQ(second.out, first.out);
    EXPECT_EQ(Files(dir_ / "b"), Files(dir_ / "a"));
}

// Once a run, the first screen with a card-pack cell a finger reaches has the cell tapped, its
// tooltip read and closed with a tap elsewhere: here day 1's stamp card popup (its reward cells hold
// the card's packs; the player who never pays has no stamp yet), right after the popup's own line;
// the taps after it still land. The look is had: December's shop page, whose guaranteed Gold pack
// cell shows on the first day of its season, is then only looked at.
// A player with coins to spare buys the avatar sold for coins it previews: the price leaves its
// coins and the avatar is unlocked (seed 9's profile visit on day 3 draws the look).
TEST_F(HostVisitsMonthTest, APlayerWithCoinsToSpareBuysAnAvatarSoldForCoins) {
    const host_test::RunResult run = host_test::RunCommand(
        std::string(TANGLORY_BINARY) +
            " simulate --days 3 --sessions-per-day 1 --levels-per-session 1 --seed 9 --coins 20000 --session-lines"
            " --log-level off --data-dir " + (dir_ / "a").string(),
        600);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    // The third avatar is the first sold for coins, at 500.
    EXPECT_NE(run.out.find("  | visit: avatar_coins 3 -500 coins (unlocked)\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(", avatar_coins 1, "), std::string::npos) << run.out;
}

// Seed 4's profile visit on day 2 draws both coin looks (the avatar's and the frame's) and the tap
// short of coins: with coins to spare both are bought and worn; with the start's coins each price
// tap opens the shop, which is closed unbought, and the profile visit goes on to the level.
TEST_F(HostVisitsMonthTest, APriceTappedShortOfCoinsOpensTheShopAndOneWithinThemBuys) {
    struct Case {
        const char* coins;
        std::vector<std::string> lines;
        const char* spent;
        const char* frame;
    };
    const Case cases[] = {
        {" --coins 20000",
         {"  | visit: avatar_coins 3 -500 coins (unlocked)\n",
          "  | visit: frame_coins 3 -300 coins (unlocked)\n"},
         "\nsummary coins: 60 earned, 800 spent\n",
         "Blue"},
        {"",
         {"  | visit: avatar_coins 3 short of 260 coins (the shop)\n  | visit: frame_coins 3 short of 60 "
          "coins (the shop)\n"
          "  | visit: album (level lock)\n  | home: Play\n",
          "ProfilePopup, ShopPopup x2, "},
         "\nsummary coins: 60 earned, 0 spent\n",
         "Default"},
    };
    for (const Case& c : cases) {
        const fs::path data = dir_ / (*c.coins ? "rich" : "short");
        const host_test::RunResult run = host_test::RunCommand(
            std::string(TANGLORY_BINARY) +
                " simulate --days 3 --sessions-per-day 1 --levels-per-session 1 --seed 4" + c.coins +
                " --session-lines --log-level off --data-dir " + data.string(),
            600);
        ASSERT_EQ(run.exitCode, 0) << run.out;
        for (const std::string& line : c.lines)
            EXPECT_NE(run.out.find(line), std::string::npos) << c.coins << run.out;
        EXPECT_NE(run.out.find(", avatar_coins 1, frame_coins 1, "), std::string::npos) << run.out;
        EXPECT_NE(run.out.find(c.spent), std::string::npos) << c.coins << run.out;
        const auto record = host_test::SavedRecord(data);
        ASSERT_TRUE(record);
        EXPECT_EQ((*record).value("currentFrame", std::string()), c.frame) << c.coins;
    }
}

TEST_F(HostVisitsMonthTest, TheFirstScreenWithACardPackCellOpensItsTooltipOnceARun) {
    const host_test::RunResult run = host_test::RunCommand(
        std::string(TANGLORY_BINARY) +
            " simulate --start-time 2026-11-28T08:00:00+07:00 --days 4 --sessions-per-day 1 --levels-per-session 1"
            " --level 40 --seed 7 --spend none --session-lines --log-level off --data-dir " +
            (dir_ / "a").string(),
        300);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const std::string second = Session(run.out, 2);
    EXPECT_NE(second.find("  | stamp card popup: 0/3 (Tier1), reason ColdLaunch\n  | visit: pack tooltip Gold\n"),
              std::string::npos)
        << second;
    EXPECT_NE(second.find("  | home: Play\n"), std::string::npos) << second;
    const std::string december = Session(run.out, 4);
    // Sessions 3 and 4 each leave their level from the in-level settings (drawn by their seeds).
    EXPECT_EQ(december.rfind("session 4 2026-12-01 08:00: level 42,", 0), 0u) << december;
    EXPECT_NE(december.find("  | visit: shop home_shop\n  | home: Play\n"), std::string::npos) << december;
    for (const int other : {1, 3, 4}) EXPECT_EQ(Session("\n" + run.out, other).find("pack tooltip"), std::string::npos);
    // The season the player started on day 0 ended with November: its end popup comes first (no
    // leftovers: the player bought no packs), and no season follows.
    EXPECT_NE(december.find("  | home flow: CardAlbumStepSO\n  | card season: end, continue\n"), std::string::npos)
        << december;
    EXPECT_EQ(december.find("card season: start"), std::string::npos) << december;
    // The album visit's page has a card tapped (the seed's look; HostCardsLook.h).
    EXPECT_NE(run.out.find("\nsummary visits: album 1, avatar_ad 1, card 1, language 1, pack tooltip 1, profile 1, "),
              std::string::npos)
        << run.out;
}

// Seed 1's first session draws both looks. The no-ads bundle's popup: its information bubble read
// once, the first time the flow shows it, before it is closed; its later showings are only closed.
// The LuckyChance pack's popup closed unbought: once the flow has ended, the Shop tab, the carousel
// turned to the pack's card, back Home to play; the SurpriseBoost popup closed later in the same
// session sends the player to the shop no more. The second session draws neither.
TEST_F(HostVisitsMonthTest, ATurnedDownRotationOfferIsLookedForInTheShopAndTheNoAdsInfoIsRead) {
    const host_test::RunResult run = host_test::RunCommand(
        std::string(TANGLORY_BINARY) +
            " simulate --start-time 2026-11-03T08:00:00+07:00 --days 1 --sessions-per-day 2 --level 60 --seed 1"
            " --spend none --session-lines --log-level off --data-dir " +
            (dir_ / "a").string(),
        600);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    // The run starts with its first session line: a newline in front finds it as the others.
    const std::string first = Session("\n" + run.out, 1);
    const std::string info =
        "  | no ads: info Removes forced ads for good. Rewarded videos stay available, and the bundle adds coins and "
        "boosters.\n  | home flow: closed NoAdsPopup\n";
    EXPECT_NE(first.find(info), std::string::npos) << first;
    const size_t closed = first.find("  | home flow: closed LuckyChanceIAPPopUpCC1\n");
    ASSERT_NE(closed, std::string::npos) << first;
    const size_t look = first.find("  | visit: shop home_shop\n  | shop: rotation offer lucky_chance_1\n  | home: Play\n");
    ASSERT_NE(look, std::string::npos) << first;
    EXPECT_LT(closed, look);
    EXPECT_NE(first.find("  | home flow: closed SurpriseBoostPopUpCC1\n", look), std::string::npos) << first;
    const auto count = [&run](const std::string& what) {
        size_t n = 0;
        for (size_t at = run.out.find(what); at != std::string::npos; at = run.out.find(what, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("shop: rotation offer"), 1u);
    EXPECT_EQ(count("no ads: info"), 1u);
    EXPECT_GE(count("home flow: closed NoAdsPopup"), 3u);
    EXPECT_NE(run.out.find("\nsummary visits: home_offer 2, settings 1, shop 1\n"), std::string::npos) << run.out;
}

}  // namespace
