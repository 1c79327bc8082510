#pragma once
// A diagnostic trail of the "user_lapse" user property: one record per value actually sent, with
// the device and trusted times and a text snapshot of the welcome-back state, for the developer
// panels. Kept in memory for the run (the newest kKeep), never stored or sent anywhere.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

struct WelcomeBackDiagnosticRecord {
    std::string value;
    int64_t deviceUtc = 0;
    int64_t trustedUtc = 0;
    bool timeTrusted = false;
    std::string stateSnapshot;
};

class WelcomeBackDiagnostics {
  public:
    static constexpr size_t kKeep = 50;
    // Appends a record of a sent value. Never throws: a failure is the warning
    // "[WelcomeBack debug] " + its message.
    static void RecordPropertySet(const std::string& value);
    static const std::deque<WelcomeBackDiagnosticRecord>& Records();
    // Drops the records (tests; a new engine).
    static void Clear();
};
