/*
 * Builds and runs the shared parts of the developer pages: a fixed table gives each kind of page
 * its colours, sizes and switches, and one kit object applies a row of it to one panel. Showing
 * the page builds it once, syncs its inputs, refreshes its texts and starts a routine that repeats
 * the refresh until the panel goes inactive or is hidden. The page supplies its own build, sync
 * and refresh callbacks; an exception from one of them is logged and the page goes on. The builder
 * methods create the controls as children of the panel, and the text helpers turn values into rich
 * text.
 */
#include "devtools/kit/DevPanelKit.h"

#include <algorithm>
#include <exception>

#include "platform/engine/Component.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"

using platform::Color;
using platform::GameObject;
using platform::RectTransform;
using platform::Text;
using platform::Vector2;

namespace {

// Returns -1 for a character that is not a hex digit. Hex relies on this to reject a bad string
// before it does any arithmetic on the digits.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The cast is unchecked, so it is valid only for objects created with a RectTransform, as NewChild
// and the direct CreateWith calls here do.
RectTransform* RectOf(GameObject* go) {
    return static_cast<RectTransform*>(&go->transform());
}

// Fills the parent, less the insets. insetMax is added to the upper right corner, so it has to be
// negative to shrink the area: {14, 8} with {-14, -8} leaves a margin on all four sides.
void Stretch(RectTransform* rect, Vector2 insetMin = {0, 0}, Vector2 insetMax = {0, 0}) {
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetOffsetMin(insetMin);
    rect->SetOffsetMax(insetMax);
}

std::array<DevPanelVariant, 8> MakeVariants() {
    using Kit = DevPanelKit;
    const Color screen = Kit::Hex("09111F", 0.98f);
    const Color card = Kit::Hex("111D30", 0.98f);
    const Color boosterCard = Kit::Hex("111D30", 0.85f);
    const Color neutral = Kit::Hex("23344E", 1);
    const Color blue = Kit::Hex("2878E5", 1);
    const Color accent = Kit::Hex("B96B21", 1);
    const Vector2 title900{0, 900}, title960{0, 960};
    const Vector2 titleSize{860, 70}, boosterTitleSize{860, 60};
    const Vector2 inset{16, 10};
    const auto ellipsis = platform::TextOverflowMode::Ellipsis;
    const auto overflow = platform::TextOverflowMode::Overflow;

    // The colours are positional, so a new palette field must go in at the same place in every
    // row. An empty entry means the page has no such colour; for the screen and card colours the
    // builders then use a built-in default.
    DevPanelPalette maxUser{screen, card, neutral, blue, {}, accent, {}, {}, {}, {}};
    DevPanelPalette progression{screen, card, neutral, {}, {}, {}, Kit::Hex("B92B2B", 1), {}, {}, {}};
    DevPanelPalette override_{screen, card, neutral, {}, {}, {}, {}, {}, {}, {}};
    DevPanelPalette booster{{}, boosterCard, neutral, blue, {}, accent, {}, {}, {}, {}};
    DevPanelPalette boosterDebug{{},  boosterCard, neutral, {}, blue, {}, {}, {}, Kit::Hex("1F9D55", 1),
                                 Kit::Hex("8B2E2E", 1)};
    DevPanelPalette rvTicket{screen, card, neutral, blue, {}, {}, Kit::Hex("B83A3A", 1), {}, {}, {}};
    DevPanelPalette swamp{screen, card, neutral, {}, {}, accent, Kit::Hex("8A2E2E", 1), Kit::Hex("1F5F4A", 1),
                          {},     {}};
    // Its background uses the screen colour inline; its buttons are coloured inline too.
    DevPanelPalette diziv{};

    // The rows must stay in the numeric order of DevPanelKind, because Variant() uses the kind as
    // an index and does not compare the kind stored in the row.
    return {{
        {DevPanelKind::MaxUserData, "MaxUserDataDevPanel", 0.5f, maxUser, true, title900, titleSize, 36, ellipsis,
         30, inset, true, 3, 20, 16, "", false, true},
        {DevPanelKind::LevelProgression, "LevelProgressionDevPanel", 0.5f, progression, true, title900, titleSize, 36,
         ellipsis, 30, inset, true, 1, 20, 16, "", false, true},
        {DevPanelKind::LevelOverrideDebug, "LevelOverrideDebugPanel", 0.5f, override_, true, title900, titleSize, 36,
         ellipsis, 30, inset, true, 1, 20, 16, "", false, true},
        {DevPanelKind::DizivUdedaruve, "DizivUdedaruveDevPanel", 1.0f, diziv, true, title900, titleSize, 36,
         std::nullopt, 30, {0, 0}, false, 0, 20, 16, "", false, false},
        {DevPanelKind::Booster, "BoosterDevPanel", 0.3f, booster, false, title960, boosterTitleSize, 34, overflow, 30,
         inset, true, 0, 20, 16, "-", true, true},
        {DevPanelKind::BoosterDebug, "BoosterDebugDevPanel", 0.3f, boosterDebug, false, title960, boosterTitleSize,
         34, overflow, 30, inset, true, 0, 20, 16, "", false, true},
        {DevPanelKind::RvTicketNoAds, "RvTicketNoAdsDevPanel", 0.5f, rvTicket, true, title900, titleSize, 36,
         ellipsis, 28, inset, true, 0, 20, 16, "", false, true},
        {DevPanelKind::SwampQuest, "SwampQuestDevPanel", 0.5f, swamp, true, {-60, 960}, {700, 70}, 36, ellipsis, 28,
         {12, 8}, true, 3, 16, 14, "", false, true},
    }};
}

}  // namespace

