// The card rush screens on the small album's season (1 August to 30 September 2026) in a device zone
// of +07:00: the countdown's text and its clock alignment, the announcement's closes (one report per
// showing, only Continue proceeds and turns the More packs on), the home-flow step choosing the
// birthday variant first, and the More artwork of a card-pack picture.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "analytics/Metricove.h"
#include "events/EventPayloadStorage.h"
#include "events/cards/CardsFixture.h"
#include "events/cards/MoreCardPackManager.h"
#include "events/cards/MoreCardPackPurchaseSuccessIcon.h"
#include "events/cards/MoreCardPackStaticCardPackIcon.h"
#include "events/cards/card_rush/CardRushBirthdayManager.h"
#include "events/cards/card_rush/CardRushLifecycleSchedule.h"
#include "events/cards/card_rush/CardRushManager.h"
#include "events/cards/card_rush/CardRushStepSO.h"
#include "events/cards/card_rush/ui/CardRushPopup.h"
#include "events/cards/card_rush/ui/CardRushTimer.h"
#include "framework/events/CommonHook.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/services/Services.h"
#include "platform/time/TimeZoneInfo.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiTemplate.h"

namespace cards_test {
namespace {

using platform::DateTime;
using platform::DateTimeKind;
using platform::TimeSpan;

TEST(CardRushTimerFormatterTest, RoundsUpToWholeSecondsInTheDefaultTimerForm) {
    struct Case {
        double seconds;
        bool ok;
        const char* text;
    };
    // Fractions round up before the form is chosen: 3599.2 s becomes 3600 s and reads "01:00:00".
    // Exactly 48 hours keeps the hour form, and half a second more rounds to 172801 s and switches
    // to days.
    const Case cases[] = {
        {0, false, ""},
        {-3, false, ""},
        {0.4, true, "00:01"},
        {59, true, "00:59"},
        {59 * 60 + 59.2, true, "01:00:00"},
        {48 * 3600, true, "48:00:00"},
        {48 * 3600 + 0.5, true, "2d 0h"},
    };
    for (const Case& c : cases) {
        // The old text must be cleared when nothing remains, so a failed call cannot leave a
        // previous countdown in the output.
        std::string text = "stale";
        EXPECT_EQ(CardRushTimerFormatter::TryFormat(TimeSpan::FromSeconds(c.seconds), text), c.ok) << c.seconds;
        EXPECT_EQ(text, c.text) << c.seconds;
    }
}

class CardRushScreensTest : public CardsFixture {
  protected:
    // The order matters: configuration, caches and remote switches are put in place before the
    // managers are created, and the popup templates are registered before a step can open one.
    void SetUp() override {
        CardsFixture::SetUp();
        // Before anything loads the configuration, which is then kept for the run.
        WriteConfig(AlbumJson());
        EventPayloadStorage::ForgetAll();
        CardRushLifecycleSchedule::ClearCache();
        MoreCardPackManager::Reset();
        SetRemote("card_rush_event", true);
        SetRemote("card_rush_bd_event", true);
        normal = Make<CardRushManager>("CardRushManager");
        birthday = Make<CardRushBirthdayManager>("CardRushBirthdayManager");
        CardRushPopup::RegisterTemplate();
        CardRushBirthdayPopup::RegisterTemplate();
        Metricove::Instance();
        // Drops what the set-up recorded, so FirstActions sees only closes made by the test
        // itself.
        platform::Services::EmbeddedAnalytics().ClearRecords();
        host = platform::GameObject::Create("Host")->AddComponent<Host>();
        step = platform::ScriptableObject::CreateInstance<CardRushStepSO>();
    }
    // The step is destroyed while the base fixture is still up. The schedule cache and the More
    // flag are static, so they are reset here to keep them from reaching the next test.
    void TearDown() override {
        platform::Object::DestroyImmediate(step);
        CardRushLifecycleSchedule::ClearCache();
        MoreCardPackManager::Reset();
        CardsFixture::TearDown();
    }
    // Virtual so that a derived fixture can supply another album. It is called from SetUp and not
    // from a constructor, where the override would not be reached.
    virtual std::string AlbumJson() const { return SmallAlbum; }
    template <class M>
    static M* Make(const char* name) {
        // The component is added while the object is inactive, so enableSystem is already true
        // when the manager first becomes active.
        auto* object = platform::GameObject::Create(name);
        object->SetActive(false);
        M* manager = object->AddComponent<M>();
        manager->enableSystem = true;
        object->SetActive(true);
        return manager;
    }
    // Device-local wall time (+07:00).
    static void SetLocal(int month, int day, int hour, int minute = 0, int second = 0, int millisecond = 0) {
        // The year is fixed to 2026, the year of the album's season, and the wall time is tagged
        // as local so that the +07:00 offset applies.
        platform::DeviceClock::SetUtcNow(DateTime(2026, month, day, hour, minute, second, DateTimeKind::Local) +
                                         TimeSpan::FromMilliseconds(millisecond));
    }
    // Raises the home-start hook directly, which lets a test bring the managers up to the new
    // clock without going through the step.
    void HomeStart() { CommonHook::Home::InvokeOnHomeStart(HomeStartPhase::PrePopup); }
    // Collects one entry per feature_close event that carries a text first_action, so the length
    // of the list shows how many closes were reported. Parameters of another type are skipped.
    static std::vector<std::string> FirstActions() {
        std::vector<std::string> values;
        for (const auto& e : platform::Services::EmbeddedAnalytics().Events("feature_close"))
            for (const auto& p : e.parameters)
                if (p.name == "first_action")
                    if (const auto* text = std::get_if<std::string>(&p.value)) values.push_back(*text);
        return values;
    }
    // Zero stands for "not due". CanExecute is asked first because it also brings the managers up
    // to date with the clock; GetReason is only read after it succeeds.
    CardRushStepSO::Reason Due() {
        return step->CanExecute() ? static_cast<CardRushStepSO::Reason>(step->GetReason())
                                  : static_cast<CardRushStepSO::Reason>(0);
    }
    // Runs the step and answers its popup, which it must have opened.
    template <class P>
    P* RunStep() {
        // The popup must be showing as soon as StartCoroutine returns. The handle is kept so that
        // a test can see whether the step is still waiting.
        running = host->StartCoroutine(step->Execute());
        // The lookup goes through the base popup type and the cast then checks the variant, so the
        // wrong announcement gives null. The expectation here does not stop the test, which is why
        // callers assert on the result.
        P* popup = dynamic_cast<P*>(FrameManager::Instance()->CheckShowingFrame<CardRushPopup>());
        EXPECT_NE(popup, nullptr);
        return popup;
    }
    // Invokes the click event itself, so a tap goes through even while the popup is hiding.
    static void Tap(KitButton* button) { button->OnClicked.Invoke(); }
    // The birthday day lies inside a wider box from 21 to 23 August. Call this before CanExecute,
    // so that the managers find these texts in the store.
    void BirthdayOn22August() {
        Store().SetString("card_rush_bd_lifecycle",
                          R"({"eventId":"card_rush_bd","startEventTime":"8-22","endEventTime":"8-22"})");
        Store().SetString("birthday_box_lifecycle",
                          R"({"eventId":"birthday_box","startEventTime":"8-21","endEventTime":"8-23"})");
    }

