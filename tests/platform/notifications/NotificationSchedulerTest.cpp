// The embedded notification scheduler (its file in the data directory, opened starts, stale
// intents, scripted failures, the call record) and the scripted permission dialog.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/notifications/EmbeddedNotificationScheduler.h"
#include "platform/notifications/NotificationPermissionPlatform.h"
#include "platform/services/detail/ServiceSupport.h"
#include "support/TempDir.h"

namespace platform {
namespace {

// Gathers log messages as text, one per line, so a test can search them. The lock lets messages
// arrive from other threads while the text is read; it is mutable so that the const Text can take
// it too.
class LogCapture : public ILogSink {
  public:
    void Write(LogType, std::string_view message) override {
        std::lock_guard lock(mutex_);
        text_ += std::string(message) + "\n";
    }
    std::string Text() const {
        std::lock_guard lock(mutex_);
        return text_;
    }

  private:
    mutable std::mutex mutex_;
    std::string text_;
};

// Builds a notification whose texts follow from its id: Note(1, 9) has the title "Title 1" and
// fires at 09:00 local time on a fixed day. Tests tell notifications apart by id, hour and intent
// only.
ScheduledNotification Note(int32_t id, int hour, std::string intent = "") {
    ScheduledNotification n;
    n.id = id;
    n.channelId = "general";
    n.title = "Title " + std::to_string(id);
    n.body = "Body " + std::to_string(id);
    n.fireTime = DateTime(2026, 3, 2, hour, 0, 0, DateTimeKind::Local);
    n.smallIcon = "small";
    n.largeIcon = "large";
    n.intentData = std::move(intent);
    return n;
}

std::vector<int32_t> Ids(const std::vector<ScheduledNotification>& list) {
    std::vector<int32_t> ids;
    for (const auto& n : list) ids.push_back(n.id);
    return ids;
}

class NotificationSchedulerTest : public ::testing::Test {
  protected:
    test::TempDir dir;
    // Each call makes a new instance over the same directory, which stands for a new start of the
    // application. What two instances share is what the first one left on disk.
    std::unique_ptr<EmbeddedNotificationScheduler> Open() {
        return std::make_unique<EmbeddedNotificationScheduler>(dir.path());
    }
};

TEST_F(NotificationSchedulerTest, TheScheduleOutlivesTheInstanceInAnOwnerOnlyFile) {
    {
        // The inner scope destroys this instance before the file is examined, so the checks below
        // can only see what was stored.
        auto scheduler = Open();
        scheduler->RegisterChannel({"general", "General", "Game reminders", 3});
        scheduler->Send(Note(3, 10));
        scheduler->Send(Note(1, 9, "a"));
        scheduler->Send(Note(2, 9));
        scheduler->Send(Note(2, 11, "replaced"));  // same id: replaces
        scheduler->Cancel(3);
        scheduler->Cancel(77);  // unknown: ignored
    }
    const auto file = dir.path() / EmbeddedNotificationScheduler::kFileName;
    ASSERT_TRUE(std::filesystem::exists(file));
    // No permission bit may be set for group or others; the owner's bits are left unchecked.
    const auto perms = std::filesystem::status(file).permissions();
    EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);

    auto reopened = Open();
    const auto scheduled = reopened->Scheduled();
    // Four sends and one effective cancel leave two entries: 3 was cancelled, 1 is untouched, and
    // the second send of 2 took the place of the first, with its hour 11 and the intent
    // "replaced".
    EXPECT_EQ(Ids(scheduled), (std::vector<int32_t>{1, 2}));
    ASSERT_EQ(scheduled.size(), 2u);
    EXPECT_EQ(scheduled[0].title, "Title 1");
    EXPECT_EQ(scheduled[0].intentData, "a");
    EXPECT_EQ(scheduled[0].fireTime, DateTime(2026, 3, 2, 9, 0, 0, DateTimeKind::Local));
    // Compared separately, so that a stored time which came back with the right clock value but
    // another kind would still be caught.
    EXPECT_EQ(scheduled[0].fireTime.Kind(), DateTimeKind::Local);
    EXPECT_EQ(scheduled[1].intentData, "replaced");
    ASSERT_EQ(reopened->Channels().size(), 1u);
    EXPECT_EQ(reopened->Channels()[0].description, "Game reminders");

