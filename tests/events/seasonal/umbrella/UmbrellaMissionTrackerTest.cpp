// The umbrella missions' counting: the four gameplay hooks on their channels and the one tracker
// adding what they raise to the missions' counters, filtered by the event's activity and the
// clock; registration that never doubles a listener; the tracker and the hook host made once.
#include <functional>
#include <string>
#include <vector>

#include "UmbrellaTrackingFixture.h"
#include "events/seasonal/anniversary/AnniversaryEvents.h"
#include "events/seasonal/umbrella/UmbrellaEvents.h"
#include "events/seasonal/umbrella/UmbrellaHooks.h"
#include "framework/events/GameConst.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Templates.h"

namespace umbrella_tracking_test {
namespace {

// Adds to the shared fixture a card event of its own and a list of the mission ids announced as
// updated, so tests can check both what was counted and how often it was announced.
class UmbrellaTrackingTest : public UmbrellaTrackingFixture {
  protected:
    void SetUp() override {
        UmbrellaTrackingFixture::SetUp();
        // The card hook gets this test's event in place of the game's. It is set before MakeHooks,
        // so the hook finds it when it starts.
        UmbrellaCardHooks::getCardEvent = [this] { return &cardEvent; };
        UmbrellaEvents::OnMissionUpdate.Add(updated);
    }
    void TearDown() override {
        UmbrellaEvents::OnMissionUpdate.Remove(updated);
        // The hooks go while cardEvent, a member of this class, still exists, so the card hook can
        // detach from a live event.
        if (hooks) platform::Object::DestroyImmediate(hooks);
        UmbrellaTrackingFixture::TearDown();
    }
    // The hook host with its four hooks on the content's channels, started.
    void MakeHooks() {
        hooks = platform::GameObject::Create("Hooks");
        hooks->AddComponent<UmbrellaHookCoin>()->hookedEvent = channels[Coins];
        hooks->AddComponent<UmbrellaHookHardLevel>()->hookedEvent = channels[HardLevels];
        hooks->AddComponent<UmbrellaHookCard>()->hookedEvent = channels[Cards];
        hooks->AddComponent<UmbrellaHookAnniversary>()->hookedEvent = channels[Pickaxes];
        // Adding a component does not run its Start; the next frame does. The channels are
        // assigned by then.
        engine->RunFrames(1);
    }
    // Instance makes the tracker if there is none, and the frame lets its Start put the listeners
    // on the channels. Amounts raised before that frame would not be counted.
    UmbrellaMissionTracker* StartedTracker() {
        UmbrellaMissionTracker* tracker = UmbrellaMissionTracker::Instance();
        engine->RunFrames(1);
        return tracker;
    }
    // The order must stay that of the expected lists in the counting test, which are compared
    // position by position.
    std::vector<int32_t> Amounts() const {
        return {fake.Amount(Coins), fake.Amount(HardLevels), fake.Amount(Cards), fake.Amount(Pickaxes),
                fake.Amount(MoreCoins)};
    }

