#include <gtest/gtest.h>

#include "notifications/DontMissOutPromptRules.h"

namespace {

using S = NativePermissionState;
constexpr int32_t Never = DontMissOutPromptRules::NeverShown;

TEST(FirstShowRulesTest, AWinAtTheShowLevelMarksTheFirstShowOnlyWhenItIsStillWanted) {
    struct Case {
        int32_t showLevel, lastShown, won;
        S state;
        bool marks;
    };
    const Case cases[] = {
        {5, Never, 5, S::NotDetermined, true},
        {5, Never, 5, S::Denied, true},
        {5, Never, 4, S::NotDetermined, false},   // not yet the show level
        {5, Never, 6, S::NotDetermined, false},   // past it: the catch-up mark's business
        {5, 5, 5, S::NotDetermined, false},       // shown before
        {5, Never, 5, S::Granted, false},         // nothing to ask for
        {0, Never, 0, S::NotDetermined, false},   // the loading-screen mode
    };
    for (const Case& c : cases)
        EXPECT_EQ(DontMissOutPromptRules::ShouldMarkFirstShowOnWin(c.showLevel, c.lastShown, c.won, c.state),
                  c.marks)
            << c.showLevel << " " << c.lastShown << " " << c.won;
}

TEST(FirstShowRulesTest, AMarkedShowIsDueUntilThePermissionIsGranted) {
    EXPECT_TRUE(DontMissOutPromptRules::IsFirstShowDue(true, false, 5, S::NotDetermined));
    EXPECT_TRUE(DontMissOutPromptRules::IsFirstShowDue(false, true, 5, S::Denied));
    EXPECT_FALSE(DontMissOutPromptRules::IsFirstShowDue(false, false, 5, S::NotDetermined));
    EXPECT_FALSE(DontMissOutPromptRules::IsFirstShowDue(true, false, 5, S::Granted));
    EXPECT_FALSE(DontMissOutPromptRules::IsFirstShowDue(true, false, 0, S::NotDetermined));
}

}  // namespace
