/*
 * Shows the progress of the four umbrella missions and lets a developer add to a chosen one. Setup
 * gathers the controls, taking bound ones first, then ones found among the children, then building
 * the rest, and hooks their listeners. The dropdown and the button-made chooser write the same
 * selected index, which OnSubmit passes to UmbrellaService with the typed amount. RefreshStatus
 * rewrites the whole status line from the service after a submit, a bypass change or a mission
 * event, and creates the payload when there is none.
 */
#include "devtools/UmbrellaDevPanel.h"

#include <vector>

#include "devtools/SeasonalDevControls.h"
#include "events/EventService.h"
#include "events/seasonal/umbrella/UmbrellaConfigSO.h"
#include "events/seasonal/umbrella/UmbrellaEvents.h"
#include "events/seasonal/umbrella/UmbrellaPayload.h"
#include "events/seasonal/umbrella/UmbrellaService.h"
#include "events/seasonal/umbrella/UmbrellaTimeProvider.h"
#include "platform/engine/GameObject.h"
#include "platform/text/NumberFormat.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace {
constexpr const char* kEventId = "party_duties";

// Turns the zero-based index used by the service calls into the label people read: 0 gives
// "Mission 1", 3 gives "Mission 4".
std::string MissionName(int index) { return "Mission " + std::to_string(index + 1); }
}  // namespace

void UmbrellaDevPanel::BuildPage(platform::GameObject& root) { root.AddComponent<UmbrellaDevPanel>(); }

void UmbrellaDevPanel::Awake() { Setup(); }

void UmbrellaDevPanel::Setup() {
    // Awake and OnEnable both come here; without this flag the second call would add the listeners
    // again, and one press of Submit would add the amount twice.
    if (setUp_) return;
    setUp_ = true;
    if (!missionDropdown || !amountInputField || !submitButton || !currentMissionsText || !feedbackText ||
        !bypassTimeCheatToggle) {
        seasonal_dev::Controls kit(*this);
        // The search comes before any building: once BuildChooser has made its buttons, a search
        // for the first button could return one of those as the submit button.
        if (!missionDropdown) missionDropdown = seasonal_dev::FirstActiveChild<platform::Dropdown>(*this);
        if (!amountInputField) amountInputField = seasonal_dev::FirstActiveChild<platform::InputField>(*this);
        if (!submitButton) submitButton = seasonal_dev::FirstActiveChild<platform::Button>(*this);
        if (!bypassTimeCheatToggle) bypassTimeCheatToggle = seasonal_dev::FirstActiveChild<platform::Toggle>(*this);
        if (!currentMissionsText) {
            for (platform::Text* label : gameObject().GetComponentsInChildren<platform::Text>(false)) {
                const std::string& name = label->gameObject().name();
                // The last matching label wins, and "Current" or "Info" is tested before
                // "Feedback", so a label named "FeedbackInfo" becomes the missions line.
                if (name.find("Current") != std::string::npos || name.find("Info") != std::string::npos)
                    currentMissionsText = label;
                else if (name.find("Feedback") != std::string::npos)
                    feedbackText = label;
            }
        }
        kit.SizePage({900, 430});
        kit.CreateText("TitleText", "Umbrella Event Mission Cheat", {0, 140}, {780, 55}, 38);
        if (!currentMissionsText)
            currentMissionsText = kit.CreateText("CurrentMissionsText", "M1: 0/0 | M2: 0/0 | M3: 0/0 | M4: 0/0",
                                                 {0, 80}, {780, 55}, 30);
        if (!missionDropdown && !proceduralDropdownButton) BuildChooser();
        if (!amountInputField) amountInputField = kit.CreateInput("ProgressInput", "Progress", {50, 0}, {200, 80});
        if (!submitButton) submitButton = kit.CreateButton("SubmitBtn", "Submit", {280, 0}, {180, 80});
        if (!bypassTimeCheatToggle)
            bypassTimeCheatToggle = kit.CreateToggle("BypassTimeCheatToggle", "Bypass Time Cheat", {0, -80}, {420, 56},
                                                     UmbrellaTimeProvider::IsBypassingTimeCheat());
        if (!feedbackText) {
            feedbackText = kit.CreateText("FeedbackText", "", {0, -145}, {760, 60}, 28);
            feedbackText->SetColor(platform::Color(0.3f, 0.9f, 0.3f, 1));
        }
    }
    amountInputField->SetContentType(platform::InputField::ContentType::IntegerNumber);
    submitButton->onClick.AddListener([this] { OnSubmit(); });
    // Brings a toggle found in the layout to the provider's current state, silently and before our
    // listener is added, so opening the page does not count as a change.
    bypassTimeCheatToggle->SetIsOnWithoutNotify(UmbrellaTimeProvider::IsBypassingTimeCheat());
    bypassTimeCheatToggle->onValueChanged.AddListener([this](bool on) { OnBypassChanged(on); });
    if (missionDropdown) {
        missionDropdown->onValueChanged.AddListener([this](int index) { _selectedMissionIndex = index; });
        missionDropdown->ClearOptions();
        std::vector<std::string> names;
        for (int i = 0; i < kMissions; ++i) names.push_back(MissionName(i));
        missionDropdown->AddOptions(names);
        // The value is put back silently once the options exist, so the index chosen so far
        // survives the refill; the shown caption then has to be refreshed by hand.
        missionDropdown->SetValueWithoutNotify(_selectedMissionIndex);
        missionDropdown->RefreshShownValue();
    }
}

