// The token collection's small pieces on a fixed clock: the key picture of the current key type,
// the double-key icon kept hidden while the reward presentation shows a double-key reward, its
// countdown ending once and restarting on an extension, and the countdown to the next cycle that
// announces each start once.
#include "events/seasonal/ui/TokenCollectionKeyIcons.h"

#include <memory>
#include <string>
#include <vector>

#include "events/CycleManagerTestSupport.h"
#include "events/EventBusMessages.h"
#include "events/EventCycleConfigSO.h"
#include "events/seasonal/TokenCollectionFixture.h"
#include "platform/bus/Bus.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/UiTemplate.h"

namespace token_test {
namespace {

using State = TokenCollectionDoubleKeyIcon::State;

class GraceRecorder final : public platform::IListener<TokenCollectionGraceDisplayFinishedEvent> {
  public:
    GraceRecorder() { platform::Bus::Subscribe<TokenCollectionGraceDisplayFinishedEvent>(this); }
    ~GraceRecorder() override { platform::Bus::Unsubscribe<TokenCollectionGraceDisplayFinishedEvent>(this); }
    std::vector<std::string> ids;
    void React(const TokenCollectionGraceDisplayFinishedEvent& message) override { ids.push_back(message.eventId); }
};

class TokenCollectionKeyIconsTest : public TokenCollectionFixture {
  protected:
    platform::GameObject* Root() {
        if (!root) root = platform::GameObject::Create("Root");
        return root;
    }
    // The double-key icon with its countdown on a child, as the home's token bar carries them.
    TokenCollectionDoubleKeyIcon* DoubleKeyIcon() {
        platform::GameObject* object = platform::GameObject::Create("DoubleKey");
        object->SetActive(false);
        platform::GameObject* child = platform::GameObject::Create("Timer", &object->transform());
        timerText = child->AddComponent<platform::Text>();
        timer = child->AddComponent<TokenCollectionDoubleKeyTimer>();
        timer->timerText = timerText;
        timer->OnTimerFinished.Add(finishedHandle);
        auto* icon = object->AddComponent<TokenCollectionDoubleKeyIcon>();
        icon->timer = timer;
        object->SetActive(true);
        return icon;
    }
    static void GiveDoubleKey(int64_t seconds) { GameData::Instance()->IncreaseDoubleKeyTime(seconds, "reward", "test"); }
    // One second on the device clock and a second and a half of game time, so each of the
    // countdown's one-second waits ends within one call.
    void Second() {
        platform::DeviceClock::Advance(TimeSpan::FromSeconds(1));
        engine->RunFrames(90);
    }

