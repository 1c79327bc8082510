// The nightmare icon on the home screen: its look follows the event's icon state and announces
// every change, the rank and claimable count texts, the once-a-second timer that moves it to the
// finished look, the token fly's picture count, and the hooks it lets go when it is destroyed.
#include "events/nightmare/ui/DizivUdedaruveHomeIcon.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "events/nightmare/DizivUdedaruveHomeStarter.h"
#include "events/nightmare/DizivUdedaruveRewardConfig.h"
#include "events/nightmare/DizivUdedaruveServiceFixture.h"
#include "framework/net/NetworkStatusWatcher.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "framework/util/TextFormatUtils.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/engine/Object.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/widgets/SplashItem.h"

namespace {

using platform::GameObject;
using State = DizivUdedaruveIconState;

// Builds the icon by hand in a small scene on top of the service fixture, which supplies the
// engine, the fake client, the clock and the joined event. Tests change the payload, the time or
// the network, then refresh the icon or let time pass, and read the look from its child objects
// and the changes from a counter.
class DizivUdedaruveHomeIconTest : public test::DizivUdedaruveServiceFixture {
  protected:
    void SetUp() override {
        // The base comes first, since building the icon already needs its engine.
        DizivUdedaruveServiceFixture::SetUp();
        config = platform::ScriptableObject::CreateInstance<DizivUdedaruveRewardConfig>();
        // Thresholds of 100, 300 and 600 tokens: 350 tokens reach the first two and not the third.
        config->milestones = {{100, {}}, {300, {}}, {600, {}}};
        DizivUdedaruveRewardConfig::SetOverride(config);
        BuildIcon();
    }
    void TearDown() override {
        // The icon is null when a test has destroyed it itself. Otherwise it goes before the base
        // fixture is torn down.
        if (icon) platform::Object::DestroyImmediate(&icon->gameObject());
        DizivUdedaruveRewardConfig::SetOverride(nullptr);
        DizivUdedaruveServiceFixture::TearDown();
    }

    // The icon as the home screen's entry lays it out: a logic object that stays active and the
    // column's button it shows and hides.
    void BuildIcon() {
        GameObject* root = GameObject::CreateWith<platform::RectTransform>("IconLogic");
        // The component sits on the root and not on the button, so hiding the content leaves the
        // icon itself active.
        icon = root->AddComponent<DizivUdedaruveHomeIcon>();
        GameObject* face = Child(*root, "Button");
        icon->content = face;
        icon->button = face->AddComponent<KitButton>();
        icon->objActive = Child(*face, "Active");
        icon->objFinished = Child(*face, "Finished");
        icon->objNotiDot = Child(*face, "Dot");
        icon->txtTimer = Child(*face, "TxtTimer")->AddComponent<platform::Text>();
        icon->txtRank = Child(*face, "TxtRank")->AddComponent<platform::Text>();
        icon->txtClaimableCount = Child(*face, "TxtCount")->AddComponent<platform::Text>();
        GameObject* token = Child(*face, "Token");
        token->SetActive(false);
        icon->tokenTemplate = token;
        icon->tokenFlySource = Child(*root, "Play");
        // A trigger nothing consumes: it stays set once a token has landed.
        using Desc = platform::AnimatorControllerDescription;
        auto* animator = face->AddComponent<platform::Animator>();
        Desc desc;
        desc.parameters = {Desc::Parameter("collect")};
        desc.layers = {Desc::Layer({Desc::State::WithLength("Idle", 1.f, true)})};
        animator->SetRuntimeAnimatorController(platform::RuntimeAnimatorController::Create(desc));
        icon->iconAnimator = animator;
        // Lets one frame pass before a test uses the new objects.
        engine->Tick();
    }
    static GameObject* Child(GameObject& parent, const char* name) {
        GameObject* child = GameObject::CreateWith<platform::RectTransform>(name);
        child->transform().SetParent(&parent.transform(), false);
        return child;
    }
    // Takes the parents into account: an active child of hidden content is not shown. A missing
    // object counts as not shown too.
    static bool Shown(const platform::Ref<GameObject>& object) { return object && object->activeInHierarchy(); }
    // Needs an existing payload, so a test calls Joined first. The changed payload is saved back
    // through the service.
    static void SetLastSeenRank(int32_t rank) {
        auto payload = DizivUdedaruveService::FindPayload();
        payload->lastSeenRank = rank;
        DizivUdedaruveService::SavePayload(payload);
    }