// Makes a drop-down out of plain buttons: one opens and closes a container of options, and each
// option reports its index through SelectMission, which updates the caption and closes the list.
void UmbrellaDevPanel::BuildChooser() {
    seasonal_dev::Controls kit(*this);
    proceduralDropdownButton = kit.CreateButton("ProceduralDropdownBtn", "Select: Mission 1", {-220, 0}, {240, 80});
    if (auto* image = proceduralDropdownButton->gameObject().GetComponent<platform::Image>())
        image->SetColor(platform::Color(0.2f, 0.2f, 0.2f, 0.9f));
    platform::RectTransform* list = kit.CreateChildRect(transform(), "ProceduralDropdownContainer", {0, 0}, {0, 0});
    // Anchors come first because position and size are measured from them. With centred pivots the
    // list spans y from -45 to -225, 5 units below the button, whose lower edge is at -40.
    list->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    list->SetAnchoredPosition({-220, -135});
    list->SetSizeDelta({240, 180});
    list->gameObject().AddComponent<platform::Image>()->SetColor(platform::Color(0.15f, 0.15f, 0.15f, 0.95f));
    proceduralDropdownContainer = &list->gameObject();
    for (int i = 0; i < kMissions; ++i) {
        platform::Button* option =
            kit.CreateButton("OptBtn_" + std::to_string(i + 1), MissionName(i), {0, 0}, {230, 40});
        // Reparented before it is placed, as the anchored position is relative to the new parent.
        // The centres fall at 67.5, 22.5, -22.5 and -67.5, so options 40 high in slots of 45 fill
        // the list's height of 180.
        option->transform().SetParent(list, false);
        static_cast<platform::RectTransform*>(&option->transform())->SetAnchoredPosition({0, 67.5f - 45.f * static_cast<float>(i)});
        if (auto* image = option->gameObject().GetComponent<platform::Image>())
            image->SetColor(platform::Color(0.3f, 0.3f, 0.3f, 1));
        option->onClick.AddListener([this, i] { SelectMission(i); });
        proceduralOptionButtons[static_cast<size_t>(i)] = option;
    }
    proceduralDropdownContainer->SetActive(false);
    proceduralDropdownButton->onClick.AddListener(
        [this] { proceduralDropdownContainer->SetActive(!proceduralDropdownContainer->activeSelf()); });
}

// Works with or without the chooser, as both of its parts are checked. The index is stored
// unchecked; the option buttons pass 0 to 3.
void UmbrellaDevPanel::SelectMission(int index) {
    _selectedMissionIndex = index;
    if (proceduralDropdownButton)
        if (auto* caption = proceduralDropdownButton->gameObject().GetComponentInChildren<platform::Text>(true))
            caption->SetText("Select: " + MissionName(index));
    if (proceduralDropdownContainer) proceduralDropdownContainer->SetActive(false);
}

