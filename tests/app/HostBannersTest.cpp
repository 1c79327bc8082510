// The continue popup's offer banners swiped by the month's player: the swipes move the carousel the
// way they go, the banner then in view is read, and the popup is answered as it is without a look.
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HostRunSupport.h"

namespace {

namespace fs = std::filesystem;

class HostBannersTest : public host_test::ScratchDirTest {
  protected:
    HostBannersTest() : ScratchDirTest("banners") {}
};

std::vector<std::string> Split(const std::string& text, const std::string& sep) {
    std::vector<std::string> parts;
    for (size_t at = 0;;) {
        const size_t next = text.find(sep, at);
        parts.push_back(text.substr(at, next == std::string::npos ? std::string::npos : next - at));
        if (next == std::string::npos) return parts;
        at = next + sep.size();
    }
}

// Seed 2's one launch of three levels at level 60 lists the popup's banners four times; the fourth
// showing draws the look (one swipe to the left, which a swipe the wrong way would not end on),
// the others are answered without one, as the look's is.
TEST_F(HostBannersTest, SwipesMoveTheCarouselTheirWayOnceALaunchAndThePopupIsAnsweredAfter) {
    const host_test::RunResult run = host_test::RunCommand(
        std::string(TANGLORY_BINARY) +
            " simulate --days 1 --sessions-per-day 1 --levels-per-session 3 --level 60 --seed 2 --spend none"
            " --session-lines --log-level off --data-dir " +
            (dir_ / "a").string(),
        600);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const std::string prefix = "  | ";
    std::vector<std::string> lines;
    std::istringstream in(run.out);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0) lines.push_back(line.substr(prefix.size()));

    const std::string listed = "continue banners: ";
    const std::regex look(R"(^continue: banner (\w+) \((\d) of (\d)\) after (.+)$)");
    const std::regex answer(R"(^continue: (declined|revive .+)$)");
    int showings = 0, looks = 0;
    std::vector<std::string> kinds;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rfind(listed, 0) == 0) {
            ++showings;
            kinds = Split(lines[i].substr(listed.size()), ", ");
            continue;
        }
        std::smatch m;
        if (!std::regex_match(lines[i], m, look)) continue;
        ++looks;
        // The banner read is the one the swipes lead to from the first of the showing's list: each
        // left swipe one on, each right one back, round the ends.
        const int count = std::stoi(m[3]);
        ASSERT_EQ(int(kinds.size()), count) << lines[i];
        ASSERT_GE(count, 2);
        int at = 0;
        const std::vector<std::string> ways = Split(m[4], ", ");
        ASSERT_LE(ways.size(), 2u);
        for (const std::string& way : ways) {
            ASSERT_TRUE(way == "left" || way == "right") << way;
            at = (at + (way == "left" ? 1 : count - 1)) % count;
        }
        EXPECT_EQ(std::stoi(m[2]), at + 1) << lines[i];
        EXPECT_EQ(m[1].str(), kinds[size_t(at)]) << lines[i];
        // The popup is then answered as without the look.
        ASSERT_LT(i + 1, lines.size());
        EXPECT_TRUE(std::regex_match(lines[i + 1], answer)) << lines[i + 1];
    }
    EXPECT_EQ(showings, 4) << run.out;
    EXPECT_EQ(looks, 1) << run.out;
    EXPECT_NE(run.out.find("\n  | continue: banner hard_level_kit (2 of 5) after left\n"), std::string::npos)
        << run.out;
}

// Seed 1's whale launch at level 105 loses level 112 again after its coin revive: it buys the fail
// offer from the popup's banner, the store grants it, and the popup's own revive lets the level go on
// to its end (no decline). Once a launch: no later loss buys it again.
TEST_F(HostBannersTest, ASpenderWithNoCoinReviveLeftBuysTheFailOfferAndThePopupRevives) {
    const host_test::RunResult run = host_test::RunCommand(
        std::string(TANGLORY_BINARY) +
            " simulate --days 1 --sessions-per-day 1 --levels-per-session 4 --level 105 --seed 1 --spend whale"
            " --session-lines --log-level off --data-dir " +
            (dir_ / "a").string(),
        600);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const std::string buy = "  | continue: buy puzzle.tanglory.mirthwind.failoffer0 (fail_offer banner)\n";
    const size_t at = run.out.find(buy);
    ASSERT_NE(at, std::string::npos) << run.out;
    EXPECT_EQ(run.out.find(buy, at + 1), std::string::npos) << "bought twice in a launch";
    const size_t after = at + buy.size();
    const std::string granted = "  | purchase puzzle.tanglory.mirthwind.failoffer0: route 1, granted Coins 500";
    EXPECT_EQ(run.out.compare(after, granted.size(), granted), 0) << run.out.substr(after, 200);
    // The level the buy revived ends won, with no decline of the popup in between.
    const size_t level = run.out.find("  | level ", after);
    ASSERT_NE(level, std::string::npos);
    const std::string between = run.out.substr(after, level - after);
    EXPECT_EQ(between.find("continue: declined"), std::string::npos) << between;
    EXPECT_NE(run.out.substr(level, run.out.find('\n', level) - level).find(": won in "), std::string::npos)
        << run.out.substr(level, 200);
    // Every purchase the session made is one the store delivered.
    const std::regex summary(R"(summary purchases: (\d+) \(.*\); store delivered (\d+))");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(run.out, m, summary)) << run.out;
    EXPECT_EQ(m[1].str(), m[2].str());
}

}  // namespace
