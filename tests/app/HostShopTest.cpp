// The host's `shop` command end to end: the tanglory binary taps the menu bar's Shop tab at "Home"
// and prints the page's groups and cards with the prices the embedded store answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../platform/support/TempDir.h"
#include "HostRunSupport.h"

namespace {

using host_test::RunResult;

RunResult Tanglory(const std::string& args, int timeoutSeconds = 300) {
    return host_test::RunCommand(host_test::Host() + " " + args, timeoutSeconds);
}

// The run's shop lines ("home: Shop", "shop...") in order.
std::vector<std::string> ShopLines(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("shop", 0) == 0 || line.rfind("home: Shop", 0) == 0 || line == "home: shop popup")
            lines.push_back(line);
    return lines;
}

std::vector<std::string> Groups(const std::vector<std::string>& lines) {
    std::vector<std::string> groups;
    for (const std::string& line : lines)
        if (line.rfind("shop group: ", 0) == 0) groups.push_back(line.substr(12));
    return groups;
}

// The card lines under one group, up to the next group.
std::vector<std::string> CardsOf(const std::vector<std::string>& lines, const std::string& group) {
    std::vector<std::string> cards;
    bool in = false;
    for (const std::string& line : lines) {
        if (line.rfind("shop group: ", 0) == 0) in = line == "shop group: " + group;
        else if (in && line.rfind("shop card: ", 0) == 0) cards.push_back(line.substr(11));
    }
    return cards;
}

// A resource folder that is the build's own but for its label fonts: the default font without the
// euro sign and without a fallback that has it.
std::filesystem::path ResourcesWithoutEuroGlyph(const std::filesystem::path& at) {
    const auto real = std::filesystem::canonical(std::filesystem::path(TANGLORY_BINARY).parent_path() / "resources");
    std::filesystem::create_directories(at / "Fonts");
    for (const auto& entry : std::filesystem::directory_iterator(real))
        if (entry.path().filename() != "Fonts") std::filesystem::create_directory_symlink(entry.path(), at / entry.path().filename());
    for (const auto& entry : std::filesystem::directory_iterator(real / "Fonts"))
        if (entry.path().filename() != "LabelFonts.json")
            std::filesystem::create_symlink(entry.path(), at / "Fonts" / entry.path().filename());
    std::ofstream(at / "Fonts" / "LabelFonts.json")
        << R"({"fonts": [{"name": "Default", "population": "Static", "atlas": ["0020-007E", "00A0-00FF"]}]})";
    return at;
}

TEST(HostShop, ThePagePrintsItsShownGroupsInOrderWithEachCardsNameAndStorePrice) {
    struct Case {
        int level;
        const char* args;
        const char* placement;
        std::vector<std::string> groups;
    };
    const std::vector<Case> cases = {
        // Below the no-ads level (10 by default) and the bundles' level (10): the offers and coins.
        {9, "", "home_shop", {"LimitedOffer", "Coins"}},
        {12, "", "home_shop", {"LimitedOffer", "NoAds", "PackBundle", "Coins"}},
        // The VIP pass group needs its remote switch.
        {12, " --remote no_ads_limited_time_wtix_packs_eligible=true", "home_shop",
         {"LimitedOffer", "NoAdsVipPass", "NoAds", "PackBundle", "Coins"}},
        // The popup's shop is the in-game one even when it opens at "Home".
        {12, " --popup", "ingame_coin_display", {"LimitedOffer", "NoAds", "PackBundle", "Coins"}},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        const auto data = dir.path() / "save";
        host_test::SavedPlayerAt(data, c.level);
        const RunResult run =
            Tanglory("shop --seed 3 --log-level off" + std::string(c.args) + " --data-dir " + data.string());
        ASSERT_EQ(run.exitCode, 0) << c.level << c.args << "\n" << run.out;
        const auto lines = ShopLines(run.out);
        ASSERT_GE(lines.size(), 2u) << run.out;
        EXPECT_EQ(lines[1], std::string("shop: ") + c.placement) << run.out;
        EXPECT_EQ(Groups(lines), c.groups) << c.level << c.args << "\n" << run.out;
        // The coin packs, one per card, filled from the catalogue in its order, priced by the store.
        EXPECT_EQ(CardsOf(lines, "Coins"),
                  (std::vector<std::string>{"600 Coins ($1.99)", "1800 Coins ($4.99)", "3800 Coins ($9.99)",
                                            "12000 Coins ($29.99)", "30000 Coins ($59.99)", "52000 Coins ($99.99)"}))
            << run.out;
        if (c.level >= 10) {
            const auto bundles = CardsOf(lines, "PackBundle");
            EXPECT_NE(std::find(bundles.begin(), bundles.end(), "Beginner Bundle ($1.99)"), bundles.end()) << run.out;
        }
    }
}

TEST(HostShop, AStorePriceWhoseSymbolTheLabelFontLacksShowsTheIsoCode) {
    test::TempDir dir;
    const auto data = dir.path() / "save";
    host_test::SavedPlayerAt(data, 12);
    // The store writes "€ 4,99" (the sign before the amount); the shipped font draws the sign, the
    // stripped one does not, and the code takes its place.
    const std::string common = "shop --store-region nl-NL --seed 3 --log-level off --data-dir " + data.string();
    RunResult run = Tanglory(common);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(CardsOf(ShopLines(run.out), "NoAds"), std::vector<std::string>{"No Ads Bundle (\u20AC 4,99)"}) << run.out;

    run = Tanglory(common + " --resources " + ResourcesWithoutEuroGlyph(dir.path() / "res").string());
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const auto lines = ShopLines(run.out);
    EXPECT_EQ(CardsOf(lines, "NoAds"), std::vector<std::string>{"No Ads Bundle (EUR 4,99)"}) << run.out;
    const auto coins = CardsOf(lines, "Coins");
    ASSERT_FALSE(coins.empty()) << run.out;
    EXPECT_EQ(coins[0], "600 Coins (EUR 1,99)") << run.out;

    // A culture the store does not know is a bad argument.
    run = Tanglory("shop --store-region xx-XX --data-dir " + data.string(), 60);
    EXPECT_EQ(run.exitCode, 2) << run.out;
    EXPECT_NE(run.out.find("--store-region: 'xx-XX' is no culture"), std::string::npos) << run.out;
}

}  // namespace
