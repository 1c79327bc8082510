// The token collection's start and end popup on its shipped template: the looks of the four modes,
// buttons that act once per opening, the first start's Play leading into the main popup while the
// home flow waits at the start step, and the expiry line of its own event only.
#include "events/seasonal/ui/TokenCollectionUnlockPopup.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "events/TokenPayload.h"
#include "events/seasonal/TokenCollectionFixture.h"
#include "events/seasonal/TokenCollectionStepSO.h"
#include "events/seasonal/ui/TokenCollectionPopup.h"
#include "analytics/Metricove.h"
#include "home/flow/HomeFlowManager.h"
#include "home/widgets/ButtonPlayHome.h"
#include "platform/bus/Bus.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/engine/Templates.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/RectTransform.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UICustomInputModule.h"

namespace token_test {
namespace {

using Mode = TokenCollectionUnlockPopup::PopupMode;

// An empty behaviour to start coroutines on: the tests need an object that runs StartFlow's
// routine and is neither the flow manager nor a popup.
class Host : public platform::Behaviour {};

// Sits right after the start step, so its counter tells where the flow is: ran == 0 means the flow
// has not got past the start step, 1 means it went on exactly once.
class NextStep : public HomeFlowStepSO {
  public:
    int ran = 0;
    bool OnCanExecute() override { return SetResultOk(0); }
    // Finishes in the same call, without yielding, so this step adds no waiting of its own to the
    // frame counts in the tests.
    platform::Routine OnExecute() override {
        ++ran;
        co_return;
    }
};

// A null reference counts as not shown, and activeSelf reads the object's own flag, not its
// parents'. A part missing from the template therefore fails the checks that expect it visible,
// but passes those that expect it hidden.
bool Shown(const platform::Ref<platform::GameObject>& object) { return object && object->activeSelf(); }
bool Shown(const platform::Ref<KitButton>& button) { return button && button->gameObject().activeSelf(); }

class TokenCollectionUnlockPopupTest : public TokenCollectionFixture {
  protected:
    void SetUp() override {
        TokenCollectionFixture::SetUp();
        Start();
        auto* events = platform::GameObject::Create("EventSystem");
        events->AddComponent<platform::EventSystem>();
        events->AddComponent<UICustomInputModule>();
        // Has is asked before anything is registered, so `added` lists just the names this test
        // brings in. The main popup's name is noted here too, because StandInMainPopup registers
        // it later, inside a test body.
        for (const char* name : {TokenCollectionUnlockPopup::TemplateName, TokenCollectionPopup::TemplateName})
            if (!platform::Templates::Has(name)) added.push_back(name);
        TokenCollectionUnlockPopup::RegisterTemplates();
        host = platform::GameObject::Create("Host")->AddComponent<Host>();
    }
    void TearDown() override {
        // The engine goes before the templates and the fixture's own tear-down. host, step and
        // next are plain pointers to objects made while it ran and must not be used after this
        // line.
        engine.reset();
        for (const std::string& name : added) platform::Templates::Unregister(name);
        TokenCollectionFixture::TearDown();
    }
    // The collection's own popup as far as this popup sees it: something that shows and hides.
    void StandInMainPopup() {
        platform::Templates::Register(
            TokenCollectionPopup::TemplateName,
            [](platform::GameObject& root) {
                // The root gets the real component type, since MainPopup() looks the frame up by
                // that type; it starts inactive, so it does not count as shown until something
                // opens it.
                root.AddComponent<TokenCollectionPopup>();
                root.SetActive(false);
            },
            platform::Templates::TransformOf<platform::RectTransform>());
    }
    TokenCollectionUnlockPopup* Open(const std::function<void(TokenCollectionUnlockPopup*)>& setUp) {
        auto* popup = FrameManager::Instance()->Push<TokenCollectionUnlockPopup>(setUp);
        // Two frames pass before the popup is handed back, so callers check it after its set-up
        // and first updates and not in the middle of the push.
        engine->RunFrames(2);
        return popup;
    }
    // Clicks the inner UiButton's object through the pointer path instead of calling the handler.
    // It returns false for a null button, which is why callers assert the result: a missing button
    // then fails right there.
    static bool Tap(const platform::Ref<KitButton>& button) {
        return button && platform::UIPointer::Click(&button->UiButton()->gameObject());
    }
    TokenCollectionPopup* MainPopup() {
        // Starts as null and the lookup's own result is ignored, so "no main popup open" comes
        // back as nullptr.
        TokenCollectionPopup* shown = nullptr;
        FrameManager::Instance()->FindActiveFrame(shown);
        return shown;
    }
    // A flow of the start step and one after it.
    HomeFlowManager* Flow() {
        auto* manager = platform::GameObject::Create("Flow")->AddComponent<HomeFlowManager>();
        auto* profile = platform::ScriptableObject::CreateInstance<HomeFlowProfile>();
        step = platform::ScriptableObject::CreateInstance<TokenCollectionStepSO>();
        step->stepName = TokenCollectionStepSO::StepName;
        next = platform::ScriptableObject::CreateInstance<NextStep>();
        next->stepName = "Next";
        // The order in the list is the order under test: the start step first, then the counter
        // step that must wait for it. Both stay reachable through the fixture's fields.
        profile->steps = {platform::Ref<HomeFlowStepSO>(step), platform::Ref<HomeFlowStepSO>(next)};
        manager->flowProfile = profile;
        return manager;
    }

