// The leaderboard service model: its protocol flows, its state on disk and its script.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "../ServiceTestSupport.h"
#include "platform/engine/Debug.h"
#include "platform/json/Json.h"
#include "platform/net/Http.h"
#include "platform/net/InProcessHttp.h"
#include "platform/services/leaderboard/LeaderboardServer.h"
#include "support/LoopbackServer.h"

using namespace platform;

namespace {

constexpr const char* kApiKey = "tg_lb__AbCdEfGhIjKlMnOpQrStUvWxYz0123456789-_AbCdEf";
constexpr int64_t kStart = 1'800'000'000'000;
// Event times, the clock and token lifetimes are all in milliseconds, so a day is 86,400,000 and
// the token lifetime of one hour is 3,600,000.
constexpr int64_t kDay = 24 * 60 * 60 * 1000;
constexpr int64_t kTtl = 60 * 60 * 1000;
// The event id in Config is "nm 2027"; in a path its space must be written as %20.
const std::string kEvent = "/v1/events/nm%202027/nightmare";

// code stays empty when the body holds no error object, so comparing it with a code also proves
// that the request was refused. raw keeps the body as sent, for tests that compare whole answers.
struct Answer {
    int status = 0;
    std::string code;
    OrderedJson json;
    HttpResponse raw;
};

struct Session {
    std::string access, refresh, userId;
};

class LeaderboardServerTest : public test::ServiceTest {
  protected:
    // Every server made by Config reads its time from here, so a test moves the clock by assigning
    // to it. It starts one second into the event.
    int64_t now = kStart + 1000;
    // Read only when Config runs: a test that needs longer-lived tokens sets it first and then
    // builds the server again.
    int64_t ttl = kTtl;

    LeaderboardServerConfig Config(std::filesystem::path dataDir = {}, uint64_t seed = 7) {
        LeaderboardServerConfig config;
        config.apiKey = kApiKey;
        config.eventId = "nm 2027";
        config.eventStartMs = kStart;
        config.eventEndMs = kStart + 3 * kDay;
        config.seed = seed;
        config.accessTtlMs = ttl;
        // Levels without an entry of their own allow at most 60 tokens per attempt; nm_07 allows
        // 500.
        config.defaultTokenCeiling = 60;
        config.tokenCeilings = {{"nm_07", 500}};
        // The lambda reads now at each call instead of copying it, so servers that are already
        // running follow the test's clock. It holds the fixture, which must outlive them.
        config.clock = [this] { return now; };
        config.dataDirectory = std::move(dataDir);
        return config;
    }

    // Members are initialised in the order of declaration, so now and ttl, declared above, already
    // have their values when Config reads them.
    std::unique_ptr<LeaderboardServer> server = std::make_unique<LeaderboardServer>(Config());

    // Accepts any body: text that is not JSON leaves json null and code empty, and the status can
    // still be checked.
    static Answer Read(const HttpResponse& response) {
        Answer a;
        a.raw = response;
        a.status = response.status;
        if (auto json = TryParseOrderedJson(response.body)) {
            a.json = *json;
            if (a.json.is_object() && a.json.contains("error"))
                a.code = TryGetString(a.json["error"], "code").value_or("");
        }
        return a;
    }

    // Hands the request straight to Handle, with no network or waiting. A null body leaves the
    // request body empty, and on directs the call to a server other than the fixture's.
    Answer Call(const std::string& method, const std::string& path, const OrderedJson& body = nullptr,
                HttpHeaders headers = {}, LeaderboardServer* on = nullptr) {
        HttpRequest request;
        request.method = method;
        request.url = std::string(LeaderboardServer::kDefaultOrigin) + path;
        request.headers = std::move(headers);
        if (!body.is_null()) request.body = CompactText(body);
        return Read((on ? on : server.get())->Handle(request).response);
    }

    static OrderedJson ExchangeBody(const std::string& installation) {
        return {{"installation_id", installation}, {"platform", "android"}, {"app_version", "1.4.2"}};
    }

    Answer Exchange(const std::string& installation, HttpHeaders extra = {}, LeaderboardServer* on = nullptr) {
        extra.emplace_back("X-Api-Key", kApiKey);
        return Call("POST", "/v1/auth/token", ExchangeBody(installation), std::move(extra), on);
    }

    // Uses EXPECT because gtest's fatal assertions work only in functions returning void; after a
    // failed exchange the session holds empty strings and later calls fail as well.
    Session Register(const std::string& installation) {
        const Answer a = Exchange(installation);
        EXPECT_EQ(a.status, 200) << a.raw.body;
        return {a.json.value("access_token", ""), a.json.value("refresh_token", ""), a.json.value("user_id", "")};
    }

    // Only the access token of the session is used, so a test may build a Session with the other
    // two fields empty.
    Answer Authed(const Session& s, const std::string& method, const std::string& path,
                  const OrderedJson& body = nullptr, HttpHeaders extra = {}, LeaderboardServer* on = nullptr) {
        extra.emplace_back("Authorization", "Bearer " + s.access);
        return Call(method, path, body, std::move(extra), on);
    }

    Answer Join(const Session& s, const std::string& name = "Ana") {
        return Authed(s, "POST", kEvent + "/join",
                      {{"level", 120}, {"profile", {{"name", name}, {"avatar", "Owl"}, {"frame", "Blue"}}}});
    }

    // The caller chooses the idempotency key: the same key asks for the same attempt again, a new
    // key for a new attempt.
    Answer Start(const Session& s, const std::string& key, const std::string& level = "nm_03") {
        return Authed(s, "POST", kEvent + "/attempts", {{"level_id", level}}, {{"Idempotency-Key", key}});
    }

