/*
 * Builds and repaints a page of booster debugging tools from a list of section descriptions. The
 * constructor hands Build and Repaint to the panel kit, and the Unity-style callbacks only forward
 * to the kit. Build turns the descriptions into buttons and stores references to them beside the
 * functions they serve. A click changes the selection, a flag or the feedback text and then asks
 * for a refresh; Repaint derives colours, captions, visibility and the report from that state, so
 * click handlers never touch the widgets themselves.
 */
#include "devtools/BoosterDebugDevPanel.h"

#include <cstddef>

#include "gameplay/boosters/BoosterItem.h"
#include "level_flow/boosters/BoosterManager.h"
#include "level_flow/boosters/KnitPickerDebugOverlay.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "remote_config/Configs.h"

using platform::Vector2;

namespace {

// The rows lie 95 apart and their buttons are 80 high, which leaves 15 between rows.
constexpr float kSectionRowY = 870;
constexpr float kToggleRowY = 775;
constexpr float kActionRowY = 680;
constexpr float kRowButtonHeight = 80;
constexpr float kRowCaptionFont = 26;
constexpr Vector2 kReportCardSize{880, 200};
constexpr Vector2 kReportTextSize{856, 180};
constexpr float kReportFont = 22;
// Margin above and below the report text: the starting card is 180 + 2 * 10 = 200 high, and
// Repaint keeps the same margin when it resizes the card.
constexpr float kReportInset = 10;

// Does nothing when the reference yields no image, so a repaint can go on without that button.
void Show(const platform::Ref<platform::Image>& image, bool shown) {
    if (platform::Image* target = image.Get()) target->gameObject().SetActive(shown);
}

void Paint(const platform::Ref<platform::Image>& image, platform::Color color) {
    if (platform::Image* target = image.Get()) target->SetColor(color);
}

}  // namespace

// Both callbacks must be in place before Awake asks the kit to build the page.
BoosterDebugDevPanel::BoosterDebugDevPanel() : kit_(*this, DevPanelKind::BoosterDebug, Title) {
    kit_.SetBuilder([this] { Build(); });
    kit_.SetRefresher([this] { Repaint(); });
}

void BoosterDebugDevPanel::Awake() {
    kit_.BuildUI();
}

void BoosterDebugDevPanel::OnEnable() {
    kit_.OnShow();
}

void BoosterDebugDevPanel::OnDisable() {
    kit_.OnHide();
}

// ---------------------------------------------------------------- sections

std::vector<BoosterDebugDevPanel::Section> BoosterDebugDevPanel::CreateSections() {
    Section knitPicker;
    knitPicker.Name = "Knit Picker";
    knitPicker.Toggles.push_back({"Chọn box/ruvi",
                                  [] { return KnitPickerDebugOverlay::SelectionEnabledByDevTool; },
                                  [](bool on) {
                                      // The flag is written before the overlay is applied, because
                                      // the booster manager works from the flags.
                                      KnitPickerDebugOverlay::SelectionEnabledByDevTool = on;
                                      ApplyKnitPickerOverlay();
                                  },
                                  {},
                                  {}});
    knitPicker.Toggles.push_back({"Xoay/che/anim",
                                  [] { return KnitPickerDebugOverlay::EnabledByDevTool; },
                                  [](bool on) {
                                      KnitPickerDebugOverlay::EnabledByDevTool = on;
                                      ApplyKnitPickerOverlay();
                                  },
                                  {},
                                  {}});
    knitPicker.Actions.push_back({"Unlock Knit Picker (bỏ qua tut)", [] { return UnlockKnitPicker(); }, {}});
    // Called on every repaint while this section is selected, so the text follows the knit
    // picker's current state.
    knitPicker.BuildReport = [] {
        return KnitPickerDebugOverlay::BuildSelectionReport() + "\n\n<b>Xoay / che / anim</b>\n" +
               KnitPickerDebugOverlay::BuildReport() + KnitPickerLegend;
    };
    std::vector<Section> sections;
    sections.push_back(std::move(knitPicker));
    return sections;
}

void BoosterDebugDevPanel::ApplyKnitPickerOverlay() {
    if (BoosterManager* boosters = BoosterManager::Instance()) boosters->ApplyKnitPickerDebug();
}

