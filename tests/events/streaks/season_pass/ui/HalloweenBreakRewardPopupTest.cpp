// The pumpkin smash on the frame clock (taps held back, five taps with their vibrations and
// sounds, the claim and its presentation, the close callback), a stage claimed already, the
// card-pack hide of the pumpkin screen, and the explanation's close button.
#include <string>
#include <utility>
#include <vector>

#include "HalloweenPopupFixture.h"
#include "platform/anim/Animator.h"
#include "platform/anim/SkeletonComponents.h"
#include "platform/haptics/Vibrator.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Selectable.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/haptics/VibrationAndroid.h"
#include "ui_kit/kit/KitButton.h"

namespace halloween_popup_test {
namespace {

// Adds to the Halloween screen fixture a phone that records its vibrations and a settings object
// that records the sounds played, so taps can be checked by what the player feels and hears.
class HalloweenBreakRewardPopupTest : public HalloweenScreenTest {
  protected:
    void SetUp() override {
        // The base goes first: it makes the engine and installs the player record used below.
        HalloweenScreenTest::SetUp();
        platform::Vibrator& phone = platform::Vibrator::Device();
        // The vibrator is shared by the whole process, so its abilities are set and its records
        // cleared for each test. Android has had vibration amplitudes since API level 26; with 33
        // and amplitude control on, the expected pulses carry their strength, 120.
        phone.SetHasVibrator(true);
        phone.SetHasAmplitudeControl(true);
        phone.SetApiLevel(33);
        phone.Clear();
        Brontil::Vibration::VibrationAndroid::Reset();
        GameData::Instance()->isEnableVibra = true;
        settings = platform::GameObject::Create("SettingManager")->AddComponent<SettingManager>();
    }
    void TearDown() override {
        // The phone outlives the engine, so its records are dropped here too.
        platform::Vibrator::Device().Clear();
        Brontil::Vibration::VibrationAndroid::Reset();
        HalloweenScreenTest::TearDown();
    }
    // Init runs in the callback given to Push. The stage and the close callback are captured by
    // value, so the caller's arguments need not outlive the call; what the callback itself refers
    // to must.
    HalloweenBreakRewardPopup* OpenSmash(int32_t stage, std::function<void()> closeCallback = nullptr) {
        return FrameManager::Instance()->Push<HalloweenBreakRewardPopup>(
            [stage, closeCallback](HalloweenBreakRewardPopup* popup) { popup->Init(stage, closeCallback); });
    }
    // Goes through the button as a player would, unlike a direct call to Break.
    static void Tap(HalloweenBreakRewardPopup* smash) { smash->btnBreak->UiButton()->Press(); }
    // The pulses since the phone was cleared, as amplitude/milliseconds.
    static std::vector<std::pair<int, int64_t>> Pulses() {
        std::vector<std::pair<int, int64_t>> pulses;
        // Records of other kinds are skipped, so the counts below are pulses alone.
        for (const platform::VibrationRecord& r : platform::Vibrator::Device().Records())
            if (r.kind == platform::VibrationKind::Pulse) pulses.emplace_back(r.amplitude, r.milliseconds);
        return pulses;
    }
    std::vector<EnumAudio> Sounds() const { return settings->PlayedSounds(); }

