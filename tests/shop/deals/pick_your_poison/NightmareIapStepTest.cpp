// The pick-your-poison home-flow step: trusted time and its sale window gate it, the first popup
// of a cycle comes before any Nightmare level, the arrival popup at most once per trusted local
// day, and the popup is marked shown (and saved) as it opens, with the placement of its reason.
#include "shop/deals/pick_your_poison/NightmareIapStepSO.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "analytics/Metricove.h"
#include "events/nightmare/DizivUdedaruveService.h"
#include "framework/time/TrustTimeProvider.h"
#include "ui_kit/frames/FrameManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "platform/time/DateTimeOffset.h"
#include "platform/time/DeviceClock.h"
#include "shop/deals/pick_your_poison/NightmareIapFixture.h"
#include "shop/deals/pick_your_poison/NightmareIapPayload.h"
#include "shop/deals/pick_your_poison/NightmareIapService.h"
#include "shop/deals/pick_your_poison/ui/NightmareIapPopup.h"

namespace test {
namespace {

using platform::DateTime;
using platform::DateTimeKind;
using platform::DeviceClock;
using platform::TimeSpan;
using Reason = NightmareIapAutoPopupReason;

// The fixture puts a joined player into an enabled Nightmare event. Trusted time, the device clock
// and the next level's kind can then be moved separately, which lets a test show which of them the
// step listens to.
class NightmareIapStepTest : public NightmareIapFixture {
  protected:
    void SetUp() override {
        OpenPlayer(30);
        engine->Store()->SetString(DizivUdedaruveService::ConfigRemoteKey, R"({"enable":true,"unlock_level":10})");
        // Two Nightmare levels played is the number that later comes back as the key 2 of the
        // upcoming Nightmare.
        engine->Store()->SetString(DizivUdedaruveService::PayloadKey,
                                   R"({"lbEventId":")" + DizivUdedaruveService::CurrentLbEventId() +
                                       R"(","joined":true,"nightmaresPlayed":2})");
        host = platform::GameObject::Create("Host")->AddComponent<Host>();
        step = platform::ScriptableObject::CreateInstance<NightmareIapStepSO>();
    }
    void TearDown() override {
        // The provider exists only if the test called Trusted, hence the null check. The test's
        // own objects and static state go first, and the base class cleans up last.
        if (provider) platform::Object::DestroyImmediate(&provider->gameObject());
        if (host) platform::Object::DestroyImmediate(&host->gameObject());
        if (step) platform::Object::DestroyImmediate(step);
        DizivUdedaruveService::ForgetConfig();
        DizivUdedaruveService::ForgetServerState();
        NightmareIapPopup::ResetForTests();
        NightmareIapFixture::TearDown();
    }

    // Trust is taken once per run; later instants move it by the developer shift.
    void Trusted(DateTime utc) {
        // The first call creates the provider and hands it the instant as a successful answer with
        // a zero offset. Later calls keep that provider and move its time to the new instant.
        if (!provider) {
            provider = platform::GameObject::Create("TrustTime")->AddComponent<TrustTimeProvider>();
            provider->HandleSuccess(platform::DateTimeOffset(utc.Ticks(), TimeSpan::Zero()));
            return;
        }
        provider->SetDebugTargetTime(utc.ToUnixTimeSeconds());
    }
    // With two Nightmare levels played the default cadence asks for three normal wins.
    static void NightmareNext(bool next) {
        // Three wins since the last Nightmare make the next level a Nightmare, and zero makes it a
        // normal one. The closing assertion checks that the cadence really says so. A failed
        // assertion here leaves just this helper, and the calling test goes on.
        const auto payload = DizivUdedaruveService::FindPayload();
        ASSERT_NE(payload, nullptr);
        payload->normalWinsSinceLastNightmare = next ? 3 : 0;
        DizivUdedaruveService::SavePayload(payload);
        ASSERT_EQ(DizivUdedaruveService::IsNextLevelNightmare(), next);
    }
    // The reason is read only after CanExecute has said yes; a refusal is turned into None, so
    // tests can compare a single value.
    Reason Due() { return step->CanExecute() ? static_cast<Reason>(step->GetReason()) : Reason::None; }

    // A plain component is enough: the test needs something on a game object that can start the
    // step's coroutine.
    struct Host : platform::Behaviour {};
    Host* host = nullptr;
    TrustTimeProvider* provider = nullptr;
    NightmareIapStepSO* step = nullptr;
};

