/*
 * Runs the leaderboard token client through real HTTP round trips on the loopback address and
 * checks what callers are told, what goes over the wire and what the device store holds
 * afterwards. A test queues replies per path, may seed the store with an identity, asks for a
 * token and ticks the engine until the callback has filled its slot. Replies are taken on the
 * server's thread, so the script queues share a mutex with it. The client's state is static: it is
 * reset around each test, and a reset in mid-test plays a restart because the store keeps its
 * content.
 */
#include <gtest/gtest.h>

#include <regex>

#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "events/nightmare/DizivUdedaruveAttempt.h"
#include "events/nightmare/leaderboard/DizivUdedaruveLbAuth.h"
#include "events/nightmare/leaderboard/DizivUdedaruveLbHttp.h"
#include "framework/net/NetSettings.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/json/Json.h"
#include "platform/net/Http.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "support/LoopbackServer.h"
#include "support/TempDir.h"

namespace {

using Auth = DizivUdedaruveLbAuth;
using Error = DizivUdedaruveLbError;

const char* const kApiKey = "tgl_k__0123456789abcdefghijklmnopqrstuvwxyzABCDEF";
const char* const kTokenPath = "/v1/auth/token";
const char* const kRefreshPath = "/v1/auth/refresh";

// One answer the scripted service gives; a dropped one is a lost answer (the request arrived).
platform::LoopbackReply Json(int status, std::string body) {
    platform::LoopbackReply reply;
    reply.status = status;
    reply.body = std::move(body);
    reply.contentType = "application/json";
    return reply;
}
// Error answers nest the code, so Code(429, "RATE_LIMITED") sends
// {"error":{"code":"RATE_LIMITED","message":"no"}}.
platform::LoopbackReply Code(int status, const std::string& code) {
    return Json(status, R"({"error":{"code":")" + code + R"(","message":"no"}})");
}
// The extra text is spliced in raw before the closing brace, so it must start with its own comma,
// as in ,"user_id":"u-77". Left empty, the answer carries the two tokens and neither an expiry nor
// a user id.
platform::LoopbackReply Tokens(const std::string& access, const std::string& refresh, const std::string& extra = "") {
    return Json(200, R"({"access_token":")" + access + R"(","refresh_token":")" + refresh + "\"" + extra + "}");
}
platform::LoopbackReply Dropped() {
    platform::LoopbackReply reply;
    reply.dropAfterHeaders = true;
    return reply;
}

// Pairs token and error so that one comparison checks both: a failure must also come with an empty
// token, and a success with Error::None.
struct Answered {
    std::string token;
    Error error = Error::None;
    bool operator==(const Answered&) const = default;
};
// GoogleTest prints mismatches through this operator, which it finds because it stands in the same
// namespace as the type.
std::ostream& operator<<(std::ostream& out, const Answered& a) {
    return out << "{" << a.token << ", " << DizivUdedaruveLbErrorName(a.error) << "}";
}

// The authentication against a scripted leaderboard service on the loopback address, in an engine
// whose real-time clock moves only when a test ticks it forward.
class DizivUdedaruveLbAuthTest : public ::testing::Test {
  protected:
    // The engine is built first, since the device store is reached through it. The clock is then
    // set before a test computes an expiry from it.
    void SetUp() override {
        platform::EngineOptions options;
        options.dataDir = data.path();
        engine = std::make_unique<platform::Engine>(options);
        // A fixed start keeps the expiry sums repeatable: NowMs() gives 1777626000000 here, so the
        // scripted expiry 1900000000000 lies almost four years ahead.
        platform::DeviceClock::SetUtcNow(platform::DateTime(2026, 5, 1, 9, 0, 0, platform::DateTimeKind::Utc));
        Auth::ResetForTests();
        // Reads the member at each call, so a test changes identity just by assigning uid.
        Auth::CurrentUidProvider = [this] { return uid; };
        Auth::ApiKeyProvider = [] { return std::string(kApiKey); };
        Auth::BackupChanged = [this] { ++backupPushes; };
        // The leaderboard's base URL: the loopback service.
        NetSettings::SetLeaderboardBaseUrl(server.Url("/"));
        // The path is captured by value because the handlers outlive the loop variable.
        for (const char* path : {kTokenPath, kRefreshPath})
            server.On("POST", path, [this, path](const platform::LoopbackRequest&, platform::LoopbackReply& reply) {
                std::lock_guard lock(mutex);
                // Indexing creates an empty queue for a path that has no script, which then takes
                // the branch below.
                auto& queue = script[path];
                if (queue.empty()) {
                    // A request beyond the script still gets an answer, so a surplus call shows up
                    // as a server error rather than as a hang until the pump's deadline.
                    reply = Code(500, "UNSCRIPTED");
                    return;
                }
                reply = queue.front();
                queue.pop_front();
            });
    }
    void TearDown() override {
        // The callbacks set in SetUp capture this fixture while the client's state is static, so
        // the reset happens while the fixture and its engine still exist.
        Auth::ResetForTests();
        engine.reset();
        platform::DeviceClock::Reset();
        NetSettings::Reset();
        // Closes the kept-alive connections, so the server stops without waiting them out.
        platform::Http::Shutdown();
    }

