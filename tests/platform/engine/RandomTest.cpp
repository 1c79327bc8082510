/*
 * Checks random numbers by their guarantees, not by fixed values: equal seeds repeat, results stay
 * within their bounds, and separate generators share no state. The last case checks the layout of
 * a Guid's text.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/engine/Random.h"

using namespace platform;

namespace {

TEST(Random, SeededGlobalGeneratorRepeatsAndKeepsItsBounds) {
    Random::InitState(42);
    std::vector<int> first;
    for (int i = 0; i < 100; ++i) first.push_back(Random::Range(0, 3));
    Random::InitState(42);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(Random::Range(0, 3), first[i]);
    std::set<int> seen(first.begin(), first.end());
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2})) << "upper bound excluded";
    // An empty integer range answers its lower bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
    for (int i = 0; i < 1000; ++i) {
        float f = Random::Range(-1.f, 1.f);
        EXPECT_GE(f, -1.f);
        EXPECT_LE(f, 1.f);
        EXPECT_LE(glm::length(Random::insideUnitCircle()), 1.0001f);
        EXPECT_NEAR(glm::length(Random::onUnitSphere()), 1.f, 1e-4);
    }
}

TEST(Random, IndependentGeneratorsDoNotDisturbEachOther) {
    SystemRandom a(7), b(7);
    Random::InitState(1);
    int x = a.Next(100);
    // Draws from the global generator between the two calls; b, seeded like a, must still give a's
    // first value.
    Random::Range(0, 100);
    EXPECT_EQ(b.Next(100), x);
    for (int i = 0; i < 1000; ++i) {
        double d = a.NextDouble();
        EXPECT_GE(d, 0.0);
        EXPECT_LT(d, 1.0);
        int v = a.Next(-3, 3);
        EXPECT_GE(v, -3);
        EXPECT_LT(v, 3);
    }
}

TEST(Guid, VersionFourText) {
    auto a = Guid::NewGuid(), b = Guid::NewGuid();
    EXPECT_NE(a, b);
    std::string text = a.ToString();
    ASSERT_EQ(text.size(), 36u);
    // Past 8 and 4 digits with their hyphens, index 14 opens the third group, and index 19 the
    // fourth.
    EXPECT_EQ(text[14], '4');
    EXPECT_NE(std::string("89ab").find(text[19]), std::string::npos);
    EXPECT_EQ(a.ToString("N").size(), 32u);
}

}  // namespace
