// Look-ups by type: through base classes and interfaces, skipping what is destroyed, and the
// scene searches in the order of a walk over the scene objects (objects in creation order,
// then components in their order on the object), checked against such a walk.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

using namespace platform;

namespace {

struct IScore {
    virtual ~IScore() = default;
    virtual int Score() const = 0;
};
struct Shape : Behaviour {};
struct Round : Shape {};
struct Ball : Round, IScore {
    int Score() const override { return 3; }
};
struct Box : Shape, IScore {
    int Score() const override { return 1; }
};
struct Plain : Component {};

TEST(TypeLookup, ComponentsOfAnObjectThroughBaseClassesAndInterfaces) {
    Engine engine;
    auto* go = GameObject::Create("go");
    auto* plain = go->AddComponent<Plain>();
    auto* box = go->AddComponent<Box>();
    auto* ball = go->AddComponent<Ball>();
    EXPECT_EQ(go->GetComponent<Shape>(), box);
    EXPECT_EQ(go->GetComponent<Round>(), ball);
    EXPECT_EQ(go->GetComponent<Plain>(), plain);
    EXPECT_EQ(go->GetComponents<IScore>(), (std::vector<IScore*>{box, ball}));
    EXPECT_EQ(go->GetComponent<IScore>()->Score(), 1);
    EXPECT_EQ(go->GetComponents<Component>().size(), 4u) << "the transform too";
    Object::Destroy(box);
    EXPECT_EQ(go->GetComponent<Shape>(), ball) << "a destroyed component reads as missing at once";
    EXPECT_EQ(go->GetComponents<IScore>(), (std::vector<IScore*>{ball}));
    EXPECT_EQ(go->GetComponent<Box>(), nullptr);
}

TEST(TypeLookup, FindComponentTakesTheFirstLiveOneThePredicateAccepts) {
    Engine engine;
    auto* go = GameObject::Create("go");
    auto* first = go->AddComponent<Box>();
    auto* second = go->AddComponent<Ball>();
    auto* third = go->AddComponent<Box>();
    auto scoresOne = [](const IScore& s) { return s.Score() == 1; };
    EXPECT_EQ(go->FindComponent<IScore>(scoresOne), first);
    EXPECT_EQ(go->FindComponent<IScore>([](const IScore& s) { return s.Score() == 3; }), second);
    Object::Destroy(first);
    EXPECT_EQ(go->FindComponent<IScore>(scoresOne), third) << "a destroyed component is skipped";
    EXPECT_EQ(go->FindComponent<Round>([](const Round&) { return false; }), nullptr);
}

// An interface beside Component sits at another offset in each class that has it.
struct Padding {
    virtual ~Padding() = default;
    char bytes[24] = {};
};
struct LateScore : Behaviour, Padding, IScore {
    int Score() const override { return 5; }
};
struct EarlyScore : IScore, Behaviour {
    int Score() const override { return 7; }
};

// The casts by type id keep what each class answered the first time; they must answer what
// dynamic_cast answers for every later component of that class and of every other class, and
// for components not yet on an object, which have no id to keep an answer under.
TEST(TypeLookup, CastsByTypeIdAnswerWhatDynamicCastAnswers) {
    Engine engine;
    auto* go = GameObject::Create("go");
    Ball looseBall;
    LateScore looseScore;
    Plain loosePlain;
    std::vector<Component*> parts{&looseBall,
                                  go->AddComponent<Ball>(),
                                  go->AddComponent<LateScore>(),
                                  &looseScore,
                                  go->AddComponent<Box>(),
                                  go->AddComponent<EarlyScore>(),
                                  &loosePlain,
                                  go->AddComponent<Plain>(),
                                  go->AddComponent<LateScore>(),
                                  go->AddComponent<EarlyScore>(),
                                  &go->transform()};
    for (int pass = 0; pass < 2; ++pass)
        for (size_t k = 0; k < parts.size(); ++k) {
            Component* c = parts[k];
            const std::string where = "part " + std::to_string(k) + ", pass " + std::to_string(pass);
            EXPECT_EQ(As<IScore>(c), dynamic_cast<IScore*>(c)) << where;
            EXPECT_EQ(As<Shape>(c), dynamic_cast<Shape*>(c)) << where;
            EXPECT_EQ(As<Round>(c), dynamic_cast<Round*>(c)) << where;
            EXPECT_EQ(As<Box>(c), dynamic_cast<Box*>(c)) << where;
            EXPECT_EQ(As<Behaviour>(c), dynamic_cast<Behaviour*>(c)) << where;
            EXPECT_EQ(As<Transform>(c), dynamic_cast<Transform*>(c)) << where;
            if (auto* scored = As<IScore>(c))
                EXPECT_EQ(scored->Score(), dynamic_cast<IScore*>(c)->Score()) << where;
        }
    EXPECT_EQ(go->GetComponents<IScore>().size(), 6u);
    EXPECT_EQ(As<IScore>(static_cast<Component*>(nullptr)), nullptr);
}

// What FindObjectsOfType answers, by walking every scene object.
template <class T>
std::vector<T*> WalkScene(bool includeInactive) {
    std::vector<T*> out;
    for (GameObject* go : FindObjectsOfType<GameObject>(includeInactive))
        for (auto& c : go->components())
            if (auto* t = dynamic_cast<T*>(c.get()); t && c->IsAlive()) out.push_back(t);
    return out;
}

template <class T>
void ExpectSearchesMatchAWalk(const std::string& when) {
    for (bool inactive : {false, true}) {
        auto walked = WalkScene<T>(inactive);
        ASSERT_EQ(FindObjectsOfType<T>(inactive), walked) << when << ", inactive " << inactive;
        ASSERT_EQ(FindObjectOfType<T>(inactive), walked.empty() ? nullptr : walked.front())
            << when << ", inactive " << inactive;
    }
}

TEST(TypeLookup, SceneSearchesMatchAWalkOfTheSceneThroughRandomChanges) {
    Engine engine;
    std::mt19937 random(7);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    std::vector<Ref<GameObject>> objects;
    auto anyObject = [&]() -> GameObject* {
        if (objects.empty()) return nullptr;
        return objects[pick(static_cast<int>(objects.size()))].Get();
    };
    for (int step = 0; step < 600; ++step) {
        GameObject* target = anyObject();
        switch (pick(10)) {
            case 0:
            case 1:
                objects.emplace_back(GameObject::Create("o" + std::to_string(step),
                                                        target && pick(2) ? &target->transform() : nullptr));
                break;
            case 2:
            case 3:
            case 4:  // often to an older object, whose components come before newer objects' ones
                if (target) {
                    switch (pick(4)) {
                        case 0:
                            target->AddComponent<Ball>();
                            break;
                        case 1:
                            target->AddComponent<Box>();
                            break;
                        case 2:
                            target->AddComponent<Round>();
                            break;
                        default:
                            target->AddComponent<Plain>();
                            break;
                    }
                }
                break;
            case 5:
                if (target) target->SetActive(!target->activeSelf());
                break;
            case 6:
                if (target) {
                    auto components = target->GetComponents<Shape>();
                    if (!components.empty())
                        Object::Destroy(components[pick(static_cast<int>(components.size()))]);
                }
                break;
            case 7:
                if (target && pick(3) == 0) Object::Destroy(target);
                break;
            case 8:
                if (target && pick(3) == 0) Object::DestroyImmediate(target);
                break;
            default:
                engine.Tick();  // frees what was destroyed and compacts
                break;
        }
        const std::string when = "step " + std::to_string(step);
        ExpectSearchesMatchAWalk<Shape>(when);
        ExpectSearchesMatchAWalk<Round>(when);
        ExpectSearchesMatchAWalk<Box>(when);
        ExpectSearchesMatchAWalk<IScore>(when);
        ExpectSearchesMatchAWalk<Plain>(when);
        if (HasFatalFailure()) return;
    }
    EXPECT_FALSE(FindObjectsOfType<Shape>(true).empty()) << "the walk ends with something to find";
}

TEST(TypeLookup, SearchesFindATypeFirstMadeAfterItsFirstSearchAndForgetFreedOnes) {
    Engine engine;
    EXPECT_EQ(FindObjectOfType<Round>(), nullptr);
    auto* go = GameObject::Create("go");
    auto* ball = go->AddComponent<Ball>();
    EXPECT_EQ(FindObjectOfType<Round>(), ball) << "a type first met after the type was searched for";
    Object::DestroyImmediate(ball);
    engine.Tick();
    EXPECT_EQ(FindObjectOfType<IScore>(), nullptr);
    auto* again = go->AddComponent<Ball>();
    EXPECT_EQ(FindObjectOfType<IScore>(), again);
}

// Destroyed components of a type with many instances may stay in its index a while (it is closed
// up once they are an eighth of it): the searches pass over them, freed ones included, at the
// front, between live ones and once a new one goes in before them.
TEST(TypeLookup, SearchesPassOverDestroyedInstancesLeftInTheIndex) {
    Engine engine;
    std::vector<GameObject*> objects;
    std::vector<Box*> boxes;
    for (int k = 0; k < 40; ++k) {
        objects.push_back(GameObject::Create("o" + std::to_string(k)));
        boxes.push_back(objects.back()->AddComponent<Box>());
    }
    engine.Tick();
    Object::Destroy(boxes[0]);
    Object::Destroy(&boxes[1]->gameObject());
    Object::Destroy(boxes[20]);
    engine.Tick();  // freed; few enough to stay listed
    engine.Tick();
    std::vector<Box*> live(boxes.begin() + 2, boxes.end());
    std::erase(live, boxes[20]);
    EXPECT_EQ(FindObjectOfType<Box>(), boxes[2]);
    EXPECT_EQ(FindObjectsOfType<Box>(), live);
    EXPECT_EQ(FindObjectsOfType<IScore>().size(), live.size());

    // One added to the oldest object still standing goes before every later object's.
    Box* early = objects[0]->AddComponent<Box>();
    live.insert(live.begin(), early);
    EXPECT_EQ(FindObjectOfType<Shape>(), early);
    EXPECT_EQ(FindObjectsOfType<Box>(), live);

    // Most of them gone: the index is closed up, and the searches still answer the rest in order.
    for (int k = 2; k < 35; ++k)
        if (k != 20) Object::Destroy(boxes[k]);
    engine.Tick();
    engine.Tick();
    live = {early};
    live.insert(live.end(), boxes.begin() + 35, boxes.end());
    EXPECT_EQ(FindObjectsOfType<Box>(), live);
    EXPECT_EQ(FindObjectOfType<IScore>(), early);
}

}  // namespace
