// The piggy bank's home-flow steps: when the popup opens by itself, and how an ended session is
// settled (paid stage by stage, last chance, or closed).
#include "shop/offers/piggy_bank/PiggyBankStepSO.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "home/flow/HomeFlowManager.h"
#include "home/flow/HomeFlowSteps.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/engine/TypeName.h"
#include "shop/offers/piggy_bank/PiggyBankFixture.h"

namespace {

using test::PiggyBankFixture;

// An empty behaviour that exists only so a coroutine can be started on an object other than the
// flow manager.
class Host : public platform::Behaviour {};

// Asks the opening step directly, but runs the follow-up step through a real HomeFlowManager,
// because its payout spans several frames and waits for a popup.
class PiggyBankStepsTest : public PiggyBankFixture {
  protected:
    void SetUp() override {
        PiggyBankFixture::SetUp();
        step = platform::ScriptableObject::CreateInstance<PiggyBankStepSO>();
        followUp = platform::ScriptableObject::CreateInstance<PiggyBankFollowUpStepSO>();
    }
    // GetReason is read only after CanExecute has agreed; a refusal becomes nullopt, so one
    // comparison covers both whether the popup opens and why.
    std::optional<PiggyBankStepSO::Reason> Ask() {
        if (!step->CanExecute()) return std::nullopt;
        return static_cast<PiggyBankStepSO::Reason>(step->GetReason());
    }
    // A flow whose only step is the follow-up, started from a host.
    void RunFollowUp() {
        manager = platform::GameObject::Create("Flow")->AddComponent<HomeFlowManager>();
        auto* profile = platform::ScriptableObject::CreateInstance<HomeFlowProfile>();
        manager->flowProfile = profile;
        followUp->stepName = platform::TypeName<PiggyBankFollowUpStepSO>();
        profile->steps.emplace_back(followUp);
        auto* host = platform::GameObject::Create("Host")->AddComponent<Host>();
        host->StartCoroutine(manager->StartFlow(HomeFlowTrigger::GameToHome));
    }
    // Returns false when the flow is still running once the limit is used up, which the payout
    // test uses to show that the flow is waiting.
    bool FlowEnds() {
        return engine->RunUntil([&] { return !manager->IsRunningFlow(); }, 60);
    }

