// The season pass's activate, explanation and unlock popups: the offer layout by stage and reward
// set, the held purchase placement, the explanation's close reveal, and what Play opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "../../../cards/CardsFixture.h"
#include "ads/RuzIRE.h"
#include "analytics/Metricove.h"
#include "events/MasterPassPayload.h"
#include "events/streaks/MasterPassPayloadStore.h"
#include "events/streaks/season_pass/MasterPassConfigManagement.h"
#include "events/streaks/season_pass/MasterPassService.h"
#include "events/streaks/season_pass/MasterPassStartStepSO.h"
#include "events/streaks/season_pass/ui/MasterPassActivatePopup.h"
#include "events/streaks/season_pass/ui/MasterPassTutorialPopup.h"
#include "events/streaks/season_pass/ui/MasterPassUnlockPopup.h"
#include "platform/localization/LocalizedText.h"
#include "platform/engine/Debug.h"
#include "platform/services/store/ProductButton.h"
#include "platform/ui/Selectable.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/ui/Text.h"
#include "home/flow/HomeFlowManager.h"
#include "shop/MetricoveButtonIAP.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitButton.h"

namespace {

// Two skins of 31 stages (0..30) of 2 tokens each: the main pass every month, Halloween in
// August while its switch is on. Both tables have a card-album stage 0; neither has a board.
std::string PassConfig() {
    // The stage list is built once and shared by both skins. Stage 0 costs nothing and each of the
    // other 30 costs 2, so the whole pass takes 60 tokens and 50 tokens stand for stage 25.
    std::string stages;
    for (int stage = 0; stage <= 30; ++stage)
        stages += (stage ? "," : "") + std::string(R"({"stage": )") + std::to_string(stage) +
                  R"(, "tokenRequired": )" + (stage ? "2" : "0") + "}";
    // Builds one skin's JSON entry. The prefix picks its popup templates and the id ends its
    // product ids, so skin 3 sells "pass.ultimate.3" and "pass.premium.3". The board path is a
    // name without a template behind it, which the flow test further down relies on.
    auto skin = [&stages](int id, const char* remote, int month, const std::string& prefix) {
        return R"({"eventId": )" + std::to_string(id) + R"(, "remoteConfigName": ")" + remote +
               R"(", "monthlyBeginEvent": )" + std::to_string(month) +
               R"(, "config": {"cardConfig": "Configs/CardConfigSO", "maxCoinBank": 3000, "stages": [)" + stages +
               R"(], "stageWhenStartCardAlbum": [{"stage": 0}]}, "mainPopupPrefabPath": "NoBoardInTheseTests", )" +
               R"("activePassPopupPrefabPath": ")" + prefix + R"(PassActivatePopup", )" +
               R"("startSessionPopupPrefabPath": ")" + prefix + R"(PassUnlockPopup", "tutorialPopupPrefabPath": ")" +
               prefix + R"(PassTutorialPopup", "premiumPassIAP": "pass.premium.)" + std::to_string(id) +
               R"(", "ultimatePassIAP": "pass.ultimate.)" + std::to_string(id) + R"("})";
    };
    // Month 0 stands for every month and 8 for August. The ids are 0 and 3, with nothing between
    // them: the last test asks for id 1 and counts on it being absent.
    return R"({"allData": [)" + skin(0, "masterpass_event", 0, "Master") + "," +
           skin(3, "halloweenpass_event", 8, "Halloween") + "]}";
}

