// The Christmas endless offer switched on: its session, the stage claims and snowflake milestones,
// the mini-game's session tests, and the endless popup's ladder, free claim and snowflake bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/ParticleSystem.h"
#include "platform/haptics/Vibrator.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shop/offers/christmas/ChristmasHomeEntries.h"
#include "player_data/record/MiniGameData1.h"
#include "shop/offers/christmas/ChristmasIapEndlessConfig.h"
#include "shop/offers/christmas/ChristmasIapEndlessItem.h"
#include "shop/offers/christmas/ChristmasIapEndlessPopup.h"
#include "shop/offers/christmas/ChristmasIapService.h"
#include "shop/offers/christmas/ChristmasIapSteps.h"
#include "shop/offers/seasonal/SwitchedOfferFixture.h"
#include "platform/services/store/ProductButton.h"
#include "platform/services/store/StoreService.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiTemplate.h"
#include "ui_kit/widgets/ResourcesItem.h"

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

// Base fixture for the endless offer: SetUp switches it on and opens its cycle, AtStage stores a
// session at a chosen position, and Open pushes the popup that reads it. Tests then call the
// service or invoke a button's handler, move engine time forward, and read back the stored
// payload, the balances, the played sounds, the vibration records and the cards.
class ChristmasEndlessTest : public test::SwitchedOfferTest {
  protected:
    // The two fixtures further down override this again to swap in another ladder while keeping
    // this SetUp and the helpers, so nothing in SetUp may depend on the five stages above.
    std::vector<std::pair<std::string, std::string>> Configs() const override {
        return {{"ChristmasIapEndlessConfig", EndlessConfig}};
    }
    void SetUp() override {
        test::SwitchedOfferTest::SetUp();
        S::OverrideEndlessSwitchForTests(true);
        S::OverrideMinigameSwitchForTests(true);
        // Each test gets its own mini-game data, so pickaxes granted by one test are not counted
        // in the next.
        MiniGameData1::SetInstance(MiniGameData1::CreateGameData());
        // The sound manager sits on an object that survives scene loads, so the raw pointer kept
        // in settings stays usable while a test opens popups and runs the engine.
        auto* sound = platform::GameObject::Create("Sound");
        platform::Object::DontDestroyOnLoad(sound);
        settings = sound->AddComponent<SettingManager>();
        platform::Vibrator::Device().Clear();
        P::RegisterTemplate();
        // Local 10:00 on 10 March; the endless and mini-game cycles end on 20 March.
        for (const char* id : {EventIds::ChristmasIapEndless, EventIds::ChristmasMinigame})
            Window(id, DateTime(2026, 3, 1, 0, 0, 0), DateTime(2026, 3, 20, 0, 0, 0));
        // Cleared last, so events recorded while the fixture is being set up do not turn up in
        // what Named returns.
        platform::Services::EmbeddedAnalytics().ClearRecords();
    }
    // The switch overrides, the mini-game instance and the vibration records are shared by the
    // whole process, so they are put back before the base fixture goes. Passing nullopt removes an
    // override; passing false would leave the offer forced off for the tests that follow.
    void TearDown() override {
        S::OverrideEndlessSwitchForTests(std::nullopt);
        S::OverrideMinigameSwitchForTests(std::nullopt);
        MiniGameData1::SetInstance(nullptr);
        platform::Vibrator::Device().Clear();
        test::SwitchedOfferTest::TearDown();
    }
    // Stores a fresh session with the given position and snowflakes. The stage is the zero-based
    // position of the next claim, so 0 means the stage with id 1 and 5 means that all five are
    // claimed. InitIapEndlessPayload returns null without a joined cycle and the result is used
    // unchecked, so call this before erasing the cycle snapshot.
    std::shared_ptr<ChristmasIapEndlessPayload> AtStage(int32_t stage, int32_t token) {
        auto payload = S::InitIapEndlessPayload();
        payload->currentStage = stage;
        payload->token = token;
        S::SaveIapEndlessPayload(payload);
        return payload;
    }
    // Searching with rfind from position 0 can match only at the start of the name, which makes
    // this a prefix test. Names come back in recorded order with duplicates kept, so a claim
    // reported twice would show.
    std::vector<std::string> Named(const std::string& prefix) {
        std::vector<std::string> names;
        for (const auto& e : platform::Services::EmbeddedAnalytics().Events())
            if (e.name.rfind(prefix, 0) == 0) names.push_back(e.name);
        return names;
    }
    // A fatal ASSERT needs a function returning void, so a failed push is only recorded here and
    // the null pointer still goes back to the caller.
    P* Open() {
        P* popup = FrameManager::Instance()->Push<P>();
        EXPECT_NE(popup, nullptr);
        return popup;
    }
    int32_t Pickaxes() { return MiniGameData1::Instance()->Pickaxes(); }
    // The offer's own sounds, in the order they played.
    std::vector<EnumAudio> OfferSounds() const {
        // Only these five sounds take part in the order check. The reward flight sound,
        // small_reward, is left out and counted through Played instead, so flights do not disturb
        // the expected sequence.
        const EnumAudio mine[] = {EnumAudio::endless_presents_claim, EnumAudio::endless_presents_get_snowflake,
                                  EnumAudio::endless_presents_unlock_stage, EnumAudio::endless_presents_get_bonus,
                                  EnumAudio::chain_offer_move};
        std::vector<EnumAudio> played;
        for (EnumAudio a : settings->PlayedSounds())
            if (std::find(std::begin(mine), std::end(mine), a) != std::end(mine)) played.push_back(a);
        return played;
    }
    // The count runs from the start of the test, so a check on a single step takes a reading
    // before it and compares the difference.
    int Played(EnumAudio audio) const {
        const auto& sounds = settings->PlayedSounds();
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), audio));
    }
    // Other kinds of vibration record are skipped, so the number is that of pulses and not of
    // everything the device was asked to do.
    static int Pulses() {
        const auto records = platform::Vibrator::Device().Records();
        return static_cast<int>(std::count_if(records.begin(), records.end(),
                                              [](const auto& r) { return r.kind == platform::VibrationKind::Pulse; }));
    }
    // RectOf wants a mutable object; the cast is there only for that, as nothing but the position
    // is read.
    static platform::Vector2 Pos(const platform::GameObject& object) {
        return UiTemplate::RectOf(const_cast<platform::GameObject&>(object))->anchoredPosition();
    }
    // Both conditions are needed: a background that was put away is inactive but keeps alpha 1, so
    // its alpha alone would make it look shown.
    static bool Shown(const platform::Ref<platform::CanvasGroup>& group) {
        return group->gameObject().activeSelf() && group->alpha() == 1.f;
    }

    // Not owned here: the component belongs to the Sound object made in SetUp.
    SettingManager* settings = nullptr;
};

