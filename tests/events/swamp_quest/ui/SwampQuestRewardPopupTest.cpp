// The Swamp Quest reward popup from its template: the winners it lines up (the final jump's
// survivors for the same seed, else the roster's, then players who never stood on the board), the
// count formats, the share counted with halves to the even neighbour, the winners' row clipped
// only when clearly too wide, and the claim: only after the intro, once (a second tap and a
// reopened popup pay nothing), saved before the coins are granted at the quest's placement, and
// the coin bar held until the first coin lands.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../SwampQuestScreensFixture.h"
#include "events/swamp_quest/SwampQuestBots.h"
#include "events/swamp_quest/ui/SwampQuestProfileView.h"
#include "events/swamp_quest/ui/SwampQuestRewardPopup.h"
#include "events/swamp_quest/ui/SwampQuestWidgets.h"
#include "gameplay/TempData.h"
#include "home/widgets/AvatarController.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player_data/record/ResourceEvents.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/widgets/ResourcesBar.h"
#include "ui_kit/widgets/SplashItem.h"

namespace swamp_screens_test {
namespace {

struct GrantRecorder {
    std::vector<ResourceEvent> earned;
    // Whether the record had been saved as claimed when each grant was reported.
    std::vector<bool> claimSavedFirst;
    MemoryStore* store = nullptr;
    void On(const ResourceEvent& event) {
        if (!event.earn) return;
        earned.push_back(event);
        claimSavedFirst.push_back(store && !store->written.empty() && store->written.back().rewardClaimed);
    }
};

// Art of the portraits' catalogue, registered by the cases that need a catalogue.
const char* const kArt[] = {"Test/AvatarBear", "Test/AvatarDog", "Test/FrameDefault", "Test/FrameBlue"};

class SwampQuestRewardPopupTest : public SwampQuestScreensTest {
  protected:
    void SetUp() override {
        SwampQuestScreensTest::SetUp();
        platform::Templates::Unregister(SwampQuestPopupNames().reward);
        SwampQuestRewardPopup::RegisterTemplates();
        GameData::Install(GameData::CreateGameData());
        recorder.store = store.get();
        ResourceEvents::OnResource.Add(&recorder, &GrantRecorder::On);
        ForgetRewardStatics();
    }
    void TearDown() override {
        ResourceEvents::OnResource.Remove(&recorder, &GrantRecorder::On);
        for (const char* key : kArt) platform::Templates::Unregister(key);
        platform::Templates::Unregister(SwampQuestRewardPopup::UserDefaultFrameTemplate);
        // The base takes the reward template back.
        SwampQuestScreensTest::TearDown();
        ForgetRewardStatics();
    }
    static void ForgetRewardStatics() {
        SwampQuestBotRoster::ResetForTests();
        SwampQuestRewardPopup::ResetForTests();
        SwampQuestCountSound::ResetForTests();
        SplashItem::ResetState();
        TempData::IsPauseUpdateCoinBar = false;
    }

    // A won run of `winners` winners, its prize pending.
    void WonWith(int32_t winners) {
        Won(5);
        State().winners = winners;
        State().tier = 0;
    }
    SwampQuestRewardPopup* Open() { return SwampQuestPopupLauncher(event).OpenReward(); }
    // Past the whole intro.
    void FinishIntro() { engine->RunSeconds(3.0); }
    int32_t Coins() const { return GameData::Instance()->Coin(); }

    static std::vector<int32_t> ActiveSlots(const SwampQuestRewardPopup& popup) {
        std::vector<int32_t> active;
        for (size_t i = 0; i < popup.winnerProfiles.size(); ++i)
            if (popup.winnerProfiles[i]->gameObject().activeSelf()) active.push_back(static_cast<int32_t>(i));
        return active;
    }

