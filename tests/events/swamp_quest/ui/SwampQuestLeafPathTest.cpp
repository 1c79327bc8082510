// The Swamp Quest board: hidden leaves, the formation, the drawing order, who sinks, where sinkers
// land in the water, and a leaf's landing dip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "events/swamp_quest/ui/SwampQuestLeafPath.h"
#include "events/swamp_quest/ui/SwampQuestMilestoneView.h"
#include "platform/anim/SkeletonComponents.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Templates.h"
#include "platform/ui/RectTransform.h"

namespace {

using platform::GameObject;
using platform::RectTransform;
using platform::Vector3;

// A board whose leaves stand 100 apart in x and 200 in y under a parent scaled by 2, so a position
// in the leaves' space and a world position differ.
class SwampQuestLeafPathTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The fixed seed gives each test the same random sequence, so a failing draw can be
        // repeated.
        platform::Random::InitState(1234);
        screen = GameObject::CreateWith<RectTransform>("screen");
        path = screen->AddComponent<SwampQuestLeafPath>();
        board = GameObject::CreateWith<RectTransform>("board", &screen->transform());
        board->transform().SetLocalScale(Vector3(2, 2, 1));
        // The loop runs one past the count of leaves because index 0 is the start area: it gets a
        // position but no art and no milestone view. Leaf i then stands at (100 i, 200 i), so leaf
        // 2 is at (200, 400).
        for (int i = 0; i <= SwampQuestLeafPath::LeafCount; ++i) {
            GameObject* leaf = GameObject::CreateWith<RectTransform>("leaf", &board->transform());
            leaf->transform().SetLocalPosition(Vector3(100.f * i, 200.f * i, 0));
            if (i > 0) {
                GameObject::CreateWith<RectTransform>("art", &leaf->transform())->AddComponent<platform::SkeletonGraphic>();
                leaf->AddComponent<SwampQuestMilestoneView>();
            }
            path->milestonePoints[i] = static_cast<RectTransform*>(&leaf->transform());
        }
        root = GameObject::CreateWith<RectTransform>("profiles", &screen->transform());
        path->profileRoot = &root->transform();
        // The builder is empty, so a bot is nothing but a RectTransform. The name has to be
        // registered before Build can make the template from it.
        platform::Templates::Register(kBot, [](GameObject&) {}, platform::Templates::TransformOf<RectTransform>());
        botTemplate = platform::Templates::Build(kBot, nullptr, /*asAsset=*/true);
        path->botTemplate = botTemplate;
        user = GameObject::CreateWith<RectTransform>("user", &root->transform());
        path->SetUserAvatar(user);
    }
    // The registration isn't held by the fixture, so it has to be taken back here for the next
    // test to register the same name again.
    void TearDown() override { platform::Templates::Unregister(kBot); }
    static constexpr const char* kBot = "SwampQuestLeafPathTest/Bot";
    // Avatars hang under the profiles root, not under the board, so their world position is
    // brought back through the board's transform. That undoes the scale of 2 and lets the tests
    // state distances in leaf units.
    Vector3 LeafSpace(GameObject* avatar) const {
        return board->transform().InverseTransformPoint(avatar->transform().position());
    }
    // The result is a snapshot of raw pointers in slot order. It keeps the old order after the
    // path reorders or replaces its bots, which the before and after comparisons rely on.
    std::vector<GameObject*> Bots() const {
        std::vector<GameObject*> out;
        for (const auto& b : path->Bots()) out.push_back(b.Get());
        return out;
    }

    // As a member, the engine exists before SetUp creates the first object and is destroyed only
    // after TearDown. The raw pointers below own nothing.
    platform::Engine engine;
    GameObject* screen = nullptr;
    GameObject* board = nullptr;
    GameObject* root = nullptr;
    GameObject* botTemplate = nullptr;
    GameObject* user = nullptr;
    SwampQuestLeafPath* path = nullptr;
};

