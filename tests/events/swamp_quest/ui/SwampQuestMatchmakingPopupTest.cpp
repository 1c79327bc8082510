// The Swamp Quest matchmaking popup from its shipped template: the counter along its curve with
// the portraits due at each count, the arrival speed by the curve's slope, a tap during the intro
// (laid out at once, no ting, the main screen opened in the same tap), a tap after the count, a
// second show, and the player's portrait in the screen's own frame when the player wears the
// default one. The main screen is the fixture's stand-in.
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "../SwampQuestScreensFixture.h"
#include "events/swamp_quest/SwampQuestBots.h"
#include "events/swamp_quest/ui/SwampQuestMatchmakingPopup.h"
#include "events/swamp_quest/ui/SwampQuestProfileView.h"
#include "events/swamp_quest/ui/SwampQuestWidgets.h"
#include "home/profile/ProfileConfig.h"
#include "home/widgets/AvatarController.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/engine/Transform.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/KitButton.h"

namespace swamp_screens_test {
namespace {

using Popup = SwampQuestMatchmakingPopup;

// Two avatars, the default and a blue frame, each with art of its own.
constexpr const char* kCatalogue = R"({
  "listAvatarRewards": [{"avatarType": 2, "avatarObject": "Test/AvatarBear"},
                        {"avatarType": 4, "avatarObject": "Test/AvatarDog"}],
  "listFrameRewards": [{"frameType": 0, "frameObject": "Test/FrameDefault"},
                       {"frameType": 2, "frameObject": "Test/FrameBlue"}],
  "listBadgeRewards": []})";
const char* const kArt[] = {"Test/AvatarBear", "Test/AvatarDog", "Test/FrameDefault", "Test/FrameBlue"};

class SwampQuestMatchmakingPopupTest : public SwampQuestScreensTest {
  protected:
    void SetUp() override {
        SwampQuestScreensTest::SetUp();
        auto file = resources.path() / "Configs" / "ProfileConfig.json";
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << kCatalogue;
        for (const char* key : kArt)
            platform::Templates::Register(key, [](platform::GameObject&) {});
        // The shipped template instead of the fixture's stand-in.
        platform::Templates::Unregister(SwampQuestPopupNames{}.matchmaking);
        Popup::RegisterTemplates();
        Running();
    }
    void TearDown() override {
        for (const char* key : kArt) platform::Templates::Unregister(key);
        platform::Templates::Unregister(Popup::UserDefaultFrameTemplate);
        SwampQuestCountSound::ResetForTests();
        SwampQuestScreensTest::TearDown();
    }

    Popup* Open(bool byClick = true) { return SwampQuestPopupLauncher(event).OpenMatchmaking(byClick); }
    static void Tap(Popup& popup) { popup.btnTap->OnClicked.Invoke(); }
    static std::string Counter(const Popup& popup) { return popup.txtCount->text(); }
    static int ActiveBots(const Popup& popup) {
        int active = 0;
        for (const auto& bot : popup.botProfiles) active += bot->gameObject().activeSelf() ? 1 : 0;
        return active;
    }
    static std::vector<platform::Transform*> IntroTargets(const Popup& popup) {
        std::vector<platform::Transform*> out{popup.title.Get()};
        for (const auto& entry : popup.prizeGroup) out.push_back(entry.Get());
        out.push_back(popup.findingFrame.Get());
        return out;
    }
    static std::vector<SwampQuestProfileView*> Portraits(const Popup& popup) {
        std::vector<SwampQuestProfileView*> out{popup.userProfile.Get()};
        for (const auto& bot : popup.botProfiles) out.push_back(bot.Get());
        return out;
    }
    // Where the template puts each portrait (the popup captures it once, as it is first made).
    static std::vector<platform::Vector2> Layout(const Popup& popup) {
        std::vector<platform::Vector2> out;
        for (SwampQuestProfileView* portrait : Portraits(popup)) out.push_back(portrait->Rect()->anchoredPosition());
        return out;
    }
    void RunToTheEnd(Popup& popup) { ASSERT_TRUE(engine->RunUntil([&] { return popup.IsDone(); }, 600)); }
    // Every portrait where the template put it, at full size and opacity, and nothing moving it.
    void ExpectLaidOut(const Popup& popup, const std::vector<platform::Vector2>& layout) {
        engine->RunFrames(30);
        const std::vector<SwampQuestProfileView*> portraits = Portraits(popup);
        for (size_t i = 0; i < portraits.size(); ++i) {
            EXPECT_TRUE(portraits[i]->gameObject().activeSelf()) << i;
            EXPECT_EQ(portraits[i]->Rect()->anchoredPosition(), layout[i]) << i;
            EXPECT_EQ(portraits[i]->transform().localScale(), portraits[i]->BaseScale()) << i;
            EXPECT_FLOAT_EQ(portraits[i]->Group()->alpha(), 1.f) << i;
        }
        for (platform::Transform* target : IntroTargets(popup))
            EXPECT_EQ(target->localScale(), platform::Vector3(1, 1, 1)) << target->gameObject().name();
    }
};

