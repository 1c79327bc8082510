#pragma once
// The win-streak event's service. Least form: only the completion question the loss screens ask and the home
// entry's calls; joining, payloads and cycles come with the win-streak feature. With the feature off there is
// no event to complete.
class WinStreakService {
  public:
    static bool IsEventCompleted() { return false; }

    // The home entry's calls. Least form: the event's join, cycle payloads and login bookkeeping
    // come with the win-streak feature; with its switch off there is nothing to join, store,
    // create or touch.
    static void EnsureJoinEvent() {}
    static void StoreOldPayloadIfNotInCycleWindow() {}
    static void InitPayload() {}
    static void TouchLastValidLoginTime() {}
};