const std::array<DevPanelVariant, 8>& DevPanelKit::Variants() {
    // Built on the first call and kept until the program ends, so references to its rows stay
    // valid.
    static const std::array<DevPanelVariant, 8> table = MakeVariants();
    return table;
}

const DevPanelVariant& DevPanelKit::Variant(DevPanelKind kind) {
    const auto index = static_cast<size_t>(kind);
    // A kind outside the table is logged and gets the first row, so a bad value gives a page with
    // the wrong look instead of a read past the array. A negative kind becomes a huge size_t and
    // is caught by the same test.
    if (index >= Variants().size()) {
        platform::Debug::LogError("[DevPanelKit] unknown page kind " + std::to_string(index));
        return Variants()[0];
    }
    return Variants()[index];
}

// Only stores its inputs. No control exists until BuildUI runs, which OnShow does on the first
// show.
DevPanelKit::DevPanelKit(platform::Behaviour& panel, DevPanelKind kind, std::string title)
    : panel_(panel), variant_(Variant(kind)), title_(std::move(title)) {}

// ---------------------------------------------------------------- lifecycle

void DevPanelKit::BuildUI() {
    if (_uiBuilt) return;
    // Set first: a builder that shows or refreshes the page must not build again.
    _uiBuilt = true;
    if (variant_.screenBackground) ScreenBackground();
    Text* title = CreateText("Title", title_, variant_.titlePosition, variant_.titleSize, variant_.titleFontSize);
    title->SetFontStyle(static_cast<uint32_t>(platform::FontStyle::Bold));
    title->SetAlignment(platform::TextAlignment::Center);
    if (build_) {
        // A throwing builder leaves the page with the controls it had made so far. The built flag
        // stays set, so the build is not tried again on the next show and nothing is created
        // twice.
        try {
            build_();
        } catch (...) {
            platform::Debug::LogError(std::string("[DevPanelKit] ") + variant_.className + " build failed: " +
                                      platform::ExceptionMessage(std::current_exception()));
        }
    }
}

// The order matters: the controls must exist before the sync callback fills them, and the refresh
// comes last so that the texts reflect the synced state.
void DevPanelKit::OnShow() {
    BuildUI();
    BringToolNavigationToFront();
    if (sync_) {
        // A control that cannot be synced is logged; the page still refreshes and keeps refreshing.
        try {
            sync_();
        } catch (...) {
            platform::Debug::LogError(std::string("[DevPanelKit] ") + variant_.className + " input sync failed: " +
                                      platform::ExceptionMessage(std::current_exception()));
        }
    }
    // Refreshes at once, because the routine started below waits a full period before its first
    // refresh.
    RefreshStatus();
    // Showing the page twice without hiding it keeps the routine that is already running, and an
    // inactive panel starts none. The counter below therefore counts real starts, not shows.
    if (IsRefreshing() || !panel_.isActiveAndEnabled()) return;
    ++routinesStarted_;
    routine_ = panel_.StartCoroutine(RefreshPeriodically());
}

void DevPanelKit::OnHide() {
    if (routine_) panel_.StopCoroutine(routine_);
    routine_ = {};
}

bool DevPanelKit::IsRefreshing() const {
    return routine_.IsRunning();
}

