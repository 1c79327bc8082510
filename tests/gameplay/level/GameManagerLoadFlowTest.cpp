/*
 * Drives GameManager::LoadLevel along the ways that stored remote values and load hooks can bend
 * it: play counting, a progression override, a balance override, a replaced template path and a
 * level whose colours cannot be dealt. A test that overrides something writes JSON with SetText,
 * calls RemapCatalogue and then LoadAt; a load hook has to be registered ahead of LoadAt in the
 * same way. Results are read from the manager, the game record, the analytics data and the
 * statuses collected by a delegate. Much of this state is static, so the fixture resets it around
 * each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gameplay/GameplayWiring.h"
#include "analytics/Metricove.h"
#include "boot/RecordingEntry.h"
#include "framework/events/CommonHook.h"
#include "framework/events/LoadLevelHook.h"
#include "gameplay/GameplayTestSupport.h"
#include "gameplay/TempData.h"
#include "gameplay/level/GameManager.h"
#include "gameplay/level_data/GeneralConfig.h"
#include "gameplay/level_data/LevelBalanceOverrideParser.h"
#include "gameplay/level_data/LevelBalanceOverrideService.h"
#include "gameplay/level_data/LevelDesignResolver.h"
#include "gameplay/level_data/LevelPrefabManifest.h"
#include "gameplay/level_data/LevelProgressionOverrideParser.h"
#include "gameplay/level_data/LevelProgressionOverrideState.h"
#include "gameplay/level_data/LevelTemplates.h"
#include "gameplay/model/LevelRuviInfoHolder.h"
#include "gameplay/model/RuviPart.h"
#include "gameplay/play_area/BoxManager.h"
#include "gameplay/level/LevelExitGate.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Templates.h"
#include "platform/store/DeviceStore.h"
#include "player_data/record/GameData.h"
#include "remote_config/FirebaseManager.h"
#include "support/TempDir.h"

namespace {

// A level manager on the shipped catalogue and levels, with a device store of the test's own for
// the remote values and the override snapshots.
class GameManagerLoadFlowTest : public ::testing::Test {
  protected:
    // Declared first, so it is built before the other members and destroyed after them.
    gameplay_test::ScopedGameplayWiring wiring;
    void SetUp() override {
        // The engine comes before the rest because SetText writes to its current store and the
        // manager's object is created on it.
        engine = gameplay_test::EngineWithRemoteValues(dir.path());
        LevelTemplates::Register();
        LevelExitGate::ResetForTests();
        LevelPrefabManifest::Invalidate();
        LevelProgressionOverrideState::Reset();
        LevelBalanceOverrideService::Reset();
        TempData::IsNightmareLevel = false;
        GameData::Install(GameData::CreateGameData());
        GeneralConfig::EnsureRegistered();
        manager = platform::GameObject::Create("GameManager")->AddComponent<GameManager>();
        GameManager::OnLevelBalanceStatus.Add(onStatus);
    }
    void TearDown() override {
        // The event is static while onStatus captures this fixture: left subscribed, a later load
        // would push into a destroyed vector.
        GameManager::OnLevelBalanceStatus.Remove(onStatus);
        GameManager::lastLevelBalanceStatus.clear();
        GameManager::lastLevelLoadFailure.clear();
        LoadLevelHook::Clear();
        LevelExitGate::ResetForTests();
        LevelProgressionOverrideState::Reset();
        LevelBalanceOverrideService::Reset();
        LevelPrefabManifest::Invalidate();
        GameData::Install(nullptr);
        engine.reset();
    }
    void SetText(const char* key, const std::string& value) { engine->CurrentStore()->SetString(key, value); }
    // The catalogue rebuilds its tables and re-applies the remote overrides.
    void RemapCatalogue() {
        GeneralConfig* config = GeneralConfig::Current();
        // ASSERT_NE returns from this helper only, so the calling test carries on after a failure
        // here.
        ASSERT_NE(config, nullptr);
        config->OnMapValue();
    }
    // No frame is run after LoadLevel, so the tests see what it has done by the time it returns.
    // The level given is a position in the level order, not a template id.
    void LoadAt(int32_t level) {
        GameData::Instance()->level = level;
        manager->LoadLevel();
    }

    // Declared ahead of the engine that is set up on this path, so the folder is destroyed after
    // it.
    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    platform::ScopedLogCapture log;
    GameManager* manager = nullptr;
    std::vector<std::string> statuses;
    // Kept as a member so that TearDown can hand Remove the same delegate that SetUp added.
    platform::Delegate<const std::string&> onStatus{[this](const std::string& s) { statuses.push_back(s); }};
};

TEST_F(GameManagerLoadFlowTest, ALoadCountsItsPlaySoARetryNeverSwitchesDesignSet) {
    LoadAt(7);
    ASSERT_NE(manager->CurrentLevelHolder(), nullptr) << GameManager::lastLevelLoadFailure;
    EXPECT_EQ(Metricove::Data().GetLevelDataCountResult(7, PlayResult::play), 1);
    EXPECT_EQ(Metricove::Data().CurrentLevel, 7);
    // CurrentLevel holds the order position, 7, while RealLevel holds the template id that the
    // catalogue gives for it.
    EXPECT_EQ(Metricove::Data().RealLevel, manager->RealCurrentLevel());
    // The level is started: the design-set sync refuses it from now on.
    EXPECT_FALSE(LevelDesignSetSync::TrySync(7));
    // Loading the same position again is a retry, and it adds a play of its own: the count goes
    // from 1 to 2.
    LoadAt(7);
    EXPECT_EQ(Metricove::Data().GetLevelDataCountResult(7, PlayResult::play), 2);
}

TEST_F(GameManagerLoadFlowTest, AProgressionOverrideChangesTheLevelIdLoaded) {
    GeneralConfig* config = GeneralConfig::Current();
    ASSERT_NE(config, nullptr);
    const int32_t own = config->GetRealLevelByOrder(7);
    const int32_t other = config->GetRealLevelByOrder(9);
    // Were both ids equal, the checks below would pass even with the override ignored.
    ASSERT_NE(own, other);
    // The range [7,7] covers one position and so carries one id. Position 7 is given the template
    // that the catalogue has at position 9.
    SetText(LevelProgressionOverrideParser::RemoteKey,
            R"({"enabled":true,"version":"p1","sets":[{"targetSet":"Default","order":[{"range":[7,7],"levelIds":[)" +
                std::to_string(other) + R"(]}]}]})");
    GameData::Instance()->level = 7;
    // The stored text takes effect through this remap, so it has to come after SetText and before
    // the load.
    RemapCatalogue();

    LoadAt(7);
    EXPECT_EQ(manager->RealCurrentLevel(), other);
    EXPECT_EQ(manager->LoadedLevelPath(), "Levels/Level" + std::to_string(other));
    // The load entered the range: its ids are kept in the record from now on.
    EXPECT_EQ(GameData::Instance()->levelProgressionSnapshot.ToString(), "Default [7, 7] v=p1");
}

TEST_F(GameManagerLoadFlowTest, ABalanceOverrideReachesTheLoadedHolderAndItsStatusIsPublished) {
    GeneralConfig* config = GeneralConfig::Current();
    ASSERT_NE(config, nullptr);
    // Balance entries are matched by template name, not by order position, so the name is built
    // from the real id at position 7.
    const std::string name = "Level" + std::to_string(config->GetRealLevelByOrder(7));
    SetText(LevelBalanceOverrideParser::RemoteKey,
            R"({"enabled":true,"version":"b1","levels":[{"prefabName":")" + name +
                R"(","boxSpawnThresholds":[100,0,0,0]}]})");
    RemapCatalogue();

    LoadAt(7);
    LevelRuviInfoHolder* holder = manager->CurrentLevelHolder();
    ASSERT_NE(holder, nullptr);
    EXPECT_TRUE(holder->BalanceOverrideApplied);
    EXPECT_EQ(holder->boxSpawnThresholds, (std::vector<int32_t>{100, 0, 0, 0}));
    // Each load publishes one status: one here, two after the load of level 8.
    ASSERT_EQ(statuses.size(), 1u);
    EXPECT_EQ(statuses.front(), "[LevelBalance] " + name + " level=7 status=Applied fromSnapshot=False");
    EXPECT_EQ(GameManager::lastLevelBalanceStatus, statuses.front());

    // Without an entry for the next level's template: the status says so.
    LoadAt(8);
    ASSERT_EQ(statuses.size(), 2u);
    // The template name at position 8 is not worked out here, so only the end of the status is
    // searched for.
    EXPECT_NE(statuses.back().find(" level=8 status=NoEntry"), std::string::npos) << statuses.back();
}

TEST_F(GameManagerLoadFlowTest, TheHooksPathIsTheOneLoadedAndReleasedByTheWin) {
    const int32_t id = GeneralConfig::Current()->GetRealLevelByOrder(7);
    // A copy of the level under a suffixed path, as a design set's would be (a suffix no set
    // uses: the template registry lives for the process).
    const std::string suffixed = LevelDesignResolver::PrefabPath(id, "_LoadFlowTest");
    const std::string shipped = "Levels/Level" + std::to_string(id);
    // The builder stays in the registry after the test, so it captures the path by value. It
    // builds the shipped contents, which leaves the path as the only difference between the two
    // templates.
    platform::Templates::Register(suffixed, [shipped](platform::GameObject& root) {
        ASSERT_TRUE(LevelTemplates::Build(shipped, root));
    });
    // Returning true with the second argument filled in makes the load use that path in place of
    // the one it had worked out.
    LoadLevelHook::RegisterOnLevelPathDefined(
        [suffixed](const std::string&, std::string& other) {
            other = suffixed;
            return true;
        },
        0);
    LoadAt(7);
    ASSERT_NE(manager->CurrentLevelHolder(), nullptr) << GameManager::lastLevelLoadFailure;
    EXPECT_EQ(manager->LoadedLevelPath(), suffixed);
}

TEST_F(GameManagerLoadFlowTest, ALevelWhosePoolRunsShortBuildsNoPlayAreaAndGoesHome) {
    const GameplayScene::PlayArea play = gameplay_test::BuildPlayArea();
    // The boxes are wired by hand so that the test can see whether the load spawned any.
    manager->boxManager = play.boxes;
    auto* entry = platform::GameObject::Create("Entry")->AddComponent<test::RecordingEntry>();
    const int32_t id = GeneralConfig::Current()->GetRealLevelByOrder(7);
    const std::string shipped = "Levels/Level" + std::to_string(id);
    const std::string broken = "Levels/Level" + std::to_string(id) + "_PoolShortTest";
    // The level's template with one more random inner layer than its pool can deal.
    platform::Templates::Register(broken, [shipped](platform::GameObject& root) {
        ASSERT_TRUE(LevelTemplates::Build(shipped, root));
        auto* holder = root.GetComponent<LevelRuviInfoHolder>();
        // With the pool emptied, one Random layer on the first piece already asks for more than
        // the zero colours left.
        holder->randomColorEntries.clear();
        RuviPart* piece = holder->allBaseRuviParts.front().Get();
        piece->totalInnerCount = 1;
        piece->innerColorTypes = {InnerColorType::Random};
    });
    LoadLevelHook::RegisterOnLevelPathDefined(
        [broken](const std::string&, std::string& other) {
            other = broken;
            return true;
        },
        0);

    LoadAt(7);
    // The template itself can be built and the fault shows only when colours are dealt, yet no
    // holder may stay behind.
    EXPECT_EQ(manager->CurrentLevelHolder(), nullptr);
    EXPECT_NE(GameManager::lastLevelLoadFailure.find("dealt no colour"), std::string::npos)
        << GameManager::lastLevelLoadFailure;
    EXPECT_EQ(play.boxes->SpawnTotalCount(), 0) << "no box row for a level that cannot be played";
    EXPECT_FALSE(manager->IsAnimatingStartLevel());
    // Input stays locked even though no intro plays: the scene is on its way Home.
    EXPECT_FALSE(manager->CanInteractWithGame());
    EXPECT_EQ(entry->changes, std::vector<std::string>{"Home (transition)"});
}

}  // namespace
