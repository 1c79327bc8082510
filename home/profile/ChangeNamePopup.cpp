/*
 * Lets the player edit a name and stores it on save. Typing goes through OnValueChanged, which
 * cleans the field as it changes, and OnClickSave cleans the text once more before it reaches the
 * player record. Save and close share _isClicked, so one showing ends only once; OnShow clears it
 * for the next.
 */
#include "home/profile/ChangeNamePopup.h"

#include <utility>

#include "ads/RuzIRE.h"
#include "framework/events/GameConst.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "platform/engine/Templates.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "player_data/record/GameData.h"
#include "ui_kit/kit/KitTooltipManager.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

// Compares fixed ranges instead of calling std::isalnum, whose answer can depend on the current
// locale.
bool IsAsciiAlphanumeric(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Cuts whitespace from both ends and keeps what lies between: for "  Ann " first is 2 and last is
// 4, so 3 characters are taken. Text of nothing but whitespace gives an empty string.
std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n\f\v");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n\f\v");
    return text.substr(first, last - first + 1);
}

}  // namespace

void ChangeNamePopup::RegisterTemplate() {
    if (platform::Templates::Has(TemplateName)) return;
    platform::Templates::Register(
        TemplateName,
        [](platform::GameObject& root) {
            auto* popup = root.AddComponent<ChangeNamePopup>();
            platform::GameObject* field = UiTemplate::Child(root, "InputFieldName", {0, 60}, {560, 100});
            popup->inputFieldName = field->AddComponent<platform::InputField>();
            popup->inputFieldName->SetTextComponent(
                UiTemplate::TextChild(*field, "Text", {0, 0}, {540, 90}, ""));
            popup->btnSave = UiTemplate::ButtonChild(root, "BtnSave", {0, -120}, {280, 110});
            popup->btnClose = UiTemplate::ButtonChild(root, "BtnClose", {300, 260}, {100, 100});
        },
        platform::Templates::TransformOf<platform::RectTransform>());
}

void ChangeNamePopup::Awake() {
    // A repeated Awake must not add the listeners again, or one refused character would be handled
    // twice.
    if (hooked_) return;
    if (inputFieldName) inputFieldName->onValueChanged.AddListener(this, &ChangeNamePopup::OnValueChanged);
    if (btnSave) btnSave->onClick.AddListener(this, &ChangeNamePopup::OnClickSave);
    if (btnClose) btnClose->onClick.AddListener(this, &ChangeNamePopup::OnClickClose);
    hooked_ = true;
}

void ChangeNamePopup::OnDestroy() {
    if (!hooked_) return;
    if (inputFieldName) inputFieldName->onValueChanged.RemoveListener(this, &ChangeNamePopup::OnValueChanged);
    if (btnSave) btnSave->onClick.RemoveListener(this, &ChangeNamePopup::OnClickSave);
    if (btnClose) btnClose->onClick.RemoveListener(this, &ChangeNamePopup::OnClickClose);
    hooked_ = false;
}

void ChangeNamePopup::OnShow(std::function<void()> onCompleted, bool instant) {
    // Without this reset, a popup shown a second time would ignore both save and close.
    _isClicked = false;
    const GameData* data = GameData::Instance();
    // The stored name came through this filter or the generated "Player" form; set without the
    // change handler so an old name is shown as it is.
    if (inputFieldName && data) inputFieldName->SetTextWithoutNotify(data->PlayerName());
    FrameBase::OnShow(std::move(onCompleted), instant);
}

// Spaces go too, also inside the name: "Ann 7" becomes "Ann7". The result may be empty, which
// OnClickSave refuses.
std::string ChangeNamePopup::FilterName(const std::string& text) {
    std::string kept;
    kept.reserve(text.size());
    // Byte by byte: every byte of a multi-byte character is outside ASCII, so the whole
    // character goes and no broken sequence is left behind.
    for (const char c : text)
        if (IsAsciiAlphanumeric(static_cast<unsigned char>(c))) kept.push_back(c);
    return kept;
}

void ChangeNamePopup::OnValueChanged(std::string text) {
    const std::string kept = FilterName(text);
    if (kept == text) return;
    // Written back without notifying, so the correction doesn't call this handler again.
    if (inputFieldName) inputFieldName->SetTextWithoutNotify(kept);
    KitTooltipManager::Show(TMPLocalizeUtils::GetLocalizedString(NotSupportedTerm), TooltipSeconds);
}

void ChangeNamePopup::OnClickSave() {
    // The field may have been set by code around the filter: filter again before storing.
    const std::string name = FilterName(Trim(inputFieldName ? inputFieldName->text() : std::string()));
    // Checked before _isClicked is set, so after a refused name the player can still correct it or
    // close the popup.
    if (name.empty()) {
        KitTooltipManager::Show(TMPLocalizeUtils::GetLocalizedString(InvalidNameTerm), TooltipSeconds);
        return;
    }
    if (_isClicked) return;
    _isClicked = true;
    // The name is stored before the change event goes out, so a listener that reads the player
    // record finds the new one.
    if (GameData* data = GameData::Instance()) data->SetPlayerName(name);
    GameConst::InvokeChangeName({});
    RuzIRE::AddTrackingEventFirebase(ChangeNameEvent);
    Hide();
}

void ChangeNamePopup::OnClickClose() {
    // Does nothing once a save has gone through, just as a save after closing does nothing; the
    // popup is then already hiding.
    if (_isClicked) return;
    _isClicked = true;
    Hide();
}
