/*
 * Turns a typed date and time into a shift of the trusted clock, and keeps the stored settings,
 * the provider and the page's controls in step. ComeAlive pushes the stored shift to the provider
 * and fills the controls. After that, Apply parses the inputs to UTC, has the provider compute the
 * shift, saves it and pushes it again through ApplyData. The stored date and time texts are always
 * UTC; inputMode only decides how the inputs are read and shown. FixedUpdate separately refreshes
 * the two clock texts.
 */
#include "devtools/TrustTimePanel.h"

#include <exception>
#include <string>

#include "devtools/ScenePageControls.h"
#include "framework/time/TrustTimeProvider.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/time/DateTime.h"
#include "platform/time/DateTimeOffset.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

using platform::DateTime;
using platform::Debug;
using scene_page::CaptionedButton;
using scene_page::kButtonSize;

const char* ModeName(TrustTimeDebugInputMode mode) {
    return mode == TrustTimeDebugInputMode::Local ? "Local" : "Utc";
}

// Builds an input whose visible text is a child named after it, so "DaysInputField" gets
// "TxtDaysInputField". The text component must be attached here, since the input is created
// without one.
platform::InputField* Field(platform::GameObject& root, const std::string& name, platform::Vector2 position) {
    platform::GameObject* object = UiTemplate::Child(root, name, position, kButtonSize);
    auto* field = object->AddComponent<platform::InputField>();
    field->SetTextComponent(UiTemplate::TextChild(*object, "Txt" + name, {0, 0}, kButtonSize, ""));
    return field;
}

}  // namespace

void TrustTimePanel::BuildPage(platform::GameObject& root) {
    auto* panel = root.AddComponent<TrustTimePanel>();
    panel->txtCurrentTime = UiTemplate::TextChild(root, "TxtCurrentTime", {0, 300}, {800, 60}, "");
    panel->txtLocalTime = UiTemplate::TextChild(root, "TxtLocalTime", {0, 230}, {800, 60}, "");
    panel->daysInputField = Field(root, "DaysInputField", {-170, 120});
    panel->hoursInputField = Field(root, "HoursInputField", {170, 120});
    // The caption starts empty because RefreshInputModeLabel writes it once the stored mode is
    // known.
    panel->inputModeBtn = CaptionedButton(root, "InputModeBtn", {-170, 20}, "");
    panel->txtInputMode = panel->inputModeBtn->gameObject().GetComponentInChildren<platform::Text>(true);
    panel->applyBtn = CaptionedButton(root, "ApplyBtn", {170, 20}, "Apply");
    // Runs only after every control is assigned, because ComeAlive binds and fills whatever fields
    // are set at that moment and does not run a second time.
    if (root.activeInHierarchy()) panel->ComeAlive();
}

// A call made before applyBtn is set returns without setting alive_, so a later call can still do
// the work. Once alive_ is set, further showings neither bind the buttons again nor overwrite what
// was typed in the inputs.
void TrustTimePanel::ComeAlive() {
    if (alive_ || !applyBtn) return;
    alive_ = true;
    ApplyData();
    // If loading throws, the default-constructed settings stay in use, and the buttons are still
    // bound and the inputs still filled.
    TrustTimeDebugSettingsData settings;
    try {
        settings = TrustTimeDebugSettingsStore::Load();
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Unable to load Trust Time settings: ") + e.what());
    }
    // Must precede the label and input refresh below, as both read inputMode.
    inputMode = settings.inputMode;
    applyBtn->onClick.AddListener([this] { OnApplyButtonClick(); });
    if (inputModeBtn) inputModeBtn->onClick.AddListener([this] { OnInputModeButtonClick(); });
    RefreshInputModeLabel();
    PopulateInputFields(settings);
}

void TrustTimePanel::OnEnable() {
    ComeAlive();
    currentCoolDownTime = 0;  // the texts are written at the first step after each showing
}

// Counts one second down in fixed steps, then writes the texts on the step after the count reaches
// zero. With a step of 0.25, four steps take the count from 1 to 0 and the fifth writes and
// restarts it.
void TrustTimePanel::FixedUpdate() {
    if (currentCoolDownTime > 0) {
        currentCoolDownTime -= platform::Time::fixedDeltaTime();
        return;
    }
    currentCoolDownTime = 1;
    UpdateCurrentTimeTxt();
}

