// The knit picker's pure rules and its aim against a fake camera and a fake ray caster: the box
// ranking, the pick by view depth, the hint situations, occluder counting and the view search.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "gameplay/GameplayWiring.h"
#include "gameplay/model/RuviPart.h"
#include "gameplay/model/RuviPartInfo.h"
#include "level_flow/boosters/BoosterManager.h"
#include "gameplay/boosters/BoosterRules.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"

using platform::Collider;
using platform::Ray;
using platform::RaycastHit;
using platform::Vector3;
using Candidate = BoosterRules::BoxCandidate;

namespace {

// An orthographic camera at z = -10 looking along +z over x and y in [-5, 5] (a 1000 x 1000
// screen), and a world of spheres; or, when `scripted` is set, the same hits for every ray.
class FakeSpace : public BoosterManager::KnitPickerSpace {
  public:
    // Places one solid in the fake world. The collider only identifies it in the reported hits;
    // its position and size come from these fields and not from the collider's GameObject.
    struct Sphere {
        const Collider* collider;
        Vector3 centre;
        float radius;
    };
    std::vector<Sphere> spheres;
    // RaycastAll returns these in the order given, whatever the ray or maxDistance. An empty
    // vector still counts as scripted and means a ray that hits nothing. RaycastCollider ignores
    // this field and keeps using the spheres.
    std::optional<std::vector<RaycastHit>> scripted;
    int casts = 0;

    bool HasCamera() const override { return true; }
    Vector3 CameraPosition() const override { return {0, 0, -10}; }
    Vector3 CameraForward() const override { return {0, 0, 1}; }
    bool Orthographic() const override { return true; }
    // Maps world -5..5 to viewport 0..1 and keeps the distance from the camera plane in z: (4, 0,
    // 0) becomes (0.9, 0.5, 10).
    Vector3 WorldToViewportPoint(Vector3 p) const override { return {(p.x + 5) / 10, (p.y + 5) / 10, p.z + 10}; }
    Vector3 ViewportToScreenPoint(Vector3 v) const override { return {v.x * 1000, v.y * 1000, v.z}; }
    Vector3 ScreenToViewportPoint(Vector3 s) const override { return {s.x / 1000, s.y / 1000, s.z}; }
    Ray ScreenPointToRay(Vector3 s) const override {
        // Undoes the two projections above, so a projected point lies on its own ray: x = 4 goes
        // to viewport 0.9, then pixel 900, and 900 / 100 - 5 is 4 again. The rays are parallel and
        // start at z = -10, so a hit's distance is its z + 10.
        return Ray(Vector3(s.x / 100 - 5, s.y / 100 - 5, -10), Vector3(0, 0, 1));
    }
    int RaycastAll(const Ray& ray, float maxDistance, std::span<RaycastHit> hits) const override {
        ++const_cast<FakeSpace*>(this)->casts;
        size_t n = 0;
        if (scripted) {
            // Hits that don't fit in the caller's span are dropped, and the returned count is what
            // was written, not what was available.
            for (const RaycastHit& hit : *scripted)
                if (n < hits.size()) hits[n++] = hit;
            return static_cast<int>(n);
        }
        // Hits come out in the order of the spheres, not by distance, so a caller has to find the
        // nearest one itself.
        for (const Sphere& s : spheres) {
            RaycastHit hit;
            if (n < hits.size() && Intersect(s, ray, maxDistance, hit)) hits[n++] = hit;
        }
        return static_cast<int>(n);
    }
    // Tests one collider alone: a sphere in front of it does not block the ray, and a collider
    // without a sphere is a miss.
    bool RaycastCollider(const Collider& collider, const Ray& ray, float maxDistance, RaycastHit& hit) const override {
        for (const Sphere& s : spheres)
            if (s.collider == &collider) return Intersect(s, ray, maxDistance, hit);
        return false;
    }

  private:
    // Solves the ray and sphere equation with a leading coefficient of 1, so the direction must
    // have unit length. For a radius of 0.5 at the origin and a ray from (0, 0, -10), b is -10,
    // disc is 100 - 99.75 = 0.25 and t is 10 - 0.5 = 9.5. On a miss, hit is left untouched.
    static bool Intersect(const Sphere& s, const Ray& ray, float maxDistance, RaycastHit& hit) {
        const Vector3 oc = ray.origin - s.centre;
        const float b = glm::dot(oc, ray.direction);
        const float disc = b * b - (glm::dot(oc, oc) - s.radius * s.radius);
        // The line passes beside the sphere. This has to come before the square root, which would
        // give NaN; a disc of exactly 0 just touches the sphere and goes on as a hit.
        if (disc < 0) return false;
        const float t = -b - std::sqrt(disc);
        if (t < 0 || t > maxDistance) return false;  // from inside a solid: no hit
        hit.distance = t;
        hit.point = ray.GetPoint(t);
        hit.collider = const_cast<Collider*>(s.collider);
        return true;
    }
};

// The wiring is declared before the engine, so it is set up first and torn down last. Tests reach
// the world both through the manager's pointer and by passing space directly.
class KnitPickerAimTest : public ::testing::Test {
  protected:
    gameplay_test::ScopedGameplayWiring wiring;
    void SetUp() override {
        manager = platform::GameObject::Create("Boosters")->AddComponent<BoosterManager>();
        manager->knitPickerSpace = &space;
    }

