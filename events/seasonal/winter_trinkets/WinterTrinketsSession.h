#pragma once
// The Winter Trinkets session as the board reads and changes it. The session's record and its
// rules live with the Christmas offers, which this folder may not name (they stand beside it and
// reach it already); they fill these hooks when the game is wired. Without them the mini-game
// answers as switched off: no session, nothing due, nothing saved.
#include <functional>

class HomeFrame;

class WinterTrinketsSession {
  public:
    struct Hooks {
        // The running mini-game's time is up (the record's last login moved up to now first).
        std::function<bool()> checkEndStage;
        // The event's time is up, whatever else.
        std::function<bool()> isEndStage;
        // The first session, before its tutorial was done; and marking the tutorial done.
        std::function<bool()> isFirstTime;
        std::function<void()> doneFirstTime;
        // The session record: there is one; its time is up; the hand hint is due.
        std::function<bool()> hasPayload;
        std::function<bool()> endSessionByTime;
        std::function<bool()> isNewFirstStage;
        // Changes of the record, each saved at once.
        std::function<void()> clearNewFirstStage;
        std::function<void()> finishSession;
        // The home screen's end check of the session (it restarts the event when due).
        std::function<void(HomeFrame&)> checkEndSession;
    };
    static Hooks& Installed();

    static bool CheckEndStage() { return Ask(Installed().checkEndStage); }
    static bool IsEndStage() { return Ask(Installed().isEndStage); }
    static bool IsFirstTime() { return Ask(Installed().isFirstTime); }
    static void DoneFirstTime() { Do(Installed().doneFirstTime); }
    static bool HasPayload() { return Ask(Installed().hasPayload); }
    static bool EndSessionByTime() { return Ask(Installed().endSessionByTime); }
    static bool IsNewFirstStage() { return Ask(Installed().isNewFirstStage); }
    static void ClearNewFirstStage() { Do(Installed().clearNewFirstStage); }
    static void FinishSession() { Do(Installed().finishSession); }
    static void CheckEndSession(HomeFrame& home) {
        if (const auto& check = Installed().checkEndSession) check(home);
    }

  private:
    static bool Ask(const std::function<bool()>& hook) { return hook && hook(); }
    static void Do(const std::function<void()>& hook) {
        if (hook) hook();
    }
};
