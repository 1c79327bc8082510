#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "boot/wiring/Wiring.h"
#include "home/flow/HomeFlowManager.h"
#include "home/flow/HomeFlowSteps.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/store/DeviceStore.h"
#include "shop/offers/card_packs/CardGuaranteedPackStepSO.h"
#include "shop/offers/chain_offer/ChainOfferHomeFlowSteps.h"
#include "shop/offers/chain_offer/ChainOfferStepSO.h"
#include "support/TempDir.h"

namespace {

class QuizStep : public HomeFlowStepSO {
  public:
    bool OnCanExecute() override { return false; }
    platform::Routine OnExecute() override { co_return; }
};

class HomeFlowStepsTest : public ::testing::Test {
  protected:
    void StartEngine(const std::string& profileJson = {}) {
        platform::EngineOptions options;
        options.dataDir = data.path();
        if (!profileJson.empty()) {
            std::filesystem::create_directories(resources.path() / "Configs");
            std::ofstream(resources.path() / "Configs" / "HomeFlowProfile.json") << profileJson;
            options.resourceDir = resources.path();
        }
        engine.reset();
        engine = std::make_unique<platform::Engine>(options);
    }
    void TearDown() override {
        engine.reset();
        wiring::UnwireHomeFlow();
        for (const char* name : {"QuizStep", "ChainOfferStepSO", "ChainOfferFollowUpStepSO"})
            HomeFlowSteps::Unregister(name);
    }

    test::TempDir data;
    test::TempDir resources;
    platform::ScopedLogCapture log;
    std::unique_ptr<platform::Engine> engine;
};

// Every entry of the shipped profile names a step class some feature registers at boot: an unknown
// name would load as an empty entry and that step would silently never run.
TEST_F(HomeFlowStepsTest, EveryShippedStepResolvesToARegisteredClass) {
    wiring::HomeFlow();
    StartEngine();
    HomeFlowProfile* profile = HomeFlowSteps::LoadProfile();
    ASSERT_NE(profile, nullptr);
    ASSERT_FALSE(profile->steps.empty());
    std::map<std::string, HomeFlowStepSO*> byName;
    for (size_t i = 0; i < profile->steps.size(); ++i) {
        HomeFlowStepSO* step = profile->steps[i].Get();
        ASSERT_NE(step, nullptr) << "entry " << i;
        // An asset is named after its class; a class with one asset per variant adds "_<variant>".
        const std::string type = step->TypeNameOf();
        EXPECT_TRUE(step->stepName == type || step->stepName.rfind(type + "_", 0) == 0)
            << "entry " << i << ": " << step->stepName << " is a " << type;
        EXPECT_EQ(step->category, HomeFlowCategory::Utility) << step->stepName;
        EXPECT_TRUE(byName.emplace(step->stepName, step).second) << step->stepName << " listed twice";
    }
    EXPECT_FALSE(log->Contains(platform::LogType::Error, "HomeFlowProfile"));
    // The pass end goes first, so its reconciliation runs on every visit, whatever runs after it.
    EXPECT_EQ(profile->steps.front()->stepName, "MasterPassEndStepSO");

    // The two guaranteed card packs: one asset each, selling its own pack. One asset for both would
    // open the gold popup twice and never the rainbow one.
    for (const auto& [name, type] : {std::pair{"CardGuaranteedPackStepSO_Gold", ECardGuaranteedPackType::Gold},
                                     std::pair{"CardGuaranteedPackStepSO_Rainbow", ECardGuaranteedPackType::Rainbow}}) {
        auto it = byName.find(name);
        ASSERT_NE(it, byName.end()) << name << " is not in the profile";
        auto* step = dynamic_cast<CardGuaranteedPackStepSO*>(it->second);
        ASSERT_NE(step, nullptr) << name;
        EXPECT_EQ(step->packType, type) << name;
    }
}

TEST_F(HomeFlowStepsTest, TheProfileNamesStepTypesEachMadeOnce) {
    HomeFlowSteps::Register<QuizStep>("QuizStep");
    StartEngine(R"({"steps": ["QuizStep", null, "", "NoSuchStep", "QuizStep"]})");
    HomeFlowProfile* profile = HomeFlowSteps::LoadProfile();
    ASSERT_NE(profile, nullptr);
    ASSERT_EQ(profile->steps.size(), 5u);
    ASSERT_NE(profile->steps[0].Get(), nullptr);
    EXPECT_EQ(profile->steps[0].Get(), profile->steps[4].Get());  // one asset, kept flags and results
    EXPECT_EQ(profile->steps[0]->stepName, "QuizStep");
    for (int empty : {1, 2, 3}) EXPECT_EQ(profile->steps[empty].Get(), nullptr) << empty;
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "NoSuchStep"));

    // A profile that is not readable is no profile.
    StartEngine(R"({"steps": 3})");
    EXPECT_EQ(HomeFlowSteps::LoadProfile(), nullptr);
}

