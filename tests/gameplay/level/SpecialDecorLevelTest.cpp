// The special decorations the shipped levels carry, in the level scene as it plays: each chosen
// level puts one on its deepest stack; it waits on the model while that stack has layers left and
// is thrown off when the stack's last layer is cleared, without touching the level's deal.
#include <gtest/gtest.h>

#include <vector>

#include "gameplay/level/LevelSceneTest.h"
#include "gameplay/model/LevelRuviInfoHolder.h"
#include "gameplay/play_area/BoxManager.h"
#include "gameplay/model/RuviMessages.h"
#include "gameplay/model/RuviPart.h"
#include "gameplay/model/SpecialDecor.h"
#include "platform/bus/Bus.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace {

class SpecialDecorLevelTest : public LevelSceneTest {};

TEST_F(SpecialDecorLevelTest, AChosenLevelsDeepestStackWearsOneUntilItsLastLayerIsCleared) {
    ASSERT_NO_FATAL_FAILURE(BuildLevelScene(false));
    GameData::Instance()->level = 65;
    manager->LoadLevel();
    LevelRuviInfoHolder* holder = manager->CurrentLevelHolder();
    ASSERT_NE(holder, nullptr);
    ASSERT_TRUE(engine->RunUntil([this] { return manager->CanInteractWithGame(); }, 60 * 30));

    const std::vector<SpecialDecor*> decors = holder->gameObject().GetComponentsInChildren<SpecialDecor>(true);
    ASSERT_EQ(decors.size(), 1u) << "level 65 carries one";
    SpecialDecor* decor = decors.front();
    RuviPart* host = decor->hostPart.Get();
    ASSERT_NE(host, nullptr) << "it knows the piece it sits on";
    int deepest = 0;
    for (const auto& ref : holder->allBaseRuviParts) deepest = std::max(deepest, ref->totalInnerCount);
    EXPECT_EQ(host->totalInnerCount, deepest);
    EXPECT_GT(deepest, 0);
    // Off its piece, on the model, so the piece's inner layers neither hide nor copy it.
    EXPECT_EQ(decor->transform().parent(), host->transform().parent());
    ASSERT_NE(decor->rigidbody(), nullptr);
    EXPECT_TRUE(decor->rigidbody()->isKinematic()) << "resting on the model";

    // Another stack's last layer leaves it in place; its own stack's throws it off.
    for (const auto& ref : holder->allBaseRuviParts)
        if (ref.Get() != host) {
            platform::Bus::Send(RuviLastLayerCleared{ref.Get()});
            break;
        }
    EXPECT_FALSE(decor->isDropping);
    // The throw leaves the engine's generator (the level's deal) where it was.
    platform::Random::InitState(7);
    platform::Bus::Send(RuviLastLayerCleared{host});
    const float next = platform::Random::value();
    platform::Random::InitState(7);
    EXPECT_EQ(next, platform::Random::value());
    EXPECT_TRUE(decor->isDropping);
    EXPECT_FALSE(decor->rigidbody()->isKinematic());
    EXPECT_EQ(decor->transform().parent(), manager->decorationRoot.Get());
    ASSERT_NE(decor->collider(), nullptr);
    EXPECT_TRUE(decor->collider()->isTrigger());
}

}  // namespace
