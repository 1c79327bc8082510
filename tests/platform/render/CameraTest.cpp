/*
 * Checks a camera's conversions between world, viewport and screen space, its rays, its viewport
 * rectangle, the choice of the main camera and its use as a ScreenProjector. The projection tests
 * set the screen size first, because aspect and pixel results derive from it, and compare with
 * points worked out by hand. The last test takes one camera through a chain of changes and
 * compares it after each with a newly built one, so an outdated kept view shows up as a
 * difference.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SystemInfo.h"
#include "platform/render/Camera.h"

using namespace platform;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Position and angles are in world space, the angles in degrees. The object gets no tag, so
// Camera::main() does not return this camera until a test tags it.
Camera* MakeCamera(Vector3 position, Vector3 euler, bool ortho = false) {
    auto* go = GameObject::Create("cam");
    go->transform().SetPosition(position);
    go->transform().SetEulerAngles(euler);
    auto* cam = go->AddComponent<Camera>();
    cam->SetOrthographic(ortho);
    return cam;
}

TEST(Camera, PerspectiveProjectionPutsTheFrustumEdgesOnTheViewportEdges) {
    Engine engine;
    Screen::SetSize(1000, 500);
    Camera* cam = MakeCamera({0, 0, -10}, {0, 0, 0});
    cam->SetFieldOfView(90);  // half height at distance d is d
    EXPECT_FLOAT_EQ(cam->aspect(), 2.f);

    // Viewport x and y run from 0 to 1 starting at the lower left corner; z is the distance along
    // the camera's forward axis in world units.
    struct Case {
        Vector3 world, viewport;
    };
    // From z = -10 with a 90 degree field of view, the plane z = 0 shows 10 units up and down and,
    // at aspect 2, 20 to each side. At distance 5 the half width is only 10, so x = 5 lands at 0.5
    // + 5 / 20 = 0.75.
    const Case cases[] = {
        {{0, 0, 0}, {0.5f, 0.5f, 10}},     // straight ahead
        {{0, 10, 0}, {0.5f, 1.f, 10}},     // top edge
        {{-20, -10, 0}, {0, 0, 10}},       // lower left corner, aspect 2
        {{5, 0, -5}, {0.75f, 0.5f, 5}},    // nearer: the same offset lies further out
        {{0, 0, -20}, {0.5f, 0.5f, -10}},  // behind: negative depth
    };
    for (auto& c : cases) {
        ExpectNear(cam->WorldToViewportPoint(c.world), c.viewport);
        // The point behind the camera, with depth -10, is checked in one direction only.
        if (c.viewport.z > 0) ExpectNear(cam->ViewportToWorldPoint(c.viewport), c.world);
    }
    // Screen points are viewport points times the screen size, with z still the depth: (1000, 500)
    // is viewport (1, 1), which at depth 10 is the upper right corner (20, 10, 0).
    ExpectNear(cam->WorldToScreenPoint({-20, -10, 0}), {0, 0, 10});
    ExpectNear(cam->ScreenToWorldPoint({1000, 500, 10}), {20, 10, 0});
}

TEST(Camera, TurnedCameraLooksAlongItsForward) {
    Engine engine;
    Screen::SetSize(1080, 1920);
    // A pitch of 90 degrees turns forward from +z to -y and up from +y to +z, so the world origin
    // lies 5 units straight ahead.
    Camera* cam = MakeCamera({0, 5, 0}, {90, 0, 0});  // looking straight down
    ExpectNear(cam->WorldToViewportPoint({0, 0, 0}), {0.5f, 0.5f, 5});
    Vector3 up = cam->WorldToViewportPoint({0, 0, 1});  // +z is the top of the view
    EXPECT_NEAR(up.x, 0.5f, 1e-4f);
    EXPECT_GT(up.y, 0.5f);
    Ray ray = cam->ViewportPointToRay({0.5f, 0.5f, 0});
    ExpectNear(ray.direction, {0, -1, 0});
    // The ray starts on the near plane, not at the camera, so its origin lies below y = 5 by the
    // near distance.
    ExpectNear(ray.origin, {0, 5 - cam->nearClipPlane(), 0});
}

TEST(Camera, OrthographicViewAndRays) {
    Engine engine;
    Screen::SetSize(1080, 1920);
    Camera* cam = MakeCamera({1, 2, -10}, {0, 0, 0}, true);
    cam->SetOrthographicSize(8);
    // The orthographic size is half the view's height. The half width follows from the aspect: 8 *
    // 0.5625 = 4.5, so the view spans x from -3.5 to 5.5 and y from -6 to 10.
    float halfWidth = 8 * 1080.f / 1920.f;
    ExpectNear(cam->WorldToViewportPoint({1 + halfWidth, 2 + 8, 3}), {1, 1, 13});
    // Depth 4 from z = -10 gives z = -6. Unlike in perspective, the left edge stays at 1 - 4.5 =
    // -3.5 at every depth.
    ExpectNear(cam->ViewportToWorldPoint({0, 0.5f, 4}), {1 - halfWidth, 2, -6});
    // Every orthographic ray runs along forward, from the near plane.
    Ray ray = cam->ScreenPointToRay(Vector2(0, 1920));
    ExpectNear(ray.direction, {0, 0, 1});
    ExpectNear(ray.origin, {1 - halfWidth, 10, -10 + cam->nearClipPlane()});
}

TEST(Camera, ViewportRectanglesMapToTheirPartOfTheScreen) {
    Engine engine;
    Screen::SetSize(800, 600);
    Camera* cam = MakeCamera({0, 0, -10}, {0, 0, 0});
    // The rectangle is in fractions of the screen, counted from the lower left: pixels 400 to 800
    // across and 0 to 300 up.
    cam->SetRect({0.5f, 0, 0.5f, 0.5f});  // lower right quarter
    EXPECT_EQ(cam->pixelWidth(), 400);
    EXPECT_EQ(cam->pixelHeight(), 300);
    EXPECT_FLOAT_EQ(cam->aspect(), 400.f / 300.f);
    ExpectNear(cam->ViewportToScreenPoint({0, 0, 1}), {400, 0, 1});
    ExpectNear(cam->ViewportToScreenPoint({1, 1, 1}), {800, 300, 1});
    // Screen points count from the corner of the whole screen, so the rectangle's offset must come
    // off first: (600 - 400) / 400 = 0.5 and 150 / 300 = 0.5.
    ExpectNear(cam->ScreenToViewportPoint({600, 150, 2}), {0.5f, 0.5f, 2});
    // A set aspect overrides the one derived from the pixel size until ResetAspect returns to 400
    // / 300.
    cam->SetAspect(1);
    EXPECT_FLOAT_EQ(cam->aspect(), 1);
    cam->ResetAspect();
    EXPECT_FLOAT_EQ(cam->aspect(), 400.f / 300.f);
}

TEST(Camera, MainIsTheFirstEnabledTaggedCamera) {
    Engine engine;
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* plain = MakeCamera({}, {});
    Camera* first = MakeCamera({}, {});
    Camera* second = MakeCamera({}, {});
    first->gameObject().SetTag("MainCamera");
    second->gameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), first);
    EXPECT_EQ(Camera::allCamerasCount(), 3);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    second->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    // The second camera's object is still inactive here, so both the main camera and the list must
    // leave it out. The plain camera is listed but is not main, as it has no tag.
    first->SetEnabled(true);
    EXPECT_EQ(Camera::main(), first);
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{plain, first}));
    // Destroy is carried out at the next tick, and none runs before the check: the lookup itself
    // has to skip an object already marked as destroyed.
    Object::Destroy(&first->gameObject());
    EXPECT_EQ(Camera::main(), nullptr) << "a destroyed camera reads as gone at once";
}

}  // namespace

#include "platform/ui/ScreenProjector.h"

namespace {

TEST(CameraAsProjector, CanvasInCameraModeTakesARenderCamera) {
    platform::Engine engine;
    auto* go = platform::GameObject::Create("Main Camera");
    auto* camera = go->AddComponent<platform::Camera>();
    // Calls through the interface return the ray in two out parameters instead of a Ray. Nothing
    // changes between the paired calls, so the results can be compared exactly.
    const platform::ScreenProjector& projector = *camera;
    platform::Vector3 origin, direction;
    projector.ScreenPointToRay(platform::Vector2(540, 960), origin, direction);
    platform::Ray ray = camera->ScreenPointToRay(platform::Vector2(540, 960));
    EXPECT_EQ(origin, ray.origin);
    EXPECT_EQ(direction, ray.direction);
    EXPECT_EQ(projector.WorldToScreenPoint(ray.GetPoint(5)).z, camera->WorldToScreenPoint(ray.GetPoint(5)).z);
}

}  // namespace

// The conversions keep what they read between calls: every change of a setting, the screen, the
// camera's placement or a parent's must reach the next answer, bit for bit the same as a camera
// set up afresh that way.
TEST(Camera, ConversionsFollowEveryChangeOfWhatTheyRead) {
    Engine engine;
    // Holds the state a camera is built from. Each change below is written both here and to the
    // live camera; if one of the two were missed, the rebuilt camera would differ for the wrong
    // reason.
    struct Setup {
        Vector2 screen{1080, 1920};
        Vector3 parentPosition{0, 0, 0}, parentEuler{0, 0, 0}, position{0, 2, -10}, euler{10, 20, 0};
        bool ortho = false;
        float size = 5, fov = 60, aspect = 0, nearPlane = 0.3f;
        Rect rect{0, 0, 1, 1};
    };
    // Setting the screen size here affects the live camera too. A new size must therefore be in
    // the Setup before a rebuild, or the rebuild would put the old screen back.
    auto build = [](const Setup& s) {
        Screen::SetSize(static_cast<int>(s.screen.x), static_cast<int>(s.screen.y));
        auto* parent = GameObject::Create("rig");
        parent->transform().SetPosition(s.parentPosition);
        parent->transform().SetEulerAngles(s.parentEuler);
        auto* go = GameObject::Create("cam");
        // false keeps the local values rather than the world placement, so the camera is placed
        // relative to the rig.
        go->transform().SetParent(&parent->transform(), false);
        go->transform().SetLocalPosition(s.position);
        go->transform().SetLocalEulerAngles(s.euler);
        auto* cam = go->AddComponent<Camera>();
        cam->SetOrthographic(s.ortho);
        cam->SetOrthographicSize(s.size);
        cam->SetFieldOfView(s.fov);
        // An aspect of 0 means none was set, and the camera derives it from the screen and
        // rectangle.
        if (s.aspect > 0) cam->SetAspect(s.aspect);
        cam->SetNearClipPlane(s.nearPlane);
        cam->SetRect(s.rect);
        return cam;
    };
    // Compares without a tolerance: a small drift between a kept view and a fresh one must count
    // as a failure.
    auto same = [](Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
    auto expectSameAnswers = [&](const Camera& a, const Camera& b, const char* what) {
        const Vector3 world(1.5f, -2.f, 7.f), screen(300, 1200, 4);
        EXPECT_TRUE(same(a.WorldToScreenPoint(world), b.WorldToScreenPoint(world))) << what;
        EXPECT_TRUE(same(a.ScreenToWorldPoint(screen), b.ScreenToWorldPoint(screen))) << what;
        const Ray ra = a.ScreenPointToRay(screen), rb = b.ScreenPointToRay(screen);
        EXPECT_TRUE(same(ra.origin, rb.origin) && same(ra.direction, rb.direction)) << what;
        EXPECT_EQ(a.pixelRect(), b.pixelRect()) << what;
        EXPECT_EQ(a.aspect(), b.aspect()) << what;
    };

    Setup s;
    Camera* cam = build(s);
    // The stamp identifies the state of the view: equal while nothing it reads has changed,
    // different after each change below.
    const uint64_t first = cam->viewStamp();
    EXPECT_EQ(cam->viewStamp(), first);  // nothing changed

    struct Change {
        const char* what;
        std::function<void(Setup&, Camera&)> apply;
    };
    // The changes add up on one camera, so their order matters. The screen size comes before the
    // aspect is fixed, so it can still alter it; the field of view comes before the switch to
    // orthographic and the orthographic size after it, each while the projection that uses it is
    // on.
    const Change changes[] = {
        {"screen size", [](Setup& s, Camera&) { s.screen = {800, 600}; Screen::SetSize(800, 600); }},
        {"field of view", [](Setup& s, Camera& c) { s.fov = 45; c.SetFieldOfView(45); }},
        {"aspect", [](Setup& s, Camera& c) { s.aspect = 1.5f; c.SetAspect(1.5f); }},
        {"rectangle", [](Setup& s, Camera& c) { s.rect = {0.25f, 0, 0.5f, 1}; c.SetRect(s.rect); }},
        {"near plane", [](Setup& s, Camera& c) { s.nearPlane = 1; c.SetNearClipPlane(1); }},
        {"own position", [](Setup& s, Camera& c) { s.position = {1, 3, -8}; c.transform().SetLocalPosition(s.position); }},
        {"own rotation", [](Setup& s, Camera& c) { s.euler = {30, -5, 2}; c.transform().SetLocalEulerAngles(s.euler); }},
        {"parent position", [](Setup& s, Camera& c) { s.parentPosition = {0, 1, 0}; c.transform().parent()->SetPosition(s.parentPosition); }},
        {"parent rotation", [](Setup& s, Camera& c) { s.parentEuler = {0, 45, 0}; c.transform().parent()->SetEulerAngles(s.parentEuler); }},
        {"orthographic", [](Setup& s, Camera& c) { s.ortho = true; c.SetOrthographic(true); }},
        {"orthographic size", [](Setup& s, Camera& c) { s.size = 3; c.SetOrthographicSize(3); }},
    };
    uint64_t last = first;
    for (const Change& change : changes) {
        (void)cam->WorldToScreenPoint({0, 0, 0});  // the old view is taken before the change
        change.apply(s, *cam);
        EXPECT_NE(cam->viewStamp(), last) << change.what;
        last = cam->viewStamp();
        Camera* fresh = build(s);
        expectSameAnswers(*cam, *fresh, change.what);
        EXPECT_NE(fresh->viewStamp(), cam->viewStamp()) << "stamps are unique across cameras";
        // The rig is the parent made by build. No tick runs in this loop, so a deferred Destroy
        // would let the rebuilt rigs pile up.
        Object::DestroyImmediate(&fresh->transform().parent()->gameObject());
    }
}
