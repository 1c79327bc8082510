// The leaderboard profile follows the record: sent only when it changed since the last upload,
// at most once per throttle window, and kept pending while the client is busy or absent.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "events/nightmare/DizivUdedaruveProfileSync.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "player_data/record/GameData.h"
#include "support/TempDir.h"

namespace {

using Result = DizivUdedaruveProfileSync::Result;

// Feeds the profile sync from an installed record, a hand-set device clock and a fake uploader,
// and reads its decisions from the returned result, the sent list and the log. Each sync call
// compares the record with the last upload, then the throttle, then asks the uploader. The sync
// state, the record and the clock are static, so setup and teardown have to bracket every test.
class ProfileSyncTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::EngineOptions options;
        options.dataDir = dir.path();
        engine = std::make_unique<platform::Engine>(options);
        GameData::Install(GameData::CreateGameData());
        GameData::Instance()->playerName = "Player12345";
        // The clock stands still unless a test moves it, so throttle steps are exact to the
        // second.
        SetClock(1'800'000'000);
    }
    void TearDown() override {
        DizivUdedaruveProfileSync::Reset();
        GameData::Install(nullptr);
        platform::DeviceClock::Reset();
        engine.reset();
    }
    static void SetClock(int64_t seconds) {
        platform::DeviceClock::SetUtcNow(platform::DateTime::FromUnixTimeSeconds(seconds));
    }
    void InstallUploader() {
        // The lambda keeps a pointer to this fixture, so it may run only while the test is alive.
        // Returning false stands for a busy client and records nothing.
        DizivUdedaruveProfileSync::Uploader = [this](const DizivUdedaruveLbProfile& profile) {
            if (busy) return false;
            sent.push_back(profile);
            return true;
        };
    }

    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    platform::ScopedLogCapture log;
    std::vector<DizivUdedaruveLbProfile> sent;
    bool busy = false;
};

TEST_F(ProfileSyncTest, WithoutAClientTheProfileStaysPendingAndIsSaidOnce) {
    EXPECT_EQ(DizivUdedaruveProfileSync::SyncIfChanged(), Result::NoUploader);
    // The second call gives the same result but adds no second log line.
    EXPECT_EQ(DizivUdedaruveProfileSync::SyncIfChanged(), Result::NoUploader);
    EXPECT_FALSE(DizivUdedaruveProfileSync::LastUploaded().has_value());
    EXPECT_EQ(log->CountContaining("leaderboard profile upload not available"), 1);

    GameData::Install(nullptr);
    EXPECT_EQ(DizivUdedaruveProfileSync::SyncIfChanged(), Result::NoRecord);
}

TEST_F(ProfileSyncTest, SendsOnlyChangesThrottledAndRetriesWhenBusy) {
    InstallUploader();
    ASSERT_EQ(DizivUdedaruveProfileSync::SyncIfChanged(), Result::Uploaded);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].name, "Player12345");
    EXPECT_EQ(DizivUdedaruveProfileSync::SyncIfChanged(), Result::Unchanged);

    GameData::Instance()->playerName = "Renamed";
    // Ten seconds after the upload is still inside the throttle window; 31 seconds after it is
    // outside.
    SetClock(1'800'000'010);
    EXPECT_EQ(DizivUdedaruveProfileSync::SyncIfChanged(), Result::Throttled);
    SetClock(1'800'000'031);
    busy = true;
    EXPECT_EQ(DizivUdedaruveProfileSync::SyncIfChanged(), Result::Busy);
    // A busy attempt leaves the last upload as it was. The retry below succeeds at the same clock
    // time, so the failed attempt did not open a new throttle window either.
    EXPECT_EQ(DizivUdedaruveProfileSync::LastUploaded()->name, "Player12345");
    busy = false;
    EXPECT_EQ(DizivUdedaruveProfileSync::SyncIfChanged(), Result::Uploaded);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].name, "Renamed");
}

}  // namespace
