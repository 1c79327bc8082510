#pragma once
// What the knit picker did in its last pick, for the developer overlay: the target search's lines
// and candidate marks, the summary of each decision, the line-of-sight samples, the pieces made
// transparent and the pull animation's screen points. The booster writes it on every pick, in
// every build; the calls only append to lists and texts, make no engine object and never throw.
// The drawing component lives with the developer tools and reads this record; the two switches
// say whether the booster manager attaches it (see BoosterManager::ApplyKnitPickerDebug).
//
// Screen points are device pixels, origin bottom-left, y upwards, as the camera projects them.
// Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gameplay/model/RuviColor.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace platform {
class GameObject;
}
class RuviPart;
class RuviPartInfo;

class KnitPickerDebugOverlay {
  public:
    enum class SampleResult { Miss = 0, Clear = 1, Blocked = 2 };

    // One aiming ray.
    struct Sample {
        platform::Vector2 Screen{0, 0};
        SampleResult Result = SampleResult::Miss;
    };
    // A piece the booster made transparent; the piece may be destroyed later.
    struct Occluder {
        platform::Ref<RuviPart> Part;
        std::string Reason;
    };
    // One candidate piece of a selection. The last four fields are the drawing's: it projects
    // the piece and keeps the last place it had, so a mark whose piece has gone stays drawn.
    struct SelectionMark {
        const RuviPartInfo* Info = nullptr;
        bool Chosen = false;
        int32_t Number = 0;
        bool HasRect = false;
        platform::Vector2 Min{0, 0};
        platform::Vector2 Max{0, 0};
        platform::Vector2 Point{0, 0};
        // The piece's colour when it was marked: the tag still names it once the level that
        // owned `Info` is gone (and `Info` may no longer be read).
        RuviColor MarkedColor{};
    };
    // What one selection pass explains. Marks are shared with the record once appended.
    class SelectionRecord {
      public:
        std::vector<std::string> Lines;
        std::vector<std::shared_ptr<SelectionMark>> Marks;
        // The new count of marks: the number the mark carries once the record is appended.
        int32_t AddMark(const RuviPartInfo* info, bool chosen);
    };

    static constexpr platform::Color AnimAnchorColor{0.2f, 0.75f, 1.f, 1.f};
    static constexpr platform::Color AnimSpawnColor{0.75f, 0.45f, 1.f, 1.f};

    // Developer switches (not saved): the sight and animation drawing, and the selection drawing.
    static inline bool EnabledByDevTool = false;
    static inline bool SelectionEnabledByDevTool = false;

    // The current pick.
    static inline std::vector<Sample> Samples;
    static inline std::vector<Occluder> Occluders;
    static inline std::vector<std::string> Selection;
    // The marks of the last selection pass that had any.
    static inline std::vector<std::shared_ptr<SelectionMark>> Marks;

    // Starts a pick: empties the lists, forgets the animation points; no summary is the empty one.
    static void BeginRecord(std::optional<std::string_view> summary);
    // Appends the record's lines; its marks, when it has any, replace the current ones, numbered
    // from 1 in its order.
    static void AppendSelection(const SelectionRecord& record);
    static void AppendSummary(std::string_view line);
    static void RecordSample(platform::Vector2 screen, SampleResult result);
    static void RecordOccluder(RuviPart* part, std::string_view reason);
    static void RecordAnim(platform::Vector2 centerScreen, platform::Vector2 snappedScreen,
                           platform::Vector2 spawnScreen);

    static bool HasAnim() { return hasAnim_; }
    static platform::Vector2 AnimCenter() { return animCenter_; }
    static platform::Vector2 AnimSnapped() { return animSnapped_; }
    static platform::Vector2 AnimSpawn() { return animSpawn_; }
    static const std::string& Summary() { return summary_; }

    // The selection passes' lines, or "(chưa dùng Knit Picker)" before the first pick.
    static std::string BuildSelectionReport();
    // The summary, the line of sight, the transparent pieces and the animation points.
    static std::string BuildReport();

    // The drawing component, plugged in by the developer tools (a release build has none: then
    // the switches change only the record and nothing is drawn). `attach` finds or adds it on the
    // booster manager's object and sets whether it draws the sight layer; `detach` removes it.
    struct Drawing {
        std::function<void(platform::GameObject& host, bool showSight)> attach;
        std::function<void(platform::GameObject& host)> detach;
    };
    static void SetDrawing(Drawing drawing) { drawing_ = std::move(drawing); }
    static const Drawing& drawing() { return drawing_; }

    // Empties the record, turns both switches off and unplugs the drawing.
    static void ResetForTests();

  private:
    static inline bool hasAnim_ = false;
    static inline platform::Vector2 animCenter_{0, 0};
    static inline platform::Vector2 animSnapped_{0, 0};
    static inline platform::Vector2 animSpawn_{0, 0};
    static inline std::string summary_;
    static inline Drawing drawing_;
};
