/*
 * Checks the list, array and dictionary helpers, mostly with tables of small inputs whose expected
 * result is written out in full. Helpers that exist for both arrays and lists are run on the same
 * table, so the two cannot drift apart. Shuffles are tested in two ways: those on the engine's
 * global generator are seeded and compared exactly or run as a fixed sequence, while those with a
 * fresh seed are checked for keeping their elements and for changing the order. Wrong indices,
 * sizes and empty lists are expected to throw a particular exception type.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/util/ArrayExtensions.h"
#include "framework/util/CollectionUtils.h"
#include "framework/util/ExtensionEx.h"
#include "framework/util/IListExtensions.h"
#include "framework/util/ObjectUtils.h"
#include "framework/util/UtilEx.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/Random.h"

namespace {

using Chars = std::vector<char>;

// Works on its own copy, so the caller's shuffled order is still there to compare afterwards.
Chars Sorted(Chars v) {
    std::sort(v.begin(), v.end());
    return v;
}

// Two forms are compared: one changes the array in place and takes the index before the value, the
// other returns a new array and takes the value first. Index 3 on three elements is valid and
// appends. Index 4 and -1 throw.
TEST(CollectionInsertAtTest, InsertsWithinRangeAndLeavesTheArrayOnFailure) {
    struct Case {
        int index;
        Chars expected;  // empty: out of range
    };
    const Case cases[] = {
        {0, {'X', 'a', 'b', 'c'}}, {1, {'a', 'X', 'b', 'c'}}, {3, {'a', 'b', 'c', 'X'}}, {-1, {}}, {4, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        const Chars source{'a', 'b', 'c'};
        Chars array = source;
        if (c.expected.empty()) {
            EXPECT_THROW(CollectionUtils::InsertAt(array, c.index, 'X'), platform::ArgumentOutOfRangeException);
            EXPECT_THROW(ArrayExtensions::InsertAt(source, 'X', c.index), platform::ArgumentOutOfRangeException);
            // A refused insert must not leave the array half changed, for example already grown by
            // one.
            EXPECT_EQ(array, source);
        } else {
            CollectionUtils::InsertAt(array, c.index, 'X');
            EXPECT_EQ(array, c.expected);
            EXPECT_EQ(ArrayExtensions::InsertAt(source, 'X', c.index), c.expected);
        }
    }
}

TEST(InsertEveryNTest, ByIntervalArrayAndListAlike) {
    struct Case {
        int interval;
        bool afterLast;
        Chars expected;
    };
    // A negative interval works as its magnitude, and 0 inserts nothing. The flag matters just
    // when a full run ends on the last element: with five elements, interval 5 adds a final X if
    // it is set, while -2 adds none because 'e' is left over from a run of two.
    const Case cases[] = {
        {2, false, {'a', 'b', 'X', 'c', 'd', 'X', 'e'}},
        {5, false, {'a', 'b', 'c', 'd', 'e'}},
        {5, true, {'a', 'b', 'c', 'd', 'e', 'X'}},
        {6, true, {'a', 'b', 'c', 'd', 'e'}},
        {0, true, {'a', 'b', 'c', 'd', 'e'}},
        {-1, false, {'a', 'X', 'b', 'X', 'c', 'X', 'd', 'X', 'e'}},
        {-2, true, {'a', 'b', 'X', 'c', 'd', 'X', 'e'}},
    };
    const Chars source{'a', 'b', 'c', 'd', 'e'};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.interval << " " << c.afterLast);
        EXPECT_EQ(ArrayExtensions::InsertEveryN(source, 'X', c.interval, c.afterLast), c.expected);
        EXPECT_EQ(IListExtensions::InsertEveryN(source, 'X', c.interval, c.afterLast), c.expected);
    }
}

TEST(InsertEveryNTest, FromAStartIndexInsertsBeforeEachRun) {
    struct Case {
        Chars source;
        // The start index may equal the element count. Nothing follows it then, so an X appears
        // just with atEnd.
        int start, interval;
        bool atEnd;
        Chars expected;
    };
    // With start 1 and interval 2, an X goes in before 'b' and the next place would be the end of
    // the list, which is left out unless atEnd is set. An empty list with atEnd still gets its one
    // X.
    const Case cases[] = {
        {{'a', 'b', 'c'}, 0, 1, false, {'X', 'a', 'X', 'b', 'X', 'c'}},
        {{'a', 'b', 'c'}, 0, 1, true, {'X', 'a', 'X', 'b', 'X', 'c', 'X'}},
        {{'a', 'b', 'c'}, 1, 2, false, {'a', 'X', 'b', 'c'}},
        {{'a', 'b', 'c'}, 3, 2, false, {'a', 'b', 'c'}},
        {{'a', 'b', 'c'}, 3, 2, true, {'a', 'b', 'c', 'X'}},
        {{}, 0, 1, true, {'X'}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " " << c.interval << " " << c.atEnd);
        EXPECT_EQ(IListExtensions::InsertEveryN(c.source, 'X', c.start, c.interval, c.atEnd), c.expected);
    }
    const Chars abc{'a', 'b', 'c'};
    // The list has three elements, so 4 is the first start that is refused, one past the 3
    // accepted above.
    EXPECT_THROW(IListExtensions::InsertEveryN(abc, 'X', 4, 1, true), platform::ArgumentOutOfRangeException);
    EXPECT_THROW(IListExtensions::InsertEveryN(abc, 'X', -1, 1, true), platform::ArgumentOutOfRangeException);
    // Below 1 the walk would never pass the end of the growing list.
    EXPECT_THROW(IListExtensions::InsertEveryN(abc, 'X', 0, 0, false), platform::ArgumentOutOfRangeException);
    EXPECT_THROW(IListExtensions::InsertEveryN(abc, 'X', 0, -1, true), platform::ArgumentOutOfRangeException);
}

// Seeds the engine's global generator for a case and leaves it unpredictable again after.
class GlobalRandomTest : public ::testing::Test {
  protected:
    // Without this, a fixed seed would carry over and make later tests that use the global
    // generator repeat the same draws.
    void TearDown() override { platform::Random::InitState(std::random_device{}()); }
};

// Fixes the algorithm and not just its result: one draw per position, from the front, with the
// upper bound excluded. Walking from the back or drawing from the whole list would give another
// order for the same seed, and any code that relies on seeded shuffles would change with it.
TEST_F(GlobalRandomTest, ListShuffleGoesFrontToBackOnTheGlobalGenerator) {
    const Chars source{'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
    // The same draws, made by hand: element i changes place with one drawn from [i, count).
    platform::RandomGenerator draws(1234);
    Chars expected = source;
    for (int i = 0; i < static_cast<int>(expected.size()); ++i)
        std::swap(expected[i], expected[draws.Range(i, static_cast<int>(expected.size()))]);

    platform::Random::InitState(1234);
    Chars list = source;
    IListExtensions::Shuffle(list);
    EXPECT_EQ(list, expected);
}

TEST_F(GlobalRandomTest, GetRandomElementDrawsFromTheWholeListAndRefusesAnEmptyOne) {
    const std::vector<int> list{10, 20, 30};
    // The fixed seed makes the 200 draws the same in each run, so the test cannot fail by chance.
    // Finding 30 among them shows that the last element can be drawn.
    platform::Random::InitState(7);
    std::vector<int> seen;
    for (int i = 0; i < 200; ++i) seen.push_back(IListExtensions::GetRandomElement(list));
    for (int v : list) EXPECT_NE(std::find(seen.begin(), seen.end(), v), seen.end()) << v;

    const std::vector<int> empty;
    // Caught by hand because the message itself is checked. FAIL leaves the test if nothing was
    // thrown.
    try {
        IListExtensions::GetRandomElement(empty);
        FAIL() << "no error";
    } catch (const platform::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "Danh sách null hoặc rỗng.");
    }
    // The element type is spelled out because it cannot be deduced from nullptr. A null list gives
    // the same exception type as an empty one.
    EXPECT_THROW(IListExtensions::GetRandomElement<int>(nullptr), platform::InvalidOperationException);
}

TEST(CollectionShuffleTest, EachCallUsesAFreshSeedAndKeepsTheElements) {
    Chars source;
    // The twenty letters are added in order, so the source is already sorted and can be compared
    // directly with the sorted shuffles.
    for (char c = 'a'; c <= 't'; ++c) source.push_back(c);
    Chars first = source, second = source;
    CollectionUtils::Shuffle(first);
    CollectionUtils::Shuffle(second);
    EXPECT_EQ(Sorted(first), source);
    EXPECT_EQ(Sorted(second), source);
    EXPECT_NE(first, second);  // equal orders from two seeds: 1 in 20!

    // Nothing can change places in a list of no or one element, and the call must cope with both.
    Chars none, one{'a'};
    CollectionUtils::Shuffle(none);
    CollectionUtils::Shuffle(one);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(one, Chars{'a'});
}

TEST(CollectionShuffleTest, ADictionaryComesBackWithEveryEntryInSomeOrder) {
    std::map<std::string, int> dict;
    for (int i = 0; i < 20; ++i) dict["k" + std::to_string(i)] = i;
    auto shuffled = CollectionUtils::Shuffle(dict);
    // Compared before the map is rebuilt, since a map would merge an entry that came back twice
    // and hide it.
    ASSERT_EQ(shuffled.size(), dict.size());
    std::map<std::string, int> back(shuffled.begin(), shuffled.end());
    EXPECT_EQ(back, dict);
    std::vector<std::pair<std::string, int>> sortedOrder(dict.begin(), dict.end());
    // The map's own order is the starting point. As above, a shuffle that happens to return it is
    // a chance of 1 in 20!.
    EXPECT_NE(shuffled, sortedOrder);
}

TEST(UtilExListTest, GetClampedAndRepeatWrapIndices) {
    const std::vector<int> list{1, 2, 3};
    EXPECT_EQ(UtilEx::GetClamped(list, -5), 1);
    EXPECT_EQ(UtilEx::GetClamped(list, 1), 2);
    // An index far past the end gives the last element, and one below zero the first. An empty
    // list has neither, so it throws.
    EXPECT_EQ(UtilEx::GetClamped(list, 1 << 30), 3);
    EXPECT_THROW(UtilEx::GetClamped(std::vector<int>{}, 0), platform::IndexOutOfRangeException);

    struct Case {
        int value, count, expected;
    };
    // The result lies from 0 to count - 1 even for negative values, where C++'s own % would give
    // -1 for -1 and 3. A count of 0 or less gives 0, with no division by zero. For INT32_MIN and
    // INT32_MAX the remainder is -1, and adding the count gives INT32_MAX - 1.
    for (const Case& c : {Case{-1, 3, 2}, Case{7, 3, 1}, Case{-3, 3, 0}, Case{5, 0, 0}, Case{5, -2, 0},
                          Case{INT32_MIN, INT32_MAX, INT32_MAX - 1}}) {
        EXPECT_EQ(ObjectUtils::Repeat(c.value, c.count), c.expected) << c.value << " mod " << c.count;
    }
    // -1 wraps to index 2 and 4 wraps to index 1, hence the values 3 and 2.
    EXPECT_EQ(ObjectUtils::GetRepeat(list, -1), 3);
    EXPECT_EQ(ObjectUtils::GetRepeat(list, 4), 2);
    EXPECT_THROW(ObjectUtils::GetRepeat(std::vector<int>{}, 0), platform::IndexOutOfRangeException);
}

// Copies each chunk while the walk stands on it, so one whole walk can be compared as plain
// vectors.
std::vector<std::vector<int>> Chunks(const UtilEx::SplitRange<std::vector<int>>& split) {
    std::vector<std::vector<int>> out;
    for (auto chunk : split) out.push_back(chunk.ToVector());
    return out;
}

TEST(UtilExListTest, SplitIsLazyAndStartsOverOnEachWalk) {
    std::vector<int> list{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    auto split = UtilEx::Split(list, 3);
    EXPECT_EQ(Chunks(split), (std::vector<std::vector<int>>{{0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {9}}));
    // Read when walked: a change to the list shows in the next walk.
    list.push_back(10);
    list.push_back(11);
    list[0] = 100;
    EXPECT_EQ(Chunks(split), (std::vector<std::vector<int>>{{100, 1, 2}, {3, 4, 5}, {6, 7, 8}, {9, 10, 11}}));

    const std::vector<int> empty;
    EXPECT_TRUE(Chunks(UtilEx::Split(empty, 2)).empty());
    // The size is checked in the call itself, since the result is not walked here.
    EXPECT_THROW(UtilEx::Split(list, 0), platform::ArgumentOutOfRangeException);
}

TEST(UtilExListTest, DebugLogsTheElementsAndGetOrDefaultFallsBack) {
    platform::ScopedLogCapture log;
    IListExtensions::Debug(std::vector<int>{1, 2, 3});
    EXPECT_TRUE(log->Contains(platform::LogType::Log, "My List: [1, 2, 3]"));

    const std::unordered_map<std::string, int> dict{{"a", 1}};
    EXPECT_EQ(ExtensionEx::GetOrDefault(dict, "a", 9), 1);
    // The fallback is returned for a missing key. With "a" the stored 1 wins over the 9 passed in.
    EXPECT_EQ(ExtensionEx::GetOrDefault(dict, "b", 9), 9);
}

}  // namespace
