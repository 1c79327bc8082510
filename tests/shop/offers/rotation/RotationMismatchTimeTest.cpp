// The guard conditions of the rotating boost packs: each passes when its own rotation has seen the
// device clock set back, and asking leaves nothing behind.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "player_data/cloud/EventIds.h"
#include "events/EventPayloadStorage.h"
#include "events/EventService.h"
#include "framework/time/TimeCheatingDetector.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeSpan.h"
#include "shop/offers/rotation/IsHighValueRotationMismatchTime.h"
#include "shop/offers/rotation/IsLowValueRotationMismatchTime.h"
#include "shop/offers/rotation/RotationRandomBoostPackPayload.h"
#include "support/TempDir.h"

namespace {

using platform::DateTime;

// Puts both guard conditions on one game object and sets their answers against a clock fixed at T.
// Two signs of a clock set back are covered apart: a stored payload whose package starts later
// than now, and a clock that moved back after the detector took its login time. The odd payload
// belongs to the high-value guard and the even one to the low-value guard. Because guards may be
// asked repeatedly, the stored text is compared before and after asking.
constexpr int64_t T = 1'795'000'000;

class RotationMismatchTimeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::DeviceClock::SetUtcNow(DateTime::FromUnixTimeSeconds(T));
        platform::EngineOptions options;
        options.dataDir = dir.path();
        engine = std::make_unique<platform::Engine>(options);
        TimeCheatingDetector::ResetForTests();
        auto* host = platform::GameObject::Create("Guards");
        high = host->AddComponent<IsHighValueRotationMismatchTime>();
        low = host->AddComponent<IsLowValueRotationMismatchTime>();
    }
    void TearDown() override {
        TimeCheatingDetector::ResetForTests();
        EventPayloadStorage::ForgetAll();
        engine.reset();
        platform::DeviceClock::Reset();
    }
    // Reads the device store directly, so a payload created or rewritten behind the cache is
    // noticed. The fallback text tells a missing entry from an empty one.
    std::string StoredText(const char* id) {
        return engine->Store()->GetString(EventPayloadStorage::Key(id), "<none>");
    }

    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    IsHighValueRotationMismatchTime* high = nullptr;
    IsLowValueRotationMismatchTime* low = nullptr;
};

TEST_F(RotationMismatchTimeTest, EachConditionReadsItsOwnRotationsStart) {
    struct Case {
        const char* name;
        std::optional<int64_t> oddStart, evenStart;  // none: no payload stored
        bool highPasses, lowPasses;
    };
    // The comparison is strict: a start one second ahead of the clock passes, a start equal to it
    // does not. The two rows with a single payload also show that neither guard reads the other's.
    const Case cases[] = {
        {"no rotation payloads", std::nullopt, std::nullopt, false, false},
        {"high rotation started in the future", T + 1, std::nullopt, true, false},
        {"low rotation started in the future", std::nullopt, T + 3600, false, true},
        {"started exactly now", T, T, false, false},
        {"started in the past", T - 60, T - 86'400, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& [id, start] : {std::pair{EventIds::RotationRandomBoostPackOdd, c.oddStart},
                                        std::pair{EventIds::RotationRandomBoostPackEven, c.evenStart}}) {
            // Clears what the previous case stored. Without it the start at T + 1 would still be
            // there in the next row and the high guard would pass wrongly.
            EventService::ResetPayload(id);
            if (!start) continue;
            auto payload = std::make_shared<RotationRandomBoostPackPayload>();
            payload->startTimeActiveEvent = *start;
            EventService::SavePayload(id, payload);
        }
        // Taken after the case's payloads are saved and before the first Check, so a later
        // difference can come from the guards alone.
        const std::string oddBefore = StoredText(EventIds::RotationRandomBoostPackOdd);
        const std::string evenBefore = StoredText(EventIds::RotationRandomBoostPackEven);
        // Asked twice because a first call that stored or cached something could change the second
        // answer.
        for (int ask = 0; ask < 2; ++ask) {
            EXPECT_EQ(high->Check(), c.highPasses);
            EXPECT_EQ(low->Check(), c.lowPasses);
        }
        // No side effect: a missing payload is not created, a stored one not rewritten.
        EXPECT_EQ(StoredText(EventIds::RotationRandomBoostPackOdd), oddBefore);
        EXPECT_EQ(StoredText(EventIds::RotationRandomBoostPackEven), evenBefore);
    }
}

TEST_F(RotationMismatchTimeTest, AClockSetBackSinceLoginPassesBothWithoutPayloads) {
    // Has to run before the clock moves, as the detector needs the earlier time to compare with.
    // With no payload stored, the 600 seconds lost are the sole reason for both guards to pass.
    TimeCheatingDetector::Initilize();
    platform::DeviceClock::Advance(platform::TimeSpan::FromSeconds(-600));
    EXPECT_TRUE(high->Check());
    EXPECT_TRUE(low->Check());
    // Neither guard may create a payload while looking for a start time.
    EXPECT_FALSE(EventService::FindPayload<RotationRandomBoostPackPayload>(EventIds::RotationRandomBoostPackOdd));
    EXPECT_FALSE(EventService::FindPayload<RotationRandomBoostPackPayload>(EventIds::RotationRandomBoostPackEven));
}

}  // namespace
