#pragma once
// What the remote values ask of the features and cores above them: the season pass's lives, the
// booster switches, the level's revives and the nightmare event's revive prices, the advertising
// configuration refreshed with each fetch, and the notification permission the messaging waits
// for. Remote config lies below them all, so each
// hook is filled at boot (boot/wiring/Foundation.cpp) and empty until then: an empty notice tells
// no one, and an empty question answers as a game without the feature would.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/engine/Routine.h"

struct RemoteConfigHooks {
    // Whether the season pass gives the raised heart cap now (held and not blocked by a time
    // cheat); false empty.
    static inline std::function<bool()> HasSeasonPassMaxLives;
    // Whether the new scissors are the booster in force (the remote booster switches); false
    // empty, as the switches' defaults have it.
    static inline std::function<bool()> IsScissorsNewActive;
    // The revives taken in the running level; 0 empty.
    static inline std::function<int32_t()> TotalRevive;
    // Whether the running level is the nightmare event's; false empty.
    static inline std::function<bool()> IsNightmareLevel;
    // The nightmare event's revive price after this many revives, or nullopt when its
    // configuration lists no prices; nullopt empty.
    static inline std::function<std::optional<int32_t>(int32_t revivesSoFar)> NightmareReviveCost;
    // The nightmare event's full revive price (0 or less: none); 0 empty.
    static inline std::function<int32_t()> NightmareFullReviveCost;
    // The remote values were applied: the advertising configuration reads them again. May throw.
    static inline std::function<void()> FillAdsConfig;
    // The multi-id advertising configuration takes this remote text. May throw.
    static inline std::function<void(const std::string& text)> UpdateAdConfigV4;
    // Waits at most this long for the notification permission, then calls back once with whether
    // it was granted; empty, nothing is granted.
    static inline std::function<platform::Routine(float timeoutSeconds, std::function<void(bool)> callback)>
        WaitUntilNotificationsGranted;

    // Empties every hook (the boot's unwiring, tests).
    static void Clear() {
        HasSeasonPassMaxLives = nullptr;
        IsScissorsNewActive = nullptr;
        TotalRevive = nullptr;
        IsNightmareLevel = nullptr;
        NightmareReviveCost = nullptr;
        NightmareFullReviveCost = nullptr;
        FillAdsConfig = nullptr;
        UpdateAdConfigV4 = nullptr;
        WaitUntilNotificationsGranted = nullptr;
    }
};
