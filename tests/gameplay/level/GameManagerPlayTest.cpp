#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gameplay/GameplayWiring.h"
#include "analytics/Metricove.h"
#include "framework/events/GameConst.h"
#include "framework/kit/KitResource.h"
#include "ui_kit/frames/FrameBase.h"
#include "platform/engine/Templates.h"
#include "platform/ui/RectTransform.h"
#include "analytics/SessionPlayData.h"
#include "gameplay/GameplayTestSupport.h"
#include "gameplay/TempData.h"
#include "gameplay/level/AppsFlyerCompletedLevelEventPolicy.h"
#include "gameplay/play_area/Box.h"
#include "gameplay/play_area/BoxManager.h"
#include "gameplay/play_area/SlotManager.h"
#include "gameplay/play_area/WaitingAreaManager.h"
#include "ui_kit/frames/FrameManager.h"
#include "level_flow/outcome/OutcomePopups.h"
#include "level_flow/outcome/WinPopup.h"
#include "platform/bus/Bus.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "player_data/record/GameData.h"

namespace {

using platform::GameObject;

TEST(AppsFlyerCompletedLevelEventPolicyTest, SendsEveryEarlyLevelThenRoundNumbersUpToTheLast) {
    const std::vector<std::pair<int, bool>> cases{{0, false},   {1, true},     {199, true},   {200, true},
                                                  {201, false}, {1000, true},  {1050, false}, {1100, true},
                                                  {3000, true}, {3100, false}, {-5, false}};
    for (const auto& [level, sent] : cases)
        EXPECT_EQ(AppsFlyerCompletedLevelEventPolicy::ShouldSend(level), sent) << "level " << level;
}

// The play area of the level scene (two open box places of four, five waiting slots) with the level
// manager listening on the bus, and pieces linked to the index.
class GameManagerPlayTest : public ::testing::Test {
  protected:
    gameplay_test::ScopedGameplayWiring wiring;
    void SetUp() override {
        engine.Tick();
        SessionPlayData::Current().Reset();
        TempData::IsGameplayClicked = false;
        TempData::IsNightmareLevel = false;
        auto record = GameData::CreateGameData();
        record->level = 5;
        GameData::Install(std::move(record));

        const GameplayScene::PlayArea play = gameplay_test::BuildPlayArea();
        slots = play.slots;
        area = play.waitingArea;
        boxes = play.boxes;

        // Created last, as the scene does not promise any order: the bus priorities decide.
        {
            platform::ConstructionScope scope;
            gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
            gm->boxManager = boxes;
        }
        // Let the manager's own start run and skip its level load (a leaderboard load without a
        // leaderboard level in progress builds nothing): the test sets the level up itself.
        TempData::IsNightmareLevel = true;
        for (int i = 0; i < 3; ++i) engine.Tick();
        TempData::IsNightmareLevel = false;
        gm->currentLevel = 5;
        gm->realCurrentLevel = 5;
    }
    void TearDown() override { GameData::Install(nullptr); }