void TrustTimePanel::ApplyData() {
    Debug::Log("Save data trust time panel");
    try {
        const TrustTimeDebugSettingsData settings = TrustTimeDebugSettingsStore::Load();
        TrustTimeProvider* provider = TrustTimeProvider::Instance();
        if (!provider) {
            Debug::LogError("Trust Time provider is unavailable. Persisted settings were not applied.");
            return;
        }
        // Passes the stored shift on as it is, with no target time involved. This is the value
        // that OnApplyButtonClick saved from the provider's answer.
        provider->SetDirectOffsetTime(settings.currentTimeOffset);
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Unable to apply persisted Trust Time settings: ") + e.what());
    }
}

void TrustTimePanel::RefreshInputModeLabel() {
    if (txtInputMode)
        txtInputMode->SetText(inputMode == TrustTimeDebugInputMode::Local ? "Mode: Local" : "Mode: UTC");
}

// In Local mode the stored UTC texts are converted for display: on a device at UTC+2, 10/03/2025
// 23:30:00 is shown as 11/03/2025 01:30:00, so the date can change too. In UTC mode, or when the
// stored texts do not parse, they are shown as stored.
void TrustTimePanel::PopulateInputFields(const TrustTimeDebugSettingsData& settings) {
    std::string date = settings.dateCheat;
    std::string time = settings.hoursCheat;
    DateTime utc;
    if (inputMode == TrustTimeDebugInputMode::Local &&
        TrustTimeDebugSettingsStore::TryParseUtc(settings.dateCheat, settings.hoursCheat, utc))
        TrustTimeDebugSettingsStore::Format(TrustTimeDebugInputMode::Local, utc, date, time);
    if (daysInputField) daysInputField->SetText(date);
    if (hoursInputField) hoursInputField->SetText(time);
}

// Reads the inputs in the current inputMode and yields UTC. A missing or empty time input means
// midnight in that mode, while a missing date input is passed on as empty text. Use utc only when
// the result is true.
bool TrustTimePanel::ParseInputs(DateTime& utc) const {
    const std::string date = daysInputField ? daysInputField->text() : std::string();
    std::string time = hoursInputField ? hoursInputField->text() : std::string();
    if (time.empty()) time = "00:00:00";
    return TrustTimeDebugSettingsStore::TryParse(inputMode, date, time, utc);
}

void TrustTimePanel::OnInputModeButtonClick() {
    DateTime utc;
    // Parsing has to happen before inputMode changes, because the typed text is still in the old
    // mode. At UTC+2, 12:00:00 typed as Local becomes 10:00:00 after the switch, the same instant.
    // Text that does not parse is left untouched, but the mode switches anyway.
    const bool parsed = ParseInputs(utc);
    const TrustTimeDebugInputMode next =
        inputMode == TrustTimeDebugInputMode::Local ? TrustTimeDebugInputMode::Utc : TrustTimeDebugInputMode::Local;
    if (parsed) {
        std::string date;
        std::string time;
        TrustTimeDebugSettingsStore::Format(next, utc, date, time);
        if (daysInputField) daysInputField->SetText(date);
        if (hoursInputField) hoursInputField->SetText(time);
    }
    inputMode = next;
    RefreshInputModeLabel();
    try {
        // Loads the settings afresh and changes only the mode, so a typed time that was not
        // applied is not stored by switching modes.
        TrustTimeDebugSettingsData settings = TrustTimeDebugSettingsStore::Load();
        settings.inputMode = inputMode;
        TrustTimeDebugSettingsStore::Save(&settings);
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Unable to save Trust Time input mode: ") + e.what());
    }
}