void DevPanelKit::RefreshStatus() {
    // Before the build there are no controls for the callback to write to, so an early call does
    // nothing. A page without a refresh callback is allowed.
    if (!_uiBuilt || !refresh_) return;
    // A failing read shows on the log; the page and its routine go on.
    try {
        refresh_();
    } catch (...) {
        platform::Debug::LogError(std::string("[DevPanelKit] ") + variant_.className + " refresh failed: " +
                                  platform::ExceptionMessage(std::current_exception()));
    }
}

platform::Routine DevPanelKit::RefreshPeriodically() {
    const platform::WaitForSecondsRealtime period{variant_.refreshPeriod};
    for (;;) {
        if (!panel_.isActiveAndEnabled()) break;
        co_await period;
        // The panel may have gone inactive during the wait, so the state is checked again before
        // the callback touches its controls.
        if (!panel_.isActiveAndEnabled()) break;
        RefreshStatus();
    }
    // Reached when the loop ends by itself. Clearing the handle makes IsRefreshing false, so the
    // next OnShow can start a new routine.
    routine_ = {};
}

// Later siblings are drawn over earlier ones, and the two navigation buttons are siblings of the
// panel. Moving them to the end keeps them visible and clickable above the page. A panel without a
// parent, or a button that is not found, is passed over.
void DevPanelKit::BringToolNavigationToFront() {
    platform::Transform* parent = panel_.transform().parent();
    if (!parent) return;
    for (const char* name : {"BtnPrevTool", "BtnNextTool"}) {
        // The child list is searched anew for each name because moving a button reorders it. The
        // iterator is not used again after the move.
        const auto& children = parent->children();
        const auto found = std::find_if(children.begin(), children.end(), [&](platform::Transform* child) {
            // The alive test comes first so that the name of a destroyed object is not read.
            return child->gameObject().IsAlive() && child->gameObject().name() == name;
        });
        if (found != children.end()) (*found)->SetAsLastSibling();
    }
}

// ---------------------------------------------------------------- builders

GameObject* DevPanelKit::NewChild(const std::string& objectName, platform::Transform* parent, Vector2 position,
                                  Vector2 size) {
    // A null parent means the panel itself. Positions are offsets from the parent's centre because
    // both anchors sit there: {0, 900} is 900 units above it. With equal anchors the size delta is
    // also the actual size.
    GameObject* go = GameObject::CreateWith<RectTransform>(objectName, parent ? parent : &panel_.transform());
    // Takes the panel's layer, so that cameras and raycasters that filter by layer treat the new
    // control like the panel.
    go->SetLayer(panel_.gameObject().layer());
    RectTransform* rect = RectOf(go);
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return go;
}

void DevPanelKit::ScreenBackground() {
    // The background sits on the panel's own object and not on a child, so it is drawn behind the
    // controls. An Image that is already there is reused.
    auto* image = panel_.gameObject().GetComponent<platform::Image>();
    if (!image) image = panel_.gameObject().AddComponent<platform::Image>();
    image->SetColor(palette().screenColor.value_or(Hex("09111F", 0.98f)));
    // The background takes no pointer events, so it does not block what lies behind the page.
    image->SetRaycastTarget(false);
}

// Sets common defaults that callers change afterwards, such as alignment or colour. Rich text is
// on, so outside text must go through Escape first or its angle brackets may be read as tags.
Text* DevPanelKit::CreateText(const std::string& objectName, const std::string& value, Vector2 position,
                              Vector2 size, float fontSize, platform::Transform* parent) {
    auto* label = NewChild(objectName, parent, position, size)->AddComponent<Text>();
    label->SetText(value);
    label->SetFontSize(fontSize);
    label->SetColor(Hex(LabelHex, 1));
    label->SetAlignment(platform::TextAlignment::TopLeft);
    label->SetRichText(true);
    label->SetEnableWordWrapping(true);
    // Without an overflow mode in the variant, the text component keeps its own default.
    if (variant_.textOverflow) label->SetOverflowMode(*variant_.textOverflow);
    // Labels ignore the pointer, so a caption lying over a button does not catch the clicks meant
    // for it.
    label->SetRaycastTarget(false);
    return label;
}

platform::Image* DevPanelKit::CreateImage(const std::string& objectName, Vector2 position, Vector2 size,
                                          Color color) {
    auto* image = NewChild(objectName, nullptr, position, size)->AddComponent<platform::Image>();
    image->SetColor(color);
    image->SetRaycastTarget(false);
    return image;
}

