// The nightmare win popup on stepped frames against a held leaderboard client: the rank glide's
// timing, feedbacks, ring of rows and end state; the board bound at once when no glide is due, or
// offline at the rank before the run; answers for an earlier showing dropped; the lost-token strike
// and note; one Claim; and the level seam that pushes the popup and leaves for Home.
#include "events/nightmare/ui/NightmareWinPopup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "boot/RecordingEntry.h"
#include "events/EventPayloadStorage.h"
#include "events/nightmare/DizivUdedaruveAttempt.h"
#include "events/nightmare/DizivUdedaruveGameplay.h"
#include "events/nightmare/DizivUdedaruveRewardConfig.h"
#include "events/nightmare/DizivUdedaruveService.h"
#include "events/nightmare/NightmareLevelSeam.h"
#include "events/nightmare/leaderboard/DizivUdedaruveLbAuth.h"
#include "events/nightmare/leaderboard/DizivUdedaruveLeaderboardView.h"
#include "events/nightmare/leaderboard/DizivUdedaruveProfileSync.h"
#include "events/nightmare/leaderboard/FakeLbApi.h"
#include "events/nightmare/ui/NightmareLeaderboardRow.h"
#include "gameplay/TempData.h"
#include "gameplay/level/LeaderboardLevels.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/engine/Templates.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/net/Network.h"
#include "platform/services/Services.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/frames/PopupAnimations.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

using View = DizivUdedaruveLeaderboardView;
using Entries = View::Entries;
using Status = DizivUdedaruveRunStatus;
using Row = NightmareLeaderboardRow;

// The device clock is pinned to this moment in SetUp, and the join time is derived from it, so the
// tests do not depend on the day they run.
const platform::DateTime kNow{2026, 11, 7, 10, 0, 0, platform::DateTimeKind::Utc};
// The length counted for one plain engine tick; it turns frame counts into seconds and back.
constexpr float kFrame = 1.f / 60.f;

// A board of `size` rows, the player's at `playerRank` (none for 0).
Entries Board(int size, int playerRank) {
    // Tokens fall as the rank number rises, so the order agrees with the ranks: in Board(10, 3)
    // the player is r3 with 997 tokens. Ranks start at 1, so a playerRank of 0 matches no row.
    Entries rows;
    for (int i = 1; i <= size; ++i) {
        DizivUdedaruveLeaderboardEntry row;
        row.Rank = i;
        row.Name = "r" + std::to_string(i);
        row.Tokens = 1000 - i;
        row.IsPlayer = i == playerRank;
        rows.push_back(row);
    }
    return rows;
}
// Wraps the rows in a successful answer; failures are made with DizivUdedaruveLbResult::Fail
// instead.
DizivUdedaruveLbResult BoardAnswer(Entries rows) {
    DizivUdedaruveLbResult result;
    result.Entries = std::move(rows);
    return result;
}
// The warnings and errors captured, one a line.
std::string Troubles(platform::CaptureLogSink& log) {
    // Whatever is not a plain log message is collected, so an empty result means that nothing was
    // amiss, and a failing comparison prints the messages themselves.
    std::string out;
    for (const auto& entry : log.Entries())
        if (entry.type != platform::LogType::Log) out += entry.message + "\n";
    return out;
}
platform::Vector2 PositionOf(Row* row) { return UiTemplate::RectOf(row->gameObject())->anchoredPosition(); }
// Looks at the object's own flag, not at its parents. A row left on inside a hidden popup
// therefore still counts as shown, which lets a test check the rows after the popup has closed.
bool Shown(const platform::Ref<platform::GameObject>& object) { return object && object->activeSelf(); }
template <class T>
bool Shown(const platform::Ref<T>& component) {
    return component && component->gameObject().activeSelf();
}

