// The Nightmare test accounts against the leaderboard service model answering in process: what
// each account puts on the wire (bodies byte for byte), how answers end or retry a request on the
// engine's real-time clock, the progress and summary texts, and the safety lines (the release
// address refused, the count cut, the API key in no text).
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "devtools/DizivUdedaruveDebugAccounts.h"
#include "events/nightmare/DizivUdedaruveDebug.h"
#include "events/nightmare/leaderboard/DizivUdedaruveLbApi.h"
#include "events/nightmare/leaderboard/DizivUdedaruveLbHttp.h"
#include "events/nightmare/leaderboard/FakeLbApi.h"
#include "framework/net/NetSettings.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/Random.h"
#include "platform/engine/Task.h"
#include "platform/json/Json.h"
#include "platform/net/Http.h"
#include "platform/net/InProcessHttp.h"
#include "platform/services/leaderboard/LeaderboardServer.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "support/TempDir.h"

namespace {

using Accounts = DizivUdedaruveDebugAccounts;
using Response = DizivUdedaruveLbHttpResponse;
using Rule = platform::LeaderboardRouteRule;
using Server = platform::LeaderboardServer;

const char* const kApiKey = "tgl_k__0123456789abcdefghijklmnopqrstuvwxyzABCDEF";
const char* const kOrigin = "https://lb-qa.tanglory.invalid";
const char* const kEventId = "qa-event_7";
const std::string kEvent = std::string("/v1/events/") + kEventId + "/nightmare";
const char* const kUuid = "[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}";

struct Seen {
    std::string method;
    std::string path;
    std::string body;
    platform::HttpHeaders headers;
    std::string Header(const std::string& name) const {
        for (const auto& [key, value] : headers)
            if (key == name) return value;
        return "<none>";
    }
};

platform::HttpResponse Answer(int status, std::string body) {
    platform::HttpResponse response;
    response.result = status < 400 ? platform::HttpResult::Success : platform::HttpResult::ProtocolError;
    response.status = status;
    response.body = std::move(body);
    response.headers.emplace_back("Content-Type", "application/json");
    return response;
}

DizivUdedaruveLbResult PlayerIn(const std::string& group) {
    DizivUdedaruveLbResult result;
    result.GroupId = group;
    return result;
}

// The service model behind an in-process origin of its own, with every request recorded as it
// came and a hook that may answer instead of the model. The player's client is a fake whose
// state names group "g2"; the model makes groups of two.
class DebugAccountsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::MainThread::MarkMainThread();
        platform::EngineOptions options;
        options.dataDir = data.path();
        engine = std::make_unique<platform::Engine>(options);
        wasDevelopment = platform::Application::isDevelopmentBuild();
        platform::Application::SetDevelopmentBuild(true);
        platform::DeviceClock::SetUtcNow(
            platform::DateTime(2026, 10, 30, 9, 0, 0, platform::DateTimeKind::Utc));
        ASSERT_TRUE(DizivUdedaruveDebug::SetLbEventIdOverride(kEventId));
        NetSettings::SetLeaderboardApiKey(kApiKey);
        platform::Random::InitState(7);

