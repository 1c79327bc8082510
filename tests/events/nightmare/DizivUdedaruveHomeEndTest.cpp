// The nightmare event's home end flow: the per-visit gates, the waits for the final data with the
// tests for having left home, the final board's Claim, and the reward popups that claim before
// they grant, so an interrupted flow never pays twice.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DizivUdedaruveServiceFixture.h"
#include "ads/MediationManager.h"
#include "events/nightmare/DizivUdedaruveHomeStarter.h"
#include "events/nightmare/DizivUdedaruveRewardConfig.h"
#include "events/nightmare/ui/NightmareLeaderboardPopupBase.h"
#include "framework/bases/SceneChanger.h"
#include "gameplay/TempData.h"
#include "home/flow/HomeFlowManager.h"
#include "home/flow/HomeFlowStepSO.h"
#include "home/screen/HomeFrame.h"
#include "home/widgets/MenuBarManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/engine/Templates.h"
#include "platform/ui/RectTransform.h"
#include "player_data/record/GameData.h"
#include "player_data/record/ResourceEvents.h"
#include "shop/presentation/PurchaseCustomItem.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitTooltipManager.h"
#include "ui_kit/kit/UiTemplate.h"

// The finish popup's Claim as its contract states it: ClaimClicked holds once the popup has hidden
// after a press. The flag is reached directly so the flow is tested without the popup's buttons.
bool NightmareLeaderboardFinishPopup::*ClaimFlag();
// Access checks do not apply to the arguments of an explicit instantiation, so even a non-public
// member of the popup can be passed here as Member.
template <bool NightmareLeaderboardFinishPopup::*Member>
struct ClaimFlagAccess {
    // The friend is defined in the class body, so it exists once the template is instantiated. The
    // declaration above the template is what lets the tests call it: ClaimFlag takes no argument
    // through which the compiler could otherwise find it.
    friend bool NightmareLeaderboardFinishPopup::*ClaimFlag() { return Member; }
};
// This instantiation gives ClaimFlag its body; without it the tests would not link. A second one
// for another bool member would define the same function twice.
template struct ClaimFlagAccess<&NightmareLeaderboardFinishPopup::_claimClicked>;

namespace {

using Starter = DizivUdedaruveHomeStarter;
using Config = DizivUdedaruveRewardConfig;
using T = Reward::Type;

// Owns the routines of the tests. It sits on an object of its own, so stopping or destroying it
// leaves the home screen and the flow manager in place.
class Host : public platform::Behaviour {};
// SetUp registers a template that carries this type, so the cast in Finish succeeds for a popup
// built from the test's template and gives null for any other.
class TestFinishPopup : public NightmareLeaderboardFinishPopup {};
// A home-flow step that runs the end flow, as the event's end step does.
class EndStep : public HomeFlowStepSO {
  public:
    // The step sets no condition of its own, so what the flow meets is RunEnd and the checks
    // RunEnd makes itself.
    bool OnCanExecute() override { return SetResultOk(1); }
    // Awaiting the end flow keeps the step open until the last popup is done, so the home flow
    // still counts as running when card packs are due to be opened.
    platform::Routine OnExecute() override { co_await DizivUdedaruveHomeStarter::RunEnd(); }
};

// Every test starts online, joined and on the second visit, with 350 tokens: milestones 100 and
// 300 are reached, 600 is not. Grants are observed through the earn events, and the scripted board
// service decides the final rank.
class DizivUdedaruveHomeEndTest : public test::DizivUdedaruveServiceFixture {
  protected:
    void SetUp() override {
        DizivUdedaruveServiceFixture::SetUp();
        config = platform::ScriptableObject::CreateInstance<Config>();
        // Milestones 100, 300, 600; rank 1 pays coins, two frames and a picture, rank 2 a card pack
        // with coins, ranks 3 to 50 a broom.
        config->milestones = {{100, {{T::Coins, 100}}}, {300, {{T::Clean, 1}}}, {600, {{T::HeartBonus, 30}}}};
        Config::RankTier first{1, 1, {{T::Coins, 1000}}, {AvatarType::Bear}, {FrameType::Blue, FrameType::Celadon}};
        // Rank 2 pairs a card pack with coins, the mix for which the reward popup leaves out its
        // coin splash. Rank 1 has coins without a pack and so covers the other branch.
        Config::RankTier second{2, 2, {{T::CAGold, 1}, {T::Coins, 50}}, {}, {}};
        Config::RankTier rest{3, 50, {{T::Clean, 2}}, {}, {}};
        config->rankTiers = {first, second, rest};
        // Only Blue has a sprite for the reward popup. Celadon has none, so its item falls back to
        // the frameSprite of the profile configuration, frame_celadon.
        config->rewardPopupFrameSprites = {{FrameType::Blue, "popup_frame_blue"}};
        Config::SetOverride(config);
        // The profile configuration links the numbers in a reward to names: a frame reward of 2 is
        // Blue and one of 3 is Celadon. The unlock checks ask by these names, and 99 has no entry.
        std::filesystem::create_directories(resources.path() / "Configs");
        std::ofstream(resources.path() / "Configs" / "ProfileConfig.json")
            << R"({"listAvatarRewards": [{"name": "Bear", "avatarSprite": "avatar_bear", "avatarType": 2}],
                   "listFrameRewards": [{"name": "Blue", "frameSprite": "frame_blue", "frameType": 2},
                                        {"name": "Celadon", "frameSprite": "frame_celadon", "frameType": 3}]})";