    platform::Event<int32_t> cardEvent;
    platform::GameObject* hooks = nullptr;
    std::vector<int32_t> updates;
    // Kept as a member because the same delegate has to be handed to Add and later to Remove.
    platform::Delegate<int32_t> updated{[this](int32_t id) { updates.push_back(id); }};
};

TEST_F(UmbrellaTrackingTest, EachHookCountsItsActivityOnEveryMissionOfItsChannel) {
    MakeHooks();
    StartedTracker();
    struct Case {
        const char* what;
        std::function<void()> act;
        std::vector<int32_t> added;  // coins, hard levels, cards, pickaxes, more coins
    };
    // Two coin missions share one channel, so a reward of 500 shows up in the first and the last
    // column. The amount counted is the last argument, 500, not the 1500 before it. Spending
    // passes the same call with false and adds nothing.
    const Case cases[] = {
        {"500 coins rewarded", [] { GameConst::InvokeChangeCoin(ChangeCoinArgs(true, 1500, 500)); }, {500, 0, 0, 0, 500}},
        {"300 coins spent", [] { GameConst::InvokeChangeCoin(ChangeCoinArgs(false, 1200, 300)); }, {0, 0, 0, 0, 0}},
        {"a hard level won", [] { GameConst::InvokeWinLevel(LevelModeType::Hard); }, {0, 1, 0, 0, 0}},
        {"a very hard level won", [] { GameConst::InvokeWinLevel(LevelModeType::VeryHard); }, {0, 1, 0, 0, 0}},
        {"a normal level won", [] { GameConst::InvokeWinLevel(LevelModeType::Normal); }, {0, 0, 0, 0, 0}},
        {"a pack of 5 cards", [this] { cardEvent.Invoke(5); }, {0, 0, 5, 0, 0}},
        {"three chest-drop cards",
         [this] {
             for (int i = 0; i < 3; ++i) cardEvent.Invoke(1);
         },
         {0, 0, 3, 0, 0}},
        {"4 anniversary blocks hit",
         [] {
             for (int i = 0; i < 4; ++i) AnniversaryEvents::InvokeSpendPickaxes(1);
         },
         {0, 0, 0, 4, 0}},
    };
    for (const Case& c : cases) {
        const std::vector<int32_t> before = Amounts();
        c.act();
        std::vector<int32_t> added = Amounts();
        // The counters run on from row to row, so each row is judged by its difference. Cards, for
        // example, stand at 5 after the pack and at 8 after the chest drops, which gives 3.
        for (size_t i = 0; i < added.size(); ++i) added[i] -= before[i];
        EXPECT_EQ(added, c.added) << c.what;
    }
    // Each count was saved before its update went out.
    EXPECT_EQ(fake.saves, static_cast<int>(updates.size()));
    // Updates follow raises and missions, not amounts: 2 for the coin reward on two missions, 1
    // for each hard level, 1 for the pack of 5, 3 for the single cards and 4 for the blocks. That
    // makes 12, and the check above wants as many saves.
    EXPECT_EQ(updates.size(), 2u + 1 + 1 + 1 + 3 + 4);
}

TEST_F(UmbrellaTrackingTest, NothingCountsWhileTheEventIsInactiveOrTheClockIsTurnedBack) {
    MakeHooks();
    StartedTracker();
    int raised = 0;
    // The spy listens on the coin channel beside the tracker, which tells the two filters apart: a
    // hook that stays silent leaves its count alone, while a tracker that refuses still lets it
    // rise.
    struct Spy : Observer::IEventListener<int32_t> {
        int* raised;
        explicit Spy(int* r) : raised(r) {}
        void OnEventRaise(int32_t) override { ++*raised; }
    } spy(&raised);
    channels[Coins]->AddListener(&spy);

    fake.active = false;
    GameConst::InvokeChangeCoin(ChangeCoinArgs(true, 100, 100));
    EXPECT_EQ(raised, 0) << "the hook raises nothing while the event is inactive";

    fake.active = true;
    // The event is active again, so the hook passes the amount on, and the refused clock can only
    // be the tracker's doing.
    fake.timeInvalid = true;
    GameConst::InvokeChangeCoin(ChangeCoinArgs(true, 200, 100));
    EXPECT_EQ(raised, 1) << "the hook still raises";
    EXPECT_EQ(fake.Amount(Coins), 0) << "the tracker adds nothing on a refused clock";

    fake.timeInvalid = false;
    fake.payload.reset();
    GameConst::InvokeChangeCoin(ChangeCoinArgs(true, 300, 100));
    // The count covers the whole test, so it also shows that neither of the two earlier attempts
    // saved anything.
    EXPECT_EQ(fake.saves, 0) << "no record: the amount is dropped";
    EXPECT_TRUE(updates.empty());
    // The spy lives on the stack, so it must leave the channel before the test returns; otherwise
    // the channel would keep a dangling pointer.
    channels[Coins]->RemoveListener(&spy);
}

TEST_F(UmbrellaTrackingTest, ARaiseOfNothingStillSavesAndUpdatesAndTheCounterPassesEveryTarget) {
    UmbrellaMissionTracker* tracker = StartedTracker();
    // An amount of 0 takes the full path: the mission gets its entry in the record, the record is
    // saved and the update goes out.
    channels[HardLevels]->RaiseEvent(0);
    EXPECT_EQ(fake.saves, 1);
    EXPECT_EQ(updates, std::vector<int32_t>{HardLevels});
    // Called directly, past the channel. It adds to the same entry, 0 + 45 = 45, so the record
    // still holds one entry for the mission.
    tracker->OnMissionProgress(HardLevels, 45);
    EXPECT_EQ(fake.Amount(HardLevels), 45) << "no upper limit: past the last stage's 30";
    EXPECT_EQ(fake.payload->progresses.size(), 1u) << "one entry per mission";
}

TEST_F(UmbrellaTrackingTest, RegistrationClearsFirstSoEachChannelHoldsOneListenerPerMission) {
    UmbrellaMissionTracker* tracker = StartedTracker();
    tracker->RegisterListeners();  // as a session start does after the tracker's own start
    tracker->RegisterListeners();
    // Three registrations have run by now, counting the tracker's own start. Without the clearing
    // step they would have left 15 listeners for the five missions.
    EXPECT_EQ(tracker->ActiveListenerCount(), 5u);
    EXPECT_EQ(Listeners(Coins), 2u) << "two coin missions";
    EXPECT_EQ(Listeners(HardLevels), 1u);
    // With every registration still in place, the 7 would have been added three times and come to
    // 21.
    channels[Coins]->RaiseEvent(7);
    EXPECT_EQ(fake.Amount(Coins), 7) << "counted once";

    // A mission without a channel is skipped; an inactive event registers nothing at all.
    config->globalMissions[Cards].trackEvent.Reset();
    tracker->RegisterListeners();
    EXPECT_EQ(tracker->ActiveListenerCount(), 4u);
    // The mission no longer points to its channel, yet the old listener is off it, so the tracker
    // has to remember for itself which channels it joined.
    EXPECT_EQ(Listeners(Cards), 0u);
    fake.active = false;
    tracker->RegisterListeners();
    EXPECT_EQ(tracker->ActiveListenerCount(), 0u);
    EXPECT_EQ(Listeners(Coins), 0u) << "the earlier listeners came off";

    // Listeners come off the channel they joined even when the content was replaced meanwhile.
    fake.active = true;
    tracker->RegisterListeners();
    // The new content has no missions at all, so a tracker that looked up its channels there while
    // shutting down would find none to leave.
    auto* other = platform::ScriptableObject::CreateInstance<UmbrellaConfigSO>();
    fake.config = other;
    // Destruction is immediate, so the checks below need no frame in between.
    platform::Object::DestroyImmediate(&tracker->gameObject());
    EXPECT_EQ(Listeners(Coins), 0u);
    EXPECT_EQ(Listeners(Pickaxes), 0u);
    // Find looks without creating; Instance would make a new tracker here.
    EXPECT_EQ(UmbrellaMissionTracker::Find(), nullptr);
}

TEST_F(UmbrellaTrackingTest, TheTrackerIsMadeOnceAndASecondOneDestroysItsOwnObject) {
    UmbrellaMissionTracker* first = StartedTracker();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject().name(), UmbrellaMissionTracker::ObjectName);
    EXPECT_EQ(UmbrellaMissionTracker::Instance(), first);

