#pragma once
// Keeps the service's copy of the player's public profile (name, avatar, frame) current: when
// asked, it compares the present profile with the last one the service accepted (or refused) and
// sends one update only when they differ. One update in flight at most; a call meanwhile is
// remembered once and replayed after a success or a refusal. Pauses after rate limiting (600 s)
// and service failures (60 s) of real time. Main thread only.
#include <functional>
#include <string>

class DizivUdedaruveProfileSync {
  public:
    static constexpr const char* SyncedProfileKey = "ynm_lb_synced_profile";
    static constexpr float RateLimitedCooldownSeconds = 600.0f;
    static constexpr float ServerErrorCooldownSeconds = 60.0f;

    // The outcome shows only in the stored snapshot.
    static void SyncIfChanged();
    // "user id\nname\navatar\nframe" of the present profile.
    static std::string CurrentSnapshot();

    // The online test; DizivUdedaruveGameplay::IsOnlineNow unless replaced.
    static inline std::function<bool()> OnlineCheck;
    // Seconds of real time; the engine's real time since start-up unless replaced.
    static inline std::function<double()> Clock;

    // Nothing in flight, no pending call, no cool-down, the default checks. For tests.
    static void Reset();
};
