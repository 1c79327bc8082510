// The host's `shop` command names the season pass's pack item while the pass is offered: from the
// start of a cycle (the unlock popup's Play) until the premium pass is bought.
#include <gtest/gtest.h>

#include <string>

#include "../platform/support/TempDir.h"
#include "HostRunSupport.h"

namespace {

using host_test::RunCommand;
using host_test::RunResult;

TEST(HostMasterPassShop, TheShopNamesThePassPackFromTheCycleStartUntilThePremiumPassIsBought) {
    test::TempDir dir;
    const std::string data = " --seed 3 --remote masterpass_event=true --data-dir " + (dir.path() / "save").string();
    auto run = [&data](const std::string& command, const std::string& at) {
        return RunCommand(host_test::Host() + " " + command + " --start-time " + at + data, 300);
    };
    const std::string line = "\nshop: pass pack Ruvi Pass\n";

    // The shop's home visit answers the unlock popup's Play, which starts the cycle; the shop page
    // that shows afterwards offers the pass.
    RunResult shop = run("shop --level 20 --join master_pass", "2026-03-05T10:00:00+07:00");
    ASSERT_EQ(shop.exitCode, 0) << shop.out;
    const size_t start = shop.out.find("\nhome flow: MasterPassStartStepSO\n");
    const size_t pack = shop.out.find(line);
    ASSERT_NE(start, std::string::npos) << shop.out;
    ASSERT_NE(pack, std::string::npos) << shop.out;
    EXPECT_GT(pack, start) << shop.out;

    const RunResult buy = run("buy puzzle.tanglory.mirthwind.puzzle.premiumpass", "2026-03-05T10:30:00+07:00");
    ASSERT_EQ(buy.exitCode, 0) << buy.out;
    ASSERT_NE(buy.out.find("\npass: premium, stage 0 claimed"), std::string::npos) << buy.out;
    shop = run("shop", "2026-03-05T11:00:00+07:00");
    ASSERT_EQ(shop.exitCode, 0) << shop.out;
    EXPECT_EQ(shop.out.find("shop: pass pack"), std::string::npos) << shop.out;
    EXPECT_EQ(shop.out.find("[error]"), std::string::npos) << shop.out;
}

}  // namespace
