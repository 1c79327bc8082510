#pragma once
// The popup templates of the win streak, per theme. The Halloween strategy has its own board,
// unlock and tutorial popups; the theme follows the strategy the saved payload is on.
class WinStreakPopupNames {
  public:
    static constexpr const char* Board = "WinStreakPopup";
    static constexpr const char* BoardHalloween = "WinStreakHalloweenPopup";
    static constexpr const char* Unlock = "WinStreakUnlockPopup";
    static constexpr const char* UnlockHalloween = "WinStreakHalloweenUnlockPopup";
    static constexpr const char* Tutorial = "WinStreakTutorialPopup";
    static constexpr const char* TutorialHalloween = "WinStreakHalloweenTutorialPopup";

    // The win-streak manager runs and the saved payload is on the Halloween strategy.
    static bool IsHalloweenTheme();
    static const char* CurrentBoard();
    static const char* CurrentUnlock();
    static const char* CurrentTutorial();
};