    GrantRecorder recorder;
};

// ---- what the popup shows ----

TEST(SwampQuestRewardPopupFormat, FormatCountFillsTheParameterElseTheFirstColouredNumberElseFallsBack) {
    struct Case {
        const char* name;
        std::string format;
        std::string expected;
    };
    const Case cases[] = {
        {"empty format", "", "fallback"},
        {"every parameter", "{[PARAM_0]} of {[PARAM_0]}", "7 of 7"},
        {"parameter before a colour", "{[PARAM_0]} <color=#FFF>1</color>", "7 <color=#FFF>1</color>"},
        {"first coloured number only", "with <color=#FFD700>5</color> and <color=red>12</color>!",
         "with <color=#FFD700>7</color> and <color=red>12</color>!"},
        {"colour without digits", "with <color=#FFD700></color> others", "fallback"},
        {"bare number", "with 5 others", "fallback"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SwampQuestRewardPopup::FormatCount(c.format, 7, "fallback"), c.expected) << c.name;
}

TEST(SwampQuestRewardPopupFormat, CountRoundsHalvesToTheEvenNeighbour) {
    const std::pair<double, int32_t> cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {2.49, 2},
                                                {2.51, 3}, {0.0, 0}, {9999.5, 10000}};
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(SwampQuestRewardPopup::RoundHalfEven(value), expected) << value;
}

TEST_F(SwampQuestRewardPopupTest, ShowsThePoolTheSharingSentenceAndCountsTheShareUpFromZero) {
    WonWith(4);
    SwampQuestRewardPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->txtTotalReward->text(), std::to_string(event->TotalReward()));
    EXPECT_EQ(popup->txtRewardPerWinner->text(), "0");
    // No translation in the test's table: the template's coloured number takes the count.
    EXPECT_NE(popup->txtSharing->text().find("<color=#FFD700>3</color>"), std::string::npos)
        << popup->txtSharing->text();
    EXPECT_FALSE(popup->CanClaim());
    FinishIntro();
    EXPECT_EQ(popup->txtRewardPerWinner->text(), std::to_string(event->RewardPerWinner()));
    EXPECT_TRUE(popup->CanClaim());
}

// The count as it runs: a linear count of 5 over one second, on quarter-second frames, shows the
// even neighbour at the half (2.5 shows 2), pops to 1.3 times its size and comes back.
TEST_F(SwampQuestRewardPopupTest, CountShowsTheEvenNeighbourAtAHalfAndPopsBack) {
    WonWith(1);
    SwampQuestRewardPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    popup->KillAnim();
    popup->countEase = platform::Ease::Linear;
    popup->countScaleUpDuration = 0.25f;
    popup->countDuration = 1.f;
    popup->countScaleDownDuration = 0.25f;
    platform::Transform& share = popup->txtRewardPerWinner->transform();
    share.SetLocalScale({1, 1, 1});
    popup->CountReward(5);
    std::vector<std::string> shown;
    float popped = 0.f;
    for (int frame = 0; frame < 8; ++frame) {
        engine->Tick(0.25);
        shown.push_back(popup->txtRewardPerWinner->text());
        popped = std::max(popped, share.localScale().x);
    }
    // Frames at 0.25 .. 2.0 s: the count runs from 0.25 to 1.25 s.
    EXPECT_EQ(shown, (std::vector<std::string>{"0", "1", "2", "4", "5", "5", "5", "5"}));
    EXPECT_FLOAT_EQ(popped, 1.3f);
    EXPECT_FLOAT_EQ(share.localScale().x, 1.f);
}

// ---- winners ----

TEST_F(SwampQuestRewardPopupTest, WinnersAreTheFinalJumpsSurvivorsForTheSameSeedElseTheRostersThenFreshPlayers) {
    WonWith(4);  // three others
    const int32_t seed = State().seed;
    const SwampQuestBotRoster roster(seed, [this](int32_t step) { return event->VisibleProfiles(step) - 1; });
    const int32_t keep = std::max(0, std::min(event->VisibleProfiles(8) - 1, 3));
    const std::vector<int32_t> boardWinners = roster.FinalWinners(keep);
    ASSERT_FALSE(boardWinners.empty());
    const std::vector<int32_t> handedOff = {roster.PoolSize() + 4, 1, 0};
    const int32_t slots = 6;

    struct Case {
        const char* name;
        int32_t lastSeed;
        std::vector<int32_t> first;
        int32_t firstFresh;
    };
    const Case cases[] = {
        {"hand-off of this seed", seed, handedOff, roster.PoolSize() + 5},
        {"hand-off of another seed", seed + 1, boardWinners, roster.PoolSize()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SwampQuestBotRoster::LastFinalSeed = c.lastSeed;
        SwampQuestBotRoster::LastFinalWinners = handedOff;
        SwampQuestRewardPopup* popup = Open();
        ASSERT_NE(popup, nullptr);
        ASSERT_EQ(static_cast<int32_t>(popup->winnerProfiles.size()), slots);
        std::vector<int32_t> expected = c.first;
        for (int32_t next = c.firstFresh; static_cast<int32_t>(expected.size()) < slots; ++next)
            expected.push_back(next);
        EXPECT_EQ(popup->WinnerIds(3, seed), expected);
        EXPECT_EQ(ActiveSlots(*popup), (std::vector<int32_t>{0, 1, 2}));
        EXPECT_FALSE(popup->txtMoreWinners->gameObject().activeSelf());
        popup->Hide(nullptr, true);
    }
}

// The portraits are profile views: each winner shows the look that names the same simulated player
// on the board, and the player wears the popup's own frame over the plain default one.
TEST_F(SwampQuestRewardPopupTest, WinnerPortraitsShowTheirPlayersLooksAndThePlayerTheirOwnFrame) {
    // Two avatars and two frames, each with art of its own.
    const auto file = resources.path() / "Configs" / "ProfileConfig.json";
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << R"({
      "listAvatarRewards": [{"avatarType": 2, "avatarObject": "Test/AvatarBear"},
                            {"avatarType": 4, "avatarObject": "Test/AvatarDog"}],
      "listFrameRewards": [{"frameType": 0, "frameObject": "Test/FrameDefault"},
                           {"frameType": 2, "frameObject": "Test/FrameBlue"}],
      "listBadgeRewards": []})";
    for (const char* key : kArt) platform::Templates::Register(key, [](platform::GameObject&) {});
    GameData::Instance()->SetCurrentFrame("Default");