        // Whether each template was there is noted before the fixture registers its own, so
        // TearDown can put back the state it found.
        hadReward = platform::Templates::Has(PurchaseSuccessPopup::TemplateName);
        PurchaseSuccessPopup::RegisterTemplate();
        hadFinish = platform::Templates::Has(NightmareLeaderboardFinishPopup::TemplateName);
        // Any template already under this name is removed first, so that RegisterOnce below puts
        // the test's type there.
        platform::Templates::Unregister(NightmareLeaderboardFinishPopup::TemplateName);
        UiTemplate::RegisterOnce(NightmareLeaderboardFinishPopup::TemplateName, [](platform::GameObject& root) {
            root.AddComponent<TestFinishPopup>();
            root.SetActive(false);
        });

        // The starter finds the home screen and the flow manager by itself; nothing is passed to
        // RunEnd. Switching the home object off ends a waiting flow, and the visit number and the
        // show limit are read from the manager.
        home = platform::GameObject::CreateWith<platform::RectTransform>("Home")->AddComponent<HomeFrame>();
        flow = platform::GameObject::Create("HomeFlow")->AddComponent<HomeFlowManager>();
        host = platform::GameObject::Create("Host")->AddComponent<Host>();
        ResourceEvents::OnResource.Add(onResource);
        Starter::RegisterSceneChange();
        Online(true);
        Joined(true, 350);
        // The home screen has shown (its entry counted a visit); this is the second visit.
        engine->RunSeconds(1.0);
        flow->HomeVisitCount = 2;
    }
    void TearDown() override {
        // The delegate captures this fixture, so it has to leave the static event before the
        // fixture is destroyed, or the next grant would call into a dead object.
        ResourceEvents::OnResource.Remove(onResource);
        // The sequence ends with a Remove, so no listener of the starter outlives the test even
        // though RegisterSceneChange has just added one.
        SceneChanger::OnChangeSceneRequested.Remove(&Starter::OnChangeSceneRequested);
        Starter::RegisterSceneChange();
        SceneChanger::OnChangeSceneRequested.Remove(&Starter::OnChangeSceneRequested);
        // These statics outlive a test. An advertisement case that stops midway leaves its flag
        // set, and a flow whose splash never reported may leave the coin bar on hold.
        MediationManager::IsShowingAds = false;
        TempData::IsPauseUpdateCoinBar = false;
        KitTooltipManager::ResetForTests();
        Config::SetOverride(nullptr);
        // The test's template goes first, then the regular ones return if the finish popup had one
        // before. In the other order the Unregister would take away the restored template.
        platform::Templates::Unregister(NightmareLeaderboardFinishPopup::TemplateName);
        if (hadFinish) NightmareLeaderboardPopup::RegisterTemplates();
        if (!hadReward) platform::Templates::Unregister(PurchaseSuccessPopup::TemplateName);
        DizivUdedaruveServiceFixture::TearDown();
    }

    // The final result of the board service: the reward rank and the player's total.
    void FinalRank(int32_t rank, int32_t tokens) {
        DizivUdedaruveLbResult result;
        result.FinalRank = rank;
        result.TotalTokens = tokens;
        DizivUdedaruveLeaderboardEntry player;
        player.Rank = rank;
        player.Tokens = tokens;
        player.IsPlayer = true;
        result.Entries = std::vector<DizivUdedaruveLeaderboardEntry>{player};
        // The answer is scripted before the flow asks for it, which lets the final board appear
        // within the two frames the tests run. A test that starts a second flow scripts the answer
        // again.
        lb.Script("GetResult", result);
    }
    // This is the automatic start. A tap goes through RunEndFromClick, which differs in showing a
    // tooltip when the server does not answer.
    platform::RoutineHandle StartEnd() { return host->StartCoroutine(Starter::RunEnd()); }

    FrameManager& Frames() { return *FrameManager::Instance(); }
    TestFinishPopup* Finish() { return dynamic_cast<TestFinishPopup*>(Frames().CheckShowingFrame<NightmareLeaderboardFinishPopup>()); }
    PurchaseSuccessPopup* RewardPopup() { return Frames().CheckShowingFrame<PurchaseSuccessPopup>(); }
    // The flag is set before the hide because the flow looks at it once the popup has gone. The
    // two frames let the flow resume and open the reward popup. A failed ASSERT leaves only this
    // helper, and the calling test carries on.
    void CloseFinish(bool claim) {
        TestFinishPopup* finish = Finish();
        ASSERT_NE(finish, nullptr);
        if (claim) finish->*ClaimFlag() = true;
        finish->Hide(nullptr, true);
        engine->RunFrames(2);
    }
    // Closes the reward popup; with splash, its coin splash then ends as well.
    void CloseReward(bool splash) {
        PurchaseSuccessPopup* popup = RewardPopup();
        ASSERT_NE(popup, nullptr);
        // The callback is copied while the popup still shows, so it can be called after the hide,
        // which is the order in play: the popup closes, then its coins land.
        std::function<void()> onSplash = popup->ActionOnFinishSplash();
        popup->Hide(nullptr, true);
        // With splash false the callback is dropped, and a flow that expects a splash goes on only
        // when its 8 seconds have passed.
        if (splash && onSplash) onSplash();
        engine->RunFrames(2);
    }
    std::vector<std::string> Grants() const { return grants; }

    Config* config = nullptr;
    HomeFrame* home = nullptr;
    HomeFlowManager* flow = nullptr;
    Host* host = nullptr;
    bool hadReward = false, hadFinish = false;
    std::vector<std::string> grants;
    // Spending is left out. A grant reads as name, amount and placement, for example "coin 100
    // @nightmare_milestone_reward_1_350": the first milestone, counted from 1, with 350 tokens in
    // total. For a rank reward the first number is the rank.
    platform::Delegate<const ResourceEvent&> onResource{[this](const ResourceEvent& e) {
        if (e.earn) grants.push_back(e.name + " " + std::to_string(e.amount) + " @" + e.placement);
    }};
};

