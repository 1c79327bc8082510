// The buy-hearts popup: its advertisement offer by "heart_rw", the cap tooltip, the countdown, the
// coin refill, the advertisement heart and the hand-over to the out-of-coin offers.
#include <gtest/gtest.h>

#include <optional>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/RuzIRE.h"
#include "ads/support/MediationRoad.h"
#include "framework/time/GameEvent.h"
#include "ui_kit/frames/FrameManager.h"
#include "level_flow/lives/MoreHeartPopup.h"
#include "level_flow/lives/OutOfCoinChain.h"
#include "platform/bus/Bus.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/localization/LocalizedText.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeSpan.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "remote_config/FirebaseManager.h"
#include "support/TempDir.h"
#include "ui_kit/kit/KitTooltipManager.h"
#include "ui_kit/widgets/CountDownTextUI.h"
#include "level_flow/OutOfCoinTestOffers.h"
#include "ui_kit/support/InstantPopups.h"

namespace {

using platform::DateTime;
using platform::TimeSpan;

// Records every run and shows the out-of-coin offer, which hides the popup until closed.
class RecordingOffers : public test::NoDueOffers {
  public:
    // The chain's closing action, kept so that the test chooses the moment the offer closes.
    std::function<void()> onClose;
    // Calls beforePush at once, which is the step that hides the popup, and returns true to say an
    // offer is up. The purchase action has no name and is dropped, so this fake can only end by
    // closing, never by buying.
    bool TryShowOutOfCoinPopup(const std::string& source, std::function<void()> beforePush,
                               std::function<void()> close, std::function<void()>) override {
        sources.push_back(source);
        beforePush();
        onClose = std::move(close);
        return true;
    }
};

class MoreHeartPopupTest : public ::testing::Test {
  protected:
    // The popups show and hide at once: these tests are about what they do, not how they move.
    std::optional<test::InstantPopups> instantPopups;
    void SetUp() override {
        // Set before the engine and the record exist, so that everything they read from the clock
        // starts at the same known moment.
        platform::DeviceClock::SetUtcNow(DateTime(2026, 3, 10, 9, 0, 0, platform::DateTimeKind::Utc));
        platform::EngineOptions options;
        options.dataDir = dir.path();
        engine = std::make_unique<platform::Engine>(options);
        instantPopups.emplace();
        auto record = GameData::CreateGameData();
        // Enough for the 300-coin refill; tests that need another balance overwrite it before
        // pushing the popup.
        record->coin = 1000;
        GameData::Install(std::move(record));
        // The remote values' default table.
        platform::GameObject::Create("Remote")->AddComponent<FirebaseManager>();
        MoreHeartPopup::RegisterTemplates();
        // The tooltip and the rewarded-ad state are static, so they are cleared on the way in as
        // well as in TearDown; a tooltip left by another test could satisfy a text check here.
        KitTooltipManager::ResetForTests();
        RuzIRE::ResetRewardedForTests();
        // The real rewarded road on the embedded mediation network.
        road = std::make_unique<test::MediationRoad>(*engine);
        // A fatal failure in SetUp makes the framework skip the test body, so no test presses an
        // advertisement button on a network that did not start.
        ASSERT_TRUE(road->Started());
    }
    void TearDown() override {
        // The out-of-coin test hands the chain a pointer to a local object. Clearing it here keeps
        // the next test from calling that object after it is gone.
        OutOfCoinChain::SetOffers(nullptr);
        RuzIRE::ResetRewardedForTests();
        KitTooltipManager::ResetForTests();
        GameData::Install(nullptr);
        platform::DeviceClock::Reset();
    }
    // Goes into the engine's store, where the popup picks it up when it draws: set values before
    // Push, or call RefreshUI afterwards.
    void SetRemote(const char* key, int32_t value) { engine->Store()->SetInt(key, value); }
    GameData& Data() { return *GameData::Instance(); }
    MoreHeartPopup* Push() { return FrameManager::Instance()->Push<MoreHeartPopup>(); }
    bool Shown(MoreHeartPopup* popup) { return popup->gameObject().activeSelf(); }
    static bool Active(const platform::Ref<platform::Button>& button) { return button->gameObject().activeSelf(); }
    // Runs real frames at sixty a second plus one more: 1.0 gives 61. The extra frame covers the
    // truncation and lets a timer of exactly that length finish.
    void Pass(double seconds) {
        for (int frames = static_cast<int>(seconds * 60) + 1; frames > 0; --frames) engine->Tick();
    }
    // Empties the count first, so the result is the wanted number whatever was there before. It
    // uses the record's own methods, so an open popup would follow the change.
    void SetHearts(int32_t hearts) {
        Data().ConsumeHeart(Data().Heart(), "", "");
        Data().AddHeart(hearts, false, "", "");
    }