// The offer events sent, from their log lines: (show type, pack) for "iap_show", (placement, pack)
// for "iap_click".
std::vector<std::pair<std::string, std::string>> TrackedOffers(const platform::CaptureLogSink& log, const char* event) {
    // regex_match must cover the whole message, so an entry that merely mentions the event
    // somewhere in its text is not counted.
    const std::regex line(std::string(R"(\[TrackingEvent\] )") + event + R"(: .*)");
    // Takes the first quoted value stored under the name. A key that is absent gives an empty
    // string, so the offer stays in the result and the comparison shows the gap instead of a
    // shorter list.
    auto field = [](const std::string& text, const char* name) {
        std::smatch m;
        const std::regex value(std::string("\"") + name + R"(\"\s*:\s*\"([^\"]*)\")");
        return std::regex_search(text, m, value) ? m[1].str() : std::string();
    };
    // Offers keep the order of the log, so a test that compares the whole vector also checks the
    // order in which they were sent.
    std::vector<std::pair<std::string, std::string>> offers;
    for (const auto& entry : log.Entries()) {
        if (!std::regex_match(entry.message, line)) continue;
        const bool click = std::string(event) == "iap_click";
        offers.emplace_back(field(entry.message, click ? "placement" : "show_type"), field(entry.message, "pack_name"));
    }
    return offers;
}

// A level-30 player in August 2026, the card album running, the main pass switched on.
class PassSmallPopupsTest : public cards_test::CardsFixture {
  protected:
    // The order matters: the configuration resource is written before Init is called on the
    // configuration, and the logs and sent events are cleared last, so that what the set-up itself
    // produced is not counted by a test.
    void SetUp() override {
        CardsFixture::SetUp();
        WriteResource("Configs/MasterPassConfigManagement", PassConfig());
        SetRemote("masterpass_event", true);
        SetRemote("halloweenpass_event", false);
        ASSERT_NE(MasterPassConfigManagement::Instance(), nullptr);
        MasterPassConfigManagement::Instance()->Init();
        logs->Clear();
        RuzIRE::ClearSentEvents();
    }
    // The placement and the sent events live in static state that outlasts the fixture. They are
    // put back here so that a placement left by one test's popup does not reach the next test. The
    // fixture's own record is cleared before the base tears down.
    void TearDown() override {
        Metricove::Data().IAPPlacement = IAPPlacement::none;
        RuzIRE::ClearSentEvents();
        pass.Clear();
        CardsFixture::TearDown();
    }
    // Stores a record of a player who has joined and started the pass. The stage is not set
    // directly but follows from the tokens at 2 a stage: 7 tokens give stage 3 with one left over.
    // Tests that need a pass not yet started change the returned record and save it again.
    MasterPassPayload* Joined(int32_t tokens, bool cardSeason = false, int32_t skin = 0) {
        MasterPassPayload payload;
        payload.isInitialized = true;
        payload.joinedSession = true;
        payload.startedSession = true;
        payload.eventId = skin;
        payload.tokens = tokens;
        payload.isChangeByCardSeason = cardSeason;
        return pass.Store(payload);
    }
    // Names come back in the order the containers are passed, and null ones are skipped, so a
    // template without some layout can still be listed. activeSelf looks at the container's own
    // switch, not at its parents.
    static std::vector<std::string> ShownContainers(const MasterPassActivatePopup&,
                                                    std::initializer_list<platform::GameObject*> containers) {
        std::vector<std::string> shown;
        for (platform::GameObject* container : containers)
            if (container && container->activeSelf()) shown.push_back(container->name());
        return shown;
    }
    // Goes through the real button, so the click tracking runs as it does for a player. A button
    // without a product component is pressed as it is.
    static void Press(MetricoveButtonIAP* buy) {
        // The store's own purchase is not what is tested here.
        if (auto* product = buy->GetComponent<platform::ProductButton>()) product->purchaseOnClick = false;
        buy->btn_Buy->Press();
    }

    // Holds the record the service looks up. Clearing it in the middle of a test is how the case
    // of a popup without a record is made.
    test::MasterPassPayloadStore pass;
};

