// The umbrella missions' shipped configuration as the resource folder builds it, and the
// look-ups' bounds.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "events/seasonal/umbrella/UmbrellaConfigSO.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/json/Json.h"
#include "support/TempDir.h"

namespace {

// Runs the engine on the real resource folder but with a temporary data folder, so the shipped
// content is read while saved data stays private to the test.
class UmbrellaConfigTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::EngineOptions options;
        options.dataDir = dir.path();
        options.resourceDir = TANGLORY_RESOURCE_DIR;
        engine = std::make_unique<platform::Engine>(options);
    }
    void TearDown() override { engine.reset(); }

    // Declared before the engine and therefore destroyed after it, so the folder outlasts its
    // user.
    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
};

TEST_F(UmbrellaConfigTest, TheShippedMissionsCountOnTheirChannelsAndEveryStageCanBeFinished) {
    const UmbrellaConfigSO* config = UmbrellaConfigSO::Instance();
    ASSERT_TRUE(config);
    const char* channels[] = {UmbrellaConfigSO::CoinChannelPath, UmbrellaConfigSO::HardLevelChannelPath,
                              UmbrellaConfigSO::CardChannelPath, UmbrellaConfigSO::AnniversaryChannelPath};
    std::ifstream english(std::string(TANGLORY_RESOURCE_DIR) + "/Localization/English.json");
    const nlohmann::json terms = nlohmann::json::parse(english)["terms"];
    ASSERT_EQ(config->globalMissions.size(), 4u);
    // A mission's id is its position in the list, so this order ties each id to its channel.
    // Reordering either list alone fails here.
    for (size_t id = 0; id < 4; ++id) {
        const UmbrellaMissionDefinition& mission = config->globalMissions[id];
        EXPECT_EQ(mission.trackEventPath, channels[id]);
        EXPECT_TRUE(mission.trackEvent) << channels[id] << " loads as an integer channel";
        // A term missing from the file reads as an empty text, which has no placeholder, so this
        // catches missing terms as well as texts that leave the number out.
        for (const std::string& term : {mission.nameTerm, mission.descTerm})
            EXPECT_NE(terms.value(term, "").find("{[PARAM_0]}"), std::string::npos) << term;
    }
    ASSERT_EQ(config->StageCount(), 3);
    for (int32_t s = 0; s < config->StageCount(); ++s) {
        const UmbrellaStageConfig& stage = *config->GetStage(s);
        EXPECT_FALSE(stage.missionTargets.empty()) << s;
        // Cards come only while an album season runs and pickaxes only while the anniversary does,
        // neither in this edition's window: a stage asking for them could never finish.
        EXPECT_LT(stage.missionTargets.size(), 3u) << "stage " << s << " asks for cards or pickaxes";
        ASSERT_TRUE(stage.reward.rewards && !stage.reward.rewards->empty()) << s;
        // Targets are matched to missions by position, so a stage with fewer than three asks for
        // ids 0 and 1 at most: coins and hard levels.
        for (int32_t id = 0; id < static_cast<int32_t>(stage.missionTargets.size()); ++id) {
            EXPECT_GT(stage.GetTarget(id)->targetAmount, 0) << s << "/" << id;
            // For stage 0 this asks for stage -1 and gets null, so the first stage has nothing to
            // compare with. A mission the previous stage did not have is passed over in the same
            // way.
            if (const UmbrellaStageConfig* previous = config->GetStage(s - 1);
                previous && previous->GetTarget(id)) {
                // The comparison is strict because counters carry on from stage to stage: with
                // targets 5 and then 5, the later stage would be complete as soon as it began.
                EXPECT_GT(stage.GetTarget(id)->targetAmount, previous->GetTarget(id)->targetAmount)
                    << "targets are running totals: stage " << s << " mission " << id;
            }
        }
    }
    ASSERT_TRUE(config->finalReward.rewards && !config->finalReward.rewards->empty());
}

TEST_F(UmbrellaConfigTest, LookUpsAnswerNothingOutsideTheirLists) {
    auto* config = platform::ScriptableObject::CreateInstance<UmbrellaConfigSO>();
    config->globalMissions.resize(2);
    config->stages.resize(2);
    config->stages[1].missionTargets = {{5}};
    // With two entries in each list, -1 and 2 are the nearest indexes outside either end.
    for (int32_t index : {-1, 2}) {
        EXPECT_EQ(config->GetStage(index), nullptr) << index;
        EXPECT_EQ(config->GetMissionDefinition(index), nullptr) << index;
    }
    // Comparing addresses shows that the look-ups return pointers into the config's own vectors.
    // Such a pointer must not be kept across a resize of its list.
    EXPECT_EQ(config->GetStage(1), &config->stages[1]);
    EXPECT_EQ(config->GetMissionDefinition(1), &config->globalMissions[1]);
    EXPECT_EQ(config->stages[1].GetTarget(0)->targetAmount, 5);
    EXPECT_EQ(config->stages[1].GetTarget(1), nullptr) << "mission 1 is not part of this stage";
    EXPECT_EQ(config->stages[1].GetTarget(-1), nullptr);
    // Stage 0 was left without targets, so even id 0 is past the end.
    EXPECT_EQ(config->stages[0].GetTarget(0), nullptr);
}

}  // namespace
