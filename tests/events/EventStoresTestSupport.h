#pragma once
// A fresh engine with a device store in a temporary directory, a fixed device clock and zone,
// for the tests of the event index and the event payloads. Drops both in-memory copies and
// restores the clock and zone however the test ends.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "events/EventIndexStorage.h"
#include "events/EventPayloadStorage.h"
#include "platform/engine/Engine.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeZoneInfo.h"
#include "support/TempDir.h"

namespace test {

class EventStoresTest : public ::testing::Test {
  protected:
    // 2026-03-05 03:00:00 UTC, a Thursday.
    static constexpr int64_t kNowUnix = 1772679600;

    void SetUp() override {
        SetZoneHours(7);
        platform::DeviceClock::SetUtcNow(platform::DateTime::FromUnixTimeSeconds(kNowUnix));
        StartEngine();
    }
    void TearDown() override {
        engine.reset();
        EventIndexStorage::Forget();
        EventPayloadStorage::ForgetAll();
        platform::DeviceClock::Reset();
        platform::TimeZoneInfo::SetLocal(nullptr);
    }

    void StartEngine() {
        engine.reset();
        dir = std::make_unique<TempDir>();
        platform::EngineOptions options;
        options.dataDir = dir->path();
        engine = std::make_unique<platform::Engine>(options);
    }
    static void SetZoneHours(int hours) {
        platform::TimeZoneInfo::SetLocal(
            platform::TimeZoneInfo::CreateFixed(platform::TimeSpan::FromHours(hours)));
    }
    platform::DeviceStore& Store() { return *engine->Store(); }
    std::string Stored(const std::string& key) { return Store().GetString(key, "<none>"); }

    std::unique_ptr<TempDir> dir;
    std::unique_ptr<platform::Engine> engine;
};

}  // namespace test
