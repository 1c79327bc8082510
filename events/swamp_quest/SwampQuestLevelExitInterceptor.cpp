#include "events/swamp_quest/SwampQuestLevelExitInterceptor.h"

#include <utility>

platform::Routine SwampQuestLevelExitInterceptor::Run() {
    if (!_event) return {};
    _event->ClearPendingPresentation();
    return _event->OpenMainScreen();
}

void SwampQuestRegistry::EnsureBuilt() {
    if (built_) return;
    built_ = true;
}

void SwampQuestRegistry::Add(ISwampQuestExitPresentation* swampEvent) {
    if (!swampEvent) return;
    interceptors_.push_back(std::make_unique<SwampQuestLevelExitInterceptor>(swampEvent));
    LevelExitGate::Register(interceptors_.back().get());
}

void SwampQuestRegistry::ResetForTests() {
    for (auto& interceptor : interceptors_) LevelExitGate::Unregister(interceptor.get());
    interceptors_.clear();
    built_ = false;
}
