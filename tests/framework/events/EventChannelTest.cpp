/*
 * Raises event channels and checks who is called, in what order and with what value. A channel
 * keeps untyped listeners, called without the value, apart from typed ones, which receive it.
 * Recorder objects join a channel directly, while listener components built by MakeListener join
 * when their game object becomes active; both append text to the log of the test, which is
 * compared after each raise. The fixture builds an engine before each of its tests, because the
 * channels and game objects are created on top of it. The last test starts its own engine instead,
 * since it needs one that points at a resource directory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/events/EventChannel.h"
#include "framework/events/EventChannelListeners.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/ScriptableObject.h"
#include "support/TempDir.h"

namespace {

using namespace Observer;

// A listener object of its own (not a component), as a feature's tracker registers one.
template <class... T>
struct Recorder : IEventListener<T...> {
    // The log is held by reference and the channel is given the recorder's address, so both must
    // outlive the registration. The tests that add a stack recorder therefore empty the channel
    // before they return.
    Recorder(std::vector<std::string>& log, std::string name) : log(log), name(std::move(name)) {}
    void OnEventRaise(T... values) override {
        // Each value is appended after a colon: "typed" raised with 5 gives "typed:5". A bool is
        // promoted to int, so true gives "typed:1", and with no values the text is just the name.
        std::string text = name;
        ((text += ":" + std::to_string(values)), ...);
        log.push_back(text);
    }
    std::vector<std::string>& log;
    std::string name;
};

class EventChannelTest : public ::testing::Test {
  protected:
    void SetUp() override { engine = std::make_unique<platform::Engine>(); }
    void TearDown() override { engine.reset(); }

    // A listener component wired to the channel before it is created, as a template would be.
    template <class L, class C>
    L* MakeListener(C* channel, std::vector<std::string>& log, const std::string& name) {
        auto* object = platform::GameObject::Create(name);
        // The object stays inactive while the channel and the callback are set. The component then
        // finds both in place when SetActive(true) brings it to life, which is when it joins the
        // channel.
        object->SetActive(false);
        auto* listener = object->AddComponent<L>();
        listener->_event = channel;
        // The callback runs long after this function has returned, so the name is captured by
        // value. The log is captured by reference and belongs to the test.
        listener->_eventListener.AddListener([&log, name](auto... values) {
            std::string text = name;
            ((text += ":" + std::to_string(values)), ...);
            log.push_back(text);
        });
        object->SetActive(true);
        return listener;
    }

    std::unique_ptr<platform::Engine> engine;
};

// The typed listeners are added first on purpose: the untyped ones still run ahead of them, and
// the order of addition counts only within each group.
TEST_F(EventChannelTest, UntypedListenersRunBeforeTypedOnesInTheOrderOfAddition) {
    auto* channel = platform::ScriptableObject::CreateInstance<IntEvent>();
    std::vector<std::string> log;
    Recorder<int32_t> typedFirst(log, "typed");
    channel->AddListener(&typedFirst);
    MakeListener<IntEventListener>(channel, log, "intComponent");
    // The cast picks the channel's base without a value, so this component lands among the untyped
    // listeners although the channel carries an int.
    MakeListener<EventListener<>>(static_cast<BaseEvent<>*>(channel), log, "untypedComponent");
    Recorder<> untyped(log, "untyped");
    channel->AddListener(&untyped);

    channel->RaiseEvent(5);
    EXPECT_EQ(log, (std::vector<std::string>{"untypedComponent", "untyped", "typed:5", "intComponent:5"}));

    log.clear();
    // RaiseTestEvent takes its value from this field and reaches the same listeners in the same
    // order as RaiseEvent(7) would.
    channel->testValueOnly = 7;
    channel->RaiseTestEvent();
    EXPECT_EQ(log, (std::vector<std::string>{"untypedComponent", "untyped", "typed:7", "intComponent:7"}));
    channel->RemoveAllListeners();
}

TEST_F(EventChannelTest, DuplicatesRunTwiceAndRemoveAllListenersEmptiesBothLists) {
    auto* channel = platform::ScriptableObject::CreateInstance<BooleanEvent>();
    std::vector<std::string> log;
    Recorder<bool> typed(log, "typed");
    Recorder<> untyped(log, "untyped");
    channel->AddListener(&typed);
    channel->AddListener(&typed);
    channel->AddListener(&untyped);
    channel->RaiseEvent(true);
    EXPECT_EQ(log, (std::vector<std::string>{"untyped", "typed:1", "typed:1"}));

    // Two additions and three removals leave none, and the single addition that follows leaves
    // one. That is why the next raise logs "typed:0" once; had a removal taken both entries or
    // failed on an absent one, the steps between would not hold.
    channel->RemoveListener(&typed);  // one of the two
    channel->RemoveListener(&typed);
    channel->RemoveListener(&typed);  // absent: nothing
    channel->AddListener(&typed);
    log.clear();
    channel->RaiseEvent(false);
    EXPECT_EQ(log, (std::vector<std::string>{"untyped", "typed:0"}));

    channel->RemoveAllListeners();
    // The two lists have separate counts, so both are checked; a raise into the emptied channel
    // must then log nothing.
    EXPECT_EQ(channel->ListenerCount(), 0u);
    EXPECT_EQ(channel->TypedListenerCount(), 0u);
    log.clear();
    channel->RaiseEvent(true);
    EXPECT_TRUE(log.empty());
}

TEST_F(EventChannelTest, ComponentsJoinOnCreationAndLeaveOnDestruction) {
    auto* channel = platform::ScriptableObject::CreateInstance<SimpleEvent>();
    std::vector<std::string> log;
    auto* listener = MakeListener<EventListener<>>(channel, log, "a");
    auto* awake = MakeListener<EventListenerAwake>(channel, log, "b");
    EXPECT_EQ(channel->ListenerCount(), 2u);
    channel->RaiseEvent();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));

    // The immediate form of destruction is used because the count is read straight afterwards,
    // with no frame in between.
    platform::Object::DestroyImmediate(&listener->gameObject());
    platform::Object::DestroyImmediate(&awake->gameObject());
    EXPECT_EQ(channel->ListenerCount(), 0u);

    // Without a channel: the plain listener does nothing; the awake one reports the wiring fault.
    platform::ScopedLogCapture capture;
    // A bare nullptr would give the template no channel type to deduce, hence the cast.
    auto* loose = MakeListener<EventListener<>>(static_cast<SimpleEvent*>(nullptr), log, "loose");
    auto* needy = MakeListener<EventListenerAwake>(static_cast<SimpleEvent*>(nullptr), log, "needy");
    // Exactly one error for two unwired components shows that the plain listener stayed silent.
    EXPECT_EQ(capture->Count(platform::LogType::Error), 1);
    EXPECT_TRUE(capture->Contains(platform::LogType::Error, "EventListenerAwake on 'needy' has no channel."));
    platform::Object::DestroyImmediate(&loose->gameObject());
    platform::Object::DestroyImmediate(&needy->gameObject());
}

TEST_F(EventChannelTest, AThrowOrAChangeDuringARaiseEndsIt) {
    auto* channel = platform::ScriptableObject::CreateInstance<IntEvent>();
    std::vector<std::string> log;
    struct Thrower : IEventListener<int32_t> {
        void OnEventRaise(int32_t) override { throw std::runtime_error("listener"); }
    } thrower;
    Recorder<int32_t> after(log, "after");
    channel->AddListener(&thrower);
    channel->AddListener(&after);
    // The exception leaves RaiseEvent itself and the listener behind the thrower is not called, so
    // the log stays empty.
    EXPECT_THROW(channel->RaiseEvent(1), std::runtime_error);
    EXPECT_TRUE(log.empty());
    channel->RemoveAllListeners();

    // A listener that removes another while the channel is raised: the removed one is never
    // called, the raise ends with an error.
    struct Remover : IEventListener<int32_t> {
        IntEvent* channel = nullptr;
        IEventListener<int32_t>* victim = nullptr;
        void OnEventRaise(int32_t) override { channel->RemoveListener(victim); }
    } remover;
    remover.channel = channel;
    remover.victim = &after;
    // The remover has to be added before its victim. It then changes the list while the victim is
    // still waiting for its turn, and the raise throws instead of going on.
    channel->AddListener(&remover);
    channel->AddListener(&after);
    EXPECT_THROW(channel->RaiseEvent(2), platform::InvalidOperationException);
    EXPECT_TRUE(log.empty());
    channel->RemoveAllListeners();
}

TEST(EventChannelAsset, AChannelLoadsByPathWithItsTestValueAndAnEmptyList) {
    test::TempDir resources;
    // Turns a resource path into a file: "Channels/Progress" becomes Channels/Progress.json under
    // the temporary directory. Load is later given the path without the extension.
    const auto write = [&](const std::string& path, const std::string& text) {
        auto file = resources.path() / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the engine reads the file.
        std::ofstream(file) << text;
    };
    write("Channels/Progress", R"({"$type": "IntEvent", "testValueOnly": 4})");
    write("Channels/Move", R"({"$type": "Vector3Event", "testValueOnly": {"x": 1, "y": 2.5}})");
    platform::EngineOptions options;
    options.resourceDir = resources.path();
    platform::Engine engine(options);
    // The files name their class only as text in "$type", so the channel types are registered
    // before the first Load.
    EnsureChannelTypesRegistered();

    auto* progress = platform::Resources::Load<IntEvent>("Channels/Progress");
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->testValueOnly, 4);
    // The counts are unsigned, so a sum of zero means that both lists are empty.
    EXPECT_EQ(progress->ListenerCount() + progress->TypedListenerCount(), 0u);
    std::vector<std::string> log;
    Recorder<int32_t> typed(log, "typed");
    progress->AddListener(&typed);
    progress->RaiseTestEvent();
    EXPECT_EQ(log, (std::vector<std::string>{"typed:4"}));
    progress->RemoveAllListeners();

    auto* move = platform::Resources::Load<Vector3Event>("Channels/Move");
    ASSERT_NE(move, nullptr);
    // The file gives no z, which is read as 0.
    EXPECT_EQ(move->testValueOnly, platform::Vector3(1.f, 2.5f, 0.f));
}

}  // namespace
