// The anniversary stage reward track on a fresh device store with the shipped stages: the fill and
// marker by stage (i / (n - 1), 0 for one stage, 1 past the last), the cells' states (open button
// for a complete unclaimed stage, tick once claimed), cell taps, extra cells, and the tween to the
// next stage on the frame clock.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "events/EventIndexStorage.h"
#include "events/EventPayloadStorage.h"
#include "events/seasonal/anniversary/AnniversaryService.h"
#include "events/seasonal/anniversary/AnniversaryTimeProvider.h"
#include "events/seasonal/anniversary/ui/AnniversaryRewardController.h"
#include "gameplay/TempData.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/json/Record.h"
#include "platform/store/DeviceStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "support/TempDir.h"
#include "ui_kit/kit/KitTooltipManager.h"
#include "ui_kit/widgets/TooltipContainer.h"

namespace {

using platform::GameObject;

// Each test gets an engine over its own temporary data directory, so progress saved by one test
// can't reach the next. The usual path is to save progress to the store, refresh or tween a track
// built under the popup, then read the widgets back.
class AnniversaryRewardControllerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::EngineOptions options;
        options.dataDir = dir.path();
        options.resourceDir = TANGLORY_RESOURCE_DIR;  // four shipped stages
        engine = std::make_unique<platform::Engine>(options);
        ForgetStatics();
        popup = GameObject::CreateWith<platform::RectTransform>("Popup");
    }
    void TearDown() override {
        // The engine is destroyed before the statics are forgotten. Those values belong to the
        // process and not to the engine, so they would otherwise carry over into the next test.
        engine.reset();
        ForgetStatics();
        KitTooltipManager::ResetForTests();
        TooltipContainer::ResetForTests();
    }
    static void ForgetStatics() {
        EventIndexStorage::Forget();
        EventPayloadStorage::ForgetAll();
        AnniversaryTimeProvider::ResetRunState();
        TempData::IsTimeSkipper = false;
    }
    // Writes straight to the store under the service's key, as JSON. A track already built doesn't
    // follow by itself: it picks the new progress up on its next Refresh or TweenToCurrentStage.
    void SaveProgress(const AnniversaryProgressData& progress) {
        engine->Store()->SetString(AnniversaryService::ProgressKey, platform::JsonUtility::ToJson(progress));
    }
    // Counts in frames at 60 per second, rounded up, plus one spare: 0.5 s gives 30 + 1 = 31
    // frames.
    void RunFor(float seconds) { engine->RunFrames(static_cast<int>(std::ceil(seconds * 60.f)) + 1); }
    // Resizes the loaded config in place: a smaller count drops the last stages and a larger one
    // appends default ones. The count must not be negative, since the cast would turn it into a
    // huge size.
    static void SetStageCount(int32_t n) { AnniversaryConfig::Load()->stages.resize(static_cast<size_t>(n)); }
    static AnniversaryProgressData AtStage(int32_t stage) {
        AnniversaryProgressData progress;
        progress.CurrentStage = stage;
        return progress;
    }
    static float MarkerX(const AnniversaryRewardController& track) { return track.backSlider->position().x; }
    // The index is not checked, so callers must pass a cell that the track really has.
    static float CellX(const AnniversaryRewardController& track, int32_t i) {
        return track.stageRewards[static_cast<size_t>(i)]->transform().position().x;
    }

    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    GameObject* popup = nullptr;
};

TEST_F(AnniversaryRewardControllerTest, FillStandsAtTheStageOverTheLastIndexAndTheMarkerUnderItsCell) {
    struct Case {
        int32_t stages;
        int32_t current;
        float fill;
    };
    // Five stages at stage 3 give 3 / (5 - 1) = 0.75, and stage 5, past the last, stays at 1. With
    // one stage the divisor would be 0, so both of its rows expect 0, even the finished one.
    const Case cases[] = {
        {5, 0, 0.f}, {5, 1, 0.25f}, {5, 2, 0.5f}, {5, 3, 0.75f}, {5, 4, 1.f}, {5, 5, 1.f},
        {1, 0, 0.f}, {1, 1, 0.f},
    };
    for (const Case& c : cases) {
        SetStageCount(c.stages);
        AnniversaryRewardController* track = AnniversaryRewardController::Build(*popup);
        ASSERT_TRUE(track->progressFill) << "the fill under the progress bar is found";
        SaveProgress(AtStage(c.current));
        track->Refresh(true);
        EXPECT_FLOAT_EQ(track->progressFill->fillAmount(), c.fill) << c.stages << " stages, at " << c.current;
        EXPECT_FLOAT_EQ(track->GetStageTrackProgress(c.current), c.fill);
        // Past the last stage there is no current cell for the marker to stand under, so the row
        // {5, 5} checks the fill alone.
        if (c.current < c.stages) {
            EXPECT_FLOAT_EQ(MarkerX(*track), CellX(*track, c.current)) << c.current;
        }
        // Every case builds a new track under the same popup, so the old one is removed at once
        // and not left beside its successor.
        platform::Object::DestroyImmediate(&track->gameObject());
    }
}