// ---- per-visit gates ----

TEST_F(DizivUdedaruveHomeEndTest, VisitGatesFollowTheVisitNumber) {
    flow->HomeVisitCount = 1;
    EXPECT_TRUE(Starter::IsAutoEndBlockedThisVisit()) << "the first visit after start-up never ends by itself";
    EXPECT_FALSE(Starter::CanAutoRunEnd());
    flow->HomeVisitCount = 2;
    EXPECT_TRUE(Starter::CanAutoRunEnd());

    // The mark holds the visit it was made in, here 2. Once the count is 3 it no longer matches,
    // so there is nothing to reset.
    Starter::NotifyPlayPressed();
    EXPECT_TRUE(Starter::IsEndDeferredThisVisit());
    EXPECT_FALSE(Starter::CanAutoRunEnd());
    flow->HomeVisitCount = 3;
    EXPECT_FALSE(Starter::IsEndDeferredThisVisit()) << "a new visit clears the mark without a reset";
    EXPECT_TRUE(Starter::CanAutoRunEnd());

    flow->IsShowLimitReached = true;
    EXPECT_FALSE(Starter::CanAutoRunEnd());
    flow->IsShowLimitReached = false;

    // Registered twice, listened once; a request defers the visit and refuses an end flow.
    Starter::RegisterSceneChange();
    // SetUp has registered the listener already, so this count shows that the second registration
    // added nothing.
    EXPECT_EQ(SceneChanger::OnChangeSceneRequested.Count(), 1u);
    SceneChanger::OnChangeSceneRequested.Invoke("Gameplay");
    EXPECT_TRUE(Starter::IsChangingScene());
    EXPECT_TRUE(Starter::IsEndDeferredThisVisit());
    StartEnd();
    engine->RunFrames(2);
    EXPECT_FALSE(Starter::IsRunningEnd());
    // No request reached the board service, so the flow was refused at its start and not dropped
    // during the wait.
    EXPECT_EQ(lb.Count("GetResult"), 0);
    flow->HomeVisitCount = 4;
    EXPECT_FALSE(Starter::IsChangingScene());
}

