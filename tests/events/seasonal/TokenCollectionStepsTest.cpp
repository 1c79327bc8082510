// The token collection's home-flow steps: the start step's decision and its showing (the
// just-started flag and the forced mark consumed, the first-open mark saved only when the popup
// hides), the end step's decision with its reason, and its mark saved before the popup opens.
#include "events/seasonal/TokenCollectionStepSO.h"

#include <optional>
#include <string>
#include <vector>

#include "TokenCollectionFixture.h"
#include "events/seasonal/ui/TokenCollectionUnlockPopup.h"
#include "home/flow/HomeFlowSteps.h"
#include "platform/engine/Routine.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/engine/Templates.h"
#include "ui_kit/frames/FrameManager.h"

namespace token_test {
namespace {

using Mode = TokenCollectionUnlockPopup::PopupMode;

// The steps are scriptable objects whose Execute only hands back a routine, so the tests need a
// live component to start that routine on. This empty behaviour, created on its own game object in
// SetUp, is that component.
class Host : public platform::Behaviour {};

// Awaits the step's routine and raises the flag only once it has finished, so a false flag means
// the step is still suspended, for instance on its open popup. The flag belongs to the calling
// test and must outlive the routine.
platform::Routine RunToEnd(platform::Routine routine, bool* done) {
    co_await std::move(routine);
    *done = true;
}

class TokenCollectionStepsTest : public TokenCollectionFixture {
  protected:
    void SetUp() override {
        TokenCollectionFixture::SetUp();
        Start();
        // Asked before RegisterTemplates, because afterwards the answer would be yes in either
        // case. TearDown relies on it to remove the template only when this fixture added it.
        templateAdded = !platform::Templates::Has(TokenCollectionUnlockPopup::TemplateName);
        TokenCollectionUnlockPopup::RegisterTemplates();
        host = platform::GameObject::Create("Host")->AddComponent<Host>();
        startStep = platform::ScriptableObject::CreateInstance<TokenCollectionStepSO>();
        endStep = platform::ScriptableObject::CreateInstance<TokenCollectionEndStepSO>();
    }
    // The engine goes first, then the template if this fixture registered it, and the base fixture
    // cleans up last, the reverse of the order in SetUp.
    void TearDown() override {
        engine.reset();
        if (templateAdded) platform::Templates::Unregister(TokenCollectionUnlockPopup::TemplateName);
        TokenCollectionFixture::TearDown();
    }
    // Folds the step's two answers into one value that a table can compare: nullopt when the step
    // declines to run, otherwise its reason. GetReason is asked only after CanExecute has agreed,
    // so a reason of 0 stays distinct from a refusal.
    static std::optional<int32_t> Check(HomeFlowStepSO* step) {
        if (!step->CanExecute()) return std::nullopt;
        return step->GetReason();
    }
    // FindActiveFrame takes the pointer by reference and picks the frame by its type. The pointer
    // starts as null and stays so when no such popup is active, so callers assert on it before
    // using it.
    TokenCollectionUnlockPopup* Shown() {
        TokenCollectionUnlockPopup* popup = nullptr;
        FrameManager::Instance()->FindActiveFrame(popup);
        return popup;
    }