// ---------------------------------------------------------------- the endless session

TEST_F(ChristmasEndlessTest, ASessionStartsFromTheJoinedCycleAndItsLoginTestIsStrict) {
    // The counter is compared with its earlier value, so the check does not depend on where it
    // starts.
    const int32_t before = S::EndlessCount();
    const auto payload = S::InitIapEndlessPayload();
    ASSERT_NE(payload, nullptr);
    EXPECT_TRUE(payload->isInitialized && payload->startedSession && !payload->endedSession);
    EXPECT_EQ(payload->endEventUnixTime, DateTime(2026, 3, 20, 0, 0, 0).ToUnixTimeSeconds());
    EXPECT_EQ(S::EndlessCount(), before + 1);
    EXPECT_TRUE(S::CanOpenChristmasIapEndless(payload.get()));

    // Starting the session stamped this second as the last login, and a valid login must be
    // strictly later: now fails, now + 1 passes. The result depends on the test clock standing
    // still between the two calls.
    const int64_t now = TimedOffer::NowUnix();
    EXPECT_FALSE(payload->IsValidLoginTime(now)) << "the same second counts as a clock set back";
    EXPECT_TRUE(payload->IsValidLoginTime(now + 1));

    // Without a joined cycle no session starts (it would count as ended at once).
    cycles->snapshots.erase(EventIds::ChristmasIapEndless);
    EXPECT_EQ(S::InitIapEndlessPayload(), nullptr);
    // A refused start leaves the counter alone; it still stands at the one session created above.
    EXPECT_EQ(S::EndlessCount(), before + 1);
}

