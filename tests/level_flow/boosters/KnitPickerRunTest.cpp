// The knit picker in a play area: the target it chooses among real boxes (depths from a fake
// camera), and the run from the tap to the release, which must undo everything it changed on
// every way it ends.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gameplay/GameplayWiring.h"
#include "analytics/SessionPlayData.h"
#include "gameplay/TempData.h"
#include "gameplay/model/LevelRuviInfoHolder.h"
#include "gameplay/model/ModelDragRotate.h"
#include "gameplay/model/RuviColorManager.h"
#include "gameplay/play_area/Box.h"
#include "gameplay/play_area/BoxManager.h"
#include "gameplay/play_area/Slot.h"
#include "gameplay/play_area/SlotManager.h"
#include "gameplay/play_area/WaitingAreaManager.h"
#include "level_flow/boosters/BoosterManager.h"
#include "platform/engine/Engine.h"
#include "platform/input/TouchGestures.h"
#include "platform/render/Renderer.h"
#include "player_data/record/GameData.h"
#include "tests/gameplay/GameplayTestSupport.h"

using platform::Vector3;

namespace {

// A camera at z = -10 looking along +z: a piece's view depth is its z + 10. No ray hits anything,
// so the run neither turns the model nor finds occluders by ray: only the outer layers of the
// target's own stack fade.
class DepthOnlySpace : public BoosterManager::KnitPickerSpace {
  public:
    bool HasCamera() const override { return true; }
    Vector3 CameraPosition() const override { return {0, 0, -10}; }
    Vector3 CameraForward() const override { return {0, 0, 1}; }
    bool Orthographic() const override { return true; }
    Vector3 WorldToViewportPoint(Vector3 p) const override { return {(p.x + 5) / 10, (p.y + 5) / 10, p.z + 10}; }
    Vector3 ViewportToScreenPoint(Vector3 v) const override { return v * 1000.f; }
    Vector3 ScreenToViewportPoint(Vector3 s) const override { return s / 1000.f; }
    platform::Ray ScreenPointToRay(Vector3) const override { return {}; }
    int RaycastAll(const platform::Ray&, float, std::span<platform::RaycastHit>) const override { return 0; }
    bool RaycastCollider(const platform::Collider&, const platform::Ray&, float, platform::RaycastHit&) const override {
        return false;
    }
};

class KnitPickerRunTest : public ::testing::Test {
  protected:
    gameplay_test::ScopedGameplayWiring wiring;
    void SetUp() override {
        engine.Tick();
        gameplay_test::StartWithFreshRecord(5);
        gm = platform::GameObject::Create("GameManager")->AddComponent<GameManager>();
        gm->currentLevel = gm->realCurrentLevel = 5;
        auto* holderObject = platform::GameObject::Create("Level");
        gm->levelHolder = holderObject->AddComponent<LevelRuviInfoHolder>();
        gm->targetLevelTransform = &holderObject->transform();
        rotate = holderObject->AddComponent<ModelDragRotate>();
        const GameplayScene::PlayArea play = gameplay_test::BuildPlayArea();
        slots = play.slots;
        boxes = play.boxes;
        area = play.waitingArea;
        gestures = platform::GameObject::Create("Gestures")->AddComponent<platform::TouchGestures>();
        boosters = platform::GameObject::Create("Boosters")->AddComponent<BoosterManager>();
        boosters->knitPickerSpace = &space;
    }
    void TearDown() override {
        TempData::IsGameplayClicked = false;
        GameData::Install(nullptr);
        KnitPickerDebugOverlay::ResetForTests();
    }

    // A piece of the model at depth z + 10, under `parent` (none: an outer piece).
    RuviPartInfo* Node(RuviColor color, RuviPartInfo* parent, float z, bool shown = true) {
        const auto layer = parent ? parent->LayerIndex() + 1 : 1;
        nodes.push_back(std::make_unique<RuviPartInfo>(color, layer, parent));
        RuviPartInfo* node = nodes.back().get();
        auto* go = platform::GameObject::Create("piece" + std::to_string(nodes.size()), &gm->levelHolder->transform());
        go->transform().SetPosition({0, 0, z});
        go->AddComponent<platform::MeshRenderer>();
        auto* part = go->AddComponent<RuviPart>();
        part->ApplyColor(color);
        gm->piecesByColor[color].push_back(node);
        gm->LinkPartInfo(part, node);
        go->SetActive(shown);
        ++gm->initialRuviCount;
        ++gm->countRuviRemain;
        return node;
    }
    RuviPart* PartOf(const RuviPartInfo* node) const {
        RuviPart* part = nullptr;
        gm->TryGetPartByInfo(node, part);
        return part;
    }

