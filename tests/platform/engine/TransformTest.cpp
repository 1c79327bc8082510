#include <gtest/gtest.h>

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

    b->transform().SetParent(&a->transform(), true);
    ExpectNear(b->transform().position(), {1, 1, 1});
    ExpectNear(b->transform().localPosition(), {-2, -2, -2});
    ExpectNear(b->transform().localScale(), {0.5f, 0.5f, 0.5f});

    auto* c = GameObject::Create("c");
    c->transform().SetLocalPosition({1, 1, 1});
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
    z->transform().SetAsFirstSibling();
    EXPECT_EQ(root->transform().GetChild(0), &z->transform());
    EXPECT_EQ(x->transform().GetSiblingIndex(), 1);
    y->transform().SetSiblingIndex(0);
    EXPECT_EQ(root->transform().GetChild(0), &y->transform());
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
    EXPECT_EQ(c->disables, 1);
    go->transform().SetParent(nullptr);
    EXPECT_EQ(c->enables, 2);
}

}  // namespace
