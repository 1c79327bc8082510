/*
 * Exercises a lazily filled cache: the provider runs at a read only when no usable value is held,
 * and its answer is then kept. The tests count provider calls to show what ends a held value: an
 * explicit invalidation, a null answer, destruction of the engine object, or a scene load when the
 * cache was asked to follow them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/util/SafeValue.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

namespace {

// Raises the event by hand with a default scene, so no real load takes place.
void RaiseSceneLoaded() {
    platform::SceneManager::sceneLoaded().Invoke(platform::Scene{}, platform::LoadSceneMode::Single);
}

TEST(SafeValueTest, AValueTypeStaysUntilInvalidatedEvenAtItsDefault) {
    int calls = 0;
    SafeValue<int> value([&] {
        ++calls;
        return 0;
    });
    EXPECT_FALSE(value.IsValid());
    EXPECT_EQ(value.Value(), 0);
    EXPECT_EQ(static_cast<int>(value), 0);
    EXPECT_EQ(calls, 1);
    RaiseSceneLoaded();  // not asked to follow scene loads
    EXPECT_TRUE(value.IsValid());
    value.Invalidate();
    EXPECT_EQ(value.Value(), 0);
    EXPECT_EQ(calls, 2);
}

TEST(SafeValueTest, AProviderAnsweringNoneIsAskedAtEveryRead) {
    int calls = 0;
    SafeValue<std::shared_ptr<std::string>> value([&]() -> std::shared_ptr<std::string> {
        // Null is never kept, so reads one and two each ask again; the third gets a string, which
        // the fourth reuses, giving three calls for four reads.
        return ++calls < 3 ? nullptr : std::make_shared<std::string>("ready");
    });
    EXPECT_EQ(value.Value(), nullptr);
    EXPECT_EQ(value.Value(), nullptr);
    EXPECT_EQ(*value.Value(), "ready");
    EXPECT_EQ(*value.Value(), "ready");
    EXPECT_EQ(calls, 3);
}

TEST(SafeValueTest, ADestroyedObjectIsFoundAgain) {
    platform::Engine engine;
    int calls = 0;
    SafeValue<platform::GameObject*> value([&] {
        ++calls;
        return platform::GameObject::Create("made " + std::to_string(calls));
    });
    platform::GameObject* first = value.Value();
    EXPECT_EQ(value.Value(), first);
    platform::Object::Destroy(first);
    // The held pointer itself is unchanged here; validity follows the object's life, so the next
    // read creates "made 2".
    EXPECT_FALSE(value.IsValid());
    EXPECT_EQ(value.Value()->name(), "made 2");
    EXPECT_EQ(calls, 2);
}

TEST(SafeValueTest, SceneLoadsInvalidateUntilDisposed) {
    int calls = 0;
    SafeValue<int> value([&] { return ++calls; }, true);
    EXPECT_EQ(value.Value(), 1);
    RaiseSceneLoaded();
    EXPECT_FALSE(value.IsValid());
    EXPECT_EQ(value.Value(), 2);
    value.Dispose();
    RaiseSceneLoaded();
    EXPECT_EQ(value.Value(), 2);  // still readable, no longer invalidated
    {
        // Gone without Dispose: its subscription goes with it (a later load must not reach it).
        SafeValue<int> scoped([] { return 5; }, true);
        EXPECT_EQ(scoped.Value(), 5);
    }
    RaiseSceneLoaded();
}

TEST(SafeValueTest, AMissingProviderIsRefused) {
    try {
        // Construction itself must throw, before any read; catching by hand lets the message be
        // compared as well.
        SafeValue<int> value(nullptr);
        FAIL() << "no error";
    } catch (const platform::ArgumentNullException& e) {
        EXPECT_STREQ(e.what(), "defaultValueProvider");
    }
}

}  // namespace
