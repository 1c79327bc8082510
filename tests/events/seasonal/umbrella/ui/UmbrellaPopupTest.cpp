// The umbrella popup's ordering on the fake frame clock, with the event's answers installed in
// place of the service (the service's rules have their own tests): the looping stage change over
// stages claimed ahead, what a claim does by where it lands, a stage change the service refuses,
// the help on the first open, an open while the event is off, the looks of the boxes and the final
// reward by the record, a box's opening and the final reward.
//
// Three stages of two missions each (targets do not matter here: the fill counts claims):
//   box rewards 10, 20, 30 coins; final reward 500 coins.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "analytics/FeatureData.h"
#include "analytics/Metricove.h"
#include "events/seasonal/umbrella/UmbrellaConfigSO.h"
#include "events/seasonal/umbrella/UmbrellaEvents.h"
#include "events/seasonal/umbrella/UmbrellaPayload.h"
#include "events/seasonal/umbrella/ui/UmbrellaPopup.h"
#include "events/seasonal/umbrella/ui/UmbrellaWidgets.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/anim/SkeletonComponents.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Time.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeSpan.h"
#include "platform/time/TimeZoneInfo.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "support/TempDir.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/UICustomInputModule.h"
#include "ui_kit/widgets/TooltipContainer.h"

namespace {

// Game time in seconds as the engine's frames advance it, so stamps taken with it can be compared
// with those in finishTimes.
double Now() { return platform::Time::timeAsDouble(); }

// Name of the animation on track 0. A missing graphic, state, entry or animation gives an empty
// string, so a comparison fails readably instead of crashing.
std::string Current(platform::SkeletonGraphic* graphic) {
    if (!graphic || !graphic->animationState()) return "";
    platform::TrackEntryPtr entry = graphic->animationState()->GetCurrent(0);
    return entry && entry->animation() ? entry->animation()->name() : "";
}

RewardPreview Coins(int32_t amount) {
    RewardPreview preview;
    preview.rewards = std::vector<Reward>{Reward(Reward::Type::Coins, amount)};
    return preview;
}

// Runs the real popup against answers held in this fixture. The installed functions capture the
// fixture and read its members when called, so a test can change a switch or the record while the
// popup is open.
class UmbrellaPopupTest : public ::testing::Test {
  protected:
    static constexpr int kStages = 3;
    static constexpr int kMissions = 2;
    static constexpr const char* kTemplates[] = {
        UmbrellaPopup::TemplateName,           PurchaseSuccessPopup::TemplateName,
        UmbrellaWidgetTemplates::MissionRow,   UmbrellaWidgetTemplates::RewardBox,
        UmbrellaWidgetTemplates::FlyIcon,      UmbrellaWidgetTemplates::ReadyEffect,
        UmbrellaWidgetTemplates::TokenEffect};

