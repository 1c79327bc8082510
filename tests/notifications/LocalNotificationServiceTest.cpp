#include <gtest/gtest.h>

#include "notifications/LocalNotificationService.h"

namespace {

TEST(LocalNotificationService, QuitRebuildsOnlyWithoutAPlanSinceTheLastEntry) {
    // As a fresh process (the counts are the process's): a repeated run starts here too.
    LocalNotificationService::ResetForTests();
    LocalNotificationService::OnEnterGame();
    LocalNotificationService::RebuildOnQuit();  // quit without a pause: plans once
    EXPECT_EQ(LocalNotificationService::RebuildCount(), 1);

    LocalNotificationService::OnEnterGame();  // resume
    LocalNotificationService::Rebuild();      // pause
    LocalNotificationService::RebuildOnQuit();
    EXPECT_EQ(LocalNotificationService::RebuildCount(), 2) << "a pause then a quit plans once";

    LocalNotificationService::OnEnterGame();
    EXPECT_FALSE(LocalNotificationService::RebuiltSinceEnter());
    LocalNotificationService::ResetForTests();
}

}  // namespace