    // seq is the number a start returned, and level must be the one that start named; both the
    // path and the body take part in the checks.
    Answer Complete(const Session& s, int64_t seq, int tokens, const std::string& level = "nm_03",
                    const std::string& result = "win") {
        return Authed(s, "POST", kEvent + "/attempts/" + std::to_string(seq) + "/complete",
                      {{"result", result}, {"level_id", level}, {"tokens", tokens}, {"duration_ms", 41000}});
    }
};

// An installation can register once. Only a request that repeats both the key and the body of the
// first gets a second successful answer, so a client that lost the answer can recover its tokens.
TEST_F(LeaderboardServerTest, AnInstallationExchangesOnceAndARepeatedKeyRepeatsTheFirstAnswer) {
    const Answer first = Exchange("uid-1");
    ASSERT_EQ(first.status, 200);
    // Exactly the four members checked below; a further one would fail here.
    EXPECT_EQ(first.json.size(), 4u);
    EXPECT_FALSE(first.json.value("access_token", "").empty());
    EXPECT_FALSE(first.json.value("refresh_token", "").empty());
    EXPECT_EQ(first.json.value("user_id", ""), server->UserIdOf("uid-1"));
    EXPECT_EQ(first.json.value("access_expires_at", int64_t{0}), now + kTtl);
    EXPECT_TRUE(first.raw.GetHeader("x-request-id").has_value());
    EXPECT_EQ(Exchange("uid-1").code, "INSTALLATION_ALREADY_REGISTERED");
    EXPECT_EQ(Exchange("uid-1").status, 409);

    // A lost answer: the re-send carries the key of the first try and gets its answer again.
    const Answer keyed = Exchange("uid-2", {{"Idempotency-Key", "k-uid-2"}});
    ASSERT_EQ(keyed.status, 200);
    const Answer again = Exchange("uid-2", {{"Idempotency-Key", "k-uid-2"}});
    EXPECT_EQ(again.status, 200);
    // The whole body is compared, tokens and expiry included, so issuing new tokens for the repeat
    // would not pass.
    EXPECT_EQ(again.raw.body, keyed.raw.body);
    EXPECT_EQ(Exchange("uid-2", {{"Idempotency-Key", "k-other"}}).code, "INSTALLATION_ALREADY_REGISTERED");
    // The key of one request cannot fetch the answer of another.
    EXPECT_EQ(Exchange("uid-3", {{"Idempotency-Key", "k-uid-2"}}).status, 422);
    EXPECT_FALSE(server->UserIdOf("uid-3").has_value());

    // The key is checked before anything else.
    EXPECT_EQ(Call("POST", "/v1/auth/token", ExchangeBody("uid-4")).code, "INVALID_API_KEY");
    EXPECT_EQ(Call("POST", "/v1/auth/token", ExchangeBody("uid-4"), {{"X-Api-Key", "tg_lb__wrong"}}).status, 401);
    // The API key is right here, so the missing installation_id is what gets the request refused.
    EXPECT_EQ(Call("POST", "/v1/auth/token", OrderedJson{{"platform", "android"}}, {{"X-Api-Key", kApiKey}}).code,
              "INVALID_REQUEST");
    EXPECT_FALSE(server->UserIdOf("uid-4").has_value());
}

TEST_F(LeaderboardServerTest, RefreshTokensRotateAndAReusedOneIsRefused) {
    const Session s = Register("uid-1");
    const auto refresh = [&](const std::string& token, HttpHeaders headers = {}) {
        return Call("POST", "/v1/auth/refresh", OrderedJson{{"refresh_token", token}}, std::move(headers));
    };
    // Moving the clock makes the new expiry differ from the first one, so an expiry carried over
    // from the exchange would be noticed.
    now += 1000;
    const Answer rotated = refresh(s.refresh);
    ASSERT_EQ(rotated.status, 200);
    EXPECT_FALSE(rotated.json.contains("user_id"));
    const std::string next = rotated.json.value("refresh_token", "");
    EXPECT_NE(next, s.refresh);
    EXPECT_NE(rotated.json.value("access_token", ""), s.access);
    EXPECT_EQ(rotated.json.value("access_expires_at", int64_t{0}), now + kTtl);

    // The spent token is told apart from one never issued. Its reuse does not withdraw the token
    // that replaced it: next is still accepted below.
    EXPECT_EQ(refresh(s.refresh).code, "REFRESH_TOKEN_REUSED");
    EXPECT_EQ(refresh("rt_never-issued").code, "INVALID_REFRESH_TOKEN");
    EXPECT_EQ(refresh(s.refresh).status, 401);

    // A refresh whose answer was lost, re-sent with its key, gets the same tokens instead of a reuse refusal.
    const Answer keyed = refresh(next, {{"Idempotency-Key", "r-1"}});
    ASSERT_EQ(keyed.status, 200);
    EXPECT_EQ(refresh(next, {{"Idempotency-Key", "r-1"}}).raw.body, keyed.raw.body);
    EXPECT_EQ(refresh(next, {{"Idempotency-Key", "r-2"}}).code, "REFRESH_TOKEN_REUSED");

    // A revoked installation can neither refresh nor use its access tokens.
    const std::string latest = keyed.json.value("refresh_token", "");
    // latest has not been spent, so the refusal that follows comes from the revocation and not
    // from reuse.
    server->RevokeInstallation("uid-1");
    EXPECT_EQ(refresh(latest).code, "INSTALLATION_REVOKED");
    EXPECT_EQ(Authed({keyed.json.value("access_token", ""), "", ""}, "GET", kEvent + "/state").code,
              "INVALID_ACCESS_TOKEN");
}

TEST_F(LeaderboardServerTest, AccessTokensAreCheckedOnEveryAuthenticatedRoute) {
    const Session s = Register("uid-1");
    struct Case {
        const char* method;
        std::string path;
    };
    const Case routes[] = {{"GET", kEvent + "/state"},       {"POST", kEvent + "/join"},
                           {"GET", kEvent + "/leaderboard"}, {"POST", kEvent + "/attempts"},
                           {"POST", kEvent + "/attempts/1/complete"}, {"GET", kEvent + "/result"},
                           {"PATCH", "/v1/profile"}};
    for (const Case& c : routes) {
        SCOPED_TRACE(c.path);
        // The bodies are empty objects without the fields these routes need, so a token error in
        // the answer shows that the token is looked at before the body.
        const OrderedJson body = std::string(c.method) == "GET" ? OrderedJson() : OrderedJson::object();
        EXPECT_EQ(Call(c.method, c.path, body).code, "MISSING_ACCESS_TOKEN");
        EXPECT_EQ(Call(c.method, c.path, body, {{"Authorization", "Bearer "}}).code, "MISSING_ACCESS_TOKEN");
        // A token sent without the "Bearer " prefix counts as missing, not as invalid.
        EXPECT_EQ(Call(c.method, c.path, body, {{"Authorization", s.access}}).code, "MISSING_ACCESS_TOKEN");
        EXPECT_EQ(Call(c.method, c.path, body, {{"Authorization", "Bearer at_forged"}}).code, "INVALID_ACCESS_TOKEN");
        EXPECT_EQ(Call(c.method, c.path, body, {{"Authorization", "Bearer at_forged"}}).status, 401);
    }
    // Good until the stored expiry, expired from that millisecond on.
    now = kStart + 1000 + kTtl - 1;
    EXPECT_EQ(Authed(s, "GET", kEvent + "/state").status, 200);
    now += 1;
    const Answer expired = Authed(s, "GET", kEvent + "/state");
    EXPECT_EQ(expired.status, 401);
    EXPECT_EQ(expired.code, "ACCESS_TOKEN_EXPIRED");
}

TEST_F(LeaderboardServerTest, JoiningPlacesThePlayerInAGroupFilledWithSimulatedMembers) {
    const Session ana = Register("uid-ana");
    const Answer before = Authed(ana, "GET", kEvent + "/state");
    ASSERT_EQ(before.status, 200);
    EXPECT_EQ(before.json.value("status", ""), "active");
    EXPECT_EQ(before.json.value("start_at", int64_t{0}), kStart);
    EXPECT_EQ(before.json.value("end_at", int64_t{0}), kStart + 3 * kDay);
    EXPECT_EQ(before.json.value("server_now", int64_t{0}), now);
    // The fallback is the wrong value on purpose: if the member were missing, the check would fail
    // instead of passing by default. Other reads in these tests pick their fallbacks the same way.
    EXPECT_FALSE(before.json.value("joined", true));
    EXPECT_EQ(Authed(ana, "GET", kEvent + "/leaderboard").code, "NOT_JOINED");
    EXPECT_EQ(Start(ana, "k1").code, "NOT_JOINED");
    EXPECT_EQ(Authed(ana, "GET", "/v1/events/other/nightmare/state").code, "EVENT_NOT_FOUND");

    const Answer joined = Join(ana);
    ASSERT_EQ(joined.status, 200) << joined.raw.body;
    const std::string group = joined.json.value("group_id", "");
    EXPECT_FALSE(group.empty());
    const OrderedJson& board = joined.json["leaderboard"];
    // A group shows 50 seats: Ana and 49 simulated members.
    ASSERT_EQ(board["entries"].size(), 50u);
    int bots = 0;
    int lastRank = 0;
    for (const auto& e : board["entries"]) {
        // Entries come in rank order with the ranks 1 to 50 and no gaps, so members with equal
        // totals still get different ranks.
        EXPECT_EQ(e.value("rank", 0), ++lastRank);
        if (e.value("is_bot", false)) {
            ++bots;
            EXPECT_TRUE(e["user_id"].is_null());
            EXPECT_FALSE(e.value("name", "").empty());
        } else {
            EXPECT_EQ(e.value("user_id", ""), ana.userId);
            EXPECT_EQ(e.value("name", ""), "Ana");
            EXPECT_EQ(e.value("avatar", ""), "Owl");
            // The two fallbacks differ, 0 and -1, so the ranks cannot agree merely because both
            // are missing.
            EXPECT_EQ(board["me"].value("rank", 0), e.value("rank", -1));
        }
    }
    EXPECT_EQ(bots, 49);
    EXPECT_EQ(board["me"].value("total", -1), 0);

    // Another player lands in the same group, taking a simulated member's seat; joining twice keeps the group.
    const Session ben = Register("uid-ben");
    EXPECT_EQ(Join(ben, "Ben").json.value("group_id", ""), group);
    EXPECT_EQ(Join(ana).json.value("group_id", ""), group);
    const Answer state = Authed(ana, "GET", kEvent + "/state");
    EXPECT_TRUE(state.json.value("joined", false));
    EXPECT_EQ(state.json.value("group_id", ""), group);
    const Answer later = Authed(ben, "GET", kEvent + "/leaderboard");
    // The board keeps its 50 entries after the second join, and with two players among them 48
    // simulated members are left.
    EXPECT_EQ(later.json["entries"].size(), 50u);
    int players = 0;
    // A missing flag counts as simulated here, so an entry without one cannot raise the number of
    // players.
    for (const auto& e : later.json["entries"]) players += e.value("is_bot", true) ? 0 : 1;
    EXPECT_EQ(players, 2);
}

TEST_F(LeaderboardServerTest, SimulatedMembersScoreOverTheClockDeterministicallyFromTheSeed) {
    // Thirty days outlast the longest jump below, to day nine, so no board request is refused for
    // an expired token.
    ttl = 30 * kDay;  // the clock runs on for days
    server = std::make_unique<LeaderboardServer>(Config());
    // Collects only the simulated members' totals and sorts them, so two boards compare equal
    // whenever the scores agree, whatever the order of the entries.
    auto totals = [&](LeaderboardServer& on, const Session& s) {
        std::vector<int64_t> out;
        const Answer board = Authed(s, "GET", kEvent + "/leaderboard", nullptr, {}, &on);
        EXPECT_EQ(board.status, 200) << board.raw.body;
        for (const auto& e : board.json.value("entries", OrderedJson::array()))
            if (e.value("is_bot", false)) out.push_back(e.value("total", int64_t{0}));
        std::sort(out.begin(), out.end());
        return out;
    };
    const Session s = Register("uid-1");
    Join(s);
    const auto early = totals(*server, s);
    // The sums compare one second into the event with a full day into it, on the same board and
    // with no request in between.
    now = kStart + kDay;
    const auto day = totals(*server, s);
    int64_t earlySum = 0, daySum = 0;
    for (int64_t t : early) earlySum += t;
    for (int64_t t : day) daySum += t;
    EXPECT_EQ(earlySum, 0) << "nobody has scored a second into the event";
    EXPECT_GT(daySum, 0);
    // Past the end the board stands still.
    now = kStart + 3 * kDay + 1;
    const auto atEnd = totals(*server, s);
    // Six more days pass after the end without a change, so the scores depend on the event's
    // window and not just on the clock.
    now = kStart + 9 * kDay;
    EXPECT_EQ(totals(*server, s), atEnd);

    // The same seed gives the same members with the same scores; another seed others.
    now = kStart + 1000;
    LeaderboardServer same(Config({}, 7));
    LeaderboardServer other(Config({}, 8));
    const auto joinOn = [&](LeaderboardServer& on) {
        const Session x{Exchange("uid-1", {}, &on).json.value("access_token", ""), "", ""};
        EXPECT_EQ(Authed(x, "POST", kEvent + "/join",
                         {{"level", 1}, {"profile", {{"name", "A"}, {"avatar", ""}, {"frame", ""}}}}, {}, &on)
                      .status,
                  200);
        return x;
    };
    const Session onSame = joinOn(same);
    const Session onOther = joinOn(other);
    now = kStart + kDay;
    // This server was asked for its board only once, while the first was also asked a second into
    // the event; the equal totals show that reading a board does not move the scores. The player's
    // name and level differ too and have no effect.
    EXPECT_EQ(totals(same, onSame), day);
    EXPECT_NE(totals(other, onOther), day);
}

TEST_F(LeaderboardServerTest, AttemptStartsAreIdempotentAndTheServiceDecidesTheScore) {
    ttl = 30 * kDay;  // the clock runs on for days
    server = std::make_unique<LeaderboardServer>(Config());
    const Session s = Register("uid-1");
    ASSERT_EQ(Join(s).status, 200);
    // The first start gets seq 1, its repeat gets 1 again, and a new key gets 2. Sending a known
    // key with another level is refused with 422 instead of being answered from the first.
    const Answer first = Start(s, "0123456789abcdef0123456789abcdef");
    ASSERT_EQ(first.status, 200);
    EXPECT_EQ(first.json.value("seq", 0), 1);
    EXPECT_EQ(Start(s, "0123456789abcdef0123456789abcdef").json.value("seq", 0), 1);
    EXPECT_EQ(Start(s, "ffffffffffffffffffffffffffffffff").json.value("seq", 0), 2);
    EXPECT_EQ(Start(s, "0123456789abcdef0123456789abcdef", "nm_04").status, 422);
    EXPECT_EQ(Authed(s, "POST", kEvent + "/attempts", {{"level_id", "nm_03"}}).code, "MISSING_IDEMPOTENCY_KEY");
    // The key is new and present, so this refusal concerns the form of the level id.
    EXPECT_EQ(Start(s, "k-bad-level", "level3").code, "INVALID_LEVEL");

    // Above the level's ceiling: refused and nothing counted; the base tokens then pass.
    const Answer tooMany = Complete(s, 1, 61);
    EXPECT_EQ(tooMany.status, 400);
    EXPECT_EQ(tooMany.code, "INVALID_TOKENS");
    EXPECT_EQ(Authed(s, "GET", kEvent + "/state").json.value("total", -1), 0);
    const Answer done = Complete(s, 1, 60);
    ASSERT_EQ(done.status, 200) << done.raw.body;
    EXPECT_EQ(done.json.value("tokens", 0), 60);
    EXPECT_EQ(done.json.value("total", 0), 60);
    // Rank 1 is the best, so gaining tokens may only lower the number or leave it.
    EXPECT_GE(done.json.value("prev_rank", 0), done.json.value("rank", 0));
    // A re-sent completion repeats its answer and counts nothing twice.
    EXPECT_EQ(Complete(s, 1, 60).raw.body, done.raw.body);
    // Even with another token count the first completion stands: its answer is repeated and the
    // total stays at 60.
    EXPECT_EQ(Complete(s, 1, 5).raw.body, done.raw.body);
    // A level with a ceiling of its own; a loss brings nothing.
    EXPECT_EQ(Complete(s, 2, 400, "nm_03").code, "INVALID_TOKENS");
    EXPECT_EQ(Complete(s, 2, 400, "nm_07").code, "LEVEL_MISMATCH");
    const int seq3 = Start(s, "k3", "nm_07").json.value("seq", 0);
    // 60 from the first attempt and 400 from this one make 460.
    EXPECT_EQ(Complete(s, seq3, 400, "nm_07").json.value("total", 0), 460);
    // A loss is accepted but scores 0 even though 30 tokens were sent, so the total stays at 460.
    EXPECT_EQ(Complete(s, 2, 30, "nm_03", "lose").json.value("tokens", -1), 0);
    EXPECT_EQ(Authed(s, "GET", kEvent + "/state").json.value("total", -1), 460);

    // Numbering begins at 1, so 0 is as unknown as a number that was never handed out.
    EXPECT_EQ(Complete(s, 99, 1).code, "ATTEMPT_NOT_FOUND");
    EXPECT_EQ(Complete(s, 0, 1).code, "ATTEMPT_NOT_FOUND");
    const int seq4 = Start(s, "k4").json.value("seq", 0);
    // An unknown result and a negative count are malformed requests, reported differently from a
    // count above the ceiling.
    EXPECT_EQ(Complete(s, seq4, 1, "nm_03", "draw").code, "INVALID_REQUEST");
    EXPECT_EQ(Complete(s, seq4, -1).code, "INVALID_REQUEST");

    // Outside the window nothing new starts or completes; a known key still answers its seq.
    now = kStart + 3 * kDay;
    EXPECT_EQ(Start(s, "k5").code, "EVENT_NOT_ACTIVE");
    EXPECT_EQ(Start(s, "k4").json.value("seq", 0), seq4);
    EXPECT_EQ(Complete(s, seq4, 1).code, "EVENT_NOT_ACTIVE");
    EXPECT_EQ(Join(s).code, "EVENT_NOT_ACTIVE");
}

TEST_F(LeaderboardServerTest, TheFinalResultCarriesTheTierOfTheFinalRank) {
    ttl = 30 * kDay;  // the clock runs on for days
    server = std::make_unique<LeaderboardServer>(Config());
    // Takes both edges of each band, such as 4 and 10 for "r4_10", and ranks outside 1 to 50,
    // which have no tier.
    const std::pair<int, const char*> tiers[] = {{0, ""},         {1, "r1"},      {2, "r2"},      {3, "r3"},
                                                 {4, "r4_10"},    {10, "r4_10"},  {11, "r11_50"}, {50, "r11_50"},
                                                 {51, ""},        {-3, ""}};
    for (const auto& [rank, tier] : tiers) EXPECT_EQ(LeaderboardServer::RankTier(rank), tier) << rank;

    const Session top = Register("uid-top");
    const Session low = Register("uid-low");
    ASSERT_EQ(Join(top).status, 200);
    ASSERT_EQ(Join(low, "Low").status, 200);
    // Each round needs a key of its own; a repeated key would return the old seq, whose completion
    // counts nothing more. Twenty wins at the full ceiling of 500 give 10,000 tokens.
    for (int i = 0; i < 20; ++i) {
        const int seq = Start(top, "top-" + std::to_string(i), "nm_07").json.value("seq", 0);
        ASSERT_EQ(Complete(top, seq, 500, "nm_07").status, 200);
    }
    // The result stays closed while the event runs, even for the leading player, since ranks can
    // still change.
    EXPECT_EQ(Authed(top, "GET", kEvent + "/result").code, "EVENT_NOT_ENDED");
    now = kStart + 3 * kDay;
    const Answer result = Authed(top, "GET", kEvent + "/result");
    ASSERT_EQ(result.status, 200) << result.raw.body;
    EXPECT_EQ(result.json.value("final_rank", 0), 1);
    EXPECT_EQ(result.json.value("total", 0), 10000);
    EXPECT_EQ(result.json.value("rank_tier", ""), "r1");
    EXPECT_EQ(result.json["entries"].size(), 50u);
    const Answer other = Authed(low, "GET", kEvent + "/result");
    const int lowRank = other.json.value("final_rank", 0);
    // Where this player ends up depends on the simulated scores, so the tier is worked out from
    // the reported rank instead of being written down.
    EXPECT_GT(lowRank, 1);
    EXPECT_EQ(other.json.value("rank_tier", ""), LeaderboardServer::RankTier(lowRank));
    // Registering still works after the event has ended, but a player who never joined has no
    // result.
    const Session outsider = Register("uid-out");
    EXPECT_EQ(Authed(outsider, "GET", kEvent + "/result").code, "NOT_JOINED");
}

TEST_F(LeaderboardServerTest, TheProfileUpdateChecksItsLimitsAndShowsOnTheBoard) {
    const Session s = Register("uid-1");
    Join(s);
    // 33 characters, one over the limit of 32.
    EXPECT_EQ(Authed(s, "PATCH", "/v1/profile", {{"name", std::string(33, 'n')}, {"avatar", "Owl"}, {"frame", "Blue"}})
                  .code,
              "INVALID_PROFILE");
    // 32 characters of two bytes each are within the limit.
    std::string wide;
    // These two bytes are one character in UTF-8, so the name is 64 bytes long and a limit counted
    // in bytes would refuse it.
    for (int i = 0; i < 32; ++i) wide += "\xC3\xA9";
    EXPECT_EQ(Authed(s, "PATCH", "/v1/profile", {{"name", wide}, {"avatar", "Bear"}, {"frame", "Golden"}}).status,
              200);
    // The player joined as "Ana" with another avatar, so the board must show the profile as it is
    // now and not a copy taken at the join.
    const Answer board = Authed(s, "GET", kEvent + "/leaderboard");
    for (const auto& e : board.json["entries"])
        if (!e.value("is_bot", true)) {
            EXPECT_EQ(e.value("name", ""), wide);
            EXPECT_EQ(e.value("avatar", ""), "Bear");
        }
    // A known path with the wrong method gives 405, an unknown path 404.
    EXPECT_EQ(Authed(s, "PUT", "/v1/profile", OrderedJson::object()).status, 405);
    EXPECT_EQ(Authed(s, "GET", "/v1/nothing").status, 404);
    // Built by hand because Call writes its body from a JSON value and so cannot send malformed
    // text.
    HttpRequest broken;
    broken.method = "POST";
    broken.url = std::string(LeaderboardServer::kDefaultOrigin) + kEvent + "/join";
    broken.headers = {{"Authorization", "Bearer " + s.access}};
    broken.body = "{not json";
    EXPECT_EQ(Read(server->Handle(broken).response).code, "INVALID_REQUEST");
}

TEST_F(LeaderboardServerTest, TheStateSurvivesARestartFromItsDirectoryAndIsPrivate) {
    const auto dataDir = dir.path() / "lb";
    server = std::make_unique<LeaderboardServer>(Config(dataDir));
    const Session s = Register("uid-1");
    Join(s);
    // The steps here leave something of each kind to be found again: a session, a membership, a
    // finished attempt with 42 tokens and a refresh token that has been spent.
    const int seq = Start(s, "k1").json.value("seq", 0);
    Complete(s, seq, 42);
    const std::string next =
        Call("POST", "/v1/auth/refresh", OrderedJson{{"refresh_token", s.refresh}}).json.value("refresh_token", "");

    const auto file = dataDir / LeaderboardServer::kStateFileName;
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    std::ifstream in(file);
    // The file is read as plain text and searched whole, so a secret would be found under whatever
    // member it was stored.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find(s.access), std::string::npos) << "tokens are kept as digests";
    EXPECT_EQ(text.find(s.refresh), std::string::npos);
    EXPECT_EQ(text.find(kApiKey), std::string::npos);

    // The second server is constructed while the first still exists, so the state must already
    // have been written as the requests were handled and not on shutdown.
    server = std::make_unique<LeaderboardServer>(Config(dataDir));
    // This access token dates from before the refresh above and still works: rotating the refresh
    // token does not end earlier access tokens that have not expired.
    const Answer state = Authed(s, "GET", kEvent + "/state");
    ASSERT_EQ(state.status, 200);
    EXPECT_TRUE(state.json.value("joined", false));
    EXPECT_EQ(state.json.value("total", 0), 42);
    EXPECT_EQ(Exchange("uid-1").code, "INSTALLATION_ALREADY_REGISTERED");
    // The spent token is still known as spent after the restart, while its replacement is
    // accepted.
    EXPECT_EQ(Call("POST", "/v1/auth/refresh", OrderedJson{{"refresh_token", s.refresh}}).code,
              "REFRESH_TOKEN_REUSED");
    EXPECT_EQ(Call("POST", "/v1/auth/refresh", OrderedJson{{"refresh_token", next}}).status, 200);
    // Both the key's stored seq and the counter survive: the old key gives its old number, and a
    // new key the one after it.
    EXPECT_EQ(Start(s, "k1").json.value("seq", 0), seq);
    EXPECT_EQ(Start(s, "k2").json.value("seq", 0), seq + 1);

    // A file that is not this server's state is kept aside; the server starts empty.
    server.reset();
    { std::ofstream(file, std::ios::trunc) << "[1,2"; }
    // The damaged state is noticed while the server is constructed, so the sink has to be added
    // before that.
    auto capture = std::make_shared<CaptureLogSink>();
    Debug::AddSink(capture);
    server = std::make_unique<LeaderboardServer>(Config(dataDir));
    Debug::RemoveSink(capture);
    EXPECT_TRUE(std::filesystem::exists(dataDir / (std::string(LeaderboardServer::kStateFileName) + ".corrupt")));
    // An installation registered earlier is unknown again, so the server did start empty.
    EXPECT_FALSE(server->UserIdOf("uid-1").has_value());
    bool logged = false;
    for (const auto& e : capture->Entries()) logged |= e.type == LogType::Error;
    EXPECT_TRUE(logged);
}

TEST_F(LeaderboardServerTest, ScriptedRoutesAnswerTheirStatusCodeOrRedirectWithoutTouchingTheState) {
    // Without a count a rule answers one request: the exchange below gets the 503, and the
    // registration of the same installation after it goes through.
    server->Script(LeaderboardServer::kTokenRoute, LeaderboardRouteRule::Status(503, "SERVICE_UNAVAILABLE"));
    const Answer unavailable = Exchange("uid-1");
    EXPECT_EQ(unavailable.status, 503);
    EXPECT_EQ(unavailable.code, "SERVICE_UNAVAILABLE");
    EXPECT_FALSE(server->UserIdOf("uid-1").has_value()) << "a scripted answer handles nothing";
    const Session s = Register("uid-1");

    server->Script(LeaderboardServer::kStateRoute, LeaderboardRouteRule::Redirect("https://elsewhere.invalid/login"));
    const Answer moved = Authed(s, "GET", kEvent + "/state");
    EXPECT_EQ(moved.status, 302);
    EXPECT_EQ(moved.raw.GetHeader("Location"), "https://elsewhere.invalid/login");
    EXPECT_EQ(Authed(s, "GET", kEvent + "/state").status, 200) << "a counted rule is used up";

    // Counted rules come before a lasting one, which stays until cleared.
    server->Script(LeaderboardServer::kBoardRoute, LeaderboardRouteRule::Status(429, "RATE_LIMITED", 0));
    server->Script(LeaderboardServer::kBoardRoute, LeaderboardRouteRule::Status(500, "", 2));
    EXPECT_EQ(Authed(s, "GET", kEvent + "/leaderboard").status, 500);
    EXPECT_EQ(Authed(s, "GET", kEvent + "/leaderboard").status, 500);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Authed(s, "GET", kEvent + "/leaderboard").code, "RATE_LIMITED");
    server->ClearScripts();
    // With the scripts gone the route handles the request itself and finds that this player never
    // joined.
    EXPECT_EQ(Authed(s, "GET", kEvent + "/leaderboard").code, "NOT_JOINED");