    platform::GameObject* root = nullptr;
    platform::Text* timerText = nullptr;
    TokenCollectionDoubleKeyTimer* timer = nullptr;
    int finished = 0;
    platform::Delegate<> finishedHandle{[this] { ++finished; }};
};

TEST_F(TokenCollectionKeyIconsTest, KeyIconShowsThePictureOfTheCurrentKeyType) {
    Start();
    struct Case {
        int32_t keyTypeCount;
        KeyIconType type;
        const char* sprite;
    };
    // The key types' ids are 0, 4 and 9: the count picks a type, the type's id its pictures.
    const std::vector<Case> cases = {
        {0, KeyIconType::Single, "key0"},
        {1, KeyIconType::Single, "key4"},
        {2, KeyIconType::Double, "key9_double"},
        {4, KeyIconType::Single, "key4"},
    };
    auto* icon = Root()->AddComponent<TokenCollectionKeyIcon>();
    icon->icon = Root()->AddComponent<platform::Image>();
    icon->setNativeSize = false;
    for (const Case& c : cases) {
        GameData::Instance()->tokenKeyTypeCount = c.keyTypeCount;
        icon->keyIconType = c.type;
        icon->ForceUpdateIcon();
        EXPECT_EQ(icon->icon->sprite(), c.sprite) << c.keyTypeCount;
    }
}

TEST_F(TokenCollectionKeyIconsTest, KeyIconWithoutKeyTypesShowsNoPicture) {
    Start(R"({"stages": [{"stage": 1, "tokenRequired": 5}]})");
    platform::GameObject* object = Root();
    object->SetActive(false);
    auto* icon = object->AddComponent<TokenCollectionKeyIcon>();
    icon->icon = object->AddComponent<platform::Image>();
    icon->icon->SetSprite("left over");
    object->SetActive(true);  // enabling draws it
    EXPECT_EQ(icon->icon->sprite(), "");
}

TEST_F(TokenCollectionKeyIconsTest, DoubleKeyIconWaitsForTheRewardPresentationToEnd) {
    Start();
    TokenCollectionDoubleKeyIcon* icon = DoubleKeyIcon();
    EXPECT_EQ(icon->CurrentState(), State::Hidden);
    EXPECT_EQ(icon->transform().localScale().x, 0.f);

    // The presentation shows the double-key reward it granted: the icon stays hidden meanwhile.
    TempData::IsPauseUpdateDoubleKeyUi = true;
    GiveDoubleKey(600);
    engine->RunFrames(30);
    EXPECT_EQ(icon->CurrentState(), State::Hidden);
    EXPECT_TRUE(icon->gameObject().activeSelf()) << "hidden by its scale, still listening";

    TempData::IsPauseUpdateDoubleKeyUi = false;
    engine->RunFrames(1);
    EXPECT_EQ(icon->CurrentState(), State::Visible);
    EXPECT_EQ(icon->transform().localScale().x, 1.f);
    EXPECT_THROW(icon->UpdateState(static_cast<State>(2)), platform::ArgumentException);
}

TEST_F(TokenCollectionKeyIconsTest, DoubleKeyTimerEndsOnceAndRestartsOnAnExtension) {
    Start();
    GiveDoubleKey(2);
    TokenCollectionDoubleKeyIcon* icon = DoubleKeyIcon();
    ASSERT_EQ(icon->CurrentState(), State::Visible);
    EXPECT_EQ(timerText->text(), "00:02");
    Second();
    EXPECT_EQ(timerText->text(), "00:01");
    Second();
    // The window is over: zero shows, the end is told once and the icon hides.
    EXPECT_EQ(timerText->text(), "00:00");
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(timer->IsTicking());
    EXPECT_EQ(icon->CurrentState(), State::Hidden);
    Second();
    Second();
    EXPECT_EQ(finished, 1);

    // Another double-key reward: the countdown starts again, and a running one takes the longer time.
    GiveDoubleKey(60);
    EXPECT_TRUE(timer->IsTicking());
    EXPECT_EQ(timerText->text(), "01:00");
    EXPECT_EQ(icon->CurrentState(), State::Visible);
    Second();
    GiveDoubleKey(120);
    EXPECT_EQ(timerText->text(), "02:59");
    Second();
    EXPECT_EQ(timerText->text(), "02:58");
    EXPECT_EQ(finished, 1);
}

TEST_F(TokenCollectionKeyIconsTest, StartNewEventTimerAnnouncesEachStartOnce) {
    Start(kConfig, /*withCycles=*/false);
    // The weekly cycle (Monday 08:00 for 120 hours) ended on Saturday; the next starts Monday 06-08.
    SetNow(Local(6, 7, 8));
    auto* database = platform::ScriptableObject::CreateInstance<EventCycleDatabaseSO>();
    database->events = {cycle_test::Config("token_collection", cycle_test::WeeklyMonday(120))};
    auto* object = platform::GameObject::Create("Cycles");
    object->SetActive(false);
    cycles = object->AddComponent<OneCycle>();
    cycles->database = database;
    object->SetActive(true);
    Join(false, true);

    GraceRecorder recorder;
    platform::Text* text = Root()->AddComponent<platform::Text>();
    auto* countdown = Root()->AddComponent<TokenCollectionStartNewEventTimer>();
    countdown->textDescription = text;
    engine->RunFrames(2);
    EXPECT_EQ(countdown->CurrentTarget(), Local(6, 8, 8));
    EXPECT_EQ(text->text(), "24:00:00");

    SetNow(Local(6, 8, 7, 59, 59));
    engine->RunFrames(2);
    EXPECT_EQ(text->text(), "00:01");
    EXPECT_TRUE(recorder.ids.empty());

    // The start passes while the countdown shows: one announcement, then the following start.
    SetNow(Local(6, 8, 8, 0, 1));
    engine->RunFrames(30);
    EXPECT_EQ(recorder.ids, std::vector<std::string>{"token_collection"});
    EXPECT_EQ(countdown->CurrentTarget(), Local(6, 15, 8));
    EXPECT_EQ(text->text(), "6d 23h");
    engine->RunFrames(30);
    EXPECT_EQ(recorder.ids.size(), 1u);

    // That start is announced once too.
    SetNow(Local(6, 15, 8));
    engine->RunFrames(30);
    EXPECT_EQ(recorder.ids.size(), 2u);
}

}  // namespace
}  // namespace token_test
