#include "home/widgets/AddBoxBonusButtonPlay.h"

#include <algorithm>
#include <cstdint>

#include "events/TimerCustom.h"
#include "framework/events/GameConst.h"
#include "platform/engine/Transform.h"
#include "platform/time/DateTime.h"
#include "player_data/record/GameData.h"

namespace {

// The saved end as a UTC instant; a stored value outside the calendar reads as its nearest end.
platform::DateTime EndInstant(int64_t unixSeconds) {
    constexpr int64_t kFirst = -62135596800;  // 0001-01-01
    constexpr int64_t kLast = 253402300799;   // 9999-12-31 23:59:59
    return platform::DateTime::FromUnixTimeSeconds(std::clamp(unixSeconds, kFirst, kLast));
}

}  // namespace

void AddBoxBonusButtonPlay::Awake() {
    if (auto* countdown = timer.Get()) {
        countdown->onFinishedTime.Add(this, &AddBoxBonusButtonPlay::OnFinishTimeCallback);
        // The binding is the component's for its whole life: a later bonus must hide again.
        countdown->canResetCallback = false;
    }
}

void AddBoxBonusButtonPlay::OnDestroy() {
    if (auto* countdown = timer.Get())
        countdown->onFinishedTime.Remove(this, &AddBoxBonusButtonPlay::OnFinishTimeCallback);
}

void AddBoxBonusButtonPlay::OnEnable() {
    GameConst::OnChangeAddBoxBonusTime.Add(this, &AddBoxBonusButtonPlay::OnChangeAddBoxBonusTime);
    listening_ = true;
    OnChangeAddBoxBonusTime({});
}

void AddBoxBonusButtonPlay::OnDisable() {
    if (listening_)
        GameConst::OnChangeAddBoxBonusTime.Remove(this, &AddBoxBonusButtonPlay::OnChangeAddBoxBonusTime);
    listening_ = false;
}

void AddBoxBonusButtonPlay::OnChangeAddBoxBonusTime(ChangeAddBoxBonusTimeArgs) {
    GameData* record = GameData::Instance();
    if (!record) {
        ShowCountdown(false);
        return;
    }
    if (auto* countdown = timer.Get()) countdown->SetEndTime(EndInstant(record->GetAddBoxEndTime()));
    ShowCountdown(!record->IsRealtimeEndAddBoxBonus());
    // May move the window (a clock set back, the end passed) and raise this event again; the
    // second pass finds the window current and raises nothing.
    record->UpdateAddBoxSnapshot(true);
}

void AddBoxBonusButtonPlay::OnFinishTimeCallback() {
    ShowCountdown(false);
}

void AddBoxBonusButtonPlay::SetParent(platform::Transform* parent) {
    if (auto* countdown = timer.Get(); countdown && parent) countdown->transform().SetParent(parent, false);
}

bool AddBoxBonusButtonPlay::IsCountdownShown() const {
    const TimerCustom* countdown = timer.Get();
    return countdown && countdown->gameObject().activeSelf();
}

void AddBoxBonusButtonPlay::ShowCountdown(bool show) {
    if (auto* countdown = timer.Get(); countdown && countdown->gameObject().activeSelf() != show)
        countdown->gameObject().SetActive(show);
}
