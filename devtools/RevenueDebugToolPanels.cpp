/*
 * Keeps an on-screen panel in step with a tracker's fake-revenue switch and amount, which are
 * static values outside the component. The base class handles the controls and the mediation
 * events, and reaches the tracker through virtual calls that the two subclasses forward to
 * RevenueDebugTools and the static switches. User actions change the static values first and then
 * call Refresh, which rewrites the labels from them. BuildPage makes a whole page in code; it must
 * fill the references before the component wakes, because Awake reads them.
 */
#include "devtools/RevenueDebugToolPanels.h"

#include <charconv>
#include <cmath>

#include "ads/VozeDebugRevenueTool.h"
#include "ads/ZidaduDebugTool.h"
#include "devtools/RevenueDebugTools.h"
#include "platform/engine/GameObject.h"
#include "platform/services/Services.h"
#include "devtools/ScenePageControls.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace {

// The input field's amount at start: 0 when it is missing, does not parse or cannot stand for a
// revenue.
double StartAmount(const platform::InputField* field) {
    // The whole text has to be one plain number, without blanks or a leading plus: "0.01" gives
    // 0.01, while "0.01x" and an empty text give 0. from_chars also accepts "inf" and "nan", so
    // the finite check is needed on top of the parse.
    if (!field) return 0;
    const std::string& text = field->text();
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return 0;
    return std::isfinite(value) && value > 0 ? value : 0;
}

}  // namespace

// Waking overwrites the tracker's static fake amount with the field's start amount, so an amount
// left by an earlier panel does not survive, while the on/off switch is left as it was.
void RevenueDebugToolPanel::Awake() {
    // The panel's buttons need an input dispatcher to receive touches.
    if (!platform::EventSystem::current()) {
        platform::GameObject* go = platform::GameObject::Create(EventSystemName());
        go->AddComponent<platform::EventSystem>();
        go->AddComponent<platform::StandaloneInputModule>();
        // The dispatcher outlives the scene that happened to need it first, so touches keep
        // working after a scene change.
        platform::Object::DontDestroyOnLoad(go);
    }
    if (platform::GameObject* root = _cheatPanel.Get()) root->SetActive(_showPanelOnStart);
    // Must come before Refresh, which shows the stored amount and not the field's text.
    SetFakeValue(StartAmount(_inputField.Get()));
    Refresh();
}

// The static values can change while the panel is disabled, so the labels are rewritten on each
// enable as well as after each paid ad.
void RevenueDebugToolPanel::OnEnable() {
    auto& service = platform::Services::Mediation();
    service.InterstitialEvents().onAdRevenuePaid.Add(this, &RevenueDebugToolPanel::Paid);
    service.RewardedEvents().onAdRevenuePaid.Add(this, &RevenueDebugToolPanel::Paid);
    // Remembered so that OnDisable removes the handlers from the very service they were added to,
    // without asking for the current one again.
    subscribed_ = &service;
    Refresh();
}

void RevenueDebugToolPanel::OnDisable() {
    // Without a subscription there is nothing to remove; clearing the pointer at the end makes a
    // second call harmless.
    if (!subscribed_) return;
    subscribed_->InterstitialEvents().onAdRevenuePaid.Remove(this, &RevenueDebugToolPanel::Paid);
    subscribed_->RewardedEvents().onAdRevenuePaid.Remove(this, &RevenueDebugToolPanel::Paid);
    subscribed_ = nullptr;
}

// OnPaid stores the new last-ad text before Refresh, because the status text is built from it.
void RevenueDebugToolPanel::Paid(const std::string& /*adUnitId*/, const platform::MediationAdInfo& info) {
    OnPaid(info);
    Refresh();
}

void RevenueDebugToolPanel::ToggleDebugPanel() {
    platform::GameObject* root = _cheatPanel.Get();
    if (!root) return;
    root->SetActive(!root->activeSelf());
    Refresh();
}

void RevenueDebugToolPanel::SetFakeRevenue() {
    platform::InputField* field = _inputField.Get();
    if (!field) return;
    // A refused text keeps the earlier amount, and the labels stay as they are.
    if (SetFake(field->text())) Refresh();
}

// The preset goes through the input field, so it is parsed and checked exactly like typed text and
// the field shows what was applied. Without a field nothing is applied.
void RevenueDebugToolPanel::SetFakeRevenuePreset(const std::string& text) {
    if (platform::InputField* field = _inputField.Get()) field->SetText(text);
    SetFakeRevenue();
}