    // A ruvi piece's collider (the fake world decides where it is).
    Collider* PieceCollider(const char* name) {
        // The RuviPart sits on the same object as the collider, which is what makes a hit count as
        // a piece; the wall in the occluder test has none.
        auto* go = platform::GameObject::Create(name);
        auto* collider = go->AddComponent<platform::SphereCollider>();
        go->AddComponent<RuviPart>();
        return collider;
    }
    static RaycastHit Hit(Collider* collider, float distance) {
        RaycastHit hit;
        hit.collider = collider;
        hit.distance = distance;
        return hit;
    }

    platform::Engine engine;
    FakeSpace space;
    BoosterManager* manager = nullptr;
};

}  // namespace

TEST(KnitPickerRulesTest, RankingIsFilledThenDeeperSmallestPriorityThenLeftmost) {
    // The candidates read as id, colour, filled count, x position and smallest priority.
    struct Case {
        const char* name;
        std::vector<Candidate> input;
        std::vector<int32_t> expectedIds;
    };
    // The second and third fields in conflict show the order of the keys. In the first row box 1
    // wins with 2 filled against 1, despite a lower priority and a position further right; in the
    // second, priority 3 beats 1 although x = 3 lies right of x = -2.
    const std::vector<Case> cases = {
        {"fuller box first", {{0, RuviColor::Crimson, 1, -2, 5}, {1, RuviColor::Blue, 2, 3, 1}}, {1, 0}},
        {"same filled: the deeper smallest priority", {{0, RuviColor::Crimson, 2, -2, 1}, {1, RuviColor::Blue, 2, 3, 3}}, {1, 0}},
        {"same both: the leftmost", {{0, RuviColor::Crimson, 2, 1, 2}, {1, RuviColor::Blue, 2, -1, 2}}, {1, 0}},
        {"full ties keep input order", {{0, RuviColor::Crimson, 1, 0, 1}, {1, RuviColor::Blue, 1, 0, 1}, {2, RuviColor::Green, 1, 0, 1}}, {0, 1, 2}},
        {"no piece on the model ranks by priority 0 but stays listed", {{0, RuviColor::Crimson, 2, 0, 0}, {1, RuviColor::Blue, 0, 0, 1}}, {0, 1}},
    };
    for (const Case& c : cases) {
        std::vector<int32_t> ids;
        // Comparing the whole id list also checks that the sort is stable: with three full ties,
        // another order would fail.
        for (const Candidate& ranked : BoosterRules::SortForKnitPicker(c.input)) ids.push_back(ranked.Id);
        EXPECT_EQ(ids, c.expectedIds) << c.name;
    }
}

TEST(KnitPickerRulesTest, NearestDepthWithinEpsilonThenRandomAmongTies) {
    // The three pieces have the same colour and layer and no parent, so only the depths can
    // separate them.
    RuviPartInfo a(RuviColor::Crimson, 1, nullptr), b(RuviColor::Crimson, 1, nullptr), c(RuviColor::Crimson, 1, nullptr);
    std::vector<RuviPartInfo*> pieces{&a, &b, &c};
    struct Case {
        const char* name;
        std::vector<float> depths;
        int32_t drawn;  // what the random index answers
        RuviPartInfo* expected;
        int32_t expectedCount;  // the count the random index was asked for (0: not asked)
    };
    const float far = std::numeric_limits<float>::max();
    // Ties keep the input order before the draw. In the second row a is 0.0005 behind c, so the
    // tied list is a, c and draw 1 gives c. In the last row the list is a, b, and draw 7 is
    // clamped to index 1, which is b.
    const std::vector<Case> cases = {
        {"one nearest", {5.f, 3.f, 4.f}, 0, &b, 0},
        {"two within 0.001: the draw picks among them", {3.0005f, 7.f, 3.f}, 1, &c, 2},
        {"just outside 0.001 is not tied", {3.0015f, 7.f, 3.f}, 0, &c, 0},
        {"all unseen: every piece ties", {far, far, far}, 2, &c, 3},
        {"a draw out of range is clamped", {3.f, 3.f, 9.f}, 7, &b, 2},
    };
    for (const Case& k : cases) {
        // Stays 0 unless the lambda runs, which is how the test sees that a single nearest piece
        // needs no draw.
        int32_t asked = 0;
        RuviPartInfo* picked = BoosterRules::PickLowestPriorityFacingCamera(pieces, k.depths, [&](int32_t n) {
            asked = n;
            return k.drawn;
        });
        EXPECT_EQ(picked, k.expected) << k.name;
        EXPECT_EQ(asked, k.expectedCount) << k.name;
    }
    // An empty list gives null, and the draw function may be left out.
    EXPECT_EQ(BoosterRules::PickLowestPriorityFacingCamera({}, {}), nullptr);
}