    void SetUp() override {
        platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(platform::TimeSpan::FromHours(7)));
        // The fixed zone has to be set first, because the conversion uses it: 10:00 local at UTC+7
        // becomes 03:00 UTC.
        platform::DeviceClock::SetUtcNow(
            platform::DateTime(2026, 6, 3, 10, 0, 0, platform::DateTimeKind::Local).ToUniversalTime());
        const auto folder = resources.path() / "Localization";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "English.json") << R"({"name": "English", "code": "en", "order": 0, "terms": {
            "THANKSGIVING_COMPLETE_STAGE": "finish every stage", "UMBRELLA_STAGE": "Stage {[PARAM_0]}"}})";
        platform::EngineOptions options;
        options.dataDir = data.path();
        options.resourceDir = resources.path();
        engine = std::make_unique<platform::Engine>(options);
        platform::LocalizationManager::Instance().LoadFrom(folder);
        auto* events = platform::GameObject::Create("EventSystem");
        events->AddComponent<platform::EventSystem>();
        events->AddComponent<UICustomInputModule>();
        auto record = GameData::CreateGameData();
        record->isNewUser = false;
        record->level = 30;
        // Marked as seen so that the help stays out of the tests that are not about it; the help
        // test clears the flag before opening.
        record->isShowedUmbrellaTutorial = true;
        GameData::Install(std::move(record));

        config = platform::ScriptableObject::CreateInstance<UmbrellaConfigSO>();
        config->globalMissions.resize(kMissions);
        for (int s = 0; s < kStages; ++s) {
            UmbrellaStageConfig stage;
            stage.missionTargets = {UmbrellaMissionTarget{5 * (s + 1)}, UmbrellaMissionTarget{10 * (s + 1)}};
            stage.reward = Coins(10 * (s + 1));
            config->stages.push_back(stage);
        }
        config->finalReward = Coins(500);
        payload = std::make_shared<UmbrellaPayload>();
        // The list is optional in the record; it is created empty so that "no box opened" can be
        // read and compared directly.
        payload->claimedStageRewards.emplace();
        for (int m = 0; m < kMissions; ++m) {
            MissionProgressData progress;
            progress.missionId = m;
            progress.claimedStages.emplace();
            payload->progresses.push_back(progress);
        }
        InstallSource();

        // Notes which templates were absent, before anything is registered. TearDown removes just
        // those and leaves alone what was registered earlier. Asking after the registration would
        // find them all present.
        for (const char* name : kTemplates)
            if (!platform::Templates::Has(name)) added.push_back(name);
        UmbrellaWidgetTemplates::RegisterTemplates();
        UmbrellaPopup::RegisterTemplates();
        PurchaseSuccessPopup::RegisterTemplate();
    }

    void TearDown() override {
        TooltipContainer::ResetForTests();
        // The source is static and its functions hold a pointer to this fixture, so it is reset
        // before the fixture's members go away.
        UmbrellaPopup::source.Reset();
        GameData::Install(nullptr);
        engine.reset();
        for (const std::string& name : added) platform::Templates::Unregister(name);
        platform::LocalizationManager::Instance().LoadFrom();
        platform::DeviceClock::Reset();
        platform::TimeZoneInfo::SetLocal(nullptr);
    }

    // The event as the popup sees it: the fill counts the stage's claims; a finished stage moves
    // the record on (unless refusing) and is announced as the service announces it.
    void InstallSource() {
        UmbrellaPopupSource& s = UmbrellaPopup::source;
        s.isActive = [this] { return active; };
        // With stored off the popup gets null, as if no record existed. initPayload turns it on
        // and hands out the same payload object, so a test's pointer stays valid.
        s.getPayload = [this] { return stored ? payload : nullptr; };
        s.initPayload = [this] {
            ++inits;
            stored = true;
        };
        s.savePayload = [this] { ++saves; };
        s.config = [this] { return config; };
        s.stageFill = [this](int32_t stage) { return Fill(stage); };
        s.finishStage = [this] {
            // The time is noted before the refusal is looked at, so finishTimes counts attempts,
            // not completed changes. The refusal test relies on this.
            finishTimes.push_back(Now());
            if (refuseFinish) return;
            // The stage moves before the event is raised, so a listener that reads the record
            // already finds the new stage.
            ++payload->currentStage;
            UmbrellaEvents::InvokeStageComplete();
        };
        // Nothing is returned, so the record's flag is the sign of whether the claim went through;
        // a refusal leaves it false.
        s.claimFinalReward = [this] {
            if (!refuseFinal) payload->claimedFinalReward = true;
        };
    }

    // Stages before the current one count as full whatever their claims, and that check comes
    // before the range check. Otherwise it is claims over two missions: one claim on the stage
    // gives 0.5, both give 1, and stage 7 gives 0.
    float Fill(int32_t stage) const {
        if (stage < payload->currentStage) return 1.f;
        if (stage < 0 || stage >= kStages) return 0.f;
        int claimed = 0;
        for (const MissionProgressData& p : payload->progresses)
            if (p.claimedStages && std::count(p.claimedStages->begin(), p.claimedStages->end(), stage)) ++claimed;
        return static_cast<float>(claimed) / kMissions;
    }
    // Changes the record alone. The popup learns of the claim when the test calls OnClaimMission,
    // which takes stage first and mission second, the reverse of this order.
    void Claim(int32_t mission, int32_t stage) { payload->progresses[mission].claimedStages->push_back(stage); }

    // Two frames let the opening work run. Later opens return the same popup object, which several
    // tests assert.
    UmbrellaPopup* Open() {
        auto* popup = FrameManager::Instance()->Push<UmbrellaPopup>(UmbrellaPopup::TemplateName);
        engine->RunFrames(2);
        return popup;
    }
    PurchaseSuccessPopup* Presentation() {
        // Stays null when no such frame is active, and tests use that to tell whether a
        // presentation is up.
        PurchaseSuccessPopup* shown = nullptr;
        FrameManager::Instance()->TryFindActiveFrameOfType(shown);
        return shown;
    }
    bool RunUntil(const std::function<bool()>& done, double seconds = 10) {
        // Turns seconds into a frame limit at 60 a second with one spare: 3 seconds allow 181
        // frames. The result is false if the condition never held.
        return engine->RunUntil(done, static_cast<int>(seconds * 60) + 1);
    }
    std::string BoxLook(UmbrellaPopup* popup, int stage) {
        // The stage is not range-checked here, so callers must pass one that has a box.
        return popup->stageRewards[static_cast<size_t>(stage)]->CurrentRewardAnimation();
    }

    test::TempDir data;
    test::TempDir resources;
    std::unique_ptr<platform::Engine> engine;
    UmbrellaConfigSO* config = nullptr;
    std::shared_ptr<UmbrellaPayload> payload;
    bool active = true;
    bool stored = true;
    bool refuseFinish = false;
    bool refuseFinal = false;
    int inits = 0;
    int saves = 0;
    std::vector<double> finishTimes;
    std::vector<std::string> added;
};