TEST_F(NightmareIapStepTest, TrustedTimeAndItsSaleWindowGateTheStep) {
    NightmareNext(false);
    EXPECT_EQ(Due(), Reason::None) << "no trusted time";
    // The sale is over by trusted time while the device clock is still inside it. A step that
    // asked the device would open the popup here.
    Trusted(Day1 + TimeSpan::FromDays(30));
    EXPECT_EQ(Due(), Reason::None) << "trusted time after the window, the device clock inside it";
    Trusted(Day1);
    EXPECT_EQ(Due(), Reason::FirstTime) << "the first popup does not wait for a Nightmare level";
}

TEST_F(NightmareIapStepTest, ArrivalPopupAtMostOncePerTrustedLocalDay) {
    Trusted(Day1);
    NightmareNext(true);
    NightmareIapStepSO::Evaluation evaluation;
    // Evaluating reports a reason and fills in the details, but it marks nothing as shown. The
    // test therefore does the marking itself afterwards, with the key and the local date just
    // reported.
    ASSERT_EQ(NightmareIapStepSO::EvaluateReason(Day1, evaluation), Reason::FirstTime);
    EXPECT_TRUE(evaluation.nextIsNightmare);
    EXPECT_EQ(evaluation.todayLocalDate, "2026-11-07");
    EXPECT_EQ(evaluation.upcomingNightmareKey, 2) << "Nightmare levels played";
    NightmareIapService::MarkAutoPopupShown(Payload(), Reason::FirstTime, true, 2, evaluation.todayLocalDate);

    struct Case {
        const char* name;
        DateTime trusted;
        bool nightmareNext;
        Reason expected;
    };
    // 23:30 UTC is already the next day at UTC+7.
    const DateTime nextLocalDay(2026, 11, 7, 23, 30, 0, DateTimeKind::Utc);
    // The instant 23:30 UTC on 7 Nov is 06:30 on 8 Nov at UTC+7. Asking marks nothing either, so
    // the third row is not affected by the two before it.
    const Case cases[] = {
        {"same day, the same Nightmare next", Day1, true, Reason::None},
        {"next local day (23:30 UTC), normal level next", nextLocalDay, false, Reason::None},
        {"next local day (23:30 UTC), Nightmare next", nextLocalDay, true, Reason::NightmareArrival},
    };
    for (const Case& c : cases) {
        Trusted(c.trusted);
        NightmareNext(c.nightmareNext);
        EXPECT_EQ(Due(), c.expected) << c.name;
    }
    // Shown that day: not again, even with the device clock a day ahead of trusted time.
    NightmareIapService::MarkAutoPopupShown(Payload(), Reason::NightmareArrival, true, 2, "2026-11-08");
    // The device now stands at 06:30 on 9 Nov local time, while trusted time is still on 8 Nov,
    // the day just marked. By the device's date a new arrival popup would be due.
    DeviceClock::SetUtcNow(nextLocalDay + TimeSpan::FromDays(1));
    EXPECT_EQ(Due(), Reason::None);
}

TEST_F(NightmareIapStepTest, TheOpeningIsMarkedAndSavedWithTheReasonsPlacement) {
    Trusted(Day1);
    NightmareNext(false);
    ASSERT_TRUE(step->CanExecute());
    // No frame is run before the popup is looked up, so the step has to open it as soon as the
    // coroutine starts.
    host->StartCoroutine(step->Execute());
    NightmareIapPopup* popup = FrameManager::Instance()->CheckShowingFrame<NightmareIapPopup>();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->Placement(), IAPPlacement::reach_level);
    EXPECT_TRUE(popup->AutoOpen());
    // These checks come while the popup is still showing. If the mark were set only at closing, a
    // session that ended with the popup open would show the first popup again.
    EXPECT_TRUE(Payload().firstAutoPopupShown);
    EXPECT_EQ(Payload().firstAutoPopupLocalDate, "2026-11-07");
    // The raw stored text is searched, because the flag in the shared record alone would not prove
    // that it was saved.
    EXPECT_NE(engine->Store()->GetString("event_nightmare_iap").find(R"("firstAutoPopupShown":true)"),
              std::string::npos);
    popup->Hide(nullptr, true);
    // The frames give the hiding and the waiting coroutine a chance to finish before the step is
    // asked again.
    engine->RunFrames(2);
    EXPECT_FALSE(step->CanExecute()) << "shown for this cycle";
}

}  // namespace
}  // namespace test
