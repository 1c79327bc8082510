// The anniversary board views on a fresh device store with the shipped stages and boards: pooled
// cells and placeholders by block id in grid order, a break in place, gift pictures by the layout,
// stage boards in ordinal name order, a build from the stored record (kept board, headers back at
// their cached places, what is missing logged), the auto-break of a completed stage, and the final
// view's scale-out trace on the frame clock.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "events/EventIndexStorage.h"
#include "events/EventPayloadStorage.h"
#include "events/seasonal/anniversary/AnniversaryService.h"
#include "events/seasonal/anniversary/AnniversaryTimeProvider.h"
#include "events/seasonal/anniversary/ui/AnniversaryBoardView.h"
#include "events/seasonal/anniversary/ui/AnniversaryFinalCompletionView.h"
#include "gameplay/TempData.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Transform.h"
#include "platform/json/Record.h"
#include "platform/store/DeviceStore.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "support/TempDir.h"

namespace {

using platform::GameObject;

// Keeps the text of what is logged while it is registered, dropping the log type, so a test can
// ask afterwards whether a message came. Has compares whole lines, so a message that merely
// contains the wanted text does not count.
class LogLines final : public platform::ILogSink {
  public:
    void Write(platform::LogType, std::string_view message) override { lines.emplace_back(message); }
    bool Has(const std::string& line) const {
        for (const auto& l : lines)
            if (l == line) return true;
        return false;
    }
    std::vector<std::string> lines;
};

// Gives each test its own engine over an empty temporary data directory. The popup object is the
// parent the views are built under, and it is made after the engine. The log is held by shared
// pointer because it is both registered as a sink and read by the tests.
class AnniversaryBoardViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::EngineOptions options;
        options.dataDir = dir.path();
        options.resourceDir = TANGLORY_RESOURCE_DIR;  // the shipped stages and boards
        engine = std::make_unique<platform::Engine>(options);
        // The index, payloads, time state and time-skipper flag are static and outlive the engine,
        // so what an earlier test in the same process left is dropped before the views read any of
        // it.
        ForgetStatics();
        popup = GameObject::CreateWith<platform::RectTransform>("Popup");
        platform::Debug::AddSink(log);
    }
    // Undoes SetUp: the sink goes first, so messages from the engine's teardown are not collected,
    // then the engine, then the static state. The block and placeholder templates are registered
    // by name outside the engine object, so they are taken out by hand and do not carry over into
    // the next test.
    void TearDown() override {
        platform::Debug::RemoveSink(log);
        engine.reset();
        ForgetStatics();
        platform::Templates::Unregister(AnniversaryBoardView::BlockTemplate);
        platform::Templates::Unregister(AnniversaryBoardView::PlaceholderTemplate);
    }
    static void ForgetStatics() {
        EventIndexStorage::Forget();
        EventPayloadStorage::ForgetAll();
        AnniversaryTimeProvider::ResetRunState();
        TempData::IsTimeSkipper = false;
    }
    // Writes the record straight into the store under the service's key, past the service's own
    // game rules, so a test can set up a state without playing up to it. The view reads the record
    // when it generates, so a save has to come before the Generate call it is meant for.
    void SaveProgress(const AnniversaryProgressData& progress) {
        engine->Store()->SetString(AnniversaryService::ProgressKey, platform::JsonUtility::ToJson(progress));
    }
    // Counts frames at 60 a second, rounds up and adds one, so that the time asked for has surely
    // passed: 0.2 s gives 12 + 1 = 13 frames, about 0.217 s. Successive calls add up these extra
    // frames.
    void RunFor(float seconds) { engine->RunFrames(static_cast<int>(std::ceil(seconds * 60.f)) + 1); }

    // The grid's children in order: a cell's block id, "_" for a placeholder.
    static std::string Grid(const AnniversaryStageBoardView& board) {
        std::string out;
        // Reads the children in sibling order, not by id, so a cell or placeholder put at the
        // wrong index shows up in the string.
        for (platform::Transform* child : board.blockGrid->transform().children()) {
            if (!out.empty()) out += ' ';
            auto* block = child->gameObject().GetComponent<AnniversaryBlock>();
            out += block ? std::to_string(block->BlockId()) : "_";
            // A pooled object switched off but still hanging under the grid would be marked here
            // and make the exact comparison fail.
            if (!child->gameObject().activeSelf()) out += "(hidden)";
        }
        return out;
    }
    static AnniversaryLayout Layout(int32_t width, int32_t height) {
        AnniversaryLayout layout;
        layout.width = width;
        layout.height = height;
        return layout;
    }
    static AnniversaryProgressData Remaining(std::vector<int32_t> ids) {
        AnniversaryProgressData progress;
        progress.RemainingBlockIds = std::move(ids);
        return progress;
    }

    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    GameObject* popup = nullptr;
    std::shared_ptr<LogLines> log = std::make_shared<LogLines>();
};

