// The profile sync against a held fake client: only a changed profile is sent, one update at a
// time with one replay, the pauses after rate limiting and service failures, a refused profile
// recorded and not sent again, and the conditions that hold every update back.
#include "events/nightmare/leaderboard/DizivUdedaruveProfileSync.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "events/EventPayloadStorage.h"
#include "events/nightmare/DizivUdedaruveService.h"
#include "events/nightmare/leaderboard/DizivUdedaruveLbAuth.h"
#include "events/nightmare/leaderboard/DizivUdedaruveLeaderboardView.h"
#include "events/nightmare/leaderboard/FakeLbApi.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/net/Network.h"
#include "platform/store/DeviceStore.h"
#include "player_data/record/GameData.h"
#include "support/TempDir.h"

namespace {

using Sync = DizivUdedaruveProfileSync;
using Error = DizivUdedaruveLbError;

// A default-constructed result counts as success: answering with it makes the sync store its
// snapshot.
DizivUdedaruveLbResult Ok() { return {}; }
// With no code given the failure carries nullopt, so the null default never reaches the
// std::string constructor.
DizivUdedaruveLbResult Failed(Error error, const char* code = nullptr) {
    return DizivUdedaruveLbResult::Fail(error, code ? std::optional<std::string>(code) : std::nullopt);
}

// Runs the static sync against a FakeLbApi that has nothing scripted, so each UpdateProfile is
// held until the test answers it. Time and connectivity come from the members now and online,
// which a test changes directly between calls.
class DizivUdedaruveProfileSyncTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::EngineOptions options;
        options.dataDir = data.path();
        // The engine comes first because Store() dereferences it, and the user id below is written
        // through Store().
        engine = std::make_unique<platform::Engine>(options);
        // The sync keeps its state in statics, so leftovers of an earlier test go first. Reset
        // also puts the default hooks back, which is why OnlineCheck and Clock are installed after
        // it and again after every later Reset.
        Sync::Reset();
        DizivUdedaruveLbAuth::ResetForTests();
        DizivUdedaruveLeaderboardView::ResetForTests();
        // Both hooks capture this and read the member when called, so a test that sets online or
        // now needs no new hook. TearDown resets the sync to drop them before the fixture is gone.
        Sync::OnlineCheck = [this] { return online; };
        Sync::Clock = [this] { return now; };
        // The user id is a condition for sending and also the first part of the snapshot.
        Store().SetString(DizivUdedaruveLbAuth::UserIdKey, "u-1");
        auto record = GameData::CreateGameData();
        record->playerName = "Mai";
        GameData::Install(std::move(record));
        api = std::make_unique<FakeLbApi>();
    }
    void TearDown() override {
        // The fake's destructor sets the current client to null, so calls still held are dropped
        // unanswered.
        api.reset();
        Sync::Reset();
        DizivUdedaruveLbAuth::ResetForTests();
        DizivUdedaruveLeaderboardView::ResetForTests();
        EventPayloadStorage::ForgetAll();
        GameData::Install(nullptr);
        engine.reset();
    }
    platform::DeviceStore& Store() { return *engine->Store(); }
    // The fallback text tells a missing key apart from a stored snapshot.
    std::string Stored() { return Store().GetString(Sync::SyncedProfileKey, "<none>"); }
    // Counts every recorded update, answered or held, since the present fake was built. Tests that
    // send more than once compare totals or differences.
    int Sent() const { return api->Count("UpdateProfile"); }
    // Sends the present profile and answers it with `answer`.
    void SyncAnswered(const DizivUdedaruveLbResult& answer) {
        // Measured as a difference so the helper works at any point of a test. A failed ASSERT
        // leaves only this helper; the calling test goes on.
        const int before = Sent();
        Sync::SyncIfChanged();
        ASSERT_EQ(Sent(), before + 1);
        // The fake answers the oldest held update, so no earlier one may still be waiting when
        // this helper is called.
        ASSERT_TRUE(api->Answer(answer, "UpdateProfile"));
    }
    static void Avatar(const char* avatar) { GameData::Instance()->currentAvatar = avatar; }

    // Declared first and so destroyed last. The restart check opens a second engine on the same
    // directory.
    test::TempDir data;
    std::unique_ptr<platform::Engine> engine;
    std::unique_ptr<FakeLbApi> api;
    platform::ScopedLogCapture log;
    bool online = true;
    double now = 100;
};

