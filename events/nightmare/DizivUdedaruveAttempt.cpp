#include "events/nightmare/DizivUdedaruveAttempt.h"

#include "platform/engine/Engine.h"
#include "platform/store/DeviceStore.h"

void DizivUdedaruveAttempt::ClearQueue() {
    platform::DeviceStore* store = platform::Engine::CurrentStore();
    if (!store || !store->HasKey(QueueKey)) return;
    store->DeleteKey(QueueKey);
    store->Save();
}