// Runs the service claim alone, without a popup, from five independent starting states. A
// milestone is paid when the total before the claim is under its threshold and the total after it
// has reached or passed it.
TEST_F(ChristmasEndlessTest, ClaimsAddTheStageBonusAndPayEveryCrossedMilestoneOnceInOrder) {
    struct Case {
        int32_t stage;        // claimed position
        int32_t tokenBefore;
        int32_t tokenAfter;
        int32_t coinsGained;  // milestone coins only
        int32_t pickaxesGained;
        // Both are counted inside the current milestone, not from zero. With 29 snowflakes the
        // first 10 are used up, leaving 19 of 20; once the last milestone is reached both are 0.
        int32_t progress, target;
    };
    // Each tokenRequire counts from the milestone before it, so the thresholds are 10 and 10 + 20
    // = 30. That is why 29 pays only the first 100 coins, while 30 pays 100 + 7 coins and 3
    // pickaxes.
    const std::vector<Case> cases = {
        {0, 0, 5, 0, 0, 5, 10},       // below the first milestone
        {0, 5, 10, 100, 0, 0, 20},    // reaches 10 exactly: paid, and counts as reached
        {1, 4, 29, 100, 0, 19, 20},   // 4 -> 29 crosses only the first
        {1, 5, 30, 107, 3, 0, 0},     // 5 -> 30 crosses both, in one claim
        {4, 30, 35, 0, 0, 0, 0},      // past the last milestone: nothing more
    };
    for (const Case& c : cases) {
        // Every row stores its own session, but coins and pickaxes carry over from row to row.
        // That is why the balances are read again here and only the differences are compared.
        AtStage(c.stage, c.tokenBefore);
        const int32_t coins = Data().Coin();
        const int32_t pickaxes = Pickaxes();
        platform::Services::EmbeddedAnalytics().ClearRecords();
        // The service pays milestones only. Stage 1 is worth 50 coins, yet the first row gains 0,
        // because a stage's own rewards are granted by the card that calls this.
        EXPECT_TRUE(S::ClaimEndlessPresentsStage()) << c.tokenBefore;
        const auto stored = S::FindIapEndlessPayload();
        EXPECT_EQ(stored->currentStage, c.stage + 1) << c.tokenBefore;
        EXPECT_EQ(stored->token, c.tokenAfter) << c.tokenBefore;
        EXPECT_EQ(Data().Coin() - coins, c.coinsGained) << c.tokenBefore;
        EXPECT_EQ(Pickaxes() - pickaxes, c.pickaxesGained) << c.tokenBefore;
        EXPECT_EQ(S::GetChristmasIapEndlessSnowflakesProgress(), c.progress) << c.tokenBefore;
        EXPECT_EQ(S::GetChristmasIapEndlessSnowflakesTarget(), c.target) << c.tokenBefore;
        // The event carries the one-based stage number, so position 0 reports 1. Comparing the
        // whole list also shows that a claim crossing two milestones still sends one event.
        EXPECT_EQ(Named("christmas_iap_endless_presents_"),
                  std::vector<std::string>{"christmas_iap_endless_presents_" + std::to_string(c.stage + 1)});
    }
    // After the last milestone the walk names the last one.
    ASSERT_NE(S::GetCurrentSnowflakeStage(), nullptr);
    // This reads what the final row stored, 35 snowflakes against a last threshold of 30, so a row
    // appended to the table changes what is being checked.
    EXPECT_EQ(S::GetCurrentSnowflakeStage()->id, 2);
}

// Position 5 equals the stage count, so there is nothing to claim. The refusal must leave
// position, snowflakes and analytics as they were, and its false result is what keeps the card
// from paying.
TEST_F(ChristmasEndlessTest, AClaimPastTheLastStageIsRefusedAndStageLookupsStayInRange) {
    AtStage(5, 35);
    EXPECT_FALSE(S::ClaimEndlessPresentsStage()) << "the free card pays only a taken claim";
    EXPECT_EQ(S::FindIapEndlessPayload()->currentStage, 5);
    EXPECT_EQ(S::FindIapEndlessPayload()->token, 35);
    EXPECT_TRUE(Named("christmas_iap_endless_presents_").empty());
    EXPECT_EQ(S::GetCurrentIapEndlessStage(0), nullptr);

    AtStage(3, 0);
    // The argument is an offset from the current position. From position 3, +1 reaches index 4,
    // the stage with id 5; +2 gives index 5 and -4 gives index -1, both outside the list, so both
    // return null.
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
    // The lookup hands out the very object that Init returned, not a copy. This is why setting
    // finishSession further down takes effect without a save.
    EXPECT_EQ(S::FindMinigamePayload(), payload.get());
    EXPECT_TRUE(S::CanShowChristmasMinigame());
    EXPECT_TRUE(S::IsFirstTimeChristmasMinigame()) << "counter 1 after the first start";
    S::DoneFristTimeChristmasMiniGame();
    EXPECT_FALSE(S::IsFirstTimeChristmasMinigame()) << "counter 2 after the tutorial";

    // Five are granted first so that the 3 proves something: a setup that added to the balance
    // would give at least 8, and one that skipped players who already have pickaxes would leave 5.
    MiniGameData1::Instance()->GrandPickaxes(5);
    S::SetUpChristmasMinigameData();
    EXPECT_EQ(Pickaxes(), 3) << "the board starts with 3 pickaxes";

    payload->finishSession = true;
    EXPECT_FALSE(S::CanShowChristmasMinigame());
}

TEST_F(ChristmasEndlessTest, TheMiniGameIconAtTheEndShowsOnlyWhilePickaxesRemain) {
    const auto payload = S::InitMinigamePayload();
    ASSERT_NE(payload, nullptr);
    // The pickaxe rule applies only to a board that was started, so the flag is set before the
    // count is varied. The payload is the stored object, and no save is needed.
    payload->startedMinigame = true;
    // Local time here is seven hours ahead of UTC, so the cycle's end at local midnight on 20
    // March is 17:00:00 UTC on the 19th. Two seconds before that lies inside the 3-second end
    // margin checked below.
    At(DateTime(2026, 3, 19, 16, 59, 58, platform::DateTimeKind::Utc));  // 2 s before the local end
    MiniGameData1::Instance()->ResetPickaxes();
    EXPECT_FALSE(S::IsShowIconChristmasMinigameHome());
    MiniGameData1::Instance()->GrandPickaxes(1);
    EXPECT_TRUE(S::IsShowIconChristmasMinigameHome());
    EXPECT_TRUE(S::CheckEndStageMiniGame()) << "the raised login reaches the 3-second margin";

    payload->startedMinigame = false;  // a board never opened: the icon follows finishSession
    MiniGameData1::Instance()->ResetPickaxes();
    EXPECT_TRUE(S::IsShowIconChristmasMinigameHome());
    // endedSession wins over the rest: finishSession is still unset, which showed the icon a line
    // earlier, and now it is hidden.
    payload->endedSession = true;
    EXPECT_FALSE(S::IsShowIconChristmasMinigameHome());
}

