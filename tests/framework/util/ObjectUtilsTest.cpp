/*
 * Exercises the scene, geometry and colour helpers against small hand-built scenes and tables of
 * worked values. Scene tests share a fixture that gives each test its own engine, and they build
 * objects whose renderer boxes are chosen so that the expected bounds can be worked out by hand.
 * Destruction is observed through weak references, since an object is marked dead before it is
 * freed. The pure geometry and colour tests need no engine and mostly run tables of inputs and
 * results.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/util/ColorUtils.h"
#include "framework/util/DummyBehaviour.h"
#include "framework/util/ExtensionEx.h"
#include "framework/util/ObjectUtils.h"
#include "framework/util/UtilEx.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/Routine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"

namespace {

using platform::Bounds;
using platform::GameObject;
using platform::Vector3;

// A renderer whose box in its own space is set by the test.
class BoxRenderer : public platform::Renderer {
  public:
    // Given in the object's own space; the tests read the placed box through bounds(), which
    // follows the transform.
    Bounds local;
    Bounds localBounds() const override { return local; }
};

// Carries no behaviour; it is a type to search for and a host for waits.
class Marker : public platform::Behaviour {};

class SceneUtilsTest : public ::testing::Test {
  protected:
    void SetUp() override { engine = std::make_unique<platform::Engine>(); }

    // Returns the component so that a test can disable the renderer separately from its object.
    BoxRenderer* AddBox(GameObject* go, Vector3 center, Vector3 size) {
        auto* r = go->AddComponent<BoxRenderer>();
        r->local = Bounds(center, size);
        return r;
    }
    std::unique_ptr<platform::Engine> engine;
};

// Compares centre and full size, not half extents, with a small tolerance for float error from
// transforms.
void ExpectBounds(const Bounds& b, Vector3 center, Vector3 size) {
    EXPECT_NEAR(b.center.x, center.x, 1e-4f);
    EXPECT_NEAR(b.center.y, center.y, 1e-4f);
    EXPECT_NEAR(b.center.z, center.z, 1e-4f);
    EXPECT_NEAR(b.size().x, size.x, 1e-4f);
    EXPECT_NEAR(b.size().y, size.y, 1e-4f);
    EXPECT_NEAR(b.size().z, size.z, 1e-4f);
}

TEST_F(SceneUtilsTest, RendererBoundsSkipAZeroSizedFirstAndHonourInactive) {
    auto* root = GameObject::Create("root");
    AddBox(root, {5, 5, 5}, {0, 0, 0});  // a point far away: replaced, not encapsulated
    auto* child = GameObject::Create("child", &root->transform());
    AddBox(child, {0, 0, 0}, {2, 2, 2});
    // Encapsulating the point at 5 would have stretched the box from -1 to 5, giving centre 2 and
    // size 6.
    ExpectBounds(ObjectUtils::GetRendererBounds(root), {0, 0, 0}, {2, 2, 2});

    auto* hidden = GameObject::Create("hidden", &root->transform());
    AddBox(hidden, {4, 0, 0}, {2, 2, 2});
    hidden->SetActive(false);
    auto* off = AddBox(GameObject::Create("off", &root->transform()), {-4, 0, 0}, {2, 2, 2});
    off->SetEnabled(false);
    ExpectBounds(ObjectUtils::GetRendererBounds(root, false), {0, 0, 0}, {2, 2, 2});
    // The inactive object spans x from 3 to 5 and the disabled renderer from -5 to -3, so
    // including both widens the box to 10 about the origin. With false, both kinds are left out.
    ExpectBounds(ObjectUtils::GetRendererBounds(root, true), {0, 0, 0}, {10, 2, 2});

    // A custom measure, and several objects: the first as it is, the rest encapsulated.
    auto* other = GameObject::Create("other");
    AddBox(other, {0, 10, 0}, {0, 0, 0});
    const std::function<Bounds(platform::Renderer*)> measure = [](platform::Renderer* r) {
        Bounds b = r->bounds();
        b.Expand(2.f);
        return b;
    };
    ExpectBounds(ObjectUtils::GetBounds<platform::Renderer>(child, false, measure), {0, 0, 0}, {4, 4, 4});
    // An empty function selects the default measure, and the null entry is skipped. Unlike the
    // search within one object, the zero-sized first box counts here: y runs from -1 to 10, so the
    // centre is 4.5 and the height 11.
    ExpectBounds(ObjectUtils::GetBounds<platform::Renderer>(false, {}, {other, nullptr, child}), {0, 4.5f, 0},
                 {2, 11, 2});
    ExpectBounds(ObjectUtils::GetBounds<platform::Renderer>(false, {}, {}), {0, 0, 0}, {0, 0, 0});

    ExpectBounds(ObjectUtils::GetBounds(std::vector<Vector3>{}), {0, 0, 0}, {0, 0, 0});
    // The smallest corner is (-1, 0, 3) and the largest (1, 2, 5). With no points, as above, the
    // result is a zero box.
    ExpectBounds(ObjectUtils::GetBounds(std::vector<Vector3>{{1, 2, 3}, {-1, 0, 5}}), {0, 1, 4}, {2, 2, 2});
}

TEST_F(SceneUtilsTest, TheDefaultMeasureGoesByComponentKind) {
    auto* go = GameObject::Create("box");
    AddBox(go, {0, 0, 0}, {8, 8, 8});
    auto* collider = go->AddComponent<platform::BoxCollider>();
    collider->SetSize({2, 2, 2});
    // The 8-wide renderer box encloses the 2-wide collider box, so the collider has to be measured
    // by itself below.
    ExpectBounds(ObjectUtils::GetBounds<platform::Component>(go, false), {0, 0, 0}, {8, 8, 8});
    ExpectBounds(ObjectUtils::DefaultMeasure(collider), {0, 0, 0}, {2, 2, 2});
    ExpectBounds(ObjectUtils::GetColliderBounds(go), {0, 0, 0}, {2, 2, 2});
}

TEST_F(SceneUtilsTest, ClearChildrenTakesTheActiveOnesAndTheRootItself) {
    auto* root = GameObject::Create("root");
    auto* a = GameObject::Create("a", &root->transform());
    a->AddComponent<Marker>();
    auto* below = GameObject::Create("below", &a->transform());  // goes with its parent
    auto* hidden = GameObject::Create("hidden", &root->transform());
    hidden->AddComponent<Marker>();
    hidden->SetActive(false);
    // Raw pointers cannot tell that their object was destroyed; these references turn false as
    // soon as it is marked.
    platform::Ref<GameObject> aRef(a), belowRef(below), hiddenRef(hidden), rootRef(root);

    ObjectUtils::ClearChildrenOfType<Marker>(&root->transform(), false);
    EXPECT_FALSE(aRef);  // marked at once, freed at the end of the frame
    EXPECT_FALSE(belowRef);
    EXPECT_TRUE(hiddenRef);
    EXPECT_TRUE(rootRef);
    engine->Tick();

    // With the type on the root itself, the search finds the root as well as its descendants, so
    // the parent passed in is destroyed too.
    root->AddComponent<Marker>();
    ObjectUtils::ClearChildrenOfType<Marker>(&root->transform(), true);
    EXPECT_FALSE(rootRef);
}

TEST_F(SceneUtilsTest, DistributeLaysOutRowsAndCentresThemOnTheParent) {
    auto* parent = GameObject::Create("parent");
    parent->transform().SetPosition({100, 0, 0});
    std::vector<BoxRenderer*> items;
    for (int i = 0; i < 4; ++i) {
        auto* go = GameObject::Create("item" + std::to_string(i), &parent->transform());
        // The starting places are uneven and off the parent's plane, so the even grid checked
        // below must come from the layout. The depth of 1 is also brought back to the parent's 0.
        go->transform().SetLocalPosition({float(i) * 7, float(i) * 3, 1});
        items.push_back(AddBox(go, {0, 0, 0}, {2, 2, 2}));
    }
    // Widths 3 each (2 + spacing 1): total 12, row width max(sqrt 12, 6) = 6, so two to a row.
    ObjectUtils::DistributeObjects(items, &parent->transform(), {1, 0.5f}, 6.f);
    const Bounds block = ObjectUtils::GetRendererBounds(parent, true);
    // Two 2-wide items with a gap of 1 make 5, and two rows with a gap of 0.5 make 4.5, centred on
    // the parent at x = 100.
    ExpectBounds(block, {100, 0, 0}, {5, 4.5f, 2});
    const Vector3 first = items[0]->bounds().min(), second = items[1]->bounds().min(),
                  third = items[2]->bounds().min();
    EXPECT_NEAR(second.x - first.x, 3.f, 1e-4f);
    EXPECT_NEAR(second.y, first.y, 1e-4f);
    EXPECT_NEAR(third.x, first.x, 1e-4f);
    // Rows advance upwards in y by item height plus spacing, 2 + 0.5, and a new row starts again
    // at the first item's x.
    EXPECT_NEAR(third.y - first.y, 2.5f, 1e-4f);
}

TEST_F(SceneUtilsTest, SceneSearchesAndMarkersMatchLabelsExactly) {
    auto* root = GameObject::Create("root");
    auto* hidden = GameObject::Create("hidden", &root->transform());
    hidden->SetActive(false);
    auto* marker = DummyBehaviour::Add(hidden, "Target");
    DummyBehaviour::Create("second", "Target");
    DummyBehaviour::Create("other", "other");

    EXPECT_EQ(DummyBehaviour::Search("Target"), marker);  // inactive ones are searched too
    EXPECT_EQ(DummyBehaviour::Search("target"), nullptr);
    EXPECT_EQ(DummyBehaviour::SearchAll("Target").size(), 2u);
    // An inactive object can be the answer here too; the marker on the hidden one was the first
    // created.
    EXPECT_EQ(ObjectUtils::GetSceneObjectOfType<DummyBehaviour>(), marker);
    // Active ones only, each paired with "scene"; nothing without the scene flag.
    auto active = ObjectUtils::GetObjectsOfType<DummyBehaviour>(true, false);
    ASSERT_EQ(active.size(), 2u);
    EXPECT_EQ(active[0].second, "scene");
    EXPECT_TRUE(ObjectUtils::GetObjectsOfType<DummyBehaviour>(false, true).empty());

    // Get returns a component that is already there, whatever label is passed, and makes a
    // labelled one when there is none. Add creates another even beside an existing one, as the
    // last check shows.
    EXPECT_EQ(DummyBehaviour::Get(hidden, "ignored"), marker);
    auto* fresh = DummyBehaviour::Get(root, "made");
    EXPECT_EQ(fresh->label, "made");
    EXPECT_NE(DummyBehaviour::Add(root), fresh);
}

TEST_F(SceneUtilsTest, AutoGetAlwaysReplacesTheTarget) {
    auto* top = GameObject::Create("top");
    auto* mid = GameObject::Create("mid", &top->transform());
    auto* leaf = GameObject::Create("leaf", &mid->transform());
    auto* self = mid->AddComponent<Marker>();
    auto* leafMarker = DummyBehaviour::Add(leaf, "leaf");
    leaf->SetActive(false);

    // Starts out non-null so that a failed search can be seen to clear it.
    DummyBehaviour* found = leafMarker;
    ObjectUtils::AutoGet(self, found, GetDir::Self);
    EXPECT_EQ(found, nullptr);  // none found: none replaces what was there
    // The leaf is inactive, so the child search misses it until the last argument asks for
    // inactive objects too.
    ObjectUtils::AutoGet(self, found, GetDir::Child, false);
    EXPECT_EQ(found, nullptr);
    ObjectUtils::AutoGet(self, found, GetDir::Child, true);
    EXPECT_EQ(found, leafMarker);
    auto* topMarker = DummyBehaviour::Add(top, "top");
    // The target may be a weak reference as well as a raw pointer.
    platform::Ref<DummyBehaviour> up;
    ObjectUtils::AutoGet(self, up, GetDir::Parent);
    EXPECT_EQ(up.Get(), topMarker);
}

TEST_F(SceneUtilsTest, WaitThenCompleteRunsAfterTheWait) {
    auto* host = GameObject::Create("host")->AddComponent<Marker>();
    int calls = 0;
    auto handle = ObjectUtils::TWLEWait(host, platform::WaitForSeconds{0.5f}, [&] { ++calls; });
    EXPECT_TRUE(static_cast<bool>(handle));
    engine->RunSeconds(0.4);
    EXPECT_EQ(calls, 0);
    // Brings the total to 0.6 s, past the 0.5 s wait that was still pending at 0.4 s.
    engine->RunSeconds(0.2);
    EXPECT_EQ(calls, 1);
    platform::Object::Destroy(host);
    // The completion action may be left out; a destroyed host yields an empty handle.
    EXPECT_FALSE(static_cast<bool>(ObjectUtils::TWLEWait(host, platform::WaitForNextFrame{})));
}

TEST_F(SceneUtilsTest, ActiveObjectShowsAndHidesByNumber) {
    auto image = [](const std::string& name) {
        return GameObject::Create(name)->AddComponent<platform::Image>();
    };
    std::vector<platform::Image*> darks{image("d0"), image("d1"), image("d2")};
    std::vector<platform::Image*> lights{image("l0"), image("l1"), image("l2")};
    // Writes one digit per image in list order, 1 for active, so 011 means that just the first is
    // hidden.
    auto shown = [](const std::vector<platform::Image*>& images) {
        std::string s;
        for (auto* i : images) s += i->gameObject().activeSelf() ? '1' : '0';
        return s;
    };
    struct Case {
        int number;
        const char *darks, *lights;
    };
    // From all dark shown / all light hidden each time, so 1 and 2 show what they leave alone.
    for (const Case& c : {Case{1, "011", "100"}, Case{2, "001", "110"}, Case{3, "000", "111"},
                          Case{0, "111", "000"}, Case{7, "111", "000"}}) {
        UtilEx::ActiveObject(darks, lights, 0);
        UtilEx::ActiveObject(darks, lights, c.number);
        EXPECT_EQ(shown(darks), c.darks) << c.number;
        EXPECT_EQ(shown(lights), c.lights) << c.number;
    }
    UtilEx::ActiveObject({darks[0]}, {}, 2);  // shorter than the number names: no error
    EXPECT_FALSE(darks[0]->gameObject().activeSelf());
}

TEST_F(SceneUtilsTest, CopyRigidbodyCarriesEverySetting) {
    auto* from = GameObject::Create("from")->AddComponent<platform::Rigidbody>();
    auto* to = GameObject::Create("to")->AddComponent<platform::Rigidbody>();
    from->SetMass(3);
    from->SetDrag(0.5f);
    from->SetAngularDrag(0.25f);
    from->SetConstraints(platform::RigidbodyConstraints::FreezePositionY | platform::RigidbodyConstraints::FreezeRotation);
    from->SetUseGravity(false);
    from->SetIsKinematic(true);
    from->SetCollisionDetectionMode(platform::CollisionDetectionMode::Continuous);
    // Copies from the first body to the second. The copied floats can be compared exactly because
    // no arithmetic is done on them.
    ObjectUtils::CopyRigidbody(from, to);
    EXPECT_EQ(to->mass(), 3);
    EXPECT_EQ(to->drag(), 0.5f);
    EXPECT_EQ(to->angularDrag(), 0.25f);
    EXPECT_EQ(to->constraints(), from->constraints());
    EXPECT_FALSE(to->useGravity());
    EXPECT_TRUE(to->isKinematic());
    EXPECT_EQ(to->collisionDetectionMode(), platform::CollisionDetectionMode::Continuous);
    ObjectUtils::CopyRigidbody(nullptr, to);  // nothing to copy from: no change, no crash
    EXPECT_EQ(to->mass(), 3);
}

TEST(GeometryUtilsTest, CalculateIdealCountExamples) {
    struct Case {
        float space, minSize, maxSize;
        int defaultCount;
        int count;
        float size;
        bool fits;
    };
    // The count must lie between 100 / 25 = 4 and 100 / 10 = 10. A default outside is moved to the
    // nearer end and the result is false: 3 becomes 4 and 12 becomes 10. The size is then the
    // space divided by the count, so 6 gives about 16.67.
    const Case cases[] = {
        {100, 10, 25, 3, 4, 25.f, false},
        {100, 10, 25, 6, 6, 100.f / 6, true},
        {100, 10, 25, 4, 4, 25.f, true},
        {100, 10, 25, 10, 10, 10.f, true},
        {100, 10, 25, 12, 10, 10.f, false},
    };
    for (const auto& c : cases) {
        // Starting from -1, which no case expects, shows that both outputs are written even when
        // the function returns false.
        int count = -1;
        float size = -1;
        EXPECT_EQ(UtilEx::CalculateIdealCount(c.space, c.minSize, c.maxSize, c.defaultCount, count, size), c.fits)
            << c.defaultCount;
        EXPECT_EQ(count, c.count) << c.defaultCount;
        EXPECT_NEAR(size, c.size, 1e-3f) << c.defaultCount;
    }
    int count = -1;
    float size = 0;
    // A zero minimum size: an unbounded largest count, not an undefined conversion.
    EXPECT_TRUE(UtilEx::CalculateIdealCount(100, 0, 25, 50, count, size));
    EXPECT_EQ(count, 50);
}

TEST(GeometryUtilsTest, CornersRectanglesAndProducts) {
    // Centre (1, 2, 3) with size (2, 4, 6) spans from the origin to (2, 4, 6), so corner
    // coordinates are either 0 or the full size.
    const Bounds b({1, 2, 3}, {2, 4, 6});
    std::vector<Vector3> points(8);
    UtilEx::GetPointsNoAlloc(b, points);
    // The order is fixed: z changes fastest, then y, then x. For example, index 5 is high x, low
    // y, high z.
    const std::vector<Vector3> expected{{0, 0, 0}, {0, 0, 6}, {0, 4, 0}, {0, 4, 6},
                                        {2, 0, 0}, {2, 0, 6}, {2, 4, 0}, {2, 4, 6}};
    EXPECT_EQ(points, expected);
    // One slot short of the eight corners; the function throws rather than filling part of the
    // result silently.
    std::vector<Vector3> shortArray(7);
    EXPECT_THROW(UtilEx::GetPointsNoAlloc(b, shortArray), platform::IndexOutOfRangeException);
    EXPECT_EQ(UtilEx::BoundsFromCorners(points), b);

    // Growing moves the corner out by the amount and adds twice that to the size: x goes from 1 to
    // 0 and width from 3 to 5. The vector form does this per axis.
    EXPECT_EQ(ExtensionEx::Grown(platform::Rect{1, 2, 3, 4}, 1.f), (platform::Rect{0, 1, 5, 6}));
    EXPECT_EQ(ExtensionEx::Grown(platform::Rect{1, 2, 3, 4}, platform::Vector2{1, 2}), (platform::Rect{0, 0, 5, 8}));
    // The corner is the centre minus half the size: 5 - 1 = 4 and 5 - 2 = 3.
    EXPECT_EQ(ObjectUtils::FromCenter({}, {5, 5}, {2, 4}), (platform::Rect{4, 3, 2, 4}));
    EXPECT_EQ(ExtensionEx::Mult({1, 2, 3}, 2, 3, 4), Vector3(2, 6, 12));
}

TEST_F(SceneUtilsTest, LocalTextureRectIsAFractionOfTheTexture) {
    platform::SpriteCatalog::Register("atlas_for_rect_test", {200, 100});
    auto* sprite = platform::Sprite::Create("atlas_for_rect_test", {50, 25, 100, 50});
    // Position and size are each divided by the texture size: 50 / 200 and 25 / 100 give 0.25,
    // while 100 / 200 and 50 / 100 give 0.5.
    EXPECT_EQ(ExtensionEx::LocalTextureRect(sprite), (platform::Rect{0.25f, 0.25f, 0.5f, 0.5f}));
    // Drops the registered texture size while the sprite stays in use; the next call must then
    // return an empty rectangle and log one error.
    platform::SpriteCatalog::Clear();
    platform::ScopedLogCapture log;
    EXPECT_EQ(ExtensionEx::LocalTextureRect(sprite), platform::Rect{});  // size unknown: no infinities
    EXPECT_EQ(log->Count(platform::LogType::Error), 1);
}

TEST(ColorUtilsTest, ShiftHSVWrapsEachShiftedComponent) {
    struct Case {
        platform::Vector3 hsv;
        float dh, ds, dv;
        platform::Vector3 expected;
    };
    // Shifted components wrap into the range from 0 up to but not including 1. A hue of 0.3
    // shifted by -2.5 gives -2.2, which wraps to 0.8, so shifts of more than a full turn work too.
    const Case cases[] = {
        {{0.6f, 0.5f, 0.5f}, 0, 0, 0.5f, {0.6f, 0.5f, 0.f}},   // value lands on 1: black
        {{0.1f, 1.f, 1.f}, -0.25f, 0, 0, {0.85f, 1.f, 1.f}},   // hue wraps below 0
        {{0.5f, 0.75f, 0.8f}, 0, 0.5f, 0, {0.5f, 0.25f, 0.8f}},  // saturation wraps as hue does
        {{0.9f, 1.f, 1.f}, 0.3f, 0, 0, {0.2f, 1.f, 1.f}},
        {{0.3f, 0.4f, 0.6f}, -2.5f, 0, 0, {0.8f, 0.4f, 0.6f}},
    };
    for (const auto& c : cases) {
        const platform::Color in = ColorUtils::FromHSVVector(c.hsv);
        // Alpha is set to 0.3, unlike the 1 that FromHSVVector gives, to show that the shift
        // carries it through unchanged.
        const platform::Color out = ColorUtils::ShiftHSV({in.r, in.g, in.b, 0.3f}, c.dh, c.ds, c.dv);
        EXPECT_FLOAT_EQ(out.a, 0.3f);
        const platform::Vector3 hsv = ColorUtils::GetHSVVector(out);
        SCOPED_TRACE(testing::Message() << c.dh << " " << c.ds << " " << c.dv);
        if (c.expected.z > 0) {  // black has no hue or saturation to read back
            EXPECT_NEAR(hsv.x, c.expected.x, 1e-4f);
            EXPECT_NEAR(hsv.y, c.expected.y, 1e-4f);
        }
        EXPECT_NEAR(hsv.z, c.expected.z, 1e-4f);
    }
}

TEST(ColorUtilsTest, RichTextTagAndHSVReads) {
    // The digits run red, green, blue, alpha. Channels are clamped and then rounded, so 0.5 gives
    // 80 and an alpha of 2 gives FF.
    EXPECT_EQ(ColorUtils::RichTextTag({1.f, 0.5f, 0.f, 2.f}), "#FF8000FF");
    EXPECT_EQ(ColorUtils::RichTextTag({-1.f, 0.2f, 1.f, 0.f}), "#0033FF00");
    EXPECT_EQ(ColorUtils::RichTextTag(ColorUtils::niceBlue), "#3399FFFF");
    const platform::Color c = ColorUtils::FromHSVVector({0.25f, 0.5f, 0.8f});
    EXPECT_NEAR(ColorUtils::GetHSVValue(c, ColorUtils::HSVValueType::Hue), 0.25f, 1e-5f);
    EXPECT_NEAR(ColorUtils::GetHSVValue(c, ColorUtils::HSVValueType::Saturation), 0.5f, 1e-5f);
    EXPECT_NEAR(ColorUtils::GetHSVValue(c, ColorUtils::HSVValueType::Value), 0.8f, 1e-5f);
    // A selector outside the named components reads as 0 instead of failing.
    EXPECT_EQ(ColorUtils::GetHSVValue(c, static_cast<ColorUtils::HSVValueType>(9)), 0.f);
    const platform::Color bright = ColorUtils::FromHSVVector({0.f, 1.f, 2.f});  // high dynamic range
    // A value above 1 is not clamped on the way from HSV, so pure red at value 2 keeps a red
    // channel of 2, while alpha stays 1.
    EXPECT_FLOAT_EQ(bright.r, 2.f);
    EXPECT_FLOAT_EQ(bright.a, 1.f);
}

}  // namespace