// Each case stores a record, pushes the skin's popup, switches its layouts off and calls Init,
// then compares the layout, texts, events and products. The "from" text is the stage plus one and
// the target is the stage plus ten, capped at 30: 7 tokens are stage 3, giving 4 and 13, while 50
// tokens are stage 25, giving 26 and 30 rather than 35.
TEST_F(PassSmallPopupsTest, TheActivateLayoutFollowsTheStageAndTheRewardSet) {
    struct Case {
        const char* name;
        int32_t skin;
        int32_t tokens;
        bool cardSeason;
        bool withoutCardAlbumLayouts;
        const char* shown;
        const char* from;
        const char* target;
        std::vector<std::pair<std::string, std::string>> shows;
    };
    // The ultimate layout reports both packs, ultimate first. At stage 30 no stages are left to
    // skip, and the single offer is reported with the show type "pack" instead of "multiple_pack".
    const std::vector<std::pair<std::string, std::string>> both = {{"multiple_pack", "ultimatepass"},
                                                                   {"multiple_pack", "premiumpass"}};
    const std::vector<std::pair<std::string, std::string>> premium = {{"pack", "premiumpass"}};
    const Case cases[] = {
        {"stage 25 of 30: the ultimate offer", 0, 50, false, false, "ObjectContainer1", "26", "30", both},
        {"stage 3: the skip goes ten stages", 0, 7, false, false, "ObjectContainer1", "4", "13", both},
        {"stage 30 of 30: premium only", 0, 60, false, false, "ObjectContainer2", "31", "30", premium},
        {"card-album set, ultimate", 0, 50, true, false, "CardAlbumContainer1", "26", "30", both},
        {"card-album set, premium only", 0, 60, true, false, "CardAlbumContainer2", "31", "30", premium},
        {"card-album set without its layouts", 0, 50, true, true, "ObjectContainer1", "26", "30", both},
        {"Halloween card-album set, ultimate", 3, 50, true, false, "Container3", "26", "30", both},
        {"Halloween card-album set, premium only", 3, 60, true, false, "Container4", "31", "30", premium},
        {"Halloween normal set", 3, 60, false, false, "ObjectContainer2", "31", "30", premium},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The Halloween switch is on just for the cases of skin 3, while the main pass stays on
        // throughout. The Halloween cases therefore also show that the record's skin decides which
        // popup is built.
        SetRemote("halloweenpass_event", c.skin == 3);
        MasterPassPayload* payload = Joined(c.tokens, c.cardSeason, c.skin);
        MasterPassActivatePopup* popup = MasterPassConfigManagement::PushMasterPassActivatePopup(payload);
        ASSERT_NE(popup, nullptr);
        auto* halloween = dynamic_cast<HalloweenPassActivatePopup*>(popup);
        ASSERT_EQ(halloween != nullptr, c.skin == 3);
        // Copies of the references are kept because one case clears a reference on the popup.
        // Without them the container could not be given back afterwards.
        platform::Ref<platform::GameObject> album1 = popup->cardAlbumContainer1, album2 = popup->cardAlbumContainer2;
        // Every layout starts switched off, so whatever is on afterwards was switched on by the
        // Init call below and not left on by the template or the push.
        for (platform::GameObject* container : {popup->objectContainer1.Get(), popup->objectContainer2.Get(),
                                                album1.Get(), album2.Get(),
                                                halloween ? halloween->container3.Get() : nullptr,
                                                halloween ? halloween->container4.Get() : nullptr})
            if (container) container->SetActive(false);
        // Clearing the second album container alone is enough for the fallback: this case is at
        // stage 25, which would use the first one, and still ObjectContainer1 is expected. The
        // album layouts are used as a pair or not at all.
        if (c.withoutCardAlbumLayouts) popup->cardAlbumContainer2.Reset();
        // Offers logged up to here are dropped, so the "iap_show" events compared below are those
        // of this Init.
        logs->Clear();
        popup->Init(IAPPlacement::home_popup);
        // The references go back before the layouts are read, so an album container that was
        // switched on by mistake would still appear in the list.
        popup->cardAlbumContainer1 = album1;
        popup->cardAlbumContainer2 = album2;

        // The two kinds of popup keep their card-album layouts in different members: container3
        // and container4 for Halloween, the cardAlbum pair for the main pass. Both lists include
        // the normal pair, so an extra layout left on beside the right one is caught.
        const std::vector<std::string> shown =
            halloween ? ShownContainers(*popup, {popup->objectContainer1.Get(), popup->objectContainer2.Get(),
                                                 halloween->container3.Get(), halloween->container4.Get()})
                      : ShownContainers(*popup, {popup->objectContainer1.Get(), popup->objectContainer2.Get(),
                                                 popup->cardAlbumContainer1.Get(), popup->cardAlbumContainer2.Get()});
        // Comparing with a list of one name demands that exactly one layout is on, not just that
        // the expected one is among them.
        EXPECT_EQ(shown, std::vector<std::string>{c.shown});
        for (const auto& text : popup->txtUltimateFromStage) EXPECT_EQ(text->text(), c.from);
        for (const auto& text : popup->txtUltimateTargetStage) EXPECT_EQ(text->text(), c.target);
        // An empty list would let the loop below pass without checking anything.
        ASSERT_FALSE(popup->txtUltimateSkipToStage.empty());
        for (size_t i = 0; i < popup->txtUltimateSkipToStage.size(); ++i)
            EXPECT_EQ(popup->SkipToStageText(i)->Params()->GetParameterValue("PARAM_0"), c.target);
        EXPECT_EQ(TrackedOffers(*logs, "iap_show"), c.shows);
        // Init also writes the placement to the shared analytics data, which is why TearDown
        // resets it.
        EXPECT_EQ(Metricove::Data().IAPPlacement, IAPPlacement::home_popup);
        // Every buy button sells the skin's own product.
        for (MetricoveButtonIAP* buy : popup->AllIAPButtons()) {
            // A pack name other than "ultimatepass" counts as premium, so a button with an
            // unexpected pack would be held to the premium product id.
            const std::string kind = buy->PackName() == "ultimatepass" ? "ultimate" : "premium";
            EXPECT_EQ(buy->GetComponent<platform::ProductButton>()->productId,
                      "pass." + kind + "." + std::to_string(c.skin));
        }
        // The popup is closed before the next case pushes its own, since all cases run on the same
        // fixture.
        popup->Hide(nullptr, true);
    }
}

