// The board's rank-change glide on a hand-built list (a scroll view over a vertical layout of
// 100-unit rows, the player's list row and the sticky row): its timing, one step feedback per rank
// passed, the order it leaves, what it records as seen when it ends or is cut short; the
// first-open scroll's timing; and the developer rank buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/util/DevToolsPresence.h"
#include "events/nightmare/DizivUdedaruveService.h"
#include "events/nightmare/ui/NightmareLeaderboardPopupBase.h"
#include "events/nightmare/DizivUdedaruveServiceFixture.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/haptics/Vibrator.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "ui_kit/audio/SettingManager.h"

// Runs the popup's coroutines in steps of a sixtieth of a second and compares sounds, vibration
// pulses, row order and the stored last seen rank with worked-out values. The access struct
// reaches the popup's private state, the fixture's Board builds a popup over a list of plain rows,
// and RunRankChange steps frames until the change ends. A test builds the board first, then starts
// a routine through the access struct, since the routines work on the rows and layout that Board
// leaves in place. The fixture's pointers refer to the latest board, while sounds, pulses and the
// last seen rank carry on across boards, so the tests take differences or set the rank first.
struct NightmareLeaderboardRankAnimTestAccess {
    using Popup = NightmareLeaderboardPopupBase;
    // `player` is a zero-based index into `rows` and must lie below its size, as the lookup is
    // unchecked; a negative value means the player has no row in the list. The count and the
    // player's row are read from the popup's vector because `rows` has been moved from by then.
    static void SetList(Popup& popup, std::vector<NightmareLeaderboardRow*> rows, int32_t player) {
        popup._rows = std::move(rows);
        popup._activeRowCount = static_cast<int32_t>(popup._rows.size());
        popup._playerListRow = player >= 0 ? popup._rows[static_cast<size_t>(player)] : nullptr;
    }
    // The first argument passed on is 0 in every run, yet the glide starts from the player's list
    // row: with that row at index 20 and rank 11 as the target, the tests see 10 steps.
    static void StartRankChange(Popup& popup, int32_t toRank, bool debug) {
        // Set before the start, because a board with nothing to move finishes inside the
        // StartRankChange call and deals with the seen rank there.
        popup._rankAnimIsDebug = debug;
        popup.StartRankChange(0, toRank);
    }
    // Keeps the routine in the popup's own field, as its test goes on to ask whether the scroll is
    // running; StartLift drops the handle because its test just counts frames.
    static void StartFirstOpenScroll(Popup& popup) {
        popup._firstOpenScrollRoutine = popup.StartCoroutine(popup.PlayFirstOpenScroll());
    }
    static void StartLift(Popup& popup, bool up) { popup.StartCoroutine(popup.PlayRowLift(up)); }
    // Replaces the data alone. The row objects set through SetList stay as they are, so a test
    // that uses both has to keep them in agreement.
    static void SetEntries(Popup& popup, std::vector<DizivUdedaruveLeaderboardEntry> entries) {
        popup._entries = std::move(entries);
    }
};

namespace {

using Access = NightmareLeaderboardRankAnimTestAccess;
using platform::GameObject;
using platform::RectTransform;

// At this step 0.15 s is 9 frames, so a phase boundary can be met to within a frame.
constexpr double kFrame = 1.0 / 60.0;
constexpr float kRowHeight = 100.f;
// Start delay, lift up, closing ranks, lift down and opening the gap with the default timings.
constexpr double kFixedPhases = 0.35 + 0.15 + 0.15 + 0.15 + 0.15;

class NightmareLeaderboardRankAnimTest : public test::DizivUdedaruveServiceFixture {
  protected:
    void SetUp() override {
        DizivUdedaruveServiceFixture::SetUp();
        Joined(true, 100);
        // Vibration is enabled both in the player's setting and on the device, as the tests count
        // the pulses that reach the device.
        GameData::Instance()->isEnableVibra = true;
        platform::Vibrator::Device().SetHasVibrator(true);
        // The device record is shared by the whole process; clearing it here and in TearDown keeps
        // one test's pulses out of another's count.
        platform::Vibrator::Device().Clear();
        sound = GameObject::Create("SettingManager")->AddComponent<SettingManager>();
    }
    void TearDown() override {
        platform::Vibrator::Device().Clear();
        DizivUdedaruveServiceFixture::TearDown();
    }

