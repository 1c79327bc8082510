#include "level_flow/lives/HeartSystemManager.h"

#include "platform/engine/Transform.h"

void HeartSystemManager::Awake() {
    // It must live from start-up to the end of the run; only a root object can be kept.
    if (!transform().parent()) platform::Object::DontDestroyOnLoad(&gameObject());
}

void HeartSystemManager::OnStart() {
    RestoreHeartState();
    CheckInfiHeartState();
}
