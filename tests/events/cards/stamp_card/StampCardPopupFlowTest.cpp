// The stamp card's popup flow and its two home-flow steps, on the real manager in an open cycle of
// the old season (window w3, 15 to 18 August 2026) and the real popups: one presentation at a
// time, the wait for reward popups in front, the Home tab's and the claim chain's conditions, the
// home icon's road, and the pending-reward step's one claim per run.
#include "events/cards/stamp_card/ui/StampCardPopupFlow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "events/cards/CardsFixture.h"
#include "events/cards/stamp_card/StampCardFlowSupport.h"
#include "events/cards/CardConfig.h"
#include "events/cards/CardPackEarnedEvent.h"
#include "events/cards/CardRewardHandlers.h"
#include "events/cards/stamp_card/StampCardManager.h"
#include "events/cards/stamp_card/StampCardRewardedPackFlow.h"
#include "events/cards/stamp_card/StampCardStepSO.h"
#include "events/cards/stamp_card/ui/StampCardPopup.h"
#include "events/cards/ui/CardRewardPopup.h"
#include "home/flow/HomeFlowManager.h"
#include "home/flow/HomeFlowSteps.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Application.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/engine/Templates.h"
#include "platform/ui/RectTransform.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "ui_kit/frames/FrameManager.h"

namespace {

using Reason = StampCardPresentationReason;

class Host : public platform::Behaviour {};

class StampCardPopupFlowTest : public cards_test::CardsFixture {
  protected:
    void SetUp() override {
        CardsFixture::SetUp();
        // The small album with a Gold pack too: the Tier1 milestone grants one.
        std::string album = cards_test::SmallAlbum;
        const std::string ruby = R"({"type": 7, "quantity": 6})";
        album.replace(album.find(ruby), ruby.size(), ruby + R"(, {"type": 8, "quantity": 6})");
        WriteConfig(album);
        SetRemote("ca_stampcard", true);
        SetNow("2026-08-15T10:00:00Z");
        frames = platform::GameObject::CreateWith<platform::RectTransform>("Popups")->AddComponent<FrameManager>();
        StampCardPopup::RegisterTemplate();
        CardRewardPopup::RegisterTemplate();
        PurchaseSuccessPopup::RegisterTemplate();
        host = platform::GameObject::Create("Host")->AddComponent<Host>();
        manager = stamp_card_test::StartManager(*engine, resources.path());
        ASSERT_TRUE(manager->IsCurrentCycleAvailable());
        // The steps as boot registers them, with the pack-opening screen they open packs in.
        RegisterStampCardHomeFlowSteps();
        // Card-pack rewards become waiting packs through the card collection's handlers.
        RegisterCardRewardHandlers();
    }
    void TearDown() override {
        UnregisterCardRewardHandlers();
        UnregisterStampCardHomeFlowSteps();
        HomeFlowSteps::Unregister(StampCardStepSO::StepName);
        HomeFlowSteps::Unregister(StampCardPendingRewardStepSO::StepName);
        StampCardPopupFlow::ClearQueue();
        StampCardPopupFlow::ClearRewardSourceFrames();
        CardsFixture::TearDown();
        // The popups' builders are process-wide: a later case that goes without one finds none.
        for (const char* name : {StampCardPopup::TemplateName, PurchaseSuccessPopup::TemplateName})
            platform::Templates::Unregister(name);
        EXPECT_FALSE(StampCardPopupFlow::IsShowing()) << "every presentation ends with its engine";
    }

    void Earn(CardPackType type, int32_t amount = 1) { stamp_card_test::Earn(*manager, type, amount); }
    StampCardPopup* ShownPopup() { return frames->CheckShowingFrame<StampCardPopup>(); }
    // The player closes the popup; its hide ends the presentation's wait a frame later.
    void ClosePopup() {
        StampCardPopup* popup = ShownPopup();
        ASSERT_NE(popup, nullptr);
        popup->OnCloseClicked();
        engine->RunFrames(3);
    }
    void StartQueued() {
        host->StartCoroutine(StampCardPopupFlow::ShowQueuedPresentationInClaimRewardChain(
            [this](bool shown) { reported.push_back(shown); }));
    }