    // Three open boxes of the given colours and filled counts.
    void Boxes(std::vector<std::pair<RuviColor, int>> layout) {
        slots->UnregisterAllSlots();
        area->Initialize();
        boxes->Initialize(gm, static_cast<int32_t>(layout.size()), 30);
        boxes->SpawnAllAtStart();
        for (size_t i = 0; i < layout.size(); ++i) {
            Box* box = BoxAt(i);
            box->Recolor(layout[i].first);
            for (int k = 0; k < layout[i].second; ++k) box->slots[static_cast<size_t>(k)]->IsFilled = true;
        }
    }
    Box* BoxAt(size_t i) const { return boxes->ActiveBoxes()[i].Get(); }
    Box* BoxOf(RuviColor color) const {
        for (auto& box : boxes->ActiveBoxes())
            if (box && box->BoxColor() == color) return box.Get();
        return nullptr;
    }
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.f); ++i) engine.Tick();
    }
    bool Transparent(const RuviPartInfo* node) const {
        return PartOf(node)->GetComponent<platform::Renderer>()->sharedMaterial() ==
               RuviColorManager::Instance()->GetTransparentMaterial();
    }

    platform::Engine engine;
    DepthOnlySpace space;
    GameManager* gm = nullptr;
    ModelDragRotate* rotate = nullptr;
    SlotManager* slots = nullptr;
    BoxManager* boxes = nullptr;
    WaitingAreaManager* area = nullptr;
    platform::TouchGestures* gestures = nullptr;
    BoosterManager* boosters = nullptr;
    std::vector<std::unique_ptr<RuviPartInfo>> nodes;
};

}  // namespace

TEST_F(KnitPickerRunTest, ChoosesTheFullestBoxThenTheDeeperColourThenTheNearestPiece) {
    // Red: only pieces at priority 3 (under two outer layers); Blue: an exposed piece; Green: none
    // on the model. Red's two pieces lie at depths 9.5 and 9.
    RuviPartInfo* shell = Node(RuviColor::Yellow, nullptr, -1.f);
    RuviPartInfo* middle = Node(RuviColor::Yellow, shell, -1.f);
    RuviPartInfo* redFar = Node(RuviColor::Crimson, middle, -0.5f);
    RuviPartInfo* shell2 = Node(RuviColor::Yellow, nullptr, -2.f);
    RuviPartInfo* middle2 = Node(RuviColor::Yellow, shell2, -2.f);
    RuviPartInfo* redNear = Node(RuviColor::Crimson, middle2, -1.f);
    RuviPartInfo* blue = Node(RuviColor::Blue, nullptr, -3.f);
    struct Case {
        const char* name;
        std::vector<std::pair<RuviColor, int>> boxes;
        RuviColor expectedBox;
        RuviPartInfo* expectedPiece;
    };
    const std::vector<Case> cases = {
        {"same filled: the colour whose exposed piece lies deeper, its nearest piece",
         {{RuviColor::Blue, 2}, {RuviColor::Crimson, 2}, {RuviColor::Green, 1}}, RuviColor::Crimson, redNear},
        {"the fuller box wins over depth", {{RuviColor::Blue, 2}, {RuviColor::Crimson, 1}, {RuviColor::Green, 0}},
         RuviColor::Blue, blue},
        {"a fullest box without pieces on the model is passed over",
         {{RuviColor::Green, 2}, {RuviColor::Crimson, 1}, {RuviColor::Blue, 0}}, RuviColor::Crimson, redNear},
    };
    for (const Case& c : cases) {
        Boxes(c.boxes);
        Box* box = nullptr;
        RuviPartInfo* piece = nullptr;
        KnitPickerDebugOverlay::SelectionRecord report;
        ASSERT_TRUE(boosters->TryFindKnitPickerTarget(box, piece, &report)) << c.name;
        EXPECT_EQ(box, BoxOf(c.expectedBox)) << c.name;
        EXPECT_EQ(piece, c.expectedPiece) << c.name;
        EXPECT_EQ(report.Lines.size() >= 3, true) << c.name;  // one line per ranked box at least
        // Without a record the same choice, and no report.
        Box* again = nullptr;
        RuviPartInfo* againPiece = nullptr;
        ASSERT_TRUE(boosters->TryFindKnitPickerTarget(again, againPiece));
        EXPECT_EQ(again, box) << c.name;
        EXPECT_EQ(againPiece, piece) << c.name;
    }
    EXPECT_TRUE(boosters->IsKnitPickerTargetValid(BoxOf(RuviColor::Crimson), redNear));
    EXPECT_FALSE(boosters->IsKnitPickerTargetValid(BoxOf(RuviColor::Blue), redNear));
    (void)redFar;
}