// With steps 3 and 5 the lower one decides: leaves 1 and 2 are scaled to zero and listed as sunk,
// while 3 to 8 stay, including those between the two steps.
TEST_F(SwampQuestLeafPathTest, LeavesBelowTheLowerStepAreHiddenAndListedSunk) {
    path->Layout(3, 0, 5);
    for (int i = 1; i <= 8; ++i) {
        const float scale = path->milestonePoints[i]->localScale().x;
        EXPECT_EQ(scale, i < 3 ? 0.f : 1.f) << "leaf " << i;
        EXPECT_EQ(path->SunkLeaves().contains(i), i < 3) << "leaf " << i;
    }
    // A later layout recomputes them: shown again, nothing listed.
    path->Layout(1, 0, 1);
    EXPECT_EQ(path->milestonePoints[2]->localScale().x, 1.f);
    EXPECT_TRUE(path->SunkLeaves().empty());
}

TEST_F(SwampQuestLeafPathTest, FiveBotsStandInRowsOfTwoTheFifthCentred) {
    path->Layout(2, 5, 2);
    ASSERT_EQ(Bots().size(), 5u);
    // The player's spot on leaf 2: (200 - 3, 400 - 21); rows 35 apart, halves 45 to each side.
    const float sx = 197.f, sy = 379.f;
    // Slots fill two to a row from the front, each row 35 further up. Slot 4 is alone in the third
    // row, so it has no sideways offset and stands at 3 * 35 = 105.
    struct Slot { float dx, dy; } expected[] = {{-45, 35}, {45, 35}, {-45, 70}, {45, 70}, {0, 105}};
    for (int i = 0; i < 5; ++i) {
        const Vector3 p = LeafSpace(Bots()[i]);
        EXPECT_NEAR(p.x, sx + expected[i].dx, 1e-3f) << "slot " << i;
        EXPECT_NEAR(p.y, sy + expected[i].dy, 1e-3f) << "slot " << i;
    }
    const Vector3 u = LeafSpace(user);
    EXPECT_NEAR(u.x, sx, 1e-3f);
    EXPECT_NEAR(u.y, sy, 1e-3f);
}

// With gaps {45, 30}, row 7 is past the end and takes the last entry, 30. With an empty list the
// half gap is half the column gap: 90 / 2 = 45.
TEST_F(SwampQuestLeafPathTest, RowHalfGapsUseTheLastEntryForFurtherRowsAndTheColumnGapWithoutAny) {
    path->formationRowHalfGaps = {45.f, 30.f};
    EXPECT_EQ(path->RowHalfGap(0), 45.f);
    EXPECT_EQ(path->RowHalfGap(1), 30.f);
    EXPECT_EQ(path->RowHalfGap(7), 30.f);
    path->formationRowHalfGaps.clear();
    path->formationColGap = 90.f;
    EXPECT_EQ(path->RowHalfGap(3), 45.f);
}

TEST_F(SwampQuestLeafPathTest, ThePlayerIsDrawnLastAfterEverySortEvenWhenStandingLowest) {
    path->Layout(1, 6, 1);
    // The player stands higher than everyone: by height alone it would be drawn first.
    user->transform().SetPosition(user->transform().position() + Vector3(0, -1000, 0));
    path->SortProfiles();
    EXPECT_EQ(root->transform().GetChild(root->transform().childCount() - 1), &user->transform());
    // A bot on its way far below everyone else would come last by its target height.
    std::unordered_map<GameObject*, Vector3> targets{{Bots()[0], Vector3(0, -5000, 0)}};
    // The map stands in for the position of a bot that is still moving: its transform hasn't
    // changed, but it is sorted as if already at y = -5000. That puts it after the other bots, yet
    // still before the player.
    path->SortProfiles(&targets);
    const int n = root->transform().childCount();
    EXPECT_EQ(root->transform().GetChild(n - 1), &user->transform());
    EXPECT_EQ(root->transform().GetChild(n - 2), &Bots()[0]->transform());
}