TEST_F(DizivUdedaruveHomeEndTest, TheRunningMarkGoesWhenTheFlowIsStoppedOrItsHostDestroyed) {
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "host destroyed" : "routine stopped");
        Host* runner = platform::GameObject::Create("Runner")->AddComponent<Host>();
        platform::RoutineHandle handle = runner->StartCoroutine(Starter::RunEnd());
        engine->RunFrames(1);
        ASSERT_TRUE(Starter::IsRunningEnd());
        // A second flow in the same visit is refused: still one request for the final rank.
        host->StartCoroutine(Starter::RunEnd());
        engine->RunFrames(1);
        // The counter runs on across both passes: one request after the first, two after the
        // second. A refused flow that still asked would make it 2 and 4.
        EXPECT_EQ(lb.Count("GetResult"), destroy ? 2 : 1);
        if (destroy)
            platform::Object::DestroyImmediate(&runner->gameObject());
        else
            runner->StopCoroutine(handle);
        // No frame runs between the stop and this check, so the mark has to go as the routine
        // itself is torn down. A mark cleared by a later step of the flow would still be set here
        // and would block every further end flow.
        EXPECT_FALSE(Starter::IsRunningEnd());
    }
}

// ---- waiting for the final data ----

TEST_F(DizivUdedaruveHomeEndTest, LeavingHomeDuringAWaitEndsTheFlowAndDefersTheVisit) {
    MenuBarManager* bar = platform::GameObject::Create("MenuBar")->AddComponent<MenuBarManager>();
    struct Case {
        const char* name;
        // The first three cases need no undo, since what they leave behind is tied to the visit
        // number and the next pass raises that. The others change the screen or a flag and must
        // put it back, or the next flow would end before its own case acts.
        std::function<void()> leave, undo;
    } cases[] = {
        {"play pressed", [] { Starter::NotifyPlayPressed(); }, nullptr},
        {"another visit", [this] { ++flow->HomeVisitCount; }, nullptr},
        {"scene change", [] { SceneChanger::OnChangeSceneRequested.Invoke("Gameplay"); }, nullptr},
        {"no home screen", [this] { home->gameObject().SetActive(false); },
         [this] { home->gameObject().SetActive(true); }},
        {"another tab", [bar] { bar->Focus(MenuBarOption::Shop, false); },
         [bar] { bar->Focus(MenuBarOption::Home, false); }},
        {"another popup", [this] { Frames().Push<PurchaseSuccessPopup>(); },
         [this] { RewardPopup()->Hide(nullptr, true); }},
        {"an advertisement", [] { MediationManager::IsShowingAds = true; }, [] { MediationManager::IsShowingAds = false; }},
    };
    // The Home tab is selected before the first flow starts, so that moving to the shop tab is a
    // real change.
    bar->Focus(MenuBarOption::Home, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before has deferred its visit, and a new visit number lifts that.
        ++flow->HomeVisitCount;
        const std::string before = Stored();
        StartEnd();
        // One frame brings the flow into its wait. No result is scripted, so the request stays
        // open until AnswerAll.
        engine->RunFrames(1);
        ASSERT_TRUE(Starter::IsRunningEnd());
        c.leave();
        engine->RunFrames(1);
        EXPECT_FALSE(Starter::IsRunningEnd());
        // In the case of another visit the count has already gone up when the flow notices, so the
        // visit deferred is the new one, not the one the flow started in.
        EXPECT_TRUE(Starter::IsEndDeferredThisVisit());
        // The open request is answered with a server error after the flow has gone. Such a late
        // answer must neither mark a server failure nor touch the stored event.
        lb.AnswerAll(Fail(DizivUdedaruveLbError::Server));
        engine->RunFrames(1);
        EXPECT_EQ(Finish(), nullptr);
        EXPECT_FALSE(Starter::EndFailedOnServer()) << "leaving home is not a server failure";
        EXPECT_EQ(Stored(), before);
        if (c.undo) c.undo();
    }
}

