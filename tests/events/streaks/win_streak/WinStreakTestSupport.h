#pragma once
// A fresh engine and player record, a win-streak clock the test sets (trusted or not), and a small
// strategy: milestones at 2, 5 (checkpoint) and 8 (the maximum), each with a base and a card-album
// reward. Everything the win streak keeps for the run is dropped however the test ends.
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "ads/RuzIRE.h"
#include "events/EventStoresTestSupport.h"
#include "events/streaks/win_streak/WinStreakConfig.h"
#include "events/streaks/win_streak/WinStreakManager.h"
#include "events/streaks/win_streak/WinStreakService.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/json/Record.h"
#include "player_data/record/GameData.h"

namespace test {

inline WSReward Coins(const std::string& id, int32_t amount) {
    WSReward reward;
    reward.rewardType = WSRewardType::Coin;
    reward.amount = amount;
    reward.rewardId = id;
    return reward;
}

inline WSMilestone Milestone(int32_t streak, bool checkpoint, std::vector<WSReward> rewards) {
    WSMilestone m;
    m.streakRequired = streak;
    m.isCheckpoint = checkpoint;
    m.rewards = std::move(rewards);
    return m;
}

// Base ids "b2", "b5", "b8" (coins 10, 20, 30); card-album ids "a2", "a5", "a8".
inline WinStreakStrategySO SmallStrategy() {
    WinStreakStrategySO s;
    s.id = 1;
    s.maxStreak = 8;
    s.name = "Small";
    for (auto [streak, checkpoint, coins] : {std::tuple{2, false, 10}, std::tuple{5, true, 20}, std::tuple{8, false, 30}}) {
        s.milestones.push_back(Milestone(streak, checkpoint, {Coins("b" + std::to_string(streak), coins)}));
        s.cardAlbumMilestones.push_back(Milestone(streak, checkpoint, {Coins("a" + std::to_string(streak), coins)}));
    }
    return s;
}

class WinStreakTest : public EventStoresTest {
  protected:
    void SetUp() override {
        EventStoresTest::SetUp();
        GameData::Install(GameData::CreateGameData());
        RuzIRE::ClearSentEvents();
        WinStreakService::ResetRunState();
        WinStreakService::SetLoginClockSource([this](platform::DateTimeOffset& now, bool& trusted) {
            now = platform::DateTimeOffset::FromUnixTimeSeconds(clockUnix);
            trusted = clockTrusted;
        });
    }
    void TearDown() override {
        WinStreakService::ResetRunState();
        RuzIRE::ClearSentEvents();
        GameData::Install(nullptr);
        EventStoresTest::TearDown();
    }

    // A manager (switched off: no hooks) with the small strategy as its configuration.
    WinStreakManager& MakeManager() {
        auto* manager = platform::GameObject::Create("WinStreak")->AddComponent<WinStreakManager>();
        auto* config = platform::ScriptableObject::CreateInstance<WinStreakConfig>();
        config->strategies.push_back(SmallStrategy());
        manager->winStreakConfig = config;
        manager->currentStrategy = config->GetStrategyById(1);
        return *manager;
    }

    // A stored live payload with the given baseline.
    WinStreakService::PayloadPtr StorePayload(int64_t baseline) {
        auto payload = std::make_shared<WinStreakPayLoad>();
        payload->lastValidLoginUnixTime = baseline;
        WinStreakService::SavePayLoad(payload);
        return payload;
    }
    // The payload as the device store holds it.
    WinStreakPayLoad Stored() {
        WinStreakPayLoad p;
        platform::JsonUtility::FromJsonOverwrite(Store().GetString("event_win_streak", "{}"), p);
        return p;
    }
    int SentRollbackReports() const {
        int n = 0;
        for (const std::string& e : RuzIRE::SentFirebaseEvents()) n += e == "time_manipulation_attempted";
        return n;
    }

    int64_t clockUnix = kNowUnix;
    bool clockTrusted = false;
};

}  // namespace test
