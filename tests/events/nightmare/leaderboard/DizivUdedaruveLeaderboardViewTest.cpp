// The leaderboard view model against a held fake client: one request per burst with a copy per
// waiter, the 30-second cache on unscaled time, the last board for offline display, failures, the
// one re-join after a not-joined answer, and the display helpers (cuts in UTF-16 units).
#include "events/nightmare/leaderboard/DizivUdedaruveLeaderboardView.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/Metricove.h"
#include "events/EventPayloadStorage.h"
#include "events/nightmare/DizivUdedaruveBots.h"
#include "events/nightmare/DizivUdedaruveRewardConfig.h"
#include "events/nightmare/DizivUdedaruveService.h"
#include "events/nightmare/leaderboard/DizivUdedaruveLbAuth.h"
#include "events/nightmare/leaderboard/FakeLbApi.h"
#include "framework/time/TrustTimeProvider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/engine/Time.h"
#include "platform/net/Network.h"
#include "platform/services/Services.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "platform/time/DateTimeOffset.h"
#include "platform/time/DeviceClock.h"
#include "player_data/record/GameData.h"
#include "remote_config/BackendTestSupport.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"

namespace {

using View = DizivUdedaruveLeaderboardView;
using Entries = View::Entries;
using Error = DizivUdedaruveLbError;

// 7 November 2026, 10:00 UTC: inside the built-in lifecycle (6 to 13 November 2026).
const platform::DateTime kNow{2026, 11, 7, 10, 0, 0, platform::DateTimeKind::Utc};

// A board of `size` rows named r1.., the player's row at `playerRank` (none for 0).
Entries Board(int size, int playerRank = 0, const std::string& prefix = "r") {
    // The player flag is set by position: Board(3, 2) marks r2. With playerRank 0 no row matches,
    // because the ranks start at 1.
    Entries rows;
    for (int i = 1; i <= size; ++i) {
        DizivUdedaruveLeaderboardEntry row;
        row.Rank = i;
        row.Name = prefix + std::to_string(i);
        // Tokens fall as the rank number rises, so rows are in a plausible board order: rank 1
        // holds 99, rank 4 holds 96.
        row.Tokens = 100 - i;
        row.IsPlayer = i == playerRank;
        rows.push_back(row);
    }
    return rows;
}
// The default total of -1 must leave the payload's confirmedTokens as they were. The failure test
// relies on it: it loads such a board over 5 tokens and still expects 5 at the end.
DizivUdedaruveLbResult BoardAnswer(Entries rows, int32_t total = -1) {
    DizivUdedaruveLbResult result;
    result.Entries = std::move(rows);
    result.TotalTokens = total;
    return result;
}
std::vector<std::string> Names(const Entries& rows) {
    std::vector<std::string> names;
    for (const auto& row : rows) names.push_back(row.Name);
    return names;
}

// One load's answer, kept for the test to read.
struct Loaded {
    // Kept apart from `ok` so that a test can tell a load still waiting (called false) from one
    // that was answered with a failure (called true, ok false).
    bool called = false;
    bool ok = false;
    std::optional<Entries> entries;
};

// The view and the service are used through static calls, so whatever one test leaves in them
// would reach the next. SetUp and TearDown both clear that state, and every test starts with no
// payload, no cached board and an empty call log.
class DizivUdedaruveLeaderboardViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // No trusted-time request leaves the machine.
        platform::Network::SetReachability(platform::NetworkReachability::NotReachable);
        platform::DeviceClock::SetUtcNow(kNow);
        // The engine has to exist before the config is written, since the store is reached through
        // it.
        engine = test::EngineWithTable(data.path(), resources.path(),
                                       R"({"VariableName": "diziv_udedaruve_config", "Type": 2, "DefaultValue": ""},
                                          {"VariableName": "diziv_udedaruve_lifecycle", "Type": 2, "DefaultValue": ""})");
        engine->Store()->SetString(DizivUdedaruveService::ConfigRemoteKey, R"({"enable":true})");
        // Forgotten after the write, so that the next read of the config sees the enabled one just
        // stored and not one kept from before.
        DizivUdedaruveService::ForgetConfig();
        DizivUdedaruveService::ForgetServerState();
        View::ResetForTests();
        auto record = GameData::CreateGameData();
        record->playerName = "Mai";
        GameData::Install(std::move(record));
        // The fake installs itself when constructed, so from here on the view's requests are held
        // by it until a test answers them.
        api = std::make_unique<FakeLbApi>();
    }
    void TearDown() override {
        // The fake goes first and the engine only after the static state that was filled while it
        // ran. The clock and the reachability are put back last, because they outlive the engine
        // and are shared by the whole test process.
        api.reset();
        View::ResetForTests();
        DizivUdedaruveLbAuth::ResetForTests();
        DizivUdedaruveRewardConfig::SetOverride(nullptr);
        DizivUdedaruveService::ForgetConfig();
        DizivUdedaruveService::ForgetServerState();
        EventPayloadStorage::ForgetAll();
        GameData::Install(nullptr);
        engine.reset();
        platform::Services::Reset();
        platform::DeviceClock::Reset();
        platform::Network::SetReachability(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
    }

    // Saves a joined payload and hands it back, so that a test can change it and save it again.
    // `confirmed` false makes a provisional join, which the view has to confirm before it may ask
    // for a board.
    static std::shared_ptr<DizivUdedaruvePayload> Payload(bool confirmed, int32_t tokens = 0) {
        auto payload = std::make_shared<DizivUdedaruvePayload>();
        payload->joined = true;
        payload->joinConfirmed = confirmed;
        payload->joinLevel = 60;
        // Joined at 09:00 UTC on 7 November, an hour before the fixed clock and well inside the
        // event's window.
        payload->joinUtcUnix = (kNow - platform::TimeSpan::FromHours(1)).ToUnixTimeSeconds();
        payload->confirmedTokens = tokens;
        DizivUdedaruveService::SavePayload(payload);
        return payload;
    }
    // Trusted time known and inside the window, so a provisional join can be confirmed.
    void TrustedNow() {
        auto* provider = platform::GameObject::Create("TrustTimeProvider")->AddComponent<TrustTimeProvider>();
        // The time is handed straight to the provider's success handler, which makes it trusted
        // without a request. Tests that skip this call run without trusted time, and there a join
        // cannot be confirmed.
        provider->HandleSuccess(platform::DateTimeOffset(kNow));
    }
    std::shared_ptr<Loaded> Load(std::vector<int>* order = nullptr, int id = 0) {
        // Shared between the test and the callback, because the callback may run inside
        // LoadEntries (cache hit, immediate failure) or much later, when the fake is answered.
        auto slot = std::make_shared<Loaded>();
        View::LoadEntries([slot, order, id](bool ok, std::optional<Entries> entries) {
            slot->called = true;
            slot->ok = ok;
            slot->entries = std::move(entries);
            // Only the burst test passes a list; it records the ids in the order the callbacks
            // run.
            if (order) order->push_back(id);
        });
        return slot;
    }
    // A successful load of `rows`, answered at once.
    void Loads(const Entries& rows) {
        // Needs a payload with a confirmed join and a cold cache. With a warm cache the load would
        // be answered without a request, and there would be nothing for the fake to answer. The
        // helper returns void because the ASSERT macros require it.
        auto loaded = Load();
        ASSERT_TRUE(api->Answer(BoardAnswer(rows), "GetBoard"));
        // Read right after the answer: the view runs its waiters inside Answer, not on a later
        // tick.
        ASSERT_TRUE(loaded->ok);
    }

    // Declared before the engine so that the directories are destroyed after it, members being
    // destroyed in reverse order.
    test::TempDir data, resources;
    std::unique_ptr<platform::Engine> engine;
    std::unique_ptr<FakeLbApi> api;
};