TEST_F(SwampQuestMatchmakingPopupTest, CounterAndPortraitsDueRoundHalfToEven) {
    // count, portraits, due
    const std::vector<std::tuple<int, int, int>> due = {
        {1, 20, 0}, {3, 20, 1}, {12, 20, 2}, {13, 20, 3}, {100, 20, 20},
        {5, 10, 0}, {15, 10, 2}, {25, 10, 2}, {35, 10, 4}, {100, 0, 0},
    };
    for (const auto& [count, portraits, expected] : due)
        EXPECT_EQ(Popup::PortraitsDue(count, portraits), expected) << count << " of " << portraits;
    // curve value, counter: 1 to 100, the curve's value limited to 0..1.
    const std::vector<std::tuple<float, int>> counts = {{0.f, 1}, {0.15f, 16}, {1.f, 100}, {-0.2f, 1}, {1.3f, 100}};
    for (const auto& [value, expected] : counts) EXPECT_EQ(Popup::CountFor(value), expected) << value;
}

TEST_F(SwampQuestMatchmakingPopupTest, CountCurveIsSlowFirstAndArrivalSpeedFollowsItsSlopeWithinItsRange) {
    Popup* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_NEAR(popup->countCurve.Evaluate(0.5f), 0.15f, 1e-5f);
    // Flat at first: the lower bound; steep at the end: close to the upper one.
    EXPECT_FLOAT_EQ(popup->CountSpeed(0.f), 0.6f);
    EXPECT_GT(popup->CountSpeed(1.f), 2.5f);
    EXPECT_LE(popup->CountSpeed(1.f), 3.f);
    float last = 0.f;
    for (float t = 0.5f; t <= 1.f; t += 0.05f) {
        EXPECT_GE(popup->CountSpeed(t), last) << t;
        last = popup->CountSpeed(t);
    }
    // Half time: the counter at 16, two of the eleven simulated players in.
    popup->OnCountTime(0.5f);
    EXPECT_EQ(Counter(*popup), "16/100");
    EXPECT_EQ(popup->ShownBots(), 2);
    EXPECT_EQ(ActiveBots(*popup), 2);

    // range (x, y), the speed at every t
    const std::vector<std::tuple<platform::Vector2, float>> ranges = {
        {{3.f, 0.5f}, 0.5f}, {{0.001f, 0.005f}, 0.01f}, {{1.f, 1.f}, 1.f}};
    for (const auto& [range, speed] : ranges) {
        popup->profileAppearSpeedRange = range;
        for (float t : {0.f, 0.5f, 1.f}) EXPECT_FLOAT_EQ(popup->CountSpeed(t), speed) << range.x << "," << range.y;
    }
}

