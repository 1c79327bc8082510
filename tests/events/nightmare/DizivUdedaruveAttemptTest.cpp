/*
 * Drives the run queue through whole lifecycles: a run begins, may be won, is closed, and its
 * entry is sent as a start followed by a completion until it is accepted or dropped. The fixture
 * supplies a hand-ticked clock, a store in a temporary folder and a fake leaderboard client whose
 * answers are scripted, or held until a test gives them. The queue is static and shared by the
 * tests, so state is reset around each one. Scripted answers resolve inside the call that sends,
 * so many tests need no ticks; retries and connectivity checks need Advance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "events/nightmare/DizivUdedaruveAttempt.h"
#include "events/nightmare/DizivUdedaruveService.h"
#include "events/nightmare/leaderboard/DizivUdedaruveLeaderboardView.h"
#include "events/nightmare/leaderboard/FakeLbApi.h"
#include "gameplay/TempData.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/json/Record.h"
#include "platform/net/Network.h"
#include "platform/store/DeviceStore.h"
#include "support/TempDir.h"

namespace {

using Attempt = DizivUdedaruveAttempt;
using Entry = DizivUdedaruveAttempt::Entry;
using Status = DizivUdedaruveRunStatus;
using Error = DizivUdedaruveLbError;
using Result = DizivUdedaruveLbResult;

// A Result with no error set counts as a success. The seq given here is the number that the
// completion of the same run must carry back.
Result Started(int32_t seq) {
    Result result;
    result.Seq = seq;
    return result;
}
Result Completed(int32_t total = 40, int32_t awarded = 10) {
    Result result;
    result.TotalTokens = total;
    result.TokensAwarded = awarded;
    return result;
}

// Entries store this id, and loading the queue discards those whose eventId differs from it, so
// test entries have to be built with the id in force.
std::string Event() { return DizivUdedaruveService::CurrentLbEventId(); }

// A won entry of the current event, seen online: what a restart keeps.
Entry Ready(const std::string& key, const std::string& levelId, int32_t seq = 0) {
    // The seq decides which call comes first: 0 means the start is not yet answered, so a flush
    // sends StartAttempt, while a value such as 4 goes straight to CompleteAttempt. Tokens equal
    // baseTokens, so there is no lower amount to resend.
    Entry entry;
    entry.key = key;
    entry.levelId = levelId;
    entry.eventId = Event();
    entry.seq = seq;
    entry.onlineSeen = true;
    entry.won = true;
    entry.tokens = 6;
    entry.baseTokens = 6;
    entry.durationMs = 41000;
    return entry;
}

// regex_match has to cover the whole string, so 31 or 33 digits, or an upper-case one, fail.
bool IsKey(const std::string& key) { return std::regex_match(key, std::regex("[0-9a-f]{32}")); }

// The queue in an engine whose real-time clock moves only when a test ticks it, over a device store
// in a temporary folder, talking to a fake leaderboard client that holds calls unless told how to
// answer them.
class DizivUdedaruveAttemptTest : public ::testing::Test {
  protected:
    // The engine comes first because Store() and Now() go through it. SetOnline(true) leaves the
    // calls unscripted, so a test that scripts nothing gets held calls.
    void SetUp() override {
        platform::EngineOptions options;
        options.dataDir = data.path();
        engine = std::make_unique<platform::Engine>(options);
        Attempt::ResetForTests();
        SetOnline(true);
    }
    // The queue, the view, the service, TempData and the reachability are static and outlive the
    // fixture, so whatever a test left there would leak into the next one. The resets run while
    // the engine still exists.
    void TearDown() override {
        Attempt::ResetForTests();
        DizivUdedaruveLeaderboardView::ResetForTests();
        DizivUdedaruveService::ForgetServerState();
        TempData::NightmareTokensEarned = 0;
        TempData::NightmareTokensCredited = false;
        TempData::NightmareRankBeforeRun = 0;
        engine.reset();
        platform::Network::SetReachability(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
    }

    // Offline the platform reports no network and every call fails as the transport then does;
    // online the calls are held (or answered as scripted afterwards).
    void SetOnline(bool online) {
        platform::Network::SetReachability(online ? platform::NetworkReachability::ReachableViaCarrierDataNetwork
                                                  : platform::NetworkReachability::NotReachable);
        // Reachability and scripts change together, so what the platform reports agrees with how
        // calls end. Offline answers come at once, which is why no call is left held by a run
        // begun offline.
        for (const char* op : {"StartAttempt", "CompleteAttempt", "Join"}) {
            if (online) {
                api.Unscript(op);
            } else {
                api.ScriptAlways(op, Result::Fail(Error::Offline));
            }
        }
    }
    // Time moves in whole ticks: 1.5 seconds at 0.25 is 6 ticks. A quarter is exact in binary, so
    // sums of ticks carry no rounding error and times can be compared for equality; a step such as
    // 0.1 would lose that.
    void Advance(double seconds, double step = 0.25) {
        for (long n = std::lround(seconds / step); n > 0; --n) engine->Tick(step);
    }
    static double Now() { return platform::Time::realtimeSinceStartupAsDouble(); }
    platform::DeviceStore& Store() { return *engine->Store(); }
    // The fallback text tells a missing key apart from a saved empty queue, which reads
    // {"items":[]}.
    std::string Stored() { return Store().GetString(Attempt::QueueKey, "<none>"); }
    // The stored queue of a previous launch; the next access reads it.
    void Restart(const std::vector<Entry>& items) {
        Attempt::ResetForTests();
        Store().SetString(Attempt::QueueKey, platform::JsonUtility::ToJson(Attempt::Store{items}));
    }
    void Joined(bool confirmed) {
        // A payload can be joined without being confirmed. The queue looks at joinConfirmed before
        // it sends, and a NotJoined answer clears it.
        auto payload = std::make_shared<DizivUdedaruvePayload>();
        payload->joined = true;
        payload->joinConfirmed = confirmed;
        DizivUdedaruveService::SavePayload(payload);
    }
    // Covers every call since the fixture was made, so a test that loops over cases has to note
    // the size beforehand and look at the tail.
    std::vector<int32_t> CompletedTokens() const {
        std::vector<int32_t> tokens;
        for (const auto& call : api.Calls())
            if (call.op == "CompleteAttempt") tokens.push_back(call.tokens);
        return tokens;
    }
    // Points into the live queue, so ask again after each step that may change it. Null covers
    // both an empty queue and one with several entries, hence the ASSERT_NE before it is used.
    const Entry* Only() { return Attempt::Items().size() == 1 ? &Attempt::Items().front() : nullptr; }

    // Members are destroyed in reverse order, so the folder outlives the engine that keeps its
    // store there.
    test::TempDir data;
    std::unique_ptr<platform::Engine> engine;
    FakeLbApi api;
    platform::ScopedLogCapture log;
};

TEST_F(DizivUdedaruveAttemptTest, AWinMadeAndClosedOfflineIsDroppedWithoutReachingTheService) {
    // Being offline from Begin to CloseRun keeps onlineSeen false throughout, and that flag
    // decides the outcome at the close: the same win seen online would stay queued.
    SetOnline(false);
    Attempt::Begin("nm_04");
    Advance(3);
    Attempt::Win(12);
    EXPECT_EQ(Attempt::CurrentRunStatus(), Status::OfflineWin);
    ASSERT_NE(Only(), nullptr);
    EXPECT_FALSE(Only()->onlineSeen);
    Advance(12);
    // The listener is attached after the win, so it counts the changes made by CloseRun alone. It
    // is detached again because it captures a local variable by reference.
    int changes = 0;
    platform::Delegate<> count([&] { ++changes; });
    Attempt::Changed += count;
    Attempt::CloseRun();
    Attempt::Changed -= count;
    EXPECT_EQ(Attempt::CurrentRunStatus(), Status::Dropped);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Attempt::PendingCount(), 0);
    EXPECT_EQ(Stored(), R"({"items":[]})");
    // The connection coming back afterwards finds nothing to send.
    const size_t calls = api.Calls().size();
    SetOnline(true);
    Advance(12);
    EXPECT_EQ(api.Calls().size(), calls);
    EXPECT_EQ(api.Count("CompleteAttempt"), 0);
    EXPECT_EQ(api.HeldCount(), 0u) << "every start was answered Offline";
}

TEST_F(DizivUdedaruveAttemptTest, ARunThatGoesOnlineDuringPlayIsMarkedWithinFiveSecondsAndSentAtTheNextLook) {
    // The clock reads 1.5 seconds after Begin at the win and 3 when the connection returns. The
    // later check for 1500 ms shows that the duration is fixed at the win, however late the result
    // is sent.
    SetOnline(false);
    Attempt::Begin("nm_09");
    Advance(1.5);
    Attempt::Win(12);
    ASSERT_EQ(Attempt::CurrentRunStatus(), Status::OfflineWin);
    Advance(1.5);
    SetOnline(true);
    const double back = Now();
    // Two separate signs are timed: a held call shows that something was sent, and the Queued
    // status shows that the run was marked as seen online. Either may come first, so the loop runs
    // until both are noted or 40 ticks, which is 10 seconds, have passed.
    std::optional<double> sentAt, markedAt;
    for (int frame = 0; frame < 40 && !(sentAt && markedAt); ++frame) {
        Advance(0.25);
        if (!sentAt && api.HeldCount() > 0) sentAt = Now() - back;
        if (!markedAt && Attempt::CurrentRunStatus() == Status::Queued) markedAt = Now() - back;
    }
    ASSERT_TRUE(sentAt) << "the monitor never sent";
    ASSERT_TRUE(markedAt) << "the connectivity loop never marked the run";
    EXPECT_LE(*sentAt, Attempt::MonitorInterval);
    EXPECT_LE(*markedAt, Attempt::ConnectivityCheckInterval);
    EXPECT_EQ(api.Held().op, "StartAttempt");

    // The completion goes out from inside this answer, with no tick between, and takes its seq 7
    // from it. One held call afterwards means the start has left the list and the completion has
    // replaced it.
    ASSERT_TRUE(api.Answer(Started(7)));
    ASSERT_EQ(api.HeldCount(), 1u);
    const auto& complete = api.Held();
    EXPECT_EQ(complete.op, "CompleteAttempt");
    EXPECT_EQ(complete.seq, 7);
    EXPECT_TRUE(complete.win);
    EXPECT_EQ(complete.levelId, "nm_09");
    EXPECT_EQ(complete.tokens, 12);
    EXPECT_EQ(complete.durationMs, 1500);
    ASSERT_TRUE(api.Answer(Completed()));
    EXPECT_EQ(Attempt::CurrentRunStatus(), Status::Accepted);
    EXPECT_EQ(Attempt::PendingCount(), 0);
    EXPECT_FALSE(Attempt::IsFlushing());
}

TEST_F(DizivUdedaruveAttemptTest, FailedCompletionsBackOffUpToThirtySecondsAndTheTenthCountedFailureDrops) {
    // With starts accepted at once, Win itself reaches the first completion, and its failure is
    // what starts the backoff.
    api.ScriptAlways("StartAttempt", Started(3));
    api.ScriptAlways("CompleteAttempt", Result::Fail(Error::Server, "INTERNAL_ERROR"));
    Attempt::Begin("nm_02");
    Attempt::Win(5);
    Attempt::CloseRun();
    EXPECT_EQ(Attempt::CurrentRunStatus(), Status::Queued) << "a won, online-seen run stays queued at its close";
    EXPECT_EQ(Attempt::PendingCount(), 1);

    // The first completion was sent before any tick, so its time is the current one. The loop then
    // adds a time whenever the call count outgrows the list.
    std::vector<double> at{Now()};
    // The waits add up to 180 seconds, or 720 ticks, so 1000 ticks leave room while still ending
    // the loop if the entry were never dropped.
    for (int frame = 0; frame < 1000 && Attempt::PendingCount() > 0; ++frame) {
        Advance(0.25);
        if (api.Count("CompleteAttempt") > static_cast<int>(at.size())) at.push_back(Now());
    }
    std::vector<double> gaps;
    for (size_t i = 1; i < at.size(); ++i) gaps.push_back(at[i] - at[i - 1]);
    // Waits double from 2 to 16, and the next, 32, is cut to 30. Ten sends leave nine gaps.
    // Comparing doubles for equality works because every time is a multiple of 0.25.
    EXPECT_EQ(gaps, (std::vector<double>{2, 4, 8, 16, 30, 30, 30, 30, 30}));
    EXPECT_EQ(Attempt::PendingCount(), 0);
    EXPECT_EQ(Attempt::CurrentRunStatus(), Status::Dropped);
    // The warning names the step, the level, the seq, the error with its code and the failure
    // count, and it must appear once for the ten failures, not once per send.
    EXPECT_EQ(log->CountContaining("[DizivUdedaruve] complete lượt nm_02 (seq 3) bị từ chối / lỗi server quá số "
                                   "lần thử (Server INTERNAL_ERROR, 10 lần) → bỏ, không tính điểm."),
              1);
    // Sixty seconds is twice the longest wait, so a retry still scheduled after the drop would
    // show up as an eleventh completion.
    Advance(60);
    EXPECT_EQ(api.Count("CompleteAttempt"), 10);
}

TEST_F(DizivUdedaruveAttemptTest, CountedFailuresUseUpTheEntryButOfflineOnesNever) {
    struct Case {
        Error error;
        std::optional<std::string> code;
        const char* dropWarning;  // null: never dropped
    };
    // A missing code prints as nothing, which leaves the space in "(Server , 10 lần)". No join is
    // saved in this test, so the NotJoined row keeps sending; with a saved join the first such
    // answer would unconfirm it and stop the chain.
    const Case cases[] = {
        {Error::RateLimited, "RATE_LIMITED", "(RateLimited RATE_LIMITED, 10 lần)"},
        {Error::NotJoined, "NOT_JOINED", "(NotJoined NOT_JOINED, 10 lần)"},
        {Error::Server, std::nullopt, "(Server , 10 lần)"},
        {Error::Offline, std::nullopt, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(DizivUdedaruveLbErrorName(c.error));
        log->Clear();
        // Seq 4 skips the start, so each flush makes one completion call and the failure count
        // matches the chain number. Restarting per case also sets serverFailures back to 0.
        Restart({Ready("0123456789abcdef0123456789abcdef", "nm_11", 4)});
        const int before = api.Count("CompleteAttempt");
        api.ScriptAlways("CompleteAttempt", Result::Fail(c.error, c.code));
        // Counted errors empty the queue at the tenth chain and end the loop there. Offline runs
        // the full twelve, two past the limit, and must still hold the entry.
        for (int chain = 1; chain <= 12 && Attempt::PendingCount() > 0; ++chain) {
            Attempt::Flush();
            EXPECT_FALSE(Attempt::IsFlushing());
            // The tenth failure removes the entry, so there is a counter to read for chains 1 to 9
            // only.
            if (chain < 10 && c.dropWarning) {
                ASSERT_NE(Only(), nullptr);
                EXPECT_EQ(Only()->serverFailures, chain);
            }
        }
        if (c.dropWarning) {
            EXPECT_EQ(Attempt::PendingCount(), 0);
            EXPECT_EQ(api.Count("CompleteAttempt") - before, 10);
            EXPECT_EQ(log->CountContaining(c.dropWarning), 1);
        } else {
            ASSERT_NE(Only(), nullptr);
            EXPECT_EQ(Only()->serverFailures, 0);
            EXPECT_NE(Stored().find(R"("serverFailures":0)"), std::string::npos);
            EXPECT_EQ(log->CountContaining("→ bỏ"), 0);
        }
    }
}

TEST_F(DizivUdedaruveAttemptTest, RefusingAnswersDropEachEntryAtOnceAndEmptyTheQueueInOneChain) {
    struct Case {
        Error error;
        const char* code;
    };
    const Case cases[] = {
        {Error::Rejected, "FORBIDDEN"},
        {Error::EventNotActive, "EVENT_NOT_ACTIVE"},
        {Error::AuthBlocked, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(DizivUdedaruveLbErrorName(c.error));
        log->Clear();
        const size_t callsBefore = api.Calls().size();
        // The middle entry has a seq and the outer two do not, so one flush has to handle a
        // refused start, a refused completion and another refused start. A refusal moves the chain
        // on instead of ending it.
        Restart({Ready("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "nm_01"), Ready("bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb", "nm_02", 5),
                 Ready("cccccccccccccccccccccccccccccccc", "nm_03")});
        // The empty code in the AuthBlocked row means that the failure is built with no code at
        // all.
        const auto fail = *c.code ? Result::Fail(c.error, c.code) : Result::Fail(c.error);
        api.ScriptAlways("StartAttempt", fail);
        api.ScriptAlways("CompleteAttempt", fail);
        Attempt::Flush();
        EXPECT_EQ(Attempt::PendingCount(), 0);
        EXPECT_FALSE(Attempt::IsFlushing());
        EXPECT_EQ(Stored(), R"({"items":[]})");
        // Three calls for three entries: a refused start is not followed by its completion, and no
        // entry is tried twice.
        EXPECT_EQ(api.Calls().size() - callsBefore, 3u);
        // The count reads 0 because these errors drop the entry directly and do not pass through
        // the failure counter.
        const std::string tail = std::string(" bị từ chối / lỗi server quá số lần thử (") +
                                 DizivUdedaruveLbErrorName(c.error) + " " + c.code + ", 0 lần) → bỏ, không tính điểm.";
        EXPECT_TRUE(log->Contains("[DizivUdedaruve] start lượt nm_01 (seq 0)" + tail));
        EXPECT_TRUE(log->Contains("[DizivUdedaruve] complete lượt nm_02 (seq 5)" + tail));
        EXPECT_TRUE(log->Contains("[DizivUdedaruve] start lượt nm_03 (seq 0)" + tail));
        EXPECT_EQ(log->CountContaining("→ bỏ"), 3);
    }
}

TEST_F(DizivUdedaruveAttemptTest, AnInvalidTokensAnswerIsResentOnceWithTheBaseTokens) {
    const Result invalid = Result::Fail(Error::Rejected, "INVALID_TOKENS");
    struct Case {
        const char* what;
        int32_t tokens, baseTokens;
        std::vector<Result> answers;
        std::vector<int32_t> sent;
        Status status;
        bool resent;
    };
    // In the first two rows 20 is refused and 10 is sent next; the second refusal then drops the
    // entry, since the base has been tried. In the third row 10 is already the base, so nothing
    // lower is left and the first refusal drops it.
    const Case cases[] = {
        {"doubled, the base accepted", 20, 10, {invalid, Completed()}, {20, 10}, Status::Accepted, true},
        {"doubled, the base refused too", 20, 10, {invalid, invalid}, {20, 10}, Status::Dropped, true},
        {"no multiplier applied", 10, 10, {invalid}, {10}, Status::Dropped, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Attempt::ResetForTests();
        log->Clear();
        const size_t before = CompletedTokens().size();
        // Holds the doubled amount as the value on display before the answer comes. When the base
        // is resent, this has to fall from 20 to 10 as well, or the player would see tokens that
        // were not counted.
        TempData::NightmareTokensEarned = c.tokens;
        api.Script("StartAttempt", Started(9));
        for (const Result& answer : c.answers) api.Script("CompleteAttempt", answer);
        // The start is answered inside Begin, and the completion, the refusal and the resend all
        // happen inside Win. The resend does not wait for the backoff, so the clock stays still.
        Attempt::Begin("nm_06");
        Attempt::Win(c.tokens, c.baseTokens);
        const auto all = CompletedTokens();
        // Skips the completions of earlier cases, because the fake client keeps its call list for
        // the whole test.
        EXPECT_EQ(std::vector<int32_t>(all.begin() + static_cast<long>(before), all.end()), c.sent);
        EXPECT_EQ(Attempt::CurrentRunStatus(), c.status);
        EXPECT_EQ(Attempt::PendingCount(), 0);
        EXPECT_EQ(TempData::NightmareTokensEarned, c.baseTokens) << "the win screen shows what counted";
        EXPECT_EQ(log->CountContaining("[DizivUdedaruve] complete lượt nm_06 bị INVALID_TOKENS với 20 token → gửi lại "
                                       "với token gốc 10."),
                  c.resent ? 1 : 0);
        // The count stays 0 even after two refusals: INVALID_TOKENS is not a counted failure.
        EXPECT_EQ(log->CountContaining("(Rejected INVALID_TOKENS, 0 lần) → bỏ"), c.status == Status::Dropped ? 1 : 0);
        EXPECT_EQ(api.HeldCount(), 0u);
    }
}

TEST_F(DizivUdedaruveAttemptTest, ANotJoinedAnswerUnconfirmsTheJoinAndNothingIsSentUntilItIsConfirmedAgain) {
    Joined(true);
    Restart({Ready("0123456789abcdef0123456789abcdef", "nm_12", 4)});
    // Scripted for a single completion. The answer has two effects, checked separately: the saved
    // join loses its confirmation, and the entry stays queued with one counted failure.
    api.Script("CompleteAttempt", Result::Fail(Error::NotJoined, "NOT_JOINED"));
    Attempt::Flush();
    ASSERT_NE(DizivUdedaruveService::FindPayload(), nullptr);
    EXPECT_FALSE(DizivUdedaruveService::FindPayload()->joinConfirmed);
    ASSERT_NE(Only(), nullptr);
    EXPECT_EQ(Only()->serverFailures, 1);

    // The join is not confirmed: the chain asks for the confirmation and stops without a call.
    for (int i = 0; i < 3; ++i) Attempt::Flush();
    EXPECT_EQ(api.Count("CompleteAttempt"), 1);
    EXPECT_FALSE(Attempt::IsFlushing());
    ASSERT_NE(Only(), nullptr);
    EXPECT_EQ(Only()->serverFailures, 1) << "a refused confirmation is no counted failure";

    // The entry kept its place and its seq, so once the join is confirmed a plain flush sends the
    // completion again, and success removes it.
    Joined(true);
    api.Script("CompleteAttempt", Completed());
    Attempt::Flush();
    EXPECT_EQ(api.Count("CompleteAttempt"), 2);
    EXPECT_EQ(Attempt::PendingCount(), 0);
}

TEST_F(DizivUdedaruveAttemptTest, TheFiftyFirstBeginPushesTheOldestEntryOutSilently) {
    std::vector<std::string> keys;
    // Every run is won and closed while online, because an unfinished run would be removed at the
    // next Begin and the queue would not fill up. The first start stays unanswered, so the chain
    // waits on it and a single call is out for all 50 runs.
    for (int run = 0; run < Attempt::MaxEntries; ++run) {
        Attempt::Begin("nm_" + std::to_string(10 + run));
        // Begin appends its entry at the back, so the key is taken from there before the next run
        // follows.
        keys.push_back(Attempt::Items().back().key);
        Attempt::Win(run + 1);
        Attempt::CloseRun();
    }
    ASSERT_EQ(Attempt::PendingCount(), 50);
    ASSERT_EQ(api.HeldCount(), 1u) << "the first start never answered";
    log->Clear();
    Attempt::Begin("nm_99");
    // This reference follows the live queue, so it can be read again after the late answer below.
    const auto& items = Attempt::Items();
    ASSERT_EQ(items.size(), 50u);
    // The entry with keys[0] is gone although its start is still out. The push leaves no log
    // entry, and the new run's status stays None.
    EXPECT_EQ(items.front().key, keys[1]);
    EXPECT_EQ(items.back().levelId, "nm_99");
    EXPECT_EQ(Attempt::CurrentRunStatus(), Status::None);
    EXPECT_TRUE(log->Entries().empty());
    keys.push_back(items.back().key);
    for (const auto& key : keys) EXPECT_TRUE(IsKey(key)) << key;
    // A set drops duplicates, so equal sizes mean that the 51 keys are distinct, the pushed-out
    // one included.
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), keys.size());
    EXPECT_EQ(Stored(), platform::JsonUtility::ToJson(Attempt::Store{items}));

    // The late answer for the entry that was pushed out moves the chain on to the next one.
    ASSERT_TRUE(api.Answer(Started(1)));
    ASSERT_EQ(api.HeldCount(), 1u);
    EXPECT_EQ(api.Held().idempotencyKey, keys[1]);
    // The late answer carried seq 1 for the removed entry. Giving it to whatever stands first now
    // would tie the next run to another run's number.
    EXPECT_EQ(items.front().seq, 0);
}

TEST_F(DizivUdedaruveAttemptTest, ARestartKeepsOnlyReportableWinsOfThisEvent) {
    const std::string kept = "00112233445566778899aabbccddeeff";
    // The copies are made before any field changes, so each rejected entry breaks exactly one rule
    // and is otherwise reportable.
    Entry notWon = Ready("11111111111111111111111111111111", "nm_02"), notSeen = notWon, otherEvent = notWon,
          noKey = notWon;
    notWon.won = false;
    notSeen.onlineSeen = false;
    otherEvent.eventId = Event() + "_old";
    noKey.key = "";
    const std::string keptText = platform::JsonUtility::ToJson(Attempt::Store{{Ready(kept, "nm_01")}});
    // Same content with other whitespace. If loading rewrote the store without having removed
    // anything, this text would come back compact and the case would fail.
    const std::string pretty = platform::JsonUtility::ToJson(Attempt::Store{{Ready(kept, "nm_01")}}, true);
    struct Case {
        const char* what;
        std::string text;
        bool keeps;
        std::string storedAfter;
        bool error;
    };
    const Case cases[] = {
        {"mixed", platform::JsonUtility::ToJson(Attempt::Store{{notWon, Ready(kept, "nm_01"), notSeen, otherEvent, noKey}}),
         true, keptText, false},
        {"nothing to remove: the text stays as written", pretty, true, pretty, false},
        {"not JSON", "{\"items\":[", false, "{\"items\":[", true},
        {"a list at the top", R"([{"level_id":"nm_03"}])", false, R"([{"level_id":"nm_03"}])", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log->Clear();
        Attempt::ResetForTests();
        Store().SetString(Attempt::QueueKey, c.text);
        // This first access is what reads and filters the stored text, so it has to come before
        // the check of what the store holds afterwards. Unreadable text counts as an empty queue,
        // logs one error and is left in place.
        EXPECT_EQ(Attempt::PendingCount(), c.keeps ? 1 : 0);
        EXPECT_EQ(Stored(), c.storedAfter);
        EXPECT_EQ(log->Count(platform::LogType::Error), c.error ? 1 : 0);
        const size_t before = api.Calls().size();
        Attempt::Flush();
        if (c.keeps) {
            ASSERT_EQ(api.Calls().size(), before + 1);
            EXPECT_EQ(api.Calls().back().op, "StartAttempt");
            // The key survives the restart, so a start repeated by the next launch is still
            // recognisable as the same run.
            EXPECT_EQ(api.Calls().back().idempotencyKey, kept);
            // Ends the held call, so that the next case does not begin with this one still out.
            api.AnswerAll(Result::Fail(Error::Offline));
        } else {
            EXPECT_EQ(api.Calls().size(), before);
        }
    }
    // A bad text goes with the next save.
    Attempt::Begin("nm_05");
    // rfind with position 0 tests for a prefix: the new queue has replaced the bad text instead of
    // being added to it.
    EXPECT_EQ(Stored().rfind(R"({"items":[{"key":")", 0), 0u);
}

TEST_F(DizivUdedaruveAttemptTest, ResultsArrivingAfterClearQueueChangeNothing) {
    struct Case {
        const char* heldCall;
        Result answer;
    };
    const Case cases[] = {{"StartAttempt", Started(4)}, {"CompleteAttempt", Completed(55, 8)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heldCall);
        Attempt::ResetForTests();
        // Scripting the start lets the chain run on to a held completion; without it the start
        // itself is the held call. Both points of the chain are covered this way.
        if (std::string(c.heldCall) == "CompleteAttempt") api.Script("StartAttempt", Started(3));
        Attempt::Begin("nm_05");
        Attempt::Win(8);
        ASSERT_EQ(Attempt::CurrentRunStatus(), Status::Queued);
        ASSERT_EQ(api.HeldCount(), 1u);
        ASSERT_EQ(api.Held().op, c.heldCall);
        int pushed = 0;
        platform::Delegate<> countPush([&] { ++pushed; });
        DizivUdedaruveService::TokensPushed += countPush;

        // Clearing removes the key from the store, whereas dropping the last entry saves an empty
        // list.
        Attempt::ClearQueue();
        EXPECT_EQ(Attempt::CurrentRunStatus(), Status::Dropped);
        EXPECT_FALSE(Attempt::IsFlushing());
        EXPECT_FALSE(Store().HasKey(Attempt::QueueKey));
        // A new run starts a chain of its own while the old call is still out.
        Attempt::Begin("nm_06");
        ASSERT_EQ(api.HeldCount(), 2u);
        EXPECT_EQ(api.Held(1).op, "StartAttempt");
        EXPECT_EQ(api.Held(1).levelId, "nm_06");
        // Stored text and call count are taken after the new run has begun, so a difference later
        // can only come from the old answer.
        const std::string stored = Stored();
        const size_t calls = api.Calls().size();

        // The answer is a success, the harder case: a seq of 4 must not reach the new entry, and a
        // completed total of 55 must raise no TokensPushed.
        ASSERT_TRUE(api.Answer(c.answer, c.heldCall));
        DizivUdedaruveService::TokensPushed -= countPush;
        EXPECT_EQ(api.Calls().size(), calls) << "the old chain sent nothing more";
        EXPECT_TRUE(Attempt::IsFlushing()) << "the new chain still runs";
        EXPECT_EQ(Attempt::CurrentRunStatus(), Status::None);
        EXPECT_EQ(Stored(), stored);
        EXPECT_EQ(pushed, 0);
        api.AnswerAll(Result::Fail(Error::Offline));
    }
}

TEST_F(DizivUdedaruveAttemptTest, EveryRetryOfARunCarriesTheRunsOneKey) {
    api.ScriptAlways("StartAttempt", Result::Fail(Error::Server, "SERVICE_UNAVAILABLE"));
    Attempt::Begin("nm_07");
    const std::string key = Attempt::Items().back().key;
    Attempt::Flush();
    // Begin and Flush account for two sends, so at least two more have to come from timed retries
    // within these 30 seconds.
    Advance(30);
    std::vector<std::string> sent;
    for (const auto& call : api.Calls()) sent.push_back(call.idempotencyKey);
    ASSERT_GE(sent.size(), 4u);
    EXPECT_EQ(sent, std::vector<std::string>(sent.size(), key));
    EXPECT_TRUE(IsKey(key)) << key;

    // The first run was not won, so there is nothing to report for it. Begin discards it and the
    // new run gets a key of its own.
    Attempt::Begin("nm_08");
    EXPECT_EQ(Attempt::PendingCount(), 1) << "the unfinished run went at the next begin";
    EXPECT_NE(api.Calls().back().idempotencyKey, key);
    EXPECT_TRUE(IsKey(api.Calls().back().idempotencyKey));
}

TEST_F(DizivUdedaruveAttemptTest, TheStoredQueueIsThePlainRecordTextFlushedAtEveryChange) {
    // Compares the stamp of the latest change with what has been flushed, so a write that still
    // sits in memory fails the check.
    const auto flushed = [&] { return Store().FlushedThrough(Store().ChangeStamp()); };
    // Builds the complete text, so field names, their order and the absence of spaces are all
    // pinned. A renamed field would break reading queues saved earlier.
    const auto text = [&](const std::string& key, const std::string& rest) {
        return R"({"items":[{"key":")" + key + R"(","levelId":"nm_03","eventId":")" + Event() + "\"," + rest + "}]}";
    };
    Attempt::Begin("nm_03");
    const std::string key = Attempt::Items().back().key;
    EXPECT_EQ(Stored(), text(key, R"("seq":0,"onlineSeen":true,"won":false,"tokens":0,"baseTokens":0,)"
                                  R"("durationMs":0,"serverFailures":0)"));
    EXPECT_TRUE(flushed());
    // The seq is saved as soon as it arrives, so a restart from here would not need a second
    // start. No completion follows yet, because the run is not won.
    ASSERT_TRUE(api.Answer(Started(12)));
    EXPECT_EQ(Stored(), text(key, R"("seq":12,"onlineSeen":true,"won":false,"tokens":0,"baseTokens":0,)"
                                  R"("durationMs":0,"serverFailures":0)"));
    EXPECT_TRUE(flushed());
    Advance(2.5);
    api.Script("CompleteAttempt", Result::Fail(Error::RateLimited, "RATE_LIMITED"));
    // Negative amounts are stored as 0. The text is read after the rate-limited answer, so it
    // holds both the win, with 2.5 seconds as 2500 ms, and the first counted failure.
    Attempt::Win(-30, -15);
    EXPECT_EQ(Stored(), text(key, R"("seq":12,"onlineSeen":true,"won":true,"tokens":0,"baseTokens":0,)"
                                  R"("durationMs":2500,"serverFailures":1)"));
    EXPECT_TRUE(flushed());
}

TEST_F(DizivUdedaruveAttemptTest, AFailingChangedListenerIsLoggedAndTheRunGoesOn) {
    platform::Delegate<> thrower([] { throw std::runtime_error("popup gone"); });
    Attempt::Changed += thrower;
    // Begin raises Changed before it sends. An exception escaping from the listener would
    // therefore cost the run its start call, which the count of 1 rules out.
    Attempt::Begin("nm_01");
    Attempt::Changed -= thrower;
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "popup gone"));
    EXPECT_EQ(Attempt::PendingCount(), 1);
    EXPECT_EQ(api.Count("StartAttempt"), 1) << "the send after the change still ran";
}

}  // namespace