TEST_F(AnniversaryRewardControllerTest, CellsOfferOpenForACompleteUnclaimedStageAndATickOnceClaimed) {
    AnniversaryRewardController* track = AnniversaryRewardController::Build(*popup);
    // Asserted and not just expected, because the loops below index cells 0 to 3 without a check.
    ASSERT_EQ(track->stageRewards.size(), 4u);
    std::vector<int32_t> opened;
    track->onOpenReward = [&](int32_t stage) { opened.push_back(stage); };
    struct Cell {
        bool open, label, tick, current;
    };
    auto stateOf = [](const AnniversaryReward& cell) {
        return Cell{cell.btnOpen->gameObject().activeSelf(), cell.stageTextObject->activeSelf(),
                    cell.tickObject->activeSelf(), cell.currentObject->activeSelf()};
    };
    struct Case {
        const char* what;
        bool currentComplete;
        std::vector<Cell> cells;  // stages 0..3
    };
    // Stage 0 claimed, stage 1 passed but unclaimed, stage 2 current, stage 3 ahead.
    const Case cases[] = {
        {"the current stage incomplete", false,
         {{false, false, true, false}, {true, false, false, false}, {false, true, false, true}, {false, true, false, false}}},
        {"the current stage complete", true,
         {{false, false, true, false}, {true, false, false, false}, {true, false, false, true}, {false, true, false, false}}},
    };
    for (const Case& c : cases) {
        // One track serves both cases, so the second refresh must also undo what the first one
        // showed: stage 2 goes from its label to the open button.
        AnniversaryProgressData progress = AtStage(2);
        progress.ClaimedStageIds = {0};
        // Stage 2 (5 x 6) has four gifts; its blocks are gone once all four are revealed.
        progress.CollectedItemIds = c.currentComplete ? std::vector<int32_t>{0, 1, 2, 3} : std::vector<int32_t>{0};
        // The complete case leaves this list at its default. The incomplete one has one gift of
        // four and five blocks still standing.
        if (!c.currentComplete) progress.RemainingBlockIds = {3, 4, 8, 9, 19};
        SaveProgress(progress);
        track->Refresh(true);
        for (int32_t i = 0; i < 4; ++i) {
            const Cell got = stateOf(*track->stageRewards[static_cast<size_t>(i)]);
            const Cell& want = c.cells[static_cast<size_t>(i)];
            EXPECT_EQ(got.open, want.open) << c.what << ", stage " << i << ": open";
            EXPECT_EQ(got.label, want.label) << c.what << ", stage " << i << ": label";
            EXPECT_EQ(got.tick, want.tick) << c.what << ", stage " << i << ": tick";
            EXPECT_EQ(got.current, want.current) << c.what << ", stage " << i << ": current";
        }
        // A claimed stage shows the opened gift, while stage 1 keeps the closed one although it
        // can be opened: only the claim changes the picture.
        EXPECT_EQ(track->stageRewards[0]->giftImage->sprite(), track->stageRewards[0]->openedSprite);
        EXPECT_EQ(track->stageRewards[1]->giftImage->sprite(), track->stageRewards[1]->closedSprite);
        EXPECT_EQ(track->stageRewards[2]->stageImage->sprite(), track->stageRewards[2]->currentStageSprite);
        EXPECT_EQ(track->stageRewards[3]->stageImage->sprite(), track->stageRewards[3]->normalStageSprite);
        // The buttons of cells that offer nothing are pressed too, so a hidden one that still
        // reported its stage would show up in the list. Pressing in cell order makes the expected
        // list ascending.
        for (const auto& cell : track->stageRewards) cell->btnOpen->Press();
        const std::vector<int32_t> openable = c.currentComplete ? std::vector<int32_t>{1, 2} : std::vector<int32_t>{1};
        EXPECT_EQ(opened, openable) << c.what;
        // The callback appends to the same vector in both cases, so it is emptied before the next
        // one.
        opened.clear();
    }
}

