/*
 * Checks a level load from three sides: the order of its steps and the state a good load leaves,
 * the report and the way Home when a level cannot be loaded, and the key token count as a plain
 * calculation. The first fixture runs a default engine and collects step names through the static
 * GameManager::loadTrace. The failure fixture works on a copied resource folder: a test changes
 * the files, then calls Start for a new engine and manager, then LoadLevel. Both fixtures hook
 * static callbacks that capture them, so TearDown has to detach these.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "gameplay/GameplayWiring.h"
#include "ads/RuzIRE.h"
#include "boot/RecordingEntry.h"
#include "gameplay/GameplayTestSupport.h"
#include "gameplay/TempData.h"
#include "gameplay/level/GameManager.h"
#include "gameplay/level_data/LevelTemplates.h"
#include "gameplay/model/LevelRuviInfoHolder.h"
#include "gameplay/level/LevelExitGate.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "player_data/record/GameData.h"
#include "support/TempDir.h"

namespace {

class GameManagerLoadTest : public ::testing::Test {
  protected:
    gameplay_test::ScopedGameplayWiring wiring;
    void SetUp() override {
        engine = std::make_unique<platform::Engine>();
        LevelTemplates::Register();
        LevelExitGate::ResetForTests();
        RuzIRE::ClearSentEvents();
        TempData::IsNightmareLevel = false;
        GameData::Install(GameData::CreateGameData());
        manager = platform::GameObject::Create("GameManager")->AddComponent<GameManager>();
        // The step arrives as a string_view and is copied into a string, so the trace does not
        // depend on the caller's buffer.
        GameManager::loadTrace = [this](std::string_view step) { trace.emplace_back(step); };
    }
    void TearDown() override {
        // The callback captures this fixture and would outlive it if left in place.
        GameManager::loadTrace = nullptr;
        LevelExitGate::ResetForTests();
    }
    void LoadAt(int32_t level) {
        GameData::Instance()->level = level;
        // Cleared for each load, so the trace holds the steps of the latest one only.
        trace.clear();
        manager->LoadLevel();
    }
    // Sent events are cleared in SetUp but not in LoadAt, so the result spans all the loads of a
    // test. The rfind at position 0 is a prefix test.
    std::vector<std::string> StartEvents() const {
        std::vector<std::string> out;
        for (const auto& e : RuzIRE::SentFirebaseEvents())
            if (e.rfind("start_level_", 0) == 0) out.push_back(e);
        return out;
    }

    platform::ScopedLogCapture log;
    std::unique_ptr<platform::Engine> engine;
    GameManager* manager = nullptr;
    std::vector<std::string> trace;
};

TEST_F(GameManagerLoadTest, LoadRunsItsStepsInOrderAndBuildsThePlayedLevel) {
    // Both values are set away from their resting state, so that the zero and false checked below
    // prove that the load reset them.
    TempData::TotalRevive = 3;
    TempData::IsGameplayClicked = true;
    LoadAt(7);
    // The whole list is compared, so an added, dropped or moved step fails the test. Some of the
    // order carries meaning: progression_override precedes real_level because it can change the id
    // at a position, and the colour steps precede boxes, so a level that cannot be dealt stops
    // before a box is spawned.
    const std::vector<std::string> expected{"exit_gate",
                                            "start_hooks",
                                            "decorations",
                                            "start_event",
                                            "progression_override",
                                            "real_level",
                                            "analytics_start",
                                            "previous_template",
                                            "design_plan",
                                            "template",
                                            "level_container",
                                            "holder_init",
                                            "random_pool",
                                            "index",
                                            "inner_layers",
                                            "counters",
                                            "waiting_area",
                                            "boxes",
                                            "keys",
                                            "hud",
                                            "zoom_limit",
                                            "intro"};
    EXPECT_EQ(trace, expected);

    auto* holder = manager->CurrentLevelHolder();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(manager->CurrentLevel(), 7);
    EXPECT_EQ(manager->RealCurrentLevel(), TempData::GetRealLevelByOrder(7, true));
    EXPECT_EQ(manager->CurrentPlan().PrefabPath,
              "Levels/Level" + std::to_string(manager->RealCurrentLevel()));
    // Nothing has been played yet, so the initial count and the remaining count both equal the
    // holder's total.
    EXPECT_EQ(manager->InitialRuviCount(), holder->totalRuviPartCount);
    EXPECT_EQ(manager->CountRuviRemain(), holder->totalRuviPartCount);
    // One box for every three pieces: a level of 12 pieces gives 4 boxes.
    EXPECT_EQ(manager->maxBoxes, holder->totalRuviPartCount / 3);
    EXPECT_EQ(manager->GetTargetLevel(), &holder->transform());
    EXPECT_EQ(manager->GetTargetModel(), holder->transform().GetChild(0));
    EXPECT_NE(manager->GetAlgorithmBoxGen(), LevelPacing::Unset);
    EXPECT_EQ(TempData::TotalRevive, 0);
    EXPECT_FALSE(TempData::IsGameplayClicked);
    EXPECT_TRUE(manager->IsAnimatingStartLevel());
    EXPECT_FALSE(manager->GetAllPartInfos().empty());

    // A second load replaces the template instead of stacking another.
    platform::Ref<LevelRuviInfoHolder> first = holder;
    LoadAt(8);
    // The old template need not be gone when LoadLevel returns, so a frame runs before the Ref is
    // checked.
    engine->RunFrames(1);
    EXPECT_FALSE(first);
    EXPECT_NE(manager->CurrentLevelHolder(), nullptr);
    EXPECT_EQ(manager->CurrentLevel(), 8);
}

TEST_F(GameManagerLoadTest, TheIntroEndsWithInputBack) {
    LoadAt(2);
    ASSERT_TRUE(manager->IsAnimatingStartLevel()) << "the load starts the intro";
    EXPECT_FALSE(manager->CanInteractWithGame()) << "no input while the intro plays";
    // The limit of 1800 (60 * 30) keeps an intro that never ends from hanging the test. The check
    // that follows tells a finished intro from a limit reached.
    engine->RunUntil([this] { return !manager->IsAnimatingStartLevel(); }, 60 * 30);
    EXPECT_FALSE(manager->IsAnimatingStartLevel());
    EXPECT_TRUE(manager->CanInteractWithGame());
}

TEST_F(GameManagerLoadTest, StartEventOnlyUpToLevelFifty) {
    // 50 is the last level with an event and 51 the first without. The number is padded to three
    // digits, so 7 gives start_level_007.
    for (int32_t level : {7, 50, 51, 120}) LoadAt(level);
    EXPECT_EQ(StartEvents(), (std::vector<std::string>{"start_level_007", "start_level_050"}));
}

// Pending work that lasts until a later frame: HasWork stays true until Run has been resumed once,
// which gives the exit gate something to wait for.
class HoldingInterceptor : public ILevelExitInterceptor {
  public:
    bool work = true;
    bool HasWork() override { return work; }
    bool IsWaitingForUser() override { return false; }
    platform::Routine Run() override {
        // Suspending here keeps the work from finishing inside the LoadLevel call, so the test can
        // look at the deferred state.
        co_await platform::WaitForNextFrame{};
        work = false;
    }
};

TEST_F(GameManagerLoadTest, ExitGateDefersTheWholeLoadUntilItsWorkIsDone) {
    HoldingInterceptor holding;
    LevelExitGate::Register(&holding);
    LoadAt(7);
    // Only the gate's own step has run: no start event, no analytics and no template yet.
    EXPECT_EQ(trace, std::vector<std::string>{"exit_gate"});
    EXPECT_EQ(manager->CurrentLevelHolder(), nullptr);
    // The load goes on by itself once the work is done; LoadLevel is not called a second time.
    engine->RunUntil([this] { return manager->CurrentLevelHolder() != nullptr; }, 10);
    EXPECT_NE(manager->CurrentLevelHolder(), nullptr);
    // The interceptor is a local registered by address, so it has to leave the gate before it goes
    // out of scope.
    LevelExitGate::Unregister(&holding);
}

// A resource folder with the shipped configuration and the first three shipped levels, which a
// test breaks as it needs; the entry component records the scene changes instead of making them.
class GameManagerLoadFailureTest : public ::testing::Test {
  protected:
    // Makes no engine, since each test first changes the files and then calls Start. Tests work on
    // copies, so the shipped files stay as they are.
    void SetUp() override {
        namespace fs = std::filesystem;
        const fs::path shipped = TANGLORY_RESOURCE_DIR;
        for (const char* folder : {"Configs", "RemoteConfig"})
            fs::copy(shipped / folder, resources.path() / folder, fs::copy_options::recursive);
        // Unlike the recursive folder copy above, copy_file does not create the folder it writes
        // to.
        fs::create_directories(resources.path() / "Levels");
        for (int id = 1; id <= 3; ++id) fs::copy_file(shipped / "Levels" / LevelFile(id), LevelPath(id));
        GameManager::OnLevelLoadFailed.Add(onFailed);
    }
    void TearDown() override {
        GameManager::OnLevelLoadFailed.Remove(onFailed);
        GameManager::lastLevelLoadFailure.clear();
        LevelExitGate::ResetForTests();
        GameData::Install(nullptr);
        engine.reset();
    }
    static std::string LevelFile(int id) { return "Level" + std::to_string(id) + ".json"; }
    std::filesystem::path LevelPath(int id) const { return resources.path() / "Levels" / LevelFile(id); }
    // A missing file gives an empty string, not an error.
    std::string ReadLevel(int id) const {
        std::ifstream in(LevelPath(id));
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The temporary stream replaces the old contents and is closed at the end of the statement, so
    // the text is on disk before the engine reads it.
    void WriteLevel(int id, const std::string& text) const { std::ofstream(LevelPath(id)) << text; }

    // The engine on the folder, the player at `level`, a level manager that has not loaded yet.
    void Start(int32_t level) {
        // A test may call Start several times. The previous engine is gone before the next is
        // built, and entry and manager are then pointed at the new engine's objects.
        engine.reset();
        platform::EngineOptions options;
        options.dataDir = data.path();
        options.resourceDir = resources.path();
        engine = std::make_unique<platform::Engine>(options);
        LevelTemplates::Register();
        LevelExitGate::ResetForTests();
        TempData::IsNightmareLevel = false;
        GameData::Install(GameData::CreateGameData());
        GameData::Instance()->level = level;
        entry = platform::GameObject::Create("Entry")->AddComponent<test::RecordingEntry>();
        manager = platform::GameObject::Create("GameManager")->AddComponent<GameManager>();
        engine->Tick();
    }
    // The error lines that begin with the path.
    std::vector<std::string> ErrorsAt(const std::string& path) {
        std::vector<std::string> out;
        // The colon after the path is part of the match, so Levels/Level1 does not also pick up
        // the lines of Levels/Level10.
        for (const auto& e : log->Entries())
            if (e.type == platform::LogType::Error && e.message.rfind(path + ": ", 0) == 0)
                out.push_back(e.message);
        return out;
    }
    // Reported once, as the error line says, and on the way Home with nothing left to play.
    void ExpectReported(const std::string& path, const std::string& reasonPart, const std::string& name) {
        // Leaves the helper when the count is wrong, before front() could be called on an empty
        // vector.
        ASSERT_EQ(failures.size(), 1u) << name;
        const std::string& failure = failures.front();
        EXPECT_EQ(failure.rfind(path + ": ", 0), 0u) << name << ": " << failure;
        EXPECT_NE(failure.find(reasonPart), std::string::npos) << name << ": " << failure;
        // Comparing with a one-element list proves two things: the error was logged once, and its
        // text equals the one the event carried.
        EXPECT_EQ(ErrorsAt(path), std::vector<std::string>{failure}) << name;
        EXPECT_EQ(GameManager::lastLevelLoadFailure, failure) << name;
        EXPECT_EQ(entry->changes, std::vector<std::string>{"Home (transition)"}) << name;
        EXPECT_EQ(manager->CurrentLevelHolder(), nullptr) << name;
        EXPECT_FALSE(manager->IsAnimatingStartLevel()) << name << ": no intro";
        EXPECT_FALSE(manager->CanInteractWithGame()) << name;
    }

    // Both folders are declared before the engine that uses them, so they are destroyed after it.
    test::TempDir resources;
    test::TempDir data;
    platform::ScopedLogCapture log;
    std::unique_ptr<platform::Engine> engine;
    test::RecordingEntry* entry = nullptr;
    GameManager* manager = nullptr;
    std::vector<std::string> failures;
    platform::Delegate<const std::string&> onFailed{[this](const std::string& f) { failures.push_back(f); }};
};

TEST_F(GameManagerLoadFailureTest, ALevelThatCannotBeBuiltIsReportedAndGoesHome) {
    std::string error;
    std::optional<LevelTemplateData> level = LevelTemplates::Parse(ReadLevel(1), error);
    ASSERT_TRUE(level) << error;
    // A random inner layer with an empty colour pool: built, but the index cannot deal it.
    level->randomColorEntries.clear();
    // The three fields are kept in step: one layer, one type and one fixed colour, which is None
    // as the layer is Random.
    level->pieces[0].totalInnerCount = 1;
    level->pieces[0].innerColorTypes = {InnerColorType::Random};
    level->pieces[0].innerFixedColors = {RuviColor::None};
    // Read before the loop, which removes and rewrites this file.
    const std::string shipped = ReadLevel(1);
    struct Case {
        const char* name;
        std::string text;  // empty: no file
        const char* reasonPart;
    };
    // Each case fails at a later stage than a plain read or for another reason: half a file is not
    // JSON, no file at all, valid JSON without a holder, and a complete level whose colours cannot
    // be dealt.
    const std::vector<Case> cases{
        {"truncated", shipped.substr(0, shipped.size() / 2), "not JSON"},
        {"missing", "", "no level file"},
        {"not a level", R"({"format": 1})", "missing \"holder\""},
        {"pool short", LevelTemplates::Write(*level), "dealt no colour"},
    };
    for (const Case& c : cases) {
        // Takes away what the last case wrote. After the missing case there is nothing to remove,
        // which std::filesystem::remove answers with false and not with an error.
        std::filesystem::remove(LevelPath(1));
        if (!c.text.empty()) WriteLevel(1, c.text);
        // Failures and log lines are counted per case, so both start empty; the recorded scene
        // changes start anew with the entry that Start creates.
        failures.clear();
        log->Clear();
        Start(1);
        manager->LoadLevel();
        ExpectReported("Levels/Level1", c.reasonPart, c.name);
        // The scene change takes the manager away; a later frame raises nothing more.
        engine->RunFrames(3);
        EXPECT_EQ(failures.size(), 1u) << c.name;
    }
}

TEST_F(GameManagerLoadFailureTest, NoLevelBelowOneIsLoaded) {
    // An order whose second position names no level id (a key of the wrong type reads as 0).
    std::ofstream(resources.path() / "Configs" / "GeneralConfig.json")
        << R"({"levels": [{"id": 1, "levelModeType": 0}],
              "levelOrder": [{"index": 1, "levelId": 1}, {"index": 2, "levelId": "two"}]})";
    // Comes after the file is written, so the new engine starts on the changed order.
    Start(2);
    manager->LoadLevel();
    // The path carries the id that was read, 0, while the reason names the order position, 2. It
    // differs from the reason given for an absent file.
    ExpectReported("Levels/Level0", "no level id for order position 2", "level 0");
}

TEST_F(GameManagerLoadFailureTest, AGoodLevelRaisesNothing) {
    // Level 2 is an untouched copy, so this is the counterpart to the failing cases: the same
    // setup leaves the event, the stored failure and the entry silent.
    Start(2);
    manager->LoadLevel();
    EXPECT_NE(manager->CurrentLevelHolder(), nullptr);
    EXPECT_TRUE(failures.empty());
    EXPECT_TRUE(GameManager::lastLevelLoadFailure.empty());
    EXPECT_TRUE(entry->changes.empty());
}

TEST(GameManagerKeyTokens, NearestIntegerOfPiecesOverTwentyFive) {
    struct Case {
        int32_t pieces;
        int32_t keys;
    };
    // The pairs sit on both sides of the rounding points: 12 / 25 = 0.48 gives 0 and 13 / 25 =
    // 0.52 gives 1; 62 / 25 = 2.48 gives 2 and 63 / 25 = 2.52 gives 3. A whole number over 25
    // never lands on an exact half, so there is no tie to settle.
    for (const Case c : {Case{12, 0}, Case{13, 1}, Case{50, 2}, Case{62, 2}, Case{63, 3}}) {
        EXPECT_EQ(GameManager::KeyTokenCount(c.pieces, false), c.keys) << c.pieces;
        // The flag doubles the rounded count, not the pieces: 13 pieces give 2 * 1 = 2, where
        // rounding 26 / 25 would give 1.
        EXPECT_EQ(GameManager::KeyTokenCount(c.pieces, true), 2 * c.keys) << c.pieces;
    }
}

}  // namespace