TEST_F(DizivUdedaruveProfileSyncTest, OnlyAProfileThatDiffersFromTheAcceptedOneIsSent) {
    Sync::SyncIfChanged();
    ASSERT_EQ(Sent(), 1);
    EXPECT_EQ(api->Held().player.Name, "Mai");
    EXPECT_EQ(api->Held().player.Avatar, "Default");
    EXPECT_EQ(api->Held().player.Frame, "Default");
    EXPECT_EQ(Stored(), "<none>") << "nothing is stored before the answer";
    api->Answer(Ok(), "UpdateProfile");
    // The snapshot is user id, name, avatar and frame joined by line breaks. A change in any one
    // of them makes the profile due again.
    EXPECT_EQ(Stored(), "u-1\nMai\nDefault\nDefault");
    EXPECT_EQ(Sync::CurrentSnapshot(), Stored());

    Sync::SyncIfChanged();
    Sync::SyncIfChanged();
    EXPECT_EQ(Sent(), 1) << "unchanged";

    Avatar("Rabbit");
    SyncAnswered(Ok());
    // The call has been answered and is no longer held, so it is read from the full record of
    // calls.
    EXPECT_EQ(api->Calls().back().player.Avatar, "Rabbit");
    EXPECT_EQ(Stored(), "u-1\nMai\nRabbit\nDefault");

    // Another service user: the same profile is sent once for it.
    Store().SetString(DizivUdedaruveLbAuth::UserIdKey, "u-2");
    SyncAnswered(Ok());
    EXPECT_EQ(Stored(), "u-2\nMai\nRabbit\nDefault");
    Sync::SyncIfChanged();
    // Three in all: the first profile, the new avatar, and the same profile for the second user.
    EXPECT_EQ(Sent(), 3);

    // The snapshot survives a restart: a new engine on the same store finds it.
    engine.reset();
    platform::EngineOptions options;
    options.dataDir = data.path();
    engine = std::make_unique<platform::Engine>(options);
    EXPECT_EQ(Stored(), "u-2\nMai\nRabbit\nDefault");
    Sync::SyncIfChanged();
    EXPECT_EQ(Sent(), 3);
}

// The cache is observed through Prefetch: with a cached board it requests nothing, without one it
// calls GetBoard. The count therefore shows whether the answer to the update dropped the cache.
TEST_F(DizivUdedaruveProfileSyncTest, AnAcceptedProfileDropsTheCachedBoard) {
    auto payload = std::make_shared<DizivUdedaruvePayload>();
    payload->joined = true;
    payload->joinConfirmed = true;
    DizivUdedaruveService::SavePayload(payload);
    DizivUdedaruveLeaderboardEntry row;
    row.Name = "Mai";
    row.IsPlayer = true;
    DizivUdedaruveLeaderboardView::SetCache(DizivUdedaruveLeaderboardView::Entries{row});
    SyncAnswered(Failed(Error::Rejected, "BAD"));
    DizivUdedaruveLeaderboardView::Prefetch();
    EXPECT_EQ(api->Count("GetBoard"), 0) << "a refusal changes no board";
    // The refused profile was recorded as sent, so without a new avatar the next sync would send
    // nothing and the helper's assertion would fail.
    Avatar("Rabbit");
    SyncAnswered(Ok());
    DizivUdedaruveLeaderboardView::Prefetch();
    EXPECT_EQ(api->Count("GetBoard"), 1) << "the next board shows the new profile";
}

