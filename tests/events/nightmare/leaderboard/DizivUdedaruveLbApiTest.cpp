// The leaderboard service client over a real loopback socket: authenticated sending and its one
// re-send after a refused access token, what each operation puts on the wire, how answers become
// results and board rows, and a whole event run against the service model. Also the facade's
// bounded wait.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "events/nightmare/DizivUdedaruveBots.h"
#include "events/nightmare/DizivUdedaruveDebug.h"
#include "events/nightmare/DizivUdedaruveService.h"
#include "events/nightmare/leaderboard/DizivUdedaruveLbApi.h"
#include "events/nightmare/leaderboard/DizivUdedaruveLbAuth.h"
#include "events/nightmare/leaderboard/DizivUdedaruveLbHttp.h"
#include "framework/net/NetSettings.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/json/Json.h"
#include "platform/net/Http.h"
#include "platform/services/leaderboard/LeaderboardServer.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "support/LoopbackServer.h"
#include "support/TempDir.h"

namespace {

using Auth = DizivUdedaruveLbAuth;
using Error = DizivUdedaruveLbError;
using Result = DizivUdedaruveLbResult;
using Entry = DizivUdedaruveLeaderboardEntry;

const char* const kApiKey = "tgl_k__0123456789abcdefghijklmnopqrstuvwxyzABCDEF";
const char* const kRefreshPath = "/v1/auth/refresh";

// Built from the constant event id and not through the client's own EventPath(), so the client's
// paths are compared with an independent one.
std::string Event() { return std::string("/v1/events/") + DizivUdedaruveService::LbEventId + "/nightmare"; }

platform::LoopbackReply Reply(int status, std::string body, std::string type = "application/json") {
    platform::LoopbackReply reply;
    reply.status = status;
    reply.body = std::move(body);
    reply.contentType = std::move(type);
    return reply;
}
// The service puts its code inside an "error" object. The client reads the code from there and the
// class of the failure mostly from the status.
platform::LoopbackReply Code(int status, const std::string& code) {
    return Reply(status, R"({"error":{"code":")" + code + R"("}})");
}
platform::LoopbackReply Ok(std::string body = "{}") { return Reply(200, std::move(body)); }
// The expiry is in milliseconds and lies years after the clock set in SetUp, so a refreshed token
// stays valid for the whole test.
platform::LoopbackReply Tokens(const std::string& access, const std::string& refresh) {
    return Ok(R"({"access_token":")" + access + R"(","refresh_token":")" + refresh +
              R"(","access_expires_at":1900000000000})");
}

// A board that is there and has no row (a success without rows, not a failure without a board).
bool EmptyBoard(const std::optional<std::vector<Entry>>& rows) { return rows.has_value() && rows->empty(); }

// An engine whose device store lives in a temporary directory, pumped with frames of no time.
class LbEngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::EngineOptions options;
        options.dataDir = data.path();
        engine = std::make_unique<platform::Engine>(options);
        // The development flag is process-wide and some tests switch it. The value found here is
        // put back in TearDown.
        wasDevelopment = platform::Application::isDevelopmentBuild();
        // Token expiry is compared with the device clock, so the clock is set to a known time
        // before any token is stored.
        platform::DeviceClock::SetUtcNow(platform::DateTime(2026, 5, 1, 9, 0, 0, platform::DateTimeKind::Utc));
        Auth::ResetForTests();
        // Reads uid at each call, so a test can change or clear the player's identity midway. The
        // hook captures the fixture, which is why TearDown resets the hooks before the fixture
        // goes away.
        Auth::CurrentUidProvider = [this] { return uid; };
        Auth::ApiKeyProvider = [] { return std::string(kApiKey); };
        Auth::BackupChanged = [] {};
    }
    void TearDown() override {
        Auth::ResetForTests();
        platform::Application::SetDevelopmentBuild(wasDevelopment);
        // The engine goes after the hooks are reset, and the HTTP layer is shut down last, when
        // nothing is left that could start a request.
        engine.reset();
        platform::DeviceClock::Reset();
        NetSettings::Reset();
        platform::Http::Shutdown();
    }

    // The store belongs to the engine, so the reference must not be used after TearDown.
    platform::DeviceStore& Store() { return *engine->Store(); }
    static int64_t NowMs() { return platform::DeviceClock::UtcNow().ToUnixTimeMilliseconds(); }
    // A registered installation whose access token is good for an hour.
    void Registered(const std::string& access = "at-1", const std::string& userId = "u-me") {
        Store().SetString(Auth::InstallationIdKey, uid);
        Store().SetString(Auth::UserIdKey, userId);
        Store().SetString(Auth::AccessTokenKey, access);
        // The expiry is stored as text in milliseconds. 3,600,000 ms after the current device time
        // is one hour, so the client uses the token without refreshing it first.
        Store().SetString(Auth::AccessExpiresAtKey, std::to_string(NowMs() + 3'600'000));
        Store().SetString(Auth::RefreshTokenKey, "rt-1");
    }

    // The answer of one operation; it lands in the slot, at once or in a later frame.
    using Slot = std::shared_ptr<std::vector<Result>>;
    // The callback shares ownership of the slot. An answer that arrives after the test has stopped
    // waiting still writes into a live vector.
    static std::pair<Slot, IDizivUdedaruveLbApi::Callback> Catch() {
        auto slot = std::make_shared<std::vector<Result>>();
        return {slot, [slot](const Result& r) { slot->push_back(r); }};
    }
    // Frames of no time until the answer came; bounded by the wall clock, as answers come from
    // the loopback server's threads. A few more frames show that no second answer follows.
    Result Await(const Slot& slot) {
        // Measured on the steady clock and not on the device clock, which the tests hold at a set
        // time and which would never reach a deadline.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(8);
        while (slot->empty() && std::chrono::steady_clock::now() < deadline) {
            engine->Tick(0.0);
            std::this_thread::yield();
        }
        EXPECT_FALSE(slot->empty()) << "no answer";
        // An operation must answer exactly once. These extra frames give a second callback the
        // chance to arrive and be counted.
        engine->RunFrames(2);
        EXPECT_LE(slot->size(), 1u) << "answered twice";
        // Without an answer the expectation above has already failed the test. The returned result
        // only lets the caller go on and shows <no answer> as its code.
        return slot->empty() ? Result::Fail(Error::None, "<no answer>") : slot->front();
    }
    template <class Op>
    Result Run(Op op) {
        // Starts the operation and pumps frames until its answer is there, so tests can read the
        // asynchronous client like a plain call.
        auto [slot, onDone] = Catch();
        op(api, onDone);
        return Await(slot);
    }

    test::TempDir data;
    std::unique_ptr<platform::Engine> engine;
    DizivUdedaruveLbHttpApi api;
    std::string uid = "uid-A";
    bool wasDevelopment = true;
};