    bool templateAdded = false;
    Host* host = nullptr;
    TokenCollectionStepSO* startStep = nullptr;
    TokenCollectionEndStepSO* endStep = nullptr;
};

// The last row meets every condition, and the rows before it each take away what their name says.
// A row that runs must also give reason 0, since Check returns the reason and not just a yes.
TEST_F(TokenCollectionStepsTest, StartStepDecision) {
    struct Case {
        const char* name;
        bool joined, active, payload, firstOpenPopup;
        bool runs;
    };
    const std::vector<Case> cases = {
        {"not joined", false, false, true, false, false},
        {"not active now", true, false, true, false, false},
        {"no payload", true, true, false, false, false},
        {"already announced", true, true, true, true, false},
        // The pre-start period counts as active too: the snapshot says so.
        {"pending", true, true, true, false, true},
    };
    for (const Case& c : cases) {
        // All rows share one engine, so the cached payload, the stored record and the snapshot are
        // cleared each time. Otherwise the "no payload" row would find the payload saved by the
        // row before it.
        EventPayloadStorage::ForgetAll();
        engine->Store()->DeleteKey("event_token_collection");
        cycles->snapshot = {};
        if (c.joined) Join(c.active);
        if (c.payload) {
            auto payload = Store(0, 0);
            payload->firstOpenPopup = c.firstOpenPopup;
            TokenCollectionService::SavePayload(payload);
        }
        EXPECT_EQ(Check(startStep), c.runs ? std::optional<int32_t>(0) : std::nullopt) << c.name;
    }
}

// The step can run with or without the forced mark; what changes is whether it also asks to bypass
// the quota. CanExecute is called again after the feature is forced, before the flag is read a
// second time.
TEST_F(TokenCollectionStepsTest, StartStepBypassesTheQuotaWhileTheFeatureIsForced) {
    Join();
    Store(0, 0);
    ASSERT_TRUE(startStep->CanExecute());
    EXPECT_FALSE(startStep->ForceBypassQuotaFlag);
    GameData::Instance()->SetForced(Feature::KeyCollection);
    ASSERT_TRUE(startStep->CanExecute());
    EXPECT_TRUE(startStep->ForceBypassQuotaFlag);
}

TEST_F(TokenCollectionStepsTest, StartStepShowsTheFirstStartAndMarksTheCycleWhenThePopupHides) {
    Join();
    Store(0, 0);
    // Both marks are raised beforehand so that the checks after Execute prove they were consumed
    // by the showing, not that they were never set.
    cycles->RiserJustStartedFlag("token_collection");
    GameData::Instance()->SetForced(Feature::KeyCollection);
    ASSERT_TRUE(startStep->CanExecute());

    bool done = false;
    host->StartCoroutine(RunToEnd(startStep->Execute(), &done));
    // Two frames bring the routine as far as the open popup, where it waits. The marks are gone by
    // then, while the first-open mark has to stay unset until the hide.
    engine->RunFrames(2);
    EXPECT_FALSE(cycles->HasJustStartedFlag("token_collection"));
    EXPECT_FALSE(GameData::Instance()->HasForced(Feature::KeyCollection));
    TokenCollectionUnlockPopup* popup = Shown();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Mode(), Mode::Start);
    EXPECT_FALSE(done) << "the step waits for the popup";
    EXPECT_FALSE(TokenCollectionService::FindPayload()->firstOpenPopup) << "not before the popup hides";

    popup->Hide(nullptr, /*instant=*/true);
    engine->RunFrames(2);
    EXPECT_TRUE(done);
    // Looks in the saved text and not in the payload object, so a mark that was set only in memory
    // would fail here.
    EXPECT_NE(Saved().find("\"firstOpenPopup\":true"), std::string::npos) << Saved();
    EXPECT_FALSE(startStep->CanExecute()) << "announced once per cycle";