// A planned set is used only if its size equals the count asked for. Otherwise the front six slots
// are drawn from first, and the rest only once those run out: 8 sinkers are all 6 from the front
// plus 2 from behind.
TEST_F(SwampQuestLeafPathTest, PlannedSinkersOnlyOnAnExactCountElseRandomFromTheFrontFirst) {
    struct Case {
        const char* name;
        std::set<int> planned;
        int count;
        bool plannedUsed;
        int frontExpected;  // eliminated from slots 0..5
    } cases[] = {
        {"exact count", {7, 9, 10}, 3, true, 0},
        {"planned count differs", {7, 9}, 3, false, 3},
        {"more than the front", {}, 8, false, 6},
    };
    for (const Case& c : cases) {
        // The random sequence runs on from round to round, so the front-first rule is checked
        // against several draws and not just one.
        for (int round = 0; round < 5; ++round) {
            // Each round needs a new layout because picking moves the eliminated bots to the end,
            // after which list positions no longer match slots.
            path->Layout(1, 12, 1, &c.planned);
            const std::vector<GameObject*> before = Bots();
            const std::vector<GameObject*> out = path->PickEliminated(c.count);
            ASSERT_EQ(static_cast<int>(out.size()), c.count) << c.name;
            int front = 0;
            std::set<int> slots;
            for (GameObject* e : out) {
                const int slot = static_cast<int>(std::find(before.begin(), before.end(), e) - before.begin());
                // Being a set, this also collapses a bot picked twice, so a duplicate would make
                // it differ from the planned slots.
                slots.insert(slot);
                front += slot < 6;
            }
            if (c.plannedUsed) EXPECT_EQ(slots, c.planned) << c.name;
            else EXPECT_EQ(front, c.frontExpected) << c.name;
            // Survivors in their order, then the eliminated in the order chosen.
            const std::vector<GameObject*> after = Bots();
            // For picks from slots 7, 9 and 10 of twelve, the list becomes 0 to 6, 8, 11 and then
            // the three picks in the order they were returned.
            std::vector<GameObject*> expected;
            for (GameObject* b : before)
                if (std::find(out.begin(), out.end(), b) == out.end()) expected.push_back(b);
            expected.insert(expected.end(), out.begin(), out.end());
            EXPECT_EQ(after, expected) << c.name;
        }
    }
}

// Two are planned and two are asked for, so the count alone would let the plan through; only the
// destroyed bot rules it out. The old pointer is just compared, never dereferenced.
TEST_F(SwampQuestLeafPathTest, PlannedSinkersAreDroppedWhenOneOfThemIsGone) {
    const std::set<int> planned{0, 1};
    path->Layout(1, 12, 1, &planned);
    GameObject* gone = Bots()[1];
    platform::Object::DestroyImmediate(gone);
    const std::vector<GameObject*> out = path->PickEliminated(2);
    for (GameObject* e : out) EXPECT_NE(e, gone);
}

// The counts are capped by the bots that are there: one bot gives 1 instead of 2, and two bots
// give 2 instead of 3. On the final jump, 10 bots with 4 to keep leave 6 to sink.
TEST_F(SwampQuestLeafPathTest, SinkCounts) {
    EXPECT_EQ(path->LoseSinkCount(10), 2) << "one of the three sinkers is the player";
    EXPECT_EQ(path->LoseSinkCount(1), 1);
    EXPECT_EQ(path->JumpSinkCount(10, 4, 0, true), 3);
    EXPECT_EQ(path->JumpSinkCount(2, 4, 0, true), 2);
    EXPECT_EQ(path->JumpSinkCount(10, 8, 4, true), 6) << "the final jump keeps keepCount";
    EXPECT_EQ(path->JumpSinkCount(10, 4, 12, false), 0);
}

