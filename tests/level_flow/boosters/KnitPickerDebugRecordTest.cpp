// The knit picker's debug record: what a pick's calls leave in it, and the two report texts the
// overlay and the booster page show.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gameplay/model/RuviPart.h"
#include "gameplay/model/RuviPartInfo.h"
#include "level_flow/boosters/KnitPickerDebugOverlay.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

using Overlay = KnitPickerDebugOverlay;
using platform::Vector2;

namespace {

// The record is static state shared by the whole process, so it is reset on both sides of a test.
// TearDown runs before the engine member is destroyed, so recorded parts are let go while their
// objects' engine still exists.
class KnitPickerDebugRecordTest : public ::testing::Test {
  protected:
    void SetUp() override { Overlay::ResetForTests(); }
    void TearDown() override { Overlay::ResetForTests(); }

    platform::Engine engine;
};

// Stands in for the summary when none was given and also when it is the empty string, as the last
// loop of this file checks.
constexpr const char* kNotUsed = "(chưa dùng Knit Picker)";

TEST_F(KnitPickerDebugRecordTest, BeforeTheFirstPickBothReportsSayTheBoosterWasNotUsed) {
    EXPECT_EQ(Overlay::BuildSelectionReport(), kNotUsed);
    // The dash means that no sample was recorded. The anim line is left out entirely until
    // RecordAnim has been called.
    EXPECT_EQ(Overlay::BuildReport(), std::string(kNotUsed) + "\nĐường nhìn: -\nRuvi trong suốt: 0");
}

TEST_F(KnitPickerDebugRecordTest, SelectionsAppendLinesAndOnlyARecordWithMarksReplacesThem) {
    // Marks point at these local pieces without owning them. The later BeginRecord empties the
    // marks before the pieces go out of scope.
    RuviPartInfo red(RuviColor::Crimson, 0, nullptr);
    RuviPartInfo blue(RuviColor::Blue, 0, nullptr);
    RuviPartInfo green(RuviColor::Green, 0, nullptr);

    Overlay::SelectionRecord first;
    // The number returned is the mark's place in its own record, starting at 1, and matches the
    // [1] and [2] in the lines.
    EXPECT_EQ(first.AddMark(&red, true), 1);
    EXPECT_EQ(first.AddMark(&blue, false), 2);
    first.Lines = {"[1] Crimson: picked", "[2] Blue: nearest"};
    // Must come before AppendSelection, because starting a record clears the marks and lines
    // already there.
    Overlay::BeginRecord("target Crimson");
    Overlay::AppendSelection(first);
    ASSERT_EQ(Overlay::Marks.size(), 2u);
    EXPECT_EQ(Overlay::Marks[0].get(), first.Marks[0].get()) << "the marks are shared, so the drawing's places stick";
    EXPECT_EQ(Overlay::Marks[0]->Number, 1);
    EXPECT_EQ(Overlay::Marks[1]->Number, 2);
    EXPECT_TRUE(Overlay::Marks[0]->Chosen);
    EXPECT_FALSE(Overlay::Marks[1]->Chosen);

    // A second pass after the delay without marks adds its lines and keeps the marks.
    Overlay::SelectionRecord noMarks;
    noMarks.Lines = {"no box can take a piece"};
    Overlay::AppendSelection(noMarks);
    // Lines are joined with a newline between them and none at the end.
    EXPECT_EQ(Overlay::BuildSelectionReport(), "[1] Crimson: picked\n[2] Blue: nearest\nno box can take a piece");
    ASSERT_EQ(Overlay::Marks.size(), 2u);
    EXPECT_EQ(Overlay::Marks[1]->Info, &blue);

    // One with a mark replaces them, numbered from 1 again.
    Overlay::SelectionRecord second;
    second.AddMark(&green, true);
    Overlay::AppendSelection(second);
    ASSERT_EQ(Overlay::Marks.size(), 1u);
    EXPECT_EQ(Overlay::Marks[0]->Info, &green);
    EXPECT_EQ(Overlay::Marks[0]->Number, 1);

    Overlay::AppendSummary("view: angle 12.00");
    EXPECT_EQ(Overlay::Summary(), "target Crimson\nview: angle 12.00");

    // The next pick starts empty; no summary is the empty one, and a first line is the summary.
    Overlay::RecordSample({1, 2}, Overlay::SampleResult::Clear);
    Overlay::RecordAnim({0, 0}, {1, 1}, {2, 2});
    // Samples, anim points, marks and lines are all filled at this point, so the checks below
    // prove that each was cleared.
    Overlay::BeginRecord(std::nullopt);
    EXPECT_TRUE(Overlay::Marks.empty());
    EXPECT_TRUE(Overlay::Selection.empty());
    EXPECT_TRUE(Overlay::Samples.empty());
    EXPECT_FALSE(Overlay::HasAnim());
    EXPECT_EQ(Overlay::Summary(), "");
    // Appending to an empty summary adds no leading newline, unlike the append after "target
    // Crimson" above.
    Overlay::AppendSummary("there was no target at the tap");
    EXPECT_EQ(Overlay::Summary(), "there was no target at the tap");
}

TEST_F(KnitPickerDebugRecordTest, TheReportNamesTheFirstVerdictTheOccludersAndTheRoundedAnimPoints) {
    // Real objects are needed here because the report prints their names.
    auto* outer = platform::GameObject::Create("Part Crimson L1")->AddComponent<RuviPart>();
    auto* hit = platform::GameObject::Create("Part Blue L3")->AddComponent<RuviPart>();
    Overlay::BeginRecord("target Crimson p=2 L2");
    Overlay::RecordOccluder(outer, "outer layer of the same coil");
    Overlay::RecordOccluder(hit, "in front on the aiming ray");
    Overlay::RecordSample({500, 400}, Overlay::SampleResult::Blocked);
    Overlay::RecordSample({510, 400}, Overlay::SampleResult::Clear);
    // Points are rounded to the nearest whole number, not cut off: 20.6 becomes 21 and -3.7
    // becomes -4, while 99.49 stays at 99.
    Overlay::RecordAnim({10.4f, 20.6f}, {-3.7f, 99.49f}, {640, 1000.2f});
    // A piece may be destroyed while the record still lists it. Its entry keeps its number and
    // reason and still counts towards the 2, but a placeholder replaces the name.
    platform::Object::DestroyImmediate(&hit->gameObject());

    // The samples were Blocked and then Clear, and the view line shows the first; a later clear
    // sample does not overwrite it.
    EXPECT_EQ(Overlay::BuildReport(),
              "target Crimson p=2 L2\n"
              "Đường nhìn: bị chắn\n"
              "Ruvi trong suốt: 2\n"
              "  1. Part Crimson L1 - outer layer of the same coil\n"
              "  2. (đã hủy) - in front on the aiming ray\n"
              "Anim (toạ độ màn hình): tâm bounds (10, 21) -> neo anim (-4, 99) -> tâm anim sau offset (640, 1000)");

    struct Case {
        Overlay::SampleResult first;
        const char* line;
    };
    const Case cases[] = {
        {Overlay::SampleResult::Clear, "Đường nhìn: không bị chắn"},
        {Overlay::SampleResult::Blocked, "Đường nhìn: bị chắn"},
        {Overlay::SampleResult::Miss, "Đường nhìn: tia không trúng ruvi đích"},
    };
    for (const Case& c : cases) {
        // Needed in each round: since the first sample decides the line, the Clear of the first
        // case would otherwise show for all three. It also drops the two occluders and the anim
        // points from above, hence the 0 and the missing anim line.
        Overlay::BeginRecord("");
        Overlay::RecordSample({0, 0}, c.first);
        EXPECT_EQ(Overlay::BuildReport(), std::string(kNotUsed) + "\n" + c.line + "\nRuvi trong suốt: 0") << c.line;
    }
}

}  // namespace