    // A new cycle's fresh payload makes it pending again.
    TokenCollectionService::InitPayload();
    EXPECT_TRUE(startStep->CanExecute());
}

// Reason 0 stands for a cycle that ended before the last stage and reason 1 for one that ended
// with all stages reached. A total of 7 falls short and a total of 20 gets there.
TEST_F(TokenCollectionStepsTest, EndStepDecisionAndReason) {
    struct Case {
        const char* name;
        bool finished;
        int32_t total;
        bool endPopupShown;
        std::optional<int32_t> reason;
    };
    const std::vector<Case> cases = {
        {"running", false, 7, false, std::nullopt},
        {"ended short of the last stage", true, 7, false, 0},
        {"ended with every stage reached", true, 20, false, 1},
        {"already shown by the home screen", true, 20, true, std::nullopt},
    };
    for (const Case& c : cases) {
        // The arguments are active and finished, so the running row joins as (true, false) and the
        // ended rows as (false, true).
        Join(!c.finished, c.finished);
        // The stage is computed from the total instead of being listed in the table, so the two
        // can't contradict each other in the stored payload.
        auto payload = Store(c.total, TokenCollectionService::ComputeStageFromTotal(c.total));
        payload->endPopupShown = c.endPopupShown;
        TokenCollectionService::SavePayload(payload);
        EXPECT_EQ(Check(endStep), c.reason) << c.name;
    }
    cycles->snapshot = {};
    EXPECT_EQ(Check(endStep), std::nullopt) << "not joined";
}

TEST_F(TokenCollectionStepsTest, EndStepSavesItsMarkBeforeThePopupOpens) {
    Join(false, true);
    Store(20, 3);
    ASSERT_EQ(Check(endStep), 1);
    bool done = false;
    host->StartCoroutine(RunToEnd(endStep->Execute(), &done));
    // No frame is run between StartCoroutine and this line. The routine runs up to its first wait
    // inside that call, so the popup must be open and the mark already saved when it returns.
    TokenCollectionUnlockPopup* popup = Shown();
    ASSERT_NE(popup, nullptr);
    EXPECT_NE(Saved().find("\"endPopupShown\":true"), std::string::npos) << "saved as the popup opens: " << Saved();
    EXPECT_EQ(popup->Mode(), Mode::EndedComplete);
    // Frames pass with the popup left open, which shows that the step waits for the player and not
    // for a frame count.
    engine->RunFrames(2);
    EXPECT_FALSE(done);
    popup->OnContinue();
    // Continue closes the popup in its own time, so many more frames are allowed here than after
    // the instant hide in the start step's test.
    engine->RunFrames(60);
    EXPECT_TRUE(done);
    EXPECT_FALSE(endStep->CanExecute());
}

// Without a popup to show (a build without its template) both steps end at once, announcing
// nothing, rather than set up a popup that is not there.
TEST_F(TokenCollectionStepsTest, WithoutThePopupBothStepsEndAtOnce) {
    // Undoes the registration made in SetUp, so the steps find no popup to show. CanExecute still
    // agrees, which means the missing popup is dealt with inside Execute.
    platform::Templates::Unregister(TokenCollectionUnlockPopup::TemplateName);
    Join();
    Store(0, 0);
    ASSERT_TRUE(startStep->CanExecute());
    bool started = false;
    host->StartCoroutine(RunToEnd(startStep->Execute(), &started));
    engine->RunFrames(2);
    EXPECT_TRUE(started);
    EXPECT_FALSE(TokenCollectionService::FindPayload()->firstOpenPopup);

    Join(false, true);
    Store(20, 3);
    ASSERT_EQ(Check(endStep), 1);
    bool ended = false;
    host->StartCoroutine(RunToEnd(endStep->Execute(), &ended));
    engine->RunFrames(2);
    EXPECT_TRUE(ended);
    // Puts the template back. If it was registered before this fixture ran, TearDown leaves it
    // alone and later tests still expect to find it.
    TokenCollectionUnlockPopup::RegisterTemplates();
}

// The names are written out as literals because a lookup by the classes' own constants would
// follow a rename unnoticed. The casts also fail if a name leads to a step of another type.
TEST_F(TokenCollectionStepsTest, BothStepsAreRegisteredUnderTheirProfileNames) {
    RegisterTokenCollectionHomeFlowSteps();
    EXPECT_NE(dynamic_cast<TokenCollectionStepSO*>(HomeFlowSteps::Get("TokenCollectionStepSO")), nullptr);
    EXPECT_NE(dynamic_cast<TokenCollectionEndStepSO*>(HomeFlowSteps::Get("TokenCollectionEndStepSO")), nullptr);
    // Registered steps are looked up statically, so they are taken out again to keep them from
    // reaching other tests.
    HomeFlowSteps::Unregister(TokenCollectionStepSO::StepName);
    HomeFlowSteps::Unregister(TokenCollectionEndStepSO::StepName);
}

}  // namespace
}  // namespace token_test