TEST_F(DizivUdedaruveLeaderboardViewTest, ABurstSendsOneRequestAndEveryWaiterGetsItsOwnCopy) {
    const auto payload = Payload(true, 10);
    std::vector<int> order;
    auto first = Load(&order, 1);
    // A prefetch between the two loads joins the running request. It has no callback, so it adds
    // neither a second GetBoard nor an entry in `order`.
    View::Prefetch();
    auto second = Load(&order, 2);
    EXPECT_TRUE(View::IsLoading());
    EXPECT_FALSE(first->called) << "waits for the answer";
    ASSERT_EQ(api->Count("GetBoard"), 1);

    // The answer carries a total of 42 against the payload's 10, so the check below can tell that
    // the server's figure replaced the local one.
    api->Answer(BoardAnswer(Board(3, 2), 42));
    EXPECT_FALSE(View::IsLoading());
    EXPECT_EQ(order, (std::vector<int>{1, 2})) << "answered in arrival order";
    ASSERT_TRUE(first->ok && second->ok);
    ASSERT_TRUE(first->entries && second->entries);
    EXPECT_TRUE(View::HasLoadedBoard());
    EXPECT_EQ(DizivUdedaruveService::FindPayload()->confirmedTokens, 42) << "the board's total is taken";

    // A caller changing its list changes nobody else's, nor the cache.
    (*first->entries)[0].Name = "changed";
    // Clearing the first list would empty the second too if both waiters had been given the same
    // one.
    first->entries->clear();
    EXPECT_EQ(Names(*second->entries), (std::vector<std::string>{"r1", "r2", "r3"}));
    auto cached = Load();
    ASSERT_TRUE(cached->called) << "from the cache, at once";
    EXPECT_EQ(Names(*cached->entries), (std::vector<std::string>{"r1", "r2", "r3"}));
    // The same check for a list served from the cache: emptying it must leave the last board with
    // its 3 rows.
    cached->entries->clear();
    std::optional<Entries> last;
    ASSERT_TRUE(View::TryGetLastLoadedEntries(last));
    EXPECT_EQ(last->size(), 3u);
    EXPECT_EQ(api->Count("GetBoard"), 1);
}

