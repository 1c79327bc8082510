#pragma once
// The win-streak event's service. Least form: only the completion question the loss screens ask;
// joining, payloads and cycles come with the win-streak feature. With the feature off there is no
// event to complete.
class WinStreakService {
  public:
    static bool IsEventCompleted() { return false; }
};
