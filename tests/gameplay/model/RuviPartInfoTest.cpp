/*
 * Checks how RuviPartInfo nodes link to each other, how a node's priority follows from its own
 * state and those of its ancestors, and which state changes are accepted. The first two tests
 * share a three-node chain and the last uses lone nodes without a parent. No engine or scene is
 * needed, since the nodes are plain objects on the stack.
 */
#include <gtest/gtest.h>

#include <vector>

#include "gameplay/model/RuviPartInfo.h"

namespace {

// A stack of three layers: surface (layer 1), middle (layer 2), inner (layer 3).
struct Stack {
    // Each node takes the address of the member above it and is entered in that parent's children
    // while being constructed, so the members must stay declared from surface to inner.
    RuviPartInfo surface{RuviColor::Blue, 1, nullptr};
    RuviPartInfo middle{RuviColor::Green, 2, &surface};
    RuviPartInfo inner{RuviColor::Pink, 3, &middle};
};

TEST(RuviPartInfoTest, ConstructionChainsChildrenUnderTheirParent) {
    Stack stack;
    EXPECT_EQ(stack.surface.Parent(), nullptr);
    EXPECT_EQ(stack.surface.Children(), (std::vector<RuviPartInfo*>{&stack.middle}));
    EXPECT_EQ(stack.middle.Children(), (std::vector<RuviPartInfo*>{&stack.inner}));
    EXPECT_TRUE(stack.inner.Children().empty());
    EXPECT_EQ(stack.inner.State(), PartState::OnBoard);
    EXPECT_EQ(stack.inner.LayerIndex(), 3);
}

TEST(RuviPartInfoTest, PriorityFollowsTheStatesUpTheChain) {
    struct Case {
        const char* what;
        void (*act)(Stack&);
        int surface, middle, inner;
    };
    // Expected values are -1 for a boxed piece, 0 for a waiting one, and otherwise 1 plus the
    // unbroken run of OnBoard ancestors directly above. With all three on the model, inner has two
    // such ancestors and gets 3; once middle waits, the run is empty and inner gets 1.
    const Case cases[] = {
        {"all on the model", [](Stack&) {}, 1, 2, 3},
        {"surface waiting", [](Stack& s) { s.surface.MarkPickedToQueue(); }, 0, 1, 2},
        {"surface boxed", [](Stack& s) { s.surface.MarkFilledIntoBox(); }, -1, 1, 2},
        {"surface waiting, middle boxed",
         [](Stack& s) {
             s.surface.MarkPickedToQueue();
             s.middle.MarkFilledIntoBox();
         },
         0, -1, 1},
        // Only consecutive OnBoard ancestors count: a piece that left breaks the run above it.
        {"middle waiting under a surface on the model", [](Stack& s) { s.middle.MarkPickedToQueue(); }, 1, 0,
         1},
    };
    for (const Case& c : cases) {
        Stack stack;
        c.act(stack);
        EXPECT_EQ(stack.surface.Priority(), c.surface) << c.what;
        EXPECT_EQ(stack.middle.Priority(), c.middle) << c.what;
        EXPECT_EQ(stack.inner.Priority(), c.inner) << c.what;
    }
}

TEST(RuviPartInfoTest, StatesOnlyMoveTowardsTheBox) {
    RuviPartInfo boxed(RuviColor::Blue, 1, nullptr);
    boxed.MarkFilledIntoBox();
    boxed.MarkPickedToQueue();  // a boxed piece never returns to the waiting area
    EXPECT_EQ(boxed.State(), PartState::InBox);

    RuviPartInfo waiting(RuviColor::Blue, 1, nullptr);
    waiting.MarkPickedToQueue();
    EXPECT_EQ(waiting.State(), PartState::InQueue);
    waiting.MarkPickedToQueue();
    EXPECT_EQ(waiting.State(), PartState::InQueue);
    waiting.MarkFilledIntoBox();
    EXPECT_EQ(waiting.State(), PartState::InBox);
}

}  // namespace
