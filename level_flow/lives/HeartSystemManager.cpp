/*
 * Returns hearts over time and closes the unlimited window, with one waiting routine for each. The
 * stored start time is the anchor for the next heart: RestoreHeartState settles the time away from
 * it, IECountDownHeart waits from it, and both move it on before adding hearts. A heart change
 * comes back through ChangeHeart, which starts or stops the next wait, so the routine pays one
 * heart and ends instead of looping. OnStart needs a loaded record, and focus is ignored until
 * loading is done.
 */
#include "level_flow/lives/HeartSystemManager.h"

#include <algorithm>
#include <utility>

#include "framework/time/CalendarEnd.h"
#include "gameplay/TempData.h"
#include "platform/engine/Transform.h"
#include "platform/time/DateTime.h"
#include "player_data/record/GameData.h"
#include "remote_config/Configs.h"

void HeartSystemManager::Awake() {
    // It must live from start-up to the end of the run; only a root object can be kept.
    if (!transform().parent()) platform::Object::DontDestroyOnLoad(&gameObject());
}

void HeartSystemManager::OnEnable() {
    GameConst::OnChangeHeart.Add(this, &HeartSystemManager::ChangeHeart);
    GameConst::OnChangeInfiHeart.Add(this, &HeartSystemManager::ChangeInfiHeart);
}

void HeartSystemManager::OnDisable() {
    GameConst::OnChangeHeart.Remove(this, &HeartSystemManager::ChangeHeart);
    GameConst::OnChangeInfiHeart.Remove(this, &HeartSystemManager::ChangeInfiHeart);
}

void HeartSystemManager::OnApplicationFocus(bool focused) {
    if (!focused || !TempData::IsDoneLoading) return;
    StopCountDownHeart();
    RestoreHeartState();
    // CheckInfiHeartState leaves the handle alone when no window is open, so the old wait has to
    // be stopped here.
    StopCountDownInfiHeart();
    CheckInfiHeartState();
}

void HeartSystemManager::OnStart() {
    RestoreHeartState();
    CheckInfiHeartState();
}

void HeartSystemManager::ChangeHeart(ChangeHeartArgs args) {
    GameData* data = GameData::Instance();
    if (!data) return;
    const int32_t cap = Configs::GetMaxHeart();
    // With a cap of 5, a spend from 5 to 4 starts the clock now. A spend from 4 to 3 keeps the
    // stored start, so the heart already under way is not delayed.
    if (!args.IsAddition && args.CurrentHeart == cap - 1) {
        data->SetStartTime(platform::DateTime::Now());
        StartCountDownHeart();
    } else if (args.IsAddition && args.CurrentHeart == cap) {
        StopCountDownHeart();
    } else {
        StartCountDownHeart();
    }
}

void HeartSystemManager::ChangeInfiHeart(ChangeInfiHeartArgs) {
    GameData* data = GameData::Instance();
    if (data && data->IsInfiHeart())
        StartCountDownInfiHeart();
    else
        StopCountDownInfiHeart();
}

void HeartSystemManager::RestoreHeartState() {
    GameData* data = GameData::Instance();
    if (!data) return;
    const int32_t cap = Configs::GetMaxHeart();
    if (data->Heart() >= cap) {
        StopCountDownHeart();
        return;
    }
    const platform::DateTime start = data->GetStartTime();
    // Negative after the clock was set back: truncation toward zero then credits nothing.
    const double elapsed = (platform::DateTime::Now() - start).TotalSeconds();
    // With a cap of 5, 2 hearts and 4000 s elapsed, 2 hearts are credited and the start moves by
    // 3600 s, leaving 400 s toward the next.
    int64_t credited = static_cast<int64_t>(elapsed / SecondsPerHeart);
    credited = std::min<int64_t>(credited, cap - data->Heart());
    if (credited >= 1) {
        // Written before AddHeart, whose change event restarts the countdown from the stored
        // start; the old start would pay for the same time twice.
        data->SetStartTime(start.AddSeconds(static_cast<double>(credited * SecondsPerHeart)));
        data->AddHeart(static_cast<int32_t>(credited), false, RegenReason, RegenPlacement);
    }
    StartCountDownHeart();
}

void HeartSystemManager::CheckInfiHeartState() {
    GameData* data = GameData::Instance();
    if (!data || !data->IsInfiHeart()) return;
    // The end moment itself still counts as open; the countdown then has nothing to wait for and
    // removes the window at once.
    if (platform::DateTime::Now() <= data->GetInfiHeartEndTime()) {
        StartCountDownInfiHeart();
    } else {
        StopCountDownInfiHeart();
        data->RemoveInfiHeart();
    }
}

void HeartSystemManager::Restart(platform::RoutineHandle& handle, platform::Routine countdown) {
    Stop(handle);
    platform::RoutineHandle started = StartCoroutine(std::move(countdown));
    // A countdown that ended in its first step has already made its change, and the event that
    // change raised may have started the next countdown: keep only one that still runs.
    if (started.IsRunning()) handle = started;
}

void HeartSystemManager::Stop(platform::RoutineHandle& handle) {
    if (handle) StopCoroutine(handle);
    handle = {};
}

void HeartSystemManager::StartCountDownHeart() {
    Restart(countDownHeart_, IECountDownHeart());
}

void HeartSystemManager::StopCountDownHeart() {
    Stop(countDownHeart_);
}

void HeartSystemManager::StartCountDownInfiHeart() {
    Restart(countDownInfiHeart_, IECountDownInfiHeart());
}

void HeartSystemManager::StopCountDownInfiHeart() {
    Stop(countDownInfiHeart_);
}

platform::Routine HeartSystemManager::IECountDownHeart() {
    platform::DateTime finish;
    {
        GameData* data = GameData::Instance();
        if (!data) co_return;
        // Past the calendar's end no heart comes back: the wait runs to that end.
        finish = CalendarEnd::Add(data->GetStartTime(), platform::TimeSpan::FromSeconds(SecondsPerHeart),
                                  [] { return std::string("Hearts: the next heart"); });
    }
    const float remaining = static_cast<float>((finish - platform::DateTime::Now()).TotalSeconds());
    if (remaining > 0) co_await platform::WaitForSecondsRealtime{remaining};
    // A cloud restore may have replaced the record during the wait.
    GameData* data = GameData::Instance();
    if (!data) co_return;
    // The due moment, not the present one: waking 5 s late would otherwise push each later heart
    // back by 5 s.
    data->SetStartTime(finish);
    // Emptied first because the change event starts the next countdown, and a handle still set
    // would make Restart stop the routine that is running here.
    countDownHeart_ = {};
    data->AddHeart(1, false, RegenReason, RegenPlacement);
}

platform::Routine HeartSystemManager::IECountDownInfiHeart() {
    platform::DateTime end;
    {
        GameData* data = GameData::Instance();
        if (!data) co_return;
        end = data->GetInfiHeartEndTime();
    }
    const float remaining = static_cast<float>((end - platform::DateTime::Now()).TotalSeconds());
    if (remaining > 0) co_await platform::WaitForSecondsRealtime{remaining};
    GameData* data = GameData::Instance();
    if (!data) co_return;
    // Emptied before the change, since ChangeInfiHeart would otherwise stop this routine from
    // inside itself.
    countDownInfiHeart_ = {};
    data->RemoveInfiHeart();
}
