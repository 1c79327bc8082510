/*
 * Lets a tester read and set the anniversary pickaxe count, break item blocks and switch the
 * time-cheat bypass. Controls assigned by the layout are kept, missing ones are created, and all
 * are bound to handlers once. A handler passes its command to AnniversaryService or
 * AnniversaryTimeProvider, writes a feedback line and redraws from what those two report, so the
 * panel keeps no count of its own. While enabled it also redraws on pickaxe changes announced
 * through AnniversaryEvents.
 */
#include "devtools/AnniversaryPickaxePanel.h"

#include <algorithm>
#include <cstdint>

#include "devtools/SeasonalDevControls.h"
#include "events/seasonal/anniversary/AnniversaryEvents.h"
#include "events/seasonal/anniversary/AnniversaryService.h"
#include "events/seasonal/anniversary/AnniversaryTimeProvider.h"
#include "platform/engine/GameObject.h"
#include "platform/text/NumberFormat.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

void AnniversaryPickaxePanel::BuildPage(platform::GameObject& root) { root.AddComponent<AnniversaryPickaxePanel>(); }

void AnniversaryPickaxePanel::Awake() { Setup(); }

void AnniversaryPickaxePanel::Setup() {
    // Awake and OnEnable both come here; the flag stops the second call, since binding again would
    // run each handler twice per click.
    if (setUp_) return;
    setUp_ = true;
    // A missing feedback label alone builds nothing: feedback is then dropped.
    if (!pickaxeInputField || !setPickaxeButton || !breakItemBlocksButton || !currentPickaxeText ||
        !bypassTimeCheatToggle) {
        builtAnything_ = true;
        seasonal_dev::Controls kit(*this);
        // A toggle already placed under the panel is adopted first, so the page does not gain a
        // second one.
        if (!bypassTimeCheatToggle) bypassTimeCheatToggle = seasonal_dev::FirstActiveChild<platform::Toggle>(*this);
        kit.SizePage({900, 500});
        if (!currentPickaxeText)
            currentPickaxeText =
                kit.CreateText("CurrentPickaxes", "Current Anniversary Pickaxes: 0", {0, 115}, {760, 70}, 34);
        if (!pickaxeInputField) pickaxeInputField = kit.CreateInput("PickaxeInput", "Pickaxes", {-190, 20}, {360, 80});
        if (!setPickaxeButton) setPickaxeButton = kit.CreateButton("SetPickaxesButton", "Set Pickaxes", {220, 20}, {300, 80});
        if (!breakItemBlocksButton)
            breakItemBlocksButton = kit.CreateButton("BreakItemBlocksButton", "Break Item Blocks", {0, -85}, {500, 70});
        if (!bypassTimeCheatToggle)
            bypassTimeCheatToggle = kit.CreateToggle("BypassTimeCheatToggle", "Bypass Time Cheat", {0, -155}, {420, 56},
                                                     AnniversaryTimeProvider::IsBypassingTimeCheat());
        if (!feedbackText) feedbackText = kit.CreateText("Feedback", "", {0, -215}, {760, 60}, 28);
        // Applied to a label from the layout too, so that feedback sits below the toggle, which is
        // created at -155.
        if (auto* rect = dynamic_cast<platform::RectTransform*>(&feedbackText->transform()))
            rect->SetAnchoredPosition({0, -215});
    }
    pickaxeInputField->SetContentType(platform::InputField::ContentType::IntegerNumber);
    setPickaxeButton->onClick.AddListener([this] { OnSetPickaxes(); });
    breakItemBlocksButton->onClick.AddListener([this] { OnBreakItemBlocks(); });
    // Set silently and before the listener is added, so showing the current state does not pass
    // for a tester's change and write feedback.
    bypassTimeCheatToggle->SetIsOnWithoutNotify(AnniversaryTimeProvider::IsBypassingTimeCheat());
    bypassTimeCheatToggle->onValueChanged.AddListener([this](bool on) { OnBypassChanged(on); });
}

void AnniversaryPickaxePanel::OnEnable() {
    Setup();
    // Keeps the subscription single; OnDisable removes it with the same object and method pair.
    if (!listening_) {
        listening_ = true;
        AnniversaryEvents::AddChangePickaxes({this, &AnniversaryPickaxePanel::RefreshDisplay});
    }
    // The flag belongs to AnniversaryTimeProvider and may have changed while the page was hidden.
    if (bypassTimeCheatToggle) bypassTimeCheatToggle->SetIsOnWithoutNotify(AnniversaryTimeProvider::IsBypassingTimeCheat());
    RefreshDisplay();
}

void AnniversaryPickaxePanel::OnDisable() {
    if (!listening_) return;
    listening_ = false;
    AnniversaryEvents::RemoveChangePickaxes({this, &AnniversaryPickaxePanel::RefreshDisplay});
}

void AnniversaryPickaxePanel::SetFeedback(const std::string& message) {
    if (feedbackText) feedbackText->SetText(message);
}

void AnniversaryPickaxePanel::OnSetPickaxes() {
    int32_t amount = 0;
    // Text that is not a 32-bit integer, such as 3000000000, leaves the balance untouched.
    if (!pickaxeInputField || !platform::TryParseInt32(pickaxeInputField->text(), amount)) {
        SetFeedback("Number only");
        return;
    }
    AnniversaryService::SetPickaxesForDevTool(amount);
    // A negative entry is reported as zero: -5 gives "Set Anniversary Pickaxes: 0". The count
    // label is then read back from the service.
    SetFeedback("Set Anniversary Pickaxes: " + std::to_string(std::max(0, amount)));
    RefreshDisplay();
}

void AnniversaryPickaxePanel::OnBreakItemBlocks() {
    const int32_t removed = AnniversaryService::BreakAllCurrentStageItemBlocksForDevTool();
    SetFeedback("Break item blocks: " + std::to_string(removed));
    RefreshDisplay();
}

void AnniversaryPickaxePanel::OnBypassChanged(bool on) {
    AnniversaryTimeProvider::SetBypassTimeCheat(on);
    SetFeedback(std::string("Anniversary time cheat bypass: ") + (on ? "ON" : "OFF"));
    RefreshDisplay();
}

void AnniversaryPickaxePanel::RefreshDisplay() {
    const int32_t count = AnniversaryService::GetTokenBalance();
    if (currentPickaxeText)
        currentPickaxeText->SetText("Current Anniversary Pickaxes: " + std::to_string(count) + " | Time Cheat: " +
                                    (AnniversaryTimeProvider::IsBypassingTimeCheat() ? "ON" : "OFF"));
    // Only an empty field is filled in, so a number being typed survives a redraw set off by a
    // pickaxe change.
    if (pickaxeInputField && pickaxeInputField->text().empty()) pickaxeInputField->SetTextWithoutNotify(std::to_string(count));
}