    WonWith(4);  // three others
    SwampQuestRewardPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    const std::vector<int32_t> ids = popup->WinnerIds(3, State().seed);
    const auto looks = SwampQuestBotGenerator().GenerateWithDefaultFrame(
        State().seed, *std::max_element(ids.begin(), ids.end()) + 1);
    for (int32_t slot : ActiveSlots(*popup)) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        SwampQuestProfileView* portrait = popup->winnerProfiles[static_cast<size_t>(slot)].Get();
        for (const auto& placeholder : portrait->defaultObjects) EXPECT_FALSE(placeholder->activeSelf());
        AvatarController* controller = portrait->avatarController.Get();
        const SwampQuestBotProfile& look = looks[static_cast<size_t>(ids[static_cast<size_t>(slot)])];
        ASSERT_NE(look.avatar, nullptr);
        ASSERT_NE(controller->CurrentAvatar(), nullptr);
        EXPECT_EQ(controller->CurrentAvatar()->name(), look.avatar->avatarObject.substr(5) + "(Clone)");
        ASSERT_NE(controller->CurrentFrame(), nullptr);
        EXPECT_EQ(controller->CurrentFrame()->name(), "FrameDefault(Clone)");
    }

    SwampQuestProfileView* user = popup->userProfile.Get();
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->userDefaultFrame, SwampQuestRewardPopup::UserDefaultFrameTemplate);
    ASSERT_NE(user->FrameOverride(), nullptr);
    EXPECT_TRUE(user->FrameOverride()->activeSelf());
}