void RevenueDebugToolPanel::ToggleFakeRevenue() {
    Flip();
    Refresh();
}

// Each label is optional. The status label comes last because its absence ends the method, and the
// other two must be written by then.
void RevenueDebugToolPanel::Refresh() {
    if (platform::Text* label = _textCheatOnOff.Get()) label->SetText(Enabled() ? "FAKE ON" : "REAL ADS");
    if (platform::Text* label = _textAppliedRevenue.Get())
        label->SetText("Applied: " + RevenueDebugTools::Amount(Fake()));
    platform::Text* status = _textStatus.Get();
    if (!status) return;
    // Auto sizing is switched off before the size is set, since it would otherwise pick its own
    // size in place of _statusFontSize.
    status->SetEnableAutoSizing(false);
    status->SetFontSize(_statusFontSize);
    status->SetEnableWordWrapping(WrapsStatus());
    status->SetText(StatusText());
}

// ---------------------------------------------------------------- count-threshold tracker

bool ZidaduDebugToolPanel::Enabled() const { return ZidaduDebugTool::IsEnabled; }
double ZidaduDebugToolPanel::Fake() const { return ZidaduDebugTool::FakeRevenue; }
bool ZidaduDebugToolPanel::SetFake(const std::string& text) { return RevenueDebugTools::SetZidaduFakeRevenue(text); }
// Writes the amount without the check that SetFake makes, which is what lets Awake store 0 for "no
// amount yet".
void ZidaduDebugToolPanel::SetFakeValue(double value) { ZidaduDebugTool::FakeRevenue = value; }
void ZidaduDebugToolPanel::Flip() { RevenueDebugTools::ToggleZidaduFakeRevenue(); }
std::string ZidaduDebugToolPanel::StatusText() const { return RevenueDebugTools::ZidaduStatusText(_lastInfo); }

// The text is fixed at the moment of payment, so flipping the switch later does not change what is
// shown for this ad.
void ZidaduDebugToolPanel::OnPaid(const platform::MediationAdInfo& info) {
    _lastInfo = RevenueDebugTools::ZidaduLastAd(info.adFormat, info.revenue);
}

// The test uses the fake amount whether or not the switch is on. The last-ad text changes only
// after a successful send; a rewarded test with 0.01 reads "DEBUG RW 0.01".
void ZidaduDebugToolPanel::SendTest(ZidaduAdType type) {
    if (!RevenueDebugTools::SendZidaduTestImpression(type)) return;
    _lastInfo = std::string("DEBUG ") + (type == ZidaduAdType::Rewarded ? "RW" : "INTER") + " " +
                RevenueDebugTools::Amount(ZidaduDebugTool::FakeRevenue);
    Refresh();
}

void ZidaduDebugToolPanel::ResetZidaduData() {
    RevenueDebugTools::ResetZidaduData();
    Refresh();
}

// ---------------------------------------------------------------- revenue-sum tracker

bool VozeDebugRevenueToolPanel::Enabled() const { return VozeDebugRevenueTool::IsEnabled; }
double VozeDebugRevenueToolPanel::Fake() const { return VozeDebugRevenueTool::FakeRevenue; }
bool VozeDebugRevenueToolPanel::SetFake(const std::string& text) { return RevenueDebugTools::SetVozeFakeRevenue(text); }
void VozeDebugRevenueToolPanel::SetFakeValue(double value) { VozeDebugRevenueTool::FakeRevenue = value; }
void VozeDebugRevenueToolPanel::Flip() { RevenueDebugTools::ToggleVozeFakeRevenue(); }
std::string VozeDebugRevenueToolPanel::StatusText() const { return RevenueDebugTools::VozeStatusText(_lastInfo); }

// VozeLastRevenue also writes a log line, so it is called once per payment here and not from the
// status text.
void VozeDebugRevenueToolPanel::OnPaid(const platform::MediationAdInfo& info) {
    _lastInfo = RevenueDebugTools::VozeLastRevenue(info.adFormat, info.revenue);
}

// Leaves _lastInfo alone, so the last-ad line still describes the latest paid impression after a
// test.
void VozeDebugRevenueToolPanel::SendDebugRevenue() {
    if (RevenueDebugTools::SendVozeTestRevenue()) Refresh();
}

void VozeDebugRevenueToolPanel::ResetVozeData() {
    RevenueDebugTools::ResetVozeData();
    Refresh();
}

// ---------------------------------------------------------------- the overlay pages

