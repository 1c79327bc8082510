#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <set>
#include <vector>

#include "gameplay/GameplayTestSupport.h"
#include "gameplay/level/GameManager.h"
#include "gameplay/level/NextBoxColorChooser.h"
#include "gameplay/level/PhaseInfo.h"
#include "gameplay/model/LevelRuviInfoHolder.h"
#include "gameplay/model/RuviPart.h"
#include "gameplay/boosters/BoosterRules.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/Sanitizers.h"

// Counts heap allocations while a test asks for it: a colour choice runs for every new box and must
// not build new lists once its working lists have grown. Under AddressSanitizer the sanitizer's own
// allocation hook counts (replacing operator new there would mix its allocator with ours); other
// builds replace the global operator new of this test binary.
namespace {
std::atomic<bool> gCountAllocations{false};
std::atomic<long> gAllocations{0};
}  // namespace

#if TANGLORY_ADDRESS_SANITIZER
// The sanitizer runtime's allocation hooks (its header is not always installed).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                                         void (*free_hook)(const volatile void*));
namespace {
void CountMalloc(const volatile void*, size_t) {
    if (gCountAllocations.load(std::memory_order_relaxed))
        gAllocations.fetch_add(1, std::memory_order_relaxed);
}
void IgnoreFree(const volatile void*) {}
const int kHooksInstalled = __sanitizer_install_malloc_and_free_hooks(CountMalloc, IgnoreFree);
}  // namespace
#else
// The replacement pairs malloc with free on purpose; the optimiser cannot see that both halves
// are replaced and warns about a mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (gCountAllocations.load(std::memory_order_relaxed))
        gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop
#endif