TEST_F(DizivUdedaruveHomeEndTest, TheFinalRankWaitsFiveSecondsAndATapThenShowsTheNoInternetTooltip) {
    host->StartCoroutine(Starter::RunEndFromClick());
    engine->RunFrames(1);
    // The limit is 5 seconds: at 4.9 the flow still waits, and 0.2 later, at 5.1, it has given up.
    Elapse(4.9);
    EXPECT_TRUE(Starter::IsRunningEnd());
    Elapse(0.2);
    engine->RunFrames(1);
    EXPECT_FALSE(Starter::IsRunningEnd());
    EXPECT_TRUE(Starter::EndFailedOnServer());
    EXPECT_FALSE(Starter::IsEndDeferredThisVisit()) << "a server failure leaves the watcher free to retry";
    ASSERT_EQ(KitTooltipManager::Shown().size(), 1u);
    // A late answer finds the flow gone and changes nothing.
    lb.AnswerAll(Ok());
    engine->RunFrames(2);
    EXPECT_EQ(Finish(), nullptr);

    // Offline, the failure is at once; started automatically, nothing is shown.
    Online(false);
    StartEnd();
    engine->RunFrames(2);
    EXPECT_TRUE(Starter::EndFailedOnServer());
    // The count is still the 1 left by the tap, so the automatic flow added no tooltip.
    EXPECT_EQ(KitTooltipManager::Shown().size(), 1u);
}

// ---- the final board and the rewards ----

TEST_F(DizivUdedaruveHomeEndTest, ClosingTheFinalBoardWithoutClaimGrantsAndStoresNothing) {
    // Rank 1 with 350 tokens would pay a rank reward and two milestones, so an empty grant list
    // means they were held back and not that nothing was due.
    FinalRank(1, 350);
    StartEnd();
    engine->RunFrames(2);
    const std::string before = Stored();
    CloseFinish(false);
    EXPECT_EQ(RewardPopup(), nullptr);
    EXPECT_TRUE(Grants().empty());
    EXPECT_EQ(Stored(), before);
    // The event keeps waiting for its end flow, so the board can be shown again and the reward is
    // not lost.
    EXPECT_TRUE(DizivUdedaruveService::IsWaitingForEndFlow());
    EXPECT_FALSE(Starter::IsRunningEnd());
}

TEST_F(DizivUdedaruveHomeEndTest, ClaimShowsTheRankThenTheMilestonePopupAndCompletesTheEvent) {
    FinalRank(1, 350);
    StartEnd();
    engine->RunFrames(2);
    CloseFinish(true);

    PurchaseSuccessPopup* rank = RewardPopup();
    ASSERT_NE(rank, nullptr);
    // The index tells the two popups apart, as both are PurchaseSuccessPopup: DizivUdedaruveTop is
    // the rank's, DizivUdedaruve the milestones'.
    EXPECT_EQ(rank->Index(), BigRewardType::DizivUdedaruveTop);
    EXPECT_TRUE(rank->UseOrderedRows());
    EXPECT_TRUE(rank->OverrideCoin()) << "coins without a card pack run the splash";
    EXPECT_TRUE(Grants().empty()) << "nothing is granted while the popup shows";
    // The rank is the title's argument; the profile rewards show in the extra row, frames first.
    EXPECT_NE(rank->ShownTitle().find("#1"), std::string::npos) << rank->ShownTitle();
    // Empty and inactive entries of the list are passed over. Rank 1 gives two frames and one
    // picture, so three remain.
    int customItems = 0;
    for (const auto& item : rank->CustomItemList())
        if (item && item->gameObject().activeSelf()) ++customItems;
    EXPECT_EQ(customItems, 3);
    CloseReward(false);
    EXPECT_TRUE(TempData::IsPauseUpdateCoinBar) << "the coin bar holds until the splash lands";
    // The grant runs as the popup hides. Coins and both frames report an earn event, while the
    // picture of this tier adds no line.
    EXPECT_EQ(Grants(), (std::vector<std::string>{"coin 1000 @nightmare_ranking_reward_1_350",
                                                  "frame 1 @nightmare_ranking_reward_1_350",
                                                  "frame 1 @nightmare_ranking_reward_1_350"}));
    EXPECT_TRUE(GameData::Instance()->IsFrameUnlock("Blue"));
    EXPECT_TRUE(GameData::Instance()->IsFrameUnlock("Celadon"));
    EXPECT_EQ(RewardPopup(), nullptr) << "the flow waits for the coin splash";

    // The splash never reports: the flow goes on 8 seconds later.
    Elapse(7.9);
    EXPECT_EQ(RewardPopup(), nullptr);
    Elapse(0.2);
    engine->RunFrames(1);
    PurchaseSuccessPopup* milestones = RewardPopup();
    ASSERT_NE(milestones, nullptr);
    EXPECT_EQ(milestones->Index(), BigRewardType::DizivUdedaruve);
    EXPECT_FALSE(milestones->UseOrderedRows());
    // With 350 tokens the milestones at 100 and 300 count and their rewards come in rising order;
    // the 30 of the milestone at 600 stays out.
    EXPECT_EQ(milestones->Rewards(), (std::vector<Reward>{{T::Coins, 100}, {T::Clean, 1}}));
    EXPECT_EQ(Grants().size(), 3u) << "the rank's grant ran once, at the hide";
    grants.clear();
    CloseReward(true);
    EXPECT_EQ(Grants(), (std::vector<std::string>{"coin 100 @nightmare_milestone_reward_1_350",
                                                  "1 1 @nightmare_milestone_reward_2_350"}))
        << "boosters report by number";
    EXPECT_FALSE(DizivUdedaruveService::IsWaitingForEndFlow());
    EXPECT_TRUE(StoredHas("\"finishedPopupShown\":true"));
    EXPECT_FALSE(Starter::IsRunningEnd());
}