// Builds the popup in an offline, clock-pinned world with a joined player and a finished run of 12
// tokens. The tests choose the rank before the run, show the popup and then answer its board
// request by hand, which decides when the popup learns the new rank.
class NightmareWinPopupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::Network::SetReachability(platform::NetworkReachability::NotReachable);
        platform::DeviceClock::SetUtcNow(kNow);
        engine = test::EngineWithTable(data.path(), resources.path(),
                                       R"({"VariableName": "diziv_udedaruve_config", "Type": 2, "DefaultValue": ""},
                                          {"VariableName": "diziv_udedaruve_lifecycle", "Type": 2, "DefaultValue": ""})");
        engine->Store()->SetString(DizivUdedaruveService::ConfigRemoteKey, R"({"enable":true})");
        // The service's state is static and may hold what an earlier test left, so it is forgotten
        // after the new config has been written to the store.
        DizivUdedaruveService::ForgetConfig();
        DizivUdedaruveService::ForgetServerState();
        View::ResetForTests();
        auto record = GameData::CreateGameData();
        record->playerName = "Mai";
        GameData::Install(std::move(record));
        api = std::make_unique<FakeLbApi>();
        // The rows ask for the rank tiers of their chests: a reward asset without any.
        DizivUdedaruveRewardConfig::SetOverride(
            platform::ScriptableObject::CreateInstance<DizivUdedaruveRewardConfig>());
        auto payload = std::make_shared<DizivUdedaruvePayload>();
        payload->joined = true;
        payload->joinConfirmed = true;
        // The player joined an hour before the pinned time and has 10 confirmed tokens; the 12 of
        // the run are kept apart in TempData.
        payload->joinLevel = 60;
        payload->joinUtcUnix = kNow.ToUnixTimeSeconds() - 3600;
        payload->confirmedTokens = 10;
        DizivUdedaruveService::SavePayload(payload);
        // Has to come before the lines below, since it resets the level flag, the earned tokens
        // and the run status that they set.
        ClearRun();
        TempData::IsNightmareLevel = true;
        TempData::NightmareTokensEarned = 12;
        DizivUdedaruveAttempt::SetCurrentRunStatus(Status::Queued);

        // The template's title and Claim are shipped terms.
        UseShippedLocalization();
        // Taken before RegisterTemplates, when it still tells whether the template was there
        // before; TearDown removes it only if it was not.
        hadTemplate = platform::Templates::Has(NightmareWinPopup::TemplateName);
        NightmareWinPopup::RegisterTemplates();
        // Built after the localization has been installed, so the texts can find their terms. A
        // fatal failure in SetUp skips the test body, so the tests use popup without checking it
        // again.
        popup = Build();
        ASSERT_NE(popup, nullptr);
    }
    // Puts back the static state, most of it while the engine is still alive. The localization
    // pointer is cleared because it refers to a member of this fixture, which is destroyed right
    // after.
    void TearDown() override {
        if (!hadTemplate) platform::Templates::Unregister(NightmareWinPopup::TemplateName);
        api.reset();
        DizivUdedaruveRewardConfig::SetOverride(nullptr);
        ClearRun();
        DizivUdedaruveAttempt::ResetForTests();
        View::ResetForTests();
        DizivUdedaruveLbAuth::ResetForTests();
        DizivUdedaruveProfileSync::Reset();
        DizivUdedaruveService::ForgetConfig();
        DizivUdedaruveService::ForgetServerState();
        EventPayloadStorage::ForgetAll();
        GameData::Install(nullptr);
        engine.reset();
        platform::LocalizationManager::SetInstance(nullptr);
        platform::Services::Reset();
        platform::DeviceClock::Reset();
        platform::Network::SetReachability(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
    }
    // Puts the values of a run back to "no run". It is used on both sides of a test, so a run
    // neither arrives from the test before nor leaks into the next.
    static void ClearRun() {
        TempData::IsNightmareLevel = false;
        TempData::NightmareTokensEarned = 0;
        TempData::NightmareTokensCredited = false;
        TempData::NightmareRankBeforeRun = 0;
        DizivUdedaruveAttempt::SetCurrentRunStatus(Status::None);
    }
    static NightmareWinPopup* Build() {
        platform::GameObject* root = platform::Templates::Build(NightmareWinPopup::TemplateName);
        return root ? root->GetComponent<NightmareWinPopup>() : nullptr;
    }
    // Answers a held board request by name. Tests assert the result, so a showing that sent no
    // request fails at this point and not in a later check.
    bool AnswerBoard(const Entries& rows) { return api->Answer(BoardAnswer(rows), "GetBoard"); }
    // Rows that may glide: the two neighbours and the spare rows beside them.
    std::vector<Row*> GlideRows() const {
        // Collects the sibling rows other than the player's, whether they are on or off. Callers
        // that want the visible ones have to test for that themselves.
        std::vector<Row*> rows;
        for (platform::Transform* child : popup->rowBelow->transform().parent()->children())
            if (Row* row = child->gameObject().GetComponent<Row>(); row && row != popup->myRow.Get())
                rows.push_back(row);
        return rows;
    }
    // Frames until the rank animation has ended (at most `limit` seconds), in seconds.
    float RunAnimation(float limit = 6.f) {
        int frames = 0;
        // The limit keeps an animation that does not end from hanging the test: 6 s are 360
        // frames. The longest case expects 0.95 + 3.0 = 3.95 s, well inside it.
        while (popup->IsRankAnimating() && frames < static_cast<int>(limit / kFrame)) {
            engine->Tick();
            ++frames;
        }
        return static_cast<float>(frames) * kFrame;
    }
    // The shipped tables, English current, until the test ends.
    void UseShippedLocalization() {
        ASSERT_GT(shipped.LoadFrom(platform::Resources::DefaultRoot() / "Localization"), 0u);
        platform::LocalizationManager::SetInstance(&shipped);
        ASSERT_TRUE(shipped.SetCurrentLanguage("English"));
    }

    // From before the popup is built: the shipped template and its showings log nothing amiss.
    platform::ScopedLogCapture log;
    test::TempDir data, resources;
    std::unique_ptr<platform::Engine> engine;
    std::unique_ptr<FakeLbApi> api;
    // The localization manager's instance points here between SetUp and TearDown, so this object
    // has to stay alive for all of that time.
    platform::LocalizationManager shipped;
    bool hadTemplate = false;
    NightmareWinPopup* popup = nullptr;
};