TEST_F(DizivUdedaruveLeaderboardViewTest, TheCacheAnswersForThirtySecondsOfUnscaledTime) {
    Payload(true);
    Loads(Board(2, 1));
    // Scaled time stands still (a paused game); the cache ages with unscaled time all the same.
    platform::Time::SetTimeScale(0);
    // 29 seconds is just under the limit. On scaled time the age would still be 0 here and would
    // stay 0 after the next tick, so the cache would never expire.
    engine->Tick(29.0);
    auto young = Load();
    EXPECT_TRUE(young->ok);
    EXPECT_EQ(api->Count("GetBoard"), 1);
    // The board is now 31 seconds old. Being read at 29 seconds did not renew it; if it had, its
    // age would be 2 seconds and no second request would go out.
    engine->Tick(2.0);
    auto old = Load();
    EXPECT_FALSE(old->called);
    EXPECT_EQ(api->Count("GetBoard"), 2);
    api->Answer(BoardAnswer(Board(2, 2, "s")));
    EXPECT_EQ(Names(*old->entries), (std::vector<std::string>{"s1", "s2"}));
}

TEST_F(DizivUdedaruveLeaderboardViewTest, InvalidatingForgetsTheCacheButKeepsTheLastBoard) {
    Payload(true);
    Loads(Board(4, 3));
    View::InvalidateCache();
    std::optional<Entries> last;
    ASSERT_TRUE(View::TryGetLastLoadedEntries(last));
    EXPECT_EQ(Names(*last), (std::vector<std::string>{"r1", "r2", "r3", "r4"}));
    // Once a board has been loaded, the offline board is that board and no longer the player among
    // rivals.
    EXPECT_EQ(Names(View::GetOfflineBoard()), Names(*last));
    auto next = Load();
    EXPECT_FALSE(next->called);
    EXPECT_EQ(api->Count("GetBoard"), 2) << "the next load asks the service";
}

TEST_F(DizivUdedaruveLeaderboardViewTest, AFailedOrEmptyAnswerFailsEveryWaiterAndKeepsWhatWasLoaded) {
    struct Case {
        const char* what;
        DizivUdedaruveLbResult answer;
        // When set, the player stops being joined between the request and its answer, so the view
        // has to look at the payload again when the answer arrives.
        bool leaveBeforeAnswer;
    };
    DizivUdedaruveLbResult ok = BoardAnswer(Board(2, 1), 77);
    // Two shapes of a successful answer without a board: here the list is present but empty, while
    // in noBoard Entries is never set. Both carry a total of 77, which would replace the 5 tokens
    // if the view took it before checking the rows.
    DizivUdedaruveLbResult noRows = BoardAnswer({}, 77);
    DizivUdedaruveLbResult noBoard;
    noBoard.TotalTokens = 77;
    const Case cases[] = {
        {"offline", DizivUdedaruveLbResult::Fail(Error::Offline), false},
        {"server", DizivUdedaruveLbResult::Fail(Error::Server, "INTERNAL"), false},
        {"no rows", noRows, false},
        {"no board at all", noBoard, false},
        {"a good board after the payload went", ok, true},
    };
    for (const Case& c : cases) {
        View::ResetForTests();
        const auto payload = Payload(true, 5);
        // First a good board, so that there is a last board to keep; then the cache is
        // invalidated, or the two loads would be answered from it and no request would be sent.
        Loads(Board(3, 2, "old"));
        View::InvalidateCache();
        auto a = Load();
        auto b = Load();
        if (c.leaveBeforeAnswer) {
            payload->joined = false;
            DizivUdedaruveService::SavePayload(payload);
        }
        api->Answer(c.answer, "GetBoard");
        for (const auto& loaded : {a, b}) {
            EXPECT_TRUE(loaded->called) << c.what;
            EXPECT_FALSE(loaded->ok) << c.what;
            EXPECT_FALSE(loaded->entries.has_value()) << c.what;
        }
        // The cache and the last board part ways here: nothing counts as loaded, yet the old rows
        // can still be shown offline.
        EXPECT_FALSE(View::HasLoadedBoard()) << c.what;
        EXPECT_FALSE(View::IsLoading()) << c.what;
        EXPECT_EQ(DizivUdedaruveService::FindPayload()->confirmedTokens, 5) << c.what << ": no total taken";
        std::optional<Entries> last;
        ASSERT_TRUE(View::TryGetLastLoadedEntries(last)) << c.what;
        EXPECT_EQ(Names(*last), (std::vector<std::string>{"old1", "old2", "old3"})) << c.what;
    }
}