TEST_F(AnniversaryBoardViewTest, CellsAndPlaceholdersFollowTheRecordByBlockIdInGridOrder) {
    AnniversaryBoardView* view = AnniversaryBoardView::Build(*popup);
    ASSERT_TRUE(view);
    AnniversaryStageBoardView* board = view->GetStageBoard(0);
    ASSERT_TRUE(board);
    const AnniversaryLayout layout = Layout(3, 3);
    struct Case {
        const char* what;
        std::vector<int32_t> remaining;
        const char* grid;
    };
    // One board for every case: each build must give back what the one before made.
    const Case cases[] = {
        {"blocks 0, 4 and 8 broken", {1, 2, 3, 5, 6, 7}, "_ 1 2 3 _ 5 6 7 _"},
        {"nothing broken", {0, 1, 2, 3, 4, 5, 6, 7, 8}, "0 1 2 3 4 5 6 7 8"},
        {"everything broken", {}, "_ _ _ _ _ _ _ _ _"},
        {"a stored order unlike the grid's", {8, 3, 0}, "0 _ _ 3 _ _ _ _ 8"},
        {"ids off the board are no cells", {-1, 9, 4}, "_ _ _ _ 4 _ _ _ _"},
    };
    for (const Case& c : cases) {
        const AnniversaryProgressData progress = Remaining(c.remaining);
        // The empty callback will do, as this test presses no cell.
        board->Generate(&layout, &progress, {});
        EXPECT_EQ(Grid(*board), c.grid) << c.what;
        EXPECT_EQ(board->blockGrid->constraintCount(), 3) << c.what;
        // 3 x 3 = 9 places, each held by a cell or a placeholder: the first case gives 6 + 3, the
        // last 1 + 8. The lists are counted apart from the children, so an entry left over from
        // the previous case would push the sum above 9.
        EXPECT_EQ(board->ActiveBlocks().size() + board->SpawnedPlaceholders().size(), 9u) << c.what;
    }
}

