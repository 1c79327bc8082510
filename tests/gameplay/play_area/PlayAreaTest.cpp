#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "gameplay/GameplayWiring.h"
#include "analytics/SessionPlayData.h"
#include "gameplay/TempData.h"
#include "gameplay/GameplayTestSupport.h"
#include "gameplay/level/GameManager.h"
#include "gameplay/model/RuviMessages.h"
#include "gameplay/model/RuviPart.h"
#include "gameplay/model/RuviPartInfo.h"
#include "gameplay/model/RuviRopeController.h"
#include "gameplay/model/WorldTapInput.h"
#include "gameplay/play_area/Box.h"
#include "gameplay/play_area/BoxManager.h"
#include "gameplay/play_area/PlayAreaTemplates.h"
#include "gameplay/play_area/Slot.h"
#include "gameplay/play_area/SlotManager.h"
#include "gameplay/play_area/WaitingAreaManager.h"
#include "ui_kit/frames/FrameManager.h"
#include "level_flow/boosters/MoreBasketPopup.h"
#include "level_flow/boosters/MoreBoosterPopup.h"
#include "gameplay/tutorials/EventManager.h"
#include "platform/anim/Animator.h"
#include "platform/bus/Bus.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/physics/Collider.h"
#include "platform/ui/RectTransform.h"
#include "platform/render/Renderer.h"
#include "platform/store/DeviceStore.h"
#include "player_data/record/GameData.h"
#include "remote_config/FirebaseManager.h"
#include "support/TempDir.h"
#include "ui_kit/audio/SettingManager.h"

namespace {

using platform::GameObject;

// Every fill announced on the bus, and the state of the piece's record when it came.
class FillLog : public platform::IListener<SlotFilledEvent> {
  public:
    FillLog() { platform::Bus::Subscribe<SlotFilledEvent>(this); }
    ~FillLog() override { platform::Bus::Unsubscribe<SlotFilledEvent>(this); }
    void React(const SlotFilledEvent& e) override {
        slots.push_back(e.slot);
        if (onFill) onFill(e.slot);
    }
    std::vector<Slot*> slots;
    std::function<void(Slot*)> onFill;
};

// The play area of one level as the play scene wires it (four box places, two unlocked; five
// waiting slots) and the level manager with an index of linked pieces.
class PlayAreaTest : public ::testing::Test {
  protected:
    gameplay_test::ScopedGameplayWiring wiring;
    void SetUp() override {
        engine.Tick();
        gameplay_test::StartWithFreshRecord(5);

        gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
        gm->currentLevel = 5;
        gm->realCurrentLevel = 5;
        const GameplayScene::PlayArea play = gameplay_test::BuildPlayArea();
        slots = play.slots;
        ropes = RuviRopeController::Instance();
        area = play.waitingArea;
        boxes = play.boxes;
    }

    // A piece of the colour on the model, linked to its own node in the index.
    RuviPart* Piece(RuviColor color) { return pieces.Add(*gm, color); }
    std::vector<RuviPart*> Pieces(RuviColor color, int n) { return pieces.Add(*gm, color, n); }

    void TearDown() override {
        // A tap marks the level as clicked for the run; the next test starts a fresh level.
        TempData::IsGameplayClicked = false;
        GameData::Install(nullptr);
    }

    // The level manager made before the play area heard no box row: it must listen to the row's
    // processing-complete event, as it does in the scene.
    void ListenToBoxRow() {
        gm->boxManager = boxes;
        gm->SetEnabled(false);
        gm->SetEnabled(true);
    }

    void StartLevel(int maxBoxes) {
        slots->UnregisterAllSlots();
        area->Initialize();
        boxes->Initialize(gm, 2, maxBoxes);
        boxes->SpawnAllAtStart();
    }

    static void Tap(RuviPart* part) { platform::Bus::Send(RuviClickedMessage{part}); }

    void RunSeconds(float seconds) {
        const int frames = static_cast<int>(seconds * 60.f + 0.5f);
        for (int i = 0; i < frames; ++i) engine.Tick();
    }
    // Runs until the condition holds (bounded); answers the game time it took.
    float RunUntil(const std::function<bool()>& done, float most = 10.f) {
        const float start = platform::Time::time();
        for (int i = 0; i < static_cast<int>(most * 60.f) && !done(); ++i) engine.Tick();
        EXPECT_TRUE(done()) << "condition not reached";
        return platform::Time::time() - start;
    }