// start delay + lift + gap, then glide, then lower + gap.
constexpr float kFixedPhases = 0.35f + 0.15f + 0.15f + 0.15f + 0.15f;

// Runs the cases on one popup, so a rank, row or marker left by one showing would also fail the
// case after it.
TEST_F(NightmareWinPopupTest, AChangedRankGlidesInItsTimeWithOneFeedbackPerRowAndSettlesOnTheNewRank) {
    struct Case {
        int before, after, boardSize;
        // The rows share 2.7 s but take between 0.03 s and 0.1 s apiece. Three rows could have 0.9
        // s each and are held to 0.1 s, so 0.3 s; 40 rows get 0.0675 s each; 100 rows would get
        // 0.027 s and are raised to 0.03 s, so 3.0 s.
        float glideSeconds;
        int feedbacks;  // -1: frames are coarser than the rows, not counted
        bool up;
    };
    const Case cases[] = {
        {12, 9, 20, 0.3f, 3, true},      // three rows at 0.1 s each
        {5, 7, 20, 0.2f, 2, false},      // downwards
        {41, 1, 50, 2.7f, 40, true},     // 2.7 s spread over the rows
        {101, 1, 120, 3.0f, -1, true},   // 0.03 s per row at least
        {2, 1, 5, 0.1f, 1, true},        // one row: the longest step
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.before) + " -> " + std::to_string(c.after));
        TempData::NightmareRankBeforeRun = c.before;
        // Without this Show would bind the board cached for the case before, and no request would
        // be waiting for the answer below.
        View::InvalidateCache();
        popup->Show();
        ASSERT_TRUE(AnswerBoard(Board(c.boardSize, c.after)));
        ASSERT_TRUE(popup->IsRankAnimating());
        EXPECT_EQ(popup->myRow->Rank(), c.before) << "the row starts at the rank before the run";
        EXPECT_FALSE(Shown(popup->objRankUp) || Shown(popup->objRankDown)) << "no marker while it glides";

        // The counter is not assumed to restart with a showing, so the steps are measured as a
        // difference.
        const int feedbacks = popup->StepFeedbackCount();
        const float seconds = RunAnimation();
        // The fixed phases add up to 0.95 s, so 12 -> 9 should take about 1.25 s. The six frames
        // of slack, 0.1 s, allow for phases that end on a frame and not on the exact second.
        EXPECT_NEAR(seconds, kFixedPhases + c.glideSeconds, 6 * kFrame);
        if (c.feedbacks >= 0) {
            EXPECT_EQ(popup->StepFeedbackCount() - feedbacks, c.feedbacks);
        }

        EXPECT_EQ(popup->myRow->Rank(), c.after);
        EXPECT_TRUE(popup->myRow->IsPlayer());
        EXPECT_EQ(popup->myRow->objRankFinishFx->activeSelf(), c.up) << "the finish effect only upwards";
        EXPECT_EQ(popup->RankBefore(), c.before);
        EXPECT_EQ(popup->RankAfter(), c.after);
        EXPECT_TRUE(popup->IsRankSettled());
        EXPECT_EQ(Shown(popup->objRankUp), c.up);
        EXPECT_EQ(Shown(popup->objRankDown), !c.up);
        // The leader has nobody above and the last row nobody below. The neighbour's rank is read
        // only when that row is due, as its content means nothing otherwise.
        EXPECT_EQ(Shown(popup->rowAbove), c.after > 1);
        EXPECT_EQ(Shown(popup->rowBelow), c.after < c.boardSize);
        if (c.after > 1) {
            EXPECT_EQ(popup->rowAbove->Rank(), c.after - 1);
        }
        if (c.after < c.boardSize) {
            EXPECT_EQ(popup->rowBelow->Rank(), c.after + 1);
        }
        // Rows move during the glide, so the neighbours have to be back at 135 above and below the
        // player's row, whichever way it went.
        EXPECT_EQ(PositionOf(popup->rowAbove.Get()), (platform::Vector2{0, 135})) << "back in its place";
        EXPECT_EQ(PositionOf(popup->rowBelow.Get()), (platform::Vector2{0, -135}));
        for (Row* row : GlideRows()) {
            if (row != popup->rowAbove.Get() && row != popup->rowBelow.Get()) {
                EXPECT_FALSE(row->gameObject().activeSelf()) << "spare rows go";
            }
        }
        // Ends the showing, so the next case starts from a fresh Show.
        popup->Hide(nullptr, true);
    }
    EXPECT_EQ(Troubles(*log), "");
}

