/*
 * Checks the transform hierarchy: local and world placement, changing parents, sibling order and
 * the caching of world matrices. The first tests compare with values worked out by hand. The later
 * ones recompute the world placement from the local values alone, with FreshWorld and
 * FreshRotation, and compare it with what Transform answers after each change. They read before
 * they change something, because a stale cache can only show if it was filled first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

using namespace platform;

namespace {

void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}

TEST(Transform, WorldPlacementThroughTheParentChain) {
    Engine engine;
    auto* parent = GameObject::Create("parent");
    parent->transform().SetLocalPosition({10, 0, 0});
    parent->transform().SetLocalEulerAngles({0, 90, 0});
    parent->transform().SetLocalScale({2, 2, 2});
    auto* child = GameObject::Create("child", &parent->transform());
    child->transform().SetLocalPosition({1, 0, 0});
    // The child's (1, 0, 0) is scaled to (2, 0, 0), turned 90 degrees about y to (0, 0, -2), then
    // moved by the parent's (10, 0, 0).
    ExpectNear(child->transform().position(), {10, 0, -2});
    ExpectNear(child->transform().lossyScale(), {2, 2, 2});
    ExpectNear(child->transform().InverseTransformPoint(child->transform().position()), {0, 0, 0});
}

TEST(Transform, SetParentKeepsOrDropsTheWorldPlacement) {
    Engine engine;
    auto* a = GameObject::Create("a");
    a->transform().SetLocalPosition({5, 5, 5});
    a->transform().SetLocalScale({2, 2, 2});
    auto* b = GameObject::Create("b");
    b->transform().SetLocalPosition({1, 1, 1});

    // Keeping the world placement rewrites the local one: the position becomes (1 - 5) / 2 = -2 on
    // each axis and the scale 1 / 2 = 0.5.
    b->transform().SetParent(&a->transform(), true);
    ExpectNear(b->transform().position(), {1, 1, 1});
    ExpectNear(b->transform().localPosition(), {-2, -2, -2});
    ExpectNear(b->transform().localScale(), {0.5f, 0.5f, 0.5f});

    auto* c = GameObject::Create("c");
    c->transform().SetLocalPosition({1, 1, 1});
    // Without keeping it, the local values stay and the world position follows the parent: 5 + 2 *
    // 1 = 7 on each axis.
    c->transform().SetParent(&a->transform(), false);
    ExpectNear(c->transform().localPosition(), {1, 1, 1});
    ExpectNear(c->transform().position(), {7, 7, 7});
}

TEST(Transform, SiblingOrderAndNoCycles) {
    Engine engine;
    auto* root = GameObject::Create("root");
    auto* x = GameObject::Create("x", &root->transform());
    auto* y = GameObject::Create("y", &root->transform());
    auto* z = GameObject::Create("z", &root->transform());
    // The order is now z, x, y, which puts x at index 1. Moving y to index 0 below makes it y, z,
    // x.
    z->transform().SetAsFirstSibling();
    EXPECT_EQ(root->transform().GetChild(0), &z->transform());
    EXPECT_EQ(x->transform().GetSiblingIndex(), 1);
    y->transform().SetSiblingIndex(0);
    EXPECT_EQ(root->transform().GetChild(0), &y->transform());
    // The request is refused without an exception, and the root stays without a parent.
    root->transform().SetParent(&x->transform());
    EXPECT_EQ(root->transform().parent(), nullptr) << "a parent cannot become its child's child";
    EXPECT_THROW(root->transform().GetChild(5), ArgumentOutOfRangeException);
}

TEST(Transform, ReparentingUnderAnInactiveParentDisables) {
    struct Counter : Behaviour {
        int enables = 0, disables = 0;
        void OnEnable() override { ++enables; }
        void OnDisable() override { ++disables; }
    };
    Engine engine;
    auto* hidden = GameObject::Create("hidden");
    hidden->SetActive(false);
    auto* go = GameObject::Create("go");
    auto* c = go->AddComponent<Counter>();
    go->transform().SetParent(&hidden->transform());
    // The object's own active flag was not touched; being under an inactive parent is enough to
    // disable its components.
    EXPECT_EQ(c->disables, 1);
    go->transform().SetParent(nullptr);
    // The first enable came when the component was added to an active object, the second from
    // leaving the inactive parent.
    EXPECT_EQ(c->enables, 2);
}

}  // namespace

namespace {

// The world matrix from the locals alone, walking the chain afresh.
Matrix4x4 FreshWorld(const Transform& t) {
    // Scale applies first, then rotation, then translation. The tests compare this matrix exactly,
    // so even a rearrangement that is equal in mathematics could fail them through rounding.
    Matrix4x4 local = glm::translate(Matrix4x4(1.f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                      glm::scale(Matrix4x4(1.f), t.localScale());
    return t.parent() ? FreshWorld(*t.parent()) * local : local;
}

// Combines only the rotations and leaves scale out, so it does not have to be extracted from a
// matrix that scaling may have sheared.
Quaternion FreshRotation(const Transform& t) {
    return t.parent() ? FreshRotation(*t.parent()) * t.localRotation() : t.localRotation();
}

}  // namespace

// World reads are answered from matrices kept between changes: every change anywhere up the chain,
// made after a read, must show in the next read.
TEST(Transform, WorldReadsFollowEveryChangeUpTheChain) {
    Engine engine;
    auto* top = GameObject::Create("top");
    auto* middle = GameObject::Create("middle", &top->transform());
    auto* leaf = GameObject::Create("leaf", &middle->transform());
    auto* other = GameObject::Create("other");
    other->transform().SetLocalPosition({0, -7, 3});
    // Never becomes part of the leaf's chain, so moving it must leave the leaf's stamp alone.
    auto* apart = GameObject::Create("apart");
    Transform& t = leaf->transform();
    t.SetLocalPosition({1, 2, 3});

    struct Step {
        const char* name;
        std::function<void()> change;
    };
    // The steps build on each other: each starts from the state the one before left. Moving the
    // new parent, for example, only affects the leaf because the step before attached it there.
    const std::vector<Step> steps{
        {"top moves", [&] { top->transform().SetLocalPosition({5, 0, 0}); }},
        {"top turns", [&] { top->transform().SetLocalEulerAngles({0, 90, 0}); }},
        {"middle scales", [&] { middle->transform().SetLocalScale({2, 1, 3}); }},
        {"middle rotates by Rotate", [&] { middle->transform().Rotate({30, 0, 0}); }},
        {"top translates", [&] { top->transform().Translate({0, 4, 0}); }},
        {"leaf set in world", [&] { t.SetPosition({3, 3, 3}); }},
        {"leaf turned in world", [&] { t.SetRotation(QuaternionFromEuler({10, 20, 30})); }},
        {"leaf moves under another parent", [&] { t.SetParent(&other->transform(), false); }},
        {"the new parent moves", [&] { other->transform().SetLocalPosition({1, 1, 1}); }},
        {"leaf back, world kept", [&] { t.SetParent(&middle->transform(), true); }},
        {"middle leaves top", [&] { middle->transform().SetParent(nullptr, false); }},
    };
    // Off the origin on all axes, so that errors in rotation or scale show as well as errors in
    // position.
    const Vector3 probe(0.5f, -1.f, 2.f);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Read first, so the change below lands on warm caches.
        (void)t.TransformPoint(probe);
        (void)t.InverseTransformPoint(probe);
        (void)t.rotation();
        // The stamp caches compare: kept while only an object outside the chain moves.
        const uint64_t stamp = t.worldStamp();
        apart->transform().Translate({1, 0, 0});
        EXPECT_EQ(t.worldStamp(), stamp);
        step.change();
        // Holds for every step, also when the leaf changes parent with its world placement kept.
        EXPECT_NE(t.worldStamp(), stamp);
        const Matrix4x4 fresh = FreshWorld(t);
        EXPECT_EQ(t.localToWorldMatrix(), fresh);
        // The fourth component is 1 because this is a point; with 0 the translation would drop
        // out.
        ExpectNear(t.TransformPoint(probe), Vector3(fresh * Vector4(probe, 1.f)));
        ExpectNear(t.InverseTransformPoint(probe), Vector3(glm::inverse(fresh) * Vector4(probe, 1.f)));
        ExpectNear(t.position(), Vector3(fresh * Vector4(0, 0, 0, 1)));
        const Quaternion rotation = t.rotation(), expected = FreshRotation(t);
        // A quaternion and its negative stand for the same rotation, so the dot product may be
        // near 1 or near -1.
        EXPECT_NEAR(std::fabs(glm::dot(rotation, expected)), 1.f, 1e-5f);
    }
}

// Branches read at different times below one moving root: a branch left unread since the last
// move must still follow every later move, and one just read must follow the next.
TEST(Transform, WorldReadsOfBranchesReadAtDifferentTimes) {
    Engine engine;
    auto* root = GameObject::Create("root");
    std::vector<Transform*> leaves;
    for (const char* name : {"a", "b", "c"}) {
        auto* branch = GameObject::Create(name, &root->transform());
        branch->transform().SetLocalEulerAngles({0, 15, 0});
        auto* leaf = GameObject::Create(std::string(name) + "-leaf", &branch->transform());
        leaf->transform().SetLocalPosition({1, 0, 0});
        leaves.push_back(&leaf->transform());
    }
    // Fills the caches of all three leaves before the first move.
    for (Transform* leaf : leaves) (void)leaf->localToWorldMatrix();
    for (size_t read = 0; read < leaves.size(); ++read) {
        SCOPED_TRACE(read);
        // The x value grows with each pass, so the root really moves every time.
        root->transform().SetLocalPosition({static_cast<float>(read) + 1.f, 2.f, 0.f});
        // Reads only this pass's leaf, so the next move finds one branch just read and the others
        // possibly not read since the last one.
        EXPECT_EQ(leaves[read]->localToWorldMatrix(), FreshWorld(*leaves[read]));
        // A second move right after that read. The line that follows hangs the next branch under
        // this leaf: after the first pass b is below a's leaf, after the second c is below b's
        // leaf, so the three branches end up in one chain.
        root->transform().Rotate({0, 0, 10});
        // The next branch moved under this branch's leaf.
        if (read + 1 < leaves.size()) leaves[read + 1]->parent()->SetParent(leaves[read], false);
        for (Transform* leaf : leaves) EXPECT_EQ(leaf->localToWorldMatrix(), FreshWorld(*leaf));
    }
}

// A chain far deeper than UI trees go, read from the leaf and from the middle while links near
// the top, in the middle and at the leaf move in turn.
TEST(Transform, WorldReadsThroughAVeryDeepChain) {
    Engine engine;
    std::vector<Transform*> chain;
    for (int k = 0; k < 45; ++k) {
        // The first link has no parent; every later one hangs under the link created just before
        // it.
        auto* go = GameObject::Create("link" + std::to_string(k), chain.empty() ? nullptr : chain.back());
        go->transform().SetLocalPosition({0.5f, 0.f, 0.1f});
        go->transform().SetLocalEulerAngles({0.f, 3.f, 1.f});
        chain.push_back(&go->transform());
    }
    Transform& leaf = *chain.back();
    // Links 2 and 11 are above this one, so moving them must change it. Links 30 and 44 are below,
    // so moving those must leave its matrix as it was.
    Transform& middle = *chain[20];
    for (int moved : {2, 11, 30, 44}) {
        SCOPED_TRACE(moved);
        (void)leaf.localToWorldMatrix();
        (void)middle.localToWorldMatrix();
        // The height depends on the index, 0.5 for link 2 and 11 for link 44, and differs from the
        // starting position, so each move is a real change.
        chain[static_cast<size_t>(moved)]->SetLocalPosition({0.f, 0.25f * static_cast<float>(moved), 0.f});
        // The middle is read before the leaf, so the leaf's read meets a chain whose upper part
        // has just been brought up to date.
        EXPECT_EQ(middle.localToWorldMatrix(), FreshWorld(middle));
        EXPECT_EQ(leaf.localToWorldMatrix(), FreshWorld(leaf));
    }
}