// ---------------------------------------------------------------- the popup

TEST_F(ChristmasEndlessTest, ThePopupNearTheEndShowsTheLastThreeStagesWithTheNextUnlockedAndAFullBar) {
    // Position 3 would start the three-card window at stage 4 and leave only two stages. The
    // window is held at the last three instead, so the next card sits in slot 1 and slot 0 shows a
    // stage already claimed. The 30 snowflakes are the 10 + 20 of both milestones.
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
    // A claimed card reports 0 just like a locked one, so this list cannot tell stage 3 from stage
    // 5; IsClaimed is asked separately for that.
    EXPECT_EQ(unlocked, (std::vector<int32_t>{0, 1, 0}));
    EXPECT_TRUE(popup->Items()[0]->IsClaimed());
    // The IAP card offers only its own product's button.
    ASSERT_NE(popup->Items()[1]->ShownButton(), nullptr);
    // A card carries one button per product: index 0 sells stage 2's product and index 1 stage
    // 4's. Reordering the buttons would make a card offer the wrong purchase.
    EXPECT_EQ(popup->Items()[1]->ShownButton(), popup->Items()[1]->iapClaimButtons[1]->GetComponent<KitButton>());
}

TEST_F(ChristmasEndlessTest, AFreeStageGrantsEveryRewardItShowsAndTheLadderShifts) {
    AtStage(0, 0);
    P* popup = Open();
    ChristmasIapEndlessItem* first = popup->Items()[0];
    const int32_t coins = Data().Coin();
    // The config's hammers, type 3, are kept under BoosterType::Clean, so that is the count to
    // watch.
    const int32_t hammers = Data().GetCount(BoosterType::Clean);
    first->freeClaimButton->OnClicked.Invoke();
    EXPECT_EQ(S::FindIapEndlessPayload()->currentStage, 1);
    // Exactly 50: the stage adds 5 snowflakes, short of the first milestone at 10, so no milestone
    // coins are mixed in.
    EXPECT_EQ(Data().Coin() - coins, 50);
    EXPECT_EQ(Data().GetCount(BoosterType::Clean) - hammers, 2);
    // The config gives the box time in minutes and the balance holds seconds, so 30 becomes 1800.
    EXPECT_EQ(Data()._addBoxRemainSecondsUnixTime, 30 * 60) << "the box time it shows is granted too";
    // The claim is stored and paid during the click itself. The blocker covers only the animation
    // after it, so closing the game halfway through the animation does not take the reward back.
    EXPECT_TRUE(popup->IsBlocked());

    // A second click on the claimed card claims nothing.
    first->freeClaimButton->OnClicked.Invoke();
    // The handler is called directly and not through a touch, so the refusal has to come from the
    // claim code and cannot come from something lying over the button.
    EXPECT_EQ(S::FindIapEndlessPayload()->currentStage, 1);

    ASSERT_TRUE(engine->RunUntil([&] { return !popup->IsBlocked(); }, 600));
    std::vector<int32_t> ids;
    for (const auto* card : popup->Items()) ids.push_back(card->Stage().id);
    EXPECT_EQ(ids, (std::vector<int32_t>{2, 3, 4})) << "the claimed card came back two stages ahead";
    EXPECT_EQ(popup->ShownProgress(), 5);
    EXPECT_EQ(popup->ShownTarget(), 10);
    // The blocker lifts before the next card unlocks, so the unlocked state needs this extra time
    // and cannot be checked straight after the wait above.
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

    // The success popup has to be showing before the purchase event is raised, because the endless
    // popup waits only for a presentation that is there.
    PurchaseSuccessPopup* presentation = FrameManager::Instance()->Push<PurchaseSuccessPopup>();
    ASSERT_NE(presentation, nullptr);
    platform::StoreProduct other;
    other.definition.id = "puzzle.tanglory.mirthwind.christmas_endless_0004";
    // This product belongs to stage 4, so it is a real product of the ladder and still not this
    // card's. The handler must compare ids instead of accepting every completed purchase.
    store->onPurchaseComplete.Invoke(other);
    EXPECT_EQ(S::FindIapEndlessPayload()->currentStage, 1) << "another product claims nothing";

    platform::StoreProduct bought;
    bought.definition.id = card->Stage().iapProductId;
    store->onPurchaseComplete.Invoke(bought);
    EXPECT_EQ(S::FindIapEndlessPayload()->currentStage, 2);
    // 5 + 25 = 30, stored as soon as the purchase completes. Only the animation waits for the
    // presentation; the bought stage does not.
    EXPECT_EQ(S::FindIapEndlessPayload()->token, 30);
    EXPECT_EQ(popup->canvasGroup->alpha(), 0.f);
    // Five seconds is longer than the whole claim animation of a free stage, so a popup that
    // waited for a fixed delay instead of the presentation would be visible again by now.
    engine->RunSeconds(5);
    EXPECT_EQ(popup->canvasGroup->alpha(), 0.f) << "held while the success popup shows";
    EXPECT_FALSE(popup->IsBlocked());

    presentation->Hide(nullptr, true);
    // Two waits are needed. While the popup is held it is not blocked, so waiting only for the
    // blocker to be gone would succeed at once, before the ladder had moved.
    ASSERT_TRUE(engine->RunUntil([&] { return popup->canvasGroup->alpha() == 1.f && popup->IsBlocked(); }, 600));
    ASSERT_TRUE(engine->RunUntil([&] { return !popup->IsBlocked(); }, 600));
    EXPECT_EQ(popup->Items()[0]->Stage().id, 3);
    EXPECT_EQ(popup->ShownProgress(), 0) << "30 snowflakes: every milestone reached";
}