    // Appends behind whatever is still queued. A test that leaves replies unused must clear the
    // queue before the next case, or that case is served the old ones first.
    void Script(const std::string& path, std::vector<platform::LoopbackReply> replies) {
        std::lock_guard lock(mutex);
        for (auto& reply : replies) script[path].push_back(std::move(reply));
    }
    // The scripted replies not yet taken: the server counts a request as it arrives and takes its
    // reply a moment later, on its own thread.
    size_t Left(const std::string& path) {
        std::lock_guard lock(mutex);
        return script[path].size();
    }
    platform::DeviceStore& Store() { return *engine->Store(); }
    // Seeds the store as if the current uid had registered earlier, without writing a backup. Zero
    // for expiresInMs makes the access token already due, which is how tests force a refresh.
    void Registered(const std::string& access, int64_t expiresInMs, const std::string& refresh = "rt-1") {
        Store().SetString(Auth::InstallationIdKey, uid);
        Store().SetString(Auth::UserIdKey, "u-1");
        Store().SetString(Auth::AccessTokenKey, access);
        // Expiries are kept as decimal text in Unix milliseconds: 10'000 ms from the starting
        // clock is stored as "1777626010000".
        Store().SetString(Auth::AccessExpiresAtKey, std::to_string(NowMs() + expiresInMs));
        Store().SetString(Auth::RefreshTokenKey, refresh);
    }
    static int64_t NowMs() { return platform::DeviceClock::UtcNow().ToUnixTimeMilliseconds(); }

    // Asks for a token; the answer lands in the returned slot, at once or later.
    std::shared_ptr<std::optional<Answered>> Ask(const std::string& failedToken = "") {
        // The slot is shared with the callback, so an answer that comes after the test has let go
        // of its copy still has a valid place to land.
        auto slot = std::make_shared<std::optional<Answered>>();
        Auth::GetAccessToken(failedToken, [slot, this](const std::string& token, Error error) {
            *slot = Answered{token, error};
            // Notes the answers of all asks in the order they come, for example "at-new/None", or
            // "/Offline" when no token is given.
            order.push_back(token + "/" + DizivUdedaruveLbErrorName(error));
        });
        return slot;
    }
    // Frames of no real time until the condition holds; bounded by the wall clock, as the answers
    // come from another thread.
    bool Pump(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(8);
        // The condition is tested before the deadline and before a tick, so one that already holds
        // returns without running a frame.
        while (!done()) {
            if (std::chrono::steady_clock::now() >= deadline) return false;
            // A zero-length frame lets arrived answers be handled without using up a re-send
            // delay; tests that need such a delay to pass tick it explicitly.
            engine->Tick(0.0);
            std::this_thread::yield();
        }
        return true;
    }
    Answered Await(const std::shared_ptr<std::optional<Answered>>& slot) {
        EXPECT_TRUE(Pump([&] { return slot->has_value(); })) << "no answer";
        return slot->value_or(Answered{"<none>", Error::None});
    }
    // The count runs on over the whole test unless the log is cleared, so later waits have to
    // include earlier failures.
    int NetworkFailures() { return log->CountContaining("network error"); }
    // Returns copies of the requests seen so far on one path. They add up over a test, so looping
    // tests compare against a count taken beforehand.
    std::vector<platform::LoopbackRequest> Sent(const std::string& path) {
        std::vector<platform::LoopbackRequest> sent;
        for (auto& request : server.Requests())
            if (request.path == path) sent.push_back(request);
        return sent;
    }
    static platform::JsonDocument BodyOf(const platform::LoopbackRequest& request) {
        return platform::TryParseJson(request.body).value_or(platform::JsonDocument());
    }

    // Declared before the engine that uses it as data directory, so it is destroyed after the
    // engine.
    test::TempDir data;
    std::unique_ptr<platform::Engine> engine;
    platform::LoopbackServer server;
    platform::ScopedLogCapture log;
    // Guards the script map, which both the test and the server's handler touch.
    std::mutex mutex;
    std::map<std::string, std::deque<platform::LoopbackReply>> script;
    std::string uid = "uid-A";
    int backupPushes = 0;
    std::vector<std::string> order;
};

