#pragma once
// A diagnostic history of the "user_lapse" user property for the developer panels: one record per
// value actually sent, with the device and trusted times and a readable dump of the welcome-back
// state. A ring of the newest Capacity records, kept in memory for the run, never stored or sent.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/bus/Event.h"
#include "platform/time/DateTimeOffset.h"

class GameData;

class WelcomeBackDiagnostics {
  public:
    static constexpr size_t Capacity = 32;

    struct PropertySet {
        // TotalSets after this record.
        int64_t sequence = 0;
        std::string value;
        std::string snapshot;
        platform::DateTimeOffset recordedUtc;
        int64_t providerUtc = 0;
        bool trusted = false;
    };

    // Appends a record of a sent value. Never throws: a failure is the warning
    // "[WelcomeBack debug] " + its message.
    static void RecordPropertySet(const std::string& value);
    // Records held (at most Capacity) and records written since the last clear.
    static size_t Count();
    static int64_t TotalSets();
    // The record index places back from the newest (0 = newest); std::out_of_range ("index")
    // outside 0 .. Count() - 1.
    static const PropertySet& Newest(size_t index);
    // Empties the ring and notifies.
    static void ClearHistory();
    // Drops every Changed subscriber, then ClearHistory (a new engine, tests).
    static void ResetSession();
    // The history's listeners (the developer panels). Each is called on its own: one that throws
    // is a warning and the others still hear. A raise walks the list as it was when it began.
    class Listeners {
      public:
        void Add(platform::Delegate<> callback);
        void Remove(const platform::Delegate<>& callback);
        void Clear() { list_.clear(); }
        size_t Count() const { return list_.size(); }
        bool Empty() const { return list_.empty(); }
        std::vector<platform::Delegate<>> Snapshot() const { return list_; }

      private:
        std::vector<platform::Delegate<>> list_;
    };
    // Raised after every append and clear.
    static Listeners& Changed();

    // The five-section rich-text dump of the record's welcome-back state at now;
    // "GameData not loaded." without a record.
    static std::string StateText(const GameData* data, int64_t now);
    // "-- (0)" for 0; else "yyyy-MM-dd HH:mm:ss UTC [seconds]"; "Invalid UTC [seconds]" off the range.
    static std::string Timestamp(int64_t seconds);
    static std::string Heading(const std::string& text);
    static std::string Flag(bool value);
};