TEST_F(ChristmasEndlessTest, AClaimPlaysInOrderAndTheLadderSettlesOneCardLeft) {
    AtStage(0, 0);
    P* popup = Open();
    ChristmasIapEndlessItem* claimed = popup->Items()[0];
    ChristmasIapEndlessItem* second = popup->Items()[1];
    ChristmasIapEndlessItem* third = popup->Items()[2];
    const std::vector<platform::Vector2> slots = {Pos(*popup->itemIapPositions[0]), Pos(*popup->itemIapPositions[1]),
                                                  Pos(*popup->itemIapPositions[2])};
    // The container holds one cell, although the stage lists three rewards. The count of 2 after
    // the click is that cell and its flying copy.
    platform::GameObject& rewards = *claimed->rewardContainer;
    const int smallBefore = Played(EnumAudio::small_reward);
    claimed->freeClaimButton->OnClicked.Invoke();
    // The shown cell stays; a copy of it flies off.
    EXPECT_EQ(rewards.transform().childCount(), 2);
    EXPECT_EQ(Played(EnumAudio::small_reward), smallBefore + 1);

    // The waits add up: 0.4, 1.1, 1.7, 2.6 and 2.95 seconds after the click. Each sample is taken
    // between two steps of the animation, so changing one wait or one animation length moves every
    // later check.
    engine->RunSeconds(0.4);
    EXPECT_FALSE(claimed->tickMark->activeSelf()) << "the tick waits half a second";
    engine->RunSeconds(0.7);  // 1.1 s
    EXPECT_TRUE(claimed->tickMark->activeSelf());
    EXPECT_NEAR(claimed->tickMark->transform().localScale().x, 1.f, 1e-3);
    EXPECT_NEAR(claimed->allButtonsContainer->transform().localScale().x, 0.f, 1e-3);
    EXPECT_TRUE(claimed->tickMarkParticles->isPlaying());

    engine->RunSeconds(0.6);  // 1.7 s: the snowflakes are on their way to the bar
    EXPECT_EQ(rewards.transform().childCount(), 1) << "the flown copy is gone";
    // The icon itself travels, moved under the bar's target for the flight, so its parent tells
    // whether it is still on the way.
    EXPECT_EQ(claimed->snowflakeIcon->parent(), popup->snowflakeIconTarget.Get());
    // The stored total has been 5 since the click; the bar goes on showing 0 until the snowflakes
    // arrive.
    EXPECT_EQ(popup->ShownProgress(), 0);
    engine->RunSeconds(0.9);  // 2.6 s: arrived, the bar took them
    EXPECT_EQ(popup->ShownProgress(), 5);
    // The icon goes back to its own card but stays hidden. The same card is reused for a later
    // stage, and without this return it would come back with no snowflakes to show.
    EXPECT_EQ(claimed->snowflakeIcon->parent(), &claimed->snowflakeDisplayObject->transform());
    EXPECT_FALSE(claimed->snowflakeIcon->gameObject().activeSelf());
    EXPECT_TRUE(popup->IsBlocked());
    engine->RunSeconds(0.35);  // 2.95 s: the other two are moving left
    // Strictly between the two slots proves a movement: a card that had not started, or had jumped
    // straight to its place, would equal one of the ends.
    const float x = Pos(second->gameObject()).x;
    EXPECT_TRUE(x < slots[1].x && x > slots[0].x) << x;

    ASSERT_TRUE(engine->RunUntil([&] { return !popup->IsBlocked(); }, 120));
    // The ladder turns like a ring: the same three card objects stay, the claimed one goes to the
    // back and the others move up a slot. Card pointers therefore stay valid, but a slot holds
    // another card after a claim.
    const std::vector<ChristmasIapEndlessItem*> order = {second, third, claimed};
    ASSERT_EQ(popup->Items(), order);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Pos(popup->Items()[i]->gameObject()), slots[i]) << i;
        // A card keeps its own slot number, which has to be renewed along with the list.
        EXPECT_EQ(popup->Items()[i]->GetIndexInPopup(), static_cast<int32_t>(i));
    }
    EXPECT_EQ(claimed->Stage().id, 4) << "the claimed card came back two stages ahead";
    EXPECT_NEAR(claimed->transform().localScale().x, 1.f, 1e-3);
    EXPECT_TRUE(claimed->snowflakeIcon->gameObject().activeSelf()) << "the recycled card has its snowflakes back";
    // Each card wears the artwork of its new slot, the old one put away opaque.
    EXPECT_TRUE(Shown(second->firstBackground));
    EXPECT_FALSE(second->secondBackground->gameObject().activeSelf());
    EXPECT_EQ(second->secondBackground->alpha(), 1.f);
    EXPECT_TRUE(Shown(third->secondBackground));
    EXPECT_FALSE(third->thirdBackground->gameObject().activeSelf());
    EXPECT_TRUE(Shown(claimed->thirdBackground));
    EXPECT_NEAR(popup->snowflakeProgressFill->fillAmount(), 0.5f, 1e-3);
    EXPECT_EQ(popup->snowflakeProgressText->text(), "5/10");

    engine->RunSeconds(1.2);
    EXPECT_TRUE(second->IsUnlocked());
    EXPECT_FALSE(second->IsLockShown());
    EXPECT_TRUE(second->unlockParticles->isPlaying());
    // The full list also shows what must not play: the bonus sound is missing because 5 snowflakes
    // do not complete the first milestone.
    EXPECT_EQ(OfferSounds(), (std::vector<EnumAudio>{EnumAudio::endless_presents_claim,
                                                     EnumAudio::endless_presents_get_snowflake,
                                                     EnumAudio::chain_offer_move,
                                                     EnumAudio::endless_presents_unlock_stage}));
}

