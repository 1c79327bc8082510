#pragma once
// What the Winter Trinkets steps and small popups ask of the mini-game's session: its switch and
// its payload (event "christmas_minigame"), which the Christmas service keeps beside them among
// the features, and the home screen's Christmas checks. Filled in at boot; unfilled, the switch
// answers off and nothing runs.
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
};

struct WinterTrinketsSession {
    // The mini-game's switch (off in the game).
    static inline std::function<bool()> isSwitchOn;
    // The stored payload's flags; none without a payload.
    static inline std::function<std::optional<WinterTrinketsSessionState>()> state;
    // The board may show: started, neither ended nor finished, and the switch on.
    static inline std::function<bool()> canShow;
    // A running board whose time is up; raises the payload's last login to now, in memory.
    static inline std::function<bool()> checkEndStage;
    // Marks the payload's board started (saved) and sets the board record up afresh: the session's
    // layout set, layout 0, 3 pickaxes, nothing claimed, broken or collected.
    static inline std::function<void()> startMinigame;
    // The home screen's Christmas buttons.
    static inline std::function<void(HomeFrame&)> refreshHomeButtons;
    // The home screen's end-of-session check of the mini-game, then its next session's start.
    static inline std::function<void(HomeFrame&)> checkEndSessionOnHome;

    static bool IsSwitchOn() { return isSwitchOn && isSwitchOn(); }
    static std::optional<WinterTrinketsSessionState> State() { return state ? state() : std::nullopt; }
    static bool CanShow() { return canShow && canShow(); }
    static bool CheckEndStage() { return checkEndStage && checkEndStage(); }
    static void StartMinigame() {
        if (startMinigame) startMinigame();
    }
    static void RefreshHomeButtons(HomeFrame& home) {
        if (refreshHomeButtons) refreshHomeButtons(home);
    }
    static void CheckEndSessionOnHome(HomeFrame& home) {
        if (checkEndSessionOnHome) checkEndSessionOnHome(home);
    }
    static void Clear() {
        isSwitchOn = nullptr;
        state = nullptr;
        canShow = nullptr;
        checkEndStage = nullptr;
        startMinigame = nullptr;
        refreshHomeButtons = nullptr;
        checkEndSessionOnHome = nullptr;
    }
};