namespace {

using C = RuviColor;
using D = PhaseDiffcult;
using Lists = NextBoxColorChooser::PriorityLists;

NextBoxColorChooser::MissingSlots NoMissing() {
    return [](RuviColor) { return 0; };
}

// Colours Blue, Brown, Charcoal ... with the given triples as their whole lists.
Lists ListsOfTriples(const std::vector<std::vector<int32_t>>& triples) {
    Lists lists;
    for (size_t i = 0; i < triples.size(); ++i) lists[static_cast<RuviColor>(i)] = triples[i];
    return lists;
}

// The answers over many seeds: which colours a random choice can give.
template <typename Choose>
std::set<RuviColor> Answers(Choose&& choose, int draws = 300) {
    std::set<RuviColor> seen;
    for (int seed = 1; seed <= draws; ++seed) {
        platform::Random::InitState(static_cast<uint32_t>(seed));
        seen.insert(choose());
    }
    return seen;
}

std::set<RuviColor> FirstColours(int from, int count) {
    std::set<RuviColor> colours;
    for (int i = from; i < from + count; ++i) colours.insert(static_cast<RuviColor>(i));
    return colours;
}

// ---------------------------------------------------------------- classes and stages

TEST(NextBoxColorStepsTest, TriplesFallIntoTheirClassesByTheirDecimalText) {
    struct Case {
        int32_t a, b, c;
        D expected;
    };
    const Case cases[] = {{0, 0, 0, D::VeryEasy},
                          {0, 0, 1, D::VeryEasy},
                          {0, 1, 1, D::VeryEasy},
                          {1, 1, 1, D::EasyA},
                          {1, 1, 2, D::EasyA},
                          {0, 1, 2, D::EasyB},
                          {0, 0, 2, D::EasyB},
                          {1, 2, 2, D::MediumA},
                          {0, 2, 2, D::MediumA},
                          {0, 1, 3, D::MediumB},
                          {0, 0, 3, D::MediumB},
                          {2, 2, 2, D::Hard},
                          {1, 1, 3, D::Hard},
                          {1, 2, 3, D::Hard},
                          {0, 2, 3, D::Hard},
                          {0, 0, 4, D::VeryHard},
                          {0, 0, 7, D::VeryHard},
                          {0, 1, 4, D::VeryHard},
                          {0, 1, 6, D::VeryHard},
                          {1, 1, 4, D::VeryHard},
                          {1, 1, 5, D::VeryHard},
                          {1, 2, 4, D::VeryHard},
                          {1, 3, 3, D::VeryHard},
                          {2, 2, 3, D::VeryHard},
                          {0, 2, 4, D::VeryHard},
                          {0, 2, 5, D::VeryHard},
                          {0, 3, 3, D::VeryHard},
                          {0, 3, 4, D::VeryHard},
                          // Outside every row.
                          {0, 0, 8, D::Others},
                          {2, 2, 4, D::Others},
                          {3, 3, 3, D::Others},
                          {1, 1, 6, D::Others},
                          // "0010" is four characters long, not "001".
                          {0, 0, 10, D::Others},
                          {0, 1, 10, D::Others},
                          {10, 10, 10, D::Others}};
    for (const Case& c : cases)
        EXPECT_EQ(NextBoxColorChooser::ClassifyTriple(c.a, c.b, c.c), c.expected) << c.a << c.b << c.c;
}

TEST(NextBoxColorStepsTest, ProgressSelectsTheStageByCumulativeLimits) {
    const std::vector<int32_t> widths{20, 30, 30, 20};  // limits 20, 50, 80, 100
    struct Case {
        int32_t initial, remain, progress, stage;
    };
    const Case cases[] = {{100, 100, 0, 0},
                          {100, 80, 20, 0},
                          {100, 79, 21, 1},
                          {100, 50, 50, 1},
                          {100, 49, 51, 2},
                          {100, 20, 80, 2},
                          {100, 19, 81, 3},
                          {100, 0, 100, 3},
                          // floor, not rounding: 2 of 3 tapped is 66 %.
                          {3, 1, 66, 2},
                          {300, 237, 21, 1},
                          // A level without pieces counts as done.
                          {0, 0, 100, 3}};
    for (const Case& c : cases) {
        const int32_t p = NextBoxColorChooser::ProgressPercent(c.initial, c.remain);
        EXPECT_EQ(p, c.progress) << c.initial << " / " << c.remain;
        EXPECT_EQ(NextBoxColorChooser::ThresholdStage(p, widths), c.stage) << p;
    }
    // Widths summing below 100 leave a fifth stage; a short list closes its missing stages.
    EXPECT_EQ(NextBoxColorChooser::ThresholdStage(91, {20, 30, 30, 10}), 4);
    EXPECT_EQ(NextBoxColorChooser::ThresholdStage(30, {20, 30}), 1);
    EXPECT_EQ(NextBoxColorChooser::ThresholdStage(51, {20, 30}), 4);
    EXPECT_EQ(NextBoxColorChooser::ThresholdStage(0, {}), 0);
}

TEST(NextBoxColorStepsTest, StageSlicesOfTheOrderedColours) {
    using S = NextBoxColorChooser::Slice;
    struct Case {
        int32_t stage, n;
        S slice;
    };
    const Case cases[] = {{0, 10, {0, 3}},
                          {0, 2, {0, 2}},
                          {1, 10, {0, 5}},
                          {1, 7, {0, 4}},
                          {1, 4, {0, 2}},
                          // ceil(10 * 0.3) in floats is 3, then ceil(7 * 0.75) = 6.
                          {2, 10, {3, 6}},
                          {2, 21, {7, 11}},
                          {2, 4, {2, 2}},
                          {2, 1, {1, 0}},
                          {3, 10, {0, 8}},
                          {3, 3, {0, 3}},
                          {4, 10, {0, 10}},
                          {4, 0, {0, 0}},
                          {2, 20, {6, 11}}};
    for (const Case& c : cases)
        EXPECT_EQ(NextBoxColorChooser::StageSlice(c.stage, c.n), c.slice) << c.stage << " / " << c.n;
}

// ---------------------------------------------------------------- threshold pacing

// Ten colours with the distinct scores 0 .. 9 (in colour order, so Blue is the easiest).
Lists TenRisingColours() {
    std::vector<std::vector<int32_t>> triples;
    for (int32_t i = 0; i < 10; ++i) triples.push_back({0, i / 2, i - i / 2});
    return ListsOfTriples(triples);
}

TEST(NextBoxColorThresholdTest, CandidatesFollowTheStageOfProgress) {
    const std::vector<int32_t> widths{20, 30, 30, 10};  // limits 20, 50, 80, 90
    struct Case {
        int32_t remain;  // of 100
        int colours;     // how many rising colours exist
        std::set<RuviColor> candidates;
    };
    const Case cases[] = {
        {100, 10, FirstColours(0, 3)},  // stage 0: the three easiest
        {79, 10, FirstColours(0, 5)},   // stage 1: the easier half
        {49, 10, FirstColours(3, 6)},   // stage 2: after the easiest 30 %
        {19, 10, FirstColours(0, 8)},   // stage 3: three quarters
        {5, 10, FirstColours(0, 10)},   // stage 4: all
        {79, 4, FirstColours(0, 3)},    // stage 1 with 4 offers 2: widened to the first 3
        {49, 4, FirstColours(0, 3)},    // stage 2 with 4: skip 2, offer 2: widened
        {49, 2, FirstColours(0, 2)},    // fewer than 3 colours: all of them
    };
    for (const Case& c : cases) {
        Lists lists = TenRisingColours();
        while (static_cast<int>(lists.size()) > c.colours) lists.erase(std::prev(lists.end()));
        NextBoxColorChooser chooser;
        EXPECT_EQ(Answers([&] {
                      return chooser.ChooseThreshold(lists, NoMissing(), false, 100, c.remain, widths);
                  }),
                  c.candidates)
            << "remain " << c.remain << ", colours " << c.colours;
    }
}

TEST(NextBoxColorThresholdTest, EqualScoresAreOrderedAtRandomAndForcedChoiceTakesTheEasiest) {
    // Pink and Blue share the lowest score 2; Lime scores 3.
    const Lists lists{{C::Blue, {0, 1, 1}}, {C::Lime, {1, 1, 1}}, {C::Pink, {0, 0, 2}}};
    NextBoxColorChooser chooser;
    EXPECT_EQ(Answers([&] {
                  return chooser.ChooseThreshold(lists, NoMissing(), true, 100, 100, {20, 30, 30, 20});
              }),
              (std::set<RuviColor>{C::Blue, C::Pink}));
    // Stage 0 with n = 3: all three (the ties do not hide the harder one).
    EXPECT_EQ(Answers([&] {
                  return chooser.ChooseThreshold(lists, NoMissing(), false, 100, 100, {20, 30, 30, 20});
              }),
              (std::set<RuviColor>{C::Blue, C::Lime, C::Pink}));
}

TEST(NextBoxColorThresholdTest, OnlyColoursThatCanFillANewBoxQualify) {
    // Blue: 5 unboxed pieces, 3 empty slots in its open box: 5 < 3 + 3, never a candidate.
    // Lime: 4 pieces, 1 empty slot: a new box takes positions 1..3. None and empty lists never count.
    const Lists lists{
        {C::Blue, {0, 0, 0, 0, 0}}, {C::Lime, {0, 4, 5, 6}}, {C::Pink, {}}, {C::None, {0, 0, 0}}};
    const auto missing = [](RuviColor c) { return c == C::Blue ? 3 : c == C::Lime ? 1 : 0; };
    NextBoxColorChooser chooser;
    EXPECT_EQ(Answers([&] {
                  return chooser.ChooseThreshold(lists, missing, false, 10, 10, {20, 30, 30, 20});
              }),
              (std::set<RuviColor>{C::Lime}));
    EXPECT_EQ(chooser.ChooseThreshold(lists, missing, true, 10, 10, {20, 30, 30, 20}), C::Lime);

    const Lists none{{C::Blue, {0, 0}}};
    EXPECT_EQ(chooser.ChooseThreshold(none, NoMissing(), false, 10, 10, {20, 30, 30, 20}), C::None);
    EXPECT_EQ(chooser.ChooseThreshold(none, NoMissing(), true, 10, 10, {20, 30, 30, 20}), C::None);
}

// ---------------------------------------------------------------- phase pacing

struct PhaseFixture {
    std::vector<std::unique_ptr<PhaseInfo>> owned;
    NextBoxColorChooser::Phases phases;
    PhaseInfo* Add(int32_t id, int32_t count, std::vector<D> classes) {
        owned.push_back(std::make_unique<PhaseInfo>(id, count));
        owned.back()->Difficults = std::move(classes);
        phases[id] = owned.back().get();
        return owned.back().get();
    }
};

TEST(NextBoxColorPhaseTest, MissingSlotsShiftTheTripleAndSoTheClass) {
    // Priorities 0, 1, 1, 2: 011 with no open box of the colour, 112 with one empty slot.
    const Lists lists{{C::Blue, {0, 1, 1, 2}}};
    PhaseFixture f;
    f.Add(0, 30, {D::Hard});
    NextBoxColorChooser chooser;
    chooser.ChoosePhase(lists, NoMissing(), false, f.phases, 10);
    EXPECT_EQ(chooser.ColorsOfClass(D::VeryEasy), std::vector<RuviColor>{C::Blue});
    chooser.ChoosePhase(
        lists, [](RuviColor) { return 1; }, false, f.phases, 10);
    EXPECT_EQ(chooser.ColorsOfClass(D::VeryEasy), std::vector<RuviColor>{});
    EXPECT_EQ(chooser.ColorsOfClass(D::EasyA), std::vector<RuviColor>{C::Blue});
}

TEST(NextBoxColorPhaseTest, CrowdedWaitingAreaEasesTheTargetForGood) {
    const Lists lists{{C::Blue, {0, 0, 4}}, {C::Lime, {2, 2, 2}}, {C::Pink, {0, 1, 3}}};
    PhaseFixture f;
    PhaseInfo* phase = f.Add(0, 30, {D::VeryHard});
    NextBoxColorChooser chooser;

    EXPECT_EQ(chooser.ChoosePhase(lists, NoMissing(), false, f.phases, 4), C::Blue);  // 4 free: no relief
    EXPECT_EQ(phase->Difficults, std::vector<D>{D::VeryHard});
    EXPECT_EQ(chooser.ChoosePhase(lists, NoMissing(), false, f.phases, 3), C::Lime);
    EXPECT_EQ(phase->Difficults, std::vector<D>{D::Hard});
    EXPECT_EQ(chooser.ChoosePhase(lists, NoMissing(), false, f.phases, 3), C::Lime)
        << "Hard needs 2 or fewer";
    EXPECT_EQ(chooser.ChoosePhase(lists, NoMissing(), false, f.phases, 2), C::Pink);
    EXPECT_EQ(phase->Difficults, std::vector<D>{D::MediumB});
    EXPECT_EQ(chooser.ChoosePhase(lists, NoMissing(), false, f.phases, 10), C::Pink) << "the relief lasts";
    EXPECT_EQ(phase->RuviCount, 30 - 5 * 3);
}

TEST(NextBoxColorPhaseTest, BudgetsAreSpentPhaseByPhaseAndClampedAtZero) {
    const Lists lists{{C::Blue, {0, 0, 0}}, {C::Lime, {2, 2, 2}}};
    PhaseFixture f;
    PhaseInfo* first = f.Add(0, 2, {D::Hard});
    PhaseInfo* second = f.Add(1, 3, {D::VeryEasy});
    NextBoxColorChooser chooser;

    EXPECT_EQ(chooser.ChoosePhase(lists, NoMissing(), false, f.phases, 10), C::Lime);
    EXPECT_EQ(first->RuviCount, 0);
    EXPECT_EQ(chooser.ChoosePhase(lists, NoMissing(), false, f.phases, 10), C::Blue);
    EXPECT_EQ(second->RuviCount, 0);
    // Every phase used up: no colour, and nothing changes.
    EXPECT_EQ(chooser.ChoosePhase(lists, NoMissing(), false, f.phases, 10), C::None);
    EXPECT_EQ(first->RuviCount, 0);
    EXPECT_EQ(chooser.ChoosePhase(lists, NoMissing(), false, {}, 10), C::None);
}

TEST(NextBoxColorPhaseTest, ForcedEasyChoiceSpendsNothingAndFallsThroughWithoutEasyColours) {
    PhaseFixture f;
    PhaseInfo* phase = f.Add(0, 9, {D::Hard});
    NextBoxColorChooser chooser;
    // VeryEasy, EasyA and EasyB colours are the candidates; Hard is not.
    const Lists easy{{C::Blue, {0, 0, 0}}, {C::Lime, {1, 1, 1}}, {C::Pink, {0, 1, 2}}, {C::Teal, {2, 2, 2}}};
    EXPECT_EQ(Answers([&] { return chooser.ChoosePhase(easy, NoMissing(), true, f.phases, 10); }),
              (std::set<RuviColor>{C::Blue, C::Lime, C::Pink}));
    EXPECT_EQ(phase->RuviCount, 9);

    const Lists hard{{C::Teal, {2, 2, 2}}, {C::Sky, {1, 2, 2}}};
    EXPECT_EQ(chooser.ChoosePhase(hard, NoMissing(), true, f.phases, 10), C::Teal);
    EXPECT_EQ(phase->RuviCount, 6);
}

TEST(NextBoxColorPhaseTest, WithoutWantedColoursTheNearestEasierThenTheNearestHarderClass) {
    struct Case {
        std::vector<D> wants;
        Lists lists;
        RuviColor expected;
    };
    const Case cases[] = {
        // Target MediumA absent: EasyB is nearer than VeryEasy; VeryHard is not looked at.
        {{D::MediumA}, {{C::Blue, {0, 0, 0}}, {C::Lime, {0, 1, 2}}, {C::Pink, {0, 0, 4}}}, C::Lime},
        // Nothing easier: the lowest harder class, Others last.
        {{D::MediumA}, {{C::Blue, {3, 3, 3}}, {C::Lime, {0, 0, 4}}, {C::Pink, {2, 2, 2}}}, C::Pink},
        {{D::EasyA}, {{C::Blue, {3, 3, 3}}}, C::Blue},
        // The later wanted classes count before any fallback.
        {{D::MediumA, D::VeryHard}, {{C::Blue, {0, 0, 0}}, {C::Pink, {0, 0, 4}}}, C::Pink},
        // No class at all: the easiest class that has colours.
        {{}, {{C::Blue, {2, 2, 2}}, {C::Pink, {0, 1, 3}}}, C::Pink},
        {{D::Hard}, {{C::Blue, {0, 0}}}, C::None},
    };
    for (const Case& c : cases) {
        PhaseFixture f;
        PhaseInfo* phase = f.Add(0, 10, c.wants);
        NextBoxColorChooser chooser;
        EXPECT_EQ(chooser.ChoosePhase(c.lists, NoMissing(), false, f.phases, 10), c.expected)
            << RuviColorName(c.expected);
        EXPECT_EQ(phase->RuviCount, c.expected == C::None ? 10 : 7);
    }
}

TEST(NextBoxColorPhaseTest, WantedClassesAreShuffledFromTheLastIndexDown) {
    // One colour per wanted class, so the answer names the class the shuffle put first.
    const Lists lists{{C::Blue, {0, 0, 0}}, {C::Lime, {1, 1, 1}}, {C::Pink, {0, 1, 2}}, {C::Teal, {2, 2, 2}}};
    const std::map<D, RuviColor> colourOf{
        {D::VeryEasy, C::Blue}, {D::EasyA, C::Lime}, {D::EasyB, C::Pink}, {D::Hard, C::Teal}};
    std::set<RuviColor> seen;
    for (uint32_t seed = 1; seed <= 50; ++seed) {
        std::vector<D> order{D::Hard, D::EasyA, D::VeryEasy, D::EasyB};
        platform::Random::InitState(seed);
        for (int32_t i = static_cast<int32_t>(order.size()) - 1; i >= 1; --i)
            std::swap(order[static_cast<size_t>(i)],
                      order[static_cast<size_t>(platform::Random::Range(0, i + 1))]);

        PhaseFixture f;
        f.Add(0, 30, {D::Hard, D::EasyA, D::VeryEasy, D::EasyB, D::MediumA});  // MediumA has no colour
        NextBoxColorChooser chooser;
        platform::Random::InitState(seed);
        const RuviColor chosen = chooser.ChoosePhase(lists, NoMissing(), false, f.phases, 10);
        EXPECT_EQ(chosen, colourOf.at(order.front())) << "seed " << seed;
        seen.insert(chosen);
    }
    EXPECT_EQ(seen.size(), 4u) << "every wanted class can come first";
}

// ---------------------------------------------------------------- easiest colour (paint brush)

TEST(BoosterRulesTest, EasiestBoxColourSkipsNoneRainbowAndReservedPieces) {
    const std::map<RuviColor, std::vector<int32_t>> lists{{C::Blue, {0, 1, 1, 5}},   // reserved 1: 1+1+5
                                                          {C::Lime, {1, 1, 2}},      // 4
                                                          {C::Pink, {0, 2, 2}},      // 4
                                                          {C::Teal, {0, 0}},         // too short
                                                          {C::None, {0, 0, 0}},      //
                                                          {C::Rainbow, {0, 0, 0}}};  //
    const auto reserved = [](RuviColor c) { return c == C::Blue ? 1 : 0; };
    struct Case {
        int32_t index;
        RuviColor expected;
    };
    for (const Case& c : {Case{0, C::Lime}, Case{1, C::Pink}, Case{7, C::Pink}, Case{-1, C::Lime}}) {
        int32_t askedWith = -1;
        const auto random = [&](int32_t n) {
            askedWith = n;
            return c.index;
        };
        EXPECT_EQ(BoosterRules::ChooseEasiestBoxColor(lists, reserved, random), c.expected) << c.index;
        EXPECT_EQ(askedWith, 2) << "the number of tied colours";
    }
    EXPECT_EQ(BoosterRules::ChooseEasiestBoxColor({{C::Teal, {0, 0}}, {C::Rainbow, {0, 0, 0}}}, reserved,
                                                  [](int32_t) { return 0; }),
              C::None);
}

// ---------------------------------------------------------------- through the level manager

class GameManagerColourTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine = std::make_unique<platform::Engine>();
        manager = platform::GameObject::Create("GameManager")->AddComponent<GameManager>();
        holder = platform::GameObject::Create("Level1")->AddComponent<LevelRuviInfoHolder>();
        manager->levelHolder = holder;
        platform::Random::InitState(99);
    }
    // A surface piece of `color` over inner layers of the given fixed colours.
    void AddStack(RuviColor color, std::vector<RuviColor> inner) {
        gameplay_test::AddFixedStackPiece(*holder, color, std::move(inner));
    }
    void Build() {
        manager->BuildAllPartData();
        manager->initialRuviCount = manager->countRuviRemain =
            static_cast<int32_t>(manager->GetAllPartInfos().size());
        holder->phases = {PhaseInfo(0, 3), PhaseInfo(1, 30)};
        holder->phases[0].Difficults = {D::Hard};
        holder->phases[1].Difficults = {D::VeryEasy};
        manager->dicPhase = holder->GetLevelPhaseDictionary();
    }

    platform::ScopedLogCapture log;
    std::unique_ptr<platform::Engine> engine;
    GameManager* manager = nullptr;
    LevelRuviInfoHolder* holder = nullptr;
};

