/*
 * Builds the pieces the Swamp Quest templates share, under an object the caller passes, and
 * returns the component the caller goes on to wire. Label also makes the countdown's text, and
 * Portrait only creates the object that PortraitOn then fits out. Nothing is remembered between
 * calls, so a repeated call adds a second set of parts.
 */
#include "events/swamp_quest/ui/SwampQuestTemplateParts.h"

#include "events/TimerEvent.h"
#include "events/swamp_quest/SwampQuestConfig.h"
#include "events/swamp_quest/ui/SwampQuestFrame.h"
#include "events/swamp_quest/ui/SwampQuestProfileView.h"
#include "home/widgets/AvatarController.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiLayout.h"

namespace SwampQuestTemplateParts {

platform::Text* Label(platform::GameObject& parent, const std::string& name, platform::Vector2 position,
                      platform::Vector2 size, const std::string& text, float fontSize) {
    platform::Text* label = UiTemplate::TextChild(parent, name, position, size, text);
    label->SetRaycastTarget(false);
    // Zero or less skips the restyling, which is also what Countdown's default font size ends in.
    if (fontSize > 0) UiLayout::Apply(label->gameObject(), UiLayout::Paint("", UiLayout::Label(fontSize)));
    return label;
}

SwampQuestTimer* Countdown(platform::GameObject& parent, platform::Vector2 position, platform::Vector2 size,
                           SwampQuestTimer::Target target, float fontSize) {
    platform::GameObject* timerObject = UiTemplate::Child(parent, "Timer", position, size);
    auto* countdown = timerObject->AddComponent<TimerEvent>();
    countdown->eventId = SwampQuestDefinitions::EventId;
    countdown->usePayloadTime = true;
    countdown->enableClockAnim = false;
    // The text is a child of the timer object and shares its size, so moving the timer moves both.
    countdown->txt = Label(*timerObject, "TxtTime", {0, 0}, size, "", fontSize);
    auto* companion = timerObject->AddComponent<SwampQuestTimer>();
    companion->target = static_cast<int32_t>(target);
    return companion;
}

KitButton* CloseButton(SwampQuestFrame& frame, platform::GameObject& parent, platform::Vector2 position) {
    KitButton* close = UiTemplate::KitButtonChild(parent, "BtnClose", position, {110, 110}, "X");
    UiLayout::Apply(close->gameObject(), UiLayout::Paint("", UiLayout::Colored(UiPalette::Close)));
    // Replaces any button set before, so the frame knows only the last one made. The start popup
    // shows or hides its close button through this field.
    frame.btnClose = close;
    return close;
}

SwampQuestProfileView* Portrait(platform::GameObject& parent, const std::string& name, platform::Vector2 position,
                                float size) {
    return PortraitOn(*UiTemplate::Child(parent, name, position, {size, size}), size);
}

SwampQuestProfileView* PortraitOn(platform::GameObject& object, float size) {
    constexpr platform::Color kPlaceholder{0.55f, 0.62f, 0.58f, 1.f};
    // Matters for an object handed straight to PortraitOn; one from Portrait was already created
    // at this size.
    if (platform::RectTransform* rect = UiTemplate::RectOf(object)) rect->SetSizeDelta({size, size});
    auto* view = object.AddComponent<SwampQuestProfileView>();
    auto* controller = object.AddComponent<AvatarController>();
    view->avatarController = controller;
    view->canvasGroup = object.AddComponent<platform::CanvasGroup>();
    platform::GameObject* placeholder = UiTemplate::Child(object, "Default", {0, 0}, {size, size});
    UiLayout::Apply(*placeholder, UiLayout::Paint("", UiLayout::Colored(kPlaceholder)));
    // One placeholder serves both components, here and as the avatar widget's default below;
    // swapping it for another object means changing both.
    view->defaultObjects.emplace_back(placeholder);
    controller->avatarDefault = placeholder;
    return view;
}

}  // namespace SwampQuestTemplateParts
