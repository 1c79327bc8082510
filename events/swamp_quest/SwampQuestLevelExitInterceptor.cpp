#include "events/swamp_quest/SwampQuestLevelExitInterceptor.h"

#include <exception>
#include <utility>

#include "events/swamp_quest/SwampQuestTimer.h"
#include "events/swamp_quest/ui/SwampQuestFrame.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Exceptions.h"
#include "player_data/record/GameData.h"

// ---------------------------------------------------------------- the interceptor

bool SwampQuestLevelExitInterceptor::HasWork() {
    return _event && _event->PendingPresentation() != SwampQuestPresentation::None;
}

// The screen that plays the presentation is a Swamp Quest popup: while one shows, the exit waits
// for the player's tap, not for stuck work.
bool SwampQuestLevelExitInterceptor::IsWaitingForUser() { return SwampQuestFrame::AnyShowing(); }

platform::Routine SwampQuestLevelExitInterceptor::Run() {
    // Taken, not just read: once this exit plays it, no later exit or home entry plays it again.
    const SwampQuestPresentation presentation =
        _event ? _event->TakePendingPresentation() : SwampQuestPresentation::None;
    if (presentation == SwampQuestPresentation::None) co_return;
    co_await _launcher.OpenMainForLevelExit(presentation);
}

// ---------------------------------------------------------------- the registry

namespace {

int32_t PlayerLevel() {
    const GameData* data = GameData::Instance();
    return data ? data->level : 0;
}

}  // namespace

const std::vector<std::unique_ptr<SwampQuestEvent>>& SwampQuestRegistry::All() {
    EnsureBuilt();
    return events_;
}

SwampQuestEvent* SwampQuestRegistry::Get(const std::string& eventId) {
    for (const auto& swampEvent : All())
        if (swampEvent->EventId() == eventId) return swampEvent.get();
    return nullptr;
}

void SwampQuestRegistry::EnsureBuilt() {
    if (built_) return;
    // Marked first: whatever a constructor reaches finds the list being built, never a second build.
    built_ = true;
    const auto timeSource = std::make_shared<SwampQuestTrustTimeSource>();
    for (const SwampQuestDefinition& definition : SwampQuestDefinitions::List()) {
        try {
            // A test's event is registered exactly as a built one: the same path serves both.
            AddForTests(std::make_unique<SwampQuestEvent>(definition,
                                                          std::make_shared<EventPayloadStore>(definition.eventId),
                                                          std::make_shared<CvDataRemoteConfig>(definition),
                                                          timeSource, &PlayerLevel));
        } catch (...) {
            // One event that cannot be made must not take the others, or the callers, with it.
            platform::Debug::LogError("[SwampQuest] building the event " + definition.eventId +
                                      " failed: " + platform::ExceptionMessage(std::current_exception()));
        }
    }
}

SwampQuestEvent* SwampQuestRegistry::AddForTests(std::unique_ptr<SwampQuestEvent> swampEvent) {
    if (!swampEvent) return nullptr;
    built_ = true;
    SwampQuestEvent* added = swampEvent.get();
    events_.push_back(std::move(swampEvent));
    interceptors_.push_back(std::make_unique<SwampQuestLevelExitInterceptor>(added));
    LevelExitGate::Register(interceptors_.back().get());
    SwampQuestTimer::Register(added->EventId(), added);
    return added;
}

void SwampQuestRegistry::ResetForTests() {
    for (const auto& interceptor : interceptors_) LevelExitGate::Unregister(interceptor.get());
    for (const auto& swampEvent : events_) SwampQuestTimer::Register(swampEvent->EventId(), nullptr);
    interceptors_.clear();
    events_.clear();
    built_ = false;
}
