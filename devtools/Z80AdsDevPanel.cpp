/*
 * Builds and runs two developer pages from one panel class: one for the interstitial interval and
 * its remote values, one for Daily No Ads. BuildUI lays out the page chosen by panelMode a single
 * time. Remote values are written through TryApplyRemoteValue, which checks the key, normalises
 * the text, stores it in the override store or else in the device store, and resets the resolver's
 * cache. The button handlers then reload the inputs they affect, report through SetFeedback and
 * call RefreshStatus. Widgets of the layout that was not built stay null, so methods shared by
 * both pages test their pointers first.
 */
#include "devtools/Z80AdsDevPanel.h"

#include <algorithm>
#include <cctype>

#include "ads/MediationManager.h"
#include "ads/rules/AdsIntervalConfigParser.h"
#include "ads/rules/AdsIntervalResolver.h"
#include "ads/rules/DailyNoAdsService.h"
#include "analytics/Metricove.h"
#include "devtools/kit/DevPanelKit.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "remote_config/CV_Data.h"
#include "remote_config/RemoteConfigOverride.h"
#include "ui_kit/kit/UiTemplate.h"

using platform::Color;
using platform::GameObject;
using platform::Vector2;

namespace {

// These four keys have a rule of their own in TryNormalizeRemoteValue; the other supported keys
// only have to be non-empty. The same strings name the remote value and the entry in the device
// store, so changing one here changes both.
constexpr const char* kIntervalKey = "ads_interval";
constexpr const char* kOptionKey = "ads_interval_option";
constexpr const char* kDailySwitchKey = "inter_no_ads_option";
constexpr const char* kDailyScheduleKey = "inter_no_ads_daily_count";

Color Hex(std::string_view hex, float alpha = 1.f) { return DevPanelKit::Hex(hex, alpha); }
const Color kHeaderAccent = Hex("4FE0CC");
const Color kRemoteAccent = Hex("2878E5");
const Color kOverrideAccent = Hex("4D92F1");
const Color kContextAccent = Hex("B96B21");
const Color kDailyAccent = Hex("F1A43C");
const Color kErrorAccent = Hex("7A2D3B");
const Color kNeutralButton = Hex("23344E");
const Color kCardColor = Hex("111D30", 0.98f);
const Color kSubtleCardColor = Hex("0D1728", 0.98f);
const Color kScreenColor = Hex("09111F", 0.98f);

// Null while no engine is running. The methods that read or write persisted overrides check for
// that before use.
platform::DeviceStore* Store() {
    platform::Engine* engine = platform::Engine::Current();
    return engine ? engine->Store() : nullptr;
}

// The cast matters: std::isspace is undefined for a negative char, which a byte of non-ASCII text
// can be. Lower and ParseWhole cast for the same reason.
bool IsBlankChar(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Moves both ends inward past blanks and copies what is left. For "  7 " begin stops at 2 and end
// at 3, giving "7"; a text of blanks only makes the two meet and gives an empty string.
std::string Trim(std::string_view text) {
    size_t begin = 0, end = text.size();
    while (begin < end && IsBlankChar(text[begin])) ++begin;
    while (end > begin && IsBlankChar(text[end - 1])) --end;
    return std::string(text.substr(begin, end - begin));
}

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A whole decimal number: digits only after an optional sign, no blanks inside.
bool ParseWhole(std::string_view text, int32_t& out) {
    const std::string trimmed = Trim(text);
    if (trimmed.empty()) return false;
    // Checks characters only. A lone sign gets past this loop, as does a number too long for 32
    // bits, and both are left to TryParseInt. Negative numbers are accepted here, so each caller
    // applies its own lower limit.
    for (size_t i = 0; i < trimmed.size(); ++i) {
        const char c = trimmed[i];
        if (!std::isdigit(static_cast<unsigned char>(c)) && !(i == 0 && (c == '-' || c == '+'))) return false;
    }
    return AdsIntervalConfigParser::TryParseInt(trimmed, out);
}

// Children made here take the parent's layer, so a whole control ends up on the layer of the page
// root it hangs from.
platform::GameObject* Child(platform::GameObject& parent, const std::string& name, Vector2 position, Vector2 size) {
    GameObject* child = UiTemplate::Child(parent, name, position, size);
    child->SetLayer(parent.layer());
    return child;
}

platform::Text* MakeText(platform::GameObject& parent, const std::string& name, const std::string& value,
                         Vector2 position, Vector2 size, float fontSize) {
    auto* text = Child(parent, name, position, size)->AddComponent<platform::Text>();
    text->SetText(value);
    text->SetFontSize(fontSize);
    text->SetColor(Hex("F5F8FF"));
    text->SetAlignment(platform::TextAlignment::Center);
    text->SetEnableWordWrapping(true);
    // Labels ignore pointer hits, so a caption lying over a button or an input does not take the
    // tap meant for it.
    text->SetRaycastTarget(false);
    return text;
}

// For labels that show values. Rich text is on, so text that comes from a config or from typing
// has to pass through EscapeRichText before it is joined with markup, as SetFeedback does. Text
// too long for its box ends in an ellipsis instead of running over the next card.
void DebugStyle(platform::Text& text, platform::TextAlignment alignment = platform::TextAlignment::TopLeft) {
    text.SetAlignment(alignment);
    text.SetRichText(true);
    text.SetEnableWordWrapping(true);
    text.SetOverflowMode(platform::TextOverflowMode::Ellipsis);
}

platform::Image* MakeCard(platform::GameObject& root, const std::string& name, float y, float height, Color accent,
                          Color fill) {
    GameObject* card = Child(root, name, {0, y}, {968, height});
    auto* image = card->AddComponent<platform::Image>();
    image->SetColor(fill);
    image->SetRaycastTarget(false);
    // The accent bar is a child of the card, so hiding the card, as ConfigureModeCheat does, hides
    // the bar with it. Anchor and pivot are both the card's top left corner, which puts the bar 28
    // to the right of and 18 below that corner whatever the card's height.
    GameObject* bar = Child(*card, "Accent", {0, 0}, {96, 6});
    if (platform::RectTransform* rect = UiTemplate::RectOf(*bar)) {
        rect->SetAnchors({0, 1}, {0, 1});
        rect->SetPivot({0, 1});
        rect->SetAnchoredPosition({28, -18});
    }
    auto* accentImage = bar->AddComponent<platform::Image>();
    accentImage->SetColor(accent);
    accentImage->SetRaycastTarget(false);
    return image;
}

// The label doubles as the object's name. MakeIntervalLayoutScrollable picks children by name, so
// a section called "Title" would be left out of the scrolling content.
platform::Text* MakeSection(platform::GameObject& root, const std::string& label, float y, std::string_view colour) {
    platform::Text* text = MakeText(root, label, label, {0, y}, {900, 42}, 24);
    text->SetAlignment(platform::TextAlignment::Left);
    text->SetFontStyle(static_cast<uint32_t>(platform::FontStyle::Bold));
    text->SetColor(Hex(colour));
    return text;
}

platform::Text* MakeFieldLabel(platform::GameObject& root, const std::string& name, const std::string& label,
                               Vector2 position, Vector2 size, Color colour) {
    platform::Text* text = MakeText(root, name, label, position, size, 16);
    text->SetAlignment(platform::TextAlignment::Left);
    text->SetFontStyle(static_cast<uint32_t>(platform::FontStyle::Bold));
    text->SetColor(colour);
    return text;
}

platform::Button* MakeButton(platform::GameObject& root, const std::string& name, const std::string& label,
                             Vector2 position, Vector2 size, std::function<void()> action, Color colour) {
    GameObject* go = Child(root, name, position, size);
    auto* image = go->AddComponent<platform::Image>();
    image->SetColor(colour);
    auto* button = go->AddComponent<platform::Button>();
    button->SetTargetGraphic(image);
    platform::ColorBlock tints = button->colors();
    const Color base = tints.normalColor;
    // Moves a channel 12% of the way to 1 for the highlight, while pressing scales it by 0.82: 0.5
    // becomes 0.56 highlighted and 0.41 pressed. The result cannot pass 1 for a channel within 0
    // to 1. These are tints of the button; the colour argument itself goes on the image.
    const auto lift = [](float c) { return c + (1 - c) * 0.12f; };
    tints.highlightedColor = Color(lift(base.r), lift(base.g), lift(base.b), lift(base.a));
    tints.pressedColor = Color(base.r * 0.82f, base.g * 0.82f, base.b * 0.82f, base.a + (1 - base.a) * 0.18f);
    button->SetColors(tints);
    button->onClick.AddListener(std::move(action));
    // The caption is a child text of the button, which is where SetButtonLabel looks when it
    // changes the wording later. Auto sizing keeps long captions within 15 to 24 points.
    platform::Text* caption = MakeText(*go, label + "Label", label, {0, 0}, {size.x - 16, size.y - 10}, 22);
    caption->SetFontStyle(static_cast<uint32_t>(platform::FontStyle::Bold));
    caption->SetEnableAutoSizing(true);
    caption->SetFontSizeMin(15);
    caption->SetFontSizeMax(24);
    return button;
}

// Anchors the object to all four edges of its parent, after which min and max are insets and not a
// size. The defaults fill the parent exactly.
void Stretch(platform::GameObject& object, Vector2 min = {0, 0}, Vector2 max = {0, 0}) {
    if (platform::RectTransform* rect = UiTemplate::RectOf(object)) {
        rect->SetAnchors({0, 0}, {1, 1});
        rect->SetOffsetMin(min);
        rect->SetOffsetMax(max);
    }
}

platform::InputField* MakeInput(platform::GameObject& root, const std::string& name, const std::string& placeholder,
                                Vector2 position, Vector2 size, platform::InputField::ContentType type) {
    GameObject* go = Child(root, name, position, size);
    auto* fill = go->AddComponent<platform::Image>();
    fill->SetColor(Hex("0B1423"));
    auto* input = go->AddComponent<platform::InputField>();
    input->SetTargetGraphic(fill);
    input->SetContentType(type);
    GameObject* area = Child(*go, "Text Area", {0, 0}, size);
    // Insets of 12 at the sides and 6 above and below leave 396 by 58 for the text in a field of
    // 420 by 70.
    Stretch(*area, {12, 6}, {-12, -6});
    // Typed text and placeholder share one box and differ in content, colour and the slot they are
    // assigned to. The part is compared as a std::string because comparing two char pointers would
    // compare addresses, not letters.
    for (const char* part : {"Text", "Placeholder"}) {
        platform::Text* text = MakeText(*area, part, part == std::string("Text") ? "" : placeholder, {0, 0}, size, 22);
        Stretch(text->gameObject());
        text->SetAlignment(platform::TextAlignment::Left);
        text->SetEnableWordWrapping(false);
        if (part == std::string("Text")) {
            input->SetTextComponent(text);
        } else {
            text->SetColor(Hex("8294AE", 0.75f));
            input->SetPlaceholder(text);
        }
    }
    return input;
}

platform::Dropdown* MakeDropdown(platform::GameObject& root, const std::string& name, Vector2 position, Vector2 size,
                                 const std::vector<std::string>& options) {
    GameObject* go = Child(root, name, position, size);
    auto* fill = go->AddComponent<platform::Image>();
    fill->SetColor(Hex("0B1423"));
    auto* dropdown = go->AddComponent<platform::Dropdown>();
    dropdown->SetTargetGraphic(fill);
    platform::Text* caption = MakeText(*go, "Caption", "", {0, 0}, {size.x - 28, size.y - 10}, 20);
    caption->SetAlignment(platform::TextAlignment::Left);
    dropdown->SetCaptionText(caption);
    // Each option gets 56 of height, with a minimum of 96 for the list: one key gives 96, two give
    // 112. The position becomes the list's top edge once the pivot below is set, so under a
    // control 70 high the list starts at -39, which is 4 below its lower edge.
    GameObject* list = Child(*go, "Template", {0, -size.y / 2 - 4}, {size.x, std::max(96.f, 56.f * options.size())});
    if (platform::RectTransform* rect = UiTemplate::RectOf(*list)) {
        rect->SetPivot({0.5f, 1});
        dropdown->SetTemplate(rect);
    }
    list->AddComponent<platform::Image>()->SetColor(Hex("17243A"));
    // The height of 0 is a placeholder; Stretch makes the viewport fill the list right after.
    GameObject* viewport = Child(*list, "Viewport", {0, 0}, {size.x, 0});
    Stretch(*viewport);
    viewport->AddComponent<platform::Image>()->SetColor(Hex("17243A"));
    // The mask clips to the shape of the image added above but does not draw it, so the list's own
    // background shows through.
    viewport->AddComponent<platform::Mask>()->SetShowMaskGraphic(false);
    GameObject* content = Child(*viewport, "Content", {0, 0}, {0, 56.f * options.size()});
    if (platform::RectTransform* rect = UiTemplate::RectOf(*content)) {
        // Stretched across the viewport and hung from its top edge, so a taller content grows
        // downwards and the first option stays at the top.
        rect->SetAnchors({0, 1}, {1, 1});
        rect->SetPivot({0.5f, 1});
        rect->SetAnchoredPosition({0, 0});
        dropdown->SetContent(rect);
    }
    // The list is only a template for the open state, so it is kept inactive while the dropdown is
    // closed.
    list->SetActive(false);
    dropdown->AddOptions(options);
    // Selects the first option without firing onValueChanged. The shown caption is not a side
    // effect of that, so it is refreshed explicitly.
    dropdown->SetValueWithoutNotify(0);
    dropdown->RefreshShownValue();
    return dropdown;
}

void SetButtonLabel(platform::Button* button, const std::string& label) {
    if (!button) return;
    // The argument true includes inactive children, so a caption can be changed while its button
    // is hidden.
    if (auto* text = button->gameObject().GetComponentInChildren<platform::Text>(true)) text->SetText(label);
}

}  // namespace

// ---------------------------------------------------------------- static data

const std::vector<std::string>& Z80AdsDevPanel::FeatureRemoteKeys() {
    // The complete list of remote values these pages may touch. SupportedRemoteKeys is built from
    // it, so a key added here is accepted by TryApplyRemoteValue at once and, without a rule in
    // TryNormalizeRemoteValue, is stored as plain non-empty text.
    static const std::vector<std::string> keys{kIntervalKey,
                                               kOptionKey,
                                               "ads_interval_level_based",
                                               "ads_interval_geo_based",
                                               "geo_tier_list",
                                               "ads_interval_active_day_based",
                                               kDailySwitchKey,
                                               kDailyScheduleKey};
    return keys;
}

const std::set<std::string, std::less<>>& Z80AdsDevPanel::SupportedRemoteKeys() {
    // The same keys arranged for lookup. The transparent comparator lets callers search with a
    // string_view without building a string first.
    static const std::set<std::string, std::less<>> keys(FeatureRemoteKeys().begin(), FeatureRemoteKeys().end());
    return keys;
}

// ---------------------------------------------------------------- building

void Z80AdsDevPanel::BuildPage(platform::GameObject& root) {
    // Leaves panelMode at its default, which has to be the interval page.
    root.AddComponent<Z80AdsDevPanel>();
}

void Z80AdsDevPanel::BuildPageDaily(platform::GameObject& root) {
    // Added inactive so the mode is set before the panel first comes alive.
    const bool wasActive = root.activeSelf();
    // BuildUI reads panelMode a single time and then refuses to run again, so a mode set after
    // Awake would leave the interval layout on the daily page.
    root.SetActive(false);
    root.AddComponent<Z80AdsDevPanel>()->panelMode = PanelMode::DailyNoAds;
    // Puts back the state found on entry: a root that was inactive stays inactive, and its layout
    // is built when it is first activated.
    root.SetActive(wasActive);
}

void Z80AdsDevPanel::Awake() {
    BuildUI();
}

void Z80AdsDevPanel::BuildUI() {
    // Awake and OnEnable both call this. The flag is set before any work, so children are created
    // once however often the page is shown.
    if (_uiBuilt) return;
    _uiBuilt = true;
    // Positions in both layouts are measured from the centre of this 1080 by 2160 area, so y runs
    // from 1080 at the top to -1080 at the bottom.
    if (platform::RectTransform* rect = UiTemplate::RectOf(gameObject())) rect->SetSizeDelta({1080, 2160});
    // Reuses an image the page root already carries and adds one only when there is none.
    auto* background = gameObject().GetComponent<platform::Image>();
    if (!background) background = gameObject().AddComponent<platform::Image>();
    background->SetColor(kScreenColor);
    background->SetRaycastTarget(false);
    if (panelMode == PanelMode::DailyNoAds) {
        BuildDailyLayout();
        LoadDailyInputs();
    } else {
        // The widgets must exist before the two calls that follow: the first fills the key list
        // and the value input, the second shows or hides the mode cheat controls and fills their
        // input.
        BuildIntervalLayout();
        RefreshKeyDropdown();
        ConfigureModeCheat(GetCurrentOption(), true);
    }
}

void Z80AdsDevPanel::BuildIntervalLayout() {
    GameObject& root = gameObject();
    using CT = platform::InputField::ContentType;
    platform::Text* title = MakeText(root, "Title", "ADS INTERVAL", {0, 805}, {430, 70}, 38);
    title->SetFontStyle(static_cast<uint32_t>(platform::FontStyle::Bold));
    MakeCard(root, "ResolutionSummary", 370, 840, kHeaderAccent, kCardColor);
    // The status, debug and feedback labels use the same members in both layouts, so code that
    // writes to them does not need to know which page was built.
    _statusText = MakeText(root, "ResolutionStatus", "", {0, 465}, {900, 600}, 24);
    DebugStyle(*_statusText);
    _adsInitializationText = MakeText(root, "AdsInitializationStatus", "", {0, 55}, {900, 190}, 17);
    DebugStyle(*_adsInitializationText);
    MakeCard(root, "OptionSelector", 280, 165, kRemoteAccent, kSubtleCardColor);
    MakeSection(root, "RESOLUTION MODE", 330, "8FA1BA");
    static const char* const kOptionLabels[4] = {"0  Base", "1  Level", "2  Geo", "3  Day"};
    // The x positions come out as -345, -115, 115 and 345, centred on the page with gaps of 20
    // between buttons 210 wide. The lambda copies i, so each button keeps its own option number
    // after the loop has ended.
    for (int i = 0; i < 4; ++i)
        _optionButtons[i] = MakeButton(root, "Option" + std::to_string(i), kOptionLabels[i],
                                       {230.f * static_cast<float>(i) - 345.f, 260}, {210, 72},
                                       [this, i] { SetOption(i); }, kNeutralButton);
    MakeCard(root, "SelectedOptionDebug", -5, 350, kRemoteAccent, kCardColor);
    MakeSection(root, "SELECTED OPTION DEBUG", 125, "F5F8FF");
    _remoteDebugText = MakeText(root, "SelectedDebug", "", {0, -5}, {900, 190}, 20);
    DebugStyle(*_remoteDebugText);
    // Kept in a member because ApplyOptionButtonState shows this button for option 2 only.
    _validateGeoButton = MakeButton(root, "ValidateGeo", "Validate geo_tier_list", {0, -135}, {840, 58},
                                    [this] { ValidateGeoTierString(); }, Hex("1E805E"));
    MakeCard(root, "LocalOverride", -355, 300, kOverrideAccent, kCardColor);
    MakeSection(root, "LOCAL OVERRIDE", -255, "F5F8FF");
    MakeFieldLabel(root, "RemoteKeyLabel", "KEY", {-225, -305}, {420, 28}, kOverrideAccent);
    MakeFieldLabel(root, "RemoteValueLabel", "VALUE", {225, -305}, {420, 28}, kOverrideAccent);
    // Starts with the keys of the option in force. The listener is attached after the first value
    // is set, and BuildUI then calls RefreshKeyDropdown to load the matching value into the input.
    _remoteKeyDropdown =
        MakeDropdown(root, "RemoteKey", {-225, -355}, {420, 70}, GetIntervalKeys(GetCurrentOption()));
    _remoteKeyDropdown->onValueChanged.AddListener([this](int index) { OnRemoteKeyChanged(index); });
    _remoteValueInput = MakeInput(root, "RemoteValue", "Local override value", {225, -355}, {420, 70}, CT::Standard);
    MakeButton(root, "ApplyRemote", "Apply selected", {-225, -440}, {420, 68}, [this] { ApplyRemoteOverride(); },
               kRemoteAccent);
    MakeButton(root, "ClearRemote", "Clear selected", {225, -440}, {420, 68}, [this] { ClearRemoteOverride(); },
               kNeutralButton);
    // Card, title, label, input and button are kept in members so that ConfigureModeCheat can
    // switch them as a group. Label, placeholder and content type are only provisional here, since
    // they depend on whether Geo or Active day is selected.
    _modeCheatCard = MakeCard(root, "ModeCheat", -710, 300, kContextAccent, kSubtleCardColor);
    _modeCheatTitle = MakeSection(root, "MODE CHEAT", -600, "F5F8FF");
    _modeCheatFieldLabel = MakeFieldLabel(root, "ModeCheatLabel", "", {-225, -665}, {420, 26}, kOverrideAccent);
    _modeCheatInput = MakeInput(root, "ModeCheatInput", "", {-225, -720}, {420, 70}, CT::Standard);
    _applyModeCheatButton = MakeButton(root, "ApplyModeCheat", "Apply cheat", {225, -720}, {420, 70},
                                       [this] { ApplyModeCheat(); }, kContextAccent);
    // Placed over the same card area but not stored in a member, so this button stays visible in
    // the modes that hide the cheat controls.
    MakeButton(root, "ResolveInterval", "Resolve interval", {0, -815}, {870, 64}, [this] { ResolveInterval(); },
               kNeutralButton);
    MakeCard(root, "FeedbackCard", -940, 105, kHeaderAccent, kSubtleCardColor);
    _feedbackText = MakeText(root, "Feedback",
                             "Ready. Country cheat is available in Geo mode; saved Active Day cheat is available "
                             "in Day mode.",
                             {0, -940}, {900, 68}, 19);
    DebugStyle(*_feedbackText, platform::TextAlignment::Left);
    // Has to come last: it moves the children that exist at this moment, and a control added
    // afterwards would stay fixed on the page instead of scrolling.
    MakeIntervalLayoutScrollable();
}

// The interval layout is taller than the screen: everything but the title moves into a clipped
// viewport whose content scrolls vertically, the summary block keeping its place at the top.
void Z80AdsDevPanel::MakeIntervalLayoutScrollable() {
    GameObject& root = gameObject();
    // The children are collected before the viewport is created and before anything is reparented.
    // The viewport is therefore not moved into itself, and the child list does not change while it
    // is being walked.
    std::vector<platform::Transform*> moved;
    for (platform::Transform* child : root.transform().children())
        if (child->gameObject().name() != "Title") moved.push_back(child);
    // Centred at -117.5 with a height of 1815, the viewport reaches from 790 down to -1025. The
    // title, centred at 805, is not part of the clipped content.
    GameObject* viewport = Child(root, "IntervalViewport", {0, -117.5f}, {1000, 1815});
    auto* clip = viewport->AddComponent<platform::Image>();
    // A fully transparent image draws nothing but gives the viewport a graphic, so drags that
    // start between the cards can still reach the scroll view.
    clip->SetColor(Color(1, 1, 1, 0));
    viewport->AddComponent<platform::RectMask2D>();
    GameObject* content = Child(*viewport, "IntervalContent", {0, 0}, {1000, 2250});
    platform::RectTransform* contentRect = UiTemplate::RectOf(*content);
    if (contentRect) {
        // Content is hung from the top centre of the viewport, so it starts scrolled to the top
        // and its 2250 of height extends downwards.
        contentRect->SetAnchors({0.5f, 1}, {0.5f, 1});
        contentRect->SetPivot({0.5f, 1});
        contentRect->SetAnchoredPosition({0, 0});
    }
    for (platform::Transform* child : moved) {
        platform::RectTransform* rect = UiTemplate::RectOf(child->gameObject());
        const std::string& name = child->gameObject().name();
        // These three make up the summary block. They are recognised by the names given in
        // BuildIntervalLayout, so renaming one there without changing this line would push it down
        // with the rest.
        const bool summary = name == "ResolutionSummary" || name == "ResolutionStatus" || name == "AdsInitializationStatus";
        // Read before the anchors change, because an anchored position only has meaning relative
        // to its anchors. The value is still the one measured from the centre of the page.
        const Vector2 built = rect ? rect->anchoredPosition() : Vector2{0, 0};
        child->SetParent(&content->transform(), false);
        if (!rect) continue;
        rect->SetAnchors({0.5f, 1}, {0.5f, 1});
        // Subtracting 790, the viewport's top edge, turns a position measured from the page centre
        // into one measured from the top of the content. The other 440 opens room below the
        // summary, which the option card would otherwise overlap. The summary card goes from 370
        // to -420 and covers 0 to -840; the option card goes from 280 to -950 and starts at
        // -867.5. The feedback card goes from -940 to -2170 and ends at -2222.5, inside the 2250,
        // so a new card further down needs a taller content.
        rect->SetAnchoredPosition({built.x, built.y - (summary ? 0.f : 440.f) - 790.f});
    }
    auto* scroll = viewport->AddComponent<platform::ScrollRect>();
    scroll->SetViewport(UiTemplate::RectOf(*viewport));
    scroll->SetContent(contentRect);
    scroll->SetHorizontal(false);
    scroll->SetVertical(true);
    // Clamped movement stops at the ends of the content without overshooting.
    scroll->SetMovementType(platform::ScrollRect::MovementType::Clamped);
    scroll->SetScrollSensitivity(40);
}

// Unlike the interval page this one fits the screen: the lowest card ends at -992.5, above the
// bottom edge at -1080, so no scroll view is built. The order of the calls is also the drawing
// order, with each card made before the texts and buttons that lie on it.
void Z80AdsDevPanel::BuildDailyLayout() {
    GameObject& root = gameObject();
    using CT = platform::InputField::ContentType;
    platform::Text* title = MakeText(root, "Title", "DAILY NO ADS", {0, 805}, {430, 70}, 38);
    title->SetFontStyle(static_cast<uint32_t>(platform::FontStyle::Bold));
    MakeCard(root, "DailyOverview", 615, 280, kDailyAccent, kCardColor);
    _statusText = MakeText(root, "DailyOverviewText", "", {0, 615}, {900, 220}, 22);
    DebugStyle(*_statusText);
    MakeCard(root, "DailySchedule", 335, 230, Hex("687EF2"), kSubtleCardColor);
    MakeSection(root, "REMOTE SCHEDULE", 415, "F5F8FF");
    _remoteDebugText = MakeText(root, "DailyScheduleText", "", {0, 315}, {900, 140}, 21);
    DebugStyle(*_remoteDebugText);
    MakeCard(root, "DailyProgress", 80, 230, kHeaderAccent, kCardColor);
    MakeSection(root, "LIVE PROGRESS", 160, "F5F8FF");
    _dailyProgressText = MakeText(root, "DailyProgressText", "", {0, 60}, {900, 140}, 22);
    DebugStyle(*_dailyProgressText);
    MakeCard(root, "DailyOverride", -205, 300, kOverrideAccent, kCardColor);
    MakeSection(root, "LOCAL OVERRIDE", -105, "F5F8FF");
    // The two labels show the remote keys themselves, so the tester sees which value each input
    // overrides.
    MakeFieldLabel(root, "DailyEnabledLabel", kDailySwitchKey, {-225, -155}, {420, 28}, kOverrideAccent);
    MakeFieldLabel(root, "DailyScheduleLabel", kDailyScheduleKey, {225, -155}, {420, 28}, kOverrideAccent);
    _dailyEnabledInput = MakeInput(root, "DailyEnabled", "true / false", {-225, -210}, {420, 72}, CT::Standard);
    _dailyScheduleInput = MakeInput(root, "DailyScheduleValue", "3,2", {225, -210}, {420, 72}, CT::Standard);
    MakeButton(root, "ApplyDailyConfig", "Apply Daily config", {-225, -300}, {420, 68}, [this] { ApplyDailyConfig(); },
               kRemoteAccent);
    MakeButton(root, "ClearDailyOverride", "Clear Daily override", {225, -300}, {420, 68},
               [this] { ClearDailyOverrides(); }, kNeutralButton);
    MakeCard(root, "DailyActions", -595, 430, kDailyAccent, kSubtleCardColor);
    MakeSection(root, "TEST ACTIONS", -430, "F5F8FF");
    MakeFieldLabel(root, "RecordCountLabel", "INTERSTITIAL COUNT", {-300, -490}, {260, 28}, Hex("8294AE"));
    _recordCountInput = MakeInput(root, "RecordCount", "Count", {-300, -545}, {260, 72}, CT::IntegerNumber);
    // Starts at 1 so that the record button works without typing. It is set silently, like the
    // other inputs filled from code.
    _recordCountInput->SetTextWithoutNotify("1");
    MakeButton(root, "RecordInterstitial", "Record x interstitial", {155, -545}, {650, 72},
               [this] { RecordInterstitials(); }, kContextAccent);
    MakeButton(root, "ConsumePending", "Consume pending", {-225, -635}, {420, 72}, [this] { ConsumePending(); },
               Hex("6847C8"));
    MakeButton(root, "ResetDaily", "Reset today", {225, -635}, {420, 72}, [this] { ResetDailyProgress(); },
               kErrorAccent);
    MakeButton(root, "EnableDaily", "Daily ON", {-300, -725}, {260, 72}, [this] { SetDailyEnabled(true); },
               Hex("1E805E"));
    MakeButton(root, "DisableDaily", "Daily OFF", {0, -725}, {260, 72}, [this] { SetDailyEnabled(false); },
               kNeutralButton);
    MakeButton(root, "DefaultSchedule", "Preset 3,2", {300, -725}, {260, 72}, [this] { SetDefaultDailySchedule(); },
               kNeutralButton);
    MakeCard(root, "FeedbackCard", -940, 105, kHeaderAccent, kSubtleCardColor);
    _feedbackText = MakeText(root, "Feedback",
                             "Ready. Daily cheats affect local Remote overrides and local progress only.",
                             {0, -940}, {900, 68}, 19);
    DebugStyle(*_feedbackText, platform::TextAlignment::Left);
}

// ---------------------------------------------------------------- lifecycle

void Z80AdsDevPanel::OnEnable() {
    // Does nothing when Awake has already built the page. The calls after it run on each showing,
    // because option, overrides and saved values may have changed while the page was hidden.
    BuildUI();
    BringNavigationToFront();
    // Safe on either page in the sense that each widget is tested first: on the daily page only
    // the remembered option changes, and on the interval page LoadDailyInputs returns at once.
    ConfigureModeCheat(GetCurrentOption(), true);
    LoadDailyInputs();
    RefreshStatus();
    StartStatusRefresh();
}

void Z80AdsDevPanel::OnDisable() {
    StopStatusRefresh();
}

void Z80AdsDevPanel::OnDestroy() {
    // The listener holds a plain pointer to this panel, so it is dropped before the panel goes
    // away.
    if (_remoteKeyDropdown) _remoteKeyDropdown->onValueChanged.RemoveAllListeners();
    StopStatusRefresh();
}

// Moves the two navigation buttons, siblings of this page, to the end of their parent's children.
// The page's background covers the full area and would otherwise be drawn over them if it came
// later. A page without a parent, or a missing button, is skipped.
void Z80AdsDevPanel::BringNavigationToFront() {
    platform::Transform* parent = transform().parent();
    if (!parent) return;
    for (const char* name : {"BtnPrevTool", "BtnNextTool"})
        if (platform::Transform* child = parent->Find(name)) child->SetAsLastSibling();
}

// ---------------------------------------------------------------- option, dropdown, mode cheat

int32_t Z80AdsDevPanel::GetCurrentOption() {
    // Anything outside 0 to 3 counts as Base, so a value of 7 selects option 0. The panel can
    // therefore use the result directly to pick keys, names and buttons.
    const int32_t option = CV_Data::GetIntData(kOptionKey);
    return option >= 0 && option <= 3 ? option : 0;
}

// Returns references to static lists, which stay valid after the call; RefreshKeyDropdown relies
// on that when it searches the list it was given. Geo is the only option with two keys, its
// intervals and the tier list.
const std::vector<std::string>& Z80AdsDevPanel::GetIntervalKeys(int32_t option) {
    static const std::vector<std::string> base{kIntervalKey};
    static const std::vector<std::string> level{"ads_interval_level_based"};
    static const std::vector<std::string> geo{"ads_interval_geo_based", "geo_tier_list"};
    static const std::vector<std::string> day{"ads_interval_active_day_based"};
    switch (option) {
        case 1: return level;
        case 2: return geo;
        case 3: return day;
        default: return base;
    }
}

std::string Z80AdsDevPanel::GetOptionName(int32_t option) {
    switch (option) {
        case 1: return "Level";
        case 2: return "Geo";
        case 3: return "Active day";
        default: return "Base";
    }
}

// Reads the value through CV_Data with the getter that fits the key's type and turns it into text.
// The switch comes back as "True" or "False", which is why LoadDailyInputs and IsLocalRemoteValue
// lower the case. A string that is absent is reported as "<null>", distinct from an empty one.
std::string Z80AdsDevPanel::GetEffectiveRemoteValue(std::string_view key) {
    if (key == kIntervalKey || key == kOptionKey) return std::to_string(CV_Data::GetIntData(key));
    if (key == kDailySwitchKey) return CV_Data::GetBoolData(key) ? "True" : "False";
    const std::optional<std::string> text = CV_Data::GetStringData(key);
    return text ? *text : "<null>";
}

void Z80AdsDevPanel::SetOption(int32_t option) {
    std::string normalized, error;
    // The option is stored first because RefreshKeyDropdown asks GetCurrentOption which keys to
    // list. When it is refused, the page keeps its old keys and cheat and only shows the error.
    if (!TryApplyRemoteValue(kOptionKey, std::to_string(option), normalized, error)) {
        SetFeedback(error, true);
        return;
    }
    RefreshKeyDropdown();
    ConfigureModeCheat(option, true);
    SetFeedback("Selected interval option " + std::to_string(option) + ": " + GetOptionName(option) + ".", false);
    RefreshStatus();
}

std::string Z80AdsDevPanel::SelectedKey() const {
    // Empty without a dropdown. The empty key is not among the supported ones, so applying or
    // clearing it ends in an error message and not in a write.
    if (!_remoteKeyDropdown) return {};
    return _remoteKeyDropdown->selectedText();
}

void Z80AdsDevPanel::RefreshKeyDropdown() {
    if (!_remoteKeyDropdown) return;
    // Taken before the options are replaced, since afterwards the old selection is gone. If the
    // new list still holds the key it stays selected: with "geo_tier_list" remembered in Geo mode
    // the index is 1. A key that belongs to another option falls back to index 0.
    const std::string remembered = SelectedKey();
    const std::vector<std::string>& keys = GetIntervalKeys(GetCurrentOption());
    std::vector<platform::Dropdown::OptionData> options;
    for (const std::string& key : keys) options.push_back({key, {}});
    _remoteKeyDropdown->SetOptions(std::move(options));
    const auto found = std::find(keys.begin(), keys.end(), remembered);
    _remoteKeyDropdown->SetValueWithoutNotify(found == keys.end() ? 0 : static_cast<int>(found - keys.begin()));
    _remoteKeyDropdown->RefreshShownValue();
    // The silent selection above does not reach OnRemoteKeyChanged, so the value input is loaded
    // here. Otherwise it would still show the value of the previous key.
    LoadSelectedValue();
}

void Z80AdsDevPanel::OnRemoteKeyChanged(int /*index*/) {
    LoadSelectedValue();
}

void Z80AdsDevPanel::LoadSelectedValue() {
    if (!_remoteKeyDropdown || !_remoteValueInput) return;
    const std::string key = SelectedKey();
    std::string held;
    // An override held in the store is shown exactly as stored; without one the input shows the
    // value currently in effect.
    if (RemoteConfigOverrideStore::TryGetOverride(key, held)) {
        _remoteValueInput->SetTextWithoutNotify(held);
    } else {
        _remoteValueInput->SetTextWithoutNotify(GetEffectiveRemoteValue(key));
    }
}

void Z80AdsDevPanel::ApplyOptionButtonState(int32_t option) {
    for (int i = 0; i < 4; ++i)
        if (_optionButtons[i])
            if (auto* image = _optionButtons[i]->gameObject().GetComponent<platform::Image>())
                image->SetColor(i == option ? kRemoteAccent : kNeutralButton);
    if (_validateGeoButton) _validateGeoButton->gameObject().SetActive(option == 2);
    // Runs only when the option differs from the one the cheat controls were last set up for.
    // Repeated calls with the same option therefore leave alone what the tester is typing into the
    // cheat input.
    if (option != _displayedCheatOption) ConfigureModeCheat(option, true);
}

void Z80AdsDevPanel::ConfigureModeCheat(int32_t option, bool fillInput) {
    const bool visible = option == 2 || option == 3;
    // Recorded even when the controls are hidden or were never built. ApplyOptionButtonState
    // compares against it and would otherwise set the controls up again on each call.
    _displayedCheatOption = option;
    if (_modeCheatCard) _modeCheatCard->gameObject().SetActive(visible);
    if (_modeCheatTitle) _modeCheatTitle->gameObject().SetActive(visible);
    if (_modeCheatFieldLabel) _modeCheatFieldLabel->gameObject().SetActive(visible);
    if (_modeCheatInput) _modeCheatInput->gameObject().SetActive(visible);
    if (_applyModeCheatButton) _applyModeCheatButton->gameObject().SetActive(visible);
    // Base and Level have no cheat, so hiding the controls is all they need.
    if (!visible || !_modeCheatInput) return;
    const bool geo = option == 2;
    if (_modeCheatTitle) _modeCheatTitle->SetText(geo ? "COUNTRY CHEAT" : "ACTIVE DAY CHEAT");
    if (_modeCheatFieldLabel) _modeCheatFieldLabel->SetText(geo ? "COUNTRY CODE" : "ACTIVE DAY (SAVED)");
    // Country codes need free text while a day is a whole number, so one input changes its type
    // with the mode. This happens before the input is filled, so the new text meets the matching
    // type.
    _modeCheatInput->SetContentType(geo ? platform::InputField::ContentType::Standard
                                        : platform::InputField::ContentType::IntegerNumber);
    if (auto* placeholder = dynamic_cast<platform::Text*>(_modeCheatInput->placeholder()))
        placeholder->SetText(geo ? "e.g. US" : "e.g. 7");
    SetButtonLabel(_applyModeCheatButton, geo ? "Cheat country" : "Set active day");
    // A caller that passes false gets new labels and visibility but keeps the text already in the
    // input.
    if (!fillInput) return;
    if (geo) {
        _modeCheatInput->SetTextWithoutNotify(MediationManager::GeoCode());
    } else {
        _modeCheatInput->SetTextWithoutNotify(
            Metricove::Exists() ? std::to_string(Metricove::Data().ActiveDay) : std::string("0"));
    }
}

void Z80AdsDevPanel::ApplyModeCheat() {
    // The option is read again at the moment of the tap, so the input is interpreted by the mode
    // in force and not by the one last displayed.
    const int32_t option = GetCurrentOption();
    if (option != 2 && option != 3) {
        SetFeedback("Select Geo or Active Day mode before using this cheat.", true);
        return;
    }
    const std::string input = _modeCheatInput ? _modeCheatInput->text() : std::string();
    if (option == 2) {
        // The code is normalised before it is checked and saved, and the input then shows the
        // normalised form. Input that normalises to nothing is refused, so this button cannot
        // blank the saved country.
        const std::string code = AdsIntervalConfigParser::NormalizeCountryCode(input);
        if (code.empty()) {
            SetFeedback("Country code cannot be empty.", true);
            return;
        }
        MediationManager::SetGeoCode(code);
        if (_modeCheatInput) _modeCheatInput->SetTextWithoutNotify(code);
        SetFeedback("Saved GeoCode = '" + code + "' for Geo interval resolution.", false);
        RefreshStatus();
        return;
    }
    int32_t day = 0;
    // The text is checked before Metricove is touched. A bad number and a missing Metricove each
    // leave the saved data as it was.
    if (!ParseWhole(input, day) || day < 0) {
        SetFeedback("Active Day must be an integer greater than or equal to 0.", true);
        return;
    }
    if (!Metricove::Exists()) {
        SetFeedback("Metricove is not ready; Active Day was not changed.", true);
        return;
    }
    MetricoveData& data = Metricove::Data();
    // Day and date are changed together and saved once, so the stored day carries today's date.
    // After that the separate active-day override is cleared, because the cheat now lives in the
    // saved data.
    data.ActiveDay = day;
    data.LastActiveDate = platform::DateTime::Now().Date();
    Metricove::SaveData();
    AdsIntervalDevOverrides::ClearActiveDay();
    if (_modeCheatInput) _modeCheatInput->SetTextWithoutNotify(std::to_string(day));
    SetFeedback("Saved actual Active Day = " + std::to_string(day) + ".", false);
    RefreshStatus();
}

// ---------------------------------------------------------------- overrides

std::string Z80AdsDevPanel::GetPersistedOverrideMarkerKey(std::string_view key) {
    // The marker is a second entry beside the value itself, told apart by its prefix. It holds the
    // text this panel wrote, which lets IsLocalRemoteValue notice when the value has since become
    // something else.
    return std::string(MarkerPrefix) + std::string(key);
}

// Turns typed text into the one form that is stored, or gives an error and false. Both outputs are
// cleared first, so nothing from an earlier call remains. A missing raw value is treated as empty
// text and fails in each branch.
bool Z80AdsDevPanel::TryNormalizeRemoteValue(std::string_view key, std::optional<std::string_view> raw,
                                             std::string& normalized, std::string& error) {
    normalized.clear();
    error.clear();
    const std::string value = Trim(raw.value_or(std::string_view{}));
    int32_t number = 0;
    if (key == kIntervalKey) {
        // Writing the parsed number back drops surrounding blanks: " 15 " is stored as "15". Zero
        // is allowed, negative numbers are not.
        if (!ParseWhole(value, number) || number < 0) {
            error = "ads_interval must be an integer greater than or equal to 0.";
            return false;
        }
        normalized = std::to_string(number);
        return true;
    }
    if (key == kOptionKey) {
        // Stricter than GetCurrentOption: a 4 is refused here with a message, where reading a 4
        // would fall back to Base.
        if (!ParseWhole(value, number) || number < 0 || number > 3) {
            error = "ads_interval_option must be 0 (Base), 1 (Level), 2 (Geo), or 3 (Active day).";
            return false;
        }
        normalized = std::to_string(number);
        return true;
    }
    if (key == kDailySwitchKey) {
        const std::string lower = Lower(value);
        // Words are accepted in any case and stored in lower case, digits are kept as digits:
        // "TRUE" gives "true", "1" stays "1" and "yes" is an error.
        if (lower == "true" || lower == "false") {
            normalized = lower;
        } else if (value == "0" || value == "1") {
            normalized = value;
        } else {
            error = "inter_no_ads_option must be true/false or 1/0.";
            return false;
        }
        return true;
    }
    if (key == kDailyScheduleKey) {
        // Exactly one comma is required and both halves must be above 0. " 3 , 2 " becomes "3,2"
        // because ParseWhole trims each half; "3", "3,2,1" and "0,2" are refused. The missing
        // comma is tested first, since the lines after it use its position to cut the text.
        const size_t comma = value.find(',');
        int32_t first = 0, repeat = 0;
        if (comma == std::string::npos || value.find(',', comma + 1) != std::string::npos ||
            !ParseWhole(std::string_view(value).substr(0, comma), first) ||
            !ParseWhole(std::string_view(value).substr(comma + 1), repeat) || first <= 0 || repeat <= 0) {
            error = "inter_no_ads_daily_count must contain two positive integers, for example 3,2.";
            return false;
        }
        normalized = std::to_string(first) + "," + std::to_string(repeat);
        return true;
    }
    // The remaining keys are checked for emptiness only. The content of "geo_tier_list" is judged
    // separately, by ValidateGeoTierList.
    if (value.empty()) {
        error = std::string(key) + " cannot be empty.";
        return false;
    }
    normalized = value;
    return true;
}

// The way of writing when the override store is not available. The value goes into the device
// store under its own key and in the type its key is read with: a number, a 0 or 1 for the switch,
// or a string. The text argument has to be normalised already.
bool Z80AdsDevPanel::TrySetPersistedRemoteValue(std::string_view key, const std::string& normalized,
                                                std::string& error) {
    error.clear();
    platform::DeviceStore* store = Store();
    if (!store) {
        error = "Device store is unavailable.";
        return false;
    }
    if (key == kIntervalKey || key == kOptionKey) {
        int32_t number = 0;
        if (!AdsIntervalConfigParser::TryParseInt(normalized, number)) {
            error = std::string(key) + " must be a valid integer.";
            return false;
        }
        store->SetInt(key, number);
    } else if (key == kDailySwitchKey) {
        const std::string lower = Lower(normalized);
        // The conditional applies to the whole expression before it: "true" and "1" store 1,
        // "false" and "0" store 0.
        store->SetInt(key, lower == "true" || (lower != "false" && normalized == "1") ? 1 : 0);
    } else {
        store->SetString(key, normalized);
    }
    // The marker is written after the value, and one flush covers both. The number branch can
    // still fail above, and in that case neither entry has been written.
    store->SetString(GetPersistedOverrideMarkerKey(key), normalized);
    store->Flush();
    return true;
}

// The common path for changing a remote value, used by the buttons, the option selector and the
// scripted entry. The key is checked first, then the text, so an unknown key or a malformed value
// stores nothing. On success the normalised text is handed back for display.
bool Z80AdsDevPanel::TryApplyRemoteValue(std::string_view key, std::optional<std::string_view> raw,
                                         std::string& normalized, std::string& error) {
    normalized.clear();
    error.clear();
    if (SupportedRemoteKeys().find(key) == SupportedRemoteKeys().end()) {
        error = "Unsupported feature Remote key.";
        return false;
    }
    if (!TryNormalizeRemoteValue(key, raw, normalized, error)) return false;
    // The override store has priority. The device store and its marker are used only when the
    // override store reports that it is not available.
    if (RemoteConfigOverrideStore::IsAvailable()) {
        RemoteConfigOverrideStore::SetOverride(key, normalized);
    } else if (!TrySetPersistedRemoteValue(key, normalized, error)) {
        return false;
    }
    // The resolver keeps cached results, so without this the next interval could still come from
    // the old value. It is reached only after a successful write.
    AdsIntervalResolver::ResetCache();
    return true;
}

// Chooses between the two stores in the same way as writing does. It neither checks the key nor
// resets the resolver's cache: its callers reset the cache afterwards, which lets
// ClearDailyOverrides remove two keys with a single reset.
void Z80AdsDevPanel::ClearRemoteValue(std::string_view key) {
    if (RemoteConfigOverrideStore::IsAvailable()) {
        RemoteConfigOverrideStore::ClearOverride(key);
        return;
    }
    platform::DeviceStore* store = Store();
    if (!store) return;
    // Value and marker go together. A marker left behind could make IsLocalRemoteValue report an
    // override that no longer exists.
    store->DeleteKey(key);
    store->DeleteKey(GetPersistedOverrideMarkerKey(key));
    store->Flush();
}

bool Z80AdsDevPanel::IsLocalRemoteValue(std::string_view key) {
    std::string held;
    if (RemoteConfigOverrideStore::TryGetOverride(key, held)) return true;
    platform::DeviceStore* store = Store();
    const std::string marker = GetPersistedOverrideMarkerKey(key);
    if (!store || !store->HasKey(marker)) return false;
    // A marker alone is not enough: the value in effect must still equal the text the panel
    // stored. Case is ignored because the switch is stored as "true" but read back as "True".
    return Lower(store->GetString(marker)) == Lower(GetEffectiveRemoteValue(key));
}

void Z80AdsDevPanel::ApplyRemoteOverride() {
    const std::string key = SelectedKey();
    const std::string raw = _remoteValueInput ? _remoteValueInput->text() : std::string();
    std::string normalized, error;
    if (!TryApplyRemoteValue(key, raw, normalized, error)) {
        SetFeedback(error, true);
        return;
    }
    // Shows what was actually stored, so blanks that were trimmed away disappear from the input
    // too.
    if (_remoteValueInput) _remoteValueInput->SetTextWithoutNotify(normalized);
    SetFeedback("Applied local override: " + key + " = " + normalized, false);
    RefreshStatus();
}

void Z80AdsDevPanel::ClearRemoteOverride() {
    const std::string key = SelectedKey();
    if (SupportedRemoteKeys().find(key) == SupportedRemoteKeys().end()) {
        SetFeedback("Unsupported feature Remote key.", true);
        return;
    }
    ClearRemoteValue(key);
    // Cache first, then the input: by the time the input is loaded the override is gone, and it
    // shows the value now in effect.
    AdsIntervalResolver::ResetCache();
    LoadSelectedValue();
    SetFeedback("Cleared local override: " + key, false);
    RefreshStatus();
}

// ---------------------------------------------------------------- other actions

void Z80AdsDevPanel::ResolveInterval() {
    GameData* data = GameData::Instance();
    // Without game data the interval is resolved for level 0.
    const int32_t interval = AdsIntervalResolver::GetCurrentInterval(data ? data->level : 0);
    SetFeedback("Resolved interstitial interval: " + std::to_string(interval) + " seconds.", false);
    RefreshStatus();
}

// Returns a verdict and changes nothing. The first word matters, because ValidateGeoTierString
// uses it to choose between the error and the normal style. A text that is missing is passed on as
// missing, not as empty.
std::string Z80AdsDevPanel::ValidateGeoTierList(std::optional<std::string_view> text) {
    AdsCountryTiers tiers;
    const std::optional<std::string> raw = text ? std::optional<std::string>(std::string(*text)) : std::nullopt;
    if (!AdsIntervalConfigParser::TryParseCountryTiers(raw, tiers))
        return "INVALID geo_tier_list: parser could not read the value.";
    std::vector<std::string> duplicated;
    for (const auto& [code, tier] : tiers)
        if (tier.empty()) duplicated.push_back(code);
    if (!duplicated.empty()) {
        // Sorted so that the message does not depend on the order of the parsed container: US and
        // DE are reported as "DE, US".
        std::sort(duplicated.begin(), duplicated.end());
        std::string joined;
        for (const std::string& code : duplicated) joined += (joined.empty() ? "" : ", ") + code;
        return "INVALID geo_tier_list: duplicated across tiers: " + joined;
    }
    return "VALID geo_tier_list: " + std::to_string(tiers.size()) + " unique countries.";
}

void Z80AdsDevPanel::ValidateGeoTierString() {
    const std::optional<std::string> raw = CV_Data::GetStringData("geo_tier_list");
    const std::string verdict =
        ValidateGeoTierList(raw ? std::optional<std::string_view>(*raw) : std::nullopt);
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the verdict begins with "INVALID". "VALID" does not match.
    SetFeedback(verdict, verdict.rfind("INVALID", 0) == 0);
}

void Z80AdsDevPanel::LoadDailyInputs() {
    // Both inputs belong to the daily layout, so on the interval page this returns without reading
    // anything.
    if (!_dailyEnabledInput || !_dailyScheduleInput) return;
    _dailyEnabledInput->SetTextWithoutNotify(Lower(GetEffectiveRemoteValue(kDailySwitchKey)));
    _dailyScheduleInput->SetTextWithoutNotify(GetEffectiveRemoteValue(kDailyScheduleKey));
}

void Z80AdsDevPanel::ApplyDailyConfig() {
    std::string enabled, schedule, error;
    // The second value is tried only when the first was accepted, and error holds the message of
    // whichever was refused. A missing input counts as empty text, which both keys reject.
    if (!TryApplyRemoteValue(kDailySwitchKey, _dailyEnabledInput ? _dailyEnabledInput->text() : std::string(),
                             enabled, error) ||
        !TryApplyRemoteValue(kDailyScheduleKey, _dailyScheduleInput ? _dailyScheduleInput->text() : std::string(),
                             schedule, error)) {
        SetFeedback(error, true);
        return;
    }
    if (_dailyEnabledInput) _dailyEnabledInput->SetTextWithoutNotify(enabled);
    if (_dailyScheduleInput) _dailyScheduleInput->SetTextWithoutNotify(schedule);
    SetFeedback("Applied Daily config: enabled=" + enabled + ", schedule=" + schedule, false);
    RefreshStatus();
}

void Z80AdsDevPanel::ClearDailyOverrides() {
    ClearRemoteValue(kDailySwitchKey);
    ClearRemoteValue(kDailyScheduleKey);
    // One reset after both keys are gone, and before the inputs are loaded again with the values
    // now in effect.
    AdsIntervalResolver::ResetCache();
    LoadDailyInputs();
    SetFeedback("Cleared both Daily No Ads overrides.", false);
    RefreshStatus();
}

// Shared by the on, off and preset buttons. It goes through the same checks as typed text and then
// reloads both inputs, so the page shows the change without the tester typing anything.
void Z80AdsDevPanel::ApplyDailyKey(std::string_view key, std::string_view value) {
    std::string normalized, error;
    if (!TryApplyRemoteValue(key, value, normalized, error)) {
        SetFeedback(error, true);
        return;
    }
    LoadDailyInputs();
    SetFeedback("Applied local override: " + std::string(key) + " = " + normalized, false);
    RefreshStatus();
}

void Z80AdsDevPanel::SetDailyEnabled(bool enabled) {
    ApplyDailyKey(kDailySwitchKey, enabled ? "true" : "false");
}

void Z80AdsDevPanel::SetDefaultDailySchedule() {
    ApplyDailyKey(kDailyScheduleKey, "3,2");
}

void Z80AdsDevPanel::RecordInterstitials() {
    int32_t count = 0;
    // Empty or non-numeric text fails in ParseWhole, and 0 and 1001 fail the limits. The tests run
    // from left to right, so the input is not read when it does not exist and count is not
    // compared before it is parsed.
    if (!_recordCountInput || !ParseWhole(_recordCountInput->text(), count) || count < 1 || count > 1000) {
        SetFeedback("Record count must be between 1 and 1000.", true);
        return;
    }
    // The service refuses when it has no game data, and nothing is reported as recorded in that
    // case.
    if (!DailyNoAdsService::RecordSuccessfulInterstitialsForDev(count)) {
        SetFeedback("Cannot record: GameData is unavailable.", true);
        return;
    }
    SetFeedback("Recorded " + std::to_string(count) + " successful normal interstitial(s).", false);
    RefreshStatus();
}

void Z80AdsDevPanel::ConsumePending() {
    DailyNoAdsService::ConsumePendingOffer();
    // The service's call is not asked whether an offer was pending, hence the conditional wording.
    SetFeedback("Consumed pending Daily No Ads offer if one existed.", false);
    RefreshStatus();
}

// Reports the outcome on the page and also returns it, so a script can tell a refused reset from a
// completed one.
bool Z80AdsDevPanel::ResetDailyProgress() {
    if (!DailyNoAdsService::ResetProgressForDev()) {
        SetFeedback("Cannot reset: GameData is unavailable.", true);
        return false;
    }
    SetFeedback("Reset Daily No Ads progress for the current device date.", false);
    RefreshStatus();
    return true;
}

void Z80AdsDevPanel::SetFeedback(const std::string& message, bool isError) {
    if (!_feedbackText) return;
    // The markup added here is meant to be rendered, the message is not. It may contain typed
    // text, and escaping keeps a "<" in it from being read as a tag.
    _feedbackText->SetText(std::string("<color=") + (isError ? "#F87171" : "#67E8F9") + "><b>" +
                           (isError ? "ERROR" : "OK") + "</b></color>  " + EscapeRichText(message));
}

std::string Z80AdsDevPanel::EscapeRichText(std::optional<std::string_view> value) {
    if (!value || value->empty()) return "<empty>";
    std::string out;
    out.reserve(value->size());
    // Each character is looked at once and the replacements go to a separate string, so the "&" of
    // an added "&lt;" is not escaped again: "a<b" becomes "a&lt;b".
    for (char c : *value) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string Z80AdsDevPanel::CompactValue(std::optional<std::string_view> value, int maximum) {
    if (!value || value->empty()) return "<empty>";
    std::string text(*value);
    // Line breaks turn into blanks so that the value stays on one line, and this comes before the
    // trim so that breaks at the ends are removed as well.
    std::replace(text.begin(), text.end(), '\r', ' ');
    std::replace(text.begin(), text.end(), '\n', ' ');
    text = Trim(text);
    // The three dots count towards the limit: with a maximum of 10, a text of 14 characters keeps
    // its first 7. A maximum below 3 leaves no room for the dots and switches the shortening off.
    if (maximum >= 3 && text.size() > static_cast<size_t>(maximum)) text = text.substr(0, maximum - 3) + "...";
    return text;
}

// ---------------------------------------------------------------- scripted entries

std::string Z80AdsDevPanel::DescribeInterval(int32_t level) const {
    std::string text = "ads_interval: " + std::to_string(CV_Data::GetIntData(kIntervalKey)) + "\n";
    text += "ads_interval_option: " + std::to_string(CV_Data::GetIntData(kOptionKey)) + "\n";
    for (const char* key : {AdsIntervalResolver::LevelBasedKey, AdsIntervalResolver::GeoBasedKey,
                            AdsIntervalResolver::GeoTierListKey, AdsIntervalResolver::ActiveDayBasedKey}) {
        const std::optional<std::string> raw = CV_Data::GetStringData(key);
        // Separates three cases that would look alike in the output: no value at all, a value that
        // is empty, and a value to print.
        text += std::string(key) + ": " + (!raw ? std::string("<no row>") : raw->empty() ? "<empty>" : *raw) + "\n";
    }
    const std::string code = AdsIntervalConfigParser::NormalizeCountryCode(MediationManager::GeoCode());
    text += "GeoCode: " + (code.empty() ? std::string("<empty>") : code) + "\n";
    text += "Resolved interval (level " + std::to_string(level) +
            "): " + std::to_string(AdsIntervalResolver::GetCurrentInterval(level)) + " s\n";
    return text;
}

// The scripted form of applying an override. It uses the same checks as the page and also returns
// the result, but it leaves the inputs and the status text as they are. SetFeedback does nothing
// when no label was built, so it also works without a layout.
bool Z80AdsDevPanel::OverrideRemoteValue(std::string_view key, std::string_view value) {
    std::string normalized, error;
    const bool applied = TryApplyRemoteValue(key, value, normalized, error);
    SetFeedback(applied ? "Applied local override: " + std::string(key) + " = " + normalized : error, !applied);
    return applied;
}

bool Z80AdsDevPanel::ClearOverride(std::string_view key) {
    // ClearRemoteValue does not check keys itself, so this keeps a script from deleting unrelated
    // entries of the device store. True means the key is supported, not that an override was
    // present.
    if (SupportedRemoteKeys().find(key) == SupportedRemoteKeys().end()) return false;
    ClearRemoteValue(key);
    AdsIntervalResolver::ResetCache();
    return true;
}

bool Z80AdsDevPanel::RecordInterstitials(int32_t amount) {
    // The same limits as the button's. The service is called only when the amount is within them,
    // and false covers both a bad amount and missing game data.
    return amount >= 1 && amount <= 1000 && DailyNoAdsService::RecordSuccessfulInterstitialsForDev(amount);
}

void Z80AdsDevPanel::ConsumePendingOffer() {
    DailyNoAdsService::ConsumePendingOffer();
}