TEST_F(UmbrellaPopupTest, TheTemplateHasOneBoxButtonAndOverlayPerStageAndOneRowPerMission) {
    UmbrellaPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->stageRewards.size(), 3u);
    EXPECT_EQ(popup->stageButtons.size(), 3u);
    EXPECT_EQ(popup->stageButtonSelectedOverlays.size(), 3u);
    EXPECT_EQ(popup->missions.size(), 2u);
    for (int s = 0; s < kStages; ++s) EXPECT_EQ(popup->stageRewards[s]->stageIndex, s);
    EXPECT_TRUE(popup->stageButtonSelectedOverlays[0]->activeSelf());
    EXPECT_FALSE(popup->stageButtonSelectedOverlays[1]->activeSelf());
    // Stages count from 0 in code and from 1 on screen, so button 1 reads "Stage 2".
    EXPECT_EQ(popup->stageButtons[1]->gameObject().GetComponentInChildren<platform::Text>()->text(), "Stage 2");

    // A stage button focuses its stage.
    popup->stageButtons[2]->OnClicked.Invoke();
    EXPECT_EQ(popup->CurrentFocusStageIndex(), 2);
    EXPECT_TRUE(popup->stageButtonSelectedOverlays[2]->activeSelf());
    EXPECT_FALSE(popup->stageButtonSelectedOverlays[0]->activeSelf());
}

// The current stage's last claim: "Done", then a stage every delayTransitionStage while the next
// one is already full (claimed ahead), until one with an open mission.
TEST_F(UmbrellaPopupTest, ACompletingClaimAdvancesAfterTheDelayAndAgainOverStagesClaimedAhead) {
    Claim(0, 0);
    Claim(0, 1);
    Claim(1, 1);  // stage 1 claimed ahead in full
    Claim(0, 2);  // stage 2 half
    UmbrellaPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    // Set by the test so that the gaps checked below do not depend on the popup's own default.
    popup->delayTransitionStage = 0.5f;
    EXPECT_FALSE(popup->IsTransitioning());

    Claim(1, 0);
    // The record already holds the claim when the popup is told, since the popup judges the stage
    // by its fill: 2 of 2 claims gives 1.
    popup->OnClaimMission(0, 1);
    EXPECT_TRUE(popup->IsBlocked());
    ASSERT_TRUE(RunUntil([&] { return BoxLook(popup, 0) == UmbrellaPopup::BoxDone; }, 3));
    // Stamped on the frame the box shows "Done", which is where the first delay starts. The 0.04
    // tolerance is a little over two frames of 1/60 second.
    const double done = Now();
    EXPECT_TRUE(popup->IsTransitioning());
    ASSERT_TRUE(RunUntil([&] { return !popup->IsTransitioning(); }, 3));
    // Two changes come from one claim: stage 0 to 1, then 1 to 2 because stage 1 was already full.
    // Stage 2 has one claim of two, a fill of 0.5, and stops the run.
    ASSERT_EQ(finishTimes.size(), 2u);
    EXPECT_NEAR(finishTimes[0] - done, 0.5, 0.04);
    EXPECT_NEAR(finishTimes[1] - finishTimes[0], 0.5, 0.04);
    EXPECT_EQ(payload->currentStage, 2);
    EXPECT_FALSE(popup->IsBlocked());
    EXPECT_EQ(popup->CurrentFocusStageIndex(), 2);
    EXPECT_TRUE(popup->stageButtonSelectedOverlays[2]->activeSelf());
    EXPECT_EQ(popup->FinishedStages(), 2);
    // FinishedStages is a count and LastFinishedStage an index, hence 2 and 1 after the same run.
    EXPECT_EQ(popup->LastFinishedStage(), 1);
    // Two more seconds are four delays of 0.5, enough for a wrongly continued run to show up.
    engine->RunFrames(120);
    EXPECT_EQ(finishTimes.size(), 2u) << "a stage with an open mission stops the change";
}