TEST_F(NightmareWinPopupTest, TheGlideWaitsForTheShowAnimationAndUsesARingOfFourRows) {
    PopupAnimationStyle style;
    style.kind = PopupAnimationKind::FadeScale;
    // The glide's own start delay is 0.35 s. A glide that did not wait for the popup would be well
    // under way by the check at 0.95 s.
    style.duration = 1.f;  // longer than the glide's lead-in, so an early glide would show
    PopupAnimations::Assign(*popup, style);
    TempData::NightmareRankBeforeRun = 41;
    popup->Show();
    // The answer arrives while the popup is still animating in, so the glide is due but has to
    // hold back.
    ASSERT_TRUE(AnswerBoard(Board(50, 1)));

    // Before the glide: the players just above and below sit in the neighbours' places.
    const std::vector<Row*> rows = GlideRows();
    ASSERT_EQ(rows.size(), 5u) << "the two neighbours and three spare rows";
    // Counts rows that are both on and exactly at the place; spare rows that are off do not count.
    // A result of 2 would mean two rows drawn on top of each other.
    auto activeAt = [&rows](platform::Vector2 at) {
        int n = 0;
        for (Row* row : rows) n += row->gameObject().activeSelf() && PositionOf(row) == at;
        return n;
    };
    EXPECT_EQ(activeAt({0, 135}), 1);
    EXPECT_EQ(activeAt({0, -135}), 1);
    // Later siblings are drawn over earlier ones, so the player's row has to be the last child.
    EXPECT_EQ(popup->myRow->transform().GetSiblingIndex(), popup->myRow->transform().parent()->childCount() - 1)
        << "drawn over the gliding rows";

    engine->RunSeconds(0.95);
    EXPECT_FALSE(popup->IsShowAnimationDone());
    EXPECT_EQ(popup->myRow->Rank(), 41) << "nothing moves during the show animation";

    int maxActive = 0;
    int lastRank = popup->myRow->Rank();
    bool monotonic = true;
    // About 0.05 s of the show animation, 0.95 s of fixed phases and 2.7 s of glide remain, some
    // 222 frames, so 400 leave room and still end a glide that hangs.
    for (int frame = 0; frame < 400 && popup->IsRankAnimating(); ++frame) {
        engine->Tick();
        int active = 0;
        for (Row* row : rows) active += row->gameObject().activeSelf();
        // Keeps the peak over the whole glide. Five rows exist, but the popup may have no more
        // than MaxGlideRows on at once; reaching exactly that number shows that the ring is really
        // used.
        maxActive = std::max(maxActive, active);
        // Moving up means that the rank number falls or stays the same from frame to frame; a
        // single rise turns this false for good.
        monotonic = monotonic && popup->myRow->Rank() <= lastRank;
        lastRank = popup->myRow->Rank();
    }
    EXPECT_FALSE(popup->IsRankAnimating());
    EXPECT_EQ(maxActive, NightmareWinPopup::MaxGlideRows);
    EXPECT_TRUE(monotonic) << "the rank only counts upwards";
    EXPECT_EQ(Troubles(*log), "");
    EXPECT_EQ(popup->myRow->Rank(), 1);
    // Service names are shown as they are, never read as markup, on every row the popup shows.
    for (Row* row : GlideRows()) {
        ASSERT_NE(row->txtName.Get(), nullptr);
        EXPECT_FALSE(row->txtName->richText()) << row->gameObject().name();
    }
}

