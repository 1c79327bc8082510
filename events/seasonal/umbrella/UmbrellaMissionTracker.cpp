#include "events/seasonal/umbrella/UmbrellaMissionTracker.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "events/seasonal/umbrella/UmbrellaConfigSO.h"
#include "events/seasonal/umbrella/UmbrellaEvents.h"
#include "events/seasonal/umbrella/UmbrellaPayload.h"
#include "events/seasonal/umbrella/UmbrellaServiceOps.h"
#include "platform/engine/GameObject.h"

namespace {

// A tracker that was destroyed (or marked for it) no longer counts as the instance, even before its
// OnDestroy has run at the end of the frame.
bool IsLive(const UmbrellaMissionTracker* tracker) { return tracker && tracker->IsAlive(); }

bool CanCount() {
    UmbrellaServiceOps& ops = UmbrellaServiceOps::Current();
    return ops.IsActive() && !ops.IsTimeInvalid();
}

}  // namespace

void UmbrellaMissionTracker::MissionEventListener::OnEventRaise(int32_t amount) {
    if (_tracker) _tracker->OnMissionProgress(MissionId, amount);
}

UmbrellaMissionTracker* UmbrellaMissionTracker::Instance() {
    if (IsLive(_instance)) return _instance;
    platform::GameObject* host = platform::GameObject::Create(ObjectName);
    platform::Object::DontDestroyOnLoad(host);
    // Its Awake makes it the instance.
    return host->AddComponent<UmbrellaMissionTracker>();
}

void UmbrellaMissionTracker::AutoInit() {
    if (CanCount()) Instance();
}

void UmbrellaMissionTracker::Awake() {
    if (IsLive(_instance) && _instance != this) {
        platform::Object::Destroy(&gameObject());
        return;
    }
    _instance = this;
}

void UmbrellaMissionTracker::Start() {
    if (_instance == this) RegisterListeners();
}

void UmbrellaMissionTracker::OnDestroy() {
    UnregisterListeners();
    if (_instance == this) _instance = nullptr;
}

void UmbrellaMissionTracker::RegisterListeners() {
    // Cleared first: a registration run again (the session's start, then the tracker's own start)
    // never leaves a mission with two listeners.
    UnregisterListeners();
    if (!CanCount()) return;
    UmbrellaConfigSO* config = UmbrellaServiceOps::Current().Config();
    if (!config) return;
    for (size_t i = 0; i < config->globalMissions.size(); ++i) {
        const UmbrellaMissionDefinition& definition = config->globalMissions[i];
        Observer::IntEvent* channel = definition.trackEvent.Get();
        if (!channel) continue;
        auto listener = std::make_unique<MissionEventListener>(static_cast<int32_t>(i), &definition, this);
        listener->Channel = channel;
        channel->AddListener(listener.get());
        _activeListeners.push_back(std::move(listener));
    }
}

void UmbrellaMissionTracker::UnregisterListeners() {
    for (const auto& listener : _activeListeners)
        if (Observer::IntEvent* channel = listener->Channel.Get()) channel->RemoveListener(listener.get());
    _activeListeners.clear();
}

void UmbrellaMissionTracker::OnMissionProgress(int32_t missionId, int32_t amount) {
    if (!CanCount()) return;
    UmbrellaServiceOps& ops = UmbrellaServiceOps::Current();
    const auto payload = ops.GetPayLoad();
    if (!payload) return;
    MissionProgressData& progress = ops.GetProgress(*payload, missionId);
    // The counter has no upper limit of its own, but it stays a 32-bit count: it stops at the
    // largest one rather than wrap to a negative count.
    const int64_t sum = static_cast<int64_t>(progress.currentAmount) + amount;
    progress.currentAmount = static_cast<int32_t>(std::clamp<int64_t>(
        sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    ops.SavePayload();
    UmbrellaEvents::InvokeMissionUpdate(missionId);
}