void UmbrellaDevPanel::OnEnable() {
    Setup();
    if (!listening_) {
        listening_ = true;
        UmbrellaEvents::OnMissionUpdate.Add(this, &UmbrellaDevPanel::OnMissionUpdate);
        UmbrellaEvents::OnStageComplete.Add(this, &UmbrellaDevPanel::RefreshStatus);
    }
    // The bypass may have been changed elsewhere while the page was hidden; a silent update shows
    // that without running OnBypassChanged.
    if (bypassTimeCheatToggle) bypassTimeCheatToggle->SetIsOnWithoutNotify(UmbrellaTimeProvider::IsBypassingTimeCheat());
    RefreshStatus();
}

// The events are static and outlive the page, so a registration left behind would call into a
// hidden or destroyed panel.
void UmbrellaDevPanel::OnDisable() {
    if (!listening_) return;
    listening_ = false;
    UmbrellaEvents::OnMissionUpdate.Remove(this, &UmbrellaDevPanel::OnMissionUpdate);
    UmbrellaEvents::OnStageComplete.Remove(this, &UmbrellaDevPanel::RefreshStatus);
}

void UmbrellaDevPanel::OnMissionUpdate(int32_t) { RefreshStatus(); }

void UmbrellaDevPanel::SetFeedback(const std::string& message) {
    if (feedbackText) feedbackText->SetText(message);
}

void UmbrellaDevPanel::OnSubmit() {
    if (!amountInputField) {
        SetFeedback("Input Field is missing!");
        return;
    }
    int32_t amount = 0;
    // The service is not called unless the text parses; the field's integer content type limits
    // typing but does not rule out an empty text.
    if (!platform::TryParseInt32(amountInputField->text(), amount)) {
        SetFeedback("Please enter a valid number!");
        return;
    }
    UmbrellaService::AddProgressForDevTool(_selectedMissionIndex, amount);
    SetFeedback("Added +" + std::to_string(amount) + " progress to " + MissionName(_selectedMissionIndex) + "!");
    // Reads the amounts back from the service, so the line shows what is stored and not what was
    // typed.
    RefreshStatus();
}

void UmbrellaDevPanel::OnBypassChanged(bool on) {
    UmbrellaTimeProvider::SetBypassTimeCheat(on);
    SetFeedback(std::string("Umbrella time cheat bypass: ") + (on ? "ON" : "OFF"));
    RefreshStatus();
}

void UmbrellaDevPanel::RefreshStatus() {
    std::shared_ptr<UmbrellaPayload> payload = UmbrellaService::GetPayLoad();
    if (!payload) {
        // Kept on purpose: showing the page joins the event and creates its payload.
        if (!EventService::HasJoined(kEventId)) EventService::EnsureJoined(kEventId);
        // The join comes before the payload is made. The payload is then read again, and if there
        // is still none the method ends in the "Inactive" text below.
        UmbrellaService::InitPayload();
        payload = UmbrellaService::GetPayLoad();
    }
    if (!currentMissionsText) return;
    if (!payload) {
        currentMissionsText->SetText("Umbrella Event: Inactive or No Payload");
        return;
    }
    // No stage means all are done: progress is still listed, against targets of 0. With stage
    // index 0, a first mission at 3 of 10 and the bypass off, the line begins "[Stage 1] M1: 3/10
    // | M2: " and ends " | Time Cheat: OFF".
    const UmbrellaStageConfig* stage = UmbrellaService::GetCurrentStage();
    std::string line = stage ? "[Stage " + std::to_string(payload->currentStage + 1) + "] " : "[Completed All Stages] ";
    for (int id = 0; id < kMissions; ++id) {
        const UmbrellaMissionTarget* target = stage ? stage->GetTarget(id) : nullptr;
        line += "M" + std::to_string(id + 1) + ": " + std::to_string(payload->GetProgress(id).currentAmount) + "/" +
                std::to_string(target ? target->targetAmount : 0);
        if (id + 1 < kMissions) line += " | ";
    }
    line += std::string(" | Time Cheat: ") + (UmbrellaTimeProvider::IsBypassingTimeCheat() ? "ON" : "OFF");
    currentMissionsText->SetText(line);
}