    FrameManager* frames = nullptr;
    Host* host = nullptr;
    StampCardManager* manager = nullptr;
    std::vector<bool> reported;
};

TEST_F(StampCardPopupFlowTest, TwoPresentationsAtOnceShowOneAndTheSecondReportsNothingShown) {
    Earn(CardPackType::Amethyst);
    ASSERT_TRUE(StampCardPopupFlow::HasQueuedPresentation());
    StartQueued();
    StartQueued();
    engine->RunFrames(2);
    StampCardPopup* popup = ShownPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(StampCardPopupFlow::IsShowing());
    EXPECT_EQ(popup->Reason(), Reason::QualifyingPack);
    ASSERT_TRUE(popup->Snapshot());
    EXPECT_EQ(popup->Snapshot()->NewlyEarnedStampCount, 1) << "the stamp earned is animated";
    EXPECT_TRUE(reported.empty()) << "the second waits while the first holds the popup";

    ClosePopup();
    EXPECT_EQ(reported, (std::vector<bool>{true, false})) << "the second found the queue empty";
    EXPECT_EQ(ShownPopup(), nullptr);
    EXPECT_FALSE(StampCardPopupFlow::IsShowing());
}

TEST_F(StampCardPopupFlowTest, APresentationWaitsForTheRewardPopupsInFront) {
    // A pack-opening screen, then a purchase-success popup, each in front when the request comes.
    Earn(CardPackType::Amethyst);
    CardRewardPopup* opening = frames->Push<CardRewardPopup>(
        [](CardRewardPopup* shown) { shown->Init(CardPackType::Bronze, nullptr, false); });
    ASSERT_NE(opening, nullptr);
    StartQueued();
    engine->RunFrames(3);
    EXPECT_EQ(ShownPopup(), nullptr) << "the pack screen is in front";
    EXPECT_TRUE(StampCardPopupFlow::IsShowing()) << "the request holds its turn while it waits";

    PurchaseSuccessPopup* success = frames->Push<PurchaseSuccessPopup>();
    ASSERT_NE(success, nullptr);
    opening->Hide(nullptr, /*instant=*/true);
    engine->RunFrames(3);
    EXPECT_EQ(ShownPopup(), nullptr) << "the success popup is in front";

    success->Hide(nullptr, /*instant=*/true);
    engine->RunFrames(3);
    ASSERT_NE(ShownPopup(), nullptr);
    ClosePopup();
    EXPECT_EQ(reported, (std::vector<bool>{true}));
}

TEST_F(StampCardPopupFlowTest, AClaimInThePopupIsPresentedOnceThePopupHasClosed) {
    Earn(CardPackType::Amethyst, 3);
    StartQueued();
    engine->RunFrames(2);
    StampCardPopup* popup = ShownPopup();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->Snapshot() && popup->Snapshot()->IsComplete());
    engine->RunSeconds(3);  // the three new stamps are stamped
    popup->OnCollectClicked();
    ASSERT_TRUE(popup->ClaimedGrant);
    PurchaseSuccessPopup* success = nullptr;
    ASSERT_TRUE(engine->RunUntil([&] { return (success = frames->CheckShowingFrame<PurchaseSuccessPopup>()); }, 60));
    EXPECT_EQ(ShownPopup(), nullptr) << "after the stamp card's hide";
    EXPECT_EQ(success->Index(), BigRewardType::StampCard);
    EXPECT_FALSE(popup->ClaimedGrant) << "handed to the presentation";
    EXPECT_TRUE(reported.empty()) << "the presentation waits for the rewards to be seen";
    success->Hide(nullptr, /*instant=*/true);
    engine->RunFrames(3);
    EXPECT_EQ(reported, (std::vector<bool>{true}));
}