    // A board popup over `count` rows with the player's list row at `player` (-1: none), shown.
    NightmareLeaderboardPopupBase* Board(int count, int player, bool debugButtons = false) {
        GameObject* root = GameObject::CreateWith<RectTransform>("Board");
        // Inactive while the hierarchy is put together, so that the popup is created by the
        // activation below with its switch, container and sticky row already filled in.
        root->SetActive(false);
        auto* popup = root->AddComponent<NightmareLeaderboardFinishPopup>();
        popup->showRankAnimDebugButtons = debugButtons;
        GameObject* safe = GameObject::CreateWith<RectTransform>("SafeArea", &root->transform());
        GameObject* scrollObject = GameObject::CreateWith<RectTransform>("Scroll", &safe->transform());
        Rect(*scrollObject)->SetSizeDelta({900, 600});
        scroll = scrollObject->AddComponent<platform::ScrollRect>();
        scroll->SetHorizontal(false);
        GameObject* viewport = GameObject::CreateWith<RectTransform>("Viewport", &scrollObject->transform());
        // Stretched over the scroll object with no size change, the viewport is 900 by 600 and
        // shows six rows at a time.
        Rect(*viewport)->SetAnchors({0, 0}, {1, 1});
        Rect(*viewport)->SetSizeDelta({0, 0});
        content = GameObject::CreateWith<RectTransform>("Content", &viewport->transform());
        // Anchored and pivoted at the top edge, the content grows downwards as rows are added: 20
        // rows make it 2000 units high, with 1400 of them outside the viewport.
        Rect(*content)->SetAnchors({0, 1}, {1, 1});
        Rect(*content)->SetPivot({0.5f, 1});
        layout = content->AddComponent<platform::VerticalLayoutGroup>();
        layout->SetChildControlHeight(true);
        layout->SetChildControlWidth(true);
        // Without forced expansion a row keeps its own 100 units instead of sharing spare height,
        // which matters on boards shorter than the viewport.
        layout->SetChildForceExpandHeight(false);
        content->AddComponent<platform::ContentSizeFitter>()->SetVerticalFit(
            platform::ContentSizeFitter::FitMode::PreferredSize);
        scroll->SetViewport(Rect(*viewport));
        scroll->SetContent(Rect(*content));
        popup->rowContainer = &content->transform();
        // The sticky row sits under the safe area, outside the scrolled content, so it is not one
        // of the list rows that the layout places.
        GameObject* mine = GameObject::CreateWith<RectTransform>("MyRow", &safe->transform());
        popup->myRow = mine->AddComponent<NightmareLeaderboardRow>();
        upFx = GameObject::CreateWith<RectTransform>("UpFx", &mine->transform());
        finishFx = GameObject::CreateWith<RectTransform>("FinishFx", &mine->transform());
        upFx->SetActive(false);
        finishFx->SetActive(false);
        popup->myRow->objRankUpFx = upFx;
        popup->myRow->objRankFinishFx = finishFx;
        root->SetActive(true);  // creation

        // Rows after creation, which empties the list of what the template held.
        std::vector<NightmareLeaderboardRow*> rows;
        for (int i = 0; i < count; ++i) {
            GameObject* object = GameObject::CreateWith<RectTransform>("Row" + std::to_string(i), &content->transform());
            auto* element = object->AddComponent<platform::LayoutElement>();
            // Minimum and preferred height are equal, so the layout has no room to squeeze a row.
            element->SetMinHeight(kRowHeight);
            element->SetPreferredHeight(kRowHeight);
            auto* row = object->AddComponent<NightmareLeaderboardRow>();
            row->SetRank(i + 1);
            rows.push_back(row);
        }
        Access::SetList(*popup, rows, player);
        // The tests start a routine straight after this call with no frame in between, so the rows
        // need their positions now and not at the next layout pass.
        platform::LayoutRebuilder::ForceRebuildLayoutImmediate(Rect(*content));
        return popup;
    }
    // Gives null for an object that was not created with a RectTransform.
    static RectTransform* Rect(GameObject& object) { return dynamic_cast<RectTransform*>(&object.transform()); }