    // A dropped answer is still handled: the registration happened.
    server->Script(LeaderboardServer::kTokenRoute, LeaderboardRouteRule::Drop());
    // Built by hand because Call returns only the response, and the drop flag lies beside it in
    // what Handle returns.
    HttpRequest request;
    request.method = "POST";
    request.url = std::string(LeaderboardServer::kDefaultOrigin) + "/v1/auth/token";
    request.headers = {{"X-Api-Key", kApiKey}};
    request.body = CompactText(ExchangeBody("uid-2"));
    EXPECT_TRUE(server->Handle(request).drop);
    EXPECT_TRUE(server->UserIdOf("uid-2").has_value());
    // Scripted and dropped requests count as well: the 503, the registration and the dropped
    // exchange make three.
    EXPECT_EQ(server->RequestCount(LeaderboardServer::kTokenRoute), 3);
    // A dropped answer is logged with status 0, since no status reached the caller.
    EXPECT_EQ(server->RequestLog().back().status, 0);
}

// Through Http::Send, as the game reaches the service: a lost exchange answer times out and the
// re-send with the same key gets the first answer.
TEST_F(LeaderboardServerTest, InProcessALostTokenAnswerIsRepeatedToTheReSend) {
    // From here the default origin is served inside the process, so Http::Send reaches this server
    // under its usual address.
    ASSERT_TRUE(server->StartInProcess());
    EXPECT_TRUE(InProcessHttp::IsRegistered(LeaderboardServer::kDefaultOrigin));
    // Both sends carry the same key and the same body, which makes the second a repeat of the
    // first and not a new registration.
    const auto send = [&] {
        HttpRequest request = HttpRequest::Post(std::string(LeaderboardServer::kDefaultOrigin) + "/v1/auth/token",
                                                CompactText(ExchangeBody("uid-1")), "application/json", 1);
        request.SetHeader("X-Api-Key", kApiKey);
        request.SetHeader("Idempotency-Key", "0f0f0f0f0f0f0f0f0f0f0f0f0f0f0f0f");
        return Http::Send(std::move(request));
    };
    const auto finish = [&](const std::shared_ptr<HttpOperation>& op) {
        // The engine is ticked while waiting, so the delays and timeouts of the in-process
        // transport can run out.
        return PumpMainThreadUntil([&] {
            engine->Tick();
            return op->isDone();
        });
    };
    server->Script(LeaderboardServer::kTokenRoute, LeaderboardRouteRule::Drop());
    auto lost = send();
    ASSERT_TRUE(finish(lost));
    // The client sees a connection error and no HTTP status, so from its side it cannot know
    // whether it was registered; repeating with the same key settles that.
    EXPECT_EQ(lost->response().result, HttpResult::ConnectionError);
    EXPECT_NE(lost->response().error.find("timed out"), std::string::npos);

    // A delay of 0.2 seconds answers late but within the time the request allows, so the repeat
    // also shows that a slow answer is not taken for a lost one.
    server->Script(LeaderboardServer::kTokenRoute, LeaderboardRouteRule::Delay(0.2));
    auto resent = send();
    ASSERT_TRUE(finish(resent));
    const Answer a = Read(resent->response());
    // The dropped request did register the installation, so without the stored key this would be a
    // 409.
    EXPECT_EQ(a.status, 200);
    EXPECT_EQ(a.json.value("user_id", ""), server->UserIdOf("uid-1"));
    EXPECT_EQ(server->RequestCount(LeaderboardServer::kTokenRoute), 2);

    server->Stop();
    EXPECT_FALSE(InProcessHttp::IsRegistered(LeaderboardServer::kDefaultOrigin));
}

