// The board's layout pass on a template built for ten milestones: how many milestones it can
// show, and what it shows, moves, hides and restores for a smaller strategy.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "events/streaks/win_streak/ui/WinStreakBoardFixture.h"
#include "platform/engine/Object.h"

namespace {

using platform::GameObject;
using platform::Transform;
using platform::Vector3;
using test::WinStreakBoardTest;

// Tolerance for positions and heights, which pass through the scaled canvas and pick up rounding
// errors on the way.
constexpr float kEps = 1e-3f;

float Gap(Vector3 a, Vector3 b) { return glm::length(a - b); }

// A null object counts as not shown, so a check that something is hidden also passes when it is
// absent.
bool Shown(const GameObject* object) { return object && object->activeSelf(); }
bool Shown(const platform::Component* part) { return part && part->gameObject().activeSelf(); }

// ---- counts ----

struct CountCase {
    std::string name;
    std::optional<int> strategyMilestones;  // none: no manager
    // The index is a place in the list. The tests reset the entry and do not erase it, so the
    // entries behind the hole keep their indices.
    int missingStar = -1;                   // a star removed from the layout, or -1
    int missingBar = -1;
    bool missingFirstTarget = false;
    int milestones, targets, stars;
};

class LayoutCountsTest : public WinStreakBoardTest, public testing::WithParamInterface<CountCase> {};

// Milestone i, counted from 0, needs bar i and star i + 1, while star and target 0 are the start.
// The count is limited by both strategy and layout, and ends at the first gap even if later parts
// exist.
TEST_P(LayoutCountsTest, CountsFollowTheStrategyAndStopAtAHole) {
    const CountCase& c = GetParam();
    if (c.strategyMilestones) MakeBoardManager(*c.strategyMilestones);
    WinStreakPopup& board = BuildBoard(10);
    if (c.missingStar >= 0) board.milestoneStars[c.missingStar].Reset();
    if (c.missingBar >= 0) board.progressionBars[c.missingBar].Reset();
    if (c.missingFirstTarget) board.targets[0].Reset();

    EXPECT_EQ(board.ActiveMilestoneCount(), c.milestones);
    EXPECT_EQ(board.ActiveTargetCount(), c.targets);
    EXPECT_EQ(board.ActiveStarCount(), c.stars);
    EXPECT_EQ(board.HasValidProgressionSetup(), c.milestones > 0);
}

// Without star 4, milestone 3 cannot be shown, so milestones 0 to 2 remain, with stars and targets
// 0 to 3: counts 3, 4, 4. Without bar 2 only milestones 0 and 1 remain: 2, 3, 3. With no
// milestones the start still counts, giving 0, 1, 1, unless its target is missing.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutCountsTest,
    testing::Values(CountCase{"FiveOnTen", 5, -1, -1, false, 5, 6, 6},
                    CountCase{"TenOnTen", 10, -1, -1, false, 10, 11, 11},
                    CountCase{"MoreThanTheLayout", 12, -1, -1, false, 10, 11, 11},
                    CountCase{"MissingStarFour", 10, 4, -1, false, 3, 4, 4},
                    CountCase{"MissingBarTwo", 10, -1, 2, false, 2, 3, 3},
                    CountCase{"NoManager", std::nullopt, -1, -1, false, 0, 1, 1},
                    CountCase{"NoStrategyMilestones", 0, -1, -1, false, 0, 1, 1},
                    CountCase{"MissingFirstTarget", 10, -1, -1, true, 0, 0, 1}),
    [](const testing::TestParamInfo<CountCase>& info) { return info.param.name; });

TEST_F(WinStreakBoardTest, ABoardWithoutTargetsOrStarsCountsNothing) {
    MakeBoardManager(5);
    WinStreakPopup& board = BuildBoard(10);
    // An empty list gives 0, not the 1 that a lone start would give. The manager still has five
    // milestones, so the zeros come from the layout alone.
    board.milestoneStars.clear();
    EXPECT_EQ(board.ActiveMilestoneCount(), 0);
    EXPECT_EQ(board.ActiveStarCount(), 0);
    board.targets.clear();
    EXPECT_EQ(board.ActiveTargetCount(), 0);
}

TEST_F(WinStreakBoardTest, AManagerSetOnTheBoardWinsOverTheSingleton) {
    MakeBoardManager(5);
    WinStreakPopup& board = BuildBoard(10);
    // With no manager set on the board the singleton is used; this is checked before the second
    // manager is made.
    EXPECT_EQ(board.Manager(), WinStreakManager::Instance());
    WinStreakManager& other = MakeBoardManager(3);
    board.manager = &other;
    EXPECT_EQ(board.ActiveMilestoneCount(), 3);
}