TEST_F(SwampQuestMatchmakingPopupTest, CountRunsFromOneToHundredWhileThePortraitsDueArrive) {
    Popup* popup = Open();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->botProfiles.size(), 11u);
    EXPECT_EQ(Counter(*popup), "1/100");
    for (platform::Transform* target : IntroTargets(*popup))
        EXPECT_EQ(target->localScale(), platform::Vector3(0, 0, 0));
    EXPECT_FALSE(popup->userProfile->gameObject().activeSelf());
    EXPECT_EQ(ActiveBots(*popup), 0);
    popup->tingDelay = 0.5f;

    int lastCount = 1;
    int frames = 0;
    while (!popup->IsDone() && frames++ < 600) {
        engine->RunFrames(1);
        const int count = std::stoi(Counter(*popup));
        EXPECT_GE(count, lastCount);
        lastCount = count;
        if (!popup->IsDone()) {
            EXPECT_EQ(ActiveBots(*popup), Popup::PortraitsDue(count, 11)) << count;
        }
    }
    ASSERT_TRUE(popup->IsDone());
    EXPECT_TRUE(popup->userProfile->gameObject().activeSelf());
    EXPECT_EQ(Counter(*popup), "100/100");
    EXPECT_EQ(ActiveBots(*popup), 11);
    EXPECT_TRUE(popup->txtTapToContinue->gameObject().activeSelf());
    EXPECT_TRUE(popup->countDoneFx->gameObject().activeSelf());
    EXPECT_TRUE(popup->countDoneFx->isPlaying());
    EXPECT_TRUE(popup->CountSound().HasPendingTing());
    // Still on screen: only a tap moves on.
    EXPECT_EQ(Showing<TestMainScreen>(), nullptr);
    EXPECT_TRUE(popup->gameObject().activeSelf());
}

TEST_F(SwampQuestMatchmakingPopupTest, TapInTheIntroLaysOutAtOnceWithoutTingAndOpensTheMainScreenInTheSameTap) {
    for (bool byClick : {true, false}) {
        Popup* popup = Open(byClick);
        ASSERT_NE(popup, nullptr);
        const std::vector<platform::Vector2> layout = Layout(*popup);
        popup->tingDelay = 0.5f;
        engine->RunFrames(20);  // the title is still growing
        ASSERT_FALSE(popup->IsDone());
        ASSERT_EQ(Showing<TestMainScreen>(), nullptr);
        Tap(*popup);

        auto* main = Showing<TestMainScreen>();
        ASSERT_NE(main, nullptr) << byClick;
        EXPECT_EQ(main->Mode(), SwampQuestPresentation::None);
        EXPECT_EQ(main->ByClick(), byClick);
        const int shows = main->shows;
        EXPECT_FALSE(popup->gameObject().activeSelf());
        EXPECT_EQ(Counter(*popup), "100/100");
        EXPECT_FALSE(popup->txtTapToContinue->gameObject().activeSelf());
        EXPECT_FALSE(popup->countDoneFx->gameObject().activeSelf());
        EXPECT_FALSE(popup->CountSound().HasPendingTing());
        EXPECT_FALSE(popup->Intro().IsActive());
        ExpectLaidOut(*popup, layout);
        // The stopped intro never counts on.
        EXPECT_EQ(Counter(*popup), "100/100");

        // A second tap while leaving does nothing.
        Tap(*popup);
        EXPECT_EQ(main->shows, shows);
        main->Hide();
        engine->RunFrames(1);
    }
}

TEST_F(SwampQuestMatchmakingPopupTest, TapAfterTheCountClosesOnceAndShowingAgainReplaysTheIntroFromOne) {
    Popup* popup = Open();
    ASSERT_NE(popup, nullptr);
    const std::vector<platform::Vector2> layout = Layout(*popup);
    RunToTheEnd(*popup);
    engine->RunFrames(30);  // the last arrivals land
    ASSERT_TRUE(popup->txtTapToContinue->gameObject().activeSelf());
    Tap(*popup);
    Tap(*popup);
    auto* main = Showing<TestMainScreen>();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->shows, 1);
    EXPECT_TRUE(main->ByClick());
    EXPECT_FALSE(popup->gameObject().activeSelf());
    main->Hide();

    Popup* again = Open();
    ASSERT_EQ(again, popup);
    EXPECT_FALSE(again->IsDone());
    EXPECT_FALSE(again->IsLeaving());
    EXPECT_EQ(Counter(*again), "1/100");
    EXPECT_EQ(again->ShownBots(), 0);
    EXPECT_EQ(ActiveBots(*again), 0);
    EXPECT_FALSE(again->txtTapToContinue->gameObject().activeSelf());
    for (platform::Transform* target : IntroTargets(*again))
        EXPECT_EQ(target->localScale(), platform::Vector3(0, 0, 0));
    RunToTheEnd(*again);
    ExpectLaidOut(*again, layout);
}