std::string BoosterDebugDevPanel::UnlockKnitPicker() {
    // The booster type's numeric value is the index into the unlock list, so the enum and the list
    // must keep the same order.
    const int32_t unlockLevel = Configs::LIST_BOOSTER_UNLOCK[static_cast<size_t>(BoosterType::KnitPicker)];
    GameData* record = GameData::Instance();
    if (!record) {
        platform::Debug::LogError("[BoosterDebugDevPanel] no player record: the knit picker cannot be unlocked");
        return "!No player record: Knit Picker not unlocked";
    }
    const bool shownBefore = record->IsBoosterTutShown(BoosterType::KnitPicker);
    // The mark comes before the buttons' Setup below, so that they are evaluated with the tutorial
    // already shown. It is set even when the player's level is too low.
    if (!shownBefore) record->MarkBoosterTutShown(BoosterType::KnitPicker);

    // Inactive items are searched too, so a hidden button is also brought up to date.
    for (BoosterItem* item : platform::FindObjectsOfType<BoosterItem>(true))
        if (item->GetBoosterType() == BoosterType::KnitPicker) item->Setup();

    const int32_t level = record->Level();
    // The level decides the answer, not the mark: with unlock level 10, a player at 12 gets the
    // plain text and one at 7 gets the "!" warning that the button stays locked.
    if (level >= unlockLevel) return shownBefore ? "Knit Picker đã mở khóa từ trước" : "Đã mở khóa Knit Picker (bỏ qua tut)";
    return "!Đã đánh dấu xong tut, nhưng level " + std::to_string(level) + " < level unlock " +
           std::to_string(unlockLevel) + " nên nút vẫn khóa";
}

// ---------------------------------------------------------------- geometry

float BoosterDebugDevPanel::RowItemWidth(int count) {
    // Avoids dividing by zero for an empty row.
    if (count < 1) return RowWidth;
    // One item takes all 860; two take (860 - 10) / 2 = 425 each.
    return (RowWidth - RowGap * static_cast<float>(count - 1)) / static_cast<float>(count);
}

float BoosterDebugDevPanel::RowItemX(int index, int count) {
    // Gives the item's centre, with zero in the middle of the row. For two items the width is 425,
    // so the first lies at 212.5 - 430 = -217.5 and the second 435 further on, at 217.5.
    const float width = RowItemWidth(count);
    return width / 2 - RowWidth / 2 + (width + RowGap) * static_cast<float>(index);
}

float BoosterDebugDevPanel::ReportCardTop(const std::vector<Section>& sections) {
    // One section with actions lowers the card for all of them, so it keeps its place when the
    // selection changes.
    for (const Section& section : sections)
        if (!section.Actions.empty()) return ReportTopWithActions;
    return ReportTopWithoutActions;
}

// ---------------------------------------------------------------- clicks

void BoosterDebugDevPanel::OnClickSection(int index) {
    // A bad index is logged and the previous selection stays.
    if (index < 0 || index >= static_cast<int>(_sections.size())) {
        platform::Debug::LogError("[BoosterDebugDevPanel] no section " + std::to_string(index));
        return;
    }
    _selected = index;
    RefreshStatus();
}

void BoosterDebugDevPanel::OnClickToggle(OverlayToggle& toggle) {
    // The state is read at the moment of the click, so a flag changed elsewhere is still inverted
    // correctly. A toggle lacking either function is only repainted.
    if (toggle.IsOn && toggle.Set) toggle.Set(!toggle.IsOn());
    RefreshStatus();
}

void BoosterDebugDevPanel::OnClickAction(SectionAction& action) {
    // Stored before the refresh because Repaint prints it. It stays above the report, even across
    // section changes, until another action replaces it; an action without Run clears it.
    _feedback = action.Run ? action.Run() : std::string();
    RefreshStatus();
}

// ---------------------------------------------------------------- the page

