// The event countdowns (TimerEvent, SimpleTimerEvent, TimerCustom) on the engine's fixed-step
// real-time clock (1/60 s a frame) with a settable device clock: which source they read, the
// texts they write, when they finish, and that a device-clock change shows only at a refresh.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <type_traits>
#include <memory>
#include <string>
#include <vector>

#include "CycleManagerTestSupport.h"
#include "boot/wiring/Wiring.h"
#include "events/CountdownSources.h"
#include "player_data/cloud/EventIds.h"
#include "events/EventService.h"
#include "events/SimpleTimerEvent.h"
#include "events/TimerCustom.h"
#include "events/TimerEvent.h"
#include "events/TokenPayload.h"
#include "events/swamp_quest/SwampQuestTimer.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/engine/Resources.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/store/DeviceStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shop/BlackFridayPayload.h"
#include "shop/offers/dazzling_drop/DazzlingDropPayload.h"
#include "shop/offers/piggy_bank/PiggyBankPayload.h"
#include "shop/offers/secret_deal/SecretDealPayload.h"
#include "shop/offers/seasonal/SummerOffer2Payload.h"
#include "shop/offers/starter_pack/StarterPackIapPayload.h"
#include "shop/offers/womens_day/WomenDayPayload.h"

namespace {

using cycle_test::DateTime;
using cycle_test::TimeSpan;

// A whole unix second the device clock starts from (Thursday 5 March 2026, 03:00 UTC).
const int64_t BaseUnix = DateTime(2026, 3, 5, 3, 0, 0, platform::DateTimeKind::Utc).ToUnixTimeSeconds();

// A case usually sets the device clock, stores payloads or joins cycles, builds an inactive widget
// with Make, sets its fields and starts it with Show; the text is then read back from the object.
// The engine, the cycle manager and the local clock helpers come from the base fixture.
class EventCountdownTest : public cycle_test::CycleManagerTest {
  protected:
    // The texts read the shipped English terms from a manager of their own: the process-wide one
    // loads once, from whatever resource folder the first test to ask ran on.
    void SetUp() override {
        cycle_test::CycleManagerTest::SetUp();
        // If this assertion fails, SetUp ends before `previous` is set. TearDown still runs and
        // tells from the null pointer that nothing was swapped.
        ASSERT_GT(language.LoadFrom(platform::Resources::DefaultRoot() / "Localization"), 0u);
        previous = &platform::LocalizationManager::Instance();
        platform::LocalizationManager::SetInstance(&language);
        language.SetCurrentLanguage("English");
    }
    void TearDown() override {
        // Has to happen before the fixture is destroyed: `language` is a member, and the
        // process-wide pointer would otherwise be left on a dead object.
        if (previous) platform::LocalizationManager::SetInstance(previous);
        // The swamp quest case registers a quest that lives on the test body's stack and does not
        // take it out itself, so the reset follows here.
        SwampQuestTimer::ResetForTests();
        cycle_test::CycleManagerTest::TearDown();
    }
    platform::LocalizationManager language;
    platform::LocalizationManager* previous = nullptr;

    // Converts seconds to ticks of 100 ns, 1e7 to the second, and rounds so that a fraction does
    // not lose a tick to truncation: BaseUnix + 0.5 becomes 5,000,000 ticks past the whole second.
    static void SetDeviceUnix(double unixSeconds) {
        const auto ticks = static_cast<int64_t>(std::llround(unixSeconds * 1e7));
        platform::DeviceClock::SetUtcNow(DateTime::UnixEpoch().AddTicks(ticks));
    }
    // Sets the device clock so that `remaining` seconds are left to a whole-second end; answers it.
    static int64_t EndIn(double remaining) {
        // The end is rounded up and the clock is placed the exact remainder before it, because the
        // payload ends are whole unix seconds. EndIn(2.5) answers BaseUnix + 3 and sets the clock
        // to BaseUnix + 0.5; EndIn(3600) leaves the clock on BaseUnix.
        const auto end = BaseUnix + static_cast<int64_t>(std::ceil(remaining));
        SetDeviceUnix(static_cast<double>(end) - remaining);
        return end;
    }
    // The caller has to name P: the cases pass lambdas taking `auto&`, from which it cannot be
    // deduced, and the std::function parameter fixes their argument to P&. The fill starts from a
    // new payload, so a field it leaves alone is saved with its default.
    template <class P>
    static void Store(const std::string& id, std::function<void(P&)> fill) {
        auto payload = std::make_shared<P>();
        fill(*payload);
        EventService::SavePayload(id, payload);
    }

