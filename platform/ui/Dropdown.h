#pragma once
// A drop-down choice: a list of options, the index of the chosen one, a caption that shows it,
// and a hidden option list (the template) that a click opens.
//
// The template is a rectangle the caller builds (usually a child of the dropdown, inactive) with
// a content rectangle inside it. Opening the list fills the content with one row per option,
// top down, each row a Toggle "Item <i>: <text>" holding an "Item Background" image and an
// "Item Label" text in the item style; the row of the chosen option is on. The open list gets a
// canvas of its own that sorts above everything else, so it is hit and drawn over the controls
// below it. A row's click chooses its option (notifying when the value changes) and closes the
// list; a second click on the dropdown, a disable or a destruction closes it too.
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/ui/Selectable.h"

namespace platform {

class RectTransform;
class Text;
class Toggle;

class Dropdown : public Selectable, public IPointerClickHandler {
  public:
    struct OptionData {
        std::string text;
        std::string image;  // a sprite name; empty: none
    };
    // The rows of the open list.
    struct ItemStyle {
        float height = 56.f;
        Color background{0.157f, 0.471f, 0.898f, 0.55f};
        Color labelColor = Color::white();
        float fontSize = 19.f;
        float labelInset = 10.f;  // left and right
    };
    // The sorting order of the open list's own canvas.
    static constexpr int kListSortingOrder = 30000;

    const std::vector<OptionData>& options() const { return options_; }
    // Replaces the options; the value is kept when it still names one, else it goes to the last
    // option (0 with none), without notifying. The caption is redrawn.
    void SetOptions(std::vector<OptionData> options);
    void AddOptions(const std::vector<std::string>& texts);
    void AddOptions(const std::vector<OptionData>& options);
    void ClearOptions();

    int value() const { return value_; }
    // Clamped to the options (0 with none); raises onValueChanged when the value changes.
    void SetValue(int value);
    // The same without the notification (a page syncing its control from the state it mirrors).
    void SetValueWithoutNotify(int value);
    // The text of the chosen option, or "" when the value names none.
    std::string selectedText() const;

    Text* captionText() const { return captionText_.Get(); }
    void SetCaptionText(Text* caption);
    // Writes the chosen option's text into the caption ("" when none is chosen).
    void RefreshShownValue();

    // The hidden option list and the rectangle its rows go in (none: the template itself).
    RectTransform* templateRect() const { return template_.Get(); }
    void SetTemplate(RectTransform* list);
    RectTransform* content() const { return content_.Get(); }
    void SetContent(RectTransform* content);
    const ItemStyle& itemStyle() const { return itemStyle_; }
    void SetItemStyle(const ItemStyle& style) { itemStyle_ = style; }

    // Opens the list (nothing when not active and interactable, already open, or without a
    // template, which is logged); closes it.
    void Show();
    void Hide();
    bool IsExpanded() const { return expanded_; }
    // The rows of the open list in option order; empty while closed.
    std::vector<Toggle*> items() const;

    UIEvent<int> onValueChanged;

    void OnPointerClick(PointerEventData& eventData) override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void Set(int value, bool notify);
    int Clamp(int value) const;
    void ClearItems();
    void Choose(int index);

    std::vector<OptionData> options_;
    int value_ = 0;
    Ref<Text> captionText_;
    Ref<RectTransform> template_;
    Ref<RectTransform> content_;
    ItemStyle itemStyle_;
    bool expanded_ = false;
    std::vector<Ref<Toggle>> items_;
};

}  // namespace platform