        const int64_t now = platform::DeviceClock::UtcNow().ToUnixTimeMilliseconds();
        platform::LeaderboardServerConfig config;
        config.apiKey = kApiKey;
        config.eventId = kEventId;
        config.eventStartMs = now - 1000;
        config.eventEndMs = now + 3 * 24 * 3600 * 1000LL;
        config.groupSize = 2;
        config.clock = [now] { return now; };
        model = std::make_unique<Server>(config);
        ASSERT_TRUE(platform::InProcessHttp::Register(kOrigin, [this](const platform::HttpRequest& request) {
            Seen seen{request.method, request.url.substr(std::string(kOrigin).size()), request.body,
                      request.headers};
            seenList.push_back(seen);
            if (hook) {
                if (auto answer = hook(seen))
                    return platform::Task<platform::HttpResponse>::FromResult(*answer);
            }
            return platform::Task<platform::HttpResponse>::FromResult(model->Handle(request).response);
        }));
        Accounts::ResetForTests();
        Accounts::SetBaseUrl(kOrigin);
        player.ScriptAlways("GetState", PlayerIn("g2"));
    }
    void TearDown() override {
        Accounts::ResetForTests();
        platform::InProcessHttp::Unregister(kOrigin);
        DizivUdedaruveDebug::SetLbEventIdOverride("");
        engine.reset();
        model.reset();
        platform::Application::SetDevelopmentBuild(wasDevelopment);
        platform::DeviceClock::Reset();
        NetSettings::Reset();
        platform::Http::Shutdown();
        platform::MainThread::Clear();
    }

    // Frames of no time: every answer of the in-process service comes within a frame or two.
    void Settle(int frames = 6) {
        for (int i = 0; i < frames; ++i) engine->Tick(0.0);
    }
    bool Finish() {
        for (int i = 0; i < 5000 && Accounts::IsRunning(); ++i) engine->Tick(0.0);
        return !Accounts::IsRunning();
    }
    std::vector<Seen> SeenOn(const std::string& suffix) const {
        std::vector<Seen> out;
        for (const Seen& seen : seenList)
            if (seen.path.size() >= suffix.size() &&
                seen.path.compare(seen.path.size() - suffix.size(), suffix.size(), suffix) == 0)
                out.push_back(seen);
        return out;
    }
    std::string Routes() const {
        std::string out;
        for (const Seen& seen : seenList) {
            const size_t slash = seen.path.rfind('/');
            out += (out.empty() ? "" : " ") + seen.path.substr(slash + 1);
        }
        return out;
    }

    test::TempDir data;
    std::unique_ptr<platform::Engine> engine;
    std::unique_ptr<Server> model;
    FakeLbApi player;
    std::vector<Seen> seenList;
    std::function<std::optional<platform::HttpResponse>(const Seen&)> hook;
    platform::ScopedLogCapture log;
    bool wasDevelopment = false;
};

TEST(DebugAccountsSpread, LevelsSpreadInSinglePrecisionWithHalvesToEven) {
    struct Case {
        int count, levelMin, levelMax;
        std::vector<int> levels;
    };
    const Case cases[] = {
        {1, 37, 900, {37}},           {10, 1, 500, {1, 56, 112, 167, 223, 278, 334, 389, 445, 500}},
        {5, 0, 10, {0, 2, 5, 8, 10}}, {4, 1, 2, {1, 1, 2, 2}},
        {3, 1, 500, {1, 251, 500}},  // 249.5 goes to 250
    };
    for (const Case& c : cases) {
        std::vector<int> levels;
        for (int i = 0; i < c.count; ++i)
            levels.push_back(Accounts::GetSpreadLevel(i, c.count, c.levelMin, c.levelMax));
        EXPECT_EQ(levels, c.levels) << c.count << " over " << c.levelMin << "-" << c.levelMax;
    }
    EXPECT_EQ(Accounts::GetSpreadLevel(0, 0, 12, 40), 12) << "no count: the minimum";
}

TEST(DebugAccountsDescribe, StatusCodeAndTheTrimmedMessageWithItsDetails) {
    const auto withBody = [](int status, std::optional<std::string> code, const std::string& body) {
        Response response;
        response.Status = status;
        response.Code = std::move(code);
        response.RawText = body;
        response.Json = platform::TryParseJson(body);
        return response;
    };
    Response offline;
    offline.NetworkError = true;
    offline.Status = 503;
    struct Case {
        Response response;
        std::string text;
    };
    const Case cases[] = {
        {offline, "lỗi mạng"},
        {withBody(400, "INVALID_TOKENS", R"({"error":{"code":"INVALID_TOKENS","message":"  too many \n"}})"),
         "400 INVALID_TOKENS: too many"},
        {withBody(409, "X", R"({"error":{"code":"X","message":"m","details":{"max":100,"got":[1,2]}}})"),
         R"(409 X: m {"max":100,"got":[1,2]})"},
        {withBody(409, "X", R"({"error":{"code":"X","message":"m","details":null}})"), "409 X: m"},
        {withBody(422, "V", R"({"error":{"code":"V","details":"d"}})"), R"(422 V: "d")"},
        {withBody(404, "NOT_JOINED", R"({"error":"NOT_JOINED"})"), "404 NOT_JOINED"},
        {withBody(500, std::nullopt, ""), "500 "},
        {withBody(401, "K", R"({"error":{"code":"K","message":"bad key )" + std::string(kApiKey) + R"("}})"),
         "401 K: bad key …"},
    };
    NetSettings::SetLeaderboardApiKey(kApiKey);
    for (const Case& c : cases) EXPECT_EQ(Accounts::Describe(c.response), c.text) << c.text;
    NetSettings::Reset();
}