TEST_F(DizivUdedaruveHomeEndTest, AFlowInterruptedAfterTheRankRewardNeverPaysItAgain) {
    FinalRank(1, 350);
    platform::RoutineHandle first = StartEnd();
    engine->RunFrames(2);
    CloseFinish(true);
    // Ending the splash spares the 8 second wait, so the milestone popup is up when the helper
    // returns.
    CloseReward(true);
    ASSERT_EQ(Grants().size(), 3u);
    ASSERT_NE(RewardPopup(), nullptr);
    // The application goes away while the milestone popup shows: no hide, no grant.
    host->StopCoroutine(first);
    Frames().TurnOffAllFrames();
    // The rank reward has a claimed mark of its own, apart from the completion of the event. That
    // is why the event can still wait for its end flow while the rank part is already settled.
    EXPECT_TRUE(DizivUdedaruveService::IsEndRankRewardClaimed());
    EXPECT_TRUE(DizivUdedaruveService::IsWaitingForEndFlow());

    grants.clear();
    FinalRank(1, 350);
    StartEnd();
    engine->RunFrames(2);
    CloseFinish(true);
    PurchaseSuccessPopup* popup = RewardPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Index(), BigRewardType::DizivUdedaruve) << "no second rank popup";
    CloseReward(true);
    // The two grants are the milestones' 100 coins and one Clean, which the interrupted flow never
    // paid.
    EXPECT_EQ(Grants().size(), 2u);
    EXPECT_FALSE(DizivUdedaruveService::IsWaitingForEndFlow());
}

TEST_F(DizivUdedaruveHomeEndTest, ARewardPopupThatVanishesStillGrantsAndCardPacksStayUnopened) {
    // Joining again with 50 tokens puts the player below the first milestone at 100, so the rank
    // reward is the only one due.
    Joined(true, 50);
    FinalRank(2, 50);
    StartEnd();
    engine->RunFrames(2);
    CloseFinish(true);
    PurchaseSuccessPopup* popup = RewardPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->IsCardPackClaimDeferred());
    EXPECT_FALSE(popup->OverrideCoin()) << "a card pack takes the coin splash's place";
    // Put away without its hide callback: no splash and no hide, the grant comes after 8 s.
    Frames().TurnOffAllFrames();
    engine->RunFrames(1);
    Elapse(7.9);
    EXPECT_TRUE(Grants().empty());
    Elapse(0.2);
    engine->RunFrames(1);
    // The card pack goes to the card album, which reports it itself.
    EXPECT_EQ(Grants(), (std::vector<std::string>{"coin 50 @nightmare_ranking_reward_2_50"}));
    // No splash runs beside a card pack, so nothing would ever release the coin bar if the flow
    // put it on hold.
    EXPECT_FALSE(TempData::IsPauseUpdateCoinBar);
    EXPECT_FALSE(DizivUdedaruveService::IsWaitingForEndFlow()) << "no milestone reached: the event completes";
}