TEST_F(DizivUdedaruveProfileSyncTest, ACallDuringAnUpdateIsReplayedOnceAfterASuccessOrARefusal) {
    struct Case {
        const char* what;
        DizivUdedaruveLbResult answer;
        bool changedMeanwhile;
        // Total updates once the first is answered. An accepted but unchanged profile gives 1,
        // because the replay compares against the snapshot just stored; a refusal with a new
        // avatar gives 2; rate limiting gives 1, because the pause also holds the replay.
        int sentAfter;
    };
    const Case cases[] = {
        {"accepted, changed meanwhile", Ok(), true, 2},
        {"accepted, unchanged", Ok(), false, 1},
        {"refused, changed meanwhile", Failed(Error::Rejected, "X"), true, 2},
        {"rate limited", Failed(Error::RateLimited), true, 1},
        {"server failure", Failed(Error::Server), true, 1},
        {"offline", Failed(Error::Offline), true, 1},
    };
    for (const Case& c : cases) {
        // The old fake must be destroyed before the new one is built. In the other order its
        // destructor would set the current client to null after the new fake had installed itself.
        api.reset();
        api = std::make_unique<FakeLbApi>();
        // Clears the pause left by a rate limited or failed case, which would otherwise hold back
        // the next case's first update.
        Sync::Reset();
        Sync::OnlineCheck = [this] { return online; };
        Sync::Clock = [this] { return now; };
        // Without a stored snapshot the default profile is due again, so every case starts with
        // one update.
        Store().DeleteKey(Sync::SyncedProfileKey);
        Avatar("Default");

        Sync::SyncIfChanged();
        if (c.changedMeanwhile) Avatar("Owl");
        // Two calls arrive while the first update is in flight, yet they may lead to one replay at
        // most.
        Sync::SyncIfChanged();
        Sync::SyncIfChanged();
        EXPECT_EQ(Sent(), 1) << c.what << ": one update in flight";
        api->Answer(c.answer, "UpdateProfile");
        EXPECT_EQ(Sent(), c.sentAfter) << c.what;
        if (c.sentAfter == 2) {
            EXPECT_EQ(api->Calls().back().player.Avatar, "Owl") << c.what;
            api->Answer(Ok(), "UpdateProfile");
        }
        // In the replayed cases the second update has been answered by now, so an empty queue also
        // proves that the two waiting calls did not cause a third.
        EXPECT_EQ(api->HeldCount(), 0u) << c.what;
    }
}

TEST_F(DizivUdedaruveProfileSyncTest, RateLimitingAndServiceFailuresPauseEveryCall) {
    struct Case {
        Error error;
        double pause;
    };
    // The pause is in seconds of the Clock hook, counted from the answer.
    for (const Case c : {Case{Error::RateLimited, 600}, Case{Error::Server, 60}}) {
        Sync::Reset();
        Sync::OnlineCheck = [this] { return online; };
        Sync::Clock = [this] { return now; };
        Store().DeleteKey(Sync::SyncedProfileKey);
        now = 1000;
        SyncAnswered(Failed(c.error));
        // Nothing is recorded, so the same profile stays due once the pause is over.
        EXPECT_EQ(Stored(), "<none>") << DizivUdedaruveLbErrorName(c.error);
        const int sent = Sent();
        // Checks both sides of the limit. After rate limiting at 1000 a call at 1599.5 is held and
        // one at 1600 goes out, so the end of the pause itself already allows sending.
        now = 1000 + c.pause - 0.5;
        Sync::SyncIfChanged();
        EXPECT_EQ(Sent(), sent) << DizivUdedaruveLbErrorName(c.error) << ": still paused";
        now = 1000 + c.pause;
        SyncAnswered(Ok());
    }
    // An answer of another kind pauses nothing, and stores nothing.
    Avatar("Bear");
    // The clock does not move between these two answers, so the second helper call can send only
    // if the first answer started no pause.
    SyncAnswered(Failed(Error::Offline));
    SyncAnswered(Failed(Error::EventNotActive));
    EXPECT_EQ(Stored(), "u-1\nMai\nDefault\nDefault");
}

