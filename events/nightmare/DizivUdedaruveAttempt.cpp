#include "events/nightmare/DizivUdedaruveAttempt.h"

#include "platform/engine/Engine.h"
#include "platform/store/DeviceStore.h"

void DizivUdedaruveAttempt::ClearQueue() {
    platform::DeviceStore* store = platform::Engine::CurrentStore();
    if (!store || !store->HasKey(QueueKey)) return;
    store->DeleteKey(QueueKey);
    store->Save();
}

// Placeholder: the queue is being built.
void DizivUdedaruveAttempt::Begin(const std::string&) {}
void DizivUdedaruveAttempt::Win(int32_t, int32_t) {}
void DizivUdedaruveAttempt::CloseRun() {}
void DizivUdedaruveAttempt::Flush() {}
const std::vector<DizivUdedaruveAttempt::Entry>& DizivUdedaruveAttempt::Items() {
    static const std::vector<Entry> none;
    return none;
}
void DizivUdedaruveAttempt::ResetForTests() {}