    std::vector<std::string> added;
    Host* host = nullptr;
    TokenCollectionStepSO* step = nullptr;
    NextStep* next = nullptr;
};

TEST_F(TokenCollectionUnlockPopupTest, EachModeShowsItsLookAndButtons) {
    struct Case {
        std::function<void(TokenCollectionUnlockPopup*)> setUp;
        Mode mode;
        // The end look has no column of its own: the test expects bgEnd and textEnd to be the
        // exact opposite of startLook.
        bool startLook, play, cont, close;
    };
    // The order of the rows matters. Each opening follows the one before, so a part that a mode
    // forgets to switch back shows up in the next row; the last row repeats the first after two
    // end modes.
    const std::vector<Case> cases = {
        {[](TokenCollectionUnlockPopup* p) { p->Init(true); }, Mode::Start, true, true, false, false},
        {[](TokenCollectionUnlockPopup* p) { p->Init(false); }, Mode::Resume, true, true, false, true},
        {[](TokenCollectionUnlockPopup* p) { p->InitEnd(false); }, Mode::EndedIncomplete, false, false, true, true},
        {[](TokenCollectionUnlockPopup* p) { p->InitEnd(true); }, Mode::EndedComplete, false, false, true, true},
        // The same popup again: a start after an end shows the start look again, without Close.
        {[](TokenCollectionUnlockPopup* p) { p->Init(true); }, Mode::Start, true, true, false, false},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        TokenCollectionUnlockPopup* popup = Open(c.setUp);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->Mode(), c.mode) << i;
        EXPECT_EQ(Shown(popup->bgStart), c.startLook) << i;
        EXPECT_EQ(Shown(popup->textStart), c.startLook) << i;
        EXPECT_EQ(Shown(popup->bgEnd), !c.startLook) << i;
        EXPECT_EQ(Shown(popup->textEnd), !c.startLook) << i;
        EXPECT_EQ(Shown(popup->btnStartPlay), c.play) << i;
        EXPECT_EQ(Shown(popup->btnContinue), c.cont) << i;
        EXPECT_EQ(Shown(popup->btnClose), c.close) << i;
        // Resume shares the start look and the Play button with Start, so this flag is what tells
        // the two apart.
        EXPECT_EQ(popup->IsFirstStart(), c.mode == Mode::Start) << i;
        // Hidden without animation, so the next row's push meets a closed popup and not one still
        // on its way out.
        popup->Hide(nullptr, /*instant=*/true);
    }
    TokenCollectionUnlockPopup* popup = Open([](TokenCollectionUnlockPopup* p) { p->InitEnd(true); });
    // 4 is cast in as a value that is none of the modes; SetMode must throw on it and not fall
    // back to some look.
    EXPECT_THROW(popup->SetMode(static_cast<Mode>(4)), platform::ArgumentException);
}

TEST_F(TokenCollectionUnlockPopupTest, ButtonsActOncePerOpening) {
    int hides = 0;
    // The hide action is set anew on each opening and adds to one shared counter, so the totals
    // below run over both openings: 1 after the first, 2 after the second.
    auto openEnd = [&] {
        TokenCollectionUnlockPopup* popup = Open([](TokenCollectionUnlockPopup* p) { p->InitEnd(false); });
        popup->SetActionHide([&hides](FrameBase*) { ++hides; });
        return popup;
    };
    TokenCollectionUnlockPopup* popup = openEnd();
    ASSERT_TRUE(Tap(popup->btnContinue));
    // A second tap (or the other button) before the hide has run does nothing.
    popup->OnContinue();
    // Called directly, not tapped, so the handler itself has to refuse: three requests have now
    // been made in one opening, and the count below must still be 1.
    popup->OnClose();
    engine->RunFrames(60);
    EXPECT_EQ(hides, 1);
    EXPECT_FALSE(popup->gameObject().activeSelf());

    // The next opening's set-up clears the latch.
    popup = openEnd();
    ASSERT_TRUE(Tap(popup->btnClose));
    engine->RunFrames(60);
    EXPECT_EQ(hides, 2);
}

TEST_F(TokenCollectionUnlockPopupTest, FirstStartPlayOpensTheMainPopupWhileTheFlowWaitsAtTheStartStep) {
    StandInMainPopup();
    Join();
    Store(0, 0);
    HomeFlowManager* flow = Flow();
    // Here the start step opens the popup, not Open(), so the test finds it among the active
    // frames a few frames later.
    host->StartCoroutine(flow->StartFlow(HomeFlowTrigger::EntryToHome));
    engine->RunFrames(3);
    TokenCollectionUnlockPopup* popup = nullptr;
    ASSERT_TRUE(FrameManager::Instance()->FindActiveFrame(popup));
    ASSERT_EQ(popup->Mode(), Mode::Start);

    ASSERT_TRUE(Tap(popup->btnStartPlay));
    engine->RunFrames(60);
    EXPECT_FALSE(popup->gameObject().activeSelf());
    ASSERT_NE(MainPopup(), nullptr);
    EXPECT_TRUE(flow->IsPaused());
    // Checked together with the pause: the start popup is already gone, so the main popup is what
    // still holds the flow back.
    EXPECT_EQ(next->ran, 0) << "the flow waits while the main popup shows";
    EXPECT_TRUE(TokenCollectionService::FindPayload()->firstOpenPopup) << "marked when the start popup hid";
    const auto& sent = RuzIRE::SentFirebaseEvents();
    EXPECT_NE(std::find(sent.begin(), sent.end(), "key_collection_popup_open"), sent.end());

    // Closing the main popup is what lets the flow move again; no test code resumes it. A few
    // frames later the step after it has run once, not twice.
    MainPopup()->Hide(nullptr, /*instant=*/true);
    engine->RunFrames(5);
    EXPECT_FALSE(flow->IsPaused());
    EXPECT_EQ(next->ran, 1);
}

TEST_F(TokenCollectionUnlockPopupTest, FirstStartPlayWithoutAMainPopupLetsTheFlowGoOn) {
    // No template of the main popup: nothing opens, so nothing would ever resume a paused flow.
    ASSERT_FALSE(platform::Templates::Has(TokenCollectionPopup::TemplateName));
    Join();
    Store(0, 0);
    HomeFlowManager* flow = Flow();
    host->StartCoroutine(flow->StartFlow(HomeFlowTrigger::EntryToHome));
    engine->RunFrames(3);
    TokenCollectionUnlockPopup* popup = nullptr;
    ASSERT_TRUE(FrameManager::Instance()->FindActiveFrame(popup));
    ASSERT_TRUE(Tap(popup->btnStartPlay));
    engine->RunFrames(60);
    // The start popup has hidden and no main popup came, so a flow left paused here would stay so;
    // the next step having run proves that it finished.
    EXPECT_FALSE(flow->IsPaused());
    EXPECT_EQ(next->ran, 1);
}

TEST_F(TokenCollectionUnlockPopupTest, ResumePlayStartsTheNextLevelOnceThePopupHid) {
    auto* play = platform::GameObject::Create("ButtonPlayHome")->AddComponent<ButtonPlayHome>();
    ASSERT_NE(play, nullptr);
    // Set to another value first, so that token_collection below can come from nowhere but the
    // popup's Play.
    Metricove::Data().PlayType = PlayType::home;
    TokenCollectionUnlockPopup* popup = Open([](TokenCollectionUnlockPopup* p) { p->Init(false); });
    ASSERT_TRUE(Tap(popup->btnStartPlay));
    engine->RunFrames(2);
    EXPECT_FALSE(popup->gameObject().activeSelf());
    EXPECT_EQ(Metricove::Data().PlayType, PlayType::token_collection);
    EXPECT_EQ(MainPopup(), nullptr) << "only a first start leads into the main popup";
}

TEST_F(TokenCollectionUnlockPopupTest, LogsTheExpiryOfItsOwnEventOnly) {
    platform::ScopedLogCapture log;
    Open([](TokenCollectionUnlockPopup* p) { p->InitEnd(true); });
    // The foreign event goes to the same open popup as its own one. Checking one line present and
    // the other absent keeps the test from passing just because nothing was logged.
    platform::Bus::Send(EventExpiredEvent{"thanks_giving"});
    platform::Bus::Send(EventExpiredEvent{"token_collection"});
    platform::Bus::Send(TokenCollectionGraceDisplayFinishedEvent{"token_collection"});
    EXPECT_TRUE(log->Contains("TokenCollectionUnlockPopup React EventExpiredEvent: token_collection"));
    EXPECT_FALSE(log->Contains("TokenCollectionUnlockPopup React EventExpiredEvent: thanks_giving"));
}

}  // namespace
}  // namespace token_test
