// The point on the model near a screen point: the run of hits it follows ends at twice the search
// radius, whatever the radius.
#include <gtest/gtest.h>

#include "gameplay/model/ScreenMeshAnchor.h"
#include "platform/engine/Math.h"

namespace {

using platform::Vector2;

TEST(ScreenMeshAnchorRunTest, ARunOfHitsPastTwiceTheRadiusEndsExactlyThere) {
    // Everything right of x = 0.1 R is the model: the first ring that reaches it is ring 3 (3 R / 24,
    // straight right), and the run goes on to the limit, 2 R. Radii whose quarter ring is no exact
    // float are the ones a summed radius got wrong.
    for (float radius : {7.f, 10.f, 33.f, 48.f, 3.3f}) {
        SCOPED_TRACE(radius);
        auto rightOf = [radius](Vector2 p) { return p.x > 0.1f * radius; };
        Vector2 result{0, 0};
        ASSERT_TRUE(ScreenMeshAnchor::TryFindPointOnMesh({0, 0}, radius, rightOf, result));
        EXPECT_NEAR(result.x, (3.f / 24.f + 2.f) * radius / 2.f, 1e-4f * radius);
        EXPECT_NEAR(result.y, 0.f, 1e-5f * radius);
    }
}

}  // namespace
