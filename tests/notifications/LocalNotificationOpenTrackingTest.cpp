// Open tracking: the payload a notification carries, its strict decoding, the tracking-name rule,
// and the open event on a recording analytics backend, sent once per payload and only for a
// notification the history holds as delivered.
#include "notifications/LocalNotificationOpenTracking.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "notifications/LocalNotificationHistory.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/services/Services.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "remote_config/BackendTestSupport.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"

namespace {

using Tracking = LocalNotificationOpenTracking;
using platform::DateTime;

constexpr int64_t kFire = 638800000000000000;  // a March 2025 evening, local ticks

// Once key, title and body keep their defaults, because the payload carries none of them.
PlannedNotification Planned(std::string id, NotificationTier tier, int64_t ticks, std::string trackingName = "") {
    PlannedNotification p;
    p.id = std::move(id);
    p.tier = static_cast<int32_t>(tier);
    p.fireTimeTicks = ticks;
    p.trackingName = std::move(trackingName);
    return p;
}

// Encodes an item, compares the text, then decodes it and compares field by field.
TEST(LocalNotificationOpenTrackingTest, APayloadReadsBackWhatWasEncoded) {
    struct Case {
        PlannedNotification planned;
        std::string payload;
    };
    // The fields are id, tier and ticks, and a fourth is added only for a non-empty tracking name,
    // so there is no trailing separator without one. The rows also cover ticks of 0 and the
    // largest valid value.
    const Case cases[] = {
        {Planned("random_3", NotificationTier::Random, kFire), "random_3|8|638800000000000000"},
        {Planned("rc_summer", NotificationTier::LiveOpsPush, 0, "summer_sale_1"), "rc_summer|1|0|summer_sale_1"},
        {Planned("x", NotificationTier::ChurnLong, DateTime::MaxTicks), "x|0|3155378975999999999"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Tracking::EncodePayload(c.planned), c.payload);
        const auto decoded = Tracking::TryDecodePayload(c.payload);
        ASSERT_TRUE(decoded) << c.payload;
        EXPECT_EQ(decoded->id, c.planned.id);
        EXPECT_EQ(static_cast<int32_t>(decoded->tier), c.planned.tier);
        EXPECT_EQ(decoded->fireTimeTicks, c.planned.fireTimeTicks);
        // The decoder reports a missing tracking name as an empty optional, while the planned item
        // holds an empty text; both are brought to the same form here.
        EXPECT_EQ(decoded->trackingName.value_or(""), c.planned.trackingName);
    }
}

// A payload is taken whole or not at all: one bad field gives no result instead of a partly filled
// one.
TEST(LocalNotificationOpenTrackingTest, DecodingIsStrictAboutFieldsTierAndTicks) {
    struct Case {
        const char* payload;
        bool ok;
        int64_t ticks = 0;
        const char* trackingName = nullptr;
    };
    // The id must not be empty and there must be three or four fields. Tier 8 passes while 9 and
    // -1 do not. The largest tick value passes, one more is refused, and so are digits too many
    // for 64 bits, a decimal point and a thousands separator.
    const Case cases[] = {
        {"a|8|5", true, 5},
        {"a|8|5|", true, 5},  // an empty fourth field is no tracking name
        {"a|1|5|name", true, 5, "name"},
        {"a| 8 |+5", true, 5},  // invariant integers: surrounding white space and a sign
        {"a|8|3155378975999999999", true, DateTime::MaxTicks},
        {"", false},
        {"a|8", false},
        {"a|8|5|n|x", false},
        {"|8|5", false},
        {"a|9|5", false},
        {"a|-1|5", false},
        {"a|8.0|5", false},
        {"a|x|5", false},
        {"a|8|-1", false},
        {"a|8|3155378976000000000", false},
        {"a|8|99999999999999999999", false},
        {"a|8|1,000", false},
        {"a|8|", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payload);
        const auto decoded = Tracking::TryDecodePayload(c.payload);
        // Stops the row when the outcome is wrong, because the lines below read the decoded value.
        ASSERT_EQ(decoded.has_value(), c.ok);
        if (!c.ok) continue;
        EXPECT_EQ(decoded->id, "a");
        EXPECT_EQ(decoded->fireTimeTicks, c.ticks);
        EXPECT_EQ(decoded->trackingName.has_value(), c.trackingName != nullptr);
        if (c.trackingName) {
            EXPECT_EQ(*decoded->trackingName, c.trackingName);
        }
    }
    // A payload is due when it is not empty and differs from the last one tracked. The empty
    // payload is refused as empty, not merely for equalling the stored text.
    EXPECT_TRUE(Tracking::ShouldTrack("a|8|5", ""));
    EXPECT_FALSE(Tracking::ShouldTrack("a|8|5", "a|8|5"));
    EXPECT_FALSE(Tracking::ShouldTrack("", ""));
}

// Each part is trimmed by itself, then the two are joined by an underscore, lower-cased, and inner
// spaces become underscores. So " 3 " adds just "3" to the name, and two empty parts leave only
// the joining underscore.
TEST(LocalNotificationOpenTrackingTest, NotiNameTrimsJoinsLowerCasesAndReplacesSpaces) {
    struct Case {
        const char* category;
        const char* id;
        const char* name;
    };
    const Case cases[] = {
        {"Piggy Bank", "1", "piggy_bank_1"},
        {"  New Level Content Release \t", "First 100 level", "new_level_content_release_first_100_level"},
        {"Random Notification", " 3 ", "random_notification_3"},
        {"", "", "_"},
        // Only ASCII letters change case; other letters are kept as written.
        {"S\xE1\xBB\xB1 Ki\xE1\xBB\x87n", "A", "s\xE1\xBB\xB1_ki\xE1\xBB\x87n_a"},
    };
    for (const Case& c : cases) EXPECT_EQ(Tracking::NotiName(c.category, c.id), c.name) << c.category;
}

// A non-empty tracking name is used as it stands. Without one the name is built from the catalogue
// entry of the id, and an id the catalogue does not know gives no parameters, so no event.
TEST(LocalNotificationOpenTrackingTest, ParametersComeFromTheTrackingNameOrTheCatalogue) {
    using Params = std::map<std::string, std::string>;
    EXPECT_EQ(Tracking::BuildParams("random_3"), (Params{{"noti_name", "random_notification_3"}}));
    EXPECT_EQ(Tracking::BuildParams("random_3", std::string()), (Params{{"noti_name", "random_notification_3"}}))
        << "an empty tracking name means the catalogue's rule";
    EXPECT_EQ(Tracking::BuildParams("rc_summer", std::string("summer_sale_1")),
              (Params{{"noti_name", "summer_sale_1"}}));
    EXPECT_FALSE(Tracking::BuildParams("rc_summer").has_value()) << "not in the catalogue, no tracking name";
    EXPECT_FALSE(Tracking::BuildParams("").has_value());

    // A tracking name is outside input once it comes back from a payload.
    EXPECT_TRUE(Tracking::BuildParams("rc", std::string(100, 'n')).has_value());
    // The limit of 100 characters is inclusive. A longer name is refused and not cut, so a
    // shortened name never reaches analytics.
    EXPECT_FALSE(Tracking::BuildParams("rc", std::string(101, 'n')).has_value());
    EXPECT_TRUE(Tracking::BuildParams("rc", std::string(50, 'n') + "\xE1\xBB\xB1").has_value())
        << "a character is not a byte";
    // Covers line break, tab, delete, a control character that takes two bytes in UTF-8, and an
    // escape sequence. Two literals are split before the b because it is a hex digit and would
    // otherwise become part of the escape.
    for (const char* bad : {"a\nb", "a\tb", "a\x7F" "b", "a\xC2\x85" "b", "a\x1B[31m"}) {
        EXPECT_FALSE(Tracking::BuildParams("rc", std::string(bad)).has_value()) << bad;
    }
}

// Pairs a running engine, whose analytics backend records events, with a history of two
// deliveries. An open must match one of these to be sent.
class OpenTrackingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine = test::EngineWithTable(data.path(), resources.path(), "");
        backend_test::RunUntilReady(*engine);
        // Events sent while the engine started are removed, so the tests count only their own.
        platform::Services::EmbeddedAnalytics().ClearRecords();
        // What the entry's merge left as delivered.
        history.delivered = {
            {kFire, 8, "random_3", ""},
            {kFire + 1, 1, "rc_summer", "rc_summer_sale_1_42"},
        };
    }
    // The engine is released before the services it ran with are reset, and the temporary
    // directories outlive both.
    void TearDown() override {
        engine.reset();
        platform::Services::Reset();
    }
    // Returns the name parameter of each open event in the order sent. An event without a text
    // parameter appears as a question mark, so it still counts and fails the comparison.
    std::vector<std::string> Opens() const {
        std::vector<std::string> names;
        for (const auto& e : platform::Services::EmbeddedAnalytics().Events(Tracking::EventName)) {
            const platform::AnalyticsParameter* p = e.Find(Tracking::NotiNameParam);
            names.push_back(p && p->IsText() ? p->Text() : "?");
        }
        return names;
    }
    // The default text tells a key that was never written from one holding an empty payload.
    std::string Stored() const { return engine->Store()->GetString(Tracking::PrefLastTrackedPayload, "<none>"); }
    void Open(const std::string& payload) { Tracking::TrackIfOpened(payload, DateTime::Now(), history); }

    test::TempDir data, resources;
    std::unique_ptr<platform::Engine> engine;
    LocalNotificationHistory history;
};

