#include <gtest/gtest.h>

#include <memory>

#include "gameplay/GameConfig.h"
#include "gameplay/TempData.h"
#include "gameplay/level/AutoPlayer.h"
#include "gameplay/level/LevelSceneTest.h"
#include "gameplay/level/GameManager.h"
#include "gameplay/level/GameplayScene.h"
#include "gameplay/level_data/LevelTemplates.h"
#include "gameplay/model/GameplayInput.h"
#include "gameplay/model/LevelRuviInfoHolder.h"
#include "gameplay/model/RuviPart.h"
#include "gameplay/model/RuviPartInfo.h"
#include "gameplay/play_area/BoxManager.h"
#include "level_flow/boosters/BoosterManager.h"
#include "gameplay/level/LevelExitGate.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/input/TouchGestures.h"
#include "player_data/record/GameData.h"

namespace {

// The level scene as it plays: the play area, the input rig, the booster manager and a level
// manager with the shipped configuration, with the first level loaded and its intro over.
class AutoPlayerTest : public LevelSceneTest {
  protected:
    void SetUp() override {
        platform::TouchGestures::OnFingerTap().Add(countTap);
        ASSERT_NO_FATAL_FAILURE(StartLevelScene(false));
    }
    void TearDown() override {
        platform::TouchGestures::OnFingerTap().Remove(countTap);
        LevelSceneTest::TearDown();
    }

    // Frames with the player, until the level is over (bounded).
    void Play(AutoPlayer& player, float mostSeconds) {
        for (int i = 0; i < static_cast<int>(mostSeconds * 60.f) && !manager->IsGameOver(); ++i) {
            engine->Tick();
            player.Update(platform::Time::deltaTime());
        }
    }

    int fingerTaps = 0;
    platform::Delegate<platform::Finger*> countTap{[this](platform::Finger*) { ++fingerTaps; }};
};

TEST_F(AutoPlayerTest, WinsAnEasyLevelThroughTheTouchPathTurningTheModelForPiecesOutOfSight) {
    bool someOutOfSight = false;
    for (const auto& ref : manager->CurrentLevelHolder()->allBaseRuviParts)
        if (ref && !AutoPlayer::ScreenPointOf(*ref)) someOutOfSight = true;
    ASSERT_TRUE(someOutOfSight) << "the back of the model is out of the camera's sight";

    AutoPlayer player;
    Play(player, 120.f);

    EXPECT_TRUE(manager->IsGameOver()) << "the level ends";
    EXPECT_EQ(manager->CountRuviRemain(), 0) << "won: every piece taken";
    EXPECT_EQ(player.Taps(), manager->InitialRuviCount()) << "each by one of the player's taps";
    EXPECT_GE(fingerTaps, player.Taps()) << "which came through the gesture hub";
    EXPECT_GT(player.Turns(), 0) << "the hidden pieces were brought into sight by drags";
}

// The player looks only at the pieces that could beat its best so far; its pick must still be the
// one a look at every reachable piece in sight gives: the fewest free box slots, the first on ties.
TEST_F(AutoPlayerTest, ItsPieceForABoxIsTheFullestBoxsFirstPieceInSightAmongAllPieces) {
    auto fullLook = [&]() -> RuviPart* {
        RuviPart* best = nullptr;
        int32_t bestFree = 0;
        for (RuviPartInfo* info : manager->GetAllPartInfos()) {
            RuviPart* part = nullptr;
            if (info->Priority() != 1 || !manager->TryGetPartByInfo(info, part) || !part) continue;
            if (!part->isActiveAndEnabled() || part->IsDissolving() || !AutoPlayer::ScreenPointOf(*part)) continue;
            const int32_t free = manager->CountMissingSlotsInBoxes(info->Color());
            if (free > 0 && (!best || free < bestFree)) {
                best = part;
                bestFree = free;
            }
        }
        return best;
    };
    AutoPlayer player;
    int compared = 0;
    for (int i = 0; i < 120 * 60 && !manager->IsGameOver(); ++i) {
        engine->Tick();
        if (RuviPart* expected = fullLook()) {
            ASSERT_EQ(AutoPlayer::ChoosePiece(), expected) << "frame " << i;
            ++compared;
        }
        player.Update(platform::Time::deltaTime());
    }
    EXPECT_GT(compared, 0);
}

TEST_F(AutoPlayerTest, TouchesNothingWhileTheLevelTakesNoTap) {
    boosters->isLockByUsingBooster = true;
    AutoPlayer player;
    for (int i = 0; i < 120; ++i) {
        engine->Tick();
        EXPECT_FALSE(player.Update(platform::Time::deltaTime()));
        ASSERT_EQ(platform::Input::touchCount(), 0);
    }
    EXPECT_EQ(player.Taps() + player.Misses() + player.Turns(), 0);

    boosters->isLockByUsingBooster = false;
    Play(player, 2.f);
    EXPECT_GT(player.Taps(), 0) << "taps come once the lock is lifted";
}

// A level can end while the player turns the model. Its finger must not stay down past the level:
// the user interface follows the first finger only, so a finger left down turns every later tap
// on a button (the home screen's popups) into nothing.
TEST_F(AutoPlayerTest, LiftTakesAFingerOfATurnUnderWayOffTheScreen) {
    AutoPlayer player;
    // A finger that moves is a turn's: a tap goes down and up where it is.
    auto turning = [&] {
        for (const platform::Touch& touch : platform::Input::touches())
            if (touch.fingerId == player.fingerId && touch.phase == platform::TouchPhase::Moved) return true;
        return false;
    };
    for (int i = 0; i < 60 * 60 && !turning() && !manager->IsGameOver(); ++i) {
        engine->Tick();
        player.Update(platform::Time::deltaTime());
    }
    ASSERT_TRUE(turning()) << "the player turns the model";
    const int32_t taps = player.Taps();

    player.Lift();
    EXPECT_FALSE(player.Busy());
    // The move injected last, then the lift, then the ended finger leaves: a frame each.
    for (int i = 0; i < 3; ++i) engine->Tick();
    EXPECT_EQ(platform::Input::touchCount(), 0) << "the finger is up";
    EXPECT_EQ(player.Taps(), taps) << "the counts stay";

    Play(player, 60.f);
    EXPECT_TRUE(manager->IsGameOver()) << "it plays on afterwards";
}

// A level of inner layers, played by a player who plays to win or one giving the level up (which
// fills the waiting area, so most of its looks survey every piece in sight).
class AutoPlayerKeptLookTest : public LevelSceneTest, public ::testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(BuildLevelScene(false));
        GameData::Instance()->level = 15;
        manager->LoadLevel();
        ASSERT_NE(manager->CurrentLevelHolder(), nullptr);
        ASSERT_TRUE(engine->RunUntil([this] { return manager->CanInteractWithGame(); }, 60 * 30));
    }
};