// The step types are what the features registered: a registered feature's steps are found by the
// profile, an unregistered feature's names load as empty entries with an error, a second
// registration of a name is refused, and the wiring's unwiring leaves none of its names behind.
TEST_F(HomeFlowStepsTest, TheProfileFindsOnlyTheStepsOfRegisteredFeatures) {
    HomeFlowSteps::Register<QuizStep>("QuizStep");
    RegisterChainOfferHomeFlowSteps();
    EXPECT_EQ(HomeFlowSteps::Names(),
              (std::vector<std::string>{"QuizStep", "ChainOfferFollowUpStepSO", "ChainOfferStepSO"}));
    StartEngine(R"({"steps": ["ChainOfferStepSO", "PiggyBankStepSO", "ChainOfferFollowUpStepSO"]})");
    HomeFlowProfile* profile = HomeFlowSteps::LoadProfile();
    ASSERT_NE(profile, nullptr);
    ASSERT_EQ(profile->steps.size(), 3u);
    EXPECT_NE(dynamic_cast<ChainOfferStepSO*>(profile->steps[0].Get()), nullptr);
    EXPECT_EQ(profile->steps[1].Get(), nullptr);
    EXPECT_NE(dynamic_cast<ChainOfferFollowUpStepSO*>(profile->steps[2].Get()), nullptr);
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "unknown step type 'PiggyBankStepSO'"));

    HomeFlowSteps::Register<QuizStep>("ChainOfferStepSO");
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "a second entry for \"ChainOfferStepSO\" is refused"));
    EXPECT_NE(dynamic_cast<ChainOfferStepSO*>(HomeFlowSteps::Get("ChainOfferStepSO")), nullptr);

    // The boot's wiring adds every feature's names and takes back only those.
    wiring::HomeFlow();
    EXPECT_NE(HomeFlowSteps::Get("PiggyBankStepSO"), nullptr);
    wiring::UnwireHomeFlow();
    EXPECT_EQ(HomeFlowSteps::Get("PiggyBankStepSO"), nullptr);
    EXPECT_EQ(HomeFlowSteps::Names(),
              (std::vector<std::string>{"QuizStep", "ChainOfferFollowUpStepSO", "ChainOfferStepSO"}));
}

TEST_F(HomeFlowStepsTest, TheFirstOpenedFlagIsKeptPerStepName) {
    StartEngine();
    HomeFlowSteps::Register<QuizStep>("QuizStep");
    HomeFlowStepSO* step = HomeFlowSteps::Get("QuizStep");
    ASSERT_NE(step, nullptr);
    EXPECT_FALSE(step->IsTriggerOpened());
    step->SetTriggerOpened();
    EXPECT_TRUE(step->IsTriggerOpened());
    EXPECT_EQ(engine->Store()->GetInt("trigger_first_opened_QuizStep"), 1);

    // Another run of the app: a new asset reads the kept flag; another name has none.
    StartEngine();
    step = HomeFlowSteps::Get("QuizStep");
    ASSERT_NE(step, nullptr);
    EXPECT_TRUE(step->IsTriggerOpened());
    step->stepName = "OtherStep";
    EXPECT_FALSE(step->IsTriggerOpened());
}

}  // namespace
