#pragma once
// A read of every input of the rules that hold interstitials back for a new player (the grace
// hours from the first start, and the active-day rule that replaces them when switched on), the
// verdict of those rules with its reason, and the grace block the ads developer page shows.
// Stateless: every call reads afresh. Main thread only.
#include <cstdint>
#include <string>

#include "platform/time/DateTime.h"
#include "platform/time/DateTimeOffset.h"

class AdsGraceDebug {
  public:
    struct Snapshot {
        bool hasData = false;
        bool trusted = false;
        bool rrDayBased = false;
        bool noAds = false;
        platform::DateTime start;
        platform::DateTime deviceNow;
        platform::DateTimeOffset providerNow;
        int32_t hours = 0;
        int32_t activeDay = 0;
        int32_t targetDay = 0;
    };

    static Snapshot Read();
    // One of the nine verdict texts ("WAIT: GameData unavailable", ..., "ALLOW: grace elapsed").
    static std::string Reason(const Snapshot& snapshot);
    // The page's grace block (rich text, one line per row, each ending in a line break), or the
    // single waiting line without a player record.
    static std::string BuildGraceStatus();
    static std::string BuildGraceStatus(const Snapshot& snapshot);
};