// With stages 3, 4 and 5 on screen there is no further stage to bring in. The cards therefore keep
// order and place, no move sound plays, and the next card unlocks in slot 1 instead of slot 0.
TEST_F(ChristmasEndlessTest, ClaimingTheThirdLastStageUnlocksTheNextCardInPlace) {
    AtStage(2, 0);  // stages 3, 4, 5 on screen, 3 next
    P* popup = Open();
    const std::vector<ChristmasIapEndlessItem*> before = popup->Items();
    popup->Items()[0]->freeClaimButton->OnClicked.Invoke();
    ASSERT_TRUE(engine->RunUntil([&] { return !popup->IsBlocked(); }, 600));
    EXPECT_EQ(popup->Items(), before);
    EXPECT_EQ(popup->Items()[0]->Stage().id, 3);
    EXPECT_FALSE(popup->Items()[1]->IsUnlocked()) << "unlocks half a second after the blocker lifts";
    engine->RunSeconds(1.2);
    EXPECT_TRUE(popup->Items()[1]->IsUnlocked());
    EXPECT_TRUE(popup->Items()[1]->unlockParticles->isPlaying());
    EXPECT_EQ(Played(EnumAudio::chain_offer_move), 0);
    EXPECT_EQ(Pos(popup->Items()[1]->gameObject()), Pos(*popup->itemIapPositions[1]));
}

TEST_F(ChristmasEndlessTest, TheBarComparesNumbersAndOnlyACompletedMilestoneFillsUpBuzzesAndFliesItsReward) {
    // The bar takes a milestone as completed when the new progress is lower than the shown one.
    // Going from 5 to 10 snowflakes drops it from 5 to 0, which counts; going from 4 to 29 passes
    // a threshold but raises it from 4 to 19, so the fill simply moves.
    const struct {
        const char* name;
        int32_t stageBefore, tokenBefore, stageAfter, tokenAfter;
        bool milestone;
        const char* text;  // empty: hidden
        float fill;
    } rows[] = {
        {"below the milestone: the fill moves", 1, 0, 1, 5, false, "5/10", 0.5f},
        {"an exact reach completes it", 1, 5, 2, 10, true, "0/20", 0.f},
        {"crossed, but not below the shown progress", 2, 4, 3, 29, false, "19/20", 0.95f},
        {"the last stage completes the last milestone", 4, 29, 5, 30, true, "", 1.f},
    };
    AtStage(1, 0);
    P* popup = Open();
    ResourcesItem* cell = popup->snowflakeResourceItem.Get();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The bar is first brought to the row's starting numbers and given a second to settle. The
        // readings after it then cover the second update alone.
        AtStage(row.stageBefore, row.tokenBefore);
        popup->UpdateSnowflakeProgress();
        engine->RunSeconds(1);
        const std::string shownBefore = popup->snowflakeProgressText->text();
        const int pulses = Pulses();
        const int flights = Played(EnumAudio::small_reward);
        const int bonuses = Played(EnumAudio::endless_presents_get_bonus);

        AtStage(row.stageAfter, row.tokenAfter);
        popup->UpdateSnowflakeProgress();
        // A quarter of a second falls inside the filling, when a completed milestone must still
        // show its old numbers and must not have buzzed yet.
        engine->RunSeconds(0.25);
        EXPECT_EQ(popup->snowflakeProgressText->text(), row.milestone ? shownBefore : std::string(row.text))
            << "a completed milestone keeps the old numbers while the bar fills";
        EXPECT_EQ(Pulses(), pulses) << "nothing buzzes before the bar is full";
        engine->RunSeconds(2);
        EXPECT_EQ(Pulses() - pulses, row.milestone ? 1 : 0);
        EXPECT_EQ(Played(EnumAudio::endless_presents_get_bonus) - bonuses, row.milestone ? 1 : 0);
        EXPECT_EQ(Played(EnumAudio::small_reward) - flights, row.milestone ? 1 : 0) << "the milestone reward flies";
        EXPECT_NEAR(popup->snowflakeProgressFill->fillAmount(), row.fill, 1e-3);
        EXPECT_EQ(popup->snowflakeProgressText->gameObject().activeSelf(), *row.text != '\0');
        if (*row.text) {
            EXPECT_EQ(popup->snowflakeProgressText->text(), row.text);
        }
        EXPECT_EQ(cell->gameObject().activeSelf(), *row.text != '\0') << "the last milestone's cell leaves";
    }
    // The exact reach showed the next milestone's reward: its first one (3 pickaxes).
    EXPECT_EQ(cell->GetShown().amount, 3);
}