// A scripted service: every route answers its queued replies in order.
class DizivUdedaruveLbApiTest : public LbEngineTest {
  protected:
    void SetUp() override {
        LbEngineTest::SetUp();
        // The address of this test's own server replaces the configured one. NetSettings::Reset()
        // in TearDown takes it out again.
        NetSettings::SetLeaderboardBaseUrl(server.Url("/"));
    }

    void Script(const std::string& method, const std::string& path, std::vector<platform::LoopbackReply> replies) {
        {
            // The lock covers only the queue and is released before the route is registered.
            // Handlers take the same mutex on the server's threads.
            std::lock_guard lock(mutex);
            // Replies are appended, so calling Script again for the same route continues the
            // queue. Replies that were not used would answer the next request.
            for (auto& reply : replies) script[method + " " + path].push_back(std::move(reply));
        }
        // The key is captured by value because the handler runs long after this call has returned.
        server.On(method, path, [this, key = method + " " + path](const platform::LoopbackRequest&,
                                                                  platform::LoopbackReply& reply) {
            std::lock_guard lock(mutex);
            auto& queue = script[key];
            if (queue.empty()) {
                // A request beyond the script gets a failure of its own, so an unexpected extra
                // send shows up at once and does not leave the client waiting.
                reply = Code(500, "UNSCRIPTED");
                return;
            }
            reply = queue.front();
            queue.pop_front();
        });
    }
    std::vector<platform::LoopbackRequest> Sent(const std::string& path) {
        std::vector<platform::LoopbackRequest> sent;
        // The server keeps the requests of the whole test. Callers that loop over cases therefore
        // note the size before a case and look only at what came after.
        for (auto& request : server.Requests())
            if (request.path == path) sent.push_back(request);
        return sent;
    }

    platform::LoopbackServer server;
    platform::ScopedLogCapture log;
    std::mutex mutex;
    std::map<std::string, std::deque<platform::LoopbackReply>> script;
};

// A refresh happens only when status 401 comes with one of three token codes, and the request is
// then sent once more with the new token. Any other refusal is final. If the refresh itself fails,
// the caller gets the failure of the refresh.
TEST_F(DizivUdedaruveLbApiTest, ARefusedAccessTokenIsRefreshedAndTheRequestSentOnceMore) {
    struct Case {
        const char* what;
        std::vector<platform::LoopbackReply> answers;
        std::vector<platform::LoopbackReply> refreshes;
        Error error;
        std::optional<std::string> code;
        // How often the operation itself goes out: 2 after a successful refresh, whatever the
        // second answer is, and 1 otherwise.
        size_t sends;
    };
    // The fourth case sets the limit: a second refusal becomes Rejected with its code and starts
    // no further round. The last one shows that the code alone is not enough, as 403 with the
    // expiry code causes no refresh.
    const Case cases[] = {
        {"expired, then served", {Code(401, "ACCESS_TOKEN_EXPIRED"), Ok(R"({"total":5})")}, {Tokens("at-2", "rt-2")},
         Error::None, std::nullopt, 2},
        {"invalid, then served", {Code(401, "INVALID_ACCESS_TOKEN"), Ok()}, {Tokens("at-2", "rt-2")}, Error::None,
         std::nullopt, 2},
        {"missing, then served", {Code(401, "MISSING_ACCESS_TOKEN"), Ok()}, {Tokens("at-2", "rt-2")}, Error::None,
         std::nullopt, 2},
        {"expired twice", {Code(401, "ACCESS_TOKEN_EXPIRED"), Code(401, "ACCESS_TOKEN_EXPIRED")},
         {Tokens("at-2", "rt-2")}, Error::Rejected, "ACCESS_TOKEN_EXPIRED", 2},
        {"expired, then the refresh fails", {Code(401, "ACCESS_TOKEN_EXPIRED")}, {Code(503, "SERVICE_UNAVAILABLE")},
         Error::Server, std::nullopt, 1},
        {"another 401 code", {Code(401, "FORBIDDEN")}, {}, Error::Rejected, "FORBIDDEN", 1},
        {"a 401 without a body", {Reply(401, "")}, {}, Error::Rejected, std::nullopt, 1},
        {"the expiry code under another status", {Code(403, "ACCESS_TOKEN_EXPIRED")}, {}, Error::Rejected,
         "ACCESS_TOKEN_EXPIRED", 1},
    };
    const std::string path = Event() + "/state";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Earlier cases have stored the refreshed token at-2. The store is emptied so that each
        // case starts from at-1 again.
        Store().DeleteAll();
        // The reset comes before the hooks are set, in the same order as in SetUp, and
        // Registered() then fills the emptied store.
        Auth::ResetForTests();
        Auth::CurrentUidProvider = [this] { return uid; };
        Auth::BackupChanged = [] {};
        Registered("at-1");
        const size_t before = Sent(path).size(), refreshesBefore = Sent(kRefreshPath).size();
        Script("GET", path, c.answers);
        Script("POST", kRefreshPath, c.refreshes);

        const Result result = Run([](auto& api, auto onDone) { api.GetState(onDone); });
        EXPECT_EQ(result.Error, c.error);
        EXPECT_EQ(result.Code, c.code);
        const auto sent = Sent(path);
        ASSERT_EQ(sent.size() - before, c.sends);
        // The first send must carry the stored token, which shows that the client did not refresh
        // ahead of the refusal.
        EXPECT_EQ(sent[before].GetHeader("Authorization").value_or(""), "Bearer at-1");
        // The repeated request has to use the token from the refresh answer. Sending at-1 again
        // would only be refused again.
        if (c.sends == 2) EXPECT_EQ(sent.back().GetHeader("Authorization").value_or(""), "Bearer at-2");
        EXPECT_EQ(Sent(kRefreshPath).size() - refreshesBefore, c.refreshes.size());
        if (c.error == Error::None) {
            // Even the answer {} gives a state, filled with defaults. A success always brings one,
            // so callers may rely on it.
            ASSERT_TRUE(result.State.has_value());
        }
        // Replies a case did not use must not answer the next one. The lock is needed because
        // handlers read the script on the server's threads.
        std::lock_guard lock(mutex);
        script.clear();
    }
}

