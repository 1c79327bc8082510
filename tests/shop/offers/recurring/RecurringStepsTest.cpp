// The two weekly offers' home-flow steps: the first showing of a session and the launch's reminder
// open the popup at most once per app launch between them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "events/EventPayloadStorage.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/services/Services.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "player_data/record/GameData.h"
#include "remote_config/BackendTestSupport.h"
#include "ui_kit/frames/FrameManager.h"
#include "shop/offers/recurring/Recurring1Plus1Payload.h"
#include "shop/offers/recurring/Recurring1Plus1Popup.h"
#include "shop/offers/recurring/Recurring1Plus1Service.h"
#include "shop/offers/recurring/Recurring1Plus1StepSO.h"
#include "shop/offers/recurring/RecurringOneOrAllPayload.h"
#include "shop/offers/recurring/RecurringOneOrAllPopup.h"
#include "shop/offers/recurring/RecurringOneOrAllService.h"
#include "shop/offers/recurring/RecurringOneOrAllStepSO.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"

namespace {

using platform::DateTime;
using platform::DeviceClock;

// Tuesday 3 February 2026 03:00 UTC.
constexpr int64_t kNow = 1770087600;

class Host : public platform::Behaviour {};

// A session open for the day, its popup never shown.
template <class Payload>
std::shared_ptr<Payload> OpenSession() {
    auto payload = std::make_shared<Payload>();
    payload->isInitialized = payload->startedSession = true;
    payload->startEventUnixTime = payload->lastLoginUnixTime = kNow;
    payload->expiredOfferUnixTime = kNow + 86400;
    payload->endEventUnixTime = kNow + 5 * 86400;
    return payload;
}

class RecurringStepsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        DeviceClock::SetUtcNow(DateTime::FromUnixTimeSeconds(kNow));
        engine = test::EngineWithTable(data.path(), resources.path(),
                                       R"({"VariableName": "recurring_1plus1", "Type": 1, "DefaultValue": "true"},
                                          {"VariableName": "recurring_1_or_all", "Type": 1, "DefaultValue": "true"})");
        backend_test::RunUntilReady(*engine);
        auto record = GameData::CreateGameData();
        record->isNewUser = false;
        GameData::Install(std::move(record));
        host = platform::GameObject::Create("Host")->AddComponent<Host>();
    }
    void TearDown() override {
        Recurring1Plus1Service::NewSessionOpenPopup = false;
        RecurringOneOrAllService::NewSessionOpenPopup = false;
        EventPayloadStorage::ForgetAll();
        GameData::Install(nullptr);
        engine.reset();
        platform::Services::Reset();
        DeviceClock::Reset();
    }
  public:
    // Runs the step as the flow does. Its popup, when its screen is registered and opens, is closed
    // at once; without it the step ends by itself. Public: a case names it by a member pointer
    // through this class.
    template <class Popup>
    void Run(HomeFlowStepSO* step) {
        bool done = false;
        host->StartCoroutine([](HomeFlowStepSO* s, bool& d) -> platform::Routine {
            co_await s->Execute();
            d = true;
        }(step, done));
        auto shown = [] { return FrameManager::Instance()->CheckShowingFrame<Popup>(); };
        ASSERT_TRUE(engine->RunUntil([&] { return done || shown(); }, 10));
        if (Popup* popup = shown()) popup->Hide(nullptr, true);
        ASSERT_TRUE(engine->RunUntil([&] { return done; }, 10));
    }

    test::TempDir data, resources;
    std::unique_ptr<platform::Engine> engine;
    Host* host = nullptr;
};

// The first showing of a session used to leave the launch's reminder due, so the popup opened
// again on the next home visit of the same launch.
TEST_F(RecurringStepsTest, EachOfferOpensOncePerLaunchWhetherFirstShowingOrReminder) {
    struct Case {
        const char* name;
        HomeFlowStepSO* step;
        bool* newSession;
        bool (*firstOpened)();
        void (RecurringStepsTest::*run)(HomeFlowStepSO*);
    };
    Recurring1Plus1Service::SavePayload(OpenSession<Recurring1Plus1Payload>());
    RecurringOneOrAllService::SavePayload(OpenSession<RecurringOneOrAllPayload>());
    const Case cases[] = {
        {"one plus one", platform::ScriptableObject::CreateInstance<Recurring1Plus1StepSO>(),
         &Recurring1Plus1Service::NewSessionOpenPopup,
         [] { return Recurring1Plus1Service::FindPayload()->firstOpenPopup; },
         &RecurringStepsTest::Run<Recurring1Plus1Popup>},
        {"one or all", platform::ScriptableObject::CreateInstance<RecurringOneOrAllStepSO>(),
         &RecurringOneOrAllService::NewSessionOpenPopup,
         [] { return RecurringOneOrAllService::FindPayload()->firstOpenPopup; },
         &RecurringStepsTest::Run<RecurringOneOrAllPopup>},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        *c.newSession = true;  // the app starts
        ASSERT_TRUE(c.step->CanExecute());
        EXPECT_EQ(c.step->GetReason(), 0);  // the session's first showing
        (this->*c.run)(c.step);
        EXPECT_TRUE(c.firstOpened());
        EXPECT_FALSE(c.step->CanExecute()) << "a second home visit of the same launch";

        *c.newSession = true;  // the next launch: the reminder, once
        ASSERT_TRUE(c.step->CanExecute());
        EXPECT_EQ(c.step->GetReason(), 1);
        (this->*c.run)(c.step);
        EXPECT_FALSE(c.step->CanExecute());
    }
}

}  // namespace