// One claim and what it should leave behind. The expected look goes unchecked when the stage has
// no box.
struct ClaimCase {
    const char* name;
    std::vector<std::pair<int, int>> before;  // (mission, stage) claimed before the claim
    int mission;
    int stage;
    const char* boxLook;  // the claimed stage's box afterwards
};

class UmbrellaClaimTest : public UmbrellaPopupTest, public ::testing::WithParamInterface<ClaimCase> {};

TEST_P(UmbrellaClaimTest, OnlyTheCurrentStagesCompletingClaimChangesTheStage) {
    const ClaimCase& c = GetParam();
    for (auto [m, s] : c.before) Claim(m, s);
    UmbrellaPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    // A stage without a box, such as 7, is neither focused nor written to the record, but the
    // popup is still told of the claim and must release its blocker.
    if (c.stage >= 0 && c.stage < kStages) {
        popup->FocusStage(c.stage, true);
        Claim(c.mission, c.stage);
    }
    popup->OnClaimMission(c.stage, c.mission);
    ASSERT_TRUE(RunUntil([&] { return !popup->IsBlocked(); }, 3)) << "the blocker goes";
    engine->RunFrames(120);
    EXPECT_TRUE(finishTimes.empty());
    EXPECT_EQ(payload->currentStage, 0);
    EXPECT_FALSE(popup->IsTransitioning());
    if (c.stage >= 0 && c.stage < kStages) {
        EXPECT_EQ(BoxLook(popup, c.stage), c.boxLook);
    }
}

// In the second case mission 0 was claimed earlier, so this claim fills stage 1 completely. The
// box still rests idle, since the current stage is 0 and that stage is not finished yet.
INSTANTIATE_TEST_SUITE_P(
    Cases, UmbrellaClaimTest,
    ::testing::Values(ClaimCase{"FirstOfTheCurrentStage", {}, 0, 0, UmbrellaPopup::BoxIdle},
                      ClaimCase{"LaterStageCompleted", {{0, 1}}, 1, 1, UmbrellaPopup::BoxIdle},
                      ClaimCase{"NoBoxForTheStage", {}, 0, 7, ""}),
    [](const ::testing::TestParamInfo<ClaimCase>& info) { return std::string(info.param.name); });

// The service refuses the stage change (its clock turned back): the screen is released instead of
// waiting and retrying for as long as the clock stays back; the next showing tries again.
TEST_F(UmbrellaPopupTest, ARefusedStageChangeReleasesTheScreenAndIsRetriedAtTheNextShowing) {
    refuseFinish = true;
    Claim(0, 0);
    UmbrellaPopup* popup = Open();
    Claim(1, 0);
    popup->OnClaimMission(0, 1);
    // The attempt is counted although it is refused, so this waits for the try itself and not for
    // a change of stage.
    ASSERT_TRUE(RunUntil([&] { return finishTimes.size() == 1; }, 3));
    engine->RunFrames(2);
    EXPECT_FALSE(popup->IsTransitioning());
    EXPECT_FALSE(popup->IsBlocked());
    engine->RunFrames(180);
    EXPECT_EQ(finishTimes.size(), 1u) << "not retried while open";
    EXPECT_EQ(payload->currentStage, 0);

    // No claim is added between the two showings. Stage 0 is still full and still current, and
    // opening again is enough to start the change.
    popup->Hide(nullptr, true);
    refuseFinish = false;
    ASSERT_EQ(Open(), popup);
    ASSERT_TRUE(RunUntil([&] { return payload->currentStage == 1 && !popup->IsBlocked(); }, 3));
    EXPECT_EQ(popup->CurrentFocusStageIndex(), 1);
}