// ---- the layout pass ----

class LayoutPassTest : public WinStreakBoardTest {
  protected:
    // Heights are measured in the content's own units, the same as TargetHeight, so the canvas
    // scale does not enter the expected values.
    float Height(const Transform* t) const { return popup->ContentHeightOf(t->position()); }
    float ArtHeight(const Transform* piece) const {
        return popup->ContentHeightOf(piece->position());
    }
    float ContentRectHeight() const { return content->rect().height; }
    float TrackHeight() const { return popup->boardTrack->rect().height; }
};

// The other layout tests compare measured heights with TargetHeight, so they rely on this
// conversion being right.
TEST_F(LayoutPassTest, TheFixtureMeasuresTargetsInContentUnits) {
    BuildBoard(10);
    // The canvas is scaled, so a world distance is half a content distance.
    EXPECT_NEAR(Height(popup->targets[3].Get()), TargetHeight(3), kEps);
    EXPECT_NEAR(popup->targets[4]->position().y - popup->targets[3]->position().y, kTargetStep * kCanvasScale, kEps);
}

struct PassCase {
    std::string name;
    std::optional<int> strategyMilestones;  // none: no manager
    int missingStar;                        // or -1
    int shownStars;                         // stars 0 .. shownStars − 1 (and as many targets)
    int shownBars;
    int prizeStar;                          // the star owning the final-prize chest
};

class LayoutPassCasesTest : public LayoutPassTest, public testing::WithParamInterface<PassCase> {};

TEST_P(LayoutPassCasesTest, ShowsTheActiveTrackPutsThePrizeOnItsLastStarAndCutsTheRest) {
    const PassCase& c = GetParam();
    if (c.strategyMilestones) MakeBoardManager(*c.strategyMilestones);
    WinStreakPopup& board = BuildBoard(10);
    if (c.missingStar >= 0) board.milestoneStars[c.missingStar].Reset();
    // All the bars are filled first, so the 0 expected afterwards shows that the pass empties
    // them, the hidden ones included.
    for (int i = 0; i < 10; ++i) Bar(i)->SetFillAmount(1.f);
    // Read before the pass, because the pass moves the prize to this place. A star that was
    // removed has no chest to ask.
    const Vector3 ownChestOfPrizeStar = c.missingStar == c.prizeStar ? Vector3{} : Chest(c.prizeStar)->transform().position();
    const float contentBefore = ContentRectHeight();
    const float trackBefore = TrackHeight();
    const Vector3 bar0 = Bar(0)->transform().position();

    board.ConfigureActiveMilestoneVisuals();

    for (int j = 0; j <= 10; ++j) {
        SCOPED_TRACE("target " + std::to_string(j));
        EXPECT_EQ(Shown(board.targets[j].Get()), j < c.shownStars);
        // The removed star cannot be looked up, so only its target is checked.
        if (j != c.missingStar) { EXPECT_EQ(Shown(Star(j)), j < c.shownStars); }
    }
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE("bar " + std::to_string(i));
        EXPECT_EQ(Shown(Bar(i)), i < c.shownBars);
        EXPECT_EQ(Bar(i)->fillAmount(), 0.f);
    }
    for (const auto& marker : board.checkPoints) {
        // Checked in one direction only: a marker beyond the track must be hidden, but whether one
        // within it shows depends on the strategy's checkpoints.
        if (marker->MilestoneId() >= c.shownStars) { EXPECT_FALSE(Shown(marker.Get())) << marker->MilestoneId(); }
    }

    WinStreakChest* prizeChest = Star(10)->OriginalChest();
    EXPECT_EQ(board.ActiveBigPriceStar(), Star(c.prizeStar));
    EXPECT_EQ(Star(c.prizeStar)->chest.Get(), prizeChest);
    EXPECT_TRUE(Shown(board.bigPriceObj.Get()));
    EXPECT_TRUE(Shown(Shadow(10)));
    EXPECT_NEAR(Gap(board.bigPriceObj->transform().position(), ownChestOfPrizeStar), 0.f, kEps);

    // The cut is the distance from the prize's star to the top target. With the prize on star 5 it
    // is TargetHeight(10) − TargetHeight(5); with the prize on star 10 it is 0 and the board keeps
    // its size.
    const float trim = TargetHeight(10) - TargetHeight(c.prizeStar);
    EXPECT_NEAR(ContentRectHeight(), contentBefore - trim, kEps);
    EXPECT_NEAR(TrackHeight(), trackBefore - trim, kEps);
    // The track shortens from its top: what it carries stays where it was drawn.
    EXPECT_NEAR(Gap(Bar(0)->transform().position(), bar0), 0.f, kEps);
}