TEST_F(DizivUdedaruveLbApiTest, WithoutATokenEveryOperationAnswersAtOnceWithTheReasonAndNoRequest) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        Error error;
    };
    const Case cases[] = {
        {"authentication blocked", [this] {
             // The registration before it is complete and its token good for an hour, so the block
             // flag alone has to stop the operation.
             Registered();
             Store().SetInt(Auth::BlockedKey, 1);
         }, Error::AuthBlocked},
        {"no player identity", [this] { uid.clear(); }, Error::Offline},
    };
    const std::vector<std::pair<const char*, std::function<void(IDizivUdedaruveLbApi&, IDizivUdedaruveLbApi::Callback)>>>
        operations = {
            {"GetState", [](auto& a, auto cb) { a.GetState(cb); }},
            {"Join", [](auto& a, auto cb) { a.Join({"Ana", "Owl", "Blue"}, 12, cb); }},
            {"GetBoard", [](auto& a, auto cb) { a.GetBoard(cb); }},
            {"StartAttempt", [](auto& a, auto cb) { a.StartAttempt("nm_01", "k", cb); }},
            {"CompleteAttempt", [](auto& a, auto cb) { a.CompleteAttempt(1, true, "nm_01", 5, 100, cb); }},
            {"GetResult", [](auto& a, auto cb) { a.GetResult(cb); }},
            {"UpdateProfile", [](auto& a, auto cb) { a.UpdateProfile({"Ana", "Owl", "Blue"}, cb); }},
        };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Store().DeleteAll();
        // The case without an identity clears uid, so it is set again before each case is
        // arranged.
        uid = "uid-A";
        c.arrange();
        for (const auto& [name, op] : operations) {
            SCOPED_TRACE(name);
            auto [slot, onDone] = Catch();
            op(api, onDone);
            // No frame has run since the call, so the callback must have come from inside the
            // operation. Callers therefore have to be ready for an answer before the call returns.
            ASSERT_EQ(slot->size(), 1u) << "answered at once";
            EXPECT_EQ(slot->front().Error, c.error);
            EXPECT_EQ(slot->front().Code, std::nullopt);
            // A failure has no board at all, which is different from a board without rows.
            EXPECT_FALSE(slot->front().Entries.has_value());
        }
        // A request started by mistake would go out in these frames and be counted below.
        engine->RunFrames(2);
    }
    // Counts every route, so attempts to register or refresh would be noticed too.
    EXPECT_EQ(server.RequestCount(), 0);
}

TEST_F(DizivUdedaruveLbApiTest, EachOperationSendsItsPathAndBodyInWireOrder) {
    Registered("at-1");
    struct Case {
        const char* what;
        std::function<void(IDizivUdedaruveLbApi&, IDizivUdedaruveLbApi::Callback)> op;
        const char* method;
        std::string path;
        // Compared as exact text, so member order, number format and escaping are all checked.
        // Without a value, both the body and the Content-Type header must be absent.
        std::optional<std::string> body;
        std::optional<std::string> idempotencyKey;
    };
    const std::string e = Event();
    // The client brings values into range before sending: levels into 0 to 100000, so -5 becomes 0
    // and 100001 becomes 100000, and negative tokens or durations to 0. The duration of
    // 5,000,000,000 ms does not fit into 32 bits and must arrive whole.
    const Case cases[] = {
        {"state", [](auto& a, auto cb) { a.GetState(cb); }, "GET", e + "/state", std::nullopt, std::nullopt},
        {"join", [](auto& a, auto cb) { a.Join({"Ana \"B\"", "Owl", "Blue"}, 77, cb); }, "POST", e + "/join",
         R"({"level":77,"profile":{"name":"Ana \"B\"","avatar":"Owl","frame":"Blue"}})", std::nullopt},
        {"join below level 0", [](auto& a, auto cb) { a.Join({"A", "x", "y"}, -5, cb); }, "POST", e + "/join",
         R"({"level":0,"profile":{"name":"A","avatar":"x","frame":"y"}})", std::nullopt},
        {"join above the top level", [](auto& a, auto cb) { a.Join({"A", "x", "y"}, 100001, cb); }, "POST",
         e + "/join", R"({"level":100000,"profile":{"name":"A","avatar":"x","frame":"y"}})", std::nullopt},
        {"join at the largest level", [](auto& a, auto cb) { a.Join({}, std::numeric_limits<int32_t>::max(), cb); },
         "POST", e + "/join", R"({"level":100000,"profile":{"name":"","avatar":"","frame":""}})", std::nullopt},
        {"board", [](auto& a, auto cb) { a.GetBoard(cb); }, "GET", e + "/leaderboard", std::nullopt, std::nullopt},
        {"start", [](auto& a, auto cb) { a.StartAttempt("nm_04", "0123456789abcdef0123456789abcdef", cb); }, "POST",
         e + "/attempts", R"({"level_id":"nm_04"})", "0123456789abcdef0123456789abcdef"},
        {"complete a win", [](auto& a, auto cb) { a.CompleteAttempt(12, true, "nm_04", 30, 41000, cb); }, "POST",
         e + "/attempts/12/complete", R"({"result":"win","level_id":"nm_04","tokens":30,"duration_ms":41000})",
         std::nullopt},
        {"complete a loss, negatives as 0", [](auto& a, auto cb) { a.CompleteAttempt(3, false, "nm_01", -4, -1, cb); },
         "POST", e + "/attempts/3/complete", R"({"result":"lose","level_id":"nm_01","tokens":0,"duration_ms":0})",
         std::nullopt},
        {"complete a long run",
         [](auto& a, auto cb) { a.CompleteAttempt(5, true, "nm_02", 1, int64_t{5'000'000'000}, cb); }, "POST",
         e + "/attempts/5/complete", R"({"result":"win","level_id":"nm_02","tokens":1,"duration_ms":5000000000})",
         std::nullopt},
        {"result", [](auto& a, auto cb) { a.GetResult(cb); }, "GET", e + "/result", std::nullopt, std::nullopt},
        {"profile", [](auto& a, auto cb) { a.UpdateProfile({"Ana", "Owl", "Golden"}, cb); }, "PATCH", "/v1/profile",
         R"({"name":"Ana","avatar":"Owl","frame":"Golden"})", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One answer serves all operations: starting an attempt needs a positive seq to succeed,
        // and the others ignore it.
        Script(c.method, c.path, {Ok(R"({"seq":1})")});
        const size_t before = server.Requests().size();
        const Result result = Run([&](auto& api, auto onDone) { c.op(api, onDone); });
        EXPECT_TRUE(result.IsOk()) << DizivUdedaruveLbErrorName(result.Error);
        const auto requests = server.Requests();
        ASSERT_EQ(requests.size(), before + 1);
        const auto& sent = requests.back();
        EXPECT_EQ(sent.method, c.method);
        // The target is what stood on the request line, so a query added to the path would fail
        // the comparison.
        EXPECT_EQ(sent.target, c.path);
        EXPECT_EQ(sent.GetHeader("Authorization").value_or(""), "Bearer at-1");
        // Both sides are optional, so the check also fails when a key is sent by an operation that
        // should have none. Only the start of an attempt carries one.
        EXPECT_EQ(sent.GetHeader("Idempotency-Key"), c.idempotencyKey);
        if (c.body) {
            EXPECT_EQ(sent.body, *c.body);
            EXPECT_EQ(sent.GetHeader("Content-Type").value_or(""), "application/json");
        } else {
            EXPECT_EQ(sent.body, "");
            EXPECT_FALSE(sent.GetHeader("Content-Type").has_value());
        }
    }
}

TEST_F(DizivUdedaruveLbApiTest, TheEventIdIsReadForEachRequestAndEscapedAsADataString) {
    Registered("at-1");
    // The event id override is exercised in a development build. TearDown restores the flag.
    platform::Application::SetDevelopmentBuild(true);
    EXPECT_EQ(DizivUdedaruveLbHttpApi::EventId(), DizivUdedaruveService::LbEventId);
    EXPECT_EQ(DizivUdedaruveLbHttpApi::EventPath(), Event());
    // The developer override is stored as the developer tool leaves it; the path never trusts it.
    Store().SetString(DizivUdedaruveDebug::LbEventIdPrefsKey, "nm 2027/é?x=1");
    EXPECT_EQ(DizivUdedaruveLbHttpApi::EventId(), "nm 2027/é?x=1");
    // Each byte outside the plain set is escaped: the space becomes %20 and é becomes its two
    // UTF-8 bytes, %C3%A9. An unescaped slash would add a path segment, and a question mark would
    // turn the rest into a query.
    EXPECT_EQ(DizivUdedaruveLbHttpApi::EventPath(), "/v1/events/nm%202027%2F%C3%A9%3Fx%3D1/nightmare");
    // No reply is scripted for this path and the result is ignored, as only the request that was
    // sent matters here.
    Run([](auto& api, auto onDone) { api.GetBoard(onDone); });
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].target, "/v1/events/nm%202027%2F%C3%A9%3Fx%3D1/nightmare/leaderboard");
    Store().DeleteKey(DizivUdedaruveDebug::LbEventIdPrefsKey);
}

