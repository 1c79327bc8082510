#include "events/swamp_quest/SwampQuestTimer.h"

#include "platform/engine/GameObject.h"
#include "platform/time/TimeSpan.h"

void SwampQuestTimer::Register(const std::string& eventId, const ISwampQuestTimeSource* source) {
    if (source) {
        sources_[eventId] = source;
    } else {
        sources_.erase(eventId);
    }
}

bool SwampQuestTimer::TryGetRemainingSeconds(const platform::Component* widget, const std::string& eventId,
                                             double& seconds) {
    seconds = 0;
    if (!widget) return false;
    const auto found = sources_.find(eventId);
    if (found == sources_.end() || !found->second) return false;
    SwampQuestTimer* companion = widget->GetComponent<SwampQuestTimer>();
    std::optional<platform::DateTime> end =
        companion && companion->overrideEnd ? companion->overrideEnd : found->second->EndFor(companion ? companion->target : 0);
    if (companion) companion->recordedEnd = end;
    if (!end) return false;
    seconds = (*end - found->second->Now()).TotalSeconds();
    return true;
}

// Placeholder: the targets, the redraw and the override are being completed.
std::optional<platform::DateTime> SwampQuestTimer::GetEnd(SwampQuestEvent*, Target) { return std::nullopt; }
void SwampQuestTimer::Resync() {}
void SwampQuestTimer::SetOverrideEnd(std::optional<platform::DateTime> end) { overrideEnd = end; }
TimerEvent* SwampQuestTimer::Timer() { return nullptr; }
