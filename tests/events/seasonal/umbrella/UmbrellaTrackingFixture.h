/*
 * Stands in for the umbrella service and builds the content and record its tests run against.
 * SetUp creates the event channels before the missions that point at them, hands the config and an
 * empty record to the fake, and then installs the fake as the service's operations. Tests turn the
 * fake's switches before acting and read its counters and the shared record afterwards. TearDown
 * destroys the tracker while the fake is still installed, clears the static hooks, removes the
 * fake and ends with the base class's teardown.
 */
#pragma once
// The umbrella missions' run-time parts over a fresh engine (device zone UTC+7, settable clock,
// cycle manager, player record) with the service answered by a stand-in: a record and a content
// of the test's own, and switches for what the service would decide (active, clock refused, what
// is claimable, what the end hands out). The content has four missions on their own channels
// (coins, hard levels, cards, pickaxes) and a fifth that also counts coins.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "events/CycleManagerTestSupport.h"
#include "events/seasonal/umbrella/UmbrellaConfigSO.h"
#include "events/seasonal/umbrella/UmbrellaEndStepSO.h"
#include "events/seasonal/umbrella/UmbrellaMissionTracker.h"
#include "events/seasonal/umbrella/UmbrellaPayload.h"
#include "events/seasonal/umbrella/UmbrellaServiceOps.h"
#include "events/seasonal/umbrella/UmbrellaCardHooks.h"
#include "events/seasonal/umbrella/ui/UmbrellaButton.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ScriptableObject.h"

namespace umbrella_tracking_test {

class FakeUmbrellaService : public UmbrellaServiceOps {
  public:
    bool enable = true;
    bool active = true;
    bool timeInvalid = false;
    bool blocked = false;
    bool canOpen = true;
    bool missionClaimable = false;
    bool boxClaimable = false;
    bool allStagesDone = false;
    platform::DateTime now = platform::DateTime::MinValue();
    UmbrellaConfigSO* config = nullptr;
    std::shared_ptr<UmbrellaPayload> payload;
    std::vector<Reward> endRewards;
    int saves = 0;
    int claimAll = 0;
    int sessionEnded = 0;

    bool IsEnable() override { return enable; }
    bool IsActive() override { return active; }
    bool IsTimeInvalid() override { return timeInvalid; }
    bool IsBlockedByTimeCheat() override { return blocked; }
    bool CanOpen() override { return canOpen; }
    // MinValue means the test has set no time of its own, so the platform clock answers until it
    // does.
    platform::DateTime Now() override { return now == platform::DateTime::MinValue() ? platform::DateTime::Now() : now; }
    UmbrellaConfigSO* Config() override { return config; }
    std::shared_ptr<UmbrellaPayload> GetPayLoad() override { return payload; }
    // Finds the mission's entry or appends one. The reference points into the record's vector, so
    // a later call that appends another mission may leave it dangling; do not hold it across
    // calls.
    MissionProgressData& GetProgress(UmbrellaPayload& record, int32_t missionId) override {
        for (MissionProgressData& entry : record.progresses)
            if (entry.missionId == missionId) return entry;
        MissionProgressData entry;
        entry.missionId = missionId;
        // The stage list is optional; creating it empty lets callers append without checking for
        // it first.
        entry.claimedStages.emplace();
        record.progresses.push_back(entry);
        return record.progresses.back();
    }
    void SavePayload() override { ++saves; }
    bool CheckAnyMissionClaimableInCurrentStage() override { return missionClaimable; }
    bool CheckAnyStageRewardClaimable() override { return boxClaimable; }
    bool IsAllStageCompleted() override { return allStagesDone; }
    // Counts the call even without a record, then answers null. With a record it answers a list,
    // possibly empty, and clears endRewards, so a second call hands out nothing more.
    std::unique_ptr<std::vector<Reward>> ClaimAllAvailableRewards() override {
        ++claimAll;
        if (!payload) return nullptr;
        auto granted = std::make_unique<std::vector<Reward>>(endRewards);
        endRewards.clear();
        return granted;
    }
    void MarkSessionEnded() override { ++sessionEnded; }

    // Reads the counter without creating an entry, unlike GetProgress, so checking it leaves the
    // record as it was.
    int32_t Amount(int32_t missionId) const {
        if (!payload) return 0;
        for (const MissionProgressData& entry : payload->progresses)
            if (entry.missionId == missionId) return entry.currentAmount;
        return 0;
    }
};

// Mission ids of the content.
enum Mission : int32_t { Coins = 0, HardLevels = 1, Cards = 2, Pickaxes = 3, MoreCoins = 4 };

class UmbrellaTrackingFixture : public cycle_test::CycleManagerTest {
  protected:
    void SetUp() override {
        CycleManagerTest::SetUp();
        // The loop variable is a reference, so the new event lands in the array itself.
        for (auto& channel : channels) channel = platform::ScriptableObject::CreateInstance<Observer::IntEvent>();
        config = platform::ScriptableObject::CreateInstance<UmbrellaConfigSO>();
        for (int i = 0; i < 4; ++i) {
            UmbrellaMissionDefinition mission;
            mission.trackEvent = channels[i];
            config->globalMissions.push_back(mission);
        }
        UmbrellaMissionDefinition moreCoins;
        moreCoins.trackEvent = channels[Coins];
        config->globalMissions.push_back(moreCoins);
        for (int stage = 0; stage < 3; ++stage) {
            UmbrellaStageConfig s;
            // Five equal targets a stage: 10 in stage 0, 20 in stage 1 and 30 in stage 2.
            for (int m = 0; m < 5; ++m) s.missionTargets.push_back({(stage + 1) * 10});
            config->stages.push_back(s);
        }
        fake.config = config;
        fake.payload = std::make_shared<UmbrellaPayload>();
        fake.payload->claimedStageRewards.emplace();
        // The fake is a member of the fixture and is installed by address, so TearDown has to take
        // it out before the fixture goes.
        UmbrellaServiceOps::Install(&fake);
    }
    void TearDown() override {
        if (UmbrellaMissionTracker* tracker = UmbrellaMissionTracker::Find())
            platform::Object::DestroyImmediate(&tracker->gameObject());
        UmbrellaButton::ResetHooksInstanceForTests();
        UmbrellaEndStepSO::ResetForTests();
        UmbrellaCardHooks::getCardEvent = nullptr;
        UmbrellaCardHooks::isInEvent = nullptr;
        UmbrellaCardHooks::hasPackWaiting = nullptr;
        UmbrellaServiceOps::Install(nullptr);
        CycleManagerTest::TearDown();
    }

    // Listeners of the tracker on a channel.
    size_t Listeners(Mission channel) const { return channels[channel]->TypedListenerCount(); }

    FakeUmbrellaService fake;
    UmbrellaConfigSO* config = nullptr;
    // Indexed by the first four Mission values. MoreCoins is 4, one past the end, because that
    // mission shares the Coins channel; do not pass it to Listeners.
    Observer::IntEvent* channels[4] = {};
};

}  // namespace umbrella_tracking_test
