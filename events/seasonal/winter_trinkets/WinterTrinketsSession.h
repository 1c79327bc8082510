#pragma once
// The Winter Trinkets session as the steps, the small popups and the board read and change it.
// The session's record and its rules live with the Christmas offers, which this folder may not
// name (they stand beside it and reach it already); they fill these hooks when the game is wired.
// Without them the mini-game answers as switched off: no session, nothing due, nothing saved.
#include <functional>
#include <optional>

class HomeFrame;

// The session payload's flags the steps read.
struct WinterTrinketsSessionState {
    bool startedSession = false;
    bool endedSession = false;
    bool startedMinigame = false;
    bool finishSession = false;
    // The recorded time has reached the window's end, less its margin.
    bool endSessionByTime = false;
    // The board's hand hint is due (from the session's start until the hint is first dismissed).
    bool isNewFirstStage = false;
};

class WinterTrinketsSession {
  public:
    struct Hooks {
        // The mini-game's switch (off in the game).
        std::function<bool()> isSwitchOn;
        // The stored payload's flags; none without a payload.
        std::function<std::optional<WinterTrinketsSessionState>()> state;
        // The board may show: started, neither ended nor finished, and the switch on.
        std::function<bool()> canShow;
        // The running mini-game's time is up (the record's last login moved up to now first, in
        // memory).
        std::function<bool()> checkEndStage;
        // The event's time is up, whatever else.
        std::function<bool()> isEndStage;
        // The first session, before its tutorial was done; and marking the tutorial done.
        std::function<bool()> isFirstTime;
        std::function<void()> doneFirstTime;
        // Changes of the record, each saved at once.
        std::function<void()> clearNewFirstStage;
        std::function<void()> finishSession;
        // Marks the payload's board started (saved) and sets the board record up afresh: the
        // session's layout set, layout 0, 3 pickaxes, nothing claimed, broken or collected.
        std::function<void()> startMinigame;
        // The home screen's Christmas buttons.
        std::function<void(HomeFrame&)> refreshHomeButtons;
        // The home screen's end check of the session (it starts the event's next session when due).
        std::function<void(HomeFrame&)> checkEndSession;
    };
    static Hooks& Installed();
    static void Clear() { Installed() = {}; }

    static bool IsSwitchOn() { return Ask(Installed().isSwitchOn); }
    static std::optional<WinterTrinketsSessionState> State() {
        const auto& hook = Installed().state;
        return hook ? hook() : std::nullopt;
    }
    static bool CanShow() { return Ask(Installed().canShow); }
    static bool CheckEndStage() { return Ask(Installed().checkEndStage); }
    static bool IsEndStage() { return Ask(Installed().isEndStage); }
    static bool IsFirstTime() { return Ask(Installed().isFirstTime); }
    static void DoneFirstTime() { Do(Installed().doneFirstTime); }
    static bool HasPayload() { return State().has_value(); }
    static bool EndSessionByTime() {
        const auto state = State();
        return state && state->endSessionByTime;
    }
    static bool IsNewFirstStage() {
        const auto state = State();
        return state && state->isNewFirstStage;
    }
    static void ClearNewFirstStage() { Do(Installed().clearNewFirstStage); }
    static void FinishSession() { Do(Installed().finishSession); }
    static void StartMinigame() { Do(Installed().startMinigame); }
    static void RefreshHomeButtons(HomeFrame& home) {
        if (const auto& hook = Installed().refreshHomeButtons) hook(home);
    }
    static void CheckEndSession(HomeFrame& home) {
        if (const auto& hook = Installed().checkEndSession) hook(home);
    }

  private:
    static bool Ask(const std::function<bool()>& hook) { return hook && hook(); }
    static void Do(const std::function<void()>& hook) {
        if (hook) hook();
    }
};