TEST_F(ChristmasEndlessTest, ClicksAfterTheCycleEndOrOnALockedCardOnlyExplainAndCloseWaitsForThePresentation) {
    AtStage(0, 0);
    P* popup = Open();
    // Slot 1 holds stage 2 while stage 1 is still unclaimed, so the click finds a locked card and
    // only raises a tooltip.
    popup->Items()[1]->iapClaimButtons[0]->GetComponent<KitButton>()->OnClicked.Invoke();  // the locked IAP card
    ASSERT_EQ(KitTooltipManager::Shown().size(), 1u);
    engine->RunSeconds(1.1);  // past the tooltips' one-second gate

    // Removing the joined cycle is how the end of the event is played here. The stored session
    // stays, so the position can still be read to prove that nothing was claimed.
    cycles->snapshots.erase(EventIds::ChristmasIapEndless);
    popup->Items()[0]->freeClaimButton->OnClicked.Invoke();
    EXPECT_EQ(KitTooltipManager::Shown().size(), 2u);
    EXPECT_EQ(S::FindIapEndlessPayload()->currentStage, 0) << "a click after the end never claims";

    // Alpha 0 is the state the popup is in while a purchase presentation covers it; setting it by
    // hand avoids going through a purchase.
    popup->canvasGroup->SetAlpha(0.f);
    popup->btnClose->OnClicked.Invoke();
    EXPECT_TRUE(popup->gameObject().activeSelf()) << "the purchase presentation keeps it open";
    popup->canvasGroup->SetAlpha(1.f);
    popup->btnClose->OnClicked.Invoke();
    // Closing takes some time to finish, so the popup is awaited instead of being expected
    // inactive straight after the click.
    ASSERT_TRUE(engine->RunUntil([&] { return !popup->gameObject().activeSelf(); }, 120));
}

// ---------------------------------------------------------------- chests

// Stage 1 a chest of three coin rewards, stage 2 a chest of six, then plain stages.
class ChristmasEndlessChestTest : public ChristmasEndlessTest {
  protected:
    // The only milestone needs 100 snowflakes and the five stages give 5 together, so no milestone
    // coins can mix with the chest amounts counted below.
    std::vector<std::pair<std::string, std::string>> Configs() const override {
        return {{"ChristmasIapEndlessConfig",
                 R"({"stages":[)"
                 R"({"id":1,"tokenBonus":1,"itemType":0,"rewardInfo":[{"chestType":1,"rewards":)"
                 R"([{"type":0,"amount":10},{"type":0,"amount":20},{"type":0,"amount":30}]}]},)"
                 R"({"id":2,"tokenBonus":1,"itemType":0,"rewardInfo":[{"chestType":2,"rewards":[)"
                 R"({"type":0,"amount":1},{"type":0,"amount":1},{"type":0,"amount":1},)"
                 R"({"type":0,"amount":1},{"type":0,"amount":1},{"type":0,"amount":1}]}]},)"
                 R"({"id":3,"tokenBonus":1,"itemType":0,"rewardInfo":[{"chestType":0,"rewards":[{"type":0,"amount":1}]}]},)"
                 R"({"id":4,"tokenBonus":1,"itemType":0,"rewardInfo":[]},)"
                 R"({"id":5,"tokenBonus":1,"itemType":0,"rewardInfo":[]}],)"
                 R"("snowflakes":[{"id":1,"tokenRequire":100,"rewardInfo1":{"chestType":0,"rewards":[{"type":0,"amount":5}]}}]})"}};
    }
    // Adds up the flying cells under every slot group of the card, from one reward to five.
    // Comparing the total with the expected group shows whether cells also landed in a group of
    // the wrong size.
    static int CellsAt(const ChristmasIapEndlessItem& card) {
        int cells = card.chestOneRewardPositions->childCount();
        for (const auto* slots : {&card.chestTwoRewardPositions, &card.chestThreeRewardPositions,
                                  &card.chestFourRewardPositions, &card.chestFiveRewardPositions})
            for (const auto& slot : *slots) cells += slot->childCount();
        return cells;
    }
};