TEST_F(PassSmallPopupsTest, WithoutARecordOnlyThePlacementIsHandedOn) {
    // The push needs a record, so one is stored first and removed before Init. This separates what
    // Init does by itself from what it does with a record.
    MasterPassActivatePopup* popup = MasterPassConfigManagement::PushMasterPassActivatePopup(Joined(50));
    ASSERT_NE(popup, nullptr);
    pass.Clear();
    logs->Clear();
    popup->Init(IAPPlacement::shop);
    for (MetricoveButtonIAP* buy : popup->AllIAPButtons()) EXPECT_EQ(buy->placementTypeHolder, IAPPlacement::shop);
    EXPECT_TRUE(TrackedOffers(*logs, "iap_show").empty());
    // Neither normal layout is on, so without a record no offer is shown and, as checked above,
    // none is reported.
    EXPECT_FALSE(popup->objectContainer1->activeSelf() || popup->objectContainer2->activeSelf());
}

// The placement given on opening is used up by a click and comes back one second later. Clicks
// fall at 0, 0.5 and 1.1 s: the first reports home_popup, the second finds it used up and reports
// the button's own home_icon, and the third comes after the return at 1.0 s. The second click's
// own return would be due at 1.5 s, too late to explain the third result.
TEST_F(PassSmallPopupsTest, AHeldPlacementIsReportedOnceAndHeldAgainASecondAfterAClick) {
    MasterPassActivatePopup* popup = MasterPassService::OpenMasterPassActivePopup(IAPPlacement::home_popup);
    ASSERT_EQ(popup, nullptr) << "no record, no popup";
    Joined(50);
    popup = MasterPassService::OpenMasterPassActivePopup(IAPPlacement::home_popup);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Placement(), IAPPlacement::home_popup);
    engine->RunFrames(2);
    MetricoveButtonIAP* ultimate = nullptr;
    // Other layouts may carry an ultimate button too. activeInHierarchy takes the parents into
    // account, so a button inside a hidden layout is passed over.
    for (MetricoveButtonIAP* buy : popup->AllIAPButtons())
        if (buy->PackName() == "ultimatepass" && buy->gameObject().activeInHierarchy()) ultimate = buy;
    ASSERT_NE(ultimate, nullptr);
    logs->Clear();

    Press(ultimate);
    engine->RunSeconds(0.5);
    Press(ultimate);  // within the second: the button's own placement
    engine->RunSeconds(0.6);
    Press(ultimate);  // the first click's re-arm has come
    using Click = std::pair<std::string, std::string>;
    EXPECT_EQ(TrackedOffers(*logs, "iap_click"), (std::vector<Click>{{"home_popup", "ultimatepass"},
                                                              {"home_icon", "ultimatepass"},
                                                              {"home_popup", "ultimatepass"}}));
    // Besides the click events, buying marks the pass feature's first action as proceed.
    FeatureData* feature = Metricove::Data().GetFeatureData(FeatureType::master_pass);
    ASSERT_NE(feature, nullptr);
    EXPECT_EQ(feature->FirstAction, FeatureAction::proceed);
}