TEST_F(SwampQuestLeafPathTest, WaterPointsElseTwoHundredAsideAndSixtyDown) {
    path->Layout(2, 4, 2);
    // Slot 0 stands 45 left of the spot, slot 1 45 right; the player on it.
    struct Case { GameObject* avatar; int index; float dx; } cases[] = {
        {Bots()[0], 1, -200},  // left of the spot: left whatever the index
        {Bots()[1], 0, 200},   // right of the spot: right whatever the index
        {user, 0, -200},       // on the spot: even indices left, odd ones right
        {user, 1, 200},
        {user, 4, -200},
    };
    for (const Case& c : cases) {
        const Vector3 from = LeafSpace(c.avatar);
        // The water position is a world position. Under the board's scale, 200 aside in leaf units
        // is 400 in the world, so it is converted before being compared.
        const Vector3 to = board->transform().InverseTransformPoint(path->WaterPosition(c.avatar, 2, c.index, {}));
        EXPECT_NEAR(to.x - from.x, c.dx, 1e-3f) << c.avatar->name() << " index " << c.index;
        EXPECT_NEAR(to.y - from.y, -60.f, 1e-3f);
    }
    // With water points the order picks among them.
    std::vector<GameObject*> spots;
    auto* leaf = path->GetLeaf(2);
    for (int i = 0; i < 3; ++i) {
        spots.push_back(GameObject::CreateWith<RectTransform>("water", &board->transform()));
        spots.back()->transform().SetLocalPosition(Vector3(10.f * i, 0, 0));
        leaf->waterPoints.push_back(static_cast<RectTransform*>(&spots.back()->transform()));
    }
    // Index 4 wraps to 4 mod 3 = 1, and entry 1 of the order is 0, hence the first spot. An order
    // whose size isn't the number of water points is skipped, and the wrapped index picks spot 1
    // directly.
    EXPECT_EQ(path->WaterPosition(user, 2, 4, {2, 0, 1}), spots[0]->transform().position()) << "order[4 mod 3]";
    EXPECT_EQ(path->WaterPosition(user, 2, 4, {2}), spots[1]->transform().position()) << "a short order is ignored";
    // Sorting takes the chance out of the check: whatever the shuffle gave, each water point must
    // appear exactly once.
    std::vector<int> order = path->ShuffledWaterOrder(2);
    std::sort(order.begin(), order.end());
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
}

TEST_F(SwampQuestLeafPathTest, ALayoutDestroysTheLastBoardsBotsAndSinkObjects) {
    path->Layout(1, 3, 1);
    const std::vector<GameObject*> old = Bots();
    // A Ref turns empty when its object is destroyed, which the raw pointers in the snapshot can't
    // show.
    platform::Ref<GameObject> first(old[0]);
    GameObject* mask = GameObject::Create("mask");
    platform::Ref<GameObject> maskRef(mask);
    path->AddSinkObject(mask);
    path->Layout(1, 3, 1);
    // The frame gives the engine the chance to finish destroying the old objects before the Refs
    // are checked.
    engine.RunFrames(1);
    EXPECT_FALSE(first);
    EXPECT_FALSE(maskRef);
    EXPECT_EQ(path->RiderCount(), 4u) << "three bots and the player ride again";
}

// Destroying an object takes its children with it, so the layout has to move the player back under
// the profiles root before it destroys the mask.
TEST_F(SwampQuestLeafPathTest, APlayerStillInsideASinkMaskComesHomeBeforeTheMaskGoes) {
    path->Layout(1, 2, 1);
    // A sinking cut short: the player sits in its mask when the next layout comes.
    GameObject* mask = GameObject::Create("mask");
    path->AddSinkObject(mask);
    user->transform().SetParent(&mask->transform(), false);
    platform::Ref<GameObject> userRef(user);
    path->Layout(1, 2, 1);
    engine.RunFrames(1);
    // This has to be an ASSERT: the lines below dereference the player, which would be invalid if
    // it had gone with the mask.
    ASSERT_TRUE(userRef) << "the player's avatar survives the mask";
    EXPECT_EQ(user->transform().parent(), &root->transform());
    EXPECT_TRUE(user->activeSelf());
    EXPECT_EQ(path->UserAvatar(), user);
}