TEST_F(DizivUdedaruveLeaderboardViewTest, ARequestWithoutAnswerIsGivenUpAtTheNextLoadAfterAWhile) {
    Payload(true);
    auto lost = Load();
    // The give-up limit lies between 44 and 46 seconds. At 44 the second load still joins the
    // first request.
    engine->Tick(44.0);
    auto waiting = Load();
    EXPECT_EQ(api->Count("GetBoard"), 1) << "still within the client's time-outs";
    EXPECT_FALSE(lost->called);
    engine->Tick(2.0);
    // This load finds the request 46 seconds old, fails both waiters and sends a new one. The age
    // runs from when the request was sent; the waiter that joined at 44 seconds did not restart
    // it.
    auto fresh = Load();
    EXPECT_EQ(api->Count("GetBoard"), 2);
    EXPECT_TRUE(lost->called && waiting->called);
    EXPECT_FALSE(lost->ok || waiting->ok);
    // The lost answer, should it come after all, is not taken for the new request's.
    api->Answer(BoardAnswer(Board(2, 1, "late")));
    // The fake gives the first answer to the older request, so "late" belongs to the one given up.
    // It must neither reach the new waiter nor end the loading state.
    EXPECT_FALSE(fresh->called);
    EXPECT_TRUE(View::IsLoading());
    api->Answer(BoardAnswer(Board(2, 1, "new")));
    ASSERT_TRUE(fresh->ok);
    EXPECT_EQ(Names(*fresh->entries), (std::vector<std::string>{"new1", "new2"}));
}

TEST_F(DizivUdedaruveLeaderboardViewTest, WithoutAJoinNothingIsAskedAndNoBoardCounts) {
    // The cache can be filled without any payload. It is the load below that finds no join, fails
    // at once and drops the cached board.
    View::SetCache(Board(2, 1));
    ASSERT_TRUE(View::HasLoadedBoard());
    auto none = Load();
    EXPECT_TRUE(none->called);
    EXPECT_FALSE(none->ok);
    EXPECT_FALSE(View::HasLoadedBoard());
    auto payload = Payload(false);
    payload->joined = false;
    DizivUdedaruveService::SavePayload(payload);
    EXPECT_FALSE(Load()->ok);
    // The empty call log shows that the load above was refused and is not merely waiting for an
    // answer.
    EXPECT_TRUE(api->Calls().empty());

    // A provisional join without trusted time cannot be confirmed: no join, no board.
    Payload(false);
    auto provisional = Load();
    EXPECT_TRUE(provisional->called);
    EXPECT_FALSE(provisional->ok);
    EXPECT_TRUE(api->Calls().empty());
}

TEST_F(DizivUdedaruveLeaderboardViewTest, SetCacheIgnoresAnEmptyBoard) {
    Payload(true);
    View::SetCache(Entries{});
    View::SetCache(std::optional<Entries>{});
    EXPECT_FALSE(View::HasLoadedBoard());
    // Filled beforehand to show that a failed call clears the out parameter and does not leave the
    // caller's old rows in it.
    std::optional<Entries> last = Board(1);
    EXPECT_FALSE(View::TryGetLastLoadedEntries(last));
    EXPECT_FALSE(last.has_value());
    View::SetCache(Board(2, 2));
    auto cached = Load();
    EXPECT_TRUE(cached->ok) << "a filled cache answers the next load";
    EXPECT_TRUE(api->Calls().empty());
}

