/*
 * Builds a page of four booster buttons, a status card and a feedback line through the panel kit,
 * and turns each press into a direct booster call. The constructor gives the kit one callback that
 * creates the controls and one that rewrites the status, and the engine's wake, enable and disable
 * calls are passed on to it. A press goes through the shared gate, then the booster's own check,
 * then the use call, and ends on the feedback line. The status is read afresh from the live
 * managers at each refresh, so the page keeps no copy of level state.
 */
#include "devtools/BoosterDevPanel.h"

#include "gameplay/level/GameManager.h"
#include "gameplay/model/RuviColor.h"
#include "gameplay/play_area/Box.h"
#include "gameplay/play_area/BoxManager.h"
#include "level_flow/boosters/BoosterManager.h"
#include "level_flow/boosters/BoosterRemoteConfig.h"
#include "level_flow/boosters/BoosterTextTerms.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using platform::Vector2;

namespace {

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

}  // namespace

// kit_ is declared after the two label references, so they already exist when the kit is
// constructed and are destroyed after it.
BoosterDevPanel::BoosterDevPanel() : kit_(*this, DevPanelKind::Booster, Title) {
    kit_.SetBuilder([this] { Build(); });
    kit_.SetRefresher([this] {
        // The label is tested first, so without one the report is not even put together.
        if (platform::Text* status = _statusText.Get()) status->SetText(BuildStatusText());
    });
}

void BoosterDevPanel::Awake() {
    kit_.BuildUI();
}

void BoosterDevPanel::OnEnable() {
    kit_.OnShow();
}

void BoosterDevPanel::OnDisable() {
    kit_.OnHide();
}

void BoosterDevPanel::Build() {
    const DevPanelPalette& colours = kit_.palette();
    // Columns lie 430 apart for buttons 410 wide, which leaves a gap of 20; rows lie 95 apart for
    // a height of 80, which leaves 15.
    const Vector2 size{410, 80};
    kit_.CreateButton("BtnKnitPicker", "Knit Picker", {-215, 870}, size, [this] { OnClickKnitPicker(); },
                      *colours.primaryButton);
    kit_.CreateButton("BtnScissorsNew", "Scissors New", {215, 870}, size, [this] { OnClickScissorsNew(); },
                      *colours.primaryButton);
    kit_.CreateButton("BtnPaintBrush", "Paint Brush", {-215, 775}, size, [this] { OnClickPaintBrush(); },
                      *colours.accentButton);
    kit_.CreateButton("BtnOldScissors", "Scissors (cũ)", {215, 775}, size, [this] { OnClickOldScissors(); },
                      *colours.neutralButton);

    platform::Image* card = kit_.CreateImage("StatusCard", {0, 600}, {880, 230}, *colours.cardColor);
    // The text is a child of the card and a little smaller than it (850 by 215 in 880 by 230), so
    // a long report keeps a margin.
    platform::Text* status = kit_.CreateText("Status", "", {0, 0}, {850, 215}, 24, &card->transform());
    _statusText = status;

    platform::Text* feedback = kit_.CreateText("Feedback", "", {0, 455}, {860, 50}, 26);
    feedback->SetAlignment(platform::TextAlignment::Center);
    _feedbackText = feedback;
    // SetFeedback writes through the kit, so the kit has to be given this label before a press can
    // report anything.
    kit_.SetFeedbackLabel(feedback);
}

// ---------------------------------------------------------------- presses

bool BoosterDevPanel::CanRunBooster() {
    GameManager* level = GameManager::Instance();
    BoosterManager* boosters = BoosterManager::Instance();
    if (!level || !boosters) {
        SetFeedback(NotInLevel, true);
        return false;
    }
    // Two separate locks must both be open: the level's own input state and the booster manager's
    // flag for a booster already in use.
    if (level->CanInteractWithGame() && !boosters->isLockByUsingBooster) return true;
    SetFeedback(InputLocked, true);
    return false;
}

