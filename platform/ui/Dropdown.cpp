/*
 * Runs a drop-down choice: it keeps the value within the options, mirrors it in the caption, and
 * builds the list's rows on opening and destroys them on closing. A click on the control switches
 * between Show and Hide, while a change of a row's toggle goes through Choose, which sets the
 * value and then closes the list. Rows are a snapshot of the options and the value at the time of
 * Show, so later changes appear at the next opening.
 */
#include "platform/ui/Dropdown.h"

#include <algorithm>
#include <utility>

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace platform {

namespace {

// The object must have been created with a RectTransform, as the cast is unchecked. Insets are
// offsets from the parent's corners, so the upper one is negative to shrink: 10 and -10 in a
// parent 200 wide leave 180.
RectTransform* Stretched(GameObject* go, Vector2 insetMin, Vector2 insetMax) {
    auto* rect = static_cast<RectTransform*>(&go->transform());
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetOffsetMin(insetMin);
    rect->SetOffsetMax(insetMax);
    return rect;
}

}  // namespace

void Dropdown::SetOptions(std::vector<OptionData> options) {
    options_ = std::move(options);
    // Clamp reads options_, so the new list has to be in place first. Value 5 with three new
    // options becomes 2, and a longer list later doesn't bring the 5 back.
    value_ = Clamp(value_);
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    std::vector<OptionData> added;
    added.reserve(texts.size());
    for (const std::string& text : texts) added.push_back({text, {}});
    AddOptions(added);
}

void Dropdown::AddOptions(const std::vector<OptionData>& options) {
    // Built in a copy, so the dropdown's own options() can be passed in; a vector can't insert a
    // range of itself.
    std::vector<OptionData> all = options_;
    all.insert(all.end(), options.begin(), options.end());
    SetOptions(std::move(all));
}

void Dropdown::ClearOptions() {
    SetOptions({});
}

int Dropdown::Clamp(int value) const {
    // With no options the upper bound would be -1, below the lower one, which std::clamp doesn't
    // allow.
    if (options_.empty()) return 0;
    return std::clamp(value, 0, static_cast<int>(options_.size()) - 1);
}

void Dropdown::SetValue(int value) {
    Set(value, true);
}

void Dropdown::SetValueWithoutNotify(int value) {
    Set(value, false);
}

void Dropdown::Set(int value, bool notify) {
    const int clamped = Clamp(value);
    const bool changed = clamped != value_;
    value_ = clamped;
    // Done before the listeners run, so they find value and caption agreeing, and done even when
    // the value stays the same.
    RefreshShownValue();
    if (changed && notify) onValueChanged.Invoke(value_);
}

std::string Dropdown::selectedText() const {
    if (value_ < 0 || value_ >= static_cast<int>(options_.size())) return {};
    return options_[static_cast<size_t>(value_)].text;
}

void Dropdown::SetCaptionText(Text* caption) {
    captionText_ = caption;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    if (Text* caption = captionText_.Get()) caption->SetText(selectedText());
}

void Dropdown::SetContent(RectTransform* content) { content_ = content; }

void Dropdown::SetTemplate(RectTransform* list) {
    // Has to come before the assignment: Hide deactivates whatever template_ names, and the old
    // list would stay open.
    if (expanded_) Hide();
    template_ = list;
}

void Dropdown::Show() {
    if (expanded_ || !isActiveAndEnabled() || !IsInteractable()) return;
    RectTransform* list = template_.Get();
    if (!list) {
        Debug::LogError("[Dropdown] " + gameObject().name() + ": no option list to open");
        return;
    }
    RectTransform* rows = content_.Get() ? content_.Get() : list;
    // Its own canvas, sorting above the rest, so the list is drawn and hit over what lies below.
    GameObject& listObject = list->gameObject();
    // Added at the first opening and found again later. A template that brings its own canvas
    // keeps that canvas's sorting and gets no raycaster here.
    if (!listObject.GetComponent<Canvas>()) {
        auto* canvas = listObject.AddComponent<Canvas>();
        canvas->SetOverrideSorting(true);
        canvas->SetSortingOrder(kListSortingOrder);
        listObject.AddComponent<GraphicRaycaster>();
    }
    ClearItems();
    const float height = itemStyle_.height;
    for (size_t i = 0; i < options_.size(); ++i) {
        const int index = static_cast<int>(i);
        GameObject* row =
            GameObject::CreateWith<RectTransform>("Item " + std::to_string(i) + ": " + options_[i].text, rows);
        auto* rect = static_cast<RectTransform*>(&row->transform());
        rect->SetAnchors({0, 1}, {1, 1});
        rect->SetPivot({0.5f, 1});
        rect->SetSizeDelta({0, height});
        // Anchor and pivot sit on the top edge, so rows go down in negative y: at height 56, row 2
        // is at -112.
        rect->SetAnchoredPosition({0, -height * static_cast<float>(i)});

        GameObject* background = GameObject::CreateWith<RectTransform>("Item Background", rect);
        Stretched(background, {0, 0}, {0, 0});
        auto* image = background->AddComponent<Image>();
        image->SetColor(itemStyle_.background);

        GameObject* labelObject = GameObject::CreateWith<RectTransform>("Item Label", rect);
        Stretched(labelObject, {itemStyle_.labelInset, 0}, {-itemStyle_.labelInset, 0});
        auto* label = labelObject->AddComponent<Text>();
        label->SetText(options_[i].text);
        label->SetFontSize(itemStyle_.fontSize);
        label->SetColor(itemStyle_.labelColor);
        label->SetAlignment(TextAlignment::Left);
        label->SetEnableWordWrapping(false);
        // Keeps the label from taking the hits meant for its row.
        label->SetRaycastTarget(false);

        auto* toggle = row->AddComponent<Toggle>();
        toggle->SetTargetGraphic(image);
        // Set silently, and before the listener is added, so that marking the chosen row doesn't
        // choose it and close the list.
        toggle->SetIsOnWithoutNotify(index == value_);
        // The new state is ignored, so switching the chosen row off also picks it and closes the
        // list.
        toggle->onValueChanged.AddListener([this, index](bool) { Choose(index); });
        items_.emplace_back(toggle);
    }
    // A content rectangle of its own is as tall as its rows (the list scrolls it); a template
    // holding the rows itself keeps the size its maker gave it.
    if (rows != list)
        rows->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, height * static_cast<float>(options_.size()));
    listObject.SetActive(true);
    expanded_ = true;
}