TEST_F(DizivUdedaruveLeaderboardViewTest, ANotJoinedAnswerMarksTheJoinUnconfirmedAndFailsWhenItCannotRejoin) {
    // No trusted time: the re-join cannot be asked for.
    Payload(true);
    // This accounts for the first of the two GetBoard calls counted at the end; the second is the
    // one answered with NotJoined.
    Loads(Board(2, 1));
    View::InvalidateCache();
    auto a = Load();
    auto b = Load();
    api->Answer(DizivUdedaruveLbResult::Fail(Error::NotJoined, "NOT_JOINED"), "GetBoard");
    EXPECT_FALSE(DizivUdedaruveService::FindPayload()->joinConfirmed);
    // Only the confirmation is withdrawn. The player stays joined, so the join is provisional
    // again and a later load can confirm it.
    EXPECT_TRUE(DizivUdedaruveService::FindPayload()->joined);
    for (const auto& loaded : {a, b}) {
        EXPECT_TRUE(loaded->called);
        EXPECT_FALSE(loaded->ok);
        EXPECT_FALSE(loaded->entries.has_value());
    }
    EXPECT_FALSE(View::HasLoadedBoard());
    EXPECT_EQ(api->Count("Join"), 0);
    // Two in all, so the board was not asked for again after the refusal.
    EXPECT_EQ(api->Count("GetBoard"), 2);
}

// Needs the service's join: RequestConfirmJoin sends Join for a provisional payload inside the
// window of trusted time and confirms on a good answer.
TEST_F(DizivUdedaruveLeaderboardViewTest, ANotJoinedAnswerRejoinsOnceAndLoadsAgain) {
    struct Case {
        const char* what;
        DizivUdedaruveLbResult joinAnswer;
        std::optional<DizivUdedaruveLbResult> secondBoard;  // none: no second request expected
        bool loaded;
    };
    DizivUdedaruveLbResult joined;
    // The join's answer has a group but no rows, so it cannot fill the cache and the view must
    // send a second GetBoard. A join that brings its board is covered by the next test.
    joined.GroupId = "g-7";
    const Case cases[] = {
        {"re-joined, then the board", joined, BoardAnswer(Board(3, 3, "new")), true},
        {"re-joined, but not joined again: no second re-join", joined,
         DizivUdedaruveLbResult::Fail(Error::NotJoined), false},
        {"the re-join fails", DizivUdedaruveLbResult::Fail(Error::Server), std::nullopt, false},
    };
    TrustedNow();
    for (const Case& c : cases) {
        View::ResetForTests();
        // The static state is cleared for each case, while the trusted time set before the loop
        // stays valid for all of them.
        DizivUdedaruveService::ForgetServerState();
        api.reset();  // uninstalls before the next one installs itself
        api = std::make_unique<FakeLbApi>();
        Payload(true);
        auto a = Load();
        auto b = Load();
        api->Answer(DizivUdedaruveLbResult::Fail(Error::NotJoined), "GetBoard");
        // The join goes out while the refusal is being handled, so it is already held when Answer
        // returns.
        ASSERT_EQ(api->Count("Join"), 1) << c.what;
        EXPECT_EQ(api->Held().player.Name, "Mai") << c.what;
        api->Answer(c.joinAnswer, "Join");
        if (c.secondBoard) {
            ASSERT_EQ(api->Count("GetBoard"), 2) << c.what;
            api->Answer(*c.secondBoard, "GetBoard");
        }
        EXPECT_EQ(api->Count("GetBoard"), c.secondBoard ? 2 : 1) << c.what;
        // Still one join after the second NotJoined. Without this bound, a service that kept
        // answering so would have the view joining and loading in a circle.
        EXPECT_EQ(api->Count("Join"), 1) << c.what;
        // Both waiters from the first request are kept through the re-join and the second load,
        // and are answered once the outcome is known.
        for (const auto& loaded : {a, b}) {
            EXPECT_TRUE(loaded->called) << c.what;
            EXPECT_EQ(loaded->ok, c.loaded) << c.what;
            EXPECT_EQ(loaded->entries.has_value(), c.loaded) << c.what;
        }
        if (c.loaded) {
            EXPECT_EQ(Names(*a->entries), (std::vector<std::string>{"new1", "new2", "new3"}));
            a->entries->clear();
            EXPECT_EQ(b->entries->size(), 3u) << "copies, not one shared list";
        }
        EXPECT_EQ(View::HasLoadedBoard(), c.loaded) << c.what;
    }
}