TEST_F(PassSmallPopupsTest, TheExplanationShowsItsCloseOnceItsAnimationHasPlayed) {
    Joined(10);
    MasterPassTutorialPopup* tutorial = MasterPassConfigManagement::PushMasterPassTutorialPopup(MasterPassService::FindPayload());
    ASSERT_NE(tutorial, nullptr);
    platform::GameObject& close = tutorial->btnClose->gameObject();
    EXPECT_FALSE(close.activeSelf());
    // Stops 0.05 s short of the animation's length to show that the button is still hidden just
    // before the end, then runs the remainder.
    engine->RunSeconds(MasterPassTutorialPopup::ExplainSeconds - 0.05);
    EXPECT_FALSE(close.activeSelf());
    engine->RunSeconds(0.05);
    engine->RunFrames(2);  // the frame the reveal waits first
    EXPECT_TRUE(close.activeSelf());

    // Two closes in a row must run the hide action once: the first latches the popup and the
    // second is ignored. The count is read after the popup has gone, so a late second call would
    // have had time to show.
    int hidden = 0;
    tutorial->SetActionHide([&hidden](FrameBase*) { ++hidden; });
    tutorial->OnClickClose();
    tutorial->OnClickClose();
    ASSERT_TRUE(engine->RunUntil([tutorial] { return !tutorial->gameObject().activeSelf(); }, 120));
    EXPECT_EQ(hidden, 1);

    // A showing again hides the button anew; without an animator it shows a frame later.
    tutorial->animator.Reset();
    tutorial->Show();
    EXPECT_FALSE(close.activeSelf());
    tutorial->OnClickClose();  // still latched by the last close
    EXPECT_TRUE(tutorial->gameObject().activeSelf());
    engine->RunFrames(2);
    EXPECT_TRUE(close.activeSelf());
}

