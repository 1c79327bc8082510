// The paint brush run on the play area as the level scene builds it: the commit and its order, the
// lock and the freeze on every way the run ends, the wait for processing boxes and the new plan,
// the repaint timed by the brush sweep, the check and the hint situation.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gameplay/GameplayWiring.h"
#include "gameplay/GameplayTestSupport.h"
#include "gameplay/TempData.h"
#include "gameplay/level/GameManager.h"
#include "gameplay/model/RuviPart.h"
#include "gameplay/model/RuviPartInfo.h"
#include "gameplay/play_area/Box.h"
#include "gameplay/play_area/BoxManager.h"
#include "gameplay/play_area/Slot.h"
#include "gameplay/play_area/SlotManager.h"
#include "gameplay/play_area/WaitingAreaManager.h"
#include "level_flow/boosters/BoosterManager.h"
#include "level_flow/boosters/PaintBrushSweep.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "player_data/record/GameData.h"

namespace {

using platform::GameObject;

constexpr RuviColor Red = RuviColor::Crimson;
constexpr RuviColor Blue = RuviColor::Blue;
constexpr RuviColor Green = RuviColor::Green;
constexpr RuviColor Yellow = RuviColor::Yellow;

// One level scene per object: each case of a table gets its own engine.
struct Level {
    gameplay_test::ScopedGameplayWiring wiring;
    Level() {
        engine.Tick();
        platform::Random::InitState(11);
        auto record = GameData::CreateGameData();
        record->level = 12;
        GameData::Install(std::move(record));
        gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
        const GameplayScene::PlayArea play = gameplay_test::BuildPlayArea();
        slots = play.slots;
        area = play.waitingArea;
        boxes = play.boxes;
        gm->boxManager = boxes;
        boosters = GameObject::Create("Boosters")->AddComponent<BoosterManager>();
    }
    ~Level() {
        TempData::IsGameplayClicked = false;
        GameData::Install(nullptr);
    }

    // Two open boxes of the given colours (slots registered), the waiting area of five slots.
    void StartLevel(RuviColor first, RuviColor second, int maxBoxes = 6) {
        slots->UnregisterAllSlots();
        area->Initialize();
        boxes->Initialize(gm, 2, maxBoxes);
        boxes->SpawnAllAtStart();
        RunSeconds(1.f);  // the boxes fly in and register their slots
        ASSERT_EQ(boxes->ActiveBoxes().size(), 2u);
        // The colours the case wants (a board without enough pieces gets colourless boxes).
        BoxAt(0)->Recolor(first);
        BoxAt(1)->Recolor(second);
        ASSERT_EQ(boxes->GetOpenBoxes().size(), 2u);
    }
    // A piece of the colour placed straight into the waiting slot (as a tap would leave it).
    RuviPart* Wait(int slot, RuviColor color) {
        RuviPart* part = pieces.Add(*gm, color);
        Slot* waiting = area->waitingSlots[static_cast<size_t>(slot)].Get();
        slots->UnregisterSlots(std::vector<Slot*>{waiting});
        waiting->Fill(part, false);
        return part;
    }
    // The usual board: 3 blue and 1 red exposed, boxes red and yellow, a green piece waiting.
    void UsualBoard() {
        pieces.Add(*gm, Blue, 3);
        red = pieces.Add(*gm, Red);
        StartLevel(Red, Yellow);
        green = Wait(0, Green);
        RunSeconds(0.5f);  // the ring's fill animation
    }
    void Use() {
        boosters->isLockByUsingBooster = true;  // as the dispatch does before the run
        boosters->UseBoosterPaintBrush();
    }
    RuviColor NodeColor(RuviPart* part) const {
        RuviPartInfo* info = nullptr;
        return gm->TryGetInfoByPart(part, info) ? info->Color() : RuviColor::None;
    }
    bool Settled() const { return !boosters->isLockByUsingBooster && !boosters->IsPaintBrushFreezingRefill; }

    void RunSeconds(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.f + 0.5f); ++i) engine.Tick();
    }
    float RunUntil(const std::function<bool()>& done, float most = 10.f) {
        const float start = platform::Time::time();
        for (int i = 0; i < static_cast<int>(most * 60.f) && !done(); ++i) engine.Tick();
        EXPECT_TRUE(done()) << "condition not reached";
        return platform::Time::time() - start;
    }
    Box* BoxAt(int i) const { return boxes->ActiveBoxes()[static_cast<size_t>(i)].Get(); }
    Slot* Waiting(int i) const { return area->waitingSlots[static_cast<size_t>(i)].Get(); }

    platform::Engine engine;
    GameManager* gm = nullptr;
    SlotManager* slots = nullptr;
    WaitingAreaManager* area = nullptr;
    BoxManager* boxes = nullptr;
    BoosterManager* boosters = nullptr;
    gameplay_test::LinkedPieces pieces;
    RuviPart* red = nullptr;
    RuviPart* green = nullptr;
};

using Step = std::function<void(Level&)>;

// One level for a test that needs only one.
class PaintBrushLevelTest : public ::testing::Test, public Level {};

