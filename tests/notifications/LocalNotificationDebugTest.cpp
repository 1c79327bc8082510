// The notification test mode: switched off for the planning path, its stored flag and armed test,
// the building blocks the developer panel uses, and the texts of a plan.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "notifications/LocalNotificationDebug.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/services/Services.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "platform/time/TimeZoneInfo.h"
#include "support/TempDir.h"

namespace {

using Debug = LocalNotificationDebug;
using platform::DateTime;
using platform::DateTimeKind;
using platform::TimeSpan;

// Keeps all dates in one year and of the Local kind. Seconds are a parameter because the armed
// test fires only a few seconds after now.
DateTime At(int month, int day, int hour, int minute = 0, int second = 0) {
    return DateTime(2026, month, day, hour, minute, second, DateTimeKind::Local);
}

// The braces fill PlannedNotification by position, so their order must follow the type's fields:
// the once key comes before the title there, although this helper takes the title first. The body
// is the same text for all items.
PlannedNotification Item(std::string id, NotificationTier tier, DateTime fire, std::string title = "Title",
                         std::string onceKey = "", std::string trackingName = "") {
    return PlannedNotification{std::move(id),          static_cast<int32_t>(tier), fire.Ticks(),
                               std::move(onceKey),     std::move(title),           "Body",
                               std::move(trackingName)};
}

// Gives each test its own engine on empty temporary directories, so a flag or an armed test stored
// by one case cannot reach the next.
class LocalNotificationDebugTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fixed offset of seven hours replaces the machine's zone, so local times do not depend
        // on where the tests run. TearDown must undo it because the setting is global to the
        // process.
        platform::TimeZoneInfo::SetLocal(
            platform::TimeZoneInfo::CreateFixed(TimeSpan(7 * TimeSpan::TicksPerHour)));
        platform::EngineOptions options;
        options.dataDir = data.path();
        options.resourceDir = resources.path();
        engine = std::make_unique<platform::Engine>(options);
    }
    // The engine goes before the services are reset. The temporary directories are members and are
    // destroyed only after TearDown, so they still exist while the engine shuts down.
    void TearDown() override {
        engine.reset();
        platform::Services::Reset();
        platform::TimeZoneInfo::SetLocal(nullptr);
    }
    // The reference points into the engine's store and is valid only until TearDown resets the
    // engine.
    platform::DeviceStore& Store() { return *engine->Store(); }

    test::TempDir data;
    test::TempDir resources;
    std::unique_ptr<platform::Engine> engine;
};

// With the mode unavailable the setter still writes, but the getter reports false whatever is
// stored, and the two planning hooks return their input.
TEST_F(LocalNotificationDebugTest, SwitchedOffTheFlagIsStoredButNeverReadAndTheHooksHandThePlanBack) {
    EXPECT_FALSE(Debug::IsAvailable());
    Debug::SetCompressed(true);
    // The default of -1 tells a missing key from a stored 0, which matters for the second check,
    // where switching off must write 0.
    EXPECT_EQ(Store().GetInt(Debug::PrefCompressed, -1), 1);
    // The stamp is taken after the write, so this holds only if the setter has already flushed its
    // own change.
    EXPECT_TRUE(Store().FlushedThrough(Store().ChangeStamp()));
    EXPECT_FALSE(Debug::Compressed());
    Debug::SetCompressed(false);
    EXPECT_EQ(Store().GetInt(Debug::PrefCompressed, -1), 0);

    // Both the flag and an armed test are stored before the hooks run. If a hook read either of
    // them, the plan would come back with other times or an extra item.
    Debug::SetCompressed(true);
    Debug::Arm(Item("random_3", NotificationTier::Random, At(3, 1, 12)));
    const std::vector<PlannedNotification> plan = {
        Item("card_start", NotificationTier::LiveOpsPush, At(3, 1, 20)),
        Item("random_1", NotificationTier::Random, At(3, 2, 8))};
    EXPECT_EQ(Debug::Apply(plan, At(3, 1, 12)), plan);
    EXPECT_EQ(Debug::WithArmedTest(plan, At(3, 1, 12)), plan);
}