TEST_F(GameManagerColourTest, PacingPicksTheAlgorithmAndOnlyThePhasePacingSpendsBudgets) {
    // Blue on the surface three times (111: EasyA), Lime buried under Blue (223: VeryHard).
    AddStack(C::Blue, {C::Lime});
    AddStack(C::Blue, {C::Lime, C::Lime});
    AddStack(C::Blue, {});
    Build();
    ASSERT_EQ(manager->runPacing, LevelPacing::Threshold) << "before the first load";

    EXPECT_EQ(manager->ChooseNextBoxColorVer(true), C::Blue);
    EXPECT_EQ(holder->phases[0].RuviCount, 3);

    manager->runPacing = LevelPacing::Phase;
    // Phase 0 wants Hard: nothing easier than Hard but EasyA has Blue.
    EXPECT_EQ(manager->ChooseNextBoxColorVer(false), C::Blue);
    EXPECT_EQ(holder->phases[0].RuviCount, 0) << "the holder's own phase was spent";
    // The paint brush pays the next phase with a budget.
    EXPECT_EQ(manager->ChooseNextBoxColorPaintBrushEasy(), C::Blue);
    EXPECT_EQ(holder->phases[1].RuviCount, 27);
    manager->runPacing = LevelPacing::Threshold;
    EXPECT_EQ(manager->ChooseNextBoxColorPaintBrushEasy(), C::Blue);
    EXPECT_EQ(holder->phases[1].RuviCount, 27);
    // No waiting area in the scene: no revive colour.
    EXPECT_EQ(manager->ChooseNextBoxColorRevive(), C::None);
}

