/*
 * Tests the index a GameManager keeps over a level: a node for every layer of every stack, lists
 * of nodes by colour, and links between nodes and scene pieces. A test fills the holder with
 * stacks, calls BuildAllPartData, and then moves nodes by picking, boxing, consuming or
 * recolouring pieces, checking the states, priorities and lists that result. The colour lists feed
 * the priority lists, the magic box's choice and the search for unsolvable colours, so those are
 * tested on the same small levels. The arithmetic for leftover pieces is tested on its own at the
 * end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "gameplay/GameplayTestSupport.h"
#include "gameplay/level/GameManager.h"
#include "gameplay/model/LevelRuviInfoHolder.h"
#include "gameplay/model/RuviPart.h"
#include "gameplay/boosters/BoosterRules.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"

namespace {

// Looked for as a part of the logged text. It marks the error of an empty random pool, which tells
// that error apart from the one for a Fixed layer without a colour.
constexpr const char* kPoolError = "Random pool màu có vấn đề => phải xem lại config level";

// The fixture's manager and holder are joined by hand and no level is loaded, so a test's index
// holds just the stacks it adds. Stacks must be added before BuildAllPartData, which is what turns
// them into nodes.
class GameManagerIndexTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine = std::make_unique<platform::Engine>();
        manager = platform::GameObject::Create("GameManager")->AddComponent<GameManager>();
        holder = platform::GameObject::Create("Level1")->AddComponent<LevelRuviInfoHolder>();
        manager->levelHolder = holder;
        // A fixed seed makes the random deals the same in every run.
        platform::Random::InitState(12345);
    }

    // The count is of the layers below the surface, so a stack with inner 2 has three nodes.
    // Layers past the end of the type list are dealt as Random, and an empty list makes them all
    // so.
    RuviPart* AddStack(RuviColor color, int32_t inner, std::vector<InnerColorType> types = {},
                       std::vector<RuviColor> fixed = {}) {
        return gameplay_test::AddStackPiece(*holder, color, inner, std::move(types), std::move(fixed));
    }
    RuviPart* AddFixedStack(RuviColor color, std::vector<RuviColor> inner) {
        return gameplay_test::AddFixedStackPiece(*holder, color, std::move(inner));
    }

    // Uses EXPECT because a function that returns a value cannot use ASSERT. An unknown piece
    // fails the test, but the caller carries on with whatever the lookup left in info, so chains
    // are checked for size before they are indexed.
    RuviPartInfo* Node(const RuviPart* piece) {
        RuviPartInfo* info = nullptr;
        EXPECT_TRUE(manager->TryGetInfoByPart(piece, info));
        return info;
    }
    // The nodes of a stack from its surface down, following the first child.
    static std::vector<RuviPartInfo*> Chain(RuviPartInfo* top) {
        std::vector<RuviPartInfo*> chain;
        for (RuviPartInfo* n = top; n; n = n->Children().empty() ? nullptr : n->Children().front())
            chain.push_back(n);
        return chain;
    }
    // The scene piece of an inner layer, made and linked as the layer spawner does (hidden).
    RuviPart* SpawnLayer(RuviPart* root, RuviPartInfo* info) {
        // The ancestor and layer index are set before the link is made. The piece starts inactive
        // so that a test can see whether consuming the layer above shows it. The root's childPart
        // is not set here; a test that needs it sets it.
        auto* piece = platform::GameObject::Create("layer", &holder->transform())->AddComponent<RuviPart>();
        piece->ancestor = root;
        piece->layerIndex = info->LayerIndex();
        piece->gameObject().SetActive(false);
        manager->LinkPartInfo(piece, info);
        return piece;
    }
    // Counts the listed nodes, which include boxed ones but not consumed ones.
    size_t Count(RuviColor color) { return manager->GetPartInfosOfColor(color).size(); }
    bool Listed(RuviPartInfo* info, RuviColor color) {
        const auto& list = manager->GetPartInfosOfColor(color);
        return std::find(list.begin(), list.end(), info) != list.end();
    }

    // Declared before the engine and so destroyed after it: messages logged while the engine goes
    // down are still captured.
    platform::ScopedLogCapture log;
    std::unique_ptr<platform::Engine> engine;
    GameManager* manager = nullptr;
    LevelRuviInfoHolder* holder = nullptr;
};

TEST_F(GameManagerIndexTest, EachStackBecomesAChainOfNodesLinkedAtItsSurface) {
    RuviPart* flat = AddStack(RuviColor::Pink, 0);
    RuviPart* deep = AddFixedStack(RuviColor::Blue, {RuviColor::Blue, RuviColor::Teal, RuviColor::Pink});
    manager->BuildAllPartData();

    EXPECT_EQ(manager->GetPartInfoColors(), RuviColorKeys());  // every colour but None, Rainbow too
    // One node for the flat stack and four for the deep one, its surface and three inner layers.
    EXPECT_EQ(manager->GetAllPartInfos().size(), 5u);
    EXPECT_TRUE(manager->GetPartInfosOfColor(RuviColor::Rainbow).empty());
    EXPECT_TRUE(manager->GetPartInfosOfColor(RuviColor::None).empty());
    EXPECT_FALSE(manager->LevelLoadBroken());

    EXPECT_EQ(Chain(Node(flat)).size(), 1u);
    const auto chain = Chain(Node(deep));
    ASSERT_EQ(chain.size(), 4u);
    for (size_t i = 0; i < chain.size(); ++i) {
        EXPECT_EQ(chain[i]->LayerIndex(), static_cast<int32_t>(i) + 1);
        EXPECT_EQ(chain[i]->Parent(), i == 0 ? nullptr : chain[i - 1]);
        EXPECT_LE(chain[i]->Children().size(), 1u);
    }
    // A colour's list follows the order in which the stacks were added and, within a stack, runs
    // from the surface down. That is why the flat Pink piece comes before the deep stack's last
    // layer.
    EXPECT_EQ(manager->GetPartInfosOfColor(RuviColor::Blue),
              (std::vector<RuviPartInfo*>{chain[0], chain[1]}));
    EXPECT_EQ(manager->GetPartInfosOfColor(RuviColor::Pink),
              (std::vector<RuviPartInfo*>{Node(flat), chain[3]}));
    RuviPart* linked = nullptr;
    EXPECT_TRUE(manager->TryGetPartByInfo(chain[0], linked));
    EXPECT_EQ(linked, deep);
    // The variable still holds the deep piece from the lookup before, so the null check after this
    // shows that a failed lookup clears its result.
    EXPECT_FALSE(manager->TryGetPartByInfo(chain[1], linked));  // inner scene pieces come later
    EXPECT_EQ(linked, nullptr);

    // A rebuild starts over: no node or link of the last build survives.
    RuviPart* layer2 = SpawnLayer(deep, chain[1]);
    manager->BuildAllPartData();
    RuviPartInfo* stale = nullptr;
    EXPECT_FALSE(manager->TryGetInfoByPart(layer2, stale));
    EXPECT_EQ(manager->GetAllPartInfos().size(), 5u);
    EXPECT_NE(Node(deep), nullptr);
}

// Everything the index answers about the holder's level: each stack's chain (colour, layer, state,
// parent, children, linked piece), then every colour's list as positions in those chains.
std::string DescribeIndex(GameManager& manager, const LevelRuviInfoHolder& level) {
    // Nodes are named by position, such as "2.1" for the first inner layer of the third stack,
    // because their addresses differ between builds and would make equal indexes look unequal.
    // Chains are walked from the top, so a parent has its name before its child asks for it, and
    // the colour lists come after all chains. A listed node that is in no chain prints as a blank
    // and so breaks the match.
    std::map<const RuviPartInfo*, std::string> where;
    std::ostringstream out;
    for (size_t s = 0; s < level.allBaseRuviParts.size(); ++s) {
        RuviPartInfo* node = nullptr;
        if (!manager.TryGetInfoByPart(level.allBaseRuviParts[s].Get(), node)) out << "stack " << s << " unlinked\n";
        for (size_t depth = 0; node; ++depth) {
            const std::string at = std::to_string(s) + "." + std::to_string(depth);
            where[node] = at;
            RuviPart* part = nullptr;
            manager.TryGetPartByInfo(node, part);
            out << at << " colour=" << static_cast<int>(node->Color()) << " layer=" << node->LayerIndex()
                << " state=" << static_cast<int>(node->State()) << " parent="
                << (node->Parent() ? where[node->Parent()] : "-") << " children=" << node->Children().size()
                << " piece=" << (part == level.allBaseRuviParts[s].Get() ? "surface" : part ? "other" : "-")
                << " owned=" << manager.OwnsPartInfo(node) << "\n";
            node = node->Children().empty() ? nullptr : node->Children().front();
        }
    }
    for (RuviColor color : manager.GetPartInfoColors()) {
        out << "colour " << static_cast<int>(color) << ":";
        for (RuviPartInfo* node : manager.GetPartInfosOfColor(color)) out << " " << where[node];
        out << "\n";
    }
    out << "nodes=" << manager.GetAllPartInfos().size() << " broken=" << manager.LevelLoadBroken();
    return out.str();
}

// The index keeps its nodes, links and lists from one level to the next: a level indexed after a
// bigger one that was played answers as a fresh index of it.
TEST_F(GameManagerIndexTest, ALevelIndexedAfterAPlayedBiggerOneIsAsIndexedFresh) {
    // Seven nodes in three stacks. The last stack has two inner layers but one type: its first is
    // Fixed and takes Blue, its second is Random and takes the pool's single Lime.
    auto fill = [this](LevelRuviInfoHolder& level) {
        holder = &level;
        AddFixedStack(RuviColor::Blue, {RuviColor::Teal, RuviColor::Pink});
        AddStack(RuviColor::Pink, 0);
        AddStack(RuviColor::Teal, 2, {InnerColorType::Fixed}, {RuviColor::Blue});
    };
    auto* next = platform::GameObject::Create("Level2")->AddComponent<LevelRuviInfoHolder>();
    fill(*next);
    manager->levelHolder = next;
    manager->RandomColorPool = {RuviColor::Lime};
    platform::Random::InitState(7);
    manager->BuildAllPartData();
    // The reference answer, taken before the bigger level is indexed at all.
    const std::string fresh = DescribeIndex(*manager, *next);

    // The bigger level, played: nodes picked, boxed, consumed and recoloured, inner pieces linked.
    auto* other = platform::GameObject::Create("GameManager2")->AddComponent<GameManager>();
    auto* bigger = platform::GameObject::Create("Level1")->AddComponent<LevelRuviInfoHolder>();
    holder = bigger;
    RuviPart* deep = AddFixedStack(RuviColor::Lime, {RuviColor::Teal, RuviColor::Pink, RuviColor::Blue, RuviColor::Lime});
    RuviPart* flat = AddStack(RuviColor::Coral, 0);
    // With the stacks above this makes 5 + 1 + 12 = 18 nodes against the next level's 7, so many
    // nodes of this build have no counterpart in the next one.
    for (int i = 0; i < 4; ++i) AddFixedStack(RuviColor::Plum, {RuviColor::Plum, RuviColor::Coral});
    other->levelHolder = bigger;
    other->BuildAllPartData();
    RuviPartInfo* top = nullptr;
    ASSERT_TRUE(other->TryGetInfoByPart(deep, top));
    const std::vector<RuviPartInfo*> chain = Chain(top);
    ASSERT_EQ(chain.size(), 5u);
    // Does what SpawnLayer does, but links the piece in the second manager and leaves it active.
    auto spawn = [&](RuviPartInfo* info) {
        auto* piece = platform::GameObject::Create("layer", &bigger->transform())->AddComponent<RuviPart>();
        piece->ancestor = deep;
        piece->layerIndex = info->LayerIndex();
        other->LinkPartInfo(piece, info);
        return piece;
    };
    RuviPart* layer2 = spawn(chain[1]);
    spawn(chain[2]);
    // Leaves behind one of each kind of change: a boxed node, a consumed one with its link
    // removed, and one recoloured directly on the node, past the manager and its lists. Anything
    // of this that outlived the next build would show in the description.
    other->HandlePartPicked(flat);
    other->HandlePartBoxed(flat);
    other->ConsumeRuviPart(layer2);
    chain[3]->ChangeColor(RuviColor::Rainbow);
    RuviPartInfo* lastStack = nullptr;
    ASSERT_TRUE(other->TryGetInfoByPart(bigger->allBaseRuviParts.back().Get(), lastStack));
    // The deepest layer of the last stack. It lies beyond the seven nodes the next level needs, so
    // OwnsPartInfo must reject it by the current level's extent.
    const RuviPartInfo* lastOfBigger = Chain(lastStack).back();  // the last node it made

    // Indexed again by the same manager (a retry's scene), then by the next level scene's manager.
    auto indexNext = [&](GameManager& by) {
        by.levelHolder = next;
        by.RandomColorPool = {RuviColor::Lime};
        // The pool is refilled and the seed set again before each build, because a build uses the
        // pool up and moves the random sequence on. Without both, the description could differ
        // from the reference for reasons that have nothing to do with leftovers.
        platform::Random::InitState(7);
        by.BuildAllPartData();
        EXPECT_EQ(DescribeIndex(by, *next), fresh);
        EXPECT_FALSE(by.OwnsPartInfo(lastOfBigger)) << "a node of the last level past this one's is not this level's";
        RuviPartInfo* stale = nullptr;
        EXPECT_FALSE(by.TryGetInfoByPart(layer2, stale));
        EXPECT_FALSE(by.TryGetInfoByPart(deep, stale));
    };
    {
        SCOPED_TRACE("same manager");
        indexNext(*other);
    }
    // The bigger level played again, and its scene gone with its manager.
    other->levelHolder = bigger;
    other->BuildAllPartData();
    other->HandlePartPicked(flat);
    // Destroyed at once and not at the end of a frame, so this manager is gone before the next one
    // is made.
    platform::Object::DestroyImmediate(&other->gameObject());
    auto* after = platform::GameObject::Create("GameManager3")->AddComponent<GameManager>();
    {
        SCOPED_TRACE("next scene's manager");
        indexNext(*after);
    }
}

TEST_F(GameManagerIndexTest, FixedLayersTakeTheirColourAndRandomLayersDrawFromThePool) {
    // Fixed, Random, then a layer beyond the type list, which is Random too.
    RuviPart* mixed = AddStack(RuviColor::Gray, 3, {InnerColorType::Fixed, InnerColorType::Random},
                               {RuviColor::Blue, RuviColor::Yellow});
    RuviPart* random = AddStack(RuviColor::Gray, 2);
    // Four colours for the four Random layers: two in the mixed stack and two in the other. Coral
    // is there twice, so dealing by distinct colour and not by entry would fail.
    const std::vector<RuviColor> pool{RuviColor::Lime, RuviColor::Coral, RuviColor::Coral, RuviColor::Plum};
    manager->RandomColorPool = pool;
    manager->BuildAllPartData();

    const auto first = Chain(Node(mixed));
    const auto second = Chain(Node(random));
    ASSERT_EQ(first.size(), 4u);
    ASSERT_EQ(second.size(), 3u);
    EXPECT_EQ(first[1]->Color(), RuviColor::Blue);
    // Sorted before comparing, since which layer gets which colour depends on the draw. Yellow
    // must not appear: the mixed stack has one Fixed layer, and that one takes Blue.
    std::vector<RuviColor> dealt{first[2]->Color(), first[3]->Color(), second[1]->Color(),
                                 second[2]->Color()};
    std::vector<RuviColor> expected = pool;
    std::sort(dealt.begin(), dealt.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(dealt, expected);  // each pool colour dealt exactly once
    EXPECT_TRUE(manager->RandomColorPool.empty());
    EXPECT_EQ(Count(RuviColor::Coral), 2u);
    EXPECT_FALSE(manager->LevelLoadBroken());
    EXPECT_EQ(log->Count(platform::LogType::Error), 0);
}

TEST_F(GameManagerIndexTest, ALevelWhoseInnerColoursRunOutIsReportedBroken) {
    RuviPart* piece = AddStack(RuviColor::Blue, 2);
    // One colour for two Random layers: the first layer takes Teal, and the second finds the pool
    // empty, keeps the colour None and logs the error.
    manager->RandomColorPool = {RuviColor::Teal};
    manager->BuildAllPartData();

    const auto chain = Chain(Node(piece));
    ASSERT_EQ(chain.size(), 3u);
    EXPECT_EQ(chain[1]->Color(), RuviColor::Teal);
    EXPECT_EQ(chain[2]->Color(), RuviColor::None);
    EXPECT_EQ(log->CountContaining(kPoolError), 1);
    EXPECT_TRUE(manager->LevelLoadBroken());
    // The third node is still in the chain, but this count goes by the colour lists, so a node
    // without a colour is missing from it.
    EXPECT_EQ(manager->GetAllPartInfos().size(), 2u);  // None has no list

    // A Fixed layer without its colour cannot be dealt either.
    holder->allBaseRuviParts.clear();
    AddStack(RuviColor::Blue, 1, {InnerColorType::Fixed}, {});
    manager->BuildAllPartData();
    EXPECT_TRUE(manager->LevelLoadBroken());
    // The pool message still counts one while the errors count two, so this failure is logged with
    // words of its own.
    EXPECT_EQ(log->CountContaining(kPoolError), 1);
    EXPECT_EQ(log->Count(platform::LogType::Error), 2);

    // A sound template builds clean again.
    holder->allBaseRuviParts.clear();
    AddFixedStack(RuviColor::Blue, {RuviColor::Blue});
    manager->BuildAllPartData();
    // The flag belongs to the latest build: a good one clears what two broken ones set.
    EXPECT_FALSE(manager->LevelLoadBroken());
}

TEST_F(GameManagerIndexTest, PickedAndBoxedPiecesMoveTheirNodes) {
    RuviPart* piece = AddFixedStack(RuviColor::Blue, {RuviColor::Blue});
    manager->BuildAllPartData();
    const auto chain = Chain(Node(piece));
    // The priority tells how soon a piece can be reached: 1 for one that is free on the model, 2
    // for one with a single piece still above it, 0 for one in the waiting area.
    EXPECT_EQ(chain[1]->Priority(), 2);

    manager->HandlePartPicked(piece);
    EXPECT_EQ(chain[0]->State(), PartState::InQueue);
    EXPECT_EQ(chain[0]->Priority(), 0);
    EXPECT_EQ(chain[1]->Priority(), 1);  // its piece above has left the model
    manager->HandlePartBoxed(piece);
    EXPECT_EQ(chain[0]->State(), PartState::InBox);
    // A late pick of a boxed piece changes nothing: InBox does not go back to InQueue.
    manager->HandlePartPicked(piece);
    EXPECT_EQ(chain[0]->State(), PartState::InBox);
    EXPECT_TRUE(Listed(chain[0], RuviColor::Blue));  // boxed nodes stay listed

    // Pieces the index does not know change nothing.
    auto* stranger = platform::GameObject::Create("stranger")->AddComponent<RuviPart>();
    manager->HandlePartPicked(stranger);
    manager->HandlePartBoxed(stranger);
    manager->ConsumeRuviPart(stranger);
    EXPECT_EQ(chain[1]->State(), PartState::OnBoard);
    EXPECT_EQ(manager->GetAllPartInfos().size(), 2u);
}

TEST_F(GameManagerIndexTest, ConsumingAnInnerPieceHandsItsChildrenToItsParent) {
    RuviPart* root = AddFixedStack(RuviColor::Blue, {RuviColor::Teal, RuviColor::Pink, RuviColor::Lime});
    manager->BuildAllPartData();
    const auto chain = Chain(Node(root));  // layers 1..4
    RuviPart* layer2 = SpawnLayer(root, chain[1]);
    RuviPart* layer3 = SpawnLayer(root, chain[2]);
    // Linked by hand so that consuming layer 2 has something to replace under the surface piece.
    root->childPart = layer2;

    manager->ConsumeRuviPart(layer2);
    EXPECT_EQ(chain[0]->Children(), (std::vector<RuviPartInfo*>{chain[2]}));
    EXPECT_EQ(chain[2]->Parent(), chain[0]);
    // Layer 3 was third in line. With layer 2 gone only the surface is above it, so its priority
    // falls to 2, while its layer index plays no part in that.
    EXPECT_EQ(chain[2]->Priority(), 2);
    EXPECT_TRUE(chain[1]->Children().empty());
    EXPECT_EQ(root->childPart.Get(), layer3);  // the next layer shows under the surface piece
    EXPECT_TRUE(layer3->gameObject().activeSelf());
    EXPECT_FALSE(Listed(chain[1], RuviColor::Teal));
    RuviPartInfo* info = nullptr;
    RuviPart* part = nullptr;
    EXPECT_FALSE(manager->TryGetInfoByPart(layer2, info));
    EXPECT_FALSE(manager->TryGetPartByInfo(chain[1], part));

    // The next child has no scene piece yet: the parent shows none.
    manager->ConsumeRuviPart(layer3);
    // Layer 4 moves up in the nodes even though it has no scene piece, so the childPart of the
    // surface becomes null and does not keep pointing at the consumed layer 3.
    EXPECT_EQ(chain[0]->Children(), (std::vector<RuviPartInfo*>{chain[3]}));
    EXPECT_EQ(root->childPart.Get(), nullptr);

    // A surface piece leaves its colour's list but keeps its children and its links.
    manager->ConsumeRuviPart(root);
    EXPECT_FALSE(Listed(chain[0], RuviColor::Blue));
    EXPECT_EQ(chain[0]->Children(), (std::vector<RuviPartInfo*>{chain[3]}));
    EXPECT_EQ(Node(root), chain[0]);
}

TEST_F(GameManagerIndexTest, ConsumingSkipsChildrenThatLeftTheModel) {
    RuviPart* root = AddFixedStack(RuviColor::Blue, {RuviColor::Teal, RuviColor::Pink});
    manager->BuildAllPartData();
    const auto chain = Chain(Node(root));
    RuviPart* layer2 = SpawnLayer(root, chain[1]);
    RuviPart* layer3 = SpawnLayer(root, chain[2]);
    root->childPart = layer2;
    // Layer 3 is now in the waiting area. Unlike in the test before, it must not be shown under
    // the surface piece when layer 2 goes, so childPart ends null and the piece stays hidden.
    manager->HandlePartPicked(layer3);

    manager->ConsumeRuviPart(layer2);
    EXPECT_EQ(root->childPart.Get(), nullptr);
    EXPECT_FALSE(layer3->gameObject().activeSelf());
}

TEST_F(GameManagerIndexTest, RecolouringMovesTheNodeAndRepaintsItsPiece) {
    RuviPart* first = AddStack(RuviColor::Blue, 0);
    RuviPart* second = AddStack(RuviColor::Green, 0);
    manager->BuildAllPartData();
    RuviPartInfo* node = Node(first);

    manager->RecolorPartInfo(node, RuviColor::Green);
    EXPECT_EQ(node->Color(), RuviColor::Green);
    EXPECT_EQ(Count(RuviColor::Blue), 0u);
    // The moved node joins the end of its new colour's list, behind the piece that was there
    // first.
    EXPECT_EQ(manager->GetPartInfosOfColor(RuviColor::Green),
              (std::vector<RuviPartInfo*>{Node(second), node}));
    EXPECT_EQ(first->CurrentColor(), RuviColor::Green);

    manager->RecolorPartInfo(node, RuviColor::Green);  // same colour: nothing
    // None has no list, so accepting it would drop the node out of the index. The call is ignored
    // like the same colour and the null node.
    manager->RecolorPartInfo(node, RuviColor::None);   // no colour to paint with: nothing
    manager->RecolorPartInfo(nullptr, RuviColor::Pink);
    EXPECT_EQ(Count(RuviColor::Green), 2u);
    EXPECT_EQ(node->Color(), RuviColor::Green);

    // A consumed node is in no list: it takes the colour but joins no list.
    manager->ConsumeRuviPart(second);
    RuviPartInfo* gone = Node(second);
    manager->RecolorPartInfo(gone, RuviColor::Pink);
    EXPECT_EQ(gone->Color(), RuviColor::Pink);
    EXPECT_EQ(Count(RuviColor::Pink), 0u);
}

TEST_F(GameManagerIndexTest, PriorityListsAreSortedAndReusedFromCallToCall) {
    RuviPart* deep = AddFixedStack(RuviColor::Blue, {RuviColor::Blue, RuviColor::Blue});  // 1, 2, 3
    RuviPart* waiting = AddFixedStack(RuviColor::Blue, {RuviColor::Blue});                // 0, then 1
    RuviPart* boxed = AddStack(RuviColor::Blue, 0);                                       // -1: left out
    RuviPart* green = AddStack(RuviColor::Green, 0);
    manager->BuildAllPartData();
    manager->HandlePartPicked(waiting);
    manager->HandlePartBoxed(boxed);

    // The result is a reference to storage that the next call refills, so a caller that needs the
    // old numbers must copy them. The boxed piece has priority -1 and is left out; the rest give
    // 1, 2, 3 and 0, 1, sorted together.
    const auto& lists = manager->CollectPriorityLists();
    EXPECT_EQ(lists.at(RuviColor::Blue), (std::vector<int32_t>{0, 1, 1, 2, 3}));
    EXPECT_EQ(lists.at(RuviColor::Green), (std::vector<int32_t>{1}));
    EXPECT_TRUE(lists.at(RuviColor::Rainbow).empty());
    const int32_t* blueData = lists.at(RuviColor::Blue).data();
    const int32_t* greenData = lists.at(RuviColor::Green).data();

    // States change, list sizes do not: the same storage is refilled.
    manager->HandlePartPicked(deep);
    const auto& again = manager->CollectPriorityLists();
    EXPECT_EQ(&again, &lists);
    // With its surface picked, the deep stack now gives 0, 1, 2 in place of 1, 2, 3; the waiting
    // stack still gives 0, 1.
    EXPECT_EQ(again.at(RuviColor::Blue), (std::vector<int32_t>{0, 0, 1, 1, 2}));
    EXPECT_EQ(again.at(RuviColor::Blue).data(), blueData);

    // A colour that loses its nodes is emptied, not left stale, and keeps its storage.
    manager->RecolorPartInfo(Node(green), RuviColor::Blue);
    manager->CollectPriorityLists();
    // Read through the reference from the first call, which shows the same lists after the refill.
    EXPECT_TRUE(lists.at(RuviColor::Green).empty());
    EXPECT_GE(lists.at(RuviColor::Green).capacity(), 1u);
    EXPECT_EQ(lists.at(RuviColor::Green).data(), greenData);
    EXPECT_EQ(lists.at(RuviColor::Blue), (std::vector<int32_t>{0, 0, 1, 1, 1, 2}));
    // Blue has seven nodes, 3 + 2 + 1 and the recoloured one, but six entries, since the boxed one
    // is skipped. Room is kept for all seven.
    EXPECT_GE(lists.at(RuviColor::Blue).capacity(), 7u);  // grown to the colour's node count
}

TEST_F(GameManagerIndexTest, MagicBoxTakesTheShallowestPiecesOnTheModel) {
    RuviPart* deep = AddFixedStack(RuviColor::Blue, {RuviColor::Blue, RuviColor::Blue});
    RuviPart* waiting = AddStack(RuviColor::Blue, 0);
    RuviPart* shallow = AddStack(RuviColor::Blue, 0);
    manager->BuildAllPartData();
    manager->HandlePartPicked(waiting);
    const auto chain = Chain(Node(deep));

    // Starts at a value no answer can have, so the zero below must have been written by the call.
    int32_t missing = -1;
    auto chosen = manager->GetNextInfosForMagicBox(RuviColor::Blue, 3, missing);
    // Priority 1 in list order, then 2; the waiting piece (0) is not on the model.
    EXPECT_EQ(chosen, (std::vector<RuviPartInfo*>{chain[0], Node(shallow), chain[1]}));
    EXPECT_EQ(missing, 0);

    manager->HandlePartBoxed(shallow);
    manager->HandlePartPicked(deep);
    chosen = manager->GetNextInfosForMagicBox(RuviColor::Blue, 3, missing);
    // The picked surface leaves priorities 1 and 2 to the two layers under it. They are all the
    // Blue left on the model, so two are chosen of the three asked for and one is reported
    // missing.
    EXPECT_EQ(chosen, (std::vector<RuviPartInfo*>{chain[1], chain[2]}));
    EXPECT_EQ(missing, 1);

    chosen = manager->GetNextInfosForMagicBox(RuviColor::Lime, 2, missing);
    EXPECT_TRUE(chosen.empty());
    // A colour without nodes reports the whole request as missing.
    EXPECT_EQ(missing, 2);
}

TEST_F(GameManagerIndexTest, UnsolvableColoursAreThoseNotDividingIntoBoxesOfThree) {
    // Blue: 7 unboxed and 1 boxed; Green: 6; Pink: 2. No box row in the scene: no empty slots.
    RuviPart* blue = AddFixedStack(RuviColor::Blue, std::vector<RuviColor>(7, RuviColor::Blue));
    AddFixedStack(RuviColor::Green, std::vector<RuviColor>(5, RuviColor::Green));
    AddFixedStack(RuviColor::Pink, {RuviColor::Pink});
    manager->BuildAllPartData();
    manager->HandlePartBoxed(blue);

    using Pairs = std::vector<std::pair<RuviColor, int32_t>>;
    // Seven unboxed Blue pieces fill two boxes and leave 1, six Green leave none and are not
    // reported, and two Pink leave 2. The second number of a pair is that remainder.
    EXPECT_EQ(manager->GetUnsolvableColors(), (Pairs{{RuviColor::Blue, 1}, {RuviColor::Pink, 2}}));
    EXPECT_EQ(manager->CountMissingSlotsInBoxes(RuviColor::Blue), 0);
}

// The remainder is the unboxed pieces less the empty slots, modulo 3, brought into 0..2. For 7 and
// 2 that is 5, so 2. For 0 and 4 it is -4, whose C++ remainder is -1, and adding 3 gives 2.
TEST(BoosterRulesTest, RemainderIsWhatIsLeftOnceEveryBoxIsFull) {
    struct Case {
        int32_t unboxed, emptySlots, remainder;
    };
    // The last case needs 64-bit arithmetic: the difference is 4294967295, which divides by 3 and
    // leaves 0, while one wrapped to 32 bits would be -1 and give 2.
    const Case cases[] = {
        {7, 2, 2},
        {8, 2, 0},
        {0, 0, 0},
        {4, 0, 1},
        // More empty slots than pieces: the remainder stays in 0..2.
        {1, 2, 2},
        {0, 4, 2},
        {0, 3, 0},
        {INT32_MAX, INT32_MIN, static_cast<int32_t>(((int64_t{INT32_MAX} - INT32_MIN) % 3 + 3) % 3)}};
    for (const Case& c : cases)
        EXPECT_EQ(BoosterRules::GetRemainder(c.unboxed, c.emptySlots), c.remainder)
            << c.unboxed << " / " << c.emptySlots;
}

}  // namespace