TEST_F(AnniversaryRewardControllerTest, ACellTapShowsClaimedOrThePreviewAndExtraCellsAreInert) {
    AnniversaryRewardController* track = AnniversaryRewardController::Build(*popup);
    AnniversaryProgressData progress = AtStage(1);
    progress.ClaimedStageIds = {0};
    SaveProgress(progress);
    // A claimed stage says so even without a reward list.
    AnniversaryConfig::Load()->stages[0].rewardPreview.rewards.clear();
    SetStageCount(2);  // the track has four cells, two past the stages
    track->Refresh(true);

    track->stageRewards[0]->button->Press();
    // Stops the test here if no tooltip came, since back() on an empty list is undefined.
    ASSERT_FALSE(KitTooltipManager::Shown().empty());
    EXPECT_EQ(KitTooltipManager::Shown().back(), "Claimed");

    // Cell 1 is the current stage and unclaimed, and its reward list was left in place, so the tap
    // leads to the preview and not to the claimed text.
    track->stageRewards[1]->button->Press();
    ASSERT_TRUE(TooltipContainer::IsShowing()) << "the preview bubble of stage 2's rewards";
    EXPECT_EQ(TooltipContainer::CurrentAnchor(), &track->stageRewards[1]->gameObject());

    std::vector<int32_t> opened;
    track->onOpenReward = [&](int32_t stage) { opened.push_back(stage); };
    for (size_t i = 2; i < 4; ++i) {
        AnniversaryReward& extra = *track->stageRewards[i];
        EXPECT_FALSE(extra.HasRewardPreview()) << i;
        EXPECT_FALSE(extra.button->interactable()) << i;
        EXPECT_FALSE(extra.btnOpen->gameObject().activeSelf()) << i;
        EXPECT_FALSE(extra.tickObject->activeSelf()) << i;
        EXPECT_FALSE(extra.currentObject->activeSelf()) << i;
        // Pressed although hidden: indices 2 and 3 have no stage in the config any more, so they
        // must never reach onOpenReward.
        extra.btnOpen->Press();
    }
    EXPECT_TRUE(opened.empty());
}

TEST_F(AnniversaryRewardControllerTest, TheTrackTweensToTheNewStageAndNotPastTheLast) {
    AnniversaryRewardController* track = AnniversaryRewardController::Build(*popup);
    SaveProgress(AtStage(0));
    track->Refresh(true);
    const AnniversaryReward& stage2 = *track->stageRewards[1];
    // Labels count from 1 while indices count from 0, so the cell at index 1 carries a 2.
    EXPECT_NE(stage2.stageText->text().find('2'), std::string::npos) << "labels carry the stage number";

    SaveProgress(AtStage(1));
    track->Refresh(false);
    EXPECT_FLOAT_EQ(track->progressFill->fillAmount(), 0.f) << "not synced: the tween moves it";
    std::optional<platform::Sequence> tween = track->TweenToCurrentStage();
    ASSERT_TRUE(tween);
    // The tween is caught about halfway, after 31 frames. The second run brings the total to 68
    // frames, a little over 1.1 s, by which time it must have ended.
    RunFor(0.5f);
    EXPECT_TRUE(tween->IsActive());
    EXPECT_GT(track->progressFill->fillAmount(), 0.f);
    RunFor(0.6f);
    EXPECT_FALSE(tween->IsActive());
    // Stage 1 of four stands at 1 / (4 - 1). The value comes out of an interpolation, so it is
    // compared with a tolerance.
    EXPECT_NEAR(track->progressFill->fillAmount(), 1.f / 3.f, 1e-5f);
    EXPECT_NEAR(MarkerX(*track), CellX(*track, 1), 1e-3f);

    // Four stages have indices 0 to 3, so 4 means that all are done, and the returned optional is
    // empty.
    SaveProgress(AtStage(4));
    EXPECT_FALSE(track->TweenToCurrentStage()) << "after the last stage nothing moves";
}

}  // namespace