    // Members are destroyed in reverse order: the road, which refers to the engine, goes first,
    // then the engine, and only then the directory holding the engine's data.
    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    std::unique_ptr<test::MediationRoad> road;
    // A running total for the whole test, so a second request is expected as 2 and not as 1.
    size_t AdsAsked() const { return road->RewardedPlacements().size(); }
};

TEST_F(MoreHeartPopupTest, TheAdvertisementOfferFollowsHeartRw) {
    struct Case {
        int32_t rw, limit, used;
        bool rewardedAllowed;
        const char* buttons;  // ads, count, gray
        const char* count;    // the shown count text ("" when not checked)
        float coinX;          // the template's x is -120
    };
    // Mode 1 shows what is left of the limit: 3 - 2 gives "1/3", and 7 used of 3 stops at "0/3"
    // instead of going negative. Mode 2 ignores the limit, so 9 used of 3 still offers the button.
    // Mode 0, or rewarded ads not allowed, leaves only the coin button and centres it at x 0. The
    // unknown modes 7 and -1 also hide the offers but do not move the coin button.
    const std::vector<Case> cases{
        {2, 3, 9, true, "100", "", -120.f},   {1, 3, 2, true, "010", "1/3", -120.f},
        {1, 3, 3, true, "001", "0/3", -120.f}, {1, 3, 7, true, "001", "0/3", -120.f},
        {1, 0, 0, true, "001", "0/0", -120.f}, {0, 3, 0, true, "000", "", 0.f},
        {7, 3, 0, true, "000", "", -120.f},    {-1, 3, 0, true, "000", "", -120.f},
        {2, 3, 0, false, "000", "", 0.f},      {1, 3, 0, false, "000", "", 0.f},
    };
    SetHearts(2);
    MoreHeartPopup* popup = Push();
    for (const Case& c : cases) {
        SCOPED_TRACE("heart_rw " + std::to_string(c.rw) + ", used " + std::to_string(c.used) +
                     (c.rewardedAllowed ? "" : ", rewarded not allowed"));
        SetRemote("heart_rw", c.rw);
        SetRemote("heart_rw_limit", c.limit);
        // Rewarded ads by active days: 5 needed, none yet.
        SetRemote("show_rw_rrday_based", c.rewardedAllowed ? 0 : 1);
        SetRemote("show_rw_rrday", 5);
        Data().totalHeartAdsUsed = c.used;
        // One popup serves all the rows, so each row also proves that a refresh undoes the buttons
        // of the row before.
        popup->RefreshUI();
        const std::string buttons = std::string(Active(popup->btnBuyAds) ? "1" : "0") +
                                    (Active(popup->btnBuyAdsCount) ? "1" : "0") +
                                    (Active(popup->btnBuyAdsGray) ? "1" : "0");
        EXPECT_EQ(buttons, c.buttons);
        if (std::string(c.count).size()) {
            // The third digit stands for the gray button, which has its own count text and its own
            // localized label.
            const bool gray = c.buttons[2] == '1';
            EXPECT_EQ((gray ? popup->txtAdsCountGray : popup->txtAdsCount)->text(), c.count);
            platform::LocalizedText* localized = gray ? popup->AdsCountGrayLocalized() : popup->AdsCountLocalized();
            ASSERT_NE(localized, nullptr);
            // The label's parameter is the daily limit and not the number left.
            EXPECT_EQ(localized->Params()->GetParameterValue("PARAM_1"), std::to_string(c.limit));
        }
        EXPECT_EQ(popup->btnBuyCoin->transform().localPosition().x, c.coinX);
        EXPECT_EQ(popup->btnBuyCoin->transform().localPosition().y, -180.f);
        // An unknown mode leaves the coin button where the last mode put it: put it back.
        popup->btnBuyCoin->transform().SetLocalPosition({-120.f, -180.f, 0.f});
    }
    EXPECT_EQ(popup->txtRefillCost->text(), "300");
    EXPECT_EQ(popup->txtHeart->text(), "2");
    // Stays at the cap of 5 although only three hearts are missing, so this text is not the
    // shortfall.
    EXPECT_EQ(popup->txtHeartQuantity->text(), "+5");
}

TEST_F(MoreHeartPopupTest, AtTheCapEveryPurchaseAnswersWithTheCapTooltipAndSpendsNothing) {
    // No SetHearts here: the new record already has its hearts at the cap, which is the state
    // under test. Mode 2 makes the advertisement button the one on show.
    SetRemote("heart_rw", 2);
    MoreHeartPopup* popup = Push();
    const std::string cap = "Ruvi Pass is over. Max Lives reset to 5.";
    for (auto* button : {popup->btnBuyCoin.Get(), popup->btnBuyAds.Get()}) {
        // Cleared before each press; otherwise the text from the first button would also pass for
        // the second.
        KitTooltipManager::ResetForTests();
        button->Press();
        EXPECT_EQ(KitTooltipManager::CurrentText(), cap) << button->gameObject().name();
    }
    KitTooltipManager::ResetForTests();
    // Called directly because mode 2 hides the counted button, and the cap check has to hold on
    // this path too.
    popup->BuyAdsCount();
    EXPECT_EQ(KitTooltipManager::CurrentText(), cap);
    EXPECT_EQ(Data().Coin(), 1000);
    EXPECT_EQ(AdsAsked(), 0u) << "no advertisement asked for";
    EXPECT_FALSE(popup->IsClicked()) << "the guard opens again";
    EXPECT_TRUE(Shown(popup));
}

TEST_F(MoreHeartPopupTest, TheCountdownRunsToTheNextHeartAndShowsTheWordForFullAtTheCap) {
    SetHearts(3);
    Data().SetStartTime(DateTime::Now().AddSeconds(-90));
    MoreHeartPopup* popup = Push();
    CountDownTextUI* countdown = popup->txtCountDownTextUI.Get();
    // 90 seconds of the 30-minute wait are gone, which leaves 28 minutes 30.
    EXPECT_EQ(countdown->text->text(), "28:30");
    // The clock jumps a minute but only one frame runs, so the text can be right only if the
    // countdown reads the clock and does not add up frame times.
    platform::DeviceClock::Advance(TimeSpan::FromSeconds(60));
    engine->Tick();
    EXPECT_EQ(countdown->text->text(), "27:30");
    // Regenerated to the cap while the popup shows.
    Data().AddHeart(2, false, "", "");
    // No frame runs between the added hearts and this check, so the popup must react to the
    // record's change itself.
    EXPECT_EQ(countdown->text->text(), CountDownTextUI::FullFallback);
    EXPECT_FALSE(countdown->IsCounting());
    EXPECT_EQ(popup->txtHeart->text(), "5");
}

TEST_F(MoreHeartPopupTest, TheCoinRefillFillsToTheCapForThreeHundredCoins) {
    SetHearts(2);
    Data().coin = 400;
    MoreHeartPopup* popup = Push();
    bool continued = false;
    // Stands in for whatever opened the popup and waits to go on. It is expected to run here
    // because hearts were gained; the test with unlimited hearts shows a close that leaves it out.
    popup->onHidden = [&](FrameBase*) { continued = true; };
    popup->btnBuyCoin->Press();
    // 400 - 300 = 100: the price is the same flat 300 whether three hearts are missing or one.
    EXPECT_EQ(Data().Coin(), 100);
    EXPECT_EQ(Data().Heart(), 5);
    EXPECT_FALSE(Shown(popup));
    EXPECT_TRUE(continued) << "hearts obtained: the road behind goes on";
}

TEST_F(MoreHeartPopupTest, TheLimitedAdvertisementGrantsOneHeartOnceAndCountsTheDay) {
    SetRemote("heart_rw", 1);
    SetRemote("heart_rw_limit", 3);
    Data().totalHeartAdsUsed = 2;
    SetHearts(1);
    MoreHeartPopup* popup = Push();
    ASSERT_TRUE(Active(popup->btnBuyAdsCount));
    EXPECT_EQ(popup->txtAdsCount->text(), "1/3");

    popup->btnBuyAdsCount->Press();
    popup->btnBuyAdsCount->Press();
    ASSERT_EQ(AdsAsked(), 1u) << "the second tap is inside the guard";
    // The heart and the day's count are granted when the advertisement ends, not at the tap:
    // hearts go from 1 to 2 and uses from 2 to 3, which exhausts the limit.
    ASSERT_TRUE(road->FinishAd());
    EXPECT_EQ(Data().Heart(), 2);
    EXPECT_EQ(Data().TotalHeartAdsUsed(), 3);
    EXPECT_FALSE(Shown(popup));

    // The checks below go on through the first pointer, so they rely on Push showing the same
    // popup object again.
    Push();
    EXPECT_TRUE(Active(popup->btnBuyAdsGray));
    EXPECT_EQ(popup->txtAdsCountGray->text(), "0/3");
    popup->btnBuyAdsGray->Press();
    EXPECT_EQ(KitTooltipManager::CurrentText(), "No more free uses today!");
    EXPECT_EQ(Data().Heart(), 2);

    // The next day the daily counters start again and the open popup follows the day change.
    Data().totalHeartAdsUsed = 0;
    // The counter was changed by hand just above, which the popup cannot notice; this message is
    // what makes it draw again, now with 3 - 0 = 3 left.
    platform::Bus::Send(GameEvent::DayChanged);
    EXPECT_TRUE(Active(popup->btnBuyAdsCount));
    EXPECT_EQ(popup->txtAdsCount->text(), "3/3");
}

TEST_F(MoreHeartPopupTest, AFailedOrLateAdvertisementGivesNothingAndTheGuardOpensAfterASecond) {
    SetRemote("heart_rw", 2);
    SetHearts(1);
    MoreHeartPopup* popup = Push();
    // The outcome is chosen before the press, so that the advertisement requested next ends this
    // way.
    road->Set(test::MediationRoad::Outcome::DisplayFails);
    popup->btnBuyAds->Press();
    ASSERT_EQ(AdsAsked(), 1u);
    ASSERT_TRUE(road->FinishAd());
    EXPECT_EQ(Data().Heart(), 1);
    EXPECT_TRUE(Shown(popup));
    // A failure does not open the guard early; it stays shut until its second has run, which holds
    // off a quick run of taps.
    EXPECT_TRUE(popup->IsClicked());
    Pass(1.0);
    EXPECT_FALSE(popup->IsClicked());

    // The player closes while an advertisement is still out; its success arrives after.
    road->Set(test::MediationRoad::Outcome::Earned);
    popup->btnBuyAds->Press();
    ASSERT_EQ(AdsAsked(), 2u);
    Pass(1.0);
    popup->btnClose->Press();
    EXPECT_FALSE(Shown(popup));
    // Shown again before the success arrives, so a check that the popup is merely visible would
    // let the heart through. The popup has to tell this showing from the one that asked.
    Push();
    ASSERT_TRUE(road->FinishAd());
    EXPECT_EQ(Data().Heart(), 1) << "a success from an earlier showing grants nothing";
}

TEST_F(MoreHeartPopupTest, UnlimitedHeartsCloseThePopupWithoutTheContinuation) {
    SetHearts(0);
    MoreHeartPopup* popup = Push();
    bool continued = false;
    popup->onHidden = [&](FrameBase*) { continued = true; };
    // Nothing is pressed: the popup closes itself on the record's change, and the waiting
    // continuation is dropped.
    Data().AddInfiHeart(30, "reward", "test");
    EXPECT_FALSE(Shown(popup));
    EXPECT_FALSE(continued);
}

// Short of coins the popup used to log and stay as it was; it now hands over to the out-of-coin
// offers, which hide it, and it comes back when they close, with nothing spent.
TEST_F(MoreHeartPopupTest, ShortOfCoinsTheOutOfCoinOffersRunAndThePopupComesBack) {
    RecordingOffers offers;
    OutOfCoinChain::SetOffers(&offers);
    SetHearts(2);
    // Fifty short of the price of 300, so the press cannot buy and goes to the chain.
    Data().coin = 250;
    MoreHeartPopup* popup = Push();
    popup->btnBuyCoin->Press();
    // Exactly one entry: one press runs the chain once, with "heart" as its source.
    EXPECT_EQ(offers.sources, std::vector<std::string>{"heart"});
    platform::CanvasGroup* group = popup->canvasGroup.Get();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->alpha(), 0.f);
    EXPECT_FALSE(group->interactable());
    offers.onClose();
    // Longer than the 0.2-second fade that brings the popup back, so alpha has reached its end
    // value.
    Pass(0.3);
    EXPECT_EQ(group->alpha(), 1.f);
    EXPECT_TRUE(group->interactable());
    EXPECT_TRUE(group->blocksRaycasts());
    EXPECT_TRUE(Shown(popup));
    EXPECT_EQ(Data().Coin(), 250);
    EXPECT_EQ(Data().Heart(), 2);
    EXPECT_FALSE(popup->IsClicked()) << "the chain does not take the tap guard";
}

}  // namespace