// Without a manager only the start star shows, yet the prize stays on star 10 and nothing is cut.
// A prize star of 0 there would wrongly expect the whole track to be removed.
INSTANTIATE_TEST_SUITE_P(Cases, LayoutPassCasesTest,
                         testing::Values(PassCase{"FiveOnTen", 5, -1, 6, 5, 5},
                                         PassCase{"TenOnTen", 10, -1, 11, 10, 10},
                                         PassCase{"MissingStarFour", 10, 4, 4, 3, 3},
                                         PassCase{"NoManager", std::nullopt, -1, 1, 0, 10}),
                         [](const testing::TestParamInfo<PassCase>& info) { return info.param.name; });

// Five milestones on ten, milestones 1 and 3 (targets 2 and 4) and 7 (target 8) checkpoints.
class FiveOnTenTest : public LayoutPassTest {
  protected:
    void SetUp() override {
        LayoutPassTest::SetUp();
        MakeBoardManager(5, {1, 3});
        BuildBoard(10);
        // The two midpoints divide the art. Below lower it stays, from lower up to but not
        // including upper it hides, and from upper on it comes down by trim. The pieces placed
        // exactly at lower and upper pin down which side each border belongs to.
        lower = (TargetHeight(4) + TargetHeight(5)) / 2;
        upper = (TargetHeight(9) + TargetHeight(10)) / 2;
        trim = TargetHeight(10) - TargetHeight(5);
        low = AddArt("Low", lower - 1);
        atLower = AddArt("AtLower", lower);
        middle = AddArt("Middle", (lower + upper) / 2);
        atUpper = AddArt("AtUpper", upper);
        topPlain = AddArt("TopPlain", TargetHeight(10) + 50, false);
        // A piece of its own under the content, and one listed twice (container child and piece).
        GameObject* crown = UiTemplate::Child(content->gameObject(), "Crown", {0, 0}, {200, 100});
        UiTemplate::RectOf(*crown)->SetAnchors({0.5f, 0.f}, {0.5f, 0.f});
        crown->transform().SetLocalPosition({0, upper + 200, 0});
        single = &crown->transform();
        popup->boardArtPieces.push_back(single);
        popup->boardArtPieces.push_back(atUpper);
        // An empty entry in the list has to be passed over without stopping the pass.
        popup->boardArtPieces.push_back(nullptr);
        for (Transform* piece : {low, atLower, middle, atUpper, topPlain, single}) before.push_back(ArtHeight(piece));
    }
    float lower = 0, upper = 0, trim = 0;
    Transform *low = nullptr, *atLower = nullptr, *middle = nullptr, *atUpper = nullptr, *topPlain = nullptr,
              *single = nullptr;
    // Heights before the pass, in the order low, atLower, middle, atUpper, topPlain, single. The
    // pieces that move therefore start at index 3.
    std::vector<float> before;
};

TEST_F(FiveOnTenTest, ArtAboveTheTopMidpointComesDownAndArtOfTheMissingMilestonesHides) {
    popup->ConfigureActiveMilestoneVisuals();

    EXPECT_TRUE(Shown(&low->gameObject()));
    EXPECT_NEAR(ArtHeight(low), before[0], kEps);
    EXPECT_FALSE(Shown(&atLower->gameObject()));
    EXPECT_NEAR(ArtHeight(atLower), before[1], kEps);
    EXPECT_FALSE(Shown(&middle->gameObject()));
    // atUpper is listed twice, so moving it once per entry would put it at its old height minus
    // twice the trim.
    const std::vector<Transform*> moved{atUpper, topPlain, single};
    for (size_t k = 0; k < moved.size(); ++k) {
        SCOPED_TRACE(moved[k]->gameObject().name());
        EXPECT_TRUE(Shown(&moved[k]->gameObject()));
        EXPECT_NEAR(ArtHeight(moved[k]), before[3 + k] - trim, kEps);
    }
}

TEST_F(FiveOnTenTest, OnlyTheStrategysCheckpointsWithinTheTrackShow) {
    popup->ConfigureActiveMilestoneVisuals();
    for (const auto& marker : popup->checkPoints) {
        const int id = marker->MilestoneId();
        // Marker ids are target numbers, one more than the strategy's milestone index, so the
        // checkpoints 1 and 3 appear as 2 and 4. Target 0 is the start and has no milestone, and 8
        // lies beyond the five milestones.
        EXPECT_EQ(Shown(marker.Get()), id == 2 || id == 4) << id;
    }
    EXPECT_FALSE(popup->IsStrategyCheckpoint(0));
    EXPECT_TRUE(popup->IsStrategyCheckpoint(2));
    EXPECT_FALSE(popup->IsStrategyCheckpoint(3));
    EXPECT_FALSE(popup->IsStrategyCheckpoint(8));
}