// Needs the service's join, as above.
TEST_F(DizivUdedaruveLeaderboardViewTest, AProvisionalJoinIsConfirmedBeforeTheBoard) {
    TrustedNow();
    Payload(false);
    auto loaded = Load();
    EXPECT_EQ(api->Count("GetBoard"), 0) << "the join comes first";
    ASSERT_EQ(api->Count("Join"), 1);
    // The level sent is the joinLevel saved in the payload.
    EXPECT_EQ(api->Held().level, 60);
    // The join's own board fills the cache, so the load needs no board request.
    DizivUdedaruveLbResult joined = BoardAnswer(Board(2, 2, "j"), 12);
    api->Answer(joined, "Join");
    EXPECT_TRUE(DizivUdedaruveService::FindPayload()->joinConfirmed);
    ASSERT_TRUE(loaded->ok);
    EXPECT_EQ(Names(*loaded->entries), (std::vector<std::string>{"j1", "j2"}));
    EXPECT_EQ(api->Count("GetBoard"), 0);
}

TEST_F(DizivUdedaruveLeaderboardViewTest, ASuccessfulLoadReportsThePlayersRank) {
    backend_test::RunUntilReady(*engine);
    // The tracker is created before the load, so that it is there when the rank is reported.
    Metricove::Instance();
    Payload(true, 40);
    Loads(Board(5, 4));
    // The rank comes from the board's row marked IsPlayer, here the fourth of five, and is stored
    // in the payload.
    EXPECT_EQ(DizivUdedaruveService::FindPayload()->trackedRank, 4);
    EXPECT_EQ(platform::Services::EmbeddedAnalytics().Events("feature_stage").size(), 1u);
}

TEST_F(DizivUdedaruveLeaderboardViewTest, TheOfflineBoardIsThePlayerAmongRivalsUntilABoardLoads) {
    GameData::Instance()->currentAvatar = "Rabbit";
    GameData::Instance()->currentFrame = "Yellow";
    Payload(true, 7);
    const DizivUdedaruveLeaderboardEntry me = View::GetPlayerInfo();
    // Rank 0 means no place yet: the row is built from the local record and payload, not taken
    // from a board.
    EXPECT_EQ(me.Rank, 0);
    EXPECT_EQ(me.Name, "Mai");
    EXPECT_EQ(me.Tokens, 7);
    EXPECT_TRUE(me.IsPlayer);
    EXPECT_FALSE(me.IsBot);
    EXPECT_EQ(me.Avatar, "Rabbit");
    EXPECT_EQ(me.Frame, "Yellow");
    EXPECT_TRUE(me.UserId.empty());

    const Entries offline = View::GetOfflineBoard();
    // The fifty rows include the player's own.
    ASSERT_EQ(offline.size(), 50u);
    EXPECT_TRUE(offline[0].IsPlayer) << "7 tokens put the player above the rivals";
    const Entries player{me};
    // Building the board again for the same event and player gives the same names in the same
    // order, so the offline rivals do not change from one view to the next.
    EXPECT_EQ(Names(offline), Names(DizivUdedaruveBots::BuildGroupBoard(DizivUdedaruveService::CurrentLbEventId(),
                                                                        &player)));
    std::optional<Entries> last;
    // The offline board is made up on request and never counts as a loaded one.
    EXPECT_FALSE(View::TryGetLastLoadedEntries(last));

    // Without a record or a payload: an empty name and no tokens, so the player is last.
    GameData::Install(nullptr);
    EventPayloadStorage::ForgetAll();
    // The saved payload must go as well as the one in memory, or it would be read back from the
    // store with its 7 tokens.
    engine->Store()->DeleteKey(DizivUdedaruveService::PayloadKey);
    const DizivUdedaruveLeaderboardEntry nobody = View::GetPlayerInfo();
    EXPECT_EQ(nobody.Name, "");
    EXPECT_EQ(nobody.Tokens, 0);
    EXPECT_TRUE(nobody.IsPlayer);
    EXPECT_TRUE(View::GetOfflineBoard().back().IsPlayer);
}

