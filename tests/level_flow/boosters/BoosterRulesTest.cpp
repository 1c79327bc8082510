/*
 * Checks the rules behind the boosters (choosing a piece on the model, ordering and shuffling,
 * naming text terms) and then how remote values feed them. The rule tests run without an engine:
 * they pass hand-built pieces and a scripted random function, so exact picks and exact draw counts
 * can be asserted. The built-in random index is tested apart, by seeding the engine's generator
 * and replaying it. The remote-value test uses a fixture that starts an engine on a temporary
 * folder, writes values to its store, reads them back through the config classes and finally reads
 * them with the engine gone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "gameplay/model/RuviPartInfo.h"
#include "level_flow/boosters/BoosterRemoteConfig.h"
#include "gameplay/boosters/BoosterRules.h"
#include "level_flow/boosters/BoosterTextTerms.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/services/Services.h"
#include "platform/store/DeviceStore.h"
#include "remote_config/FirebaseManager.h"
#include "support/TempDir.h"

namespace {

using Candidate = BoosterRules::BoxCandidate;

// A scripted random index: answers the listed values in turn and records every count asked.
struct ScriptedIndex {
    // Used as a cycle: the draw number is taken modulo the list size, so {0} answers 0 to each
    // draw and a list of four starts over at the fifth.
    std::vector<int32_t> answers;
    std::vector<int32_t> asked;
    // The returned function keeps a pointer to this object, so the object must stay alive and in
    // place while the function is in use. The count is recorded before the lookup, which makes
    // asked.size() - 1 the index of the current draw. An empty script answers 0, which also avoids
    // a modulo by zero.
    BoosterRules::RandomIndexFunction Function() {
        return [this](int32_t count) {
            asked.push_back(count);
            return answers.empty() ? 0 : answers[(asked.size() - 1) % answers.size()];
        };
    }
};

// Stacks of model nodes: the node at depth d of a stack has priority d + 1 while it and every
// node above it are on the model.
class Stacks {
  public:
    // A stack of `depth` nodes; answers its innermost.
    RuviPartInfo* Stack(int depth) {
        // Builds from the outside in: the first node has no parent and priority 1, and each later
        // one hangs under the node before it. A depth of 0 gives null.
        RuviPartInfo* parent = nullptr;
        for (int d = 0; d < depth; ++d) {
            nodes_.push_back(std::make_unique<RuviPartInfo>(RuviColor::Blue, d + 1, parent));
            parent = nodes_.back().get();
        }
        return parent;
    }

  private:
    // Owns the nodes. Growing the vector moves the unique_ptrs, not the nodes, so the raw pointers
    // handed out and kept as parents stay valid for as long as this object lives.
    std::vector<std::unique_ptr<RuviPartInfo>> nodes_;
};

TEST(BoosterRulesTest, LowestPriorityCountsOnlyPiecesOnTheModel) {
    Stacks stacks;
    RuviPartInfo* deep = stacks.Stack(3);
    RuviPartInfo* outerA = stacks.Stack(1);
    RuviPartInfo* second = stacks.Stack(2);
    RuviPartInfo* outerB = stacks.Stack(1);
    RuviPartInfo* queued = stacks.Stack(1);
    // This piece and the boxed one are single nodes with priority 1, so counting either by mistake
    // would change the expected lists and minimums below.
    queued->MarkPickedToQueue();
    RuviPartInfo* boxed = stacks.Stack(1);
    boxed->MarkFilledIntoBox();
    // The cases below depend on these depths, so a wrong setup stops the test here instead of
    // showing up as a failed rule.
    ASSERT_EQ(deep->Priority(), 3);
    ASSERT_EQ(second->Priority(), 2);

    using List = std::vector<RuviPartInfo*>;
    struct Case {
        const char* name;
        List pieces;
        List lowest;
        int32_t min;
    };
    // In the first case the priorities are 3, 1, null, 2, 1: the null is skipped and the two
    // pieces with 1 remain. When no piece counts, the list is empty and the minimum is 0, a value
    // no piece on the model has here.
    const std::vector<Case> cases = {
        {"ties keep their input order", {deep, outerA, nullptr, second, outerB}, {outerA, outerB}, 1},
        {"a smaller priority later starts the list again", {deep, second, queued}, {second}, 2},
        {"the waiting area and the boxes never count", {queued, boxed}, {}, 0},
        {"nothing", {}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BoosterRules::LowestPriorityOnModel(c.pieces), c.lowest);
        EXPECT_EQ(BoosterRules::MinPriorityOnModel(c.pieces), c.min);
        // Answering 1 makes a tie resolve to the second piece, so a pick that ignored the random
        // function and took the first would fail.
        ScriptedIndex random{{1}, {}};
        RuviPartInfo* picked = BoosterRules::PickLowestPriorityOnModel(c.pieces, random.Function());
        if (c.lowest.empty()) {
            EXPECT_EQ(picked, nullptr);
        } else {
            EXPECT_EQ(picked, c.lowest[c.lowest.size() > 1 ? 1 : 0]);
        }
        // A random number is drawn only to break a tie, with the number tied.
        EXPECT_EQ(random.asked, c.lowest.size() > 1 ? std::vector<int32_t>{int32_t(c.lowest.size())}
                                                    : std::vector<int32_t>{});
    }

    // An injected index outside the range is clamped, never read past the list.
    const List tied{outerA, outerB};
    // Two tied pieces allow the indexes 0 and 1, so 7 becomes 1 and -3 becomes 0.
    EXPECT_EQ(BoosterRules::PickLowestPriorityOnModel(tied, [](int32_t) { return 7; }), outerB);
    EXPECT_EQ(BoosterRules::PickLowestPriorityOnModel(tied, [](int32_t) { return -3; }), outerA);

    // Outer: on the model with priority 1 only.
    EXPECT_TRUE(BoosterRules::IsOuterOnModel(outerA));
    EXPECT_FALSE(BoosterRules::IsOuterOnModel(second));
    EXPECT_FALSE(BoosterRules::IsOuterOnModel(queued));
    EXPECT_FALSE(BoosterRules::IsOuterOnModel(boxed));
    EXPECT_FALSE(BoosterRules::IsOuterOnModel(nullptr));
    // A piece under a piece that left the model is outer again.
    RuviPartInfo* under = stacks.Stack(2);
    // The inner piece had priority 2; with its parent in the queue nothing on the model covers it,
    // and its priority drops to 1.
    under->Parent()->MarkPickedToQueue();
    EXPECT_TRUE(BoosterRules::IsOuterOnModel(under));

    EXPECT_TRUE(BoosterRules::IsNormalColor(RuviColor::Blue));
    EXPECT_TRUE(BoosterRules::IsNormalColor(RuviColor::Yellow));
    EXPECT_FALSE(BoosterRules::IsNormalColor(RuviColor::None));
    EXPECT_FALSE(BoosterRules::IsNormalColor(RuviColor::Rainbow));
}

TEST(BoosterRulesTest, SortLeftToRightIsStableAndLeavesTheInputAlone) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The fourth value is the position sorted by: 2, -1, 2, NaN, -1, 0. NaN compares false with
    // every number, so a plain less-than would not give the sort a valid order; it needs a rule of
    // its own.
    const std::vector<Candidate> boxes = {
        {0, RuviColor::Blue, 0, 2.f, 1}, {1, RuviColor::Pink, 2, -1.f, 0}, {2, RuviColor::Lime, 1, 2.f, 3},
        {3, RuviColor::Teal, 0, nan, 1}, {4, RuviColor::Gray, 0, -1.f, 2}, {5, RuviColor::Snow, 0, 0.f, 1},
    };
    std::vector<int32_t> ids;
    for (const Candidate& c : BoosterRules::SortLeftToRight(boxes)) ids.push_back(c.Id);
    // Equal positions keep their input order; a box without a position goes last.
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 4, 5, 0, 2, 3}));
    EXPECT_EQ(boxes[0].Id, 0);
    EXPECT_EQ(boxes[1].Id, 1);
    EXPECT_TRUE(BoosterRules::SortLeftToRight({}).empty());
}

TEST(BoosterRulesTest, ShuffleIsFisherYatesFromTheBack) {
    const std::vector<std::string> items = {"a", "b", "c", "d", "e"};
    struct Case {
        const char* name;
        std::vector<int32_t> answers;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        // j = n - 1 every time: nothing moves.
        {"always the last", {4, 3, 2, 1}, {"a", "b", "c", "d", "e"}},
        // swap(0,4) -> ebcda; swap(0,3) -> dbcea; swap(0,2) -> cbdea; swap(0,1) -> bcdea.
        {"always the first", {0}, {"b", "c", "d", "e", "a"}},
        // swap(2,4) -> abedc; swap(1,3) -> adebc; swap(2,2); swap(0,1) -> daebc.
        {"mixed", {2, 1, 2, 0}, {"d", "a", "e", "b", "c"}},
        // Answers outside [0, n) are clamped: -1 -> 0, 9 -> n - 1.
        {"clamped", {-1, 9, 9, 9}, {"e", "b", "c", "d", "a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedIndex random{c.answers, {}};
        EXPECT_EQ(BoosterRules::Shuffle(items, random.Function()), c.expected);
        // Five items take four draws, each over the part not yet settled. The first slot is left
        // with nothing to swap with, so a count of 1 is not asked for.
        EXPECT_EQ(random.asked, (std::vector<int32_t>{5, 4, 3, 2}));
    }
    EXPECT_EQ(items, (std::vector<std::string>{"a", "b", "c", "d", "e"})) << "the input is not changed";

    // Zero or one item: an equal copy, no number drawn.
    for (const std::vector<std::string>& few : {std::vector<std::string>{}, std::vector<std::string>{"x"}}) {
        ScriptedIndex random;
        EXPECT_EQ(BoosterRules::Shuffle(few, random.Function()), few);
        EXPECT_TRUE(random.asked.empty());
    }
}

TEST(BoosterRulesTest, TheDefaultRandomIndexFollowsTheGameSeed) {
    auto draw = [] {
        std::vector<int32_t> values;
        for (int i = 0; i < 64; ++i) values.push_back(BoosterRules::RandomIndex(7));
        return values;
    };
    // The same seed must replay the same sequence. The 64 draws come before the shuffle in both
    // rounds, because the shuffle continues from wherever the generator then stands; swapping the
    // order in one round would break the comparison.
    platform::Random::InitState(20240611);
    const std::vector<int32_t> first = draw();
    const std::vector<int32_t> shuffled = BoosterRules::Shuffle(std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8});
    platform::Random::InitState(20240611);
    EXPECT_EQ(draw(), first);
    EXPECT_EQ(BoosterRules::Shuffle(std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}), shuffled);
    // Guards against an index that is in range and repeatable but constant, which the other checks
    // would accept.
    bool varied = false;
    for (int32_t v : first) {
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 7);
        varied = varied || v != first.front();
    }
    EXPECT_TRUE(varied);
    // One item leaves index 0 as the sole choice. Zero and negative counts also answer 0, which is
    // no valid index into an empty list, so a caller has to check for emptiness itself.
    EXPECT_EQ(BoosterRules::RandomIndex(1), 0);
    EXPECT_EQ(BoosterRules::RandomIndex(0), 0);
    EXPECT_EQ(BoosterRules::RandomIndex(-5), 0);
}

TEST(BoosterTextTermsTest, OnlyTheNewScissorsChangeTheirTerms) {
    // The switch is passed in here, so these calls do not depend on any stored configuration. The
    // suffix needs both the MagicBox type and the switch on; otherwise the base term comes back
    // unchanged.
    EXPECT_EQ(BoosterTextTerms::Desc(BoosterType::MagicBox, "DESC_BOOSTER_SCISSORS", true), "DESC_BOOSTER_SCISSORS_NEW");
    EXPECT_EQ(BoosterTextTerms::Desc(BoosterType::MagicBox, "DESC_BOOSTER_SCISSORS", false), "DESC_BOOSTER_SCISSORS");
    EXPECT_EQ(BoosterTextTerms::Desc(BoosterType::Clean, "DESC_BOOSTER_BROOM", true), "DESC_BOOSTER_BROOM");
    EXPECT_EQ(BoosterTextTerms::ScissorsTutorial("TOOLTIP_BOOSTER_SCISSORS", true), "TOOLTIP_BOOSTER_SCISSORS_NEW");
    EXPECT_EQ(BoosterTextTerms::ScissorsTutorial("TOOLTIP_BOOSTER_SCISSORS", false), "TOOLTIP_BOOSTER_SCISSORS");
}

class BoosterRemoteValuesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::EngineOptions options;
        options.dataDir = dir.path();
        engine = std::make_unique<platform::Engine>(options);
        platform::GameObject::Create("Remote")->AddComponent<FirebaseManager>();
    }
    // Runs after the test body has already reset both, so a second reset has to be harmless; for
    // the empty unique_ptr it does nothing.
    void TearDown() override {
        engine.reset();
        platform::Services::Reset();
    }
    // Declared before the engine so that it is created first and destroyed last: the engine works
    // on this folder.
    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
};

TEST_F(BoosterRemoteValuesTest, TermsFollowTheCurrentSwitchesAndNumbersAreNeverNegative) {
    // Without the flag argument, Desc takes the switch from the stored configuration at the time
    // of the call. The old scissors must be turned off explicitly, since a missing key keeps its
    // default, which is on.
    engine->Store()->SetString("booster_config", R"({"scissors_old":false,"scissors_new":true})");
    EXPECT_EQ(BoosterTextTerms::Desc(BoosterType::MagicBox, "DESC_BOOSTER_SCISSORS"), "DESC_BOOSTER_SCISSORS_NEW");
    engine->Store()->SetString("booster_config", R"({"scissors_new":true})");
    EXPECT_EQ(BoosterTextTerms::Desc(BoosterType::MagicBox, "DESC_BOOSTER_SCISSORS"), "DESC_BOOSTER_SCISSORS")
        << "the old scissors win when both are on";

    // A row of the default table: the fetched value, a negative one read as 0.
    const char* key = "coin_reward_endgame";
    // The caller's 99 loses to the table's 20 for a known key, and a stored value in turn replaces
    // the 20.
    EXPECT_EQ(BoosterRemoteConfig::GetInt(key, 99), 20) << "the table's default before any fetch";
    engine->Store()->SetInt(key, -4);
    EXPECT_EQ(BoosterRemoteConfig::GetInt(key, 99), 0);
    engine->Store()->SetInt(key, 7);
    EXPECT_EQ(BoosterRemoteConfig::GetInt(key, 99), 7);
    // A key the table lacks gives the caller's default, even with a stored value.
    engine->Store()->SetInt("no_such_booster_key", 5);
    EXPECT_EQ(BoosterRemoteConfig::GetInt("no_such_booster_key", 3), 3);
    EXPECT_EQ(BoosterRemoteConfig::PaintBrushEasyBoxCount(), 2);

    // No remote-value service: the defaults.
    engine.reset();
    // With the services gone the table is out of reach as well: the same key now gives the
    // caller's 99, neither the stored 7 nor the table's 20.
    platform::Services::Reset();
    EXPECT_EQ(BoosterRemoteConfig::GetInt(key, 99), 99);
    EXPECT_EQ(BoosterRemoteConfig::PaintBrushEasyBoxCount(), BoosterRemoteConfig::DefaultPaintBrushEasyBox);
}

}  // namespace