// The stored token is served only with more than 60 s left: 61'000 ms is enough, 60'000 and 59'000
// are not. Naming a failed token forces a refresh only if it is the stored one. "at-older" differs
// from "at-old", so the stored token is taken as newer and served.
TEST_F(DizivUdedaruveLbAuthTest, TheStoredTokenServesUntilAMinuteBeforeExpiryOrUntilTheServiceRefusedIt) {
    struct Case {
        const char* what;
        int64_t expiresInMs;
        const char* failedToken;
        bool refreshes;
    };
    const Case cases[] = {
        {"59 s left", 59'000, "", true},
        {"61 s left", 61'000, "", false},
        {"exactly the skew", 60'000, "", true},
        {"refused now", 3'600'000, "at-old", true},
        {"another caller refreshed meanwhile", 3'600'000, "at-older", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Registered("at-old", c.expiresInMs);
        const int before = static_cast<int>(Sent(kRefreshPath).size());
        // Scripted even for the cases that should not refresh, so an unwanted refresh would
        // succeed and be noticed by the answer not coming at once.
        Script(kRefreshPath, {Tokens("at-new", "rt-2", R"(,"access_expires_at":1900000000000)")});
        const auto answer = Ask(c.failedToken);
        if (!c.refreshes) {
            ASSERT_TRUE(answer->has_value()) << "answered at once";
            EXPECT_EQ(**answer, (Answered{"at-old", Error::None}));
            // The reply went unused here and would otherwise stay in front of the next case's.
            std::lock_guard lock(mutex);
            script[kRefreshPath].clear();
            continue;
        }
        // A refresh needs a round trip, so the callback cannot have run inside the call.
        EXPECT_FALSE(answer->has_value());
        EXPECT_EQ(Await(answer), (Answered{"at-new", Error::None}));
        const auto sent = Sent(kRefreshPath);
        ASSERT_EQ(static_cast<int>(sent.size()), before + 1);
        EXPECT_EQ(sent.back().body, R"({"refresh_token":"rt-1"})");
        // A refresh carries a key of its own too, so a re-send after a lost answer is repeated,
        // not refused as a reused token.
        const auto key = sent.back().GetHeader("Idempotency-Key");
        ASSERT_TRUE(key);
        EXPECT_TRUE(std::regex_match(*key, std::regex("[0-9a-f]{32}"))) << *key;
        // The refresh token is replaced along with the access token; the old one was spent by this
        // request.
        EXPECT_EQ(Store().GetString(Auth::RefreshTokenKey), "rt-2");
        EXPECT_EQ(Store().GetString(Auth::AccessExpiresAtKey), "1900000000000");
        EXPECT_EQ(Store().GetString(Auth::UserIdKey), "u-1") << "a refresh keeps the user id";
    }
    EXPECT_EQ(Sent(kTokenPath).size(), 0u);
}

// With 10 s left, under the one-minute margin, the first ask starts a refresh and the other two
// join it instead of sending their own.
TEST_F(DizivUdedaruveLbAuthTest, WaitersOfOneFrameShareOneRefreshAndAreAnsweredInOrder) {
    Registered("at-old", 10'000);
    Script(kRefreshPath, {Tokens("at-new", "rt-2", R"(,"access_expires_at":"1900000000000")")});
    const auto first = Ask();
    // Reports the stored token as refused, which would call for a refresh by itself, yet it must
    // share the one under way.
    const auto second = Ask("at-old");
    const auto third = Ask();
    // Waiting for the last caller is enough, as the recorded order then shows that the other two
    // were answered as well.
    EXPECT_EQ(Await(third), (Answered{"at-new", Error::None}));
    EXPECT_EQ(order, (std::vector<std::string>{"at-new/None", "at-new/None", "at-new/None"}));
    EXPECT_EQ(Sent(kRefreshPath).size(), 1u);
    EXPECT_EQ(Store().GetString(Auth::AccessExpiresAtKey), "1900000000000") << "a text holding a number";
    // The new token serves the next caller without a request.
    const auto later = Ask();
    ASSERT_TRUE(later->has_value());
    EXPECT_EQ(**later, (Answered{"at-new", Error::None}));
}

TEST_F(DizivUdedaruveLbAuthTest, TheFirstExchangeRegistersTheUidAndBacksTheIdentityUpWithoutLoggingSecrets) {
    ASSERT_TRUE(Auth::UserId().empty());
    namespace fs = std::filesystem;
    const fs::perms shared = fs::perms::group_all | fs::perms::others_all;
    // Written out first so that the file exists for its permissions to be changed.
    Store().Flush();
    // Opens the file to group and others on purpose. The check after the exchange then proves that
    // saving the tokens brings it back to owner-only, not merely that it was created so.
    fs::permissions(Store().Path(), fs::perms::group_read | fs::perms::others_read, fs::perm_options::add);
    Script(kTokenPath, {Tokens("at-secret-1", "rt-secret-1", R"(,"user_id":"u-77")")});
    EXPECT_EQ(Await(Ask()), (Answered{"at-secret-1", Error::None}));

    const auto sent = Sent(kTokenPath);
    ASSERT_EQ(sent.size(), 1u);
    const platform::JsonDocument body = BodyOf(sent[0]);
    EXPECT_EQ(body.value("installation_id", ""), "uid-A");
    EXPECT_EQ(body.value("platform", ""), "android");
    EXPECT_EQ(body.value("app_version", ""), "0.1.0");
    EXPECT_EQ(sent[0].GetHeader("X-Api-Key").value_or(""), kApiKey);
    const std::string key = sent[0].GetHeader("Idempotency-Key").value_or("");
    // The exchange's key has the same form as a refresh's: 32 lowercase hex digits.
    EXPECT_EQ(key.size(), 32u);
    EXPECT_EQ(key.find_first_not_of("0123456789abcdef"), std::string::npos) << key;

    EXPECT_EQ(Auth::UserId(), "u-77");
    EXPECT_EQ(Store().GetString(Auth::InstallationIdKey), "uid-A");
    EXPECT_EQ(Store().GetString(Auth::PlatformKey), "android");
    EXPECT_EQ(Store().GetString(Auth::AppVersionKey), "0.1.0");
    EXPECT_EQ(Store().GetString(Auth::AccessExpiresAtKey), "0") << "an answer without an expiry";
    // The backup holds what another install needs to continue this identity by a refresh: uid,
    // user id and refresh token, but not the short-lived access token.
    EXPECT_EQ(Store().GetString(Auth::BackupKey),
              R"({"installation_id":"uid-A","user_id":"u-77","refresh_token":"rt-secret-1"})");
    EXPECT_EQ(backupPushes, 1);
    EXPECT_EQ(fs::status(Store().Path()).permissions() & shared, fs::perms::none) << "the store is owner-only";

    // Expiry 0: the next caller refreshes at once.
    Script(kRefreshPath, {Tokens("at-secret-2", "rt-secret-2")});
    EXPECT_EQ(Await(Ask()), (Answered{"at-secret-2", Error::None}));
    EXPECT_EQ(Sent(kTokenPath).size(), 1u);
    EXPECT_EQ(Sent(kRefreshPath).size(), 1u);
    // The prefixes "at-secret" and "rt-secret" cover both generations of tokens, so the exchange
    // and the refresh are checked together.
    for (const char* secret : {"at-secret", "rt-secret", kApiKey}) EXPECT_EQ(log->CountContaining(secret), 0) << secret;
}

// A 409 on the first send is final and is written to the store, so it outlives a restart. Only a
// backup for the same uid with a refresh token other than the rejected one lifts it.
TEST_F(DizivUdedaruveLbAuthTest, AnAlreadyRegisteredInstallationStaysBlockedUntilABackupWithAnotherTokenArrives) {
    Script(kTokenPath, {Code(409, "INSTALLATION_ALREADY_REGISTERED")});
    EXPECT_EQ(Await(Ask()), (Answered{"", Error::AuthBlocked}));
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "installation đã đổi token trước đó – không exchange lại."));
    EXPECT_EQ(Store().GetInt(Auth::BlockedKey), 1);
    EXPECT_EQ(Store().GetString(Auth::RejectedRefreshTokenKey, "<none>"), "");

    Auth::ResetForTests();  // a restart
    Auth::CurrentUidProvider = [this] { return uid; };
    EXPECT_TRUE(Auth::IsBlocked());
    // A blocked client answers inside the call and sends nothing.
    const auto blocked = Ask();
    ASSERT_TRUE(blocked->has_value());
    EXPECT_EQ(**blocked, (Answered{"", Error::AuthBlocked}));
    // A backup of another uid lifts nothing.
    Store().SetString(Auth::BackupKey, R"({"installation_id":"uid-B","user_id":"u-2","refresh_token":"rt-cloud"})");
    EXPECT_TRUE(Auth::IsBlocked());

    // The cloud restore brings this uid's backup.
    Store().SetString(Auth::BackupKey, R"({"installation_id":"uid-A","user_id":"u-5","refresh_token":"rt-cloud"})");
    // The block is lifted as soon as the backup is in the store, before a token is asked for.
    EXPECT_FALSE(Auth::IsBlocked());
    Script(kRefreshPath, {Tokens("at-1", "rt-next")});
    EXPECT_EQ(Await(Ask()), (Answered{"at-1", Error::None}));
    ASSERT_EQ(Sent(kRefreshPath).size(), 1u);
    // The backup's token is spent on a refresh, since a second exchange for this uid would be
    // refused again.
    EXPECT_EQ(Sent(kRefreshPath)[0].body, R"({"refresh_token":"rt-cloud"})");
    EXPECT_EQ(Sent(kTokenPath).size(), 1u) << "no second exchange";
    EXPECT_FALSE(Store().HasKey(Auth::BlockedKey));
    EXPECT_EQ(Auth::UserId(), "u-5");
}

// The outcome depends on both the code and the backup. With "rt-1" in the backup there is no other
// token to try, so one refresh ends in a block. With "rt-cloud" an invalid token leads to a second
// refresh that succeeds. A revoked installation blocks after one refresh even though the backup
// differs.
TEST_F(DizivUdedaruveLbAuthTest, ARefusedRefreshTokenAdoptsAnotherBackupTokenElseBlocksWithItRecorded) {
    struct Case {
        const char* code;
        const char* backupToken;
        Answered expected;
        int refreshes;
    };
    const Case cases[] = {
        {"REFRESH_TOKEN_REUSED", "rt-1", {"", Error::AuthBlocked}, 1},
        {"INVALID_REFRESH_TOKEN", "rt-cloud", {"at-cloud", Error::None}, 2},
        {"INSTALLATION_REVOKED", "rt-cloud", {"", Error::AuthBlocked}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Store and static state are both cleared, as either could carry a block over from the
        // previous case.
        Store().DeleteAll();
        Auth::ResetForTests();
        Auth::CurrentUidProvider = [this] { return uid; };
        Auth::BackupChanged = [] {};
        Registered("at-old", 0);
        Store().SetString(Auth::BackupKey, std::string(R"({"installation_id":"uid-A","user_id":"u-1","refresh_token":")") +
                                               c.backupToken + "\"}");
        const size_t before = Sent(kRefreshPath).size();
        // The second reply is taken only by the case that adopts the backup's token.
        Script(kRefreshPath, {Code(401, c.code), Tokens("at-cloud", "rt-3")});
        EXPECT_EQ(Await(Ask()), c.expected);
        EXPECT_EQ(Sent(kRefreshPath).size() - before, static_cast<size_t>(c.refreshes));
        if (c.expected.error == Error::AuthBlocked) {
            EXPECT_EQ(Store().GetInt(Auth::BlockedKey), 1);
            // The refused token is recorded while the usable copies are removed, so a backup
            // holding the same token can be told from one with a new token.
            EXPECT_EQ(Store().GetString(Auth::RejectedRefreshTokenKey), "rt-1");
            EXPECT_FALSE(Store().HasKey(Auth::RefreshTokenKey));
            EXPECT_FALSE(Store().HasKey(Auth::AccessTokenKey));
            EXPECT_TRUE(log->Contains(platform::LogType::Error,
                                      std::string("refresh token không dùng được (") + c.code + ") – không exchange lại."));
        } else {
            EXPECT_EQ(Sent(kRefreshPath).back().body, R"({"refresh_token":"rt-cloud"})");
        }
        // A blocked case leaves the "at-cloud" reply behind; kept, it would answer the next case's
        // first refresh in place of the scripted 401.
        std::lock_guard lock(mutex);
        script[kRefreshPath].clear();
    }
    EXPECT_EQ(Sent(kTokenPath).size(), 0u);
}

// The ask that notices the new uid only clears the old identity and answers Offline at once. It is
// the ask after it that registers "uid-B".
TEST_F(DizivUdedaruveLbAuthTest, AChangedUidDropsTheOldIdentityAndTheNextCallRegistersTheNewOne) {
    Registered("at-old", 3'600'000);
    Store().SetInt(Auth::BlockedKey, 1);
    Store().SetString(Auth::BackupKey, R"({"installation_id":"uid-A","user_id":"u-1","refresh_token":"rt-1"})");
    // Queued attempts belong to the old user, so they must go with the identity instead of being
    // sent under the new one.
    Store().SetString(DizivUdedaruveAttempt::QueueKey, R"([{"level_id":"nm_03"}])");
    uid = "uid-B";
    EXPECT_FALSE(Auth::IsBlocked()) << "a block lifts with the uid change";
    const auto first = Ask();
    ASSERT_TRUE(first->has_value());
    EXPECT_EQ(**first, (Answered{"", Error::Offline}));
    for (const char* key : {Auth::InstallationIdKey, Auth::PlatformKey, Auth::AppVersionKey, Auth::UserIdKey,
                            Auth::AccessTokenKey, Auth::AccessExpiresAtKey, Auth::RefreshTokenKey, Auth::BlockedKey,
                            Auth::RejectedRefreshTokenKey, DizivUdedaruveAttempt::QueueKey})
        EXPECT_FALSE(Store().HasKey(key)) << key;
    EXPECT_TRUE(Store().HasKey(Auth::BackupKey)) << "the backup stays";
    EXPECT_TRUE(log->Contains("uid của save đã đổi – xoá token user cũ, exchange lại bằng uid mới."));

    Script(kTokenPath, {Tokens("at-b", "rt-b", R"(,"user_id":"u-b")")});
    EXPECT_EQ(Await(Ask()), (Answered{"at-b", Error::None}));
    ASSERT_EQ(Sent(kTokenPath).size(), 1u);
    EXPECT_EQ(BodyOf(Sent(kTokenPath)[0]).value("installation_id", ""), "uid-B");
    // The backup is kept but names "uid-A", so the new uid goes through an exchange rather than a
    // refresh.
    EXPECT_EQ(Sent(kRefreshPath).size(), 0u) << "uid-A's backup is not uid-B's";
}

// A uid change during an exchange must answer those waiting and also keep the late reply from
// writing the old user's tokens under the new uid.
TEST_F(DizivUdedaruveLbAuthTest, AnExchangeInFlightDuringAnIdentityResetAnswersOfflineAndStoresNothing) {
    auto slow = Tokens("at-a", "rt-a", R"(,"user_id":"u-a")");
    // The delay holds the exchange open long enough for the uid to change under it.
    slow.delay = std::chrono::milliseconds(300);
    Script(kTokenPath, {slow});
    const auto first = Ask();
    const auto second = Ask();
    // Makes sure the request has really left before the uid changes; otherwise the test would not
    // cover an exchange in flight.
    ASSERT_TRUE(server.WaitForRequests(1));
    uid = "uid-B";
    // This ask notices the change, and all three callers have their answer before it returns, with
    // no tick in between.
    const auto third = Ask();
    EXPECT_EQ(order, (std::vector<std::string>{"/Offline", "/Offline", "/Offline"}));
    // The late answer of the old identity finds nothing to store it in.
    ASSERT_TRUE(Pump([] { return platform::Http::InFlight() == 0; }));
    // Extra frames give the finished transfer's answer a chance to be handled, so the checks below
    // do not pass merely because it was not yet looked at.
    engine->Tick(0.0);
    engine->Tick(0.0);
    for (const char* key : {Auth::InstallationIdKey, Auth::UserIdKey, Auth::AccessTokenKey, Auth::RefreshTokenKey,
                            Auth::BackupKey})
        EXPECT_FALSE(Store().HasKey(key)) << key;
    // The late answer must not call a waiter a second time.
    EXPECT_EQ(order.size(), 3u);
}

// A wrong key belongs to the build and not to the installation, so the block is held in memory and
// a restart may try again.
TEST_F(DizivUdedaruveLbAuthTest, ARefusedApiKeyBlocksThisRunOnlyAndStoresNoBlock) {
    Script(kTokenPath, {Code(401, "INVALID_API_KEY")});
    EXPECT_EQ(Await(Ask()), (Answered{"", Error::AuthBlocked}));
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "[DizivUdedaruve] lb-api: sai api-key (cấu hình build)."));
    EXPECT_TRUE(Auth::IsBlocked());
    const auto again = Ask();
    ASSERT_TRUE(again->has_value()) << "answered at once";
    EXPECT_EQ(**again, (Answered{"", Error::AuthBlocked}));
    // The second ask was answered from the block, without another request.
    EXPECT_EQ(Sent(kTokenPath).size(), 1u);
    EXPECT_FALSE(Store().HasKey(Auth::BlockedKey));

    Auth::ResetForTests();  // a restart tries again
    Auth::CurrentUidProvider = [this] { return uid; };
    EXPECT_FALSE(Auth::IsBlocked());
    Script(kTokenPath, {Tokens("at-1", "rt-1")});
    EXPECT_EQ(Await(Ask()), (Answered{"at-1", Error::None}));
}

// The delays are checked from both sides by engine time: 0.49 s sends nothing and 0.02 s more
// does, then likewise 1.49 s and 0.02 s. Each wait starts once the failure has been logged.
TEST_F(DizivUdedaruveLbAuthTest, LostAnswersAreResentAfterHalfASecondAndOneAndAHalfWithOneIdempotencyKeyThenOffline) {
    Script(kTokenPath, {Dropped(), Dropped(), Dropped()});
    const auto answer = Ask();
    ASSERT_TRUE(Pump([&] { return NetworkFailures() == 1; }));
    engine->Tick(0.49);
    engine->Tick(0.0);
    // The worker thread counts a transfer done just after it hands the answer over: let it.
    Pump([] { return platform::Http::InFlight() == 0; });
    EXPECT_EQ(platform::Http::InFlight(), 0);
    EXPECT_EQ(server.RequestCount(), 1) << "not before 0.5 s";
    // Brings the total to 0.51 s, just past the first delay.
    engine->Tick(0.02);
    ASSERT_TRUE(Pump([&] { return NetworkFailures() == 2; }));
    engine->Tick(1.49);
    engine->Tick(0.0);
    // The worker thread counts a transfer done just after it hands the answer over: let it.
    Pump([] { return platform::Http::InFlight() == 0; });
    EXPECT_EQ(platform::Http::InFlight(), 0);
    EXPECT_EQ(server.RequestCount(), 2) << "not before 1.5 s";
    EXPECT_FALSE(answer->has_value());
    // Brings the total to 1.51 s, past the second delay; the third lost answer then ends the
    // request as Offline.
    engine->Tick(0.02);
    EXPECT_EQ(Await(answer), (Answered{"", Error::Offline}));
    engine->Tick(5.0);
    EXPECT_EQ(server.RequestCount(), 3) << "two re-sends, no more";

    const auto sent = Sent(kTokenPath);
    ASSERT_EQ(sent.size(), 3u);
    const std::string key = sent[0].GetHeader("Idempotency-Key").value_or("");
    EXPECT_FALSE(key.empty());
    // One key for all three sends lets the service recognise them as the same request.
    for (const auto& request : sent) EXPECT_EQ(request.GetHeader("Idempotency-Key").value_or(""), key);
    EXPECT_FALSE(Store().HasKey(Auth::BlockedKey));

    // A lost refresh answer keeps the stored tokens; the re-send's answer serves.
    Registered("at-old", 0);
    Script(kRefreshPath, {Dropped(), Tokens("at-2", "rt-2")});
    const auto refreshed = Ask();
    // Three failures come from the exchange above, so the refresh's lost answer is the fourth.
    ASSERT_TRUE(Pump([&] { return NetworkFailures() == 4; }));
    // The old token must stay until a new one has arrived, or a lost answer would leave nothing to
    // refresh with.
    EXPECT_EQ(Store().GetString(Auth::RefreshTokenKey), "rt-1");
    engine->Tick(0.51);
    EXPECT_EQ(Await(refreshed), (Answered{"at-2", Error::None}));
    const auto refreshes = Sent(kRefreshPath);
    ASSERT_GE(refreshes.size(), 2u);
    EXPECT_EQ(refreshes[refreshes.size() - 1].GetHeader("Idempotency-Key"),
              refreshes[refreshes.size() - 2].GetHeader("Idempotency-Key"))
        << "the refresh's re-send carries its first send's key";
    // A new exchange makes a new key.
    Store().DeleteAll();
    // With the store emptied there is no identity to refresh, so the next ask is an exchange
    // again.
    Script(kTokenPath, {Tokens("at-3", "rt-3")});
    EXPECT_EQ(Await(Ask()), (Answered{"at-3", Error::None}));
    EXPECT_NE(Sent(kTokenPath).back().GetHeader("Idempotency-Key").value_or(""), key);
}

// The first send registered the installation but its answer was lost: refusing the re-send must
// not lock the player out for good.
TEST_F(DizivUdedaruveLbAuthTest, AlreadyRegisteredOnAResendBlocksThisRunOnly) {
    // The same 409 as for a first send, but here it follows a lost answer, so it may refer to this
    // client's own registration.
    Script(kTokenPath, {Dropped(), Code(409, "INSTALLATION_ALREADY_REGISTERED")});
    const auto answer = Ask();
    ASSERT_TRUE(Pump([&] { return NetworkFailures() == 1; }));
    engine->Tick(0.51);
    EXPECT_EQ(Await(answer), (Answered{"", Error::AuthBlocked}));
    EXPECT_TRUE(Auth::IsBlocked());
    // Nothing is written for this block, so the restart below clears it.
    EXPECT_FALSE(Store().HasKey(Auth::BlockedKey));
    EXPECT_FALSE(Store().HasKey(Auth::RejectedRefreshTokenKey));

    Auth::ResetForTests();  // a restart
    Auth::CurrentUidProvider = [this] { return uid; };
    EXPECT_FALSE(Auth::IsBlocked());
}

// A 200 without two non-empty text tokens counts as a server fault, just like a 503. Neither these
// nor the 429 and the unknown 400 may block, write a backup or touch the stored tokens.
TEST_F(DizivUdedaruveLbAuthTest, TokenAnswersReachEveryWaiterClassifiedAndASuccessWithoutTokensIsAServerFault) {
    struct Case {
        const char* what;
        const char* path;
        platform::LoopbackReply reply;
        Error error;
    };
    const Case cases[] = {
        {"exchange without a refresh token", kTokenPath, Json(200, R"({"access_token":"at-x","user_id":"u-x"})"),
         Error::Server},
        {"exchange with an empty access token", kTokenPath, Json(200, R"({"access_token":"","refresh_token":"rt-x"})"),
         Error::Server},
        {"exchange answering an array", kTokenPath, Json(200, "[1]"), Error::Server},
        {"refresh with an empty body", kRefreshPath, Json(200, ""), Error::Server},
        {"refresh with tokens of another type", kRefreshPath, Json(200, R"({"access_token":1,"refresh_token":2})"),
         Error::Server},
        {"rate limited", kTokenPath, Code(429, "RATE_LIMITED"), Error::RateLimited},
        {"service down", kRefreshPath, Json(503, ""), Error::Server},
        {"refused without a known code", kRefreshPath, Code(400, "BAD_REQUEST"), Error::Rejected},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Store().DeleteAll();
        Auth::ResetForTests();
        Auth::CurrentUidProvider = [this] { return uid; };
        const bool refresh = std::string(c.path) == kRefreshPath;
        // Without a stored identity the ask would go to the exchange path, so refresh cases need
        // one whose token has run out.
        if (refresh) Registered("at-old", 0);
        Script(c.path, {c.reply});
        const auto first = Ask();
        const auto second = Ask();
        EXPECT_EQ(Await(second), (Answered{"", c.error}));
        // The order list grows over all cases, two entries for each, so an odd size would mean a
        // waiter was skipped or called twice.
        EXPECT_EQ(order.size() % 2, 0u);
        EXPECT_EQ(**first, (Answered{"", c.error}));
        EXPECT_FALSE(Store().HasKey(Auth::BlockedKey));
        EXPECT_FALSE(Store().HasKey(Auth::BackupKey));
        EXPECT_EQ(Store().GetString(Auth::AccessTokenKey), refresh ? "at-old" : "") << "stored tokens stay";
        EXPECT_EQ(Store().GetString(Auth::RefreshTokenKey), refresh ? "rt-1" : "");
        // Only the unusable 200 answers are expected to log this code; the 503 gives the same
        // error without that check.
        if (c.error == Error::Server && c.reply.status == 200) {
            EXPECT_TRUE(log->Contains("INVALID_RESPONSE"));
        }
        // Cleared so that the next case cannot pass on this case's log line.
        log->Clear();
    }
}

// Having no uid, whether empty or without a provider, answers Offline inside the call and sends
// nothing. The second half checks that losing the runner does not leave callers waiting for good.
TEST_F(DizivUdedaruveLbAuthTest, NoUidAnswersOfflineAndATokenRequestWhoseRunnerWentIsGivenUp) {
    uid.clear();
    const auto none = Ask();
    ASSERT_TRUE(none->has_value());
    EXPECT_EQ(**none, (Answered{"", Error::Offline}));
    Auth::CurrentUidProvider = nullptr;
    EXPECT_EQ(**Ask(), (Answered{"", Error::Offline}));
    EXPECT_EQ(server.RequestCount(), 0);

    Auth::CurrentUidProvider = [this] { return uid; };
    uid = "uid-A";
    auto slow = Tokens("at-lost", "rt-lost");
    slow.delay = std::chrono::milliseconds(200);
    // Both replies are queued up front: the slow one for the request to be stranded, the other for
    // the exchange that follows it.
    Script(kTokenPath, {slow, Tokens("at-1", "rt-1")});
    const auto stranded = Ask();
    ASSERT_TRUE(server.WaitForRequests(1));
    // The slow reply is the first request's before the next can come: else, on a busy machine, the
    // next request could take it.
    ASSERT_TRUE(Pump([&] { return Left(kTokenPath) == 1; }));
    ASSERT_NE(DizivUdedaruveLbRunner::Instance(), nullptr);
    // Destroys the object that carries the request, so the answer has nobody left to deliver it.
    platform::Object::Destroy(&DizivUdedaruveLbRunner::Instance()->gameObject());
    engine->Tick(0.0);
    ASSERT_TRUE(Pump([] { return platform::Http::InFlight() == 0; }));
    engine->Tick(1.0);
    EXPECT_FALSE(stranded->has_value()) << "its answer never comes";
    // Only about a second has passed, so this ask joins the stranded request instead of starting
    // its own.
    const auto waiting = Ask();
    EXPECT_FALSE(waiting->has_value()) << "a fresh request is still waited for";

    // 46 s have now passed since the request began, enough for it to be given up. That happens on
    // the next ask, which answers both old waiters Offline and then starts a new exchange.
    engine->Tick(45.0);
    const auto next = Ask();
    ASSERT_TRUE(stranded->has_value());
    EXPECT_EQ(**stranded, (Answered{"", Error::Offline}));
    EXPECT_EQ(**waiting, (Answered{"", Error::Offline}));
    EXPECT_EQ(Await(next), (Answered{"at-1", Error::None}));
    // One request was stranded and one served the last ask; the caller in between sent none.
    EXPECT_EQ(Sent(kTokenPath).size(), 2u);
}

}  // namespace