TEST_F(SwampQuestMatchmakingPopupTest, PlayerInTheDefaultFrameWearsTheScreensFrameAnyOtherFrameShowsAsSaved) {
    // No record: nobody can be said to wear the default frame.
    EXPECT_FALSE(SwampQuestProfileView::IsUsingDefaultFrame());
    GameData::Install(GameData::CreateGameData());
    platform::GameObject* firstOverride = nullptr;
    // saved frame, wears the default, the art that shows
    const std::vector<std::tuple<std::string, bool, std::string>> cases = {
        {"Default", true, "UserDefaultFrame(Clone)"},
        {"Blue", false, "FrameBlue(Clone)"},
        {"Default", true, "UserDefaultFrame(Clone)"},
    };
    for (const auto& [saved, wearsDefault, shown] : cases) {
        GameData::Instance()->SetCurrentFrame(saved);
        EXPECT_EQ(SwampQuestProfileView::IsUsingDefaultFrame(), wearsDefault) << saved;
        Popup* popup = Open();
        ASSERT_NE(popup, nullptr);
        Tap(*popup);  // the player's portrait shows (its look applies as it activates)
        SwampQuestProfileView* user = popup->userProfile.Get();
        AvatarController* controller = user->avatarController.Get();
        ASSERT_NE(controller->CurrentFrame(), nullptr) << saved;
        platform::GameObject* override = user->FrameOverride();
        std::string visible;
        for (platform::GameObject* frame : {controller->CurrentFrame(), override})
            if (frame && frame->activeSelf()) visible += frame->name();
        EXPECT_EQ(visible, shown) << saved;
        if (override && wearsDefault) {
            // Made once for its template and reused; it takes the saved frame's place.
            if (!firstOverride) firstOverride = override;
            EXPECT_EQ(override, firstOverride);
            EXPECT_EQ(override->transform().parent(), controller->CurrentFrame()->transform().parent());
        }
        if (auto* main = Showing<TestMainScreen>()) main->Hide();
    }
    EXPECT_NE(firstOverride, nullptr);
}

TEST_F(SwampQuestMatchmakingPopupTest, SimulatedPlayersShowTheRunsSeededLooksInTheDefaultFrame) {
    Popup* popup = Open();
    ASSERT_NE(popup, nullptr);
    Tap(*popup);
    const auto looks = SwampQuestBotGenerator().GenerateWithDefaultFrame(77, 11);
    ASSERT_EQ(looks.size(), popup->botProfiles.size());
    for (size_t i = 0; i < looks.size(); ++i) {
        SwampQuestProfileView* bot = popup->botProfiles[i].Get();
        for (const auto& placeholder : bot->defaultObjects) EXPECT_FALSE(placeholder->activeSelf()) << i;
        AvatarController* controller = bot->avatarController.Get();
        ASSERT_NE(looks[i].avatar, nullptr);
        ASSERT_NE(controller->CurrentAvatar(), nullptr) << i;
        EXPECT_EQ(controller->CurrentAvatar()->name(), looks[i].avatar->avatarObject.substr(5) + "(Clone)") << i;
        ASSERT_NE(controller->CurrentFrame(), nullptr) << i;
        EXPECT_EQ(controller->CurrentFrame()->name(), "FrameDefault(Clone)") << i;
    }
}

}  // namespace
}  // namespace swamp_screens_test