TEST_F(DebugAccountsTest, AccountsWithoutWinsRegisterAndJoinOnlyAndAreFiledByGroup) {
    Accounts::Run(3, 1, 500, 0, 10);
    EXPECT_EQ(Accounts::Progress(), "Đang tạo account 1/3 (level 1)... (xong 0)");
    ASSERT_TRUE(Finish());

    EXPECT_EQ(Routes(), "token join token join token join") << "no attempt with no wins allowed";
    const std::string version =
        platform::Application::version().empty() ? "0" : platform::Application::version();
    const std::regex token("\\{\"installation_id\":\"(" + std::string(kUuid) +
                           ")\",\"platform\":\"ios\"," + "\"app_version\":\"" + version + "\"\\}");
    std::vector<std::string> installations;
    for (const Seen& seen : SeenOn("/v1/auth/token")) {
        std::smatch match;
        ASSERT_TRUE(std::regex_match(seen.body, match, token)) << seen.body;
        installations.push_back(match[1]);
        EXPECT_EQ(seen.Header("X-Api-Key"), kApiKey);
        EXPECT_EQ(seen.Header("Authorization"), "<none>");
    }
    ASSERT_EQ(installations.size(), 3u);
    EXPECT_NE(installations[0], installations[1]);

    const std::vector<Seen> joins = SeenOn("/join");
    ASSERT_EQ(joins.size(), 3u);
    const int levels[] = {1, 251, 500};
    for (size_t i = 0; i < joins.size(); ++i) {
        EXPECT_EQ(joins[i].path, kEvent + "/join");
        EXPECT_TRUE(joins[i].Header("Authorization").rfind("Bearer ", 0) == 0);
        EXPECT_EQ(joins[i].Header("X-Api-Key"), "<none>");
        std::smatch match;
        ASSERT_TRUE(
            std::regex_match(joins[i].body, match,
                             std::regex("\\{\"level\":" + std::to_string(levels[i]) +
                                        ",\"profile\":\\{\"name\":\"QA_[0-9]{4}\",\"avatar\":\"(\\w+)\","
                                        "\"frame\":\"(\\w+)\"\\}\\}")))
            << joins[i].body;
        EXPECT_EQ(DizivUdedaruveLbHttpApi::NormalizeAvatar(match[1]), match[1]) << "a defined avatar";
        EXPECT_EQ(DizivUdedaruveLbHttpApi::NormalizeFrame(match[2]), match[2]) << "a defined frame";
    }

    EXPECT_EQ(Accounts::Progress(),
              "Xong. Tạo 3/3 account (level 1–500), tổng 0 lượt thắng\n"
              "Group của user: g2 (cùng group: 1/3)\n"
              "• g1 (2): level 1, 251\n"
              "• g2 (1): level 500");
    EXPECT_TRUE(log->Contains(platform::LogType::Log,
                              "[DizivUdedaruve] Debug account 2: level 251 → group g1, 0 lượt thắng"));
    EXPECT_EQ(player.Count("GetState"), 1);
}

TEST_F(DebugAccountsTest, EveryWinIsAnAttemptAndItsCompletionAndAStopEndsBeforeTheNextAttempt) {
    int completed = 0;
    hook = [&completed](const Seen& seen) -> std::optional<platform::HttpResponse> {
        if (seen.path.find("/complete") != std::string::npos && ++completed == 2) Accounts::Cancel();
        return std::nullopt;
    };
    Accounts::Run(4, 40, 40, 1000000, 12);
    ASSERT_TRUE(Finish());

    EXPECT_EQ(Routes(), "token join attempts complete attempts complete") << "nothing after the stop";
    const std::vector<Seen> attempts = SeenOn("/attempts");
    const std::vector<Seen> completes = SeenOn("/complete");
    ASSERT_EQ(attempts.size(), 2u);
    ASSERT_EQ(completes.size(), 2u);
    const std::regex attemptBody(R"re(\{"level_id":"(nm_(0[1-9]|[1-4][0-9]|50))"\})re");
    for (size_t i = 0; i < 2; ++i) {
        std::smatch match;
        ASSERT_TRUE(std::regex_match(attempts[i].body, match, attemptBody)) << attempts[i].body;
        EXPECT_TRUE(std::regex_match(attempts[i].Header("Idempotency-Key"), std::regex(kUuid)));
        EXPECT_EQ(completes[i].path, kEvent + "/attempts/" + std::to_string(i + 1) + "/complete")
            << "the seq answered";
        EXPECT_EQ(completes[i].body, R"({"result":"win","level_id":")" + match[1].str() +
                                         R"(","tokens":12,"duration_ms":60000})");
        EXPECT_EQ(completes[i].Header("Idempotency-Key"), "<none>");
        EXPECT_EQ(completes[i].Header("Authorization"), attempts[i].Header("Authorization"));
    }
    EXPECT_NE(attempts[0].Header("Idempotency-Key"), attempts[1].Header("Idempotency-Key"));
    EXPECT_EQ(Accounts::Progress(),
              "Đã dừng. Tạo 1/4 account (level 40–40), tổng 2 lượt thắng\n"
              "Group của user: g2 (cùng group: 0/1)\n"
              "• g1 (1): level 40");
}