TEST_F(PaintBrushLevelTest, CommitRepaintsTheBoardThenReleasesTheFreezeThenSetsTheEasyBoxes) {
    UsualBoard();
    Use();
    // No sweep in this level: the plan is fresh, so the run commits in the frame it starts.
    EXPECT_TRUE(Settled());

    EXPECT_EQ(NodeColor(red), Blue);
    EXPECT_EQ(red->CurrentColor(), Blue);
    EXPECT_EQ(NodeColor(green), Blue);
    EXPECT_EQ(BoxAt(0)->BoxColor(), Blue);
    EXPECT_EQ(BoxAt(1)->BoxColor(), Blue);
    // Released after the commit: the now blue waiting piece moved into a (now blue) box.
    EXPECT_FALSE(Waiting(0)->IsFilled);
    bool boxed = false;
    for (int b = 0; b < 2; ++b)
        for (auto& slot : BoxAt(b)->slots) boxed = boxed || slot->CurrentPart.Get() == green;
    EXPECT_TRUE(boxed);
    EXPECT_EQ(boxes->PaintBrushEasyCount(), 2);
    EXPECT_EQ(boosters->LastBoosterDebugInfo,
              "PaintBrush: Blue | outer 1, queue 1, box 2 (0 ruvi), bù 0 [Crimson,Green,Yellow] | easy box 2");
}