TEST_F(UmbrellaPopupTest, TheHelpShowsASecondAfterTheFirstOpenAndACloseBeforeItPutsItOff) {
    GameData::Instance()->isShowedUmbrellaTutorial = false;
    UmbrellaPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->IsHelpPending());
    // Half a second in, the help is still pending. The two seconds run after the close would have
    // been long enough for it to appear.
    engine->RunFrames(30);
    popup->OnCloseClicked();
    engine->RunFrames(120);
    EXPECT_FALSE(popup->tutorial->activeSelf());
    EXPECT_FALSE(GameData::Instance()->IsShowedUmbrellaTutorial()) << "shown on the next open";

    ASSERT_EQ(Open(), popup);
    // Taken after the two frames that Open runs, so the measured wait can come out about 0.033
    // seconds short; the 0.06 tolerance covers that.
    const double opened = Now();
    ASSERT_TRUE(RunUntil([&] { return popup->tutorial->activeSelf(); }, 3));
    EXPECT_NEAR(Now() - opened, 1.0, 0.06);
    EXPECT_TRUE(GameData::Instance()->IsShowedUmbrellaTutorial());
    EXPECT_FALSE(popup->IsHelpPending());
    // Its own button closes the overlay.
    popup->tutorial->GetComponent<UmbrellaTutOverlay>()->closeBtn->OnClicked.Invoke();
    EXPECT_FALSE(popup->tutorial->activeSelf());

    popup->OnCloseClicked();
    engine->RunFrames(60);
    ASSERT_EQ(Open(), popup);
    EXPECT_FALSE(popup->IsHelpPending()) << "once seen, never again";
}

TEST_F(UmbrellaPopupTest, OpenedWhileTheEventIsOffItClosesAtOnceAndChangesNothing) {
    active = false;
    stored = false;
    FeatureData* feature = Metricove::Data().GetFeatureData(FeatureType::party_duties);
    const int32_t opens = feature ? feature->OpenIndex : 0;
    const std::string shownDate = GameData::Instance()->showUmbrellaPopupDate;
    // Pushed directly instead of through Open, so that the popup is seen to be inactive before a
    // single frame has run.
    auto* popup = FrameManager::Instance()->Push<UmbrellaPopup>(UmbrellaPopup::TemplateName);
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->gameObject().activeSelf());
    engine->RunFrames(2);
    EXPECT_EQ(inits, 0);
    EXPECT_EQ(GameData::Instance()->showUmbrellaPopupDate, shownDate);
    // The feature's data may be absent, in which case there is no open count to compare.
    if (feature) {
        EXPECT_EQ(feature->OpenIndex, opens);
    }

    // On again with no record: one is made before anything shows.
    active = true;
    // The record is still switched off here, so the popup finds none and asks for one: inits goes
    // from 0 to 1.
    ASSERT_EQ(Open(), popup);
    EXPECT_TRUE(popup->gameObject().activeSelf());
    EXPECT_EQ(inits, 1);
    EXPECT_NE(GameData::Instance()->showUmbrellaPopupDate, shownDate);
}

// A record as saved and the looks it should give: one box look per stage, the ready effects, and
// the final picture's animation.
struct LookCase {
    const char* name;
    int currentStage;
    std::vector<int> opened;
    bool finalTaken;
    std::vector<const char*> boxes;
    bool readyFx;
    const char* finalAnim;  // once settled
};

