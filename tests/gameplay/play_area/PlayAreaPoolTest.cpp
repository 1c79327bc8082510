/*
 * Checks that the boxes, locks and waiting slots of one level are kept by PlayAreaPool and serve
 * the next level as if newly made. A test opens a scene, records its objects as text, disturbs
 * them, then closes the scene or starts its level again, and compares both the object addresses
 * and the text. Equal addresses prove reuse, equal text proves the reset. The pool is static, so
 * it has to be emptied between independent runs while the comparison relies on a fixed random
 * seed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "analytics/SessionPlayData.h"
#include "gameplay/GameplayTestSupport.h"
#include "gameplay/GameplayWiring.h"
#include "gameplay/TempData.h"
#include "gameplay/level/GameManager.h"
#include "gameplay/model/RuviMessages.h"
#include "gameplay/play_area/Box.h"
#include "gameplay/play_area/BoxManager.h"
#include "gameplay/play_area/BoxUnlockButton.h"
#include "gameplay/play_area/PlayAreaPool.h"
#include "gameplay/play_area/PlayAreaTemplates.h"
#include "gameplay/play_area/Slot.h"
#include "gameplay/play_area/SlotManager.h"
#include "gameplay/play_area/WaitingAreaManager.h"
#include "platform/anim/Animator.h"
#include "platform/bus/Bus.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Templates.h"
#include "platform/physics/Collider.h"
#include "platform/render/Renderer.h"
#include "platform/tween/TransformTweens.h"
#include "player_data/record/GameData.h"

namespace {

using platform::GameObject;

// Everything a level can change on a box's or a slot's tree, as text: two trees that read the same
// start their level the same. The root's name and placement are included (a copy's come from its
// template).
void Describe(const GameObject& go, std::ostringstream& out, int depth) {
    const platform::Transform& t = go.transform();
    // The indent grows with depth, so a child that ends up under another parent changes the text
    // too. activeSelf keeps a hidden parent from altering what its children report.
    out << std::string(static_cast<size_t>(depth) * 2, ' ') << go.name() << " active=" << go.activeSelf()
        << " layer=" << go.layer() << " tag=" << go.tag() << " at=" << t.localPosition().x << ','
        << t.localPosition().y << ',' << t.localPosition().z << " scale=" << t.localScale().x << ','
        << t.localScale().y << ',' << t.localScale().z << '\n';
    for (const auto& owned : go.components()) {
        const platform::Component* c = owned.get();
        out << std::string(static_cast<size_t>(depth) * 2 + 1, ' ') << "component " << c->typeId();
        // These are separate ifs, not a chain, because one component can match a base type here
        // and a more specific type below.
        if (const auto* b = platform::As<platform::Behaviour>(c)) out << " enabled=" << b->enabled();
        if (const auto* r = platform::As<platform::MeshRenderer>(c)) {
            out << " materials=";
            for (platform::Material* m : r->sharedMaterials()) out << (m ? m->name() : "none") << ';';
            // Only the presence of a block is written, not its values.
            out << " block=" << r->HasPropertyBlock();
        }
        // The normalized time is included, so a copy resting in the right state but partway
        // through its clip still differs from a new one.
        if (const auto* a = platform::As<platform::Animator>(c))
            out << " state=" << a->GetCurrentStateName(0) << '@' << a->GetCurrentAnimatorStateInfo(0).normalizedTime;
        // Listener counts expose handlers left over from an earlier level. References are written
        // as set or unset, because their addresses would differ between scenes that are otherwise
        // equal.
        if (const auto* box = platform::As<Box>(c))
            out << " color=" << static_cast<int>(box->boxColor) << " full=" << box->OnBoxFull.Count()
                << " close=" << box->OnBoxClose.Count() << " pending=" << box->pendingCloseCount
                << " vfx=" << static_cast<bool>(box->unlockVfx) << " bounce=" << box->scaleBounceTween.IsActive();
        if (const auto* s = platform::As<Slot>(c))
            out << " area=" << static_cast<int>(s->Area) << " box=" << static_cast<bool>(s->ParentBox)
                << " filled=" << s->IsFilled << " color=" << static_cast<int>(s->FilledColor)
                << " animated=" << s->IsAnimationFilled << " part=" << static_cast<bool>(s->CurrentPart)
                << " listeners=" << s->OnFilled.Count() << ',' << s->OnAnimationFilling.Count() << ','
                << s->OnAnimationFilled.Count();
        out << '\n';
    }
    for (const platform::Transform* child : t.children()) Describe(child->gameObject(), out, depth + 1);
}

std::string Describe(const GameObject& go) {
    std::ostringstream out;
    Describe(go, out, 0);
    return out.str();
}

// One level scene: the level manager, then the play area as the scene builds it.
struct LevelScene {
    GameManager* gm = nullptr;
    GameplayScene::PlayArea play;
    gameplay_test::LinkedPieces pieces;
    std::vector<RuviPart*> blues, pinks;

    // The boxes, the locks of the locked places, then the waiting slots, in the row's and the
    // area's order.
    std::vector<const GameObject*> Objects() const {
        std::vector<const GameObject*> out;
        for (const auto& box : play.boxes->ActiveBoxes()) out.push_back(&box->gameObject());
        // The true argument includes inactive objects, so a hidden lock is still listed. A place
        // without a lock adds nothing, which gives 2 boxes + 2 locks + 5 waiting slots = 9
        // entries.
        for (const auto& place : play.boxes->spawnPoints)
            if (auto* lock = place.point->gameObject().GetComponentInChildren<BoxUnlockButton>(true))
                out.push_back(&lock->gameObject());
        for (const auto& slot : play.waitingArea->waitingSlots) out.push_back(&slot->gameObject());
        return out;
    }
    std::vector<std::string> Descriptions() const {
        std::vector<std::string> out;
        for (const GameObject* object : Objects()) out.push_back(Describe(*object));
        return out;
    }
    // Whose each slot and lock the searches by type meet, in their order: their creation order.
    std::vector<std::string> SearchOrder() const {
        // Entries name a role, such as "waiting3" or "box0.1", instead of an address, so the
        // orders of two scenes can be compared even when a copy has changed its role.
        std::vector<std::string> out;
        const auto& waiting = play.waitingArea->waitingSlots;
        const auto& boxes = play.boxes->ActiveBoxes();
        for (Slot* slot : platform::FindObjectsOfType<Slot>()) {
            auto w = std::find_if(waiting.begin(), waiting.end(), [&](auto& s) { return s.Get() == slot; });
            if (w != waiting.end()) {
                out.push_back("waiting" + std::to_string(w - waiting.begin()));
                continue;
            }
            for (size_t b = 0; b < boxes.size(); ++b)
                for (size_t k = 0; k < boxes[b]->slots.size(); ++k)
                    if (boxes[b]->slots[k].Get() == slot) out.push_back("box" + std::to_string(b) + "." + std::to_string(k));
        }
        const auto& places = play.boxes->spawnPoints;
        // A lock is identified by the place it hangs under; its parent must be the place's point
        // itself.
        for (BoxUnlockButton* lock : platform::FindObjectsOfType<BoxUnlockButton>())
            for (size_t p = 0; p < places.size(); ++p)
                if (lock->transform().parent() == places[p].point.Get()) out.push_back("lock" + std::to_string(p));
        return out;
    }
};

class PlayAreaPoolTest : public ::testing::Test {
  protected:
    // Declared ahead of the engine at the end of the class, so the wiring is in place before the
    // engine is built and outlives it.
    gameplay_test::ScopedGameplayWiring wiring;
    void SetUp() override {
        engine.Tick();
        gameplay_test::StartWithFreshRecord(5);
    }
    void TearDown() override {
        // The click flag, the record and the pool are static. TearDown runs before the fixture's
        // members are destroyed, so the pool is cleared while the engine still exists.
        TempData::IsGameplayClicked = false;
        GameData::Install(nullptr);
        PlayAreaPool::Clear();
    }

    // A scene with three blue and three pink pieces, its level started on the same draw of colours
    // every time: two boxes open, two places locked, five waiting slots.
    static std::unique_ptr<LevelScene> Open() {
        auto scene = std::make_unique<LevelScene>();
        scene->gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
        scene->gm->currentLevel = 5;
        scene->gm->realCurrentLevel = 5;
        scene->play = gameplay_test::BuildPlayArea();
        // The pieces must be in the level manager's index before Start, since the boxes take their
        // colours from the pieces there are. Three of a colour fill exactly one box.
        scene->blues = scene->pieces.Add(*scene->gm, RuviColor::Blue, 3);
        scene->pinks = scene->pieces.Add(*scene->gm, RuviColor::Pink, 3);
        Start(*scene);
        return scene;
    }
    // The level set-up of a load, as the level manager runs it.
    static void Start(LevelScene& scene) {
        // Seeded on each call, so a second start draws the same box colours and the descriptions
        // stay comparable.
        platform::Random::InitState(4);
        // Must come first: it drops slots registered by an earlier start, and run later it would
        // also drop those the following steps register.
        scene.play.slots->UnregisterAllSlots();
        scene.play.waitingArea->Initialize();
        // Two boxes open at the start, out of at most four in the level.
        scene.play.boxes->Initialize(scene.gm, 2, 4);
        scene.play.boxes->SpawnAllAtStart();
    }
    // The scene goes as a scene load takes it: its level manager first, then its other roots.
    static void Close(std::unique_ptr<LevelScene>& scene) {
        platform::Object::DestroyImmediate(&scene->gm->gameObject());
        // The roots are copied into references before the first is destroyed. Destroying one may
        // take another with it; its reference then tests false and is skipped.
        std::vector<platform::Ref<GameObject>> roots;
        for (GameObject* root : platform::SceneManager::GetActiveScene().GetRootGameObjects()) roots.emplace_back(root);
        for (auto& root : roots)
            if (root) platform::Object::DestroyImmediate(root.Get());
        // LevelScene holds plain pointers into the scene just destroyed, so it is dropped here and
        // the caller's pointer becomes null.
        scene.reset();
    }

    void RunSeconds(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.f); ++i) engine.Tick();
    }

    platform::Engine engine;
};

TEST_F(PlayAreaPoolTest, TheNextLevelsBoxesLocksAndWaitingSlotsAreTheLastOnesStartingAsNew) {
    struct Ending {
        const char* name;
        bool lost;  // the waiting area filled and play settled; else quit in the middle of fills
    };
    for (const Ending ending : {Ending{"quit", false}, Ending{"lost", true}}) {
        SCOPED_TRACE(ending.name);
        auto first = Open();
        // Read before any play, this is the standard that the reused copies must match.
        const std::vector<std::string> fresh = first->Descriptions();
        const std::vector<std::string> freshOrder = first->SearchOrder();
        ASSERT_EQ(fresh.size(), 9u);
        std::vector<const GameObject*> used = first->Objects();

        // A first life: fills of box and waiting slots, a recoloured box, shut slots, a listener, a
        // faded waiting row, a lit warning, a hidden lock, a box given back to the scene's pool.
        WaitingAreaManager* area = first->play.waitingArea;
        Box* open = first->play.boxes->ActiveBoxes()[0].Get();
        Box* other = first->play.boxes->ActiveBoxes()[1].Get();
        ASSERT_EQ(open->BoxColor(), RuviColor::Blue);
        // Lives outside both scenes, because the handlers hold it by reference. It must still be 0
        // at the end, so the first life may not fill a box: only one blue piece is tapped.
        int heard = 0;
        for (Box* box : {open, other}) box->OnBoxFull.Add([&heard](Box*) { ++heard; });
        platform::Bus::Send(RuviClickedMessage{first->blues[0]});
        if (ending.lost) {
            // Three pieces serve five slots: i % 3 gives 0, 1, 2, 0, 1, so two of them are placed
            // twice.
            for (int i = 0; i < 5; ++i) area->waitingSlots[static_cast<size_t>(i)]->Fill(first->pinks[i % 3], true);
            ASSERT_TRUE(area->IsAllWaitingSlotsFilled());
            RunSeconds(1.f);
        } else {
            // No frame runs between this fill and Close, so the copy is handed back with its fill
            // animation unfinished.
            area->waitingSlots[1]->Fill(first->pinks[0], false);
            area->waitingSlots[4]->warningVFX->SetActive(true);
            area->SetWaitingSlotsVisible(false);
        }
        // Places 0 and 1 are open, so place 2 is the first with a lock. The lock has to come back
        // visible.
        first->play.boxes->spawnPoints[2].point->GetChild(0)->gameObject().SetActive(false);
        other->Recolor(RuviColor::Yellow);
        other->SetSlotsInteractable(false);
        other->Despawn();

        Close(first);
        // The despawned box counts as well: copies resting in the scene's own box pool reach this
        // pool like those in play.
        EXPECT_EQ(PlayAreaPool::IdleCount(), 9u);

        auto second = Open();
        // Nothing is left idle, so the second scene took the nine copies instead of making new
        // ones beside them.
        EXPECT_EQ(PlayAreaPool::IdleCount(), 0u);
        std::vector<const GameObject*> reused = second->Objects();
        // Sorted because a copy may return in another role. Only the set of objects must match
        // here; what stands in each position is compared as text below.
        std::sort(used.begin(), used.end());
        std::sort(reused.begin(), reused.end());
        EXPECT_EQ(reused, used) << "every box, lock and waiting slot of the first scene serves the second";
        const std::vector<std::string> again = second->Descriptions();
        ASSERT_EQ(again.size(), fresh.size());
        for (size_t i = 0; i < fresh.size(); ++i) EXPECT_EQ(again[i], fresh[i]) << "object " << i;
        EXPECT_EQ(second->SearchOrder(), freshOrder);
        // In the lost ending the first life left this area full, and a flag that survived would
        // end the new level at once.
        EXPECT_FALSE(second->play.waitingArea->IsAllWaitingSlotsFilled());

        // Its level plays as a new one: the box fills and closes once, the first life's listener
        // hears nothing, the box's slots count each fill once.
        Box* box = second->play.boxes->ActiveBoxes()[0].Get();
        int full = 0, closed = 0;
        box->OnBoxFull.Add([&full](Box*) { ++full; });
        box->OnBoxClose.Add([&closed](Box*) { ++closed; });
        // Three blue pieces fill the three slots of the blue box. A fill counted twice, or a
        // handler kept from before, would show in the counts below.
        for (RuviPart* blue : second->blues) platform::Bus::Send(RuviClickedMessage{blue});
        RunSeconds(1.f);
        EXPECT_EQ(full, 1);
        EXPECT_EQ(closed, 1);
        EXPECT_EQ(heard, 0);
        Close(second);
        // Closing the second scene fills the pool again. Without this the next ending would take
        // its standard from used copies.
        PlayAreaPool::Clear();
    }
}

TEST_F(PlayAreaPoolTest, ALevelLoadedAgainInItsSceneTakesTheLastLevelsLocksAndWaitingSlots) {
    auto scene = Open();
    // The boxes come back through the scene's own box pool; the locks and waiting slots follow.
    auto locksAndSlots = [](const auto& all) { return std::vector(all.begin() + 2, all.end()); };
    // Skipping the first two entries removes the boxes and leaves two locks and five waiting
    // slots.
    const auto fresh = locksAndSlots(scene->Descriptions());
    auto used = locksAndSlots(scene->Objects());
    WaitingAreaManager* area = scene->play.waitingArea;
    area->waitingSlots[0]->Fill(scene->pinks[0], false);
    area->waitingSlots[4]->warningVFX->SetActive(true);
    area->SetWaitingSlotsVisible(false);
    scene->play.boxes->spawnPoints[3].point->GetChild(0)->gameObject().SetActive(false);

    // The scene stays open: the set-up itself has to give the old copies back and take them out
    // again.
    Start(*scene);
    // Given back and taken again within one start, so the count ends where it began.
    EXPECT_EQ(PlayAreaPool::IdleCount(), 0u);
    auto reused = locksAndSlots(scene->Objects());
    std::sort(used.begin(), used.end());
    std::sort(reused.begin(), reused.end());
    EXPECT_EQ(reused, used);
    const auto again = locksAndSlots(scene->Descriptions());
    ASSERT_EQ(again.size(), fresh.size());
    for (size_t i = 0; i < fresh.size(); ++i) EXPECT_EQ(again[i], fresh[i]) << "object " << i;
    Close(scene);
}

TEST_F(PlayAreaPoolTest, ACopyCarryingWhatItsTemplateLacksIsLeftToItsLevel) {
    auto scene = Open();
    WaitingAreaManager* area = scene->play.waitingArea;
    Box* bouncing = scene->play.boxes->ActiveBoxes()[0].Get();
    Box* extended = scene->play.boxes->ActiveBoxes()[1].Get();
    // Four copies are marked in different ways: a running bounce, an added component, an added
    // child and a running move. No frame runs before Close, so both tweens are still active then.
    bouncing->PlayBounceEffect();
    extended->gameObject().AddComponent<platform::SphereCollider>();
    GameObject::Create("Extra", &area->waitingSlots[0]->transform());
    platform::DOLocalMoveX(&area->waitingSlots[1]->transform(), 3.f, 1.f);
    // References rather than plain pointers, so that they can be tested after the objects are
    // destroyed.
    std::vector<platform::Ref<GameObject>> left{&bouncing->gameObject(), &extended->gameObject(),
                                                &area->waitingSlots[0]->gameObject(),
                                                &area->waitingSlots[1]->gameObject()};

    Close(scene);
    // Nine copies less the four marked ones.
    EXPECT_EQ(PlayAreaPool::IdleCount(), 5u) << "only the two locks and three untouched waiting slots wait";
    for (const auto& object : left) EXPECT_FALSE(object) << "destroyed with its scene";
}

TEST(PlayAreaPoolEngineTest, ThePoolGoesWithItsEngine) {
    // Each call builds its own engine and destroys it on return, so the second call meets whatever
    // the pool kept from the first.
    auto oneEngine = [](bool giveBack) {
        platform::Engine engine;
        // Registered inside each engine, before the template is loaded by name.
        PlayAreaTemplates::Register();
        auto* slotTemplate = platform::Resources::Load<GameObject>("WaitingSlot");
        // On the second call this shows that the copy given back under the first engine is not
        // handed out under another.
        EXPECT_EQ(PlayAreaPool::Take(*slotTemplate, nullptr), nullptr) << "nothing of another engine's";
        GameObject* copy = platform::Instantiate(slotTemplate);
        if (giveBack) EXPECT_TRUE(PlayAreaPool::TakeBack(*slotTemplate, *copy));
        EXPECT_EQ(PlayAreaPool::IdleCount(), giveBack ? 1u : 0u);
    };
    // The copy is idle when its engine ends, and the count must then fall to 0 without a call to
    // Clear.
    oneEngine(true);
    EXPECT_EQ(PlayAreaPool::IdleCount(), 0u);
    oneEngine(false);
    // This test has no fixture to empty the pool afterwards.
    PlayAreaPool::Clear();
}

}  // namespace