TEST_F(DebugAccountsTest, AStopDuringAJoinLetsItFinishAndTheAccountCountsWithoutAttempts) {
    hook = [](const Seen& seen) -> std::optional<platform::HttpResponse> {
        if (seen.path.find("/join") != std::string::npos) Accounts::Cancel();
        return std::nullopt;
    };
    Accounts::Run(3, 1, 9, 1000000, 5);
    ASSERT_TRUE(Finish());
    EXPECT_EQ(Routes(), "token join");
    EXPECT_EQ(Accounts::Progress(),
              "Đã dừng. Tạo 1/3 account (level 1–9), tổng 0 lượt thắng\n"
              "Group của user: g2 (cùng group: 0/1)\n"
              "• g1 (1): level 1");
}

TEST_F(DebugAccountsTest, AJoinAnswerWithoutAGroupIdFilesTheAccountUnderNoGroup) {
    int joins = 0;
    hook = [&joins](const Seen& seen) -> std::optional<platform::HttpResponse> {
        if (seen.path.find("/join") == std::string::npos) return std::nullopt;
        return Answer(200, ++joins == 1 ? R"({"leaderboard":{}})" : R"({"group_id":""})");
    };
    player.Unscript("GetState");
    player.ScriptAlways("GetState", PlayerIn(""));  // a player outside any group
    Accounts::Run(2, 3, 4, 0, 0);
    ASSERT_TRUE(Finish());
    EXPECT_EQ(Accounts::Progress(),
              "Xong. Tạo 2/2 account (level 3–4), tổng 0 lượt thắng\n"
              "Group của user: chưa join / không lấy được\n"
              "• (không có group_id) (2): level 3, 4");
}

TEST_F(DebugAccountsTest, AnAttemptAnswerWithoutAPositiveSeqFailsTheAccount) {
    for (const char* body : {R"({"seq":0})", R"({"seq":-2})", R"({"attempt":1})", R"({"seq":"3"})", ""}) {
        SCOPED_TRACE(body);
        Accounts::ResetForTests();
        Accounts::SetBaseUrl(kOrigin);
        seenList.clear();
        hook = [body](const Seen& seen) -> std::optional<platform::HttpResponse> {
            if (seen.path.size() > 9 && seen.path.compare(seen.path.size() - 9, 9, "/attempts") == 0)
                return Answer(200, body);
            return std::nullopt;
        };
        Accounts::Run(1, 5, 5, 1000000, 10);
        ASSERT_TRUE(Finish());
        EXPECT_EQ(Routes(), "token join attempts") << "no completion for a missing seq";
        EXPECT_EQ(Accounts::Progress(),
                  "Xong. Tạo 0/1 account (level 5–5), tổng 0 lượt thắng\n"
                  "Group của user: g2 (cùng group: 0/0)\n"
                  "<color=#F87171>Lỗi gần nhất: account 1 (level 5): attempts 200 </color>");
    }
}

TEST_F(DebugAccountsTest, LevelsAreClampedAndOrderedAndNegativeWinsAreNone) {
    struct Case {
        int levelMin, levelMax;
        const char* bodyLevels;
        const char* range;
    };
    for (const Case& c : {Case{300, 20, "20 300", "20–300"}, Case{-5, 200000, "0 100000", "0–100000"}}) {
        Accounts::ResetForTests();
        Accounts::SetBaseUrl(kOrigin);
        seenList.clear();
        Accounts::Run(2, c.levelMin, c.levelMax, -1, -1);
        ASSERT_TRUE(Finish());
        std::string levels;
        for (const Seen& join : SeenOn("/join")) {
            auto parsed = platform::TryParseJson(join.body);
            ASSERT_TRUE(parsed);
            levels += (levels.empty() ? "" : " ") + std::to_string(parsed->value("level", -1));
        }
        EXPECT_EQ(levels, c.bodyLevels);
        EXPECT_NE(Accounts::Progress().find(std::string("(level ") + c.range + "), tổng 0 lượt thắng"),
                  std::string::npos)
            << Accounts::Progress();
        EXPECT_TRUE(SeenOn("/attempts").empty());
    }
}

