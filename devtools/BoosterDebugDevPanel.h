#pragma once
// Developer page for looking inside the boosters while a level is played. It is made of sections,
// each with a row of overlay toggles, a row of one-shot actions and a report; a row of section
// buttons at the top picks the one shown. One section exists, "Knit Picker": two toggles switch
// the two layers of the knit picker's debug overlay, one action opens the knit-picker button
// without its tutorial, and the report shows what the knit picker last decided.
//
// A code-built page of the overlay (the panel kit's form), refreshed every 0.3 s of real time while
// shown. The toggles mirror flags owned by the overlay record: their colour and "ON" follow the
// flag whoever set it. The flags live for the run and are not saved.
#include <functional>
#include <string>
#include <vector>

#include "devtools/kit/DevPanelKit.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

class BoosterDebugDevPanel : public platform::Behaviour {
  public:
    static constexpr const char* Title = "Booster Debug";
    static constexpr float RowWidth = 860;
    static constexpr float RowGap = 10;
    // The report card's top edge: under the action row, or in its place when no section has one.
    static constexpr float ReportTopWithActions = 625;
    static constexpr float ReportTopWithoutActions = 720;
    // Appended to the knit-picker report: what the overlay's marks mean.
    static constexpr const char* KnitPickerLegend =
        "\n\n<size=80%><color=#8294AE>Overlay chọn: khung [số] xanh lá = ruvi được chọn, vàng = ruvi p nhỏ nhất "
        "của box khác. Overlay xoay/che: chấm xanh/đỏ/xám = đường nhìn tới ruvi đích không chắn/bị chắn/trượt; "
        "khung hồng + số = ruvi bị chuyển trong suốt; chữ thập cam = tâm bounds, chữ thập xanh dương = neo anim "
        "trên ruvi, chữ thập tím = tâm anim sau spawnOffset</color></size>";

    // An on/off switch over a flag owned elsewhere.
    struct OverlayToggle {
        std::string Label;
        std::function<bool()> IsOn;
        // Writes the flag and applies it.
        std::function<void(bool)> Set;
        platform::Ref<platform::Image> Button;
        platform::Ref<platform::Text> Text;
    };
    // A one-shot command; its text is the feedback, a leading "!" marking a warning.
    struct SectionAction {
        std::string Label;
        std::function<std::string()> Run;
        platform::Ref<platform::Image> Button;
    };
    struct Section {
        std::string Name;
        std::vector<OverlayToggle> Toggles;
        std::vector<SectionAction> Actions;
        std::function<std::string()> BuildReport;
    };

    BoosterDebugDevPanel();

    void BuildUI() { kit_.BuildUI(); }
    // Repaints the section, toggle and action buttons and the report (nothing before the build).
    void RefreshStatus() { kit_.RefreshStatus(); }
    void BringToolNavigationToFront() { kit_.BringToolNavigationToFront(); }

    void OnClickSection(int index);
    // Sets the toggle's flag to the opposite of what it reads now.
    void OnClickToggle(OverlayToggle& toggle);
    void OnClickAction(SectionAction& action);

    // The sections this build defines.
    static std::vector<Section> CreateSections();
    // In a level, has the booster manager add, switch or remove the overlay component at once;
    // outside one nothing (the manager applies the flags when the next level starts).
    static void ApplyKnitPickerOverlay();
    // Marks the knit-picker tutorial shown, re-evaluates the knit-picker buttons and answers the
    // feedback (a warning when the player's level is still below the unlock level).
    static std::string UnlockKnitPicker();
    // Row geometry over RowWidth with gaps of RowGap.
    static float RowItemWidth(int count);
    static float RowItemX(int index, int count);
    static float ReportCardTop(const std::vector<Section>& sections);

    const std::vector<Section>& sections() const { return _sections; }
    int selected() const { return _selected; }
    const std::string& feedback() const { return _feedback; }
    DevPanelKit& kit() { return kit_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Build();
    void Repaint();

    std::vector<Section> _sections;
    std::vector<platform::Ref<platform::Image>> _sectionButtons;
    int _selected = 0;
    std::string _feedback;
    platform::Ref<platform::Image> _reportCard;
    platform::Ref<platform::Text> _reportText;
    DevPanelKit kit_;
};
