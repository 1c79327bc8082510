/*
 * Puts the process-wide state that rollback code reads into a known condition for one case and
 * clears it again afterwards. The constructor sets zone and clock, starts an engine on a temporary
 * directory and installs a new game record; the destructor undoes this, so one case does not hand
 * its state to the next.
 */
#pragma once
// What the rollback tests share: an engine with its own device store, the device zone and clock
// set by the case, and the static stores of the event framework dropped before and after.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "events/EventCycleRemoteLifecycles.h"
#include "events/EventIndexStorage.h"
#include "events/EventPayloadStorage.h"
#include "events/rollback/EventCycleRollbackPlugin.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeZoneInfo.h"
#include "player_data/record/GameData.h"
#include "support/TempDir.h"

namespace rollback_test {

using platform::DateTime;
using platform::DateTimeKind;
using platform::TimeSpan;

inline DateTime Utc(int y, int mo, int d, int h, int mi = 0) { return DateTime(y, mo, d, h, mi, 0, DateTimeKind::Utc); }

class RollbackEngineTest {
  public:
    explicit RollbackEngineTest(TimeSpan zoneOffset = TimeSpan::FromHours(7)) {
        platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(zoneOffset));
        // With the default offset of seven hours, 03:00 UTC is 10:00 local on 5 March.
        platform::DeviceClock::SetUtcNow(Utc(2026, 3, 5, 3));
        platform::EngineOptions options;
        options.dataDir = dir.path();
        engine = std::make_unique<platform::Engine>(options);
        ForgetStatics();
        GameData::Install(GameData::CreateGameData());
    }
    ~RollbackEngineTest() {
        EventCycleRollbackPlugin::ClearActivePlugin();
        GameData::Install(nullptr);
        engine.reset();
        // Comes after the engine is gone, so anything its shutdown leaves in the static stores is
        // dropped too.
        ForgetStatics();
        platform::DeviceClock::Reset();
        platform::TimeZoneInfo::SetLocal(nullptr);
    }
    static void ForgetStatics() {
        EventIndexStorage::Forget();
        EventPayloadStorage::ForgetAll();
        EventCycleRemoteLifecycles::ResetRemoteLifecycles();
    }

    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    // Members are built before the constructor body runs, so the capture is already open while the
    // engine starts.
    platform::ScopedLogCapture log;
};

}  // namespace rollback_test
