#pragma once
// The form shared by the developer pages that build their controls in code. A page keeps one
// DevPanelKit as a member and forwards its lifecycle to it:
//
//   void Awake() override { kit_.BuildUI(); }      // creation hook
//   void OnEnable() override { kit_.OnShow(); }    // every show
//   void OnDisable() override { kit_.OnHide(); }
//
// The kit builds once (whichever hook comes first), brings the overlay's page-turn buttons in
// front of the full-size page on every show, refreshes the page's texts at once and then every
// period of real time (so a game paused by a time scale of zero still refreshes), one refresh
// routine per show at most, which ends itself when it finds the page inactive or disabled.
//
// The eight code-built pages differ in small ways (colours, caption sizes, text overflow, the
// refresh period, the "missing" text); one helper reads them from the variants table instead of
// each page carrying its own copy of the builders.
//
// Geometry: every control is anchored at its parent's centre; a position is the offset of the
// control's centre from the parent's centre (x right, y up), in the page's units; controls go on
// the page's drawing layer.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Text.h"

namespace platform {
class Behaviour;
class Button;
class GameObject;
class Image;
class InputField;
class RectTransform;
class Toggle;
class Transform;
}  // namespace platform

// The eight code-built pages, in the order the overlay adds them.
enum class DevPanelKind : int32_t {
    MaxUserData,
    LevelProgression,
    LevelOverrideDebug,
    DizivUdedaruve,
    Booster,
    BoosterDebug,
    RvTicketNoAds,
    SwampQuest,
};

// A page's colours; a page has only some of them.
struct DevPanelPalette {
    std::optional<platform::Color> screenColor;
    std::optional<platform::Color> cardColor;
    std::optional<platform::Color> neutralButton;
    std::optional<platform::Color> primaryButton;
    std::optional<platform::Color> selectedButton;
    std::optional<platform::Color> accentButton;
    std::optional<platform::Color> dangerButton;
    std::optional<platform::Color> stepButton;
    std::optional<platform::Color> onButton;
    std::optional<platform::Color> offButton;
};

// How one page's copy of the form differs from the common one.
struct DevPanelVariant {
    DevPanelKind kind;
    const char* className;
    // Seconds of real time between periodic refreshes.
    float refreshPeriod;
    DevPanelPalette palette;
    // The page's own filled rectangle behind everything (the booster pages have none).
    bool screenBackground;
    platform::Vector2 titlePosition;
    platform::Vector2 titleSize;
    float titleFontSize;
    // What a label does with text that does not fit; none: the text toolkit's default.
    std::optional<platform::TextOverflowMode> textOverflow;
    float captionFontSize;
    // How much narrower and lower a button's caption is than the button.
    platform::Vector2 captionInset;
    // Whether CreateButton binds the action (one page adds its click handlers itself).
    bool buttonTakesAction;
    // Cards in the page's scroll area (0: no scroll area).
    int scrollCards;
    float contentSpacing;
    int cardPaddingVertical;
    // What EscapeValue shows for a missing or empty value.
    const char* missingText;
    // SetFeedback also refreshes the status.
    bool feedbackRefreshes;
    // SetFeedback can show a warning colour.
    bool feedbackWarns;
};

class DevPanelKit {
  public:
    // The label colour of every page.
    static constexpr std::string_view LabelHex = "F5F8FF";
    // Rich-text colours of the status and feedback texts.
    static constexpr std::string_view Cyan = "#67E8F9";
    static constexpr std::string_view Red = "#F87171";
    static constexpr std::string_view Green = "#4ADE80";
    static constexpr std::string_view Muted = "#8294AE";
    static constexpr std::string_view Purple = "#C084FC";
    static constexpr std::string_view Orange = "#F1A43C";
    static constexpr std::string_view Teal = "#4FE0CC";

    // The variants table, in DevPanelKind order.
    static const std::array<DevPanelVariant, 8>& Variants();
    static const DevPanelVariant& Variant(DevPanelKind kind);

    // `panel` is the page that owns this kit (the kit lives as its member); `title` is the text
    // of its "Title" label.
    DevPanelKit(platform::Behaviour& panel, DevPanelKind kind, std::string title);
    DevPanelKit(const DevPanelKit&) = delete;
    DevPanelKit& operator=(const DevPanelKit&) = delete;

    const DevPanelVariant& variant() const { return variant_; }
    const DevPanelPalette& palette() const { return variant_.palette; }