TEST_F(DizivUdedaruveProfileSyncTest, ARefusedProfileIsLoggedRecordedAndNotSentAgain) {
    SyncAnswered(Failed(Error::Rejected, "PROFILE_INVALID"));
    EXPECT_TRUE(log->Contains(platform::LogType::Warning,
                              "[DizivUdedaruve] lb-api: PATCH /v1/profile bị từ chối (PROFILE_INVALID) – không gửi lại."));
    // A refusal stores the snapshot just as a success does. The usual comparison then stops a
    // resend, while a changed profile would still go out.
    EXPECT_EQ(Stored(), "u-1\nMai\nDefault\nDefault");
    Sync::SyncIfChanged();
    EXPECT_EQ(Sent(), 1);
}

TEST_F(DizivUdedaruveProfileSyncTest, NothingIsSentWithoutAUserIdWhileBlockedOrOffline) {
    struct Case {
        const char* what;
        std::function<void()> hold, release;
    };
    const Case cases[] = {
        {"no service user id", [this] { Store().DeleteKey(DizivUdedaruveLbAuth::UserIdKey); },
         [this] { Store().SetString(DizivUdedaruveLbAuth::UserIdKey, "u-1"); }},
        {"authentication blocked", [this] { Store().SetInt(DizivUdedaruveLbAuth::BlockedKey, 1); },
         [this] { Store().DeleteKey(DizivUdedaruveLbAuth::BlockedKey); }},
        {"offline", [this] { online = false; }, [this] { online = true; }},
    };
    for (const Case& c : cases) {
        // Makes the profile due, so that an unsent update can only come from the condition under
        // test and not from an unchanged snapshot.
        Store().DeleteKey(Sync::SyncedProfileKey);
        const int sent = Sent();
        c.hold();
        Sync::SyncIfChanged();
        EXPECT_EQ(Sent(), sent) << c.what;
        EXPECT_EQ(Stored(), "<none>") << c.what;
        c.release();
        // The same profile goes out as soon as the condition is lifted, which shows that being
        // held back starts no pause.
        SyncAnswered(Ok());
    }
}

TEST_F(DizivUdedaruveProfileSyncTest, TheDefaultsAreRealTimeAndTheNetworksReachability) {
    // Removes the hooks set up by the fixture, leaving the engine's time and the network's
    // reachability in charge.
    Sync::Reset();
    platform::Network::SetReachability(platform::NetworkReachability::NotReachable);
    Sync::SyncIfChanged();
    EXPECT_EQ(Sent(), 0) << "unreachable";
    platform::Network::SetReachability(platform::NetworkReachability::ReachableViaCarrierDataNetwork);
    SyncAnswered(Failed(Error::Server));
    // Ticks of 59 and then 2 seconds fall on either side of the 60 second pause after a server
    // failure.
    engine->Tick(59.0);
    Sync::SyncIfChanged();
    EXPECT_EQ(Sent(), 1);
    engine->Tick(2.0);
    Sync::SyncIfChanged();
    EXPECT_EQ(Sent(), 2);
    platform::Network::SetReachability(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
}

TEST_F(DizivUdedaruveProfileSyncTest, AnUpdateWithoutAnswerIsGivenUpAfterAWhile) {
    Sync::SyncIfChanged();
    // The update is still awaited after 44 seconds and given up by 46, so the limit lies between
    // the two.
    now += 44;
    Sync::SyncIfChanged();
    EXPECT_EQ(Sent(), 1);
    now += 2;
    Sync::SyncIfChanged();
    ASSERT_EQ(Sent(), 2);
    // The lost answer, should it come after all, is not taken for the new update's.
    api->Answer(Failed(Error::RateLimited), "UpdateProfile");
    // The lost update was the oldest held call and took the answer above, so this one reaches the
    // second update.
    api->Answer(Ok(), "UpdateProfile");
    EXPECT_EQ(Stored(), "u-1\nMai\nDefault\nDefault");
    // Had the late rate limiting answer counted, its 600 second pause would hold this update back,
    // since the clock has not moved.
    Avatar("Dog");
    Sync::SyncIfChanged();
    EXPECT_EQ(Sent(), 3) << "no pause from the lost answer";
}

}  // namespace
