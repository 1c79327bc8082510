/*
 * Builds UI objects in code and compares vectors within a tolerance, so that a test can state a
 * layout in screen pixels. UiScene sets up the shared input and screen state, then the canvas and
 * event system; tests hang rects and images under its canvasGo and read positions back through
 * ScreenOf.
 */
#pragma once
// A small UI scene for the tests: an engine, an overlay canvas the size of the
// screen (1080 x 1920 unless set) with a raycaster, and an event system.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SystemInfo.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace platform::uitest {

// The cast is unchecked, so the object must have been created with a RectTransform, as MakeRect
// and MakeCanvas do.
inline RectTransform& RT(GameObject* go) {
    return static_cast<RectTransform&>(go->transform());
}

// A UI object under the parent, centred on its parent's centre by default.
inline GameObject* MakeRect(const std::string& name, GameObject* parent, Vector2 size,
                            Vector2 position = {0, 0}) {
    // A null parent leaves the object without one.
    GameObject* go = GameObject::CreateWith<RectTransform>(name, parent ? &parent->transform() : nullptr);
    RT(go).SetSizeDelta(size);
    RT(go).SetAnchoredPosition(position);
    return go;
}

// A rect with an Image (a raycast target).
inline GameObject* MakeImage(const std::string& name, GameObject* parent, Vector2 size,
                             Vector2 position = {0, 0}) {
    GameObject* go = MakeRect(name, parent, size, position);
    go->AddComponent<Image>();
    return go;
}

inline GameObject* MakeCanvas(const std::string& name, int sortingOrder = 0) {
    GameObject* go = GameObject::CreateWith<RectTransform>(name);
    auto* canvas = go->AddComponent<Canvas>();
    canvas->SetSortingOrder(sortingOrder);
    go->AddComponent<GraphicRaycaster>();
    return go;
}

struct UiScene {
    // Declared first, so the engine exists before the constructor body creates objects.
    Engine engine;
    GameObject* canvasGo = nullptr;
    Canvas* canvas = nullptr;
    EventSystem* events = nullptr;

    explicit UiScene(int width = 1080, int height = 1920) {
        // Input and screen size are static and outlive a scene, so they are set before the canvas
        // is made.
        Input::Reset();
        Screen::SetSize(width, height);
        canvasGo = MakeCanvas("Canvas");
        canvas = canvasGo->GetComponent<Canvas>();
        GameObject* es = GameObject::Create("EventSystem");
        events = es->AddComponent<EventSystem>();
        es->AddComponent<StandaloneInputModule>();
    }
    // Screen point of a local point of an overlay-canvas element.
    static Vector2 ScreenOf(GameObject* go, Vector2 local = {0, 0}) {
        // On an overlay canvas world units are screen pixels, so the world point needs no camera
        // projection.
        Vector3 w = go->transform().TransformPoint(Vector3(local, 0));
        return {w.x, w.y};
    }
};

template <class V>
::testing::AssertionResult Near(V actual, V expected, float tolerance = 1e-3f) {
    for (int i = 0; i < V::length(); ++i) {
        // A difference equal to the tolerance passes. The first component beyond it fails, and the
        // message prints both vectors whole, such as "(540, 961) is not (540, 960)".
        if (std::abs(actual[i] - expected[i]) > tolerance) {
            auto failure = ::testing::AssertionFailure() << "(";
            for (int k = 0; k < V::length(); ++k) failure << (k ? ", " : "") << actual[k];
            failure << ") is not (";
            for (int k = 0; k < V::length(); ++k) failure << (k ? ", " : "") << expected[k];
            return failure << ")";
        }
    }
    return ::testing::AssertionSuccess();
}
// The fixed parameter type lets callers pass a braced {540, 960}, from which the template could
// not deduce V.
inline ::testing::AssertionResult Near2(Vector2 a, Vector2 e, float t = 1e-3f) {
    return Near<Vector2>(a, e, t);
}
inline ::testing::AssertionResult Near3(Vector3 a, Vector3 e, float t = 1e-3f) {
    return Near<Vector3>(a, e, t);
}

// The preprocessor splits {540, 960} at its comma, as braces do not protect it; __VA_ARGS__ joins
// the pieces again and also lets a tolerance follow.
#define EXPECT_VEC2(actual, ...) EXPECT_TRUE(::platform::uitest::Near2((actual), __VA_ARGS__))
#define EXPECT_VEC3(actual, ...) EXPECT_TRUE(::platform::uitest::Near3((actual), __VA_ARGS__))

}  // namespace platform::uitest