// The stored cycle count of the skin decides what Play opens: with 1 it is the explanation, with 2
// the offer. In both cases the button is pressed twice, and the pass must still start once.
TEST_F(PassSmallPopupsTest, PlayStartsTheCycleOnceAndOpensTheExplanationInTheFirstCycleElseTheOffer) {
    struct Case {
        const char* name;
        int32_t cyclesOfTheSkin;
        bool explanation;
    };
    for (const Case& c : {Case{"first cycle", 1, true}, Case{"a later cycle", 2, false}}) {
        SCOPED_TRACE(c.name);
        // The count is kept under a key for each skin, and 0 is the main pass that Joined stores
        // by default.
        Store().SetInt(MasterPassService::MasterPassCountKey(0), c.cyclesOfTheSkin);
        MasterPassPayload* payload = Joined(0);
        // Joined gives a record that has already started, so the flag is taken back and saved.
        // Otherwise there would be no start for Play to make.
        payload->startedSession = false;
        MasterPassService::SavePayload(payload);
        RuzIRE::ClearSentEvents();
        FrameManager* frames = FrameManager::Instance();
        // The popup is pushed by template name, so the templates have to be registered first.
        MasterPassUnlockPopup::RegisterTemplates();
        MasterPassUnlockPopup* unlock = frames->Push<MasterPassUnlockPopup>("MasterPassUnlockPopup");
        ASSERT_NE(unlock, nullptr);
        EXPECT_EQ(unlock->FeatureType(), FeatureType::master_pass);

        unlock->btnStartPlay->UiButton()->Press();
        unlock->btnStartPlay->UiButton()->Press();
        // The record is looked up again instead of read through the earlier pointer, so the check
        // is on what the service now holds.
        EXPECT_TRUE(MasterPassService::FindPayload()->startedSession);
        const auto& sent = RuzIRE::SentFirebaseEvents();
        EXPECT_EQ(std::count(sent.begin(), sent.end(), "master_pass_start"), 1);
        // The next popup is looked for after the unlock popup has gone, since the press alone does
        // not finish the closing.
        ASSERT_TRUE(engine->RunUntil([unlock] { return !unlock->gameObject().activeSelf(); }, 120));

        MasterPassTutorialPopup* tutorial = frames->CheckShowingFrame<MasterPassTutorialPopup>();
        MasterPassActivatePopup* activate = frames->CheckShowingFrame<MasterPassActivatePopup>();
        // Both popups are checked in both cases, so opening the two together fails just as opening
        // the wrong one does.
        EXPECT_EQ(tutorial != nullptr, c.explanation);
        EXPECT_EQ(activate != nullptr, !c.explanation);
        if (activate) {
            EXPECT_EQ(activate->Placement(), IAPPlacement::home_popup);
        }
        // An explanation or offer left open would be found by CheckShowingFrame in the next case
        // and spoil its result.
        if (tutorial) tutorial->Hide(nullptr, true);
        if (activate) activate->Hide(nullptr, true);
    }
}

// An empty behaviour that gives the flow's coroutine an object to run on.
class FlowHost : public platform::Behaviour {};

// Play would normally lead on to the pass board. Here none can open, so the flow has to stay
// paused for as long as the explanation is up and then run to its end, with one pause matched by
// one resume.
TEST_F(PassSmallPopupsTest, WithoutABoardTheFlowWaitsAtTheStartStepUntilThePopupOverItCloses) {
    // A count of 1 makes this the first cycle, so that Play opens the explanation rather than the
    // offer.
    Store().SetInt(MasterPassService::MasterPassCountKey(0), 1);
    MasterPassPayload* payload = Joined(0);
    payload->startedSession = false;
    MasterPassService::SavePayload(payload);
    auto* flow = platform::GameObject::Create("Flow")->AddComponent<HomeFlowManager>();
    auto* host = platform::GameObject::Create("Home")->AddComponent<FlowHost>();
    auto* profile = platform::ScriptableObject::CreateInstance<HomeFlowProfile>();
    // The start step is the profile's one step, so the flow ending means that this step has let
    // go.
    profile->steps.emplace_back(platform::ScriptableObject::CreateInstance<MasterPassStartStepSO>());
    flow->flowProfile = profile;
    host->StartCoroutine(flow->StartFlow(HomeFlowTrigger::EntryToHome));
    FrameManager* frames = FrameManager::Instance();
    MasterPassUnlockPopup* unlock = nullptr;
    // The lambda stores the popup as it tests for it: the wait ends on the first non-null result,
    // and the pointer is then ready for use.
    ASSERT_TRUE(engine->RunUntil([&] { return (unlock = frames->CheckShowingFrame<MasterPassUnlockPopup>()); }, 120));

    unlock->OnClickPlay();
    ASSERT_TRUE(engine->RunUntil([unlock] { return !unlock->gameObject().activeSelf(); }, 120));
    engine->RunFrames(3);
    MasterPassTutorialPopup* tutorial = frames->CheckShowingFrame<MasterPassTutorialPopup>();
    ASSERT_NE(tutorial, nullptr);
    // A paused flow still counts as running. Both are checked, since a flow that had already ended
    // would not be waiting for anything.
    EXPECT_TRUE(flow->IsPaused()) << "held at the start step while the explanation shows";
    EXPECT_TRUE(flow->IsRunningFlow());
    EXPECT_TRUE(logs->Contains(platform::LogType::Log, "no pass board opened"));

    // The close button stays hidden until the explanation's animation has played, so the test
    // waits slightly longer than that before pressing it.
    engine->RunSeconds(MasterPassTutorialPopup::ExplainSeconds + 0.1);
    tutorial->btnClose->UiButton()->Press();
    ASSERT_TRUE(engine->RunUntil([flow] { return !flow->IsRunningFlow(); }, 120));
    // The counts catch a step that pauses again or resumes twice, which the final state of the
    // flow would not show.
    EXPECT_EQ(logs->CountContaining("[HOMEFLOW] Paused by MasterPassStartStepSO"), 1);
    EXPECT_EQ(logs->CountContaining("[HOMEFLOW] Resumed by MasterPassStartStepSO"), 1);
}

