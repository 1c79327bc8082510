// The Christmas endless offer switched on: its session, the stage claims and snowflake milestones,
// the mini-game's session tests, and the endless popup's ladder, free claim and snowflake bar.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player_data/record/MiniGameData1.h"
#include "shop/offers/christmas/ChristmasIapEndlessConfig.h"
#include "shop/offers/christmas/ChristmasIapEndlessItem.h"
#include "shop/offers/christmas/ChristmasIapEndlessPopup.h"
#include "shop/offers/christmas/ChristmasIapService.h"
#include "shop/offers/seasonal/SwitchedOfferFixture.h"
#include "platform/services/store/ProductButton.h"
#include "platform/services/store/StoreService.h"
#include "ui_kit/kit/KitButton.h"

namespace {

using S = ChristmasIapService;
using P = ChristmasIapEndlessPopup;
using platform::TimeSpan;

// Five stages: free (5 snowflakes; 50 coins, 2 hammers and 30 minutes of box time), IAP, free,
// IAP, free. Milestones of 10 (100 coins) and 20 (3 pickaxes, as an Event reward, then 7 coins).
constexpr const char* EndlessConfig =
    R"({"stages":[)"
    R"({"id":1,"tokenBonus":5,"itemType":0,"iapProductId":"","rewardInfo":[{"chestType":0,"rewards":)"
    R"([{"type":0,"amount":50},{"type":3,"amount":2},{"type":9,"amount":30}]}]},)"
    R"({"id":2,"tokenBonus":25,"itemType":1,"iapProductId":"puzzle.tanglory.mirthwind.christmas_endless_0002","rewardInfo":[]},)"
    R"({"id":3,"tokenBonus":5,"itemType":0,"iapProductId":"","rewardInfo":[{"chestType":0,"rewards":[{"type":0,"amount":1}]}]},)"
    R"({"id":4,"tokenBonus":5,"itemType":1,"iapProductId":"puzzle.tanglory.mirthwind.christmas_endless_0004","rewardInfo":[]},)"
    R"({"id":5,"tokenBonus":5,"itemType":0,"iapProductId":"","rewardInfo":[{"chestType":0,"rewards":[{"type":0,"amount":1}]}]}],)"
    R"("snowflakes":[)"
    R"({"id":1,"tokenRequire":10,"rewardInfo1":{"chestType":0,"rewards":[{"type":0,"amount":100}]}},)"
    R"({"id":2,"tokenRequire":20,"rewardInfo1":{"chestType":0,"rewards":[{"type":6,"amount":3},{"type":0,"amount":7}]}}]})";

class ChristmasEndlessTest : public test::SwitchedOfferTest {
  protected:
    std::vector<std::pair<std::string, std::string>> Configs() const override {
        return {{"ChristmasIapEndlessConfig", EndlessConfig}};
    }
    void SetUp() override {
        test::SwitchedOfferTest::SetUp();
        S::OverrideEndlessSwitchForTests(true);
        S::OverrideMinigameSwitchForTests(true);
        MiniGameData1::SetInstance(MiniGameData1::CreateGameData());
        P::RegisterTemplate();
        // Local 10:00 on 10 March; the endless and mini-game cycles end on 20 March.
        for (const char* id : {EventIds::ChristmasIapEndless, EventIds::ChristmasMinigame})
            Window(id, DateTime(2026, 3, 1, 0, 0, 0), DateTime(2026, 3, 20, 0, 0, 0));
        platform::Services::EmbeddedAnalytics().ClearRecords();
    }
    void TearDown() override {
        S::OverrideEndlessSwitchForTests(std::nullopt);
        S::OverrideMinigameSwitchForTests(std::nullopt);
        MiniGameData1::SetInstance(nullptr);
        test::SwitchedOfferTest::TearDown();
    }
    std::shared_ptr<ChristmasIapEndlessPayload> AtStage(int32_t stage, int32_t token) {
        auto payload = S::InitIapEndlessPayload();
        payload->currentStage = stage;
        payload->token = token;
        S::SaveIapEndlessPayload(payload);
        return payload;
    }
    std::vector<std::string> Named(const std::string& prefix) {
        std::vector<std::string> names;
        for (const auto& e : platform::Services::EmbeddedAnalytics().Events())
            if (e.name.rfind(prefix, 0) == 0) names.push_back(e.name);
        return names;
    }
    P* Open() {
        P* popup = FrameManager::Instance()->Push<P>();
        EXPECT_NE(popup, nullptr);
        return popup;
    }
    int32_t Pickaxes() { return MiniGameData1::Instance()->Pickaxes(); }
};

// ---------------------------------------------------------------- the endless session

TEST_F(ChristmasEndlessTest, ASessionStartsFromTheJoinedCycleAndItsLoginTestIsStrict) {
    const int32_t before = S::EndlessCount();
    const auto payload = S::InitIapEndlessPayload();
    ASSERT_NE(payload, nullptr);
    EXPECT_TRUE(payload->isInitialized && payload->startedSession && !payload->endedSession);
    EXPECT_EQ(payload->endEventUnixTime, DateTime(2026, 3, 20, 0, 0, 0).ToUnixTimeSeconds());
    EXPECT_EQ(S::EndlessCount(), before + 1);
    EXPECT_TRUE(S::CanOpenChristmasIapEndless(payload.get()));

    const int64_t now = TimedOffer::NowUnix();
    EXPECT_FALSE(payload->IsValidLoginTime(now)) << "the same second counts as a clock set back";
    EXPECT_TRUE(payload->IsValidLoginTime(now + 1));

    // Without a joined cycle no session starts (it would count as ended at once).
    cycles->snapshots.erase(EventIds::ChristmasIapEndless);
    EXPECT_EQ(S::InitIapEndlessPayload(), nullptr);
    EXPECT_EQ(S::EndlessCount(), before + 1);
}

TEST_F(ChristmasEndlessTest, ClaimsAddTheStageBonusAndPayEveryCrossedMilestoneOnceInOrder) {
    struct Case {
        int32_t stage;        // claimed position
        int32_t tokenBefore;
        int32_t tokenAfter;
        int32_t coinsGained;  // milestone coins only
        int32_t pickaxesGained;
        int32_t progress, target;
    };
    const std::vector<Case> cases = {
        {0, 0, 5, 0, 0, 5, 10},       // below the first milestone
        {0, 5, 10, 100, 0, 0, 20},    // reaches 10 exactly: paid, and counts as reached
        {1, 4, 29, 100, 0, 19, 20},   // 4 -> 29 crosses only the first
        {1, 5, 30, 107, 3, 0, 0},     // 5 -> 30 crosses both, in one claim
        {4, 30, 35, 0, 0, 0, 0},      // past the last milestone: nothing more
    };
    for (const Case& c : cases) {
        AtStage(c.stage, c.tokenBefore);
        const int32_t coins = Data().Coin();
        const int32_t pickaxes = Pickaxes();
        platform::Services::EmbeddedAnalytics().ClearRecords();
        S::ClaimEndlessPresentsStage();
        const auto stored = S::FindIapEndlessPayload();
        EXPECT_EQ(stored->currentStage, c.stage + 1) << c.tokenBefore;
        EXPECT_EQ(stored->token, c.tokenAfter) << c.tokenBefore;
        EXPECT_EQ(Data().Coin() - coins, c.coinsGained) << c.tokenBefore;
        EXPECT_EQ(Pickaxes() - pickaxes, c.pickaxesGained) << c.tokenBefore;
        EXPECT_EQ(S::GetChristmasIapEndlessSnowflakesProgress(), c.progress) << c.tokenBefore;
        EXPECT_EQ(S::GetChristmasIapEndlessSnowflakesTarget(), c.target) << c.tokenBefore;
        EXPECT_EQ(Named("christmas_iap_endless_presents_"),
                  std::vector<std::string>{"christmas_iap_endless_presents_" + std::to_string(c.stage + 1)});
    }
    // After the last milestone the walk names the last one.
    ASSERT_NE(S::GetCurrentSnowflakeStage(), nullptr);
    EXPECT_EQ(S::GetCurrentSnowflakeStage()->id, 2);
}

TEST_F(ChristmasEndlessTest, AClaimPastTheLastStageIsRefusedAndStageLookupsStayInRange) {
    AtStage(5, 35);
    S::ClaimEndlessPresentsStage();
    EXPECT_EQ(S::FindIapEndlessPayload()->currentStage, 5);
    EXPECT_EQ(S::FindIapEndlessPayload()->token, 35);
    EXPECT_TRUE(Named("christmas_iap_endless_presents_").empty());
    EXPECT_EQ(S::GetCurrentIapEndlessStage(0), nullptr);

    AtStage(3, 0);
    ASSERT_NE(S::GetCurrentIapEndlessStage(1), nullptr);
    EXPECT_EQ(S::GetCurrentIapEndlessStage(1)->id, 5);
    EXPECT_EQ(S::GetCurrentIapEndlessStage(2), nullptr);
    EXPECT_EQ(S::GetCurrentIapEndlessStage(-4), nullptr);
}

// ---------------------------------------------------------------- the mini-game

TEST_F(ChristmasEndlessTest, TheMiniGameSessionItsFirstTimeAndItsBoard) {
    const int32_t count = S::MinigameCount();
    ASSERT_LT(count, 1) << "a fresh device";
    const auto payload = S::InitMinigamePayload();
    ASSERT_NE(payload, nullptr);
    EXPECT_TRUE(payload->isNewFirstStage && payload->startedSession && !payload->finishSession);
    EXPECT_EQ(S::FindMinigamePayload(), payload.get());
    EXPECT_TRUE(S::CanShowChristmasMinigame());
    EXPECT_TRUE(S::IsFirstTimeChristmasMinigame()) << "counter 1 after the first start";
    S::DoneFristTimeChristmasMiniGame();
    EXPECT_FALSE(S::IsFirstTimeChristmasMinigame()) << "counter 2 after the tutorial";

    MiniGameData1::Instance()->GrandPickaxes(5);
    S::SetUpChristmasMinigameData();
    EXPECT_EQ(Pickaxes(), 3) << "the board starts with 3 pickaxes";

    payload->finishSession = true;
    EXPECT_FALSE(S::CanShowChristmasMinigame());
}

TEST_F(ChristmasEndlessTest, TheMiniGameIconAtTheEndShowsOnlyWhilePickaxesRemain) {
    const auto payload = S::InitMinigamePayload();
    ASSERT_NE(payload, nullptr);
    payload->startedMinigame = true;
    At(DateTime(2026, 3, 19, 16, 59, 58, platform::DateTimeKind::Utc));  // 2 s before the local end
    MiniGameData1::Instance()->ResetPickaxes();
    EXPECT_FALSE(S::IsShowIconChristmasMinigameHome());
    MiniGameData1::Instance()->GrandPickaxes(1);
    EXPECT_TRUE(S::IsShowIconChristmasMinigameHome());
    EXPECT_TRUE(S::CheckEndStageMiniGame()) << "the raised login reaches the 3-second margin";

    payload->startedMinigame = false;  // a board never opened: the icon follows finishSession
    MiniGameData1::Instance()->ResetPickaxes();
    EXPECT_TRUE(S::IsShowIconChristmasMinigameHome());
    payload->endedSession = true;
    EXPECT_FALSE(S::IsShowIconChristmasMinigameHome());
}

// ---------------------------------------------------------------- the popup

TEST_F(ChristmasEndlessTest, ThePopupNearTheEndShowsTheLastThreeStagesWithTheNextUnlockedAndAFullBar) {
    AtStage(3, 30);  // stage count - 2, every milestone reached
    P* popup = Open();
    EXPECT_EQ(popup->snowflakeProgressFill->fillAmount(), 1.f) << "nothing left to fill: full, no division by 0";
    ASSERT_EQ(popup->Items().size(), 3u);
    std::vector<int32_t> ids, unlocked;
    for (const auto* card : popup->Items()) {
        ids.push_back(card->Stage().id);
        unlocked.push_back(card->IsUnlocked());
    }
    EXPECT_EQ(ids, (std::vector<int32_t>{3, 4, 5}));
    EXPECT_EQ(unlocked, (std::vector<int32_t>{0, 1, 0}));
    EXPECT_TRUE(popup->Items()[0]->IsClaimed());
    // The IAP card offers only its own product's button.
    ASSERT_NE(popup->Items()[1]->ShownButton(), nullptr);
    EXPECT_EQ(popup->Items()[1]->ShownButton(), popup->Items()[1]->iapClaimButtons[1]->GetComponent<KitButton>());
}

TEST_F(ChristmasEndlessTest, AFreeStageGrantsEveryRewardItShowsAndTheLadderShifts) {
    AtStage(0, 0);
    P* popup = Open();
    ChristmasIapEndlessItem* first = popup->Items()[0];
    const int32_t coins = Data().Coin();
    const int32_t hammers = Data().GetCount(BoosterType::Clean);
    first->freeClaimButton->OnClicked.Invoke();
    EXPECT_EQ(S::FindIapEndlessPayload()->currentStage, 1);
    EXPECT_EQ(Data().Coin() - coins, 50);
    EXPECT_EQ(Data().GetCount(BoosterType::Clean) - hammers, 2);
    EXPECT_EQ(Data()._addBoxRemainSecondsUnixTime, 30 * 60) << "the box time it shows is granted too";
    EXPECT_TRUE(popup->IsBlocked());

    // A second click on the claimed card claims nothing.
    first->freeClaimButton->OnClicked.Invoke();
    EXPECT_EQ(S::FindIapEndlessPayload()->currentStage, 1);

    ASSERT_TRUE(engine->RunUntil([&] { return !popup->IsBlocked(); }, 600));
    std::vector<int32_t> ids;
    for (const auto* card : popup->Items()) ids.push_back(card->Stage().id);
    EXPECT_EQ(ids, (std::vector<int32_t>{2, 3, 4})) << "the claimed card came back two stages ahead";
    EXPECT_EQ(popup->ShownProgress(), 5);
    EXPECT_EQ(popup->ShownTarget(), 10);
    engine->RunSeconds(1.2);
    EXPECT_TRUE(popup->Items()[0]->IsUnlocked());
}

TEST_F(ChristmasEndlessTest, ABoughtStageWaitsForThePurchasePresentationBeforeTheLadderMoves) {
    AtStage(1, 5);  // the IAP stage 2 is next, in slot 0
    P* popup = Open();
    ChristmasIapEndlessItem* card = popup->Items()[0];
    ASSERT_EQ(card->Stage().id, 2);
    platform::ProductButton* store = card->iapClaimButtons[0].Get();
    ASSERT_EQ(store->productId, card->Stage().iapProductId);
    EXPECT_TRUE(store->purchaseOnClick) << "the unlocked card sells its product";
    EXPECT_FALSE(popup->Items()[1]->IsUnlocked());

    PurchaseSuccessPopup* presentation = FrameManager::Instance()->Push<PurchaseSuccessPopup>();
    ASSERT_NE(presentation, nullptr);
    platform::StoreProduct other;
    other.definition.id = "puzzle.tanglory.mirthwind.christmas_endless_0004";
    store->onPurchaseComplete.Invoke(other);
    EXPECT_EQ(S::FindIapEndlessPayload()->currentStage, 1) << "another product claims nothing";

    platform::StoreProduct bought;
    bought.definition.id = card->Stage().iapProductId;
    store->onPurchaseComplete.Invoke(bought);
    EXPECT_EQ(S::FindIapEndlessPayload()->currentStage, 2);
    EXPECT_EQ(S::FindIapEndlessPayload()->token, 30);
    EXPECT_EQ(popup->canvasGroup->alpha(), 0.f);
    engine->RunSeconds(5);
    EXPECT_EQ(popup->canvasGroup->alpha(), 0.f) << "held while the success popup shows";
    EXPECT_FALSE(popup->IsBlocked());

    presentation->Hide(nullptr, true);
    ASSERT_TRUE(engine->RunUntil([&] { return popup->canvasGroup->alpha() == 1.f && popup->IsBlocked(); }, 600));
    ASSERT_TRUE(engine->RunUntil([&] { return !popup->IsBlocked(); }, 600));
    EXPECT_EQ(popup->Items()[0]->Stage().id, 3);
    EXPECT_EQ(popup->ShownProgress(), 0) << "30 snowflakes: every milestone reached";
}

TEST_F(ChristmasEndlessTest, TheBarIsFullOnceNoMilestoneIsLeftAndTheLastClaimHidesTheText) {
    AtStage(4, 25);  // the last stage pays 5: 30 completes the last milestone
    P* popup = Open();
    popup->Items()[2]->freeClaimButton->OnClicked.Invoke();
    ASSERT_TRUE(engine->RunUntil([&] { return !popup->IsBlocked(); }, 600));
    EXPECT_EQ(popup->snowflakeProgressFill->fillAmount(), 1.f);
    EXPECT_FALSE(popup->snowflakeProgressText->gameObject().activeSelf());
    EXPECT_EQ(S::GetChristmasIapEndlessSnowflakesTarget(), 0);

}

TEST_F(ChristmasEndlessTest, ClicksAfterTheCycleEndOrOnALockedCardOnlyExplainAndCloseWaitsForThePresentation) {
    AtStage(0, 0);
    P* popup = Open();
    popup->Items()[1]->iapClaimButtons[0]->GetComponent<KitButton>()->OnClicked.Invoke();  // the locked IAP card
    ASSERT_EQ(KitTooltipManager::Shown().size(), 1u);
    engine->RunSeconds(1.1);  // past the tooltips' one-second gate

    cycles->snapshots.erase(EventIds::ChristmasIapEndless);
    popup->Items()[0]->freeClaimButton->OnClicked.Invoke();
    EXPECT_EQ(KitTooltipManager::Shown().size(), 2u);
    EXPECT_EQ(S::FindIapEndlessPayload()->currentStage, 0) << "a click after the end never claims";

    popup->canvasGroup->SetAlpha(0.f);
    popup->btnClose->OnClicked.Invoke();
    EXPECT_TRUE(popup->gameObject().activeSelf()) << "the purchase presentation keeps it open";
    popup->canvasGroup->SetAlpha(1.f);
    popup->btnClose->OnClicked.Invoke();
    ASSERT_TRUE(engine->RunUntil([&] { return !popup->gameObject().activeSelf(); }, 120));
}

}  // namespace