    // A widget on an inactive object with its text beside it; the caller sets it up, then Show().
    template <class W>
    W* Make(const std::string& eventId = "") {
        platform::GameObject* object = platform::GameObject::CreateWith<platform::RectTransform>("Countdown");
        // Inactive before the widget is added, so that the countdown does not start yet and the
        // caller can still set usePayloadTime, payloadType and the other fields. Show then starts
        // it with all of them in place.
        object->SetActive(false);
        auto* widget = object->AddComponent<W>();
        // TimerCustom gets its end through SetEndTime, so for it this assignment is dropped at
        // compile time.
        if constexpr (!std::is_same_v<W, TimerCustom>) widget->eventId = eventId;
        widget->txt = object->AddComponent<platform::Text>();
        // A marker text, so that a case can tell a text left alone from one that was written.
        widget->txt->SetText("keep");
        // Counts into the fixture, so widgets made one after another add to the same total unless
        // a case resets it. A widget may drop this callback after its first finish, which the
        // counts expected below depend on.
        widget->onFinishedTime.Add([this] { ++finishes; });
        return widget;
    }
    // The first text is written during the activation itself: the cases read it straight after
    // this call, with no frame in between.
    static void Show(platform::Component* widget) { widget->gameObject().SetActive(true); }
    static std::string Text(const platform::Component* widget) {
        return widget->gameObject().GetComponent<platform::Text>()->text();
    }
    // Runs whole frames, 60 to the second: 0.4 s is 24 ticks and 0.3 s is 18. Rounding keeps a
    // product such as 0.7 * 60 from landing one frame short. The device clock stays where it was
    // set.
    void Frames(double seconds) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds * 60)); i < n; ++i) engine->Tick();
    }
    // Every id the cases count on, on a weekly window from Monday 08:00 local (the device is on
    // Thursday 10:00 local, UTC+7, so 3 days 22 hours are left); joins the ones asked.
    void JoinEvents(const std::vector<std::string>& joined) {
        // All six configs go in whether joined or not, so a joined and an unjoined case differ in
        // the join alone.
        std::vector<std::shared_ptr<EventCycleConfigSO>> configs;
        for (const char* id : {EventIds::PiggyBank, EventIds::BlackFriday, EventIds::WomenDayIap, EventIds::DazzlingDrop,
                               EventIds::TokenCollection, EventIds::GoldCardPack})
            configs.push_back(cycle_test::Config(id, cycle_test::ContinuousMonday()));
        MakeManager(configs);
        for (const auto& id : joined) manager->EnsureJoined(id);
    }

    // A clean store and no cycle manager between the cases of a table.
    void Fresh() {
        // The pointer dangles once the object is destroyed, so it is cleared at once; the next
        // Fresh tests it before destroying anything.
        if (manager) platform::Object::DestroyImmediate(&manager->gameObject());
        manager = nullptr;
        engine->Store()->DeleteAll();
        ForgetStatics();
        // Back to the whole second the tables reckon from, so that an end of BaseUnix + 100 reads
        // 01:40.
        SetDeviceUnix(static_cast<double>(BaseUnix));
        finishes = 0;
    }

    // Finish callbacks raised since the start of the case or its last reset, over all widgets from
    // Make.
    int finishes = 0;
};