// Follows one armed test through its stored text, its loading and its removal.
TEST_F(LocalNotificationDebugTest, AnArmedTestRoundTripsAsTheRecordsJsonAndIsCleared) {
    // Every field differs from its empty default, so one lost on the way would break the
    // comparison. The title has quotes, which must be escaped, and an emoji, which must be stored
    // as it is.
    const PlannedNotification armed =
        Item("card_start_ss3", NotificationTier::LiveOpsPush, At(3, 1, 20, 15), "Album \"ss3\" 🎴",
             "rc_card_album_event_starts_ss3_1", "card_album_x");
    Debug::Arm(armed);
    // Comparing the whole text also fixes the order of the members, the tier as a number and the
    // absence of white space.
    EXPECT_EQ(
        Store().GetString(Debug::PrefArmedTest),
        "{\"id\":\"card_start_ss3\",\"tier\":1,\"fireTimeTicks\":" + std::to_string(armed.fireTimeTicks) +
            ",\"onceKey\":\"rc_card_album_event_starts_ss3_1\",\"title\":\"Album \\\"ss3\\\" 🎴\","
            "\"body\":\"Body\",\"trackingName\":\"card_album_x\"}");
    EXPECT_TRUE(Store().FlushedThrough(Store().ChangeStamp()));
    EXPECT_EQ(Debug::LoadArmed(), armed);

    // Clearing removes the key itself instead of storing an empty text, and is flushed like
    // arming.
    Debug::ClearArmed();
    EXPECT_FALSE(Store().HasKey(Debug::PrefArmedTest));
    EXPECT_TRUE(Store().FlushedThrough(Store().ChangeStamp()));
    EXPECT_EQ(Debug::LoadArmed(), std::nullopt);

    // Nothing stored: the store is not touched.
    const uint64_t stamp = Store().ChangeStamp();
    Debug::ClearArmed();
    EXPECT_EQ(Store().ChangeStamp(), stamp);
}

// Text that does not parse and text that parses without a usable id both load as no armed test.
TEST_F(LocalNotificationDebugTest, AStoredTestThatIsUnreadableOrHasNoIdIsNone) {
    platform::ScopedLogCapture log;
    const char* texts[] = {"", "{\"id\":\"\",\"tier\":8}", "{\"tier\":8}", "not json", "null", "[1]"};
    for (const char* text : texts) {
        Store().SetString(Debug::PrefArmedTest, text);
        EXPECT_EQ(Debug::LoadArmed(), std::nullopt) << text;
        // Kept until the next entry clears it.
        EXPECT_EQ(Store().GetString(Debug::PrefArmedTest), text);
    }
    // The unreadable texts must pass silently: loading them has logged neither a warning nor an
    // error.
    EXPECT_EQ(log->Count(platform::LogType::Warning) + log->Count(platform::LogType::Error), 0);
    // An id and a tier are enough. The absent fire time, title and body do not reject the item,
    // and neither does the unknown member.
    Store().SetString(Debug::PrefArmedTest, "{\"id\":\"random_2\",\"tier\":8,\"extra\":true}");
    ASSERT_TRUE(Debug::LoadArmed().has_value());
    EXPECT_EQ(Debug::LoadArmed()->id, "random_2");
}