// Served on the loopback test server: the protocol over a real socket, and a request log that
// keeps no secret in the clear.
TEST_F(LeaderboardServerTest, OverLoopbackTheLogMasksTheKeyAndTheTokens) {
    LoopbackServer loopback;
    // Translates between the loopback server's request and reply and the model's own, so the same
    // Handle is tested behind a real socket.
    const auto forward = [this](const LoopbackRequest& in, LoopbackReply& out) {
        HttpRequest request;
        request.method = in.method;
        // Handle takes a full URL, while the loopback request brings only the target, so a host is
        // put in front.
        request.url = "http://127.0.0.1" + in.target;
        request.headers = in.headers;
        request.body = in.body;
        auto outcome = server->Handle(request);
        out.status = outcome.response.status;
        out.body = outcome.response.body;
        out.contentType = "application/json";
        // The content type is set through its own field and the length belongs to the reply the
        // loopback server writes, so copying either could send the header twice.
        for (const auto& [name, value] : outcome.response.headers)
            if (name != "Content-Type" && name != "Content-Length") out.headers.emplace_back(name, value);
        // The model gives its delay in seconds and the reply takes milliseconds: 0.2 becomes 200.
        out.delay = std::chrono::milliseconds(static_cast<int64_t>(outcome.delaySeconds * 1000));
        out.dropAfterHeaders = outcome.drop;
    };
    loopback.On("POST", "/v1/auth/token", forward);
    loopback.On("POST", "/v1/auth/refresh", forward);
    // The loopback server routes on the decoded path; the model reads the target as sent.
    loopback.On("GET", "/v1/events/nm 2027/nightmare/state", forward);
    loopback.On("GET", "/v1/events/nm%202027/nightmare/state", forward);

    auto capture = std::make_shared<CaptureLogSink>();
    Debug::AddSink(capture);
    // Takes the request by value, so the exchange and the state request below can each be sent
    // twice from one variable.
    const auto fetch = [&](HttpRequest request) {
        auto op = Http::Send(std::move(request));
        EXPECT_TRUE(PumpMainThreadUntil([&] { return op->isDone(); }));
        return Read(op->response());
    };
    HttpRequest exchange = HttpRequest::Post(loopback.Url("/v1/auth/token"), CompactText(ExchangeBody("uid-1")));
    exchange.SetHeader("X-Api-Key", kApiKey);
    const Answer registered = fetch(exchange);
    ASSERT_EQ(registered.status, 200) << registered.raw.body;
    const std::string access = registered.json.value("access_token", "");
    const std::string refreshToken = registered.json.value("refresh_token", "");
    EXPECT_TRUE(registered.raw.GetHeader("x-request-id").has_value());
    // The same request again, but without an idempotency key, so it is refused rather than
    // answered from the first.
    EXPECT_EQ(fetch(exchange).code, "INSTALLATION_ALREADY_REGISTERED");

    HttpRequest state = HttpRequest::Get(loopback.Url("/v1/events/nm%202027/nightmare/state"));
    state.SetHeader("Authorization", "Bearer " + access);
    EXPECT_EQ(fetch(state).status, 200);
    const Answer rotated =
        fetch(HttpRequest::Post(loopback.Url("/v1/auth/refresh"), CompactText(OrderedJson{{"refresh_token", refreshToken}})));
    ASSERT_EQ(rotated.status, 200);
    // Lets the token be refused as expired without moving the clock; the request is still logged,
    // with the token it carried.
    server->Script(LeaderboardServer::kStateRoute, LeaderboardRouteRule::Status(401, "ACCESS_TOKEN_EXPIRED"));
    EXPECT_EQ(fetch(state).code, "ACCESS_TOKEN_EXPIRED");
    // Taken off before the checks, so only lines written during the requests are searched.
    Debug::RemoveSink(capture);

    // Covers the tokens from before and after the refresh: some travelled in requests and others
    // only in answers, and none may show in a log.
    const std::string secrets[] = {kApiKey, access, refreshToken, rotated.json.value("refresh_token", ""),
                                   rotated.json.value("access_token", "")};
    const auto log = server->RequestLog();
    // Two exchanges, two state requests and one refresh make five entries, in the order they were
    // sent.
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(log[0].route, LeaderboardServer::kTokenRoute);
    EXPECT_EQ(log[1].code, "INSTALLATION_ALREADY_REGISTERED");
    EXPECT_EQ(log[2].path, "/v1/events/nm%202027/nightmare/state");
    // A set, so two equal masked values count once. One entry at the end means that equal tokens
    // get equal masks and can still be matched in the log.
    std::set<std::string> maskedAuth;
    for (const auto& entry : log) {
        // Joins everything an entry holds of the request, so one search per secret covers the
        // method, path, body and headers.
        std::string all = entry.method + entry.path + entry.body;
        for (const auto& [name, value] : entry.headers) {
            all += name + value;
            if (name == "Authorization") maskedAuth.insert(value);
        }
        for (const auto& secret : secrets) EXPECT_EQ(all.find(secret), std::string::npos) << entry.path;
    }
    EXPECT_EQ(maskedAuth.size(), 1u) << "both state requests carried the same token, and the mask shows that";
    // The client's own log output must hide the secrets too, not just the server's request log.
    for (const auto& line : capture->Entries())
        for (const auto& secret : secrets) EXPECT_EQ(line.message.find(secret), std::string::npos) << line.message;
}