class UmbrellaLookTest : public UmbrellaPopupTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(UmbrellaLookTest, BoxesAndTheFinalRewardShowTheRecord) {
    const LookCase& c = GetParam();
    // The record is set before the popup opens, because the looks under test are the ones drawn on
    // opening.
    payload->currentStage = c.currentStage;
    payload->claimedStageRewards = c.opened;
    payload->claimedFinalReward = c.finalTaken;
    UmbrellaPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    // Two seconds let the unlock animation finish, so a waiting final reward is seen in "Ready"
    // and not in "Unlock".
    engine->RunFrames(120);  // past the final reward's unlock
    for (int s = 0; s < kStages; ++s) EXPECT_EQ(BoxLook(popup, s), c.boxes[s]) << "box " << s;
    for (const auto& fx : popup->finalRewardReadyFXs) EXPECT_EQ(fx->activeSelf(), c.readyFx);
    EXPECT_EQ(Current(popup->eventFinalRewardSkeletonGraphic.Get()), c.finalAnim);
    // With all stages done the current stage is 3, which has no button, so the focus stays on the
    // last one: min(3, 2) is 2.
    EXPECT_EQ(popup->CurrentFocusStageIndex(), std::min(c.currentStage, kStages - 1));
}

// The third case opens boxes 0 and 2 but not 1. Box 1 then stays "Idle" between two opened ones,
// which shows that a box follows its own entry in the record and not the number of finished
// stages.
INSTANTIATE_TEST_SUITE_P(
    Cases, UmbrellaLookTest,
    ::testing::Values(LookCase{"FirstStage", 0, {}, false, {"Idle", "Idle", "Idle"}, false, "Idle"},
                      LookCase{"SecondStageFirstBoxOpened", 1, {0}, false, {"Idle2", "Idle", "Idle"}, false, "Idle"},
                      LookCase{"AllDoneFinalWaiting", 3, {0, 2}, false, {"Idle2", "Idle", "Idle2"}, true, "Ready"},
                      LookCase{"AllDoneFinalTaken", 3, {0, 1, 2}, true, {"Idle2", "Idle2", "Idle2"}, false, "Finish"}),
    [](const ::testing::TestParamInfo<LookCase>& info) { return std::string(info.param.name); });

TEST_F(UmbrellaPopupTest, TheFinalRewardUnlocksThenWaitsReady) {
    payload->currentStage = kStages;
    // Taken before the popup opens, so the two frames of Open count towards the unlock time. The
    // 0.05 tolerance is three frames.
    const double opened = Now();
    UmbrellaPopup* popup = Open();
    platform::SkeletonGraphic* picture = popup->eventFinalRewardSkeletonGraphic.Get();
    EXPECT_EQ(Current(picture), UmbrellaPopup::FinalUnlock);
    EXPECT_FALSE(popup->eventFinalRewardParticle->gameObject().activeSelf());
    ASSERT_TRUE(RunUntil([&] { return Current(picture) == UmbrellaPopup::FinalReady; }, 3));
    EXPECT_NEAR(Now() - opened, UmbrellaPopup::FinalUnlockSeconds, 0.05);
    EXPECT_TRUE(popup->eventFinalRewardParticle->gameObject().activeSelf());
}

TEST_F(UmbrellaPopupTest, ABoxIsGrantedAndPresentedOnceAndShowsOpenedAfterwards) {
    // With the current stage at 1, stage 0 is finished and its box unopened, the state in which a
    // tap may open it.
    payload->currentStage = 1;
    const int32_t coins = GameData::Instance()->coin;
    UmbrellaPopup* popup = Open();
    popup->HandleStageClaimClicked(0);
    EXPECT_TRUE(popup->IsBlocked());
    // Checked with no frame run since the tap: the record and the coins change at once, before the
    // presentation appears, so the grant does not hang on it.
    EXPECT_EQ(*payload->claimedStageRewards, std::vector<int32_t>{0});
    EXPECT_GE(saves, 1);
    EXPECT_EQ(GameData::Instance()->coin, coins + 10);
    ASSERT_TRUE(RunUntil([&] { return Presentation() != nullptr; }, 1));
    EXPECT_EQ(Presentation()->Index(), BigRewardType::Umbrella);
    // The placement name counts stages from 1, while the hand-out below it keeps index 0.
    EXPECT_EQ(Presentation()->PlacementClaimCardPack(), "party_duties_stage_1");
    EXPECT_EQ(popup->LastHandOut().stageIndex, 0);
    EXPECT_TRUE(popup->IsBlocked()) << "held until the presentation hides";

    Presentation()->Hide();
    ASSERT_TRUE(RunUntil([&] { return !popup->IsBlocked(); }, 2));
    EXPECT_EQ(BoxLook(popup, 0), UmbrellaPopup::BoxOpened);

    // The record now lists stage 0 as opened, so this tap pays nothing, adds no hand-out and
    // leaves the screen unblocked.
    popup->HandleStageClaimClicked(0);
    engine->RunFrames(10);
    EXPECT_EQ(GameData::Instance()->coin, coins + 10) << "granted once";
    EXPECT_EQ(popup->HandOuts(), 1);
    EXPECT_FALSE(popup->IsBlocked());
}

