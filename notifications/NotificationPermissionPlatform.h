#pragma once
// The permission platform lives with the other notification facilities of the platform layer.
#include "platform/notifications/NotificationPermissionPlatform.h"