DevPanelKit::ButtonParts DevPanelKit::CreateButton(const std::string& objectName, const std::string& label,
                                                   Vector2 position, Vector2 size, std::function<void()> action,
                                                   Color color) {
    ButtonParts parts;
    GameObject* go = NewChild(objectName, nullptr, position, size);
    parts.image = go->AddComponent<platform::Image>();
    parts.image->SetColor(color);
    parts.image->SetRaycastTarget(true);
    parts.button = go->AddComponent<platform::Button>();
    parts.button->SetTargetGraphic(parts.image);
    // Where the variant does not take actions, the given action is dropped and the caller has to
    // add its own listener to the returned button.
    if (variant_.buttonTakesAction && action) parts.button->onClick.AddListener(std::move(action));
    // The caption is smaller than the button by the variant's inset: a button of 860 by 80 with an
    // inset of {16, 10} gets a caption of 844 by 70.
    parts.caption = CreateText(objectName + "Label", label, {0, 0}, size - variant_.captionInset,
                               variant_.captionFontSize, &go->transform());
    parts.caption->SetAlignment(platform::TextAlignment::Center);
    parts.caption->SetFontStyle(static_cast<uint32_t>(platform::FontStyle::Bold));
    return parts;
}

// Returns the content object and not the outer area, so that callers can pass it straight to
// CreateCard.
RectTransform* DevPanelKit::CreateScrollArea(const std::string& objectName, Vector2 position, Vector2 size) {
    GameObject* area = NewChild(objectName, nullptr, position, size);
    auto* background = area->AddComponent<platform::Image>();
    // The image is invisible but still needed: a raycast has to hit a graphic for a drag to reach
    // the scroll area.
    background->SetColor(Color::clear());
    background->SetRaycastTarget(true);  // drags anywhere in the area scroll it
    area->AddComponent<platform::RectMask2D>();

    GameObject* contentObject = GameObject::CreateWith<RectTransform>("Content", &area->transform());
    contentObject->SetLayer(panel_.gameObject().layer());
    RectTransform* content = RectOf(contentObject);
    // The content spans the width of the area and hangs from its top edge. With the pivot at the
    // top, added height extends downwards and the first card stays in place.
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetAnchoredPosition({0, 0});
    content->SetSizeDelta({0, 0});
    auto* stack = contentObject->AddComponent<platform::VerticalLayoutGroup>();
    stack->SetPadding(platform::RectOffset(10, 10, 0, 10));
    stack->SetSpacing(variant_.contentSpacing);
    stack->SetChildControlWidth(true);
    stack->SetChildControlHeight(true);
    stack->SetChildForceExpandWidth(true);
    stack->SetChildForceExpandHeight(false);
    // Takes the content's height from the stacked cards. Without it the height would stay at the 0
    // set above and there would be nothing to scroll.
    auto* fitter = contentObject->AddComponent<platform::ContentSizeFitter>();
    fitter->SetVerticalFit(platform::ContentSizeFitter::FitMode::PreferredSize);

    auto* scroll = area->AddComponent<platform::ScrollRect>();
    scroll->SetContent(content);
    // The area is its own viewport, and the mask added to it above cuts off content that reaches
    // past its edges.
    scroll->SetViewport(RectOf(area));
    scroll->SetHorizontal(false);
    scroll->SetVertical(true);
    scroll->SetMovementType(platform::ScrollRect::MovementType::Clamped);
    scroll->SetScrollSensitivity(30);
    return content;
}

Text* DevPanelKit::CreateCard(RectTransform& parent, const std::string& objectName, float fontSize) {
    // Position and size are left at zero because the parent's layout group sets them. The parent
    // should therefore be content from CreateScrollArea or something with a similar layout.
    GameObject* card = NewChild(objectName, &parent, {0, 0}, {0, 0});
    auto* fill = card->AddComponent<platform::Image>();
    fill->SetColor(palette().cardColor.value_or(Hex("111D30", 0.98f)));
    fill->SetRaycastTarget(false);
    auto* stack = card->AddComponent<platform::VerticalLayoutGroup>();
    const int pad = variant_.cardPaddingVertical;
    stack->SetPadding(platform::RectOffset(20, 20, pad, pad));
    stack->SetChildControlWidth(true);
    stack->SetChildControlHeight(true);
    stack->SetChildForceExpandWidth(true);
    // Keeps each card at the height its text needs, with no spare height shared out to its
    // children.
    stack->SetChildForceExpandHeight(false);
    Text* label = CreateText(objectName + "Text", "", {0, 0}, {0, 0}, fontSize, &card->transform());
    // Never cut: the card grows with its text, and the scroll content with its cards.
    label->SetOverflowMode(platform::TextOverflowMode::Overflow);
    return label;
}