// The casts check the concrete class, so a Halloween record that opened the main pass's template
// would fail even though a popup came up.
TEST_F(PassSmallPopupsTest, EachSkinOpensItsOwnTemplatesAndAMissingOneIsLogged) {
    SetRemote("halloweenpass_event", true);
    MasterPassPayload* payload = Joined(0, false, 3);
    auto* tutorial =
        dynamic_cast<HalloweenPassTutorialPopup*>(MasterPassConfigManagement::PushMasterPassTutorialPopup(payload));
    ASSERT_NE(tutorial, nullptr);
    // The title carries the pass name (the Halloween Pass's needs no translation).
    EXPECT_EQ(tutorial->TitleText()->Params()->GetParameterValue("PARAM_0"), "Halloween Pass");
    payload = MasterPassService::FindPayload();
    EXPECT_NE(dynamic_cast<HalloweenPassActivatePopup*>(MasterPassConfigManagement::PushMasterPassActivatePopup(payload)),
              nullptr);
    MasterPassUnlockPopup::RegisterTemplates();
    auto* unlock = FrameManager::Instance()->Push<MasterPassUnlockPopup>(MasterPassUnlockPopup::HalloweenTemplateName);
    ASSERT_NE(unlock, nullptr);
    // The same popup class serves both skins and reports the feature by its template:
    // halloween_pass here, master_pass for the main template in the Play test.
    EXPECT_EQ(unlock->FeatureType(), FeatureType::halloween_pass);
    EXPECT_EQ(unlock->DescText()->Params()->GetParameterValue("PARAM_0"), "Halloween Pass");

    // A null record opens nothing: the call returns null and logs an error, so callers have to
    // check the result.
    EXPECT_EQ(MasterPassConfigManagement::PushMasterPassActivatePopup(nullptr), nullptr);
    EXPECT_TRUE(logs->Contains(platform::LogType::Error,
                               "An error occurs when getting the MasterPassActivatePopup because the input is empty"));
    // A skin the configuration has no entry for.
    SetRemote("masterpass_event", false);
    SetRemote("halloweenpass_event", false);
    // The configuration holds ids 0 and 3, so a record of skin 1 matches no entry. The result is
    // null and the error names the id that was looked for.
    EXPECT_EQ(MasterPassConfigManagement::PushMasterPassTutorialPopup(Joined(0, false, 1)), nullptr);
    EXPECT_TRUE(logs->Contains(platform::LogType::Error, "No the MasterPassTutorialPopup was found that matches the id 1"));
}

}  // namespace