    RuviPart* Piece(RuviColor color) { return pieces.Add(*gm, color); }
    std::vector<RuviPart*> Pieces(RuviColor color, int n) { return pieces.Add(*gm, color, n); }
    // What the load sets for the play: the counts and the play area of maxBoxes boxes.
    void StartLevel(int maxBoxes) {
        gm->initialRuviCount = gm->countRuviRemain = pieces.Count();
        gm->maxBoxes = maxBoxes;
        slots->UnregisterAllSlots();
        area->Initialize();
        boxes->Initialize(gm, 2, maxBoxes);
        boxes->SpawnAllAtStart();
        boxes->SetBoxesVisible(true);
        area->SetWaitingContainerVisible(true);
        area->SetWaitingSlotsVisible(true);
    }
    static void Tap(RuviPart* part) { platform::Bus::Send(RuviClickedMessage{part}); }
    // Two blue boxes open and no box left to come: three blues fill one, which closes, and five
    // other colours fill the waiting area while it does.
    void FillTheWaitingAreaWhileABlueBoxCloses(bool checkProcessing) {
        std::vector<RuviPart*> blues = Pieces(RuviColor::Blue, 6);
        std::vector<RuviPart*> waiting;
        for (RuviColor c : {RuviColor::Pink, RuviColor::Green, RuviColor::Yellow, RuviColor::Purple, RuviColor::Orange})
            waiting.push_back(Piece(c));
        StartLevel(2);
        for (int i = 0; i < 3; ++i) Tap(blues[static_cast<size_t>(i)]);
        if (checkProcessing) {
            ASSERT_TRUE(boxes->IsProcessingBox());
        }
        for (RuviPart* p : waiting) Tap(p);
    }
    bool RunUntil(const std::function<bool()>& done, float most = 10.f) {
        for (int i = 0; i < static_cast<int>(most * 60.f) && !done(); ++i) engine.Tick();
        return done();
    }

