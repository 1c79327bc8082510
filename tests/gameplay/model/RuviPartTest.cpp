/*
 * Plays small levels frame by frame and checks what a piece does when it is tapped, forced to
 * dissolve, destroyed or held, and how its hidden inner layers are prepared, scaled and handed
 * back. Tests that play a level add their pieces first and then call StartLevel, which indexes
 * them and prepares the first inner layers. Time moves only when a test runs frames, so checks can
 * sit between two frames. MessageLog stamps bus messages with the fixture's frame count, which
 * lets a test match a message to the progress the piece had in that frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "analytics/SessionPlayData.h"
#include "gameplay/level/GameManager.h"
#include "gameplay/model/InnerLayerPool.h"
#include "gameplay/model/LevelRuviInfoHolder.h"
#include "gameplay/model/RuviColorManager.h"
#include "gameplay/model/RuviDecoration.h"
#include "gameplay/model/RuviMessages.h"
#include "gameplay/model/RuviPart.h"
#include "gameplay/model/RuviPartInfo.h"
#include "gameplay/model/RuviPartLayerSpawner.h"
#include "platform/bus/Bus.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Templates.h"
#include "platform/haptics/Vibrator.h"
#include "platform/input/Finger.h"
#include "platform/physics/Collider.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "player_data/record/GameData.h"
#include "ui_kit/widgets/EffectUIManager.h"

namespace {

using platform::Vector3;

// One surface piece of the test level: a unit cube (local bounds -0.5..0.5) with fixed inner colours.
struct PieceSetup {
    RuviColor color = RuviColor::Blue;
    std::vector<RuviColor> innerColors{};  // layer 2, 3, ...
    std::vector<float> decorationHeights{};
    Vector3 scale{1, 1, 1};
};

// Every ruvi message, stamped with the tick it came in and the sender's dissolve progress.
class MessageLog : public platform::IListener<RuviClickedMessage>,
                   public platform::IListener<RuviStartHoldMessage>,
                   public platform::IListener<RuviHoldedMessage>,
                   public platform::IListener<RuviLastLayerDissolveThresholdReached>,
                   public platform::IListener<RuviLastLayerCleared> {
  public:
    // The progress is copied at delivery because the piece goes on changing afterwards; it is -1
    // when the message carries no piece. The part pointer is not owned and may outlive its piece,
    // so it is good for comparing but not for reading later.
    struct Entry {
        std::string kind;
        RuviPart* part;
        int tick;
        float progress;
    };

    // The log keeps the pointer and reads the counter at each message, so the counter must outlive
    // the log.
    explicit MessageLog(const int* tick) : tick_(tick) {
        platform::Bus::Subscribe<RuviClickedMessage>(this);
        platform::Bus::Subscribe<RuviStartHoldMessage>(this);
        platform::Bus::Subscribe<RuviHoldedMessage>(this);
        platform::Bus::Subscribe<RuviLastLayerDissolveThresholdReached>(this);
        platform::Bus::Subscribe<RuviLastLayerCleared>(this);
    }

    void React(const RuviClickedMessage& m) override { Add("clicked", m.ruviPart); }
    void React(const RuviStartHoldMessage& m) override { Add("startHold", m.ruviPart); }
    void React(const RuviHoldedMessage& m) override { Add("holded", m.ruviPart); }
    void React(const RuviLastLayerDissolveThresholdReached& m) override { Add("threshold", m.ruviPart); }
    void React(const RuviLastLayerCleared& m) override { Add("cleared", m.ruviPart); }

    int Count(const std::string& kind) const {
        return static_cast<int>(
            std::count_if(entries.begin(), entries.end(), [&](auto& e) { return e.kind == kind; }));
    }
    // Returns null when no such message came. The pointer leads into the entries vector, so a
    // later message may invalidate it; look entries up after the frames have run.
    const Entry* First(const std::string& kind) const {
        for (auto& e : entries)
            if (e.kind == kind) return &e;
        return nullptr;
    }
    std::vector<std::string> Kinds() const {
        std::vector<std::string> out;
        for (auto& e : entries) out.push_back(e.kind);
        return out;
    }

    std::vector<Entry> entries;
    // Runs inside each delivery, while the sender is in the state it sent from.
    std::function<void(const Entry&)> onMessage;

  private:
    void Add(const char* kind, RuviPart* part) {
        // The entry is stored before the callback runs, so the callback already sees it in the
        // log. Its argument refers into the vector, and a callback that triggers another message
        // must not use that argument afterwards.
        entries.push_back({kind, part, *tick_, part ? part->DissolveProgress() : -1.f});
        if (onMessage) onMessage(entries.back());
    }
    const int* tick_;
};

// A level as the load builds it: the level manager, the template root with the holder and the
// spawner, the model root, surface pieces built from registered templates (so the spawner can copy
// them), then the index and the first inner layers.
class RuviLevelTest : public ::testing::Test {
  protected:
    // The holder and the spawner sit on the same root object, and the model is its child.
    // Vibrations and session counters live outside the fixture, so they are cleared here to keep
    // one test's numbers out of the next.
    void SetUp() override {
        engine.Tick();  // a first frame, so frame times are the fixed step
        manager = platform::GameObject::Create("GameManager")->AddComponent<GameManager>();
        auto* level = platform::GameObject::Create("Level_Test");
        holder = level->AddComponent<LevelRuviInfoHolder>();
        spawner = level->AddComponent<RuviPartLayerSpawner>();
        auto* modelObject = platform::GameObject::Create("Model", &level->transform());
        modelObject->AddComponent<RuviModel>();
        model = &modelObject->transform();
        platform::Vibrator::Device().Clear();
        SessionPlayData::Current().Reset();
    }

    RuviPart* AddPiece(const PieceSetup& setup) {
        // The number of pieces in the holder makes the template key unique. Removing a piece from
        // the holder and then adding another would reuse a key, so add all pieces before taking
        // any out.
        const std::string key = "Test/RuviPiece" + std::to_string(holder->allBaseRuviParts.size());
        // The setup is captured by value because the template keeps this function and can run it
        // after AddPiece has returned.
        platform::Templates::Register(key, [setup](platform::GameObject& root) {
            platform::Mesh* cube = platform::Mesh::Builtin(platform::PrimitiveType::Cube);
            root.AddComponent<platform::MeshFilter>()->SetSharedMesh(cube);
            root.AddComponent<platform::MeshRenderer>();
            root.AddComponent<platform::MeshCollider>()->SetSharedMesh(cube);
            auto* part = root.AddComponent<RuviPart>();
            part->initColor = setup.color;
            // The count and the two lists must agree: entry 0 describes layer 2, entry 1 layer 3,
            // and so on. With Green and Yellow the count is 2 and the stack has three layers
            // including the surface.
            part->totalInnerCount = static_cast<int32_t>(setup.innerColors.size());
            for (RuviColor c : setup.innerColors) {
                part->innerColorTypes.push_back(InnerColorType::Fixed);
                part->innerFixedColors.push_back(c);
            }
            part->ancestor = part;
            for (float y : setup.decorationHeights) {
                auto* deco = platform::GameObject::Create("Deco", &root.transform());
                // Heights are in the piece's local space, so 0.5 is the top face of the cube
                // whatever scale the piece gets.
                deco->transform().SetLocalPosition({0, y, 0});
                deco->AddComponent<RuviDecoration>();
            }
            root.transform().SetLocalScale(setup.scale);
        });
        auto* part = platform::Templates::Build(key, model)->GetComponent<RuviPart>();
        holder->allBaseRuviParts.emplace_back(part);
        return part;
    }

    // Call this after the last AddPiece. The manager needs the holder before it can build its part
    // data, and the spawner looks pieces up in that data, so Init comes last.
    void StartLevel() {
        holder->totalRuviPartCount = LevelRuviInfoHolder::GetTotalRuviPartCount(holder->allBaseRuviParts);
        manager->levelHolder = holder;
        manager->BuildAllPartData();
        spawner->Init();
    }

    // Messages sent during this frame carry its number.
    void Tick() {
        // Counting first is what gives messages from this frame the new number; anything sent
        // before the first call is tick 0. Frames run directly on the engine, as in the hold test,
        // do not change the count.
        ++tick;
        engine.Tick();
    }

    // Runs frames until the piece's dissolve has hidden it (bounded), calling `each` after every frame.
    void RunUntilGone(RuviPart* part, const std::function<void()>& each = {}) {
        for (int i = 0; i < 300 && part->gameObject().activeSelf(); ++i) {
            Tick();
            if (each) each();
        }
        ASSERT_FALSE(part->gameObject().activeSelf()) << "the dissolve did not end";
    }

    // This and the next helper return shared material pointers, so the tests compare which
    // material is set, not what it looks like.
    static platform::Material* MaterialOf(RuviPart* part) { return part->meshRenderer()->sharedMaterial(); }
    static platform::Material* RuviMaterial(RuviColor c) {
        return RuviColorManager::Instance()->GetRuviMaterial(c);
    }

    platform::Engine engine;
    int tick = 0;
    GameManager* manager = nullptr;
    LevelRuviInfoHolder* holder = nullptr;
    RuviPartLayerSpawner* spawner = nullptr;
    platform::Transform* model = nullptr;
    platform::Finger finger;
};

void ExpectScale(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// ---------------------------------------------------------------- tap, pop and dissolve

TEST_F(RuviLevelTest, TapPopsThenDissolvesOnTheLevelManager) {
    RuviPart* piece = AddPiece({.scale = {2, 2, 2}});
    StartLevel();
    MessageLog log(&tick);
    // The effect manager must exist before the tap for its touch effect to be counted.
    auto* effects = platform::GameObject::Create("Effects")->AddComponent<EffectUIManager>();

    piece->OnFingerTap(&finger);
    EXPECT_EQ(log.Count("clicked"), 1);
    EXPECT_EQ(effects->TouchFxCount(), 1);
    EXPECT_TRUE(piece->IsDissolving());
    EXPECT_TRUE(piece->IsPopping());

    // The pop rises to popScaleFactor and comes back before the dissolve starts.
    float peak = 0.f;
    // The scale is sampled before each frame and the progress must stay at 1 for as long as the
    // pop lasts. The limit of 30 frames keeps a pop that never ends from hanging the test; the
    // assertion after the loop reports it.
    for (int i = 0; i < 30 && piece->IsPopping(); ++i) {
        EXPECT_FLOAT_EQ(piece->DissolveProgress(), 1.f);
        peak = std::max(peak, piece->transform().localScale().x);
        Tick();
    }
    ASSERT_FALSE(piece->IsPopping());
    EXPECT_NEAR(peak, 2.f * piece->popScaleFactor, 2e-3f);
    ExpectScale(piece->transform().localScale(), {2, 2, 2});
    // The frame that ends the pop already takes the first dissolve step, so progress is below 1
    // here. The collider is off by then, which keeps the dissolving piece from being hit again.
    EXPECT_LT(piece->DissolveProgress(), 1.f);
    EXPECT_FALSE(piece->meshCollider()->enabled());

    // The piece's own routines can go: the dissolve is stepped by the level manager.
    piece->StopAllCoroutines();
    const float before = piece->DissolveProgress();
    Tick();
    EXPECT_LT(piece->DissolveProgress(), before);
    // Progress has to reach the shader as well as the field: the first check reads the property
    // block, the second the value the renderer resolves from it.
    EXPECT_FLOAT_EQ(piece->PropertyBlock().GetFloat(RuviPart::ProgressID()), piece->DissolveProgress());
    EXPECT_FLOAT_EQ(piece->meshRenderer()->ResolveFloat(RuviPart::ProgressID()), piece->DissolveProgress());

    RunUntilGone(piece);
    EXPECT_FLOAT_EQ(piece->DissolveProgress(), 0.f);
    EXPECT_FALSE(piece->IsDissolving());
}

TEST_F(RuviLevelTest, ARestartedPopStillStartsTheTappedPiecesDissolve) {
    RuviPart* piece = AddPiece({});
    StartLevel();
    piece->OnFingerTap(&finger);
    Tick();
    int extra = 0;
    // The tap's own callback is what starts the dissolve, so it must still run when its pop is cut
    // short. Both callbacks count: the piece disappears and extra ends at exactly 1.
    piece->PopEffect([&] { ++extra; });  // a second pop cuts the tap's pop short
    RunUntilGone(piece);
    EXPECT_EQ(extra, 1);
    EXPECT_FALSE(piece->IsDissolving());
    EXPECT_FLOAT_EQ(piece->DissolveProgress(), 0.f);
}

TEST_F(RuviLevelTest, WithoutALevelManagerThePieceHostsItsOwnPopAndDissolve) {
    RuviPart* piece = AddPiece({});
    StartLevel();
    MessageLog log(&tick);
    // Destroyed only after StartLevel, which needs the manager. The piece has no inner layers, so
    // it counts as a last layer and must still send both closing messages when it steps its own
    // dissolve.
    platform::Object::DestroyImmediate(&manager->gameObject());
    ASSERT_EQ(GameManager::Instance(), nullptr);

    piece->OnFingerTap(&finger);
    EXPECT_TRUE(piece->IsPopping());
    RunUntilGone(piece);
    EXPECT_EQ(log.Kinds(), (std::vector<std::string>{"clicked", "threshold", "cleared"}));
    EXPECT_FALSE(piece->IsDissolving());
}

TEST_F(RuviLevelTest, ALastLayerAnnouncesItsKeyThresholdOnceThenItsClearing) {
    RuviPart* piece = AddPiece({});
    StartLevel();
    MessageLog log(&tick);
    piece->ForceDissolve(false);                                   // its first step runs at once, in tick 0
    std::vector<float> progressByTick{piece->DissolveProgress()};  // index = tick
    // One value is added after each frame, so the entry at index n is the progress at the end of
    // tick n, and entry 0 comes from the immediate first step.
    RunUntilGone(piece, [&] { progressByTick.push_back(piece->DissolveProgress()); });

    EXPECT_EQ(log.Kinds(), (std::vector<std::string>{"threshold", "cleared"}));
    const auto* threshold = log.First("threshold");
    ASSERT_NE(threshold, nullptr);
    EXPECT_EQ(threshold->part, piece);
    // Sent in the first frame whose progress is at or below 0.5.
    EXPECT_LE(threshold->progress, 0.5f);
    // Guards the index below, which looks one tick back. The pair of checks brackets the crossing:
    // above 0.5 in the frame before, at or below it in the frame that sent the message.
    ASSERT_GE(threshold->tick, 1);
    EXPECT_GT(progressByTick[static_cast<size_t>(threshold->tick - 1)], 0.5f);
    const auto* cleared = log.First("cleared");
    EXPECT_FLOAT_EQ(cleared->progress, 0.f);
    // The clearing is sent in the same frame that hides the piece, which is the last frame
    // RunUntilGone counted.
    EXPECT_EQ(cleared->tick, tick);
}

TEST_F(RuviLevelTest, RepeatedTapsAndForcedDissolvesOfADissolvingPieceAreIgnored) {
    RuviPart* piece = AddPiece({});
    StartLevel();
    MessageLog log(&tick);

    piece->OnFingerTap(&finger);
    // This second tap arrives during the pop, before any dissolve step. The later tap and forced
    // dissolve arrive in the middle of the dissolve, so both phases are covered.
    piece->OnFingerTap(&finger);
    for (int i = 0; i < 20; ++i) Tick();
    ASSERT_TRUE(piece->IsDissolving());
    ASSERT_LT(piece->DissolveProgress(), 1.f);

    const float progress = piece->DissolveProgress();
    piece->OnFingerTap(&finger);
    piece->ForceDissolve(true);
    EXPECT_FLOAT_EQ(piece->DissolveProgress(), progress);  // no second dissolve started over

    RunUntilGone(piece);
    // A second tap would have been announced; a second dissolve would clear twice.
    for (int i = 0; i < 90; ++i) Tick();
    EXPECT_EQ(log.Count("clicked"), 1);
    EXPECT_EQ(log.Count("cleared"), 1);
}

TEST_F(RuviLevelTest, APieceDestroyedWhileDissolvingEndsItsDissolveQuietly) {
    RuviPart* piece = AddPiece({});
    StartLevel();
    MessageLog log(&tick);
    piece->ForceDissolve(false);
    for (int i = 0; i < 10; ++i) Tick();
    // Ten frames leave the dissolve unfinished. The 90 that follow give a leftover routine ample
    // time to reach its end, where it would send the clearing message.
    platform::Object::Destroy(&piece->gameObject());
    for (int i = 0; i < 90; ++i) Tick();  // the level manager's routine must not touch the freed piece
    EXPECT_EQ(log.Count("cleared"), 0);
}

TEST_F(RuviLevelTest, DecorationsDropAsTheDissolvePassesTheirHeight) {
    // Top, bottom, middle, and above the mesh (clamped to the top).
    RuviPart* piece = AddPiece({.decorationHeights = {0.5f, -0.5f, 0.f, 0.9f}});
    StartLevel();
    ASSERT_EQ(piece->DecoInfos().size(), 4u);
    const float expected[] = {1.f, 0.f, 0.5f, 1.f};
    std::vector<RuviDecoration*> decos;
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(piece->DecoInfos()[i].threshold, expected[i]) << i;
        decos.push_back(piece->DecoInfos()[i].deco.Get());
    }
    RuviDecoration *top = decos[0], *bottom = decos[1], *middle = decos[2], *above = decos[3];

    // That step takes progress below 1, which is enough for the two decorations with threshold 1
    // and not for those at 0.5 and 0.
    piece->ForceDissolve(false);  // its first step runs at once
    EXPECT_TRUE(top->isDropping);
    EXPECT_TRUE(above->isDropping);
    EXPECT_FALSE(middle->isDropping);
    EXPECT_FALSE(bottom->isDropping);

    // A value of -1 means the middle one has not dropped yet. Keeping the previous frame's
    // progress lets the test prove it dropped in the first frame at or below 0.5 and not later.
    float middleDroppedAt = -1.f, progressBefore = 1.f, previous = piece->DissolveProgress();
    RunUntilGone(piece, [&] {
        if (middle->isDropping && middleDroppedAt < 0.f) {
            middleDroppedAt = piece->DissolveProgress();
            progressBefore = previous;
        }
        previous = piece->DissolveProgress();
        // The bottom one waits for the dissolve's end: the frame its progress reaches 0.
        if (piece->gameObject().activeSelf()) {
            EXPECT_EQ(bottom->isDropping, piece->DissolveProgress() == 0.f) << piece->DissolveProgress();
        }
    });
    EXPECT_LE(middleDroppedAt, 0.5f);
    EXPECT_GE(middleDroppedAt, 0.f);
    EXPECT_GT(progressBefore, 0.5f);
    EXPECT_TRUE(bottom->isDropping);
    // A decoration whose threshold has been passed stays passed in later frames, so a count of 1
    // shows that it is dropped once and not again at the end.
    for (auto* d : decos) EXPECT_EQ(d->DropCount(), 1);
    EXPECT_TRUE(piece->DecoInfos().empty());
}

// ---------------------------------------------------------------- inner layers

TEST_F(RuviLevelTest, AThreeLayerStackRevealsPreparesAndGrowsItsLayers) {
    const Vector3 surfaceScale{2.f, 1.5f, 1.f};
    RuviPart* piece = AddPiece({.color = RuviColor::Blue,
                                .innerColors = {RuviColor::Green, RuviColor::Yellow},
                                .decorationHeights = {0.5f},
                                .scale = surfaceScale});
    // Changing the live piece and not its template makes the check on layer 2 meaningful: the copy
    // must take its value from the piece itself. It has to be set before StartLevel, which makes
    // that copy.
    piece->popScaleFactor = 1.2f;  // set by the level, after the piece's template was built
    StartLevel();
    MessageLog log(&tick);

    // The load prepares layer 2 only, hidden.
    RuviPart* layer2 = piece->childPart.Get();
    ASSERT_NE(layer2, nullptr);
    EXPECT_FALSE(layer2->gameObject().activeSelf());
    EXPECT_EQ(layer2->layerIndex, 2);
    EXPECT_EQ(layer2->ancestor.Get(), piece);
    EXPECT_EQ(layer2->rootPart.Get(), piece);
    EXPECT_EQ(layer2->CurrentColor(), RuviColor::Green);
    EXPECT_EQ(MaterialOf(layer2), RuviMaterial(RuviColor::Green));
    // Only one layer is prepared ahead. Layer 3 appears when layer 2 is revealed.
    EXPECT_EQ(layer2->childPart.Get(), nullptr);
    EXPECT_FLOAT_EQ(layer2->popScaleFactor, 1.2f);  // copies carry the source's values
    EXPECT_EQ(layer2->transform().parent(), piece->transform().parent());
    // 0.768 is 0.8 times 0.96, the spawn factor for layer 2, applied to each axis: the surface
    // scale of 2, 1.5, 1 becomes 1.536, 1.152, 0.768.
    ExpectScale(layer2->transform().localScale(), surfaceScale * 0.768f);

    bool layer2HiddenWhenClicked = false;
    log.onMessage = [&](const MessageLog::Entry& e) {
        if (e.kind == "clicked") layer2HiddenWhenClicked = !layer2->gameObject().activeSelf();
    };
    piece->OnFingerTap(&finger);
    EXPECT_TRUE(layer2HiddenWhenClicked);  // the message comes before anything else

    // Layer 2 shows at its spawn scale; layer 3 is made from it, hidden.
    EXPECT_TRUE(layer2->gameObject().activeSelf());
    ExpectScale(layer2->transform().localScale(), surfaceScale * 0.768f);
    RuviPart* layer3 = layer2->childPart.Get();
    ASSERT_NE(layer3, nullptr);
    EXPECT_FALSE(layer3->gameObject().activeSelf());
    EXPECT_EQ(layer3->layerIndex, 3);
    EXPECT_EQ(layer3->ancestor.Get(), piece);
    // The two links differ from layer 3 on: ancestor still names the surface piece, while rootPart
    // names the layer directly above, from which the copy was made.
    EXPECT_EQ(layer3->rootPart.Get(), layer2);
    EXPECT_EQ(layer3->CurrentColor(), RuviColor::Yellow);
    EXPECT_EQ(layer3->totalInnerCount, 2);
    ExpectScale(layer3->transform().localScale(), surfaceScale * 0.73728f);
    RuviPartInfo* info3 = nullptr;
    // The new copy must be entered in the manager's index in both directions, from piece to node
    // and from node back to the same piece.
    ASSERT_TRUE(manager->TryGetInfoByPart(layer3, info3));
    EXPECT_EQ(info3->LayerIndex(), 3);
    RuviPart* linked = nullptr;
    ASSERT_TRUE(manager->TryGetPartByInfo(info3, linked));
    EXPECT_EQ(linked, layer3);

    // Copies carry no decorations: the surface piece's child objects are gone from them.
    Tick();
    EXPECT_EQ(layer2->transform().childCount(), 0);
    EXPECT_EQ(layer3->transform().childCount(), 0);
    EXPECT_TRUE(layer2->DecoInfos().empty());
    EXPECT_EQ(piece->DecoInfos().size(), 1u);

    RunUntilGone(piece);
    EXPECT_EQ(log.Count("threshold"), 0);  // the surface piece was not a last layer
    EXPECT_EQ(log.Count("cleared"), 0);

    // Layer 2 grows to growScale with an overshoot (OutBack).
    float peak = 0.f;
    for (int i = 0; i < 30; ++i) {
        Tick();
        peak = std::max(peak, layer2->transform().localScale().x);
    }
    // The overshoot must pass the final width of 2 times 0.96, or 1.92, by more than 0.01. The
    // scale then has to settle at 1.92, 1.44, 0.96 within the 30 frames.
    EXPECT_GT(peak, surfaceScale.x * 0.96f + 0.01f);
    ExpectScale(layer2->transform().localScale(), surfaceScale * 0.96f);
    EXPECT_TRUE(layer2->meshCollider()->enabled());
}

TEST_F(RuviLevelTest, LayerScalesFollowTheSurfacePieceWithTheDefaults) {
    struct Case {
        int32_t layer;
        float spawn, grow;
    };
    // Each layer below the surface is 0.96 of the one above, and the spawn scale is 0.8 of the
    // grow scale. Layer 3 grows to 0.96 times 0.96, or 0.9216, and spawns at 0.8 of that, or
    // 0.73728. The null source leaves the spawner's default values in force.
    const Case cases[] = {{1, 0.8f, 1.f}, {2, 0.768f, 0.96f}, {3, 0.73728f, 0.9216f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(spawner->ComputeSpawnScale(nullptr, c.layer), c.spawn, 1e-6f) << c.layer;
        EXPECT_NEAR(spawner->ComputeGrowScale(nullptr, c.layer), c.grow, 1e-6f) << c.layer;
    }
}

TEST_F(RuviLevelTest, FirstOnBoardChildIsTheLowestLayerStillOnTheModel) {
    RuviPartInfo top(RuviColor::Blue, 1, nullptr);
    RuviPartInfo picked(RuviColor::Blue, 2, &top);
    RuviPartInfo first(RuviColor::Pink, 3, &top);
    RuviPartInfo second(RuviColor::Lime, 3, &top);
    RuviPartInfo deeper(RuviColor::Lime, 4, &top);
    picked.MarkPickedToQueue();
    // The list is deliberately out of layer order. The waiting piece in layer 2 is skipped, layer
    // 3 beats layer 4, and of the two in layer 3 the one listed first wins.
    EXPECT_EQ(RuviPartLayerSpawner::FindFirstOnBoardChild({&deeper, &picked, &first, &second}), &first);
    first.MarkFilledIntoBox();
    second.MarkPickedToQueue();
    deeper.MarkFilledIntoBox();
    EXPECT_EQ(RuviPartLayerSpawner::FindFirstOnBoardChild(top.Children()), nullptr);
    EXPECT_EQ(RuviPartLayerSpawner::FindFirstOnBoardChild({}), nullptr);
}

TEST_F(RuviLevelTest, APieceOutsideTheIndexOrWithoutAColourMaterialIsLeftAsItIs) {
    RuviPart* piece = AddPiece({.color = RuviColor::Coral, .innerColors = {RuviColor::Green}});
    RuviPart* stray = AddPiece({});
    // Leaves the object in the scene but out of the list that StartLevel indexes, so the manager
    // has no node for it.
    holder->allBaseRuviParts.pop_back();  // never indexed
    StartLevel();
    ASSERT_EQ(stray->childPart.Get(), nullptr);

    platform::ScopedLogCapture logs;
    platform::Material* before = MaterialOf(piece);
    // None has no material: the piece records the colour but keeps the material it had, and one
    // error is logged.
    piece->ApplyColor(RuviColor::None);
    EXPECT_EQ(piece->CurrentColor(), RuviColor::None);
    EXPECT_EQ(MaterialOf(piece), before);
    EXPECT_EQ(logs->Count(platform::LogType::Error), 1);

    // No node: the tap still dissolves the piece but reveals and copies nothing.
    const size_t objects = platform::FindObjectsOfType<RuviPart>(true).size();
    stray->OnFingerTap(&finger);
    EXPECT_EQ(platform::FindObjectsOfType<RuviPart>(true).size(), objects);
    EXPECT_EQ(spawner->SpawnInnerLayer(stray, 2, nullptr), nullptr);
    EXPECT_EQ(platform::FindObjectsOfType<RuviPart>(true).size(), objects);
    RunUntilGone(stray);
}

TEST_F(RuviLevelTest, TheLevelManagerGivesItsInnerLayersBackWhenItGoes) {
    RuviPart* piece = AddPiece({.innerColors = {RuviColor::Green, RuviColor::Yellow}});
    StartLevel();
    platform::Ref<RuviPart> inner(piece->childPart.Get());
    ASSERT_TRUE(inner);
    // The piece and its object are tracked separately because the pool keeps the object but
    // removes the piece component from it. A Ref tests false once its target is destroyed, so both
    // can be checked after the manager is gone.
    platform::Ref<platform::GameObject> innerObject(&inner->gameObject());

    platform::Object::DestroyImmediate(&manager->gameObject());
    // Two inner colours are set, but only layer 2 had been prepared, so just one object comes
    // back.
    EXPECT_EQ(InnerLayerPool::IdleCount(), 1u);
    EXPECT_FALSE(inner) << "the copy's piece went with its level";
    ASSERT_TRUE(innerObject) << "the copy's object waits for the next level";
    EXPECT_FALSE(innerObject->activeInHierarchy());
    // The object must leave the model, or it would be destroyed together with this level.
    EXPECT_NE(innerObject->transform().parent(), piece->transform().parent());
}

// ---------------------------------------------------------------- hold preview

TEST_F(RuviLevelTest, AHoldPreviewShowsOnlyAfterTheThresholdAndEndsOnLift) {
    struct Case {
        float heldSeconds;
        bool preview;
        bool vibration;  // the player's switch
    };
    // A hold of 0.2 seconds ends before the preview threshold and 0.5 lies past it. The last case
    // repeats the long hold with vibration off to show that the switch silences the pulse and
    // nothing else.
    const Case cases[] = {{0.2f, false, true}, {0.5f, true, true}, {0.5f, true, false}};
    std::vector<RuviPart*> pieces;
    // Each case gets its own piece, and all are added before StartLevel so that each has its
    // hidden layer 2 ready to preview.
    for (size_t i = 0; i < std::size(cases); ++i)
        pieces.push_back(AddPiece({.color = RuviColor::Teal, .innerColors = {RuviColor::Orange}}));
    StartLevel();

    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        RuviPart* piece = pieces[i];
        SCOPED_TRACE(std::to_string(c.heldSeconds) + (c.vibration ? " s" : " s, vibration off"));
        auto record = GameData::CreateGameData();
        record->isEnableVibra = c.vibration;
        GameData::Install(std::move(record));
        // A new log per case starts empty, so the lists of kinds below hold this case's messages
        // alone.
        MessageLog log(&tick);
        SessionPlayData::Current().Reset();
        platform::Vibrator::Device().Clear();
        platform::Finger other;

        piece->OnFingerDown(&finger);
        engine.RunSeconds(c.heldSeconds);
        piece->OnFingerUp(&other);  // another finger's lift is not this hold's
        if (c.preview) {
            EXPECT_EQ(log.Kinds(), std::vector<std::string>{"startHold"});
            EXPECT_TRUE(piece->isHolding);
            EXPECT_EQ(MaterialOf(piece), RuviColorManager::Instance()->GetTransparentMaterial());
            EXPECT_TRUE(piece->childPart->gameObject().activeSelf());
            EXPECT_EQ(SessionPlayData::Current().HoldPieceCount, 1);
            auto pulse = platform::Vibrator::Device().Last();
            // A preview without vibration must leave no pulse at all, so having a value has to
            // match the player's switch.
            ASSERT_EQ(pulse.has_value(), c.vibration);
            if (pulse) {
                EXPECT_EQ(pulse->kind, platform::VibrationKind::Pulse);
                EXPECT_EQ(pulse->milliseconds, 40);
                EXPECT_EQ(pulse->amplitude, 80);
            }
        }

        piece->OnFingerUp(&finger);
        engine.RunSeconds(0.5);  // a hold check still waiting would show the preview now
        EXPECT_EQ(log.Kinds(),
                  c.preview ? (std::vector<std::string>{"startHold", "holded"}) : std::vector<std::string>{});
        EXPECT_FALSE(piece->isHolding);
        EXPECT_EQ(MaterialOf(piece), RuviMaterial(RuviColor::Teal));
        EXPECT_FALSE(piece->childPart->gameObject().activeSelf());
        // The counter records previews that were shown, not holds in progress, so lifting the
        // finger leaves it at 1. A short hold never raises it.
        EXPECT_EQ(SessionPlayData::Current().HoldPieceCount, c.preview ? 1 : 0);
        if (!c.preview) {
            EXPECT_EQ(platform::Vibrator::Device().Count(), 0u);
        }
        // The record is global and would otherwise carry this case's vibration switch into later
        // tests.
        GameData::Install(nullptr);
    }
}

}  // namespace