TEST(DizivUdedaruveLeaderboardViewHelpersTest, MovePlayerToPlacesTheRowAndRenumbers) {
    const Entries board = Board(10, 8);
    struct Case {
        int32_t rank;
        size_t index;
    };
    // The rank is held between 1 and the board's size, and the row lands at index rank - 1: 3
    // gives index 2, 0 and -4 give 0, and 99 gives 9, the last of ten rows.
    for (const Case c : {Case{3, 2}, Case{0, 0}, Case{-4, 0}, Case{1, 0}, Case{10, 9}, Case{99, 9}}) {
        const Entries moved = View::MovePlayerTo(board, c.rank);
        ASSERT_EQ(moved.size(), 10u);
        EXPECT_TRUE(moved[c.index].IsPlayer) << c.rank;
        EXPECT_EQ(moved[c.index].Name, "r8") << c.rank;
        for (size_t i = 0; i < moved.size(); ++i) EXPECT_EQ(moved[i].Rank, static_cast<int32_t>(i + 1)) << c.rank;
    }
    // The player moves from eighth to third, so r3 to r7 each slip one place, while r1, r2, r9 and
    // r10 stay where they were.
    EXPECT_EQ(Names(View::MovePlayerTo(board, 3)),
              (std::vector<std::string>{"r1", "r2", "r8", "r3", "r4", "r5", "r6", "r7", "r9", "r10"}));
    EXPECT_EQ(board[7].Rank, 8) << "the input is not changed";

    // No player row: the copy is unchanged, ranks included.
    Entries strangers = Board(3);
    // An odd rank on purpose: had the rows been renumbered, it would have come back as 1.
    strangers[0].Rank = 9;
    const Entries same = View::MovePlayerTo(strangers, 1);
    EXPECT_EQ(same[0].Rank, 9);
    EXPECT_EQ(Names(same), Names(strangers));
    EXPECT_TRUE(View::MovePlayerTo({}, 1).empty());
}

// Cuts count UTF-16 code units: "😀" (U+1F600) is two of them, "ệ" one (three UTF-8 bytes).
TEST(DizivUdedaruveLeaderboardViewHelpersTest, DisplayNamesAreShortenedByUtf16UnitsWithoutSplittingACharacter) {
    const std::string emoji = "\xF0\x9F\x98\x80";
    const std::string e = "\xE1\xBB\x87";
    // Thirteen units but 39 bytes. A limit counted in bytes would cut this name after four
    // characters.
    std::string thirteenVn;
    for (int i = 0; i < 13; ++i) thirteenVn += e;
    std::string twelveVn;
    for (int i = 0; i < 12; ++i) twelveVn += e;
    struct Case {
        std::string name, shown;
    };
    // The limit is 12 units after trimming, and the dots come on top of it. Eleven letters and the
    // emoji make 13 units; a cut at 12 would fall inside the pair, so only the 11 letters stay.
    // Ten letters, the emoji and "z" are also 13, but there the cut falls right after the pair and
    // keeps it.
    const Case cases[] = {
        {"", ""},
        {"   ", ""},
        {"Abcdefghijkl", "Abcdefghijkl"},
        {"  Abcdefghijkl \t", "Abcdefghijkl"},
        {"Abcdefghijklm", "Abcdefghijkl..."},
        {"Abcdefghij" + emoji, "Abcdefghij" + emoji},             // 12 units: whole
        {"Abcdefghijk" + emoji, "Abcdefghijk..."},                // 13 units: the pair would be split
        {"Abcdefghijk" + emoji + "z", "Abcdefghijk..."},
        {"Abcdefghij" + emoji + "z", "Abcdefghij" + emoji + "..."},
        {thirteenVn, twelveVn + "..."},
    };
    for (const Case& c : cases) EXPECT_EQ(View::FormatDisplayName(c.name), c.shown) << c.name;
}