TEST_F(NightmareWinPopupTest, ASecondTokensPushedDuringTheGlideEndsItInTheFinalState) {
    TempData::NightmareRankBeforeRun = 41;
    popup->Show();
    ASSERT_TRUE(AnswerBoard(Board(50, 1)));
    // The row starts at 41, so a rank below 30 means at least 12 of the 40 steps are done and more
    // than one may still remain.
    ASSERT_TRUE(engine->RunUntil([this] { return popup->myRow->Rank() < 30; }, 300)) << "mid-glide";

    // The checks that follow come without a tick in between, so the popup has to stop the glide
    // and reach its end state inside this call.
    DizivUdedaruveService::TokensPushed.Invoke();  // answered from the cached board at once
    EXPECT_FALSE(popup->IsRankAnimating());
    EXPECT_EQ(popup->myRow->Rank(), 1);
    EXPECT_EQ(popup->rowBelow->Rank(), 2);
    EXPECT_TRUE(popup->IsRankSettled());
    EXPECT_TRUE(Shown(popup->objRankUp));
    EXPECT_FALSE(Shown(popup->rowAbove)) << "first: nobody above";
    EXPECT_TRUE(Shown(popup->rowBelow));
    EXPECT_EQ(PositionOf(popup->rowBelow.Get()), (platform::Vector2{0, -135}));
    for (Row* row : GlideRows()) {
        if (row != popup->rowAbove.Get() && row != popup->rowBelow.Get()) {
            EXPECT_FALSE(row->gameObject().activeSelf());
        }
    }
    const int feedbacks = popup->StepFeedbackCount();
    // Longer than the 2.7 s that the full glide takes, so a routine that was still alive would
    // have made steps by now.
    engine->RunSeconds(3);
    EXPECT_EQ(popup->StepFeedbackCount(), feedbacks) << "the glide does not resume";
    // The second load was served from the cache, so the request of the first showing is still the
    // only one.
    EXPECT_EQ(api->Count("GetBoard"), 1);
}