platform::Image* DevPanelKit::CreateCardBackground(Vector2 position, Vector2 size) {
    return CreateImage("StatusCardBg", position, size, palette().cardColor.value_or(Hex("111D30", 0.98f)));
}

platform::Toggle* DevPanelKit::CreateToggle(const std::string& objectName, const std::string& label,
                                            Vector2 position, Vector2 size) {
    GameObject* go = NewChild(objectName, nullptr, position, size);
    auto* toggle = go->AddComponent<platform::Toggle>();

    GameObject* background = GameObject::CreateWith<RectTransform>("Background", &go->transform());
    background->SetLayer(go->layer());
    RectTransform* backRect = RectOf(background);
    backRect->SetAnchors({0, 0.5f}, {0, 0.5f});
    backRect->SetSizeDelta({54, 54});
    // Measured from the left edge: the box is 54 wide and centred at 30, so it covers 3 to 57 and
    // stays clear of the caption, which starts at 100.
    backRect->SetAnchoredPosition({30, 0});
    auto* backImage = background->AddComponent<platform::Image>();
    backImage->SetColor(Color::white());
    toggle->SetTargetGraphic(backImage);

    GameObject* check = GameObject::CreateWith<RectTransform>("Checkmark", backRect);
    check->SetLayer(go->layer());
    RectTransform* checkRect = RectOf(check);
    // Anchors at 20 and 80 percent make the mark 60 percent of the box, about 32 of its 54 units,
    // and it follows if the box is resized.
    checkRect->SetAnchors({0.2f, 0.2f}, {0.8f, 0.8f});
    checkRect->SetSizeDelta({0, 0});
    checkRect->SetAnchoredPosition({0, 0});
    auto* checkImage = check->AddComponent<platform::Image>();
    checkImage->SetColor(Hex("4ADE80", 1));
    checkImage->SetRaycastTarget(false);
    // Hands the mark to the toggle, which shows it when on and hides it when off.
    toggle->SetGraphic(checkImage);

    // The caption is 100 narrower than the control and moved right by half of that. In a toggle
    // 400 wide it runs from 100 to the right edge.
    Text* caption = CreateText(objectName + "Label", label, {50, 0}, {size.x - 100, size.y}, 32, &go->transform());
    caption->SetAlignment(platform::TextAlignment::Left);
    return toggle;
}

platform::InputField* DevPanelKit::CreateInput(const std::string& objectName, const std::string& placeholder,
                                               Vector2 position, Vector2 size) {
    GameObject* go = NewChild(objectName, nullptr, position, size);
    auto* fill = go->AddComponent<platform::Image>();
    fill->SetColor(Color::white());
    auto* input = go->AddComponent<platform::InputField>();
    input->SetTargetGraphic(fill);
    // Accepts whole numbers only. A page that needs other text has to change the content type on
    // the returned field.
    input->SetContentType(platform::InputField::ContentType::IntegerNumber);

    GameObject* area = GameObject::CreateWith<RectTransform>("Text Area", &go->transform());
    area->SetLayer(go->layer());
    // In a field of 300 by 70 this leaves 272 by 54 for the text. The mask on this area cuts off
    // text that is too long, so it does not run over the field's border.
    Stretch(RectOf(area), {14, 8}, {-14, -8});
    area->AddComponent<platform::RectMask2D>();
    Text* text = CreateInputText(area->transform(), "Text", "", Color(0, 0, 0, 1));
    Text* hint = CreateInputText(area->transform(), "Placeholder", placeholder, Color(0, 0, 0, 0.45f));
    input->SetTextComponent(text);
    input->SetPlaceholder(hint);
    return input;
}

Text* DevPanelKit::CreateInputText(platform::Transform& parent, const std::string& objectName,
                                   const std::string& value, Color color) {
    Text* label = CreateText(objectName, value, {0, 0}, {0, 0}, 30, &parent);
    // Replaces the zero size passed above: the label now fills its parent and follows its size.
    Stretch(label->rectTransform());
    label->SetColor(color);
    label->SetAlignment(platform::TextAlignment::Left);
    // Keeps the entry on one line; what does not fit runs on and is clipped by the mask around it.
    label->SetEnableWordWrapping(false);
    return label;
}