// MakeTest copies the source and replaces two fields, and WithArmedTest puts such a copy into a
// plan. With an empty once key the copy carries nothing that could mark the real notification as
// already sent.
TEST_F(LocalNotificationDebugTest, TheTestItemFiresFiveSecondsAfterNowWithoutAOnceKeyInFireTimeOrder) {
    const PlannedNotification source = Item("card_50", NotificationTier::LiveOpsLocal, At(3, 4, 10),
                                            "Halfway", "card_50_key", "card_album_2");
    const auto test = Debug::MakeTest(source, At(3, 1, 12));
    ASSERT_TRUE(test.has_value());
    EXPECT_EQ(test->FireTime(), At(3, 1, 12, 0, 5));
    EXPECT_EQ(test->onceKey, "");
    // Built from the source, so the comparison also proves that id, tier, title, body and tracking
    // name are carried over.
    PlannedNotification expected = source;
    expected.fireTimeTicks = At(3, 1, 12, 0, 5).Ticks();
    expected.onceKey = "";
    EXPECT_EQ(*test, expected);
    EXPECT_EQ(Debug::MakeTest(std::nullopt, At(3, 1, 12)), std::nullopt);

    // Item a fires at 12:00:05, the very tick the test item gets from a now of 12:00:00, which
    // sets up the tie below.
    const std::vector<PlannedNotification> plan = {Item("a", NotificationTier::Random, At(3, 1, 12, 0, 5)),
                                                   Item("b", NotificationTier::Random, At(3, 1, 20))};
    // Later than every item of a plan that starts later; after an item of the same tick.
    const auto later = Debug::WithArmedTest({plan[1]}, source, At(3, 1, 12));
    // The test item fires at 12:00:05 and the only planned one at 20:00, so the test item comes
    // first.
    ASSERT_EQ(later.size(), 2u);
    EXPECT_EQ(later[0].id, "card_50");
    // On equal ticks the test item goes behind the planned one: a at 12:00:05, card_50 at
    // 12:00:05, then b at 20:00. This overload gets the source as an argument, so it works while
    // the mode is switched off.
    const auto tie = Debug::WithArmedTest(plan, source, At(3, 1, 12));
    ASSERT_EQ(tie.size(), 3u);
    EXPECT_EQ(tie[0].id, "a");
    EXPECT_EQ(tie[1].id, "card_50");
    EXPECT_EQ(tie[2].id, "b");
    EXPECT_EQ(Debug::WithArmedTest(plan, std::nullopt, At(3, 1, 12)), plan);
}

// A new fire time is the exit plus the old distance from it divided by the factor, which is 60 by
// these cases: 8 hours become 8 minutes, 180 days become 3 days, and -90 ticks become -1.
TEST_F(LocalNotificationDebugTest, CompressDividesTheTimeAfterTheExitAndLeavesThePlanAlone) {
    const DateTime exit = At(3, 1, 12);
    const std::vector<PlannedNotification> plan = {
        Item("a", NotificationTier::Random, At(3, 1, 20), "A", "key_a"),
        Item("b", NotificationTier::Random, exit + TimeSpan(180 * TimeSpan::TicksPerDay)),
        // Before the exit: the division truncates toward zero (-1 tick, not -2).
        Item("c", NotificationTier::Random, exit - TimeSpan(90)),
    };
    const std::vector<PlannedNotification> before = plan;
    const auto compressed = Debug::Compress(plan, exit, Debug::CompressFactor);
    EXPECT_EQ(plan, before);
    ASSERT_EQ(compressed.size(), 3u);
    EXPECT_EQ(compressed[0].FireTime(), At(3, 1, 12, 8));
    // Only the time is compressed; once key and title stay with their item.
    EXPECT_EQ(compressed[0].onceKey, "key_a");
    EXPECT_EQ(compressed[0].title, "A");
    EXPECT_EQ(compressed[1].FireTime(), exit + TimeSpan(3 * TimeSpan::TicksPerDay));
    EXPECT_EQ(compressed[2].fireTimeTicks, exit.Ticks() - 1);
    // A factor below 1 compresses nothing rather than dividing by zero.
    EXPECT_EQ(Debug::Compress(plan, exit, 0), plan);
}