    // Counts since SetUp, over every board of the test; a test that plays sounds in several cases
    // has to subtract the count it began with.
    int Sounds(EnumAudio audio) const {
        const auto& played = sound->PlayedSounds();
        return static_cast<int>(std::count(played.begin(), played.end(), audio));
    }
    // A light pulse is a single pulse of 40 ms; other kinds and lengths in the record are left
    // out.
    static int LightPulses() {
        int pulses = 0;
        for (const auto& record : platform::Vibrator::Device().Records())
            pulses += record.kind == platform::VibrationKind::Pulse && record.milliseconds == 40;
        return pulses;
    }
    // Frames until the change has ended (at most 10 s); the seconds they took.
    double RunRankChange(NightmareLeaderboardPopupBase& popup) {
        double elapsed = 0;
        upFxSeen = false;
        for (int frame = 0; frame < 600 && popup.IsRankAnimRunning(); ++frame) {
            Elapse(kFrame);
            elapsed += kFrame;
            upFxSeen = upFxSeen || upFx->activeSelf();
        }
        return elapsed;
    }

    // Made once in SetUp and kept for the whole test, unlike the pointers below, which each Board
    // call overwrites.
    SettingManager* sound = nullptr;
    platform::ScrollRect* scroll = nullptr;
    GameObject* content = nullptr;
    platform::VerticalLayoutGroup* layout = nullptr;
    GameObject* upFx = nullptr;
    GameObject* finishFx = nullptr;
    // Reset at the start of each RunRankChange, so it speaks for the latest run.
    bool upFxSeen = false;
};

TEST_F(NightmareLeaderboardRankAnimTest, TheGlideTakesOneStepPerRankWithinItsBoundsAndLeavesTheBoardInOrder) {
    // `player` is a zero-based index and `toRank` counts from 1, so index 5 to rank 5 is one step
    // up. The cases fit 0.15 s a rank up to 1.5 s in total, but no less than 0.03 s a rank: 40
    // ranks share 1.5 s at 0.0375 s each, while 100 would get 0.015 s each and take 3 s instead.
    struct Case {
        const char* name;
        int rows, player, toRank;
        double glide;
        int steps;
    } cases[] = {
        {"climb of one: 0.15 s", 12, 5, 5, 0.15, 1},
        {"drop of three: 0.15 s each", 12, 2, 6, 0.45, 3},
        {"ten ranks: 0.15 s each", 30, 20, 11, 1.5, 10},
        {"forty ranks share 1.5 s", 50, 45, 6, 1.5, 40},
        {"a hundred ranks: 0.03 s each", 101, 100, 1, 3.0, 100},
        {"a target below the board clamps to the last place, the start", 12, 11, 40, 0.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int completesBefore = Sounds(EnumAudio::nightmare_rank_complete);
        const int stepsBefore = Sounds(EnumAudio::nightmare_rank_step);
        const int pulsesBefore = LightPulses();
        NightmareLeaderboardPopupBase* popup = Board(c.rows, c.player);
        // Held from before the run, so that the order check can tell whether this same object
        // moved, and not just the rank written on some row.
        NightmareLeaderboardRow* player = popup->PlayerListRow();
        Access::StartRankChange(*popup, c.toRank, false);
        ASSERT_TRUE(popup->IsRankAnimRunning());
        EXPECT_TRUE(popup->IsAnimating());
        EXPECT_FALSE(layout->enabled()) << "rows are placed by hand while it runs";

        const double took = RunRankChange(*popup);
        EXPECT_FALSE(popup->IsRankAnimRunning());
        // The clamped case has no glide but still goes through the fixed phases, so about 0.95 s
        // is expected there too. The tolerance of 0.1 s is six frames and covers phases that end
        // between two frames.
        EXPECT_NEAR(took - kFixedPhases, c.glide, 0.1);
        EXPECT_EQ(Sounds(EnumAudio::nightmare_rank_step) - stepsBefore, c.steps);
        EXPECT_EQ(LightPulses() - pulsesBefore, c.steps);
        EXPECT_EQ(Sounds(EnumAudio::nightmare_rank_complete) - completesBefore, c.steps > 0 ? 1 : 0);

        // Rank 40 on 12 rows becomes index 11, where the player already stands, so no step and no
        // completion sound are due.
        const int to = std::clamp(c.toRank - 1, 0, c.rows - 1);
        ASSERT_EQ(popup->Rows().size(), static_cast<size_t>(c.rows));
        EXPECT_EQ(popup->Rows()[static_cast<size_t>(to)], player);
        EXPECT_EQ(player->transform().GetSiblingIndex(), to) << "drawn at its new place too";
        // Rows that were passed have to be renumbered as well: after index 2 drops to 5, the rows
        // from 3 to 5 each move up one place.
        for (int i = 0; i < c.rows; ++i) EXPECT_EQ(popup->Rows()[static_cast<size_t>(i)]->Rank(), i + 1) << "row " << i;
        EXPECT_EQ(popup->myRow->Rank(), to + 1);
        const bool climbed = to < c.player;
        EXPECT_EQ(upFxSeen, climbed) << "the rank-up effect only on the way up";
        EXPECT_FALSE(upFx->activeSelf());
        EXPECT_EQ(finishFx->activeSelf(), climbed) << "the finish effect only after a climb";
        EXPECT_FALSE(popup->myRow->IsLifted());
        EXPECT_TRUE(layout->enabled());
        EXPECT_TRUE(scroll->vertical());
        // Unlike the row's place, the stored rank is not clamped: the last case stores 40 although
        // its board ends at 12.
        EXPECT_EQ(DizivUdedaruveService::GetLastSeenRank(), c.toRank) << "the target, as asked";
        popup->gameObject().SetActive(false);
    }
}

TEST_F(NightmareLeaderboardRankAnimTest, TheRowLiftsAlongTheSmoothstepAndSettlesBack) {
    NightmareLeaderboardPopupBase* popup = Board(3, 2);
    platform::Transform& row = popup->myRow->transform();
    // Down runs second on the same row, so it starts from the 1.1 scale that the up run left.
    for (bool up : {true, false}) {
        SCOPED_TRACE(up ? "up" : "down");
        Access::StartLift(*popup, up);
        // The scale is read before time advances, so frame 0 checks what the routine sets as it
        // starts. At frame 3, u is 1/3 and s is 7/27, about 0.259: the scale is 1.026 going up and
        // 1.074 coming down.
        for (int frame = 0; frame <= 9; ++frame) {
            // Capped at 1 because nine frames divided by 0.15 may round to slightly more.
            const float u = std::min(1.f, static_cast<float>(frame * kFrame / 0.15));
            const float s = u * u * (3.f - 2.f * u);
            EXPECT_NEAR(row.localScale().x, 1.f + 0.1f * (up ? s : 1.f - s), 1e-3f) << "frame " << frame;
            Elapse(kFrame);
        }
        EXPECT_FLOAT_EQ(row.localScale().x, up ? 1.1f : 1.f);
    }
}

TEST_F(NightmareLeaderboardRankAnimTest, ACutShortChangeRecordsItsTargetOnlyWhenHiddenAndNeverForADebugRun) {
    struct Case {
        const char* name;
        bool debug;
        bool hide;  // else a refresh stops it
        int32_t seen;
    } cases[] = {
        {"hidden during the glide", false, true, 3},
        {"a debug run hidden during the glide", true, true, 9},
        {"a refresh during the glide", false, false, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rank 9 is where the player's row at index 8 starts, so a stored 9 afterwards means that
        // nothing was recorded.
        DizivUdedaruveService::SetLastSeenRank(9);
        NightmareLeaderboardPopupBase* popup = Board(10, 8);
        Access::StartRankChange(*popup, 3, c.debug);
        // Delay, lift and closing ranks take 0.65 s and the six ranks to index 2 another 0.9 s, so
        // the glide lasts until about 1.55 s and this point lies inside it.
        for (int frame = 0; frame < 50; ++frame) Elapse(kFrame);  // 0.83 s: gliding
        ASSERT_TRUE(popup->IsRankAnimRunning());
        ASSERT_FALSE(scroll->vertical()) << "no dragging while it glides";
        if (c.hide) {
            popup->gameObject().SetActive(false);
        } else {
            popup->Refresh();
            EXPECT_TRUE(scroll->vertical()) << "a stopped change gives scrolling back";
            EXPECT_TRUE(layout->enabled());
        }
        EXPECT_FALSE(popup->IsRankAnimRunning());
        EXPECT_EQ(DizivUdedaruveService::GetLastSeenRank(), c.seen);
        // Two more seconds go well past 1.85 s, when the whole change would have ended, so a
        // routine that had survived the stop would show itself here.
        for (int frame = 0; frame < 120; ++frame) Elapse(kFrame);
        EXPECT_EQ(DizivUdedaruveService::GetLastSeenRank(), c.seen) << "nothing records it later";
        popup->gameObject().SetActive(false);
    }
}

TEST_F(NightmareLeaderboardRankAnimTest, WithoutAPlayerRowOrASecondRowNothingMovesButTheTargetIsSeen) {
    struct Case {
        const char* name;
        int rows, player;
    } cases[] = {{"no player row", 8, -1}, {"one row", 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Differs from the target, so finding 4 afterwards proves a write.
        DizivUdedaruveService::SetLastSeenRank(20);
        NightmareLeaderboardPopupBase* popup = Board(c.rows, c.player);
        Access::StartRankChange(*popup, 4, false);
        // Checked without any frame passing: the call itself has to store the target and leave no
        // routine behind.
        EXPECT_FALSE(popup->IsRankAnimRunning());
        EXPECT_FALSE(popup->IsAnimating());
        EXPECT_EQ(DizivUdedaruveService::GetLastSeenRank(), 4);
        EXPECT_EQ(Sounds(EnumAudio::nightmare_rank_complete), 0);
        popup->gameObject().SetActive(false);
    }
}

TEST_F(NightmareLeaderboardRankAnimTest, TheFirstOpenScrollWaitsThenScrollsForItsLengthWithScrollingLocked) {
    NightmareLeaderboardPopupBase* popup = Board(20, 19);
    // Worked out before the scroll starts, with the same helper on the same layout. The test
    // therefore checks that the scroll arrives there, not that the helper centres correctly.
    const float target = NightmareLeaderboardUi::GetCenteredNormalizedPosition(
        Rect(popup->PlayerListRow()->gameObject()), scroll, 0.f);
    Access::StartFirstOpenScroll(*popup);
    ASSERT_TRUE(popup->IsFirstOpenScrollRunning());
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.f) << "it starts from the top";
    EXPECT_TRUE(popup->IsAnimating());
    double t = 0;
    auto runTo = [&](double until) {
        // The small margin absorbs the rounding of summed frame times; without it, a sum just
        // under 0.30 would cost one more frame.
        while (t < until - 1e-9) {
            Elapse(kFrame);
            t += kFrame;
        }
    };
    // The stops lie 0.05 to 0.1 s either side of the two changes, the lock at 0.35 s and the end
    // at 1.55 s, so a frame of drift does not matter.
    runTo(0.30);
    EXPECT_TRUE(scroll->vertical()) << "the start delay leaves scrolling alone";
    runTo(0.45);
    EXPECT_FALSE(scroll->vertical());
    runTo(1.45);
    EXPECT_TRUE(popup->IsFirstOpenScrollRunning()) << "0.35 s + 1.2 s";
    runTo(1.65);
    EXPECT_FALSE(popup->IsFirstOpenScrollRunning());
    EXPECT_FALSE(popup->IsAnimating());
    EXPECT_TRUE(scroll->vertical());
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), target, 1e-4);
}

TEST_F(NightmareLeaderboardRankAnimTest, DebugButtonsNeedTheSwitchTheActiveOverlayAndADevelopmentBuild) {
    // One case has every condition met, and each of the others takes something away from it, so a
    // condition that is no longer looked at makes its own case fail.
    struct Case {
        const char* name;
        bool switchOn, overlay, overlayActive, development, shown;
    } cases[] = {
        {"all present", true, true, true, true, true},
        {"switch off", false, true, true, true, false},
        {"no overlay", true, false, false, true, false},
        {"overlay inactive", true, true, false, true, false},
        {"release build", true, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* overlay = nullptr;
        if (c.overlay) {
            overlay = GameObject::Create("DevTools");
            overlay->SetActive(c.overlayActive);
            // The callback holds a bare pointer to the overlay, so it has to be withdrawn before
            // the overlay is destroyed, as the end of the loop does.
            DevToolsPresence::Set([overlay] { return overlay->activeInHierarchy(); });
        }
        // Set before Board, because the buttons are looked for as soon as it returns, with no
        // frame in between.
        platform::Application::SetDevelopmentBuild(c.development);
        NightmareLeaderboardPopupBase* popup = Board(4, 3, c.switchOn);
        // SafeArea is the first child that Board gives the root.
        platform::Transform* safe = popup->transform().GetChild(0);
        int buttons = 0;
        for (int i = 0; i < safe->childCount(); ++i) {
            const std::string& name = safe->GetChild(i)->gameObject().name();
            buttons += name == "BtnDebugRankUp" || name == "BtnDebugRankDown";
        }
        EXPECT_EQ(buttons, c.shown ? 2 : 0);
        // The build flag and the presence callback outlive the test, so both are put back in every
        // case. The checks above do not stop the test, so a failure still gets here.
        platform::Application::SetDevelopmentBuild(true);
        popup->gameObject().SetActive(false);
        DevToolsPresence::Set(nullptr);
        if (overlay) platform::Object::DestroyImmediate(overlay);
    }
}

TEST_F(NightmareLeaderboardRankAnimTest, ADebugRunRecordsNoSeenRank) {
    DizivUdedaruveService::SetLastSeenRank(2);
    NightmareLeaderboardPopupBase* popup = Board(5, 1);
    std::vector<DizivUdedaruveLeaderboardEntry> board(5);
    // Mirrors the hand-built list: the player is second in both, with rank 2.
    for (int i = 0; i < 5; ++i) {
        board[static_cast<size_t>(i)].Rank = i + 1;
        board[static_cast<size_t>(i)].IsPlayer = i == 1;
    }
    Access::SetEntries(*popup, board);
    // True asks for a climb, hence the target of 1 from rank 2.
    popup->DebugPlayRankChange(true);
    EXPECT_EQ(popup->RankAnimTarget(), 1);
    RunRankChange(*popup);
    // This run goes to its end, where an ordinary change would have stored 1; the earlier debug
    // case is hidden halfway.
    EXPECT_EQ(DizivUdedaruveService::GetLastSeenRank(), 2);
}

}  // namespace
