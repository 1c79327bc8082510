/*
 * Checks how the embedded messaging service issues, keeps, announces and delivers tokens and
 * messages. The fixture subscribes onToken before a test starts, so tokens holds the announcements
 * in order and can be compared with what the token calls return. Requests finish as the engine
 * ticks, driven by Finish or by explicit frames, while deliveries reach subscribers straight from
 * the call. The issued token is kept in the data directory, which lets a second service over the
 * same path take it up.
 */
#include <gtest/gtest.h>

#include "ServiceTestSupport.h"
#include "platform/services/messaging/EmbeddedMessagingService.h"

namespace platform {
namespace {

class MessagingServiceTest : public test::ServiceTest {
  protected:
    std::unique_ptr<EmbeddedMessagingService> messaging =
        std::make_unique<EmbeddedMessagingService>(dir.path());
    std::vector<std::string> tokens;
    Delegate<const std::string&> onToken{[this](const std::string& token) { tokens.push_back(token); }};

    void SetUp() override { messaging->TokenReceived().Add(onToken); }

    // Turns a fault into a marked string instead of reading Result(), so a test can compare
    // success and failure with the same EXPECT_EQ.
    std::string GetToken() {
        auto task = messaging->GetTokenAsync();
        EXPECT_TRUE(Finish(task));
        return task.IsCompletedSuccessfully() ? task.Result() : "<fault: " + test::FaultMessage(task) + ">";
    }
};

TEST_F(MessagingServiceTest, TheTokenIsIssuedOnceAndKeptInTheDataDirectory) {
    EXPECT_EQ(messaging->CurrentToken(), "");
    std::string token = GetToken();
    EXPECT_FALSE(token.empty());
    EXPECT_EQ(tokens, std::vector<std::string>{token});
    EXPECT_EQ(GetToken(), token);
    EXPECT_EQ(tokens.size(), 1u);

    messaging = std::make_unique<EmbeddedMessagingService>(dir.path());
    // The replacement service starts with no subscribers; without adding onToken again, the
    // unchanged count below would prove nothing.
    messaging->TokenReceived().Add(onToken);
    EXPECT_EQ(messaging->CurrentToken(), token);
    EXPECT_EQ(GetToken(), token);
    EXPECT_EQ(tokens.size(), 1u);  // a kept token is not announced again

    std::string refreshed = messaging->RefreshToken();
    EXPECT_NE(refreshed, token);
    EXPECT_EQ(tokens.back(), refreshed);
    EXPECT_EQ(EmbeddedMessagingService(dir.path()).CurrentToken(), refreshed);
}

TEST_F(MessagingServiceTest, ScriptedFailureDelayAndGivenToken) {
    messaging->Script().FailNext("token service unavailable", "GetToken");
    EXPECT_EQ(GetToken(), "<fault: token service unavailable>");
    EXPECT_TRUE(tokens.empty());

    messaging->SetTokenAnswer("");
    EXPECT_EQ(GetToken(), "");
    EXPECT_TRUE(tokens.empty());
    // Taking the given answer back lets the delayed call below issue a token that is announced.
    messaging->SetTokenAnswer(std::nullopt);

    messaging->Script().DelayFrames(5, "GetToken");
    auto late = messaging->GetTokenAsync();
    // With a delay of 5, four frames leave the task pending and the fifth tick completes it.
    engine->RunFrames(4);
    EXPECT_FALSE(late.IsCompleted());
    engine->Tick();
    ASSERT_TRUE(late.IsCompletedSuccessfully());
    EXPECT_EQ(tokens, std::vector<std::string>{late.Result()});

    messaging->DeliverToken("");
    messaging->DeliverToken("pushed-token");
    // One token from the delayed call plus two deliveries makes three, with no tick in between.
    EXPECT_EQ(tokens.size(), 3u);
    EXPECT_EQ(tokens[1], "");
    EXPECT_EQ(messaging->CurrentToken(), "pushed-token");
}

TEST_F(MessagingServiceTest, DeliveredMessagesReachTheSubscribers) {
    std::vector<RemoteMessage> received;
    Delegate<const RemoteMessage&> onMessage{[&](const RemoteMessage& m) { received.push_back(m); }};
    messaging->MessageReceived().Add(onMessage);

    messaging->DeliverMessage({.from = "/topics/news",
                               .messageId = "m1",
                               .data = {{"offer", "spring"}},
                               .notification = MessageNotification{"Sale", "50% off"}});
    RemoteMessage plain;
    plain.from = "sender";
    messaging->DeliverMessage(plain);

    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].from, "/topics/news");
    EXPECT_EQ(received[0].notification->body, "50% off");
    EXPECT_EQ(received[0].data[0].second, "spring");
    EXPECT_FALSE(received[1].notification.has_value());
}

}  // namespace
}  // namespace platform