void RevenueDebugToolPanel::AddButton(platform::GameObject& parent, const std::string& name, platform::Vector2 position,
                                      const std::string& caption, std::function<void()> onClick) {
    scene_page::CaptionedButton(parent, name, position, caption)->onClick.AddListener(std::move(onClick));
}

// Tool must derive from RevenueDebugToolPanel. The template body sits in this source file, so the
// BuildPage methods that use it have to be here too.
template <class Tool>
Tool* RevenueDebugToolPanel::BuildCommon(platform::GameObject& root) {
    using scene_page::kButtonSize;
    // The component wakes once its fields are set: the root stays inactive until then.
    const bool wasActive = root.activeSelf();
    root.SetActive(false);
    Tool* tool = root.AddComponent<Tool>();
    platform::GameObject* panel = UiTemplate::Child(root, "CheatPanel", {0, 0}, {1000, 1400});
    tool->_cheatPanel = panel;
    tool->_showPanelOnStart = true;
    platform::GameObject* field = UiTemplate::Child(*panel, "InputField", {-170, 600}, kButtonSize);
    auto* input = field->AddComponent<platform::InputField>();
    input->SetTextComponent(UiTemplate::TextChild(*field, "TxtInputField", {0, 0}, kButtonSize, ""));
    tool->_inputField = input;
    tool->_textCheatOnOff = UiTemplate::TextChild(*panel, "TextCheatOnOff", {-170, 700}, kButtonSize, "");
    tool->_textAppliedRevenue = UiTemplate::TextChild(*panel, "TextAppliedRevenue", {170, 700}, kButtonSize, "");
    tool->_textStatus = UiTemplate::TextChild(*panel, "TextStatus", {0, -250}, {980, 800}, "");
    // The handlers hold a plain pointer to the tool. The buttons sit below the root that carries
    // the tool, so they go away together with it.
    AddButton(*panel, "BtnSetFakeRevenue", {170, 600}, "Set fake revenue", [tool] { tool->SetFakeRevenue(); });
    const char* presets[] = {"0.001", "0.01", "0.1"};
    // The three presets stand 340 apart around the middle, at x = -340, 0 and 340. Each handler
    // owns a copy of its text, so it does not depend on the local array.
    for (int i = 0; i < 3; ++i)
        AddButton(*panel, std::string("BtnPreset") + std::to_string(i), {-340.f + 340.f * static_cast<float>(i), 500},
                  presets[i], [tool, text = std::string(presets[i])] { tool->SetFakeRevenuePreset(text); });
    AddButton(*panel, "BtnToggleFakeRevenue", {-170, 400}, "Fake / real", [tool] { tool->ToggleFakeRevenue(); });
    // Placed on the root and not on the panel: a button inside the panel would vanish with it, and
    // the panel could not be shown again.
    AddButton(root, "BtnToggleDebugPanel", {340, 800}, "Show / hide", [tool] { tool->ToggleDebugPanel(); });
    // If the root was active, Awake and OnEnable run here, before the caller adds the tool's own
    // buttons; neither of them uses those. If it was inactive, waking waits until the page is
    // first shown.
    root.SetActive(wasActive);
    return tool;
}

void ZidaduDebugToolPanel::BuildPage(platform::GameObject& root) {
    ZidaduDebugToolPanel* tool = BuildCommon<ZidaduDebugToolPanel>(root);
    // BuildCommon has just set _cheatPanel, so it can be dereferenced without a check.
    platform::GameObject& panel = *tool->_cheatPanel.Get();
    AddButton(panel, "BtnSendDebugInterstitial", {170, 400}, "Test inter", [tool] { tool->SendDebugInterstitial(); });
    AddButton(panel, "BtnSendDebugRewarded", {-170, 300}, "Test rewarded", [tool] { tool->SendDebugRewarded(); });
    AddButton(panel, "BtnResetZidaduData", {170, 300}, "Reset data", [tool] { tool->ResetZidaduData(); });
}

void VozeDebugRevenueToolPanel::BuildPage(platform::GameObject& root) {
    VozeDebugRevenueToolPanel* tool = BuildCommon<VozeDebugRevenueToolPanel>(root);
    platform::GameObject& panel = *tool->_cheatPanel.Get();
    // Takes the free place beside the fake/real button, which BuildCommon puts at x = -170 on the
    // same row.
    AddButton(panel, "BtnSendDebugRevenue", {170, 400}, "Test revenue", [tool] { tool->SendDebugRevenue(); });
    AddButton(panel, "BtnResetVozeData", {-170, 300}, "Reset data", [tool] { tool->ResetVozeData(); });
}