void BoosterDevPanel::UseEnumBooster(BoosterType type) {
    // Passing this gate also proves that the booster manager exists, so it is used below without
    // another null test. On refusal the gate has already written the reason.
    if (!CanRunBooster()) return;
    BoosterManager* boosters = BoosterManager::Instance();
    const std::string name = BoosterTextTerms::TypeName(type);
    // The check shows the game's tooltip when it refuses, as it would for the player.
    if (!boosters->CanUseBooster(type, true)) {
        SetFeedback(name + ": không dùng được", true);
        return;
    }
    boosters->UseBooster(type, false, 1);
    // This reports only that the call was made; no result of the booster is read.
    SetFeedback(name + ": đã gọi");
}

void BoosterDevPanel::OnClickKnitPicker() {
    UseEnumBooster(BoosterType::KnitPicker);
}

void BoosterDevPanel::OnClickPaintBrush() {
    UseEnumBooster(BoosterType::PaintBrush);
}

void BoosterDevPanel::OnClickOldScissors() {
    UseEnumBooster(BoosterType::MagicBox);
}

void BoosterDevPanel::OnClickScissorsNew() {
    // The new scissors have no BoosterType here but their own check and use call, so
    // UseEnumBooster cannot serve them. The order is the same: gate, check, use, feedback.
    if (!CanRunBooster()) return;
    BoosterManager* boosters = BoosterManager::Instance();
    if (!boosters->CanUseScissorsNew(true)) {
        SetFeedback("Scissors New: không dùng được (không có box mở còn ruvi)", true);
        return;
    }
    boosters->UseScissorsNew();
    SetFeedback("Scissors New: đã gọi");
}

// ---------------------------------------------------------------- status

std::string BoosterDevPanel::Escape(std::optional<std::string_view> value) {
    // The status text carries colour and bold tags, so a raw angle bracket in a debug value could
    // be taken for one of them.
    if (!value || value->empty()) return "-";
    return DevPanelKit::Escape(value);
}

std::string BoosterDevPanel::BuildStatusText() {
    GameManager* level = GameManager::Instance();
    BoosterManager* boosters = BoosterManager::Instance();
    // The box manager is reached through the level, so without a level it counts as missing too.
    // All three pointers are dereferenced below.
    BoxManager* boxes = level ? level->ActiveBoxManager() : nullptr;
    if (!level || !boosters || !boxes) return "<color=" + std::string(DevPanelKit::Muted) + ">Chưa ở màn gameplay</color>";

    std::string text = "<b>Last:</b> " + Escape(boosters->LastBoosterDebugInfo) + "\n";
    text += std::string("Lock booster: ") + TrueFalse(boosters->isLockByUsingBooster) + " | ";
    text += "Paint Brush easy box còn: " + std::to_string(boxes->PaintBrushEasyCount()) + " ";
    text += "(remote = " + std::to_string(BoosterRemoteConfig::PaintBrushEasyBoxCount()) + ")\n";

    text += "Box mở: ";
    const std::vector<Box*> open = boxes->GetOpenBoxes();
    if (open.empty()) text += "-";
    // Two open boxes named Red and Blue, with 2 of 3 and 0 of 3 slots filled, read "Red(2/3),
    // Blue(0/3)".
    for (size_t i = 0; i < open.size(); ++i) {
        const Box* box = open[i];
        if (i > 0) text += ", ";
        text += RuviColorName(box->BoxColor()) + "(" + std::to_string(box->FilledSlotCount()) + "/" +
                std::to_string(box->Slots().size()) + ")";
    }
    text += "\n";

    // Each entry pairs a colour with its leftover count, so Red with 2 and Blue with 1 read
    // "Red:2, Blue:1". An empty list means that no colour has a remainder.
    const auto unsolvable = level->GetUnsolvableColors();
    if (unsolvable.empty()) {
        text += "Giải được: <color=" + std::string(DevPanelKit::Green) + ">OK (mọi màu dư 0)</color>\n";
    } else {
        text += "Giải được: <color=" + std::string(DevPanelKit::Red) + ">LỖI dư ";
        for (size_t i = 0; i < unsolvable.size(); ++i) {
            if (i > 0) text += ", ";
            text += RuviColorName(unsolvable[i].first) + ":" + std::to_string(unsolvable[i].second);
        }
        text += "</color>\n";
    }
    return text;
}