TEST_F(GameManagerColourTest, RepeatedChoicesAllocateNothing) {
    for (int i = 0; i < 40; ++i)
        AddStack(
            static_cast<RuviColor>(i % RuviRealColorCount),
            {static_cast<RuviColor>((i + 1) % RuviRealColorCount), static_cast<RuviColor>((i + 5) % 21)});
    Build();
    for (LevelPacing pacing : {LevelPacing::Threshold, LevelPacing::Phase}) {
        manager->runPacing = pacing;
        for (bool force : {false, true}) manager->ChooseNextBoxColorVer(force);  // lists grow once
        manager->ChooseNextBoxColorPaintBrushEasy();
        // The counter itself must see an allocation, or a zero below would prove nothing.
        gAllocations = 0;
        gCountAllocations = true;
        std::vector<int>* volatile probe = new std::vector<int>(1);
        delete probe;
        gCountAllocations = false;
        ASSERT_GT(gAllocations.load(), 0) << "allocations are not being counted";
        gAllocations = 0;
        gCountAllocations = true;
        for (int i = 0; i < 20; ++i) {
            manager->ChooseNextBoxColorVer(i % 3 == 0);
            manager->ChooseNextBoxColorPaintBrushEasy();
        }
        gCountAllocations = false;
        EXPECT_EQ(gAllocations.load(), 0) << LevelPacingName(pacing);
    }
}

}  // namespace