    platform::GameObject* stray = platform::GameObject::Create("Stray");
    // The Ref turns empty when its object is destroyed, where a plain pointer would dangle and
    // could not be tested.
    platform::Ref<UmbrellaMissionTracker> second(stray->AddComponent<UmbrellaMissionTracker>());
    // The duplicate removes itself in the course of the frames, not inside AddComponent, so they
    // must run before the check.
    engine->RunFrames(2);
    EXPECT_FALSE(second) << "destroyed with its object";
    EXPECT_EQ(UmbrellaMissionTracker::Find(), first);
    channels[Pickaxes]->RaiseEvent(2);
    // A duplicate left listening would have added the 2 again and made it 4.
    EXPECT_EQ(fake.Amount(Pickaxes), 2) << "the first keeps counting, once";
}

TEST_F(UmbrellaTrackingTest, StartUpMakesTheTrackerOnlyWhileTheEventRunsOnAValidClock) {
    struct Case {
        bool active, timeInvalid, made;
    };
    // The case that makes a tracker has to stay last: once made, it would still be found in any
    // case after it.
    for (const Case& c : {Case{false, false, false}, Case{true, true, false}, Case{true, false, true}}) {
        fake.active = c.active;
        fake.timeInvalid = c.timeInvalid;
        UmbrellaMissionTracker::AutoInit();
        // Find is used because Instance would itself create the tracker being looked for.
        EXPECT_EQ(UmbrellaMissionTracker::Find() != nullptr, c.made) << c.active << c.timeInvalid;
    }
}

TEST_F(UmbrellaTrackingTest, TheHookHostIsSpawnedOnceFromItsTemplateAndFoundAgainByName) {
    // Noted first, so that the end of the test takes the template away only if this test brought
    // it in.
    const bool registered = platform::Templates::Has(UmbrellaGameplayHooks::TemplateName);
    UmbrellaGameplayHooks::RegisterTemplates();
    ASSERT_TRUE(platform::Templates::Has(UmbrellaGameplayHooks::TemplateName));
    auto* a = platform::GameObject::Create("A")->AddComponent<UmbrellaButton>();
    a->hooksTemplate = UmbrellaGameplayHooks::TemplateName;
    a->EnsureGameplayHooks();
    platform::GameObject* host = UmbrellaButton::HooksInstance();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->name(), UmbrellaGameplayHooks::ObjectName);
    EXPECT_NE(host->GetComponent<UmbrellaHookCoin>(), nullptr);
    EXPECT_NE(host->GetComponent<UmbrellaHookHardLevel>(), nullptr);
    EXPECT_NE(host->GetComponent<UmbrellaHookCard>(), nullptr);
    EXPECT_NE(host->GetComponent<UmbrellaHookAnniversary>(), nullptr);
    // A repeated call must keep the existing host; the count of coin hooks further down would show
    // a second one.
    a->EnsureGameplayHooks();
    // A button of a later home screen, with the remembered host forgotten: found by its name.
    UmbrellaButton::ResetHooksInstanceForTests();
    auto* b = platform::GameObject::Create("B")->AddComponent<UmbrellaButton>();
    b->hooksTemplate = UmbrellaGameplayHooks::TemplateName;
    b->EnsureGameplayHooks();
    EXPECT_EQ(UmbrellaButton::HooksInstance(), host);
    // One coin hook after three calls from two buttons means that one host was made in all. Two
    // hosts would count every coin reward twice.
    EXPECT_EQ(platform::FindObjectsOfType<UmbrellaHookCoin>().size(), 1u);
    // Without a template nothing is made.
    platform::Object::DestroyImmediate(host);
    UmbrellaButton::ResetHooksInstanceForTests();
    // The host is destroyed and forgotten by now, so with an empty template name there is nothing
    // to find and nothing to build from.
    b->hooksTemplate.clear();
    b->EnsureGameplayHooks();
    EXPECT_EQ(UmbrellaButton::HooksInstance(), nullptr);
    if (!registered) platform::Templates::Unregister(UmbrellaGameplayHooks::TemplateName);
}