    SettingManager* settings = nullptr;
};

TEST_F(HalloweenBreakRewardPopupTest,
       FiveTapsAfterTheRiseBreakThePumpkinThenTheClaimIsShownAndClosesTheSmash) {
    // With 14 candies, stage 1 (threshold 10) is reached and stage 2 (threshold 20) is not.
    ASSERT_NE(Started(14), nullptr);
    int closed = 0;
    HalloweenBreakRewardPopup* smash = OpenSmash(1, [&closed] { ++closed; });
    ASSERT_NE(smash, nullptr);
    EXPECT_TRUE(smash->tapToSmashText->activeSelf());

    // The pumpkin rises: taps before 0.85 s are not taken.
    Run(0.8);
    // Run turned 0.8 s into 48 frames, just short of the 0.85 s; the next 0.1 s adds 6 frames and
    // passes it at 0.9 s.
    Tap(smash);
    EXPECT_EQ(smash->CountClickable(), 5);
    EXPECT_TRUE(Pulses().empty());
    Run(0.1);
    ASSERT_TRUE(smash->IsBreakEnabled());

    // Four of the five taps, 12 frames apart, leave a count of 1 and the pumpkin whole.
    for (int tap = 1; tap <= 4; ++tap) {
        Tap(smash);
        Run(0.2);
    }
    EXPECT_EQ(smash->CountClickable(), 1);
    EXPECT_TRUE(smash->IsBreakEnabled());
    EXPECT_EQ(Pulses(), (std::vector<std::pair<int, int64_t>>(4, {120, 160})));
    Tap(smash);
    // No frame runs after the fifth tap, so the longer pulse, the disabled break and the hidden
    // text all take effect within the tap itself.
    EXPECT_EQ(Pulses().back(), (std::pair<int, int64_t>{120, 200})) << "the breaking tap";
    EXPECT_FALSE(smash->IsBreakEnabled());
    EXPECT_FALSE(smash->tapToSmashText->activeSelf());
    EXPECT_EQ(Sounds(), (std::vector<EnumAudio>{EnumAudio::pumpkin_smash, EnumAudio::pumpkin_smash,
                                                EnumAudio::pumpkin_smash, EnumAudio::pumpkin_smash,
                                                EnumAudio::pumpkin_explode}));
    // Called directly, past the button, so it is Break's own guard that is checked.
    smash->Break();
    EXPECT_EQ(Pulses().size(), 5u) << "a sixth tap does nothing";

    // The claim waits for delayShowReward; the pumpkin dies meanwhile.
    Run(smash->delayShowReward - 0.1);
    // Stage 0 is in the list from the moment the cycle is joined. This check falls 0.1 s before
    // the claim is due, and the next one 0.1 s after.
    EXPECT_EQ(HalloweenService::FindPayload()->claimed, (std::vector<int32_t>{0}));
    EXPECT_EQ(Showing<PurchaseSuccessPopup>(), nullptr);
    EXPECT_FALSE(smash->skeletonGraphic->gameObject().activeSelf()) << "hidden once Die completed";
    Run(0.2);
    EXPECT_EQ(HalloweenService::FindPayload()->claimed, (std::vector<int32_t>{0, 1}));
    PurchaseSuccessPopup* success = Showing<PurchaseSuccessPopup>();
    ASSERT_NE(success, nullptr);
    EXPECT_EQ(success->Index(), BigRewardType::Halloween);
    EXPECT_EQ(smash->ShownRewards(), (std::vector<Reward>{Reward(Reward::Type::Coins, 100)}));
    EXPECT_EQ(closed, 0);

    // The close callback has not run up to here: closing the presentation is what triggers it, not
    // the breaking tap or the claim.
    success->Hide(nullptr, true);
    EXPECT_FALSE(smash->gameObject().activeSelf()) << "the presentation's close closes the smash";
    EXPECT_EQ(closed, 1);
}

TEST_F(HalloweenBreakRewardPopupTest, AStageClaimedAlreadyStillShowsItsPreviewRewards) {
    // 25 candies reach stages 1 and 2, and only 2 is marked claimed. Stage 1 stays out of the list
    // below, so the smash does not claim other open stages along the way.
    ASSERT_NE(Started(25, {2}), nullptr);
    HalloweenBreakRewardPopup* smash = OpenSmash(2);
    ASSERT_NE(smash, nullptr);
    Run(0.9);
    // All five taps land in one frame: once the rise is over there is no pause required between
    // them.
    for (int tap = 0; tap < HalloweenBreakRewardPopup::CLICK_TO_BREAK; ++tap) Tap(smash);
    Run(smash->delayShowReward + 0.1);
    EXPECT_EQ(HalloweenService::FindPayload()->claimed, (std::vector<int32_t>{0, 2})) << "not claimed twice";
    EXPECT_EQ(smash->ShownRewards(),
              (std::vector<Reward>{Reward(Reward::Type::AddSlot, 1), Reward(Reward::Type::Clean, 1)}));
    EXPECT_NE(Showing<PurchaseSuccessPopup>(), nullptr);

    // A second showing starts over: five taps, held back again.
    Showing<PurchaseSuccessPopup>()->Hide(nullptr, true);
    // The pointer is taken again from Push instead of assuming the earlier popup object is reused.
    smash = OpenSmash(2);
    EXPECT_EQ(smash->CountClickable(), 5);
    EXPECT_FALSE(smash->IsBreakEnabled());
    EXPECT_TRUE(smash->skeletonGraphic->gameObject().activeSelf());
}

TEST_F(HalloweenBreakRewardPopupTest, ACardPackThatWillOpenHidesThePumpkinScreenUntilTheSplashEnds) {
    // The album's season runs for the player, so the claimed pack waits to be opened.
    WriteAsset("CardConfigSO", R"({"isCardEventEnabled": true, "packCardDatas": [
        {"type": 4, "quantity": 2, "description": "card_pack/silver/description"}]})");
    // The fixture's remote table has the album off, so this test turns it on, raises the level
    // from 20 to 40 and starts the season on 2 October, two weeks before the fixture's current
    // day.
    engine->Store()->SetInt("turn_on_card_album", 1);
    GameData::Instance()->level = 40;
    GameData::Instance()->SetTimeStartPlayCardAlbumEvent(DateTime(2026, 10, 2, 0, 0, 0, DateTimeKind::Local));
    CardConfigSO* cards = CardConfig::Config();
    ASSERT_NE(cards, nullptr);
    cards->SetCardEventEnabled(true);
    ASSERT_TRUE(cards->IsInEvent());
    // 55 candies are past the last threshold, 50, so stage 5 can be claimed.
    ASSERT_NE(Started(55), nullptr);
    HalloweenPopup* screen = Open();
    ASSERT_NE(screen, nullptr);
    // Claimed straight through the service, without a smash: 500 coins, a frame and a silver pack
    // make three. The pack now waits, and the popup below just presents the rewards.
    ASSERT_EQ(HalloweenService::ClaimStageReward(5).size(), 3u);
    ASSERT_TRUE(cards->HasReward());