TEST_F(EventCountdownTest, TheTextShowsTheCeilingOfTheSecondsLeftInTheWidgetsFormat) {
    struct Case {
        double remaining;
        bool keepHoursUnderOneHour;
        const char* text;
    };
    // The rows sit on the edges of the format. 0.3 s rounds up to 1, so the text does not read
    // zero while time is left. 3599 s shows hours only with the flag. The day form starts one
    // second past 48 hours: 172800 s is 48:00:00, while 172801 s is 2d 0h with or without the
    // flag.
    const std::vector<Case> cases{
        {0.3, false, "00:01"},          {59 * 60 + 59, false, "59:59"},   {59 * 60 + 59, true, "00:59:59"},
        {3600, true, "01:00:00"},       {48 * 3600, false, "48:00:00"},   {48 * 3600 + 1, false, "2d 0h"},
        {48 * 3600 + 1, true, "2d 0h"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const int64_t end = EndIn(c.remaining);
        Store<StarterPackIapPayload>(EventIds::StarterPackIap, [&](auto& p) { p.endEventUnixTime = end; });
        auto* widget = Make<TimerEvent>(EventIds::StarterPackIap);
        widget->usePayloadTime = true;
        widget->keepHoursUnderOneHour = c.keepHoursUnderOneHour;
        Show(widget);
        EXPECT_EQ(Text(widget), c.text);
        // Destroyed before the next row, so that no earlier countdown keeps running beside the new
        // one.
        platform::Object::DestroyImmediate(&widget->gameObject());
    }
}

TEST_F(EventCountdownTest, TheTickWritesOnlyOnSecondChangesAndFinishesAtTheFirstPollAfterZero) {
    for (const bool canReset : {true, false}) {
        SCOPED_TRACE(canReset);
        finishes = 0;
        // From 2.5 s, the frames below leave 2.1, 1.7 and 0.1 s, which round up to 3, 2 and 1;
        // another 0.3 s passes zero.
        const int64_t end = EndIn(2.5);
        Store<StarterPackIapPayload>(EventIds::StarterPackIap, [&](auto& p) { p.endEventUnixTime = end; });
        auto* widget = Make<TimerEvent>(EventIds::StarterPackIap);
        widget->usePayloadTime = true;
        // With true the callback is dropped after the first finish, with false it is kept; the
        // count at the end of the pass tells the two apart.
        widget->canResetCallback = canReset;
        Show(widget);
        EXPECT_EQ(Text(widget), "00:03");
        Frames(0.4);
        EXPECT_EQ(Text(widget), "00:03") << "2.1 s left";
        Frames(0.4);
        EXPECT_EQ(Text(widget), "00:02");
        Frames(1.6);
        EXPECT_EQ(Text(widget), "00:01") << "0.1 s left";
        EXPECT_EQ(finishes, 0);
        Frames(0.3);
        EXPECT_EQ(Text(widget), "Last chance!");
        EXPECT_TRUE(widget->IsFinished());
        EXPECT_EQ(widget->TextWrites(), 4) << "three seconds and the finished text";
        Frames(2);
        EXPECT_EQ(finishes, 1) << "the routine ends at zero";

        // A later refresh that finds the time over fires again only when the callback was kept.
        SetDeviceUnix(static_cast<double>(end) + 1);
        // The device clock stood still through the frames with 2.5 s to go. Without the jump past
        // the end, this refresh would read that time again instead of finding it over.
        widget->ForceRefreshImmediate();
        EXPECT_EQ(finishes, canReset ? 1 : 2);
        platform::Object::DestroyImmediate(&widget->gameObject());
    }
}

TEST_F(EventCountdownTest, ADeviceClockChangeShowsOnlyAfterFocusReEnableOrAWindowChangeOfItsEvent) {
    // EndIn puts the clock on BaseUnix + 0.5 and the end on BaseUnix + 101. The later readings
    // follow from that end: clock offsets of 50.5, 80.5 and 90.5 leave 50.5, 20.5 and 10.5 s,
    // shown as 51, 21 and 11.
    const int64_t end = EndIn(100.5);
    Store<StarterPackIapPayload>(EventIds::StarterPackIap, [&](auto& p) { p.endEventUnixTime = end; });
    auto* widget = Make<TimerEvent>(EventIds::StarterPackIap);
    widget->usePayloadTime = true;
    Show(widget);
    EXPECT_EQ(Text(widget), "01:41");

    SetDeviceUnix(static_cast<double>(BaseUnix) + 50.5);  // 50 s later on the device clock
    Frames(1);
    EXPECT_EQ(Text(widget), "01:40") << "counted on real time only";
    platform::Bus::Send(CycleWindowUpdatedEvent{EventIds::PiggyBank});
    EXPECT_EQ(Text(widget), "01:40") << "another event's window";
    // The message gives just the event's id, and the widget reads its source again on it, so a
    // window change renews a payload end as well.
    platform::Bus::Send(CycleWindowUpdatedEvent{EventIds::StarterPackIap});
    EXPECT_EQ(Text(widget), "00:51");

    SetDeviceUnix(static_cast<double>(BaseUnix) + 80.5);
    Frames(0.5);
    EXPECT_EQ(Text(widget), "00:51");
    // Losing and regaining focus is one of the refresh points: the text jumps from 51 to 21
    // without a frame.
    engine->SetFocused(false);
    engine->SetFocused(true);
    EXPECT_EQ(Text(widget), "00:21");

    SetDeviceUnix(static_cast<double>(BaseUnix) + 90.5);
    // Activation reads the source again, so switching the object off and on works like a new Show.
    widget->gameObject().SetActive(false);
    widget->gameObject().SetActive(true);
    EXPECT_EQ(Text(widget), "00:11");
}

TEST_F(EventCountdownTest, TheSourceAndFinishedStateFollowTheEventsRules) {
    struct Case {
        const char* name;
        const char* eventId;
        bool joined;
        bool usePayloadTime;
        PayloadTimerType payloadType;
        // Run for its row after Fresh, not while the table is built: Fresh empties the store and
        // would take the payload with it.
        std::function<void()> store;
        const char* text;
    };
    // Answers the store step for a list of claims. The inner lambda copies the list, because it
    // runs after the parameter is gone.
    const auto piggy = [](std::vector<int32_t> claims) {
        return [claims] {
            Store<PiggyBankPayload>(EventIds::PiggyBank, [&](auto& p) {
                p.iAPBoughtCount = 1;
                p.claims = claims;
            });
        };
    };
    // Two ends in one payload, 30 minutes and 47 hours ahead, so that the text shows which one the
    // payload type picked: 30:00 or 47:00:00.
    const auto blackFriday = [] {
        Store<BlackFridayPayload>(EventIds::BlackFriday, [](auto& p) {
            p.endSamePriceBiggerPrizeUnixTime = BaseUnix + 30 * 60;
            p.endBlackFridayDealUnixTime = BaseUnix + 47 * 3600;
        });
    };
    // Where a row asks for payload time and the event answers an end, that end is shown; otherwise
    // the joined window counts, and with neither the text stays as it was. The two full piggy rows
    // differ by claim 3 alone. The rows with an end of 0 show that events disagree on its meaning,
    // so one common zero check would break one of them.
    const std::vector<Case> cases{
        {"the cycle window", EventIds::PiggyBank, true, false, PayloadTimerType::None, [] {}, "3d 22h"},
        {"all piggy stages claimed: over with time left", EventIds::PiggyBank, true, false, PayloadTimerType::None,
         piggy({1, 2, 3, 4}), "Last chance!"},
        {"one piggy stage unclaimed", EventIds::PiggyBank, true, false, PayloadTimerType::None, piggy({1, 2, 4}),
         "3d 22h"},
        {"not joined, no payload time: untouched", EventIds::PiggyBank, false, false, PayloadTimerType::None, [] {},
         "keep"},
        {"black friday without a payload type: the window", EventIds::BlackFriday, true, true,
         PayloadTimerType::None, blackFriday, "3d 22h"},
        {"black friday 24 h end", EventIds::BlackFriday, true, true, PayloadTimerType::Duration24Hour, blackFriday,
         "30:00"},
        {"black friday 48 h end, not joined", EventIds::BlackFriday, false, true, PayloadTimerType::Duration48Hour,
         blackFriday, "47:00:00"},
        {"an end of 0 means none here: the window", EventIds::WomenDayIap, true, true, PayloadTimerType::None,
         [] { Store<WomenDayPayload>(EventIds::WomenDayIap, [](auto& p) { p.expiredOfferUnixTime = 0; }); }, "3d 22h"},
        {"an end of 0 is an end here: finished", EventIds::DazzlingDrop, true, true, PayloadTimerType::None,
         [] { Store<DazzlingDropPayload>(EventIds::DazzlingDrop, [](auto& p) { p.endEventUnixTime = 0; }); },
         "Finished"},
        {"an inactive guaranteed pack is over", EventIds::GoldCardPack, true, true, PayloadTimerType::None, [] {},
         "Finished"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        JoinEvents(c.joined ? std::vector<std::string>{c.eventId} : std::vector<std::string>{});
        c.store();
        auto* widget = Make<TimerEvent>(c.eventId);
        widget->usePayloadTime = c.usePayloadTime;
        widget->payloadType = c.payloadType;
        Show(widget);
        EXPECT_EQ(Text(widget), c.text);
        // Which of the two finished texts appears depends on the event, so both count as over. A
        // countdown that is over raises its callback once, already during Show.
        const bool over = std::string(c.text) == "Finished" || std::string(c.text) == "Last chance!";
        EXPECT_EQ(finishes, over ? 1 : 0);
        platform::Object::DestroyImmediate(&widget->gameObject());
    }
}

TEST_F(EventCountdownTest, ATokenCountdownWithPreStartAccessSendsOneGraceNoticeOnceItsWindowRuns) {
    // Keeps the ids rather than a count, so that one comparison checks both the number of notices
    // and the event they name.
    struct GraceRecorder : platform::IListener<TokenCollectionGraceDisplayFinishedEvent> {
        std::vector<std::string> ids;
        void React(const TokenCollectionGraceDisplayFinishedEvent& m) override { ids.push_back(m.eventId); }
    } grace;
    // Subscribed before the widget is shown, to catch a notice sent too early, and unsubscribed at
    // the end because the recorder is a local.
    platform::Bus::Subscribe<TokenCollectionGraceDisplayFinishedEvent>(&grace);
    // Sunday 20:00 local: the window opens on Monday 08:00, twelve hours ahead.
    SetLocalNow(cycle_test::Local(2026, 3, 8, 20));
    // The window lasts 48 hours from Monday 08:00 and leaves a gap on Sunday; one that filled the
    // week would still be running then, with no start ahead to count to.
    MakeManager({cycle_test::Config(EventIds::TokenCollection, cycle_test::WeeklyMonday(48))});
    manager->EnsureJoined(EventIds::TokenCollection);
    Store<TokenPayload>(EventIds::TokenCollection, [](auto& p) { p.allowPreStartAccess = true; });
    UserEventCycleSnapshot snapshot;
    ASSERT_TRUE(manager->TryGetJoinedSnapshot(EventIds::TokenCollection, snapshot));
    ASSERT_GT(snapshot.cycleStartLocal, DateTime::Now()) << "the case needs the window ahead";

    // The countdown runs to the window's start; the notice waits for the window to run.
    auto* widget = Make<TimerEvent>(EventIds::TokenCollection);
    Show(widget);
    EXPECT_EQ(Text(widget), "12:00:00");
    EXPECT_TRUE(grace.ids.empty()) << "before the window starts";

    SetLocalNow(cycle_test::Local(2026, 3, 9, 9));  // inside the window
    // The first refresh finds the window running and sends the notice; the second must not send it
    // again.
    widget->ForceRefreshImmediate();
    widget->ForceRefreshImmediate();
    EXPECT_EQ(grace.ids, std::vector<std::string>{EventIds::TokenCollection}) << "one notice";
    platform::Bus::Unsubscribe<TokenCollectionGraceDisplayFinishedEvent>(&grace);
}

TEST_F(EventCountdownTest, SimpleTimerReadsOnlyTheOfferPayloadsAndFinishesAtOnceWithoutOne) {
    struct Case {
        const char* eventId;
        std::function<void()> store;
        const char* text;
    };
    const int64_t end = BaseUnix + 100;
    // No switch is set for this widget: it asks the offer payloads by itself. Without an answer it
    // finishes during Show, where TimerEvent leaves the text alone when it has neither a payload
    // time nor a joined window.
    const std::vector<Case> cases{
        {EventIds::SummerOffer2,
         [end] { Store<SummerOffer2Payload>(EventIds::SummerOffer2, [end](auto& p) { p.endEventUnixTime = end; }); },
         "01:40"},
        // Past the thirteen rows: a stored end is not read, so the first tick (base 0) finishes.
        {EventIds::SecretDeal,
         [end] { Store<SecretDealPayload>(EventIds::SecretDeal, [end](auto& p) { p.endEventUnixTime = end; }); },
         "Finished"},
        {EventIds::StarterPackIap, [] {}, "Last chance!"},
        {EventIds::TokenCollection, [] {}, "Finished"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.eventId);
        Fresh();
        c.store();
        auto* widget = Make<SimpleTimerEvent>(c.eventId);
        Show(widget);
        EXPECT_EQ(Text(widget), c.text);
        EXPECT_EQ(finishes, std::string(c.text) == "01:40" ? 0 : 1);
        platform::Object::DestroyImmediate(&widget->gameObject());
    }
}

TEST_F(EventCountdownTest, SimpleTimerCountsDownAndRaisesItsFinishOnlyWhileEnabled) {
    Store<StarterPackIapPayload>(EventIds::StarterPackIap, [](auto& p) { p.endEventUnixTime = BaseUnix + 2; });
    // 1.5 s are left, shown as 00:02. One second of frames leaves 0.5 s, and 0.6 s more passes
    // zero.
    SetDeviceUnix(static_cast<double>(BaseUnix) + 0.5);
    auto* widget = Make<SimpleTimerEvent>(EventIds::StarterPackIap);
    Show(widget);
    EXPECT_EQ(Text(widget), "00:02");
    Frames(1);
    EXPECT_EQ(Text(widget), "00:01");
    Frames(0.6);
    EXPECT_EQ(Text(widget), "Last chance!");
    EXPECT_EQ(finishes, 1);

    widget->gameObject().SetActive(false);
    // A new callback is added so that an unchanged count cannot come from an empty list, should
    // the first finish have dropped the old one.
    widget->onFinishedTime.Add([this] { ++finishes; });
    widget->ForceRefreshImmediate();
    EXPECT_EQ(finishes, 1) << "disabled: the text is written, no callback";
}

TEST_F(EventCountdownTest, TimerCustomIsFinishedBeforeItsEndIsSetAndAlignsTheClockToTheSecond) {
    auto* widget = Make<TimerCustom>();
    // The animator is put on a child before Show, so that it is there when the widget, with no
    // clockAnim set, looks for one.
    platform::GameObject* icon = platform::GameObject::Create("Clock", &widget->transform());
    auto* animator = icon->AddComponent<platform::Animator>();
    // One looping clip of 1 s and the bool the widget sets. The length matters: the aligning speed
    // checked below is the clip's length over the time it has to fill.
    animator->SetRuntimeAnimatorController(platform::RuntimeAnimatorController::FromJson(R"({
        "clips": [{"name": "Icon_Clock", "length": 1, "loop": true}],
        "parameters": [{"name": "IsFinished", "type": "Bool"}],
        "defaultState": "Icon_Clock",
        "states": [{"name": "Icon_Clock"}]
    })"));
    // Different from both 1 and 2, so that the normal run can be told from the aligning turn.
    widget->runSpeed = 1.5f;
    Show(widget);
    EXPECT_EQ(widget->clockAnim.Get(), animator) << "found among the children";
    EXPECT_EQ(Text(widget), "Finished") << "no end yet: the minimum date";
    EXPECT_EQ(finishes, 1);
    EXPECT_TRUE(animator->GetBool("IsFinished"));

    // Setting an end restarts a countdown that had finished, without a new Show. The text rounds
    // 2.5 s up to 3, and the clip's 1 s has to fit into the odd 0.5 s, which gives speed 2.
    widget->SetEndTime(platform::DateTime::UtcNow().AddTicks(25'000'000));  // 2.5 s
    EXPECT_EQ(Text(widget), "00:03");
    EXPECT_FALSE(animator->GetBool("IsFinished"));
    EXPECT_FLOAT_EQ(animator->speed(), 2.0f) << "one turn over the half second";
    // 0.7 s is past the aligning turn and leaves 1.8 s; the two seconds further down pass the end.
    Frames(0.7);
    EXPECT_FLOAT_EQ(animator->speed(), 1.5f) << "then the normal run";
    EXPECT_EQ(animator->GetCurrentStateName(0), "Icon_Clock");
    EXPECT_EQ(Text(widget), "00:02");
    Frames(2);
    EXPECT_EQ(Text(widget), "Finished");
    EXPECT_TRUE(animator->GetBool("IsFinished"));
    EXPECT_FLOAT_EQ(animator->speed(), 0.0f);
    EXPECT_EQ(finishes, 1) << "the callback was dropped after the first finish";
}

TEST_F(EventCountdownTest, ASwampQuestCountdownReadsItsCompanionsEndOrTheQuestsEnd) {
    // Answers an end for target 1 and none for others. The end is reckoned from the clock at each
    // call, so 90 s are left whenever it is read.
    struct Quest : ISwampQuestTimeSource {
        std::optional<DateTime> EndFor(int32_t target) const override {
            if (target != 1) return std::nullopt;
            return DateTime::UtcNow().AddTicks(90 * TimeSpan::TicksPerSecond);
        }
        DateTime Now() const override { return DateTime::UtcNow(); }
    } quest;
    auto* widget = Make<TimerEvent>(EventIds::SwampQuest);
    widget->usePayloadTime = true;
    auto* companion = widget->gameObject().AddComponent<SwampQuestTimer>();
    Show(widget);
    EXPECT_EQ(Text(widget), "Finished") << "no quest registered, not joined: the empty snapshot";

    SwampQuestTimer::Register(EventIds::SwampQuest, &quest);
    // The one target the quest answers; with another, the countdown would get no end from it.
    companion->target = 1;
    widget->ForceRefreshImmediate();
    EXPECT_EQ(Text(widget), "01:30");
    ASSERT_TRUE(companion->recordedEnd.has_value());

    // The companion's own override goes before the quest, which would still answer 90 s.
    companion->overrideEnd = DateTime::UtcNow().AddTicks(30 * TimeSpan::TicksPerSecond);
    widget->ForceRefreshImmediate();
    EXPECT_EQ(Text(widget), "00:30");
}

}  // namespace

// The sources are a registry the features fill at boot: what is registered is what a countdown
// shows and counts down, a second source for an id is refused, and once the features are unwired
// no source or rule of theirs is left, a stored payload notwithstanding.
TEST_F(EventCountdownTest, ARegisteredSourceIsCountedDownAndUnwiredFeaturesLeaveNoSourceBehind) {
    const std::string id = "CountdownRegistryTest";
    // Answers the same 2.5 s at each call. The text still falls to 00:02 after a second, so the
    // countdown takes the value at Show and then counts frames.
    const auto read = [](PayloadTimerType, const platform::Component*) -> std::optional<double> { return 2.5; };
    // The source sits in row 1. A reader passes a row limit, and one below the source's row gets
    // nothing, as the check with limit 0 shows.
    ASSERT_TRUE(CountdownSources::PayloadSources().Add(id, {1, read}, 1));
    EXPECT_FALSE(CountdownSources::PayloadSources().Add(id, {1, read}, 1));
    // Stands beside the source to show that the simple timer goes on counting although the reward
    // rule calls the event finished.
    ASSERT_TRUE(CountdownSources::FinishedByRewardRules().Add(id, [] { return true; }));
    auto* widget = Make<SimpleTimerEvent>(id);
    Show(widget);
    EXPECT_EQ(Text(widget), "00:03");
    Frames(1);
    EXPECT_EQ(Text(widget), "00:02");
    EXPECT_TRUE(CountdownSources::IsFinishedByReward(id));
    EXPECT_FALSE(CountdownSources::PayloadRemainSeconds(id, PayloadTimerType::None, 0, widget)) << "past its row";
    platform::Object::DestroyImmediate(&widget->gameObject());
    // The case's own entries go first, so that the Empty() checks after the unwiring speak for the
    // features' entries alone.
    CountdownSources::PayloadSources().Remove(id);
    CountdownSources::FinishedByRewardRules().Remove(id);

    Store<StarterPackIapPayload>(EventIds::StarterPackIap, [](auto& p) { p.endEventUnixTime = BaseUnix + 100; });
    // The counterpart of the last check: the same stored payload can be read while the features
    // are wired, so the later miss comes from the absent source.
    EXPECT_TRUE(CountdownSources::PayloadRemainSeconds(EventIds::StarterPackIap, PayloadTimerType::None,
                                                       CountdownSources::AllRows, nullptr));
    wiring::UnwireCores();
    EXPECT_TRUE(CountdownSources::PayloadSources().Empty());
    EXPECT_TRUE(CountdownSources::FinishedByRewardRules().Empty());
    EXPECT_FALSE(CountdownSources::PayloadRemainSeconds(EventIds::StarterPackIap, PayloadTimerType::None,
                                                        CountdownSources::AllRows, nullptr));
}