// A match needs the same id, tier and title, and among matches the closest fire time wins. Without
// a match the selection falls back to the first item, and without any items it is -1.
TEST_F(LocalNotificationDebugTest, SelectIndexFindsTheClosestItemLikeThePreviousOne) {
    // Indexes 1, 2 and 4 differ only in their day. Index 3 lies between them with another title,
    // so a search that ignored titles would pick it.
    const std::vector<PlannedNotification> preview = {
        Item("random_1", NotificationTier::Random, At(3, 1, 10)),
        Item("card_20", NotificationTier::LiveOpsLocal, At(3, 1, 18)),
        Item("card_20", NotificationTier::LiveOpsLocal, At(3, 2, 18)),
        Item("card_20", NotificationTier::LiveOpsLocal, At(3, 3, 18), "Other title"),
        Item("card_20", NotificationTier::LiveOpsLocal, At(3, 4, 18)),
    };
    const std::vector<PlannedNotification> empty;
    struct Case {
        // A pointer, so that a missing list can be told apart from an empty one; both give -1.
        const std::vector<PlannedNotification>* preview;
        std::optional<PlannedNotification> previous;
        int32_t index;
    };
    // The item at 03-02 20:00 is 2 hours from index 2, 26 from index 1 and 46 from index 4, so
    // index 2 wins. The September item still finds index 4, since no distance is too large. The
    // LiveOpsPush row shares id and time with index 2, yet falls back to 0.
    const Case cases[] = {
        {nullptr, Item("random_1", NotificationTier::Random, At(3, 1, 10)), -1},
        {&empty, Item("random_1", NotificationTier::Random, At(3, 1, 10)), -1},
        {&preview, std::nullopt, 0},
        {&preview, Item("random_9", NotificationTier::Random, At(3, 1, 10)), 0},
        {&preview, Item("card_20", NotificationTier::LiveOpsPush, At(3, 2, 18)), 0},  // another tier
        {&preview, Item("card_20", NotificationTier::LiveOpsLocal, At(3, 2, 20)), 2},
        // Equal distance to 03-02 and 03-04 (03-03 has another title): the earlier.
        {&preview, Item("card_20", NotificationTier::LiveOpsLocal, At(3, 3, 18)), 2},
        {&preview, Item("card_20", NotificationTier::LiveOpsLocal, At(3, 3, 18), "Other title"), 3},
        {&preview, Item("card_20", NotificationTier::LiveOpsLocal, At(9, 1, 0)), 4},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(Debug::SelectIndex(cases[i].preview, cases[i].previous), cases[i].index) << "case " << i;
    }
}

// Fixes three layouts: one item on two lines, a plan as such items joined by a line break with
// none at the end, and a log line that stays on one line and adds the year.
TEST_F(LocalNotificationDebugTest, PlanTextsShowTimeTierIdAndTitle) {
    const PlannedNotification a =
        Item("random_3", NotificationTier::Random, At(3, 1, 20, 5), "Push Back Alzheimer! 🧠");
    const PlannedNotification b = Item("card_start", NotificationTier::LiveOpsPush, At(12, 31, 8), "Album");
    EXPECT_EQ(Debug::FormatPlan({}), "(empty)");
    EXPECT_EQ(Debug::FormatItem(a), "03-01 20:05  Random  random_3\n    Push Back Alzheimer! 🧠");
    EXPECT_EQ(Debug::FormatPlan({a, b}),
              "03-01 20:05  Random  random_3\n    Push Back Alzheimer! 🧠\n12-31 08:00  LiveOpsPush  "
              "card_start\n    Album");
    EXPECT_EQ(Debug::FormatLogLine(b), "2026-12-31 08:00  LiveOpsPush  card_start | Album");
    PlannedNotification unknown = b;
    // The tier is a plain integer in the record, so it can hold a value without a name; the text
    // then shows the number.
    unknown.tier = 12;
    EXPECT_EQ(Debug::FormatLogLine(unknown), "2026-12-31 08:00  12  card_start | Album");
}

}  // namespace