TEST_F(DizivUdedaruveLbApiTest, AnswersAreReadWithTheirDefaultsAndFailuresKeepTheServiceCode) {
    Registered("at-1", "u-me");
    const std::string e = Event();
    // A full state answer, numbers written as texts included.
    Script("GET", e + "/state",
           {Ok(R"({"status":"active","start_at":"1800000000000","end_at":1800259200000,"server_now":1800000001000.0,)"
               R"("joined":true,"group_id":"g-7","total":42,"rank":3})"),
            Reply(200, "<html><body>maintenance</body></html>", "text/html"), Ok("[1,2]"),
            Ok(R"({"total":"n/a","rank":9999999999,"joined":1})")});
    // Times arrive as a text, an integer and a decimal number, and all three must be read as whole
    // milliseconds.
    Result state = Run([](auto& api, auto onDone) { api.GetState(onDone); });
    ASSERT_TRUE(state.IsOk());
    ASSERT_TRUE(state.State.has_value());
    EXPECT_EQ(state.State->Status, "active");
    EXPECT_EQ(state.State->StartAtMs, 1'800'000'000'000);
    EXPECT_EQ(state.State->EndAtMs, 1'800'259'200'000);
    EXPECT_EQ(state.State->ServerNowMs, 1'800'000'001'000);
    EXPECT_TRUE(state.State->Joined);
    EXPECT_EQ(state.State->Total, 42);
    // Group, total and rank are also copied to the result itself, so callers can read them there
    // without going through the state.
    EXPECT_EQ(state.GroupId, "g-7");
    EXPECT_EQ(state.TotalTokens, 42);
    EXPECT_EQ(state.Rank, 3);
    // An HTML page, a JSON array and unconvertible values: a success with the defaults.
    for (const char* what : {"html", "array", "unconvertible"}) {
        SCOPED_TRACE(what);
        // Each round takes the next reply from the queue scripted above, so the labels have to
        // stay in the order of those replies.
        state = Run([](auto& api, auto onDone) { api.GetState(onDone); });
        ASSERT_TRUE(state.IsOk());
        ASSERT_TRUE(state.State.has_value());
        EXPECT_EQ(state.State->Status, "");
        EXPECT_EQ(state.State->StartAtMs, 0);
        EXPECT_FALSE(state.State->Joined);
        // -1 means that the total is unknown, as 0 is a real total. In the third answer n/a is no
        // number, 9999999999 does not fit into 32 bits and joined is not a boolean, so each falls
        // back to its default.
        EXPECT_EQ(state.State->Total, -1);
        EXPECT_EQ(state.State->Rank, 0);
        EXPECT_EQ(state.TotalTokens, -1);
        EXPECT_EQ(state.Rank, 0);
        EXPECT_EQ(state.GroupId, "");
    }

    const std::string html = "<html>ok</html>";
    Script("GET", e + "/leaderboard", {Reply(200, html, "text/html")});
    const Result board = Run([](auto& api, auto onDone) { api.GetBoard(onDone); });
    ASSERT_TRUE(board.IsOk());
    // A page that is not JSON still counts as a success and gives a board that exists but has no
    // rows.
    EXPECT_TRUE(EmptyBoard(board.Entries));
    EXPECT_EQ(board.Rank, 0);
    EXPECT_EQ(board.TotalTokens, -1);

    // Join reads the board under "leaderboard" and the group beside it; "me" outside the board
    // is not the player's.
    Script("POST", e + "/join",
           {Ok(R"({"group_id":"g-1","me":{"rank":1,"total":9},"leaderboard":{"me":{"rank":4,"total":"17"},)"
               R"("entries":[{"rank":4,"user_id":"u-me","name":"Me","total":17}]}})"),
            Ok(R"({"group_id":"g-2","leaderboard":"none"})")});
    Result joined = Run([](auto& api, auto onDone) { api.Join({"Me", "Owl", "Blue"}, 3, onDone); });
    ASSERT_TRUE(joined.IsOk());
    EXPECT_EQ(joined.GroupId, "g-1");
    // Rank 4 comes from the "me" inside the leaderboard. Reading the outer one would give rank 1
    // and a total of 9.
    EXPECT_EQ(joined.Rank, 4);
    EXPECT_EQ(joined.TotalTokens, 17);
    ASSERT_TRUE(joined.Entries.has_value());
    // The service sent one member, and the client fills the board up to 50 rows with its own
    // rivals.
    ASSERT_EQ(joined.Entries->size(), 50u);
    EXPECT_TRUE((*joined.Entries)[0].IsPlayer);
    joined = Run([](auto& api, auto onDone) { api.Join({"Me", "Owl", "Blue"}, 3, onDone); });
    ASSERT_TRUE(joined.IsOk());
    // The group stands beside the unreadable leaderboard and is kept, while rank, total and rows
    // fall back to their defaults.
    EXPECT_EQ(joined.GroupId, "g-2");
    EXPECT_EQ(joined.Rank, 0);
    EXPECT_EQ(joined.TotalTokens, -1);
    EXPECT_TRUE(EmptyBoard(joined.Entries));

    Script("POST", e + "/attempts/8/complete",
           {Ok(R"({"tokens":30,"total":130,"prev_rank":6,"rank":2})"), Reply(200, "", "text/plain")});
    Result done = Run([](auto& api, auto onDone) { api.CompleteAttempt(8, true, "nm_02", 30, 100, onDone); });
    EXPECT_EQ((std::vector<int32_t>{done.TokensAwarded, done.TotalTokens, done.PrevRank, done.Rank}),
              (std::vector<int32_t>{30, 130, 6, 2}));
    done = Run([](auto& api, auto onDone) { api.CompleteAttempt(8, true, "nm_02", 30, 100, onDone); });
    ASSERT_TRUE(done.IsOk());
    // An empty answer awards 0 tokens but leaves the total at -1, so a caller can tell "not known"
    // from "no tokens" and need not overwrite the total it has.
    EXPECT_EQ((std::vector<int32_t>{done.TokensAwarded, done.TotalTokens, done.PrevRank, done.Rank}),
              (std::vector<int32_t>{0, -1, 0, 0}));

    Script("GET", e + "/result",
           {Ok(R"({"final_rank":2,"total":130,"rank_tier":"r2","entries":[{"rank":2,"user_id":"u-me","total":130}]})"),
            Ok(R"({"rank_tier":null,"entries":{}})")});
    Result final = Run([](auto& api, auto onDone) { api.GetResult(onDone); });
    ASSERT_TRUE(final.IsOk());
    // The answer has only final_rank. It fills both FinalRank and Rank, so code that reads the
    // general rank works on final results as well.
    EXPECT_EQ(final.FinalRank, 2);
    EXPECT_EQ(final.Rank, 2);
    EXPECT_EQ(final.TotalTokens, 130);
    EXPECT_EQ(final.RankTier, "r2");
    ASSERT_TRUE(final.Entries.has_value());
    EXPECT_EQ(final.Entries->size(), 50u);
    final = Run([](auto& api, auto onDone) { api.GetResult(onDone); });
    ASSERT_TRUE(final.IsOk());
    // A null tier and entries that are an object and not an array do not fail the result. Each
    // member falls back to its own default.
    EXPECT_EQ(final.FinalRank, 0);
    EXPECT_EQ(final.TotalTokens, -1);
    EXPECT_EQ(final.RankTier, "");
    EXPECT_TRUE(EmptyBoard(final.Entries));

    // Failures: the classification with the answer's code; a failed result carries nothing else.
    struct Failure {
        platform::LoopbackReply reply;
        Error error;
        std::optional<std::string> code;
    };
    // 404, 409 and 429 have classes of their own when they carry these codes, and the 400 falls
    // under Rejected. The 502 page is no JSON, so the status alone decides and no code is kept.
    const Failure failures[] = {
        {Code(404, "NOT_JOINED"), Error::NotJoined, "NOT_JOINED"},
        {Code(409, "EVENT_NOT_ACTIVE"), Error::EventNotActive, "EVENT_NOT_ACTIVE"},
        {Code(429, "RATE_LIMITED"), Error::RateLimited, "RATE_LIMITED"},
        {Reply(502, "<html>bad gateway</html>", "text/html"), Error::Server, std::nullopt},
        {Code(400, "INVALID_TOKENS"), Error::Rejected, "INVALID_TOKENS"},
    };
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.reply.status);
        Script("GET", e + "/leaderboard", {f.reply});
        const Result failed = Run([](auto& api, auto onDone) { api.GetBoard(onDone); });
        EXPECT_EQ(failed.Error, f.error);
        EXPECT_EQ(failed.Code, f.code);
        // A failed read has no board, so it cannot be taken for an empty board and clear the rows
        // already shown.
        EXPECT_FALSE(failed.Entries.has_value());
        EXPECT_EQ(failed.TotalTokens, -1);
    }
    Script("PATCH", "/v1/profile", {Code(422, "INVALID_PROFILE"), Reply(204, "")});
    EXPECT_EQ(Run([](auto& api, auto onDone) { api.UpdateProfile({"A", "Owl", "Blue"}, onDone); }).Code,
              "INVALID_PROFILE");
    // 204 has no body by definition and is still a success, since a profile update has nothing to
    // read back.
    EXPECT_TRUE(Run([](auto& api, auto onDone) { api.UpdateProfile({"A", "Owl", "Blue"}, onDone); }).IsOk());
}