    DizivUdedaruveRewardConfig* config = nullptr;
    DizivUdedaruveHomeIcon* icon = nullptr;
    int announced = 0;
    // Counts announcements over the whole test, so checks compare against a running total or a
    // value taken just before.
    Listening announcements{DizivUdedaruveService::HomeIconStateChanged, [this] { ++announced; }};
};

// Walks one icon through Hidden, Active, Finished and back to Hidden. Each of the three changes
// adds one announcement, and a refresh that changes nothing adds none.
TEST_F(DizivUdedaruveHomeIconTest, TheLookFollowsTheStateAndEveryChangeIsAnnouncedOnce) {
    icon->Refresh();
    EXPECT_EQ(icon->State(), State::Hidden);
    EXPECT_FALSE(Shown(icon->content)) << "not joined";
    EXPECT_TRUE(icon->gameObject().activeSelf()) << "the icon itself stays, hooked to the home screen";
    EXPECT_EQ(announced, 0) << "no change";

    Joined(true, 350);  // two milestones reached
    SetLastSeenRank(7);
    icon->Refresh();
    // The repeated refresh finds the same state, so the count stays at one.
    icon->Refresh();
    EXPECT_EQ(icon->State(), State::Active);
    EXPECT_EQ(announced, 1);
    EXPECT_TRUE(Shown(icon->content));
    EXPECT_TRUE(Shown(icon->objActive));
    EXPECT_FALSE(Shown(icon->objFinished));
    EXPECT_TRUE(Shown(icon->objNotiDot));
    EXPECT_EQ(icon->txtClaimableCount->text(), "2");
    EXPECT_EQ(icon->txtRank->text(), "#7");
    // The fixture's clock stands at InWindow, so the text shows the time left until the window
    // ends.
    EXPECT_EQ(icon->txtTimer->text(), TextFormatUtils::FormatTimerDefault(WindowEnd - InWindow));

    // Claimed: the dot goes, its count text stays as it was; no rank shows as "--" without "#".
    DizivUdedaruveService::ClaimReachedMilestones();
    // Rank 0 stands for no rank.
    SetLastSeenRank(0);
    icon->Refresh();
    EXPECT_FALSE(Shown(icon->objNotiDot));
    EXPECT_EQ(icon->txtClaimableCount->text(), "2");
    EXPECT_EQ(icon->txtRank->text(), "--");

    // The window closes while home shows: within a second the finished look, announced.
    platform::DeviceClock::SetUtcNow(WindowEnd + TimeSpan::FromSeconds(1));
    // Nothing calls Refresh here. Two half second steps make up the full second after which the
    // icon's own timer has to notice the closed window.
    Elapse(0.5);
    Elapse(0.5);
    EXPECT_EQ(icon->State(), State::Finished);
    EXPECT_EQ(announced, 2);
    EXPECT_FALSE(Shown(icon->objActive));
    EXPECT_TRUE(Shown(icon->objFinished));
    EXPECT_EQ(icon->txtTimer->text(), TMPLocalizeUtils::GetLocalizedString(DizivUdedaruveHomeIcon::FinishedTerm));
    EXPECT_FALSE(log->Contains(platform::LogType::Warning, DizivUdedaruveHomeIcon::FinishedTerm))
        << "the term is shipped";

    // The end flow completed: hidden again.
    auto payload = DizivUdedaruveService::FindPayload();
    // This flag separates the two looks after the window: unset the icon shows as finished, set it
    // is hidden.
    payload->finishedPopupShown = true;
    DizivUdedaruveService::SavePayload(payload);
    icon->Refresh();
    EXPECT_EQ(icon->State(), State::Hidden);
    EXPECT_FALSE(Shown(icon->content));
    EXPECT_EQ(announced, 3);
}

TEST_F(DizivUdedaruveHomeIconTest, TheRankComesFromTheLastBoardElseFromTheLastRankSeen) {
    Joined(true);
    SetLastSeenRank(7);
    DizivUdedaruveLeaderboardEntry me;
    me.Rank = 12;
    me.IsPlayer = true;
    DizivUdedaruveLeaderboardEntry other;
    other.Rank = 1;
    // The board says 12 while the last rank seen is 7, so the text shows which source wins. The
    // player's row is second, so it has to be found by its IsPlayer flag and not by its place.
    DizivUdedaruveLeaderboardView::SetCache(DizivUdedaruveLeaderboardView::Entries{other, me});
    icon->Refresh();
    EXPECT_EQ(icon->txtRank->text(), "#12");

    // A fresh board shows its rank; a failed load or a board without the player changes nothing
    // or shows no rank.
    me.Rank = 3;
    icon->OnBoardLoaded(true, DizivUdedaruveLeaderboardView::Entries{other, me});
    EXPECT_EQ(icon->txtRank->text(), "#3");
    // A failed load carries no entries and leaves the last text, here the 3 from the fresh board.
    icon->OnBoardLoaded(false, std::nullopt);
    EXPECT_EQ(icon->txtRank->text(), "#3");
    // A loaded board without the player's row is taken as an answer: the text becomes "--" and
    // does not fall back to the 7 saved as last seen.
    icon->OnBoardLoaded(true, DizivUdedaruveLeaderboardView::Entries{other});
    EXPECT_EQ(icon->txtRank->text(), "--");
}

TEST_F(DizivUdedaruveHomeIconTest, TheTokenFlySendsOnePicturePerTokenUpToTheLimit) {
    GameObject::Create("Splash")->AddComponent<SplashItem>();
    Joined(true);
    struct Case {
        int32_t tokens;
        int32_t maxFlyItems;
        int32_t pictures;
    } cases[] = {{37, 10, 10}, {37, 0, 1}, {3, 10, 3}, {0, 10, 0}};
    for (const Case& c : cases) {
        // Set anew for each case, because the fly takes the tokens and leaves the value at zero.
        TempData::NightmareTokensEarned = c.tokens;
        TempData::NightmareTokensCredited = true;
        icon->maxFlyItems = c.maxFlyItems;
        // The trigger stays set after a landing. Left over from the case before, it would make the
        // case without tokens look as if something had landed.
        icon->iconAnimator->ResetTrigger(DizivUdedaruveHomeIcon::Collect);
        platform::RoutineHandle fly = icon->StartCoroutine(icon->PlayTokenFly());
        // At most 400 frames of a thirtieth of a second, about 13 seconds, so a fly that never
        // ends fails the check below and does not hang the test.
        for (int frame = 0; frame < 400 && fly.IsRunning(); ++frame) Elapse(1.0 / 30);
        EXPECT_FALSE(fly.IsRunning()) << c.tokens << " tokens: the fly ends within its bound";
        EXPECT_EQ(icon->LastFlyCount(), c.pictures) << c.tokens << " tokens, at most " << c.maxFlyItems;
        EXPECT_EQ(icon->iconAnimator->GetBool(DizivUdedaruveHomeIcon::Collect), c.pictures > 0)
            << c.tokens << " tokens: a landing plays the collect trigger";
        EXPECT_EQ(TempData::NightmareTokensEarned, 0) << "taken either way";
    }
}

TEST_F(DizivUdedaruveHomeIconTest, AHomeStartOrARecoveredNetworkAsksTheServerAndItsAnswerMovesTheIcon) {
    Online(true);
    Joined(true);
    icon->Refresh();
    ASSERT_EQ(icon->State(), State::Active);
    struct Case {
        const char* name;
        std::function<void()> trigger;
        bool asks;
    } cases[] = {
        {"offline report", [this] { icon->OnNetworkStatusChanged(NetworkStatus::Offline); }, false},
        {"home start, pre phase", [this] { icon->OnShowHomeIcon(HomeStartPhase::Pre); }, false},
        {"network back on wifi", [this] { icon->OnNetworkStatusChanged(NetworkStatus::WiFi); }, true},
        {"home start, post phase", [this] { icon->OnShowHomeIcon(HomeStartPhase::Post); }, true},
        {"network back on mobile data", [this] { icon->OnNetworkStatusChanged(NetworkStatus::MobileData); }, true},
    };
    // The answers alternate between a window the server says has closed and one still running.
    bool closed = true;
    for (const Case& c : cases) {
        // Requests for the state are spaced out. Without this wait a trigger could be ignored for
        // coming too soon after the last request.
        Elapse(31);  // past the spacing of state requests
        // Earlier cases have already added to the count, so only the difference belongs to this
        // trigger.
        const int before = lb.Count("GetState");
        c.trigger();
        ASSERT_EQ(lb.Count("GetState") - before, c.asks ? 1 : 0) << c.name;
        // A trigger that asks nothing leaves no held request to answer.
        if (!c.asks) continue;
        DizivUdedaruveLbResult answer;
        // Here State( calls the fixture's helper, while State:: elsewhere names the enum, because
        // a name before :: is looked up among types and namespaces and skips functions. In the
        // closed answer the window ended an hour before the server's time.
        answer.State = closed ? State(InWindow, WindowStart, InWindow - TimeSpan::FromHours(1))
                              : State(InWindow, WindowStart, WindowEnd);
        const int announcedBefore = announced;
        ASSERT_TRUE(lb.Answer(answer, "GetState")) << c.name;
        EXPECT_EQ(icon->State(), closed ? State::Finished : State::Active) << c.name;
        // Alternating the answers makes every one a real change: Active to Finished, back to
        // Active, then Finished again. The same answer twice would announce nothing.
        EXPECT_EQ(announced, announcedBefore + 1) << c.name;
        closed = !closed;
    }
}

TEST_F(DizivUdedaruveHomeIconTest, ADestroyedIconLetsGoOfTheNotificationsItHooked) {
    Online(true);
    Joined(true);
    // Nobody else listens beforehand, so an empty list after the destruction speaks for the icon's
    // own hook.
    EXPECT_TRUE(DizivUdedaruveService::TokensPushed.Empty());
    icon->InitHomeIcon();
    icon->InitHomeIcon();  // each hook once
    EXPECT_FALSE(DizivUdedaruveService::TokensPushed.Empty());
    icon->OnNetworkStatusChanged(NetworkStatus::WiFi);
    // The request is held by the fake, so it is still open when the icon is destroyed.
    ASSERT_EQ(lb.Count("GetState"), 1);
    platform::Object::DestroyImmediate(&icon->gameObject());
    // Keeps TearDown from destroying the icon a second time.
    icon = nullptr;
    EXPECT_TRUE(DizivUdedaruveService::TokensPushed.Empty());
    // Raised with the icon gone: a hook left behind would call into a destroyed object.
    DizivUdedaruveService::TokensPushed();
    // The answer to the destroyed icon's request reaches nobody.
    DizivUdedaruveLbResult answer;
    answer.State = State(InWindow, WindowStart, WindowEnd);
    // The fake still holds the request and runs its callback now, which must cope with the icon no
    // longer existing.
    EXPECT_TRUE(lb.Answer(answer, "GetState"));
    EXPECT_EQ(announced, 0);
}

TEST_F(DizivUdedaruveHomeIconTest, AFinishedIconTappedOfflineLeavesTheTapToTheBoardGate) {
    Joined(true);
    platform::DeviceClock::SetUtcNow(WindowEnd + TimeSpan::FromHours(1));
    // The device clock and the time passed to Trust agree, both an hour past the window's end.
    Trust(WindowEnd + TimeSpan::FromHours(1));
    icon->Refresh();
    ASSERT_EQ(icon->State(), State::Finished);
    // Goes offline only once the icon is in its finished state, so the refused end comes from the
    // missing connection and not from the state.
    Online(false);
    EXPECT_FALSE(DizivUdedaruveHomeStarter::TryRunEndFromClick()) << "the end is never run offline";
}

TEST(DizivUdedaruveHomeIconFind, FindsTheSceneIconAlsoWhenInactive) {
    // Uses its own engine and not the fixture, whose SetUp would already have put an icon in the
    // scene and spoiled the first check.
    platform::Engine engine;
    EXPECT_EQ(DizivUdedaruveHomeIcon::Find(), nullptr);
    GameObject* object = GameObject::Create("Icon");
    auto* icon = object->AddComponent<DizivUdedaruveHomeIcon>();
    // Deactivated before the lookup, so a search limited to active objects would return null here.
    object->SetActive(false);
    EXPECT_EQ(DizivUdedaruveHomeIcon::Find(), icon);
}

}  // namespace
