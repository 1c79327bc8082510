/*
 * Awake subscribes OnClick to one click source and leaves the button off; OnEnable, which follows
 * it, switches the button on, and a click switches it off until the next enable.
 */
#include "ui_kit/widgets/ClickOnceButton.h"

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Selectable.h"
#include "ui_kit/kit/KitButton.h"

void ClickOnceButton::Awake() {
    platform::Button* button = uiButton.Get();
    if (!button) {
        platform::Debug::LogError("ClickOnceButton on '" + gameObject().name() + "': uiButton is not set");
        return;
    }
    if (auto* kit = kitButton.Get()) {
        kit->OnClicked.Add(this, &ClickOnceButton::OnClick);
        listenedKit_ = kit;
    } else {
        button->onClick.AddListener(this, &ClickOnceButton::OnClick);
        listenedButton_ = button;
    }
    // With resetOnEnable off, OnEnable leaves this state alone and other code has to make the
    // button interactable.
    button->SetInteractable(false);
}

void ClickOnceButton::OnEnable() {
    if (!resetOnEnable) return;
    if (auto* button = uiButton.Get()) button->SetInteractable(true);
}

void ClickOnceButton::OnDestroy() {
    // At most one of the two is set, and neither when Awake returned early.
    if (auto* kit = listenedKit_.Get()) kit->OnClicked.Remove(this, &ClickOnceButton::OnClick);
    if (auto* button = listenedButton_.Get()) button->onClick.RemoveListener(this, &ClickOnceButton::OnClick);
}

void ClickOnceButton::OnClick() {
    if (auto* button = uiButton.Get()) button->SetInteractable(false);
}