// The player keeps the level's surface between its looks (made again when the index changes)
// and casts only for what its choice needs. In every frame of a played level, while pieces go,
// boxes fill, inner layers come up and the model turns, its choice must be the one a look over
// every node of the index makes.
TEST_P(AutoPlayerKeptLookTest, ChoosesAsAFullLookInEveryFrameOfAPlayedLevel) {
    const auto surface = static_cast<int32_t>(manager->CurrentLevelHolder()->allBaseRuviParts.size());
    ASSERT_GT(manager->InitialRuviCount(), surface) << "the level has inner layers";
    AutoPlayer player;
    player.giveUp = GetParam();
    int taps = 0, turns = 0;
    for (int i = 0; i < 180 * 60 && !manager->IsGameOver(); ++i) {
        engine->Tick();
        if (!player.Busy() && AutoPlayer::CanTap()) {
            const AutoPlayer::Choice kept = player.Choose();
            const AutoPlayer::Choice full = player.Choose(true);
            ASSERT_EQ(kept.tap, full.tap) << "frame " << i;
            ASSERT_EQ(kept.piece, full.piece) << "frame " << i;
            ASSERT_EQ(kept.point, full.point) << "frame " << i;
            ++(kept.tap ? taps : turns);
        }
        player.Update(platform::Time::deltaTime());
    }
    EXPECT_TRUE(manager->IsGameOver()) << "the level was played to its end";
    EXPECT_GT(taps, 0);
    if (player.giveUp) {
        EXPECT_GE(player.Taps(), 5) << "the waiting area was filled";
    } else {
        EXPECT_GT(player.Taps(), surface) << "inner layers were taken";
        EXPECT_GT(turns, 0) << "turns were chosen too";
    }
}

INSTANTIATE_TEST_SUITE_P(PlayingToWinAndGivingUp, AutoPlayerKeptLookTest, ::testing::Bool());

}  // namespace
