#include "level_flow/boosters/KnitPickerDebugOverlay.h"

#include <cstdio>

#include "gameplay/model/RuviPart.h"

int32_t KnitPickerDebugOverlay::SelectionRecord::AddMark(const RuviPartInfo* piece, bool chosen) {
    const auto number = static_cast<int32_t>(Marks.size()) + 1;
    Marks.push_back({piece, chosen, number});
    return number;
}

void KnitPickerDebugOverlay::BeginRecord(const std::string& summary) {
    record_ = Record{};
    record_.summary.push_back(summary);
}

void KnitPickerDebugOverlay::AppendSelection(const SelectionRecord& selection) {
    record_.lines.insert(record_.lines.end(), selection.Lines.begin(), selection.Lines.end());
    record_.marks.insert(record_.marks.end(), selection.Marks.begin(), selection.Marks.end());
}

void KnitPickerDebugOverlay::AppendSummary(const std::string& text) {
    record_.summary.push_back(text);
}

void KnitPickerDebugOverlay::RecordAnim(const std::string& label, platform::Vector2 screen) {
    record_.anim.push_back({label, screen});
}

void KnitPickerDebugOverlay::RecordOccluder(RuviPart* part, const std::string& text) {
    record_.occluders.push_back({platform::Ref<RuviPart>(part), text});
}

void KnitPickerDebugOverlay::RecordSample(platform::Vector3 world, bool visible) {
    record_.samples.push_back({world, visible});
}

std::vector<std::string> KnitPickerDebugOverlay::SightText() const {
    std::vector<std::string> out = record_.summary;
    out.insert(out.end(), record_.lines.begin(), record_.lines.end());
    for (const auto& occluder : record_.occluders)
        out.push_back("occluder " + (occluder.part ? occluder.part->gameObject().name() : std::string("(gone)")) +
                      ": " + occluder.text);
    if (!ShowSight) return out;
    for (const auto& point : record_.anim) {
        char text[96];
        std::snprintf(text, sizeof text, "%s (%.1f, %.1f)", point.label.c_str(), point.screen.x, point.screen.y);
        out.push_back(text);
    }
    return out;
}

namespace {

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) {
        if (!out.empty()) out += '\n';
        out += line;
    }
    return out;
}

}  // namespace

std::string KnitPickerDebugOverlay::BuildSelectionReport() {
    return record_.lines.empty() ? std::string("(chưa dùng Knit Picker)") : JoinLines(record_.lines);
}

std::string KnitPickerDebugOverlay::BuildReport() { return JoinLines(record_.summary); }