// No glide is due when the rank before the run is unknown, when it equals the new one, or when the
// player has no new rank. The board is then bound inside the answer, without a frame in between.
TEST_F(NightmareWinPopupTest, WithoutARankChangeTheBoardIsBoundAtOnce) {
    struct Case {
        const char* what;
        int before;
        int playerRank;  // 0: not on the board
        // A player who is not on the board still gets the row, with rank 0, but no neighbours,
        // since there is no place to stand next to.
        int rankAfter;
        bool above, below;
    };
    const Case cases[] = {
        {"rank before the run not captured", 0, 5, 5, true, true},
        {"same rank", 5, 5, 5, true, true},
        {"first and unchanged", 1, 1, 1, false, true},
        {"player not on the board", 5, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempData::NightmareRankBeforeRun = c.before;
        View::InvalidateCache();
        popup->Show();
        // Until the answer comes there is no rank to show, and the row of the case before must not
        // be left standing.
        EXPECT_FALSE(Shown(popup->myRow)) << "hidden until the board answers";
        ASSERT_TRUE(AnswerBoard(Board(10, c.playerRank)));
        EXPECT_FALSE(popup->IsRankAnimating());
        EXPECT_TRUE(popup->IsRankSettled());
        EXPECT_TRUE(Shown(popup->myRow));
        EXPECT_EQ(popup->RankAfter(), c.rankAfter);
        EXPECT_EQ(popup->myRow->Rank(), c.rankAfter);
        EXPECT_FALSE(Shown(popup->objRankUp) || Shown(popup->objRankDown));
        EXPECT_EQ(Shown(popup->rowAbove), c.above);
        EXPECT_EQ(Shown(popup->rowBelow), c.below);
        popup->Hide(nullptr, true);
    }
}

// The rank before the run goes first, then the last seen rank, then the player's place on the
// stored board. With 6 and 2 given, the row shows 6; a last seen rank of 10 on a board of ten
// leaves no row below.
TEST_F(NightmareWinPopupTest, OfflineTheLastBoardShowsAtTheRankBeforeTheRunOrTheLastSeenRank) {
    struct Case {
        const char* what;
        int before, lastSeen, rank;
        bool above, below;
    };
    const Case cases[] = {
        {"rank before the run", 6, 2, 6, true, true},
        {"last seen rank when none was captured", 0, 10, 10, true, false},
        {"the board as it was without either", 0, 0, 3, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the board of the case before, so the load below has to ask for a new one.
        View::ResetForTests();
        View::LoadEntries(nullptr);
        ASSERT_TRUE(AnswerBoard(Board(10, 3)));
        // Makes Show ask again and so run into the offline answer, while the board just loaded
        // stays available as the last one known.
        View::InvalidateCache();
        auto payload = DizivUdedaruveService::FindPayload();
        payload->lastSeenRank = c.lastSeen;
        DizivUdedaruveService::SavePayload(payload);
        TempData::NightmareRankBeforeRun = c.before;

        popup->Show();
        // The request fails instead of bringing rows, which sends the popup to the last board.
        ASSERT_TRUE(api->Answer(DizivUdedaruveLbResult::Fail(DizivUdedaruveLbError::Offline), "GetBoard"));
        EXPECT_TRUE(Shown(popup->myRow));
        EXPECT_EQ(popup->RankAfter(), c.rank);
        EXPECT_EQ(popup->myRow->Rank(), c.rank);
        EXPECT_TRUE(popup->myRow->IsPlayer()) << "the player's own profile in its place";
        EXPECT_FALSE(popup->IsRankAnimating()) << "no animation offline";
        EXPECT_FALSE(Shown(popup->objRankUp) || Shown(popup->objRankDown)) << "no marker offline";
        EXPECT_EQ(Shown(popup->rowAbove), c.above);
        EXPECT_EQ(Shown(popup->rowBelow), c.below);
        popup->Hide(nullptr, true);
    }
}

TEST_F(NightmareWinPopupTest, AnAnswerForAClosedShowingIsDropped) {
    TempData::NightmareRankBeforeRun = 12;
    popup->Show();
    popup->Hide(nullptr, true);
    // The request of the closed showing is still open and gets its answer now. The popup has to
    // stay untouched, yet the board is kept for the next showing.
    ASSERT_TRUE(AnswerBoard(Board(20, 9)));
    EXPECT_FALSE(Shown(popup->myRow));
    EXPECT_FALSE(popup->IsRankAnimating());
    EXPECT_EQ(popup->RankAfter(), 0);
    EXPECT_FALSE(Shown(popup->rowAbove) || Shown(popup->rowBelow));

    popup->Show();  // the board is cached now: bound at once, for this showing
    EXPECT_TRUE(Shown(popup->myRow));
    // No answer is given for this showing: the cached board is enough to start the glide from 12
    // to 9.
    EXPECT_TRUE(popup->IsRankAnimating());
    EXPECT_EQ(popup->RankAfter(), 9);
}

TEST_F(NightmareWinPopupTest, LostTokensAreStruckThroughAfterTheShowAnimationAndTheNoteGoesOnceTheyCount) {
    PopupAnimationStyle style;
    style.kind = PopupAnimationKind::FadeScale;
    style.duration = 0.5f;
    PopupAnimations::Assign(*popup, style);
    // A win without a connection: the 12 tokens are still displayed, but as not counted.
    DizivUdedaruveAttempt::SetCurrentRunStatus(Status::OfflineWin);
    popup->Show();

    EXPECT_EQ(popup->txtTokens->text(), "+12");
    EXPECT_FALSE(popup->TokensCounted());
    ASSERT_TRUE(Shown(popup->tokenLost));
    ASSERT_TRUE(Shown(popup->txtTokenLost));
    EXPECT_EQ(popup->txtTokenLost->text(), "No connection: your 12 tokens did not count this time.");
    // The strike grows through its vertical scale: 0 is invisible and 1 is its full size.
    auto strikeY = [this] { return popup->tokenLost->transform().localScale().y; };
    EXPECT_EQ(strikeY(), 0.f);
    engine->RunSeconds(0.45);
    EXPECT_EQ(strikeY(), 0.f) << "invisible while the popup animates in";
    // Reaches 0.7 s: the 0.5 s show animation is over and the strike has had 0.2 s since, which is
    // partway through its delay and growth.
    engine->RunSeconds(0.05 + 0.1 + 0.1);
    EXPECT_GT(strikeY(), 0.f);
    EXPECT_LT(strikeY(), 1.f) << "growing";
    // At 1.0 s in total the growth has finished.
    engine->RunSeconds(0.3);
    EXPECT_FLOAT_EQ(strikeY(), 1.f);

    DizivUdedaruveAttempt::SetCurrentRunStatus(Status::Accepted);
    // Raised by hand so that the popup reads the new status while it is open.
    DizivUdedaruveAttempt::Changed.Invoke();
    EXPECT_TRUE(popup->TokensCounted());
    EXPECT_FALSE(Shown(popup->tokenLost));
    EXPECT_FALSE(Shown(popup->txtTokenLost));

    // Struck and unstruck before the show animation ended: the strike keeps its rest scale.
    popup->Hide(nullptr, true);
    // A dropped run is struck through like an offline win. No time passes before the status
    // changes back, so the strike is still at the 0 it was given for the show animation.
    DizivUdedaruveAttempt::SetCurrentRunStatus(Status::Dropped);
    popup->Show();
    DizivUdedaruveAttempt::SetCurrentRunStatus(Status::Queued);
    DizivUdedaruveAttempt::Changed.Invoke();
    EXPECT_FALSE(Shown(popup->tokenLost));
    // The 0 must not be left behind or taken for the strike's normal size, or a later strike would
    // have nothing to grow to.
    EXPECT_FLOAT_EQ(strikeY(), 1.f);
}

// The placeholder is a capital X, replaced wherever it stands; a small x is ordinary text.
TEST(NightmareWinPopupTextTest, TheNoteReplacesEveryPlaceholderAndShipsInEveryLanguage) {
    struct Case {
        std::string text, formatted;
    };
    const Case cases[] = {
        {"", ""}, {"X", "7"}, {"X of X lost", "7 of 7 lost"}, {"no count", "no count"}, {"x stays", "x stays"},
    };
    for (const Case& c : cases) EXPECT_EQ(NightmareWinPopup::FormatOfflineTokenLost(c.text, 7), c.formatted) << c.text;

    platform::LocalizationManager shipped;
    ASSERT_GT(shipped.LoadFrom(), 0u);
    // Because the replacement takes any capital X, a translation with one inside a word would show
    // a number there. A translation that lost its placeholder fails as well, with a count of 0.
    for (const std::string& language : shipped.EnabledLanguages()) {
        const std::string text = shipped.GetTranslationInLanguage(NightmareWinPopup::TokenLostTerm, language);
        EXPECT_EQ(std::count(text.begin(), text.end(), 'X'), 1) << language << ": one placeholder, no other X";
    }
}

TEST_F(NightmareWinPopupTest, ClaimPressedTwiceLeavesForHomeOnce) {
    auto* entry = platform::GameObject::Create("Entry")->AddComponent<test::RecordingEntry>();
    TempData::NightmareRankBeforeRun = 12;
    popup->Show();
    ASSERT_TRUE(AnswerBoard(Board(20, 9)));
    // Past the 0.35 s start delay and before the 1.25 s that 12 -> 9 takes at the least, so the
    // Claim lands in the middle of the animation.
    engine->RunSeconds(0.6);
    ASSERT_TRUE(popup->IsRankAnimating());
    const int feedbacks = popup->StepFeedbackCount();

    // Raises the click directly, so the second one reaches the popup even though the first has
    // already hidden it, and the popup's own guard is what gets tested.
    popup->btnClaim->OnClicked.Invoke();
    popup->btnClaim->OnClicked.Invoke();
    EXPECT_EQ(entry->changes, std::vector<std::string>{"Home (transition)"});
    EXPECT_FALSE(TempData::IsNightmareLevel);
    EXPECT_FALSE(popup->gameObject().activeSelf());
    EXPECT_FALSE(popup->IsRankAnimating()) << "hiding stops the glide";
    // Longer than what was left of the animation, so a glide that survived the hide would have
    // added feedbacks.
    engine->RunSeconds(1);
    EXPECT_EQ(popup->StepFeedbackCount(), feedbacks);
}

// An empty component, needed because a coroutine has to run on some behaviour.
class Host : public platform::Behaviour {};

TEST_F(NightmareWinPopupTest, TheLevelSeamPushesThePopupAndAlwaysEndsAtHomeOnce) {
    auto* entry = platform::GameObject::Create("Entry")->AddComponent<test::RecordingEntry>();
    auto* host = platform::GameObject::Create("Host")->AddComponent<Host>();
    InstallNightmareLevelSeam();
    // The seam is removed by a destructor, so it also goes when an assertion leaves the test
    // early, and it goes before TearDown takes the engine down.
    struct Uninstall {
        ~Uninstall() { UninstallNightmareLevelSeam(); }
    } uninstall;
    LeaderboardLevels* levels = LeaderboardLevels::Current();
    ASSERT_NE(levels, nullptr);

    FrameManager* manager = FrameManager::Instance();
    ASSERT_NE(manager, nullptr);
    platform::RoutineHandle wait;
    struct Case {
        const char* what;
        bool claim;
    };
    // The order matters: the log is captured over both cases, so the claimed one has to come
    // first, before the other leaves its warning there.
    for (const Case c : {Case{"claimed", true}, Case{"closed by something else", false}}) {
        SCOPED_TRACE(c.what);
        entry->changes.clear();
        // Leaving for Home in the case before cleared the flag, so it is set again for a new
        // nightmare win.
        TempData::IsNightmareLevel = true;
        wait = host->StartCoroutine(levels->PushWinPopupAndWait());
        engine->RunFrames(2);
        // This is the popup that the frame manager shows, not the one the fixture built directly
        // from the template.
        auto* shown = manager->GetFrame<NightmareWinPopup>();
        ASSERT_NE(shown, nullptr);
        ASSERT_TRUE(shown->gameObject().activeSelf());
        EXPECT_TRUE(wait.IsRunning()) << "waits for the popup";
        EXPECT_TRUE(entry->changes.empty());
        if (c.claim)
            shown->btnClaim->OnClicked.Invoke();
        else
            shown->Hide(nullptr, true);
        // Gives the waiting routine time to notice that the popup has gone and to finish.
        engine->RunFrames(2);
        EXPECT_FALSE(wait.IsRunning());
        // Both ways end with one change to Home. After a Claim the seam must not add a second one;
        // after any other close it has to make the change itself.
        EXPECT_EQ(entry->changes, std::vector<std::string>{"Home (transition)"});
        EXPECT_FALSE(TempData::IsNightmareLevel);
        EXPECT_EQ(log->Contains(platform::LogType::Warning, "closed without Claim"), !c.claim);
    }
}

}  // namespace
