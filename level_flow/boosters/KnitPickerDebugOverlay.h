#pragma once
// The developer overlay of the knit picker: one static record of the last knit-picker run (its
// summary, the target search's report, the aim and the occluders), and the component that shows
// it over the level. The developer panel switches it with the two static flags; both are off in a
// normal game, and then the booster manager removes the component and writes no report.
//
// Headless stand-in: the platform has no debug drawing yet, so the component does not draw; it
// composes the text its panel would show (`SightText`) and leaves the sight marks as data.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

class RuviPart;
class RuviPartInfo;

class KnitPickerDebugOverlay : public platform::Behaviour {
  public:
    // Set by the developer panel: the whole overlay, or only the selection report.
    static inline bool EnabledByDevTool = false;
    static inline bool SelectionEnabledByDevTool = false;

    // Whether the component shows the aim sight and the marks (off: only the report text).
    bool ShowSight = true;

    // A piece the report names, numbered from 1 in the order it was added.
    struct Mark {
        const RuviPartInfo* piece = nullptr;
        bool chosen = false;
        int32_t number = 0;
    };

    // What one target search reports: its lines and the pieces it marked.
    class SelectionRecord {
      public:
        std::vector<std::string> Lines;
        std::vector<Mark> Marks;
        // The number of the new mark.
        int32_t AddMark(const RuviPartInfo* piece, bool chosen);
    };

    // A screen point of the run (centre, aim, animation spawn), for the sight.
    struct ScreenPoint {
        std::string label;
        platform::Vector2 screen{0, 0};
    };
    struct Occluder {
        platform::Ref<RuviPart> part;
        std::string text;
    };
    struct Sample {
        platform::Vector3 world{0, 0, 0};
        bool visible = false;
    };

    // The last run, as the overlay shows it.
    struct Record {
        std::vector<std::string> summary;
        std::vector<std::string> lines;
        std::vector<Mark> marks;
        std::vector<ScreenPoint> anim;
        std::vector<Occluder> occluders;
        std::vector<Sample> samples;
    };

    // Clears the record and starts it with the summary line.
    static void BeginRecord(const std::string& summary);
    // Adds the lines and marks of a target search (marks keep their numbers).
    static void AppendSelection(const SelectionRecord& record);
    static void AppendSummary(const std::string& text);
    static void RecordAnim(const std::string& label, platform::Vector2 screen);
    static void RecordOccluder(RuviPart* part, const std::string& text);
    static void RecordSample(platform::Vector3 world, bool visible);
    static const Record& Last() { return record_; }
    // Empties the record (a test, or a level that wants a clean overlay).
    static void Clear() { record_ = Record{}; }

    // The text the overlay's panel shows: the summary, then the report lines, then one line per
    // occluder; with the sight shown also the screen points of the run.
    std::vector<std::string> SightText() const;

    // The report texts the booster debug page shows as well: the selection passes' lines of the
    // current pick ("(chưa dùng Knit Picker)" before the first), and the line-of-sight, occluder
    // and animation report. Plain reads of the record, in every build.
    static std::string BuildSelectionReport();
    static std::string BuildReport();

  private:
    static inline Record record_;
};