TEST(DizivUdedaruveLeaderboardViewHelpersTest, RankTextAndMilestoneProgress) {
    for (const auto& [rank, text] : {std::pair{0, "--"}, {-1, "--"}, {1, "1"}, {50, "50"}})
        EXPECT_EQ(View::GetRankText(rank), text) << rank;

    struct Case {
        int32_t tokens;
        DizivUdedaruveMilestoneProgress progress;
    };
    const std::vector<int32_t> thresholds{100, 300};
    // Fill is the share of the way between two thresholds: 150 gives (150 - 100) / (300 - 100) =
    // 0.25, and 299 gives 199 / 200 = 0.995. A threshold counts as passed when it is reached
    // exactly. Past the last one NextThreshold is 0 and the bar is full; negative tokens count as
    // 0.
    const Case cases[] = {
        {150, {100, 300, 0.25f}}, {300, {300, 0, 1.0f}}, {0, {0, 100, 0.0f}},      {-50, {0, 100, 0.0f}},
        {99, {0, 100, 0.99f}},    {299, {100, 300, 0.995f}}, {5000, {300, 0, 1.0f}},
    };
    for (const Case& c : cases) {
        const auto p = View::GetMilestoneProgress(c.tokens, thresholds);
        EXPECT_EQ(p.PreviousThreshold, c.progress.PreviousThreshold) << c.tokens;
        EXPECT_EQ(p.NextThreshold, c.progress.NextThreshold) << c.tokens;
        EXPECT_FLOAT_EQ(p.Fill, c.progress.Fill) << c.tokens;
    }
    // With no thresholds there is nothing left to reach, so the bar is full, the same as past the
    // last milestone.
    EXPECT_EQ(View::GetMilestoneProgress(7, {}), (DizivUdedaruveMilestoneProgress{0, 0, 1.0f}));
    EXPECT_EQ(View::GetMilestoneProgress(INT32_MIN, thresholds).Fill, 0.0f);

    // The one-argument form reads the thresholds of the event's rewards.
    platform::Engine engine;
    auto* rewards = platform::ScriptableObject::CreateInstance<DizivUdedaruveRewardConfig>();
    rewards->milestones = {{100, {}}, {300, {}}, {600, {}}};
    DizivUdedaruveRewardConfig::SetOverride(rewards);
    // 450 lies halfway between 300 and 600: 150 / 300 = 0.5.
    EXPECT_EQ(View::GetMilestoneProgress(450), (DizivUdedaruveMilestoneProgress{300, 600, 0.5f}));
    // The override is static, so it is cleared while the engine and the object are still alive,
    // and later tests do not see it.
    DizivUdedaruveRewardConfig::SetOverride(nullptr);
}

TEST(DizivUdedaruveLeaderboardViewHelpersTest, ThePublicProfileIsTrimmedDefaultedAndCutByUtf16Units) {
    const std::string emoji = "\xF0\x9F\x98\x80";
    const std::string forty(40, 'n');
    const std::string seventy(70, 'a');
    struct Case {
        const char* what;
        std::string name, avatar, frame;
        DizivUdedaruveLbPlayer sent;
    };
    // A name may have 32 units, an avatar or a frame 64, and unlike the display name no dots are
    // added. 31 letters and the emoji make 33 units, and a cut at 32 would split the pair, so 31
    // letters are sent; with 30 letters the total is exactly 32 and all of it fits. Text that is
    // blank after trimming becomes "Player" or "Default".
    const Case cases[] = {
        {"as it is", "Mai", "Rabbit", "Yellow", {"Mai", "Rabbit", "Yellow"}},
        {"trimmed", "  Mai\t", "Rabbit", "Yellow", {"Mai", "Rabbit", "Yellow"}},
        {"blank", " \t ", "", "", {"Player", "Default", "Default"}},
        {"long", forty, seventy, seventy, {forty.substr(0, 32), seventy.substr(0, 64), seventy.substr(0, 64)}},
        {"a pair at the cut", std::string(31, 'n') + emoji, "", std::string(63, 'f') + emoji,
         {std::string(31, 'n'), "Default", std::string(63, 'f')}},
        {"a pair that fits", std::string(30, 'n') + emoji, "", "", {std::string(30, 'n') + emoji, "Default", "Default"}},
    };
    for (const Case& c : cases) {
        auto record = GameData::CreateGameData();
        record->playerName = c.name;
        record->currentAvatar = c.avatar;
        record->currentFrame = c.frame;
        // GetLbPlayer takes no argument and reads the installed record, so each case installs its
        // own.
        GameData::Install(std::move(record));
        const DizivUdedaruveLbPlayer sent = View::GetLbPlayer();
        EXPECT_EQ(sent.Name, c.sent.Name) << c.what;
        EXPECT_EQ(sent.Avatar, c.sent.Avatar) << c.what;
        EXPECT_EQ(sent.Frame, c.sent.Frame) << c.what;
    }
    // Leaves no record behind for later tests, and shows that a missing record gives the same
    // defaults as a blank one.
    GameData::Install(nullptr);
    const DizivUdedaruveLbPlayer nobody = View::GetLbPlayer();
    EXPECT_EQ(nobody.Name, "Player");
    EXPECT_EQ(nobody.Avatar, "Default");
    EXPECT_EQ(nobody.Frame, "Default");
}

}  // namespace