    reopened->CancelAll();
    EXPECT_TRUE(Open()->Scheduled().empty());
}

TEST_F(NotificationSchedulerTest, AnOpenedIdAnswersItsIntentOnceOnTheNextStartAndAStaleOneOnlyWhenAsked) {
    {
        auto scheduler = Open();
        scheduler->Send(Note(101000, 8, "morning"));
        scheduler->Send(Note(101001, 9, "noon"));
        EXPECT_FALSE(scheduler->OpenOnNextStart(5));  // not scheduled
        EXPECT_TRUE(scheduler->OpenOnNextStart(101001));
        // The tap is recorded for the start after this one, so the instance that recorded it has
        // no intent to give.
        EXPECT_EQ(scheduler->LastOpenedIntentData(), std::nullopt);  // not this start's
    }
    {
        auto next = Open();
        EXPECT_EQ(Ids(next->Scheduled()), (std::vector<int32_t>{101000}));  // the tap took it off
        // The first question uses the intent up, which is why the second gets nullopt. After
        // RepeatStaleIntent(true) the same instance hands out the used intent again.
        EXPECT_EQ(next->LastOpenedIntentData(), std::optional<std::string>("noon"));
        EXPECT_EQ(next->LastOpenedIntentData(), std::nullopt);
        next->RepeatStaleIntent(true);
        EXPECT_EQ(next->LastOpenedIntentData(), std::optional<std::string>("noon"));
    }
    // This is a further start with no tap behind it, so by default nothing is answered. The used
    // intent is still kept on disk, though: the start after it gets "noon" once stale intents are
    // switched on.
    EXPECT_EQ(Open()->LastOpenedIntentData(), std::nullopt);
    auto stale = Open();
    stale->RepeatStaleIntent(true);
    EXPECT_EQ(stale->LastOpenedIntentData(), std::optional<std::string>("noon"));

    // A cancelled notification cannot open the next start.
    stale->Send(Note(7, 8, "gone"));
    ASSERT_TRUE(stale->OpenOnNextStart(7));
    // The cancel withdraws the pending tap along with the notification. The next start finds no
    // intent, although OpenOnNextStart had accepted the id.
    stale->Cancel(7);
    auto after = Open();
    EXPECT_EQ(after->LastOpenedIntentData(), std::nullopt);
}

TEST_F(NotificationSchedulerTest, APeekReadsTheScheduleWithoutStartingOrSettingAsideAnything) {
    std::string error;
    // Peek needs no instance. A missing file is a valid, empty schedule; an empty result, with the
    // reason in error, is kept for a file that cannot be read.
    const auto none = EmbeddedNotificationScheduler::Peek(dir.path(), &error);
    ASSERT_TRUE(none && none->empty()) << "no file: nothing scheduled";
    {
        auto scheduler = Open();
        scheduler->Send(Note(2, 10));
        scheduler->Send(Note(1, 9, "tapped"));
        ASSERT_TRUE(scheduler->OpenOnNextStart(1));
    }
    const auto peeked = EmbeddedNotificationScheduler::Peek(dir.path(), &error);
    ASSERT_TRUE(peeked) << error;
    // Notification 1 is still listed although its tap is recorded: only a real start takes it off
    // the schedule, and a peek is not one.
    EXPECT_EQ(Ids(*peeked), (std::vector<int32_t>{1, 2}));
    // The tap is still the next start's.
    EXPECT_EQ(Open()->LastOpenedIntentData(), std::optional<std::string>("tapped"));

    const auto file = dir.path() / EmbeddedNotificationScheduler::kFileName;
    // The temporary stream is closed at the end of the statement, so the broken text is on disk
    // before the next Peek.
    std::ofstream(file, std::ios::trunc) << "{ not json";
    EXPECT_FALSE(EmbeddedNotificationScheduler::Peek(dir.path(), &error));
    EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;
    EXPECT_TRUE(std::filesystem::exists(file)) << "a peek leaves the unreadable file where it is";
}

// Each row makes one operation fail once. The call must throw, leave schedule, channels and
// counters as they were in memory and on disk, and still appear in the record with " failed"
// added.
TEST_F(NotificationSchedulerTest, AScriptedFailureThrowsChangesNothingAndIsRecorded) {
    struct Case {
        const char* operation;
        std::function<void(EmbeddedNotificationScheduler&)> call;
        const char* record;
    };
    const std::vector<Case> cases = {
        {"RegisterChannel", [](auto& s) { s.RegisterChannel({"other", "Other", "", 2}); }, "RegisterChannel other"},
        {"Send", [](auto& s) { s.Send(Note(9, 12)); }, "Send 9"},
        {"Cancel", [](auto& s) { s.Cancel(1); }, "Cancel 1"},
        {"CancelAll", [](auto& s) { s.CancelAll(); }, "CancelAll"},
        {"RemoveDisplayed", [](auto& s) { s.RemoveDisplayed(); }, "RemoveDisplayed"},
        {"LastOpenedIntentData", [](auto& s) { s.LastOpenedIntentData(); }, "LastOpenedIntentData"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operation);
        // Every case gets its own directory and scheduler, so one row's successful second call,
        // such as CancelAll, cannot alter the starting state of the next.
        test::TempDir own;
        auto scheduler = std::make_unique<EmbeddedNotificationScheduler>(own.path());
        scheduler->RegisterChannel({"general", "General", "", 3});
        scheduler->Send(Note(1, 8));
        // The failure is tied to the operation's name and armed after the set-up calls, so those
        // go through normally.
        scheduler->Script().FailNext("refused", c.operation);
        EXPECT_THROW(c.call(*scheduler), InvalidOperationException);
        EXPECT_EQ(scheduler->Calls().back(), std::string(c.record) + " failed");
        // Notification 1 from the set-up must be the only entry: the refused Send has not added 9,
        // and the refused Cancel and CancelAll have not removed 1.
        EXPECT_EQ(Ids(scheduler->Scheduled()), (std::vector<int32_t>{1}));
        EXPECT_EQ(scheduler->Channels().size(), 1u);
        EXPECT_EQ(scheduler->RemoveDisplayedCount(), 0);
        // A second instance reads the stored file, which shows that the refused call did not reach
        // the disk either.
        auto reopened = std::make_unique<EmbeddedNotificationScheduler>(own.path());
        EXPECT_EQ(Ids(reopened->Scheduled()), (std::vector<int32_t>{1}));
        EXPECT_NO_THROW(c.call(*scheduler));  // only the next call failed
        EXPECT_EQ(scheduler->Calls().back(), c.record);
    }
}

// Inside a run of changes every call takes effect at once, while the file keeps the schedule as it
// stood before the run until the outermost run ends, then the last state; a refused call inside
// leaves the others' changes to be written, a throw out of the run writes them too, and a run
// that changed nothing leaves the file alone.
TEST_F(NotificationSchedulerTest, ARunOfChangesReachesTheFileOnceWhenItEnds) {
    auto scheduler = Open();
    scheduler->Send(Note(1, 8));
    // Reads the file through Peek rather than by opening a scheduler, so looking at it in the
    // middle of a run does not count as a start and cannot disturb what is stored.
    auto onFile = [&] {
        std::string error;
        const auto peeked = EmbeddedNotificationScheduler::Peek(dir.path(), &error);
        EXPECT_TRUE(peeked) << error;
        return peeked ? Ids(*peeked) : std::vector<int32_t>{};
    };
    {
        // Traced through: the file holds {1}; CancelAll empties the schedule in memory, 2 is
        // added, 4 is refused and 3 is added. Memory then holds {2, 3} while the file still holds
        // {1}, until this object goes out of scope.
        const ScheduleChanges outer(*scheduler);
        scheduler->CancelAll();
        {
            // Runs nest. The end of this one must not write, because the outer run is still open.
            const ScheduleChanges inner(*scheduler);
            scheduler->Send(Note(2, 9));
            scheduler->Script().FailNext("refused", "Send");
            EXPECT_THROW(scheduler->Send(Note(4, 9)), InvalidOperationException);
            scheduler->Send(Note(3, 10));
        }
        EXPECT_EQ(Ids(scheduler->Scheduled()), (std::vector<int32_t>{2, 3})) << "each call at once";
        EXPECT_EQ(onFile(), std::vector<int32_t>{1}) << "an inner run's end writes nothing yet";
    }
    EXPECT_EQ(onFile(), (std::vector<int32_t>{2, 3}));

    try {
        const ScheduleChanges run(*scheduler);
        scheduler->Cancel(2);
        // Unwinding destroys the run before the handler is entered, and that writes the cancel of
        // 2. The file then holds {3}.
        throw std::runtime_error("the caller gives up");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(onFile(), std::vector<int32_t>{3});

    const auto file = dir.path() / EmbeddedNotificationScheduler::kFileName;
    // With the file gone, any write at the end of the run would bring it back, so its absence
    // afterwards proves that none took place.
    std::filesystem::remove(file);
    {
        const ScheduleChanges run(*scheduler);
        scheduler->Cancel(77);  // unknown: no change
        // Clearing displayed notifications is a recorded call, but it does not change the
        // schedule, so it does not cause a write.
        scheduler->RemoveDisplayed();
    }
    EXPECT_FALSE(std::filesystem::exists(file)) << "nothing to write";
    EXPECT_EQ(Ids(Open()->Scheduled()), std::vector<int32_t>{}) << "and so a new start finds none";
}

TEST_F(NotificationSchedulerTest, EveryCallIsRecordedInOrder) {
    auto scheduler = Open();
    scheduler->RegisterChannel({"general", "General", "", 3});
    scheduler->Send(Note(101000, 8));
    scheduler->Cancel(101000);
    scheduler->CancelAll();
    scheduler->RemoveDisplayed();
    scheduler->LastOpenedIntentData();
    // The record holds the operation's name followed by the channel or notification id where there
    // is one. Calls that change nothing are listed as well: by the time of CancelAll the schedule
    // is already empty.
    EXPECT_EQ(scheduler->Calls(),
              (std::vector<std::string>{"RegisterChannel general", "Send 101000", "Cancel 101000", "CancelAll",
                                        "RemoveDisplayed", "LastOpenedIntentData"}));
    EXPECT_EQ(scheduler->RemoveDisplayedCount(), 1);
}

TEST_F(NotificationSchedulerTest, AnUnreadableScheduleIsSetAsideWithAnErrorAndTheNextStartsEmpty) {
    const auto file = dir.path() / EmbeddedNotificationScheduler::kFileName;
    std::filesystem::create_directories(dir.path());
    std::string error;
    ASSERT_TRUE(detail::WritePrivateFile(file, "{ not json", &error)) << error;
    auto log = std::make_shared<LogCapture>();
    // The sink is attached only around the opening, since the schedule is read, and the error
    // logged, while the scheduler is being built. Removing it straight away keeps later messages
    // out of the text.
    Debug::AddSink(log);
    auto scheduler = Open();
    Debug::RemoveSink(log);
    EXPECT_TRUE(scheduler->Scheduled().empty());
    EXPECT_NE(log->Text().find("cannot be read"), std::string::npos) << log->Text();
    // The unreadable content is kept under the added suffix, so it is not lost when the next Send
    // writes a new file.
    EXPECT_TRUE(std::filesystem::exists(file.string() + ".corrupt"));
    // The scheduler must stay usable after the bad file: this entry is stored normally and the
    // next start finds it.
    scheduler->Send(Note(1, 8));
    EXPECT_EQ(Ids(Open()->Scheduled()), (std::vector<int32_t>{1}));
}

// Has no behaviour of its own; it gives the tests a component on which to start coroutines.
class PermissionHost : public Behaviour {};

// The dialog on the engine's fixed-step clock, at 0.1 s a frame.
class ScriptedPermissionTest : public ::testing::Test {
  protected:
    // The permission platform keeps its state in static members, so it is reset before each test.
    // The engine has to exist before the host object is created in it.
    void SetUp() override {
        NotificationPermissionPlatform::ResetForTests();
        engine = std::make_unique<Engine>();
        host = GameObject::Create("PermissionHost")->AddComponent<PermissionHost>();
    }
    // The engine goes first, so no permission coroutine is still being run by it when the static
    // state is reset. The host pointer must not be used after this.
    void TearDown() override {
        engine.reset();
        NotificationPermissionPlatform::ResetForTests();
    }
    std::unique_ptr<Engine> engine;
    PermissionHost* host = nullptr;
};

// Each row gives the state before, the scripted answer, and the result, time and state expected.
// With a grant after 3 s the callback gets Granted at about 3 s. A grant after 500 s lies past the
// bound, so the request ends there with NoAnswer and the state stays NotDetermined. A state
// already Denied or Blocked is answered at once and the script is not used.
TEST_F(ScriptedPermissionTest, TheDialogAnswersAsScriptedWithinItsBound) {
    using Kind = NativePermissionAnswer::Kind;
    struct Case {
        const char* name;
        NativePermissionState before;
        NativePermissionAnswer answer;
        NativeRequestResult result;
        double answeredAfter;  // real seconds from the request
        NativePermissionState after;
    };
    const std::vector<Case> cases = {
        {"grant after 3 s", NativePermissionState::NotDetermined, {Kind::GrantAfter, 3}, NativeRequestResult::Granted,
         3, NativePermissionState::Granted},
        {"deny after 0.2 s", NativePermissionState::NotDetermined, {Kind::DenyAfter, 0.2}, NativeRequestResult::Denied,
         0.2, NativePermissionState::Denied},
        {"never", NativePermissionState::NotDetermined, {Kind::Never, 0}, NativeRequestResult::NoAnswer,
         NotificationPermissionPlatform::kRequestBoundSeconds, NativePermissionState::NotDetermined},
        {"later: allowed once the game stopped waiting", NativePermissionState::NotDetermined, {Kind::Later, 0},
         NativeRequestResult::NoAnswer, NotificationPermissionPlatform::kRequestBoundSeconds,
         NativePermissionState::Granted},
        {"grant after the bound", NativePermissionState::NotDetermined, {Kind::GrantAfter, 500},
         NativeRequestResult::NoAnswer, NotificationPermissionPlatform::kRequestBoundSeconds,
         NativePermissionState::NotDetermined},
        {"no dialog", NativePermissionState::NotDetermined, {Kind::AtOnce, 0}, NativeRequestResult::NoAnswer, 0,
         NativePermissionState::NotDetermined},
        {"already denied", NativePermissionState::Denied, {Kind::GrantAfter, 3}, NativeRequestResult::Denied, 0,
         NativePermissionState::Denied},
        {"blocked", NativePermissionState::Blocked, {Kind::GrantAfter, 3}, NativeRequestResult::Denied, 0,
         NativePermissionState::Blocked},
        {"negative time reads as 0", NativePermissionState::NotDetermined, {Kind::GrantAfter, -4},
         NativeRequestResult::Granted, 0, NativePermissionState::Granted},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share one engine, so the static state, including the request count checked at
        // the end, has to be cleared for each.
        NotificationPermissionPlatform::ResetForTests();
        NotificationPermissionPlatform::SetState(c.before);
        NotificationPermissionPlatform::SetAnswer(c.answer);
        int calls = 0;
        std::optional<NativeRequestResult> result;
        // The engine's clock runs on from row to row, so times are measured from this row's start.
        const double start = Time::unscaledTimeAsDouble();
        // No real delay is negative, so a callback that never ran cannot pass for an answer at
        // time 0.
        double answeredAt = -1;
        host->StartCoroutine(NotificationPermissionPlatform::RequestNative([&](NativeRequestResult r) {
            ++calls;
            result = r;
            answeredAt = Time::unscaledTimeAsDouble() - start;
        }));
        // 1300 frames of 0.1 s make 130 s, which has to exceed the request bound or the rows that
        // run into it would fail. The loop stops at the first answer, so short rows stay short.
        for (int frame = 0; frame < 1300 && calls == 0; ++frame) engine->Tick(0.1);
        for (int frame = 0; frame < 5; ++frame) engine->Tick(0.1);  // nothing after the answer
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(result, c.result);
        // An answer is noticed on a frame, so it may come up to one 0.1 s step off; the extra 0.01
        // absorbs rounding.
        EXPECT_NEAR(answeredAt, c.answeredAfter, 0.11);
        // Read after the five extra frames, which gives the "later" row time to turn into Granted
        // after its request has ended with NoAnswer.
        EXPECT_EQ(NotificationPermissionPlatform::GetState(), c.after);
        EXPECT_EQ(NotificationPermissionPlatform::RequestCount(), 1);
    }
}

TEST_F(ScriptedPermissionTest, ALaterAnswerIsNotSeenByTheRequestButByTheNextCheck) {
    NotificationPermissionPlatform::SetAnswer({NativePermissionAnswer::Kind::Later, 0});
    std::optional<NativePermissionState> stateAtAnswer;
    bool ended = false;
    host->StartCoroutine(NotificationPermissionPlatform::RequestNative([&](NativeRequestResult r) {
        EXPECT_EQ(r, NativeRequestResult::NoAnswer);
        // Sampled inside the callback, because the scripted grant follows so soon that the state
        // has changed by the time RunUntil returns.
        stateAtAnswer = NotificationPermissionPlatform::GetState();
        ended = true;
    }));
    // The limit of 7500 frames makes a request that never ends fail here instead of hanging the
    // test.
    ASSERT_TRUE(engine->RunUntil([&] { return ended; }, 60 * 125));
    EXPECT_EQ(stateAtAnswer, NativePermissionState::NotDetermined);
    EXPECT_EQ(NotificationPermissionPlatform::GetState(), NativePermissionState::Granted);
    // An optional, so that a callback that has not run can be told from one that reported false.
    // With permission already granted, a single frame is enough for the answer.
    std::optional<bool> granted;
    host->StartCoroutine(NotificationPermissionPlatform::WaitUntilGranted(5, [&](bool g) { granted = g; }));
    engine->RunFrames(1);
    EXPECT_EQ(granted, true);
}

TEST_F(ScriptedPermissionTest, AStateSetWhileTheDialogIsUpEndsTheRequestWithIt) {
    // The script gives no answer of its own, so within these few frames only the SetState call
    // below can end the request.
    NotificationPermissionPlatform::SetAnswer({NativePermissionAnswer::Kind::Never, 0});
    std::optional<NativeRequestResult> result;
    host->StartCoroutine(
        NotificationPermissionPlatform::RequestNative([&](NativeRequestResult r) { result = r; }));
    engine->RunFrames(10);
    EXPECT_FALSE(result.has_value());
    NotificationPermissionPlatform::SetState(NativePermissionState::Granted);
    // The request notices the new state while frames run, not inside SetState, so a little time is
    // allowed before the result is checked.
    engine->RunFrames(2);
    EXPECT_EQ(result, NativeRequestResult::Granted);
    NotificationPermissionPlatform::OpenSettings();
    EXPECT_EQ(NotificationPermissionPlatform::OpenSettingsCount(), 1);
}

}  // namespace
}  // namespace platform