    // What the page adds: its own controls (after the background and the title), the rewrite of
    // its status texts, and the sync of input controls from the state they mirror (set without
    // firing their change handlers) before each show's refresh.
    void SetBuilder(std::function<void()> build) { build_ = std::move(build); }
    void SetRefresher(std::function<void()> refresh) { refresh_ = std::move(refresh); }
    void SetInputSync(std::function<void()> sync) { sync_ = std::move(sync); }

    // Lifecycle.
    void BuildUI();
    bool uiBuilt() const { return _uiBuilt; }
    void OnShow();
    void OnHide();
    // Nothing before the build; else the page's refresher.
    void RefreshStatus();
    void BringToolNavigationToFront();
    bool IsRefreshing() const;
    // How many refresh routines this kit started (one per show at most).
    int routinesStarted() const { return routinesStarted_; }

    // Builders. Each control is a new child of the page (or of `parent` where one is taken).
    platform::Text* CreateText(const std::string& objectName, const std::string& value, platform::Vector2 position,
                               platform::Vector2 size, float fontSize, platform::Transform* parent = nullptr);
    platform::Image* CreateImage(const std::string& objectName, platform::Vector2 position, platform::Vector2 size,
                                 platform::Color color);
    struct ButtonParts {
        platform::Button* button = nullptr;
        platform::Image* image = nullptr;
        platform::Text* caption = nullptr;
    };
    // A filled rectangle that catches touches with a button on it; the caption, named
    // objectName + "Label", is centred and bold.
    ButtonParts CreateButton(const std::string& objectName, const std::string& label, platform::Vector2 position,
                             platform::Vector2 size, std::function<void()> action, platform::Color color);
    // A vertical scroll area clipped to its rectangle; answers its "Content", which stacks its
    // children at their preferred heights and grows with them.
    platform::RectTransform* CreateScrollArea(const std::string& objectName, platform::Vector2 position,
                                              platform::Vector2 size);
    // A card in the scroll content that grows with its label (the text is never cut); answers the
    // label, named objectName + "Text".
    platform::Text* CreateCard(platform::RectTransform& parent, const std::string& objectName, float fontSize);
    // A card-coloured rectangle "StatusCardBg" for a status label placed over it.
    platform::Image* CreateCardBackground(platform::Vector2 position, platform::Vector2 size);
    platform::Toggle* CreateToggle(const std::string& objectName, const std::string& label,
                                   platform::Vector2 position, platform::Vector2 size);
    // A field for whole numbers with its "Text Area", "Text" and "Placeholder".
    platform::InputField* CreateInput(const std::string& objectName, const std::string& placeholder,
                                      platform::Vector2 position, platform::Vector2 size);
    platform::Text* CreateInputText(platform::Transform& parent, const std::string& objectName,
                                    const std::string& value, platform::Color color);
    struct RowButton {
        std::string label;
        std::function<void()> action;
        platform::Color color;
    };
    // Buttons spread over a width of 860 with gaps of 12 at height y, each named "Btn" + its label
    // without spaces.
    std::vector<ButtonParts> Row(float y, const std::vector<RowButton>& buttons);
    static float RowItemWidth(int count);
    static float RowItemX(int index, int count);

    // The answer line of the last action; SetFeedback does nothing without one.
    void SetFeedbackLabel(platform::Text* label) { feedback_ = label; }
    platform::Text* feedbackLabel() const { return feedback_.Get(); }
    void SetFeedback(const std::string& message, bool warning = false);

    // "#" + hex parsed as an HTML colour (RGB, RGBA, RRGGBB or RRGGBBAA) with the given alpha
    // (one inside the text is ignored); white with that alpha when it does not parse.
    static platform::Color Hex(std::string_view hex, float alpha);
    // Every "<" and ">" as an entity, so a value cannot open or close rich-text tags; a missing
    // value is an empty text.
    static std::string Escape(std::optional<std::string_view> value);
    // The muted "(empty)" for a missing or empty value, else the escaped value.
    static std::string Value(std::optional<std::string_view> value);
    static std::string YesNo(bool value);
    // The same with lower-case words.
    static std::string Bool(bool value);
    // Escape with this page's text for a missing or empty value.
    std::string EscapeValue(std::optional<std::string_view> value) const;

  private:
    platform::GameObject* NewChild(const std::string& objectName, platform::Transform* parent,
                                   platform::Vector2 position, platform::Vector2 size);
    platform::Routine RefreshPeriodically();
    void ScreenBackground();

    platform::Behaviour& panel_;
    const DevPanelVariant& variant_;
    std::string title_;
    std::function<void()> build_;
    std::function<void()> refresh_;
    std::function<void()> sync_;
    bool _uiBuilt = false;
    platform::RoutineHandle routine_;
    int routinesStarted_ = 0;
    platform::Ref<platform::Text> feedback_;
};