void Dropdown::Hide() {
    if (!expanded_) return;
    // Cleared first, so a Hide called again during the closing returns at once.
    expanded_ = false;
    ClearItems();
    if (RectTransform* list = template_.Get()) list->gameObject().SetActive(false);
}

std::vector<Toggle*> Dropdown::items() const {
    std::vector<Toggle*> shown;
    // Rows destroyed elsewhere are left out, so after that a position here may no longer be the
    // option's index.
    for (const Ref<Toggle>& item : items_)
        if (Toggle* toggle = item.Get()) shown.push_back(toggle);
    return shown;
}

void Dropdown::ClearItems() {
    // A row may be the one whose click is being handled: destroyed at the end of the frame.
    for (Ref<Toggle>& item : items_)
        if (Toggle* toggle = item.Get()) Object::Destroy(&toggle->gameObject());
    // The references go at once though the rows last until the frame ends, so items() is empty
    // straight away.
    items_.clear();
}

void Dropdown::Choose(int index) {
    // Listeners run while the list is still open; one that calls Hide itself does no harm, as the
    // second call returns.
    Set(index, true);
    Hide();
}

void Dropdown::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left) return;
    if (expanded_) {
        Hide();
    } else {
        Show();
    }
}

void Dropdown::OnDisable() {
    // The template need not be a child of this object, so disabling the dropdown wouldn't by
    // itself hide the list.
    Hide();
    Selectable::OnDisable();
}

void Dropdown::OnDestroy() {
    expanded_ = false;
    items_.clear();
}

}  // namespace platform