TEST_F(StampCardPopupFlowTest, TheHomeTabShowsAPackEarnedElsewhereOnlyWhileTheHomeFlowIsIdle) {
    Earn(CardPackType::Ruby);
    HomeFlowManager* flow = platform::GameObject::Create("Flow")->AddComponent<HomeFlowManager>();
    flow->MarkFlowPending();
    EXPECT_FALSE(StampCardPopupFlow::TryShowQueuedOnHomeTab()) << "the home flow is about to run";
    flow->ClearFlowPending();
    EXPECT_TRUE(StampCardPopupFlow::TryShowQueuedOnHomeTab());
    engine->RunFrames(2);
    ASSERT_NE(ShownPopup(), nullptr);
    EXPECT_EQ(ShownPopup()->Reason(), Reason::QualifyingPack);
    EXPECT_FALSE(StampCardPopupFlow::TryShowQueuedOnHomeTab()) << "one presentation at a time";
    ClosePopup();

    // The player's own request from the developer panel is not carried over from another tab.
    platform::Application::SetDevelopmentBuild(true);
    const bool queued = manager->DebugQueuePresentation();
    platform::Application::SetDevelopmentBuild(false);
    ASSERT_TRUE(queued);
    EXPECT_FALSE(StampCardPopupFlow::TryShowQueuedOnHomeTab());
    EXPECT_TRUE(StampCardPopupFlow::HasQueuedPresentation());
}

TEST_F(StampCardPopupFlowTest, AColdLaunchIsNeverShownByTheHomeTab) {
    // The home start's hook queues the cycle's first showing.
    CommonHook::Home::InvokeOnHomeStart(CommonHook::HomeStartPhase::Post);
    ASSERT_EQ(manager->CurrentPresentationReason(), Reason::ColdLaunch);
    EXPECT_FALSE(StampCardPopupFlow::TryShowQueuedOnHomeTab());
    engine->RunFrames(2);
    EXPECT_EQ(ShownPopup(), nullptr);
    EXPECT_TRUE(StampCardPopupFlow::HasQueuedPresentation()) << "left for the home flow's step";
}

TEST_F(StampCardPopupFlowTest, TheClaimChainIsOfferedTheStepOutsideALevelOnly) {
    EXPECT_FALSE(StampCardPopupFlow::CanPresentInClaimRewardChain()) << "nothing queued";
    Earn(CardPackType::Amethyst);
    EXPECT_TRUE(StampCardPopupFlow::CanPresentInClaimRewardChain());

    platform::SceneManager::RegisterScene("Gameplay", [] {});
    platform::SceneManager::LoadScene("Gameplay");
    engine->Tick();
    // The level's scene keeps the manager and the popup manager (both live across scenes).
    ASSERT_EQ(platform::SceneManager::GetActiveScene().name, "Gameplay");
    EXPECT_FALSE(StampCardPopupFlow::CanPresentInClaimRewardChain()) << "never during a level";
}

TEST_F(StampCardPopupFlowTest, TheIconShowsAQueuedPresentationWithItsReasonElseAManualOne) {
    Earn(CardPackType::Amethyst);
    host->StartCoroutine(StampCardPopupFlow::ShowManualPresentation([this] { reported.push_back(true); }));
    engine->RunFrames(2);
    ASSERT_NE(ShownPopup(), nullptr);
    EXPECT_EQ(ShownPopup()->Reason(), Reason::QualifyingPack);
    EXPECT_EQ(ShownPopup()->Snapshot()->NewlyEarnedStampCount, 1);
    ClosePopup();
    EXPECT_FALSE(StampCardPopupFlow::HasQueuedPresentation()) << "the queued one was consumed";

    host->StartCoroutine(StampCardPopupFlow::ShowManualPresentation([this] { reported.push_back(true); }));
    engine->RunFrames(2);
    ASSERT_NE(ShownPopup(), nullptr);
    EXPECT_EQ(ShownPopup()->Reason(), Reason::Manual);
    EXPECT_EQ(ShownPopup()->Snapshot()->NewlyEarnedStampCount, 0);
    EXPECT_EQ(ShownPopup()->Snapshot()->Stamps, 1);
    ClosePopup();
    EXPECT_EQ(reported.size(), 2u);
}

