// The paint brush's rules on hand-made boards of piece nodes: the target colour, the plan order,
// the compensation and the easiest colour of the boxes that follow.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "gameplay/model/RuviPartInfo.h"
#include "gameplay/boosters/BoosterRules.h"

namespace {

using Plan = BoosterRules::PaintBrushPlan;
using Nodes = std::vector<RuviPartInfo*>;

constexpr RuviColor Red = RuviColor::Crimson;
constexpr RuviColor Blue = RuviColor::Blue;
constexpr RuviColor Green = RuviColor::Green;
constexpr RuviColor Yellow = RuviColor::Yellow;

// Piece nodes in creation order, which is the order of "all pieces".
class Board {
  public:
    // A stack from its surface piece down; every node on the model.
    Nodes Stack(std::vector<RuviColor> topDown) {
        Nodes made;
        RuviPartInfo* parent = nullptr;
        // Layers count from 1 at the surface, and the parent is the piece lying directly above.
        // The surface piece has none, which leaves it exposed.
        for (size_t i = 0; i < topDown.size(); ++i) {
            parent = Add(topDown[i], static_cast<int32_t>(i) + 1, parent);
            made.push_back(parent);
        }
        return made;
    }
    // The node also joins All(), with layer 1 and no parent like a surface piece. Its mark alone
    // keeps it from counting as exposed.
    RuviPartInfo* Waiting(RuviColor color) {
        RuviPartInfo* node = Add(color, 1, nullptr);
        node->MarkPickedToQueue();
        return node;
    }
    // Part of All() as well, so the rules have to skip it by its mark when they count pieces
    // outside boxes.
    RuviPartInfo* Boxed(RuviColor color) {
        RuviPartInfo* node = Add(color, 1, nullptr);
        node->MarkFilledIntoBox();
        return node;
    }
    const Nodes& All() const { return all_; }