TEST_F(UmbrellaTrackingTest, TheTrackerAndTheHookHostOutliveASceneLoadAndKeepCounting) {
    const bool registered = platform::Templates::Has(UmbrellaGameplayHooks::TemplateName);
    UmbrellaGameplayHooks::RegisterTemplates();
    auto* button = platform::GameObject::Create("Button")->AddComponent<UmbrellaButton>();
    button->hooksTemplate = UmbrellaGameplayHooks::TemplateName;
    button->EnsureGameplayHooks();
    // Held by Ref, so that the check after the load can tell a destroyed button from a living one.
    const platform::Ref<UmbrellaButton> shownButton(button);
    platform::Ref<platform::GameObject> host(UmbrellaButton::HooksInstance());
    ASSERT_TRUE(host);
    // The shipped channels are the template's; this content counts on them too.
    auto* coin = host->GetComponent<UmbrellaHookCoin>();
    // Just the coin hook is pointed at the test's content, since coins are all that is raised
    // after the load.
    coin->hookedEvent = channels[Coins];
    platform::Ref<UmbrellaMissionTracker> tracker(StartedTracker());

    // The new scene builds nothing, so whatever is alive after the load was carried over and not
    // made afresh.
    platform::SceneManager::RegisterScene("UmbrellaTrackingTestScene", [] {});
    platform::SceneManager::LoadScene("UmbrellaTrackingTestScene");
    engine->RunFrames(2);
    ASSERT_TRUE(tracker) << "kept across the load";
    ASSERT_TRUE(host);
    // The button is the control: its loss proves that the old scene was really unloaded, so the
    // survival of the tracker and the host means something.
    EXPECT_FALSE(shownButton) << "the home screen's button went with its scene";
    GameConst::InvokeChangeCoin(ChangeCoinArgs(true, 90, 90));
    // The 90 went from the hook through the channel to the tracker, so the connections survived
    // the load as well as the objects, and a total of 90 rules out a doubled listener.
    EXPECT_EQ(fake.Amount(Coins), 90);
    // The host survives scene loads and is not held in the fixture's hooks member, so TearDown
    // would not destroy it; the test does that itself.
    platform::Object::DestroyImmediate(host.Get());
    if (!registered) platform::Templates::Unregister(UmbrellaGameplayHooks::TemplateName);
}

}  // namespace
}  // namespace umbrella_tracking_test
