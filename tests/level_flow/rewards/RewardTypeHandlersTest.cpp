// The reward-type handler registry: a kind a feature owns is granted only by the handler that
// feature registered, and a kind without one grants nothing.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "events/cards/CardData.h"
#include "level_flow/rewards/RewardTypeHandlers.h"
#include "level_flow/rewards/RewardUtils.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "player_data/record/GameData.h"
#include "support/TempDir.h"

namespace {

using Type = Reward::Type;

class RewardTypeHandlersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::EngineOptions options;
        options.dataDir = data.path();
        engine = std::make_unique<platform::Engine>(options);
        CardData::Reset();
        GameData::Load();
    }
    void TearDown() override {
        RewardTypeHandlers().Remove(Type::CARuby);
        RewardTypeHandlers().Remove(Type::Frame);
        GameData::Install(nullptr);
    }

    test::TempDir data;
    std::unique_ptr<platform::Engine> engine;
    platform::ScopedLogCapture log;
};

TEST_F(RewardTypeHandlersTest, ARegisteredHandlerGrantsItsTypeAndAnUnhandledTypeGrantsNothing) {
    ASSERT_EQ(RewardTypeHandlers().Find(Type::CARuby), nullptr) << "nothing is wired in this binary's fixture";
    const Reward frame(Type::Frame, 2);

    // Unwired: the card pack and the frame reach no one; the record's own kinds still grant.
    log->Clear();
    {
        RewardUtils::GrantRecorder recorder;
        RewardUtils::GrantRewards({Reward(Type::CARuby, 2), Reward(Type::Frame, 2), Reward(Type::Coins, 5)}, "reward",
                                  "pack_a", true, true, false);
        ASSERT_EQ(recorder.Granted().size(), 1u);
        EXPECT_EQ(recorder.Granted()[0].type, Type::Coins);
    }
    EXPECT_EQ(CardData::WaitingCount(CardPackType::Ruby), 0);
    EXPECT_TRUE(GameData::Instance()->listFrameSaveData.empty());
    EXPECT_EQ(log->Count(platform::LogType::Warning) + log->Count(platform::LogType::Error), 0)
        << "an unhandled kind is skipped silently, as Star or Badge";
    EXPECT_EQ(RewardUtils::GetProfileRewardSprite(&frame), std::nullopt);

    // Registered: the handler is asked with the grant's arguments, and what it answers decides
    // whether the recorder lists the reward.
    std::vector<std::string> calls;
    ASSERT_TRUE(RewardTypeHandlers().Add(
        Type::CARuby, RewardTypeHandler{[&](const Reward& reward, const RewardGrant& grant) {
                                            calls.push_back(std::to_string(reward.amount) + " " + grant.reason + " " +
                                                            grant.placement + (grant.doCard ? " card" : "") +
                                                            (grant.participatesInStampCard ? " stamp" : "") +
                                                            (grant.showStampCardPopup ? " popup" : ""));
                                            return true;
                                        },
                                        {}}));
    ASSERT_TRUE(RewardTypeHandlers().Add(
        Type::Frame, RewardTypeHandler{[&](const Reward&, const RewardGrant&) { return false; },
                                       [](const Reward& reward) { return "frame_" + std::to_string(reward.amount); }}));
    // A second handler for a kind already held is refused; the first one stays.
    EXPECT_FALSE(RewardTypeHandlers().Add(Type::CARuby, RewardTypeHandler{}));
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "a second entry"));
    {
        RewardUtils::GrantRecorder recorder;
        RewardUtils::GrantRewards({Reward(Type::CARuby, 2), Reward(Type::Frame, 2)}, "reward", "pack_a", true, true,
                                  false);
        ASSERT_EQ(recorder.Granted().size(), 1u);
        EXPECT_EQ(recorder.Granted()[0], Reward(Type::CARuby, 2));
    }
    EXPECT_EQ(calls, std::vector<std::string>{"2 reward pack_a card stamp"});
    EXPECT_EQ(RewardUtils::GetProfileRewardSprite(&frame), "frame_2");
}

}  // namespace