  private:
    RuviPartInfo* Add(RuviColor color, int32_t layer, RuviPartInfo* parent) {
        // Nodes are held by pointer, so their addresses stay valid while the vector grows.
        // Parents, lists and expected results all borrow these addresses and must not outlive the
        // board.
        owned_.push_back(std::make_unique<RuviPartInfo>(color, layer, parent));
        all_.push_back(owned_.back().get());
        return all_.back();
    }
    std::vector<std::unique_ptr<RuviPartInfo>> owned_;
    Nodes all_;
};

// A random index that answers from a script (0 once it runs out) and records each count asked.
struct ScriptedRandom {
    std::vector<int32_t> answers;
    std::vector<int32_t> asked;
    // The returned function refers to this object, so the script has to live as long as the
    // function is used.
    BoosterRules::RandomIndexFunction Fn() {
        return [this](int32_t n) {
            asked.push_back(n);
            // The request is recorded first, so the index of the newest entry is also the index of
            // its answer.
            const size_t i = asked.size() - 1;
            return i < answers.size() ? answers[i] : 0;
        };
    }
};

TEST(PaintBrushPlanTest, ExamplesOfThePlan) {
    struct Expected {
        RuviColor target;
        size_t outer, queue, box;
        std::vector<int32_t> boxIds;
        std::vector<RuviColor> replaced;
    };
    struct Case {
        const char* name;
        // Builds the board and the inputs; answers the pieces the compensation must hold, in order.
        std::function<Nodes(Board&, Nodes& waiting, std::vector<BoosterRules::PaintBoxInput>& boxes,
                            std::map<RuviColor, int32_t>& otherEmpty)>
            build;
        Expected expected;
    };
    const std::vector<Case> cases = {
        {"most exposed tie goes to the easier colour (waiting blue counts 0)",
         [](Board& b, Nodes& waiting, auto&, auto&) {
             // Red and blue are both exposed three times. A draw answering 0 would give red, the
             // first exposed, so blue shows that ease was compared before chance. Three reds and
             // one green are repainted; the waiting blue already fits.
             for (int i = 0; i < 3; ++i) b.Stack({Red});
             for (int i = 0; i < 3; ++i) b.Stack({Blue});
             b.Stack({Green});
             waiting.push_back(b.Waiting(Blue));
             return Nodes{};
         },
         {Blue, 4, 0, 0, {}, {Red, Green}}},
        {"an open red box becomes blue with its piece",
         [](Board& b, Nodes&, std::vector<BoosterRules::PaintBoxInput>& boxes, auto&) {
             // Blue leads with two exposed pieces to one. Both the box and the red piece inside it
             // change, so no red is left that would need a matching box.
             b.Stack({Blue});
             b.Stack({Blue});
             b.Stack({Red});
             RuviPartInfo* boxedRed = b.Boxed(Red);
             boxes.push_back({0, Red, {boxedRed}});
             boxes.push_back({1, Blue, {}});  // already the target: left alone
             return Nodes{};
         },
         {Blue, 1, 0, 1, {0}, {Red}}},
        {"seven reds left outside boxes: the deepest one is repainted",
         [](Board& b, Nodes&, auto&, auto&) {
             // Blue is exposed three times, red once. After the exposed red is repainted, 3 + 2 +
             // 2 = 7 remain; 7 leaves remainder 1 when divided by three, and the deepest is the
             // fourth piece of the first stack.
             Nodes deep = b.Stack({Blue, Red, Red, Red});
             b.Stack({Blue, Red, Red});
             b.Stack({Blue, Red, Red});
             b.Stack({Red});
             return Nodes{deep[3]};
         },
         {Blue, 1, 0, 0, {}, {Red}}},
        {"six reds left: a multiple of three, no compensation",
         [](Board& b, Nodes&, auto&, auto&) {
             // One red fewer below the surface than in the case before: 2 + 2 + 2 = 6.
             b.Stack({Blue, Red, Red});
             b.Stack({Blue, Red, Red});
             b.Stack({Blue, Red, Red});
             b.Stack({Red});
             return Nodes{};
         },
         {Blue, 1, 0, 0, {}, {Red}}},
        {"seven reds less one empty slot of a red box that is not open: none",
         [](Board& b, Nodes&, auto&, std::map<RuviColor, int32_t>& otherEmpty) {
             // The same board as with seven reds, but one of them will fill the empty slot, and 7
             // - 1 = 6 divides evenly.
             b.Stack({Blue, Red, Red, Red});
             b.Stack({Blue, Red, Red});
             b.Stack({Blue, Red, Red});
             b.Stack({Red});
             otherEmpty[Red] = 1;
             return Nodes{};
         },
         {Blue, 1, 0, 0, {}, {Red}}},
        {"more empty slots than pieces: the remainder is taken up to 1",
         [](Board& b, Nodes&, auto&, std::map<RuviColor, int32_t>& otherEmpty) {
             Nodes stack = b.Stack({Blue, Red});
             b.Stack({Blue});
             b.Stack({Red});
             otherEmpty[Red] = 3;  // 1 red left - 3 = -2, taken up to 1
             return Nodes{stack[1]};
         },
         {Blue, 1, 0, 0, {}, {Red}}},
        {"waiting pieces in slot order, the target's own skipped",
         [](Board& b, Nodes& waiting, auto&, auto&) {
             // Blue wins with two exposed pieces to one yellow.
             b.Stack({Blue});
             b.Stack({Blue});
             b.Stack({Yellow});
             // A braced list is evaluated from left to right, so creation order and slot order
             // agree. Yellow comes before green in the replaced colours because the exposed piece
             // is handled before the queue.
             waiting = {b.Waiting(Green), b.Waiting(Blue), b.Waiting(Yellow), b.Waiting(Green)};
             // Greens: 2 waiting, taken; yellows: 1 exposed and 1 waiting, taken.
             return Nodes{};
         },
         {Blue, 1, 3, 0, {}, {Yellow, Green}}},
        {"nothing exposed of a normal colour: no target, nothing else",
         [](Board& b, Nodes& waiting, std::vector<BoosterRules::PaintBoxInput>& boxes, auto&) {
             // The waiting red and the open green box could both be repainted, yet without a
             // target the whole plan stays empty.
             waiting.push_back(b.Waiting(Red));
             boxes.push_back({0, Green, {b.Boxed(Green)}});
             b.Stack({RuviColor::Rainbow});
             return Nodes{};
         },
         {RuviColor::None, 0, 0, 0, {}, {}}},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh board per case; the node pointers held in the inputs and in the plan belong to
        // it.
        Board board;
        Nodes waiting;
        std::vector<BoosterRules::PaintBoxInput> boxes;
        std::map<RuviColor, int32_t> otherEmpty;
        // Has to run before the plan is made, since it also fills the waiting pieces, the boxes
        // and the empty slots.
        const Nodes compensation = c.build(board, waiting, boxes, otherEmpty);
        // Draws are fixed at 0, a valid index for every count above zero, which makes the results
        // repeatable.
        const Plan plan = BoosterRules::PlanPaintBrush(board.All(), waiting, boxes, otherEmpty,
                                                       [](int32_t) { return 0; });
        EXPECT_EQ(plan.Target, c.expected.target);
        EXPECT_EQ(plan.OuterInfos.size(), c.expected.outer);
        EXPECT_EQ(plan.QueueInfos.size(), c.expected.queue);
        EXPECT_EQ(plan.BoxInfos.size(), c.expected.box);
        EXPECT_EQ(plan.BoxIds, c.expected.boxIds);
        EXPECT_EQ(plan.ReplacedColors, c.expected.replaced);
        // Compares node addresses in order, so it checks which pieces were picked and not merely
        // their colours.
        EXPECT_EQ(plan.CompensationInfos, compensation);

        // Every repainted piece once, none of the target's colour, in the order outer, queue,
        // box, compensation.
        const Nodes all = plan.AllRecolored();
        Nodes joined = plan.OuterInfos;
        for (const Nodes* list : {&plan.QueueInfos, &plan.BoxInfos, &plan.CompensationInfos})
            joined.insert(joined.end(), list->begin(), list->end());
        EXPECT_EQ(all, joined);
        for (size_t i = 0; i < all.size(); ++i) {
            // The nodes still have their old colours at this point: planning lists them without
            // repainting them.
            EXPECT_NE(all[i]->Color(), plan.Target);
            for (size_t j = i + 1; j < all.size(); ++j) EXPECT_NE(all[i], all[j]);
        }
    }
}

TEST(PaintBrushPlanTest, TargetTieBetweenEquallyEasyColoursIsDrawnInFirstExposedOrder) {
    Board board;
    board.Stack({Green});  // Green is exposed first
    board.Stack({Red});
    board.Stack({Red});
    board.Stack({Green});
    // Two exposed pieces each, on equal layers, so exposure and ease both tie. The candidates are
    // green and then red, and there is exactly one draw, out of two.
    for (int32_t answer : {0, 1}) {
        ScriptedRandom random{{answer}, {}};
        EXPECT_EQ(BoosterRules::ChoosePaintBrushColor(board.All(), random.Fn()), answer == 0 ? Green : Red);
        EXPECT_EQ(random.asked, std::vector<int32_t>{2});
    }
    // A single most-exposed colour draws nothing.
    board.Stack({Red});
    // An empty script would answer 0, but the list of requests must stay empty: red now leads by
    // three to two.
    ScriptedRandom random;
    EXPECT_EQ(BoosterRules::ChoosePaintBrushColor(board.All(), random.Fn()), Red);
    EXPECT_TRUE(random.asked.empty());
}

TEST(PaintBrushPlanTest, CompensationTakesTheDeepestModelPiecesThenWaitingPieces) {
    Board board;
    RuviPartInfo* waitingFirst = board.Waiting(Red);
    Nodes stack = board.Stack({Red, Red, Red});  // priorities 1, 2, 3
    RuviPartInfo* loose = board.Stack({Red})[0];  // priority 1
    RuviPartInfo* waitingSecond = board.Waiting(Red);
    RuviPartInfo* boxed = board.Boxed(Red);  // never counted, never taken
    // Seven pieces are passed in and six count, as the boxed one is left out.
    const Nodes pieces = {waitingFirst, stack[0], stack[1], stack[2], loose, waitingSecond, boxed};

    // 6 pieces outside boxes - 1 empty slot = 5: remainder 2, the two deepest model pieces.
    {
        ScriptedRandom random;
        // The draws show a shuffle of both lists even when the waiting pieces are not needed.
        // Layers 3 and 2 differ, so the shuffle does not affect which model pieces come out or in
        // what order.
        EXPECT_EQ(BoosterRules::PickCompensation(pieces, 1, {}, random.Fn()), (Nodes{stack[2], stack[1]}));
        // Both lists shuffled from the back: 4 model pieces (3 draws), then 2 waiting ones (1 draw).
        EXPECT_EQ(random.asked, (std::vector<int32_t>{4, 3, 2, 2}));
    }
    // With every model piece taken but one, the rest comes from the waiting pieces (shuffled):
    // 6 - 4 = 2 pieces wanted.
    {
        ScriptedRandom random{{0}, {}};  // the waiting shuffle swaps index 0 and 1
        // Pieces already planned for repainting are not picked a second time. That leaves the
        // loose one from the model, which still goes ahead of the waiting pieces.
        const std::unordered_set<const RuviPartInfo*> taken = {stack[0], stack[1], stack[2]};
        EXPECT_EQ(BoosterRules::PickCompensation(pieces, 4, taken, random.Fn()), (Nodes{loose, waitingSecond}));
    }
    // Equal depths: the shuffled order decides.
    {
        Board flat;
        // Two pieces and no empty slot give remainder 2, so both are picked and the result shows
        // their order. Sorting by depth has to keep equal pieces in their shuffled order.
        Nodes a = flat.Stack({Red}), b = flat.Stack({Red});
        ScriptedRandom random{{0}, {}};  // swaps the two
        EXPECT_EQ(BoosterRules::PickCompensation({a[0], b[0]}, 0, {}, random.Fn()), (Nodes{b[0], a[0]}));
    }
}

TEST(PaintBrushPlanTest, EasiestBoxColourScoresTheThreeEntriesAfterTheReservedOnes) {
    struct Case {
        const char* name;
        std::map<RuviColor, std::vector<int32_t>> lists;
        std::map<RuviColor, int32_t> reserved;
        RuviColor expected;
    };
    // Reserved entries are skipped from the front and the next three are added up, the lowest sum
    // winning. Red skips 0 and 1 and scores 1 + 2 + 3 = 6; green scores 2 + 2 + 3 = 7. Blue would
    // need four entries and has three. Rainbow's sum of 0 would beat yellow's 3 if it were allowed
    // to compete.
    const std::vector<Case> cases = {
        {"2 reserved of 0,1,1,2,3 scores 6 and beats 7; 1 reserved of 1,1,1 does not qualify",
         {{Red, {0, 1, 1, 2, 3}}, {Blue, {1, 1, 1}}, {Green, {2, 2, 3}}},
         {{Red, 2}, {Blue, 1}},
         Red},
        {"no colour with reserved + 3 entries", {{Blue, {1, 1, 1}}}, {{Blue, 1}}, RuviColor::None},
        {"rainbow and none never qualify", {{RuviColor::Rainbow, {0, 0, 0}}, {Yellow, {1, 1, 1}}}, {}, Yellow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A colour without an entry has nothing reserved.
        auto reserved = [&](RuviColor color) {
            auto it = c.reserved.find(color);
            return it == c.reserved.end() ? 0 : it->second;
        };
        EXPECT_EQ(BoosterRules::ChooseEasiestBoxColor(c.lists, reserved, [](int32_t) { return 0; }), c.expected);
    }
}

TEST(PaintBrushPlanTest, RemainderIsNeverNegative) {
    struct Case {
        int32_t unboxed, empty, expected;
    };
    // In C++ the remainder of a negative number is zero or negative, so 3 has to be added: 1 - 3 =
    // -2 becomes 1, and 0 - 1 = -1 becomes 2. INT32_MIN leaves -2, hence 1, and checks the lowest
    // value without overflowing in the subtraction.
    for (const Case& c : {Case{7, 0, 1}, Case{6, 0, 0}, Case{1, 3, 1}, Case{0, 2, 1}, Case{0, 1, 2},
                          Case{INT32_MIN, 0, 1}})
        EXPECT_EQ(BoosterRules::GetRemainder(c.unboxed, c.empty), c.expected) << c.unboxed << " - " << c.empty;
}

}  // namespace