    Box* BoxAt(int i) const { return boxes->ActiveBoxes()[static_cast<size_t>(i)].Get(); }
    Slot* Waiting(int i) const { return area->waitingSlots[static_cast<size_t>(i)].Get(); }
    static bool Animated(const Box* box) {
        for (auto& s : box->slots)
            if (!s->IsAnimationFilled) return false;
        return true;
    }

    platform::Engine engine;
    GameManager* gm = nullptr;
    SlotManager* slots = nullptr;
    RuviRopeController* ropes = nullptr;
    WaitingAreaManager* area = nullptr;
    BoxManager* boxes = nullptr;
    gameplay_test::LinkedPieces pieces;
};

constexpr float kFrame = 1.f / 60.f;

// ---------------------------------------------------------------- slot choice

TEST_F(PlayAreaTest, FullerBoxOfTheColourWinsAndTiesGoToTheBoxRegisteredFirst) {
    Pieces(RuviColor::Blue, 9);
    StartLevel(4);
    Box* first = BoxAt(0);
    Box* second = BoxAt(1);
    ASSERT_EQ(first->BoxColor(), RuviColor::Blue);
    ASSERT_EQ(second->BoxColor(), RuviColor::Blue);

    // Both at 0: the box registered first.
    Slot* chosen = slots->GetNextAvailableSlot(RuviColor::Blue, true);
    EXPECT_EQ(chosen, first->slots[0].Get());
    chosen->Fill(Piece(RuviColor::Blue), false);
    // 1 and 0: the fuller one.
    chosen = slots->GetNextAvailableSlotInBox(RuviColor::Blue, second);
    slots->UnregisterSlots(std::vector<Slot*>{chosen});
    chosen->Fill(Piece(RuviColor::Blue), false);
    chosen = slots->GetNextAvailableSlotInBox(RuviColor::Blue, second);
    slots->UnregisterSlots(std::vector<Slot*>{chosen});
    chosen->Fill(Piece(RuviColor::Blue), false);
    // first has 1, second has 2: the piece goes to the second although it was registered later.
    EXPECT_EQ(slots->GetNextAvailableSlot(RuviColor::Blue, true), second->slots[2].Get());
    // A chosen slot is not offered again: with second full, first's next slot comes.
    EXPECT_EQ(slots->GetNextAvailableSlot(RuviColor::Blue, true), first->slots[1].Get());
}

TEST_F(PlayAreaTest, WithoutABoxThePieceTakesTheLeftmostFreeWaitingSlot) {
    Pieces(RuviColor::Blue, 6);
    StartLevel(2);
    std::vector<RuviPart*> pinks = Pieces(RuviColor::Pink, 3);
    for (RuviPart* p : pinks) Tap(p);
    EXPECT_EQ(Waiting(0)->CurrentPart.Get(), pinks[0]);
    EXPECT_EQ(Waiting(1)->CurrentPart.Get(), pinks[1]);
    EXPECT_EQ(Waiting(2)->CurrentPart.Get(), pinks[2]);

    // Free the rightmost filled slot first, then the leftmost: registration order no longer matches
    // the positions, the leftmost must still win.
    Waiting(2)->Clear();
    slots->RegisterSlot(Waiting(2));
    Waiting(0)->Clear();
    slots->RegisterSlot(Waiting(0));
    EXPECT_EQ(slots->GetNextAvailableSlot(RuviColor::Lime, true), Waiting(0));
    // With checkWaiting off no waiting slot is offered.
    EXPECT_EQ(slots->GetNextAvailableSlot(RuviColor::Lime, false), nullptr);
}

TEST_F(PlayAreaTest, AcceptanceOfWaitingRainbowAndColouredSlots) {
    Pieces(RuviColor::Blue, 6);
    StartLevel(3);
    Box* blue = BoxAt(0);
    Box* magic = boxes->SpawnMagicBox({});
    ASSERT_NE(magic, nullptr);
    struct Case {
        const Slot* slot;
        RuviColor color;
        bool accepts;
    };
    for (const Case& c :
         {Case{Waiting(0), RuviColor::Lime, true}, Case{blue->slots[0].Get(), RuviColor::Blue, true},
          Case{blue->slots[0].Get(), RuviColor::Pink, false},
          Case{magic->slots[0].Get(), RuviColor::Pink, true}})
        EXPECT_EQ(c.slot->CanAccept(c.color), c.accepts) << RuviColorName(c.color);
    // A piece the slot refuses changes nothing and announces nothing.
    FillLog log;
    Slot* slot = blue->slots[0].Get();
    slot->Fill(Piece(RuviColor::Pink), false);
    EXPECT_FALSE(slot->IsFilled);
    EXPECT_TRUE(log.slots.empty());
    // The magic box counts toward the level's boxes.
    EXPECT_EQ(boxes->SpawnTotalCount(), 3);
    EXPECT_TRUE(boxes->HasSpawnLastBox());
}

TEST_F(PlayAreaTest, FillRecordsTheNodeThenSendsTheMessageThenRaisesOnFilled) {
    Pieces(RuviColor::Blue, 6);
    StartLevel(2);
    RuviPart* pink = Piece(RuviColor::Pink);
    RuviPart* blue = Piece(RuviColor::Blue);
    std::vector<std::string> order;
    FillLog log;
    log.onFill = [&](Slot* s) {
        RuviPartInfo* info = nullptr;
        gm->TryGetInfoByPart(s->CurrentPart.Get(), info);
        order.push_back(std::string("bus:") + (info->State() == PartState::InQueue ? "InQueue" : "InBox"));
    };
    Waiting(0)->OnFilled.Add([&](Slot*) { order.push_back("OnFilled"); });
    BoxAt(0)->slots[0]->OnFilled.Add([&](Slot*) { order.push_back("OnFilled"); });
    Tap(pink);
    Tap(blue);
    EXPECT_EQ(order, (std::vector<std::string>{"bus:InQueue", "OnFilled", "bus:InBox", "OnFilled"}));
    // Each tap starts a rope with the piece's own colour and its sound.
    ASSERT_EQ(ropes->ActiveRopeCount(), 2);
    EXPECT_EQ(ropes->Ropes()[1].slot.Get(), BoxAt(0)->slots[0].Get());
    EXPECT_EQ(ropes->Ropes()[1].color, RuviColor::None);
    EXPECT_TRUE(ropes->Ropes()[1].hasSound);
}

TEST_F(PlayAreaTest, NearMissOfASimilarColourIsCountedOnlyForThePiecesSentToWaiting) {
    Pieces(RuviColor::Lime, 6);
    StartLevel(2);  // two Lime boxes
    Tap(Piece(RuviColor::Lime));
    EXPECT_EQ(SessionPlayData::Current().SimilarColorCounts[14], 0);
    Tap(Piece(RuviColor::Green));  // Lime / Green is pair 14
    EXPECT_EQ(SessionPlayData::Current().SimilarColorCounts[14], 1);
    int total = 0;
    for (int n : SessionPlayData::Current().SimilarColorCounts) total += n;
    EXPECT_EQ(total, 1);
}

// ---------------------------------------------------------------- fill animations

TEST_F(PlayAreaTest, BoxSlotsBounceBeforeCountingExceptTheLastOne) {
    Pieces(RuviColor::Blue, 9);
    StartLevel(4);
    Box* box = BoxAt(0);
    std::vector<int> bounces(3, 0);
    for (int i = 0; i < 3; ++i)
        box->slots[static_cast<size_t>(i)]->OnAnimationFilling.Add(
            [&bounces, i] { ++bounces[static_cast<size_t>(i)]; });
    for (auto& s : box->slots) slots->UnregisterSlots(std::vector<Slot*>{s.Get()});
    box->slots[0]->Fill(Piece(RuviColor::Blue), false);
    box->slots[2]->Fill(Piece(RuviColor::Blue), false);
    EXPECT_EQ(box->slots[0]->animator->GetCurrentStateName(0), "WoodRingAppear");

    const float ring = PlayAreaTemplates::RingAppearDuration;
    const float last = RunUntil([&] { return box->slots[2]->IsAnimationFilled; });
    EXPECT_NEAR(last, ring, 2 * kFrame);
    EXPECT_EQ(bounces[2], 0);  // the last slot of the box does not bounce
    EXPECT_EQ(bounces[0], 1);
    EXPECT_FALSE(box->slots[0]->IsAnimationFilled);  // it still waits the 0.1 s after its bounce
    const float rest = RunUntil([&] { return box->slots[0]->IsAnimationFilled; });
    EXPECT_NEAR(rest, 0.1f, 2 * kFrame);
}

TEST_F(PlayAreaTest, RefillByGhostShowsNoRingAnimationAndCountsOnLanding) {
    Pieces(RuviColor::Blue, 6);
    StartLevel(2);
    Box* box = BoxAt(0);
    Slot* slot = slots->GetNextAvailableSlot(RuviColor::Blue, false);
    slot->Fill(Piece(RuviColor::Blue), true);
    EXPECT_TRUE(slot->IsFilled);
    EXPECT_NE(slot->animator->GetCurrentStateName(0), "WoodRingAppear");
    RunSeconds(1.f);
    EXPECT_FALSE(slot->IsAnimationFilled) << "a refill waits for its flight";
    EXPECT_EQ(box->pendingCloseCount, 0);
    slot->ShowFullStateVisual();
    EXPECT_TRUE(slot->IsAnimationFilled);
    EXPECT_EQ(slot->animator->GetCurrentStateName(0), "WoodRingFull");
    EXPECT_EQ(box->pendingCloseCount, 1);
}

// ---------------------------------------------------------------- the box cycle

TEST_F(PlayAreaTest, TapsFillCloseAndReplaceABoxWithWaitingPiecesJumpingIn) {
    std::vector<RuviPart*> blues = Pieces(RuviColor::Blue, 6);
    std::vector<RuviPart*> pinks = Pieces(RuviColor::Pink, 3);
    // Blue and Pink are equally easy, so the opening boxes are a random pick between them; this seed
    // gives both to Blue (the replacement is then Pink, the only colour left that fills a box).
    platform::Random::InitState(4);
    StartLevel(3);
    Box* first = BoxAt(0);
    Box* second = BoxAt(1);
    ASSERT_EQ(first->BoxColor(), RuviColor::Blue);
    ASSERT_EQ(second->BoxColor(), RuviColor::Blue);
    // Place 2 is locked: a lock button from the player's second level on.
    EXPECT_NE(boxes->spawnPoints[2].point->gameObject().GetComponentInChildren<BoxUnlockButton>(), nullptr);

    std::vector<std::string> events;
    FillLog log;
    log.onFill = [&](Slot* s) {
        events.push_back(s->Area == Slot::AreaType::Waiting ? "fill:waiting" : "fill:box");
    };
    first->OnBoxFull.Add([&](Box*) { events.push_back("full"); });
    first->OnBoxClose.Add([&](Box*) { events.push_back("close"); });
    boxes->OnAllCurentBoxProcessingComplete.Add([&] { events.push_back("processingComplete"); });

    Tap(pinks[0]);  // no pink box yet: it waits
    for (int i = 0; i < 3; ++i) Tap(blues[static_cast<size_t>(i)]);
    EXPECT_TRUE(boxes->IsProcessingBox());
    EXPECT_FALSE(slots->IsRegistered(first->slots[0].Get()));

    float closeAt = -1, readyAt = -1, completeAt = -1;
    Box* replacement = nullptr;
    first->OnBoxClose.Add([&](Box*) { closeAt = platform::Time::time(); });
    boxes->OnAllCurentBoxProcessingComplete.Add([&] { completeAt = platform::Time::time(); });
    RunUntil([&] {
        for (auto& b : boxes->ActiveBoxes())
            if (!replacement && b.Get() != first && b.Get() != second) replacement = b.Get();
        if (replacement && readyAt < 0 && slots->IsRegistered(replacement->slots[2].Get()))
            readyAt = platform::Time::time();
        return completeAt >= 0;
    });
    ASSERT_NE(replacement, nullptr);
    EXPECT_EQ(replacement->BoxColor(), RuviColor::Pink);
    EXPECT_EQ(replacement->transform().parent(), boxes->spawnPoints[0].point.Get());
    // Close (the out clip) then the in clip, then the completion 0.25 s after the box is ready.
    EXPECT_NEAR(readyAt - closeAt, PlayAreaTemplates::BoxOutDuration + PlayAreaTemplates::BoxInDuration,
                3 * kFrame);
    EXPECT_NEAR(completeAt - readyAt, 0.25f, 2 * kFrame);
    EXPECT_FALSE(boxes->IsProcessingBox());
    EXPECT_FALSE(first->gameObject().activeSelf()) << "the closed box went back to the pool";

    // The waiting pink jumped into the new box: its slot was freed when the move started.
    EXPECT_FALSE(Waiting(0)->IsFilled);
    EXPECT_TRUE(slots->IsRegistered(Waiting(0)));
    EXPECT_EQ(replacement->slots[0]->CurrentPart.Get(), pinks[0]);
    EXPECT_EQ(events, (std::vector<std::string>{"fill:waiting", "fill:box", "fill:box", "fill:box", "full",
                                                "close", "fill:box", "processingComplete"}));
    RunUntil([&] { return replacement->slots[0]->IsAnimationFilled; });  // the ghost landed

    // The last box was spawned: no more box may come, so a paid unlock is refused and the lock stays.
    EXPECT_TRUE(boxes->HasSpawnLastBox());
    EXPECT_FALSE(boxes->CanUnlockNext());
    EXPECT_FALSE(boxes->UnlockNext(UnlockBoxType::Normal));
    EXPECT_EQ(boxes->NextUnlockId(), 2);
    EXPECT_TRUE(boxes->spawnPoints[2]
                    .point->gameObject()
                    .GetComponentInChildren<BoxUnlockButton>()
                    ->gameObject()
                    .activeSelf());
}

TEST_F(PlayAreaTest, LastBoxesCloseTheRowAndRaiseAllClosedOnce) {
    std::vector<RuviPart*> blues = Pieces(RuviColor::Blue, 6);
    StartLevel(2);
    int allClosed = 0;
    boxes->OnAllBoxesClosed.Add([&] { ++allClosed; });
    for (RuviPart* p : blues) Tap(p);
    RunUntil([&] { return allClosed > 0; });
    RunSeconds(0.5f);
    EXPECT_EQ(allClosed, 1);
    EXPECT_EQ(boxes->CloseCount(), 2);
    EXPECT_FALSE(boxes->spawnPoints[0].point->gameObject().activeSelf());
    EXPECT_FALSE(boxes->boxContainerTransform->gameObject().activeSelf()) << "the row hides";
    EXPECT_EQ(boxes->SpawnTotalCount(), 2);
}

TEST_F(PlayAreaTest, UnlockOpensTheNextPlaceWhileABoxMayStillCome) {
    Pieces(RuviColor::Blue, 6);
    Pieces(RuviColor::Pink, 3);
    StartLevel(3);
    ASSERT_TRUE(boxes->CanUnlockNext());
    ASSERT_TRUE(boxes->UnlockNext(UnlockBoxType::Normal));
    EXPECT_EQ(boxes->NextUnlockId(), 3);
    EXPECT_EQ(boxes->SpawnTotalCount(), 3);
    Box* unlocked = BoxAt(2);
    EXPECT_TRUE(static_cast<bool>(unlocked->unlockVfx));
    EXPECT_FALSE(slots->IsRegistered(unlocked->slots[0].Get())) << "slots open after the in clip";
    RunSeconds(PlayAreaTemplates::BoxInDuration + 2 * kFrame);
    EXPECT_TRUE(slots->IsRegistered(unlocked->slots[0].Get()));
    // All boxes of the level exist now: the next unlock is refused.
    EXPECT_FALSE(boxes->CanUnlockNext());
    EXPECT_FALSE(boxes->UnlockNext(UnlockBoxType::Revive));
    EXPECT_EQ(boxes->NextUnlockId(), 3);
    EXPECT_TRUE(boxes->spawnPoints[3]
                    .point->gameObject()
                    .GetComponentInChildren<BoxUnlockButton>()
                    ->gameObject()
                    .activeSelf());
}

// ---------------------------------------------------------------- waiting area

TEST_F(PlayAreaTest, WaitingLayoutCentresSlotsWithAndWithoutThePlusButton) {
    Pieces(RuviColor::Blue, 6);
    StartLevel(2);
    ASSERT_TRUE(area->IsAddButtonShown());
    const float s = area->spacing;
    // Five slots and the button centred as six items.
    EXPECT_NEAR(Waiting(0)->transform().localPosition().x, -2.5f * s, 1e-5f);
    EXPECT_NEAR(area->addButton->localPosition().x, 0.f, 1e-5f);  // not yet moved (0.25 s tween)
    RunSeconds(0.3f);
    EXPECT_NEAR(area->addButton->localPosition().x, 2.5f * s, 1e-5f);
    area->AddSlot();
    area->AddSlot();
    area->AddSlot();  // at the maximum (7): changes nothing
    RunSeconds(0.3f);
    ASSERT_EQ(area->waitingSlots.size(), 7u);
    EXPECT_FALSE(area->IsAddButtonShown());
    EXPECT_NEAR(Waiting(0)->transform().localPosition().x, -3.f * s, 1e-5f);
    EXPECT_NEAR(Waiting(6)->transform().localPosition().x, 3.f * s, 1e-5f);

    // Below the add-slot level the button never shows.
    gm->currentLevel = 2;
    area->Initialize();
    EXPECT_FALSE(area->IsAddButtonShown());
    EXPECT_NEAR(Waiting(0)->transform().localPosition().x, -2.f * s, 1e-5f);
}

TEST_F(PlayAreaTest, OneLeftWarningAndFullAreaBlock) {
    Pieces(RuviColor::Blue, 6);
    StartLevel(2);
    for (int i = 0; i < 4; ++i) Tap(Piece(RuviColor::Pink));
    EXPECT_TRUE(Waiting(4)->warningVFX->activeSelf());
    EXPECT_FALSE(gm->isCheckingLose);
    Tap(Piece(RuviColor::Pink));
    EXPECT_FALSE(Waiting(4)->warningVFX->activeSelf());
    EXPECT_TRUE(area->IsAllWaitingSlotsFilled());
    EXPECT_TRUE(gm->isCheckingLose);
    // Pieces waiting {Pink x5}: the revive box is Pink.
    EXPECT_EQ(area->GetColorToUnlockNextBoxRevive(), RuviColor::Pink);
}

// A revive's extra box is still on its way while the waiting area stays full: a tap on a piece of
// another colour has nowhere to go, and the piece must stay on the model rather than dissolve
// with its node left on the board (its stack could never be played again).
TEST_F(PlayAreaTest, ATapNoSlotCanTakeLeavesThePieceOnTheModel) {
    Pieces(RuviColor::Blue, 6);
    StartLevel(2);
    for (int i = 0; i < 5; ++i) Tap(Piece(RuviColor::Pink));
    ASSERT_TRUE(area->IsAllWaitingSlotsFilled());

    RuviPart* pink = Piece(RuviColor::Pink);
    pink->OnFingerTap(nullptr);
    RuviPartInfo* info = nullptr;
    ASSERT_TRUE(gm->TryGetInfoByPart(pink, info));
    EXPECT_EQ(info->State(), PartState::OnBoard);
    EXPECT_FALSE(pink->IsDissolving());
    RunSeconds(1.f);
    EXPECT_TRUE(pink->gameObject().activeSelf());

    // A piece a box takes is still tapped as before.
    RuviPart* blue = Piece(RuviColor::Blue);
    blue->OnFingerTap(nullptr);
    ASSERT_TRUE(gm->TryGetInfoByPart(blue, info));
    EXPECT_NE(info->State(), PartState::OnBoard);
    EXPECT_TRUE(blue->IsDissolving());
}

TEST_F(PlayAreaTest, CleanTutorialFiresOnceAtTheFourthWaitingFillOfItsLevel) {
    gm->currentLevel = 8;
    Pieces(RuviColor::Blue, 6);
    StartLevel(2);
    std::vector<std::string> triggered;
    platform::Delegate<const std::string&> listen([&](const std::string& key) { triggered.push_back(key); });
    EventManager::OnTriggered().Add(listen);
    for (int i = 0; i < 3; ++i) Tap(Piece(RuviColor::Pink));
    EXPECT_TRUE(triggered.empty());
    Tap(Piece(RuviColor::Pink));
    EXPECT_EQ(triggered, std::vector<std::string>{"CleanBoosterTut"});
    // Shown and saved: a later level-8 play never fires it again.
    area->Initialize();
    for (int i = 0; i < 4; ++i) Tap(Piece(RuviColor::Lime));
    EXPECT_EQ(triggered.size(), 1u);
    EventManager::OnTriggered().Remove(listen);
}

TEST_F(PlayAreaTest, ReviveColourIsOneOfTheMostFrequentWaitingColours) {
    Pieces(RuviColor::Yellow, 6);
    StartLevel(2);
    for (RuviColor c : {RuviColor::Blue, RuviColor::Pink, RuviColor::Blue, RuviColor::Lime, RuviColor::Pink})
        Tap(Piece(c));
    int blue = 0, pink = 0;
    for (uint32_t seed = 0; seed < 40; ++seed) {
        platform::Random::InitState(seed);
        const RuviColor c = area->GetColorToUnlockNextBoxRevive();
        ASSERT_TRUE(c == RuviColor::Blue || c == RuviColor::Pink) << RuviColorName(c);
        (c == RuviColor::Blue ? blue : pink)++;
    }
    EXPECT_GT(blue, 0);
    EXPECT_GT(pink, 0);
}

// ---------------------------------------------------------------- unlocked boxes and the lose rule

// A bought box is on its way (its in-animation runs) when the last waiting slot fills: the level
// waits for the box instead of losing, and decides once the box has taken what it can.
TEST_F(PlayAreaTest, ABoxArrivingFromAnUnlockHoldsTheLoseRuleUntilItsRefillHasRun) {
    struct Case {
        const char* name;
        std::vector<RuviColor> waiting;  // the first four fill before the purchase, the last after it
        bool lost;
    };
    const Case cases[] = {
        // Four Pink waiting is the easiest colour: the bought box is Pink and takes three of them.
        {"the box frees waiting slots",
         {RuviColor::Pink, RuviColor::Pink, RuviColor::Pink, RuviColor::Pink, RuviColor::Lime},
         false},
        // Single pieces fill no box: the bought box is Blue and frees nothing, so the level is lost
        // once the box is ready.
        {"the box frees nothing",
         {RuviColor::Pink, RuviColor::Lime, RuviColor::Green, RuviColor::Yellow, RuviColor::Orange},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gm->isGameOver = false;
        gm->isCheckingLose = false;
        Pieces(RuviColor::Blue, 9);
        StartLevel(4);
        ListenToBoxRow();
        for (size_t i = 0; i < 4; ++i) Tap(Piece(c.waiting[i]));
        RunSeconds(0.5f);  // the waiting pieces' fill animations end

        // The purchase: two easy spawns, then the unlock.
        boxes->AddScheduleMinPrioritySpawn(2);
        ASSERT_TRUE(gm->UnlockNextBox(UnlockBoxType::Normal));
        const RuviColor bought = BoxAt(2)->BoxColor();
        EXPECT_EQ(bought, c.lost ? RuviColor::Blue : RuviColor::Pink);
        EXPECT_TRUE(boxes->IsProcessingBox()) << "counted from the unlock on";

        Tap(Piece(c.waiting[4]));
        ASSERT_TRUE(area->IsAllWaitingSlotsFilled());
        EXPECT_FALSE(gm->isGameOver) << "a full area waits for the arriving box";
        EXPECT_TRUE(gm->isCheckingLose) << "taps wait for the decision";

        RunUntil([&] { return !boxes->IsProcessingBox(); });
        EXPECT_FALSE(gm->isGameOver) << "decided by the completion event, not before";
        RunSeconds(0.25f + 2 * kFrame);
        EXPECT_EQ(gm->isGameOver, c.lost);
        if (!c.lost) {
            // The refill ran: three Pink moved out of the area, the Pink and the Lime stay.
            EXPECT_EQ(area->GetFilledSlotCount(), 2);
            EXPECT_FALSE(gm->isCheckingLose);
        }
    }
}

// ---------------------------------------------------------------- sounds

TEST_F(PlayAreaTest, BoxSoundsOfTheFlyInTheCycleAndTheUnlock) {
    auto* settings = GameObject::Create("Settings")->AddComponent<SettingManager>();
    Pieces(RuviColor::Blue, 6);
    Pieces(RuviColor::Pink, 6);
    StartLevel(4);
    auto played = [&](EnumAudio audio) {
        const auto& all = settings->PlayedSounds();
        return std::count(all.begin(), all.end(), audio);
    };
    // Two boxes and two locks: the two middle places, then the outer two, each wave with its sound.
    RuviColor first = BoxAt(0)->BoxColor();
    boxes->StartCoroutine(boxes->AnimateBoxesFlyIn(0.375f, 0.f, 5.f));
    EXPECT_EQ(played(EnumAudio::box_in), 1);
    RunSeconds(0.5f);
    EXPECT_EQ(played(EnumAudio::box_in), 2);

    // A full box closes with its sound 0.1 s after its out-animation starts; its replacement comes in
    // with the in sound and no add-box sound.
    for (int i = 0; i < 3; ++i) Tap(Piece(first));
    RunUntil([&] { return played(EnumAudio::box_out) == 1; });
    RunUntil([&] { return played(EnumAudio::box_in) == 3; });
    RunSeconds(0.5f);
    EXPECT_EQ(played(EnumAudio::booster_add_box), 0);

    // An unlocked box adds the add-box sound 0.35 s after its in sound.
    ASSERT_TRUE(boxes->UnlockNext(UnlockBoxType::Normal));
    EXPECT_EQ(played(EnumAudio::box_in), 4);
    const float took = RunUntil([&] { return played(EnumAudio::booster_add_box) == 1; });
    EXPECT_NEAR(took, 0.35f, 2 * kFrame);
}

// ---------------------------------------------------------------- remote switch

// The remote values live in the device store: this test's engine has one.
TEST(PlayAreaSwitchTest, PlusButtonFollowsTheRemoteAddBoxSwitch) {
    gameplay_test::ScopedGameplayWiring wiring;
    test::TempDir dir;
    platform::EngineOptions options;
    options.dataDir = dir.path();
    platform::Engine engine(options);
    GameObject::Create("Remote")->AddComponent<FirebaseManager>();
    auto* gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
    gm->currentLevel = 5;
    WaitingAreaManager* area = gameplay_test::BuildPlayArea().waitingArea;
    struct Case {
        const char* remote;  // "booster_config"; empty: the default table's value
        bool shown;
    };
    for (const Case& c : {Case{"", true}, Case{R"({"add_box": false})", false}, Case{R"({"add_box": true})", true},
                          Case{R"({"hammer": false})", true}}) {
        if (*c.remote) engine.Store()->SetString("booster_config", c.remote);
        area->Initialize();
        EXPECT_EQ(area->IsAddButtonShown(), c.shown) << c.remote;
        // Without the button the five slots are centred on their own, with it as six items.
        const float left = area->waitingSlots[0]->transform().localPosition().x;
        EXPECT_NEAR(left, (c.shown ? -2.5f : -2.f) * area->spacing, 1e-5f) << c.remote;
    }
}

// ---------------------------------------------------------------- world buttons

TEST_F(PlayAreaTest, WorldTapsOnTheLockAndThePlusOpenTheirPopups) {
    auto* settings = GameObject::Create("Settings")->AddComponent<SettingManager>();
    // The popup manager of the scene, with the two popups as instances it has made (hidden).
    auto* frames = GameObject::CreateWith<platform::RectTransform>("Popups")->AddComponent<FrameManager>();
    for (auto* popup : {static_cast<FrameBase*>(GameObject::CreateWith<platform::RectTransform>("Basket")
                                                    ->AddComponent<MoreBasketPopup>()),
                        static_cast<FrameBase*>(GameObject::CreateWith<platform::RectTransform>("Booster")
                                                    ->AddComponent<MoreBoosterPopup>())}) {
        popup->gameObject().SetActive(false);
        frames->lstFrameReleases.emplace_back(popup);
    }
    struct Unflag {
        ~Unflag() { TempData::IsBoosterFlying = false; }
    } unflag;
    Pieces(RuviColor::Blue, 12);
    StartLevel(4);  // places 2 and 3 are locked: two lock buttons hear every world tap
    platform::Collider* lock =
        boxes->spawnPoints[2].point->gameObject().GetComponentInChildren<platform::Collider>();
    platform::Collider* plus = area->addWaitingSlotButton->gameObject().GetComponent<platform::Collider>();
    platform::Collider* slot = BoxAt(0)->slots[0]->collider.Get();
    ASSERT_NE(lock, nullptr);
    ASSERT_NE(plus, nullptr);
    auto tap = [](platform::Collider* collider) {
        platform::RaycastHit hit;
        hit.collider = collider;
        WorldTapInput::OnWorldTap.Invoke(hit);
    };
    auto sounds = [&] {
        const auto& all = settings->PlayedSounds();
        return static_cast<int>(std::count(all.begin(), all.end(), EnumAudio::button));
    };

    struct Case {
        const char* name;
        platform::Collider* hit;
        bool boosterFlying;
        bool basket, booster;  // the popups showing after the tap
        int sounds;            // button sounds of the tap
    };
    const Case cases[] = {
        {"a tap on something else", slot, false, false, false, 0},
        {"a tap on a lock opens the add-box popup", lock, false, true, false, 1},
        {"a tap on the plus opens the add-slot booster popup", plus, false, false, true, 1},
        {"while a booster icon flies the plus only sounds", plus, true, false, false, 1},
    };
    for (const Case& c : cases) {
        TempData::IsBoosterFlying = c.boosterFlying;
        const int before = sounds();
        tap(c.hit);
        EXPECT_EQ(sounds() - before, c.sounds) << c.name;
        EXPECT_EQ(frames->CheckShowingFrame<MoreBasketPopup>() != nullptr, c.basket) << c.name;
        auto* booster = frames->CheckShowingFrame<MoreBoosterPopup>();
        EXPECT_EQ(booster != nullptr, c.booster) << c.name;
        if (booster) {
            EXPECT_EQ(booster->CurrentBoosterType(), BoosterType::AddSlot);
            EXPECT_FALSE(booster->useImmediately);
        }
        frames->TurnOffAllFrames();
    }

    // An opened place's lock is gone and hears no more taps.
    ASSERT_TRUE(boxes->UnlockNext(UnlockBoxType::Normal));
    tap(lock);
    EXPECT_EQ(frames->CheckShowingFrame<MoreBasketPopup>(), nullptr);
}

}  // namespace