// The waits between sends are real time: the engine's clock is stepped, never slept on.
TEST_F(DebugAccountsTest, RetryableAnswersAreSentAgainAfterTwoFourSixAndEightSeconds) {
    struct Case {
        const char* what;
        std::function<void(Server&)> arrange;
        int sends;
        bool created;
    };
    const auto persistent = [](int status, const char* code) {
        return [status, code](Server& server) {
            server.Script(Server::kTokenRoute, Rule::Status(status, code, 0));
        };
    };
    const Case cases[] = {
        {"network", [](Server&) { Accounts::SetBaseUrl("http://lb-qa.example"); }, 4, false},
        {"429", persistent(429, ""), 4, false},
        {"RATE_LIMITED", persistent(400, "RATE_LIMITED"), 4, false},
        {"503", persistent(503, "SERVICE_UNAVAILABLE"), 4, false},
        {"INTERNAL_ERROR", persistent(409, "INTERNAL_ERROR"), 4, false},
        {"400", persistent(400, "INVALID_REQUEST"), 1, false},
        {"NOT_JOINED", persistent(404, "NOT_JOINED"), 1, false},
        {"503 twice, then served",
         [](Server& server) {
             server.Script(Server::kTokenRoute, Rule::Status(503, "SERVICE_UNAVAILABLE", 2));
         },
         3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Accounts::ResetForTests();
        Accounts::SetBaseUrl(kOrigin);
        model->ClearScripts();
        log->Clear();
        const int before = model->RequestCount(Server::kTokenRoute);
        const auto sends = [&] {
            return model->RequestCount(Server::kTokenRoute) - before +
                   log->CountContaining("lb-api POST /v1/auth/token not sent");
        };
        c.arrange(*model);
        Accounts::Run(1, 5, 5, 0, 0);
        Settle();
        EXPECT_EQ(sends(), 1);
        const float waits[] = {2, 4, 6, 8};
        for (int n = 1; n < c.sends; ++n) {
            engine->Tick(waits[n - 1] - 0.05);
            Settle();
            EXPECT_EQ(sends(), n) << "still waiting before send " << n + 1;
            engine->Tick(0.1);
            Settle();
            EXPECT_EQ(sends(), n + 1);
        }
        if (c.sends == 4) {
            engine->Tick(7.9);
            Settle();
            EXPECT_TRUE(Accounts::IsRunning()) << "the last failure is handed on after its 8 s wait";
            engine->Tick(0.2);
        }
        ASSERT_TRUE(Finish());
        EXPECT_EQ(sends(), c.sends) << "no further send";
        EXPECT_EQ(Accounts::Progress().rfind(c.created ? "Xong. Tạo 1/1" : "Xong. Tạo 0/1", 0), 0u)
            << Accounts::Progress();
    }
}

TEST_F(DebugAccountsTest, ThreeFailedAccountsInARowEndTheRunAndTheKeyIsInNoText) {
    // A service that echoes the key it refuses, in its message and its details.
    hook = [](const Seen& seen) -> std::optional<platform::HttpResponse> {
        if (seen.path != "/v1/auth/token") return std::nullopt;
        return Answer(401, std::string(R"({"error":{"code":"INVALID_API_KEY","message":"key )") + kApiKey +
                               R"( refused","details":{"key":")" + kApiKey + R"("}}})");
    };
    player.Unscript("GetState");
    player.ScriptAlways("GetState", DizivUdedaruveLbResult::Fail(DizivUdedaruveLbError::Offline));
    Accounts::Run(10, 1, 500, 3, 10);
    ASSERT_TRUE(Finish());

    EXPECT_EQ(Routes(), "token token token");
    const std::string lastError =
        "account 3 (level 112): auth 401 INVALID_API_KEY: key … refused {\"key\":\"…\"}";
    EXPECT_EQ(Accounts::Progress(),
              "Dừng sớm sau 3 lỗi liên tiếp. Tạo 0/10 account (level 1–500), tổng 0 lượt thắng\n"
              "Group của user: chưa join / không lấy được\n"
              "<color=#F87171>Lỗi gần nhất: " +
                  lastError + "</color>");
    EXPECT_TRUE(log->Contains(platform::LogType::Warning, "[DizivUdedaruve] Debug account " + lastError));
    EXPECT_EQ(log->CountContaining("[DizivUdedaruve] Debug account account "), 3);
    for (const auto& entry : log->Entries())
        EXPECT_EQ(entry.message.find(kApiKey), std::string::npos) << entry.message;
    EXPECT_EQ(Accounts::Progress().find(kApiKey), std::string::npos);
    EXPECT_EQ(SeenOn("/v1/auth/token").at(0).Header("X-Api-Key"), kApiKey) << "the key did go on the wire";
}

