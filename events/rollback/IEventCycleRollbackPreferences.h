#pragma once
// The key-value store the journal storage writes to, small enough to fake in tests.
#include <string>

class IEventCycleRollbackPreferences {
  public:
    virtual ~IEventCycleRollbackPreferences() = default;
    virtual std::string GetString(const std::string& key, const std::string& defaultValue) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual void TouchLocalSaveClock() = 0;
    // Makes every write durable; throws when it cannot.
    virtual void Save() = 0;
    // Keeps a text that cannot be read under a key of its own (prefix + a unique suffix) so that
    // no later save overwrites it; answers that key.
    virtual std::string KeepAside(const std::string& prefix, const std::string& text) = 0;
};