TEST_F(AnniversaryBoardViewTest, ABreakPutsAPlaceholderInTheCellsPlaceAndTapsCarryTheBlockId) {
    AnniversaryStageBoardView* board = AnniversaryBoardView::Build(*popup)->GetStageBoard(0);
    board->ShowInstant();  // a hidden board takes no taps
    const AnniversaryLayout layout = Layout(3, 3);
    const AnniversaryProgressData progress = Remaining({0, 1, 2, 3, 4, 5, 6, 7, 8});
    std::vector<int32_t> tapped;
    board->Generate(&layout, &progress, [&](int32_t id) { tapped.push_back(id); });

    // Fetched before the break, because afterwards the lookup for block 4 answers null. The
    // pointer stays usable, since a broken cell is switched off and pooled, not destroyed.
    platform::Transform* cell4 = board->GetBlockTransform(4);
    ASSERT_TRUE(cell4);
    board->SetBlockBroken(4);
    EXPECT_EQ(Grid(*board), "0 1 2 3 _ 5 6 7 8");
    EXPECT_EQ(board->GetBlockTransform(4), nullptr);
    EXPECT_FALSE(cell4->gameObject().activeSelf()) << "the broken cell went back to its pool";
    board->SetBlockBroken(4);
    board->SetBlockBroken(0);
    EXPECT_EQ(Grid(*board), "_ 1 2 3 _ 5 6 7 8") << "a second break of a broken block changes nothing";

    // Pressed after two breaks to show that the other cells keep their own ids and handlers.
    board->GetBlockTransform(2)->gameObject().GetComponent<AnniversaryBlock>()->btnHit->Press();
    board->GetBlockTransform(8)->gameObject().GetComponent<AnniversaryBlock>()->btnHit->Press();
    EXPECT_EQ(tapped, (std::vector<int32_t>{2, 8}));

    // A cell given back and taken again serves its new board only.
    const AnniversaryProgressData again = Remaining({4});
    std::vector<int32_t> later;
    board->Generate(&layout, &again, [&](int32_t id) { later.push_back(id); });
    // Block 4's cell comes from the pool, so it may have served another id before. Its ice must
    // show again, and its button must call the new handler alone: had the old one stayed attached,
    // the press would also have made tapped three long.
    AnniversaryBlock* reused = board->GetBlockTransform(4)->gameObject().GetComponent<AnniversaryBlock>();
    EXPECT_TRUE(reused->iceVisual->activeSelf());
    reused->btnHit->Press();
    EXPECT_EQ(later, (std::vector<int32_t>{4}));
    EXPECT_EQ(tapped.size(), 2u);
}

TEST_F(AnniversaryBoardViewTest, GiftPicturesFollowTheLayoutsGiftsAndTheCollectedList) {
    // The last shipped board has five gift pictures; a layout of three hides pictures 3 and 4.
    AnniversaryStageBoardView* board = AnniversaryBoardView::Build(*popup)->GetStageBoard(3);
    // A copy, so cutting the gift list below leaves the shared layout config as it was.
    AnniversaryLayout layout = *AnniversaryService::LayoutConfig()->GetLayout(0, 3);
    ASSERT_EQ(layout.anniversaryGifts.size(), 5u);
    layout.anniversaryGifts.resize(3);
    AnniversaryProgressData progress = Remaining({0, 4});
    progress.CollectedItemIds = {1};
    board->Generate(&layout, &progress, {});
    // Pictures beyond the layout's gifts are hidden, not removed, so the index in this list stays
    // the gift id.
    ASSERT_EQ(board->Gifts().size(), 5u);
    std::vector<bool> shown;
    for (const auto& gift : board->Gifts()) shown.push_back(gift->activeSelf());
    // Gifts 0 and 2 are in the layout and not collected, so they show. Gift 1 is hidden because it
    // is collected, and 3 and 4 because the layout now ends at gift 2.
    EXPECT_EQ(shown, (std::vector<bool>{true, false, true, false, false}));
    EXPECT_EQ(board->GetGiftTransform(2), &board->Gifts()[2]->transform());
    EXPECT_EQ(board->GetGiftTransform(-1), nullptr);
    EXPECT_EQ(board->GetGiftTransform(5), nullptr);
}

