// The grant recorder: what it lists, how recorders nest, and that grants outside any recorder's
// life are not kept anywhere.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "boot/wiring/Wiring.h"
#include "events/cards/CardData.h"
#include "framework/events/GameConst.h"
#include "level_flow/rewards/RewardEventRouting.h"
#include "level_flow/rewards/RewardUtils.h"
#include "platform/engine/Engine.h"
#include "player_data/record/GameData.h"
#include "support/TempDir.h"

namespace {

using Type = Reward::Type;
using Recorder = RewardUtils::GrantRecorder;

std::vector<std::string> Texts(const Recorder& recorder) {
    std::vector<std::string> out;
    for (const Reward& r : recorder.Granted()) {
        out.push_back(std::to_string(static_cast<int>(r.type)) + "x" + std::to_string(r.amount) +
                      (r.eventId.empty() ? "" : " " + r.eventId));
    }
    return out;
}

void Grant(std::vector<Reward> rewards, bool doCard = true) {
    RewardUtils::GrantRewards(rewards, "reward", "recorder_test", doCard, false, false);
}

// Token collection always open, the other events never.
class OpenTokens : public RewardEventRouting {
  public:
    bool IsTokenCollectionAvailable() override { return true; }
    void GrantTokens(int32_t, const std::string&) override {}
    bool CanShowChristmasMinigame() override { return false; }
    bool IsAnniversaryActive() override { return false; }
};

class RewardGrantRecorderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The foundation's hooks into the features, as the boot wires them.
        wiring::Foundation();
        platform::EngineOptions options;
        options.dataDir = data.path();
        engine = std::make_unique<platform::Engine>(options);
        CardData::Reset();
        GameData::Load();
        RewardEventRouting::Install(&events);
        wiring::LevelFlow();  // the features' reward-type handlers
    }
    void TearDown() override {
        wiring::UnwireLevelFlow();
        wiring::UnwireFoundation();
        RewardEventRouting::Install(nullptr);
        GameData::Install(nullptr);
    }

    test::TempDir data;
    std::unique_ptr<platform::Engine> engine;
    OpenTokens events;
};

TEST_F(RewardGrantRecorderTest, ListsOnlyWhatWasGrantedInOrder) {
    GameData::Instance()->RemoveAds();
    Recorder recorder;
    Grant({{Type::Coins, 100},
           {Type::Star, 5},              // not a grantable kind
           {Type::NoAd, 1},              // already owned
           {Type::Avatar, 99},           // undefined
           {Type::Frame, 9},             // refused
           {Type::Event, 3, "other"},    // no such event
           {Type::Event, 4, "birthday_box"},  // its event cannot take it now
           {Type::Event, 7, "token_collection"},
           {Type::CARuby, 2},
           {Type::MagicBox, 0},          // nothing to add
           {Type::CAGold, 0},
           {Type::Clean, 1}});
    Grant({{Type::CASilver, 1}, {Type::AddSlot, 2}}, /*doCard=*/false);
    EXPECT_EQ(Texts(recorder), (std::vector<std::string>{"0x100", "6x7 token_collection", "18x2", "3x1", "2x2"}));
}

TEST_F(RewardGrantRecorderTest, NestedRecordersEachHearEveryGrantOfTheirLifeAndNoneOutlivesItsScope) {
    Grant({{Type::Coins, 1}});  // before any recorder: kept nowhere
    {
        Recorder outer;
        Grant({{Type::Coins, 10}});
        {
            Recorder inner;
            Grant({{Type::Clean, 2}});
            {
                Recorder innermost;
                Grant({{Type::MagicBox, 3}});
                EXPECT_EQ(Texts(innermost), std::vector<std::string>{"4x3"});
            }
            Grant({{Type::AddSlot, 4}});
            EXPECT_EQ(Texts(inner), (std::vector<std::string>{"3x2", "4x3", "2x4"}));
        }
        // A grant that throws is not listed; the list goes on afterwards.
        platform::Delegate<ChangeBoosterArgs> failing(
            [](ChangeBoosterArgs) { throw std::runtime_error("listener"); });
        GameConst::OnChangeBooster.Add(failing);
        EXPECT_THROW(Grant({{Type::Clean, 5}}), std::runtime_error);
        GameConst::OnChangeBooster.Remove(failing);
        Grant({{Type::Coins, 20}});
        EXPECT_EQ(Texts(outer), (std::vector<std::string>{"0x10", "3x2", "4x3", "2x4", "0x20"}));
    }
    // With every recorder gone a grant reaches none of them (a stale one would be a use after its
    // scope), and a new recorder starts empty.
    Grant({{Type::Coins, 30}});
    Recorder later;
    EXPECT_TRUE(later.Granted().empty());
    EXPECT_EQ(GameData::Instance()->Coin(), 200 + 1 + 10 + 20 + 30);
}

}  // namespace
