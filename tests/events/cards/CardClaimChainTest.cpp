// The claim chain played through as the home screen drives it: each closing popup raises
// EventCheckClaimReward and the listener asks for the next step. The steps are recorded, so a
// test reads the order the player sees: the waiting packs, the stamp card's step, each completed
// set, the collection, then the chain's end.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CardsFixture.h"
#include "events/cards/CardConfig.h"
#include "events/cards/stamp_card/StampCardFlowSupport.h"
#include "events/cards/stamp_card/StampCardManager.h"
#include "events/cards/stamp_card/ui/StampCardPopup.h"
#include "events/cards/stamp_card/ui/StampCardPopupFlow.h"
#include "events/cards/ui/CardAlbumRewardPopup.h"
#include "events/cards/ui/CardCompleteRewardPopup.h"
#include "events/cards/ui/CardRewardPopup.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Templates.h"
#include "platform/ui/RectTransform.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitButton.h"

namespace cards_test {
namespace {

bool Shown(const platform::Ref<KitButton>& button) {
    return button && button->gameObject().activeInHierarchy();
}

class CardClaimChainTest : public CardsFixture {
  public:
    // The home screen's answer to a closing popup.
    void Next() { Config().CheckClaimReward(); }

  protected:
    void SetUp() override {
        CardsFixture::SetUp();
        ASSERT_NE(CardConfig::Config(), nullptr);
        platform::GameObject::CreateWith<platform::RectTransform>("Popups")->AddComponent<FrameManager>();
        CardRewardPopup::RegisterTemplate();
        CardAlbumRewardPopup::RegisterTemplate();
        CardCompleteRewardPopup::RegisterTemplate();
        engine->Tick();
        Config().EventCheckClaimReward.Add(this, &CardClaimChainTest::Next);
    }
    void TearDown() override {
        Config().EventCheckClaimReward.Remove(this, &CardClaimChainTest::Next);
        Config().ActionCompleteClaim.Clear();
        CardConfigSO::EndClaimRewardChain();
        StampCardPopupFlow::ClearQueue();
        CardsFixture::TearDown();
    }

    void Start() {
        Config().ActionCompleteClaim.Add(this, &CardClaimChainTest::End);
        Config().CheckClaimReward();
    }
    void End() {
        ++ends;
        steps.push_back("end");
    }

    // Answers whatever chain popup shows, as a player does, and records it; false when none
    // showed or it did not close in time.
    bool AnswerOne() {
        FrameManager* frames = FrameManager::Instance();
        if (auto* pack = frames->CheckShowingFrame<CardRewardPopup>()) {
            if (!engine->RunUntil([&] { return Shown(pack->buttonOpen); }, 600)) return false;
            pack->buttonOpen->OnClicked.Invoke();
            steps.push_back(std::string("pack ") + CardPackTypeName(pack->QueuedType()));
            if (Shown(pack->buttonSkip)) pack->buttonSkip->OnClicked.Invoke();
            const int opening = pack->Openings();
            pack->buttonClose->OnClicked.Invoke();
            // The chain's next pack comes in the same popup.
            return engine->RunUntil(
                [&] { return !pack->gameObject().activeSelf() || pack->Openings() != opening; }, 1200);
        }
        if (auto* set = frames->CheckShowingFrame<CardAlbumRewardPopup>()) {
            if (!engine->RunUntil([&] { return set->IsPresentationDone(); }, 900)) return false;
            CardAlbumData* shown = set->AlbumData();
            steps.push_back("set " + shown->guid);
            set->OnClickClose();
            return engine->RunUntil(
                [&] { return !set->gameObject().activeSelf() || set->AlbumData() != shown; }, 600);
        }
        if (auto* all = frames->CheckShowingFrame<CardCompleteRewardPopup>()) {
            if (!engine->RunUntil([&] { return all->IsLaidOut(); }, 60)) return false;
            all->OnClickContinue1();
            if (!engine->RunUntil([&] { return Shown(all->btnContinue2); }, 600)) return false;
            steps.push_back(all->IsNormalProcess() ? "collection normal" : "collection grand");
            all->OnClickContinue2();
            return engine->RunUntil([&] { return !all->gameObject().activeSelf(); }, 600);
        }
        return false;
    }
    void AnswerAll(int bound = 12) {
        for (int i = 0; i < bound && AnswerOne(); ++i) engine->Tick();
    }
    int Waiting(CardPackType type) { return Config().GetPackCardData(type)->GetQuantityCardPackWaitOpen(); }