TEST_F(ChristmasEndlessChestTest, AChestFliesOneCellPerRewardFromTheSlotsOfItsSizeAndABiggerOneOnlyPays) {
    AtStage(0, 0);
    P* popup = Open();
    ChristmasIapEndlessItem* chest = popup->Items()[0];
    // The chest counts as a single reward item whatever it holds; its three rewards get cells of
    // their own only when it is claimed.
    ASSERT_EQ(chest->RewardItems().size(), 1u);
    EXPECT_TRUE(chest->RewardItems()[0]->isClickable) << "a chest opens its contents on a tap";
    EXPECT_FALSE(popup->Items()[2]->RewardItems()[0]->isClickable) << "a plain reward is not clickable";

    const int32_t coins = Data().Coin();
    const int flights = Played(EnumAudio::small_reward);
    chest->freeClaimButton->OnClicked.Invoke();
    EXPECT_EQ(Data().Coin() - coins, 60);
    for (const auto& slot : chest->chestThreeRewardPositions) EXPECT_EQ(slot->childCount(), 1);
    EXPECT_EQ(CellsAt(*chest), 3) << "only the slots for three";
    EXPECT_EQ(Played(EnumAudio::small_reward) - flights, 3);
    // Unlike a plain reward, whose copy makes two children at this moment, the chest stays a
    // single child here.
    EXPECT_EQ(chest->rewardContainer->transform().childCount(), 1) << "the chest cell itself does not fly";
    engine->RunSeconds(2);
    EXPECT_EQ(CellsAt(*chest), 0) << "each flown cell is gone";

    // Both conditions matter: the blocker lifts before the unlock, and a click on a card that is
    // still locked would only raise a tooltip.
    ASSERT_TRUE(engine->RunUntil(
        [&] { return popup->Items()[0]->Stage().id == 2 && popup->Items()[0]->IsUnlocked(); }, 600));
    ChristmasIapEndlessItem* six = popup->Items()[0];
    ASSERT_EQ(six->Stage().id, 2);
    const int32_t before = Data().Coin();
    const int flown = Played(EnumAudio::small_reward);
    six->freeClaimButton->OnClicked.Invoke();
    EXPECT_EQ(Data().Coin() - before, 6) << "all six are paid";
    // The card has slots for one to five rewards and no group for six, so nothing is laid out.
    // Payment does not go through the cells, which is why the coins arrive all the same.
    EXPECT_EQ(CellsAt(*six), 0);
    EXPECT_EQ(Played(EnumAudio::small_reward), flown) << "a chest of six flies nothing";
}


// ---------------------------------------------------------------- a ladder too short to show

class ChristmasEndlessShortLadderTest : public ChristmasEndlessTest {
  protected:
    // Two well-formed stages, one fewer than the three cards the popup lays out. The stages
    // themselves are fine, so only the length makes the ladder unusable.
    std::vector<std::pair<std::string, std::string>> Configs() const override {
        return {{"ChristmasIapEndlessConfig",
                 R"({"stages":[)"
                 R"({"id":1,"tokenBonus":5,"itemType":0,"rewardInfo":[{"chestType":0,"rewards":[{"type":0,"amount":1}]}]},)"
                 R"({"id":2,"tokenBonus":5,"itemType":0,"rewardInfo":[{"chestType":0,"rewards":[{"type":0,"amount":1}]}]}],)"
                 R"("snowflakes":[]})"}};
    }
};

TEST_F(ChristmasEndlessShortLadderTest, TwoStagesMakeTheOfferUnavailableWithOneErrorAndItsPopupBuildsNoCards) {
    // The session itself still starts; it is the opening check that turns the short ladder down,
    // and the home step follows the same answer.
    const auto payload = AtStage(0, 0);
    auto* step = platform::ScriptableObject::CreateInstance<ChristmasIapEndlessStepSO>();
    EXPECT_FALSE(S::CanOpenChristmasIapEndless(payload.get()));
    EXPECT_FALSE(step->CanExecute());
    // The home button shows while a stage is left: none is.
    EXPECT_EQ(ChristmasHomeOps::Current().ChristmasEndlessStageCount(), 0);
    EXPECT_FALSE(ChristmasHomeOps::Current().ChristmasEndlessNextStageIsFree());
    // Several calls above ran into the short ladder, yet the log holds one error: it is reported
    // once, not on every question from the home screen.
    EXPECT_EQ(log->Count(platform::LogType::Error), 1);
    EXPECT_TRUE(log->Contains(platform::LogType::Error,
                              "christmas_iap: endless: 2 usable stages, the ladder needs 3: the offer is unavailable"));

    // Opened all the same, the popup says why and lays out nothing.
    P* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->Items().empty());
    // The second error is the popup's own. It speaks of 0 stages because an unusable ladder is
    // handed out as empty, not as the two configured ones.
    EXPECT_EQ(log->Count(platform::LogType::Error), 2);
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "christmas_iap: endless: 0 stages, the ladder needs 3: no cards"));
}

}  // namespace