void BoosterDebugDevPanel::Build() {
    _sections = CreateSections();
    const DevPanelPalette& colours = kit_.palette();
    const int sectionCount = static_cast<int>(_sections.size());
    for (int i = 0; i < sectionCount; ++i) {
        Section& section = _sections[static_cast<size_t>(i)];
        const auto parts = kit_.CreateButton("BtnSection" + std::to_string(i), section.Name,
                                             {RowItemX(i, sectionCount), kSectionRowY},
                                             {RowItemWidth(sectionCount), kRowButtonHeight},
                                             [this, i] { OnClickSection(i); }, *colours.neutralButton);
        // Added in section order, since Repaint matches button i to section i.
        _sectionButtons.emplace_back(parts.image);

        // The handlers hold indices: the sections' vectors stay put once built, but an index
        // never dangles.
        const int toggleCount = static_cast<int>(section.Toggles.size());
        // Every section's toggles share one row position, and so do the actions; Repaint shows
        // only those of the selected section. Toggle captions start empty because Repaint writes
        // them with the ON or OFF state.
        for (int j = 0; j < toggleCount; ++j) {
            const auto toggle = kit_.CreateButton(
                "BtnOverlay" + std::to_string(i) + "_" + std::to_string(j), "",
                {RowItemX(j, toggleCount), kToggleRowY}, {RowItemWidth(toggleCount), kRowButtonHeight},
                [this, i, j] { OnClickToggle(_sections[static_cast<size_t>(i)].Toggles[static_cast<size_t>(j)]); },
                *colours.offButton);
            toggle.caption->SetFontSize(kRowCaptionFont);
            section.Toggles[static_cast<size_t>(j)].Button = toggle.image;
            section.Toggles[static_cast<size_t>(j)].Text = toggle.caption;
        }
        const int actionCount = static_cast<int>(section.Actions.size());
        for (int k = 0; k < actionCount; ++k) {
            SectionAction& action = section.Actions[static_cast<size_t>(k)];
            const auto button = kit_.CreateButton(
                "BtnAction" + std::to_string(i) + "_" + std::to_string(k), action.Label,
                {RowItemX(k, actionCount), kActionRowY}, {RowItemWidth(actionCount), kRowButtonHeight},
                [this, i, k] { OnClickAction(_sections[static_cast<size_t>(i)].Actions[static_cast<size_t>(k)]); },
                *colours.neutralButton);
            button.caption->SetFontSize(kRowCaptionFont);
            action.Button = button.image;
        }
    }

    // The card grows downwards from its top edge.
    platform::Image* card = kit_.CreateImage("ReportCard", {0, ReportCardTop(_sections)}, kReportCardSize,
                                             *colours.cardColor);
    platform::RectTransform* cardRect = card->rectTransform();
    // The pivot moves to the top edge, so the position is set again to place that edge, and later
    // height changes extend only the bottom.
    cardRect->SetPivot({0.5f, 1});
    cardRect->SetAnchoredPosition({0, ReportCardTop(_sections)});
    _reportCard = card;

    platform::Text* report = kit_.CreateText("Report", "", {0, 0}, kReportTextSize, kReportFont);
    report->SetOverflowMode(platform::TextOverflowMode::Overflow);
    platform::RectTransform* reportRect = report->rectTransform();
    // The text becomes a child of the card and hangs from its top centre, so the two stay aligned
    // as both grow.
    reportRect->SetParent(cardRect, false);
    reportRect->SetAnchors({0.5f, 1}, {0.5f, 1});
    reportRect->SetPivot({0.5f, 1});
    reportRect->SetSizeDelta(kReportTextSize);
    reportRect->SetAnchoredPosition({0, -kReportInset});
    _reportText = report;
}

void BoosterDebugDevPanel::Repaint() {
    const DevPanelPalette& colours = kit_.palette();
    for (size_t i = 0; i < _sectionButtons.size(); ++i)
        Paint(_sectionButtons[i], static_cast<int>(i) == _selected ? *colours.selectedButton : *colours.neutralButton);

    for (size_t i = 0; i < _sections.size(); ++i) {
        const bool shown = static_cast<int>(i) == _selected;
        for (OverlayToggle& toggle : _sections[i].Toggles) {
            Show(toggle.Button, shown);
            // Hidden toggles are updated as well; one without IsOn counts as off.
            const bool on = toggle.IsOn && toggle.IsOn();
            Paint(toggle.Button, on ? *colours.onButton : *colours.offButton);
            if (platform::Text* caption = toggle.Text.Get())
                caption->SetText("Overlay " + toggle.Label + ": " + (on ? "ON" : "OFF"));
        }
        for (SectionAction& action : _sections[i].Actions) Show(action.Button, shown);
    }

    std::string prefix;
    // The check for empty text must come first, as front() needs a character. A leading "!"
    // selects red and is cut off: "!No player record" is shown without the mark, while other
    // feedback is cyan and printed whole.
    if (!_feedback.empty()) {
        if (_feedback.front() == '!') {
            prefix = "<color=" + std::string(DevPanelKit::Red) + ">" + _feedback.substr(1) + "</color>\n\n";
        } else {
            prefix = "<color=" + std::string(DevPanelKit::Cyan) + ">" + _feedback + "</color>\n\n";
        }
    }
    platform::Text* report = _reportText.Get();
    // Without the report text there is nothing left to fill or measure.
    if (!report) return;
    std::string body;
    if (_selected >= 0 && _selected < static_cast<int>(_sections.size())) {
        const Section& section = _sections[static_cast<size_t>(_selected)];
        if (section.BuildReport) body = section.BuildReport();
    }
    report->SetText(prefix + body);

    platform::RectTransform* reportRect = report->rectTransform();
    // Measured after SetText, so the height belongs to the new text at its fixed width. A text 300
    // high makes the card 300 + 2 * 10 = 320, and a shorter report shrinks it again.
    const float width = reportRect->sizeDelta().x;
    const float height = report->GetPreferredHeight(width);
    reportRect->SetSizeDelta({width, height});
    if (platform::Image* card = _reportCard.Get()) {
        platform::RectTransform* cardRect = card->rectTransform();
        cardRect->SetSizeDelta({cardRect->sizeDelta().x, height + 2 * kReportInset});
    }
}