TEST_F(FiveOnTenTest, ThePrizeTakesStarFivesPlaceAndTheUnusedStarsLoseTheirChests) {
    const Vector3 ownChest = Chest(5)->transform().position();
    // The shadow is an object of its own, so its offset is kept to show that it travels with the
    // chest and is not left at the top.
    const Vector3 prizeShadowOffset = Shadow(10)->transform().position() - Chest(10)->transform().position();
    popup->ConfigureActiveMilestoneVisuals();

    EXPECT_FALSE(Shown(Chest(5)));
    EXPECT_FALSE(Shown(Shadow(5)));
    // Stops before 10, because that star's chest is the prize and stays visible in its new place.
    for (int j = 6; j < 10; ++j) {
        EXPECT_FALSE(Shown(Chest(j))) << j;
        EXPECT_FALSE(Shown(Shadow(j))) << j;
    }
    for (int j = 0; j < 5; ++j) EXPECT_TRUE(Shown(Chest(j)) && Shown(Shadow(j))) << j;
    EXPECT_NEAR(Gap(Chest(10)->transform().position(), ownChest), 0.f, kEps);
    EXPECT_NEAR(Gap(Shadow(10)->transform().position() - Chest(10)->transform().position(), prizeShadowOffset), 0.f, kEps);
    // Star five's taps and tooltips use the prize chest from now on.
    EXPECT_EQ(Star(5)->chest.Get(), Star(10)->OriginalChest());
}

TEST_F(FiveOnTenTest, TheNextOpeningWithTheWholeStrategyRestoresEverything) {
    // A shadow the template itself keeps hidden stays hidden.
    Shadow(7)->SetActive(false);
    std::vector<std::pair<Transform*, Vector3>> places;
    for (Transform* piece : {low, atLower, middle, atUpper, topPlain, single, &Chest(10)->transform(),
                             &Shadow(10)->transform(), &popup->boardTrack->transform(), &Bar(0)->transform(),
                             &Bar(9)->transform()}) {
        // Local positions are compared, so a piece must return to its exact place under its own
        // parent.
        places.emplace_back(piece, piece->localPosition());
    }
    const float contentBefore = ContentRectHeight();
    const float trackBefore = TrackHeight();
    popup->ConfigureActiveMilestoneVisuals();
    // The same strategy again lays out the same (nothing is cut twice).
    popup->ConfigureActiveMilestoneVisuals();
    // A second pass that started from the already shortened board would take the trim off again;
    // the expected height has it taken off once.
    EXPECT_NEAR(ContentRectHeight(), contentBefore - trim, kEps);
    EXPECT_NEAR(ArtHeight(atUpper), before[3] - trim, kEps);

    // The manager holds only a pointer to the strategy and outlives the test body, so the strategy
    // is static to stay valid during the clean-up.
    static const WinStreakStrategySO whole = test::BoardStrategy(10);
    WinStreakManager::Instance()->currentStrategy = &whole;
    popup->ConfigureActiveMilestoneVisuals();

    for (const auto& [piece, local] : places) {
        EXPECT_NEAR(Gap(piece->localPosition(), local), 0.f, kEps) << piece->gameObject().name();
        // The prize chest and its shadow are left out here because the loop over all the stars
        // below checks their visibility.
        if (piece != &Shadow(10)->transform() && piece != &Chest(10)->transform()) {
            EXPECT_TRUE(Shown(&piece->gameObject())) << piece->gameObject().name();
        }
    }
    EXPECT_NEAR(ContentRectHeight(), contentBefore, kEps);
    EXPECT_NEAR(TrackHeight(), trackBefore, kEps);
    for (int j = 0; j <= 10; ++j) {
        EXPECT_TRUE(Shown(Star(j))) << j;
        EXPECT_TRUE(Shown(Chest(j))) << j;
        EXPECT_EQ(Shown(Shadow(j)), j != 7) << j;
        // Star 5 was using the prize chest, so restoring the board also has to give it its own
        // chest back.
        EXPECT_EQ(Star(j)->chest.Get(), Star(j)->OriginalChest()) << j;
    }
    EXPECT_EQ(popup->ActiveBigPriceStar(), Star(10));
}

}  // namespace