TEST_F(KnitPickerRunTest, EveryWayTheRunEndsRestoresWhatItChanged) {
    enum class Ending { Pulled, TargetGone, ResetMidRun };
    struct Case {
        const char* name;
        Ending ending;
    };
    const std::vector<Case> cases = {
        {"the piece is pulled", Ending::Pulled},
        {"the box is recoloured during the delay and nothing else fits", Ending::TargetGone},
        {"a level load's Reset stops the run", Ending::ResetMidRun},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A hidden red piece under a shown blue outer layer; the only red on the model.
        RuviPartInfo* outer = Node(RuviColor::Blue, nullptr, -1.f);
        RuviPartInfo* red = Node(RuviColor::Crimson, outer, -0.5f, /*shown=*/false);
        Boxes({{RuviColor::Crimson, 2}, {RuviColor::Green, 0}});
        rotate->EnableAutoRotate(true);
        Box* redBox = BoxOf(RuviColor::Crimson);
        const int32_t emptyBefore = redBox->RequiredCount();

        boosters->UseBooster(BoosterType::KnitPicker, false, 1);
        engine.Tick();
        // While it runs: locked, no gestures, the model holds still, the target shown and its
        // outer layer faded.
        EXPECT_TRUE(boosters->IsLockByUsingBooster());
        EXPECT_FALSE(gestures->useTouch);
        EXPECT_FALSE(rotate->AllowAutoRotate());
        EXPECT_TRUE(PartOf(red)->gameObject().activeSelf());
        EXPECT_TRUE(Transparent(outer));
        // The debug record of the pick: the target's mark, its line, the faded layer and why.
        ASSERT_EQ(KnitPickerDebugOverlay::Marks.size(), 1u);
        EXPECT_EQ(KnitPickerDebugOverlay::Marks[0]->Info, red);
        EXPECT_TRUE(KnitPickerDebugOverlay::Marks[0]->Chosen);
        EXPECT_EQ(KnitPickerDebugOverlay::Summary().rfind("target Crimson p=2 L2", 0), 0u);
        EXPECT_NE(KnitPickerDebugOverlay::BuildSelectionReport().find("[1] Crimson: picked Crimson p=2 L2 of 1"),
                  std::string::npos)
            << KnitPickerDebugOverlay::BuildSelectionReport();
        ASSERT_EQ(KnitPickerDebugOverlay::Occluders.size(), 1u);
        EXPECT_EQ(KnitPickerDebugOverlay::Occluders[0].Part.Get(), PartOf(outer));
        EXPECT_EQ(KnitPickerDebugOverlay::Occluders[0].Reason, "outer layer of the same coil");

        if (c.ending == Ending::TargetGone) redBox->Recolor(RuviColor::Purple);
        if (c.ending == Ending::ResetMidRun) boosters->Reset();
        Run(1.f);

        EXPECT_FALSE(boosters->IsLockByUsingBooster());
        EXPECT_TRUE(gestures->useTouch);
        EXPECT_TRUE(gestures->useMouse);
        EXPECT_TRUE(rotate->AllowAutoRotate());
        EXPECT_FALSE(Transparent(outer));
        if (c.ending == Ending::Pulled) {
            EXPECT_EQ(redBox->RequiredCount(), emptyBefore - 1);
            EXPECT_EQ(boosters->LastBoosterDebugInfo.rfind("KnitPicker: Crimson p=2 L2 -> box Crimson x=", 0), 0u)
                << boosters->LastBoosterDebugInfo;
        } else {
            // Not pulled: the object shown for the run is hidden again.
            EXPECT_FALSE(PartOf(red)->gameObject().activeSelf());
            EXPECT_GT(red->Priority(), 0);
        }
        if (c.ending == Ending::TargetGone) {
            EXPECT_EQ(boosters->LastBoosterDebugInfo, "KnitPicker: không còn box/ruvi phù hợp sau delay");
            // The second search's lines follow the first's; without marks it keeps the first's.
            const std::string selection = KnitPickerDebugOverlay::BuildSelectionReport();
            EXPECT_LT(selection.find("[1] Crimson: picked"), selection.rfind("no box can take a piece")) << selection;
            ASSERT_EQ(KnitPickerDebugOverlay::Marks.size(), 1u);
            EXPECT_EQ(KnitPickerDebugOverlay::Marks[0]->Info, red);
            EXPECT_NE(KnitPickerDebugOverlay::Summary().find("the planned target became invalid after the delay"),
                      std::string::npos);
        }
        // A fresh board for the next case.
        for (auto& [color, list] : gm->piecesByColor) list.clear();
        boosters->LastBoosterDebugInfo.clear();
    }
}