TEST_F(DizivUdedaruveHomeEndTest, CardPacksWaitForTheRunningHomeFlowToEnd) {
    // The profile holds the end step alone, so the home flow runs for as long as the end flow
    // does.
    auto* profile = platform::ScriptableObject::CreateInstance<HomeFlowProfile>();
    auto* step = platform::ScriptableObject::CreateInstance<EndStep>();
    step->stepName = "end";
    profile->steps.emplace_back(step);
    flow->flowProfile = profile;
    Joined(true, 50);
    FinalRank(2, 50);
    host->StartCoroutine(flow->StartFlow(HomeFlowTrigger::GameToHome));
    ASSERT_TRUE(engine->RunUntil([&] { return Finish() != nullptr; }, 10));
    CloseFinish(true);
    CloseReward(false);
    ASSERT_TRUE(engine->RunUntil([&] { return !DizivUdedaruveService::IsWaitingForEndFlow(); }, 10));
    // A delegate made from the same function compares equal to the one the starter subscribed,
    // which is how Contains finds it.
    const platform::Delegate<> open(&Starter::OpenDeferredCardPacks);
    EXPECT_TRUE(flow->IsRunningFlow() && flow->OnFlowCompleted.Contains(open))
        << "the packs are opened once the flow that ran the end has ended";
    ASSERT_TRUE(engine->RunUntil([&] { return !flow->IsRunningFlow(); }, 10));
    EXPECT_FALSE(flow->OnFlowCompleted.Contains(open)) << "opened once, then unsubscribed";
}

TEST_F(DizivUdedaruveHomeEndTest, MilestonesAreGrantedInTheGivenOrderAtTheirOwnIndex) {
    // Results keep the order of the list, while the placement uses the milestone's own position:
    // 100 comes second here but reports as 1. The 600 is paid to a player with 350 tokens, so
    // callers must pass only thresholds that were reached.
    const std::vector<int32_t> thresholds{600, 100, 250};
    const std::vector<Reward> granted = Starter::GrantMilestoneRewards(&thresholds);
    EXPECT_EQ(Grants(), (std::vector<std::string>{"coin 100 @nightmare_milestone_reward_1_350"}))
        << "hearts send no earn event; an unknown threshold grants nothing";
    EXPECT_EQ(granted, (std::vector<Reward>{{T::HeartBonus, 30}, {T::Coins, 100}}));
    EXPECT_TRUE(Starter::GrantMilestoneRewards(nullptr).empty());
    EXPECT_EQ(Starter::GetMilestoneRewardsPreview(&thresholds), granted);

    // The board's milestone bar: granted, then shown without a coin splash of the flow's own.
    grants.clear();
    Starter::GrantAndShowMilestoneRewards({});
    EXPECT_EQ(RewardPopup(), nullptr);
    Starter::GrantAndShowMilestoneRewards({300, 100});
    // These grants are there while the popup still shows. The end flow works the other way round
    // and grants at the hide.
    EXPECT_EQ(Grants(), (std::vector<std::string>{"1 1 @nightmare_milestone_reward_2_350",
                                                  "coin 100 @nightmare_milestone_reward_1_350"}));
    PurchaseSuccessPopup* popup = RewardPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Index(), BigRewardType::DizivUdedaruve);
    EXPECT_FALSE(popup->OverrideCoin());
    EXPECT_EQ(popup->Rewards(), (std::vector<Reward>{{T::Clean, 1}, {T::Coins, 100}}));
}

TEST_F(DizivUdedaruveHomeEndTest, ProfileItemsListFramesBeforePictures) {
    // The coins are no profile item, and frame 99 has no entry in the configuration, so both drop
    // out. Two frames and the picture remain, the frames moved ahead although the picture comes
    // first in the list.
    const std::vector<Reward> rewards{{T::Avatar, 2}, {T::Coins, 5}, {T::Frame, 2}, {T::Frame, 3}, {T::Frame, 99}};
    std::vector<std::string> shown;
    for (const CustomItemInfo& item : Starter::BuildProfileRewardItems(rewards))
        shown.push_back(item.sprite + " " + item.text + " " + std::to_string(static_cast<int>(item.iconMaxSize)));
    EXPECT_EQ(shown, (std::vector<std::string>{"popup_frame_blue Frame 230", "frame_celadon Frame 230",
                                               "avatar_bear Avatar 230"}));
}

}  // namespace