    // An empty behaviour whose only job is to run the step's coroutine.
    struct Host : platform::Behaviour {};
    // Birthday days are UTC days, so in this zone 22 August lasts from 07:00 local on the 22nd to
    // 06:59:59 on the 23rd, while a normal card rush day follows local midnight.
    platform::ScopedLocalTimeZone zone{TimeSpan::FromHours(7)};
    CardRushManager* normal = nullptr;
    CardRushBirthdayManager* birthday = nullptr;
    Host* host = nullptr;
    // Created in SetUp and owned by the fixture, which destroys it in TearDown.
    CardRushStepSO* step = nullptr;
    platform::RoutineHandle running;
};

TEST_F(CardRushScreensTest, TheStepAsksTheBirthdayManagerFirstAndOnlyOffersALiveSession) {
    using R = CardRushStepSO::Reason;
    SetLocal(8, 7, 10);  // a Friday
    EXPECT_EQ(Due(), static_cast<R>(0));
    SetLocal(8, 8, 10);  // a card rush Saturday
    EXPECT_EQ(Due(), R::Normal);
    // 8 August falls in the week of Monday 3 August, the second one counted from 27 July.
    EXPECT_EQ(normal->CurrentState().WeekNumber, 2);
    // Saturday 22 August is also a birthday day inside its box: the birthday variant wins, and the
    // step leaves the normal manager as it was (not refreshed).
    BirthdayOn22August();
    // 05:00 UTC is 12:00 local, so both the UTC birthday day and the local Saturday are running at
    // this moment.
    platform::DeviceClock::SetUtcNow(DateTime(2026, 8, 22, 5, 0, 0, DateTimeKind::Utc));
    EXPECT_EQ(Due(), R::Birthday);
    // 22 August is in week 4, so a refresh of the normal manager would have changed the number
    // from 2 to 4.
    EXPECT_EQ(normal->CurrentState().WeekNumber, 2) << "the normal manager was asked";
}

TEST_F(CardRushScreensTest, ContinueTurnsTheMorePacksOnAndEveryShowingReportsOneClose) {
    SetLocal(8, 8, 10);
    // Besides allowing the step, this call starts the session for the current clock, which RunStep
    // relies on.
    ASSERT_TRUE(step->CanExecute());
    CardRushPopup* popup = RunStep<CardRushPopup>();
    ASSERT_TRUE(popup);
    EXPECT_FALSE(normal->IsSessionJustStartFlagSet()) << "consumed before the popup opens";
    EXPECT_FALSE(MoreCardPackManager::IsFlagEnabled());
    ASSERT_TRUE(running.IsRunning()) << "the step waits on the popup";
    Tap(popup->continueBtn.Get());
    // The second tap must not add another report; the list checked below holds exactly one
    // "proceed".
    Tap(popup->continueBtn.Get());  // a second tap while it hides
    EXPECT_TRUE(MoreCardPackManager::IsFlagEnabled());
    // Gives the popup time to finish hiding, after which the waiting step can end.
    engine->RunSeconds(2);
    EXPECT_FALSE(running.IsRunning());
    EXPECT_EQ(FirstActions(), std::vector<std::string>{"proceed"});

    // Shown again later (an entry to home the same day): closed by its cross or by the popup
    // manager, each showing reports one close without proceeding and leaves More as it is.
    struct Close {
        const char* name;
        void (*close)(CardRushPopup&);
    };
    // Captureless lambdas convert to the plain function pointer in Close, so each way of closing
    // is one row.
    const Close closes[] = {
        {"cross", [](CardRushPopup& p) { Tap(p.btnClose.Get()); }},
        {"hide", [](CardRushPopup& p) { p.Hide(nullptr, true); }},
    };
    std::vector<std::string> expected{"proceed"};
    for (const Close& c : closes) {
        CardRushPopup* again = FrameManager::Instance()->Push<CardRushPopup>(CardRushPopup::TemplateName);
        // The popup instance is reused between showings, so its mark for an already reported close
        // has to be reset each time it is shown. Otherwise the second showing would report
        // nothing.
        ASSERT_EQ(again, popup) << c.name;
        c.close(*again);
        again->Hide(nullptr, true);  // any later hide reports nothing more
        engine->RunSeconds(2);
        // The list grows by one per showing, so both a lost and a doubled report break the
        // comparison.
        expected.push_back("close");
        EXPECT_EQ(FirstActions(), expected) << c.name;
        EXPECT_TRUE(MoreCardPackManager::IsFlagEnabled()) << c.name;
    }
}

TEST_F(CardRushScreensTest, TheBirthdayAnnouncementIsItsOwnPopup) {
    BirthdayOn22August();
    // 03:00 UTC is 10:00 local on Saturday the 22nd, when a normal session would be due as well.
    platform::DeviceClock::SetUtcNow(DateTime(2026, 8, 22, 3, 0, 0, DateTimeKind::Utc));
    ASSERT_TRUE(step->CanExecute());
    auto* popup = RunStep<CardRushBirthdayPopup>();
    ASSERT_TRUE(popup);
    EXPECT_FALSE(birthday->IsSessionJustStartFlagSet());
    // The countdown must follow the birthday session, whose end differs from the normal one by the
    // zone offset.
    EXPECT_EQ(popup->timer->eventId, "card_rush_bd");
    Tap(popup->continueBtn.Get());
    EXPECT_TRUE(MoreCardPackManager::IsFlagEnabled());
}

TEST_F(CardRushScreensTest, TheCountdownAlignsItsClockToWholeSecondsAndFinishesOnce) {
    struct Case {
        int second, millisecond;  // local, at 23:59: 42.0 s or 42.3 s left of the session
        float frac;
    };
    // The session ends at 23:59:59, so 23:59:17.000 leaves 42.0 s and 23:59:16.700 leaves 42.3 s.
    // The first reads "00:42" and needs no alignment, the second rounds up to "00:43" and has 0.3
    // s to absorb.
    for (const Case c : {Case{17, 0, 0.f}, Case{16, 700, 0.3f}}) {
        SetLocal(8, 8, 23, 59, c.second, c.millisecond);
        HomeStart();
        auto* parent = UiTemplate::Child(*platform::GameObject::Create("Screen"), "Panel");
        CardRushTimer* timer = CardRushTimer::Build(*parent, "card_rush", {0, 0}, {360, 70});
        platform::Animator* clock = timer->clockAnim.Get();
        ASSERT_TRUE(clock);
        EXPECT_EQ(timer->timerText->text(), c.frac > 0 ? "00:43" : "00:42");
        EXPECT_NEAR(timer->InitialFracDelay(), c.frac, 1e-3);
        if (c.frac > 0) {
            EXPECT_TRUE(timer->IsAligning());
            EXPECT_FALSE(timer->IsInitialAligned());
            // With 0.3 s to the next whole second, the clock runs at about 3.33 times speed, so
            // one cycle ends just as the displayed second changes.
            EXPECT_NEAR(clock->speed(), 1.f / c.frac, 1e-2) << "one fast cycle of the fraction";
            // The manager's first tick (the next frame) aligns again on the same fraction; its next
            // one is a second later.
            engine->RunSeconds(0.6);
        }
        // Without a fraction this must hold straight after Build, since no time is run in that
        // case.
        EXPECT_TRUE(timer->IsInitialAligned());
        EXPECT_FALSE(timer->IsAligning());
        EXPECT_FLOAT_EQ(clock->speed(), CardRushTimer::RunSpeed);
        // Destroys the whole screen through its root, so the first timer is gone before the next
        // case moves the clock.
        platform::Object::DestroyImmediate(&parent->transform().root()->gameObject());
    }

    // The session ends: the finished text, the event once (its listeners dropped), the clock stopped.
    SetLocal(8, 8, 23, 59, 58);
    HomeStart();
    auto* parent = UiTemplate::Child(*platform::GameObject::Create("Screen"), "Panel");
    CardRushTimer* timer = CardRushTimer::Build(*parent, "card_rush", {0, 0}, {360, 70});
    int finished = 0;
    platform::Delegate<> onFinished{[&finished] { ++finished; }};
    timer->onFinishedTime.Add(onFinished);
    engine->RunSeconds(0.5);
    // One second was left at the start, and any remainder above zero up to one second rounds up to
    // "00:01".
    EXPECT_EQ(timer->timerText->text(), "00:01");
    // Two seconds past the session's end, so the next manager tick finds it over.
    SetLocal(8, 9, 0, 0, 1);
    engine->RunSeconds(1.5);
    EXPECT_TRUE(timer->IsFinished());
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(timer->timerText->text(), TMPLocalizeUtils::GetLocalizedString(CardRushTimer::FinishedTerm));
    EXPECT_TRUE(timer->clockAnim->GetBool(CardRushTimer::IsFinishedHash()));
    EXPECT_FLOAT_EQ(timer->clockAnim->speed(), 0.f);
    // A repeated finish must not reach the listener again, so the count stays at 1.
    timer->HandleFinished();
    EXPECT_EQ(finished, 1);
}

TEST_F(CardRushScreensTest, APackPictureShowsItsMoreArtOnlyWhileTheFlagIsOn) {
    auto* root = UiTemplate::Child(*platform::GameObject::Create("Screen"), "Cell", {0, 0}, {200, 200});
    auto* image = UiTemplate::Child(*root, "Icon", {0, 0}, {180, 120})->AddComponent<platform::Image>();
    auto* more = UiTemplate::Child(*root, "More")->AddComponent<MoreCardPackPurchaseSuccessIcon>();
    struct Case {
        Reward::Type type;
        const char* moreSprite;  // nullptr: no More art, the base picture stays
    };
    // A type without More art has to keep its base picture even while the flag is on.
    const Case cases[] = {{Reward::Type::CABronze, "ic_card_pack_bronze_more"},
                          {Reward::Type::CAEmerald, "ic_card_pack_emerald_more"},
                          {Reward::Type::CASilver, "ic_card_pack_silver_more"},
                          {Reward::Type::CARuby, nullptr}};
    for (const Case& c : cases) {
        // The flag is switched off and the base picture and its size are restored first, so each
        // row starts from the same state whatever the previous one left.
        MoreCardPackManager::SetFlag(false);
        image->SetSprite("base");
        image->rectTransform()->SetSizeDelta({180, 120});
        more->Init(image, c.type);
        EXPECT_EQ(image->sprite(), "base");
        MoreCardPackManager::SetFlag(true);  // followed while enabled and listening
        EXPECT_EQ(image->sprite(), c.moreSprite ? c.moreSprite : "base");
        MoreCardPackManager::SetFlag(false);
        EXPECT_EQ(image->sprite(), "base");
        EXPECT_EQ(image->rectTransform()->sizeDelta(), platform::Vector2(180, 120)) << "the fallback size is restored";
    }
    // Not listening (a purchase-success row): later flag changes leave the picture alone.
    more->SetListenToMoreCardPackEvent(false);
    // The loop left the flag off, so Init shows the base picture. The later switch goes unnoticed
    // until Refresh reads the flag itself.
    more->Init(image, Reward::Type::CASilver);
    MoreCardPackManager::SetFlag(true);
    EXPECT_EQ(image->sprite(), "base");
    more->Refresh();
    EXPECT_EQ(image->sprite(), "ic_card_pack_silver_more");
    // Cleared: refreshes do nothing.
    more->Clear();
    // The flag is still on, so a refresh that still worked would bring back the silver More art.
    image->SetSprite("other");
    more->Refresh();
    EXPECT_EQ(image->sprite(), "other");
    // Starts from a value that is neither a result nor the -1 expected on failure, so the call has
    // to write the output.
    int index = 7;
    EXPECT_FALSE(MoreCardPackPurchaseSuccessIcon::TryGetMoreSpriteIndex(Reward::Type::CARuby, index));
    EXPECT_EQ(index, -1);
}

// The small album with More mappings: Bronze with its icon, Emerald without one.
class CardRushPackIconTest : public CardRushScreensTest {
  protected:
    std::string AlbumJson() const override {
        std::string album = SmallAlbum;
        // The quotes are part of the searched text, so it matches the quoted key. The key is
        // written back at the end of the replacement, which places the mappings just before it. If
        // the album lacked the key, replace would throw out_of_range.
        const std::string at = R"("cardCollectionAlbum")";
        album.replace(album.find(at), at.size(), R"("moreCardPackConfig": {"mappings": [
            {"rewardType": 16, "basePackType": 0, "morePackType": 1, "moreIcon": "bronze_more"},
            {"rewardType": 17, "basePackType": 2, "morePackType": 3}]}, "cardCollectionAlbum")");
        return album;
    }
};