// The stored last payload is what prevents a second event: the first open writes it, and the
// repeat finds it equal.
TEST_F(OpenTrackingTest, AnOpenIsSentOncePerPayload) {
    platform::ScopedLogCapture log;
    const std::string filler = "random_3|8|" + std::to_string(kFire);
    Open(filler);
    Open(filler);  // resumed with the same last intent
    EXPECT_EQ(Opens(), std::vector<std::string>{"random_notification_3"});
    EXPECT_TRUE(log->Contains("[LocalNotification] noti_game_open id=random_3 tier=Random noti_name=random_notification_3"));
    EXPECT_EQ(Stored(), filler);

    // Id, tier and ticks repeat the second delivered record exactly. The id is not in the
    // catalogue, so the reported name has to come from the payload's fourth field.
    const std::string campaign = "rc_summer|1|" + std::to_string(kFire + 1) + "|summer_sale_1";
    Open(campaign);
    Open("");  // no intent: nothing, and the last payload stays
    EXPECT_EQ(Opens(), (std::vector<std::string>{"random_notification_3", "summer_sale_1"}));
    EXPECT_EQ(Stored(), campaign);
}

// Counts UTF-8 characters by skipping continuation bytes, whose top two bits are 10. For the bytes
// C3 A9 the first counts and the second does not, so the letter is one character.
size_t Characters(const std::string& text) {
    size_t n = 0;
    for (const char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// A refused payload is still stored as the last one, so resuming with it does not lead to a new
// check each time. What is stored is capped, since the payload's length is not under the game's
// control.
TEST_F(OpenTrackingTest, ACraftedPayloadSendsNothingAndIsRememberedCapped) {
    const std::string ticks = std::to_string(kFire + 1);
    const std::string base = "rc_summer|1|" + ticks + "|";
    // 511 characters, a two-byte letter as the 512th, then more: the cap counts characters.
    const std::string longName = std::string(511 - base.size(), 'n') + "\xC3\xA9" + std::string(300, 'n');
    struct Case {
        const char* what;
        std::string payload;
        std::string stored;  // empty: the payload itself
    };
    // The long payload keeps 513 bytes: 511 single-byte characters and one two-byte letter, 512
    // characters in all, with the letter not cut in half. The history rows each change one of
    // ticks, id and tier, so matching two of the three is not enough.
    const Case cases[] = {
        {"too long", base + longName, (base + longName).substr(0, 513)},
        {"a control character in the tracking name", base + "summer\r\nfake_line", ""},
        {"a tracking name of 101 characters", base + std::string(101, 'n'), ""},
        {"a tier of 9", "rc_summer|9|" + ticks + "|summer", ""},
        {"ticks out of range", "rc_summer|1|3155378976000000000|summer", ""},
        {"a negative tick count", "random_3|8|-" + std::to_string(kFire), ""},
        {"ticks the history never delivered", "rc_summer|1|" + std::to_string(kFire + 2) + "|summer", ""},
        {"an id the history never delivered", "rc_other|1|" + ticks + "|summer", ""},
        {"the tier of another delivery", "rc_summer|8|" + ticks + "|summer", ""},
        {"five fields", base + "summer|x", ""},
    };
    // All rows run on one engine and history, so the list of opens must stay empty over the whole
    // loop while the stored payload is replaced each time.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open(c.payload);
        EXPECT_TRUE(Opens().empty());
        const std::string stored = c.stored.empty() ? c.payload : c.stored;
        EXPECT_EQ(Stored(), stored);
        EXPECT_LE(Characters(Stored()), Tracking::MaxPayloadLength);
    }
    // Earlier refusals for this id, tier and tick count do not use the delivery up; a valid
    // payload for it is still sent.
    Open(base + "summer");  // the same record, opened honestly
    EXPECT_EQ(Opens(), std::vector<std::string>{"summer"});
}

}  // namespace