// Checks the input, the provider, trust and the stored settings in that order, before anything is
// shifted or saved. Only unparsable input changes state on its way out, through ResetInvalidInput.
void TrustTimePanel::OnApplyButtonClick() {
    DateTime utc;
    if (!ParseInputs(utc)) {
        Debug::LogError(std::string("Invalid Trust Time format (") + ModeName(inputMode) +
                        "). Expected date dd/MM/yyyy and time HH:mm:ss.");
        ResetInvalidInput();
        return;
    }
    TrustTimeProvider* provider = nullptr;
    try {
        provider = TrustTimeProvider::Instance();
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Unable to access Trust Time provider: ") + e.what());
        return;
    }
    if (!provider) {
        Debug::LogError("Trust Time provider is unavailable. Settings were not changed.");
        return;
    }
    // Untrusted, the provider takes no shift and answers 0: saving that would wipe a shift chosen
    // earlier while reporting success.
    if (!provider->IsTrusted()) {
        Debug::LogError("Trust Time is not trusted yet. Settings were not changed.");
        return;
    }
    TrustTimeDebugSettingsData settings;
    try {
        settings = TrustTimeDebugSettingsStore::Load();
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Unable to load Trust Time settings: ") + e.what());
        return;
    }
    settings.inputMode = inputMode;
    const int64_t target = utc.ToUnixTimeSeconds();
    int64_t offset = 0;
    try {
        // Both branches record the target in the settings and get back the shift the provider
        // worked out for it. With useCustomTime the target goes in as a debug target; otherwise it
        // goes in as a plain offset request and the texts are written here, in UTC whatever the
        // input mode, as PopulateInputFields expects.
        if (settings.useCustomTime) {
            TrustTimeDebugSettingsStore::SetTarget(&settings, utc);
            offset = provider->SetDebugTargetTime(target);
        } else {
            settings.dateCheat = utc.ToString(TrustTimeDebugSettingsStore::DateFormat);
            settings.hoursCheat = utc.ToString(TrustTimeDebugSettingsStore::TimeFormat);
            offset = provider->SetOffsetTime(target);
        }
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Unable to apply Trust Time target: ") + e.what());
        return;
    }
    try {
        settings.currentTimeOffset = offset;
        TrustTimeDebugSettingsStore::Save(&settings);
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Unable to save Trust Time settings: ") + e.what());
        return;
    }
    Debug::Log("Trust Time set to " + utc.ToString(TrustTimeDebugSettingsStore::UtcDateTimeFormat) + " UTC");
    // Must follow the save, since ApplyData reads the shift back from the store.
    ApplyData();
}

// Clears the session target in the store first and in the provider second. If the store step
// fails, the provider is not touched; if the provider step fails, the store stays reset and the
// log says so. The typed text remains in the inputs.
void TrustTimePanel::ResetInvalidInput() {
    try {
        TrustTimeDebugSettingsData settings = TrustTimeDebugSettingsStore::Load();
        TrustTimeDebugRuntimePolicy::ClearSessionTarget(&settings);
        TrustTimeDebugSettingsStore::Save(&settings);
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Unable to reset invalid Trust Time input: ") + e.what());
        return;
    }
    TrustTimeProvider* provider = nullptr;
    try {
        provider = TrustTimeProvider::Instance();
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Trust Time settings were reset, but the provider is unavailable: ") + e.what());
        return;
    }
    if (!provider) {
        Debug::LogError("Trust Time settings were reset, but the provider is unavailable.");
        return;
    }
    try {
        provider->ClearDebugTargetTime();
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Trust Time settings were reset, but the runtime target could not be cleared: ") +
                        e.what());
    }
}

// Shows the trusted instant in both UTC and local time, or "Unknown" without a trusted provider.
// The device time is written either way, so the two clocks can be compared.
void TrustTimePanel::UpdateCurrentTimeTxt() {
    TrustTimeProvider* provider = TrustTimeProvider::Instance();
    if (txtCurrentTime) {
        if (provider && provider->IsTrusted()) {
            const platform::DateTimeOffset now = provider->Now();
            txtCurrentTime->SetText("<color=black>Trust Time:</color> " +
                                    now.UtcDateTime().ToString("dd/MM/yyyy HH:mm:ss") + " UTC = " +
                                    now.ToLocalTime().ToString("HH:mm:ss zzz"));
        } else {
            txtCurrentTime->SetText("<color=black>Trust Time:</color>  Unknown");
        }
    }
    if (txtLocalTime)
        txtLocalTime->SetText("<color=black>Local Time:</color> " +
                              platform::DateTimeOffset::Now().ToString("dd/MM/yyyy HH:mm:ss zzz"));
}