TEST_F(DebugAccountsTest, TheReleaseAddressIsRefusedWhateverItsCaseOrTrailingSlash) {
    int releaseRequests = 0;
    const std::string release = NetSettings::ReleaseLeaderboardBaseUrl();
    struct Unregister {
        std::string origin;
        ~Unregister() { platform::InProcessHttp::Unregister(origin); }
    } unregister{release};
    ASSERT_TRUE(platform::InProcessHttp::Register(release, [&releaseRequests](const platform::HttpRequest&) {
        ++releaseRequests;
        return platform::Task<platform::HttpResponse>::FromResult(Answer(400, ""));
    }));
    NetSettings::SetLeaderboardBaseUrl(kOrigin);  // the run-time override does not move the release address
    std::string shouting = release;
    for (size_t i = 0; i < shouting.size(); ++i) shouting[i] = static_cast<char>(std::toupper(shouting[i]));
    for (const std::string& base :
         {release, release + "/", release + "//", shouting, "https://" + release.substr(8) + ":443/"}) {
        SCOPED_TRACE(base);
        log->Clear();
        Accounts::SetBaseUrl(base);
        Accounts::Run(5, 1, 10, 1, 1);
        EXPECT_FALSE(Accounts::IsRunning());
        EXPECT_EQ(Accounts::Progress().rfind("Refused: ", 0), 0u) << Accounts::Progress();
        EXPECT_EQ(Accounts::Progress().find('\n'), std::string::npos) << "one line";
        EXPECT_EQ(log->Count(platform::LogType::Error), 1);
        Settle();
    }
    EXPECT_EQ(releaseRequests, 0);
    EXPECT_EQ(player.Count("GetState"), 0) << "nothing asked at all";

    // Every path of the release host is the release service; another host is not.
    Accounts::SetBaseUrl(release + "/qa");
    Accounts::Run(1, 1, 1, 0, 0);
    EXPECT_FALSE(Accounts::IsRunning());
    EXPECT_EQ(releaseRequests, 0);
    Accounts::SetBaseUrl(kOrigin);
    Accounts::Run(1, 1, 1, 0, 0);
    EXPECT_TRUE(Accounts::IsRunning());
    ASSERT_TRUE(Finish());
}

TEST_F(DebugAccountsTest, ACountAbove200IsCutAndTheStateWaitIsBounded) {
    model->Script(Server::kTokenRoute, Rule::Status(401, "INVALID_API_KEY", 0));
    player.Unscript("GetState");  // the player's state never answers
    Accounts::Run(0, 1, 500, 0, 0);
    EXPECT_EQ(Accounts::Progress(), "") << "a count of 0 does nothing";
    EXPECT_FALSE(Accounts::IsRunning());

    Accounts::Run(201, 1, 500, 0, 0);
    EXPECT_TRUE(Accounts::IsRunning());
    EXPECT_TRUE(log->Contains(platform::LogType::Warning, "201 asked, cut to 200 per run"));
    engine->Tick(14.9);
    Settle();
    EXPECT_EQ(Accounts::Progress(), "") << "still waiting for the player's state";
    engine->Tick(0.2);
    EXPECT_EQ(Accounts::Progress(), "Đang tạo account 1/200 (level 1)... (xong 0)");
    Accounts::Run(5, 1, 2, 0, 0);  // a second run while one is going does nothing
    EXPECT_EQ(Accounts::Progress(), "Đang tạo account 1/200 (level 1)... (xong 0)");
    ASSERT_TRUE(Finish());
    EXPECT_EQ(Accounts::Progress().rfind("Dừng sớm sau 3 lỗi liên tiếp. Tạo 0/200 account (level 1–500)", 0),
              0u)
        << Accounts::Progress();
    EXPECT_EQ(model->RequestCount(Server::kTokenRoute), 3);
    player.AnswerAll(PlayerIn("late"));  // a late answer changes nothing
}

}  // namespace