TEST_F(AnniversaryBoardViewTest, StageBoardsAreTakenInOrdinalNameOrder) {
    GameObject* root = GameObject::CreateWith<platform::RectTransform>("Board", &popup->transform());
    // The root stays inactive while the boards and the view are added, so the view is switched on
    // with its three children already in place.
    root->SetActive(false);
    for (const char* name : {"Stage10", "Stage2", "Stage1"})
        GameObject::CreateWith<platform::RectTransform>(name, &root->transform())->AddComponent<AnniversaryStageBoardView>();
    auto* view = root->AddComponent<AnniversaryBoardView>();
    root->SetActive(true);
    std::vector<std::string> names;
    for (const auto& board : view->stageBoards) names.push_back(board->gameObject().name());
    // Compared character by character, "Stage10" comes before "Stage2" because '1' sorts before
    // '2'. The creation order (10, 2, 1) differs from the expected one, so an unsorted list would
    // fail.
    EXPECT_EQ(names, (std::vector<std::string>{"Stage1", "Stage10", "Stage2"}));

    // So the built boards are named to sort in stage order, past stage 10 too.
    AnniversaryConfig::Load()->stages.resize(12);
    // Build sees the twelve stages because the resize above was made on the config object that
    // Load hands out.
    AnniversaryBoardView* built = AnniversaryBoardView::Build(*popup);
    ASSERT_EQ(built->stageBoards.size(), 12u);
    // The number is padded to two digits. Without the zero, "StageBoard_10" would sort ahead of
    // "StageBoard_2", and the index would no longer be the stage number.
    EXPECT_EQ(built->GetStageBoard(2)->gameObject().name(), "StageBoard_02");
    EXPECT_EQ(built->GetStageBoard(10)->gameObject().name(), "StageBoard_10");
    EXPECT_EQ(built->Header()->stageHeaders.size(), 12u);
}