// A clock turned back opens nothing: neither a box nor the final reward is granted.
TEST_F(UmbrellaPopupTest, WithTheClockTurnedBackNoBoxNorTheFinalRewardIsGranted) {
    // Every stage is done and nothing is claimed, so the clock is the one thing left that can hold
    // the rewards back.
    payload->currentStage = kStages;
    UmbrellaPopup::source.isTimeInvalid = [] { return true; };
    const int32_t coins = GameData::Instance()->coin;
    UmbrellaPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    popup->HandleStageClaimClicked(0);
    popup->OnClickFinalReward();
    engine->RunFrames(10);
    EXPECT_EQ(GameData::Instance()->coin, coins);
    EXPECT_TRUE(payload->claimedStageRewards->empty());
    EXPECT_FALSE(payload->claimedFinalReward);
    EXPECT_EQ(popup->HandOuts(), 0);
    EXPECT_FALSE(popup->IsBlocked());
}

// Nothing to present in: the box is still granted, and the screen goes on rather than staying
// blocked for a hide that never comes.
TEST_F(UmbrellaPopupTest, ABoxWithoutAPresentationIsGrantedAndReleasesTheScreen) {
    payload->currentStage = 1;
    const int32_t coins = GameData::Instance()->coin;
    UmbrellaPopup* popup = Open();
    // Removed after the popup has opened, so the popup itself is complete and just the
    // presentation cannot be made.
    platform::Templates::Unregister(PurchaseSuccessPopup::TemplateName);
    popup->HandleStageClaimClicked(0);
    engine->RunFrames(3);
    // Put back before the checks, so the registry is whole again for TearDown whichever of them
    // fail.
    PurchaseSuccessPopup::RegisterTemplate();
    EXPECT_EQ(Presentation(), nullptr);
    EXPECT_EQ(GameData::Instance()->coin, coins + 10);
    EXPECT_FALSE(popup->IsBlocked());
    EXPECT_EQ(BoxLook(popup, 0), UmbrellaPopup::BoxOpened);
}

TEST_F(UmbrellaPopupTest, TheFinalRewardBeforeTheEndOnlyShowsItsTooltipAndAfterItIsGrantedOnce) {
    const int32_t coins = GameData::Instance()->coin;
    // Two of three stages are done and the last is still current, so a tap explains instead of
    // paying.
    payload->currentStage = 2;
    UmbrellaPopup* popup = Open();
    popup->OnClickFinalReward();
    EXPECT_EQ(TooltipContainer::CurrentText(), "finish every stage");
    EXPECT_FALSE(payload->claimedFinalReward);
    EXPECT_EQ(popup->HandOuts(), 0);
    TooltipContainer::ResetForTests();

    // Every stage done, but the claim is refused: nothing is paid.
    payload->currentStage = kStages;
    refuseFinal = true;
    popup->OnClickFinalReward();
    EXPECT_EQ(GameData::Instance()->coin, coins);
    EXPECT_EQ(popup->HandOuts(), 0);

    refuseFinal = false;
    popup->OnClickFinalReward();
    EXPECT_TRUE(payload->claimedFinalReward);
    EXPECT_EQ(GameData::Instance()->coin, coins + 500);
    ASSERT_NE(Presentation(), nullptr);
    // The final reward takes the number after the last stage's: three stages, so 4.
    EXPECT_EQ(Presentation()->PlacementClaimCardPack(), "party_duties_stage_4");
    Presentation()->Hide();
    engine->RunFrames(5);
    popup->OnClickFinalReward();
    EXPECT_EQ(GameData::Instance()->coin, coins + 500) << "a second tap does nothing";
    EXPECT_EQ(popup->HandOuts(), 1);
    EXPECT_EQ(Current(popup->eventFinalRewardSkeletonGraphic.Get()), UmbrellaPopup::FinalFinish);
}

}  // namespace
