/*
 * Adds the permission step to HomeFlowSteps; nothing is registered until this function is called.
 */
#include "notifications/NotificationsHomeFlowSteps.h"

#include "home/flow/HomeFlowSteps.h"
#include "notifications/NotificationPermissionStepSO.h"

void RegisterNotificationsHomeFlowSteps() {
    HomeFlowSteps::Register<NotificationPermissionStepSO>("NotificationPermissionStepSO");
}
