// The boot hands the notification planner the Swamp Quest event's source (the service cannot
// include the event), and takes it back with the rest of the cores' wiring.
#include <gtest/gtest.h>

#include <memory>

#include "boot/wiring/Wiring.h"
#include "notifications/LocalNotificationService.h"
#include "platform/engine/Engine.h"
#include "support/TempDir.h"

namespace {

TEST(NotificationWiringTest, TheCoresGiveThePlannerTheSwampQuestSourceAndTakeItBack) {
    test::TempDir data;
    platform::EngineOptions options;
    options.dataDir = data.path();
    auto engine = std::make_unique<platform::Engine>(options);
    LocalNotificationService::ResetForTests();
    wiring::Cores();
    EXPECT_TRUE(LocalNotificationService::HasSwampQuestSource());
    wiring::UnwireCores();
    EXPECT_FALSE(LocalNotificationService::HasSwampQuestSource());
    LocalNotificationService::ResetForTests();
    engine.reset();
}

}  // namespace