    std::vector<std::string> steps;
    int ends = 0;
};

TEST_F(CardClaimChainTest, PacksThenEachSetThenTheCollectionOneStepPerClose) {
    // Every card owned already: the packs draw duplicates, and both sets and the collection
    // become claimable.
    OwnAll();
    CardConfig::AddRewardCardPackWaitOpen(CardPackType::Bronze, 2, "test");
    CardConfig::AddRewardCardPackWaitOpen(CardPackType::Silver, 1, "test");
    const int coins = Game().Coin();
    Start();
    AnswerAll();
    // The normal collection reward holds a Bronze pack: the chain opens it before it ends.
    EXPECT_EQ(steps, (std::vector<std::string>{"pack Bronze", "pack Bronze", "pack Silver", "set s1",
                                               "set s2", "collection normal", "pack Bronze", "end"}));
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(Waiting(CardPackType::Bronze) + Waiting(CardPackType::Silver), 0);
    // The normal reward claimed starts the grand round: the sets begin again.
    EXPECT_TRUE(Album().IsClaimNormalReward());
    EXPECT_FALSE(Album().cardAlbums[0].IsClaimed());
    // Set 1's 100 coins and the collection's 1000 (set 2 gives a booster).
    EXPECT_EQ(Game().Coin(), coins + 100 + 1000);
    // Nothing left: the continuation ran once and was emptied, and the chain is idle.
    EXPECT_TRUE(Config().ActionCompleteClaim.Empty());
    EXPECT_FALSE(CardConfigSO::IsClaimRewardChainRunning());
}

TEST_F(CardClaimChainTest, ACallWhileAStepShowsIsIgnoredAndOneBetweenStepsProceeds) {
    OwnAll();
    Start();
    auto* set = FrameManager::Instance()->CheckShowingFrame<CardAlbumRewardPopup>();
    ASSERT_NE(set, nullptr);
    ASSERT_TRUE(CardConfigSO::IsClaimRewardChainRunning());
    CardAlbumData* first = set->AlbumData();
    Config().CheckClaimReward();
    EXPECT_EQ(set->AlbumData(), first) << "a second call while the popup shows claims nothing more";
    EXPECT_FALSE(Album().cardAlbums[1].IsClaimed());

    // Between steps (the running flag set, no chain popup up) the next call goes on.
    Config().EventCheckClaimReward.Remove(this, &CardClaimChainTest::Next);
    set->OnClickClose();
    ASSERT_TRUE(engine->RunUntil([&] { return !set->gameObject().activeSelf(); }, 600));
    EXPECT_FALSE(CardConfigSO::IsClaimRewardChainRunning());
    Config().CheckClaimReward();
    EXPECT_TRUE(Album().cardAlbums[1].IsClaimed());
    Config().EventCheckClaimReward.Add(this, &CardClaimChainTest::Next);
}

// The stamp card's step, on a live card in an open window (15 August 2026) with a pack
// presentation queued. Without the popup's template the presentation shows nothing.
class CardClaimChainStampTest : public CardClaimChainTest {
  protected:
    void SetUp() override {
        CardClaimChainTest::SetUp();
        // Another suite of this binary may have left the popup's template registered.
        platform::Templates::Unregister(StampCardPopup::TemplateName);
        SetRemote("ca_stampcard", true);
        SetNow("2026-08-15T10:00:00Z");
        manager = stamp_card_test::StartManager(*engine, resources.path());
        stamp_card_test::Earn(*manager, CardPackType::Amethyst);
        ASSERT_TRUE(StampCardPopupFlow::CanPresentInClaimRewardChain());
    }
    void TearDown() override {
        CardClaimChainTest::TearDown();
        platform::Templates::Unregister(StampCardPopup::TemplateName);
    }
    StampCardManager* manager = nullptr;
};

TEST_F(CardClaimChainStampTest, AStampStepThatPresentsNothingIsSkippedUntilTheChainEnds) {
    OwnAll();
    Start();
    // The step reported nothing shown: the chain went straight on to the first set.
    EXPECT_TRUE(CardConfigSO::IsStampStepSkippedUntilChainEnds());
    EXPECT_TRUE(StampCardPopupFlow::HasQueuedPresentation()) << "nothing shown, nothing consumed";
    AnswerAll();
    EXPECT_EQ(steps,
              (std::vector<std::string>{"set s1", "set s2", "collection normal", "pack Bronze", "end"}));
    EXPECT_FALSE(CardConfigSO::IsStampStepSkippedUntilChainEnds()) << "the chain's end clears the skip";
}

TEST_F(CardClaimChainStampTest, AStampStepThatShowsHoldsTheChainUntilItsPopupCloses) {
    StampCardPopup::RegisterTemplate();
    Start();
    StampCardPopup* popup = FrameManager::Instance()->CheckShowingFrame<StampCardPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(CardConfigSO::IsClaimRewardChainRunning()) << "the stamp popup shows: the chain is busy";
    Config().CheckClaimReward();
    EXPECT_EQ(FrameManager::Instance()->CheckShowingFrame<StampCardPopup>(), popup);
    EXPECT_TRUE(steps.empty());
    // Its close asks for the next step; with nothing more on offer the chain ends.
    popup->OnCloseClicked();
    ASSERT_TRUE(engine->RunUntil([&] { return !steps.empty(); }, 60));
    EXPECT_EQ(steps, (std::vector<std::string>{"end"}));
    EXPECT_FALSE(StampCardPopupFlow::HasQueuedPresentation());
}

TEST_F(CardClaimChainTest, AHomeTabPresentationWaitsWhileAChainPopupShows) {
    int shown = 0;
    StampCardPopupFlow::QueueOnHomeTab([&] { ++shown; });
    CardConfig::AddRewardCardPackWaitOpen(CardPackType::Bronze, 1, "test");
    Start();
    EXPECT_FALSE(StampCardPopupFlow::TryShowQueuedOnHomeTab());
    AnswerAll();
    EXPECT_TRUE(StampCardPopupFlow::TryShowQueuedOnHomeTab());
    EXPECT_EQ(shown, 1);
}

TEST_F(CardClaimChainTest, WithoutAStampCardTheStepIsNeverOffered) {
    EXPECT_FALSE(StampCardPopupFlow::CanPresentInClaimRewardChain());
    bool reported = false, presented = true;
    FrameManager::Instance()->StartCoroutine(
        StampCardPopupFlow::ShowQueuedPresentationInClaimRewardChain([&](bool shown) {
            reported = true;
            presented = shown;
        }));
    EXPECT_TRUE(reported);
    EXPECT_FALSE(presented);
    Start();
    EXPECT_EQ(steps, (std::vector<std::string>{"end"}));
}

TEST_F(CardClaimChainTest, ALegacyPlayersPacksOpenSilentlyAndTheContinuationStays) {
    SetAlbumStart("2026-07-01T10:00:00");
    Game().SetIsClaimFreeStartSeason(true);
    ASSERT_TRUE(Config().HasLegacySeasonStartTime());
    CardConfig::AddRewardCardPackWaitOpen(CardPackType::Bronze, 2, "test");
    CardConfig::AddRewardCardPackWaitOpen(CardPackType::Silver, 1, "test");
    std::vector<int32_t> got;
    struct Counter {
        std::vector<int32_t>* got;
        void On(int32_t n) { got->push_back(n); }
    } counter{&got};
    Config().EventGetCard.Add(&counter, &Counter::On);
    Start();
    Config().EventGetCard.Remove(&counter, &Counter::On);

    EXPECT_EQ(FrameManager::Instance()->CheckShowingFrame<CardRewardPopup>(), nullptr)
        << "nothing is presented";
    EXPECT_EQ(Waiting(CardPackType::Bronze) + Waiting(CardPackType::Silver), 0);
    // Two Bronze packs of 2 cards and a Silver of 4, announced once as a batch.
    EXPECT_EQ(got, (std::vector<int32_t>{8}));
    EXPECT_EQ(steps, (std::vector<std::string>{"end"}));
    EXPECT_FALSE(Config().ActionCompleteClaim.Empty()) << "a silent end keeps the callers' continuations";
}

TEST_F(CardClaimChainTest, OutOfTheSeasonTheChainEndsAndKeepsTheContinuation) {
    CardConfig::AddRewardCardPackWaitOpen(CardPackType::Bronze, 1, "test");
    SetNow("2027-02-10T10:00:00Z");
    Start();
    EXPECT_EQ(steps, (std::vector<std::string>{"end"}));
    EXPECT_EQ(Waiting(CardPackType::Bronze), 1);
    EXPECT_FALSE(Config().ActionCompleteClaim.Empty());
}

TEST_F(CardClaimChainTest, TheLevelScreensVariantOpensAPackWithoutTheChainsFlags) {
    int continued = 0;
    Config().CheckClaimCardPackReward([&] { ++continued; });
    EXPECT_EQ(continued, 1) << "nothing waits: the level screen goes on at once";

    CardConfig::AddRewardCardPackWaitOpen(CardPackType::Bronze, 1, "test");
    Config().CheckClaimCardPackReward([&] { ++continued; });
    EXPECT_EQ(continued, 1) << "the screen's close takes over";
    EXPECT_NE(FrameManager::Instance()->CheckShowingFrame<CardRewardPopup>(), nullptr);
    EXPECT_FALSE(CardConfigSO::IsClaimRewardChainRunning()) << "it sets none of the chain's flags";
}

}  // namespace
}  // namespace cards_test