    PurchaseSuccessPopup* success = HalloweenBreakRewardPopup::ShowRewardPopup(
        0, HalloweenConfig::Instance()->GetStage(5).rewardPreview.rewards, BigRewardType::Halloween, nullptr);
    ASSERT_NE(success, nullptr);
    // With a pack waiting, closing the presentation hides the screen.
    success->Hide(nullptr, true);
    EXPECT_TRUE(screen->IsHiddenForCardPack());
    platform::CanvasGroup* group = screen->GetComponent<platform::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->alpha(), 0.f);
    EXPECT_FALSE(group->blocksRaycasts());
    // A second hide does not stack: the single show after it restores the screen in full.
    screen->HideForCardPack();  // once
    screen->ShowAfterCardPack();
    EXPECT_FALSE(screen->IsHiddenForCardPack());
    EXPECT_EQ(group->alpha(), 1.f);
    EXPECT_TRUE(group->interactable());
}

TEST(HalloweenBreakRewardRulesTest, APackOpensOnCloseOnlyInTheSeasonWithAPackAndSomethingWaiting) {
    // Runs through all eight combinations, one bit per condition. For example, mask 3 has the
    // season and a pack but nothing waiting, so it expects false; only 7 sets all three.
    for (int mask = 0; mask < 8; ++mask) {
        const bool season = mask & 1, pack = mask & 2, waiting = mask & 4;
        EXPECT_EQ(HalloweenBreakRewardPopup::WillOpenCardPackOnClose(season, pack, waiting), mask == 7)
            << mask;
    }
}

TEST_F(HalloweenBreakRewardPopupTest, TheExplanationShowsItsCloseOnceItHasPlayedAndClosesOnce) {
    ASSERT_NE(Started(0), nullptr);
    HalloweenPopup* screen = Open();
    ASSERT_NE(screen, nullptr);
    screen->btnTutorial->UiButton()->Press();
    auto* tutorial = Showing<HalloweenTutorialPopup>();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_TRUE(Sent("pumpkin_smash_info"));
    EXPECT_FALSE(tutorial->btnClose->gameObject().activeSelf());
    // Stops 0.2 s before the explanation ends, with the button still hidden; the next 0.3 s goes
    // 0.1 s past the end.
    Run(HalloweenTutorialPopup::ExplainSeconds - 0.2);
    EXPECT_FALSE(tutorial->btnClose->gameObject().activeSelf());
    Run(0.3);
    ASSERT_TRUE(tutorial->btnClose->gameObject().activeSelf());
    int hides = 0;
    tutorial->SetActionHide([&hides](FrameBase*) { ++hides; });
    // The second call arrives when the popup is already closing and must not run the hide action
    // again.
    tutorial->OnClose();
    tutorial->OnClose();
    EXPECT_EQ(hides, 1);
    EXPECT_FALSE(tutorial->gameObject().activeSelf());
}

}  // namespace
}  // namespace halloween_popup_test
