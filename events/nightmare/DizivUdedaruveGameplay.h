#pragma once
// One nightmare run as the level flow drives it: the level template and id of a nightmare, the
// run's attempt, the tokens of a win with the token multiplier, the tokens kept until the home
// screen has flown them to the event icon, the rank before the run, and the way back home. The
// run's values live in TempData.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/time/DateTime.h"

class DizivUdedaruveGameplay {
  public:
    static constexpr const char* LevelPathPrefix = "LevelNightmares/LevelNightmare";
    static constexpr const char* LevelIdPrefix = "nm_";

    // The platform's reachability is anything but unreachable.
    static bool IsOnlineNow();
    // "LevelNightmares/LevelNightmare1" … "LevelNightmare50" (index modulo 50, plus 1; negative: 1).
    static std::string GetLevelPath(int32_t nightmareIndex);
    // "nm_01" … "nm_50" (negative: "nm_01").
    static std::string GetLevelId(int32_t nightmareIndex);
    // Tokens not credited yet, then the attempt of the run begins.
    static void BeginAttempt(int32_t nightmareIndex);
    // 2 for a run entered before the pick-your-poison pack's double-token boost ended, else 1.
    static int32_t GetTokenMultiplier();
    // The factor a deal built on the event adds for a run entered at attemptStartUnix (the
    // pick-your-poison pack's double tokens). The deal sets it at boot; unset, the factor is 1.
    static inline std::function<int32_t(int64_t attemptStartUnix, platform::DateTime nowUtc)> dealTokenBoost;
    // Tokens = pieces × multiplier, kept for the win popup and the flight home; the run closes and
    // its attempt is won.
    static void OnNightmareWon(int32_t ruviCount);
    static bool IsWinTokensCounted();
    static bool HasTokensToFly();
    // The tokens to fly (0 unless counted); clears them either way.
    static int32_t TakeTokensToFly();
    // Clears the rank before the run, then fills it from the board unless the run's accepted
    // result has set it meanwhile.
    static void CaptureRankBeforeRun();
    // 0 when either rank is below 1 or both are equal; 1 when the player moved up; -1 otherwise.
    static int32_t GetRankChange(int32_t rankBefore, int32_t rankAfter);
    static bool ShouldShowWinTokens();
    static bool IsWinWaitingForConnection();
    // "+36".
    static std::string GetWinTokenText(int32_t tokens);
    // Closes the attempt and the run, clears the nightmare flag and changes the scene to "Home".
    static void ExitToHome();
};