TEST_F(SwampQuestRewardPopupTest, MoreOtherWinnersThanSlotsShowEveryPortraitAndTheRestAsANumber) {
    WonWith(10);  // nine others, six slots
    SwampQuestRewardPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(ActiveSlots(*popup), (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_TRUE(popup->txtMoreWinners->gameObject().activeSelf());
    EXPECT_EQ(popup->txtMoreWinners->text(), "+3");
}

// The template's row of six is 6 x 130 + 5 x 10 = 830 wide; the clip rectangle is measured once.
TEST_F(SwampQuestRewardPopupTest, RowIsClippedOnlyWhenWiderThanTheClipRectangleByMoreThanAHalf) {
    struct Case {
        const char* name;
        float maskWidth;
        int32_t count;
        bool showMore;
        bool clipped;
        float width;
    };
    const Case cases[] = {
        {"0.4 too wide", 829.6f, 6, true, false, 830.f},
        {"0.6 too wide", 829.4f, 6, true, true, 829.4f},
        {"too wide without more winners", 500.f, 6, false, false, 830.f},
        {"nobody", 800.f, 0, false, false, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::GameObject* root = platform::Templates::Build(SwampQuestRewardPopup::TemplateName);
        ASSERT_NE(root, nullptr);
        auto* popup = root->GetComponent<SwampQuestRewardPopup>();
        platform::RectTransform* clip = popup->winnersMask.Get();
        clip->SetSizeWithCurrentAnchors(platform::RectTransform::Axis::Horizontal, c.maskWidth);
        popup->LayoutWinners(c.count, c.showMore);
        EXPECT_FLOAT_EQ(popup->MaskWidth(), c.maskWidth);
        EXPECT_EQ(popup->winnersSoftMask->enabled(), c.clipped);
        EXPECT_FLOAT_EQ(clip->rect().width, c.width);
        auto* label = dynamic_cast<platform::RectTransform*>(&popup->txtMoreWinners->transform());
        const float gap = c.showMore ? popup->moreWinnersGap + label->rect().width : 0.f;
        // Row and label together are centred.
        EXPECT_FLOAT_EQ(clip->anchoredPosition().x, -(c.width + gap) / 2.f);
        if (c.showMore) {
            EXPECT_FLOAT_EQ(label->anchoredPosition().x, c.width - (c.width + gap) / 2.f + popup->moreWinnersGap +
                                                             label->rect().width * label->pivot().x);
        }
        platform::Object::DestroyImmediate(root);
    }
}

// ---- the claim ----

TEST_F(SwampQuestRewardPopupTest, ClaimsOnceAfterTheIntroSavedBeforeTheCoinsAtTheStagesPlacement) {
    WonWith(3);
    const int32_t share = event->RewardPerWinner();
    ASSERT_GT(share, 0);
    const int32_t coins = Coins();
    SwampQuestRewardPopup* popup = Open();
    ASSERT_NE(popup, nullptr);

    // During the intro neither button claims.
    popup->btnClaim->OnClicked.Invoke();
    popup->btnClose->OnClicked.Invoke();
    EXPECT_EQ(Coins(), coins);
    EXPECT_FALSE(State().rewardClaimed);
    EXPECT_TRUE(popup->gameObject().activeSelf());

    FinishIntro();
    popup->btnClose->OnClicked.Invoke();  // claims as the claim button does
    EXPECT_EQ(Coins(), coins + share);
    EXPECT_TRUE(State().rewardClaimed);
    ASSERT_EQ(recorder.earned.size(), 1u);
    EXPECT_EQ(recorder.earned[0].name, "coin");
    EXPECT_EQ(recorder.earned[0].amount, share);
    EXPECT_EQ(recorder.earned[0].reason, "liveops_free");
    EXPECT_EQ(recorder.earned[0].placement, "swamp_quest_1");
    EXPECT_EQ(recorder.claimSavedFirst, std::vector<bool>{true});
    // No coin bar to fly to here: the bar is not held.
    EXPECT_FALSE(TempData::IsPauseUpdateCoinBar);
    EXPECT_FALSE(popup->IsFlyingCoins());

    // A second tap while it hides, then the popup opened again: nothing more is paid.
    popup->btnClaim->OnClicked.Invoke();
    engine->RunSeconds(1.0);
    SwampQuestRewardPopup* again = Open();
    ASSERT_NE(again, nullptr);
    FinishIntro();
    again->btnClaim->OnClicked.Invoke();
    EXPECT_EQ(Coins(), coins + share);
    EXPECT_EQ(recorder.earned.size(), 1u);
}

TEST_F(SwampQuestRewardPopupTest, PlacementNamesTheRunsStage) {
    WonWith(2);
    State().stage = 2;
    ASSERT_EQ(event->Status(), SwampQuestStatus::RewardPending);
    SwampQuestRewardPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    FinishIntro();
    popup->btnClaim->OnClicked.Invoke();
    ASSERT_EQ(recorder.earned.size(), 1u);
    EXPECT_EQ(recorder.earned[0].placement, "swamp_quest_2");
}

TEST_F(SwampQuestRewardPopupTest, ClaimOfNothingOnlyCloses) {
    WonWith(3);
    SwampQuestRewardPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    // Claimed elsewhere while the popup showed.
    ASSERT_GT(event->ClaimReward(), 0);
    const int32_t coins = Coins();
    FinishIntro();
    popup->btnClaim->OnClicked.Invoke();
    EXPECT_EQ(Coins(), coins);
    EXPECT_TRUE(recorder.earned.empty());
    EXPECT_FALSE(TempData::IsPauseUpdateCoinBar);
    EXPECT_FALSE(popup->IsFlyingCoins());
    engine->RunSeconds(1.0);
    EXPECT_FALSE(popup->gameObject().activeSelf());
}

TEST_F(SwampQuestRewardPopupTest, CoinBarIsHeldUntilTheFirstCoinLandsAndFlyingEndsWithTheLastCallback) {
    platform::GameObject* splash = platform::GameObject::Create("Splash");
    splash->AddComponent<SplashItem>();
    platform::GameObject* holder = platform::GameObject::Create("Bar");
    ResourcesBar* bar = ResourcesBar::BuildPopupCoinBar(*holder);
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->ObjCoin(), nullptr);
    engine->RunFrames(1);

    WonWith(3);
    SwampQuestRewardPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    FinishIntro();
    popup->btnClaim->OnClicked.Invoke();
    EXPECT_TRUE(TempData::IsPauseUpdateCoinBar);
    EXPECT_TRUE(popup->IsFlyingCoins());
    const int vfxBefore = bar->VfxPlayed();

    bool releasedWithFirstCoin = false;
    for (int frame = 0; frame < 600 && popup->IsFlyingCoins(); ++frame) {
        engine->RunFrames(1);
        if (!TempData::IsPauseUpdateCoinBar && !releasedWithFirstCoin) {
            releasedWithFirstCoin = bar->VfxPlayed() > vfxBefore;
            if (!releasedWithFirstCoin) break;
        }
    }
    EXPECT_TRUE(releasedWithFirstCoin);
    EXPECT_FALSE(popup->IsFlyingCoins());
    EXPECT_FALSE(TempData::IsPauseUpdateCoinBar);
    EXPECT_GT(bar->VfxPlayed(), vfxBefore);
}

}  // namespace
}  // namespace swamp_screens_test
