// Placeholder: the interceptor and the registry are being completed.
#include "events/swamp_quest/SwampQuestLevelExitInterceptor.h"

bool SwampQuestLevelExitInterceptor::HasWork() { return false; }
bool SwampQuestLevelExitInterceptor::IsWaitingForUser() { return false; }
platform::Routine SwampQuestLevelExitInterceptor::Run() { co_return; }

const std::vector<std::unique_ptr<SwampQuestEvent>>& SwampQuestRegistry::All() { return events_; }
SwampQuestEvent* SwampQuestRegistry::Get(const std::string&) { return nullptr; }
void SwampQuestRegistry::EnsureBuilt() { built_ = true; }
SwampQuestEvent* SwampQuestRegistry::AddForTests(std::unique_ptr<SwampQuestEvent> swampEvent) {
    events_.push_back(std::move(swampEvent));
    return events_.back().get();
}
void SwampQuestRegistry::ResetForTests() {
    interceptors_.clear();
    events_.clear();
    built_ = false;
}