TEST_F(DizivUdedaruveLbApiTest, AStartAnswerWithoutAPositiveSeqIsAServerFault) {
    Registered("at-1");
    struct Case {
        platform::LoopbackReply reply;
        int32_t seq;  // 0: INVALID_RESPONSE
    };
    // Numbers written as texts are accepted. 4294967297 is 2^32 + 1 and would become 1 if it were
    // cut to 32 bits, so the range has to be checked before the conversion.
    const Case cases[] = {
        {Ok(R"({"seq":3})"), 3},
        {Ok(R"({"seq":"7"})"), 7},
        {Ok(R"({"seq":1})"), 1},
        {Ok(R"({"seq":0})"), 0},
        {Ok(R"({"seq":-2})"), 0},
        {Ok(R"({})"), 0},
        {Ok(R"({"seq":null})"), 0},
        {Ok(R"({"seq":"soon"})"), 0},
        {Ok(R"({"seq":4294967297})"), 0},
        {Reply(200, "<html></html>", "text/html"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply.body);
        Script("POST", Event() + "/attempts", {c.reply});
        const Result result = Run([](auto& api, auto onDone) { api.StartAttempt("nm_01", "key", onDone); });
        if (c.seq > 0) {
            EXPECT_TRUE(result.IsOk());
            EXPECT_EQ(result.Seq, c.seq);
        } else {
            // The HTTP status was 200, yet the result is a failure: the seq is part of the path
            // that completes the attempt, so a run without one could never be reported.
            EXPECT_EQ(result.Error, Error::Server);
            EXPECT_EQ(result.Code, "INVALID_RESPONSE");
            EXPECT_EQ(result.Seq, 0);
        }
    }
}

// ---- Board rows.

class DizivUdedaruveLbEntriesTest : public LbEngineTest {
  protected:
    std::vector<Entry> Parse(const std::string& json) {
        const auto doc = platform::TryParseJson(json);
        EXPECT_TRUE(doc.has_value()) << json;
        // The parsed document lives until this function returns, and the rows are returned by
        // value. Text that cannot be parsed fails the expectation and is passed on as null, which
        // gives an empty board.
        return DizivUdedaruveLbHttpApi::ParseEntries(doc ? &*doc : nullptr);
    }
    // Returns a pointer into the caller's vector, valid only as long as that vector is. Null means
    // that no row has the name.
    static const Entry* Named(const std::vector<Entry>& rows, const std::string& name) {
        for (const Entry& row : rows)
            if (row.Name == name) return &row;
        return nullptr;
    }
};

TEST_F(DizivUdedaruveLbEntriesTest, EachServiceRowIsReadNormalisedAndRecognisedByUserId) {
    // The stored user id is what each row is compared with, so it has to be in place before the
    // first parse.
    Registered("at-1", "u-me");
    struct Case {
        const char* entry;  // the members beside "name":"X"
        const char* avatar;
        const char* frame;
        int32_t tokens;
        bool isPlayer;
        const char* userId;
    };
    // Avatar and frame must match a known name exactly, so another case or an added space gives
    // Default. Numbers are accepted as text or number within their range: frame 13 is kept and 14
    // is not. Totals lose their fraction towards zero, 12.9 to 12 and -3.7 to -3, and 1e12 is
    // beyond 32 bits and gives 0.
    const Case cases[] = {
        {R"("avatar":"Owl","frame":"Golden","total":5)", "Owl", "Golden", 5, false, ""},
        {R"("avatar":"owl","frame":"golden")", "Default", "Default", 0, false, ""},
        {R"("avatar":"","frame":"")", "Default", "Default", 0, false, ""},
        {R"("avatar":"Dragon","frame":"Plain")", "Default", "Default", 0, false, ""},
        {R"("avatar":" Owl","frame":"Golden ")", "Default", "Default", 0, false, ""},
        {R"("avatar":"6","frame":"9")", "6", "9", 0, false, ""},
        {R"("avatar":6,"frame":13)", "6", "13", 0, false, ""},
        {R"("avatar":"99","frame":"14")", "Default", "Default", 0, false, ""},
        {R"("avatar":null,"frame":true)", "Default", "Default", 0, false, ""},
        {R"("total":12.9)", "Default", "Default", 12, false, ""},
        {R"("total":-3.7)", "Default", "Default", -3, false, ""},
        {R"("total":"40")", "Default", "Default", 40, false, ""},
        {R"("total":"many")", "Default", "Default", 0, false, ""},
        {R"("total":1e12)", "Default", "Default", 0, false, ""},
        {R"("user_id":"u-me","total":3)", "Default", "Default", 3, true, "u-me"},
        {R"("user_id":"U-ME")", "Default", "Default", 0, false, "U-ME"},
        {R"("user_id":"u-other")", "Default", "Default", 0, false, "u-other"},
        {R"("user_id":null)", "Default", "Default", 0, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        const auto rows = Parse(std::string(R"([{"rank":1,"name":"X",)") + c.entry + "}]");
        ASSERT_EQ(rows.size(), 50u) << "one real member and 49 rivals";
        // The row is looked up by name because its place varies: with tokens it leads the rivals,
        // without tokens it stands below them.
        const Entry* row = Named(rows, "X");
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->Avatar, c.avatar);
        EXPECT_EQ(row->Frame, c.frame);
        EXPECT_EQ(row->Tokens, c.tokens);
        EXPECT_EQ(row->IsPlayer, c.isPlayer);
        EXPECT_EQ(row->UserId, c.userId);
        EXPECT_FALSE(row->IsBot);
        // Counted over the whole board, so a rival marked as the player by mistake would be found
        // too.
        int players = 0;
        for (const Entry& r : rows) players += r.IsPlayer;
        EXPECT_EQ(players, c.isPlayer ? 1 : 0);
    }
}

TEST_F(DizivUdedaruveLbEntriesTest, ServiceBotsAndNonObjectsAreDroppedAndRealMembersKeepTheServiceOrder) {
    Registered("at-1", "u-me");
    // Real members in rank order above the rivals, whatever order the array has; the service's own
    // bots never show, even one carrying the player's user id.
    auto rows = Parse(R"([{"rank":3,"name":"C","user_id":"u-3","total":5},7,"row",null,[],)"
                      R"({"rank":1,"name":"A","user_id":"u-1","total":9},)"
                      R"({"rank":2,"name":"SvcBot","user_id":"u-me","total":8,"is_bot":true},)"
                      R"({"rank":2,"name":"B","user_id":"u-me","total":6,"is_bot":false},)"
                      R"({"rank":9,"name":"Zero","user_id":"u-9","total":0}])");
    // Of the nine elements four are no objects and one is a service bot. The four members left are
    // joined by 46 rivals to make 50 rows.
    ASSERT_EQ(rows.size(), 50u);
    EXPECT_EQ(rows[0].Name, "A");
    EXPECT_EQ(rows[1].Name, "B");
    // B is the player's only row. The bot with the same user id is dropped before it could be
    // recognised.
    EXPECT_TRUE(rows[1].IsPlayer);
    EXPECT_EQ(rows[2].Name, "C");
    EXPECT_EQ(rows.back().Name, "Zero") << "a member without tokens sits below the rivals";
    EXPECT_EQ(Named(rows, "SvcBot"), nullptr);
    for (size_t i = 0; i < rows.size(); ++i) {
        // Ranks are given anew by position and the service's numbers are used only for the order.
        // Zero arrives with rank 9 and ends at 50.
        EXPECT_EQ(rows[i].Rank, static_cast<int32_t>(i) + 1);
        // The rivals added by the client are not marked as bots either, so the flag cannot be used
        // to pick them out of the board.
        EXPECT_FALSE(rows[i].IsBot);
    }
    // The rivals are those the current event id seeds.
    const std::vector<std::string> real = {"C", "A", "B", "Zero"};
    // The same event id, count and real names give the same rivals again, which makes this second
    // call comparable with the board. Changing any of the three may change the rivals.
    const auto rivals = DizivUdedaruveBots::Generate(DizivUdedaruveService::CurrentLbEventId(), 46, &real);
    ASSERT_EQ(rivals.size(), 46u);
    // Three members with tokens take rows 0 to 2, so the rivals fill rows 3 to 48 in their
    // generated order and Zero takes row 49.
    EXPECT_EQ(rows[3].Name, rivals[0].Name);
    EXPECT_EQ(rows[48].Name, rivals[45].Name);

    // Only the service's bots, no array, an empty array: an empty board.
    EXPECT_TRUE(Parse(R"([{"rank":1,"name":"Bot","is_bot":true}])").empty());
    // The parser expects the array itself. Handed the object around it, it gives an empty board
    // and does not look inside.
    EXPECT_TRUE(Parse(R"({"entries":[]})").empty());
    EXPECT_TRUE(Parse("[]").empty());
    // Null stands for an answer without entries and is read like an empty array. No rivals are
    // added when there is no real member.
    EXPECT_TRUE(DizivUdedaruveLbHttpApi::ParseEntries(nullptr).empty());
}

TEST_F(DizivUdedaruveLbEntriesTest, BeforeTheFirstTokenExchangeNoRowIsThePlayers) {
    // No user id stored: even a row with an empty user id is not the player's.
    const auto rows = Parse(R"([{"rank":1,"name":"A","user_id":"","total":4},{"rank":2,"name":"B","total":2}])");
    ASSERT_EQ(rows.size(), 50u);
    // An unset user id and the empty one of row A are equal as texts, so a plain comparison would
    // mark A as the player. The player's id has to be known before any row can match.
    for (const Entry& row : rows) EXPECT_FALSE(row.IsPlayer) << row.Name;
}

// ---- The whole run against the service model.

class DizivUdedaruveLbApiModelTest : public LbEngineTest {
  protected:
    void SetUp() override {
        LbEngineTest::SetUp();
        // The model's time starts at the device time but is a value of its own, so a test can move
        // the service's clock without moving the client's.
        now = NowMs();
        platform::LeaderboardServerConfig config;
        config.apiKey = kApiKey;
        config.eventId = DizivUdedaruveService::LbEventId;
        config.eventStartMs = now - 1000;
        // The event began a second ago and ends in three days. The end is kept in a member so that
        // the state answer can be compared with it.
        config.eventEndMs = end = now + 3 * 24 * 3600 * 1000LL;
        // The model asks for the time on the loopback server's threads while the test may change
        // it, which is why now is atomic.
        config.clock = [this] { return now.load(); };
        model = std::make_unique<platform::LeaderboardServer>(config);
        const auto forward = [this](const platform::LoopbackRequest& in, platform::LoopbackReply& out) {
            platform::HttpRequest request;
            request.method = in.method;
            request.url = "http://127.0.0.1" + in.target;
            request.headers = in.headers;
            request.body = in.body;
            // The model works on plain request and response objects. This handler carries each one
            // over from the socket, so the client goes through its real network path.
            const auto outcome = model->Handle(request);
            out.status = outcome.response.status;
            out.body = outcome.response.body;
            out.contentType = "application/json";
            // The content type is already set on the reply and the length follows from the body.
            // Copying these two headers as well would send them twice.
            for (const auto& [name, value] : outcome.response.headers)
                if (name != "Content-Type" && name != "Content-Length") out.headers.emplace_back(name, value);
        };
        const std::string e = Event();
        // Routes are matched by their exact path, so completion is reachable only for attempt 1. A
        // run that starts a second attempt needs another entry here.
        for (const auto& [method, path] : std::vector<std::pair<std::string, std::string>>{
                 {"POST", "/v1/auth/token"}, {"POST", kRefreshPath}, {"GET", e + "/state"}, {"POST", e + "/join"},
                 {"GET", e + "/leaderboard"}, {"POST", e + "/attempts"}, {"POST", e + "/attempts/1/complete"},
                 {"GET", e + "/result"}, {"PATCH", "/v1/profile"}})
            loopback.On(method, path, forward);
        NetSettings::SetLeaderboardBaseUrl(loopback.Url("/"));
    }
    static const Entry* Player(const std::optional<std::vector<Entry>>& rows) {
        // A result without a board and a board without the player both give null, so callers check
        // the pointer before they use the row. It points into the result that was passed in.
        if (!rows) return nullptr;
        for (const Entry& row : *rows)
            if (row.IsPlayer) return &row;
        return nullptr;
    }

    std::atomic<int64_t> now{0};
    int64_t end = 0;
    std::unique_ptr<platform::LeaderboardServer> model;
    platform::LoopbackServer loopback;
};

// Follows one player through state, join, attempt, board, profile and result. The steps build on
// each other: later totals, ranks and request counts hold only if the earlier steps ran in this
// order.
TEST_F(DizivUdedaruveLbApiModelTest, AWholeEventRunFromTheFirstTokenToTheFinalResult) {
    // No token is stored yet, so the client has to register first and sends the state request
    // after it, all within this one call.
    const Result before = Run([](auto& api, auto onDone) { api.GetState(onDone); });
    ASSERT_TRUE(before.IsOk()) << DizivUdedaruveLbErrorName(before.Error) << " " << before.Code.value_or("");
    ASSERT_TRUE(before.State.has_value());
    EXPECT_FALSE(before.State->Joined);
    EXPECT_EQ(before.State->EndAtMs, end);
    EXPECT_FALSE(Auth::UserId().empty()) << "the first call registered the installation";
    EXPECT_EQ(model->RequestCount(platform::LeaderboardServer::kTokenRoute), 1);

    const Result joined = Run([](auto& api, auto onDone) { api.Join({"Ana", "Owl", "Blue"}, 120, onDone); });
    ASSERT_TRUE(joined.IsOk()) << joined.Code.value_or("");
    EXPECT_FALSE(joined.GroupId.empty());
    ASSERT_TRUE(joined.Entries.has_value());
    EXPECT_EQ(joined.Entries->size(), 50u);
    const Entry* me = Player(joined.Entries);
    ASSERT_NE(me, nullptr);
    EXPECT_EQ(me->Name, "Ana");
    EXPECT_EQ(me->Avatar, "Owl");
    EXPECT_EQ(me->Tokens, 0);
    EXPECT_EQ(me->Rank, 50) << "no tokens yet: below every rival";
    // Joining makes the total known: it is 0 here and not the -1 of an answer without one.
    EXPECT_EQ(joined.TotalTokens, 0);

    const Result started = Run([](auto& api, auto onDone) { api.StartAttempt("nm_03", std::string(32, 'a'), onDone); });
    ASSERT_TRUE(started.IsOk());
    // Stops the test when the number differs, because the call below completes attempt 1 by name
    // and only that path is routed.
    ASSERT_EQ(started.Seq, 1);
    const Result completed =
        Run([](auto& api, auto onDone) { api.CompleteAttempt(1, true, "nm_03", 30, 41000, onDone); });
    ASSERT_TRUE(completed.IsOk()) << completed.Code.value_or("");
    EXPECT_EQ(completed.TokensAwarded, 30);
    EXPECT_EQ(completed.TotalTokens, 30);
    // Only a lower bound is checked here. The exact place of the player among the filled-up rows
    // is checked on the board below.
    EXPECT_GE(completed.Rank, 1);

    // The service now refuses the access token: one refresh and the same request again.
    model->Script(platform::LeaderboardServer::kBoardRoute, platform::LeaderboardRouteRule::Status(401, "ACCESS_TOKEN_EXPIRED"));
    const Result board = Run([](auto& api, auto onDone) { api.GetBoard(onDone); });
    ASSERT_TRUE(board.IsOk()) << board.Code.value_or("");
    // The refused request and its repetition make two, with a single refresh between them. The
    // caller sees only the final success.
    EXPECT_EQ(model->RequestCount(platform::LeaderboardServer::kBoardRoute), 2);
    EXPECT_EQ(model->RequestCount(platform::LeaderboardServer::kRefreshRoute), 1);
    EXPECT_EQ(board.TotalTokens, 30);
    me = Player(board.Entries);
    ASSERT_NE(me, nullptr);
    EXPECT_EQ(me->Tokens, 30);
    EXPECT_EQ(me->Rank, 1) << "the only member with tokens leads the rivals";

    EXPECT_TRUE(Run([](auto& api, auto onDone) { api.UpdateProfile({"Ana B", "Bear", "Golden"}, onDone); }).IsOk());
    const Result early = Run([](auto& api, auto onDone) { api.GetResult(onDone); });
    // The result is refused while the event still runs. The code tells this apart from other
    // refusals, so a caller can ask again after the end.
    EXPECT_EQ(early.Error, Error::Rejected);
    EXPECT_EQ(early.Code, "EVENT_NOT_ENDED");

    // Four days are past the three-day window, so the service now gives the result. Only the
    // model's clock moves, and the device clock stays where it was.
    now += 4 * 24 * 3600 * 1000LL;
    const Result final = Run([](auto& api, auto onDone) { api.GetResult(onDone); });
    ASSERT_TRUE(final.IsOk()) << final.Code.value_or("");
    EXPECT_GE(final.FinalRank, 1);
    // The result answer carries one final rank, which the client reports in both members.
    EXPECT_EQ(final.Rank, final.FinalRank);
    EXPECT_EQ(final.TotalTokens, 30);
    EXPECT_EQ(final.RankTier, platform::LeaderboardServer::RankTier(final.FinalRank));
    me = Player(final.Entries);
    ASSERT_NE(me, nullptr);
    // The new name, avatar and frame show that the profile update reached the service: the joined
    // profile was Ana, Owl and Blue.
    EXPECT_EQ(me->Name, "Ana B");
    EXPECT_EQ(me->Avatar, "Bear");
    EXPECT_EQ(me->Frame, "Golden");
    // Refreshing uses another route, so this count stays at 1 even though the access token was
    // replaced during the run.
    EXPECT_EQ(model->RequestCount(platform::LeaderboardServer::kTokenRoute), 1) << "one registration for the run";
}

// ---- The facade.

class DizivUdedaruveLbWaitTest : public ::testing::Test {
  protected:
    void TearDown() override { engine.reset(); }
    platform::RoutineHandle Start(std::function<bool()> isDone, float timeout) {
        // The runner performs the first step of the routine before it returns, so a wait can
        // already be over when the handle is received.
        return DizivUdedaruveLbRunner::Run(DizivUdedaruveLbApi::WaitUntilDone(std::move(isDone), timeout));
    }
    // Created with the fixture, so the engine that steps the routine exists before a test starts
    // one.
    std::unique_ptr<platform::Engine> engine = std::make_unique<platform::Engine>();
};

TEST_F(DizivUdedaruveLbWaitTest, EndsAtTheFirstStepWhenDoneAndOtherwiseWhenTheTimeoutHasPassed) {
    int asked = 0;
    // The predicate is true at the first question, so the wait ends without a frame and the
    // timeout plays no part.
    auto done = Start([&] { return ++asked > 0; }, 5.0f);
    EXPECT_FALSE(done.IsRunning()) << "ended at its first step";
    EXPECT_EQ(asked, 1);

    asked = 0;
    // The predicate counts its calls and is never true, so only the timeout can end this wait.
    auto never = Start([&] { return ++asked < 0; }, 2.0f);
    EXPECT_TRUE(never.IsRunning());
    engine->Tick(1.0);
    engine->Tick(0.99);
    // 1.0 + 0.99 = 1.99 s is still below the limit of 2. The next 0.02 s bring it to 2.01 and end
    // the wait.
    EXPECT_TRUE(never.IsRunning());
    EXPECT_EQ(asked, 3) << "asked at the first step, then once per frame";
    engine->Tick(0.02);
    EXPECT_FALSE(never.IsRunning());

    bool ready = false;
    auto later = Start([&] { return ready; }, 15.0f);
    engine->Tick(0.1);
    EXPECT_TRUE(later.IsRunning());
    // Only 0.1 s of the 15 s have passed. The wait ends in the next frame because the predicate is
    // asked again, not because of the limit.
    ready = true;
    engine->Tick(0.1);
    EXPECT_FALSE(later.IsRunning());

    // A missing predicate and a time-out that is not a number still end: after the default 15 s.
    auto unbounded = Start(nullptr, std::numeric_limits<float>::quiet_NaN());
    // Every comparison with NaN is false, so a limit used unchecked would never be reached. 14.9 s
    // is still within the default of 15, and 15.1 s is past it.
    engine->Tick(14.9);
    EXPECT_TRUE(unbounded.IsRunning());
    engine->Tick(0.2);
    EXPECT_FALSE(unbounded.IsRunning());
}

TEST(DizivUdedaruveLbApiFacade, TheInstalledClientServesUntilUninstalled) {
    // With nothing installed, the facade serves its own HTTP client. The reference is kept to
    // compare the object's identity at the end.
    IDizivUdedaruveLbApi& http = DizivUdedaruveLbApi::Current();
    EXPECT_NE(dynamic_cast<DizivUdedaruveLbHttpApi*>(&http), nullptr);
    DizivUdedaruveLbHttpApi other;
    // The facade refers to this very object and makes no copy, so a client has to stay alive for
    // as long as it is installed.
    DizivUdedaruveLbApi::SetCurrent(&other);
    EXPECT_EQ(&DizivUdedaruveLbApi::Current(), &other);
    // Null uninstalls the client and brings back the default one. It has to happen before other
    // goes out of scope, or the facade would keep a dangling pointer.
    DizivUdedaruveLbApi::SetCurrent(nullptr);
    EXPECT_EQ(&DizivUdedaruveLbApi::Current(), &http) << "the same HTTP client for the run";

}

}  // namespace
