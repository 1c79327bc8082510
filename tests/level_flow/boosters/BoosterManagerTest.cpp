/*
 * Runs the booster manager in a small but working play area and checks what each booster changes,
 * when it does so and when it lets go of the shared lock. The fixture builds the scene; a test
 * then adds pieces, starts the level, sets up effects or trims the colour index, uses a booster
 * and steps frames until a condition holds. The lock ties the boosters together: a use takes it,
 * further uses are ignored while it is held, and each ending, whether normal, early, timed out or
 * by reset, must clear it. Sounds, session counts and the manager's debug text serve as evidence
 * of what happened.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gameplay/GameplayWiring.h"
#include "analytics/SessionPlayData.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "gameplay/GameplayTestSupport.h"
#include "gameplay/TempData.h"
#include "gameplay/level/GameManager.h"
#include "gameplay/model/RuviGhost.h"
#include "gameplay/model/RuviMessages.h"
#include "gameplay/model/RuviPart.h"
#include "gameplay/model/RuviPartInfo.h"
#include "gameplay/play_area/Box.h"
#include "gameplay/play_area/BoxManager.h"
#include "gameplay/play_area/Slot.h"
#include "gameplay/play_area/SlotManager.h"
#include "gameplay/play_area/WaitingAreaManager.h"
#include "level_flow/boosters/BoosterEffects.h"
#include "level_flow/boosters/BoosterManager.h"
#include "level_flow/boosters/BoosterToggleConfig.h"
#include "platform/anim/SkeletonComponents.h"
#include "platform/anim/SkeletonData.h"
#include "platform/bus/Bus.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/store/DeviceStore.h"
#include "player_data/record/GameData.h"
#include "support/TempDir.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/kit/KitTooltipManager.h"

namespace {

using platform::GameObject;
using platform::Vector3;

// Tolerances are given in frames because a change can be noticed only after the tick in which it
// happens.
constexpr float kFrame = 1.f / 60.f;

// The play area of a level as the play scene wires it (two open box places, five waiting slots),
// the level manager with linked pieces, the sound service and the booster manager with a
// temporary box at rest at (3, 2, 0).
class BoosterManagerTest : public ::testing::Test {
  public:
    // The members are public because the lambdas of the lock table work on the fixture from
    // outside.
    gameplay_test::ScopedGameplayWiring wiring;
    void SetUp() override {
        platform::EngineOptions options;
        options.dataDir = dir.path();
        engine = std::make_unique<platform::Engine>(options);
        engine->Tick();
        // Session counts and shown tooltips are reached through statics, so they are cleared here
        // to keep one test's results out of the next.
        SessionPlayData::Current().Reset();
        KitTooltipManager::ResetForTests();
        auto record = GameData::CreateGameData();
        record->level = 9;
        GameData::Install(std::move(record));

        gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
        gm->currentLevel = 9;
        gm->realCurrentLevel = 9;
        const GameplayScene::PlayArea play = gameplay_test::BuildPlayArea();
        slots = play.slots;
        area = play.waitingArea;
        boxes = play.boxes;
        gm->boxManager = boxes;
        settings = GameObject::Create("Settings")->AddComponent<SettingManager>();

        booster = GameObject::Create("Boosters")->AddComponent<BoosterManager>();
        tempBox = GameObject::Create("TempBox");
        // The position must be set before SetTempBoxOriginalPosition is called, which takes the
        // box's present place as its rest position. The broom tests rely on x = 3 at rest and x =
        // 5 for entering and leaving.
        tempBox->transform().SetPosition(Vector3(3, 2, 0));
        booster->tempBoxContainer = &tempBox->transform();
        booster->SetTempBoxOriginalPosition();
    }

    // Runs while the engine is still alive, since the members are destroyed only afterwards.
    void TearDown() override {
        TempData::IsGameplayClicked = false;
        TempData::IsNightmareLevel = false;
        KitTooltipManager::ResetForTests();
        GameData::Install(nullptr);
    }

    // Both counters grow with the pieces, because the number already cleared is the difference
    // between them. For the colours that boxes should take, call this before StartLevel.
    std::vector<RuviPart*> Pieces(RuviColor color, int n) {
        auto made = pieces.Add(*gm, color, n);
        gm->initialRuviCount += n;
        gm->countRuviRemain += n;
        return made;
    }
    // Two boxes are open at a time and maxBoxes is the total. A fresh box needs three pieces, so
    // the tests add three per box: 6 pieces for 2 boxes, 9 for 3. The booster's Reset comes last,
    // so each level starts without a lock.
    void StartLevel(int maxBoxes) {
        slots->UnregisterAllSlots();
        area->Initialize();
        boxes->Initialize(gm, 2, maxBoxes);
        boxes->SpawnAllAtStart();
        booster->Reset();
    }
    // Fills the first n waiting slots with pieces of a colour no box takes.
    std::vector<RuviPart*> FillWaiting(int n) {
        // Call this after StartLevel: the open boxes already have their colours then, so the Lime
        // pieces go to the waiting area. They are sent as clicks, one after the other, and the
        // returned order is the order of the slots they fill. n must not exceed the free slots.
        std::vector<RuviPart*> parts = Pieces(RuviColor::Lime, n);
        for (RuviPart* p : parts) platform::Bus::Send(RuviClickedMessage{p});
        return parts;
    }

    void RunSeconds(float seconds) {
        // Adding 0.5 rounds to the nearest frame: 0.28 s is 16.8 frames and runs 17, where plain
        // truncation would run 16.
        const int frames = static_cast<int>(seconds * 60.f + 0.5f);
        for (int i = 0; i < frames; ++i) engine->Tick();
    }
    // Runs until the condition holds (bounded); answers the game time it took.
    float RunUntil(const std::function<bool()>& done, float most = 10.f) {
        const float start = platform::Time::time();
        // The condition is tested before each tick, so one that already holds costs no time and
        // gives 0. It is evaluated once more below, so it must have no side effects. On a timeout
        // the test is marked failed but goes on with the time spent.
        for (int i = 0; i < static_cast<int>(most * 60.f) && !done(); ++i) engine->Tick();
        EXPECT_TRUE(done()) << "condition not reached";
        return platform::Time::time() - start;
    }
    int Played(EnumAudio audio) const {
        const auto& all = settings->PlayedSounds();
        // Counts from the start of the test, so a test whose earlier clicks may have made the same
        // sound notes the number first and compares the difference.
        return static_cast<int>(std::count(all.begin(), all.end(), audio));
    }
    // The index follows the manager's list, which need not match the boxes' order from left to
    // right.
    Box* BoxAt(int i) const { return boxes->ActiveBoxes()[static_cast<size_t>(i)].Get(); }
    Slot* Waiting(int i) const { return area->waitingSlots[static_cast<size_t>(i)].Get(); }
    // Leaves only `keep` of the colour's nodes in the index (the others as if taken meanwhile).
    void KeepOnModel(RuviColor color, const std::vector<RuviPart*>& keep) {
        // Only the colour index is replaced: the part objects stay in the scene and
        // countRuviRemain is unchanged. The assertion ends just this helper when a piece is
        // unknown, leaving the old index in place.
        std::vector<RuviPartInfo*> kept;
        for (RuviPart* p : keep) {
            RuviPartInfo* info = nullptr;
            ASSERT_TRUE(gm->TryGetInfoByPart(p, info));
            kept.push_back(info);
        }
        gm->piecesByColor[color] = kept;
    }
    // A skeletal effect whose one animation lasts `seconds`.
    template <class Effect>
    Effect* MakeEffect(const char* name, float seconds, const char* animation = "animation") {
        platform::ConstructionScope scope;
        GameObject* go = GameObject::Create(name);
        auto* skeleton = go->AddComponent<platform::SkeletonAnimation>();
        platform::SkeletonDescription description;
        description.name = name;
        // The name must match the effect's animationName, or the effect completes at once and the
        // timing is lost. That is why the long cut of three asks for "3".
        description.animations.emplace_back(animation, seconds);
        skeleton->SetSkeletonDataAsset(platform::SkeletonDataAsset::Create(description));
        auto* effect = go->AddComponent<Effect>();
        effect->skeletonAnim = skeleton;
        // Starts hidden, so an active object later proves that the booster showed it.
        go->SetActive(false);
        return effect;
    }

    // Declared before the engine that is given its path, so it is destroyed after it. The linked
    // pieces are declared later and go before the engine.
    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    // These point into the scene and are not owned here; SetUp fills them anew for each test.
    GameManager* gm = nullptr;
    SlotManager* slots = nullptr;
    WaitingAreaManager* area = nullptr;
    BoxManager* boxes = nullptr;
    SettingManager* settings = nullptr;
    BoosterManager* booster = nullptr;
    GameObject* tempBox = nullptr;
    gameplay_test::LinkedPieces pieces;
    // A piece in the index without a part object, and no layer spawner to make one.
    RuviPartInfo orphan{RuviColor::Blue, 1, nullptr};
};

// ---------------------------------------------------------------- checks

TEST_F(BoosterManagerTest, CanUseBoosterTableWithTooltips) {
    Pieces(RuviColor::Blue, 6);
    StartLevel(2);
    const std::string hammerTip = TMPLocalizeUtils::GetLocalizedString("TOOLTIP_BOOSTER_HAMMER");
    const std::string broomTip = TMPLocalizeUtils::GetLocalizedString("TOOLTIP_BOOSTER_BROOM");
    struct Case {
        const char* name;
        std::function<void()> arrange;
        BoosterType type;
        bool usable;
        bool tooltip;         // shown with the flag on refusal
        std::string text;     // its text
    };
    // The rows share one level and what they arrange stays in force, so their order matters: the
    // empty waiting area must be checked before a piece is put there, and the Blue index is
    // emptied only near the end.
    const std::vector<Case> cases = {
        {"hammer below the maximum", [] {}, BoosterType::AddSlot, true, false, ""},
        {"hammer at the maximum", [&] { area->maxSlotCount = static_cast<int32_t>(area->waitingSlots.size()); },
         BoosterType::AddSlot, false, true, hammerTip},
        {"paint brush with one colour only", [] {}, BoosterType::PaintBrush, false, true, "Nothing to paint"},
        {"broom with an empty waiting area", [] {}, BoosterType::Clean, false, true, broomTip},
        {"broom with a waiting piece", [&] { FillWaiting(1); }, BoosterType::Clean, true, false, ""},
        {"old scissors always", [] {}, BoosterType::MagicBox, true, false, ""},
        {"knit picker without a target", [&] { gm->piecesByColor[RuviColor::Blue].clear(); },
         BoosterType::KnitPicker, false, true, "No ruvi to pick"},
        {"a value outside the list", [] {}, static_cast<BoosterType>(7), false, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        KitTooltipManager::ResetForTests();
        // Asked twice, without and with the tooltip flag: the answer must be the same, and only
        // the second call may show something.
        EXPECT_EQ(booster->CanUseBooster(c.type, false), c.usable);
        EXPECT_TRUE(KitTooltipManager::Shown().empty()) << "no tooltip without the flag";
        EXPECT_EQ(booster->CanUseBooster(c.type, true), c.usable);
        // A refusal does not by itself imply a tooltip: the value outside the list is refused
        // silently.
        if (!c.tooltip) {
            EXPECT_TRUE(KitTooltipManager::Shown().empty());
        } else {
            ASSERT_EQ(KitTooltipManager::Shown().size(), 1u);
            EXPECT_EQ(KitTooltipManager::Shown()[0], c.text);
            // 2.9 s and then 3.1 s bracket the tooltip's end.
            RunSeconds(2.9f);
            EXPECT_TRUE(KitTooltipManager::IsShowing());
            RunSeconds(0.2f);
            EXPECT_FALSE(KitTooltipManager::IsShowing()) << "shown for 3 s";
        }
    }
}

TEST_F(BoosterManagerTest, NewScissorsNeedAnOpenBoxWithItsColourOnTheModelAndThePlayerCheckFollowsTheSwitch) {
    std::vector<RuviPart*> blues = Pieces(RuviColor::Blue, 6);
    StartLevel(2);
    EXPECT_TRUE(booster->CanUseScissorsNew(true));
    // Only pieces in boxes or waiting left of the box colour: nothing to fill from the model.
    gm->piecesByColor[RuviColor::Blue].clear();
    EXPECT_FALSE(booster->CanUseScissorsNew(true));
    ASSERT_EQ(KitTooltipManager::Shown().size(), 1u);
    EXPECT_EQ(KitTooltipManager::Shown()[0], "No box to fill");

    // The player's check of MagicBox: the old scissors (always usable) unless only the new are on.
    EXPECT_TRUE(booster->CanUsePlayerBooster(BoosterType::MagicBox, false));
    engine->Store()->SetString(BoosterToggleConfig::RemoteKey, R"({"scissors_old":false,"scissors_new":true})");
    // Confirms that the stored value has taken effect; otherwise the checks below would still go
    // through the old scissors.
    ASSERT_TRUE(BoosterToggleConfig::IsScissorsNewActive());
    EXPECT_FALSE(booster->CanUsePlayerBooster(BoosterType::MagicBox, false));
    // One piece is enough to make the new scissors usable, although a fresh box needs three.
    KeepOnModel(RuviColor::Blue, {blues[0]});
    EXPECT_TRUE(booster->CanUsePlayerBooster(BoosterType::MagicBox, false));
}

// ---------------------------------------------------------------- the lock

// Every booster holds the lock from its start until it settles, on every way it ends, and while it
// is held a second use does nothing (no count, no sound).
struct LockCase {
    const char* name;
    // Runs after the level has started, so it can change boxes, slots and the index as they stand
    // in play.
    std::function<void(BoosterManagerTest&)> arrange;
    std::function<void(BoosterManagerTest&)> use;
    bool settlesAtOnce;  // ends inside the use call
};

class BoosterLockTest : public BoosterManagerTest, public ::testing::WithParamInterface<LockCase> {};

// An ordinary use: not from a revive, and with a count of 1. The long cut passes its count of 3
// itself.
void UseType(BoosterManagerTest& t, BoosterType type) { t.booster->UseBooster(type, false, 1); }

// The names carry meaning. A name beginning with "Hammer" marks a row that adds a slot, which the
// test reads to set its expectations. The names also become the test names, so they may hold only
// letters and digits.
const LockCase kLockCases[] = {
    {"HammerWithoutItsEffect", [](BoosterManagerTest&) {}, [](BoosterManagerTest& t) { UseType(t, BoosterType::AddSlot); },
     false},
    {"HammerWithItsEffect", [](BoosterManagerTest& t) { t.booster->hammer = t.MakeEffect<Hammer>("Hammer", 0.6f); },
     [](BoosterManagerTest& t) { UseType(t, BoosterType::AddSlot); }, false},
    {"BroomOverAnEmptyWaitingArea", [](BoosterManagerTest&) {},
     [](BoosterManagerTest& t) { UseType(t, BoosterType::Clean); }, false},
    {"BroomWithWaitingPieces", [](BoosterManagerTest& t) { t.FillWaiting(2); },
     [](BoosterManagerTest& t) { UseType(t, BoosterType::Clean); }, false},
    {"OldScissorsWithoutAFirstBox",
     [](BoosterManagerTest& t) {
         // The boxes stay in the list but are inactive, so there is no first box to find and the
         // use ends inside its own call.
         for (auto& box : t.boxes->ActiveBoxes()) box->gameObject().SetActive(false);
     },
     [](BoosterManagerTest& t) { UseType(t, BoosterType::MagicBox); }, true},
    {"OldScissorsWhosePieceHasNoPartObject",
     [](BoosterManagerTest& t) {
         auto& blues = t.gm->piecesByColor[RuviColor::Blue];
         // Put at the front so that the scissors meet it before the pieces that do have a part
         // object.
         blues.insert(blues.begin(), &t.orphan);
     },
     [](BoosterManagerTest& t) { UseType(t, BoosterType::MagicBox); }, false},
    {"OldScissorsPulling", [](BoosterManagerTest&) {},
     [](BoosterManagerTest& t) { UseType(t, BoosterType::MagicBox); }, false},
    {"OldScissorsWithNothingOfTheColourLeft",
     [](BoosterManagerTest& t) { t.gm->piecesByColor[RuviColor::Blue].clear(); },
     [](BoosterManagerTest& t) { UseType(t, BoosterType::MagicBox); }, false},
    {"OldScissorsLongCut", [](BoosterManagerTest& t) { t.booster->scissorsLong = t.MakeEffect<ScissorsLong>("Long", 0.5f, "3"); },
     [](BoosterManagerTest& t) { t.booster->UseBooster(BoosterType::MagicBox, false, 3); }, false},
    {"NewScissorsPulling", [](BoosterManagerTest&) {}, [](BoosterManagerTest& t) { t.booster->UseScissorsNew(); },
     false},
    {"NewScissorsWithTheEffect",
     [](BoosterManagerTest& t) { t.booster->scissors = t.MakeEffect<Scissors>("Scissors", 0.5f); },
     [](BoosterManagerTest& t) { t.booster->UseScissorsNew(); }, false},
    {"KnitPickerWithoutATarget", [](BoosterManagerTest& t) { t.gm->piecesByColor[RuviColor::Blue].clear(); },
     [](BoosterManagerTest& t) { UseType(t, BoosterType::KnitPicker); }, false},
    {"PaintBrushWithNothingToPaint", [](BoosterManagerTest&) {},
     [](BoosterManagerTest& t) { UseType(t, BoosterType::PaintBrush); }, true},
};

TEST_P(BoosterLockTest, EveryExitClearsTheLockAndASecondUseMeanwhileIsIgnored) {
    const LockCase& c = GetParam();
    Pieces(RuviColor::Blue, 9);
    StartLevel(3);
    c.arrange(*this);
    // Cleared after arranging, so the counts below come from the two uses alone.
    SessionPlayData::Current().Reset();
    const size_t slotsBefore = area->waitingSlots.size();
    c.use(*this);
    if (!c.settlesAtOnce) {
        EXPECT_TRUE(booster->IsLockByUsingBooster()) << "held from the start";
    }
    if (booster->IsLockByUsingBooster()) {
        // The hammer serves as the second use because it would leave three traces: a count, a slot
        // and a sound. In a hammer row the first use already accounts for one of each; in the
        // other rows all three must stay at 0. rfind from position 0 is a "starts with" test.
        booster->UseBooster(BoosterType::AddSlot, false, 1);
        EXPECT_EQ(SessionPlayData::Current().BoosterAddHole, std::string(c.name).rfind("Hammer", 0) == 0 ? 1 : 0);
    }
    RunUntil([&] { return !booster->IsLockByUsingBooster(); }, 8.f);
    // Gives delayed work time to show: the hammer's sound comes half a second after its use, so
    // one started by the ignored use would turn up here.
    RunSeconds(0.5f);
    EXPECT_FALSE(booster->IsLockByUsingBooster());
    const size_t added = std::string(c.name).rfind("Hammer", 0) == 0 ? 1 : 0;
    EXPECT_EQ(area->waitingSlots.size(), slotsBefore + added) << "the ignored hammer added nothing";
    EXPECT_EQ(Played(EnumAudio::booster_hammer), static_cast<int>(added));
}

INSTANTIATE_TEST_SUITE_P(Boosters, BoosterLockTest, ::testing::ValuesIn(kLockCases),
                         [](const ::testing::TestParamInfo<LockCase>& info) { return info.param.name; });

// A booster spent on a target that is gone still counts as used; a revive's broom does not count.
TEST_F(BoosterManagerTest, UseIsCountedBeforeTheTargetIsLookedAtExceptOnRevive) {
    Pieces(RuviColor::Blue, 6);
    // With 6 initial pieces and 4 remaining, 2 count as cleared, which is the value expected in
    // FirstBoosterPiece.
    gm->countRuviRemain -= 2;  // two pieces already taken
    StartLevel(2);
    // With no first box the scissors settle inside the call, so the counts are checked for a use
    // that achieved nothing.
    for (auto& box : boxes->ActiveBoxes()) box->gameObject().SetActive(false);
    SessionPlayData& session = SessionPlayData::Current();
    booster->UseBooster(BoosterType::MagicBox, false, 1);
    EXPECT_FALSE(booster->IsLockByUsingBooster());
    EXPECT_EQ(session.BoosterMagicBox, 1);
    EXPECT_EQ(session.LevelProgressBoosterCount, 1);
    EXPECT_EQ(session.FirstBoosterPiece, 2);
    // The sound is delayed, so it is looked for only after 0.6 s.
    RunSeconds(0.6f);
    EXPECT_EQ(Played(EnumAudio::booster_scissor), 1) << "the use's sound plays anyway";

    booster->UseBooster(BoosterType::Clean, true, 1);
    // The lock must be free before the next use, or the hammer below would be ignored and not
    // counted.
    RunUntil([&] { return !booster->IsLockByUsingBooster(); });
    EXPECT_EQ(session.BoosterClean, 0);
    EXPECT_EQ(session.LevelProgressBoosterCount, 1);
    booster->UseBooster(BoosterType::AddSlot, false, 1);
    EXPECT_EQ(session.BoosterAddHole, 1);
    EXPECT_EQ(session.LevelProgressBoosterCount, 2);
    EXPECT_EQ(session.FirstBoosterPiece, 2) << "only the first use notes the pieces cleared";
}

// ---------------------------------------------------------------- hammer

TEST_F(BoosterManagerTest, HammerAddsTheSlotAfterItsDelayAndSoundsAfterHalfASecond) {
    Pieces(RuviColor::Blue, 6);
    StartLevel(2);
    const size_t before = area->waitingSlots.size();
    // At 0.6 s the strike outlasts the sound at 0.5 s, so the slot, the sound and the release of
    // the lock come as three separate moments.
    booster->hammer = MakeEffect<Hammer>("Hammer", 0.6f);
    booster->UseBooster(BoosterType::AddSlot, false, 1);
    EXPECT_TRUE(booster->hammer->gameObject().activeSelf());
    const float added = RunUntil([&] { return area->waitingSlots.size() == before + 1; });
    EXPECT_NEAR(added, booster->hammerDelay, 2 * kFrame);
    EXPECT_TRUE(booster->IsLockByUsingBooster()) << "until the strike ends";
    EXPECT_EQ(Played(EnumAudio::booster_hammer), 0);
    const float sounded = RunUntil([&] { return Played(EnumAudio::booster_hammer) == 1; });
    // RunUntil gives the time since the previous wait, so the parts are added up to get the time
    // since the use.
    EXPECT_NEAR(added + sounded, 0.5f, 2 * kFrame);
    const float settled = RunUntil([&] { return !booster->IsLockByUsingBooster(); });
    EXPECT_NEAR(added + sounded + settled, 0.6f, 3 * kFrame);
    EXPECT_FALSE(booster->hammer->gameObject().activeSelf());
}

// ---------------------------------------------------------------- broom

TEST_F(BoosterManagerTest, BroomSendsGhostsByWorldXApartAndClearsTheLockWhenTheLastLands) {
    Pieces(RuviColor::Blue, 6);
    StartLevel(2);
    std::vector<RuviPart*> waiting = FillWaiting(3);
    // Slots out of their row order: the ghosts must leave from the leftmost.
    const float xs[3] = {1.f, -1.f, 0.f};
    // Slots 0, 1 and 2 now stand at x = 1, -1 and 0, so by x the ghosts should leave from slots 1,
    // 2 and 0.
    for (int i = 0; i < 3; ++i) {
        Vector3 p = Waiting(i)->transform().position();
        Waiting(i)->transform().SetPosition(Vector3(xs[i], p.y, p.z));
    }
    booster->broomSweep = MakeEffect<BroomSweep>("Broom", 0.3f);

    booster->UseBooster(BoosterType::Clean, false, 1);
    EXPECT_TRUE(booster->broomSweep->gameObject().activeSelf());
    EXPECT_FALSE(tempBox->activeSelf());
    const float entered = RunUntil([&] { return tempBox->activeSelf(); });
    EXPECT_NEAR(entered, booster->postSweepDelay, 2 * kFrame);
    // The box rests at x = 3 and slides in from 5; after its first frame it is still close to the
    // starting end.
    EXPECT_GT(tempBox->transform().position().x, 4.f) << "enters from 2 units to the right";
    EXPECT_LE(tempBox->transform().position().x, 5.f);

    // Each launch bounces the box with a new tween; the ghosts leaving are seen moving.
    std::vector<float> launches;
    std::vector<float> departed;  // start x of each ghost, in the order they left
    std::map<RuviGhost*, float> startX;
    // Noted before the loop, so a tween already there is not taken for a launch.
    platform::Tween lastBounce = booster->_tempBoxPulseTween;
    const float t0 = platform::Time::time();
    float maxScale = 0.f;
    float unlockedAt = -1.f;
    // Bounded to 240 frames, 4 s of play, and left early once the lock clears.
    for (int i = 0; i < 240 && unlockedAt < 0; ++i) {
        engine->Tick();
        // A changed handle marks a launch. An empty one is passed over, since that only means that
        // the bounce has been dropped.
        if (!(booster->_tempBoxPulseTween == lastBounce) && booster->_tempBoxPulseTween) {
            lastBounce = booster->_tempBoxPulseTween;
            launches.push_back(platform::Time::time());
        }
        maxScale = std::max(maxScale, tempBox->transform().localScale().x);
        for (RuviGhost* ghost : platform::FindObjectsOfType<RuviGhost>()) {
            const float x = ghost->transform().position().x;
            if (!startX.count(ghost)) {
                // Identified by the nearest slot x (a ghost moves little in its first frame).
                float best = xs[0];
                for (float s : xs)
                    if (std::fabs(s - x) < std::fabs(best - x)) best = s;
                startX[ghost] = best;
            }
            // Ghosts wait at their slots until launched, so a shift of more than 0.0001 from the
            // start marks a departure. Each start is noted once, which leaves the list in launch
            // order.
            const float s = startX[ghost];
            if (std::fabs(x - s) > 1e-4f && std::find(departed.begin(), departed.end(), s) == departed.end())
                departed.push_back(s);
        }
        if (!booster->IsLockByUsingBooster()) unlockedAt = platform::Time::time();
    }
    ASSERT_EQ(launches.size(), 3u);
    EXPECT_NEAR(launches[0] - t0, 0.4f, 3 * kFrame) << "after the box's 0.4 s entry";
    // 0.08 s is 4.8 frames, so the gap seen is a whole number of frames near that; a tolerance of
    // 1.5 frames allows for the rounding.
    EXPECT_NEAR(launches[1] - launches[0], 0.08f, 1.5f * kFrame);
    EXPECT_NEAR(launches[2] - launches[1], 0.08f, 1.5f * kFrame);
    EXPECT_EQ(departed, (std::vector<float>{-1.f, 0.f, 1.f}));
    // The scale is sampled once per frame and may miss the exact peak, hence the looser tolerance.
    EXPECT_NEAR(maxScale, 1.08f, 0.01f);
    ASSERT_GT(unlockedAt, 0.f);
    RuviGhostService* ghosts = RuviGhostService::Instance();
    EXPECT_NEAR(unlockedAt - launches[2], ghosts->flyDuration + ghosts->shrinkDuration, 2 * kFrame)
        << "the lock clears when the last ghost lands";
    EXPECT_FLOAT_EQ(tempBox->transform().localScale().x, 1.f) << "the bounce stopped at rest";

    // The waiting area emptied into the temporary box, in slot order.
    ASSERT_EQ(booster->GetTempParts().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(booster->GetTempParts()[static_cast<size_t>(i)].Get(), waiting[static_cast<size_t>(i)]);
        EXPECT_FALSE(Waiting(i)->IsFilled);
        EXPECT_TRUE(slots->IsRegistered(Waiting(i)));
    }
    EXPECT_EQ(Played(EnumAudio::booster_broom), 1);
    EXPECT_FALSE(booster->broomSweep->gameObject().activeSelf());
}

TEST_F(BoosterManagerTest, TemporaryBoxLeavesThreeTenthsAfterItsLastPieceAndReviveClearsTheLoseState) {
    Pieces(RuviColor::Blue, 6);
    StartLevel(2);
    std::vector<RuviPart*> waiting = FillWaiting(2);
    // Set by hand, so that the revive's broom has a lose check to clear.
    gm->isCheckingLose = true;
    booster->UseBooster(BoosterType::Clean, true, 1);
    RunUntil([&] { return !booster->IsLockByUsingBooster(); });
    EXPECT_FALSE(gm->isCheckingLose) << "the revive's broom freed the waiting area";
    EXPECT_EQ(SessionPlayData::Current().BoosterClean, 0);
    ASSERT_EQ(booster->GetTempParts().size(), 2u);

    // The later piece is removed first, which shows that the box goes by whether it still holds
    // any piece, not by which one leaves.
    booster->RemoveTempPart(waiting[1]);
    RunSeconds(1.f);
    EXPECT_TRUE(tempBox->activeSelf()) << "a piece is still held";
    booster->RemoveTempPart(waiting[0]);
    // 0.28 s runs 17 frames, one short of the 18 that make up the 0.3 s pause.
    RunSeconds(0.28f);
    EXPECT_TRUE(tempBox->activeSelf());
    EXPECT_NEAR(tempBox->transform().position().x, 3.f, 1e-3f) << "still at rest before 0.3 s";
    // Adding the 0.28 s already run, the box is gone after the 0.3 s pause and a 0.4 s slide, as
    // long as its entry.
    const float gone = RunUntil([&] { return !tempBox->activeSelf(); });
    EXPECT_NEAR(0.28f + gone, 0.3f + 0.4f, 3 * kFrame);
    EXPECT_NEAR(tempBox->transform().position().x, 5.f, 1e-3f) << "left to the right";
}

// ---------------------------------------------------------------- old scissors

TEST_F(BoosterManagerTest, OldScissorsFillTheFirstBoxWithWhatIsLeftOfItsColour) {
    std::vector<RuviPart*> blues = Pieces(RuviColor::Blue, 6);
    StartLevel(2);
    Box* first = boxes->GetFirstBox();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->BoxColor(), RuviColor::Blue);
    platform::Bus::Send(RuviClickedMessage{blues[0]});  // one slot of the first box filled
    ASSERT_EQ(first->RequiredCount(), 2);
    // The box needs two more but only one piece is left, so the scissors must take what there is
    // and leave the box at 1.
    KeepOnModel(RuviColor::Blue, {blues[5]});  // one piece of the colour left on the model
    const int32_t remain = gm->countRuviRemain;
    // The click above may already have made this sound, so the scissors are judged by the
    // increase.
    const int knitting = Played(EnumAudio::knitting);

    booster->UseBooster(BoosterType::MagicBox, false, 1);
    EXPECT_EQ(boxes->MinPrioritySpawnCount(), 2) << "the next two boxes take the minimum-priority rule";
    // Stops two frames short of the delay, close enough to catch a pull that comes early.
    RunSeconds(booster->scissorsDelay - 2 * kFrame);
    EXPECT_EQ(first->RequiredCount(), 2) << "no pull before the scissors' delay";
    RunUntil([&] { return !booster->IsLockByUsingBooster(); });
    EXPECT_EQ(first->RequiredCount(), 1);
    EXPECT_TRUE(std::any_of(first->slots.begin(), first->slots.end(),
                            [&](auto& s) { return s->CurrentPart.Get() == blues[5]; }));
    EXPECT_TRUE(blues[5]->IsDissolving());
    EXPECT_EQ(gm->countRuviRemain, remain - 1);
    EXPECT_TRUE(gm->GetPartInfosOfColor(RuviColor::Blue).empty()) << "taken out of the model";
    EXPECT_EQ(Played(EnumAudio::knitting), knitting + 1);
}

TEST_F(BoosterManagerTest, OldScissorsStopWithoutSoundWhenThePartObjectIsMissingButStillSettle) {
    Pieces(RuviColor::Blue, 6);
    StartLevel(2);
    Box* first = boxes->GetFirstBox();
    RuviPartInfo orphan(RuviColor::Blue, 1, nullptr);
    // The piece without a part object is the only entry, so there is nothing else to pull.
    gm->piecesByColor[RuviColor::Blue] = {&orphan};

    booster->UseBooster(BoosterType::MagicBox, false, 1);
    EXPECT_TRUE(booster->IsLockByUsingBooster());
    const float settled = RunUntil([&] { return !booster->IsLockByUsingBooster(); });
    // The lock clears when the pull would have taken place, not at the use.
    EXPECT_NEAR(settled, booster->scissorsDelay, 2 * kFrame);
    EXPECT_EQ(first->RequiredCount(), 3);
    // Time for the delayed scissors' sound, which must come although nothing was pulled and no
    // knitting is heard.
    RunSeconds(0.5f);
    EXPECT_EQ(Played(EnumAudio::knitting), 0);
    EXPECT_EQ(Played(EnumAudio::booster_scissor), 1);
}

// ---------------------------------------------------------------- new scissors

TEST_F(BoosterManagerTest, NewScissorsFillOpenBoxesLeftToRightAndSkipABoxRecolouredMeanwhile) {
    std::vector<RuviPart*> blues = Pieces(RuviColor::Blue, 6);
    std::vector<RuviPart*> pinks = Pieces(RuviColor::Pink, 6);
    StartLevel(4);
    Box* a = BoxAt(0);
    Box* b = BoxAt(1);
    // Recoloured so that the two open boxes ask for different colours, which makes their order
    // readable in the debug text.
    a->Recolor(RuviColor::Blue);
    b->Recolor(RuviColor::Pink);
    // The first box of the row stands right of the second: the order is by x, not by the list.
    const Vector3 pa = boxes->spawnPoints[0].point->position();
    const Vector3 pb = boxes->spawnPoints[1].point->position();
    boxes->spawnPoints[0].point->SetPosition(Vector3(std::max(pa.x, pb.x) + 1.f, pa.y, pa.z));
    KeepOnModel(RuviColor::Blue, {blues[0], blues[1]});

    booster->UseScissorsNew();
    EXPECT_TRUE(booster->IsLockByUsingBooster());
    // The debug text is written at the pull, before the lock clears, so it marks that moment.
    RunUntil([&] { return !booster->LastBoosterDebugInfo.empty(); });
    // Pink comes first as the box further left and gets all three; Blue has two pieces on the
    // model for three places, so the total is 5 and the Blue box still needs one. Both boxes
    // together make one knitting sound.
    EXPECT_EQ(booster->LastBoosterDebugInfo, "ScissorsNew: kéo 5 ruvi [Pink:3/3, Blue:2/3]");
    EXPECT_EQ(a->RequiredCount(), 1);
    EXPECT_EQ(Played(EnumAudio::knitting), 1);
    RunUntil([&] { return !booster->IsLockByUsingBooster(); }, 6.f);

}

TEST_F(BoosterManagerTest, PlayerScissorsUnderTheNewSwitchSkipABoxRecolouredBeforeThePullAndStillCount) {
    Pieces(RuviColor::Pink, 9);
    StartLevel(3);
    // With this switch the player's MagicBox goes to the new scissors, and the use is counted as
    // soon as it starts.
    engine->Store()->SetString(BoosterToggleConfig::RemoteKey, R"({"scissors_old":false,"scissors_new":true})");
    booster->UsePlayerBooster(BoosterType::MagicBox);
    EXPECT_TRUE(booster->IsLockByUsingBooster());
    EXPECT_EQ(SessionPlayData::Current().BoosterMagicBox, 1);
    // Changed after the use but before the pull. The box no longer has the colour it had at the
    // use, so it is left out and still needs three.
    BoxAt(1)->Recolor(RuviColor::Teal);
    RunUntil([&] { return !booster->LastBoosterDebugInfo.empty(); });
    EXPECT_EQ(booster->LastBoosterDebugInfo, "ScissorsNew: kéo 3 ruvi [Pink:3/3]");
    EXPECT_EQ(BoxAt(1)->RequiredCount(), 3);
    RunUntil([&] { return !booster->IsLockByUsingBooster(); }, 6.f);

    // Every box recoloured: nothing pulled, no knitting, the lock still clears.
    booster->LastBoosterDebugInfo.clear();
    const int knitting = Played(EnumAudio::knitting);
    booster->UsePlayerBooster(BoosterType::MagicBox);
    for (Box* box : boxes->GetOpenBoxes()) box->Recolor(RuviColor::Coral);
    RunUntil([&] { return !booster->LastBoosterDebugInfo.empty(); });
    EXPECT_EQ(booster->LastBoosterDebugInfo, "ScissorsNew: kéo 0 ruvi []");
    EXPECT_EQ(Played(EnumAudio::knitting), knitting);
    EXPECT_EQ(SessionPlayData::Current().BoosterMagicBox, 2);
    RunUntil([&] { return !booster->IsLockByUsingBooster(); }, 6.f);
}

TEST_F(BoosterManagerTest, NewScissorsReleaseTheLockAfterTheTimeoutWhenTheirAnimationNeverEnds) {
    Pieces(RuviColor::Blue, 6);
    StartLevel(2);
    // At 100 s the animation cannot end within the test, so only the timeout can release the lock.
    booster->scissors = MakeEffect<Scissors>("Scissors", 100.f);
    booster->UseScissorsNew();
    const float released = RunUntil([&] { return !booster->IsLockByUsingBooster(); }, 8.f);
    // The timeout counts from the end of the scissors' delay, not from the use, so the two add up.
    EXPECT_NEAR(released, booster->scissorsDelay + booster->scissorsNewLockTimeout, 2 * kFrame);
}

// A run cut off by a level load never touches a newer lock: neither its routine (stopped) nor its
// animation's late completion (its run number is stale).
TEST_F(BoosterManagerTest, StaleNewScissorsRunAfterResetLeavesANewerLockAlone) {
    Pieces(RuviColor::Blue, 9);
    StartLevel(3);
    booster->scissors = MakeEffect<Scissors>("Scissors", 1.f);
    booster->UseScissorsNew();
    const int32_t run = booster->_scissorsNewRun;
    RunSeconds(0.1f);
    booster->Reset();
    // Reset moves the run number on, which is how a completion from the earlier run is recognised
    // as stale.
    EXPECT_EQ(booster->_scissorsNewRun, run + 1);
    EXPECT_FALSE(booster->IsLockByUsingBooster());

    // Set by hand with no booster running, so if it clears, the old run did it.
    booster->isLockByUsingBooster = true;  // a newer booster's lock
    RunSeconds(1.2f);                      // the stale animation has completed meanwhile
    // Had the stale completion set this flag, the next run would take its own animation as
    // finished.
    EXPECT_FALSE(booster->_scissorsNewAnimDone);
    // Goes past the latest moment at which the old routine could have timed out and released the
    // lock.
    RunSeconds(booster->scissorsDelay + booster->scissorsNewLockTimeout);
    EXPECT_TRUE(booster->IsLockByUsingBooster()) << "the stale run released a lock that was not its own";
    // Cleared by hand, as the use below would be ignored while it is held.
    booster->isLockByUsingBooster = false;

    // A new run after the reset waits for its own animation, not the old one.
    booster->UseScissorsNew();
    const float released = RunUntil([&] { return !booster->IsLockByUsingBooster(); }, 8.f);
    // The new run must last for its own 1 s animation, less one frame for rounding.
    EXPECT_GE(released, 1.f - kFrame);
}

// ---------------------------------------------------------------- reset

TEST_F(BoosterManagerTest, ResetStopsTheRunningBroomAndItsDelayedSoundAndHidesTheBox) {
    Pieces(RuviColor::Blue, 6);
    StartLevel(2);
    FillWaiting(2);
    // The 2 s sweep is far from over when the reset comes.
    booster->broomSweep = MakeEffect<BroomSweep>("Broom", 2.f);
    booster->UseBooster(BoosterType::Clean, false, 1);
    // Waits until the pieces have moved into the temporary box, so the reset interrupts the broom
    // halfway, with pieces held and the lock taken.
    RunUntil([&] { return !booster->GetTempParts().empty(); });
    // Set by hand, as no paint brush runs here, to show that the reset clears it too.
    booster->IsPaintBrushFreezingRefill = true;
    booster->Reset();
    EXPECT_FALSE(booster->IsLockByUsingBooster());
    EXPECT_FALSE(booster->IsPaintBrushFreezingRefill);
    EXPECT_TRUE(booster->GetTempParts().empty());
    EXPECT_FALSE(tempBox->activeSelf());
    EXPECT_FALSE(booster->broomSweep->gameObject().activeSelf());
    // Long enough for a sound or a ghost's landing left over from the broom to show itself.
    RunSeconds(2.f);
    EXPECT_EQ(Played(EnumAudio::booster_broom), 0) << "the delayed sound was stopped";
    EXPECT_FALSE(booster->IsLockByUsingBooster()) << "the stopped flights never report";
}

}  // namespace