// Splits a row of 860 into equal items with gaps of 12. Two items get (860 - 12) / 2 = 424 each. A
// count below 1 gives the full width, which avoids a division by zero.
float DevPanelKit::RowItemWidth(int count) {
    if (count < 1) return 860;
    return (860.f - 12.f * static_cast<float>(count - 1)) / static_cast<float>(count);
}

// Gives the centre of an item in a row that runs from -430 to 430. With two items of 424 the
// centres are at -218 and 218. The index is not checked against the count.
float DevPanelKit::RowItemX(int index, int count) {
    const float width = RowItemWidth(count);
    return width / 2 - 430 + (width + 12) * static_cast<float>(index);
}

std::vector<DevPanelKit::ButtonParts> DevPanelKit::Row(float y, const std::vector<RowButton>& buttons) {
    std::vector<ButtonParts> row;
    const int count = static_cast<int>(buttons.size());
    for (int i = 0; i < count; ++i) {
        const RowButton& entry = buttons[static_cast<size_t>(i)];
        std::string name = "Btn" + entry.label;
        // Spaces are removed from the object name only; the caption keeps them. A label "Add
        // Level" gives the object "BtnAddLevel". Equal labels in a row give equal names.
        std::erase(name, ' ');
        row.push_back(
            CreateButton(name, entry.label, {RowItemX(i, count), y}, {RowItemWidth(count), 80}, entry.action, entry.color));
    }
    return row;
}

// ---------------------------------------------------------------- texts

void DevPanelKit::SetFeedback(const std::string& message, bool warning) {
    Text* label = feedback_.Get();
    if (!label) return;
    // Red needs both a warning and a variant that marks warnings; otherwise the message is cyan.
    const std::string_view colour = warning && variant_.feedbackWarns ? Red : Cyan;
    label->SetText("<color=" + std::string(colour) + ">" + message + "</color>");
    // In a variant with this switch on, the refresh callback must not call SetFeedback, or the two
    // would call each other without end.
    if (variant_.feedbackRefreshes) RefreshStatus();
}

// A wrong length or a character that is not a hex digit gives white with the requested alpha. A
// leading # counts as a bad character. The alpha digits of the 4 and 8 digit forms must be valid
// but are ignored; the parameter decides.
Color DevPanelKit::Hex(std::string_view hex, float alpha) {
    const size_t n = hex.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return Color(1, 1, 1, alpha);
    for (char c : hex)
        if (HexDigit(c) < 0) return Color(1, 1, 1, alpha);
    auto channel = [&](int index) -> float {
        // Multiplying by 17 is the same as writing the digit twice: F gives 255 and 8 gives 136,
        // as 88 would in the long form.
        if (n <= 4) return static_cast<float>(HexDigit(hex[static_cast<size_t>(index)]) * 17) / 255.f;
        const size_t at = static_cast<size_t>(index) * 2;
        return static_cast<float>(HexDigit(hex[at]) * 16 + HexDigit(hex[at + 1])) / 255.f;
    };
    return Color(channel(0), channel(1), channel(2), alpha);
}

// Replaces angle brackets only, so "<b>" becomes "&lt;b&gt;" and shows as typed. Ampersands stay
// as they are. A missing value gives an empty string.
std::string DevPanelKit::Escape(std::optional<std::string_view> value) {
    std::string out;
    if (!value) return out;
    out.reserve(value->size());
    for (char c : *value) {
        if (c == '<') {
            out += "&lt;";
        } else if (c == '>') {
            out += "&gt;";
        } else {
            out += c;
        }
    }
    return out;
}

// A missing and an empty value look the same here. The result already holds markup, so it must not
// be escaped again.
std::string DevPanelKit::Value(std::optional<std::string_view> value) {
    if (!value || value->empty()) return "<color=" + std::string(Muted) + ">(empty)</color>";
    return Escape(value);
}

std::string DevPanelKit::YesNo(bool value) {
    return value ? "<color=#4ADE80>YES</color>" : "<color=#F87171>NO</color>";
}

std::string DevPanelKit::Bool(bool value) {
    return value ? "<color=#4ADE80>yes</color>" : "<color=#F87171>no</color>";
}

std::string DevPanelKit::EscapeValue(std::optional<std::string_view> value) const {
    // Reads the first character of missingText, so the pointer must not be null. With "-" an empty
    // value shows as "-"; with an empty missingText the code falls through and returns an empty
    // string.
    if ((!value || value->empty()) && *variant_.missingText) return variant_.missingText;
    return Escape(value);
}
