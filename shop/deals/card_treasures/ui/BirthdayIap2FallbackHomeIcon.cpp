/*
 * Builds a home-screen tile in code and works out its countdown text. HomeIconPresent and
 * FindCanvas answer whether a tile is wanted and where it can go; Build then creates the button
 * with two captions and hands the timer caption back through timerText. TimerTextFor is pure, so
 * the caller applies its result to that caption.
 */
#include "shop/deals/card_treasures/ui/BirthdayIap2FallbackHomeIcon.h"

#include <utility>

#include "framework/util/TextFormatUtils.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "shop/deals/card_treasures/ui/BirthdayIap2HomeIcon.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

platform::Text* Caption(platform::GameObject& parent, const char* name, const std::string& text, float fontSize,
                        platform::Vector2 anchorMin, platform::Vector2 anchorMax, platform::Color color) {
    platform::Text* label = UiTemplate::TextChild(parent, name);
    platform::RectTransform* rect = UiTemplate::RectOf(label->gameObject());
    // The anchors are fractions of the tile and the offsets are zero, so the caption fills that
    // band. On the 168-unit tile the title's 0.45 to 0.88 is about 72 units high, and the timer's
    // band ends at 0.44, just below it.
    rect->SetAnchors(anchorMin, anchorMax);
    rect->SetOffsetMin({0.f, 0.f});
    rect->SetOffsetMax({0.f, 0.f});
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetAlignment(platform::TextAlignment::Center);
    label->SetEnableWordWrapping(true);
    label->SetColor(color);
    // The tile's button takes the tap, not its captions.
    label->SetRaycastTarget(false);
    return label;
}

}  // namespace

bool BirthdayIap2FallbackHomeIcon::HomeIconPresent() {
    // A hidden icon counts too: it shows itself in the same home start the fallback would.
    return platform::FindObjectOfType<BirthdayIap2HomeIcon>(true) != nullptr;
}

platform::Transform* BirthdayIap2FallbackHomeIcon::FindCanvas() {
    platform::Canvas* canvas = platform::FindObjectOfType<platform::Canvas>();
    return canvas ? &canvas->transform() : nullptr;
}

platform::GameObject* BirthdayIap2FallbackHomeIcon::Build(platform::Transform& canvas, std::function<void()> onClick,
                                                           platform::Text*& timerText) {
    platform::Button* button = UiTemplate::ButtonChild(canvas.gameObject(), ObjectName);
    platform::GameObject& root = button->gameObject();
    platform::RectTransform* rect = UiTemplate::RectOf(root);
    // Anchor and pivot both sit at the left middle, so the tile starts 20 units in from the
    // canvas's left edge, centred 110 above its middle.
    rect->SetAnchors({0.f, 0.5f}, {0.f, 0.5f});
    rect->SetPivot({0.f, 0.5f});
    rect->SetAnchoredPosition({20.f, 110.f});
    rect->SetSizeDelta({168.f, 168.f});
    if (auto* image = root.GetComponent<platform::Image>()) image->SetColor(platform::Color(0.2f, 0.1f, 0.32f, 0.96f));
    if (onClick) button->onClick.AddListener(platform::Delegate<>(std::move(onClick)));
    Caption(root, "Title", TitleText, 24.f, {0.05f, 0.45f}, {0.95f, 0.88f}, platform::Color::white());
    timerText = Caption(root, "Timer", "", 22.f, {0.05f, 0.12f}, {0.95f, 0.44f}, platform::Color(1.f, 0.86f, 0.22f, 1.f));
    return &root;
}

std::optional<std::string> BirthdayIap2FallbackHomeIcon::TimerTextFor(bool validLogin, bool hasRemaining,
                                                                      platform::TimeSpan remaining, bool keptVisible) {
    // The order is the priority: a clock that fails the check reads "Paused" even with five
    // minutes remaining, and remaining time wins over keptVisible.
    if (!validLogin) return std::string(PausedText);
    if (hasRemaining) return TextFormatUtils::FormatTimerDefault(remaining);
    if (keptVisible) return std::string(FinishedText);
    return std::nullopt;
}
