/*
 * Keeps a static record of one knit picker pick and turns it into report texts. BeginRecord starts
 * the record over; the Append and Record calls then add to it, and the two Build methods read it
 * without changing it. Selection passes are prepared in a separate SelectionRecord and merged by
 * AppendSelection, after which both sides share the mark objects.
 */
#include "level_flow/boosters/KnitPickerDebugOverlay.h"

#include "gameplay/model/RuviPart.h"
#include "gameplay/model/RuviPartInfo.h"
#include "platform/engine/GameObject.h"
#include "platform/text/Format.h"

namespace {

constexpr const char* kNotUsedYet = "(chưa dùng Knit Picker)";

// "(x, y)", each coordinate a whole number.
std::string PointText(platform::Vector2 p) {
    return "(" + platform::Format("{0:F0}", p.x) + ", " + platform::Format("{0:F0}", p.y) + ")";
}

const char* Verdict(KnitPickerDebugOverlay::SampleResult result) {
    switch (result) {
        case KnitPickerDebugOverlay::SampleResult::Clear: return "không bị chắn";
        case KnitPickerDebugOverlay::SampleResult::Blocked: return "bị chắn";
        case KnitPickerDebugOverlay::SampleResult::Miss: break;
    }
    return "tia không trúng ruvi đích";
}

}  // namespace

int32_t KnitPickerDebugOverlay::SelectionRecord::AddMark(const RuviPartInfo* info, bool chosen) {
    auto mark = std::make_shared<SelectionMark>();
    mark->Info = info;
    mark->Chosen = chosen;
    // Copied now, while the piece's info can still be read; a null info leaves the default colour.
    if (info) mark->MarkedColor = info->Color();
    Marks.push_back(std::move(mark));
    return static_cast<int32_t>(Marks.size());
}

void KnitPickerDebugOverlay::BeginRecord(std::optional<std::string_view> summary) {
    Samples.clear();
    Occluders.clear();
    Selection.clear();
    Marks.clear();
    // The three points keep their old values; this flag alone says whether they count.
    hasAnim_ = false;
    summary_.assign(summary ? *summary : std::string_view());
}

void KnitPickerDebugOverlay::AppendSelection(const SelectionRecord& record) {
    Selection.insert(Selection.end(), record.Lines.begin(), record.Lines.end());
    // A pass without marks still adds its lines but leaves the earlier marks in place.
    if (record.Marks.empty()) return;
    Marks.clear();
    int32_t number = 0;
    for (const std::shared_ptr<SelectionMark>& mark : record.Marks) {
        // Counted before the null check, so a mark keeps the number AddMark returned for it: in
        // {a, null, c}, c is number 3 although only two marks are kept.
        ++number;
        if (!mark) continue;  // a hole in a hand-built record: nothing to number or draw
        mark->Number = number;
        Marks.push_back(mark);
    }
}

void KnitPickerDebugOverlay::AppendSummary(std::string_view line) {
    // The line break goes between lines only, so a first line after an empty summary doesn't start
    // with a blank one.
    if (!summary_.empty()) summary_ += '\n';
    summary_ += line;
}

void KnitPickerDebugOverlay::RecordSample(platform::Vector2 screen, SampleResult result) {
    Samples.push_back({screen, result});
}

void KnitPickerDebugOverlay::RecordOccluder(RuviPart* part, std::string_view reason) {
    // The text is copied because a view may not outlive the call, while the record is read later.
    Occluders.push_back({platform::Ref<RuviPart>(part), std::string(reason)});
}

void KnitPickerDebugOverlay::RecordAnim(platform::Vector2 centerScreen, platform::Vector2 snappedScreen,
                                        platform::Vector2 spawnScreen) {
    animCenter_ = centerScreen;
    animSnapped_ = snappedScreen;
    animSpawn_ = spawnScreen;
    hasAnim_ = true;
}

std::string KnitPickerDebugOverlay::BuildSelectionReport() {
    if (Selection.empty()) return kNotUsedYet;
    std::string out;
    for (size_t i = 0; i < Selection.size(); ++i) {
        if (i > 0) out += '\n';
        out += Selection[i];
    }
    return out;
}

std::string KnitPickerDebugOverlay::BuildReport() {
    std::string out = summary_.empty() ? std::string(kNotUsedYet) : summary_;
    out += "\nĐường nhìn: ";
    // The first sample alone decides the verdict, so the order of the RecordSample calls matters.
    out += Samples.empty() ? "-" : Verdict(Samples.front().Result);
    out += "\nRuvi trong suốt: " + std::to_string(Occluders.size());
    int32_t number = 0;
    for (const Occluder& occluder : Occluders) {
        // The reference gives null once the piece is destroyed; its entry is still listed, with
        // its reason, so the count above and the numbering agree.
        const RuviPart* part = occluder.Part.Get();
        out += "\n  " + std::to_string(++number) + ". " +
               (part ? part->gameObject().name() : std::string("(đã hủy)")) + " - " + occluder.Reason;
    }
    if (hasAnim_)
        out += "\nAnim (toạ độ màn hình): tâm bounds " + PointText(animCenter_) + " -> neo anim " +
               PointText(animSnapped_) + " -> tâm anim sau offset " + PointText(animSpawn_);
    return out;
}

void KnitPickerDebugOverlay::ResetForTests() {
    BeginRecord(std::nullopt);
    EnabledByDevTool = false;
    SelectionEnabledByDevTool = false;
    drawing_ = Drawing{};
}