TEST_F(SwampQuestLeafPathTest, RidersFollowTheirLeafsOffsetAndGoneOnesAreDropped) {
    path->Layout(2, 2, 2);
    GameObject* bot = Bots()[0];
    // Both heights are read straight after the layout, before a frame has run, so the later
    // difference is the leaf's offset alone.
    const float start = bot->transform().position().y;
    const float userStart = user->transform().position().y;
    path->GetLeaf(2)->StartDip();
    engine.RunSeconds(0.1);
    const float offset = path->GetLeaf(2)->BobOffsetWorld().y;
    // Without this guard the two checks below would also pass if the leaf had not moved at all.
    ASSERT_GT(std::abs(offset), 1.f) << "bobbing and dipping";
    EXPECT_NEAR(bot->transform().position().y - start, offset, 1e-3f) << "the leaf's whole offset, in world space";
    EXPECT_NEAR(user->transform().position().y - userStart, offset, 1e-3f);
    // A jump takes the avatar off its leaf; a landing puts it back with the offset from then on.
    path->StopRiding(user);
    const float left = user->transform().position().y;
    engine.RunSeconds(0.2);
    // Exact equality is meant: once off its leaf, nothing may write the avatar's position,
    // although the leaf goes on moving for 0.2 seconds.
    EXPECT_EQ(user->transform().position().y, left);
    platform::Object::DestroyImmediate(bot);
    engine.RunFrames(1);
    // Three were riding at first. The player was taken off by StopRiding and one bot was
    // destroyed, which leaves the second bot.
    EXPECT_EQ(path->RiderCount(), 1u);
}

// A leaf whose dip is watched frame by frame.
class SwampQuestMilestoneViewTest : public ::testing::Test {
  protected:
    platform::Engine engine;
    // The initializer already creates an object, so the engine has to stay declared above it:
    // members are initialized in declaration order.
    SwampQuestMilestoneView* leaf = GameObject::CreateWith<RectTransform>("leaf")->AddComponent<SwampQuestMilestoneView>();
};

TEST_F(SwampQuestMilestoneViewTest, ASecondLandingWhileRisingContinuesFromTheCurrentDepth) {
    leaf->StartDip();
    engine.RunSeconds(0.3);  // down takes 0.135 s: the leaf is on its way up
    const float rising = leaf->DipAmount();
    // The two bounds prove that the leaf is partway. At the top or the bottom, a dip restarted
    // from a fixed depth could look continuous.
    ASSERT_GT(rising, 0.05f);
    ASSERT_LT(rising, 0.95f);
    leaf->StartDip();
    EXPECT_NEAR(leaf->DipAmount(), rising, 1e-4f) << "no jump in position";
    engine.RunSeconds(0.05);
    EXPECT_GT(leaf->DipAmount(), rising) << "going down again";
}

TEST_F(SwampQuestMilestoneViewTest, ALandingWhileGoingDownLeavesThatDipAlone) {
    leaf->StartDip();
    engine.RunSeconds(0.05);
    const float going = leaf->DipAmount();
    leaf->StartDip();
    EXPECT_FLOAT_EQ(leaf->DipAmount(), going);
    // Together with the first 0.05 seconds this makes 0.55, past the 0.45 that a whole dip takes,
    // so the amount must be exactly zero again.
    engine.RunSeconds(0.5);
    EXPECT_EQ(leaf->DipAmount(), 0.f) << "over after 0.45 s";
    leaf->landingDipDepth = 0.f;
    leaf->StartDip();
    EXPECT_EQ(leaf->DipOffset(), 0.f);
}

}  // namespace