TEST_F(AnniversaryBoardViewTest, GenerateBuildsTheStoredStageKeepsTheNamedBoardAndPutsHeadersBack) {
    AnniversaryBoardView* view = AnniversaryBoardView::Build(*popup);
    // Stage 1 (5 x 5): gift 0 under 0, 1, 5, 6 (revealed), gift 1 under 3, 8, 13 (block 3 broken).
    AnniversaryProgressData progress;
    progress.CurrentStage = 1;
    for (int32_t id = 0; id < 25; ++id)
        if (id != 0 && id != 1 && id != 5 && id != 6 && id != 3) progress.RemainingBlockIds.push_back(id);
    progress.CollectedItemIds = {0};
    SaveProgress(progress);

    view->Generate({}, true);
    auto shownBoards = [&] {
        std::vector<bool> shown;
        for (const auto& board : view->stageBoards) shown.push_back(board->gameObject().activeSelf());
        return shown;
    };
    auto shownHeaders = [&] {
        std::vector<bool> shown;
        for (const auto& h : view->Header()->stageHeaders) shown.push_back(h.headerObject->activeSelf());
        return shown;
    };
    EXPECT_EQ(view->CurrentStageBoard(), view->GetStageBoard(1));
    EXPECT_EQ(shownBoards(), (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(shownHeaders(), (std::vector<bool>{false, true, false, false}));
    // Eight one-digit entries and seven spaces make 15 characters: the whole first row (0, 1 and 3
    // broken) and the first three cells of the second (5 and 6 broken).
    EXPECT_EQ(Grid(*view->CurrentStageBoard()).substr(0, 15), "_ _ 2 _ 4 _ _ 7");
    // Held by reference and read again after the next build, to see what that build did to the
    // same slots.
    const auto& slots = view->Header()->stageHeaders[1].giftSlots;
    ASSERT_EQ(slots.size(), 4u);
    EXPECT_TRUE(slots[0].icon->gameObject().activeSelf()) << "a collected gift shows in its slot";
    EXPECT_FALSE(slots[1].icon->gameObject().activeSelf());
    // The lookup still answers for a collected gift; its picture is just inactive.
    EXPECT_FALSE(view->GetGiftTransform(0)->gameObject().activeSelf());
    EXPECT_TRUE(view->GetGiftTransform(1)->gameObject().activeSelf());
    EXPECT_EQ(view->GetGiftTargetTransform(0), &slots[0].icon->transform());

    // The transition slides the old header away; the next build puts every header back.
    platform::RectTransform* header1 = view->GetStageHeaderRectTransform(1);
    // Copied by value before the header is moved, so it still holds the original place for the
    // comparison after the rebuild.
    const platform::Vector2 authored = header1->anchoredPosition();
    header1->SetAnchoredPosition({900, 0});
    progress.CurrentStage = 2;
    progress.RemainingBlockIds.clear();
    progress.CollectedItemIds.clear();
    SaveProgress(progress);
    // The last argument names the stage whose board and header stay visible next to the new
    // stage's, as the slide between two stages needs both.
    view->Generate({}, true, 1);
    EXPECT_EQ(header1->anchoredPosition(), authored);
    EXPECT_EQ(shownBoards(), (std::vector<bool>{false, true, true, false})) << "the old stage's board kept";
    EXPECT_EQ(shownHeaders(), (std::vector<bool>{false, true, true, false}));
    // The record was saved with no remaining blocks and no gifts, yet 5 x 6 = 30 cells come up: on
    // this path a stage not yet started gets its full board. A stage board generated directly
    // takes an empty list literally and shows placeholders alone.
    EXPECT_EQ(view->CurrentStageBoard()->ActiveBlocks().size(), 30u) << "a fresh 5 x 6 board";
    // Stage 2's collected list is empty, so filling the kept header from it would have hidden this
    // icon.
    EXPECT_TRUE(slots[0].icon->gameObject().activeSelf()) << "the kept header's slots stay as they were";

    view->HideAllInstant();
    EXPECT_EQ(shownBoards(), (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(shownHeaders(), (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(view->CurrentStageBoard(), nullptr);
}

TEST_F(AnniversaryBoardViewTest, MissingLayoutsBoardsAndSlotsAreLoggedAndSkipped) {
    AnniversaryConfig::Load()->stages.resize(2);  // two boards built; four layouts shipped
    AnniversaryBoardView* view = AnniversaryBoardView::Build(*popup);
    ASSERT_EQ(view->stageBoards.size(), 2u);
    AnniversaryProgressData progress;
    progress.CurrentStage = 3;
    SaveProgress(progress);
    view->Generate({}, true);
    EXPECT_TRUE(log->Has("AnniversaryStageBoardView is missing for stage 3"));
    // With no board for stage 3, neither of the two existing boards is shown in its stead.
    EXPECT_FALSE(view->GetStageBoard(0)->gameObject().activeSelf());
    EXPECT_FALSE(view->GetStageBoard(1)->gameObject().activeSelf());

    // Stage 7 lies beyond the four shipped layouts, so this build reports the layout rather than
    // the board.
    progress.CurrentStage = 7;
    SaveProgress(progress);
    view->Generate({}, true);
    EXPECT_TRUE(log->Has("AnniversaryLayout is null!"));

    // The header is given stage 0's layout directly. That stage has three gifts, so index 7 has no
    // slot, and marking it must log and return without touching a slot.
    view->Header()->Init(0, AnniversaryService::LayoutConfig()->GetLayout(0, 0), -1);
    view->MarkGiftCollected(7, AnniversaryItemType::Gift_1x1, true);
    EXPECT_TRUE(log->Has("AnniversaryHeader missing slot for gift index 7"));
}

TEST_F(AnniversaryBoardViewTest, AutoBreakBreaksTheRestInStoredOrderCallingAheadOfEachBreak) {
    AnniversaryBoardView* view = AnniversaryBoardView::Build(*popup);
    // Stage 0 (4 x 4): every gift revealed, plain ice left at 15, 3 and 9.
    AnniversaryProgressData progress;
    // Deliberately unsorted: breaking in grid order would give 3, 9, 15 and fail the order check.
    progress.RemainingBlockIds = {15, 3, 9};
    progress.CollectedItemIds = {0, 1, 2};
    SaveProgress(progress);
    view->Generate({}, true);
    std::vector<int32_t> order;
    view->AutoBreakRemainingBlocks([&](int32_t id) {
        order.push_back(id);
        // Breaking a block clears its lookup, so a caller that wants to place an effect on the
        // cell must find it here, ahead of the break.
        EXPECT_TRUE(view->GetBlockTransform(id)) << "the cell is still there for its effect: " << id;
    });
    EXPECT_EQ(order, (std::vector<int32_t>{15, 3, 9}));
    EXPECT_EQ(view->CurrentStageBoard()->ActiveBlocks().size(), 0u);
    EXPECT_EQ(Grid(*view->CurrentStageBoard()), "_ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _");
    // The breaks reach the stored record as well as the view. The empty list stays empty here
    // because the stage's gifts are collected, so it is not taken for a fresh board.
    EXPECT_TRUE(AnniversaryService::GetProgressData().RemainingBlockIds.empty());

    // An incomplete stage breaks nothing.
    progress.RemainingBlockIds = {12, 15};
    // Gift 2 lies under block 12, which is still there, so the stage does not count as completed,
    // and both cells must survive the call.
    progress.CollectedItemIds = {0, 1};
    SaveProgress(progress);
    view->Generate({}, true);
    order.clear();
    view->AutoBreakRemainingBlocks([&](int32_t id) { order.push_back(id); });
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(view->CurrentStageBoard()->ActiveBlocks().size(), 2u);
}

TEST_F(AnniversaryBoardViewTest, FinalViewShowsOnceTheBoardHasShrunkAwayAndThenTakesTheTap) {
    GameObject* container = GameObject::CreateWith<platform::RectTransform>("BoardContainer", &popup->transform());
    // A scale other than 1 lets the later check tell a restored scale from one merely set to 1.
    container->transform().SetLocalScale({0.9f, 0.9f, 1.f});
    AnniversaryFinalCompletionView* view = AnniversaryFinalCompletionView::Build(*popup, container);
    int continued = 0;
    view->Init([&] { ++continued; });
    view->ResetView();
    EXPECT_FALSE(view->IsShown());
    EXPECT_TRUE(container->activeSelf());
    EXPECT_FALSE(view->tapToContinueCanvasGroup->gameObject().activeSelf());

    view->StartCoroutine(view->ShowAfterBoardScaleOut());
    // True before a frame has run: the view counts as shown from the start of the shrink, while
    // its text root stays hidden until the container is gone.
    EXPECT_TRUE(view->IsShown());
    RunFor(0.2f);
    EXPECT_TRUE(container->activeSelf()) << "still shrinking";
    EXPECT_FALSE(view->finalCompletionTextRoot->activeSelf());

    RunFor(0.2f);  // 0.4 s: the 0.35 s shrink is over
    EXPECT_FALSE(container->activeSelf());
    EXPECT_FLOAT_EQ(container->transform().localScale().x, 0.9f) << "its scale is back for the next opening";
    EXPECT_TRUE(view->finalCompletionTextRoot->activeSelf());
    EXPECT_TRUE(view->completeParticle->isPlaying());
    // The press comes after about 26 frames, 0.43 s, when the text is on but still growing. It is
    // dropped, not kept for later: the count reaches 1, not 2, after the next press.
    view->btnTapToContinue->Press();
    EXPECT_EQ(continued, 0) << "not tappable before the text has grown and the hint faded in";

    // 43 more frames, about 0.72 s, cover the growth of the text and the fade of the hint.
    RunFor(0.7f);
    EXPECT_FLOAT_EQ(view->finalCompletionTextRoot->transform().localScale().x, 1.f);
    EXPECT_FLOAT_EQ(view->tapToContinueCanvasGroup->alpha(), 1.f);
    view->btnTapToContinue->Press();
    EXPECT_EQ(continued, 1);

    // The first showing left the container inactive, so the reset has to switch it on again.
    view->ResetView();
    EXPECT_TRUE(container->activeSelf());
    // No frame runs between this call and the press, so the end state must be set within the call
    // itself.
    view->Show(false);
    EXPECT_FLOAT_EQ(view->finalCompletionTextRoot->transform().localScale().x, 1.f);
    view->btnTapToContinue->Press();
    EXPECT_EQ(continued, 2) << "shown without animation, the tap works at once";
}

}  // namespace
