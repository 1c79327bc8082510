/*
 * Runs the real utility steps of the home flow against stored player data, remote values and
 * popups. The row tests write one state after another and call CanExecute on a step outside any
 * profile. The run tests add a step to the profile, start the flow as a coroutine on the host,
 * find the popup through the FrameManager and close it, which lets the flow end. Player marks, the
 * device store and the step's own flags carry over from row to row, so each row writes what it
 * depends on.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/AdsChoicePopup.h"
#include "ads/RuzIRE.h"
#include "analytics/FeatureData.h"
#include "analytics/Metricove.h"
#include "boot/wiring/Wiring.h"
#include "events/seasonal/welcome_back/WelcomeBackConfigSO.h"
#include "events/seasonal/welcome_back/WelcomeBackRuntime.h"
#include "events/seasonal/welcome_back/WelcomeBackService.h"
#include "events/seasonal/welcome_back/WelcomeBackStepSO.h"
#include "events/seasonal/welcome_back/ui/WelcomeBackPopup.h"
#include "events/streaks/season_pass/MasterPassEndStepSO.h"
#include "events/streaks/MasterPassPayloadStore.h"
#include "events/streaks/season_pass/MasterPassService.h"
#include "home/flow/HomeFlowManager.h"
#include "home/flow/UtilitySteps.h"
#include "ui_kit/frames/FrameManager.h"
#include "home/screen/HomeFrame.h"
#include "home/settings/RateUsPopup.h"
#include "level_flow/daily/DailyPopup.h"
#include "notifications/DontMissOutPopup.h"
#include "platform/notifications/NotificationPermissionPlatform.h"
#include "notifications/NotificationPermissionService.h"
#include "notifications/NotificationPermissionStepSO.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/engine/Templates.h"
#include "platform/store/DeviceStore.h"
#include "player_data/record/GameData.h"
#include "remote_config/FirebaseManager.h"
#include "support/TempDir.h"

namespace {

// A step that always runs and counts as one shown popup: fills the quotas ahead of a real step.
class FillerStep : public HomeFlowStepSO {
  public:
    bool OnCanExecute() override { return SetResultOk(0); }
    platform::Routine OnExecute() override { co_return; }
};

class UtilityStepsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // What the ads and the events reach above them comes through the boot's wiring.
        wiring::Cores();
        platform::EngineOptions options;
        options.dataDir = dir.path();
        engine = std::make_unique<platform::Engine>(options);
        wiring::LevelFlow();  // the season pass's side of the heart reconciliation
        // Fresh player data for each test, so no level or forced mark comes over from the one
        // before.
        GameData::Install(GameData::CreateGameData());
        platform::GameObject::Create("Remote")->AddComponent<FirebaseManager>();
        engine->RunFrames(1);  // the remote layer sets itself up before the values below are written
        // The pass payload and the permission state are reset here and again in TearDown, so
        // neither a saved pass nor an answered prompt reaches another test.
        passStore.Clear();
        NotificationPermissionPlatform::SetState(NativePermissionState::NotDetermined);
        manager = platform::GameObject::Create("Flow")->AddComponent<HomeFlowManager>();
        host = platform::GameObject::Create("Host")->AddComponent<Host>();
        profile = platform::ScriptableObject::CreateInstance<HomeFlowProfile>();
        manager->flowProfile = profile;
    }
    void TearDown() override {
        wiring::UnwireCores();
        passStore.Clear();
        NotificationPermissionPlatform::SetState(NativePermissionState::NotDetermined);
        // The engine is destroyed while the player data and the level flow wiring are still in
        // place, so objects going down with it can still reach both. Data() must not be used after
        // the next line.
        engine.reset();
        GameData::Install(nullptr);
        wiring::UnwireLevelFlow();
    }

    class Host : public platform::Behaviour {};

    template <class T>
    T* Add() {
        auto* step = platform::ScriptableObject::CreateInstance<T>();
        // The type's name is the default step name. Adding one type several times gives several
        // steps of the same name unless the caller renames them, as AddFillers does: a count of 3
        // gives Filler0, Filler1 and Filler2.
        step->stepName = platform::TypeName<T>();
        profile->steps.emplace_back(step);
        return step;
    }
    void AddFillers(int count) {
        for (int i = 0; i < count; ++i) Add<FillerStep>()->stepName = "Filler" + std::to_string(i);
    }
    void StartFlow() { host->StartCoroutine(manager->StartFlow(HomeFlowTrigger::GameToHome)); }
    bool FlowEnds(int frames = 60) {
        // The condition is only that no flow is running, so the answer means something only after
        // StartFlow.
        return engine->RunUntil([&] { return !manager->IsRunningFlow(); }, frames);
    }
    template <class T>
    T* Showing() {
        // Gives null while no such popup is showing, which is why the tests can poll it from
        // RunUntil.
        return FrameManager::Instance()->CheckShowingFrame<T>();
    }
    GameData& Data() { return *GameData::Instance(); }
    platform::DeviceStore& Store() { return *engine->Store(); }

    test::TempDir dir;
    platform::ScopedLogCapture log;
    std::unique_ptr<platform::Engine> engine;
    test::MasterPassPayloadStore passStore;
    HomeFlowManager* manager = nullptr;
    Host* host = nullptr;
    HomeFlowProfile* profile = nullptr;
};

TEST_F(UtilityStepsTest, AdChoiceRowsAndItsRun) {
    // The first row meets every condition and each later one breaks a single condition: the remote
    // flag, the mark, the level (9 instead of 10) and last the no-ads purchase. The runs column is
    // also the expected bypass flag.
    struct Row {
        bool noAds, remote, mark;
        int level;
        bool runs;
    };
    // "lv_no_ads_eligible" is 10 in the default table.
    const Row rows[] = {
        {false, true, true, 10, true},   {false, false, true, 10, false}, {false, true, false, 10, false},
        {false, true, true, 9, false},   {true, true, true, 10, false},
    };
    auto* step = platform::ScriptableObject::CreateInstance<AdChoiceStepSO>();
    for (const Row& r : rows) {
        if (r.noAds) RuzIRE::SetIsNoAds(true);  // bought for good: the last row
        Store().SetInt(AdChoiceStepSO::RemoteFlagKey, r.remote ? 1 : 0);
        Data().ClearForced(Feature::FirstNoAdsPrompt);
        if (r.mark) Data().SetForced(Feature::FirstNoAdsPrompt);
        Data().level = r.level;
        // One step object serves all rows, so the flag is put back by hand. A true left over from
        // the first row could otherwise pass for the result of the second.
        step->ForceBypassQuotaFlag = false;
        EXPECT_EQ(step->CanExecute(), r.runs) << r.noAds << r.remote << r.mark << r.level;
        EXPECT_EQ(step->ForceBypassQuotaFlag, r.runs);
    }

    // Its run clears the mark and waits on the popup.
    Store().SetInt(RuzIRE::NoAdKey, 0);
    Data().level = 12;
    Add<AdChoiceStepSO>();
    Data().SetForced(Feature::FirstNoAdsPrompt);
    StartFlow();
    engine->RunFrames(12);
    AdsChoicePopup* popup = Showing<AdsChoicePopup>();
    ASSERT_NE(popup, nullptr);
    // Checked while the popup is still open: the mark goes when the step runs, not when the player
    // answers.
    EXPECT_FALSE(Data().HasForced(Feature::FirstNoAdsPrompt));
    popup->OnContinueClicked();
    EXPECT_TRUE(FlowEnds());
}

// Daily reward: the unlock (FirstTime) runs at any level and without the icon; the daily reminder
// needs the icon, a day not yet shown and level 10.
TEST_F(UtilityStepsTest, DailyRewardRows) {
    using Reason = DailyRewardsStepSO::Reason;
    struct Row {
        bool remote, shown, mark, icon;
        int level;
        bool runs;
        Reason reason;
    };
    // The reason is compared only for rows that run, so FirstTime in the other rows is just a
    // filler. Rows four and five sit on both sides of the level limit, 10 and 9; the last has the
    // level but no icon.
    const Row rows[] = {
        {true, false, true, false, 2, true, Reason::FirstTime},
        {true, true, true, true, 12, false, Reason::FirstTime},  // already shown today, mark or not
        {false, false, true, true, 12, false, Reason::FirstTime},
        {true, false, false, true, 10, true, Reason::DailyReminder},
        {true, false, false, true, 9, false, Reason::FirstTime},
        {true, false, false, false, 12, false, Reason::FirstTime},
    };
    // The step is never handed this frame and has to find it by itself to read the icon's state.
    auto* home = platform::GameObject::Create("Home")->AddComponent<HomeFrame>();
    home->dailyNotiIcon = platform::GameObject::Create("DailyDot");
    auto* step = platform::ScriptableObject::CreateInstance<DailyRewardsStepSO>();
    for (const Row& r : rows) {
        Store().SetInt("daily_reward", r.remote ? 1 : 0);
        Data().isDoneShowDaily = r.shown;
        Data().ClearForced(Feature::DailyReward);
        if (r.mark) Data().SetForced(Feature::DailyReward);
        home->dailyNotiIcon->SetActive(r.icon);
        Data().level = r.level;
        step->ForceBypassQuotaFlag = false;
        EXPECT_EQ(step->CanExecute(), r.runs) << r.remote << r.shown << r.mark << r.icon << r.level;
        if (r.runs) {
            EXPECT_EQ(step->GetReason(), static_cast<int32_t>(r.reason)) << r.level;
            // Only the unlock sets the bypass flag; the daily reminder runs with the flag left
            // false.
            EXPECT_EQ(step->ForceBypassQuotaFlag, r.reason == Reason::FirstTime);
        }
    }
    // The capture spans the whole test, so both messages must be there by now: the first from row
    // one, the second from row four. They are compared letter by letter, so a changed log text
    // fails here.
    EXPECT_TRUE(log->Contains(platform::LogType::Log, "[HOMEFLOW] - Daily Rewards Bật khi mở khóa tính năng."));
    EXPECT_TRUE(log->Contains(platform::LogType::Log, "[HOMEFLOW] - Daily Rewards Bật ở lần đầu tiên đăng nhập mỗi ngày."));
}

TEST_F(UtilityStepsTest, DailyRewardFirstTimeRunClearsTheMarkAndOpensThePopup) {
    Store().SetInt("daily_reward", 1);
    Data().SetForced(Feature::DailyReward);
    // Below the reminder's level 10 and with no home frame made, so only the unlock mark can let
    // the step run.
    Data().level = 3;
    // Set to the opposite value first, so that the Auto found below was written by the run and is
    // not just a starting value.
    Metricove::Data().GetFeatureData(FeatureType::daily_reward)->SetOpenType(FeatureData::OpenTypeEnum::Click);
    Add<DailyRewardsStepSO>();
    StartFlow();
    engine->RunFrames(2);
    DailyPopup* popup = Showing<DailyPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(Data().HasForced(Feature::DailyReward));
    EXPECT_TRUE(Data().IsDoneShowDaily());
    EXPECT_EQ(Metricove::Data().GetFeatureData(FeatureType::daily_reward)->OpenType, FeatureData::OpenTypeEnum::Auto);
    popup->Hide();
    EXPECT_TRUE(FlowEnds());
    EXPECT_FALSE(manager->HasExecutableStep(HomeFlowTrigger::GameToHome));  // once a day
}

// The prompt is due (a first show marked at the show level); with its mark it is evaluated even
// after eight popups; its showing flushes the "dmo_*" keys; notify-me asks the system once.
TEST_F(UtilityStepsTest, NotificationPromptIsForcedPastTheQuotasAndRecordsItsShowing) {
    Store().SetInt(NotificationPermissionService::RcLevelKey, 5);
    Store().SetInt(NotificationPermissionService::PrefPendingFirstShow, 1);
    Store().SetInt(NotificationPermissionService::PrefCatchUpShow, 1);
    Data().level = 6;
    Data().SetForced(Feature::NotificationPrompt);
    AddFillers(8);
    auto* step = Add<NotificationPermissionStepSO>();
    EXPECT_TRUE(step->IsForcedBeforeCanExecute());
    // The request counter is not reset by SetUp, so the test compares with the count from before
    // the flow instead of a fixed number.
    const int32_t requests = NotificationPermissionPlatform::RequestCount();

    StartFlow();
    ASSERT_TRUE(engine->RunUntil([&] { return Showing<DontMissOutPopup>() != nullptr; }, 60));
    EXPECT_FALSE(Data().HasForced(Feature::NotificationPrompt));
    // The step is forced only while the mark is set, and showing the prompt has just cleared it.
    EXPECT_FALSE(step->IsForcedBeforeCanExecute());
    // The fallback values in these three reads (-1, 1 and 1) differ from the expected ones, so a
    // key that was never written fails the check instead of passing by default.
    EXPECT_EQ(Store().GetInt(NotificationPermissionService::PrefLastShownWonLevel, -1), 5);
    EXPECT_EQ(Store().GetInt(NotificationPermissionService::PrefPendingFirstShow, 1), 0);
    EXPECT_EQ(Store().GetInt(NotificationPermissionService::PrefCatchUpShow, 1), 0);
    Showing<DontMissOutPopup>()->OnClickNotifyMe();
    EXPECT_TRUE(FlowEnds());
    EXPECT_EQ(NotificationPermissionPlatform::RequestCount(), requests + 1);

    // Not due any more: the step does not run, and without the mark it is not forced.
    EXPECT_FALSE(NotificationPermissionService::ShouldShowNow());
    EXPECT_FALSE(step->CanExecute());
}

TEST_F(UtilityStepsTest, NotificationPromptClosedAsksNothingAndAMarkAloneOpensNothing) {
    Store().SetInt(NotificationPermissionService::RcLevelKey, 5);
    Data().SetForced(Feature::NotificationPrompt);
    auto* step = Add<NotificationPermissionStepSO>();
    EXPECT_FALSE(step->CanExecute());  // forced into evaluation, but not due

    // The pending first show is what makes the prompt due. The mark was already set for the
    // refusal above, so this value alone turns the answer around.
    Store().SetInt(NotificationPermissionService::PrefPendingFirstShow, 1);
    const int32_t requests = NotificationPermissionPlatform::RequestCount();
    StartFlow();
    ASSERT_TRUE(engine->RunUntil([&] { return Showing<DontMissOutPopup>() != nullptr; }, 60));
    Showing<DontMissOutPopup>()->OnClickClose();
    EXPECT_TRUE(FlowEnds());
    // The count stays the same: closing the popup must not reach the system's permission request,
    // which can be seen only by comparing with the count taken before the flow.
    EXPECT_EQ(NotificationPermissionPlatform::RequestCount(), requests);
}

// Rate us only at level exactly 5 and while unanswered; a "no" ends it for good.
TEST_F(UtilityStepsTest, RateUsAsksOnlyAtLevelFiveUntilAnswered) {
    struct Row {
        int level;
        bool rated, mark;
        bool runs, bypass;
    };
    // Here running and bypassing differ: at level 5 the step runs with or without the mark, but
    // only the mark sets the bypass flag. Row three shows that a mark does not make up for the
    // wrong level, and the last row that an earlier answer beats both.
    const Row rows[] = {
        {5, false, false, true, false}, {5, false, true, true, true}, {6, false, true, false, false},
        {4, false, false, false, false}, {5, true, true, false, false},
    };
    auto* step = platform::ScriptableObject::CreateInstance<RateUsStepSO>();
    for (const Row& r : rows) {
        Data().level = r.level;
        Data().isDoneRateUs = r.rated;
        Data().ClearForced(Feature::Ratings);
        if (r.mark) Data().SetForced(Feature::Ratings);
        step->ForceBypassQuotaFlag = false;
        EXPECT_EQ(step->CanExecute(), r.runs) << r.level << r.rated << r.mark;
        EXPECT_EQ(step->ForceBypassQuotaFlag, r.bypass) << r.level << r.rated << r.mark;
    }

    Data().level = 5;
    // The last row left the player as having answered, which would keep the popup from opening.
    Data().isDoneRateUs = false;
    Data().SetForced(Feature::Ratings);
    Add<RateUsStepSO>();
    StartFlow();
    ASSERT_TRUE(engine->RunUntil([&] { return Showing<RateUsPopup>() != nullptr; }, 30));
    EXPECT_FALSE(Data().HasForced(Feature::Ratings));
    Showing<RateUsPopup>()->OnClickNo();
    EXPECT_TRUE(FlowEnds());
    // The level is still 5, and row one showed that a missing mark does not stop the step there,
    // so the refusal on the next line comes from this answer.
    EXPECT_TRUE(Data().isDoneRateUs);
    EXPECT_FALSE(manager->HasExecutableStep(HomeFlowTrigger::GameToHome));
}

// Without a returning-player presentation the step never runs; the season pass's end step only
// reconciles the pass benefits (here: lives above the cap without the pass) and opens nothing.
TEST_F(UtilityStepsTest, WelcomeBackAndPassEndOpenNothing) {
    auto* welcome = platform::ScriptableObject::CreateInstance<WelcomeBackStepSO>();
    EXPECT_FALSE(welcome->CanExecute());

    Data()._heart = 7;
    auto* passEnd = Add<MasterPassEndStepSO>();
    // Asking whether a step could run evaluates it, and the pass end step does its work in that
    // evaluation: the hearts drop from 7 to 5 although the answer is false and no flow was
    // started.
    EXPECT_FALSE(manager->HasExecutableStep(HomeFlowTrigger::EntryToHome));
    EXPECT_EQ(Data()._heart, 5);
    // A second surplus, 8, is cut to 5 again, so the reconciliation is not limited to the step's
    // first check.
    Data()._heart = 8;
    EXPECT_FALSE(passEnd->CanExecute());
    EXPECT_EQ(Data()._heart, 5);
}

// With a gift to give the step runs, opens the gift popup through the runtime and keeps the flow
// waiting until the showing is over; it never runs twice at once, nor for a disposed runtime.
TEST_F(UtilityStepsTest, WelcomeBackRunsWhenTheRuntimeCanPresentAndWaitsForIt) {
    auto* config = platform::ScriptableObject::CreateInstance<WelcomeBackConfigSO>();
    const WelcomeBackConfigSO defaults = WelcomeBackConfigSO::Defaults();
    config->longGifts = defaults.longGifts;
    // The override is global and would reach later tests, so the guard below takes it back.
    WelcomeBackConfigSO::SetOverride(config);
    // Templates outlive the engine: only those this test adds are taken out again.
    struct Restore {
        std::vector<std::string> added;
        // A destructor also runs when an ASSERT leaves the test early. The guard is declared
        // outside the inner block, so the runtime there is gone before the config override and the
        // templates are removed.
        ~Restore() {
            WelcomeBackConfigSO::SetOverride(nullptr);
            for (const std::string& key : added) platform::Templates::Unregister(key);
        }
    } restore;
    // Must come before RegisterTemplates: afterwards both names would be present and none would be
    // noted for removal.
    for (const char* key : {WelcomeBackShortPopup::TemplateName, WelcomeBackLongPopup::TemplateName})
        if (!platform::Templates::Has(key)) restore.added.push_back(key);
    WelcomeBackPopup::RegisterTemplates();
    WelcomeBackState& state = Data().WelcomeBack();
    // The returning player is written straight into the saved state: a long-tier cycle, last
    // active now, with no gift claimed yet.
    state.version = 1;
    state.lastActiveUtc = WelcomeBackService::Now();
    state.cycleId = "0123456789abcdef0123456789abcdef";
    state.tier = WelcomeBackTier::Long;
    {
        // The step is never given this runtime and finds it by itself, so it can run only while
        // one exists and has not been disposed of.
        WelcomeBackRuntime runtime(host);
        auto* step = Add<WelcomeBackStepSO>();
        EXPECT_TRUE(step->CanExecute());
        StartFlow();
        ASSERT_TRUE(engine->RunUntil([&] { return Showing<WelcomeBackLongPopup>() != nullptr; }, 30));
        // A few more frames with the popup open, so that a flow which opened it without waiting
        // would have ended by the next check.
        engine->RunFrames(3);
        EXPECT_TRUE(manager->IsRunningFlow()) << "the flow waits for the showing";
        EXPECT_FALSE(step->CanExecute()) << "not twice at once";

        // Claiming the first gift raises claimedSteps from 0 to 1 and lets the showing finish,
        // which in turn releases the flow.
        Showing<WelcomeBackLongPopup>()->Claim(1);
        EXPECT_TRUE(FlowEnds(120));
        EXPECT_EQ(state.claimedSteps, 1);
        EXPECT_FALSE(step->CanExecute()) << "the next gift is tomorrow's";

        // Makes the first gift due again. The step can run on the next line, so the refusal after
        // Dispose comes from the runtime and not from the gifts.
        state.claimedSteps = 0;
        EXPECT_TRUE(step->CanExecute());
        runtime.Dispose();
        EXPECT_FALSE(step->CanExecute());
    }
}

}  // namespace
