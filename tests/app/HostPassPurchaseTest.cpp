// The host's `buy` of the premium pass with the store delivering the purchase twice: the pass is
// bought once, its stage zero counted as collected and its stage-zero rewards granted once; the
// second delivery grants nothing.
#include <gtest/gtest.h>

#include <string>

#include "../platform/support/TempDir.h"
#include "HostRunSupport.h"

namespace {

using host_test::Count;
using host_test::RunCommand;
using host_test::RunResult;

TEST(HostPassPurchase, ATwiceDeliveredPremiumPassIsBoughtAndGrantedOnce) {
    test::TempDir data;
    const std::string premium = "puzzle.tanglory.mirthwind.puzzle.premiumpass";
    const RunResult run = RunCommand(host_test::Host() + " buy " + premium +
                                         " --join master_pass --level 20 --store-answer twice --remote masterpass_event=true"
                                         " --start-time 2026-03-10T10:00:00+00:00 --seed 3 --data-dir " +
                                         (data.path() / "save").string(),
                                     300);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    // One purchase line of the pass (the cycle's start has its own "pass: started" line).
    EXPECT_EQ(Count(run.out, "\npass: premium"), 1u) << run.out;
    EXPECT_NE(run.out.find("\npass: premium, stage 0 claimed, granted HeartBonus 3, Frame 9, Coins 500\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("\npurchase " + premium + ": duplicate (already granted), granted nothing\n"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(Count(run.out, "\nsuccess popup items: "), 1u) << run.out;
}

}  // namespace