TEST_F(StampCardPopupFlowTest, TheStampStepShowsTheQueuedPresentationAndBypassesTheQuotaForPacksOnly) {
    auto* step = platform::ScriptableObject::CreateInstance<StampCardStepSO>();
    EXPECT_FALSE(step->CanExecute()) << "nothing queued";
    CommonHook::Home::InvokeOnHomeStart(CommonHook::HomeStartPhase::Post);
    ASSERT_TRUE(step->CanExecute());
    EXPECT_FALSE(step->ForceBypassQuotaFlag) << "a cold launch counts against the quota";
    Earn(CardPackType::Amethyst);
    ASSERT_TRUE(step->CanExecute());
    EXPECT_TRUE(step->ForceBypassQuotaFlag);

    host->StartCoroutine(step->Execute());
    engine->RunFrames(2);
    ASSERT_NE(ShownPopup(), nullptr);
    EXPECT_EQ(ShownPopup()->Reason(), Reason::QualifyingPack);
    ClosePopup();
    EXPECT_FALSE(step->CanExecute());
}

// Two ended cycles owe their rewards (w3 and w5 of the old season, each completed and left
// unclaimed; the second on Tier2, which the full first card earned): one run of the step claims
// one, the next run the other.
TEST_F(StampCardPopupFlowTest, ThePendingRewardStepClaimsOneOwedCyclePerRun) {
    auto completeAndEnd = [&](const char* inWindow, const char* afterIt) {
        SetNow(inWindow);
        manager->Reconcile();
        ASSERT_TRUE(manager->IsCurrentCycleAvailable()) << inWindow;
        Earn(CardPackType::Amethyst, manager->GetSnapshot()->MaxStamps);
        SetNow(afterIt);
        manager->Reconcile();
    };
    completeAndEnd("2026-08-15T10:00:00Z", "2026-08-20T10:00:00Z");
    completeAndEnd("2026-08-29T10:00:00Z", "2026-09-03T10:00:00Z");
    ASSERT_TRUE(manager->HasPendingExpiredReward());
    const int32_t coinsBefore = Game().Coin();

    auto* step = platform::ScriptableObject::CreateInstance<StampCardPendingRewardStepSO>();
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        ASSERT_TRUE(step->CanExecute());
        EXPECT_TRUE(step->ForceBypassQuotaFlag);
        auto done = host->StartCoroutine(step->Execute());
        engine->RunFrames(2);
        PurchaseSuccessPopup* success = frames->CheckShowingFrame<PurchaseSuccessPopup>();
        ASSERT_NE(success, nullptr) << "the claim is presented";
        EXPECT_EQ(success->Index(), BigRewardType::StampCard);
        success->Hide(nullptr, /*instant=*/true);
        // The Gold pack of the milestone opens next on the pack screen, with the flow paused.
        for (int i = 0; i < 10 && !frames->CheckShowingFrame<CardRewardPopup>(); ++i) engine->RunFrames(1);
        CardRewardPopup* opening = frames->CheckShowingFrame<CardRewardPopup>();
        ASSERT_NE(opening, nullptr);
        EXPECT_EQ(opening->Type(), CardPackType::Gold);
        Config().GetPackCardData(CardPackType::Gold)->SetQuantityCardPackWaitOpen(-1);
        opening->Hide(nullptr, /*instant=*/true);
        engine->RunFrames(3);
        // The earlier cycle first (Tier1: Coins 500), then the one after it (Tier2: Coins 1000).
        EXPECT_EQ(Game().Coin() - coinsBefore, run == 1 ? 500 : 1500);
    }
    EXPECT_FALSE(step->CanExecute()) << "nothing owed any more";
}

TEST_F(StampCardPopupFlowTest, WithoutAPopupManagerOrManagerNothingShowsAndTheQueueStays) {
    Earn(CardPackType::Amethyst);
    platform::Object::DestroyImmediate(&frames->gameObject());
    StartQueued();
    EXPECT_EQ(reported, (std::vector<bool>{false}));
    EXPECT_TRUE(StampCardPopupFlow::HasQueuedPresentation()) << "not consumed";
    EXPECT_FALSE(StampCardPopupFlow::CanPresentInClaimRewardChain());

    platform::Object::DestroyImmediate(&manager->gameObject());
    EXPECT_FALSE(StampCardPopupFlow::HasQueuedPresentation());
    EXPECT_FALSE(StampCardPopupFlow::TryShowQueuedOnHomeTab());
}

}  // namespace