TEST(PaintBrushRunTest, LockAndFreezeAreClearedOnEveryWayTheRunEnds) {
    struct Case {
        const char* name;
        // Makes the board and starts the run; answers what ends it early (empty: nothing).
        Step start;
        Step interrupt;
        const char* info;  // LastBoosterDebugInfo afterwards; null: not checked
        bool repainted;
    };
    auto processing = [](Level& t) {
        t.UsualBoard();
        ASSERT_TRUE(t.boxes->UnlockNext(UnlockBoxType::Normal));  // a box arriving: the run waits
        t.Use();
        t.RunSeconds(0.1f);
        ASSERT_TRUE(t.boosters->isLockByUsingBooster);
        ASSERT_TRUE(t.boosters->IsPaintBrushFreezingRefill);
    };
    const std::vector<Case> cases = {
        {"committed", [](Level& t) { t.UsualBoard(); t.Use(); }, {}, nullptr, true},
        {"nothing to paint",
         [](Level& t) {
             t.StartLevel(Red, Yellow);
             t.Wait(0, Green);
             t.Use();
         },
         {}, "PaintBrush: không còn ruvi ở layer ngoài cùng", false},
        {"reset by a level load while waiting", processing, [](Level& t) { t.boosters->Reset(); },
         nullptr, false},
        {"manager deactivated while waiting", processing,
         [](Level& t) { t.boosters->gameObject().SetActive(false); }, nullptr, false},
        {"manager inactive at the start",
         [](Level& t) {
             t.UsualBoard();
             t.boosters->SetEnabled(false);
             t.Use();
         },
         {}, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Level t;
        c.start(t);
        if (c.interrupt) c.interrupt(t);
        t.RunSeconds(1.f);
        EXPECT_TRUE(t.Settled());
        if (c.info) {
            EXPECT_EQ(t.boosters->LastBoosterDebugInfo, c.info);
        }
        if (t.red) {
            EXPECT_EQ(t.NodeColor(t.red) == Blue, c.repainted);
        }
    }
}

TEST(PaintBrushRunTest, ProcessingBoxesAreAwaitedThenTheBoardIsPlannedAgain) {
    struct Case {
        float timeout;
        bool committedWhileProcessing;
    };
    for (const Case& c : {Case{5.f, false}, Case{0.2f, true}}) {
        SCOPED_TRACE(c.timeout);
        Level t;
        t.UsualBoard();
        t.boosters->paintBrushBoxWaitTimeout = c.timeout;
        ASSERT_TRUE(t.boxes->UnlockNext(UnlockBoxType::Normal));
        t.Use();
        // The board moves during the wait: a red piece shows that the first plan did not know.
        RuviPart* late = t.pieces.Add(*t.gm, Red);
        t.engine.Tick();
        EXPECT_TRUE(t.boosters->isLockByUsingBooster);
        EXPECT_EQ(t.NodeColor(t.red), Red) << "nothing is repainted while boxes are processing";

        bool processingAtCommit = false;
        const float took = t.RunUntil([&] {
            processingAtCommit = t.boxes->IsProcessingBox();
            return !t.boosters->isLockByUsingBooster;
        });
        EXPECT_EQ(processingAtCommit, c.committedWhileProcessing);
        EXPECT_LE(took, c.timeout + 0.05f);
        EXPECT_EQ(t.NodeColor(t.red), Blue);
        EXPECT_EQ(t.NodeColor(late), Blue) << "the commit used a new plan";
        EXPECT_FALSE(t.boosters->IsPaintBrushFreezingRefill);
    }
}

TEST_F(PaintBrushLevelTest, TheSweepShowsEachChangeBeforeTheCommitMakesIt) {
    // The level's cameras and the booster container the brush is made under.
    auto* container = GameObject::Create("AnimBooster");
    gm->animBoosterContainer = &container->transform();
    auto* brushModel = GameObject::Create("PaintBrush", &container->transform());
    auto* orthoObject = GameObject::Create("OrthoCamera");
    orthoObject->transform().SetPosition({0, 0, -10});
    auto* ortho = orthoObject->AddComponent<platform::Camera>();
    ortho->SetOrthographic(true);
    gm->orthoCam = ortho;
    auto* mainObject = GameObject::Create("MainCamera");
    mainObject->SetTag("MainCamera");
    mainObject->transform().SetPosition({0, 0, -10});
    mainObject->AddComponent<platform::Camera>();

    UsualBoard();
    Use();
    PaintBrushSweep* sweep = boosters->paintBrushSweep.Get();
    ASSERT_NE(sweep, nullptr);
    EXPECT_EQ(sweep->gameObject().name(), "PaintBrushSweep");
    EXPECT_EQ(sweep->transform().parent(), &container->transform());
    EXPECT_EQ(brushModel->transform().parent(), &sweep->transform()) << "the scene's brush goes under the effect";
    EXPECT_EQ(boosters->GetOrCreatePaintBrushSweep(), sweep) << "made once";

    // Somewhere in the sweep a piece shows the new colour while the puzzle still holds the old.
    bool shownBeforeCommit = false;
    RunUntil([&] {
        if (red->CurrentColor() == Blue && NodeColor(red) == Red && boosters->isLockByUsingBooster)
            shownBeforeCommit = true;
        return !boosters->isLockByUsingBooster;
    });
    EXPECT_TRUE(shownBeforeCommit);
    EXPECT_EQ(NodeColor(red), Blue);
    EXPECT_EQ(BoxAt(0)->BoxColor(), Blue);
    EXPECT_FALSE(boosters->IsPaintBrushFreezingRefill);
    EXPECT_FALSE(sweep->gameObject().activeSelf()) << "the brush leaves at the end of its sweep";
}

TEST(PaintBrushRunTest, CheckAndHintSituation) {
    struct Case {
        const char* name;
        Step build;
        bool canUse;
        bool hint;
    };
    // Four of five waiting slots filled with colours of no open box: one slot left.
    auto fourWaiting = [](Level& t) {
        for (int i = 0; i < 4; ++i) t.Wait(i, i % 2 ? Green : Red);
    };
    const std::vector<Case> cases = {
        {"one free slot, boxes blue and yellow, nothing of theirs exposed or waiting",
         [&](Level& t) {
             t.pieces.Add(*t.gm, Red, 2);
             t.StartLevel(Blue, Yellow);
             fourWaiting(t);
         },
         true, true},
        {"two free waiting slots",
         [&](Level& t) {
             t.pieces.Add(*t.gm, Red, 2);
             t.StartLevel(Blue, Yellow);
             t.Wait(0, Red);
             t.Wait(1, Green);
             t.Wait(2, Red);
         },
         true, false},
        {"a blue piece waiting",
         [&](Level& t) {
             t.pieces.Add(*t.gm, Red, 2);
             t.StartLevel(Blue, Yellow);
             fourWaiting(t);
             t.Waiting(3)->Clear();
             t.Wait(3, Blue);
         },
         true, false},
        {"a yellow piece exposed",
         [&](Level& t) {
             t.pieces.Add(*t.gm, Red, 2);
             t.pieces.Add(*t.gm, Yellow);
             t.StartLevel(Blue, Yellow);
             fourWaiting(t);
         },
         true, false},
        {"only red exposed, red boxes, nothing waiting: one colour, nothing to paint",
         [&](Level& t) {
             t.pieces.Add(*t.gm, Red, 2);
             t.StartLevel(Red, Red);
         },
         false, false},
        {"nothing exposed of a normal colour",
         [&](Level& t) {
             t.StartLevel(Blue, Yellow);
             fourWaiting(t);
         },
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Level t;
        c.build(t);
        t.RunSeconds(0.5f);  // fill animations end: the board is settled
        EXPECT_EQ(t.boosters->CanUsePaintBrush(), c.canUse);
        EXPECT_EQ(t.boosters->HasPaintBrushHintSituation(), c.hint);
    }
}

TEST_F(PaintBrushLevelTest, NoHintWhileAPieceIsStillFlyingIn) {
    pieces.Add(*gm, Red, 2);
    StartLevel(Blue, Yellow);
    for (int i = 0; i < 4; ++i) Wait(i, Green);
    // The last ring's fill animation still runs.
    EXPECT_FALSE(boosters->HasPaintBrushHintSituation());
    RunSeconds(0.5f);
    EXPECT_TRUE(boosters->HasPaintBrushHintSituation());
    ASSERT_TRUE(boxes->UnlockNext(UnlockBoxType::Normal));
    EXPECT_FALSE(boosters->HasPaintBrushHintSituation()) << "a box is being processed";
}

}  // namespace
