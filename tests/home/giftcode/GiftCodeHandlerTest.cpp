/*
 * Claims gift codes through the real handler while an in-process HTTP route plays the service. The
 * fixture points the handler's static endpoint and token at that route, answers each request with
 * `reply`, and keeps a count and the last request, so a test can compare what was sent with what
 * was stored. Claim() turns the two callbacks into one return value by running the engine until
 * either has fired. Settings and recorded sync requests are static, so SetUp prepares them and
 * TearDown clears them around each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "home/giftcode/GiftCodeHandler.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Task.h"
#include "platform/json/Record.h"
#include "platform/net/Http.h"
#include "platform/net/InProcessHttp.h"
#include "platform/store/DeviceStore.h"
#include "player_data/cloud/CloudSyncService.h"
#include "player_data/cloud/LocalSaveClock.h"
#include "support/TempDir.h"

namespace {

constexpr const char* kOrigin = "https://gift.test.invalid";
constexpr const char* kUrl = "https://gift.test.invalid/v1/claim";
constexpr const char* kToken = "signed-token-8f2c";

// A status of 400 or more becomes a ProtocolError with an error line but keeps its body, so
// Answer(400, ...) still carries the JSON from which the handler takes its error_code.
platform::HttpResponse Answer(int status, std::string body) {
    platform::HttpResponse response;
    response.result = status >= 400 ? platform::HttpResult::ProtocolError : platform::HttpResult::Success;
    response.status = status;
    response.body = std::move(body);
    if (status >= 400) response.error = "HTTP/1.1 " + std::to_string(status);
    return response;
}

class GiftCodeHandlerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        GiftCodeHandler::SetEndpoint(kUrl);
        GiftCodeHandler::SetSignedToken(kToken);
        CloudSyncService::ClearRequests();
        // The route captures the fixture, so TearDown has to unregister it before the fixture goes
        // away. `reply` is read when a request arrives, which lets a test swap the answer after
        // SetUp.
        platform::InProcessHttp::Register(kOrigin, [this](const platform::HttpRequest& request) {
            ++requests;
            last = request;
            return platform::Task<platform::HttpResponse>::FromResult(reply);
        });
        handler = platform::GameObject::Create("GiftCode")->AddComponent<RuviGiftCodeHandler>();
    }
    void TearDown() override {
        platform::InProcessHttp::Unregister(kOrigin);
        GiftCodeHandler::ResetSettings();
        CloudSyncService::ClearRequests();
        engine.reset();
    }

    platform::DeviceStore& Store() { return *platform::Engine::CurrentStore(); }

    // Claims and runs frames until one callback ran; the error code, or none on success.
    std::optional<std::string> Claim(const std::string& code) {
        bool done = false;
        std::optional<std::string> error;
        handler->ClaimGiftCode(
            code, [&](const GiftCodeClaimResponse&) { done = true; },
            [&](const ErrorResponse& e) {
                done = true;
                error = e.error_code;
            });
        // A claim that never calls back fails here instead of hanging. Claim() then returns
        // nullopt, the same value as a success, so this failure is the one to read first.
        EXPECT_TRUE(engine->RunUntil([&] { return done; }, 300));
        return error;
    }

    test::TempDir dir;
    // Member order matters: the initializer reads `dir`, which must be declared above it. The
    // engine thus exists before SetUp creates the handler's game object.
    std::unique_ptr<platform::Engine> engine = [this] {
        platform::EngineOptions options;
        options.dataDir = dir.path();
        return std::make_unique<platform::Engine>(options);
    }();
    platform::ScopedLogCapture log;
    GiftCodeHandler* handler = nullptr;
    platform::HttpResponse reply = Answer(200, R"({"code":"ABC-123","rewards":"coin:100"})");
    int requests = 0;
    platform::HttpRequest last;
};

// A redeemed code is sent signed, recorded as progress and pushed to the cloud; the token never
// reaches the log.
TEST_F(GiftCodeHandlerTest, SuccessPostsSignedRecordsThePayloadAndPushes) {
    EXPECT_EQ(LocalSaveClock::Get(), 0);
    // The blanks are trimmed and the letters raised, so "  abc-123 " is sent and recorded as
    // "ABC-123".
    EXPECT_EQ(Claim("  abc-123 "), std::nullopt);

    ASSERT_EQ(requests, 1);
    EXPECT_EQ(last.method, "POST");
    EXPECT_EQ(last.timeoutSeconds, GiftCodeHandler::TimeoutSeconds);
    // Stays false when the header is absent, so a missing token fails as surely as a wrong one.
    bool bearer = false;
    for (const auto& [name, value] : last.headers)
        if (name == "Authorization") bearer = value == std::string("Bearer ") + kToken;
    EXPECT_TRUE(bearer);
    EXPECT_EQ(platform::JsonUtility::FromJson<GiftCodeRequest>(last.body).code, "ABC-123");

    EXPECT_TRUE(GiftCodeHandler::LoadPayload().HasClaimed("ABC-123"));
    EXPECT_NE(LocalSaveClock::Get(), 0);
    ASSERT_EQ(CloudSyncService::Requests().size(), 1u);
    EXPECT_EQ(CloudSyncService::Requests()[0], SyncReason::SaveTrigger);
    for (const auto& entry : log->Entries()) EXPECT_EQ(entry.message.find(kToken), std::string::npos);

    // The same code again is refused here, without asking the service.
    EXPECT_EQ(Claim("ABC-123"), std::string(GiftCodeHandler::AlreadyClaimed));
    EXPECT_EQ(requests, 1);
}

// What is refused before anything is sent, and a refusal of the service, change nothing.
TEST_F(GiftCodeHandlerTest, RefusalsSendNothingAndKeepThePayload) {
    // An entry is stored beforehand so that a wiped history can be told from an untouched one.
    Store().SetString(GiftCodeHandler::PayloadKey, R"({"claims_history":["OLD"]})");
    struct Case {
        const char* name;
        std::string code;
        std::string endpoint;
        std::string token;
        int expectedRequests;
        std::string expectedError;
    };
    // Each row refused locally spoils one input and keeps the others valid, so the expected error
    // has a single cause. The last row is valid on this side and gets its error from the service's
    // body.
    const Case cases[] = {
        {"blank code", "   ", kUrl, kToken, 0, GiftCodeHandler::InvalidCode},
        {"code with a quote", "AB\"C", kUrl, kToken, 0, GiftCodeHandler::InvalidCode},
        {"code too long", std::string(40, 'A'), kUrl, kToken, 0, GiftCodeHandler::InvalidCode},
        {"no endpoint", "NEW", "", kToken, 0, GiftCodeHandler::NotConfigured},
        {"token over plain http", "NEW", "http://gift.test.invalid/v1/claim", kToken, 0,
         GiftCodeHandler::NotConfigured},
        {"no token", "NEW", kUrl, "", 0, GiftCodeHandler::NotConfigured},
        {"service refuses", "NEW", kUrl, kToken, 1, "CODE_EXPIRED"},
    };
    reply = Answer(400, R"({"error":"expired","error_code":"CODE_EXPIRED"})");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        requests = 0;
        GiftCodeHandler::SetEndpoint(c.endpoint);
        GiftCodeHandler::SetSignedToken(c.token);
        // An empty optional never equals a string, so a claim that wrongly succeeds fails here
        // too.
        EXPECT_EQ(Claim(c.code), c.expectedError);
        EXPECT_EQ(requests, c.expectedRequests);
        EXPECT_EQ(GiftCodeHandler::LoadPayload().claims_history, std::vector<std::string>{"OLD"});
        EXPECT_TRUE(CloudSyncService::Requests().empty());
        // One handler serves all rows, so each refusal must also end the claim it began.
        EXPECT_FALSE(handler->IsClaiming());
    }
}

// The payload is stored in both calls; the flag decides only whether the clock moves from 0.
TEST_F(GiftCodeHandlerTest, SavePayloadTouchesTheSaveClockOnlyWhenAsked) {
    GiftCodePayload payload;
    payload.claims_history = {"A1"};
    GiftCodeHandler::SavePayload(payload, /*touchLocalClock=*/false);
    EXPECT_EQ(LocalSaveClock::Get(), 0);
    EXPECT_EQ(GiftCodeHandler::LoadPayload().claims_history, payload.claims_history);
    GiftCodeHandler::SavePayload(payload, /*touchLocalClock=*/true);
    EXPECT_NE(LocalSaveClock::Get(), 0);
}

}  // namespace