TEST_F(CardRushPackIconTest, AFixedPackIconFollowsTheMoreFlagAndRefusesMoreTypes) {
    struct Case {
        CardPackType type;
        const char* onFlag;  // the sprite while More packs are on
        bool error;
    };
    // A fixed icon takes a base pack type and finds the More sprite through the album's mapping.
    // Ruby has no mapping and quietly keeps its picture, while a type that is already More, or
    // None, is logged as an error.
    const Case cases[] = {{CardPackType::Bronze, "bronze_more", false},
                          {CardPackType::Emerald, "base", false},  // its mapping has no icon
                          {CardPackType::Ruby, "base", false},
                          {CardPackType::BronzeMore, "base", true},
                          {CardPackType::None, "base", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        MoreCardPackManager::SetFlag(false);
        auto* object = platform::GameObject::Create("Pack");
        // Kept inactive until cardPackType is set, so the icon does not become active with a
        // default type.
        object->SetActive(false);
        auto* image = object->AddComponent<platform::Image>();
        image->SetSprite("base");
        auto* icon = object->AddComponent<MoreCardPackStaticCardPackIcon>();
        icon->cardPackType = c.type;
        // Cleared before activation so that only errors from this row are counted, whether they
        // come on activation or on the flag change.
        logs->Clear();
        object->SetActive(true);
        EXPECT_EQ(image->sprite(), "base");
        MoreCardPackManager::SetFlag(true);
        EXPECT_EQ(image->sprite(), c.onFlag);
        EXPECT_EQ(logs->Count(platform::LogType::Error) > 0, c.error);
        MoreCardPackManager::SetFlag(false);
        EXPECT_EQ(image->sprite(), "base");
        // Removes the icon before the next row, so it no longer reacts when the flag changes
        // again.
        platform::Object::DestroyImmediate(object);
    }
}

}  // namespace
}  // namespace cards_test
