#pragma once
// The clock and the record store the Swamp Quest tests hand their events: a time the test sets
// (with the trusted-time notification the test raises itself) and a record kept in memory.
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "events/swamp_quest/SwampQuestEvent.h"
#include "events/swamp_quest/SwampQuestState.h"
#include "platform/bus/Event.h"
#include "platform/time/DateTime.h"

namespace swamp_test_fakes {

class FakeClock : public ITimeSource {
  public:
    FakeClock() = default;
    explicit FakeClock(platform::DateTime start) : now(start) {}

    platform::DateTime Now() override { return now; }
    platform::Event<>& OnTrustedTime() override { return trusted; }

    platform::DateTime now;
    platform::Event<> trusted;
};

// Keeps one record object, as the payload service does (every load answers the object last saved
// or set), and a copy of what each save wrote.
class MemoryStore : public ISwampQuestStore {
  public:
    MemoryStore() = default;
    // A store that already holds `initial`, as if saved before.
    explicit MemoryStore(std::shared_ptr<SwampQuestState> initial) : state(std::move(initial)) {}

    std::shared_ptr<SwampQuestState> Load() override {
        if (loadFailure) throw std::runtime_error(*loadFailure);
        return state;
    }
    void Save(const std::shared_ptr<SwampQuestState>& saved) override {
        state = saved;
        if (saved) written.push_back(*saved);
    }

    std::shared_ptr<SwampQuestState> state;
    std::vector<SwampQuestState> written;
    // When set, Load throws it.
    std::optional<std::string> loadFailure;
};

// A remote configuration of the test's own: the switch and the configuration it serves.
class FakeRemote : public ISwampQuestRemoteConfig {
  public:
    bool enabled = true;
    SwampQuestConfig config;
    bool IsEnabled() override { return enabled; }
    SwampQuestConfig Load() override { return config; }
};

}  // namespace swamp_test_fakes