    platform::Engine engine;
    GameManager* gm = nullptr;
    SlotManager* slots = nullptr;
    WaitingAreaManager* area = nullptr;
    BoxManager* boxes = nullptr;
    gameplay_test::LinkedPieces pieces;
};

TEST_F(GameManagerPlayTest, ALastPieceGoingStraightIntoABoxWinsWhateverTheSubscriptionOrder) {
    std::vector<RuviPart*> blues = Pieces(RuviColor::Blue, 6);
    StartLevel(2);
    ASSERT_TRUE(boxes->HasSpawnLastBox());
    // The slot manager subscribed first; the level manager subscribing again is the newest
    // listener of its priority, and must still see the tap before the fill it causes.
    platform::Bus::Subscribe<RuviClickedMessage>(gm);
    const int32_t heartsBefore = GameData::Instance()->Heart();

    for (size_t i = 0; i + 1 < blues.size(); ++i) Tap(blues[i]);
    EXPECT_FALSE(gm->IsGameOver());
    EXPECT_EQ(GameData::Instance()->Heart(), heartsBefore - 1) << "the first tap pays the attempt";
    EXPECT_EQ(Metricove::Data().GetLevelDataCountResult(5, PlayResult::lose), 1)
        << "a loss counted in advance";

    Tap(blues.back());
    EXPECT_TRUE(gm->IsGameOver()) << "the last piece's box fill wins";
    EXPECT_EQ(gm->CountRuviRemain(), 0);
    EXPECT_EQ(GameData::Instance()->Level(), 6);
    EXPECT_EQ(Metricove::Data().GetLevelDataCountResult(5, PlayResult::lose), 0) << "the win undid it";
    EXPECT_FALSE(gm->CanInteractWithGame());

    // The win popup waits for every box to close.
    auto shownWinPopup = [] { return FrameManager::Instance()->CheckShowingFrame<WinPopup>(); };
    EXPECT_EQ(shownWinPopup(), nullptr);
    EXPECT_TRUE(RunUntil([&] { return shownWinPopup() != nullptr; }));
    EXPECT_EQ(boxes->CloseCount(), 2);
    EXPECT_EQ(shownWinPopup()->RealLevel(), 5);
}

TEST_F(GameManagerPlayTest, ALastPieceBoxedBeforeTheLastBoxSpawnedDoesNotWin) {
    std::vector<RuviPart*> blues = Pieces(RuviColor::Blue, 3);
    StartLevel(2);
    gm->initialRuviCount = gm->countRuviRemain = 3;
    boxes->Initialize(gm, 2, 3);  // one more box is still to come
    boxes->SpawnAllAtStart();
    ASSERT_FALSE(boxes->HasSpawnLastBox());
    for (RuviPart* p : blues) Tap(p);
    EXPECT_FALSE(gm->IsGameOver());
}

TEST_F(GameManagerPlayTest, AFullWaitingAreaWhileABoxProcessesWaitsForTheProcessingToEnd) {
    // Two blue boxes open and no box left to come: the blue box that fills closes and nothing
    // takes the waiting pieces.
    FillTheWaitingAreaWhileABlueBoxCloses(/*checkProcessing=*/true);
    ASSERT_TRUE(area->IsAllWaitingSlotsFilled());

    EXPECT_FALSE(gm->IsGameOver()) << "not decided while a box may still free a slot";
    EXPECT_TRUE(gm->IsCheckingLose());
    EXPECT_FALSE(gm->CanInteractWithGame());

    ASSERT_TRUE(RunUntil([&] { return !boxes->IsProcessingBox() && gm->IsGameOver(); }));
    EXPECT_EQ(ContinuePopup::Instance(), nullptr) << "the continue popup comes 0.25 s later";
    ASSERT_TRUE(RunUntil([] { return ContinuePopup::Instance() != nullptr; }, 1.f));
    EXPECT_EQ(ContinuePopup::Instance()->Offer(), ReviveType::Clean) << "no box is left to come";
}

// A popup left open when the level ends.
class PlayTestOpenPopup : public FrameBase {};

TEST_F(GameManagerPlayTest, TheWinClosesOpenPopupsRaisesTheWinEventAndReleasesTheLoadedTemplate) {
    platform::Templates::Register(
        "PlayTestOpenPopup", [](GameObject& root) { root.AddComponent<PlayTestOpenPopup>(); },
        platform::Templates::TransformOf<platform::RectTransform>());
    PlayTestOpenPopup* open = FrameManager::Instance()->Push<PlayTestOpenPopup>();
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(open->gameObject().activeSelf());
    // The template came from a suffixed path, not "Levels/Level<id>".
    gm->loadedLevelPath = "Levels/Level5_PlayTest";
    KitResource::LoadInstance<GameObject>(gm->loadedLevelPath);
    KitResource::LoadInstance<GameObject>("Levels/Level5");
    ASSERT_TRUE(KitResource::IsCached(gm->loadedLevelPath));
    std::vector<LevelModeType> wins;
    platform::Delegate<LevelModeType> onWin([&](LevelModeType mode) { wins.push_back(mode); });
    GameConst::OnWinLevel.Add(onWin);

    std::vector<RuviPart*> blues = Pieces(RuviColor::Blue, 3);
    StartLevel(1);
    for (RuviPart* p : blues) Tap(p);
    GameConst::OnWinLevel.Remove(onWin);
    KitResource::Unload("Levels/Level5");

    ASSERT_TRUE(gm->IsGameOver());
    EXPECT_EQ(wins.size(), 1u) << "the game-wide win event, once";
    EXPECT_TRUE(RunUntil([&] { return !open->gameObject().activeSelf(); }, 1.f)) << "open popups are closed";
    EXPECT_FALSE(KitResource::IsCached(gm->loadedLevelPath)) << "the loaded template is released";
    EXPECT_EQ(GameData::Instance()->Level(), 6);
}

TEST_F(GameManagerPlayTest, AReviveAfterALossTheBoxesDecidedGivesTheInputBack) {
    // The loss decided once the closing box has finished, the waiting area still full: the wait
    // flag is still up when the continue popup revives.
    FillTheWaitingAreaWhileABlueBoxCloses(/*checkProcessing=*/false);
    ASSERT_TRUE(RunUntil([&] { return !boxes->IsProcessingBox() && gm->IsGameOver(); }));
    ASSERT_TRUE(gm->IsCheckingLose());

    // The AddBasket revive: OnRevive, then the revive box.
    gm->OnRevive();
    gm->UnlockNextBox(UnlockBoxType::Revive);
    EXPECT_FALSE(gm->IsGameOver());
    EXPECT_FALSE(gm->IsCheckingLose());
    EXPECT_TRUE(gm->CanInteractWithGame()) << "play goes on after the revive";
}

}  // namespace