// A replayed run's service hands out the same tokens; any other draws them afresh, and even a
// replayed one never hands the same token out twice.
TEST_F(LeaderboardServerTest, TokensRepeatOnlyForAReplaySeed) {
    // Each call builds a new server, so nothing but the token seed can make two results agree.
    auto tokensOf = [this](std::optional<uint64_t> tokenSeed) {
        // The seed of the simulated members stays at 7 in every call, so the differing results
        // without a token seed show that it does not decide the tokens.
        LeaderboardServerConfig config = Config();
        config.tokenSeed = tokenSeed;
        LeaderboardServer replay(std::move(config));
        const Answer a = Exchange("uid-1", {}, &replay);
        const Answer b = Exchange("uid-2", {}, &replay);
        return std::vector<std::string>{a.json.value("access_token", ""), a.json.value("refresh_token", ""),
                                        b.json.value("access_token", ""), b.json.value("refresh_token", "")};
    };
    const std::vector<std::string> seeded = tokensOf(7);
    EXPECT_EQ(tokensOf(7), seeded);
    EXPECT_NE(tokensOf(8), seeded);
    EXPECT_NE(tokensOf(std::nullopt), tokensOf(std::nullopt));
    // Four tokens go in, and a set drops duplicates, so an equal size means that no token was
    // handed out twice.
    const std::set<std::string> distinct(seeded.begin(), seeded.end());
    EXPECT_EQ(distinct.size(), seeded.size());
    for (const std::string& token : seeded) EXPECT_TRUE(token.starts_with("at_") || token.starts_with("rt_")) << token;
}

}  // namespace
