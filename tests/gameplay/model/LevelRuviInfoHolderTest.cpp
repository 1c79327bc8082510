/*
 * Checks the summaries, phase lookup, balance override and initialisation of LevelRuviInfoHolder
 * on a level built piece by piece. AddPiece puts stacks into the holder, which then counts layers
 * and colours over its live surface pieces and its random colour entries. The override and Init
 * change the same lists, so the tests also check what is copied and what stays tied to the holder.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "gameplay/GameplayTestSupport.h"
#include "gameplay/model/LevelRuviInfoHolder.h"
#include "gameplay/model/RuviPart.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"

namespace {

using platform::Ref;

class LevelRuviInfoHolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine = std::make_unique<platform::Engine>();
        holder = platform::GameObject::Create("Level7")->AddComponent<LevelRuviInfoHolder>();
    }

    // inner is the number of layers under the surface piece, so a stack has inner + 1 layers.
    // types and fixed run in parallel, one entry per inner layer.
    RuviPart* AddPiece(RuviColor color, int32_t inner, std::vector<InnerColorType> types = {},
                       std::vector<RuviColor> fixed = {}) {
        return gameplay_test::AddStackPiece(*holder, color, inner, std::move(types), std::move(fixed));
    }

    // Declared before the engine, so it captures log output from the engine's creation until after
    // its destruction.
    platform::ScopedLogCapture log;
    std::unique_ptr<platform::Engine> engine;
    LevelRuviInfoHolder* holder = nullptr;
};

TEST_F(LevelRuviInfoHolderTest, DebugInfoCountsLayersAndColoursInFirstMetOrder) {
    AddPiece(RuviColor::Pink, 0);
    AddPiece(RuviColor::Blue, 2, {InnerColorType::Fixed, InnerColorType::Random},
             {RuviColor::Teal, RuviColor::Lime});
    AddPiece(RuviColor::Pink, 1, {InnerColorType::Fixed}, {RuviColor::Blue});
    holder->randomColorEntries = {{RuviColor::Teal, 2}, {RuviColor::Gray, 3}};
    holder->UpdateDebugInfo();

    // The stacks have 1, 3 and 2 layers. All three reach layer 1, two reach layer 2 and one
    // reaches layer 3; the total is 1 + 3 + 2 = 6. Teal's 3 below is one Fixed inner layer plus 2
    // from the pool.
    EXPECT_EQ(holder->layerCountEntries, (std::vector<LayerCountEntry>{{1, 3}, {2, 2}, {3, 1}}));
    // Surface colours first, then the Fixed inner colours (not the Random one), then the pool.
    EXPECT_EQ(holder->colorCountEntries,
              (std::vector<ColorCountEntry>{
                  {RuviColor::Pink, 2}, {RuviColor::Blue, 2}, {RuviColor::Teal, 3}, {RuviColor::Gray, 3}}));
    EXPECT_EQ(LevelRuviInfoHolder::GetTotalRuviPartCount(holder->allBaseRuviParts), 6);

    // A Fixed entry whose colour is missing is skipped, not read past the list.
    AddPiece(RuviColor::Snow, 1, {InnerColorType::Fixed}, {});
    holder->UpdateDebugInfo();
    ASSERT_EQ(holder->colorCountEntries.size(), 5u);
    // Snow comes third because every surface colour is met before any inner one: Pink, Blue, Snow,
    // then Teal and Gray.
    EXPECT_EQ(holder->colorCountEntries[2], (ColorCountEntry{RuviColor::Snow, 1}));

    // No surface piece (or only gone ones): both summaries empty.
    for (auto& ref : holder->allBaseRuviParts) platform::Object::DestroyImmediate(&ref->gameObject());
    holder->UpdateDebugInfo();
    EXPECT_TRUE(holder->layerCountEntries.empty());
    // The random colour entries set earlier are still in the holder, so an empty list shows that
    // they are not counted when no live piece is left.
    EXPECT_TRUE(holder->colorCountEntries.empty());
    EXPECT_EQ(LevelRuviInfoHolder::GetTotalRuviPartCount(holder->allBaseRuviParts), 0);
}

TEST_F(LevelRuviInfoHolderTest, PhaseDictionaryKeepsTheFirstPhaseOfAnId) {
    holder->phases = {PhaseInfo(1, 10), PhaseInfo(2, 20), PhaseInfo(1, 30)};
    auto byId = holder->GetLevelPhaseDictionary();
    ASSERT_EQ(byId.size(), 2u);
    // The dictionary holds pointers into holder->phases, not copies, so they are valid only while
    // that vector is not resized or replaced.
    EXPECT_EQ(byId.at(1), &holder->phases[0]);
    EXPECT_EQ(byId.at(2)->RuviCount, 20);
}

TEST_F(LevelRuviInfoHolderTest, BalanceOverrideCopiesWhatIsGivenAndRecountsColours) {
    AddPiece(RuviColor::Blue, 1);
    std::vector<int32_t> thresholds{10, 30, 30, 30};
    std::vector<ColorCountEntry> colours{{RuviColor::Lime, 3}};

    // A null list means that this part is not overridden: the random entries stay empty here, and
    // the next call leaves the thresholds from this one alone.
    holder->ApplyBalanceOverride(&thresholds, nullptr);
    EXPECT_EQ(holder->boxSpawnThresholds, thresholds);
    EXPECT_TRUE(holder->randomColorEntries.empty());
    EXPECT_TRUE(holder->BalanceOverrideApplied);

    holder->ApplyBalanceOverride(nullptr, &colours);
    thresholds[0] = 99;
    colours[0].count = 99;  // copies: the caller's lists may change afterwards
    EXPECT_EQ(holder->boxSpawnThresholds, (std::vector<int32_t>{10, 30, 30, 30}));
    EXPECT_EQ(holder->randomColorEntries, (std::vector<ColorCountEntry>{{RuviColor::Lime, 3}}));
    // No UpdateDebugInfo call is made here, so the override recounts by itself. Blue counts 1 for
    // its surface; its inner layer has no type and adds nothing.
    EXPECT_EQ(holder->colorCountEntries,
              (std::vector<ColorCountEntry>{{RuviColor::Blue, 1}, {RuviColor::Lime, 3}}));
}

TEST_F(LevelRuviInfoHolderTest, InitCopiesThePhasesDeeplyAndKeepsTheTemplatePacingWithoutASheet) {
    PhaseInfo phase(0, 12);
    phase.Difficults = {PhaseDiffcult::EasyA, PhaseDiffcult::Hard};
    holder->phases = {phase, PhaseInfo(1, 6)};
    // Both flags start as true so that the checks below prove Init clears them when no sheet is
    // found, even though the plan asks for scoring.
    holder->ThresholdsFromScoringSheet = true;
    holder->PhasesFromScoringSheet = true;

    LevelDesignPlan plan;
    plan.RealLevel = 9001;  // no shipped scoring sheet lists this id
    plan.ScoringActive = true;
    plan.ScoringOverridesPhases = true;
    holder->Init(plan);

    EXPECT_FALSE(holder->ThresholdsFromScoringSheet);
    EXPECT_FALSE(holder->PhasesFromScoringSheet);
    EXPECT_EQ(holder->boxSpawnThresholds, (std::vector<int32_t>{20, 40, 15, 25}));
    ASSERT_EQ(holder->phases.size(), 2u);
    ASSERT_EQ(holder->phasesDevTool.size(), 2u);
    // Comparing the nested Difficults list, then clearing the live one below, tells a deep copy
    // from one that shares its contents.
    EXPECT_EQ(holder->phasesDevTool[0].Difficults, phase.Difficults);
    // The pacing spends the live phases; the panel's copy does not move with them.
    holder->phases[0].RuviCount = 0;
    holder->phases[0].Difficults.clear();
    EXPECT_EQ(holder->phasesDevTool[0].RuviCount, 12);
    EXPECT_EQ(holder->phasesDevTool[0].Difficults.size(), 2u);
}

}  // namespace