    PiggyBankStepSO* step = nullptr;
    PiggyBankFollowUpStepSO* followUp = nullptr;
    HomeFlowManager* manager = nullptr;
};

TEST_F(PiggyBankStepsTest, TheOpeningReasons) {
    using R = PiggyBankStepSO::Reason;
    // Read once, so that the dates in the table and the chain offer date below agree with each
    // other.
    const DateTime today = DateTime::Now();
    struct Case {
        const char* name;
        bool segment;
        bool shownThisLaunch;
        int32_t wins;
        // Compared with the stages filled now: 3 wins against 2 shown is news, 3 against 3 is not.
        int32_t stagesShownLastTime;
        DateTime lastShow;
        bool chainRunning;
        std::optional<R> expected;
    };
    const Case cases[] = {
        {"segment: first home return of the launch", true, false, 0, 0, today, false, R::EachSession},
        {"segment: a stage filled since the last showing", true, true, 3, 2, today, false, R::NewFinishedStage},
        {"segment: nothing new filled", true, true, 3, 3, today, false, std::nullopt},
        {"classic: first showing of the day", false, false, 0, 0, today - TimeSpan::FromDays(1), false, R::EachDay},
        {"classic: already shown today", false, false, 0, 0, today, false, std::nullopt},
        {"a running chain offer keeps the bank closed", true, false, 0, 0, today, true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Forgets that the popup was shown this launch; the next line sets that mark again only
        // for the cases that need it.
        PiggyBankService::ResetForTests();
        if (c.shownThisLaunch) PiggyBankService::TriggerShowInNewSession();
        auto payload = Session(c.wins, 0);
        payload->isUsingSegmentOption = c.segment;
        payload->numberOfFinisedStagesShowLastTime = c.stagesShownLastTime;
        PiggyBankService::SavePayLoad(payload);
        PiggyBankService::SetLastShowDate(c.lastShow);
        // The minimum date stands for no running chain offer. It is written in every case, so the
        // setting cannot leak into the next one.
        Data().SetLastShowChainOfferPopupDate(c.chainRunning ? today : DateTime::MinValue());
        EXPECT_EQ(Ask(), c.expected);
    }
}

TEST_F(PiggyBankStepsTest, ABoughtBankPaysEachReachedStageApartOnceItsCycleEnds) {
    // Bought, six wins: stages 0 to 3 reached, stage 0 already paid.
    auto payload = Session(6, 6, 1);
    // Stage 0 is marked as paid beforehand, so a payout that ignored claims would show up as a
    // fourth placement and a larger sum.
    payload->claims = {0};
    PiggyBankService::SavePayLoad(payload);
    FinishWindow();
    const int32_t coins = Data().coin;
    ASSERT_TRUE(followUp->CanExecute());
    // Drops records made during setup, so the placements checked below come from the flow alone.
    platform::Services::EmbeddedAnalytics().ClearRecords();
    RunFollowUp();
    EXPECT_FALSE(FlowEnds());  // until the coins have flown home
    EXPECT_EQ(EarnPlacements(),
              (std::vector<std::string>{"piggy_bank_1_stage_1", "piggy_bank_1_stage_2", "piggy_bank_1_stage_3"}));
    // Stages 1, 2 and 3 pay 200, 300 and 400. The coins are already credited and the session
    // closed while the flow still waits for the popup, so the balance does not depend on the tap.
    EXPECT_EQ(Data().coin - coins, 200 + 300 + 400);
    EXPECT_TRUE(PiggyBankService::FindPayload()->endedSession);

    auto* popup = FrameManager::Instance()->CheckShowingFrame<PurchaseSuccessPopup>();
    ASSERT_TRUE(popup);
    // The popup has to be ready for a tap before it is closed; the flow can finish only after
    // that.
    ASSERT_TRUE(engine->RunUntil([popup] { return popup->IsWaitingForTap(); }, 600));
    popup->TryClose();
    EXPECT_TRUE(engine->RunUntil([&] { return !manager->IsRunningFlow(); }, 600));
    // The coin bar must be released again when the flow ends, or it would stop following the
    // balance.
    EXPECT_FALSE(TempData::IsPauseUpdateCoinBar);
    // A closed bank is never settled again.
    EXPECT_FALSE(followUp->CanExecute());
    EXPECT_EQ(Data().coin - coins, 900);
}

TEST_F(PiggyBankStepsTest, AnEndedSessionWithoutAnythingOwedClosesAtOnce) {
    struct Case {
        const char* name;
        bool segment;
        int32_t wins;
        bool lastChance;
    };
    const Case cases[] = {
        {"unbought, no progress", true, 0, false},
        {"unbought with progress, classic option", false, 3, false},
        {"unbought with progress, segment option", true, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // FinishWindow ended the previous case's window, so each case drops the stored payloads
        // and opens a new one before creating its session.
        EventPayloadStorage::ForgetAll();
        Window(DateTime(2026, 3, 9, 0, 0, 0), DateTime(2026, 3, 16, 0, 0, 0));
        auto payload = Session(c.wins, c.wins);
        payload->isUsingSegmentOption = c.segment;
        PiggyBankService::SavePayLoad(payload);
        FinishWindow();
        // Exactly one outcome is expected per case: either the step runs to offer a last chance
        // and the session stays open, or it declines and the session is closed. The last chance
        // needs both progress and the segment option.
        EXPECT_EQ(followUp->CanExecute(), c.lastChance);
        EXPECT_EQ(PiggyBankService::FindPayload()->endedSession, !c.lastChance);
    }
}

}  // namespace