TEST(KnitPickerRulesTest, HintBoxAndPulseSituations) {
    // A hidden piece (under an on-model parent), an exposed one, a waiting one.
    RuviPartInfo outerOther(RuviColor::Blue, 1, nullptr);
    RuviPartInfo hidden(RuviColor::Crimson, 2, &outerOther);
    RuviPartInfo exposed(RuviColor::Crimson, 1, nullptr);
    RuviPartInfo waiting(RuviColor::Crimson, 1, nullptr);
    waiting.MarkPickedToQueue();
    RuviPartInfo boxed(RuviColor::Crimson, 1, nullptr);
    boxed.MarkFilledIntoBox();
    // The boxed piece is no longer on the model, so it neither blocks the hint here nor, alone in
    // noneOnModel, counts as a hidden piece that would allow it.
    std::vector<RuviPartInfo*> onlyHidden{&hidden, &boxed};
    std::vector<RuviPartInfo*> withExposed{&hidden, &exposed};
    std::vector<RuviPartInfo*> withWaiting{&hidden, &waiting};
    std::vector<RuviPartInfo*> noneOnModel{&boxed};
    std::vector<RuviPartInfo*> exposedBlue{&outerOther};

    struct Case {
        const char* name;
        int32_t filled, empty;
        const std::vector<RuviPartInfo*>* pieces;
        bool hint;
    };
    // The first row meets every condition. The next three change only the pieces, and the last
    // only the counts, so each false answer has one cause.
    const std::vector<Case> cases = {
        {"2 filled, 1 empty, only hidden pieces", 2, 1, &onlyHidden, true},
        {"an exposed piece of the colour", 2, 1, &withExposed, false},
        {"a piece of the colour waiting", 2, 1, &withWaiting, false},
        {"nothing of the colour on the model", 2, 1, &noneOnModel, false},
        {"only 1 filled", 1, 2, &onlyHidden, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BoosterRules::IsKnitPickerHintBox(c.filled, c.empty, *c.pieces), c.hint) << c.name;

    const BoosterRules::HintBoxState hintBox{2, 1, onlyHidden};
    const BoosterRules::HintBoxState plainBox{0, 3, noneOnModel};
    const BoosterRules::HintBoxState exposedBox{0, 3, exposedBlue};
    // In calm, one box qualifies for the hint and neither box has an exposed piece. helpAtHand
    // keeps the same hint box but swaps its neighbour for one whose blue piece can be taken.
    const std::vector<BoosterRules::HintBoxState> calm{hintBox, plainBox};
    const std::vector<BoosterRules::HintBoxState> helpAtHand{hintBox, exposedBox};
    EXPECT_TRUE(BoosterRules::IsKnitPickerHintSituation(calm));
    EXPECT_TRUE(BoosterRules::IsKnitPickerHintPulseSituation(calm));
    // Another box's colour has an exposed piece: the situation holds, the pulse does not.
    EXPECT_TRUE(BoosterRules::IsKnitPickerHintSituation(helpAtHand));
    EXPECT_FALSE(BoosterRules::IsKnitPickerHintPulseSituation(helpAtHand));
    // Having no exposed piece is not enough for the pulse: some box must also qualify for the
    // hint.
    EXPECT_FALSE(BoosterRules::IsKnitPickerHintPulseSituation(std::vector<BoosterRules::HintBoxState>{plainBox}));
}

TEST(KnitPickerRulesTest, ViewGeometryHelpers) {
    // About a tenth of the samples. 48 is the sample count the view search test expects, and 5 is
    // the tolerance passed in the view comparison test.
    EXPECT_EQ(BoosterRules::KnitPickerVisibleSlack(48), 5);
    EXPECT_EQ(BoosterRules::KnitPickerVisibleSlack(10), 1);
    EXPECT_EQ(BoosterRules::KnitPickerVisibleSlack(0), 0);
    // A margin m leaves the range m to 1 - m, so 0.49 still leaves 0.49..0.51, while 0.7 would
    // leave nothing.
    EXPECT_FLOAT_EQ(BoosterRules::ClampKnitPickerMargin(0.7f), 0.49f);
    EXPECT_FLOAT_EQ(BoosterRules::ClampKnitPickerMargin(-1.f), 0.f);
    // Both borders belong to the inside: 0.15 and 1 - 0.15 = 0.85 pass, and one coordinate at 0.14
    // is enough to fail.
    EXPECT_TRUE(BoosterRules::IsInsideScreenMargin({0.15f, 0.85f, 1}, 0.15f));
    EXPECT_FALSE(BoosterRules::IsInsideScreenMargin({0.14f, 0.5f, 1}, 0.15f));
    EXPECT_TRUE(BoosterRules::IsInsideScreenMargin({0.5f, 0.5f, 1}, 0.9f));  // clamped to 0.49
    EXPECT_FLOAT_EQ(BoosterRules::KnitPickerTurnEase(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(BoosterRules::KnitPickerTurnEase(2.f), 1.f);

    // Steps of 9 run from 0 to 63, so the first and last directions are both covered.
    for (int i = 0; i < 64; i += 9) {
        const Vector3 d = BoosterRules::FibonacciSphereDirection(i, 64);
        EXPECT_NEAR(glm::length(d), 1.f, 1e-5f);
        // The turn brings the direction onto the camera's, also for opposite ones.
        for (const Vector3 to : {Vector3(0, 0, -10), -d}) {
            // The target need not have unit length, hence the normalize in the check. For -d the
            // cross product is zero and gives no turning axis, so that case needs an axis of its
            // own.
            const Vector3 turned = BoosterRules::FromToRotation(d, to) * d;
            EXPECT_NEAR(glm::dot(turned, glm::normalize(to)), 1.f, 1e-4f) << i;
        }
    }
    EXPECT_NEAR(BoosterRules::AngleBetween({1, 0, 0}, {0, 2, 0}), 90.f, 1e-4f);
    // A zero vector has no direction; the angle is then 0 instead of NaN.
    EXPECT_FLOAT_EQ(BoosterRules::AngleBetween({0, 0, 0}, {0, 2, 0}), 0.f);
}

TEST(KnitPickerRulesTest, BetterViewComparesOccludersThenVisibleBeyondToleranceThenAngle) {
    using View = BoosterManager::KnitPickerView;
    auto view = [](int32_t occluders, int32_t visible, float angle) {
        View v;
        v.Occluders = occluders;
        v.Visible = visible;
        v.Angle = angle;
        return v;
    };
    struct Case {
        const char* name;
        View candidate, best;
        bool better;
    };
    // With tolerance 5, 30 against 24 visible differs by 6 and decides, despite the worse angle.
    // 29 against 24 differs by exactly 5, which is still a tie, so angle 80 loses to 10. A full
    // tie answers false, so a search keeps the view it found first.
    const std::vector<Case> cases = {
        {"fewer occluders wins over everything", view(0, 1, 90), view(1, 48, 0), true},
        {"more occluders loses", view(2, 48, 0), view(1, 1, 90), false},
        {"visible beyond the tolerance decides", view(1, 30, 80), view(1, 24, 10), true},
        {"visible within the tolerance: the smaller angle", view(1, 29, 80), view(1, 24, 10), false},
        {"within the tolerance and smaller angle wins", view(1, 20, 5), view(1, 24, 10), true},
        {"an equal angle keeps the earlier", view(1, 24, 10), view(1, 24, 10), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BoosterManager::IsBetterKnitPickerView(c.candidate, c.best, 5), c.better) << c.name;
}

TEST_F(KnitPickerAimTest, OccludersAreDistinctRuviPiecesInFrontOfTheNearestTargetHit) {
    Collider* target = PieceCollider("target");
    Collider* a = PieceCollider("a");
    Collider* b = PieceCollider("b");
    Collider* wall = platform::GameObject::Create("wall")->AddComponent<platform::BoxCollider>();  // no ruvi piece
    // The fake stops writing at the end of the caller's buffer, so the target never reaches the
    // counting and the result is -1, not a number of occluders.
    std::vector<RaycastHit> beyond(40, Hit(a, 1.f));
    beyond.push_back(Hit(target, 5.f));  // the 41st hit: past the 32-hit buffer
    struct Case {
        const char* name;
        std::vector<RaycastHit> hits;
        int32_t expected;
    };
    // In the fourth row the target is at 3: piece a counts once for its two hits, b counts for 2.5
    // but not for 9, and the wall not at all, giving 2. In the fifth, a at 4 lies behind the
    // target hit at 3; measuring from the hit at 6, listed first, would wrongly give 1.
    const std::vector<Case> cases = {
        {"nothing hit", {}, -1},
        {"the target not hit", {Hit(a, 1), Hit(b, 2)}, -1},
        {"clear view", {Hit(target, 3), Hit(a, 4)}, 0},
        {"one piece twice, another, a wall, one behind",
         {Hit(a, 1), Hit(wall, 1.5f), Hit(a, 2), Hit(b, 2.5f), Hit(target, 3), Hit(b, 9)},
         2},
        {"the nearest of two target hits counts", {Hit(target, 6), Hit(a, 4), Hit(target, 3)}, 0},
        {"a target hit beyond 32 hits is not seen", beyond, -1},
    };
    for (const Case& c : cases) {
        space.scripted = c.hits;
        EXPECT_EQ(manager->CastToKnitPickerTarget(space, Ray({0, 0, -10}, {0, 0, 1}), 100.f, *target), c.expected)
            << c.name;
    }
}

TEST_F(KnitPickerAimTest, ViewSearchTurnsPastAnOccluderAndRespectsTheMargin) {
    Collider* target = PieceCollider("target");
    Collider* cover = PieceCollider("cover");
    const platform::Bounds bounds({0, 0, 0}, {1, 1, 1});
    space.spheres = {{target, {0, 0, 0}, 0.5f}};
    // The span only views points stored elsewhere; this test is done with it before it samples
    // again.
    const std::span<const Vector3> samples = manager->SampleKnitPickerSurface(space, bounds, *target);
    ASSERT_EQ(samples.size(), 48u);

    struct Case {
        const char* name;
        std::vector<FakeSpace::Sphere> world;
        float margin;
        bool found;
        int32_t occluders;
        bool turned;
    };
    // The front cover's radius of 0.8 hides the whole target of 0.5, but turned a quarter to the
    // side it is 2 away, more than 0.8 + 0.5, and the view is clear. The cover of radius 3 shares
    // the target's centre, so it is entered at 7 against 9.5 from any side; no turn gains anything
    // and the smallest angle wins.
    const std::vector<Case> cases = {
        {"clear: no turn, aim at the centre", {{target, {0, 0, 0}, 0.5f}}, 0.15f, true, 0, false},
        {"covered in front: a turn that shows it", {{target, {0, 0, 0}, 0.5f}, {cover, {0, 0, -2}, 0.8f}}, 0.15f, true,
         0, true},
        {"covered from every side: one occluder whatever the turn, so no turn",
         {{target, {0, 0, 0}, 0.5f}, {cover, {0, 0, 0}, 3.f}}, 0.15f, true, 1, false},
    };
    for (const Case& c : cases) {
        space.spheres = c.world;
        manager->knitPickerScreenMargin = c.margin;
        BoosterManager::KnitPickerView best;
        const bool found = manager->TryFindKnitPickerView(space, {0, 0, 0}, bounds, *target, samples, best);
        EXPECT_EQ(found, c.found) << c.name;
        if (!found) continue;
        EXPECT_EQ(best.Occluders, c.occluders) << c.name;
        // The limit of 1 degree absorbs rounding, so an unturned view need not have an angle of
        // exactly 0.
        EXPECT_EQ(best.Angle > 1.f, c.turned) << c.name;
        if (!c.turned) {
            EXPECT_TRUE(best.AtCenter) << c.name;
        }
    }

    // Off-centre target with the margin at its largest: only views that bring it to the very middle
    // count; the identity does not.
    space.spheres = {{target, {4, 0, 0}, 0.5f}};
    const platform::Bounds offBounds({4, 0, 0}, {1, 1, 1});
    const auto offSamples = manager->SampleKnitPickerSurface(space, offBounds, *target);
    // The sphere spans x 3.5..4.5, which is 0.85..0.95 in the viewport, while this margin only
    // accepts 0.49..0.51. Neither its centre nor a point on its surface can be aimed at without a
    // turn.
    manager->knitPickerScreenMargin = 0.49f;
    const auto identity = manager->EvaluateKnitPickerView(space, {1, 0, 0, 0}, {0, 0, 0}, offBounds, *target,
                                                          std::vector<Vector3>(offSamples.begin(), offSamples.end()));
    EXPECT_FALSE(identity.HasAim());
}
