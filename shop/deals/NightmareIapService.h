#pragma once
// The Nightmare event's pick-your-poison pack. Only the double-token boost the common reward path
// calls and the availability the buy guard asks are here; the pack, its sale cycle and the payload
// that holds the boost's end come with the special purchase deals.
#include <cstdint>
#include <optional>

#include "platform/time/TimeSpan.h"

class NightmareIapService {
  public:
    // Extends the double-token boost from now, or from its running end, by the duration, and
    // saves. The boost's end is kept in the deals' payload, which does not exist yet: nothing.
    static void ActivateDoubleToken(platform::TimeSpan) {}

    // The pack can be sold now (sale window, Nightmare event state, player level). The sale cycle
    // comes with the deals, so never yet.
    static bool IsAvailableNow() { return availabilityOverride_.value_or(false); }
    // Tests run the guard as it works once the pack is on sale; cleared with nullopt.
    static void OverrideAvailabilityForTests(std::optional<bool> available) { availabilityOverride_ = available; }

    // Unix seconds on the Nightmare server's clock when it is known (device UTC moved by the offset
    // noted at the server's last answer), else the device's UTC clock.
    static int64_t NowUnix();
    // Notes the server's time as it answers: from then on NowUnix follows it.
    static void SetServerNowUnix(int64_t serverUnix);
    static void ForgetServerTime() { serverOffsetSeconds_.reset(); }

  private:
    static inline std::optional<bool> availabilityOverride_;
    static inline std::optional<int64_t> serverOffsetSeconds_;
};
